#pragma once
// The runs of the CV import assistant, apart from its window: the result line, the listing
// of a folder tree, the deferred queue of synchronised mode, the signal file of the "Import"
// mode, and the file run itself (documents read in a worker, the engine on the window
// thread, a stop request honoured at the next document).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "imports/assistimport.h"

namespace AssistantImport {

// `texte` padded with blanks or cut to exactly `largeur` characters.
QString Cadrer(const QString &texte, int largeur);
// The line of one document: its file name on 30 characters, a blank (none for the mail
// runs), "Nom Prenom" on 25, then the status, never cut.
QString LigneResultat(const QString &chemin, const QString &nom, const QString &prenom,
                      const QString &statut, bool blancApresFichier = true);

// The status a result line shows: the engine's, followed by what the row could not hold
// ("Créé, date de naissance refusée : « 31/02/1990 »").
QString StatutAffiche(const AssistImport::Resultat &r);

// The file filter of the open-file dialog and the patterns of a folder-tree listing.
QString FiltreDialogue();
const QStringList &MotifsDossier();

// Breadth-first listing of the tree under `racine`: `dossiers` (kept by the window from one
// choice to the next) receives `racine` and every sub-folder; the answer is every matching
// file of each folder of `dossiers`, folder by folder, each in name order.
QStringList ListerArbre(QStringList &dossiers, const QString &racine);

// Synchronised mode: copies the document into the deferred queue under a temporary name and
// renames it into place once whole (the queue reads only complete files), replacing a file
// of the same name. False, with the reason, on failure.
bool DeposerEnDiffere(const QString &chemin, QString *erreur = nullptr);

// The signal file the "Import" copy leaves for the interactive one.
QString FichierSignalImport();
bool EcrireSignalImport();

// Texts of the runs.
inline const char *const kStatutDiffere = "Soumis en traitement différé";
QStringList LignesInterruptionManuelle();
QStringList LignesInterruptionDemandee();

// One file run over `chemins`. Each document is read in a worker thread (a .doc through the
// word processor takes seconds); its text then goes through the engine on the window thread.
// A stop request ends the run before the next document.
class ExecutionFichiers : public QObject {
  Q_OBJECT
 public:
  ExecutionFichiers(const QStringList &chemins, bool synchro, QObject *parent = nullptr);

  void demarrer();
  void demanderArret() { m_arret = true; }
  bool enCours() const { return m_enCours; }
  bool interrompue() const { return m_interrompue; }
  int traites() const { return m_traites; }
  bool cvCree() const { return m_cvCree; }
  const AssistImport::Resultat &dernierResultat() const { return m_dernier; }

  // The context the engine receives; the window sets the source chosen.
  int SourceChoisie = 0;

 signals:
  void documentCommence(int index, const QString &chemin);
  void libelle(const QString &texte);
  void documentTermine(int index, const QString &ligne);
  void termine(bool interrompue);

 private:
  void suivant();
  void analyser(int index, const QString &texte);
  void finir(bool interrompue);

  QStringList m_chemins;
  bool m_synchro;
  int m_index = -1;
  int m_traites = 0;
  bool m_arret = false;
  bool m_enCours = false;
  bool m_interrompue = false;
  bool m_cvCree = false;
  AssistImport::Resultat m_dernier;
};

}  // namespace AssistantImport
