/*
 * Applies the rules of the placement form to a Fiche passed by reference. The Reagir functions
 * copy a database row into its fields and chain where one record leads to another: candidate to
 * contact, offer to client company. Most fields are not stored one by one: they are written as
 * labelled lines into the event's Detail and read back from there, so TexteAffectation and
 * LireDetail must agree on labels and layout. Valider and Supprimer check the user's right before
 * they write, and report the outcome in a Resultat.
 */
#include "web/affectationregles.h"

#include <QStringList>
#include <cmath>

#include "common/horloge.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Affectation {

namespace {

// Ends the lines TexteAffectation writes; LireDetail turns it into a plain line feed before it
// splits the text.
const QString affectation_crlf = QStringLiteral("\r\n");

// NULL and a column absent from the row both give an empty text.
QString affectation_texte(const QVariantMap &ligne, const char *colonne) {
  const QVariant v = ligne.value(QString::fromLatin1(colonne));
  return v.isNull() ? QString() : v.toString();
}

// A record number of a row; 0 for none (NULL).
qint64 affectation_numero(const QVariantMap &ligne, const char *colonne) {
  return ligne.value(QString::fromLatin1(colonne)).toLongLong();
}

// An invalid date gives an empty text, which ComposerDetail and Valider take as "not filled in". A
// valid one has ten characters, the length LireDetail cuts out of the period line.
QString affectation_date(const QDate &d) {
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The labels a line of the text is read by, and the field each fills. The two place
// labels are accepted with an apostrophe, a blank or "?" (older texts lost the apostrophe).
enum class affectation_Cible {
  Concernant,
  Type,
  Nature,
  Reference,
  Conditions,
  Affectation,
  Execution
};

// One label and the field its line fills. Several labels may lead to the same field.
struct affectation_Libelle {
  QString libelle;
  affectation_Cible cible;
};

const QList<affectation_Libelle> &affectation_libelles() {
  static const QList<affectation_Libelle> l = [] {
    QList<affectation_Libelle> r{
        {QStringLiteral("Concernant "), affectation_Cible::Concernant},
        {QStringLiteral("Type de contrat"), affectation_Cible::Type},
        {QStringLiteral("Nature des travaux"), affectation_Cible::Nature},
        {QStringLiteral("Référence de la mission"), affectation_Cible::Reference},
        {QStringLiteral("Conditions financières"), affectation_Cible::Conditions}};
    // The straight apostrophe is the one TexteAffectation writes; 0x2019 is the typographic one.
    // Four separators for two places add eight labels to the five above.
    for (const QChar c : {QChar(u'\''), QChar(u' '), QChar(u'?'), QChar(0x2019)}) {
      r.append({QStringLiteral("Lieu d") + c + QStringLiteral("affectation"),
                affectation_Cible::Affectation});
      r.append({QStringLiteral("Lieu d") + c + QStringLiteral("exécution"),
                affectation_Cible::Execution});
    }
    return r;
  }();
  return l;
}

// Row `num` of what `debut` reads, as the user may see it (`vue`, the rule's condition):
// none when it is hidden.
QVariantMap affectation_ligne(const QString &debut, qint64 num, const Filtre &vue) {
  // Number and visibility rule must both hold. A hidden row comes back as an empty map, just like
  // a missing one, so the callers cannot tell the two apart and treat them alike.
  const Filtre f = Sql::avecCondition(debut, Filtre(QStringLiteral("Num = ?"), {num}).et(vue));
  return Sql::ligne(f.sql(), f.valeurs());
}

}  // namespace

QString MessageDroits() {
  return Fonctionnel::TexteSansDroits();
}

// The forms are tried in order and the first that fits decides: "05/03/2027" fits the first,
// "5/3/2027" the second. The day is read before the month, except in the form that begins with the
// year. "31/02/2027" fits none and gives an invalid date.
QDate LireDate(const QString &texte) {
  const QString t = texte.trimmed();
  for (const char *forme : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "yyyy-MM-dd"}) {
    QDate d = QDate::fromString(t, QString::fromLatin1(forme));
    if (d.isValid()) {
      if (d.year() < 100) d = d.addYears(2000 - 1900);
      return d;
    }
  }
  return {};
}

