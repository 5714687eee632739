/*
 * Holds the rules of e-mail, letter and phoning campaigns: who is a recipient, how a campaign is
 * stored, and how its follow-up is read and written. The journal ties the steps together:
 * Enregistrer writes the campaign, then one event for each recipient with an address, and tags its
 * Detail with the campaign number. Voisin, LigneDeCampagne and Supprimer find the events again
 * through that tag, so its form and the line order of the Detail are shared by writers and
 * readers. The functions keep no state between calls; what the current user may see is joined to
 * the queries on contacts, companies and journal lines shown.
 */
#include "campaigns/reglescampagne.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "data/categories.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/controlejour.h"
#include "events/modevenements.h"

namespace ReglesCampagne {

namespace {

// Separates the lines of a journal detail; the campaign window splits on the same pair to find the
// recipient's line.
const QString reglesCampagne_crlf = QStringLiteral("\r\n");

// A NULL column reads as an empty text, so callers need a single test.
QString reglesCampagne_texte(const QVariant &v) {
  return v.isNull() ? QString() : v.toString();
}

}  // namespace

const QString kEchecEnregistrement =
    QStringLiteral("La campagne n'a pas pu être enregistrée : rien n'a été écrit.");

// The order is part of the contract: the result buttons pick their text by index, so moving an
// entry changes what a button writes in the journal.
const QStringList kResultats = {QStringLiteral("Pas de réponse"), QStringLiteral("Messagerie"),
                                QStringLiteral("Absent"),         QStringLiteral("Pas intéressé"),
                                QStringLiteral("Intéressé"),      QStringLiteral("Très intéressé")};

// --- kinds ---------------------------------------------------------------------------------

QString TypeCampagneDeModele(const QString &typeModele) {
  // An empty type also gives the number 0, so case 0 looks at the text again before calling it a
  // mailing.
  switch (int(TraitementChaines::NombreEnTete(typeModele))) {
    case 0:
      return typeModele.trimmed().isEmpty() ? QString() : QStringLiteral("Mailing");
    case 3:
      return QStringLiteral("Phoning");
    case 1:
      return QStringLiteral("Courrier");
    default:
      return {};
  }
}

// Takes several spellings of the same kind: the first two exactly, "mailing" in any case, which
// covers the "Mailing" given by TypeCampagneDeModele.
bool EstEmailing(const QString &typeCampagne) {
  return typeCampagne == QLatin1String("E-mailing") || typeCampagne == QLatin1String("Emailing") ||
         typeCampagne.compare(QLatin1String("mailing"), Qt::CaseInsensitive) == 0;
}

// Compares the exact text, not its number. An empty result means that the type has no label, and
// GenreCampagne relies on it.
QString LibelleListe(const QString &typeModele) {
  if (typeModele == QLatin1String("0")) return QStringLiteral("E-mails");
  if (typeModele == QLatin1String("1")) return QStringLiteral("Courrier");
  if (typeModele == QLatin1String("3")) return QStringLiteral("Phone");
  return {};
}

// --- texts and keys ------------------------------------------------------------------------

QString TexteSigne(qint64 n) {
  // A number that is not negative gets a space where the sign would stand: 12 gives " 12", -3
  // gives "-3". Tree keys are built and searched in this form, so a key made without it would not
  // be found.
  return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// Skips leading spaces, takes one minus sign, then digits up to the first other character: " 12n
// 345" gives 12, an empty text gives 0.
qint64 ValeurNombre(const QString &texte) {
  int i = 0;
  while (i < texte.size() && texte.at(i) == QLatin1Char(' ')) ++i;
  bool negatif = false;
  if (i < texte.size() && texte.at(i) == QLatin1Char('-')) {
    negatif = true;
    ++i;
  }
  qint64 v = 0;
  // No digit is taken once the value has reached 2 to the power 52. The largest result is then
  // about 4.5e16, well within 64 bits: a longer number is cut short instead of overflowing.
  while (i < texte.size() && texte.at(i).isDigit() && v < (Q_INT64_C(1) << 52))
    v = v * 10 + texte.at(i++).digitValue();
  return negatif ? -v : v;
}

// Reads what follows the first "n" of a key: " 12n 345" gives 345, and a key without "n" gives 0.
qint64 SecondNombre(const QString &cle) {
  const qsizetype n = cle.indexOf(QLatin1Char('n'));
  return n < 0 ? 0 : ValeurNombre(cle.mid(n + 1));
}

// The closing bracket keeps numbers apart in a LIKE search: "(CPG1)" is not found within
// "(CPG12)".
QString Etiquette(qint64 numCampagne) {
  return QStringLiteral("(CPG") + QString::number(numCampagne) + QLatin1Char(')');
}

// LireDateCampagne reads this very format back; change both together.
QString TexteDateCampagne(const QDateTime &instant) {
  return instant.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QDateTime LireDateCampagne(const QString &texte) {
  QDateTime d = QDateTime::fromString(texte.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  // A text without a readable time falls back on its first ten characters, taken as a day at
  // midnight. If those are no date either, the result is invalid and its date() too.
  if (!d.isValid())
    d = QDateTime(QDate::fromString(texte.left(10), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
  return d;
}

QString AdresseDeLigne(const QString &texte) {
  // The last opening bracket is the address's, since a function may hold one of its own: "Nom,
  // Directeur(rice) (x@y)[12]" gives "x@y". An empty result means that there is no address, and
  // Enregistrer then writes no event.
  const qsizetype ouvrant = texte.lastIndexOf(QLatin1Char('('));
  if (ouvrant < 0) return {};
  const qsizetype fermant = texte.indexOf(QLatin1Char(')'), ouvrant + 1);
  return (fermant < 0 ? texte.mid(ouvrant + 1) : texte.mid(ouvrant + 1, fermant - ouvrant - 1))
      .trimmed();
}

// Works on its own copy and removes only the spellings listed, case included: "Directeur(rice)"
// becomes "Directeur", while "(Rice)" would stay.
QString SansTerminaisons(QString ligne) {
  for (const char *t : {"(ne)", "(Ne)", "(nE)", "(NE)", "(e)", "(E)", "(rice)", "(esse)", "(se)",
                        "(Se)", "(SE)", "(sE)"})
    ligne.remove(QLatin1String(t), Qt::CaseSensitive);
  return ligne;
}

// 3 of 10 is "En cours", 10 of 10 is "Réalisée", and nothing done stays "En création", even with 0
// recipients. Completion compares texts, so the number of recipients must be written in plain
// digits.
QString Etat(const QString &nbRealise, const QString &nbDestinataires) {
  const qint64 realise = qint64(TraitementChaines::NombreEnTete(nbRealise));
  const QString texte = QString::number(realise);
  QString etat = QStringLiteral("En création");
  if (realise > 0 && realise < qint64(TraitementChaines::NombreEnTete(nbDestinataires)))
    etat = QStringLiteral("En cours");
  if (texte == nbDestinataires.trimmed() && realise > 0) etat = QStringLiteral("Réalisée");
  return etat;
}

// --- recipients of a new campaign ----------------------------------------------------------

QString AdresseContact(const LigneContact &l, int typeModele) {
  // An empty result means that the contact cannot be reached by this kind of campaign. A call uses
  // the fixed line and falls back on the mobile only when that is empty.
  QString adresse;
  if (typeModele == 0)
    adresse = l.email;
  else if (typeModele == 3)
    adresse = l.telephone.isEmpty() ? l.mobile : l.telephone;
  else if (typeModele == 1)
    adresse = l.adresse1 + QStringLiteral(" - ") + l.adresse2 + QStringLiteral(" - ") + l.cp +
              QStringLiteral(" - ") + l.ville;
  // The length is tested before the names are added. Four empty postal fields leave only their
  // dashes, 7 characters once trimmed: no name is added and the next test clears the address.
  // Adding the names first would let an empty address pass as a full one.
  if (typeModele == 1 && adresse.trimmed().size() > 8)
    adresse += QStringLiteral(" - ") + l.raisonSociale + QStringLiteral(" - ") + l.nom;
  // Applies to every kind: an e-mail address or telephone number of fewer than 8 characters counts
  // as none.
  if (adresse.trimmed().size() < 8) adresse.clear();
  return adresse;
}

// This shape is read back elsewhere: AdresseDeLigne takes the last bracket as the address, and the
// phoning pane takes the first two words as first name and name.
QString TexteContact(const LigneContact &l, const QString &adresse) {
  return l.prenom + QLatin1Char(' ') + l.nom + QStringLiteral(", ") + l.fonction +
         QStringLiteral(" (") + adresse + QLatin1Char(')');
}

// Company first, contact second: company 345 and contact 12 give " 345n 12", from which
// SecondNombre takes the contact.
QString CleContact(qint64 numSoc, qint64 numContact) {
  return TexteSigne(numSoc) + QLatin1Char('n') + TexteSigne(numContact);
}

// The capitals matter to CouleurCategorie, which searches for words in capitals.
QString CleCategorie(const QString &categorie) {
  return categorie.isEmpty() ? QStringLiteral(" N.C.") : categorie.toUpper();
}

// The tests are not exclusive and the last match wins: a key holding both words gets the colour of
// "PRIVE". They look for a part of the key, so "CLIENTS" matches too.
qint32 CouleurCategorie(const QString &cleCategorie) {
  qint32 couleur = 14514005;
  if (cleCategorie.contains(QLatin1String("CLIENT"))) couleur = 24797;
  if (cleCategorie.contains(QLatin1String("PRIVE"))) couleur = 40960;
  return couleur;
}

// In SQL a NULL category is neither equal to nor different from a value, so without the IS NULL
// branch the contacts of companies without a category would drop out. A company without contacts
// gives no row, and the order keeps the rows of one category together.
Filtre RequeteContacts(const Filtre &filtre, const Visibilite::Regle &regle) {
  // Never a company in the trash, whatever the selection, nor one the user may not see.
  Filtre condition(QStringLiteral("Contacts.NumSoc = Societes.Num AND (Societes.Categorie IS "
                                  "NULL OR Societes.Categorie <> ?)"),
                   {Categories::Corbeille()});
  condition = condition.et(filtre).et(regle.societes(QStringLiteral("Societes")));
  return Sql::avecCondition(
      QStringLiteral("SELECT Categorie, RaisonSociale, Nom, Prenom, Fonction, Service, "
                     "Contacts.Email, Contacts.Telephone, Mobile, Adresse1, Adresse2, CP, Ville, "
                     "Contacts.NumSoc, Contacts.Num, Societes.Proprietaire FROM Societes, "
                     "Contacts"),
      condition, QStringLiteral("ORDER BY Categorie, RaisonSociale, Contacts.Num"));
}

QString MessageSansModele() {
  return QStringLiteral(
      "Vous n'avez pas sélectionné de modèle, veuillez en sélectionner un parmi ceux disponibles.");
}

QString TexteCategorie(const QString &cleCategorie) {
  // The company tree's words, in the capitals of this tree's category nodes.
  const QString texte = Categories::TexteCategorie(cleCategorie);
  // A key for which there are no other words comes back unchanged and is left as it is.
  return texte == cleCategorie ? cleCategorie : texte.toUpper();
}

QString LigneAffichee(const QString &ligne) {
  // Removes only a number in square brackets at the very end, with the spaces around it: "Nom
  // (0100000000)[12]" gives "Nom (0100000000)". The expression is static so that it is compiled
  // once.
  static const QRegularExpression numero(QStringLiteral("\\s*\\[-?\\d+\\]\\s*$"));
  return QString(ligne).remove(numero);
}

Filtre FiltreDestinataires(const Filtre &filtre) {
  // A selection made by the user is taken as it stands, even if it reaches candidates; they are
  // left out only when there is no selection. Companies without a category stay in.
  if (!filtre.estVide()) return filtre;
  return Filtre(QStringLiteral("(Categorie IS NULL OR Categorie <> 'CANDIDATS')"));
}

bool ContactNomme(const LigneContact &l) {
  return !l.nom.trimmed().isEmpty() || !l.prenom.trimmed().isEmpty();
}

// The words are sorted, so a name and first name entered the other way round give the same key;
// the company number in front keeps namesakes of two companies apart. An empty key means that the
// person cannot be told from others.
QString ClePersonne(const LigneContact &l) {
  if (!ContactNomme(l)) return {};
  QStringList mots = TraitementChaines::NormaliserChaine(l.prenom + QLatin1Char(' ') + l.nom)
                         .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Normalising can leave no word at all, in which case the contact counts as unnamed.
  if (mots.isEmpty()) return {};
  mots.sort();
  return QString::number(l.numSoc) + QLatin1Char(':') + mots.join(QLatin1Char(' '));
}

// Returns the indexes of the rows to keep, in their original order. The first pass chooses one row
// for each named person, the second drops the others and, for e-mail, the repeated addresses. Both
// lists are read by the same index, so they must run in parallel.
QList<int> UnParDestinataire(const QList<LigneContact> &lignes, const QStringList &adresses,
                             int typeModele) {
  QHash<QString, int> personnes;  // the row kept for each person
  for (int i = 0; i < lignes.size(); ++i) {
    const QString cle = ClePersonne(lignes.at(i));
    if (cle.isEmpty()) continue;
    const auto it = personnes.find(cle);
    // The first row of a person wins, unless it has no first name and a later one has: with the
    // full name in the name field of row 0 and split over both fields in row 3, row 3 is kept.
    if (it == personnes.end())
      personnes.insert(cle, i);
    else if (lignes.at(*it).prenom.trimmed().isEmpty() && !lignes.at(i).prenom.trimmed().isEmpty())
      *it = i;
  }
  QList<int> gardees;
  QSet<QString> vues;
  for (int i = 0; i < lignes.size(); ++i) {
    const QString cle = ClePersonne(lignes.at(i));
    // Unnamed contacts have no key and pass this test: two of them are never taken for the same
    // person.
    if (!cle.isEmpty() && personnes.value(cle) != i) continue;
    // Only e-mail drops a shared address, compared without case; two people may well share a
    // telephone or a postal address and both are kept. Empty addresses count as equal too, so only
    // the first row without one stays.
    if (typeModele == 0) {
      const QString adresse = adresses.value(i).trimmed().toLower();
      if (vues.contains(adresse)) continue;
      vues.insert(adresse);
    }
    gardees << i;
  }
  return gardees;
}

// --- the journal ---------------------------------------------------------------------------

QString DetailInitial(const QString &typeCampagne, qint64 numCampagne, const QString &ligne,
                      qint64 numContact) {
  // Three lines in a fixed order: the tag, the recipient with the contact number, the state.
  // Campaign 5 and contact 12 give "Campagne Phoning (CPG5)", then "Prenom Nom, Fonction
  // (0100000000)[12]", then "Etat : Initialisé". Readers count on the recipient being second and
  // on the exact words of the state.
  return QStringLiteral("Campagne ") + typeCampagne + QLatin1Char(' ') + Etiquette(numCampagne) +
         reglesCampagne_crlf + ligne + QLatin1Char('[') + QString::number(numContact) +
         QLatin1Char(']') + reglesCampagne_crlf + QStringLiteral("Etat : Initialisé");
}

Filtre FiltreJournal(qint64 numCampagne, const QDate &jour, bool jusquAuLendemain) {
  // The values follow the order of the question marks; a condition put in between must add its
  // value at the same place.
  QVariantList valeurs{Sql::valeurDate(QDateTime(jour, QTime(0, 0)))};
  QString sql = QStringLiteral("DateEvenement >= ?");
  if (jusquAuLendemain) {
    sql += QStringLiteral(" AND DateEvenement < ?");
    // The end is the next midnight, excluded, so the whole day counts up to its last instant.
    valeurs << Sql::valeurDate(QDateTime(jour.addDays(1), QTime(0, 0)));
  }
  sql += QStringLiteral(" AND Detail LIKE ?") + Sql::clauseEchappement();
  valeurs << QLatin1Char('%') + Sql::echapperLike(Etiquette(numCampagne)) + QLatin1Char('%');
  // A recipient is shown only on a company the user may see, as when the list was built.
  return Filtre(sql, valeurs)
      .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc")));
}

bool AjouterLigne(qint64 numEvt, const QString &ligne) {
  // A line of the campaign's follow-up on its journal event.
  const Portail::SousProduitEnCours suivi(Portail::SousProduit::SuiviCampagne);
  // The line is appended by the database itself, so one added meanwhile by someone else is not
  // overwritten, as it could be by reading and writing back. COALESCE is needed because joining a
  // text to NULL gives NULL and would lose the new line.
  return Fiches::Evenements().calculerTous(
             Filtre(QStringLiteral("Detail = ") +
                        Sql::concat({QStringLiteral("COALESCE(Detail, '')"), QStringLiteral("?")}),
                    {reglesCampagne_crlf + ligne}),
             Filtre(QStringLiteral("Num = ?"), {numEvt})) > 0;
}

// --- the store -----------------------------------------------------------------------------

ResultatEnregistrement Enregistrer(const Campagne &campagne, const QString &typeCampagne,
                                   const QList<Destinataire> &destinataires) {
  // Filled only after the final validation: each early return hands it back as constructed, which
  // tells the caller that the campaign was not stored.
  ResultatEnregistrement r;
  // A campaign with its journal, one event a recipient: one operation of right 6.
  const Portail::Operation operation(6,
                                     {QStringLiteral("Campagnes"), QStringLiteral("Evenements")});
  if (!operation.ok()) return r;
  Sql::Transaction t;
  if (!t.active()) return r;
  // The campaign goes in before its events, whose details need its number for their tag.
  const qint64 num = Sql::inserer(QStringLiteral("Campagnes"),
                                  {{QStringLiteral("DateCampagne"), campagne.date},
                                   {QStringLiteral("Utilisateur"), campagne.utilisateur},
                                   {QStringLiteral("NbDestinataires"), campagne.nbDestinataires},
                                   {QStringLiteral("NbRealise"), 0},
                                   {QStringLiteral("TypeModele"), campagne.typeModele},
                                   {QStringLiteral("Modele"), campagne.modele},
                                   {QStringLiteral("Stats"), campagne.stats}});
  if (num <= 0) return r;
  // The campaign's mails and calls are its user's: the user's sent mail and calls list them.
  const QString auteur =
      campagne.utilisateur.trimmed().isEmpty() ? QStringLiteral("Systeme") : campagne.utilisateur;
  int ecrits = 0;
  for (const Destinataire &d : destinataires) {
    // No address, no event: the count returned can be lower than the number of recipients given.
    if (AdresseDeLigne(d.ligne).isEmpty()) continue;
    const qint64 evt = Fiches::Evenements()
                           .inserer({{QStringLiteral("NumSoc"), d.numSoc},
                                     {QStringLiteral("DateEvenement"), campagne.date},
                                     {QStringLiteral("DateCreationEvt"), campagne.date},
                                     {QStringLiteral("Utilisateur"), auteur},
                                     {QStringLiteral("Detail"),
                                      DetailInitial(typeCampagne, num, d.ligne, d.numContact)}})
                           .num;
    // A single failed event gives up the whole campaign, so none is left with part of its
    // recipients.
    if (evt <= 0) return r;
    ++ecrits;
  }
  if (!t.valider()) return r;
  r.num = num;
  r.evenements = ecrits;
  return r;
}

namespace {

// A NULL count reads as 0 and a NULL text as empty, so older or partial rows need no special case.
Campagne reglesCampagne_lireLigne(const QVariantMap &l) {
  Campagne c;
  c.num = l.value(QStringLiteral("Num")).toLongLong();
  c.date = Sql::lireDateHeure(l.value(QStringLiteral("DateCampagne")));
  c.utilisateur = reglesCampagne_texte(l.value(QStringLiteral("Utilisateur")));
  c.nbDestinataires = l.value(QStringLiteral("NbDestinataires")).toLongLong();
  c.nbRealise = l.value(QStringLiteral("NbRealise")).toLongLong();
  c.typeModele = reglesCampagne_texte(l.value(QStringLiteral("TypeModele")));
  c.modele = reglesCampagne_texte(l.value(QStringLiteral("Modele")));
  c.stats = reglesCampagne_texte(l.value(QStringLiteral("Stats")));
  return c;
}

// Has no condition or order of its own; the two readers below add theirs, starting with a space.
const QString reglesCampagne_colonnes = QStringLiteral(
    "SELECT Num, DateCampagne, Utilisateur, NbDestinataires, NbRealise, TypeModele, Modele, Stats "
    "FROM Campagnes");

}  // namespace

std::optional<Campagne> Lire(qint64 num) {
  const QVariantMap l =
      Sql::ligne(reglesCampagne_colonnes + QStringLiteral(" WHERE Num = ?"), {num});
  if (l.isEmpty()) return std::nullopt;
  return reglesCampagne_lireLigne(l);
}

QList<Campagne> Liste() {
  // The campaigns of the users whose names the user may read (a restricted user: his
  // service's), and those that name no one.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // Fetched once and asked for each row: the choice is made here after reading, not in the query.
  QList<Campagne> l;
  for (const QVariantMap &ligne :
       Sql::lignes(reglesCampagne_colonnes + QStringLiteral(" ORDER BY DateCampagne, Num"))) {
    Campagne c = reglesCampagne_lireLigne(ligne);
    if (c.utilisateur.trimmed().isEmpty() || regle.utilisateur(c.utilisateur)) l << std::move(c);
  }
  return l;
}

// A type without a label, such as "2", takes the kind handed in by the caller.
QString GenreCampagne(const Campagne &c, const QString &precedent) {
  const QString genre = LibelleListe(c.typeModele);
  return genre.isEmpty() ? precedent : genre;
}

// A campaign of 14:05 with template "Relance", type "0", initials AB and 25 recipients reads
// "14:05 Relance (E-mails, AB, 25 dest.)". A missing template or missing initials leave no gap.
QString TexteNoeudCampagne(const Campagne &c, const QString &precedent) {
  // Campaigns of one day differ by their hour and template: those come first, where the
  // narrow list shows them.
  QString texte = c.date.time().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ');
  if (!c.modele.trimmed().isEmpty()) texte += c.modele.trimmed() + QLatin1Char(' ');
  texte += QLatin1Char('(') + GenreCampagne(c, precedent);
  const QString initiales = TraitementChaines::Initiales(c.utilisateur);
  if (!initiales.isEmpty()) texte += QStringLiteral(", ") + initiales;
  // The number is put into the last piece alone, before it is joined: a "%1" in a template's name
  // is left untouched.
  return texte + QStringLiteral(", %1 dest.)").arg(c.nbDestinataires);
}

// Removes the campaign and its journal in one transaction, so that neither remains without the
// other. An empty notice means success.
Systeme::Avis Supprimer(qint64 num) {
  // The campaign's journal lines are events: their deletion asks right 3 as any other.
  if (!Portail::DroitActeur(3)) return Systeme::Avis::Echec(Fonctionnel::TexteSansDroits());
  Sql::Transaction t;
  const QString echec =
      QStringLiteral("La campagne n'a pas pu être supprimée : rien n'a été effacé");
  if (!t.active()) return Systeme::Avis::Echec(echec + QLatin1Char('.'));
  // Only a negative result is a failure; finding no campaign row does not stop the journal lines
  // from being removed.
  if (Sql::supprimer(QStringLiteral("Campagnes"), Filtre(QStringLiteral("Num = ?"), {num})) < 0)
    return Systeme::Avis::Echec(Sql::MessageEchec(echec));
  // Searches by the tag alone, unlike FiltreJournal, with no limit of day or company, so that no
  // line of the deleted campaign is left behind.
  const Filtre journal(QStringLiteral("Detail LIKE ?") + Sql::clauseEchappement(),
                       {QLatin1Char('%') + Sql::echapperLike(Etiquette(num)) + QLatin1Char('%')});
  const int n = Fiches::Evenements().supprimerTous(journal);
  if (n < 0) return Systeme::Avis::Echec(Sql::MessageEchec(echec));
  if (!t.valider()) return Systeme::Avis::Echec(Sql::MessageEchec(echec));
  // Logged after the validation, so the log never reports a deletion that was given up.
  Systeme::Journaliser(QStringLiteral("Suppression de la campagne %1 et de %2 évènement(s) de son "
                                      "journal")
                           .arg(Etiquette(num), QString::number(n)));
  return {};
}

// Replaces the stored count and adds nothing to it: the caller passes the total.
bool EnregistrerRealise(qint64 num, qint64 nbRealise) {
  // Has to be a named object: it lasts until the return and so covers the write, where a temporary
  // would end on its own line.
  const Portail::SousProduitEnCours suivi(Portail::SousProduit::SuiviCampagne);
  return Sql::modifier(QStringLiteral("Campagnes"), {{QStringLiteral("NbRealise"), nbRealise}},
                       Filtre(QStringLiteral("Num = ?"), {num})) >= 0;
}

// --- templates -----------------------------------------------------------------------------

QStringList NomsModeles(const QString &typeModele) {
  QList<QVariantMap> lignes;
  // Types "1" and "2" share one list of templates, whichever of the two is asked for; another type
  // gets only its own.
  if (typeModele == QLatin1String("1") || typeModele == QLatin1String("2"))
    lignes = Sql::lignes(
        QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele = '1' OR TypeModele = '2' "
                       "ORDER BY NomModele"));
  else
    lignes = Sql::lignes(
        QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele = ? ORDER BY NomModele"),
        {typeModele});
  QStringList noms;
  for (const QVariantMap &l : lignes)
    noms << reglesCampagne_texte(l.value(QStringLiteral("NomModele")));
  return noms;
}

QString Remplacer(QString texte, const QString &code, const QString &valeur,
                  Qt::CaseSensitivity casse) {
  return texte.replace(code, valeur, casse);
}

// Looks for the start of the two codes in any case, so "#ReferenceAO#" is found as well.
bool CiteOffre(const QString &contenu) {
  const QString bas = contenu.toLower();
  return bas.contains(QLatin1String("#referenceao")) || bas.contains(QLatin1String("#fonctionao"));
}

// The codes come from the offer's own columns: a column Reference fills "#ReferenceAO#", and a
// name already ending in AO is used as it is. A new column therefore gets its code without a
// change here.
QString FusionnerOffre(QString contenu, const QString &numAO) {
  const qint64 ao = qint64(TraitementChaines::NombreEnTete(numAO));
  if (ao > 0 && CiteOffre(contenu)) {
    // Only an offer the user may see gives its columns.
    QSqlQuery q = Sql::executer(
        Sql::avecCondition(QStringLiteral("SELECT * FROM AO"),
                           Filtre(QStringLiteral("Num = ?"), {ao}).et(Visibilite::Offres())));
    if (q.next()) {
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i) {
        // An empty column leaves its code in the text; only the two dates are cleared at the end.
        if (q.value(i).isNull()) continue;
        QString code = r.fieldName(i);
        if (!code.endsWith(QLatin1String("AO"))) code += QStringLiteral("AO");
        QString valeur = q.value(i).toString();
        if (q.value(i).metaType().id() == QMetaType::QDateTime)
          valeur = q.value(i).toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        // Line breaks do not show in HTML, so they become tags before the value goes into the
        // text.
        valeur.replace(reglesCampagne_crlf, QStringLiteral("<br>"));
        contenu = Remplacer(contenu, QLatin1Char('#') + code + QLatin1Char('#'), valeur);
      }
    }
  }
  // Comes after the merge, which needs these codes to place the dates. It also runs without an
  // offer, so that neither code shows in the text.
  contenu = Remplacer(contenu, QStringLiteral("#datedebutAO#"), QString());
  contenu = Remplacer(contenu, QStringLiteral("#datefinAO#"), QString());
  return contenu;
}

// --- phoning follow-up ---------------------------------------------------------------------

std::optional<EvenementJournal> Voisin(qint64 numCampagne, const QDate &jour, qint64 numEvt,
                                       bool suivant) {
  // A forward step stays within the campaign's day, a backward one has only the start of that day
  // as its limit.
  Filtre f = FiltreJournal(numCampagne, jour, suivant);
  // The comparison is strict and the order follows the direction, so the single row read is the
  // nearest: from event 11 among 10, 11 and 15, the next is 15 and the previous 10.
  f = f.et(Filtre(suivant ? QStringLiteral("Num > ?") : QStringLiteral("Num < ?"), {numEvt}));
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT Num, NumSoc, Detail FROM Evenements"), f,
      (suivant ? QStringLiteral("ORDER BY Num") : QStringLiteral("ORDER BY Num DESC")) +
          Sql::limite(1));
  if (!q.next()) return std::nullopt;
  EvenementJournal e;
  e.num = q.value(0).toLongLong();
  e.numSoc = q.value(1).toLongLong();
  e.detail = reglesCampagne_texte(q.value(2));
  return e;
}

QString BlocSociete(qint64 numSoc, const QString &ligneDestinataire) {
  // A company the user may not see shows nothing.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT RaisonSociale, Adresse1, Adresse2, CP, Ville FROM Societes"),
      Filtre(QStringLiteral("Num = ?"), {numSoc}).et(Visibilite::Societes(QString())));
  const QVariantMap s = Sql::ligne(f.sql(), f.valeurs());
  // A column missing from the result reads as empty, so a company that was not found gives blank
  // fields and no error.
  const auto v = [&](const char *c) { return reglesCampagne_texte(s.value(QLatin1String(c))); };
  QString bloc = v("RaisonSociale") + reglesCampagne_crlf + v("Adresse1") + reglesCampagne_crlf +
                 v("Adresse2") + reglesCampagne_crlf + v("CP") + QLatin1Char(' ') + v("Ville");
  QString ligne = LigneAffichee(ligneDestinataire);
  // Puts the address or number on a line of its own, below the name and function.
  ligne.replace(QStringLiteral(" ("), reglesCampagne_crlf + QLatin1Char('('));
  bloc += reglesCampagne_crlf + ligne;
  // An empty second address line leaves two breaks in a row, which become one.
  bloc.replace(reglesCampagne_crlf + reglesCampagne_crlf, reglesCampagne_crlf);
  return bloc;
}

QString DetailApresResultat(QString detail, const QDateTime &instant, const QString &utilisateur,
                            const QString &resultat) {
  // Acts on the first outcome only, as later ones no longer find the initial state. Each outcome
  // is added as a new line, so earlier calls stay readable in the detail.
  detail.replace(QStringLiteral("Etat : Initialisé"), QStringLiteral("Etat : Appelé"));
  detail += reglesCampagne_crlf + instant.toString(QStringLiteral("dd/MM/yyyy")) +
            QLatin1Char(' ') + instant.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
            utilisateur + QStringLiteral(" : ") + resultat;
  return detail;
}

bool NoteSienne(qint64 numEvt, const QString &acteur) {
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Utilisateur FROM Evenements"),
      Filtre(QStringLiteral("Num = ?"), {numEvt})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))));
  const QVariant proprietaire = Sql::valeur(f.sql(), f.valeurs());
  // An empty user is refused first, otherwise it would equal the empty owner of an event. An event
  // not found, or not visible, belongs to nobody.
  return !acteur.trimmed().isEmpty() && proprietaire.isValid() &&
         proprietaire.toString().compare(acteur, Qt::CaseInsensitive) == 0;
}

