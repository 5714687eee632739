#include "data/visibilite.h"

#include <QSet>
#include <QSqlQuery>

#include "common/principale.h"
#include "data/collation.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"

namespace Visibilite {

namespace {

const QString kTous = QStringLiteral("Tous");
const QString kPrives = QStringLiteral("Contacts PRIVES");
const QString kCandidats = QStringLiteral("CANDIDATS");

QString colonneDe(const QString &table, const char *colonne) {
  const QString c = QString::fromLatin1(colonne);
  return table.isEmpty() ? c : table + QLatin1Char('.') + c;
}

// A text compared as the base compares it.
bool egal(const QString &a, const QString &b) {
  return Collation::comparer(a, b) == 0;
}

// `colonne` compared character for character with a bound value.
QString exact(const QString &colonne) {
  return Sql::binaire(colonne) + QStringLiteral(" = ?");
}

// "EXISTS a row of `table` numbered `colonne` that `condition` (on alias `alias`) lets through",
// or no record at all.
Filtre parNumero(const QString &colonne, const QString &table, const QString &alias,
                 const Filtre &condition) {
  if (condition.estVide()) return Filtre();
  return Filtre(QStringLiteral("(%1 IS NULL OR %1 <= 0 OR EXISTS (SELECT 1 FROM %2 %3 WHERE "
                               "%3.Num = %1 AND %4))")
                    .arg(colonne, table, alias, condition.sql()),
                condition.valeurs());
}

}  // namespace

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
  const QString service = Parametres::Valeur(QStringLiteral("MonService"));
  QStringList vus;
  if (!service.isEmpty() && (d.societes || d.candidats || d.offres)) {
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT DISTINCT Utilisateur FROM Utilisateurs ORDER BY Utilisateur"));
    while (q.next()) {
      const QString nom = q.value(0).toString();
      bool ok = true;
      // A user whose service cannot be read is not seen.
      if (!nom.isEmpty() && Fonctionnel::PeutVoir(nom, &ok) && ok) vus << nom;
    }
  }
  return avec(principale().Utilisateur, service, d, vus);
}

bool Regle::societesLibres() const {
  return !m_societes && !m_candidats && (m_autrui || m_service.isEmpty());
}

bool Regle::candidatsLibres() const {
  return !m_candidats;
}

bool Regle::offresLibres() const {
  return !m_offres && m_autrui;
}

// --- one record --------------------------------------------------------------------------------

bool Regle::estSien(const QString &o) const {
  return egal(o, QString()) || o == kTous || o == m_utilisateur ||
         (!m_service.isEmpty() && o.startsWith(m_service));
}

bool Regle::estVu(const QString &o) const {
  if (estSien(o)) return true;
  for (const QString &u : m_vus)
    if (egal(o, u)) return true;
  return false;
}

bool Regle::societe(const QString &proprietaire, const QString &categorie) const {
  if (!m_autrui && !m_service.isEmpty() && !estSien(proprietaire)) return false;
  const bool candidat = egal(categorie, kCandidats);
  if ((m_societes || (m_candidats && candidat)) && !estVu(proprietaire)) return false;
  // The private contacts of the service's users are theirs alone.
  if (m_societes && egal(categorie, kPrives) && proprietaire != m_utilisateur &&
      !proprietaire.startsWith(m_service))
    return false;
  return true;
}

bool Regle::candidat(const QString &proprietaire) const {
  return !m_candidats || estVu(proprietaire);
}

bool Regle::offre(const QString &proprietaire) const {
  if (!m_autrui && !estSien(proprietaire)) return false;
  return !m_offres || estVu(proprietaire);
}

// --- conditions ----------------------------------------------------------------------------------

Filtre Regle::sien(const QString &c) const {
  QString sql = QStringLiteral("(%1 IS NULL OR %1 = '' OR %2 OR %2").arg(c, exact(c));
  QVariantList v{kTous, m_utilisateur};
  if (!m_service.isEmpty()) {
    // The first characters, as many as the service has, are the service.
    sql += QStringLiteral(" OR ") +
           exact(QStringLiteral("SUBSTR(%1, 1, %2)").arg(c).arg(m_service.toUcs4().size()));
    v << m_service;
  }
  return Filtre(sql + QLatin1Char(')'), v);
}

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
  const QString o = colonneDe(table, "Proprietaire");
  const QString cat = colonneDe(table, "Categorie");
  Filtre f;
  if (!m_autrui && !m_service.isEmpty()) f = sien(o);
  if (m_societes) {
    f = f.et(vu(o));
    QVariantList v{kPrives, m_utilisateur, m_service};
    f = f.et(Filtre(
        QStringLiteral("(%1 IS NULL OR %1 <> ? OR %2 OR %3)")
            .arg(cat, exact(o),
                 exact(QStringLiteral("SUBSTR(%1, 1, %2)").arg(o).arg(m_service.toUcs4().size()))),
        v));
  } else if (m_candidats) {
    // A candidate's own company is owned as its candidate is.
    const Filtre c = vu(o);
    QVariantList v{kCandidats};
    v += c.valeurs();
    f = f.et(Filtre(QStringLiteral("(%1 IS NULL OR %1 <> ? OR %2)").arg(cat, c.sql()), v));
  }
  return f;
}

