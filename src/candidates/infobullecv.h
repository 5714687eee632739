#pragma once
// The candidate hover card routine (Systeme::InfobulleCV): whether the card shows for the
// hover setting and the keys held, where it goes, and what it is filled with, from the
// tree's hover record or from the candidate's row. The card window lives in the shell,
// which binds the operation to this routine over its window.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/operation.h"

namespace Systeme {

// x, y: offsets in twips from the main window's left and top edges; shift: the keys held
// (1 Shift, 2 Ctrl, 4 Alt); texte: the node's hover record.
extern Operation<void(int x, int y, int shift, const QString &texte)> InfobulleCV;
// Closes the card (the pointer left the list).
extern Operation<void()> FermerInfobulleCV;

}  // namespace Systeme

namespace Infobulle {

// What the card shows.
struct Fiche {
  QString nom, fonction, region, dates, detail;
  double niveauBac = 0, experience = 0;
  QString numSoc;
  bool partielle = false;  // only the name and the function: the rest stays as shown
};

// The window as the routine drives it.
class Carte {
 public:
  virtual ~Carte() = default;
  virtual bool ouverte() const = 0;
  virtual void ouvrir() = 0;
  virtual void fermer() = 0;
  virtual void placer(int xTwips, int yTwips) = 0;  // offsets from the main window
  virtual void remplir(const Fiche &fiche) = 0;
  // The region label of a postal code.
  virtual QString region(const QString &cp) = 0;
};

// The setting "Infobulles": 0 always, 1 only with Shift alone, 2 never (default 1).
bool CarteVoulue(const QString &reglage, int shift);
// The fields of a hover record. A full record (nine ";"-fields) is split at ";", whatever
// its texts hold. A short one ("name - job - number") gives the name, the job (which may
// itself hold " - ") and the number, its last piece; without " - " it is split at ";".
QStringList Champs(const QString &texte);
// Whether a record is of the full form.
bool FormeComplete(const QString &texte);
// Where the card goes: beside the pointer (its global position plus a small offset), moved
// back inside the screen's area when it would leave it.
QPoint PositionCarte(const QPoint &curseur, const QSize &taille, const QRect &ecran);
// The number a field's leading characters spell ("." as decimal point); 0 otherwise.
double ValeurNumerique(const QString &champ);

// Candidate `num`'s row of CV read into `fiche` (its name and function kept); `region` gives
// a postal code's label. False when there is no such row.
bool LireCandidat(qint64 num, const std::function<QString(const QString &)> &region, Fiche *fiche);

// The routine; `reglage` is the setting's value. The card keeps its content while it stays
// open over the same record.
void Executer(Carte &carte, const QString &reglage, int x, int y, int shift, const QString &texte);
// Forgets the record last shown (tests).
void Oublier();

}  // namespace Infobulle
