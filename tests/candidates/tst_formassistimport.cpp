// The import assistant driven as a user on a base of each engine: files chosen in the
// dialog run through the engine with one line each and reach the base; "Interrompre" stops
// at the next document; "Fermer" hides at once and unloads once the run has stopped; the
// folder source lists a tree first. With TAMSROW_TEST_SHOTS set, pictures of the window.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include "candidates/formassistimport.h"
#include "candidates/formcv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "mailfolder/dossieroutlook.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "ui/controles.h"

using namespace TestsCV;

namespace {

QStringList lignes(const QListWidget *l) {
  QStringList t;
  for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
  return t;
}

}  // namespace

class TstFormAssistImport : public Banc {
  Q_OBJECT
  QStringList m_cv;

  FormAssistImport *ouvrir() {
    AssistantImport::EnregistrerEcrans();
    auto *f = qobject_cast<FormAssistImport *>(Ecrans::Devant(u"FormAssistImport"_qs));
    if (f && !QTest::qWaitForWindowExposed(f)) return nullptr;
    return f;
  }

 private slots:
  void init() {
    preparer(u"testeur"_qs);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString d = m_env->nouveauDossier(u"cv"_qs);
    m_cv.clear();
    for (const QString &n : {u"cv01.txt"_qs, u"facture33.txt"_qs, u"cv02.txt"_qs}) {
      m_cv << d + u'/' + n;
      QVERIFY(QFile::copy(Support::fixture(u"cv/"_qs + n), m_cv.last()));
    }
    FormAssistImport::ChoisirFichiers = [this] { return m_cv; };
  }
  void cleanup() {
    Ecrans::DechargerTout();
    liberer();
  }

  // Three files chosen: one line each in the dialog's order, two candidates in the base,
  // only "Fermer" left, the end message; the window fits a 1366 x 768 screen.
  void fichiers_data() { Support::moteurs_data(); }
  void fichiers() {
    Systeme::RepondeurEnregistreur messages;
    FormAssistImport *f = ouvrir();
    QVERIFY(f);
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    QCOMPARE(f->windowTitle(), u"Assistant d'importation"_qs);
    QVERIFY(f->bouton(0)->isChecked());
    photo(f, u"assistimport-sources"_qs + suffixe());
    QSignalSpy fin(f, &FormAssistImport::runTermine);
    cliquer(f->BoutonZel2);
    QVERIFY(fin.count() || fin.wait(120000));
    const QStringList l = lignes(f->Resultat);
    QCOMPARE(l.size(), 3);
    QVERIFY2(l[0].startsWith(u"cv01.txt"_qs + QString(22, u' ') + u" ROUSSELOT"_qs) &&
                 l[0].endsWith(u"Créé"_qs),
             qPrintable(l[0]));
    QVERIFY2(l[1].startsWith(u"facture33.txt"_qs) && l[1].endsWith(u"Ni CV ni lettre"_qs),
             qPrintable(l[1]));
    QVERIFY2(l[2].startsWith(u"cv02.txt"_qs) && l[2].endsWith(u"Créé"_qs), qPrintable(l[2]));
    QCOMPARE(compte(u"CV"_qs), 2);
    QCOMPARE(compte(u"Societes"_qs), 2);
    QCOMPARE(f->Label1->text(), u"Traitement terminé"_qs);
    QVERIFY(f->BoutonZel1->isVisible());
    QVERIFY(!f->BoutonZel2->isVisible() && !f->BoutonZel4->isVisible());
    QCOMPARE(messages.textes(), QStringList{u"Intégration terminée"_qs});
    QCOMPARE(f->LibelleChamp2->text(), m_cv.last());
    photo(f, u"assistimport-resultat"_qs + suffixe());
  }

  // On a base whose company count read 0, the count takes the candidate tree's nodes once
  // the run has shown today's CVs (the home screen chooses its content by it).
  void nombreSocietes_data() { Support::moteurs_data(); }
  void nombreSocietes() {
    Systeme::RepondeurEnregistreur messages;
    Ecrans::Enregistrer(u"FormCV"_qs, [] { return new FormCV; });
    auto *cv = qobject_cast<FormCV *>(Ecrans::Obtenir(u"FormCV"_qs));
    QVERIFY(cv);
    principale().NbSoc = u"0"_qs;
    FormAssistImport *f = ouvrir();
    QVERIFY(f);
    QSignalSpy fin(f, &FormAssistImport::runTermine);
    cliquer(f->BoutonZel2);
    QVERIFY(fin.count() || fin.wait(120000));
    QCOMPARE(compte(u"CV"_qs), 2);
    QVERIFY(cv->arbre().nombre() > 0);
    QCOMPARE(principale().NbSoc, QString::number(cv->arbre().nombre()));
    // A count that reads a number is left as it is.
    principale().NbSoc = u"12"_qs;
    cv->CompterSocietesSiAucune();
    QCOMPARE(principale().NbSoc, u"12"_qs);
  }

