#pragma once
// The commands of the settings window that act on the whole base or on the installation: the
// purge, the rebuild of the word index, the clean-up of the CV texts, the compaction, the
// unlocking of the base for the day, the program's update, the reset of the working copy of
// the synchronised mode and the activity journal. Each asks its questions through the callback
// its window gives and returns what to tell as a value (Systeme::Avis), shown by the window; the
// long ones report their progress and stop when the progress callback answers false, leaving
// the base as it was. Every command that changes the base or the installation needs right 11
// (CommandesBase::Permises, checked here before anything is asked or changed; refused, the
// answer is the refusal text) and writes one line in the activity journal.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "common/avis.h"

namespace ReglesMaintenance {

// Progress of a long operation: done out of total, and a text; false asks it to stop.
using Progression = std::function<bool(qint64 fait, qint64 total, const QString &texte)>;

// --- purge -----------------------------------------------------------------------------------
// The tables emptied, in order (Documents on MySQL only).
QStringList TablesPurgees(bool mysql);
// "Purger toute la base": two questions, then every table emptied in one transaction (all or
// nothing), the list caches and the unreadable CV documents deleted. `rafraichir` rebuilds the
// trees of the screens. Not ok when declined or failed (a failure with its message).
Systeme::Avis Purger(const Systeme::Question &question,
                     const std::function<void()> &rafraichir = {});

// --- word index --------------------------------------------------------------------------------
enum class IssueIndex { Declinee, Annulee, Vide, Terminee, Echec, Refusee };
// "Recalcul de l'index des CV": asks `question` (none: the unattended build, no question), then
// rebuilds Lexique from every CV, read by pages of their numbers, in one transaction: cancelled or
// failed, the old index stays whole. The rows of fewer than 7 characters are dropped at the end. A
// server base of an older version, which kept no index, is readied for it first and keeps it from
// then on (ModTamsrow::IndexTenu): that is its one-time build. `nbCV` receives the CVs read.
IssueIndex Reindexer(const Progression &progression, const Systeme::Question &question = {},
                     qint64 *nbCV = nullptr);
// What the window tells at the end of a rebuild (empty when declined).
QString TexteIndex(IssueIndex issue, qint64 nbCV);

// The one-time build of the word index of a server base that has none (a base of an older
// version): Reindexer without its question, its progress handed to `info` as "Construction
// de l'index des CV : n / total". True when the base keeps the index afterwards (at once for
// a local base, or a server base that has it already).
bool ConstruireIndexServeur(const std::function<void(const QString &)> &info);

// --- CV texts ----------------------------------------------------------------------------------
// "CV : Remplacement caractères": asks, then cleans every CV text (a text that cleaning would
// empty keeps its value); each row is written on its own. The rows changed ("Traitement
// terminé"), -1 when declined.
Systeme::AvisValeur<int> NettoyerCV(const Progression &progression,
                                    const Systeme::Question &question);

// --- compaction --------------------------------------------------------------------------------
// "Gérer et compacter": VACUUM of the local base; refused on MySQL and while another copy of
// the program runs on the base. Its message either way.
Systeme::Avis Compacter();

// --- unlocking ---------------------------------------------------------------------------------
// Section 18: refused when already unlocked today; section 12: unlocks again without a test.
// Not ok with the settings record's refusal when the day cannot be written there.
Systeme::Avis DeverrouillerBase();
Systeme::Avis DeverrouillageSimple();

// --- update -------------------------------------------------------------------------------------
// The page of the program's download.
QUrl AdresseTelechargement();
// "Mettre à jour": asks, refuses while another copy runs, opens the download page with
// `ouvrir`. Nothing is killed, nothing downloaded or run here.
Systeme::Avis MettreAJour(const Systeme::Question &question,
                          const std::function<bool(const QUrl &)> &ouvrir);

// --- working copy
// --------------------------------------------------------------------------------- "Réinitialiser
// cache": deletes the working copy of the synchronised mode, starts the program again with `lancer`
// (told through `annonce` first) and ticks the quit flag. `modeSynchroCoche` is the box of
// section 16.
Systeme::Avis ReinitialiserCache(
    bool modeSynchroCoche, const Systeme::Question &question, const Systeme::Annonce &annonce,
    const std::function<bool(const QString &, const QStringList &)> &lancer);

// --- journal ----------------------------------------------------------------------------------------
// "Ouvrir le fichier log systeme": PJ/Log.txt opened with `ouvrir`, else "Votre fichier log est
// vide".
Systeme::Avis OuvrirJournal(const std::function<bool(const QString &)> &ouvrir);

// --- attachments in MySQL ----------------------------------------------------------------------
// "Recopie fichiers joints sur MySQL" (asks; MySQL only) and "Corriger les fichiers joints sur
// MySQL" (its status texts); each tells how many rows of Documents it wrote.
Systeme::Avis RecopiePJMySQL(const Systeme::Question &question,
                             const Systeme::Annonce &annonce = {});
Systeme::Avis CorrigerPJMySQL();

}  // namespace ReglesMaintenance