Filtre Regle::candidats(const QString &table) const {
  if (candidatsLibres()) return Filtre();
  return vu(colonneDe(table, "Utilisateur"));
}

Filtre Regle::offres(const QString &table) const {
  if (offresLibres()) return Filtre();
  const QString o = colonneDe(table, "Utilisateur");
  Filtre f;
  if (!m_autrui) f = sien(o);
  if (m_offres) f = f.et(vu(o));
  return f;
}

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

bool SocieteVisible(qint64 numSoc) {
  const Regle r = Regle::courante();
  if (r.societesLibres()) return true;
  QSqlQuery q = Sql::executer(
      QStringLiteral("SELECT Proprietaire, Categorie FROM Societes WHERE Num = ?"), {numSoc});
  if (!q.isActive()) return false;
  return !q.next() || r.societe(q.value(0).toString(), q.value(1).toString());
}

bool CandidatVisible(qint64 numCV) {
  const Regle r = Regle::courante();
  if (r.candidatsLibres()) return true;
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT Utilisateur FROM CV WHERE Num = ?"), {numCV});
  if (!q.isActive()) return false;
  return !q.next() || r.candidat(q.value(0).toString());
}

bool OffreVisible(qint64 numAO) {
  const Regle r = Regle::courante();
  if (r.offresLibres()) return true;
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT Utilisateur FROM AO WHERE Num = ?"), {numAO});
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

namespace {

// The names a statement holds outside its quoted texts ('...'), in capitals: in comments and
// in double or back quotes too (a name there is a name to some engine). `echappement`: a
// backslash in a text takes the next character with it (MariaDB), or not (SQLite).
void nomsRequete(const QString &sql, bool echappement, QSet<QString> *noms) {
  enum class Etat { Normal, Texte, Guillemets, Ligne, Bloc } etat = Etat::Normal;
  QChar fermeture;
  QString nom;
  const auto finNom = [&] {
    if (!nom.isEmpty()) noms->insert(nom.toUpper());
    nom.clear();
  };
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql.at(i);
    const QChar suivant = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
    if (etat == Etat::Texte) {
      if (echappement && c == u'\\')
        ++i;
      else if (c == u'\'')
        etat = Etat::Normal;  // a doubled quote opens the text again at once
      continue;
    }
    if (c.isLetterOrNumber() || c == u'_') {
      nom += c;
      continue;
    }
    finNom();
    switch (etat) {
      case Etat::Normal:
        if (c == u'\'') {
          etat = Etat::Texte;
        } else if (c == u'"' || c == u'`') {
          etat = Etat::Guillemets;
          fermeture = c;
        } else if (c == u'#' || (c == u'-' && suivant == u'-')) {
          etat = Etat::Ligne;
        } else if (c == u'/' && suivant == u'*') {
          etat = Etat::Bloc;
          ++i;
        }
        break;
      case Etat::Guillemets:
        if (c == fermeture) etat = Etat::Normal;
        break;
      case Etat::Ligne:
        if (c == u'\n' || c == u'\r') etat = Etat::Normal;
        break;
      case Etat::Bloc:
        if (c == u'*' && suivant == u'/') {
          etat = Etat::Normal;
          ++i;
        }
        break;
      case Etat::Texte:
        break;
    }
  }
  finNom();
}

}  // namespace

QString RefusRequeteUtilisateur(const QString &sql, const Regle &regle) {
  if (regle.libre()) return QString();
  QSet<QString> noms;
  nomsRequete(sql, true, &noms);
  nomsRequete(sql, false, &noms);
  const auto nomme = [&noms](const QString &table) { return noms.contains(table.toUpper()); };
  bool refus =
      (!regle.candidatsLibres() &&
       (nomme(QStringLiteral("CV")) || nomme(QStringLiteral("CVAO")))) ||
      (!regle.offresLibres() && (nomme(QStringLiteral("AO")) || nomme(QStringLiteral("CVAO"))));
  if (!regle.societesLibres())
    for (const Schema::Table &t : Schema::tables())
      if (t.nom != QLatin1String("Societes") && nomme(t.nom))
        for (const Schema::Colonne &c : t.colonnes)
          if (c.nom == QLatin1String("NumSoc")) refus = true;
  return refus ? Fonctionnel::TexteSansDroits() : QString();
}

QString RefusRequeteUtilisateur(const QString &sql) {
  return RefusRequeteUtilisateur(sql, Regle::courante());
}

bool PriveeDAutrui(const QString &proprietaire, const QString &categorie) {
  if (categorie != kPrives || proprietaire.isEmpty()) return false;
  if (proprietaire.compare(principale().Utilisateur, Qt::CaseInsensitive) == 0) return false;
  const QString service = Parametres::Valeur(QStringLiteral("MonService"));
  return service.isEmpty() || !proprietaire.startsWith(service);
}

bool MailPersonnel(const QString &destinataire, const QString &retirePar, const QString &monEmail,
                   const QString &codeUtilisateur, const QString &utilisateur) {
  const auto meme = [&destinataire](const QString &a) {
    return !a.isEmpty() && destinataire.compare(a, Qt::CaseInsensitive) == 0;
  };
  return (meme(monEmail) || meme(codeUtilisateur)) && !utilisateur.isEmpty() &&
         retirePar.compare(utilisateur, Qt::CaseInsensitive) == 0;
}

}  // namespace Visibilite
