// The commands and reactions of the mail accounts (section 4), telephony (5), the send mode
// (9) and the incoming mail (10), added to the layout of their first builder.
#include "settings/comptespages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/message.h"
#include "settings/comptesregles.h"
#include "settings/formparametres.h"
#include "settings/pagesparametres.h"
#include "settings/pagetelephonieregles.h"

namespace PagesComptes {

namespace {

// Calls one stored action when a mouse button is released over the object it is installed on.
// Lien() gives a label a click this way, and the reading trace uses it to hide itself.
class ComptesClic : public QObject {
 public:
  // The parent owns the filter, so passing the watched widget itself makes both disappear
  // together.
  ComptesClic(QObject *parent, std::function<void()> action)
      : QObject(parent), m_action(std::move(action)) {}
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::MouseButtonRelease) {
      auto *w = qobject_cast<QWidget *>(o);
      // Event filters run before a disabled widget drops its mouse events, so the enabled state
      // has to be tested here or a greyed link would still act.
      if (!w || w->isEnabled()) m_action();
      // The release is consumed even when the action was not run; other events go on to the
      // widget.
      return true;
    }
    return false;
  }

 private:
  std::function<void()> m_action;
};

// The form of the group titled `titre` in the frame.
QFormLayout *comptes_formulaire(QWidget *cadre, const QString &titre) {
  // The title must match exactly, accents included. The result is null when no group has that
  // title or when its layout is not a form layout, so each caller tests it before adding rows.
  for (QGroupBox *g : cadre->findChildren<QGroupBox *>())
    if (g->title() == titre) return qobject_cast<QFormLayout *>(g->layout());
  return nullptr;
}

// A group added at the bottom of the column that holds `voisin`'s group (before the stretch).
QGroupBox *comptes_groupeSous(QWidget *voisin, const QString &titre) {
  // The climb starts at `voisin` itself and stops at the nearest enclosing group box, whose parent
  // is taken as the column.
  QWidget *groupe = voisin;
  while (groupe && !qobject_cast<QGroupBox *>(groupe)) groupe = groupe->parentWidget();
  QWidget *colonne = groupe ? groupe->parentWidget() : nullptr;
  auto *l = colonne ? qobject_cast<QVBoxLayout *>(colonne->layout()) : nullptr;
  // Without an enclosing group, or when the column is not laid out vertically, nothing is created
  // and the caller gets null.
  if (!l) return nullptr;
  auto *g = new QGroupBox(titre, colonne);
  auto *form = new QFormLayout(g);
  form->setContentsMargins(8, 6, 8, 6);
  form->setVerticalSpacing(4);
  form->setHorizontalSpacing(8);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // The last item of the column is taken to be the stretch, so the group goes just before it: with
  // 3 items it is inserted at index 2. An empty layout gives index 0.
  l->insertWidget(qMax(0, l->count() - 1), g);
  return g;
}

template <class T>
T *comptes_controle(QWidget *cadre, const char *nom) {
  return cadre->findChild<T *>(QString::fromLatin1(nom));
}

// Runs `reaction` after the page took a click on the box bound to `cle`.
void comptes_surClic(FormParametres &f, QWidget *cadre, const QString &cle,
                     std::function<void(bool)> reaction) {
  // A missing box is simply skipped. `clicked` comes from a user's click and not from setChecked,
  // so a refresh that sets ticks cannot run the reaction again. Qt calls slots in connection
  // order, so this has to be connected after the first builder has made its own connections.
  if (auto *c = cadre->findChild<QCheckBox *>(cle))
    QObject::connect(c, &QCheckBox::clicked, &f, [&f, reaction](bool coche) {
      // The reaction changes the page values first; the refresh then brings the controls into line
      // with them, for instance a port that PortSSL has just replaced.
      reaction(coche);
      f.Rafraichir();
    });
}

QLabel *comptes_note(const QString &texte, QWidget *parent) {
  QLabel *l = PagesParametres::Etiquette(texte, parent);
  l->setStyleSheet(QStringLiteral("color: #008000;"));
  return l;
}

}  // namespace

QLabel *Lien(const QString &texte, QWidget *parent, const char *nom, std::function<void()> action) {
  QLabel *l = PagesParametres::Etiquette(texte, parent, nom);
  l->setWordWrap(false);
  QFont police = l->font();
  police.setUnderline(true);
  l->setFont(police);
  l->setCursor(Qt::PointingHandCursor);
  // The filter is a child of the label and is deleted with it, so nobody has to keep it.
  l->installEventFilter(new ComptesClic(l, std::move(action)));
  return l;
}

