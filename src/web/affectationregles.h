#pragma once
// Placement of a candidate on a mission (FormAffectation): the placement text and its
// reading back, what each number written into the form loads, and the writes of "Valider"
// and "Supprimer". No widget here; the window (formaffectation.h) shows a Fiche.
#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace Affectation {

// The form's fields: the record numbers (0 for none; several candidates placed at once), the
// visible fields and the eight captions of the panels "Concernant" (0-3) and "Pour le compte
// de" (4-7).
struct Fiche {
  QList<qint64> NumCV;
  qint64 NumContact = 0, NumSoc = 0, NumAO = 0, NumSocDest = 0, NumEvt = 0;
  QString Detail;
  QString TypeContrat, DateDeb, DateFin, Lieu, Fonction, RaisonSociale, Montant, ReferenceAO;
  bool Renouvelable = false;
  std::array<QString, 8> Label1;
};

// The end date written for a placement without end (a permanent contract).
inline const QString FinOuverte = QStringLiteral("31/12/2099");

// The placement text of the fields (every line ended by CR LF).
QString TexteAffectation(const Fiche &f);
// Fills empty dates (today, FinOuverte) and composes Detail.
void ComposerDetail(Fiche &f);
// Reads the fields back from Detail.
void LireDetail(Fiche &f);

// A date typed as day/month/year (invalid when it is none).
QDate LireDate(const QString &texte);

// Change reactions: each reads one row and leaves the fields as they were when it is
// missing. ReagirNumCV returns false when the candidate is missing ("Erreur sur ce CV"),
// true otherwise (also when the field is ignored: several candidates, or none above 0).
bool ReagirNumCV(Fiche &f);
void ReagirNumContact(Fiche &f);
void ReagirNumAO(Fiche &f);
void ReagirNumSocDest(Fiche &f);
void ReagirNumEvt(Fiche &f);

enum class Issue {
  Rien,          // no candidate company: nothing stored, the form stays open
  Enregistre,    // the placement is stored
  Refuse,        // the user lacks the right: message()
  DateInvalide,  // the start date cannot be read: message()
  Echec          // the base refused the statement: message()
};
struct Resultat {
  Issue issue = Issue::Rien;
  QString message;
  qint64 numEvt = 0;
};

// "Valider" (right 2): composes the text and stores a new placement or rewrites the text
// of the one shown (its dates stay).
Resultat Valider(Fiche &f);
// "Supprimer" after the question (right 3): deletes the event shown, when there is one.
Resultat Supprimer(const Fiche &f);

QString MessageDroits();

}  // namespace Affectation