// The first line must stay without a colon, since that is how LireDetail knows the period from a
// value. The other labels must be found in affectation_libelles, or their value is not read back.
QString TexteAffectation(const Fiche &f) {
  QStringList l{QStringLiteral("AFFECTATION du ") + f.DateDeb + QStringLiteral(" au ") + f.DateFin,
                QStringLiteral("Concernant : ") + f.Label1[0],
                QString(),
                QString(),
                QStringLiteral("Type de contrat : ") + f.TypeContrat,
                QStringLiteral("Nature des travaux : ") + f.Fonction,
                QStringLiteral("Lieu d'affectation : ") + f.RaisonSociale,
                QStringLiteral("Lieu d'exécution : ") + f.Lieu,
                QStringLiteral("Référence de la mission : ") + f.ReferenceAO,
                QString(),
                QStringLiteral("Conditions financières : ") + f.Montant};
  // The box is written so that the form reads it back ticked.
  if (f.Renouvelable) l << QStringLiteral("Renouvelable par tacite reconduction");
  return l.join(affectation_crlf) + affectation_crlf;
}

// The dates filled in stay in the Fiche, so the form can show what the text says. Detail is
// rebuilt from the fields alone: a remark that belongs to no field does not survive. Dates already
// present are not checked here.
void ComposerDetail(Fiche &f) {
  if (f.DateDeb.trimmed().isEmpty()) f.DateDeb = affectation_date(Horloge::aujourdhui());
  if (f.DateFin.trimmed().isEmpty()) f.DateFin = FinOuverte;
  f.Detail = TexteAffectation(f);
}

// A field whose label does not appear in the text keeps its former value. When a label comes
// twice, the later line wins.
void LireDetail(Fiche &f) {
  QString texte = f.Detail;
  texte.replace(affectation_crlf, QStringLiteral("\n"));
  for (const QString &ligne : texte.split(QLatin1Char('\n'))) {
    // The period line. A line with a label (its ":") is a value, which may hold " du "
    // and " au " itself ("Responsable du stock au dépôt") without being a period.
    const int du = ligne.indexOf(QStringLiteral(" du "));
    const int au = ligne.indexOf(QStringLiteral(" au "));
    const int deuxPoints = ligne.indexOf(QLatin1Char(':'));
    if (du >= 0 && au >= 0 && deuxPoints < 0) {
      // In "AFFECTATION du 05/01/2027 au 31/12/2099", " du " stands at 11 and " au " at 25: four
      // characters further, at 15 and 29, begin the two dates of ten characters.
      f.DateDeb = ligne.mid(du + 4, 10);
      f.DateFin = ligne.mid(au + 4, 10);
    }
    if (deuxPoints < 0) continue;
    for (const affectation_Libelle &l : affectation_libelles()) {
      const int position = ligne.indexOf(l.libelle);
      // Only a label before the first colon names the line; after it, the same words belong to the
      // value. Later colons stay in the value: "Lieu d'exécution : Lyon : site B" gives "Lyon :
      // site B".
      if (position < 0 || position > deuxPoints) continue;
      // The whole value: a field cut here would lose its end at the next save.
      const QString valeur = ligne.mid(deuxPoints + 1).trimmed();
      switch (l.cible) {
        case affectation_Cible::Concernant:
          f.Label1[0] = valeur;
          break;
        case affectation_Cible::Type:
          f.TypeContrat = valeur;
          break;
        case affectation_Cible::Nature:
          f.Fonction = valeur;
          break;
        case affectation_Cible::Reference:
          f.ReferenceAO = valeur;
          break;
        case affectation_Cible::Conditions:
          f.Montant = valeur;
          break;
        case affectation_Cible::Affectation:
          f.RaisonSociale = valeur;
          break;
        case affectation_Cible::Execution:
          f.Lieu = valeur;
          break;
      }
      // Leaves the loop over the labels, not the one over the lines: a line fills one field at
      // most.
      break;
    }
  }
  // Searched in the whole text and set either way: unlike the other fields, the box is unticked
  // when its word is missing.
  f.Renouvelable = f.Detail.contains(QStringLiteral("Renouvelable"));
}

