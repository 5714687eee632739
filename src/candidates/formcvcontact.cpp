// The candidate screen's contact entries and its basket: the card's candidate through the
// card's own actions, a selection, a status group or the whole list through a campaign of
// the campaign screen, and the candidates kept aside in the basket. The rules live in
// ContactCV.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

#include "candidates/contactcv.h"
#include "candidates/formcv.h"
#include "candidates/statutscv.h"
#include "common/ecrans.h"
#include "common/journal.h"
#include "common/principale.h"

namespace {

// A click on a label that has no click of its own (the basket's caption).
class ClicContactCV : public QObject {
 public:
  ClicContactCV(QObject *parent, std::function<void()> clic)
      : QObject(parent), m_clic(std::move(clic)) {}

 protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
      m_clic();
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> m_clic;
};

// The candidates' category of the recipient tree of the campaign screen opened.
void deplierCandidatsContactCV(QWidget *mailing) {
  if (!mailing) return;
  auto *liste = mailing->findChild<QTreeWidget *>(QStringLiteral("liste"));
  if (!liste) return;
  const QList<QTreeWidgetItem *> l =
      liste->findItems(QStringLiteral("CANDIDATS"), Qt::MatchExactly, 0);
  for (QTreeWidgetItem *it : l)
    if (!it->parent()) it->setExpanded(true);
}

}  // namespace

void FormCV::brancherContacts() {
  auto brancher = [this](const char *nom, void (FormCV::*handler)()) {
    if (QAction *a = findChild<QAction *>(QLatin1String(nom)))
      connect(a, &QAction::triggered, this, handler);
  };
  brancher("MenuTelCand", &FormCV::MenuTelCand_Click);
  brancher("MenuEmailCand", &FormCV::MenuEmailCand_Click);
  brancher("MenuCourrierCand", &FormCV::MenuCourrierCand_Click);
  brancher("MenuTelCat", &FormCV::MenuTelCat_Click);
  brancher("MenuEmailCat", &FormCV::MenuEmailCat_Click);
  brancher("MenuCourrierCat", &FormCV::MenuCourrierCat_Click);
  connect(MenuSMS, &QAction::triggered, this, &FormCV::MenuSMS_Click);
  connect(MenuPnEnvoiEmail, &QAction::triggered, this, &FormCV::MenuPnEnvoiEmail_Click);
  connect(MenuAjoutPanier, &QAction::triggered, this, &FormCV::MenuAjoutPanier_Click);
  connect(MenuPnAjoutPanier, &QAction::triggered, this, &FormCV::MenuPnAjoutPanier_Click);
  connect(MenuFusionCand, &QAction::triggered, this, &FormCV::MenuFusionCand_Click);
  LibPanier->setCursor(Qt::PointingHandCursor);
  LibPanier->setToolTip(QStringLiteral("Afficher les candidats du post-it"));
  LibPanier->installEventFilter(new ClicContactCV(LibPanier, [this] { LibPanier_Click(); }));
}

QWidget *FormCV::campagne(const ::Filtre &condition, const char *type) {
  // Set before the screen is made, which reads it; refused (right 6), put back.
  const ::Filtre avant = principale().FiltreCourant;
  principale().FiltreCourant = condition;
  QWidget *m = Ecrans::Devant(QStringLiteral("FormMailing"));
  if (!m) principale().FiltreCourant = avant;
  if (m && !Ecrans::Appeler(m, type)) {
    // The campaign screen is not there yet: the kind asked for stays on it.
    m->setProperty("TypeCampagne", QString::fromLatin1(type));
    Systeme::LogError(QStringLiteral("FormCV.campagne"), 0,
                      QStringLiteral("Campagne non lancée : ") + QString::fromLatin1(type));
  }
  return m;
}

void FormCV::contacterSelection(const char *type, int bouton) {
  const QList<qint64> selection = StatutsCV::Numeros(m_etat.SelectionCV);
  if (selection.isEmpty()) {
    Bouton_Click(bouton);
    return;
  }
  if (campagne(ContactCV::SocietesDesCandidats(selection), type))
    principale().EcranEnCours = QStringLiteral("2");
}

void FormCV::MenuTelCand_Click() {
  contacterSelection(ContactCV::TypePhone, 2);
}

void FormCV::MenuEmailCand_Click() {
  contacterSelection(ContactCV::TypeMailCV, 1);
}

void FormCV::MenuCourrierCand_Click() {
  contacterSelection(ContactCV::TypeAdr, 4);
}

void FormCV::MenuSMS_Click() {
  Bouton_Click(3);
}

void FormCV::contacterGroupe(const char *type) {
  // The group's text is compared with the candidates' status: a status group only.
  const QString statut = groupeStatutClique();
  if (statut.isEmpty()) return;
  campagne(ContactCV::SocietesDuStatut(statut), type);
}

void FormCV::MenuTelCat_Click() {
  contacterGroupe(ContactCV::TypePhone);
}

void FormCV::MenuEmailCat_Click() {
  contacterGroupe(ContactCV::TypeMailCV);
}

void FormCV::MenuCourrierCat_Click() {
  contacterGroupe(ContactCV::TypeAdr);
}

void FormCV::MenuPnEnvoiEmail_Click() {
  const QList<qint64> nums = ContactCV::CandidatsDeLArbre(m_arbre);
  if (nums.isEmpty()) return;
  sablier(true);
  deplierCandidatsContactCV(campagne(ContactCV::SocietesDesCandidats(nums), ContactCV::TypeMailCV));
  sablier(false);
}

void FormCV::MenuAjoutPanier_Click() {
  QList<qint64> nums = StatutsCV::Numeros(m_etat.SelectionCV);
  if (nums.isEmpty() && m_num > 0) nums << m_num;
  if (nums.isEmpty()) return;
  setPanier(ContactCV::AjouterAuPanier(m_panier, nums));
}

void FormCV::MenuPnAjoutPanier_Click() {
  const QList<qint64> nums = ContactCV::CandidatsDeLArbre(m_arbre);
  if (nums.isEmpty()) return;
  setPanier(ContactCV::AjouterAuPanier(m_panier, nums));
  // The basket becomes the condition of the next build; the tree is not rebuilt here.
  m_etat.filtre = ContactCV::FiltrePanier(m_panier);
}

void FormCV::LibPanier_Click() {
  if (ContactCV::NumerosPanier(m_panier).isEmpty()) return;
  m_etat.filtre = ContactCV::FiltrePanier(m_panier);
  InitListeCV();
}
