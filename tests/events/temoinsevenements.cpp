/*
 * Sets up what the event tests need and records what the event operations do to it. The
 * constructor seeds the test base with companies and binds three hooks whose calls pile up in
 * public lists; the destructor unbinds them and unloads the screens. Screens made by ecran() write
 * their refreshes into one shared journal, so the order of calls across screens can be compared.
 * The tree helpers fill and read the same tree that the company-list hook hands out, so arbre()
 * has to run before a test looks for nodes.
 */
#include "temoinsevenements.h"

#include "common/arbres.h"
#include "common/ecrans.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "events/modevenements.h"

// The box is stored as the text "1" or "0". The key is read as Latin-1, so an accented key in a
// UTF-8 source would not come through intact.
void regler(const char *cle, bool coche) {
  Parametres::FixerValeur(QString::fromLatin1(cle),
                          coche ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {

// Companies of those numbers, when the base lacks them: an event never names a company that
// does not exist.
void creerSocietes(const QList<qint64> &numeros) {
  // The existence check lets this run again over numbers already there: arbre({5, 6}) after the
  // constructor inserts company 99 alone.
  for (qint64 n : numeros)
    if (!Sql::existe(QStringLiteral("SELECT 1 FROM Societes WHERE Num = ?"), {n}))
      Sql::inserer(QStringLiteral("Societes"),
                   {{QStringLiteral("Num"), n},
                    {QStringLiteral("RaisonSociale"), QStringLiteral("Société %1").arg(n)}});
}

}  // namespace

Banc::Banc(Support::Moteur moteur) : base(std::make_unique<Support::BaseDeTest>(moteur)) {
  principale().Utilisateur = QStringLiteral("Paul");
  // The companies the tests' events name.
  if (base->ouverte()) creerSocietes({5, 6, 7, 8});
  // Whether the row still exists is read during the call itself, so a test can tell a notice sent
  // before the deletion from one sent after it.
  ModOutlook::MajEvtOutlook.Lier([this](qint64 num, bool supprimer, bool trois) {
    outlook << QVariantList{num, supprimer, trois};
    ligneAuMomentOutlook << !ligne(num).isEmpty();
  });
  ModProcessus::LancerProcessus.Lier(
      [this](int declencheur, qint64 numSoc, qint64 numContact, const QString &valeur) {
        processus << QVariantList{declencheur, numSoc, numContact, valeur};
      });
  ModEvenements::ListeSocietesAffichee.Lier([this] {
    // No lookup of its own: the marks search the whole stand-in tree.
    return ModEvenements::ListeSocietesVue{&liste,
                                           [](int i) {
                                             // The picture number goes into the red channel: 2
                                             // gives 40 and 6 gives 120. Numbers stay distinct and
                                             // in range up to 12 (240).
                                             QPixmap p(4, 4);
                                             p.fill(QColor(i * 20, 0, 0));
                                             return QIcon(p);
                                           },
                                           {}};
  });
}

// The bound functions hold `this` and the screens hold a pointer to `journal`, so both must go
// while the members still exist, which is the case in this body.
Banc::~Banc() {
  ModOutlook::MajEvtOutlook.Delier();
  ModProcessus::LancerProcessus.Delier();
  ModEvenements::ListeSocietesAffichee.Delier();
  Ecrans::DechargerTout();
}

EcranTemoin *Banc::ecran(const QString &nom, bool visible) {
  // A screen already loaded is kept with its fields, and a further call changes its visibility
  // alone. One that is unknown or unloaded is registered afresh, then built by Obtenir.
  if (!Ecrans::EstEnregistre(nom) || !Ecrans::EstCharge(nom))
    Ecrans::Enregistrer(nom, [nom, this] { return new EcranTemoin(nom, &journal); });
  auto *e = qobject_cast<EcranTemoin *>(Ecrans::Obtenir(nom));
  if (e) e->setVisible(visible);
  return e;
}

void Banc::toutesVues(qint64 numSoc) {
  ecran(ecranSocietes())->Num = numSoc;
  ecran(QStringLiteral("FormJourCalendrier"));
  ecran(QStringLiteral("FormListeActions"));
  ecran(QStringLiteral("FormNewCal"));
  ecran(QStringLiteral("FormCV"))->NumSoc = QString::number(numSoc);
}

qint64 Banc::evenement(qint64 numSoc, const QDateTime &date, const QDateTime &creation,
                       const QString &detail, const QString &utilisateur) {
  return Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), numSoc},
                                                     {QStringLiteral("DateEvenement"), date},
                                                     {QStringLiteral("DateCreationEvt"), creation},
                                                     {QStringLiteral("Detail"), detail},
                                                     {QStringLiteral("Utilisateur"), utilisateur}});
}

QVariantMap Banc::ligne(qint64 num) const {
  return Sql::ligne(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Detail, "
                                   "Utilisateur, dtmaj FROM Evenements WHERE Num = ?"),
                    {num});
}

int Banc::nombreLignes() const {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt();
}

void Banc::arbre(const QList<qint64> &societes) {
  // Company 99 is created along with the given ones because group "B" names it. Clearing the tree
  // deletes its items, so node pointers kept from an earlier call are dead.
  creerSocietes(societes + QList<qint64>{99});
  liste.clear();
  auto noeud = [](QTreeWidgetItem *item, const QString &cle, int image) {
    item->setText(0, cle);
    item->setData(0, Fonctionnel::RoleCleNoeud, cle);
    item->setData(0, Fonctionnel::RoleImageNoeud, image);
  };
  auto *a = new QTreeWidgetItem(&liste);
  noeud(a, QStringLiteral("A"), 6);
  for (qint64 n : societes) noeud(new QTreeWidgetItem(a), QLatin1Char('s') + QString::number(n), 2);
  // A contact of the first company: its key is not the company's.
  if (!societes.isEmpty())
    noeud(new QTreeWidgetItem(a),
          QLatin1Char('s') + QString::number(societes.first()) + QStringLiteral(" 40"), 2);
  auto *b = new QTreeWidgetItem(&liste);
  noeud(b, QStringLiteral("B"), 6);
  noeud(new QTreeWidgetItem(b), QStringLiteral("s99"), 2);
}

int Banc::image(const QString &cle) const {
  // Takes the first node with that key in tree order. The cast is there because the iterator wants
  // a non-const tree; nothing is written through it.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&liste)); *it; ++it)
    if ((*it)->data(0, Fonctionnel::RoleCleNoeud).toString() == cle)
      return (*it)->data(0, Fonctionnel::RoleImageNoeud).toInt();
  return -1;
}

void Banc::fixerImage(const QString &cle, int image) {
  // Goes on after a match, so nodes sharing a key all change, whereas image() reads the first one.
  for (QTreeWidgetItemIterator it(&liste); *it; ++it)
    if ((*it)->data(0, Fonctionnel::RoleCleNoeud).toString() == cle)
      (*it)->setData(0, Fonctionnel::RoleImageNoeud, image);
}