ChoixDossier &choixDossier() {
  // One chooser for the whole program, returned by reference so that assigning to the result
  // replaces it. The parent window is looked up at each call, not when the static is built.
  static ChoixDossier c = [](const QString &initial) {
    return QFileDialog::getExistingDirectory(FormParametres::Instance(),
                                             QStringLiteral("Dossier Outlook local"), initial);
  };
  return c;
}

// --- 4: the mail accounts ----------------------------------------------------------------------

void PageComptesMail(FormParametres &f, QWidget *cadre) {
  // The first builder must run before anything else here: the lines below look up its groups and
  // controls by title and object name.
  PagesParametres::PageComptesMail(f, cadre);
  // `cle` points to a string literal, so the lambdas can keep the pointer after the loop has
  // ended.
  for (const char *cle : {"Pop3SSL", "UseSSL"})
    comptes_surClic(f, cadre, QString::fromLatin1(cle), [&f, cle](bool) {
      ReglesComptes::PortSSL(f.page(), QString::fromLatin1(cle));
    });
  auto *trace = comptes_controle<QPlainTextEdit>(cadre, "Text1");
  if (trace) {
    trace->setFixedHeight(118);
    trace->setLineWrapMode(QPlainTextEdit::NoWrap);
  }
  // The tests are not started again while one runs.
  auto occupe = std::make_shared<bool>(false);
  // A guarded pointer: it becomes null when the box is deleted, and a late trace text is then
  // dropped.
  QPointer<QPlainTextEdit> t(trace);
  auto afficher = [t](const QString &texte) {
    if (!t) return;
    t->show();
    t->setPlainText(texte);
  };
  // Under each account, the warning of a password that would travel in clear.
  auto avertir = [&f, cadre](const QString &groupe, const char *nom,
                             QString (*regle)(const ReglesParametres::Page &)) {
    QFormLayout *formulaire = comptes_formulaire(cadre, groupe);
    if (!formulaire) return;
    auto *l = PagesParametres::Etiquette(QString(), cadre);
    l->setObjectName(QString::fromLatin1(nom));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #B00000;"));
    // Its room is kept while it is hidden (a box of its height around it): the fields below
    // never move under the pointer while the user types.
    l->setText(ReglesComptes::kAvertissementEnClair);
    auto *place = new QWidget(cadre);
    auto *lp = new QVBoxLayout(place);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(l);
    // The height is measured with the warning text already set, which is why setText comes before.
    // Measured on an empty label, the reserved room could be too small.
    place->setMinimumHeight(l->sizeHint().height());
    formulaire->addRow(place);
    QPointer<QLabel> garde(l);
    // When there is nothing to warn about, the label keeps its last text and is only hidden.
    auto maj = [&f, garde, regle] {
      if (!garde) return;
      const QString texte = regle(f.page());
      if (!texte.isEmpty()) garde->setText(texte);
      garde->setVisible(!texte.isEmpty());
    };
    // Evaluated again at each refresh of the window, and once at once so that the page opens in
    // the right state.
    f.AjouterRafraichissement(maj);
    maj();
  };
  avertir(QStringLiteral("Réception des E-mails"), "AvertissementLecture",
          &ReglesComptes::AvertissementLectureEnClair);
  avertir(QStringLiteral("Envoi des E-mails"), "AvertissementEnvoi",
          &ReglesComptes::AvertissementEnvoiEnClair);
  // The reading test answers in its own frame, under its link, lines wrapped: whole, and the
  // sending frame does not move.
  QPointer<QPlainTextEdit> lecture;
  QFormLayout *reception = comptes_formulaire(cadre, QStringLiteral("Réception des E-mails"));
  // The box is created before its link but added to the form after it: the link's action needs the
  // box, while on screen the box stands under the link.
  if (reception) {
    lecture = new QPlainTextEdit(cadre);
    lecture->setObjectName(QStringLiteral("TraceLecture"));
    lecture->setReadOnly(true);
    lecture->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lecture->setFixedHeight(118);
    lecture->hide();
    QPointer<QPlainTextEdit> garde(lecture);
    // A scrolling text box receives its mouse events on its viewport, so the filter sits there; on
    // the box itself it would miss the clicks in the text.
    lecture->viewport()->installEventFilter(new ComptesClic(lecture->viewport(), [garde] {
      if (garde) garde->hide();
    }));
  }
  // Captures a copy of the pointer, so it must be defined after the box is created; a copy taken
  // earlier would stay null.
  auto afficherLecture = [lecture](const QString &texte) {
    if (!lecture) return;
    lecture->show();
    lecture->setPlainText(texte);
  };
  if (reception) {
    reception->addRow(Lien(QStringLiteral("Tester les paramètres de lecture"), cadre, "tester",
                           [&f, cadre, occupe, afficher = afficherLecture] {
                             // `occupe` is shared with the sending test, so a click on either link
                             // is ignored while one of the two tests runs.
                             if (*occupe) return;
                             // Empties the previous answer and shows the box before the worker
                             // sends its first text.
                             afficher(QString());
                             *occupe = true;
                             QApplication::setOverrideCursor(Qt::WaitCursor);
                             // Override cursors are stacked, so the one set above needs exactly
                             // one restore.
                             auto fin = [occupe] {
                               *occupe = false;
                               QApplication::restoreOverrideCursor();
                             };
                             ReglesComptes::SuiviLecture suivi;
                             suivi.trace = afficher;
                             suivi.message = [](const QString &m) { Systeme::AfficherMessage(m); };
                             // False means that no worker was started and that `fin` will not be
                             // called for us, so it is called here. After true, the call comes
                             // from the end of the test.
                             if (!ReglesComptes::TesterLecture(f.page(), cadre, suivi, fin)) fin();
                           }));
    reception->addRow(lecture);
  }
  if (QFormLayout *envoi = comptes_formulaire(cadre, QStringLiteral("Envoi des E-mails")))
    envoi->addRow(Lien(QStringLiteral("Tester les paramètres d'envoi"), cadre, "testerEnvoi",
                       [&f, occupe, afficher] {
                         if (*occupe) return;
                         *occupe = true;
                         afficher(QString());
                         // Unlike the reading test, this one returns only when it is finished, so
                         // the flag can be released right after it. The page is passed modifiable
                         // because the test may store an address in it.
                         ReglesComptes::TesterEnvoi(f.page(), afficher,
                                                    Systeme::AnnonceParMessage());
                         // An address asked for the test shows in its box.
                         f.Rafraichir();
                         *occupe = false;
                       }));
}

