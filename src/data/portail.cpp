#include "data/portail.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <optional>
#include <vector>

#include "common/filecriture.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/jetonssql.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"

namespace Portail {

namespace {

const QString kLieu = QStringLiteral("Portail");

struct Governee {
  const char *table;
  int creation, modification, suppression;
};

// The table of rights as the writers apply it: 0 companies and contacts, 1 their deletion
// (candidates and offers too), 2 events and finance documents, 3 deleting events, 6
// campaigns, 8 templates, 11 users, 13 candidates. Offers are written by whoever sees them.
// A company's attachments ask what its card asks.
constexpr Governee kTables[] = {
    {"Societes", 0, 0, 1},        {"Contacts", 0, 0, 1}, {"Evenements", 2, 2, 3},
    {"Finance", 2, 2, 2},         {"CV", 13, 13, 1},     {"AO", -1, -1, 1},
    {"Campagnes", 6, 6, 6},       {"Modeles", 8, 8, 8},  {"Documents", 0, 0, 0},
    {"Utilisateurs", 11, 11, 11},
};

const Governee *trouver(const QString &table) {
  for (const Governee &g : kTables)
    if (table.compare(QLatin1String(g.table), Qt::CaseInsensitive) == 0) return &g;
  return nullptr;
}

constexpr int kToutes = 7;
int bit(Nature n) {
  return 1 << int(n);
}

// What a passage lets through: `tables` (empty: every governed table) in the natures of
// `natures`.
struct Couverture {
  QStringList tables;
  int natures = kToutes;
  bool semis = false;
  // A writer's own statements (Entree, Passage) or a fixture's seeding; the grants of an
  // operation or a by-product let a writer through the gate but no statement past the
  // tripwire.
  bool ecrivain = false;
  // An operation's grant: a right asked once, never a record the visibility rule hides.
  bool operation = false;
  bool couvre(const QString &table, Nature n) const {
    if (!(natures & bit(n))) return false;
    if (tables.isEmpty()) return true;
    for (const QString &t : tables)
      if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
};

thread_local std::vector<Couverture> t_passages;

bool g_arelire = false;
// Since the user's row was last read (invalid: never).
QElapsedTimer g_depuisLecture;

bool couvert(const QString &table, Nature n, bool parEcrivain = false) {
  for (const Couverture &c : t_passages)
    if (c.couvre(table, n) && (!c.semis || FilEcriture::Arme()) && (!parEcrivain || c.ecrivain))
      return true;
  return false;
}

thread_local std::vector<Delegation> t_delegations;

// The hidden copy's own unattended work: never while it acts for a named user.
bool estAuto() {
  return principale().Argument == QLatin1String("Auto") && t_delegations.empty();
}

Couverture couvertureDe(SousProduit s) {
  const int cm = bit(Nature::Creation) | bit(Nature::Modification);
  switch (s) {
    case SousProduit::DebutDeTravail:
      return {{QStringLiteral("Utilisateurs"), QStringLiteral("Modeles")}, cm, false};
    case SousProduit::Reglages:
      return {{QStringLiteral("Utilisateurs")}, cm, false};
    case SousProduit::JournalEnvoi:
      return {{QStringLiteral("Evenements"), QStringLiteral("Documents")}, cm, false};
    case SousProduit::JournalAppel:
      return {{QStringLiteral("Evenements")}, cm, false};
    case SousProduit::SuiviCampagne:
      return {{QStringLiteral("Campagnes"), QStringLiteral("Evenements")}, cm, false};
    case SousProduit::AlerteRemise:
      return {{QStringLiteral("Evenements")}, bit(Nature::Modification), false};
  }
  return {{QStringLiteral("-")}, 0, false};
}

QString nomNature(Nature n) {
  switch (n) {
    case Nature::Creation:
      return QStringLiteral("création");
    case Nature::Modification:
      return QStringLiteral("modification");
    case Nature::Suppression:
      return QStringLiteral("suppression");
  }
  return {};
}


}  // namespace

QString NomSousProduit(SousProduit s) {
  switch (s) {
    case SousProduit::DebutDeTravail:
      return QStringLiteral("début de travail");
    case SousProduit::Reglages:
      return QStringLiteral("réglages");
    case SousProduit::JournalEnvoi:
      return QStringLiteral("journal d'un envoi");
    case SousProduit::JournalAppel:
      return QStringLiteral("journal d'un appel");
    case SousProduit::SuiviCampagne:
      return QStringLiteral("suivi de campagne");
    case SousProduit::AlerteRemise:
      return QStringLiteral("alerte remise");
  }
  return {};
}

bool Gouvernee(const QString &table) {
  return trouver(table) != nullptr;
}

int DroitRequis(const QString &table, Nature nature) {
  const Governee *g = trouver(table);
  if (!g) return -1;
  switch (nature) {
    case Nature::Creation:
      return g->creation;
    case Nature::Modification:
      return g->modification;
    case Nature::Suppression:
      return g->suppression;
  }
  return -1;
}

const QStringList &TablesSociete() {
  static const QStringList t{QStringLiteral("Societes"), QStringLiteral("Contacts"),
                             QStringLiteral("Evenements"), QStringLiteral("Documents")};
  return t;
}

const QStringList &TablesCandidat() {
  static const QStringList t{QStringLiteral("CV"), QStringLiteral("Societes"),
                             QStringLiteral("Contacts"), QStringLiteral("Evenements"),
                             QStringLiteral("Documents")};
  return t;
}

const QStringList &TablesSuppression() {
  static const QStringList t{QStringLiteral("Societes"),   QStringLiteral("Contacts"),
                             QStringLiteral("Evenements"), QStringLiteral("Finance"),
                             QStringLiteral("Documents"),  QStringLiteral("CV"),
                             QStringLiteral("AO")};
  return t;
}

void RelireDroits() {
  g_arelire = true;
}

ActeurDelegue::ActeurDelegue(const QString &utilisateur) {
  Delegation d;
  d.utilisateur = utilisateur;
  bool lu = false;
  const QList<QVariantMap> lignes = Sql::lignes(
      QStringLiteral("SELECT Droits, Parametres FROM Utilisateurs WHERE Utilisateur = ? AND "
                     "UserName <> 'Systeme' ORDER BY Num"),
      {utilisateur}, &lu);
  m_ok = lu;
  // A right held on every one of his rows; none for a user unknown or removed.
  QList<bool> droits(21, !lignes.isEmpty());
  for (const QVariantMap &l : lignes) {
    const QString texte = l.value(QStringLiteral("Droits")).toString();
    const QStringList v = texte.split(QLatin1Char(';'));
    for (int i = 0; i < droits.size(); ++i)
      droits[i] = droits[i] && texte != Fonctionnel::DroitsRetire() &&
                  (texte.isEmpty() || (i < v.size() && v.at(i) == QLatin1String("1")));
    if (d.service.isEmpty())
      d.service = Parametres::EnTable(l.value(QStringLiteral("Parametres")).toString())
                      .value(QStringLiteral("MonService"));
  }
  QStringList t;
  for (bool b : droits) t << (b ? QStringLiteral("1") : QStringLiteral("0"));
  d.droits = t.join(QLatin1Char(';')) + QLatin1Char(';');
  if (!m_ok) d.droits = QStringLiteral("0;");
  t_delegations.push_back(d);
}
ActeurDelegue::~ActeurDelegue() {
  t_delegations.pop_back();
}

const Delegation *DelegationEnCours() {
  return t_delegations.empty() ? nullptr : &t_delegations.back();
}

SuiviDroits &SuiviDroits::instance() {
  static SuiviDroits suivi;
  return suivi;
}

bool ActualiserDroits() {
  if (!g_arelire || principale().Argument == QLatin1String("Auto")) return false;
  if (QCoreApplication::instance() && QThread::currentThread() != qApp->thread()) return false;
  g_arelire = false;
  g_depuisLecture.start();
  bool ok = false;
  const QList<QVariantMap> l = Sql::lignes(
      QStringLiteral("SELECT Droits, Parametres FROM Utilisateurs WHERE UserName = ? AND "
                     "ComputerName = ? ORDER BY Num"),
      {Fonctionnel::CleUtilisateur(), Fonctionnel::CleOrdinateur()}, &ok);
  if (!ok || l.isEmpty()) return false;
  // Marked removed by an administrator: this copy writes nothing more and sees nothing more;
  // the main window tells him and ends the program.
  if (l.first().value(QStringLiteral("Droits")).toString() == Fonctionnel::DroitsRetire()) {
    if (Fonctionnel::UtilisateurRetire()) return false;
    Systeme::LogError(
        kLieu, 0, QStringLiteral("Utilisateur retiré de la base : ") + principale().Utilisateur);
    principale().Droits = Fonctionnel::DroitsRetire();
    emit SuiviDroits::instance().UtilisateurRetire();
    emit SuiviDroits::instance().VisibiliteChangee();
    return true;
  }
  // The rights the visibility rule reads, before and after.
  const auto vue = [](const QString &droits) {
    const QStringList d = droits.split(QLatin1Char(';'));
    QString t;
    for (const int n : {12, 15, 16, 17}) t += d.value(n).trimmed();
    return t;
  };
  const QString avant = vue(principale().Droits);
  const QString droits = l.first().value(QStringLiteral("Droits")).toString();
  if (!droits.isEmpty()) principale().Droits = droits;
  const bool service =
      Fonctionnel::ReprendreService(l.first().value(QStringLiteral("Parametres")).toString());
  const bool change = service || (!droits.isEmpty() && vue(droits) != avant);
  if (change) emit SuiviDroits::instance().VisibiliteChangee();
  return change;
}

bool DroitActeur(int n) {
  if (estAuto()) return true;
  // Asked at the moment of acting: the rights as the user's row holds them now, not as this
  // copy read them at its last look (a window left open while an administrator removed one).
  // Read at most once a second: the writes of one action ask once.
  if (!DelegationEnCours() && (!g_depuisLecture.isValid() || g_depuisLecture.elapsed() >= 1000))
    RelireDroits();
  return Fonctionnel::Droit(n);
}

bool Autoriser(const QString &table, Nature nature, QString *erreur) {
  return Autoriser(table, nature, DroitRequis(table, nature), erreur);
}

bool Couvert(const QString &table, Nature nature) {
  return !Gouvernee(table) || estAuto() || couvert(table, nature);
}

bool EcrivainOuvert() {
  for (const Couverture &c : t_passages)
    if (c.ecrivain && (!c.semis || FilEcriture::Arme())) return true;
  return false;
}

bool VueCouverte(const QString &table, Nature nature) {
  if (!Gouvernee(table) || estAuto()) return true;
  for (const Couverture &c : t_passages)
    if (!c.operation && c.couvre(table, nature) && (!c.semis || FilEcriture::Arme())) return true;
  return false;
}

bool Autoriser(const QString &table, Nature nature, int n, QString *erreur) {
  // A user removed by an administrator writes nothing, whatever covers the write.
  if (Gouvernee(table) && Fonctionnel::UtilisateurRetire()) {
    if (erreur) *erreur = Fonctionnel::TexteUtilisateurRetire();
    return false;
  }
  if (!Gouvernee(table) || estAuto() || couvert(table, nature)) return true;
  if (n < 0 || DroitActeur(n)) return true;
  Systeme::LogError(
      kLieu, 0,
      QStringLiteral("Refusé sans le droit %1 : %2 de %3 par %4")
          .arg(QString::number(n), nomNature(nature), table, principale().Utilisateur));
  if (erreur) *erreur = Fonctionnel::TexteSansDroits();
  return false;
}

Passage::Passage(const QString &table, Nature nature) {
  t_passages.push_back({{table}, bit(nature), false, true});
}
Passage::Passage(const QString &table) {
  t_passages.push_back({{table}, kToutes, false, true});
}
Passage::~Passage() {
  t_passages.pop_back();
}

Entree::Entree(const QString &table, Nature nature)
    : Entree(table, nature, DroitRequis(table, nature)) {}

Entree::Entree(const QString &table, Nature nature, int droit) {
  m_ok = Autoriser(table, nature, droit, &m_erreur);
  if (m_ok) {
    t_passages.push_back({{table}, bit(nature), false, true});
    m_ouvert = true;
  }
}
Entree::~Entree() {
  if (m_ouvert) t_passages.pop_back();
}

SousProduitEnCours::SousProduitEnCours(SousProduit s) {
  t_passages.push_back(couvertureDe(s));
}
SousProduitEnCours::~SousProduitEnCours() {
  t_passages.pop_back();
}

Operation::Operation(int droit, const QStringList &tables, int natures) {
  // Its own right, whatever passage it opens inside: a by-product grants its own act only.
  m_ok = !Fonctionnel::UtilisateurRetire() && (droit < 0 || DroitActeur(droit));
  if (!m_ok) {
    m_erreur = Fonctionnel::TexteSansDroits();
    Systeme::LogError(kLieu, 0,
                      QStringLiteral("Refusé sans le droit %1 : %2 par %3")
                          .arg(QString::number(droit), tables.join(QStringLiteral(", ")),
                               principale().Utilisateur));
    return;
  }
  // An empty list would open every table: an operation always names what it writes.
  t_passages.push_back({tables.isEmpty() ? QStringList{QStringLiteral("-")} : tables,
                        natures & kToutes, false, false, true});
}
Operation::~Operation() {
  if (m_ok) t_passages.pop_back();
}

Semis::Semis() {
  t_passages.push_back({{}, kToutes, true, true});
}
Semis::~Semis() {
  t_passages.pop_back();
}

// --- the tripwire ------------------------------------------------------------------------

void ArmerFil(Alarme alarme) {
  FilEcriture::Armer(std::move(alarme));
}

bool FilArme() {
  return FilEcriture::Arme();
}

QList<QPair<QString, Nature>> TablesEcrites(const QString &sql, bool *lisible) {
  QList<QPair<QString, Nature>> r;
  QList<JetonsSql::Jeton> j;
  const bool lu = JetonsSql::Lire(sql, JetonsSql::Dialecte::SQLite, &j) ||
                  JetonsSql::Lire(sql, JetonsSql::Dialecte::MariaDB, &(j = {}));
  if (lisible) *lisible = lu;
  if (!lu) return r;
  // The structure of the base (a table, an index, a trigger) writes no row.
  if (!j.isEmpty() && (j.first().estMot("create") || j.first().estMot("drop") ||
                       j.first().estMot("alter") || j.first().estMot("pragma")))
    return r;
  // The statement's verb: the first INSERT, REPLACE, UPDATE or DELETE of its outer level (a
  // WITH's queries and a "SET STATEMENT ... FOR " before it).
  std::optional<Nature> nature;
  int profondeur = 0;
  for (qsizetype k = 0; k < j.size() && !nature; ++k) {
    const JetonsSql::Jeton &t = j.at(k);
    if (t.estSigne(u'(')) ++profondeur;
    if (t.estSigne(u')')) --profondeur;
    if (profondeur != 0) continue;
    if (t.estMot("insert") || t.estMot("replace"))
      nature = Nature::Creation;
    else if (t.estMot("update"))
      nature = Nature::Modification;
    else if (t.estMot("delete"))
      nature = Nature::Suppression;
    else if (t.estMot("select") || t.estMot("values"))
      break;
  }
  if (!nature) return r;
  for (const JetonsSql::TableNommee &t : JetonsSql::Tables(j))
    if (t.ecrite) {
      // The table's own spelling in the schema when it is one of them.
      QString nom = t.nom;
      if (const Schema::Table *st = Schema::table(t.nom)) nom = st->nom;
      r.append({nom, *nature});
    }
  return r;
}

bool TableEcrite(const QString &sql, QString *table, Nature *nature) {
  const QList<QPair<QString, Nature>> t = TablesEcrites(sql);
  if (t.isEmpty()) return false;
  if (table) *table = t.first().first;
  if (nature) *nature = t.first().second;
  return true;
}

namespace {
// The texts the query layer checked on this thread (bounded: emptied past a few thousand).
thread_local QSet<QString> t_verifiees;
}  // namespace

void InstructionVerifiee(const QString &sql) {
  if (!FilEcriture::Arme() && !FilLecture::Arme()) return;
  if (t_verifiees.size() > 4000) t_verifiees.clear();
  t_verifiees.insert(sql);
}

void VerifierInstructionBrute(const QString &brute) {
  // A trigger's sub-program is its statement's.
  if (brute.startsWith(QLatin1String("--"))) return;
  // The driver gives SQLite its "?" as ":0", ":1"...: the layer's text again.
  static const QRegularExpression marques(QStringLiteral("(?<=[\\s(,=<>])\\:\\d+"));
  QString sql = brute;
  sql.replace(marques, QStringLiteral("?"));
  if (t_verifiees.contains(sql)) return;
  VerifierInstruction(sql);
  Visibilite::VerifierLecture(sql);
}

void VerifierInstruction(const QString &sql) {
  if (!FilEcriture::Arme()) return;
  bool lisible = true;
  const QList<QPair<QString, Nature>> tables = TablesEcrites(sql, &lisible);
  if (!lisible) {
    // What cannot be read is not let through: a statement that may write rings.
    static const QStringList verbes = {QStringLiteral("insert"), QStringLiteral("update"),
                                       QStringLiteral("delete"), QStringLiteral("replace"),
                                       QStringLiteral("with")};
    for (const QString &v : verbes)
      if (sql.contains(v, Qt::CaseInsensitive)) {
        FilEcriture::Sonner(QStringLiteral("?"), sql.simplified());
        return;
      }
    return;
  }
  for (const auto &[table, n] : tables)
    if (Gouvernee(table) && !couvert(table, n, true)) {
      FilEcriture::Sonner(table, sql.simplified());
      return;
    }
}

}  // namespace Portail
