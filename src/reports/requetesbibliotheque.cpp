/*
 * Holds the saved queries as a list of text lines: decodes them from bytes, groups them for
 * display, changes them and writes them back. The line functions take lines and return lines
 * without touching a file, so a change means loading the list, applying the save or the deletion
 * to it, then writing the whole result. Only the last section reaches the disk or the base, and
 * one mode test there decides between the two storages. The positions in the tree index the very
 * list it was built from, so they no longer hold once that list has changed.
 */
#include "reports/requetesbibliotheque.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "common/chaines.h"
#include "common/encodage.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Reporting {

namespace {

const QString kCRLFBibliotheque = QStringLiteral("\r\n");

QString requetesBibliotheque_nom() {
  return QString::fromLatin1(kNomBibliotheque);
}

// Gives "" on success, else the error text. The folder is made first because QSaveFile does not
// create it.
QString requetesBibliotheque_ecrireFichier(const QString &chemin, const QByteArray &octets) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return f.errorString();
  // A short write counts as a failure. The reason is taken before the temporary file is dropped;
  // the target keeps its old content until commit.
  if (f.write(octets) != octets.size()) {
    const QString e = f.errorString();
    f.cancelWriting();
    return e;
  }
  if (!f.commit()) return f.errorString();
  return QString();
}

// The lines of a file of the program folder; none when it cannot be read.
QStringList requetesBibliotheque_lire(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return LireLignes(f.readAll());
}

}  // namespace

// --- lines and tree ------------------------------------------------------------------------