const QString kPasLigneDeCampagne = QStringLiteral(
    "Cet événement n'est pas une ligne de la campagne affichée : le résultat de l'appel n'a pas "
    "été enregistré.");

bool LigneDeCampagne(qint64 numCampagne, const QDate &jour, qint64 numEvt) {
  // What the pane may show of that campaign (Voisin): its journal from its day on, on a company
  // the user may see.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num FROM Evenements"),
      Filtre(QStringLiteral("Num = ?"), {numEvt}).et(FiltreJournal(numCampagne, jour, false)));
  // A window without a stored campaign gives number 0, refused here before the query is run.
  return numCampagne > 0 && Sql::existe(f.sql(), f.valeurs());
}

bool PeutNoterResultat(qint64 numCampagne, const QDate &jour, qint64 numEvt,
                       const QString &acteur) {
  // Tested before the owner: a user's own event outside this campaign is refused as well.
  if (!LigneDeCampagne(numCampagne, jour, numEvt)) return false;
  return NoteSienne(numEvt, acteur) || Portail::DroitActeur(2);
}

bool EnregistrerDetail(qint64 numCampagne, const QDate &jour, qint64 numEvt, const QString &detail,
                       const QString &acteur, QString *erreur) {
  // The result box writes the campaign's own line, never another event of the user's.
  if (!LigneDeCampagne(numCampagne, jour, numEvt)) {
    if (erreur) *erreur = kPasLigneDeCampagne;
    return false;
  }
  if (!PeutNoterResultat(numCampagne, jour, numEvt, acteur)) {
    if (erreur) *erreur = Fonctionnel::TexteSansDroits();
    return false;
  }
  // The outcome of a call on the caller's own journal line follows the campaign; on anyone
  // else's it is a change of that event, asked of the events' writer (right 2). The event
  // keeps its owner either way.
  std::optional<Portail::SousProduitEnCours> suivi;
  // The optional keeps the follow-up open until the return, and only in this case; a plain local
  // inside the condition would end before the write.
  if (NoteSienne(numEvt, acteur)) suivi.emplace(Portail::SousProduit::SuiviCampagne);
  // Changing no row counts as a failure. The error text then stays untouched, and the result
  // button shows its general message when it finds that text empty.
  return Fiches::Evenements().modifierTous({{QStringLiteral("Detail"), detail}},
                                           Filtre(QStringLiteral("Num = ?"), {numEvt})) > 0;
}

