/*
 * Checks, runs, pages and exports report statements, and finds the companies behind a result. Work
 * is split in two steps: a preparation tests the export right, translates the statement and takes
 * the visibility context, then a reading step runs what was prepared with that context.
 * ControlerRequete and ExecuterRapport chain the two steps for a trial and for a full run. A
 * result carries either company numbers or a flag saying they must be looked up by name, which
 * SocietesDuResultat resolves on request and FiltreSocietes turns into a condition.
 */
#include "reports/requeteexecution.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include "common/chaines.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/exportcsv.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "reports/requetetraduction.h"

namespace Reporting {

const QString kMessageHabilitations =
    QStringLiteral("Vous n'avez pas les habilitations suffisantes pour effectuer cette opération");

namespace {

// The rows one run reads at most (the query layer's limit).
constexpr int kLignesLues = 100000;
// The companies handed to the company list at most (each a bound value).
constexpr int kSocietesMax = 20000;

// Takes the first name after the first "from", without its opening quote or bracket: "from
// [Societes]" gives Societes and "from Contacts,Societes" gives Contacts. The text is empty when
// nothing matches.
QString requeteExecution_premiereTable(const QString &sql) {
  static const QRegularExpression re(QStringLiteral("\\bfrom\\s+[`\"\\[]?([A-Za-z_][A-Za-z0-9_]*)"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(sql).captured(1);
}

int requeteExecution_colonne(const ModImpression::Tableau &t, const QString &nom) {
  for (int i = 0; i < t.colonnes.size(); ++i)
    if (t.colonnes.at(i).nom.compare(nom, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The column holding company numbers: NumSoc, or Num of a statement reading Societes first.
int requeteExecution_colonneNumeros(const ModImpression::Tableau &t, const QString &sql) {
  // NumSoc is preferred because it names a company whatever table is read. Num is the number of
  // the row itself, so it counts only when Societes is the first table: Num read from Contacts
  // gives -1.
  const int col = requeteExecution_colonne(t, QStringLiteral("NumSoc"));
  if (col >= 0) return col;
  if (requeteExecution_premiereTable(sql).compare(QLatin1String("Societes"), Qt::CaseInsensitive) ==
      0)
    return requeteExecution_colonne(t, QStringLiteral("Num"));
  return -1;
}

QString requeteExecution_nombreFr(qint64 n) {
  QLocale l(QLocale::French, QLocale::France);
  return l.toString(n);
}

}  // namespace

// The first word found decides, so a prompt holding both MOIS and CATEGORIE gives "1". The
// category is the second of the list, or empty when the list has fewer than two.
QString ParametreParDefaut(const QString &invite, const QStringList &categories,
                           const QDate &aujourdhui) {
  const QString cle = TraitementChaines::NormaliserChaine(invite);
  if (cle.contains(QLatin1String("MOIS"))) return QStringLiteral("1");
  if (cle.contains(QLatin1String("CATEGORIE"))) return categories.value(1);
  if (cle.contains(QLatin1String("DEPARTEMENT"))) return QStringLiteral("75");
  // The part after the day is kept: 15/03/2024 gives 03/2024.
  if (cle.contains(QLatin1String("PERIODE")))
    return aujourdhui.toString(QStringLiteral("dd/MM/yyyy")).mid(3, 7);
  if (cle.contains(QLatin1String("FONCTION"))) return QStringLiteral("PDG");
  return QString();
}

// Here each test overwrites the one before, so the last match wins, unlike ParametreParDefaut: a
// prompt with both MOIS and CATEGORIE gives the category.
QString ParametreParDefautExport(const QString &invite, const QStringList &categories) {
  const QString cle = TraitementChaines::NormaliserChaine(invite);
  QString v;
  if (cle.contains(QLatin1String("MOIS"))) v = QStringLiteral("1");
  if (cle.contains(QLatin1String("CATEGORIE"))) v = categories.value(1);
  if (cle.contains(QLatin1String("DEPARTEMENT"))) v = QStringLiteral("75");
  return v;
}

QStringList CategoriesSocietes() {
  QStringList l;
  // The categories of the companies the user may see: another service's stay unnamed.
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT DISTINCT Categorie FROM Societes"),
      Filtre(QStringLiteral("Categorie IS NOT NULL AND Categorie <> '' AND Categorie <> ?"),
             {QStringLiteral("CANDIDATS")})
          .et(Visibilite::Societes()),
      QStringLiteral("ORDER BY Categorie"));
  while (q.next()) l << q.value(0).toString();
  return l;
}

// A plain search in the upper-cased text. DELETE and REFERENTIEL are found even inside a longer
// word, so a value 'deleted' gets the statement refused. The other three count only when a space
// follows.
bool MotInterdit(const QString &requete) {
  const QString h = requete.toUpper();
  return h.contains(QLatin1String("DELETE")) || h.contains(QLatin1String("UPDATE ")) ||
         h.contains(QLatin1String("INSERT ")) || h.contains(QLatin1String("ALTER ")) ||
         h.contains(QLatin1String("REFERENTIEL"));
}

// The forbidden words are tested before the right, so their message comes first even for a user
// without the export right. The trial statement and its context are filled only when the control
// is ok; a caller must test that before using them.
PreparationControle PreparerControle(const QString &requete, const QDate &aujourdhui) {
  PreparationControle p;
  Controle &c = p.controle;
  if (MotInterdit(requete)) {
    c.message = QStringLiteral("Requête non autorisée");
    return p;
  }
  if (!Fonctionnel::Droit(kDroitExport)) {
    c.message = kMessageHabilitations;
    return p;
  }
  // Translated in trial mode with an empty parameter: the check concerns the statement's form and
  // needs no value from the user.
  const Traduction t = TraduireRequete(requete, QString(), true, aujourdhui);
  if (!t.ok) {
    // A refusal ("Requête non autorisée : …", the translation's or the reader's of tokens) is
    // no syntax error: said alone.
    c.message = t.erreur.startsWith(u"Requête non autorisée")
                    ? t.erreur
                    : QStringLiteral("Erreur de syntaxe dans la requête : ") + t.erreur;
    return p;
  }
  c.ok = true;
  p.essai = t.requete;
  p.contexte = Sql::ContexteRequeteUtilisateur();
  return p;
}

// Hands the translated statement to the query layer, which reports the errors that translation let
// through. The engine's wording goes through MessageMoteur, while a refusal is shown as it is.
Controle EssayerRequete(const Filtre &essai, const Sql::ContexteRequete &contexte) {
  Controle c;
  const Sql::ResultatLecture r = Sql::lireRequeteUtilisateur(essai, contexte, 1);
  if (!r.ok) {
    // A refusal is no syntax error: said alone.
    c.message = r.refusee ? r.erreur
                          : QStringLiteral("Erreur de syntaxe dans la requête : ") +
                                MessageMoteur(r.erreur);
    return c;
  }
  c.ok = true;
  return c;
}

Controle ControlerRequete(const QString &requete, const QDate &aujourdhui) {
  const PreparationControle p = PreparerControle(requete, aujourdhui);
  if (!p.controle.ok) return p.controle;
  return EssayerRequete(p.essai, p.contexte);
}

// Rounds up, and an empty result still has one page, which keeps the range used by PageRapport
// valid. With pages of 50 lines, 50 lines would give 1 page and 51 would give 2.
int ResultatRapport::pages() const {
  const int n = int(tableau.lignes.size());
  return n == 0 ? 1 : (n + kLignesParPage - 1) / kLignesParPage;
}

// On failure ok stays false and echec is a complete result that can be returned to the caller in
// place of a report. Its refuse flag is set for a missing right alone, not for a failed
// translation.
PreparationRapport PreparerRapport(const QString &requete, const QString &parametre, bool essai) {
  PreparationRapport p;
  ResultatRapport &r = p.echec;
  if (!Fonctionnel::Droit(kDroitExport)) {
    r.refuse = true;
    r.erreur = kMessageHabilitations;
    return p;
  }
  const Traduction t = TraduireRequete(requete, parametre, essai);
  if (!t.ok) {
    r.erreur = t.erreur;
    // Stored in the table as well, because PageRapport takes its error from there.
    r.tableau.erreur = t.erreur;
    return p;
  }
  // The statement reads only the rows the user may see, whatever its form
  // (Sql::lireRequeteUtilisateur).
  p.requete = t.requete;
  p.contexte = Sql::ContexteRequeteUtilisateur();
  p.ok = true;
  return p;
}

// Expects a statement and context from PreparerRapport. After an error it returns at once, so the
// company numbers, the truncation flag and the statement text keep their defaults.
ResultatRapport LireRapport(const Filtre &f, const Sql::ContexteRequete &contexte) {
  ResultatRapport r;
  r.tableau = ModImpression::LireRequeteUtilisateur(f, contexte);
  if (!r.tableau.erreur.isEmpty()) {
    r.erreur = r.tableau.refusee
                   ? r.tableau.erreur
                   : QStringLiteral("Erreur dans la requête : ") + MessageMoteur(r.tableau.erreur);
    r.tableau.erreur = r.erreur;
    return r;
  }
  // Reaching the limit counts as truncated, so a result of exactly 100000 lines is announced as
  // limited too.
  r.tronque = r.tableau.lignes.size() >= kLignesLues;
  // Kept for SocietesDuResultat, which may need the statement after the run to tell which table
  // was read first.
  r.sql = f.sql();
  // Numbers are read at once; names cost a look-up each, made when the list is asked for.
  if (requeteExecution_colonneNumeros(r.tableau, r.sql) >= 0)
    r.numSoc = NumerosSocietes(r.tableau, r.sql);
  else
    r.parNoms = !r.tableau.lignes.isEmpty() &&
                requeteExecution_colonne(r.tableau, QStringLiteral("RaisonSociale")) >= 0;
  return r;
}

Systeme::AvisValeur<QString> ExporterRapport(const QString &requete, const QString &parametre,
                                             const QString &titre, bool essai) {
  // The same preparation as the screen's run: its right, its translation, its restriction.
  const PreparationRapport p = PreparerRapport(requete, parametre, essai);
  // A failed preparation exports nothing: the returned value is empty and the notice carries the
  // reason.
  if (!p.ok) return {QString(), Systeme::Avis::Echec(p.echec.erreur)};
  return Fonctionnel::ExporterCSVRequeteUtilisateur(p.requete, titre);
}

// A failure comes back in the same type as a report, so the caller looks at its error rather than
// at a separate status.
ResultatRapport ExecuterRapport(const QString &requete, const QString &parametre) {
  const PreparationRapport p = PreparerRapport(requete, parametre);
  if (!p.ok) return p.echec;
  return LireRapport(p.requete, p.contexte);
}

QString PageRapport(const QString &titre, const ResultatRapport &r, int page) {
  // The user's title is text: escaped, its apostrophes too (the print service reads some
  // words of its titles as orders).
  QString t = titre.toHtmlEscaped();
  // toHtmlEscaped leaves apostrophes alone. They are replaced after it, since the ampersand of the
  // entity would otherwise be escaped in its turn.
  t.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
  t = QStringLiteral("Reporting. ") + t;
  ModImpression::Tableau morceau;
  morceau.colonnes = r.tableau.colonnes;
  morceau.erreur = r.tableau.erreur;
  const qsizetype total = r.tableau.lignes.size();
  // Pages count from 0, and a number out of range is brought to the nearest page: with three
  // pages, -1 gives 0 and 7 gives 2.
  const int p = std::clamp(page, 0, r.pages() - 1);
  const qsizetype debut = qsizetype(p) * kLignesParPage;
  morceau.lignes = r.tableau.lignes.mid(debut, kLignesParPage);
  // The upper bound uses the lines really taken, so a short last page is right. With pages of 50
  // and 120 lines, page 1 would show 51 to 100 and page 2 would show 101 to 120.
  if (r.pages() > 1)
    t += QStringLiteral(" &ndash; lignes %1 à %2 sur %3")
             .arg(requeteExecution_nombreFr(debut + 1),
                  requeteExecution_nombreFr(debut + morceau.lignes.size()),
                  requeteExecution_nombreFr(total));
  if (r.tronque)
    t += QStringLiteral(" (limité aux %1 premières lignes)").arg(requeteExecution_nombreFr(total));
  return ModImpression::PageRequete(t, morceau);
}

// Gives each company once, in the order the report first shows it. A number column settles the
// matter, even if it yields nothing; names are used only when there is none.
QList<qint64> NumerosSocietes(const ModImpression::Tableau &t, const QString &sql) {
  QList<qint64> numeros;
  QSet<qint64> vus;
  const auto ajouter = [&](qint64 n) {
    // Zero and negative values are dropped: they stand for no company.
    if (n > 0 && !vus.contains(n)) {
      vus.insert(n);
      numeros << n;
    }
  };
  int col = requeteExecution_colonneNumeros(t, sql);
  if (col >= 0) {
    for (const QVariantList &l : t.lignes) {
      bool ok = false;
      const qint64 n = l.value(col).toLongLong(&ok);
      if (ok) ajouter(n);
    }
    return numeros;
  }
  col = requeteExecution_colonne(t, QStringLiteral("RaisonSociale"));
  if (col < 0) return numeros;
  QStringList noms;
  QSet<QString> nomsVus;
  for (const QVariantList &l : t.lignes) {
    const QString n = l.value(col).toString();
    if (!n.isEmpty() && !nomsVus.contains(n)) {
      nomsVus.insert(n);
      noms << n;
    }
  }
  // Names looked up by bound values, a few hundred at a time, among the companies the user may
  // see: another service's namesake is not handed to the list.
  QHash<QString, qint64> parNom;
  // Each name is one bound value, so lots keep the statement's size bounded: 1200 distinct names
  // make three queries of 500, 500 and 200.
  constexpr int kParLot = 500;
  const Filtre vues = Visibilite::Societes();
  for (qsizetype d = 0; d < noms.size(); d += kParLot) {
    const QStringList lot = noms.mid(d, kParLot);
    QVariantList valeurs;
    for (const QString &n : lot) valeurs << n;
    QStringList marques(lot.size(), QStringLiteral("?"));
    QSqlQuery q = Sql::executerFiltre(QStringLiteral("SELECT Num, RaisonSociale FROM Societes"),
                                      Filtre(QStringLiteral("RaisonSociale IN (") +
                                                 marques.join(QLatin1Char(',')) + QLatin1Char(')'),
                                             valeurs)
                                          .et(vues),
                                      QStringLiteral("ORDER BY Num"));
    while (q.next()) {
      const QString nom = q.value(1).toString();
      // Rows arrive by rising Num and a name already present is not replaced, so among namesakes
      // in a lot the lowest number is kept.
      if (!parNom.contains(nom)) parNom.insert(nom, q.value(0).toLongLong());
      // A base whose comparison ignores case may return another spelling than the one asked for.
      // The lower-case key lets the report's name still find its company, after the exact spelling
      // has been tried.
      if (!parNom.contains(nom.toLower())) parNom.insert(nom.toLower(), q.value(0).toLongLong());
    }
  }
  for (const QString &n : noms) {
    if (parNom.contains(n))
      ajouter(parNom.value(n));
    else if (parNom.contains(n.toLower()))
      ajouter(parNom.value(n.toLower()));
  }
  return numeros;
}

// The look-up by name runs its queries at each call, as the result is not changed. A caller that
// needs the list twice should keep it.
QList<qint64> SocietesDuResultat(const ResultatRapport &r) {
  if (!r.parNoms) return r.numSoc;
  return NumerosSocietes(r.tableau, r.sql);
}

// An empty list gives a default Filtre rather than an empty IN (). The caller must therefore
// handle "no company" before using it as a restriction.
Filtre FiltreSocietes(const QList<qint64> &numeros) {
  if (numeros.isEmpty()) return Filtre();
  QList<qint64> l = numeros;
  if (l.size() > kSocietesMax) {
    // Logged before the cut, while the list still has its full size to report. The cut then keeps
    // the first companies in the order given.
    Systeme::LogError(QStringLiteral("FormReporting.AfficherSocietes"), 0,
                      QStringLiteral("Liste limitée aux %1 premières sociétés sur %2")
                          .arg(kSocietesMax)
                          .arg(l.size()));
    l = l.mid(0, kSocietesMax);
  }
  QVariantList valeurs;
  valeurs.reserve(l.size());
  for (qint64 n : l) valeurs << n;
  QStringList marques(l.size(), QStringLiteral("?"));
  return Filtre(
      QStringLiteral("Societes.Num IN (") + marques.join(QLatin1Char(',')) + QLatin1Char(')'),
      valeurs);
}

// Returns 0 when the name is empty or matches no company the user may see. Among namesakes the
// lowest number is taken.
qint64 SocieteParNom(const QString &nom) {
  if (nom.isEmpty()) return 0;
  // A company the user may see: another service's namesake opens no card.
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT Num FROM Societes"),
      Filtre(QStringLiteral("RaisonSociale = ?"), {nom}).et(Visibilite::Societes()),
      QStringLiteral("ORDER BY Num") + Sql::limite(1));
  return q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace Reporting
