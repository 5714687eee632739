// The process editor driven through its controls on a seeded base, on both engines: the
// checks of a save, the trigger's list and its rules, the consecutive slots, a process saved,
// reopened, changed and deleted, the slot deletion, and the screen reached through the
// registry. With TAMSROW_TEST_SHOTS set, the window is saved there as a PNG.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

#include "bancprocessus.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "data/processus.h"
#include "processes/formprocessus.h"
#include "shell/liaisons.h"
#include "shell/modes.h"
#include "support/data/photo.h"
#include "ui/controles.h"

using namespace ModProcessus;

namespace {

// Aims at the centre of the rectangle zoneLegende() reports, since QTest would otherwise click the
// middle of the whole widget.
void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

void cliquer(QToolButton *b) {
  QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks the line of `liste` that reads `texte`.
bool choisir(QListWidget *liste, const QString &texte) {
  const QList<QListWidgetItem *> l = liste->findItems(texte, Qt::MatchExactly);
  // Returning false for a hidden list makes the caller's QVERIFY fail when the step that should
  // have opened the list did not.
  if (l.isEmpty() || !liste->isVisible()) return false;
  // visualItemRect() is in viewport coordinates, so a line scrolled out of view would be clicked
  // outside the viewport.
  liste->scrollToItem(l.first());
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                    liste->visualItemRect(l.first()).center());
  return true;
}

QStringList lignes(const QListWidget *liste) {
  QStringList r;
  for (int i = 0; i < liste->count(); ++i) r << liste->item(i)->text();
  return r;
}

// Typed key by key; a text with accents (which the test keyboard lacks) is inserted as the
// input method would.
void saisir(QLineEdit *champ, const QString &texte) {
  champ->setFocus();
  // Emptied first, so the text replaces the old content instead of being added to it.
  champ->clear();
  bool ascii = true;
  // One character at 128 or above sends the whole text through insert(): "Relance l'été" is
  // inserted at once, while "7" is typed.
  for (QChar c : texte) ascii = ascii && c.unicode() < 128;
  if (ascii)
    QTest::keyClicks(champ, texte);
  else
    champ->insert(texte);
}

}  // namespace

