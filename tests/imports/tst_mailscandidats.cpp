// Received applications on a base of each engine: "CAND" mails whose .eml file holds a DOCX
// CV, a PDF, a picture and an offer reference quoted with or without its blanks, against
// open, closed and old offers; the same from PjMails rows in blob mode.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/candidaturesemail.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"
#include "support/environnement.h"

using namespace AssistImport;

namespace {

struct Piece {
  QString nom, type;
  QByteArray contenu;
};

QByteArray fixture(const QString &nom) {
  QFile f(Support::fixture(nom));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A multipart mail as a mail client sends it.
QByteArray eml(const QString &sujet, const QString &corps, const QList<Piece> &pieces) {
  QByteArray m =
      "From: Candidat <c@exemple.fr>\r\nTo: rh@exemple.fr\r\n"
      "Date: Mon, 07 Dec 2026 10:00:00 +0100\r\nSubject: =?utf-8?B?" +
      sujet.toUtf8().toBase64() +
      "?=\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n--XX\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n"
      "Content-Transfer-Encoding: 8bit\r\n\r\n" +
      corps.toUtf8() + "\r\n";
  for (const Piece &p : pieces)
    m += "--XX\r\nContent-Type: " + p.type.toUtf8() +
         "\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: attachment; filename=\"" +
         p.nom.toUtf8() + "\"\r\n\r\n" + p.contenu.toBase64() + "\r\n";
  return m + "--XX--\r\n";
}

qint64 mail(const QString &sujet, const QString &corps, const QList<Piece> &pieces) {
  const qint64 n =
      Sql::inserer(u"Messages"_qs, {{u"Sujet"_qs, sujet},
                                    {u"Contenu"_qs, corps},
                                    {u"Type"_qs, u"CAND"_qs},
                                    {u"DateHeure"_qs, Horloge::maintenant().addDays(-1)}});
  QDir().mkpath(PiecesJointes::DossierEMails());
  QFile f(PiecesJointes::FichierEMail(n));
  if (f.open(QIODevice::WriteOnly)) f.write(eml(sujet, corps, pieces));
  return n;
}

qint64 offre(const QString &reference, const QString &etat, int age) {
  return Sql::inserer(u"AO"_qs, {{u"ReferenceAO"_qs, reference},
                                 {u"Fonction"_qs, u"Comptable"_qs},
                                 {u"EtatAO"_qs, etat},
                                 {u"DateCreation"_qs, Horloge::maintenant().addDays(-age)}});
}

qint64 compte(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toLongLong();
}

Piece docx() {
  return {u"CV Quintard.DOCX"_qs, u"application/octet-stream"_qs,
          fixture(u"cvintake/cv06.docx"_qs)};
}

}  // namespace

class TstMailsCandidats : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Horloge::fixer(Support::instantDeReference());
    principale().reinitialiser();
    principale().Utilisateur = u"testeur"_qs;
  }
  void cleanup() { m_env.reset(); }

  // A DOCX CV creates the candidate, with the reception event (apostrophes kept), a status
  // from the wording, and a link to the open recent offer quoted without its blanks only;
  // the picture is passed over; every mail is marked; a mail without attachment only marked;
  // a mail whose file is missing stays "CAND".
  void eml_data() { Support::moteurs_data(); }
  void eml() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 ouverte = offre(u"AO 12"_qs, u"En cours"_qs, 10);
    offre(u"AO 13"_qs, u"Clos gagné"_qs, 10);
    offre(u"AO 14"_qs, u"En cours"_qs, 91);
    offre(u"X"_qs, u"En cours"_qs, 5);
    const QString corps = u"Bonjour, je réponds à l'annonce AO12, AO13, AO14 et X."_qs;
    const qint64 m1 = mail(u"Candidature comptable"_qs, corps,
                           {docx(), {u"photo.jpg"_qs, u"image/jpeg"_qs, QByteArray(400, 'j')}});
    const qint64 m2 = mail(u"Bonjour"_qs, u"Sans pièce"_qs, {});
    const qint64 m3 = Sql::inserer(
        u"Messages"_qs,
        {{u"Sujet"_qs, u"Perdu"_qs}, {u"Contenu"_qs, u"x"_qs}, {u"Type"_qs, u"CAND"_qs}});
    QCOMPARE(IntegrationCVparEmail({}), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 1);
    const QVariantMap cv = Sql::ligne(u"SELECT Num, NumSoc, Nom, StatutCV FROM CV"_qs);
    QCOMPARE(cv.value(u"Nom"_qs).toString(), u"QUINTARD"_qs);
    QCOMPARE(cv.value(u"StatutCV"_qs).toString(), u"Brouillon - réponse annonce"_qs);
    const QVariantList numCV{cv.value(u"Num"_qs)};
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CVAO WHERE NumCV = ?"_qs, numCV), 1);
    QCOMPARE(compte(u"SELECT NumAO FROM CVAO WHERE NumCV = ?"_qs, numCV), ouverte);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND Detail = ?"_qs,
                    {cv.value(u"NumSoc"_qs), QString(u"Réception Email : \r\n"_qs + corps)}),
             1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND Utilisateur = "
                    "'Systeme' AND Detail LIKE 'Référence interne : %'"_qs,
                    {cv.value(u"NumSoc"_qs)}),
             1);
    const QVariantMap r1 = Sql::ligne(u"SELECT Type, Contenu FROM Messages WHERE Num = ?"_qs, {m1});
    QCOMPARE(r1.value(u"Type"_qs).toString(), QString());
    const QString contenu = r1.value(u"Contenu"_qs).toString();
    QVERIFY2(contenu.startsWith(corps + u"CANDIDATURE TRAITEE -  "_qs), qPrintable(contenu));
    QVERIFY(contenu.contains(u" Créé CV Quintard.DOCX (testeur)\r\n"_qs));
    QVERIFY(!contenu.contains(u"photo"_qs));
    QCOMPARE(Sql::valeur(u"SELECT Type FROM Messages WHERE Num = ?"_qs, {m2}).toString(),
             QString());
    QCOMPARE(Sql::valeur(u"SELECT Type FROM Messages WHERE Num = ?"_qs, {m3}).toString(),
             u"CAND"_qs);
    QVERIFY(QDir(Plateforme::DossierTemp() + u"/tempfic"_qs).isEmpty());

    // Put back to "CAND": marked again, nothing analysed twice, no second link.
    Sql::executer(u"UPDATE Messages SET Type = 'CAND' WHERE Num = ?"_qs, {m1});
    QCOMPARE(IntegrationCVparEmail({}), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE Detail LIKE 'Réception Email%'"_qs), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CVAO"_qs), 1);
  }

  // A user restricted to his service (Jean of VENTES, rights 15 to 17): his candidate is
  // linked to the offer he may see among those the mail quotes, not to another service's; a
  // mail filed on a company he may not see waits for a copy that sees it.
  void restreint_data() { Support::moteurs_data(); }
  void restreint() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    qint64 sienne = 0, autre = 0, cache = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      sienne = offre(u"AO 15"_qs, u"En cours"_qs, 10);
      autre = offre(u"AO 12"_qs, u"En cours"_qs, 10);
      Sql::modifier(u"AO"_qs, {{u"Utilisateur"_qs, u"Jean"_qs}}, Filtre(u"Num = ?"_qs, {sienne}));
      Sql::modifier(u"AO"_qs, {{u"Utilisateur"_qs, u"Marc"_qs}}, Filtre(u"Num = ?"_qs, {autre}));
      mail(u"Candidature comptable"_qs, u"Je réponds aux annonces AO12 et AO15."_qs, {docx()});
      const qint64 martin = Sql::inserer(
          u"Societes"_qs,
          {{u"RaisonSociale"_qs, u"INSTITUT MARTIN"_qs}, {u"Proprietaire"_qs, u"Marc"_qs}});
      cache = mail(u"Candidature"_qs, u"Voir ma pièce"_qs, {docx()});
      Sql::modifier(u"Messages"_qs, {{u"NumSoc"_qs, martin}}, Filtre(u"Num = ?"_qs, {cache}));
    }
    const Support::UtilisateurRestreint jean;
    principale().Droits = QStringList(18, u"1"_qs).join(u';') + u';';
    QCOMPARE(IntegrationCVparEmail({}), 1);
    const Visibilite::LectureDeTest lectureDeTest;
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CVAO"_qs), 1);
    QCOMPARE(compte(u"SELECT NumAO FROM CVAO"_qs), sienne);
    QCOMPARE(Sql::valeur(u"SELECT Type FROM Messages WHERE Num = ?"_qs, {cache}).toString(),
             u"CAND"_qs);
  }

  // Spontaneous: the status says so and no offer is linked, though one is quoted.
  void spontanee_data() { Support::moteurs_data(); }
  void spontanee() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    offre(u"AO 12"_qs, u"En cours"_qs, 10);
    mail(u"Candidature spontanée"_qs, u"Voir AO 12"_qs, {docx()});
    QCOMPARE(IntegrationCVparEmail({}), 1);
    QCOMPARE(Sql::valeur(u"SELECT StatutCV FROM CV"_qs).toString(),
             u"Brouillon - Cand. spontanées"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CVAO"_qs), 0);
  }

  // Blob mode: the attachments come from PjMails rows, whatever the case of their names
  // (CV.DOCX taken, photo.jpg not); no .eml file is needed.
  void pjMails() {
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 m = Sql::inserer(u"Messages"_qs, {{u"Sujet"_qs, u"Candidature"_qs},
                                                   {u"Contenu"_qs, u"Voir ma pièce"_qs},
                                                   {u"Type"_qs, u"CAND"_qs}});
    QVERIFY(Sql::inserer(u"PjMails"_qs, {{u"NumMsg"_qs, m},
                                         {u"DateCreation"_qs, Horloge::maintenant()},
                                         {u"Utilisateur"_qs, u"testeur"_qs},
                                         {u"NomDocument"_qs, u"CV.DOCX"_qs},
                                         {u"Contenu"_qs, fixture(u"cvintake/cv06.docx"_qs)}}) > 0);
    QVERIFY(Sql::inserer(u"PjMails"_qs, {{u"NumMsg"_qs, m},
                                         {u"DateCreation"_qs, Horloge::maintenant()},
                                         {u"Utilisateur"_qs, u"testeur"_qs},
                                         {u"NomDocument"_qs, u"photo.jpg"_qs},
                                         {u"Contenu"_qs, QByteArray(300, 'j')}}) > 0);
    QCOMPARE(IntegrationCVparEmailAdo({}), 1);
    QCOMPARE(Sql::valeur(u"SELECT Nom FROM CV"_qs).toString(), u"QUINTARD"_qs);
    const QString contenu =
        Sql::valeur(u"SELECT Contenu FROM Messages WHERE Num = ?"_qs, {m}).toString();
    QVERIFY2(contenu.contains(u" Créé CV.DOCX (testeur)"_qs), qPrintable(contenu));
    QVERIFY(!contenu.contains(u"photo"_qs));
  }
};

QTEST_MAIN(TstMailsCandidats)
#include "tst_mailscandidats.moc"
