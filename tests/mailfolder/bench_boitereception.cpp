// The counting pass of the inbox reading over a folder of 10,000 mails (target: under 2 s):
// the folder listed and sorted by received time, each mail's header block read for its Date,
// then the window counted. The mails are ordinary ones of a few KB with a dozen routing
// headers, an HTML body and, one in ten, an attachment of 64 KB that must not be read.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "mailfolder/boitereception.h"

namespace {

QByteArray benchBoite_mail(int i, const QDateTime &envoi) {
  QByteArray m;
  for (int r = 0; r < 6; ++r)
    m += "Received: from mail" + QByteArray::number(r) +
         ".exemple-agence.fr (mail.exemple-agence.fr [192.0.2.1])\r\n"
         "\tby mx.cabinet-conseil.fr (Postfix) with ESMTPS id 4F2A2B3C\r\n"
         "\tfor <paul@cabinet-conseil.fr>; " +
         envoi.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  m += "From: =?UTF-8?Q?Mich=C3=A8le_Durand?= <m.durand@exemple-agence.fr>\r\n"
       "To: Paul Martin <paul@cabinet-conseil.fr>\r\n"
       "Subject: Relance " +
       QByteArray::number(i) + "\r\nDate: " + envoi.toString(Qt::RFC2822Date).toLatin1() +
       "\r\nMessage-ID: <" + QByteArray::number(i) +
       "@exemple-agence.fr>\r\nMIME-Version: 1.0\r\n"
       "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
       "Content-Type: text/html; charset=utf-8\r\n\r\n";
  for (int l = 0; l < 40; ++l)
    m += "<p>Bonjour Paul, je reviens vers vous au sujet de la r&eacute;union de mars.</p>\r\n";
  if (i % 10 == 0)
    m += "--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; "
         "filename=\"cv.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
         QByteArray(64 * 1024, 'A') + "\r\n";
  m += "--b--\r\n";
  return m;
}

struct BenchBoite_Dossier {
  QTemporaryDir dir;
  BenchBoite_Dossier() {
    const QDateTime maintenant = QDateTime::currentDateTime();
    for (int i = 0; i < 10000; ++i) {
      // One mail every 20 minutes back from now: the two-day window holds 144.
      const QDateTime envoi = maintenant.addSecs(-qint64(i) * 1200);
      QFile f(dir.filePath(QStringLiteral("%1.eml").arg(i, 5, 10, QLatin1Char('0'))));
      if (!f.open(QIODevice::WriteOnly)) continue;
      f.write(benchBoite_mail(i, envoi));
      f.flush();
      f.setFileTime(envoi.addSecs(30), QFileDevice::FileModificationTime);
    }
  }
};

void BM_ComptageBoite10000(benchmark::State &state) {
  static BenchBoite_Dossier dossier;
  const QDate debut = QDate::currentDate().addDays(-2);
  for (auto _ : state) {
    const QList<Outlook::MailBoite> mails = Outlook::MailsBoite(dossier.dir.path());
    const Outlook::ComptageBoite c = Outlook::CompterMailsBoite(mails, debut);
    benchmark::DoNotOptimize(c);
    if (mails.size() != 10000 || c.dansFenetre < 100)
      state.SkipWithError(QStringLiteral("dossier incomplet : %1 mails, %2 dans la fenêtre")
                              .arg(mails.size())
                              .arg(c.dansFenetre)
                              .toUtf8()
                              .constData());
  }
}
BENCHMARK(BM_ComptageBoite10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