// --- 5 "Téléphonie" ----------------------------------------------------------------------------

void PageTelephonie(FormParametres &f, QWidget *cadre) {
  PagesParametres::PageTelephonie(f, cadre);
  // Before `::` the compiler looks up only namespaces and types, so this names the namespace of
  // the telephony rules and not the function being defined.
  PageTelephonie::PresentationNumero(f.page(), false);
  // `cle` is captured by value: the loop variable is gone when the click comes.
  for (const QString &cle : PageTelephonie::Methodes())
    comptes_surClic(f, cadre, cle,
                    [&f, cle](bool) { PageTelephonie::ChoisirMethode(f.page(), cle); });
  comptes_surClic(f, cadre, QStringLiteral("PresentationNumero"),
                  [&f](bool) { PageTelephonie::PresentationNumero(f.page()); });
  // Shared by both links below. The wait cursor is restored either by the result callback or, when
  // the test could not start, by the failed branch.
  auto modem = [&f, cadre] {
    if (PageTelephonie::TestEnCours()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!PageTelephonie::TesterModem(
            f.page().valeur(QStringLiteral("PortCOM")).trimmed(), cadre,
            [](const QStringList &) { QApplication::restoreOverrideCursor(); },
            Systeme::AnnonceParMessage()))
      QApplication::restoreOverrideCursor();
  };
  if (QFormLayout *entrants = comptes_formulaire(cadre, QStringLiteral("Appels entrants"))) {
    // Rows 0 and 1 go above the rows of the first builder, which move down by two; addRow puts the
    // following ones at the bottom.
    entrants->insertRow(0,
                        comptes_note(QStringLiteral("Pour utiliser votre ligne fixe : "), cadre));
    entrants->insertRow(
        1, comptes_note(
               QStringLiteral("Connecter votre ordinateur à la prise téléphonique comme indiqué "
                              "dans le schema ci-contre (Prise RJ11 du modem 56Kb)"),
               cadre));
    entrants->addRow(
        comptes_note(QStringLiteral("Préciser le port COM sur lequel est reconnu votre "
                                    "modem, en général 3, puis valider"),
                     cadre));
    auto *liens = new QWidget(cadre);
    auto *h = new QHBoxLayout(liens);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(20);
    h->addWidget(Lien(QStringLiteral("Tester les paramètres"), liens, "Label4", modem));
    h->addWidget(Lien(QStringLiteral("Tester la ligne"), liens, "Label3", modem));
    h->addStretch(1);
    entrants->addRow(liens);
  }
  if (QFormLayout *sortants = comptes_formulaire(cadre, QStringLiteral("Appels sortants"))) {
    sortants->insertRow(
        1, comptes_note(
               QStringLiteral("Skype doit être installé sur votre poste. Fonctionne aussi avec "
                              "Express Talk compatible VoIP."),
               cadre));
    sortants->addRow(
        comptes_note(QStringLiteral("Si vous utilisez Skype, cette connexion n'est pas "
                                    "nécessaire"),
                     cadre));
    // The dialler test under its box.
    int rang = sortants->rowCount() - 1;
    // When the box is missing, `rang` stays on the last row and the link is appended. When it is
    // found on row 3, for example, the link is inserted as row 4.
    if (auto *numeroteur = cadre->findChild<QCheckBox *>(QStringLiteral("Numeroteur"))) {
      QFormLayout::ItemRole role;
      sortants->getWidgetPosition(numeroteur, &rang, &role);
    }
    sortants->insertRow(
        rang + 1, Lien(QStringLiteral("Tester les paramètres"), cadre, "ParamNumeroteur", [cadre] {
          if (PageTelephonie::TestEnCours()) return;
          PageTelephonie::TesterNumeroteur(
              cadre, [](const QString &) {}, Systeme::AnnonceParMessage());
        }));
  }
}

