/*
 * Decides which companies, candidates, offers and user names a user may see. A Regle holds his
 * name, service, rights and the users he sees, and states one rule in two forms: a yes or no on a
 * record already read (societe, candidat, offre) and an SQL condition with bound values (societes,
 * candidats, offres). Both forms must change together, or a list and the check of one record will
 * disagree. Regle::courante asks for the rights before it reads the service; free functions such
 * as Societes and SocieteVisible build a fresh rule through it. An empty Filtre means no
 * restriction.
 */
#include "data/visibilite.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>

#include "common/filecriture.h"
#include "common/principale.h"
#include "data/collation.h"
#include "data/droits.h"
#include "data/jetonssql.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"

namespace Visibilite {

namespace {

// As an owner, this name makes a record everyone's: estSien and sien let it through whatever the
// user or service.
const QString kTous = QStringLiteral("Tous");
const QString kPrives = QStringLiteral("Contacts PRIVES");
const QString kCandidats = QStringLiteral("CANDIDATS");

// With an empty `table` the bare column name is returned, so the same conditions serve a statement
// that gives its table no alias.
QString colonneDe(const QString &table, const char *colonne) {
  const QString c = QString::fromLatin1(colonne);
  return table.isEmpty() ? c : table + QLatin1Char('.') + c;
}

// A text compared as the base compares it.
bool egal(const QString &a, const QString &b) {
  return Collation::comparer(a, b) == 0;
}

// `colonne` compared with a bound value as the base compares texts (the column's own
// comparison, case and accents ignored on both engines).
QString exact(const QString &colonne) {
  return colonne + QStringLiteral(" = ?");
}

// `colonne` begins with the service (case and accents ignored); its values appended.
QString debutService(const QString &colonne, const QString &service, QVariantList *v) {
  return Sql::likeDebut(colonne, service, v);
}

// A condition of kind `g` with its mark.
Filtre marquer(Genre g, const Filtre &f) {
  // An empty condition stays empty: a mark alone would turn "no restriction" into SQL text with
  // nothing to test.
  if (f.estVide()) return f;
  return Filtre(Marque(g) + f.sql(), f.valeurs());
}

// "EXISTS a row of `table` numbered `colonne` that `condition` (on alias `alias`) lets through",
// or no record at all.
Filtre parNumero(const QString &colonne, const QString &table, const QString &alias,
                 const Filtre &condition) {
  // No condition on the record means that no number needs checking, which spares the subquery.
  if (condition.estVide()) return Filtre();
  // A null, zero or negative number refers to no record and passes. A positive number whose row
  // does not exist fails the EXISTS.
  return Filtre(QStringLiteral("(%1 IS NULL OR %1 <= 0 OR EXISTS (SELECT 1 FROM %2 %3 WHERE "
                               "%3.Num = %1 AND %4))")
                    .arg(colonne, table, alias, condition.sql()),
                condition.valeurs());
}

}  // namespace

// The marks are SQL comments: they change nothing in what a condition selects, but leave its kind
// readable in the text of the statement.
QString Marque(Genre g) {
  switch (g) {
    case GenreSocietes:
      return QStringLiteral("/*vis_s*/ ");
    case GenreCandidats:
      return QStringLiteral("/*vis_c*/ ");
    case GenreOffres:
      return QStringLiteral("/*vis_o*/ ");
  }
  return {};
}

bool MemeNom(const QString &a, const QString &b) {
  return egal(a, b);
}

bool DuService(const QString &proprietaire, const QString &service) {
  // Without this test an empty service would give the pattern "%", which matches any owner.
  if (service.isEmpty()) return false;
  // A prefix test: the service "Paris" covers the owner "Paris Nord". The service is escaped
  // first, with "!" as the escape character, so that a "%" or "_" in its name stands for itself.
  return Collation::semblable(proprietaire, Sql::echapperLike(service) + QLatin1Char('%'),
                              QLatin1Char('!'));
}

// Rights 15 to 17 (societes, candidats, offres) restrict, whereas right 12 (autrui) opens the
// records of others. Since the three restrictions are kept only with a service, the conditions
// built under them can count on m_service not being empty.
Regle Regle::avec(const QString &utilisateur, const QString &service, Droits droits,
                  const QStringList &vus) {
  Regle r;
  r.m_utilisateur = utilisateur;
  r.m_service = service;
  r.m_autrui = droits.autrui;
  // Without a service the restrictions hide nothing (every owner is in the service).
  r.m_societes = !service.isEmpty() && droits.societes;
  r.m_candidats = !service.isEmpty() && droits.candidats;
  r.m_offres = !service.isEmpty() && droits.offres;
  if (r.m_societes || r.m_candidats || r.m_offres) r.m_vus = vus;
  return r;
}

Regle Regle::courante() {
  // The rights first: their question reads the user's row again, service included, when the
  // main timer asked for it.
  Droits d;
  d.autrui = Fonctionnel::Droit(12);
  d.societes = Fonctionnel::Droit(15);
  d.candidats = Fonctionnel::Droit(16);
  d.offres = Fonctionnel::Droit(17);
  const Portail::Delegation *delegation = Portail::DelegationEnCours();
  const QString service =
      delegation ? delegation->service : Parametres::Valeur(QStringLiteral("MonService"));
  // During a delegation the name, like the service, is that of the user the work is done for, not
  // that of the user of this copy.
  const QString utilisateur = delegation ? delegation->utilisateur : principale().Utilisateur;
  QStringList vus;
  // The users his service sees, in one statement (none when the users cannot be read).
  if (!service.isEmpty() && (d.societes || d.candidats || d.offres))
    vus = Fonctionnel::UtilisateursVusDuService(utilisateur, service);
  Regle r = avec(utilisateur, service, d, vus);
  // A withdrawn user sees no company, candidate or offer. A delegation is exempt, because the work
  // is then done for someone else.
  r.m_rien = !delegation && Fonctionnel::UtilisateurRetire();
  return r;
}

Regle Regle::sansLecture() {
  // The rights as this copy holds them, read as Fonctionnel::Droit reads them (an empty text
  // grants everything), without reading the user's row again; those of the user work is done
  // for, while it is.
  const Portail::Delegation *delegation = Portail::DelegationEnCours();
  const QString &texte = delegation ? delegation->droits : principale().Droits;
  const QStringList d = texte.split(QLatin1Char(';'));
  const auto droit = [&](int n) {
    // A text too short for a right refuses it: "1;0" has two elements, so right 12 is false. An
    // empty text sets all four, the three restrictions included.
    return texte.isEmpty() || (n < d.size() && d.at(n) == QLatin1String("1"));
  };
  Droits droits;
  droits.autrui = droit(12);
  droits.societes = droit(15);
  droits.candidats = droit(16);
  droits.offres = droit(17);
  // No list of seen users is passed, since getting it would mean reading the base.
  Regle r = avec(delegation ? delegation->utilisateur : principale().Utilisateur,
                 delegation ? delegation->service : Parametres::Valeur(QStringLiteral("MonService")),
                 droits);
  r.m_rien = !delegation && Fonctionnel::UtilisateurRetire();
  return r;
}

Regle Regle::deQuiAgit() {
  // Work done in the copy for a named user sees what he sees.
  if (principale().Argument == QLatin1String("Auto") && !Portail::DelegationEnCours())
    return Regle();
  return courante();
}

// One bit for each kind that is restricted, 0 when all three are free.
int Regle::genres() const {
  return (societesLibres() ? 0 : GenreSocietes) | (candidatsLibres() ? 0 : GenreCandidats) |
         (offresLibres() ? 0 : GenreOffres);
}

bool Regle::societesLibres() const {
  // The candidate restriction counts here too, because it also hides companies of the category
  // "CANDIDATS". Lacking right 12 limits companies only when the user has a service.
  return !m_rien && !m_societes && !m_candidats && (m_autrui || m_service.isEmpty());
}

bool Regle::candidatsLibres() const {
  return !m_rien && !m_candidats;
}

bool Regle::offresLibres() const {
  // Unlike companies, offers are limited by the lack of right 12 even when the user has no
  // service.
  return !m_rien && !m_offres && m_autrui;
}

// --- one record --------------------------------------------------------------------------------

bool Regle::estSien(const QString &o) const {
  // The record-side twin of sien: no owner, "Tous", the user himself, or an owner whose name
  // begins with the service. The comparison with an empty text stands for both NULL and '' in the
  // SQL.
  return egal(o, QString()) || egal(o, kTous) || egal(o, m_utilisateur) ||
         DuService(o, m_service);
}

bool Regle::estVu(const QString &o) const {
  if (estSien(o)) return true;
  for (const QString &u : m_vus)
    if (egal(o, u)) return true;
  return false;
}

bool Regle::societe(const QString &proprietaire, const QString &categorie) const {
  if (m_rien) return false;
  if (!m_autrui && !m_service.isEmpty() && !estSien(proprietaire)) return false;
  const bool candidat = egal(categorie, kCandidats);
  // The company restriction bears on all categories, the candidate restriction on "CANDIDATS"
  // alone.
  if ((m_societes || (m_candidats && candidat)) && !estVu(proprietaire)) return false;
  // The private contacts of the service's users are theirs alone.
  if (m_societes && egal(categorie, kPrives) && !egal(proprietaire, m_utilisateur) &&
      !DuService(proprietaire, m_service))
    return false;
  // Example: under the company restriction, a company owned by "Tous" is visible, but not when its
  // category is "Contacts PRIVES", as "Tous" is neither the user nor in his service.
  return true;
}

bool Regle::candidat(const QString &proprietaire) const {
  if (m_rien) return false;
  return !m_candidats || estVu(proprietaire);
}

bool Regle::offre(const QString &proprietaire) const {
  if (m_rien) return false;
  if (!m_autrui && !estSien(proprietaire)) return false;
  return !m_offres || estVu(proprietaire);
}

// --- conditions ----------------------------------------------------------------------------------

Filtre Regle::sien(const QString &c) const {
  QString sql = QStringLiteral("(%1 IS NULL OR %1 = '' OR %2 OR %2").arg(c, exact(c));
  // The values follow the order of the question marks: "Tous", the user, then what debutService
  // appends for the service.
  QVariantList v{kTous, m_utilisateur};
  if (!m_service.isEmpty()) sql += QStringLiteral(" OR ") + debutService(c, m_service, &v);
  return Filtre(sql + QLatin1Char(')'), v);
}

// Widens sien with the seen users, one question mark per name. The names go after the values of
// sien because the IN list comes after it in the text; with no names the list is left out, as "IN
// ()" is not valid SQL.
Filtre Regle::vu(const QString &c) const {
  const Filtre s = sien(c);
  if (m_vus.isEmpty()) return s;
  QVariantList v = s.valeurs();
  for (const QString &u : m_vus) v << u;
  return Filtre(
      QStringLiteral("(%1 OR %2 IN (%3))")
          .arg(s.sql(), c, QStringList(m_vus.size(), QStringLiteral("?")).join(QLatin1Char(','))),
      v);
}

Filtre Regle::societes(const QString &table) const {
  if (societesLibres()) return Filtre();
  // A condition that is false for all rows; an empty Filtre here would show everything instead.
  if (m_rien) return marquer(GenreSocietes, Filtre(QStringLiteral("1 = 0")));
  const QString o = colonneDe(table, "Proprietaire");
  const QString cat = colonneDe(table, "Categorie");
  Filtre f;
  if (!m_autrui && !m_service.isEmpty()) f = sien(o);
  if (m_societes) {
    f = f.et(vu(o));
    QVariantList v{kPrives, m_utilisateur};
    const QString service = debutService(o, m_service, &v);
    // The NULL test is needed because "NULL <> ?" is not true in SQL and would hide companies
    // without a category. The values are again in the order of the question marks: category, user,
    // service.
    f = f.et(Filtre(QStringLiteral("(%1 IS NULL OR %1 <> ? OR %2 OR %3)").arg(cat, exact(o), service),
                    v));
  } else if (m_candidats) {
    // A candidate's own company is owned as its candidate is.
    const Filtre c = vu(o);
    // This branch matters only without the company restriction, which already asks vu of the owner
    // whatever the category.
    QVariantList v{kCandidats};
    v += c.valeurs();
    f = f.et(Filtre(QStringLiteral("(%1 IS NULL OR %1 <> ? OR %2)").arg(cat, c.sql()), v));
  }
  return marquer(GenreSocietes, f);
}

Filtre Regle::candidats(const QString &table) const {
  if (candidatsLibres()) return Filtre();
  if (m_rien) return marquer(GenreCandidats, Filtre(QStringLiteral("1 = 0")));
  return marquer(GenreCandidats, vu(colonneDe(table, "Utilisateur")));
}

Filtre Regle::offres(const QString &table) const {
  if (offresLibres()) return Filtre();
  if (m_rien) return marquer(GenreOffres, Filtre(QStringLiteral("1 = 0")));
  const QString o = colonneDe(table, "Utilisateur");
  Filtre f;
  if (!m_autrui) f = sien(o);
  if (m_offres) f = f.et(vu(o));
  return marquer(GenreOffres, f);
}

// Stricter than sien: neither "Tous", nor an empty name, nor the service prefix passes. With no
// seen users, just the user's own name is left.
Filtre Regle::utilisateurs(const QString &table) const {
  if (libre()) return Filtre();
  const QString c = colonneDe(table, "Utilisateur");
  QVariantList v{m_utilisateur};
  QString sql = QStringLiteral("(%1").arg(exact(c));
  if (!m_vus.isEmpty()) {
    sql += QStringLiteral(" OR %1 IN (%2)")
               .arg(c, QStringList(m_vus.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    for (const QString &u : m_vus) v << u;
  }
  return Filtre(sql + QLatin1Char(')'), v);
}

bool Regle::utilisateur(const QString &nom) const {
  if (libre() || egal(nom, m_utilisateur)) return true;
  for (const QString &u : m_vus)
    if (egal(nom, u)) return true;
  return false;
}

// The alias serves as the table name in the condition, so that its columns refer to the subquery's
// row and not to a column of the same name outside.
Filtre Regle::parSociete(const QString &colonne) const {
  return parNumero(colonne, QStringLiteral("Societes"), QStringLiteral("vis_s"),
                   societes(QStringLiteral("vis_s")));
}

Filtre Regle::parCandidat(const QString &colonne) const {
  return parNumero(colonne, QStringLiteral("CV"), QStringLiteral("vis_c"),
                   candidats(QStringLiteral("vis_c")));
}

Filtre Regle::parOffre(const QString &colonne) const {
  return parNumero(colonne, QStringLiteral("AO"), QStringLiteral("vis_a"),
                   offres(QStringLiteral("vis_a")));
}

// --- the current rule ----------------------------------------------------------------------------

Filtre Societes(const QString &table) {
  return Regle::courante().societes(table);
}

Filtre Candidats(const QString &table) {
  return Regle::courante().candidats(table);
}

Filtre Offres(const QString &table) {
  return Regle::courante().offres(table);
}

QStringList UtilisateursVisibles(const QStringList &utilisateurs) {
  // One rule for the whole list, so the rights are asked for once and all names are judged alike.
  const Regle r = Regle::courante();
  if (r.libre()) return utilisateurs;
  QStringList l;
  for (const QString &u : utilisateurs)
    if (r.utilisateur(u)) l << u;
  return l;
}

bool SocieteVisible(qint64 numSoc) {
  const Regle r = Regle::courante();
  if (r.societesLibres()) return true;
  // Held until the function returns, so it is in place while the rule's own query runs. That query
  // carries no visibility condition: the owner it reads is judged below.
  const Exemption regle(LectureExempte::Regle);
  QSqlQuery q = Sql::executer(
      QStringLiteral("SELECT Proprietaire, Categorie FROM Societes WHERE Num = ?"), {numSoc});
  // A failed read hides the company, whereas a number without a row counts as visible.
  if (!q.isActive()) return false;
  return !q.next() || r.societe(q.value(0).toString(), q.value(1).toString());
}

bool CandidatVisible(qint64 numCV) {
  const Regle r = Regle::courante();
  if (r.candidatsLibres()) return true;
  const Exemption regle(LectureExempte::Regle);
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT Utilisateur FROM CV WHERE Num = ?"), {numCV});
  // As for companies: hidden when the read fails, visible when no row has this number.
  if (!q.isActive()) return false;
  return !q.next() || r.candidat(q.value(0).toString());
}

bool OffreVisible(qint64 numAO) {
  const Regle r = Regle::courante();
  if (r.offresLibres()) return true;
  const Exemption regle(LectureExempte::Regle);
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT Utilisateur FROM AO WHERE Num = ?"), {numAO});
  // Same answers as the two checks above, judged here on the offer's owner.
  if (!q.isActive()) return false;
  return !q.next() || r.offre(q.value(0).toString());
}

QString TexteSocieteCachee() {
  return Fonctionnel::Droit(15)
             ? QStringLiteral(
                   "Vous ne pouvez consulter/créer ou modifier cette société car elle "
                   "ne fait pas partie de votre direction/service")
             : QStringLiteral("Vous ne pouvez pas consulter cette société");
}

// The rights play no part here. A private contact without an owner is nobody else's, but one owned
// by "Tous" counts as another's unless that is the user's name or matches his service.
bool PriveeDAutrui(const QString &proprietaire, const QString &categorie) {
  if (!egal(categorie, kPrives) || proprietaire.isEmpty()) return false;
  if (MemeNom(proprietaire, principale().Utilisateur)) return false;
  return !DuService(proprietaire, Parametres::Valeur(QStringLiteral("MonService")));
}

bool MailPersonnel(const QString &destinataire, const QString &retirePar, const QString &monEmail,
                   const QString &codeUtilisateur, const QString &utilisateur) {
  const auto meme = [&destinataire](const QString &a) {
    // An empty address or code must not match, or it would equal an empty recipient.
    return !a.isEmpty() && destinataire.compare(a, Qt::CaseInsensitive) == 0;
  };
  // Both halves are required: the recipient is the user, by address or code, and `retirePar` is
  // his name. Case is ignored but accents count, unlike in egal: "JEAN" equals "Jean", "Rene" does
  // not equal "René".
  return (meme(monEmail) || meme(codeUtilisateur)) && !utilisateur.isEmpty() &&
         retirePar.compare(utilisateur, Qt::CaseInsensitive) == 0;
}

}  // namespace Visibilite