  // A CV giving a birth date that does not exist ("31.02.1990"): the candidate is created
  // without it, and its line says the date was refused, as the edit window refuses it.
  void dateDeNaissanceRefusee_data() { Support::moteurs_data(); }
  void dateDeNaissanceRefusee() {
    const QString chemin = m_env->nouveauDossier(u"cv-date"_qs) + u"/marchenoir.txt"_qs;
    QString texte = Systeme::LireTexte(Support::fixture(u"cv/cv03.txt"_qs));
    QVERIFY(texte.contains(u"24.11.1978"_qs));
    texte.replace(u"24.11.1978"_qs, u"31.02.1990"_qs);
    QVERIFY(Systeme::EcrireTexte(chemin, texte));
    m_cv = {chemin};
    Systeme::RepondeurEnregistreur messages;
    FormAssistImport *f = ouvrir();
    QVERIFY(f);
    QSignalSpy fin(f, &FormAssistImport::runTermine);
    cliquer(f->BoutonZel2);
    QVERIFY(fin.count() || fin.wait(120000));
    const QStringList l = lignes(f->Resultat);
    QCOMPARE(l.size(), 1);
    QVERIFY2(l[0].endsWith(u"Créé, date de naissance refusée : « 31/2/1990 »"_qs),
             qPrintable(l[0]));
    QCOMPARE(compte(u"CV"_qs), 1);
    QVERIFY(Sql::ligne(u"SELECT DateNaissance FROM CV"_qs).value(u"DateNaissance"_qs).isNull());
  }

  // "Interrompre" during the first document: it is finished, the others keep their paths;
  // the interruption lines follow. Then "Fermer" unloads the window.
  void interrompre_data() { Support::moteurs_data(); }
  void interrompre() {
    Systeme::RepondeurEnregistreur messages;
    FormAssistImport *f = ouvrir();
    QVERIFY(f);
    QSignalSpy fin(f, &FormAssistImport::runTermine);
    cliquer(f->BoutonZel2);
    QVERIFY(f->runEnCours());
    cliquer(f->BoutonZel4);
    QVERIFY(fin.count() || fin.wait(120000));
    const QStringList l = lignes(f->Resultat);
    QVERIFY2(l.size() == 3 + 4 + 3, qPrintable(l.join(u'\n')));
    QVERIFY(l[0].endsWith(u"Créé"_qs));
    QCOMPARE(l[1], m_cv[1]);
    QCOMPARE(l[2], m_cv[2]);
    QCOMPARE(l[4], u" ------- Interruption demandée ---------"_qs);
    QCOMPARE(l[8], u" ------- Interruption manuelle ---------"_qs);
    QCOMPARE(compte(u"CV"_qs), 1);
    photo(f, u"assistimport-interrompu"_qs + suffixe());
    QSignalSpy detruit(f, &QObject::destroyed);
    cliquer(f->BoutonZel1);
    QVERIFY(detruit.count() || detruit.wait(5000));
    QVERIFY(!Ecrans::EstCharge(u"FormAssistImport"_qs));
  }

  // "Fermer" during a run: hidden at once, unloaded when the run stops at the next document.
  void fermerPendantRun_data() { Support::moteurs_data(); }
  void fermerPendantRun() {
    Systeme::RepondeurEnregistreur messages;
    FormAssistImport *f = ouvrir();
    QVERIFY(f);
    QSignalSpy detruit(f, &QObject::destroyed);
    cliquer(f->BoutonZel2);
    cliquer(f->BoutonZel1);
    QVERIFY(!f->isVisible());
    QVERIFY(detruit.wait(120000));
    QCOMPARE(compte(u"CV"_qs), 1);
    QVERIFY(messages.textes().isEmpty());
  }