// Returns the number of the new event, or -1 with the reason; on success the notice may carry a
// remark on the day.
Systeme::AvisValeur<qint64> SaisieRapide(qint64 numSoc, const QString &texte,
                                         const QDateTime &maintenant, const QString &utilisateur) {
  // The right and the day are checked as the company card's quick entry checks them, before
  // anything is written.
  if (QString refus; !ModEvenements::ExigerDroitEvenements(&refus))
    return {-1, Systeme::Avis::Echec(refus)};
  if (const QString refus = ModEvenements::RefusJourInexistant(texte, maintenant.date());
      !refus.isEmpty())
    return {-1, Systeme::Avis::Echec(refus)};
  QDate chome;
  const QString d = ModEvenements::AnalyserDate(texte, nullptr, &chome);
  const QString h = ModEvenements::AnalyserHeure(texte);
  const QTime heure = ModEvenements::LireHeure(h);
  QDateTime quand(ModEvenements::LireDate(d), heure.isValid() ? heure : QTime(0, 0));
  // Without a readable date the whole instant becomes the present one, and an hour found in the
  // text is dropped with it. A date without an hour stays at midnight.
  if (!quand.isValid()) quand = maintenant;
  const Fiches::Resultat r =
      Fiches::Evenements().inserer({{QStringLiteral("NumSoc"), numSoc},
                                    {QStringLiteral("DateEvenement"), quand},
                                    {QStringLiteral("DateCreationEvt"), maintenant},
                                    {QStringLiteral("Utilisateur"), utilisateur},
                                    {QStringLiteral("Detail"), texte}});
  if (!r.ecrit())
    return {-1, Systeme::Avis::Echec(
                    r.message(QStringLiteral("La saisie n'a pas pu être enregistrée")))};
  // The remark is made on the day actually stored, which may be today when the text gave none.
  return {r.num, Systeme::Avis::Reussite(ModEvenements::RemarqueJour(texte, chome, quand.date()))};
}

}  // namespace ReglesCampagne
