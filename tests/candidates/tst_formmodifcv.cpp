// The CV editing window driven as a user on a base of each engine: a CV pasted and analysed
// after its ticks, fields typed, the lock and "Déverrouiller", "Valider" handing a long text
// to the integration engine or creating a short entry itself, a candidate loaded, updated
// and closed, two loads in a row, the PDF re-read switching modes. The 100 ms ticks are run
// by calling the tick handler. With TAMSROW_TEST_SHOTS set, pictures of the window.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QtTest>

#include "candidates/formassistimport.h"
#include "candidates/formmodifcv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "imports/assistimport.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/environnement.h"
#include "ui/controles.h"

using namespace TestsCV;

namespace {

QString fixture(const QString &nom) {
  QFile f(Support::fixture(nom));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

QString texte(const QPlainTextEdit *e) {
  return e->toPlainText();
}

}  // namespace

// The candidate screen as the window sees it: the operations it calls, recorded.
class FauxFormCV : public QWidget {
  Q_OBJECT
 public:
  static inline QStringList appels;
  Q_INVOKABLE void InitListeCV() { appels << u"InitListeCV"_qs; }
  Q_INVOKABLE void AfficherItem(qint64 num) {
    appels << u"AfficherItem "_qs + QString::number(num);
  }
};

class TstFormModifCV : public Banc {
  Q_OBJECT
  std::unique_ptr<QWidget> m_principale;

  FormModifCV *ouvrir() {
    ModifCV::EnregistrerEcrans();
    auto *f = qobject_cast<FormModifCV *>(Ecrans::Devant(u"FormModifCV"_qs));
    if (!f || !QTest::qWaitForWindowExposed(f)) return nullptr;
    f->Timer1->stop();  // the test runs the ticks itself
    return f;
  }
  void ticks(FormModifCV *f, int n) {
    for (int i = 0; i < n; ++i) f->Timer1_Timer();
  }

 private slots:
  void init() {
    preparer(u"testeur"_qs);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    FauxFormCV::appels.clear();
    Ecrans::Enregistrer(u"FormCV"_qs, [] { return new FauxFormCV; });
    // The main window the editing window is sized on: a 1366 x 768 screen.
    m_principale = std::make_unique<QWidget>();
    m_principale->setObjectName(u"Principale"_qs);
    m_principale->setGeometry(0, 0, 1366, 768);
    m_principale->show();
  }
  void cleanup() {
    Ecrans::DechargerTout();
    m_principale.reset();
    liberer();
  }

  // A new window shows the paste hint; a pasted CV is analysed on the twelfth tick; a key in
  // Nom locks, typing in the text then only shows "Déverrouiller"; after it, "Valider" hands
  // the text to the engine with the typed name; the hidden window unloads at the next tick.
  void collerEtValider_data() { Support::moteurs_data(); }
  void collerEtValider() {
    Systeme::RepondeurEnregistreur messages;
    FormModifCV *f = ouvrir();
    QVERIFY(f);
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    QCOMPARE(f->windowTitle(), u" Modification du CV"_qs);
    QCOMPARE(f->AnalMode(), -1);
    ticks(f, 1);
    QVERIFY(f->Frame1->isVisible());
    QCOMPARE(f->Label3->text(), u"Cliquer ici pour coller"_qs);
    photo(f, u"modifcv-vide"_qs + suffixe());

    QApplication::clipboard()->setText(fixture(u"cv/cv01.txt"_qs));
    QTest::mouseClick(f->Label3, Qt::LeftButton);
    QVERIFY(!f->Frame1->isVisible());
    QVERIFY(f->Modifie());
    QVERIFY(texte(f->Contenu[8]).contains(u"\n\nEXPÉRIENCE PROFESSIONNELLE\n"_qs));
    ticks(f, 11);
    QCOMPARE(f->NbTops(), 11);
    QVERIFY(f->champ(u"Nom"_qs)->text().isEmpty());  // not yet
    ticks(f, 1);
    QCOMPARE(f->champ(u"Nom"_qs)->text().toUpper(), u"ROUSSELOT"_qs);
    QCOMPARE(f->champ(u"CP"_qs)->text(), u"75015"_qs);
    QCOMPARE(f->champ(u"CPays"_qs)->text(), u"FR"_qs);
    QCOMPARE(f->champ(u"OrigineCV"_qs)->text(), u"Copier/Coller"_qs);
    QVERIFY(texte(f->Contenu[2]).contains(u"Atelier Brunelle"_qs));
    QCOMPARE(FormModifCV::statutImage(f->ImageAV[2]), ModifCV::Statut::Rempli);
    QCOMPARE(f->NbTops(), 0);
    photo(f, u"modifcv-analyse"_qs + suffixe());

    // A key in Nom locks; typing in the text is then not analysed.
    QLineEdit *nom = f->champ(u"Nom"_qs);
    nom->setFocus();
    nom->selectAll();
    QTest::keyClicks(nom, u"Rousselot-Martin"_qs);
    QVERIFY(texte(f->Contenu[7]).endsWith(u"\nContenu modifié"_qs));
    QCOMPARE(texte(f->Contenu[7]).count(u"Contenu modifié"_qs), 1);
    f->Contenu[8]->moveCursor(QTextCursor::End);
    QTest::keyClicks(f->Contenu[8], u"Permis B"_qs);
    QCOMPARE(f->NbTops(), 0);
    ticks(f, 12);
    QVERIFY(f->BoutonZel1->isVisible());
    QCOMPARE(nom->text(), u"Rousselot-Martin"_qs);
    photo(f, u"modifcv-verrou"_qs + suffixe());
    cliquer(f->BoutonZel1);
    QVERIFY(!f->BoutonZel1->isVisible());
    QVERIFY(!texte(f->Contenu[7]).contains(u"Contenu modifié"_qs));
    ticks(f, 12);  // analysed again: the typed surname stays, the text's own is unchanged
    QCOMPARE(nom->text(), u"Rousselot-Martin"_qs);

    cliquer(f->Valider);
    QVERIFY(!f->isVisible());
    QCOMPARE(compte(u"CV"_qs), 1);
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV"_qs);
    QCOMPARE(cv.value(u"Nom"_qs).toString().toUpper(), u"ROUSSELOT-MARTIN"_qs);
    QCOMPARE(cv.value(u"CP"_qs).toString(), u"75015"_qs);
    QCOMPARE(FauxFormCV::appels, QStringList{u"AfficherItem "_qs + cv.value(u"Num"_qs).toString()});
    QCOMPARE(f->Num(), 0);  // the candidate belongs to the engine
    ticks(f, 1);
    QCoreApplication::processEvents();
    QVERIFY(!Ecrans::EstCharge(u"FormModifCV"_qs));
  }

