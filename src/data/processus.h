#pragma once
// What every folder needs of the automatic processes before their own folder is built:
// the fixed trigger, task and finance-document lists (their order gives the stored numbers
// and their wording is copied into event rows), the firing of a trigger, and the
// deferred-write journal of synchronised bases.
#include <QString>
#include <QStringList>

#include "common/avis.h"
#include "common/operation.h"

namespace ModProcessus {

// Trigger numbers (Processus.Declencheur).
enum Declencheur : int {
  ReceptionEmail = 0,
  EmissionEmailModele = 1,
  AppelIdentifie = 2,
  PassageCategorie = 3,
  DateAnniversaireClient = 4,
  CreationElementFinancier = 5,
  SaisieRapide = 6,
  PassageStatutCandidat = 7,
};

// Principale.ListeDeclencheurs, Principale.ListeTaches, Principale.ListeTypeDoc: fixed.
const QStringList &ListeDeclencheurs();
const QStringList &ListeTaches();
const QStringList &ListeTypeDoc();
// The label of trigger / task `numero`, or the empty text outside the list.
QString LibelleDeclencheur(int numero);
QString LibelleTache(int numero);
// The number of an exact (case-sensitive) label, -1 when none matches.
int NumeroDeclencheur(const QString &libelle);
int NumeroTache(const QString &libelle);

// Fires trigger `declencheur` for company `numSoc` (and contact `numContact`, 0 when
// unknown): plans the tasks of the active processes whose parameter matches `valeur` (the
// mail subject, template name, category, document type, typed event text or candidate
// status). Bound by the processes folder at start-up; unbound it does nothing.
extern Operation<void(int declencheur, qint64 numSoc, qint64 numContact, const QString &valeur)>
    LancerProcessus;

// Appends "table;num;nature;date heure;utilisateur" to PJ/MajClient.txt of the base folder
// when this computer works in synchronised mode, else to PJ/MajMaitre.txt when it is the
// master of a synchronised base, else writes nothing. `nature` is "C" (created) or "M"
// (modified). A failure comes back with "Problème de mise à jour en écriture différée" for the
// caller to show; the caller's save goes on.
Systeme::Avis JournaliserEcritureDifferee(const QString &table, qint64 num, const QString &nature);
// The journal file the next line would go to, or the empty text when none is written.
QString FichierEcritureDifferee();

}  // namespace ModProcessus