  // The folder source: the first "Suivant" lists the tree and counts it in the caption;
  // "Précédent" empties the list; a cancelled choice still marks the list ready.
  void dossier_data() { Support::moteurs_data(); }
  void dossier() {
    Systeme::RepondeurEnregistreur messages;
    FormAssistImport *f = ouvrir();
    QVERIFY(f);
    const QString racine = QFileInfo(m_cv.first()).absolutePath();
    FormAssistImport::ChoisirDossierCV = [racine] { return racine; };
    QTest::mouseClick(f->bouton(7), Qt::LeftButton);
    QCOMPARE(f->SourceChoisie(), 7);
    cliquer(f->BoutonZel2);
    QCOMPARE(f->windowTitle(), u"Importation (3)"_qs);
    QCOMPARE(lignes(f->Resultat), QStringList({racine + u"/cv01.txt"_qs, racine + u"/cv02.txt"_qs,
                                               racine + u"/facture33.txt"_qs}));
    photo(f, u"assistimport-dossier"_qs + suffixe());
    cliquer(f->BoutonZel3);
    QCOMPARE(f->Resultat->count(), 0);
    FormAssistImport::ChoisirDossierCV = [] { return QString(); };
    QTest::mouseClick(f->bouton(7), Qt::LeftButton);
    QSignalSpy fin(f, &FormAssistImport::runTermine);
    cliquer(f->BoutonZel2);
    QCOMPARE(f->windowTitle(), u"Importation (0)"_qs);
    cliquer(f->BoutonZel2);  // runs nothing and ends at once
    QVERIFY(fin.count() || fin.wait(5000));
    QCOMPARE(messages.textes(), QStringList{u"Intégration terminée"_qs});
    QCOMPARE(compte(u"CV"_qs), 0);
  }

  // A document path given to the program: integrated unseen, then the window unloads.
  void integrerCV_data() { Support::moteurs_data(); }
  void integrerCV() {
    AssistantImport::EnregistrerEcrans();
    auto *f = qobject_cast<FormAssistImport *>(Ecrans::Obtenir(u"FormAssistImport"_qs));
    QVERIFY(f);
    QSignalSpy detruit(f, &QObject::destroyed);
    QVERIFY(Ecrans::Appeler(f, "IntegrerCV", QVariant(m_cv.first())));
    QVERIFY(!f->isVisible());
    QCOMPARE(compte(u"CV"_qs), 1);
    QVERIFY(detruit.count() || detruit.wait(5000));
  }

  // The mail-folder source: the first "Suivant" shows its options with today - 5 days, the
  // second runs the inbox of the local mail store.
  void mails_data() { Support::moteurs_data(); }
  void mails() {
    Systeme::RepondeurEnregistreur messages;
    const QString racine = m_env->nouveauDossier(u"outlook"_qs);
    QVERIFY(QDir().mkpath(racine + u"/Inbox"_qs));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QFile cv(Support::fixture(u"cv/cv01.txt"_qs));
    QVERIFY(cv.open(QIODevice::ReadOnly));
    QFile pdf(Support::fixture(u"cvintake/cv05.pdf"_qs));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QFile mail(racine + u"/Inbox/1.eml"_qs);
    QVERIFY(mail.open(QIODevice::WriteOnly));
    mail.write("From: c@exemple.fr\r\nDate: " +
               Horloge::maintenant().addDays(-1).toString(Qt::RFC2822Date).toUtf8() +
               "\r\nSubject: Candidature\r\nMIME-Version: 1.0\r\n"
               "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
               "Content-Type: text/plain\r\n\r\nBonjour\r\n--B\r\n"
               "Content-Type: application/pdf\r\nContent-Transfer-Encoding: base64\r\n"
               "Content-Disposition: attachment; filename=\"cv05.pdf\"\r\n\r\n" +
               pdf.readAll().toBase64() + "\r\n--B--\r\n");
    mail.close();
    FormAssistImport *f = ouvrir();
    QVERIFY(f);
    QTest::mouseClick(f->bouton(1), Qt::LeftButton);
    cliquer(f->BoutonZel2);
    QVERIFY(f->Frame2->isVisible());
    QCOMPARE(f->DateDebOutlook->text(),
             Horloge::aujourdhui().addDays(-5).toString(u"dd/MM/yyyy"_qs));
    QCOMPARE(f->DossierOutlook->text(), u"Boîte de réception"_qs);
    photo(f, u"assistimport-outlook"_qs + suffixe());
    QSignalSpy fin(f, &FormAssistImport::runTermine);
    cliquer(f->BoutonZel2);
    QVERIFY(fin.count() || fin.wait(120000));
    const QStringList l = lignes(f->Resultat);
    QCOMPARE(l.size(), 1);
    QVERIFY2(l[0].startsWith(u"cv05.pdf"_qs) && l[0].endsWith(u"Créé"_qs), qPrintable(l[0]));
    QCOMPARE(compte(u"CV"_qs), 1);
    QCOMPARE(messages.textes(), QStringList{u"Intégration terminée"_qs});
    photo(f, u"assistimport-outlook-resultat"_qs + suffixe());
  }
};

QTEST_MAIN(TstFormAssistImport)
#include "tst_formassistimport.moc"