  // A short entry typed field by field is created by the window: the three rows, the
  // message, the candidate shown; the same entry again is a duplicate, refused with the window
  // and its fields kept.
  void saisieManuelle_data() { Support::moteurs_data(); }
  void saisieManuelle() {
    Systeme::RepondeurEnregistreur messages;
    FormModifCV *f = ouvrir();
    QVERIFY(f);
    QTest::keyClicks(f->champ(u"Nom"_qs), u"O'Neil"_qs);
    QTest::keyClicks(f->champ(u"Prenom"_qs), u"Élodie"_qs);
    QTest::keyClicks(f->champ(u"CP"_qs), u"69001"_qs);
    QCOMPARE(f->champ(u"CPays"_qs)->text(), u"FR"_qs);
    QTest::keyClicks(f->champ(u"Situation"_qs), u"m"_qs);
    QCOMPARE(f->champ(u"Situation"_qs)->text(), u"M"_qs);
    QCOMPARE(f->champ(u"LSituation"_qs)->text(), u"Marié(e)"_qs);
    QTest::keyClicks(f->champ(u"DateNaissance"_qs), u"31/02/1990"_qs);
    QTest::keyClicks(f->Contenu[0], u"Comptable"_qs);
    QCOMPARE(f->champ(u"Fonction"_qs)->text(), u"Comptable"_qs);
    QCOMPARE(FormModifCV::statutImage(f->ImageAV[0]), ModifCV::Statut::Rempli);
    QTest::keyClicks(f->Contenu[8], QString(149, u'x'));
    photo(f, u"modifcv-saisie"_qs + suffixe());
    // A birth date that is none is refused by name, nothing written (it was emptied).
    cliquer(f->Valider);
    QCOMPARE(messages.textes(),
             QStringList{u"La zone « Né(e) le » doit contenir une date (jj/mm/aaaa) : « "
                         u"31/02/1990 »"_qs});
    QVERIFY(f->isVisible());
    QCOMPARE(compte(u"CV"_qs), 0);
    messages.vider();
    f->champ(u"DateNaissance"_qs)->setText(u"28/02/1990"_qs);
    cliquer(f->Valider);
    QCOMPARE(messages.textes(), QStringList{u"Création effectuée"_qs});
    QVERIFY(!f->isVisible());
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV"_qs);
    QCOMPARE(cv.value(u"Nom"_qs).toString(), u"O'Neil"_qs);
    QCOMPARE(cv.value(u"Fonction"_qs).toString(), u"Comptable"_qs);
    QCOMPARE(cv.value(u"StatutCV"_qs).toString(), u"Saisie manuelle"_qs);
    QCOMPARE(Sql::lireDate(cv.value(u"DateNaissance"_qs)), QDate(1990, 2, 28));
    QCOMPARE(Sql::lireDate(cv.value(u"DateIntegration"_qs)), Horloge::aujourdhui());
    QCOMPARE(f->Num(), cv.value(u"Num"_qs).toLongLong());
    QCOMPARE(FauxFormCV::appels,
             (QStringList{u"InitListeCV"_qs, u"AfficherItem "_qs + QString::number(f->Num())}));
    QCOMPARE(compte(u"Societes"_qs), 1);
    QCOMPARE(compte(u"Contacts"_qs), 1);
    Ecrans::Decharger(u"FormModifCV"_qs);

    messages.vider();
    f = ouvrir();
    f->champ(u"Nom"_qs)->setText(u"O'Neil"_qs);
    f->champ(u"Prenom"_qs)->setText(u"Elodie"_qs);
    f->champ(u"CP"_qs)->setText(u"69001"_qs);
    cliquer(f->Valider);
    // Nothing written: the window stays with what was typed, and says why.
    QCOMPARE(messages.textes(),
             QStringList{u"Ce candidat existe déjà dans la base : rien n'a été enregistré. Le "
                         u"texte reste dans la fenêtre."_qs});
    QCOMPARE(compte(u"CV"_qs), 1);
    QVERIFY(f->isVisible());
    QCOMPARE(f->champ(u"Nom"_qs)->text(), u"O'Neil"_qs);
  }