// --- 9 "Serveur de messagerie" -----------------------------------------------------------------

void PageMessagerie(FormParametres &f, QWidget *cadre) {
  PagesParametres::PageMessagerie(f, cadre);
  // Serves only to locate the column in which the new group is placed.
  QWidget *choix = cadre->findChild<QWidget *>(QStringLiteral("Choix0"));
  QGroupBox *g =
      choix ? comptes_groupeSous(choix, QStringLiteral("Dossier Outlook local")) : nullptr;
  // Without that option or its column, the page stays as the first builder made it.
  if (!g) return;
  auto *form = qobject_cast<QFormLayout *>(g->layout());
  auto *ligne = new QWidget(g);
  auto *h = new QHBoxLayout(ligne);
  h->setContentsMargins(0, 0, 0, 0);
  // The same setting as section 13's box: this one follows the page value.
  auto *chemin = new QLineEdit(ligne);
  chemin->setObjectName(QStringLiteral("DossierOutlook9"));
  auto *parcourir = new QToolButton(ligne);
  parcourir->setObjectName(QStringLiteral("ParcourirOutlook9"));
  parcourir->setText(QStringLiteral("..."));
  h->addWidget(chemin, 1);
  h->addWidget(parcourir);
  form->addRow(PagesParametres::Etiquette(QStringLiteral("Dossier"), g), ligne);
  form->addRow(comptes_note(
      QStringLiteral("Avec « Microsoft Outlook », l'e-mail est seulement déposé dans la boîte "
                     "d'envoi (Outbox) de ce dossier : votre logiciel de messagerie l'envoie."),
      g));
  form->addRow(comptes_note(
      QStringLiteral("Avec « Ressources MAPI », votre client de messagerie affiche toujours "
                     "l'e-mail : vous l'envoyez vous-même."),
      g));
  const QString cle = QStringLiteral("DossierOutlook");
  // `textEdited` comes from typing only, not from setText, so the refresh below does not write the
  // setting back.
  QObject::connect(chemin, &QLineEdit::textEdited, &f,
                   [&f, cle](const QString &v) { f.Changer(cle, v); });
  // The chooser opens on the page's current folder. An empty chooser or a cancelled choice gives
  // "" and leaves the setting as it was.
  QObject::connect(parcourir, &QToolButton::clicked, &f, [&f, cle] {
    const QString d = choixDossier() ? choixDossier()(f.page().valeur(cle)) : QString();
    if (!d.isEmpty()) f.Changer(cle, d);
  });
  // The text is replaced only when it differs: setText moves the cursor to the end, which would
  // disturb a user typing in the middle of the path.
  f.AjouterRafraichissement([&f, chemin, cle] {
    if (chemin->text() != f.page().valeur(cle)) chemin->setText(f.page().valeur(cle));
  });
}

// --- 10 "Analyse Emails entrants" -------------------------------------------------------------

void PageEmailsEntrants(FormParametres &f, QWidget *cadre) {
  PagesParametres::PageEmailsEntrants(f, cadre);
  // These boxes do not wait for the page to be saved: AppliquerCase stores the new tick at the
  // click.
  for (const char *cle : {"InterroPOP3", "InterroMSO", "RecupPJ"})
    comptes_surClic(f, cadre, QString::fromLatin1(cle), [&f, cle](bool) {
      ReglesComptes::AppliquerCase(f.page(), QString::fromLatin1(cle));
    });
}

}  // namespace PagesComptes
