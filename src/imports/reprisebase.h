#pragma once
// The takeover of the previous version's data: its Access base Tamsrow.mde and the folders
// beside it ("Param", "ModèlesMails", "Pieces Jointes", "Originaux", "PJmails", "photos"),
// brought once into the base in use from the CV import assistant. The steps run in a fixed
// order (settings, candidates, offers, contracts, offer links, templates); each old
// candidate is written in one transaction, every value is bound, keys come from the inserts.
// A second run adds no offer, contract event or template again; repeated candidates are
// marked as duplicates ("Doublons").
//
// The old folders and files were made on Windows: they are found ignoring case, and every
// name taken from the old data is cleaned before it names a file here.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "common/avis.h"

namespace Mdb {
class Base;
}

namespace RepriseBase {

// What the assistant shows and lets happen during a run. Each may be left empty.
struct Suivi {
  std::function<void(const QString &)> Libelle;       // the assistant's progress label
  std::function<void(const QString &)> AjouterLigne;  // a line added to its result list
  std::function<int()> NombreLignes;                  // lines of the result list
  std::function<void(int)> PremiereLigne;             // first visible line of the list
  std::function<void()> ViderLignes;                  // the list emptied
  std::function<void()> Evenements;                   // pending window events processed
  std::function<void()> Devant;                       // the assistant brought to the front
  std::function<bool()> Arret;                        // the assistant's stop flag
  std::function<void(bool)> Occupe;                   // busy pointer on and off
  Systeme::Annonce Message;  // what the user is told: a base, settings file or table unread
};

// The five options of the assistant's panel, in their order.
enum Option {
  OptionCandidats = 0,
  OptionOffres,
  OptionAffectations,
  OptionRecalcul,
  OptionModeles
};

struct Parametres {
  QString CheminZel;  // the previous base file (Tamsrow.mde), or its folder
  std::array<bool, 5> Options{};
  QString Candidat;     // the assistant's surname box: only the old candidates of that surname
  QString RechercheAO;  // the candidate screen's search text: only the offer of that reference
};

enum class Fin {
  Vide,                  // no previous base named: nothing read or written
  Terminee,              // the run reached its end (interrupted or not)
  BaseIllisible,         // the previous base cannot be read: nothing written
  ParametresIllisibles,  // its settings file exists but cannot be read: run ended
  ArretContrats,         // moving through the contracts failed: run ended
  SansDroits,            // the one who acts lacks right 0 or 13: nothing read or written
};

// FormAssistImport.RepriseZel: the whole run. Its messages go to the Suivi's Message.
Fin RepriseZel(const Parametres &p, const Suivi &s);

// --- previous version's folders -----------------------------------------------------------
// The previous version's folder: the folder of the base file (or the path itself when it
// names a folder); a path with "\" separators is read as a local one.
QString DossierAncienneVersion(const QString &cheminZel);
// `relatif` ("Param/ParamGeneraux.txt") under `dossier`, each part matched ignoring case;
// empty when a part is missing or names "." or "..".
QString TrouverSansCasse(const QString &dossier, const QString &relatif);

// --- settings file ------------------------------------------------------------------------
// The unscrambling key of the old settings file: the setting "CleParamV4" (four digits),
// else the default.
QString CleParametres();
QString CleParametresParDefaut();
// FormAssistImport.DecalerCaracteres on the line's 8-bit codes: each raised by one digit of
// `cle`, in turn. A line that would pass 255 comes back unchanged.
QByteArray DecalerCaracteres(const QByteArray &ligne, const QString &cle);
// The eight status labels before any takeover (codes 0 to 7).
QStringList StatutsParDefaut();

enum class LectureParametres { Absent, Lu, Illisible };
// FormAssistImport.RepriseParamGeneraux: reads Param/ParamGeneraux.txt, whose path goes to
// `fichier`, into `statuts`; in the interactive copy the "LibelleFree" lines also change the
// four free-field labels of the shared setting LibelleFree. Illisible: the file exists but
// cannot be read (the caller says so and ends the run).
LectureParametres RepriseParamGeneraux(const QString &cheminZel, QString &fichier,
                                       QStringList &statuts, bool interactif);

// --- one old candidate's files and history -------------------------------------------------
// FormAssistImport.ReprisePiecesJointes: copies the files of `origine` ("name|marker;...")
// found in the old "Pieces Jointes", "Originaux" and "PJmails" folders, and the photo
// `photo` of "photos" as PhotoIdentite.bmp, to the candidate's folder PJ/S<numSoc> (files
// to Documents rows in blob mode, the photo always to the folder). Returns the name of the
// entry marked as the CV ("1" last), "" when none. `copies` receives the files written into
// the folder, so that a rolled-back candidate can take them away. A file the base refuses is
// told through `message` (the Suivi's), to the error log when it is empty.
QString ReprisePiecesJointes(const QString &cheminZel, const QString &origine, qint64 numSoc,
                             const QString &photo, QStringList *copies = nullptr,
                             const Systeme::Annonce &message = {});
// RepriseHistoriqueCandidat: the summary event and one event per dated entry of the journal
// `remarques` + "<N>" + `debordement`, on company `numSoc`. Returns the events written.
int RepriseHistoriqueCandidat(const QString &remarques, const QString &debordement, qint64 numSoc);

// --- steps after the candidates ------------------------------------------------------------
// FormAssistImport.RecalculAffectations: links of candidates to offers rebuilt from the
// journal of events; only when Param/listesdefinies.txt exists beside the old base.
void RecalculAffectations(const QString &cheminZel, const Suivi &s);
// The template step: each file of ModèlesMails becomes an e-mail template unless one of its
// name exists. Returns the templates added.
int RepriseModeles(const QString &cheminZel);

}  // namespace RepriseBase

namespace Fonctionnel {

// Where the previous version kept its data: AccesReseau.txt of a folder TamsrowV4 under the
// user's data folder, the program's data folder, then the program folder; else the base file
// TamsrowV4/Tamsrow.mde under the program's data folder, then the user's; else "".
struct RacinesAncienneVersion {
  QString AppData, ProgramData, ProgramFiles;
};
RacinesAncienneVersion RacinesParDefaut();
QString CheminAncienneVersion();
QString CheminAncienneVersion(const RacinesAncienneVersion &racines);

// The previous version's companies with their contacts and remark events, and the events of
// its offers' dates, into the base in use. The first form opens `cheminZel` and returns a
// failure saying "Problème d'accès à la base" when it cannot, for its caller to show.
Systeme::Avis RepriseAncienneBase(const QString &cheminZel);
void RepriseAncienneBase(const Mdb::Base &ancienne);

}  // namespace Fonctionnel
