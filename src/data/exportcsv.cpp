/*
 * Turns the result of an SQL query into a semicolon-separated file in the temporary folder and
 * hands it to the user. The ExporterCSV functions check right 5, run the query, then give a shared
 * writer the column names and a callback that yields one row per call. The writer passes values
 * through ValeurCSV, ChampCSV and SansFormule, and goes on to open the file only if reading and
 * writing both succeeded. When no program opens it, the user is offered a copy elsewhere. Failures
 * before that point return an empty path with a notice; a failed copy still returns the temporary
 * file's path.
 */
#include "data/exportcsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/telephone.h"
#include "data/droits.h"
#include "data/liensfenetre.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Fonctionnel {

namespace {

const QString kLieuExportCsv = QStringLiteral("Fonctionnel.ExporterCSV");

// Midnight counts as "no time given": 5 March 2024 at 00:00:00 gives "05/03/2024", at 14:30 it
// gives "05/03/2024 14:30:00". A real midnight therefore looks like a bare date in the file.
QString texteDate(const QDateTime &d) {
  const QString jour = d.date().toString(QStringLiteral("dd/MM/yyyy"));
  if (d.time() == QTime(0, 0)) return jour;
  return jour + QLatin1Char(' ') + d.time().toString(QStringLiteral("HH:mm:ss"));
}

// Goes by the stored type, not the content: digits held in a string answer false, and so do
// booleans. ValeurCSV hands the answer to ChampCSV, where true lets a value such as -5 skip the
// formula guard.
bool estNombre(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

// A value's plain text form under the French settings.
QString texteValeur(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      return texteDate(v.toDateTime());
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
      return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: {
      // The French locale gives the decimal comma, and the option drops the thousands separator it
      // would otherwise add: 1234567.5 becomes "1234567,5". Fifteen significant digits hide binary
      // rounding, so 0.1 + 0.2 comes out as "0,3".
      QLocale l = Horloge::localeFr();
      l.setNumberOptions(QLocale::OmitGroupSeparator);
      return l.toString(v.toDouble(), 'g', 15);
    }
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
      return QString();  // a blob has no text form
    default:
      break;
  }
  const QString s = v.toString();
  // Dates of the local base are stored as text.
  static const QRegularExpression date(
      QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
  // The pattern is anchored at both ends, so a date inside a longer text is left alone.
  // "2024-03-05" becomes "05/03/2024"; a string that has the right shape but does not parse as a
  // date falls through and keeps its own text.
  if (date.match(s).hasMatch()) {
    const QDateTime d = Sql::lireDateHeure(s);
    if (d.isValid()) return texteDate(d);
  }
  return s;
}

}  // namespace

// Looks the name up in a fixed table first and splits it into words only when it is not there. The
// header row of the export does not come from here: ecrireEtOuvrir writes the query's own column
// names.
QString EnteteColonne(const QString &nom) {
  // Column names are code names run together; the reader gets words, with their accents
  // for the columns the program's own reports use.
  static const QHash<QString, QString> legendes = [] {
    const char *const paires[][2] = {
        {"raisonsociale", "Raison sociale"},
        {"cp", "Code postal"},
        {"codepostal", "Code postal"},
        {"nomcontact", "Contact"},
        {"email", "E-mail"},
        {"telephone", "Téléphone"},
        {"siteweb", "Site web"},
        {"categorie", "Catégorie"},
        {"proprietaire", "Propriétaire"},
        {"nbactions", "Nombre d'actions"},
        {"adresse1", "Adresse"},
        {"adresse2", "Complément d'adresse"},
        {"detail", "Détail"},
        {"dateevenement", "Date de l'évènement"},
        {"datecreation", "Date de création"},
        {"datecreationevt", "Date de création"},
        {"dateintegration", "Date d'intégration"},
        {"societe", "Société"},
        {"statutcv", "Statut"},
        {"prenom", "Prénom"},
        {"region", "Région"},
        {"activite", "Activité"},
        {"numero", "Numéro"},
        {"intitule", "Intitulé"},
        {"reference", "Référence"},
        {"etat", "État"},
        {"duree", "Durée"},
        {"totalht", "Total HT"},
        {"totalttc", "Total TTC"},
        {"remarques", "Remarques"},
        {"nomexpediteur", "Nom de l'expéditeur"},
        {"emailexpediteur", "E-mail de l'expéditeur"},
        {"nomdestinataire", "Destinataire"},
        {"emaildestinataire", "E-mail du destinataire"},
        {"dateheure", "Date"},
        {"typedocument", "Type de document"},
        {"montantregle", "Montant réglé"},
        {"datereglement", "Date de règlement"},
        {"datecampagne", "Date de la campagne"},
        {"typemodele", "Type de modèle"},
        {"modele", "Modèle"},
        {"nbdestinataires", "Destinataires"},
        {"nbrealise", "Réalisés"},
        {"referenceao", "Référence"},
        {"etatao", "État"},
        {"typecontrat", "Type de contrat"},
        {"datedebut", "Date de début"},
        {"datefin", "Date de fin"},
        {"dtmaj", "Mise à jour"},
        {"cpays", "Code pays"},
        {"nationalite", "Nationalité"},
        {"mobilite", "Mobilité"},
        {"disponibilite", "Disponibilité"},
        {"pretentions", "Prétentions"},
        {"nbexp", "Années d'expérience"},
        {"niveaubac", "Niveau (bac +)"},
        {"datemodification", "Date de modification"},
        {"telcontact", "Téléphone du contact"},
        {"num", "Numéro"},
        {"numsoc", "Numéro de la société"},
        {"numcontact", "Numéro du contact"},
        {"numcv", "Numéro du candidat"},
        {"numao", "Numéro de l'offre"},
        {"maisonmere", "Maison mère"},
        {"ca", "Chiffre d'affaires"},
        {"datenaissance", "Date de naissance"},
        {"lieunaissance", "Lieu de naissance"},
        {"nbenfants", "Nombre d'enfants"},
    };
    // Built once, on the first call, then shared. Keys must be written in lower case, since the
    // lookup uses the lowered name; a key with a capital would never be found.
    QHash<QString, QString> h;
    for (const auto &p : paires) h.insert(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return h;
  }();
  const QString bas = nom.trimmed().toLower();
  // Tested before the table and the splitting, so a name containing "rupture" in whatever case
  // gets an empty caption.
  if (bas.contains(QLatin1String("rupture"))) return {};
  if (const auto it = legendes.constFind(bas); it != legendes.constEnd()) return *it;
  // Words: a capital after a small letter starts one, as do a run of capitals before a
  // small letter, a digit after a letter, and blanks or underscores.
  QStringList mots;
  QString mot;
  const QString source = nom.trimmed();
  // Each pass either closes the word in progress or extends it, and empty words are never stored,
  // which the m.at(0) below relies on. "NbJoursTVA" is cut before J and before T, then recased to
  // "Nb jours TVA".
  for (qsizetype i = 0; i < source.size(); ++i) {
    const QChar c = source.at(i);
    if (c == u'_' || c.isSpace()) {
      if (!mot.isEmpty()) mots << mot;
      mot.clear();
      continue;
    }
    if (!mot.isEmpty()) {
      const QChar prec = mot.back();
      // Looking one character ahead lets a run of capitals give its last letter to the next word:
      // "TVAClient" splits into "TVA" and "Client", while a final "TVA" stays whole.
      const bool suivantMinuscule = i + 1 < source.size() && source.at(i + 1).isLower();
      if ((c.isUpper() && prec.isLower()) || (c.isUpper() && prec.isUpper() && suivantMinuscule) ||
          (c.isDigit() && prec.isLetter())) {
        mots << mot;
        mot.clear();
      }
    }
    mot += c;
  }
  if (!mot.isEmpty()) mots << mot;
  for (qsizetype i = 0; i < mots.size(); ++i) {
    QString &m = mots[i];
    // Two to four characters, all capitals and starting with a letter, are taken for an acronym
    // and keep their case. Other words are lowered, and the first word then gets its capital back.
    const bool sigle = m.size() <= 4 && m.size() > 1 && m == m.toUpper() && m.at(0).isLetter();
    if (!sigle) m = m.toLower();
    if (i == 0) m[0] = m.at(0).toUpper();
  }
  return mots.join(QLatin1Char(' '));
}

// Spreadsheets run a cell starting with one of these characters as a formula; the leading
// apostrophe makes it text. "=A1" becomes "'=A1" and "-3+2" becomes "'-3+2", but "-12,5" matches
// the plain number pattern and stays usable as a number.
QString SansFormule(const QString &texte, bool nombre) {
  static const QRegularExpression nombreSimple(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
  if (nombre || texte.isEmpty() || !QStringView(u"=+-@\t\r").contains(texte.front()) ||
      nombreSimple.match(texte).hasMatch())
    return texte;
  return QLatin1Char('\'') + texte;
}

QString ChampCSV(const QString &texte, bool nombre) {
  // The guard comes before the quoting because it looks at the first character, which would be a
  // quote afterwards. "=A1;B" thus ends as "'=A1;B" inside its quotes.
  QString t = SansFormule(texte, nombre);
  if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) ||
      t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'))) {
    // Inner quotes are doubled before the outer pair is added, otherwise that pair would be
    // doubled too.
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    t = QLatin1Char('"') + t + QLatin1Char('"');
  }
  return t;
}

// A null gives an empty field, so the columns after it keep their place. Columns are recognised as
// telephone or fax numbers by their name alone, and their text is normalised for export before the
// usual quoting.
QString ValeurCSV(const QVariant &valeur, const QString &colonne) {
  if (!valeur.isValid() || valeur.isNull()) return QString();
  const QString nom = colonne.toLower();
  if (nom.contains(QLatin1String("phone")) || nom.contains(QLatin1String("fax")))
    return ChampCSV(
        ModTelephone::NormaliserTelephone(texteValeur(valeur), ModTelephone::Export, QString()));
  return ChampCSV(texteValeur(valeur), estNombre(valeur));
}

QString LibelleTable(const QString &table) {
  static const QHash<QString, QString> libelles = [] {
    const char *const paires[][2] = {
        {"societes", "Sociétés"},           {"contacts", "Contacts"}, {"evenements", "Événements"},
        {"finance", "Éléments financiers"}, {"messages", "Messages"}, {"campagnes", "Campagnes"},
        {"utilisateurs", "Utilisateurs"},   {"ao", "Offres"},         {"cv", "Candidats"},
        {"cvao", "Candidats des offres"},
    };
    QHash<QString, QString> h;
    for (const auto &p : paires) h.insert(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
    return h;
  }();
  // An unknown table comes back exactly as it was passed, case and blanks included. NomExport
  // compares the result with its input to notice this.
  return libelles.value(table.trimmed().toLower(), table);
}

QString NomExport(const QString &requete) {
  static const QRegularExpression depuis(QStringLiteral("\\bfrom\\s+[`\"\\[]?(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
  // The match stops at the first FROM in the text, so a subquery placed in the select list decides
  // the name. Without a match the capture is empty and the generic name is used. "SELECT * FROM
  // `Societes`" gives "Sociétés.csv".
  const QString table = depuis.match(requete).captured(1);
  const QString libelle = table.isEmpty() ? QString() : LibelleTable(table);
  // A table the program does not name keeps the generic name: no base name reaches the user.
  if (libelle.isEmpty() || libelle == table) return QStringLiteral("Export.csv");
  return libelle + QStringLiteral(".csv");
}

// Tries to open the file, then to save a copy where the user chooses, and finally just says where
// the file lies. The returned path is the copy's only when the copy succeeded; otherwise it is
// still `chemin`.
Systeme::AvisValeur<QString> OuvrirOuEnregistrer(const QString &chemin, const QString &nom) {
  if (LiensFenetre::OuvrirFichier(chemin)) {
    LiensFenetre::AfficherInfo(QStringLiteral("Export ouvert : ") +
                               QDir::toNativeSeparators(chemin));
    return {chemin, {}};
  }
  // No program took the file: the user keeps it where he chooses, and is told where it is.
  Systeme::LogError(kLieuExportCsv, 0, QStringLiteral("Ouverture impossible : ") + chemin);
  QString propose = nom.trimmed().isEmpty() ? QFileInfo(chemin).fileName()
                                            : Plateforme::NettoyerNomFichier(nom.trimmed());
  // The test ignores case, so "Liste.CSV" does not become "Liste.CSV.csv".
  if (!propose.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
    propose += QStringLiteral(".csv");
  const QString choisi = LiensFenetre::EnregistrerSous(propose);
  // An empty choice, or the very file just written, skips the copy and falls to the last message,
  // which gives the present location; a file is never copied onto itself.
  if (!choisi.isEmpty() && QFileInfo(choisi) != QFileInfo(chemin)) {
    // A copy that fails leaves a file of that name as it was.
    if (Systeme::CopierGrosFichier(chemin, choisi))
      return {choisi,
              Systeme::Avis::Reussite(QStringLiteral("Le fichier CSV est enregistré dans ") +
                                      QDir::toNativeSeparators(choisi))};
    return {chemin, Systeme::Avis::Echec(
                        QStringLiteral("Le fichier CSV n'a pas pu être enregistré dans ") +
                        QDir::toNativeSeparators(choisi) + QStringLiteral(" ; il reste dans ") +
                        QDir::toNativeSeparators(chemin))};
  }
  return {
      chemin,
      Systeme::Avis::Reussite(
          QStringLiteral("Aucun programme n'a pu ouvrir le fichier CSV. Il est enregistré dans ") +
          QDir::toNativeSeparators(chemin))};
}

namespace {

using Export = Systeme::AvisValeur<QString>;

Export echec(const QString &message) {
  return {QString(), Systeme::Avis::Echec(message)};
}

// Exports need right 5.
Export refus() {
  return echec(QStringLiteral("Vous n'avez pas les habilitations pour exporter ce contenu"));
}

// Takes its argument by value because it trims it and replaces an empty reason, so the parentheses
// in the message are never blank.
Export erreurRequete(QString e) {
  e = e.trimmed();
  if (e.isEmpty()) e = QStringLiteral("base de données inaccessible");
  return echec(QStringLiteral("Erreur dans l'exécution de la requête (") + e + QLatin1Char(')'));
}

// Writes the header and the rows (the first one already at hand: `ligne` is called with each
// row's values and asked for the next; it answers false at the end) into the first usable
// file name, then opens the file. An empty path when nothing was opened.
Export ecrireEtOuvrir(const QStringList &colonnes,
                      const std::function<bool(QVariantList *, bool *erreur)> &suivante,
                      const QString &nom) {
  // The first name that can be replaced; a file another program holds is left alone.
  const QString dossier = Plateforme::DossierTemp();
  // Names are reused from one export to the next: an earlier file is deleted and rewritten, so its
  // content lasts only until then. If "Quelvar.csv" cannot be removed, "Quelvar2.csv" is tried,
  // and so on; the export fails once all four are refused.
  const QStringList noms = {QStringLiteral("Quelvar.csv"), QStringLiteral("Quelvar2.csv"),
                            QStringLiteral("Quelvar3.csv"), QStringLiteral("Quelvar4.csv")};
  QFile f;
  // The loop's `nom` hides the parameter of that name, which serves only in the last call as the
  // name proposed to the user.
  for (const QString &nom : noms) {
    const QString chemin = QDir(dossier).filePath(nom);
    if (QFile::exists(chemin) && !QFile::remove(chemin)) continue;
    f.setFileName(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) break;
  }
  if (!f.isOpen())
    return echec(QStringLiteral("Le fichier d'export ne peut être écrit dans ") +
                 QDir::toNativeSeparators(dossier));
  const QString chemin = f.fileName();

  // The header names each column as the query does, capitalised as a proper noun
  // ("Nom;Email;Montant;"): other tools read the file by these names.
  QString entete;
  for (const QString &c : colonnes)
    entete += ChampCSV(TraitementChaines::NomPropre(c)) + QLatin1Char(';');
  // The three bytes are the UTF-8 byte order mark, by which spreadsheets recognise the encoding
  // and show accents properly. They must come first in the file.
  bool ok =
      f.write("\xEF\xBB\xBF") == 3 && f.write((entete + QStringLiteral("\r\n")).toUtf8()) >= 0;
  QVariantList valeurs;
  bool erreur = false;
  // `ok` is tested first, so no further row is fetched after a failed write. A false answer with
  // `erreur` still unset is the normal end of the rows.
  while (ok && suivante(&valeurs, &erreur)) {
    QString ligne;
    // The column count drives the loop: a row with too few values is filled with empty fields.
    // Every field, the last included, ends with a semicolon, as in the header, so both have the
    // same number of columns.
    for (int i = 0; i < colonnes.size(); ++i)
      ligne += ValeurCSV(valeurs.value(i), colonnes.at(i)) + QLatin1Char(';');
    ok = f.write((ligne + QStringLiteral("\r\n")).toUtf8()) >= 0;
    LiensFenetre::AfficherInfo(ligne.left(15));
  }
  // Closing comes before the error test because it flushes buffered bytes; a full disk may show
  // only then.
  f.close();
  // Rows that could not all be read or written: the file is incomplete and is not shown.
  if (!ok || erreur || f.error() != QFileDevice::NoError) {
    Systeme::LogError(kLieuExportCsv, 0, QStringLiteral("Export incomplet : ") + chemin);
    return {QString(),
            Systeme::Avis::Echec(QStringLiteral("Le fichier d'export n'a pas pu être écrit en "
                                                "entier : ") +
                                 QDir::toNativeSeparators(chemin))};
  }
  return OuvrirOuEnregistrer(chemin, nom);
}

}  // namespace

Systeme::AvisValeur<QString> ExporterCSV(const QString &requete, const QVariantList &valeurs,
                                         const QString &nom) {
  if (!Droit(5)) return refus();
  QSqlQuery q = Sql::executer(requete, valeurs);
  if (!q.isActive()) return erreurRequete(q.lastError().text());
  // The first row is fetched before any file is touched, so when none comes the previous export
  // stays in place.
  if (!q.next()) return echec(QStringLiteral("Aucune occurrence à extraire"));
  const QSqlRecord r = q.record();
  QStringList colonnes;
  for (int i = 0; i < r.count(); ++i) colonnes << r.fieldName(i);
  bool premiere = true;
  return ecrireEtOuvrir(
      colonnes,
      [&](QVariantList *v, bool *erreur) {
        // The query already stands on its first row, so the first call must not advance or that
        // row would be lost. With three rows, next() runs once above and three times here, the
        // last one returning false.
        if (!premiere && !q.next()) {
          // next() returns false both at the end and on a failure; only lastError tells them
          // apart, and it keeps a partial file from being opened as complete.
          if (q.lastError().isValid()) {
            Systeme::LogError(kLieuExportCsv, 0, q.lastError().text());
            *erreur = true;
          }
          return false;
        }
        premiere = false;
        v->clear();
        for (int i = 0; i < r.count(); ++i) v->append(q.value(i));
        return true;
      },
      nom.isEmpty() ? NomExport(requete) : nom);
}

// Wraps the text in a Filtre so that both overloads share one path, right check included.
Systeme::AvisValeur<QString> ExporterCSVRequeteUtilisateur(const QString &requete,
                                                           const QString &nom) {
  return ExporterCSVRequeteUtilisateur(Filtre(requete), nom);
}

// Unlike ExporterCSV, which reads rows as it writes them, this one has its whole result in memory
// before the file is created.
Systeme::AvisValeur<QString> ExporterCSVRequeteUtilisateur(const Filtre &requete,
                                                           const QString &nom) {
  if (!Droit(5)) return refus();
  const Sql::ResultatLecture res = Sql::lireRequeteUtilisateur(requete);
  // A refusal is said as it is, no failure of the statement.
  if (!res.ok) return res.refusee ? echec(res.erreur) : erreurRequete(res.erreur);
  if (res.lignes.isEmpty()) return echec(QStringLiteral("Aucune occurrence à extraire"));
  // A truncated result is still exported, with the rows that were read; the cut is noted in the
  // log.
  if (res.tronque)
    Systeme::LogError(kLieuExportCsv, 0, QStringLiteral("Export limité aux premières lignes"));
  int n = 0;
  return ecrireEtOuvrir(
      res.colonnes,
      [&](QVariantList *v, bool *) {
        // The error flag is left unused here, since the reading was already checked above and
        // walking the list cannot fail.
        if (n >= res.lignes.size()) return false;
        *v = res.lignes.at(n++);
        return true;
      },
      nom.isEmpty() ? NomExport(requete.sql()) : nom);
}

}  // namespace Fonctionnel
