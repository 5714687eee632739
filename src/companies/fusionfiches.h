#pragma once
// The merge of two companies or two candidates (FormFusion) without its window: the texts of
// the dialog and the merge itself. One record survives with its identity; the other's events,
// finance lines, job offers and contacts (companies) or offer links (candidates) move to it,
// its attached documents join the survivor's, and its rows are deleted. One transaction: all
// or nothing; both rows are read again inside it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace FusionFiches {

// `tableOri` "CV" merges candidates; any other value companies.
bool EstCV(const QString &tableOri);

// The row of a record, empty when there is none.
QVariantMap Lire(const QString &tableOri, qint64 num);

struct Textes {
  QString titre, label1, label2, label3, option1, option2;
};
Textes TextesDialogue(const QString &tableOri, const QVariantMap &ligne1,
                      const QVariantMap &ligne2);

struct Resultat {
  bool ok = false;
  QString message;       // told to the user when nothing was merged
  qint64 survivant = 0;  // the surviving Num (Societes.Num, or CV.Num for candidates)
  qint64 societeSurvivante = 0, societeSupprimee = 0;  // S and R
  // Documents of the removed folder that could not be moved (the folder is then kept).
  QStringList restes;
};
// What a merge grants, each asked of the one who acts and each for its own writes: the right
// to change such records (0 companies, 13 candidates) for the move of what hangs on the record
// that goes (a change of those rows), and the right to delete (1) for that record.
struct Octroi {
  int droit;
  QStringList tables;
  int natures;  // Portail::BitNature
};
QList<Octroi> Octrois(bool cv);

// Merges record num1 into num2 (`option2` false: the second survives) or num2 into num1; 0
// is no record. The merge changes both records and deletes one: without the right to change
// them (0 companies, 13 candidates) or the right to delete (1), asked of the one who acts,
// nothing is written and `message` is the refusal text.
Resultat Fusionner(qint64 num1, qint64 num2, const QString &tableOri, bool option2);

// Folder mode: moves the documents of folder `depuis` into `vers`. A name found in both keeps
// both: the incoming file is renamed "nom(n).ext", unless its content is the same, which is kept
// once. `depuis` is deleted only once everything in it was moved. The names not moved are
// returned.
QStringList DeplacerDocuments(const QString &depuis, const QString &vers);

}  // namespace FusionFiches
