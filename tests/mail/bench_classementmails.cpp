// Speed of the key-phrase classifier that runs for every fetched mail, on a typical 50 KB
// source: a dozen routing headers, then the text and HTML forms of a French message in
// quoted-printable (accents as =C3=A9, soft line breaks, entities in the HTML), the way mail
// programs send a reply with a quoted thread. Also an ordinary mail of 5 KB for scale.
#include <benchmark/benchmark.h>

#include <QString>

#include "mail/classementmails.h"

namespace {

QString entetes() {
  QString e;
  for (int i = 0; i < 6; ++i)
    e += QStringLiteral(
             "Received: from mail%1.exemple-agence.fr (mail%1.exemple-agence.fr [192.0.2.%1])\r\n"
             "\tby mx.cabinet-conseil.fr (Postfix) with ESMTPS id 4F%1A2B3C\r\n"
             "\tfor <paul@cabinet-conseil.fr>; Mon, 16 Mar 2026 10:0%1:12 +0100 (CET)\r\n")
             .arg(i);
  e += QStringLiteral(
      "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=exemple-agence.fr; s=mail;\r\n"
      "\th=from:to:subject:date:message-id; bh=47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=;\r\n"
      "From: =?UTF-8?Q?Mich=C3=A8le_Durand?= <m.durand@exemple-agence.fr>\r\n"
      "To: Paul Martin <paul@cabinet-conseil.fr>\r\n"
      "Subject: =?UTF-8?Q?Re=3A_Proposition_de_rendez-vous_et_devis_r=C3=A9vis=C3=A9?=\r\n"
      "Date: Mon, 16 Mar 2026 10:05:12 +0100\r\n"
      "Message-ID: <20260316100512.4F2A@exemple-agence.fr>\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/alternative; boundary=\"=_limite_0001\"\r\n\r\n");
  return e;
}

// A paragraph of the quoted thread in quoted-printable, soft breaks at 76 characters.
QString paragrapheQp(int i) {
  return QStringLiteral(
             "Bonjour Paul,=0D=0A=0D=0AJe reviens vers vous au sujet de la r=C3=A9union du %1 "
             "mars : nous avons bien re=C3=A7u votre devis r=C3=A9vis=C3=A9 et l'=C3=A9quipe=\r\n"
             " souhaite avancer rapidement sur le recrutement des deux postes d'ing=C3=A9nieur=\r\n"
             "s. Pourriez-vous nous proposer un cr=C3=A9neau la semaine prochaine ?=0D=0A=\r\n"
             "Bien cordialement,=0D=0AMich=C3=A8le Durand - Responsable des ressources hum=\r\n"
             "aines=0D=0A=0D=0A> Le %1/03/2026 =C3=A0 09:12, Paul Martin a =C3=A9crit :=0D=0A\r\n")
      .arg(i % 28 + 1);
}

QString paragrapheHtml(int i) {
  return QStringLiteral(
             "<div style=3D\"font-family:Arial\"><p>Bonjour Paul,</p><p>Je reviens vers vous =\r\n"
             "au sujet de la r&eacute;union du %1 mars&nbsp;: nous avons bien re&ccedil;u vot=\r\n"
             "re devis r&eacute;vis&eacute; et l&#39;&eacute;quipe souhaite avancer.</p><bloc=\r\n"
             "kquote type=3D\"cite\">Le %1/03/2026 &agrave; 09:12, Paul Martin a &eacute;crit=\r\n"
             "&nbsp;:</blockquote></div>\r\n")
      .arg(i % 28 + 1);
}

QString mail(int taille) {
  QString texte, html;
  for (int i = 0; texte.size() + html.size() < taille; ++i) {
    texte += paragrapheQp(i);
    html += paragrapheHtml(i);
  }
  return entetes() +
         QStringLiteral(
             "--=_limite_0001\r\nContent-Type: text/plain; charset=UTF-8\r\n"
             "Content-Transfer-Encoding: quoted-printable\r\n\r\n") +
         texte +
         QStringLiteral(
             "\r\n--=_limite_0001\r\nContent-Type: text/html; charset=UTF-8\r\n"
             "Content-Transfer-Encoding: quoted-printable\r\n\r\n") +
         html + QStringLiteral("\r\n--=_limite_0001--\r\n");
}

void BM_ClasserMessage50Ko(benchmark::State &state) {
  const QString source = mail(50000);
  QString type;
  for (auto _ : state) {
    type = ModEmails::ClasserMessage(source);
    benchmark::DoNotOptimize(type);
  }
  state.counters["caracteres"] = double(source.size());
  if (!type.isEmpty()) state.SkipWithError("mail ordinaire classé");
}
BENCHMARK(BM_ClasserMessage50Ko)->Unit(benchmark::kMicrosecond);

void BM_ClasserMessage5Ko(benchmark::State &state) {
  const QString source = mail(5000);
  for (auto _ : state) benchmark::DoNotOptimize(ModEmails::ClasserMessage(source));
  state.counters["caracteres"] = double(source.size());
}
BENCHMARK(BM_ClasserMessage5Ko)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