  // A text of 150 characters goes to the integration engine: the window writes no candidate
  // of its own.
  void seuilRemise_data() { Support::moteurs_data(); }
  void seuilRemise() {
    Systeme::RepondeurEnregistreur messages;
    FormModifCV *f = ouvrir();
    QVERIFY(f);
    f->champ(u"Nom"_qs)->setText(u"Martin"_qs);
    f->Contenu[8]->setPlainText(QString(150, u'x'));
    cliquer(f->Valider);
    QVERIFY(!messages.textes().contains(u"Création effectuée"_qs));
    QVERIFY(!Sql::existe(u"SELECT Num FROM CV WHERE StatutCV = ?"_qs, {u"Saisie manuelle"_qs}));
    QVERIFY(!f->isVisible());
  }

  // A pasted CV the engine could not store (the base refused the candidate): the window stays
  // with the pasted text and says so, instead of closing as if it were saved.
  void remiseRefusee_data() { Support::moteurs_data(); }
  void remiseRefusee() {
    Systeme::RepondeurEnregistreur messages;
    FormModifCV *f = ouvrir();
    QVERIFY(f);
    const QString refus =
        m_base->estMariaDB()
            ? u"CREATE TRIGGER refus BEFORE INSERT ON CV FOR EACH ROW "
              u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'"_qs
            : u"CREATE TRIGGER refus BEFORE INSERT ON CV BEGIN SELECT RAISE(ABORT, 'refus'); END"_qs;
    QVERIFY(Sql::executer(refus).isActive());
    const QString colle = fixture(u"cv/cv01.txt"_qs);
    QVERIFY(colle.size() >= 150);
    f->Contenu[8]->setPlainText(colle);
    f->champ(u"Nom"_qs)->setText(u"Rousselot"_qs);
    cliquer(f->Valider);
    QVERIFY(f->isVisible());
    QVERIFY2(messages.dernier().startsWith(u"Le CV n'a pas été enregistré"_qs),
             qPrintable(messages.textes().join(u" | "_qs)));
    QVERIFY(messages.dernier().endsWith(u"Le texte reste dans la fenêtre."_qs));
    QCOMPARE(texte(f->Contenu[8]), colle);
    QCOMPARE(compte(u"CV"_qs), 0);
  }

  // A pasted CV that matches a candidate of the base, whose update the base refuses: the
  // window stays with the pasted text and names the cause, the stored CV is unchanged.
  void miseAJourRefusee_data() { Support::moteurs_data(); }
  void miseAJourRefusee() {
    Systeme::RepondeurEnregistreur messages;
    const QString colle = fixture(u"cv/cv01.txt"_qs);
    FormModifCV *f = ouvrir();
    QVERIFY(f);
    f->Contenu[8]->setPlainText(colle);
    f->champ(u"Nom"_qs)->setText(u"Rousselot"_qs);
    cliquer(f->Valider);
    QCOMPARE(compte(u"CV"_qs), 1);
    Ecrans::DechargerTout();
    // The stored CV is short: the same CV pasted again brings more, an update.
    QCOMPARE(Sql::modifier(u"CV"_qs, {{u"ContenuCV"_qs, u"Comptable"_qs}}, Filtre(u"1=1"_qs)), 1);
    principale().vCVMAJOK = 1;
    const QString refus =
        m_base->estMariaDB()
            ? u"CREATE TRIGGER refus BEFORE UPDATE ON CV FOR EACH ROW "
              u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'"_qs
            : u"CREATE TRIGGER refus BEFORE UPDATE ON CV BEGIN SELECT RAISE(ABORT, 'refus'); END"_qs;
    QVERIFY(Sql::executer(refus).isActive());
    messages.vider();
    f = ouvrir();
    QVERIFY(f);
    f->Contenu[8]->setPlainText(colle);
    f->champ(u"Nom"_qs)->setText(u"Rousselot"_qs);
    cliquer(f->Valider);
    QVERIFY(f->isVisible());
    QVERIFY2(messages.dernier().startsWith(u"Le CV n'a pas été enregistré : "_qs),
             qPrintable(messages.textes().join(u" | "_qs)));
    QVERIFY(messages.dernier().endsWith(u"Le texte reste dans la fenêtre."_qs));
    QCOMPARE(texte(f->Contenu[8]), colle);
    QCOMPARE(Sql::valeur(u"SELECT ContenuCV FROM CV"_qs).toString(), u"Comptable"_qs);
  }

