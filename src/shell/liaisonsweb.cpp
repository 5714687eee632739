// The web searches and readings (src/web) see the candidate screen's two trees and its card
// through the objects below; the screen's hooks call them.
#include "shell/liaisonsweb.h"

#include <QDesktopServices>
#include <QFont>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include "candidates/actionscv.h"
#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "candidates/formfiltrecv.h"
#include "candidates/modelelistecv.h"
#include "candidates/voletscv.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "offers/cadreao.h"
#include "offers/servicesao.h"
#include "web/executionrecherche.h"
#include "web/interfacesrecherche.h"
#include "web/lecturerecherche.h"
#include "web/profilrecherche.h"

namespace Shell {

namespace {

// Null when the screen is not there or is of another type. The objects below ask again at each
// call and keep no pointer, so a screen closed during a search leaves nothing dangling in them.
FormCV *liaisonsWeb_formCV() {
  return qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
}

// The lowest byte is red, the next green, the third blue: 255 gives pure red, 65280 pure green and
// 16711680 pure blue.
QColor liaisonsWeb_couleur(qint64 c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Gives a web search the candidate screen's tree through the generic tree interface. It holds no
// state; without the screen, questions answer false or 0 and changes are dropped, so a running
// search needs no test of its own.
class ArbreCVLiaisonWeb : public ModCVWeb::ArbreRecherche {
 public:
  bool existe(const QString &cle) const override {
    FormCV *f = liaisonsWeb_formCV();
    return f && f->arbre().existe(cle);
  }
  // Counts direct children only; an unknown key gives 0, the same as a node without children.
  int nombreEnfants(const QString &cle) const override {
    FormCV *f = liaisonsWeb_formCV();
    const ArbreCV::Noeud *n = f ? f->arbre().noeud(cle) : nullptr;
    return n ? int(n->enfants.size()) : 0;
  }
  int nombreTotal() const override {
    FormCV *f = liaisonsWeb_formCV();
    return f ? f->arbre().nombre() : 0;
  }
  bool ajouter(const QString &parent, const QString &cle, const QString &texte,
               int image) override {
    FormCV *f = liaisonsWeb_formCV();
    return f && f->arbre().ajouter(parent, cle, texte, image) != nullptr;
  }
  void retirer(const QString &cle) override {
    if (FormCV *f = liaisonsWeb_formCV()) f->arbre().retirer(cle);
  }
  // Only adds to the node's look: a negative couleur keeps the present colour, and false for
  // deplie or gras neither folds the node nor removes its bold. So (-1, true, false) just unfolds
  // it.
  void decorer(const QString &cle, qint64 couleur, bool deplie, bool gras) override {
    FormCV *f = liaisonsWeb_formCV();
    ArbreCV::Noeud *n = f ? f->arbre().noeud(cle) : nullptr;
    if (!n) return;
    if (couleur >= 0) f->arbre().definirCouleur(n, couleur);
    if (deplie) f->arbre().deplier(n, true);
    if (gras) f->arbre().definirGras(n, true);
    // The unfolding above is recorded in the tree's own data; the list widget has to be told to
    // apply it.
    if (f->ListeCV) f->ListeCV->appliquerDepliements();
  }
  void definirFond(const QString &cle, qint64 fond) override {
    FormCV *f = liaisonsWeb_formCV();
    if (ArbreCV::Noeud *n = f ? f->arbre().noeud(cle) : nullptr) f->arbre().definirFond(n, fond);
  }
  void attente(bool active) override {
    FormCV *f = liaisonsWeb_formCV();
    if (!f || !f->ListeCV) return;
    // The cursor is set on the viewport, the widget of a Qt scroll area that lies under the mouse
    // over the items.
    if (active)
      f->ListeCV->viewport()->setCursor(Qt::WaitCursor);
    else
      f->ListeCV->viewport()->unsetCursor();
  }
  void definirCompte(const QString &texte) override {
    if (FormCV *f = liaisonsWeb_formCV())
      if (f->NbContacts) f->NbContacts->setText(texte);
  }
  // Shows the marks of the filter window, and only while that window is visible; otherwise nothing
  // is touched.
  void marquerCriteres() override {
    if (!Systeme::FeuilleVisible(QStringLiteral("FormFiltreCV"))) return;
    if (auto *r = qobject_cast<FormFiltreCV *>(Ecrans::SiCharge(QStringLiteral("FormFiltreCV"))))
      for (QFrame *s : r->Shape2)
        if (s) s->show();
  }
};

// The same interface over the offers' tree. Its nodes are the widget's own items, so a change
// shows directly and needs no step to apply it, unlike the candidates' tree.
class ArbreAOLiaisonWeb : public ModCVWeb::ArbreRecherche {
 public:
  bool existe(const QString &cle) const override {
    CadreAO *c = CadreAO::instance();
    return c && c->ExisteNoeudAO(cle);
  }
  int nombreEnfants(const QString &cle) const override {
    CadreAO *c = CadreAO::instance();
    QTreeWidgetItem *n = c ? c->noeud(cle) : nullptr;
    return n ? n->childCount() : 0;
  }
  int nombreTotal() const override {
    CadreAO *c = CadreAO::instance();
    return c ? c->nombreNoeuds() : 0;
  }
  // True only if the frame returned a node for the new entry, so the caller can tell an entry that
  // was not added.
  bool ajouter(const QString &parent, const QString &cle, const QString &texte,
               int image) override {
    CadreAO *c = CadreAO::instance();
    if (!c) return false;
    ArbreAO::Noeud n;
    n.cle = cle;
    n.texte = texte;
    n.parent = parent;
    n.image = image;
    return c->ajouter(n) != nullptr;
  }
  void retirer(const QString &cle) override {
    if (CadreAO *c = CadreAO::instance()) c->retirer(c->noeud(cle));
  }
  void decorer(const QString &cle, qint64 couleur, bool deplie, bool gras) override {
    CadreAO *c = CadreAO::instance();
    QTreeWidgetItem *n = c ? c->noeud(cle) : nullptr;
    if (!n) return;
    if (couleur >= 0) n->setForeground(0, liaisonsWeb_couleur(couleur));
    if (deplie) n->setExpanded(true);
    if (gras) {
      // font() returns a copy, so it is changed and set back; starting from the item's own font
      // keeps its family and size.
      QFont g = n->font(0);
      g.setBold(true);
      n->setFont(0, g);
    }
  }
  void definirFond(const QString &cle, qint64 fond) override {
    CadreAO *c = CadreAO::instance();
    if (QTreeWidgetItem *n = c ? c->noeud(cle) : nullptr)
      n->setBackground(0, liaisonsWeb_couleur(fond));
  }
  void attente(bool active) override {
    CadreAO *c = CadreAO::instance();
    if (!c || !c->ListeAO) return;
    if (active)
      c->ListeAO->viewport()->setCursor(Qt::WaitCursor);
    else
      c->ListeAO->viewport()->unsetCursor();
  }
  // The offers' side shows no count, so the text is dropped.
  void definirCompte(const QString &) override {}
};

// Null without the screen, without a card or with a card of another type; the methods below test
// for it each time.
CarteCV *liaisonsWeb_carte() {
  FormCV *f = liaisonsWeb_formCV();
  return f ? qobject_cast<CarteCV *>(f->carte()) : nullptr;
}

// Gives the web readings access to the card on show. An absent card and an empty field both read
// as an empty string, so a caller that must tell them apart asks presente() first.
class CarteLiaisonWeb : public ModCVWeb::CarteRecherche {
 public:
  bool presente() const override { return liaisonsWeb_carte() != nullptr; }
  QString champ(const QString &nom) const override {
    CarteCV *c = liaisonsWeb_carte();
    return c ? c->Champ(nom) : QString();
  }
  void definirChamp(const QString &nom, const QString &texte) override {
    if (CarteCV *c = liaisonsWeb_carte()) c->definirChamp(nom, texte);
  }
  // Valid indexes are 0 to 2. The range is tested before the cast to size_t, which would turn a
  // negative index into a huge one.
  QString identite(int i) const override {
    CarteCV *c = liaisonsWeb_carte();
    return c && i >= 0 && i < 3 && c->Identite[size_t(i)] ? c->Identite[size_t(i)]->text()
                                                          : QString();
  }
  void definirIdentite(int i, const QString &texte) override {
    CarteCV *c = liaisonsWeb_carte();
    if (c && i >= 0 && i < 3 && c->Identite[size_t(i)]) c->Identite[size_t(i)]->setText(texte);
  }
  void afficherHtml(const QString &html) override {
    if (CarteCV *c = liaisonsWeb_carte()) {
      // Connected before the text is loaded, so that links work from the first page shown.
      lierLiens(c);
      c->WebBrowser1->AfficherTexte(html);
      c->WebBrowser1->show();
    }
  }
  void afficherPage(const QString &chemin, const QString &texteCV) override {
    CarteCV *c = liaisonsWeb_carte();
    if (!c) return;
    lierLiens(c);
    c->definirChamp(QStringLiteral("ContenuCV"), texteCV);
    c->WebBrowser1->AfficherFichier(chemin);
    c->WebBrowser1->show();
  }
  // Puts the results of a CV's analysis on the card. The widths and the height arrive in twips and
  // are converted to pixels here. The flags are worked out from the card's current ContenuCV(), so
  // the CV's text has to be on the card before this call.
  void afficherIndicateurs(const ModCVWeb::IndicateursCV &i) override {
    CarteCV *c = liaisonsWeb_carte();
    if (!c) return;
    if (c->LibDiplome[0]) c->LibDiplome[0]->setText(i.diplome);
    c->definirChamp(QStringLiteral("NiveauBac"), QString::number(i.niveau));
    if (c->LibSecteur[0]) c->LibSecteur[0]->setText(i.secteur1);
    if (c->LibSecteur[1]) c->LibSecteur[1]->setText(i.secteur2);
    c->definirChamp(QStringLiteral("Pourcent1"), i.pourcent1);
    c->definirChamp(QStringLiteral("Pourcent2"), i.pourcent2);
    if (c->BarreSecteur[0])
      c->BarreSecteur[0]->setFixedWidth(Systeme::TwipsEnPixels(i.largeurSecteur1));
    if (c->BarreSecteur[1])
      c->BarreSecteur[1]->setFixedWidth(Systeme::TwipsEnPixels(i.largeurSecteur2));
    // The offset is taken off in twips, before the conversion: a hautNiveau of 2265 puts the image
    // at the top edge, and 765 puts it 1500 twips above.
    if (c->Image6) c->Image6->move(0, Systeme::TwipsEnPixels(i.hautNiveau - 2265));
    if (c->CadreEtude) c->CadreEtude->setFixedWidth(Systeme::TwipsEnPixels(i.largeurEtude));
    if (c->CadreExp) c->CadreExp->setFixedWidth(Systeme::TwipsEnPixels(i.largeurExperience));
    c->AfficherDrapeaux(c->ContenuCV());
  }
  // Turns the card into that of a web CV, which has no stored row: the buttons are hidden and the
  // fields that belong to a stored candidate are emptied, so the previous one's values do not stay
  // on show.
  void etatCVWeb() override {
    CarteCV *c = liaisonsWeb_carte();
    if (!c) return;
    for (QToolButton *b : c->Bouton)
      if (b) b->hide();
    // The mark of a web CV, which the link handler in lierLiens tests at each click.
    c->definirChamp(QStringLiteral("Num"), QStringLiteral("-1"));
    for (const char *n : {"Free1", "Free2", "Free3", "Free4", "DateIntegration", "StatutJuridique",
                          "Disponibilite"})
      c->definirChamp(QString::fromLatin1(n), QString());
    c->definirChamp(QStringLiteral("Utilisateur"), QStringLiteral("CV sur Internet"));
  }

 private:
  // "Consulter la page Internet" of a web CV opens the page in the desktop's browser, only
  // for a web address.
  void lierLiens(CarteCV *c) {
    // The flag is kept on the card itself, so a new card gets its own connection while the same
    // card is connected once. Without it each display would add a connection, and one click would
    // open the address several times.
    if (c->property("liensWeb").toBool()) return;
    c->setProperty("liensWeb", true);
    QObject::connect(c->WebBrowser1, &PageWeb::LienExterieur, c, [c](const QUrl &adresse) {
      // Num is read at the time of the click: once the card shows a stored candidate again, this
      // handler ignores its links. The card is also the connection's context, so the handler ends
      // with it.
      if (c->Num() != -1) return;
      const QString s = adresse.scheme().toLower();
      if (adresse.isValid() && (s == QLatin1String("http") || s == QLatin1String("https")))
        ActionsCV::lanceurs().ouvrirAdresse(adresse);
    });
  }
};

}  // namespace

// Hands the three objects over to the search code, which owns them from then on, then binds the
// hooks of the candidate and offer screens. The objects look for their screen at each call, so
// this can run before any screen exists.
void LierRechercheWeb() {
  ModCVWeb::DefinirArbreCV(std::make_unique<ArbreCVLiaisonWeb>());
  ModCVWeb::DefinirArbreAO(std::make_unique<ArbreAOLiaisonWeb>());
  ModCVWeb::DefinirCarte(std::make_unique<CarteLiaisonWeb>());
  VoletsCV::RechercherCVWeb.Lier(
      [](const QString &mots, const QString &lieu, const QString &racine) {
        ModCVWeb::RechercherCVWeb(mots, lieu, racine);
      });
  VoletsCV::AfficherCVWeb.Lier([](const QString &adresse) {
    // The entry's text "Prénom Nom - Titre" names the person on the card first.
    FormCV *f = liaisonsWeb_formCV();
    // Entries are looked up by their address, which serves as the node's key. Without a node the
    // naming step is skipped and the page is still displayed.
    const ArbreCV::Noeud *n = f ? f->arbre().noeud(adresse) : nullptr;
    ModCVWeb::CarteRecherche *c = ModCVWeb::Carte();
    if (c && c->presente()) {
      // The candidate on show is saved as he stands, and the card stops being his before
      // any of his fields takes the web CV's values: nothing of the web CV reaches his row.
      VoletsCV::EnregistrerCarteSiModifiee();
      c->definirChamp(QStringLiteral("Num"), QStringLiteral("-1"));
    }
    if (n) {
      const ModCVWeb::NomTitre nt = ModCVWeb::NomDepuisTitre(n->texte);
      // A title that could not be split leaves the name fields as they stand; the second identity
      // line changes only if the entry carries a title.
      if (nt.ok && c) {
        c->definirChamp(QStringLiteral("Prenom"), nt.prenom);
        c->definirChamp(QStringLiteral("Nom"), nt.nom);
        if (nt.avecTitre) c->definirIdentite(1, nt.titre);
      }
    }
    ModCVWeb::AfficherCVWeb(adresse);
  });
  ActionsCV::ImporterCVWeb.Lier([] { return ModCVWeb::ImporterCVWeb(); });
  ServicesAO::RechercherOffresWeb.Lier(
      [](const QString &mots, const QString &lieu, const QString &racine) {
        ModCVWeb::RechercherOffresWeb(mots, lieu, racine);
      });
  // An offer needs none of the card's preparation above, so the address goes straight to the
  // display.
  ServicesAO::AfficherOffreWeb.Lier(
      [](const QString &adresse) { ModCVWeb::AfficherOffreWeb(adresse); });
}

}  // namespace Shell