QStringList LireLignes(const QByteArray &octets) {
  QString t = Systeme::DecoderOctets(octets);
  // The pair goes first: were the lone CR replaced before it, "a\r\nb" would give "a", "" and "b",
  // and the extra empty line would shift every position after it.
  t.replace(kCRLFBibliotheque, QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Splitting an empty text gives one empty piece, which would count as a line.
  if (t.isEmpty()) return {};
  QStringList l = t.split(QLatin1Char('\n'));
  // "a\nb\n" splits into "a", "b" and ""; the last piece only marks the final line end.
  if (t.endsWith(QLatin1Char('\n'))) l.removeLast();
  return l;
}

// An empty list gives no bytes, which LireLignes reads back as an empty list.
QByteArray EcrireLignes(const QStringList &lignes) {
  QString t;
  for (const QString &l : lignes) t += l + kCRLFBibliotheque;
  return t.toUtf8();
}

QString TitreLigne(const QString &ligne) {
  const qsizetype p = ligne.indexOf(QLatin1Char(';'));
  return p < 0 ? ligne : ligne.left(p);
}

bool PorteTitre(const QString &ligne, const QString &titre) {
  // The added ";" stops "Ventes" from matching "Ventes 2024;...". A line without any ";" therefore
  // bears no title here, although TitreLigne gives one, and saves and deletions leave it alone.
  return ligne.startsWith(titre + QLatin1Char(';'));
}

QString GroupeLigne(const QString &ligne) {
  const QString bas = ligne.toLower();
  const qsizetype p = bas.indexOf(QLatin1String("from "));
  // The search runs on the lower-cased copy but the text is cut from the line itself:
  // "Liste;;SELECT Nom FROM Societes WHERE" leaves "Societes WHERE".
  const QString suite = p >= 0 ? ligne.mid(p + 5) : ligne.mid(4);
  QString groupe =
      TraitementChaines::NormaliserChaine(suite.left(20)).section(QLatin1Char(' '), 0, 0);
  // These two words outrank the table: "Suivi finance;;select * from CV" goes under Finance, not
  // CANDIDATS. A line holding both ends under Emails, the later test.
  if (bas.contains(QLatin1String("finance"))) groupe = QStringLiteral("Finance");
  if (bas.contains(QLatin1String("emails"))) groupe = QStringLiteral("Emails");
  // The group is a caption the user reads: the tables' words with their accents.
  if (groupe == QLatin1String("AO")) groupe = QStringLiteral("POSTES À POURVOIR");
  if (groupe == QLatin1String("SOCIETES")) groupe = QStringLiteral("SOCIÉTÉS");
  if (groupe == QLatin1String("EVENEMENTS")) groupe = QStringLiteral("ÉVÉNEMENTS");
  if (groupe == QLatin1String("CV")) groupe = QStringLiteral("CANDIDATS");
  return groupe;
}

QList<GroupeBibliotheque> ArbreBibliotheque(const QStringList &lignes) {
  QList<GroupeBibliotheque> groupes;
  for (int n = 0; n < lignes.size(); ++n) {
    const QString &l = lignes.at(n);
    // A blank line is skipped but still counted by n: a CV query, a blank line, a SOCIETES query
    // and another CV query give CANDIDATS {0, 3} and SOCIÉTÉS {2}.
    if (l.trimmed().isEmpty()) continue;
    const QString g = GroupeLigne(l);
    auto it = std::find_if(groupes.begin(), groupes.end(),
                           [&g](const GroupeBibliotheque &x) { return x.nom == g; });
    if (it == groupes.end()) {
      groupes.append({g, {}});
      // Appending may move the list's storage, so the iterator is taken again.
      it = groupes.end() - 1;
    }
    it->lignes << n;
  }
  return groupes;
}

// --- changes -------------------------------------------------------------------------------

QString RequeteSurUneLigne(const QString &requete) {
  QString r = requete;
  // The pair goes first so that a Windows line break becomes one blank, not two. A break left in
  // the text would cut the query into two lines at the next reading.
  r.replace(kCRLFBibliotheque, QStringLiteral(" "));
  r.replace(QLatin1Char('\r'), QLatin1Char(' '));
  r.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return r;
}

QString ChampRefuse(const SaisieRequete &s) {
  const struct {
    const QString *valeur;
    const char *nom;
  } champs[] = {{&s.titre, "l'intitulé"},
                {&s.libCond, "le libellé du paramètre"},
                {&s.requete, "la requête"},
                {&s.champRupture, "le champ de rupture"},
                {&s.table1, "la table 1"},
                {&s.table2, "la table 2"},
                {&s.champCond1, "la condition de la table 1"},
                {&s.champCond2, "la condition de la table 2"}};
  // The first faulty field in the table's order is the one named. AppliquerEnregistrement joins
  // the fields without this test, so it has to be asked beforehand.
  for (const auto &c : champs)
    if (c.valeur->contains(QLatin1Char(';')))
      return QStringLiteral("Le caractère « ; » ne peut pas être enregistré dans ") +
             QString::fromUtf8(c.nom) + QStringLiteral(" : retirez-le avant d'enregistrer.");
  return QString();
}

QStringList AppliquerEnregistrement(const QStringList &lignes, const SaisieRequete &s,
                                    bool *remplace) {
  const QString requete = RequeteSurUneLigne(s.requete);
  // The parameter label is written twice, as second and as ninth field.
  const QString complete =
      QStringList{s.titre,  s.libCond,    requete,      s.champRupture, s.table1,
                  s.table2, s.champCond1, s.champCond2, s.libCond}
          .join(QLatin1Char(';'));
  QStringList r;
  bool cree = false;
  for (const QString &l : lignes) {
    // There is no stop at the first match: two lines with this title both become the same new
    // line.
    if (PorteTitre(l, s.titre)) {
      r << complete;
      cree = true;
    } else {
      r << l;
    }
  }
  // A new title gets three fields only: "T", "MOIS" and "SELECT 1" give "T;MOIS;SELECT 1". The
  // break field, tables and conditions of `s` are not stored by this branch.
  if (!cree) r << QStringList{s.titre, s.libCond, requete}.join(QLatin1Char(';'));
  if (remplace) *remplace = cree;
  return r;
}

// An unknown title gives the list back unchanged; otherwise the lines after a removed one move up.
QStringList AppliquerSuppression(const QStringList &lignes, const QString &titre) {
  QStringList r;
  for (const QString &l : lignes)
    if (!PorteTitre(l, titre)) r << l;
  return r;
}

// --- lines the program mended ------------------------------------------------------------

QStringList LivreesAJour(const QStringList &lignes, const QStringList &livrees,
                         const QStringList &remplacees) {
  if (remplacees.isEmpty()) return lignes;
  const QSet<QString> anciennes(remplacees.cbegin(), remplacees.cend());
  QHash<QString, QString> parTitre;
  // When the shipped list repeats a title, its first line is kept.
  for (const QString &l : livrees)
    if (!parTitre.contains(TitreLigne(l))) parTitre.insert(TitreLigne(l), l);
  QStringList r = lignes;
  for (QString &l : r) {
    // The whole line is compared, so one character changed by the user is enough to keep it.
    if (!anciennes.contains(l)) continue;
    const auto it = parTitre.constFind(TitreLigne(l));
    if (it != parTitre.constEnd()) l = *it;
  }
  return r;
}

// --- where it lives ------------------------------------------------------------------------

bool BibliothequeEnBase() {
  return ModFicODBC::EstModeMySQL();
}

QString FichierBibliotheque() {
  if (BibliothequeEnBase())
    return QDir(Plateforme::DossierTemp()).filePath(requetesBibliotheque_nom());
  return QDir(principale().Chemin).filePath(QStringLiteral("PJ/") + requetesBibliotheque_nom());
}

QString FichierParDefaut() {
  return QDir(Plateforme::DossierPartage()).filePath(requetesBibliotheque_nom());
}

QString FichierRemplacees() {
  return QDir(Plateforme::DossierPartage())
      .filePath(QStringLiteral("listerequetes-remplacees.txt"));
}

// An empty list with ok true means there is no library yet; ok false means it could not be read.
// Callers must tell them apart: a save rewrites the whole list, so saving after a failed load
// would replace the library with almost nothing.
Chargement ChargerBibliotheque() {
  Chargement c;
  QString chemin;
  if (BibliothequeEnBase()) {
    // The library is a document of no company: the rule of the companies' documents lets it
    // through.
    QSqlQuery q = Sql::executerFiltre(
        QStringLiteral("SELECT COUNT(*) FROM Documents"),
        Filtre(QStringLiteral("NumSoc = ? AND NomDocument = ?"),
               {ModFicODBC::NumSocRequetes, requetesBibliotheque_nom()})
            .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Documents.NumSoc"))));
    if (!q.isActive() || !q.next()) {
      Systeme::LogError(QStringLiteral("InitListReq-PjBase"),
                        q.lastError().nativeErrorCode().toInt(), q.lastError().text());
      c.ok = false;
      c.erreur = QStringLiteral("Erreur de chargement de la liste de requêtes");
      return c;
    }
    // No row, or several, gives an empty library without an error.
    if (q.value(0).toLongLong() != 1) return c;
    chemin = Systeme::AfficherValeur(
        ModFicODBC::RecupFicSociete(ModFicODBC::NumSocRequetes, requetesBibliotheque_nom()));
    if (chemin.isEmpty()) {
      c.ok = false;
      c.erreur = QStringLiteral("Erreur de chargement de la liste de requêtes");
      return c;
    }
  } else {
    chemin = FichierBibliotheque();
    const QString defaut = FichierParDefaut();
    // Copied only when the base has no list of its own. A failed copy is logged, then the test
    // below returns an empty list.
    if (!QFile::exists(chemin) && QFile::exists(defaut)) {
      QDir().mkpath(QFileInfo(chemin).absolutePath());
      if (!QFile::copy(defaut, chemin))
        Systeme::LogError(
            QStringLiteral("InitListReq"), 0,
            QStringLiteral("Copie impossible de ") + defaut + QStringLiteral(" vers ") + chemin);
    }
    if (!QFile::exists(chemin)) return c;
  }
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    Systeme::LogError(QStringLiteral("InitListReq"), 0,
                      chemin + QStringLiteral(" : ") + f.errorString());
    c.ok = false;
    c.erreur = QStringLiteral("La liste des requêtes ne peut être lue : ") + f.errorString();
    return c;
  }
  c.lignes = LireLignes(f.readAll());
  // The shipped queries mended since a base got its copy reach it mended, its user's own
  // changes kept.
  c.lignes = LivreesAJour(c.lignes, requetesBibliotheque_lire(FichierParDefaut()),
                          requetesBibliotheque_lire(FichierRemplacees()));
  // The mended lines exist only in this result; the stored library gets them at the next
  // EcrireBibliotheque.
  return c;
}

bool EcrireBibliotheque(const QStringList &lignes, QString *erreur) {
  const QString chemin = FichierBibliotheque();
  const QString e = requetesBibliotheque_ecrireFichier(chemin, EcrireLignes(lignes));
  if (!e.isEmpty()) {
    Systeme::LogError(QStringLiteral("FormReporting.EcrireBibliotheque"), 0,
                      chemin + QStringLiteral(" : ") + e);
    if (erreur)
      *erreur = QStringLiteral("La liste des requêtes n'a pu être enregistrée (") + e +
                QStringLiteral(") : l'ancienne liste est conservée.");
    return false;
  }
  // The row is stored from the file just written, hence the order. In folder mode the first test
  // ends the condition and nothing is sent to the base. A negative answer is a failure.
  if (BibliothequeEnBase() && Systeme::AfficherValeur(ModFicODBC::AjoutFicODBC(
                                  ModFicODBC::NumSocRequetes, chemin, true)) < 0) {
    if (erreur)
      *erreur = QStringLiteral(
          "La liste des requêtes n'a pu être enregistrée dans la base : l'ancienne liste est "
          "conservée.");
    return false;
  }
  return true;
}

}  // namespace Reporting
