/*
 * Turns a stored company row into the texts of its card, and the edited texts back into column
 * values. For display, LireSociete and LireContacts query under a visibility rule and TexteChamp
 * words a column's value. For a save, PreparerChamps first adjusts the field map in place, then
 * ChangementsFiche converts both the shown and the current texts with ColonnesEnregistrement and
 * keeps the differences. The two directions depend on each other: what TexteChamp writes has to be
 * readable by LireNombre and LireDateSaisie for an untouched field to compare as unchanged. No
 * state is kept between calls beyond constant tables.
 */
#include "companies/reglesfiche.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/dates.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/telephone.h"
#include "companies/reglessocietes.h"
#include "data/categories.h"
#include "data/controlesaisie.h"
#include "data/echececriture.h"
#include "data/schema.h"
#include "data/sql.h"

Operation<void(const QString &texte)> ReglesFiche::EcrireLog("ReglesFiche::EcrireLog");

namespace ReglesFiche {

const QString kMessageNomVide = QStringLiteral("Veuillez saisir la raison sociale de la société");

namespace {

// The value is a single line feed, with no carriage return; code that splits the summary or card
// texts has to split on that.
const QString kCrLf = QStringLiteral("\n");

// Decides the date path in both directions: TexteChamp formats these columns as dates and
// ColonnesEnregistrement parses them as dates. A date column not named here would be treated as
// plain text.
bool estDate(const QString &colonne) {
  return colonne == QLatin1String("DateCreation") || colonne == QLatin1String("DateClient");
}

// The numeric counterpart of estDate, used by the same two functions. Free5 and Free6 are the
// numeric custom fields; Free1 to Free4 go through as text.
bool estNombre(const QString &colonne) {
  return colonne == QLatin1String("Effectif") || colonne == QLatin1String("CA") ||
         colonne == QLatin1String("Free5") || colonne == QLatin1String("Free6");
}

// A number in the system's form: no group separator, a decimal comma, no exponent.
QString texteNombre(double v) {
  // Tested first because converting NaN or an infinity to an integer below would be undefined.
  if (std::isnan(v) || std::isinf(v)) return QString();
  // A whole number under 1e15 is exact in a double and fits a qint64, so it is printed without
  // going through the locale: 250.0 gives "250".
  if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
  QString t = Horloge::localeFr().toString(v, 'f', 6);
  // The French group separator is a narrow or an ordinary no-break space depending on the locale
  // data, so both are removed. 1234.5 is written with six decimals, loses its separator here, then
  // its trailing zeros: "1234,500000" becomes "1234,5".
  t.remove(QChar(0x202F)).remove(QChar(0xA0)).remove(QLatin1Char(' '));
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  // The zero trim stops at the comma, which is left hanging when the six decimals were zeros:
  // 3.0000001 goes from "3,000000" to "3," and then "3".
  if (t.endsWith(QLatin1Char(','))) t.chop(1);
  return t;
}

QString avantArobase(const QString &email) {
  const qsizetype a = email.indexOf(QLatin1Char('@'));
  // A text without "@" is returned whole, so a malformed address still gives something to show.
  return a < 0 ? email : email.left(a);
}

// Fallback name shared by NomCarte and EntreeListeContacts, so that an address gives the same
// words on a business card and in the contact list.
QString nomDepuisEmail(const QString &email) {
  return TraitementChaines::NomPropre(TraitementChaines::NormaliserChaine(avantArobase(email)));
}

}  // namespace

// This list also drives the save: ColonnesEnregistrement walks it and produces values for its
// columns, except Num. Adding a column here therefore makes it part of what a save compares and
// may write, not just of what is shown. The list is built on the first call and the reference
// stays valid afterwards.
const QStringList &ChampsFiche() {
  static const QStringList champs = {QStringLiteral("Num"),
                                     QStringLiteral("RaisonSociale"),
                                     QStringLiteral("StatutJuridique"),
                                     QStringLiteral("Adresse1"),
                                     QStringLiteral("Adresse2"),
                                     QStringLiteral("CP"),
                                     QStringLiteral("Ville"),
                                     QStringLiteral("Pays"),
                                     QStringLiteral("APE"),
                                     QStringLiteral("Siret"),
                                     QStringLiteral("MaisonMere"),
                                     QStringLiteral("Email"),
                                     QStringLiteral("Telephone"),
                                     QStringLiteral("Fax"),
                                     QStringLiteral("SiteWeb"),
                                     QStringLiteral("Effectif"),
                                     QStringLiteral("CA"),
                                     QStringLiteral("Categorie"),
                                     QStringLiteral("DateCreation"),
                                     QStringLiteral("NomContact"),
                                     QStringLiteral("Free1"),
                                     QStringLiteral("Free2"),
                                     QStringLiteral("Free3"),
                                     QStringLiteral("Free4"),
                                     QStringLiteral("Free5"),
                                     QStringLiteral("Free6"),
                                     QStringLiteral("IP"),
                                     QStringLiteral("Proprietaire"),
                                     QStringLiteral("DateClient")};
  return champs;
}

QString TexteChamp(const QString &colonne, const QVariant &valeur) {
  if (valeur.isNull() || !valeur.isValid()) return QString();
  if (estDate(colonne)) {
    if (Systeme::EstDateNulle(valeur)) return QString();
    const QDateTime dt = Sql::lireDateHeure(valeur);
    // A stored value that cannot be read as a date is shown raw rather than hidden behind an empty
    // field.
    if (!dt.isValid()) return valeur.toString();
    // Midnight stands for a date without a time, so the time part is dropped; 14:30 is shown as
    // "14:30:00" after the date. Both forms are among those LireDateSaisie reads.
    return dt.time() == QTime(0, 0) ? Horloge::localeFr().toString(dt.date(), u"dd/MM/yyyy")
                                    : Horloge::localeFr().toString(dt, u"dd/MM/yyyy HH:mm:ss");
  }
  if (estNombre(colonne)) {
    bool ok = false;
    const double v = valeur.toDouble(&ok);
    // A headcount or turnover of 0 is the mark of an empty box (companies made from a mail, a
    // CV or an older entry stored it so): the field shows it empty, and leaves it as stored
    // unless the user types a figure.
    if (ok && v == 0 && (colonne == QLatin1String("Effectif") || colonne == QLatin1String("CA")))
      return QString();
    // The turnover is an amount, in the program's one form ("1 234,50").
    if (ok && colonne == QLatin1String("CA")) return Systeme::TexteMontant(v);
    // Free5 and Free6 reach this line with a 0 kept as "0"; a value that is no number is shown as
    // stored.
    return ok ? texteNombre(v) : valeur.toString();
  }
  // A telephone or fax stored in the program's international form ("0033299112233") shows as
  // the card's summary shows it ("+33(0)2 99 11 22 33"); a number as the user typed it stays.
  if (colonne == QLatin1String("Telephone") || colonne == QLatin1String("Fax")) {
    const QString t = valeur.toString();
    // Asks for "00", a digit from 1 to 9, at least six more digits and nothing else. "0299112233"
    // fails on its second character, and a number typed with blanks fails too; both are shown
    // unchanged.
    static const QRegularExpression international(QStringLiteral("^00[1-9]\\d{6,}$"));
    if (!international.match(t).hasMatch()) return t;
    const QString affiche = ModTelephone::NormaliserTelephone(t, ModTelephone::Affichage);
    // If the formatter gives nothing back, the stored number is shown instead of an empty field.
    return affiche.isEmpty() ? t : affiche;
  }
  if (colonne == QLatin1String("Num")) return QString::number(valeur.toLongLong());
  return valeur.toString();
}

Fiches::Resultat LireSociete(qint64 num, const Visibilite::Regle &regle) {
  return LireVisible(Fiches::Societes(), num, regle.societes());
}

Fiches::Resultat LireVisible(const Fiches::Ecrivain &ecrivain, qint64 num,
                             const Filtre &condition) {
  // With no condition to add, the writer's own read does the work; the query below exists to put
  // the condition in the same statement as the number.
  if (condition.estVide()) return ecrivain.lire(num);
  // The writer's read with the rule in it: the row as Ecrivain::lire gives it, or gone.
  const Filtre requete = Sql::avecCondition(QStringLiteral("SELECT * FROM ") + ecrivain.table(),
                                            Filtre(QStringLiteral("Num = ?"), {num}).et(condition));
  QSqlQuery q = Sql::executer(requete);
  Fiches::Resultat r;
  // Must come before next(), which also returns false on a failed query: without this test a
  // database error would be reported as a deleted record.
  if (!q.isActive()) {
    r.issue = Fiches::Issue::Echec;
    r.erreur = q.lastError();
    return r;
  }
  if (!q.next()) {
    r.issue = Fiches::Issue::Supprime;
    r.num = num;
    r.supprime = ecrivain.phraseSupprime();
    return r;
  }
  // The names come from the result itself, since SELECT * fixes no list. The row thus also holds
  // columns that have no field on the card.
  const QSqlRecord colonnes = q.record();
  for (int i = 0; i < colonnes.count(); ++i) r.ligne.insert(colonnes.fieldName(i), q.value(i));
  r.issue = Fiches::Issue::Ecrit;
  r.num = num;
  return r;
}

QList<Contact> LireContacts(qint64 num, bool *ok, QString *erreur, const Visibilite::Regle &regle) {
  const Filtre requete = Sql::avecCondition(
      QStringLiteral("SELECT Num, Nom, Prenom, Email, Telephone, Mobile, Service, Fonction, "
                     "Remarques FROM Contacts"),
      Filtre(QStringLiteral("NumSoc = ?"), {num}).et(regle.parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY Nom, Prenom DESC, Email DESC, Telephone DESC"));
  QList<Contact> contacts;
  // A success clears the message left by a failed first attempt, so `erreur` is empty whenever
  // `ok` is true. An empty list with `ok` true means that no contact was found; with `ok` false it
  // means that nothing could be read.
  for (int essai = 0; essai < 2; ++essai) {
    QSqlQuery q = Sql::executer(requete);
    if (!q.isActive()) {
      if (erreur)
        *erreur = Sql::MessageEchec(
            QStringLiteral("La lecture des contacts de la société a échoué"), q.lastError());
      continue;
    }
    while (q.next()) {
      Contact c;
      // Values are taken by position: the order of the columns in the SELECT above and these
      // indexes have to change together.
      c.num = q.value(0).toLongLong();
      c.nom = q.value(1).toString();
      c.prenom = q.value(2).toString();
      c.email = q.value(3).toString();
      c.telephone = q.value(4).toString();
      c.mobile = q.value(5).toString();
      c.service = q.value(6).toString();
      c.fonction = q.value(7).toString();
      c.remarques = q.value(8).toString();
      contacts << c;
    }
    if (ok) *ok = true;
    if (erreur) erreur->clear();
    return contacts;
  }
  if (ok) *ok = false;
  return contacts;
}

bool CarteEurope(const QVariant &pays, const QString &cp) {
  // No country stored is no country typed, as an empty one: a Paris company saved without
  // one showed the world map, with its cross (placed on the Europe grid) in Africa.
  if (pays.isNull() || !pays.isValid()) return true;
  const QString p = pays.toString();
  const QString haut = p.toUpper();
  // The postcode is compared as text, character by character: "75011" sorts before "97000" and
  // gives the Europe map, "97400" does not and ends with the world map. An empty postcode sorts
  // first, so France without one gets the Europe map.
  if (haut == QLatin1String("FRANCE") && cp < QLatin1String("97000")) return true;
  if (haut == QLatin1String("FR") || haut == QLatin1String("BELGIQUE") ||
      haut == QLatin1String("SUISSE"))
    return true;
  return p.isEmpty() || p == QLatin1String("LUXEMBOURG");
}

Resume LignesResume(const QMap<QString, QString> &c) {
  Resume r;
  r.nom = c.value(QStringLiteral("RaisonSociale"));
  r.contact = c.value(QStringLiteral("NomContact"));
  r.site = c.value(QStringLiteral("SiteWeb"));
  const auto tel = [](const QString &n) { return ModTelephone::NormaliserTelephone(n, 0); };
  // The parts keep their lines even when empty: a company without a second address line shows a
  // blank line there, and the telephone caption stays without a number. The fax line is the one
  // left out when there is nothing to show.
  QString a = c.value(QStringLiteral("Adresse1")) + kCrLf + c.value(QStringLiteral("Adresse2")) +
              kCrLf + c.value(QStringLiteral("CP")) + QLatin1Char(' ') +
              c.value(QStringLiteral("Ville")) + kCrLf + QStringLiteral("Téléphone : ") +
              tel(c.value(QStringLiteral("Telephone"))) + kCrLf;
  const QString fax = c.value(QStringLiteral("Fax"));
  if (!fax.isEmpty()) a += QStringLiteral("Fax : ") + tel(fax) + kCrLf;
  a += c.value(QStringLiteral("Email")) + kCrLf;
  r.adresse = a;
  return r;
}

QString DevelopperFonction(const QString &texte) {
  // The part after the first semicolon is preferred and the part before it is the fallback:
  // "Achats;Directrice" gives "Directrice", "Achats;" gives "Achats". A text without a semicolon
  // is used whole.
  const qsizetype pv = texte.indexOf(QLatin1Char(';'));
  QString partie = pv < 0 ? QString() : texte.mid(pv + 1);
  if (partie.isEmpty()) partie = pv < 0 ? texte : texte.left(pv);
  static const QMap<QString, QString> abreviations = {
      {QStringLiteral("DG"), QStringLiteral("Directeur Général")},
      {QStringLiteral("PDG"), QStringLiteral("Président Directeur Général")},
      {QStringLiteral("RH"), QStringLiteral("Ressources humaines")},
      {QStringLiteral("RRH"), QStringLiteral("Responsable Ressources humaines")},
      {QStringLiteral("DRH"), QStringLiteral("Directeur des Ressources humaines")},
      {QStringLiteral("DAF"), QStringLiteral("Directeur Administratif et financier")},
      {QStringLiteral("DAS"), QStringLiteral("Directeur des Affaires Sociales et juridiques")}};
  const QString cle = TraitementChaines::NormaliserChaine(texte);
  const QString r = abreviations.value(cle, partie);
  // Results under five characters keep their case as typed, so short initials the table does not
  // hold, such as "DSI", are not recased like a name.
  return r.size() >= 5 ? TraitementChaines::NomPropre(r) : r;
}

QString NomCarte(const Contact &c) {
  QString n = (c.prenom + QLatin1Char(' ') + c.nom.toUpper()).trimmed();
  // Too long a name is reduced to the first name's initial and the last name, cut to 23 characters
  // and no longer in capitals. A first name of 15 letters and a last name of 12 make 28 with the
  // blank, so the short form is used; it has at most 26 characters.
  if (n.size() > 23) n = c.prenom.left(1) + QStringLiteral(". ") + c.nom.left(23);
  // Reached when neither name is filled in, since the trim above leaves nothing of a lone blank.
  if (n.isEmpty() && !c.email.isEmpty()) n = nomDepuisEmail(c.email);
  return n;
}

QString DetailCarte(const Contact &c) {
  // Four parts in a fixed order: function, telephone, mobile, e-mail. The line breaks are added
  // even around an empty part, so the e-mail stays last.
  return DevelopperFonction(c.service + QLatin1Char(';') + c.fonction) + kCrLf +
         ModTelephone::NormaliserTelephone(c.telephone, 0) + kCrLf +
         ModTelephone::NormaliserTelephone(c.mobile, 0) + kCrLf + c.email;
}

bool ContactParti(const Contact &c) {
  const QString r = c.remarques.toLower();
  // The blanks belong to the searched words: "a quitté la société" and "n'est plus là" match,
  // "surplus" does not. The remarks are lowered first, so capitals make no difference.
  return r.contains(QLatin1String(" quitt")) || r.contains(QLatin1String(" plus "));
}

QString EntreeListeContacts(const Contact &c) {
  // The last name alone decides: a contact with a first name and an address but no last name is
  // listed by the address.
  if (c.nom.isEmpty() && !c.email.isEmpty()) return nomDepuisEmail(c.email);
  return (c.nom.toUpper() + QLatin1Char(' ') + TraitementChaines::NomPropre(c.prenom)).trimmed();
}

QString EntreeListeUtilisateurs(const Contact &c) {
  return (c.prenom + QLatin1Char(' ') + c.nom).trimmed() + QStringLiteral(" - ") + c.email;
}

int EspacementCartes(int n, int hauteur) {
  // Wide spacing applies while n cards of 1800 twips fit in the height less 1000. At a height of
  // 11000, five cards need 9000 against 10000 and get 1800; six need 10800 and get 500.
  int s = 1800 * n < hauteur - 1000 ? 1800 : 500;
  if (hauteur > 12000 && n < 6) s = 1800;
  return s;
}

const QStringList &StatutsJuridiques() {
  static const QStringList s = {
      QStringLiteral("SARL"), QStringLiteral("SAS"), QStringLiteral("SA"),   QStringLiteral("EURL"),
      QStringLiteral("EI"),   QStringLiteral("SCI"), QStringLiteral("SCIC"), QStringLiteral("SNC"),
      QStringLiteral("SAPO"), QStringLiteral("GIE")};
  return s;
}

// --- the save ----------------------------------------------------------------------------------

void DevinerPays(Champs &c) {
  // A country already on the card is kept, even when the postcode points to another one.
  if (!c.value(QStringLiteral("Pays")).isEmpty()) return;
  // Only what the postcode shows: nothing written when it says no country.
  const ModTelephone::PaysCodePostal lu = ModTelephone::PaysDuCodePostal(
      c.value(QStringLiteral("CP")), c.value(QStringLiteral("Ville")));
  if (lu.pays.isEmpty()) return;
  // The postcode is written back along with the country, because the lookup can return it
  // completed with a country prefix.
  c[QStringLiteral("CP")] = lu.cp;
  c[QStringLiteral("Pays")] = lu.pays;
}

// Changes the map in place, so it has to run before ChangementsFiche for its edits to be saved.
// The category test looks for CLIENT anywhere and in any case, so "Anciens clients" counts as
// well. The date is set when the field is empty, which keeps an earlier client date. The returned
// message concerns Free4 alone.
QString PreparerChamps(Champs &c, const QDate &aujourdhui) {
  QString message;
  // The brackets add an empty Free4 when the map has none. The reference is not used after the
  // later insertions.
  QString &free4 = c[QStringLiteral("Free4")];
  if (free4.size() > 250) {
    message = QStringLiteral("La quatrième zone personnalisable a été tronquée à 250 caractères");
    free4 = free4.left(250);
  }
  // The first custom field is cut to its column's width by the save's own check, which says
  // so (a cut here went unsaid).
  if (c.value(QStringLiteral("Categorie")).toUpper().contains(QLatin1String("CLIENT")) &&
      c.value(QStringLiteral("DateClient")).isEmpty())
    c[QStringLiteral("DateClient")] = Horloge::localeFr().toString(aujourdhui, u"dd/MM/yyyy");
  DevinerPays(c);
  return message;
}

int LargeurChamp(const QString &colonne) {
  // The base's own width: the card takes what the column holds, no less.
  return Schema::largeur(QStringLiteral("Societes"), colonne);
}

bool LireNombre(const QString &texte, double *valeur) {
  const std::optional<double> n = ControleSaisie::LireNombre(texte);
  // On a text that is no number the caller's variable keeps its value; a null `valeur` turns the
  // call into a plain test.
  if (n && valeur) *valeur = *n;
  return n.has_value();
}

bool LireDateSaisie(const QString &texte, QDateTime *valeur) {
  const QString t = texte.trimmed();
  const QLocale &fr = Horloge::localeFr();
  // Formats are tried in order and the first that fits the whole text wins, so a date with a time
  // is not taken by a date-only format and a two-digit year is tried last.
  for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy",
                             "dd/MM/yy", "d/M/yy"}) {
    QDateTime dt = fr.toDateTime(t, QString::fromLatin1(format));
    if (!dt.isValid()) continue;
    // A two-digit year is read in the 1900s, then moved up a century when it falls before 1950: 24
    // becomes 1924, then 2024, while 75 stays 1975. The test on the format keeps a year typed in
    // full, such as 1920, as it is.
    if (QString::fromLatin1(format).endsWith(QLatin1String("yy")) &&
        !QString::fromLatin1(format).endsWith(QLatin1String("yyyy")) && dt.date().year() < 1950)
      dt = dt.addYears(100);
    if (valeur) *valeur = dt;
    return true;
  }
  return false;
}

QString LibelleChamp(const QString &colonne) {
  static const QHash<QString, QString> libelles = {
      {QStringLiteral("RaisonSociale"), QStringLiteral("Raison sociale")},
      {QStringLiteral("StatutJuridique"), QStringLiteral("Statut")},
      {QStringLiteral("Adresse1"), QStringLiteral("Adresse")},
      {QStringLiteral("Adresse2"), QStringLiteral("Adresse (suite)")},
      {QStringLiteral("CP"), QStringLiteral("Code postal")},
      {QStringLiteral("Categorie"), QStringLiteral("Catégorie")},
      {QStringLiteral("MaisonMere"), QStringLiteral("Maison mère")},
      {QStringLiteral("NomContact"), QStringLiteral("Contact principal")},
      {QStringLiteral("Email"), QStringLiteral("E-mail")},
      {QStringLiteral("Telephone"), QStringLiteral("Téléphone")},
      {QStringLiteral("SiteWeb"), QStringLiteral("Site Internet")},
      {QStringLiteral("APE"), QStringLiteral("Code APE")},
      {QStringLiteral("DateCreation"), QStringLiteral("Date de création")},
      {QStringLiteral("DateClient"), QStringLiteral("Client depuis")},
      {QStringLiteral("CA"), QStringLiteral("Chiffre d'affaires (k€)")}};
  // Columns missing from the table, such as Ville, Pays or Fax, have names that already serve as
  // captions.
  return libelles.value(colonne, colonne);
}

QString RefusNom(const Champs &c) {
  // A name made of blanks counts as empty. ChangementsFiche does not make this check, so a save
  // has to call it separately.
  if (!c.value(QStringLiteral("RaisonSociale")).trimmed().isEmpty()) return QString();
  return kMessageNomVide;
}

QVariantMap ColonnesEnregistrement(const Champs &c, const QString &utilisateur,
                                   const QMap<QString, QString> &libelles, QString *erreur,
                                   QStringList *coupes) {
  QVariantMap v;
  // A field is named by the user's caption (custom fields), else by the card's.
  const auto libelle = [&](const QString &colonne) {
    const QString l = libelles.value(colonne).trimmed();
    return l.isEmpty() ? LibelleChamp(colonne) : l;
  };
  // The card's own readers of numbers and dates, under the program's one check.
  const ControleSaisie::Lecteurs lecteurs{[](const QString &t) -> std::optional<double> {
                                            double n = 0;
                                            if (!LireNombre(t, &n)) return std::nullopt;
                                            return n;
                                          },
                                          [](const QString &t) -> std::optional<QDateTime> {
                                            QDateTime d;
                                            if (!LireDateSaisie(t, &d)) return std::nullopt;
                                            return d;
                                          }};
  for (const QString &col : ChampsFiche()) {
    // Num identifies the row and is not a value to save; the owner depends on the category and is
    // set after the loop.
    if (col == QLatin1String("Num") || col == QLatin1String("Proprietaire")) continue;
    // A column absent from the map reads as an empty text and is converted like one, so a partial
    // map does not restrict the result to its own columns.
    const QString texte = c.value(col);
    // An empty client date is left as stored; an empty creation date is cleared.
    if (estDate(col) && texte.trimmed().isEmpty()) {
      if (col == QLatin1String("DateCreation")) v.insert(col, QVariant());
      continue;
    }
    const Schema::Colonne colonne{col,
                                  estNombre(col) ? Schema::Genre::Nombre
                                  : estDate(col) ? Schema::Genre::DateHeure
                                                 : Schema::Genre::Texte,
                                  LargeurChamp(col),
                                  {}};
    // The turnover is kept in thousands of euros, as its caption says, read as every path
    // reads it ("45 K€" is 45, "12 500 €" 12.5, a plain figure already in thousands).
    ControleSaisie::Lecteurs lecteursCA = lecteurs;
    // The number reader is the part replaced; the copy keeps the date reader.
    lecteursCA.nombre = [](const QString &t) {
      return ControleSaisie::LireMilliersEuros(t, false);
    };
    const ControleSaisie::Valeur r = ControleSaisie::Convertir(
        colonne, texte, libelle(col), col == QLatin1String("CA") ? lecteursCA : lecteurs);
    // The first refused field ends the conversion and the values already gathered are dropped, so
    // that no partial record can be written.
    if (!r.refus.isEmpty()) {
      if (erreur) *erreur = r.refus;
      return {};
    }
    if (!r.coupe.isEmpty() && coupes) *coupes << r.coupe;
    v.insert(col, r.valeur);
  }
  // A record in the private contacts category takes the current user as its owner; in other
  // categories the owner on the card is kept.
  v.insert(QStringLiteral("Proprietaire"),
           c.value(QStringLiteral("Categorie")) == ReglesProspect::ContactsPrives()
               ? utilisateur
               : c.value(QStringLiteral("Proprietaire")));
  // ChangementsFiche tells a refusal by a non-empty `erreur`, so a text left from an earlier call
  // has to be cleared on success.
  if (erreur) erreur->clear();
  return v;
}

Fiches::Changements ChangementsFiche(const QVariantMap &lue, const Champs &affiches,
                                     const Champs &champs, const QString &utilisateur,
                                     const QMap<QString, QString> &libelles, QString *erreur,
                                     QStringList *coupes) {
  if (coupes) coupes->clear();
  // The cuts are not asked for here, as this pass covers fields the user left alone; they are
  // gathered at the end for the changed ones.
  QVariantMap colonnes = ColonnesEnregistrement(champs, utilisateur, libelles, erreur);
  if (erreur && !erreur->isEmpty()) return {};
  // A category is checked and stored without the characters one cannot see.
  if (const auto c = colonnes.find(QStringLiteral("Categorie"));
      c != colonnes.end() && c->typeId() == QMetaType::QString)
    *c = Categories::NomCategorie(c->toString());
  QString refus;
  // The shown texts go through the same conversion, so values are compared and not spellings: "1
  // 234,5" retyped as "1234.5" is no change. The refusal goes to a local variable, because an
  // unreadable stored value must not block the save of other fields.
  QVariantMap avant = ColonnesEnregistrement(affiches, utilisateur, libelles, &refus);
  // A shown text the check refuses (a stored value the card cannot read back) counts as the
  // stored value itself.
  if (!refus.isEmpty()) avant.clear();
  const Fiches::Changements ch =
      Fiches::Difference(QStringLiteral("Societes"), lue, avant, colonnes);
  // The trash is reached only by a deletion: a category typed to its name is refused.
  if (const auto c = ch.constFind(QStringLiteral("Categorie")); c != ch.cend())
    if (const QString r = Categories::RefusNomCategorie(c->valeur.toString()); !r.isEmpty()) {
      if (erreur) *erreur = r;
      return {};
    }
  if (coupes) {
    // The check run again on the changed fields alone words their cuts.
    Champs changes;
    for (auto it = ch.cbegin(); it != ch.cend(); ++it)
      changes.insert(it.key(), champs.value(it.key()));
    // Run for its cut messages; the returned values are dropped. No error is asked for, since
    // these texts passed the check above.
    ColonnesEnregistrement(changes, utilisateur, libelles, nullptr, coupes);
  }
  return ch;
}

bool PlaceDansArbreChangee(const QVariantMap &avant, const QVariantMap &apres) {
  // These columns have to follow what the company tree uses to place or caption a node: one
  // missing here would leave the tree as it was after a save.
  for (const char *c : {"RaisonSociale", "NomContact", "Categorie", "CP", "Pays"}) {
    const QVariant a = avant.value(QLatin1String(c)), b = apres.value(QLatin1String(c));
    // Null and an empty text both convert to "", so the null test is what tells them apart. A
    // column absent from a map counts as Null, which means that both rows need these columns for a
    // true comparison.
    if (a.isNull() != b.isNull() || a.toString() != b.toString()) return true;
  }
  return false;
}

}  // namespace ReglesFiche
