// The company import assistant's two Outlook sources end to end, on both engines: the window
// driven as a user over a small local Outlook folder (contacts and inbox), with the real
// Outlook layer behind its operations as the program binds them: companies and contacts made
// from the cards with the progress bar full, then the mails of the last two days stored with
// the gathering count on the assistant's label. With TAMSROW_TEST_SHOTS set, pictures.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QtTest>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "imports/assistimportsoc.h"
#include "imports/contactsoutlook.h"
#include "imports/formassistimportsoc.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"
#include "mailfolder/boitereception.h"
#include "mailfolder/dossieroutlook.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "ui/controles.h"

namespace {

void assistOutlook_cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

// The fixture cards and inbox copied under `racine`, each mail with its received time.
bool assistOutlook_dossier(const QString &racine) {
  const QString contacts = racine + u"/Contacts"_qs;
  const QString boite = racine + u"/Inbox"_qs;
  if (!QDir().mkpath(contacts) || !QDir().mkpath(boite)) return false;
  for (const QString &n : {u"dupond.vcf"_qs, u"pierre.vcf"_qs})
    if (!QFile::copy(Support::fixture(u"mailfolder-contacts/Contacts/"_qs + n), contacts + u'/' + n))
      return false;
  const QList<QPair<QString, QDateTime>> mails = {
      {u"rdv.eml"_qs, QDateTime(QDate(2026, 3, 15), QTime(19, 41))},
      {u"devis.eml"_qs, QDateTime(QDate(2026, 3, 14), QTime(9, 13))},
      {u"relance.eml"_qs, QDateTime(QDate(2026, 3, 13), QTime(10, 1))}};
  for (const auto &[nom, recu] : mails) {
    const QString cible = boite + u'/' + nom;
    if (!QFile::copy(Support::fixture(u"mailfolder/inbox/"_qs + nom), cible)) return false;
    QFile f(cible);
    if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(recu, QFileDevice::FileModificationTime))
      return false;
  }
  return true;
}

}  // namespace

class TstAssistOutlook : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    principale().Utilisateur = u"Claire Testeur"_qs;
    principale().vServicepourCV = 0;
    Parametres::InitialiserDefauts();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    // The Outlook sources as the program binds them at start-up.
    AssistImportSoc::ImporterOutlook.Lier([](QString &d, const AssistImportSoc::SuiviOutlook &s) {
      return ContactsOutlook::ImporterOutlook(d, s).avis;
    });
    AssistImportSoc::LireMailsOutlook.Lier(
        [](int jours, const QString &dossier, const AssistImportSoc::SuiviOutlook &s) {
          Outlook::SuiviBoite suivi;
          suivi.Info = s.Info;
          suivi.Arret = s.Arret;
          Outlook::LireMailsOutlook(jours, dossier, suivi);
        });
    Outlook::ContactExpediteurBoite.Lier([](const QString &nom, Outlook::ExpediteurBoite *c) {
      return ContactsOutlook::ContactParNom(nom, &c->adresse, &c->nom);
    });
  }
  void cleanup() {
    AssistImportSoc::ImporterOutlook.Delier();
    AssistImportSoc::LireMailsOutlook.Delier();
    AssistImportSoc::MAJbaseCourrier.Delier();
    Outlook::AnalyserMailBoite.Delier();
    Outlook::MAJbaseCourrierBoite.Delier();
    Outlook::ContactExpediteurBoite.Delier();
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  void sources_data() { Support::moteurs_data(); }
  void sources() {
    const QString racine = m_env->nouveauDossier(u"Outlook"_qs);
    QVERIFY(assistOutlook_dossier(racine));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QVERIFY(Parametres::FixerValeur(u"RecupPJ"_qs, u"0"_qs));
    AssistImportSoc::EnregistrerEcrans();
    auto *f = qobject_cast<FormAssistImportSoc *>(Ecrans::Devant(u"FormAssistImportSoc"_qs));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    Systeme::RepondeurEnregistreur messages;

    // "Importer le dossier Contacts de MS Outlook", the default folder.
    f->setSourceCV(3);
    assistOutlook_cliquer(f->BoutonZel2);
    QCOMPARE(f->DossierContacts->text(), u"Contacts"_qs);
    assistOutlook_cliquer(f->BoutonZel5);
    QCOMPARE(messages.dernier(), u"Traitement terminé"_qs);
    QCOMPARE(f->ProgressBar1->value(), 100);
    QCOMPARE(f->Info->text(), u"2 contacts lus, 2 sociétés et 2 contacts créés"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toInt(), 2);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE Nom = ? AND Prenom = ?"_qs,
                         {u"Dupond"_qs, u"Hélène"_qs})
                 .toInt(),
             1);
    Support::photo(f, u"assistoutlook-contacts"_qs + Support::suffixe());

    // "Créer les contacts par analyse des emails reçus dans MS Outlook", two days.
    QStringList legendes;
    Outlook::AnalyserMailBoite.Lier([&legendes, f](const QString &, const QByteArray &mime) {
      legendes << f->Info->text();
      Releve::Email e;
      if (e.ChargerMime(mime)) StockMails::AnalyserDonnees(e, QString());
    });
    int integrations = 0;
    Outlook::MAJbaseCourrierBoite.Lier([&integrations] { ++integrations; });
    AssistImportSoc::MAJbaseCourrier.Lier([&integrations] { ++integrations; });
    assistOutlook_cliquer(f->BoutonZel3);
    f->setSourceCV(2);
    assistOutlook_cliquer(f->BoutonZel2);
    f->NbJours->setText(u"2"_qs);
    QCOMPARE(f->Dossier->text(), u"Boîte de réception"_qs);
    Support::photo(f, u"assistoutlook-mails"_qs + Support::suffixe());
    assistOutlook_cliquer(f->BoutonZel2);
    // Both mails gathered before the first is stored.
    QCOMPARE(legendes, (QStringList{u"Récupération mails 2/2"_qs, u"Récupération mails 2/2"_qs}));
    QCOMPARE(integrations, 2);  // after the reading, and once more by the assistant
    const QList<QVariantMap> lignes =
        Sql::lignes(u"SELECT Sujet, Origine FROM Messages ORDER BY Num"_qs);
    QCOMPARE(lignes.size(), 2);
    QCOMPARE(lignes.at(0).value(u"Sujet"_qs).toString(), u"Proposition révisée"_qs);
    QCOMPARE(lignes.at(1).value(u"Sujet"_qs).toString(), u"Rendez-vous jeudi"_qs);
    QCOMPARE(f->Info->text(), u"Intégration terminée"_qs);
    Support::photo(f, u"assistoutlook-fin"_qs + Support::suffixe());
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
};

QTEST_MAIN(TstAssistOutlook)
#include "tst_assistoutlook.moc"