// NumContact must be set before ReagirNumContact, which reads it from the Fiche. A contact that
// cannot be read leaves the captions alone and does not change the result: only the candidate's
// own row decides it.
bool ReagirNumCV(Fiche &f) {
  if (f.NumCV.size() != 1) return true;
  const qint64 n = f.NumCV.first();
  if (n <= 0) return true;
  const QVariantMap cv = affectation_ligne(QStringLiteral("SELECT NumSoc, NumContact FROM CV"), n,
                                           Visibilite::Candidats(QStringLiteral("CV")));
  if (cv.isEmpty()) return false;
  f.NumSoc = affectation_numero(cv, "NumSoc");
  f.NumContact = affectation_numero(cv, "NumContact");
  ReagirNumContact(f);
  return true;
}

// Fills captions 0 to 3. The first is more than display: TexteAffectation writes it on the
// "Concernant" line. The trim drops the separating blanks when only one of the two numbers is
// known.
void ReagirNumContact(Fiche &f) {
  const qint64 n = f.NumContact;
  const QVariantMap c = affectation_ligne(
      QStringLiteral("SELECT Prenom, Nom, Fonction, Telephone, Mobile, Email FROM Contacts"), n,
      Visibilite::Regle::courante().parSociete(QStringLiteral("Contacts.NumSoc")));
  if (c.isEmpty()) return;
  f.Label1[0] = affectation_texte(c, "Prenom") + QLatin1Char(' ') + affectation_texte(c, "Nom");
  f.Label1[1] = affectation_texte(c, "Fonction");
  f.Label1[2] =
      (affectation_texte(c, "Telephone") + QStringLiteral("    ") + affectation_texte(c, "Mobile"))
          .trimmed();
  f.Label1[3] = affectation_texte(c, "Email");
}

// An offer found overwrites type, function, start, place and reference even with empty values. The
// end date and the amount are replaced only when the offer gives enough to work them out.
void ReagirNumAO(Fiche &f) {
  const qint64 n = f.NumAO;
  const QVariantMap ao = affectation_ligne(
      QStringLiteral("SELECT TypeContrat, Fonction, DateDebut, Duree, Lieu, Tarif, ReferenceAO, "
                     "NumSoc FROM AO"),
      n, Visibilite::Offres(QStringLiteral("AO")));
  if (ao.isEmpty()) return;
  f.TypeContrat = affectation_texte(ao, "TypeContrat");
  f.Fonction = affectation_texte(ao, "Fonction");
  const QDate debut = Sql::lireDate(ao.value(QStringLiteral("DateDebut")));
  f.DateDeb = affectation_date(debut);
  // With Duree 3 and a start on 01/01/2027, 3 x 30.4 = 91.2 gives 91 days, so the end is
  // 02/04/2027. The 1e-9 keeps a product that rounding leaves just under a whole number from
  // losing a day.
  const double duree = ao.value(QStringLiteral("Duree")).toDouble();
  // Months of 30.4 days, the time part dropped.
  if (duree > 0 && debut.isValid())
    f.DateFin = affectation_date(debut.addDays(qint64(std::floor(duree * 30.4 + 1e-9))));
  f.Lieu = affectation_texte(ao, "Lieu");
  const QVariant tarif = ao.value(QStringLiteral("Tarif"));
  if (!tarif.isNull()) {
    // 450 gives "450" and 450.5 gives "450,50". The ".00" is cut before the point becomes a comma,
    // as the test looks for a point.
    QString m = QString::number(tarif.toDouble(), 'f', 2);
    if (m.endsWith(QStringLiteral(".00"))) m.chop(3);
    f.Montant = m.replace(QLatin1Char('.'), QLatin1Char(','));
  }
  f.ReferenceAO = affectation_texte(ao, "ReferenceAO");
  // Set before the call, which reads it. The call also replaces RaisonSociale, the "Lieu
  // d'affectation" of the text, by the client's name.
  f.NumSocDest = affectation_numero(ao, "NumSoc");
  ReagirNumSocDest(f);
  // Comes after the end date has been worked out: an offer without a start gets today's date here,
  // but no end counted from it.
  if (f.DateDeb.isEmpty()) f.DateDeb = affectation_date(Horloge::aujourdhui());
}

// Fills captions 4 to 7, and RaisonSociale with the same name as caption 4. A company not found
// leaves both as they were.
void ReagirNumSocDest(Fiche &f) {
  const qint64 n = f.NumSocDest;
  const QVariantMap s = affectation_ligne(
      QStringLiteral("SELECT RaisonSociale, NomContact, Telephone, Email FROM Societes"), n,
      Visibilite::Societes(QStringLiteral("Societes")));
  if (s.isEmpty()) return;
  f.Label1[4] = affectation_texte(s, "RaisonSociale");
  f.RaisonSociale = f.Label1[4];
  f.Label1[5] = QStringLiteral("Contact principal ") + affectation_texte(s, "NomContact");
  f.Label1[6] = affectation_texte(s, "Telephone");
  f.Label1[7] = affectation_texte(s, "Email");
}

