// Every editing window the screen registry knows, in the real main window with the start-up's
// bindings, on both engines: something is typed into each of its editable fields, then the
// window is left by each way out (its own close button, the title bar, Escape, another
// screen brought to the front, the main window closing, the session ending), with each answer
// to the question ("Oui", "Non", "Annuler"). The base is read on a connection of its own
// afterwards: what was typed is saved, or the base is unchanged after "Non" or "Annuler", or
// the window still holds it; never dropped in silence. With TAMSROW_TEST_SHOTS set, each
// window is pictured with what was typed into it.
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <csignal>
#include <functional>
#include <memory>

#include "common/ecrans.h"
#include "common/editions.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "data/sql.h"
#include "reports/formreporting.h"
#include "shell/fenetreprincipale.h"
#include "shell/finsession.h"
#include "shell/minuterie.h"
#include "shell/modes.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/boucleprogramme.h"
#include "support/shell/liaisonsprogramme.h"
#include "ui/controles.h"
#include "ui/selectionfocus.h"

namespace {

// The rows the windows open on.
struct Graines {
  qint64 societe = 0, contact = 0, candidat = 0, offre = 0, evenement = 0, finance = 0;
};

Graines semer() {
  Graines g;
  // Values of each kind on each record: numbers, amounts, dates, to be typed over.
  g.societe = Sql::inserer(QStringLiteral("Societes"),
                           {{QStringLiteral("RaisonSociale"), QStringLiteral("DUPRE FILS")},
                            {QStringLiteral("Ville"), QStringLiteral("Lyon")},
                            {QStringLiteral("Categorie"), QStringLiteral("CLIENTS")},
                            {QStringLiteral("Effectif"), 25},
                            {QStringLiteral("CA"), 1200000},
                            {QStringLiteral("Free5"), 3},
                            {QStringLiteral("DateCreation"), QDate(2001, 5, 4)}});
  g.contact = Sql::inserer(QStringLiteral("Contacts"),
                           {{QStringLiteral("NumSoc"), g.societe},
                            {QStringLiteral("Nom"), QStringLiteral("DURAND")},
                            {QStringLiteral("Prenom"), QStringLiteral("Pierre")}});
  g.candidat = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("BERTHEVIN")},
                                         {QStringLiteral("Prenom"), QStringLiteral("Anne")},
                                         {QStringLiteral("StatutCV"), QStringLiteral("Suivi")},
                                         {QStringLiteral("DateNaissance"), QDate(1988, 5, 4)},
                                         {QStringLiteral("NbEnfants"), 2},
                                         {QStringLiteral("NbExp"), 7},
                                         {QStringLiteral("Pretentions"), 38500}});
  g.offre =
      Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                          {QStringLiteral("NumSoc"), g.societe},
                                          {QStringLiteral("DateCreation"), QDate(2026, 3, 2)},
                                          {QStringLiteral("DateLimite"), QDate(2026, 4, 16)}});
  g.evenement =
      Sql::inserer(QStringLiteral("Evenements"),
                   {{QStringLiteral("NumSoc"), g.societe},
                    {QStringLiteral("Detail"), QStringLiteral("Rappeler M. Durand")},
                    {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 20), QTime(14, 30))},
                    {QStringLiteral("DateCreationEvt"), QDateTime(QDate(2026, 3, 16), QTime(9, 0))},
                    {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
  g.finance = Sql::inserer(QStringLiteral("Finance"),
                           {{QStringLiteral("NumSoc"), g.societe},
                            {QStringLiteral("TypeDocument"), QStringLiteral("Devis")},
                            {QStringLiteral("Article1"), QStringLiteral("Audit")},
                            {QStringLiteral("Quantite1"), 2},
                            {QStringLiteral("Montant1"), 1500},
                            {QStringLiteral("DateCreation"), QDate(2026, 3, 10)},
                            {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
  return g;
}

// An editing window of the registry: how it opens on its row, its own close button, and the
// boxes a user types in that hold no stored value (search boxes, pickers).
struct Editeur {
  QString ecran;
  std::function<QWidget *(const Graines &)> ouvrir;  // the widget holding the edit
  QString boutonFermer;
  QStringList horsBase;
  bool autosave = false;
};

// The editing part of screen `w`: itself, or the first widget inside it that edits.
QWidget *editionDans(QWidget *w) {
  if (!w || dynamic_cast<FenetreEdition *>(w)) return w;
  for (QWidget *c : w->findChildren<QWidget *>())
    if (dynamic_cast<FenetreEdition *>(c)) return c;
  return nullptr;
}

QList<Editeur> editeurs() {
  auto devant = [](const char *nom) { return Ecrans::Devant(QString::fromLatin1(nom)); };
  QList<Editeur> l;
  l.append({QStringLiteral("FormProspect"),
            [devant](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormProspect");
              Ecrans::Appeler(e, "AfficherItem", QVariant(g.societe));
              // Its timer's autosave would write the card while the test types: the edit is
              // left to the way out.
              if (auto *f = qobject_cast<FormProspect *>(e)) f->Carte->Timer1->stop();
              return editionDans(e);
            },
            QString(),
            // The quick-entry box becomes an event only on its own "Valider"; the searches.
            {QStringLiteral("TexteSaisi"), QStringLiteral("Recherche"),
             QStringLiteral("RechercheSuivi")},
            true});
  l.append({QStringLiteral("FormCV"),
            [devant](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormCV");
              Ecrans::Appeler(e, "AfficherItem", QVariant(g.candidat));
              return editionDans(e);
            },
            QString(),
            {},
            true});
  l.append({QStringLiteral("FormContact"),
            [devant](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormContact");
              e->setProperty("NumSoc", g.societe);
              e->setProperty("Num", g.contact);
              return e;
            },
            QStringLiteral("BoutonZel1"),
            {}});
  l.append({QStringLiteral("FormAction"),
            [devant](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormAction");
              Ecrans::Appeler(e, "AfficherItem", QVariant(g.evenement));
              return e;
            },
            QString(),
            // The company picker and the typed duration list are choices, not values.
            {QStringLiteral("Societe")}});
  l.append({QStringLiteral("FormModifCV"),
            [devant](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormModifCV");
              e->setProperty("Num", g.candidat);
              return e;
            },
            QStringLiteral("Annuler"),
            {}});
  l.append({QStringLiteral("FormAO"),
            [devant](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormAO");
              Ecrans::Appeler(e, "AfficherAO", QVariant(int(g.offre)));
              return e;
            },
            QStringLiteral("BoutonZel2"),
            {}});
  l.append({QStringLiteral("FormDetailFinance"),
            [devant](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormDetailFinance");
              e->setProperty("Num", g.finance);
              return e;
            },
            QStringLiteral("Fermer"),
            {}});
  l.append({QStringLiteral("FormEnvoiMail"),
            [devant](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormEnvoiMail");
              e->setProperty("NumSoc", g.societe);
              return e;
            },
            QString(),
            // The template search box.
            {QStringLiteral("Text1")}});
  l.append({QStringLiteral("FormNewModeles"),
            [devant](const Graines &) -> QWidget * { return devant("FormNewModeles"); },
            QString(),
            // The merge-code search and the table maker's sizes.
            {QStringLiteral("RechercheVar"), QStringLiteral("NbCols"), QStringLiteral("NbLgn"),
             QStringLiteral("Epaisseur"), QStringLiteral("Largeur"), QStringLiteral("couleurb"),
             QStringLiteral("Couleurf"), QStringLiteral("CouleurP")}});
  l.append({QStringLiteral("FormParametres"),
            [](const Graines &) -> QWidget * {
              Ecrans::AfficherParam(0);
              return Ecrans::SiCharge(QStringLiteral("FormParametres"));
            },
            QStringLiteral("BoutonZel1"),
            {}});
  l.append({QStringLiteral("FormProcessus"),
            [devant](const Graines &) -> QWidget * { return devant("FormProcessus"); },
            QStringLiteral("Fermer"),
            {}});
  l.append({QStringLiteral("FormReferentiels"),
            [devant](const Graines &) -> QWidget * { return devant("FormReferentiels"); },
            QString(),
            // The word looked for in the tree.
            {QStringLiteral("MotAChercher")}});
  l.append({QStringLiteral("FormReporting"),
            [devant](const Graines &) -> QWidget * {
              // A new query of the library, its builder shown.
              auto *e = qobject_cast<FormReporting *>(devant("FormReporting"));
              if (e) e->ImageActions_Click(0);
              return e;
            },
            QString(),
            // The run's parameter.
            {QStringLiteral("Param")}});
  l.append({QStringLiteral("FormAppelTel"),
            [devant](const Graines &g) -> QWidget * {
              // The call is filed on the company of the card.
              Ecrans::Appeler(devant("FormProspect"), "AfficherItem", QVariant(g.societe));
              return devant("FormAppelTel");
            },
            QString(),
            {},
            true});
  l.append({QStringLiteral("FormAffectation"),
            [devant](const Graines &g) -> QWidget * {
              QWidget *e = devant("FormAffectation");
              e->setProperty("NumSocDest", g.societe);
              e->setProperty("NumCV", QVariant::fromValue(QList<qint64>{g.candidat}));
              return e;
            },
            QString(),
            {}});
  l.append({QStringLiteral("FormPublicationAO"),
            [devant](const Graines &) -> QWidget * { return devant("FormPublicationAO"); },
            QString(),
            // The page's own options: the name and address shown on the published page.
            {QStringLiteral("EmailReponse"), QStringLiteral("NomContactReponse")}});
  l.append({QStringLiteral("FormAssistImportSoc"),
            [devant](const Graines &) -> QWidget * {
              QWidget *e = devant("FormAssistImportSoc");
              e->setProperty("SourceCV", 1);
              Ecrans::Appeler(e, "BoutonZel2_Click");
              return e;
            },
            QStringLiteral("BoutonZel1"),
            // The assistant's other pages.
            {QStringLiteral("DossierContacts"), QStringLiteral("NbJours"),
             QStringLiteral("Dossier"), QStringLiteral("Categorie"), QStringLiteral("Arret")}});
  return l;
}

// The ways out, each with the answer to a question it may bring.
enum class Voie { Bouton, Cadre, Echap, Ecran, Principale, Session };
struct Facon {
  Voie voie;
  int reponse;  // 1 Oui, 2 Non, 3 Annuler
  const char *nom;
};

QList<Facon> facons(const Editeur &e) {
  QList<Facon> l;
  if (!e.autosave) {
    if (!e.boutonFermer.isEmpty())
      l << Facon{Voie::Bouton, 1, "bouton-oui"} << Facon{Voie::Bouton, 2, "bouton-non"}
        << Facon{Voie::Bouton, 3, "bouton-annuler"};
    l << Facon{Voie::Cadre, 1, "cadre-oui"} << Facon{Voie::Cadre, 2, "cadre-non"}
      << Facon{Voie::Cadre, 3, "cadre-annuler"};
  }
  l << Facon{Voie::Echap, 3, "echap"} << Facon{Voie::Ecran, 3, "ecran"}
    << Facon{Voie::Principale, 1, "principale-oui"} << Facon{Voie::Principale, 2, "principale-non"}
    << Facon{Voie::Principale, 3, "principale-annuler"} << Facon{Voie::Session, 3, "session"};
  return l;
}

// Every text of every row of the base, read on a connection of its own.
QString lireBase(const QSqlDatabase &modele) {
  QString tout;
  {
    QSqlDatabase db = QSqlDatabase::cloneDatabase(modele, QStringLiteral("lecture"));
    if (!db.open()) return QStringLiteral("!") + db.lastError().text();
    for (const QString &table : db.tables()) {
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("SELECT * FROM ") + table)) continue;
      while (q.next())
        for (int i = 0; i < q.record().count(); ++i) tout += q.value(i).toString() + u'\x1F';
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("lecture"));
  return tout;
}

// The boxes of `racine` a user types in: shown, enabled, writable, holding no value that
// the focus would select (numbers and dates are typed over, not added to).
struct Saisie {
  QPointer<QWidget> champ;
  QString marque, nom;
};
QString nomChamp(const QWidget *w) {
  if (auto *c = qobject_cast<const QComboBox *>(w->parentWidget())) return c->objectName();
  return w->objectName();
}
QList<Saisie> taper(QWidget *racine, const QStringList &horsBase, const QString &prefixe) {
  QList<Saisie> l;
  int n = 0;
  QWidget *fenetre = racine->window();
  for (QWidget *w : racine->findChildren<QWidget *>()) {
    auto *ligne = qobject_cast<QLineEdit *>(w);
    auto *texte = qobject_cast<QPlainTextEdit *>(w);
    if (!ligne && !texte) continue;
    if (!w->isVisibleTo(fenetre) || !w->isEnabled() || w->width() < 4) continue;
    if (ligne && (ligne->isReadOnly() || ligne->echoMode() != QLineEdit::Normal ||
                  qobject_cast<QAbstractSpinBox *>(ligne->parentWidget()) ||
                  SelectionAuFocus::EstValeur(ligne->text())))
      continue;
    if (texte && texte->isReadOnly()) continue;
    if (horsBase.contains(nomChamp(w))) continue;
    // Telephone numbers are kept as their digits: they are typed as numbers are, over.
    if (nomChamp(w).contains(QLatin1String("Telephone")) ||
        nomChamp(w).contains(QLatin1String("Mobile")) || nomChamp(w) == QLatin1String("Fax"))
      continue;
    const QString marque =
        prefixe + QChar(u'a' + n / 26) + QChar(u'a' + n % 26);  // "Qba", "Qbb"...
    ++n;
    w->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    if (ligne) ligne->end(false);
    if (texte) texte->moveCursor(QTextCursor::End);
    QTest::keyClicks(w, marque);
    QCoreApplication::processEvents();
    // A box that refused the keys (a length, a pick list) holds nothing of it: nothing to lose.
    const QString tenu = ligne ? ligne->text() : texte->toPlainText();
    if (tenu.contains(marque)) l.append({w, marque, nomChamp(w)});
  }
  return l;
}

bool dans(const QString &base, const QString &marque) {
  return base.contains(marque, Qt::CaseInsensitive);
}

// The closing question's texts and the notices that report a success.
bool estSucces(const QString &t) {
  return t.startsWith(QStringLiteral("Mise à jour effectuée")) ||
         t.startsWith(QStringLiteral("Création effectuée")) ||
         t.startsWith(QStringLiteral("Enregistrement effectué"));
}

// The program as it starts on a base of `moteur` holding the seeded rows: the start-up's
// bindings and the main window shown at 1366 x 768; `reponse` answers any box left open.
struct Programme {
  Support::Environnement env;
  Support::BaseDeTest base;
  Graines graines;
  Systeme::RepondeurEnregistreur repondeur;
  Support::LiaisonsProgramme demarrage;
  FenetrePrincipale fenetre;

  explicit Programme(Support::Moteur moteur, int reponse = 2)
      : base(moteur), graines(preparer(base)), repondeur(reponse) {
    fenetre.resize(1366, 735);
    fenetre.show();
  }
  static Graines preparer(const Support::BaseDeTest &base) {
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Visible = true;
    return base.ouverte() ? semer() : Graines{};
  }
  bool pret() { return base.ouverte() && QTest::qWaitForWindowExposed(&fenetre); }
};

}  // namespace

class TstSorties : public QObject {
  Q_OBJECT

 private slots:
  void init() { principale().Terminer = false; }
  // A test that ended the program leaves the event loops working for the next ones (an exit
  // outside any loop makes every later loop return at once).
  void cleanup() {
    QEventLoop boucle;
    QTimer::singleShot(0, &boucle, [&boucle] { boucle.exit(7); });
    QCOMPARE(boucle.exec(), 7);
  }

  void sorties_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("index");
    const QList<Editeur> l = editeurs();
    for (int i = 0; i < l.size(); ++i) Support::lignesMoteurs(qPrintable(l.at(i).ecran), i);
  }
  void sorties() {
    QFETCH(int, index);
    const Editeur editeur = editeurs().at(index);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Paul");
    const Graines graines = semer();
    QVERIFY(graines.finance > 0 && graines.candidat > 0);
    // Whatever a failed step leaves open, no box ever waits for an answer.
    Systeme::RepondeurEnregistreur garde(2);
    Support::LiaisonsProgramme demarrage;
    const QList<Facon> liste = facons(editeur);
    for (int k = 0; k < liste.size(); ++k) {
      const Facon facon = liste.at(k);
      const QString etape = editeur.ecran + QLatin1Char(' ') + QString::fromLatin1(facon.nom);
      p.Terminer = false;
      p.Visible = true;
      FenetrePrincipale fenetre;
      fenetre.setObjectName(QStringLiteral("Principale"));
      QObject::connect(&fenetre, &FenetrePrincipale::Fermeture, &fenetre,
                       [&fenetre](QCloseEvent *e) { Sortie::Fermer(e, &fenetre); });
      fenetre.resize(1366, 735);
      fenetre.show();
      QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
      // The user: "Ok" to every notice, the answer of this way out to every question.
      Systeme::RepondeurEnregistreur retour;  // the answerer before it, back at the end
      QStringList textes;
      QList<bool> questions;
      int reponse = 1;
      Systeme::DefinirRepondeur([&](const QString &t, bool bouton2) {
        textes << t;
        questions << bouton2;
        return bouton2 ? reponse : 1;
      });
      QPointer<QWidget> racine;
      // The next way out starts again from a fresh program, also after a failed check.
      const auto nettoyage = qScopeGuard([&racine] {
        if (racine)
          if (auto *e = dynamic_cast<FenetreEdition *>(racine.data())) e->AbandonnerEdition();
        Ecrans::DechargerTout();
        QCoreApplication::processEvents();
      });
      racine = editeur.ouvrir(graines);
      QVERIFY2(racine, qPrintable(etape));
      auto *edition = dynamic_cast<FenetreEdition *>(racine.data());
      QVERIFY2(edition, qPrintable(etape + QStringLiteral(" : pas une fenêtre d'édition")));
      QTRY_VERIFY(racine->isVisible());
      QVERIFY2(!edition->EditionEnCours(), qPrintable(etape + QStringLiteral(" : modifiée à "
                                                                             "l'ouverture")));
      const QString prefixe = QStringLiteral("Q") + QChar(u'a' + k);
      const QList<Saisie> saisies = taper(racine, editeur.horsBase, prefixe);
      QVERIFY2(!saisies.isEmpty(), qPrintable(etape));
      QVERIFY2(edition->EditionEnCours(),
               qPrintable(etape + QStringLiteral(" : la saisie n'est pas vue")));
      QWidget *fenetreEdition = racine->window();
      if (k == 0)
        Support::photo(fenetreEdition,
                       QStringLiteral("sorties-") + editeur.ecran + Support::suffixe());
      textes.clear();
      questions.clear();
      reponse = facon.reponse;

      switch (facon.voie) {
        case Voie::Bouton: {
          auto *b = fenetreEdition->findChild<BoutonZel *>(editeur.boutonFermer);
          QVERIFY2(b, qPrintable(etape));
          emit b->Click();
          break;
        }
        case Voie::Cadre: {
          // The window manager's close button: a close event from the window system, to the
          // window, which hides the widget when it accepts.
          QVERIFY(fenetreEdition->windowHandle());
          QCloseEvent e;
          QSpontaneKeyEvent::setSpontaneous(&e);
          QApplication::instance()->notify(fenetreEdition->windowHandle(), &e);
          break;
        }
        case Voie::Echap:
          QTest::keyClick(saisies.last().champ.data(), Qt::Key_Escape);
          break;
        case Voie::Ecran:
          fenetre.IconeMenu_Click(editeur.ecran == QLatin1String("FormCV") ? 0 : 5);
          break;
        case Voie::Principale:
          fenetre.close();
          break;
        case Voie::Session:
          QVERIFY(FinSession::Terminer(&fenetre, false));
          break;
      }
      QTest::qWait(50);
      const QString lu = lireBase(base.connexion());
      QVERIFY2(!lu.startsWith(u'!'), qPrintable(lu));
      QStringList enregistrees, perdues;
      for (const Saisie &s : saisies)
        (dans(lu, s.marque) ? enregistrees : perdues) << s.marque + QLatin1Char('=') + s.nom;
      QStringList refus;
      for (int i = 0; i < textes.size(); ++i)
        if (!questions.at(i) && !estSucces(textes.at(i))) refus << textes.at(i);
      const bool question = questions.contains(true);
      const bool ouverte = racine && racine->isVisible();
      const bool tenue = ouverte && edition->EditionEnCours();
      const QString etat = QStringLiteral(
                               "%1 : question %2, ouverte %3, enregistrées %4, perdues "
                               "%5, messages %6")
                               .arg(etape)
                               .arg(question)
                               .arg(ouverte)
                               .arg(enregistrees.join(u','), perdues.join(u','), textes.join(u'|'));

      const bool demande =
          facon.voie == Voie::Bouton || facon.voie == Voie::Cadre || facon.voie == Voie::Principale;
      if (facon.voie == Voie::Principale) {
        // The main window: every edit written before the base closes; a window that stays
        // with its edit ("Annuler", a refused save) keeps the program open, the rest ends it.
        QVERIFY2(question || editeur.autosave, qPrintable(etat));
        QVERIFY2(p.Terminer == !tenue && fenetre.isVisible() == tenue, qPrintable(etat));
        if (!question || facon.reponse == 1)
          QVERIFY2(perdues.isEmpty() || (!refus.isEmpty() && tenue), qPrintable(etat));
        else
          QVERIFY2(enregistrees.isEmpty() && tenue == (facon.reponse == 3), qPrintable(etat));
      } else if (demande && !editeur.autosave) {
        QVERIFY2(question, qPrintable(etat));
        if (facon.reponse == 1) {
          // Saved, or refused with a word and kept on screen.
          QVERIFY2(perdues.isEmpty() || (!refus.isEmpty() && tenue), qPrintable(etat));
        } else {
          QVERIFY2(enregistrees.isEmpty(), qPrintable(etat));
          if (facon.reponse == 3) QVERIFY2(tenue, qPrintable(etat));
          // Left by "Non", the window is gone.
          if (facon.reponse == 2) QTRY_VERIFY2(!racine || !racine->isVisible(), qPrintable(etat));
        }
      } else if (facon.voie == Voie::Session) {
        // Nobody to ask: written, or refused with a word left in the log and on screen.
        QVERIFY2(!question, qPrintable(etat));
        QVERIFY2(perdues.isEmpty() || !refus.isEmpty(), qPrintable(etat));
      } else {
        // Escape or another screen: saved as the window's rule says, or still held there.
        QVERIFY2(perdues.isEmpty() || tenue, qPrintable(etat));
        QVERIFY2(!question, qPrintable(etat));
        // A screen of the work area that saves on leaving has saved once another screen is
        // brought in front by the icon bar, though it stays loaded under it; a window of its own
        // (the call window) stays in sight with its edit.
        const bool dansLaZone = racine && racine->window() == &fenetre;
        if (facon.voie == Voie::Ecran && editeur.autosave && dansLaZone)
          QVERIFY2(perdues.isEmpty() || !refus.isEmpty(), qPrintable(etat));
      }
      if (facon.voie == Voie::Session) QVERIFY(p.Terminer);
    }
  }

  // Every pre-filled value of every editing window (a number, an amount, a percentage, a
  // date, an hour) is typed over as a user does, a click then the keys: the keys replace
  // the value, none is dropped or appended.
  void valeursTapees_data() {
    QTest::addColumn<int>("index");
    const QList<Editeur> l = editeurs();
    for (int i = 0; i < l.size(); ++i) QTest::newRow(qPrintable(l.at(i).ecran)) << i;
  }
  void valeursTapees() {
    QFETCH(int, index);
    const Editeur editeur = editeurs().at(index);
    Programme programme(Support::Moteur::SQLite);
    QVERIFY2(programme.pret(), programme.base.erreur());
    QPointer<QWidget> racine = editeur.ouvrir(programme.graines);
    QVERIFY(racine);
    QTRY_VERIFY(racine->isVisible());
    QWidget *f = racine->window();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QStringList faux;
    int vus = 0;
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$"));
    static const QRegularExpression heure(QStringLiteral("^\\d{1,2}[:h]\\d{2}$"));
    for (QLineEdit *e : racine->findChildren<QLineEdit *>()) {
      if (!racine || !e->isVisibleTo(f) || !e->isEnabled() || e->isReadOnly() || e->width() < 4 ||
          !SelectionAuFocus::EstValeur(e->text()))
        continue;
      const QString avant = e->text().trimmed();
      const QString tape = date.match(avant).hasMatch()    ? QStringLiteral("05/01/2027")
                           : heure.match(avant).hasMatch() ? QStringLiteral("09:15")
                                                           : QStringLiteral("42");
      ++vus;
      QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 3, e->height() / 2));
      QTRY_VERIFY2(e->hasFocus(), qPrintable(e->objectName()));
      QTRY_COMPARE(e->selectedText(), e->text());
      QTest::keyClicks(e, tape);
      if (e->text() != tape)
        faux << QStringLiteral("%1 : « %2 » tapé sur « %3 » donne « %4 »")
                    .arg(e->objectName(), tape, avant, e->text());
    }
    QVERIFY2(faux.isEmpty(), qPrintable(faux.join(u'\n')));
    qInfo("%s : %d valeurs tapées", qPrintable(editeur.ecran), vus);
    if (racine)
      if (auto *e = dynamic_cast<FenetreEdition *>(racine.data())) e->AbandonnerEdition();
    Ecrans::DechargerTout();
  }

  // A save the base refuses, on each window that writes a record: the window says why in
  // French, claims no success, keeps what was typed as pending, and the base holds none of it.
  void echecsEcriture_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("champ");
    // The table each window writes, and a text box of it.
    static const QMap<QString, QStringList> tables = {
        {QStringLiteral("FormProspect"), {QStringLiteral("Societes"), QStringLiteral("Free2")}},
        {QStringLiteral("FormCV"), {QStringLiteral("CV"), QStringLiteral("Mobilite")}},
        {QStringLiteral("FormContact"), {QStringLiteral("Contacts"), QStringLiteral("Fonction")}},
        {QStringLiteral("FormAction"),
         {QStringLiteral("Evenements"), QStringLiteral("TexteAction")}},
        {QStringLiteral("FormModifCV"), {QStringLiteral("CV"), QStringLiteral("Nationalite")}},
        {QStringLiteral("FormAO"), {QStringLiteral("AO"), QStringLiteral("Lieu")}},
        {QStringLiteral("FormDetailFinance"),
         {QStringLiteral("Finance"), QStringLiteral("Objet")}}};
    const QList<Editeur> l = editeurs();
    for (int i = 0; i < l.size(); ++i)
      if (tables.contains(l.at(i).ecran))
        Support::lignesMoteurs(qPrintable(l.at(i).ecran), i, tables.value(l.at(i).ecran).at(0),
                               tables.value(l.at(i).ecran).at(1));
  }
  void echecsEcriture() {
    QFETCH(int, index);
    QFETCH(QString, table);
    QFETCH(QString, champ);
    const Editeur editeur = editeurs().at(index);
    Programme programme(Support::moteurCourant());
    QVERIFY2(programme.pret(), programme.base.erreur());
    const bool maria = programme.base.estMariaDB();
    QPointer<QWidget> racine = editeur.ouvrir(programme.graines);
    QVERIFY(racine);
    QTRY_VERIFY(racine->isVisible());
    auto *edition = dynamic_cast<FenetreEdition *>(racine.data());
    QVERIFY(edition);
    const auto nettoyage = qScopeGuard([&racine] {
      if (racine)
        if (auto *e = dynamic_cast<FenetreEdition *>(racine.data())) e->AbandonnerEdition();
      Ecrans::DechargerTout();
      QCoreApplication::processEvents();
    });
    // Typed as a user does: the other boxes keep their stored values.
    const QString marque = QStringLiteral("Qzz");
    QWidget *boite = nullptr;
    for (QWidget *w : racine->findChildren<QWidget *>())
      if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) &&
          nomChamp(w) == champ)
        boite = w;
    QVERIFY2(boite, qPrintable(champ));
    boite->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    if (auto *l = qobject_cast<QLineEdit *>(boite)) l->end(false);
    QTest::keyClicks(boite, marque);
    QVERIFY(edition->EditionEnCours());
    // The disk is full where the rows of the window's table land: the engine's own refusal.
    for (const char *quand : {"UPDATE", "INSERT"}) {
      const QString sql = maria ? QStringLiteral(
                                      "CREATE TRIGGER plein_%1 BEFORE %1 ON %2 FOR EACH ROW SIGNAL "
                                      "SQLSTATE 'HY000' SET MYSQL_ERRNO = 1021, MESSAGE_TEXT = "
                                      "'Disk full'")
                                : QStringLiteral(
                                      "CREATE TRIGGER plein_%1 BEFORE %1 ON %2 BEGIN SELECT "
                                      "RAISE(FAIL, 'database or disk is full'); END");
      QVERIFY(Sql::executer(sql.arg(QString::fromLatin1(quand), table)).isActive());
    }
    QStringList textes;
    Systeme::RepondeurEnregistreur retour;
    Systeme::DefinirRepondeur([&textes](const QString &t, bool) {
      textes << t;
      return 1;
    });
    QVERIFY(!edition->EnregistrerEdition());
    for (const char *quand : {"UPDATE", "INSERT"})
      QVERIFY(Sql::executer(QStringLiteral("DROP TRIGGER plein_") + QString::fromLatin1(quand))
                  .isActive());
    const QString etat = textes.join(u'|');
    QVERIFY2(textes.size() == 1, qPrintable(etat));
    // The reason in the window's own words ("L'enregistrement ... a échoué : ...", "Erreur lors
    // de l'enregistrement (...)").
    QVERIFY2(
        textes.first().contains(QStringLiteral("le disque est plein : rien n'a été enregistré")),
        qPrintable(etat));
    QVERIFY2(!estSucces(textes.first()), qPrintable(etat));
    const QString lu = lireBase(programme.base.connexion());
    QVERIFY(!dans(lu, marque));
    QVERIFY(racine && edition->EditionEnCours());
    // What was typed is still there to save once the base accepts again.
    const QString tenu = qobject_cast<QLineEdit *>(boite)
                             ? qobject_cast<QLineEdit *>(boite)->text()
                             : qobject_cast<QPlainTextEdit *>(boite)->toPlainText();
    QVERIFY2(tenu.contains(marque), qPrintable(tenu));
  }

  // Every screen of the registry is either walked above or holds nothing a user types that
  // the base keeps; a screen registered later is classed here before it passes.
  void registreClasse() {
    Programme programme(Support::Moteur::SQLite);
    QVERIFY2(programme.pret(), programme.base.erreur());
    QStringList marches;
    for (const Editeur &e : editeurs()) marches << e.ecran;
    // What each of the others is, and why nothing typed there is the base's.
    static const QMap<QString, const char *> autres = {
        {"Form2", "la page de consentement de Google"},
        {"FormAccueil", "l'accueil : des liens"},
        {"FormAssistImport", "l'intégration de fichiers de CV : un choix de fichiers"},
        {"FormBasDePage", "la barre d'état"},
        {"FormEnvoiCourrier", "une lettre faite d'un modèle, rangée au suivi à son impression"},
        {"FormEnvoiSMS", "un SMS, rangé au suivi à son envoi ; son bouton « Annuler » l'abandonne"},
        {"FormFiltre", "des critères de recherche"},
        {"FormFiltreCV", "des critères de recherche, nommés par « Enregistrer le filtre »"},
        {"FormFusion", "le choix de deux sociétés à fusionner"},
        {"FormGraph", "des graphiques"},
        {"FormJourCalendrier", "la vue du jour"},
        {"FormListeActions", "la liste des actions"},
        {"FormMailing", "la préparation d'une campagne, écrite à son lancement"},
        {"FormMessagerie", "la messagerie : des messages reçus"},
        {"FormNewCal", "l'agenda"},
        {"FormNewWeb", "la recherche sur le web"},
        {"FormPopMenu", "le menu déroulant et sa saisie rapide, validée par Entrée"},
        {"FormPopupMail", "l'alerte des nouveaux messages"},
        {"FormRecupMails", "la relève du courrier"},
        {"FormRepriseCSV", "l'intégration d'une liste : un fichier choisi"},
        {"FormSelectSoc", "le choix d'une société"},
        {"FormStatCom", "les statistiques de campagne"},
        {"FormStats", "le tableau de bord"},
        {"FormSynchronisation", "la synchronisation de deux bases"},
        {"FormTchat", "la discussion entre postes : chaque message part par Entrée"},
        {"MenuSysteme", "le menu des options"}};
    QStringList inconnus, horsMarche;
    for (const QString &nom : Ecrans::Enregistres()) {
      if (marches.contains(nom)) continue;
      QWidget *w = Ecrans::Devant(nom);
      QCoreApplication::processEvents();
      if (editionDans(w))
        horsMarche << nom;
      else if (!autres.contains(nom))
        inconnus << nom;
      Ecrans::DechargerTout();
      QCoreApplication::processEvents();
    }
    QVERIFY2(horsMarche.isEmpty(), qPrintable(QStringLiteral("fenêtres d'édition hors du "
                                                             "parcours : ") +
                                              horsMarche.join(u',')));
    QVERIFY2(inconnus.isEmpty(),
             qPrintable(QStringLiteral("écrans à classer : ") + inconnus.join(u',')));
    for (const QString &e : marches) QVERIFY2(Ecrans::Enregistres().contains(e), qPrintable(e));
  }

  // The session ends by a signal (the system stops the program, a logout closes the
  // terminal): the company card's edit is written before the base closes, nothing asked.
  void signalFinDeSession_data() { Support::moteurs_data(); }
  void signalFinDeSession() {
    Programme programme(Support::moteurCourant(), 3);
    QVERIFY2(programme.pret(), programme.base.erreur());
    FinSession::Installer(&programme.fenetre);
    const Editeur carte = editeurs().first();
    QWidget *racine = carte.ouvrir(programme.graines);
    QVERIFY(racine);
    QTRY_VERIFY(racine->isVisible());
    auto *ville = racine->findChild<QLineEdit *>(QStringLiteral("Ville"));
    QVERIFY(ville);
    ville->setFocus();
    ville->selectAll();
    QTest::keyClicks(ville, QStringLiteral("Villeurbanne"));
    QVERIFY(dynamic_cast<FenetreEdition *>(racine)->EditionEnCours());
    ::raise(SIGTERM);
    QTRY_VERIFY(principale().Terminer);
    FinSession::Desinstaller();
    QSqlDatabase::removeDatabase(QStringLiteral("lecture"));
    {
      QSqlDatabase db =
          QSqlDatabase::cloneDatabase(programme.base.connexion(), QStringLiteral("lecture"));
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(q.exec(QStringLiteral("SELECT Ville FROM Societes WHERE Num = %1")
                         .arg(programme.graines.societe)));
      QVERIFY(q.next());
      QCOMPARE(q.value(0).toString(), QStringLiteral("Villeurbanne"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lecture"));
    QCOMPARE(programme.repondeur.nombre(), 0);
    Ecrans::DechargerTout();
  }

  // The quit flag raised elsewhere than by the main window's close (the watchdog, a restart
  // after a change of settings): the next tick ends the program, the company card's edit
  // written first, nothing asked.
  void finParLeDrapeau_data() { Support::moteurs_data(); }
  void finParLeDrapeau() {
    Programme programme(Support::moteurCourant(), 3);
    QVERIFY2(programme.pret(), programme.base.erreur());
    const Editeur carte = editeurs().first();
    QWidget *racine = carte.ouvrir(programme.graines);
    QVERIFY(racine);
    QTRY_VERIFY(racine->isVisible());
    auto *ville = racine->findChild<QLineEdit *>(QStringLiteral("Ville"));
    QVERIFY(ville);
    ville->setFocus();
    ville->selectAll();
    QTest::keyClicks(ville, QStringLiteral("Villeurbanne"));
    QVERIFY(dynamic_cast<FenetreEdition *>(racine)->EditionEnCours());
    principale().Terminer = true;
    Minuterie minuterie(Minuterie::ActionsProgramme(&programme.fenetre));
    // The tick inside the application's loop, as in main(): its exit ends that loop.
    Minuterie::Resultat resultat = Minuterie::Resultat::Normal;
    QCOMPARE(Support::boucleJusquALaFin([&] { resultat = minuterie.Tick(); }), Modes::CodeSortie());
    QCOMPARE(resultat, Minuterie::Resultat::Fin);
    QSqlDatabase::removeDatabase(QStringLiteral("lecture"));
    {
      QSqlDatabase db =
          QSqlDatabase::cloneDatabase(programme.base.connexion(), QStringLiteral("lecture"));
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(q.prepare(QStringLiteral("SELECT Ville FROM Societes WHERE Num = ?")));
      q.addBindValue(programme.graines.societe);
      QVERIFY(q.exec() && q.next());
      QCOMPARE(q.value(0).toString(), QStringLiteral("Villeurbanne"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lecture"));
    QCOMPARE(programme.repondeur.nombre(), 0);
    Ecrans::DechargerTout();
  }

  // A second stop request of the same kind, while the end asked by the first one has not come
  // (a step that holds the event loop, a question left open), ends the program at once.
  void secondSignalArrete() {
    Programme programme(Support::Moteur::SQLite, 3);
    QVERIFY2(programme.pret(), programme.base.erreur());
    FinSession::Installer(&programme.fenetre);
    const auto fin = qScopeGuard([] {
      FinSession::Desinstaller();
      Ecrans::DechargerTout();
    });
    ::raise(SIGTERM);
    QTRY_VERIFY(principale().Terminer);
    // A copy of this process that received the first request: the same signal again ends it.
    const pid_t copie = ::fork();
    QVERIFY(copie >= 0);
    if (copie == 0) {
      ::raise(SIGTERM);
      ::_exit(0);
    }
    int etat = 0;
    QCOMPARE(::waitpid(copie, &etat, 0), copie);
    QVERIFY2(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGTERM,
             "le second SIGTERM n'a pas arrêté le programme");
  }
};

QTEST_MAIN(TstSorties)
#include "tst_sorties.moc"