  // Each refusal of a pasted CV keeps the window, its text, and says why: the duplicate rule
  // (a shorter CV of a candidate already in the base, the stored one kept), the candidate
  // deleted by another user since the window loaded him, another user's change to the same
  // field (the question closed without a choice).
  void refusGardeLeTexteColle_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("cas");
    for (const char *cas : {"doublon plus court", "supprimé par un autre", "changé par un autre"})
      Support::lignesMoteurs(cas, QString::fromUtf8(cas));
  }
  void refusGardeLeTexteColle() {
    QFETCH(QString, cas);
    Systeme::RepondeurEnregistreur messages;
    const QString complet = fixture(u"cv/cv01.txt"_qs);
    FormModifCV *f = nullptr;
    QString colle;
    if (cas == u"doublon plus court"_qs) {
      // The candidate is in the base with his whole CV.
      f = ouvrir();
      QVERIFY(f);
      f->Contenu[8]->setPlainText(complet);
      f->champ(u"Nom"_qs)->setText(u"Rousselot"_qs);
      cliquer(f->Valider);
      QCOMPARE(compte(u"CV"_qs), 1);
      Ecrans::DechargerTout();
      messages.vider();
      f = ouvrir();
      QVERIFY(f);
      colle = complet.left(complet.size() * 2 / 5);
      QVERIFY(colle.size() >= 150);
      QApplication::clipboard()->setText(colle);
      QTest::mouseClick(f->Label3, Qt::LeftButton);
      f->champ(u"Nom"_qs)->setText(u"Rousselot"_qs);
    } else {
      const qint64 a = Support::AjouterCandidat({{u"Nom"_qs, u"ROUSSELOT"_qs},
                                                 {u"Prenom"_qs, u"Camille"_qs},
                                                 {u"ContenuCV"_qs, u"Comptable||||||||"_qs}});
      QVERIFY(a > 0);
      f = ouvrir();
      QVERIFY(f);
      f->setNum(a);
      // Another user, meanwhile.
      if (cas == u"supprimé par un autre"_qs)
        QVERIFY(Support::semer(u"DELETE FROM CV WHERE Num = ?"_qs, {a}).isActive());
      else
        QCOMPARE(Sql::modifier(u"CV"_qs, {{u"ContenuCV"_qs, u"Contrôleur de gestion||||||||"_qs}},
                               Filtre(u"Num = ?"_qs, {a})),
                 1);
      colle = complet;
      // Pasted over the text in the box, as a user does (Ctrl+V where the caret is).
      f->activateWindow();
      f->Contenu[8]->setFocus();
      QTRY_VERIFY(f->Contenu[8]->hasFocus());
      f->Contenu[8]->selectAll();
      QApplication::clipboard()->setText(colle);
      f->Contenu[8]->paste();
      messages.repondre({4});  // the question of another user's change: closed, no choice
    }
    const QString avant = Sql::valeur(u"SELECT ContenuCV FROM CV"_qs).toString();
    const QString montre = texte(f->Contenu[8]);
    QVERIFY(montre.size() >= 150);
    cliquer(f->Valider);
    QVERIFY(f->isVisible());
    QVERIFY(!messages.textes().isEmpty());
    if (cas == u"doublon plus court"_qs)
      QVERIFY2(messages.dernier().startsWith(
                   u"Le CV n'a pas été enregistré : ce candidat est déjà dans la base"_qs),
               qPrintable(messages.dernier()));
    if (cas != u"changé par un autre"_qs)
      QVERIFY2(messages.dernier().endsWith(u"Le texte reste dans la fenêtre."_qs),
               qPrintable(messages.dernier()));
    else
      QVERIFY2(messages.dernier().contains(u"Contrôleur de gestion"_qs),
               qPrintable(messages.dernier()));
    QCOMPARE(texte(f->Contenu[8]), montre);
    QVERIFY(f->EditionEnCours());
    // Nothing of the text was written over what the base holds.
    QCOMPARE(Sql::valeur(u"SELECT ContenuCV FROM CV"_qs).toString(), avant);
    // Leaving it asks about the text.
    messages.repondre({3});
    cliquer(f->Annuler);
    QCOMPARE(messages.dernier(),
             u"Des modifications ont été apportées aux données. Souhaitez-vous les "
             u"enregistrer ?"_qs);
    QVERIFY(f->isVisible());
  }