// Detail must be in place before LireDetail, which takes the other fields from it. NumSoc comes
// from the row because the text does not hold it; the numbers of candidate, offer and client are
// not touched.
void ReagirNumEvt(Fiche &f) {
  const qint64 n = f.NumEvt;
  const QVariantMap e = affectation_ligne(
      QStringLiteral("SELECT NumSoc, Detail FROM Evenements"), n,
      Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc")));
  if (e.isEmpty()) return;
  f.Detail = affectation_texte(e, "Detail");
  LireDetail(f);
  f.NumSoc = affectation_numero(e, "NumSoc");
}

// The checks run from company to right to start date, and nothing in the Fiche changes until they
// have passed. ComposerDetail then fills the empty dates, so these stay filled even when the write
// fails.
Resultat Valider(Fiche &f) {
  Resultat r;
  const qint64 numSoc = f.NumSoc;
  if (numSoc == 0) return r;
  if (!Fonctionnel::Droit(2)) {
    r.issue = Issue::Refuse;
    r.message = MessageDroits();
    return r;
  }
  const qint64 numEvt = f.NumEvt;
  QDate debut;
  // Only a new event needs a real date, for its date columns; rewriting one changes Detail alone.
  // The date is read before ComposerDetail, hence the separate case for an empty field, which
  // counts as today.
  if (numEvt <= 0) {
    debut = f.DateDeb.trimmed().isEmpty() ? Horloge::aujourdhui() : LireDate(f.DateDeb);
    if (!debut.isValid()) {
      r.issue = Issue::DateInvalide;
      r.message = QStringLiteral("La date de début \"%1\" n'est pas une date (jj/mm/aaaa).")
                      .arg(f.DateDeb.trimmed());
      return r;
    }
  }
  ComposerDetail(f);
  if (numEvt > 0) {
    const int n = Fiches::Evenements().modifierTous({{QStringLiteral("Detail"), f.Detail}},
                                                    Filtre(QStringLiteral("Num = ?"), {numEvt}));
    // Only a negative count is taken as a failure.
    if (n < 0) {
      r.issue = Issue::Echec;
      r.message = QStringLiteral("L'affectation n'a pas pu être enregistrée.");
      return r;
    }
    r.numEvt = numEvt;
  } else {
    // Both date columns receive midnight of the placement's first day, not the moment of saving.
    const QDateTime quand(debut, QTime(0, 0));
    r.numEvt = Fiches::Evenements()
                   .inserer({{QStringLiteral("NumSoc"), numSoc},
                             {QStringLiteral("DateEvenement"), quand},
                             {QStringLiteral("DateCreationEvt"), quand},
                             {QStringLiteral("Utilisateur"), QStringLiteral("Planning")},
                             {QStringLiteral("Detail"), f.Detail}})
                   .num;
    if (r.numEvt <= 0) {
      r.issue = Issue::Echec;
      r.message = QStringLiteral("L'affectation n'a pas pu être enregistrée.");
      return r;
    }
  }
  r.issue = Issue::Enregistre;
  return r;
}

// Without an event number nothing is deleted and the outcome is still Enregistre. The Fiche is
// left as it is, so emptying the form is up to the caller.
Resultat Supprimer(const Fiche &f) {
  Resultat r;
  if (!Fonctionnel::Droit(3)) {
    r.issue = Issue::Refuse;
    r.message = MessageDroits();
    return r;
  }
  const qint64 numEvt = f.NumEvt;
  // The number is tested first, so no statement is sent for an event that was never stored.
  if (numEvt > 0 &&
      Fiches::Evenements().supprimerTous(Filtre(QStringLiteral("Num = ?"), {numEvt})) < 0) {
    r.issue = Issue::Echec;
    r.message = QStringLiteral("L'évènement n'a pas pu être supprimé.");
    return r;
  }
  r.issue = Issue::Enregistre;
  r.numEvt = numEvt;
  return r;
}

}  // namespace Affectation
