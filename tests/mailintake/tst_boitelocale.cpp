// The local mail folder's inbox read with the program's own bindings (the start-up binding
// list, not stand-ins): each mail of the window handed to the received-mail store, a sender
// named without an address stored under the address of the contact of that name in the
// contacts folder, then the integration journalling both mails on the sender's company; a mail
// sent before the window is left; on both engines.
#include "banccourrier.h"
#include "mailfolder/boitereception.h"
#include "mailfolder/dossieroutlook.h"

namespace {

bool ecrire(const QString &chemin, const QByteArray &octets) {
  QFile f(chemin);
  return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

QByteArray mail(const QByteArray &de, const QByteArray &sujet, const QByteArray &date,
                const QByteArray &id) {
  return "From: " + de + "\r\nTo: paul@societe.fr\r\nSubject: " + sujet + "\r\nDate: " + date +
         "\r\nMessage-ID: <" + id +
         ">\r\nMIME-Version: 1.0\r\n"
         "Content-Type: text/plain; charset=utf-8\r\n\r\nBonjour Paul,\r\n" +
         sujet + ".\r\n";
}

}  // namespace

class TstBoiteLocale : public QObject {
  Q_OBJECT

 private slots:
  void boiteIntegree_data() { Support::moteurs_data(); }
  void boiteIntegree() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Garage Vidal"));
    b.contact(soc, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("c.vidal@garage-vidal.fr"));
    const QString racine = b.env->nouveauDossier(QStringLiteral("Messagerie"));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QVERIFY(QDir().mkpath(racine + QStringLiteral("/Inbox")));
    QVERIFY(QDir().mkpath(racine + QStringLiteral("/Contacts/Clients")));
    QVERIFY(ecrire(racine + QStringLiteral("/Contacts/Clients/vidal.vcf"),
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vidal;Claire;;;\r\nFN:Claire Vidal\r\n"
                   "EMAIL:c.vidal@garage-vidal.fr\r\nEND:VCARD\r\n"));
    QVERIFY(ecrire(racine + QStringLiteral("/Inbox/adresse.eml"),
                   mail("Claire Vidal <c.vidal@garage-vidal.fr>", "Devis signe",
                        "Mon, 16 Mar 2026 08:00:00 +0100", "d1@garage-vidal.fr")));
    QVERIFY(ecrire(racine + QStringLiteral("/Inbox/nom.eml"),
                   mail("Claire Vidal", "Livraison jeudi", "Mon, 16 Mar 2026 08:30:00 +0100",
                        "l1@garage-vidal.fr")));
    QVERIFY(ecrire(racine + QStringLiteral("/Inbox/ancien.eml"),
                   mail("Claire Vidal <c.vidal@garage-vidal.fr>", "Ancienne relance",
                        "Sun, 1 Mar 2026 08:00:00 +0100", "r1@garage-vidal.fr")));

    Outlook::LireMailsOutlook(2, QStringLiteral("Défaut"));

    const QList<QVariantMap> lignes = Sql::lignes(
        QStringLiteral("SELECT Sujet, EmailExpediteur, MAJBase, NumSoc, ResultatMAJ FROM Messages "
                       "ORDER BY Sujet"));
    QCOMPARE(lignes.size(), 2);
    QCOMPARE(lignes.at(0).value(QStringLiteral("Sujet")).toString(), QStringLiteral("Devis signe"));
    QCOMPARE(lignes.at(1).value(QStringLiteral("Sujet")).toString(),
             QStringLiteral("Livraison jeudi"));
    for (const QVariantMap &l : lignes) {
      QCOMPARE(l.value(QStringLiteral("EmailExpediteur")).toString(),
               QStringLiteral("c.vidal@garage-vidal.fr"));
      QCOMPARE(l.value(QStringLiteral("MAJBase")).toInt(), 1);
      QCOMPARE(l.value(QStringLiteral("NumSoc")).toLongLong(), soc);
      QCOMPARE(l.value(QStringLiteral("ResultatMAJ")).toString(),
               QStringLiteral("Ajout evt. Garage Vidal"));
    }
    QCOMPARE(b.evenements(soc).size(), 2);
  }
};

QTEST_MAIN(TstBoiteLocale)
#include "tst_boitelocale.moc"