  // A candidate pasted from his CV (its identity block: crousselot@exemple.com, 06 39 98 01 07);
  // a colleague then enters his newer e-mail and mobile, before this window opens or while it is
  // open. The user adds a line to the CV text: the analysis of the text does not put the text's
  // old e-mail and mobile back (the text did not change them), no question is asked, the save
  // writes the text and leaves the colleague's entries as he wrote them.
  void texteReluSansEcraser_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("pendant");  // the colleague writes while the window is open
    Support::lignesMoteurs("collègue avant l'ouverture", false);
    Support::lignesMoteurs("collègue pendant l'édition", true);
  }
  void texteReluSansEcraser() {
    QFETCH(bool, pendant);
    Systeme::RepondeurEnregistreur messages;
    QCOMPARE(AssistImport::AnalyseCV(fixture(u"cv/cv01.txt"_qs), false, {}).Statut, u"Créé"_qs);
    const QVariantMap cv = Sql::ligne(u"SELECT Num, NumSoc, NumContact FROM CV"_qs);
    const qint64 num = cv.value(u"Num"_qs).toLongLong();
    const qint64 numSoc = cv.value(u"NumSoc"_qs).toLongLong();
    const qint64 numContact = cv.value(u"NumContact"_qs).toLongLong();
    const QString courriel = u"c.rousselot@lyon-export.fr"_qs, mobile = u"06 99 88 77 66"_qs;
    Support::AutrePoste collegue(*m_base);
    QVERIFY2(collegue.ouvert(), collegue.erreur());
    const auto ecrireCollegue = [&] {
      return collegue.faire([&] {
        return Fiches::Societes().ecrire(numSoc, {{u"Email"_qs, courriel}}).ecrit() &&
               Fiches::Contacts()
                   .ecrire(numContact, {{u"Email"_qs, courriel}, {u"Mobile"_qs, mobile}})
                   .ecrit();
      });
    };
    if (!pendant) QVERIFY(ecrireCollegue());
    FormModifCV *f = ouvrir();
    QVERIFY(f);
    f->setNum(num);
    if (pendant) QVERIFY(ecrireCollegue());
    const QString courrielAffiche = f->champ(u"Email"_qs)->text();
    f->Contenu[8]->setFocus();
    f->Contenu[8]->moveCursor(QTextCursor::End);
    QTest::keyClicks(f->Contenu[8], u"2025 - 2026 : Directrice commerciale"_qs);
    ticks(f, 12);
    QCOMPARE(f->NbTops(), 0);  // analysed
    QCOMPARE(f->champ(u"Email"_qs)->text(), courrielAffiche);
    cliquer(f->Valider);
    QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join(u'\n')));
    QVERIFY(!f->isVisible());
    QVERIFY(Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {num})
                .toString()
                .contains(u"2025 - 2026 : Directrice commerciale"_qs));
    QCOMPARE(Sql::valeur(u"SELECT Email FROM Societes WHERE Num = ?"_qs, {numSoc}).toString(),
             courriel);
    const QVariantMap contact =
        Sql::ligne(u"SELECT Email, Mobile FROM Contacts WHERE Num = ?"_qs, {numContact});
    QCOMPARE(contact.value(u"Email"_qs).toString(), courriel);
    QCOMPARE(contact.value(u"Mobile"_qs).toString(), mobile);
  }

  // A colleague saved another CV text while the user added a line to his: "Prendre les siennes"
  // keeps the colleague's text and says so; the user's text stays in the window, unsaved, and a
  // second "Valider" writes it.
  void prendreLesSiennesGardeLeTexte_data() { Support::moteurs_data(); }
  void prendreLesSiennesGardeLeTexte() {
    Systeme::RepondeurEnregistreur messages;
    QCOMPARE(AssistImport::AnalyseCV(fixture(u"cv/cv01.txt"_qs), false, {}).Statut, u"Créé"_qs);
    const qint64 num = Sql::valeur(u"SELECT Num FROM CV"_qs).toLongLong();
    FormModifCV *f = ouvrir();
    QVERIFY(f);
    f->setNum(num);
    Support::AutrePoste collegue(*m_base);
    QVERIFY2(collegue.ouvert(), collegue.erreur());
    const QString autre = u"Comptable||||||||Texte du collègue"_qs;
    QVERIFY(collegue.faire([&] {
      return Fiches::Candidats().ecrire(num, {{u"ContenuCV"_qs, autre}}).ecrit();
    }));
    f->Contenu[8]->setFocus();
    f->Contenu[8]->moveCursor(QTextCursor::End);
    QTest::keyClicks(f->Contenu[8], u"Permis B"_qs);
    const QString tape = texte(f->Contenu[8]);
    messages.repondre({2});  // "Prendre les siennes"
    cliquer(f->Valider);
    QVERIFY2(messages.nombre() == 2, qPrintable(messages.textes().join(u'\n')));
    QVERIFY(messages.textes().first().contains(u"Texte du CV"_qs));
    QVERIFY2(messages.dernier().startsWith(u"Le texte du CV enregistré par l'autre poste a été "
                                           u"gardé"_qs),
             qPrintable(messages.dernier()));
    QVERIFY(f->isVisible());
    QCOMPARE(texte(f->Contenu[8]), tape);
    QVERIFY(f->EditionEnCours());
    QCOMPARE(Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {num}).toString(), autre);
    // "Valider" again writes the user's text over the one kept, without a question.
    cliquer(f->Valider);
    QCOMPARE(messages.nombre(), 2);
    QVERIFY(!f->isVisible());
    QVERIFY(Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {num})
                .toString()
                .contains(u"Permis B"_qs));
  }

  // Without right 13 the window opens read-only, nothing is written and the window stays.
  void sansDroit_data() { Support::moteurs_data(); }
  void sansDroit() {
    Systeme::RepondeurEnregistreur messages;
    QStringList droits(21, u"1"_qs);
    droits[13] = u"0"_qs;
    principale().Droits = droits.join(u';');
    FormModifCV *f = ouvrir();
    // Read-only before anything is typed: the notice, the fields and Valider greyed.
    QVERIFY(f->AvisLectureSeule->isVisible());
    QVERIFY(!f->champ(u"Nom"_qs)->isEnabled());
    QVERIFY(!f->Valider->isEnabled());
    cliquer(f->Valider);
    QCOMPARE(messages.textes(), QStringList());
    // The save reached another way (the closing question) says the one refusal.
    f->champ(u"Nom"_qs)->setText(u"Martin"_qs);
    f->Valider_Click();
    QCOMPARE(messages.textes(), QStringList{Fonctionnel::TexteSansDroits()});
    QVERIFY(f->isVisible());
    QCOMPARE(compte(u"CV"_qs), 0);
    // With the right back the window shown again takes typing.
    principale().Droits.clear();
    f->hide();
    f->show();
    QVERIFY(!f->AvisLectureSeule->isVisible());
    QVERIFY(f->champ(u"Nom"_qs)->isEnabled());
    QVERIFY(f->Valider->isEnabled());
  }

  // A candidate written into Num is loaded; a second one takes nothing of the first; a locked
  // one cannot have his text edited; "Valider" updates; "Fermer" after a change asks, and
  // "Annuler" closes without saving.
  void chargerModifierFermer_data() { Support::moteurs_data(); }
  void chargerModifierFermer() {
    Systeme::RepondeurEnregistreur messages;
    const qint64 a = Support::AjouterCandidat(
        {{u"Nom"_qs, u"ROUSSELOT"_qs},
         {u"Prenom"_qs, u"Camille"_qs},
         {u"Sexe"_qs, u"F"_qs},
         {u"Fonction"_qs, u"Comptable"_qs},
         {u"ContenuCV"_qs,
          u"Comptable|Excel||||||Réf\r\nContenu modifié|"_qs + fixture(u"cv/cv01.txt"_qs)}});
    const qint64 b =
        Support::AjouterCandidat({{u"Nom"_qs, u"DURAND"_qs}, {u"Prenom"_qs, u"Paul"_qs}});
    QVERIFY(a > 0 && b > 0);
    QVERIFY(Sql::modifier(u"Societes"_qs, {{u"Adresse1"_qs, u"12 rue des Lilas"_qs}},
                          Filtre(u"Num = (SELECT NumSoc FROM CV WHERE Num = ?)"_qs, {a})) == 1);
    ModifCV::EnregistrerEcrans();
    QWidget *w = Ecrans::Obtenir(u"FormModifCV"_qs);
    w->setProperty("Num", a);
    auto *f = qobject_cast<FormModifCV *>(w);
    QVERIFY(f && QTest::qWaitForWindowExposed(f));
    f->Timer1->stop();
    QCOMPARE(f->champ(u"Adresse1"_qs)->text(), u"12 rue des Lilas"_qs);
    QCOMPARE(texte(f->Contenu[1]), u"Excel"_qs);
    QVERIFY(!f->Contenu[8]->isEnabled());
    QVERIFY(f->BoutonZel1->isVisible());
    QVERIFY(!f->Modifie());
    QVERIFY(!f->Frame1->isVisible());
    photo(f, u"modifcv-candidat"_qs + suffixe());
    // Each caption is whole and clear of the box after it on its row.
    const QList<QLineEdit *> boites = f->findChildren<QLineEdit *>();
    for (QLabel *l : f->findChildren<QLabel *>()) {
      if (!l->isVisibleTo(f) || l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull())
        continue;
      const QRect texte(l->pos(),
                        QSize(l->fontMetrics().horizontalAdvance(l->text()), l->height()));
      QVERIFY2(texte.width() <= l->width(), qPrintable(l->text()));
      for (QLineEdit *b : boites)
        if (b->parentWidget() == l->parentWidget() && b->isVisibleTo(f))
          QVERIFY2(!texte.adjusted(0, 0, 2, 0).intersects(b->geometry()),
                   qPrintable(l->text() + u" / "_qs + b->objectName()));
    }
    ticks(f, 15);  // the loaded text is not analysed
    QCOMPARE(texte(f->Contenu[1]), u"Excel"_qs);

    f->setProperty("Num", b);
    QCOMPARE(f->champ(u"Nom"_qs)->text(), u"DURAND"_qs);
    QVERIFY(f->champ(u"Adresse1"_qs)->text().isEmpty());
    QVERIFY(texte(f->Contenu[1]).isEmpty() && texte(f->Contenu[8]).isEmpty());
    QVERIFY(f->Contenu[8]->isEnabled());
    QVERIFY(!f->BoutonZel1->isVisible());
    QVERIFY(f->TypeDoc->text().isEmpty());

    const QString texteAvant =
        Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {b}).toString();
    f->champ(u"Ville"_qs)->setText(u"Lyon"_qs);
    QTest::keyClicks(f->champ(u"Email"_qs), u"p.durand@exemple.com"_qs);
    QVERIFY(f->Modifie());
    cliquer(f->Valider);
    QVERIFY(messages.textes().isEmpty());
    QVERIFY(!f->isVisible());
    const QVariantMap soc = Sql::ligne(
        u"SELECT Ville, Email FROM Societes WHERE Num = (SELECT NumSoc FROM CV WHERE Num = ?)"_qs,
        {b});
    QCOMPARE(soc.value(u"Ville"_qs).toString(), u"Lyon"_qs);
    QCOMPARE(soc.value(u"Email"_qs).toString(), u"p.durand@exemple.com"_qs);
    // The typed fields locked the window's text; the stored text, untouched, is not rewritten.
    QVERIFY(texte(f->Contenu[7]).contains(u"Contenu modifié"_qs));
    QCOMPARE(Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {b}).toString(), texteAvant);

    // Reopened, changed, closed with "Non" to the question: nothing saved.
    Ecrans::Decharger(u"FormModifCV"_qs);
    f = ouvrir();
    f->setNum(b);
    QTest::keyClicks(f->champ(u"Email"_qs), u"x"_qs);
    messages.repondre({2});
    cliquer(f->Annuler);
    QCOMPARE(
        messages.dernier(),
        u"Des modifications ont été apportées aux données. Souhaitez-vous les enregistrer ?"_qs);
    QVERIFY(messages.questions().last());
    QCoreApplication::processEvents();
    QVERIFY(!Ecrans::EstCharge(u"FormModifCV"_qs));
    QCOMPARE(Sql::valeur(u"SELECT Email FROM Contacts WHERE Num = (SELECT NumContact FROM CV "
                         u"WHERE Num = ?)"_qs,
                         {b})
                 .toString(),
             u"p.durand@exemple.com"_qs);
  }

  // A typed date the base cannot hold is refused with a message naming the field, the window
  // and its text kept (it was emptied without a word); a field typed by hand (the
  // nationality) is asked about on "Fermer", "Annuler" keeping it, "Oui" saving it.
  void saisieRefuseeEtFermeture_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("refus");
    Support::lignesMoteurs(
        "date impossible", u"DateNaissance"_qs, u"31/02/1990"_qs,
        u"La zone « Né(e) le » doit contenir une date (jj/mm/aaaa) : « 31/02/1990 »"_qs);
    Support::lignesMoteurs("enfants en lettres", u"NbEnfants"_qs, u"deux"_qs,
                           u"La zone « Nb enfants » doit contenir un nombre : « deux »"_qs);
    Support::lignesMoteurs("nombre avec unité", u"NbEnfants"_qs, u"2 enfants"_qs, QString());
  }
  void saisieRefuseeEtFermeture() {
    QFETCH(QString, champ);
    QFETCH(QString, tape);
    QFETCH(QString, refus);
    const qint64 num = Support::AjouterCandidat({{u"Nom"_qs, u"DURAND"_qs},
                                                 {u"Prenom"_qs, u"Paul"_qs},
                                                 {u"DateNaissance"_qs, QDate(1988, 5, 4)}});
    QVERIFY(num > 0);
    FormModifCV *f = ouvrir();
    QVERIFY(f);
    f->setProperty("Num", num);
    Systeme::RepondeurEnregistreur messages(1);
    QLineEdit *e = f->champ(champ);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, tape);
    QVERIFY(f->EditionEnCours());
    cliquer(f->Valider);
    const QVariantMap ligne =
        Sql::ligne(u"SELECT DateNaissance, NbEnfants FROM CV WHERE Num = ?"_qs, {num});
    if (refus.isEmpty()) {
      QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join(u'|')));
      QCOMPARE(ligne.value(u"NbEnfants"_qs).toInt(), 2);
      return;
    }
    QCOMPARE(messages.textes(), QStringList{refus});
    QVERIFY(f->isVisible());
    QCOMPARE(e->text(), tape);
    QTRY_VERIFY(e->hasFocus());
    QCOMPARE(e->selectedText(), tape);
    QCOMPARE(Sql::lireDate(ligne.value(u"DateNaissance"_qs)), QDate(1988, 5, 4));
    QCOMPARE(ligne.value(u"NbEnfants"_qs).toInt(), 0);

    // The field put right and the nationality typed, then "Fermer": the question.
    e->selectAll();
    QTest::keyClicks(e, champ == u"DateNaissance"_qs ? u"28/02/1990"_qs : u"2"_qs);
    QTest::keyClicks(f->champ(u"Nationalite"_qs), u"suisse"_qs);
    messages.vider();
    messages.repondre({3});
    cliquer(f->Annuler);
    QCOMPARE(messages.textes(),
             QStringList{u"Des modifications ont été apportées aux données. Souhaitez-vous les "
                         u"enregistrer ?"_qs});
    QVERIFY(f->isVisible());
    messages.repondre({1});
    cliquer(f->Annuler);
    QTRY_VERIFY(!Ecrans::EstCharge(u"FormModifCV"_qs));
    QCOMPARE(Sql::valeur(u"SELECT Nationalite FROM CV WHERE Num = ?"_qs, {num}).toString(),
             u"suisse"_qs);
  }

  // The re-read of a PDF CV: the caption names the next mode, the reader takes the window's
  // mode, the text lands in the CV box and is analysed at the ticks; a missing file says so.
  void relirePdf_data() { Support::moteurs_data(); }
  void relirePdf() {
    Systeme::RepondeurEnregistreur messages;
    const qint64 num =
        Support::AjouterCandidat({{u"Nom"_qs, u"DURAND"_qs}, {u"NomFichier"_qs, u"cv.pdf"_qs}});
    const qint64 numSoc =
        Sql::valeur(u"SELECT NumSoc FROM CV WHERE Num = ?"_qs, {num}).toLongLong();
    const QString dossier = PiecesJointes::DossierSociete(numSoc);
    QVERIFY(QDir().mkpath(dossier));
    QVERIFY(QFile::copy(Support::fixture(u"documents/cv.pdf"_qs), dossier + u"/cv.pdf"_qs));
    principale().AnalModePDF = 0;
    FormModifCV *f = ouvrir();
    f->setNum(num);
    f->setNumSocie(numSoc);
    QVERIFY(f->AnalAlt->isVisible());
    QCOMPARE(f->AnalAlt->Libelle(), u"Ré-analyser CV (smart)"_qs);
    QCOMPARE(f->property("AnalMode").toInt(), 1);
    cliquer(f->AnalAlt);
    QCOMPARE(f->AnalMode(), 1);
    QCOMPARE(principale().AnalModePDF, 1);
    QCOMPARE(f->AnalAlt->Libelle(), u"Ré-analyser CV (smart)"_qs);
    const QString brut = texte(f->Contenu[8]);
    QVERIFY(brut.size() > 100);
    ticks(f, 12);
    QVERIFY(!f->champ(u"OrigineCV"_qs)->text().isEmpty() || !texte(f->Contenu[2]).isEmpty());
    photo(f, u"modifcv-relu"_qs + suffixe());
    f->AnalAlt_Click();
    QCOMPARE(f->AnalMode(), 0);
    QCOMPARE(principale().AnalModePDF, 0);
    QCOMPARE(f->AnalAlt->Libelle(), u"Ré-analyser CV (brut)"_qs);
    QVERIFY(messages.textes().isEmpty());

    QVERIFY(QFile::remove(dossier + u"/cv.pdf"_qs));
    f->AnalAlt_Click();
    QCOMPARE(messages.textes(), QStringList{u"Pas de CV original disponible"_qs});

    // The re-split saves the candidate with the text read.
    const QString premiere = texte(f->Contenu[8]).section(u'\n', 0, 0).trimmed();
    f->repairTRSB();
    QVERIFY(!f->isVisible());
    const QString stocke =
        Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {num}).toString();
    QVERIFY(!premiere.isEmpty() && stocke.contains(premiere));
    QCOMPARE(stocke.count(u'|'), 8);
  }

  // In the import run a manual entry reports to the assistant, asks nothing and leaves the
  // signal file, a duplicate too.
  void runImport_data() { Support::moteurs_data(); }
  void runImport() {
    Systeme::RepondeurEnregistreur messages;
    principale().Argument = u"Import"_qs;
    AssistantImport::EnregistrerEcrans();
    QVERIFY(Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"PARTICULIER PAUL MARTIN"_qs}}) >
            0);
    const QString signal = Plateforme::DossierTemp() + u"/integrationZel5.txt"_qs;
    FormModifCV *f = ouvrir();
    QVERIFY(f);
    f->champ(u"Nom"_qs)->setText(u"Martin"_qs);
    f->champ(u"Prenom"_qs)->setText(u"Paul"_qs);
    cliquer(f->Valider);
    QVERIFY(messages.textes().isEmpty());
    auto *a = qobject_cast<FormAssistImport *>(Ecrans::SiCharge(u"FormAssistImport"_qs));
    QVERIFY(a);
    QCOMPARE(a->Label1->text(), u"Non intégré : Doublon"_qs);
    QCOMPARE(compte(u"CV"_qs), 0);
    QFile fichier(signal);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(fichier.readAll()).startsWith(u"Integration"_qs));
    fichier.close();
    QVERIFY(QFile::remove(signal));

    Ecrans::Decharger(u"FormModifCV"_qs);
    f = ouvrir();
    f->champ(u"Nom"_qs)->setText(u"Durand"_qs);
    cliquer(f->Valider);
    QVERIFY(messages.textes().isEmpty());
    QCOMPARE(a->Label1->text(), u"Intégration terminée"_qs);
    QCOMPARE(compte(u"CV"_qs), 1);
    QVERIFY(QFile::exists(signal));

    // A save refused once "Valider" is clicked (the base here; the gate, when right 13 was
    // removed meanwhile): the window stays in front with everything typed and the refusal is
    // said in a box; nothing is signalled. "Valider" again, once allowed, writes it.
    QVERIFY(QFile::remove(signal));
    Ecrans::Decharger(u"FormModifCV"_qs);
    const bool maria = Support::moteurCourant() == Support::Moteur::MariaDB;
    // A trigger refusing every new CV row, and its removal: the base's refusal of the test.
    const auto refuserLesCV = [maria](bool refuser) {
      Support::SemisDeTest semis;
      return Sql::executer(!refuser ? u"DROP TRIGGER refus_cv"_qs
                           : maria  ? u"CREATE TRIGGER refus_cv BEFORE INSERT ON CV FOR EACH ROW "
                                      u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus du test'"_qs
                                    : u"CREATE TRIGGER refus_cv BEFORE INSERT ON CV BEGIN SELECT "
                                      u"RAISE(ABORT, 'refus du test'); END"_qs)
          .isActive();
    };
    QVERIFY(refuserLesCV(true));
    f = ouvrir();
    f->champ(u"Nom"_qs)->setText(u"Lefort"_qs);
    f->champ(u"Prenom"_qs)->setText(u"Anne"_qs);
    cliquer(f->Valider);
    QCOMPARE(messages.nombre(), 1);
    QVERIFY2(messages.dernier().startsWith(u"Problème de création du CV : "_qs) &&
                 messages.dernier().endsWith(u" Le texte reste dans la fenêtre."_qs),
             qPrintable(messages.dernier()));
    QVERIFY(f->isVisible());
    QCOMPARE(f->champ(u"Nom"_qs)->text(), u"Lefort"_qs);
    QCOMPARE(f->champ(u"Prenom"_qs)->text(), u"Anne"_qs);
    QVERIFY(!QFile::exists(signal));
    QCOMPARE(compte(u"CV"_qs), 1);
    QVERIFY(refuserLesCV(false));
    messages.vider();
    cliquer(f->Valider);
    QVERIFY(messages.textes().isEmpty());
    QCOMPARE(compte(u"CV"_qs), 2);
    QVERIFY(QFile::exists(signal));

    // A pasted CV handed to the analysis (150 characters and more) and refused: said, the
    // window stays with the text, nothing signalled nor told as done.
    QVERIFY(QFile::remove(signal));
    QVERIFY(refuserLesCV(true));
    Ecrans::Decharger(u"FormModifCV"_qs);
    f = ouvrir();
    const QString colle =
        u"Julie LEFEBVRE\n12 rue des Lilas\n59000 Lille\n06 12 34 56 78\n"
        u"julie.lefebvre@exemple.fr\n\nEXPÉRIENCE PROFESSIONNELLE\n2019 - 2024 : assistante "
        u"de direction chez Nord Conseil\n\nFORMATION\nBTS assistant de manager\n"_qs;
    f->Contenu[8]->setPlainText(colle);
    a->Label1->setText(u"En cours"_qs);
    messages.vider();
    cliquer(f->Valider);
    QCOMPARE(messages.nombre(), 1);
    QVERIFY2(messages.dernier().startsWith(u"Le CV n'a pas été enregistré : "_qs),
             qPrintable(messages.dernier()));
    QVERIFY(f->isVisible());
    QCOMPARE(f->Contenu[8]->toPlainText(), colle);
    QCOMPARE(a->Label1->text(), u"En cours"_qs);
    QVERIFY(!QFile::exists(signal));
    QCOMPARE(compte(u"CV"_qs), 2);
    QVERIFY(refuserLesCV(false));
    messages.vider();

    // A run with an argument closes a changed window without asking.
    Ecrans::Decharger(u"FormModifCV"_qs);
    f = ouvrir();
    QTest::keyClicks(f->champ(u"Email"_qs), u"a"_qs);
    QVERIFY(f->Modifie());
    cliquer(f->Annuler);
    QVERIFY(messages.textes().isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(!Ecrans::EstCharge(u"FormModifCV"_qs));
    QCOMPARE(compte(u"CV"_qs), 2);
  }
};

QTEST_MAIN(TstFormModifCV)
#include "tst_formmodifcv.moc"