// The screen registry and the bound operations belong to the process, not to a case, so cleanup()
// resets them between cases. Each case opens its own base and seeds it before showing the editor.
class TstFormProcessus : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each case and each data row, even when a failed QVERIFY has left the
  // test early; a reset written at the end of a test would then be skipped.
  void cleanup() {
    Ecrans::DechargerTout();
    Modes::ReinitialiserOperations();
  }

  // Qt Test pairs this with edition() by its name and runs edition() once per row, so the two must
  // be renamed together.
  void edition_data() { Support::moteurs_data(); }
  void edition() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    b.societe(QStringLiteral("A"), {}, {}, QStringLiteral("Clients"));
    b.societe(QStringLiteral("B"), {}, {}, QStringLiteral("Pistes"));
    // Present to be left out: the category list opened for trigger 3 must show Clients and Pistes
    // without CANDIDATS.
    b.societe(QStringLiteral("C"), {}, {}, QStringLiteral("CANDIDATS"));
    // The two models differ in their second argument, which decides the task that offers them: "0"
    // appears in the list of task 4, "1" in that of task 6.
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), {}, {});
    b.modele(QStringLiteral("Courrier d'accueil"), QStringLiteral("1"), {}, {});
    // The number is the answer given to questions: 1 confirms and 2 declines, as the deletions
    // further down show. dernier() gives back the last message for checking.
    Systeme::RepondeurEnregistreur repondeur(1);
    FormProcessus f;
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // -1 marks a process not yet saved. Saving replaces it with the row's Num; Nouveau and a
    // deletion bring it back.
    QCOMPARE(f.Num(), qint64(-1));
    QVERIFY(f.Actif->isChecked());
    QVERIFY(!f.Confirmation->isChecked());
    QVERIFY(f.Image4->isHidden());

    // A fresh window cannot be saved.
    cliquer(f.Valider);
    // Valider refuses for one reason at a time, in this order: no trigger, no first day offset, no
    // first task. The form is filled step by step below to meet each one.
    QCOMPARE(repondeur.dernier(), QStringLiteral("Vous devez définir un déclencheur"));
    QCOMPARE(f.focusWidget(), f.Declencheur);

    // Trigger 3 picked: description filled, its parameter only picked among the categories.
    cliquer(f.Image1);
    QVERIFY(f.ListeDeclencheurs->isVisible());
    // The member is the list widget, the bare name a function giving the expected labels.
    // Comparing them as lists checks the order too.
    QCOMPARE(lignes(f.ListeDeclencheurs), ListeDeclencheurs());
    Support::photo(&f, QStringLiteral("formprocessus-declencheurs") + Support::suffixe());
    QVERIFY(choisir(f.ListeDeclencheurs, LibelleDeclencheur(PassageCategorie)));
    QVERIFY(f.ListeDeclencheurs->isHidden());
    QCOMPARE(f.Description->text(), LibelleDeclencheur(PassageCategorie));
    QVERIFY(f.Image4->isVisible());
    QVERIFY(f.ParamDeclencheur->isReadOnly());
    cliquer(f.Image4);
    QCOMPARE(lignes(f.ListeParam0),
             QStringList({QStringLiteral("Clients"), QStringLiteral("Pistes")}));
    QVERIFY(choisir(f.ListeParam0, QStringLiteral("Clients")));
    QCOMPARE(f.ParamDeclencheur->text(), QStringLiteral("Clients"));
    saisir(f.Description, QStringLiteral("Relance l'été"));

    // Trigger 0 instead: typed parameter, no list.
    cliquer(f.Image1);
    QVERIFY(choisir(f.ListeDeclencheurs, LibelleDeclencheur(ReceptionEmail)));
    QVERIFY(f.Image4->isHidden());
    QVERIFY(!f.ParamDeclencheur->isReadOnly());
    // A typed description survives a change of trigger; the trigger's label went into the field
    // earlier because it was empty.
    QCOMPARE(f.Description->text(), QStringLiteral("Relance l'été"));
    cliquer(f.Image1);
    QVERIFY(choisir(f.ListeDeclencheurs, LibelleDeclencheur(PassageCategorie)));
    cliquer(f.Image4);
    QVERIFY(choisir(f.ListeParam0, QStringLiteral("Clients")));

    // Slots: the third cannot be filled before the second has a day offset.
    cliquer(f.Valider);
    // Compares the first 40 characters; the rest of the message is not checked.
    QCOMPARE(repondeur.dernier().left(40),
             QStringLiteral("Vous devez saisir le nombre de jours à p"));
    cliquer(f.Image2[2]);
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Vous devez saisir les tâches subordonnées de manière consécutive"));
    QVERIFY(f.ListeTaches->isHidden());
    // Zero is a real offset, distinct from an empty field: the next save gets past the day check
    // and stops at the missing task.
    saisir(f.JPlus[0], QStringLiteral("0"));
    cliquer(f.Valider);
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Vous devez saisir au moins une action subordonnée"));
    cliquer(f.Image2[0]);
    QVERIFY(f.ListeTaches->isVisible());
    QVERIFY(choisir(f.ListeTaches, LibelleTache(4)));
    QCOMPARE(f.TacheSub[0]->text(), LibelleTache(4));
    QVERIFY(f.Image3[0]->isVisible());
    cliquer(f.Image3[0]);
    QCOMPARE(lignes(f.ListeParam), QStringList{QStringLiteral("Relance")});
    QVERIFY(choisir(f.ListeParam, QStringLiteral("Relance")));
    QCOMPARE(f.ParamTacheSub[0]->text(), QStringLiteral("Relance"));
    saisir(f.JPlus[1], QStringLiteral("7"));
    cliquer(f.Image2[1]);
    QVERIFY(choisir(f.ListeTaches, LibelleTache(3)));
    // Task 3 has no list to pick from, unlike 4 and 6, so its parameter button stays hidden and
    // its text goes into ParamT2.
    QVERIFY(f.Image3[1]->isHidden());
    saisir(f.ParamT2[1], QStringLiteral("Appeler; vite"));
    saisir(f.JPlus[2], QStringLiteral("30"));
    cliquer(f.Image2[2]);
    QVERIFY(choisir(f.ListeTaches, LibelleTache(6)));
    cliquer(f.Image3[2]);
    QVERIFY(choisir(f.ListeParam, QStringLiteral("Courrier d'accueil")));
    f.Confirmation->click();
    Support::photo(&f, QStringLiteral("formprocessus-saisie") + Support::suffixe());

    cliquer(f.Valider);
    const QVariantMap r = Sql::ligne(QStringLiteral("SELECT * FROM Processus"));
    QCOMPARE(f.Num(), r.value(QStringLiteral("Num")).toLongLong());
    QCOMPARE(r.value(QStringLiteral("Description")).toString(), QStringLiteral("Relance l'été"));
    QCOMPARE(r.value(QStringLiteral("Declencheur")).toInt(), 3);
    QCOMPARE(r.value(QStringLiteral("Param")).toString(), QStringLiteral("Clients"));
    QCOMPARE(r.value(QStringLiteral("Confirmation")).toInt(), 1);
    // Each slot is written as day;task;picked parameter;typed text and closed by "|". An empty
    // slot has no day and task -1. Three filled slots and eight empty ones make the eleven of the
    // form, indexes 0 to 10.
    QCOMPARE(r.value(QStringLiteral("Subordonne")).toString(),
             QStringLiteral("0;4;Relance;|7;3;;Appeler; vite|30;6;Courrier d'accueil;|") +
                 QStringLiteral(";-1;;|").repeated(8));
    QCOMPARE(lignes(f.ListeProcessus), QStringList{QStringLiteral("Relance l'été")});
    QCOMPARE(principale().NbProcessus, QStringLiteral("1"));

    // A second save updates the same row.
    saisir(f.ParamT2[0], QStringLiteral("direction@client.fr"));
    cliquer(f.Valider);
    QCOMPARE(NombreDefinitions(), 1);

    // A second process, then the first reopened: its slots, the others emptied.
    cliquer(f.Nouveau);
    QCOMPARE(f.Num(), qint64(-1));
    QVERIFY(f.ParamT2[1]->text().isEmpty());
    cliquer(f.Image1);
    QVERIFY(choisir(f.ListeDeclencheurs, LibelleDeclencheur(AppelIdentifie)));
    QCOMPARE(f.focusWidget(), f.JPlus[0]);
    // Every slot is filled so that reopening the first process, which uses three, has to empty the
    // other eight.
    for (int i = 0; i < kNbTaches; ++i) {
      saisir(f.JPlus[i], QString::number(i));
      f.TacheSub[i]->setText(LibelleTache(1));
    }
    cliquer(f.Valider);
    QCOMPARE(NombreDefinitions(), 2);
    QVERIFY(choisir(f.ListeProcessus, QStringLiteral("Relance l'été")));
    QCOMPARE(f.Description->text(), QStringLiteral("Relance l'été"));
    QCOMPARE(f.ParamT2[0]->text(), QStringLiteral("direction@client.fr"));
    QCOMPARE(f.TacheSub[1]->text(), LibelleTache(3));
    QCOMPARE(f.ParamT2[1]->text(), QStringLiteral("Appeler"));  // the ";" split it
    QVERIFY(f.JPlus[3]->text().isEmpty());
    QVERIFY(f.TacheSub[10]->text().isEmpty());
    QVERIFY(f.Suppr[0]->isVisible());
    QVERIFY(f.Suppr[2]->isVisible());
    // A slot's delete button shows when the slot is filled: 0 to 2 here, not 3.
    QVERIFY(f.Suppr[3]->isHidden());
    QVERIFY(f.Image4->isVisible());
    QVERIFY(f.ParamDeclencheur->isReadOnly());
    QVERIFY(f.Confirmation->isChecked());
    cliquer(f.Image3[2]);
    QVERIFY(f.ListeParam->isVisible());
    Support::photo(&f, QStringLiteral("formprocessus-rouvert") + Support::suffixe());
    // The same button closes the list it opened.
    cliquer(f.Image3[2]);
    QVERIFY(f.ListeParam->isHidden());

    // Slot 1 deleted: slot 2 moves up with its parameters, the last slot is emptied.
    repondeur.repondre({1});
    cliquer(f.Suppr[1]);
    QCOMPARE(repondeur.dernier(), QStringLiteral("Confirmez-vous la suppression de cette tâche ?"));
    QCOMPARE(f.JPlus[1]->text(), QStringLiteral("30"));
    QCOMPARE(f.ParamTacheSub[1]->text(), QStringLiteral("Courrier d'accueil"));
    QVERIFY(f.JPlus[2]->text().isEmpty());
    cliquer(f.Valider);
    // Read back from the base, not the screen: index 1 must now hold task 6, which was at index 2.
    QCOMPARE(LireTaches(LireDefinition(QStringLiteral("Relance l'été"))->subordonne).at(1).tache(),
             6);

    // Delete: refused without a process, else asked and done.
    cliquer(f.Nouveau);
    cliquer(f.Supprimer);
    QCOMPARE(repondeur.dernier(), QStringLiteral("Vous n'avez pas sélectionné de processus"));
    QCOMPARE(NombreDefinitions(), 2);
    // No description was typed for this process, so it is listed under its trigger's label.
    QVERIFY(choisir(f.ListeProcessus, LibelleDeclencheur(AppelIdentifie)));
    // The last slot comes back with the offset the loop gave it, its own index.
    QCOMPARE(f.JPlus[10]->text(), QStringLiteral("10"));
    repondeur.repondre({2});
    cliquer(f.Supprimer);
    QCOMPARE(NombreDefinitions(), 2);
    repondeur.repondre({1});
    cliquer(f.Supprimer);
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Confirmez-vous la suppression de ce processus ?"));
    QCOMPARE(NombreDefinitions(), 1);
    QCOMPARE(f.Num(), qint64(-1));
    QVERIFY(f.Description->text().isEmpty());
    QCOMPARE(lignes(f.ListeProcessus), QStringList{QStringLiteral("Relance l'été")});
  }

  // A line whose process is gone says so and the list is read again.
  void processusDisparu() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    // Created before the window so that its line is in the list. The row is then deleted directly
    // in the base, which leaves that line stale until it is clicked.
    const qint64 n =
        b.processus(QStringLiteral("Parti"), AppelIdentifie, {}, {QStringLiteral("0;1;;")});
    Systeme::RepondeurEnregistreur repondeur(1);
    FormProcessus f;
    f.show();
    QVERIFY(SupprimerDefinition(n));
    QVERIFY(choisir(f.ListeProcessus, QStringLiteral("Parti")));
    QCOMPARE(repondeur.dernier(), QStringLiteral("Impossible d'accéder à ce processus"));
    QCOMPARE(f.ListeProcessus->count(), 0);
  }

  // The system menu, the company card and the home screen reach the editor by its name.
  void registre() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    Shell::LierOperations();
    QWidget *w = Ecrans::Devant(FormProcessus::Nom());
    auto *f = qobject_cast<FormProcessus *>(w);
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(),
             QStringLiteral("Définition des processus automatiques d'enchaînement de tâches"));
    // The width is taken without the window frame and the height with it; the window has to fit a
    // 1366 by 768 screen.
    QVERIFY(f->width() <= 1366 && f->frameGeometry().height() <= 768);
    QVERIFY(LancerProcessus.EstLiee());
    Support::photo(f, QStringLiteral("formprocessus-vide"));
    cliquer(f->Fermer);
    // Polls while events run, as the screen may be unloaded after the click returns. f must not be
    // used from here on.
    QTRY_VERIFY(!Ecrans::EstCharge(FormProcessus::Nom()));
    // cleanup() does not undo this binding, so the case does it itself.
    LancerProcessus.Delier();
  }
};

QTEST_MAIN(TstFormProcessus)
#include "tst_formprocessus.moc"
