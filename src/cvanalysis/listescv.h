#pragma once
// The fixed word lists of the CV analysis, shipped in share/cvanalysis/listes.json and
// read once. Order matters in most lists: the analysers walk them front to back.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ModTamsrow::Interne {

using Paire = QPair<QString, QString>;
using Points = QPair<QString, int>;
using GroupePoints = QPair<QStringList, int>;

struct ListesCV {
  QList<Paire> synonymes;  // term, replacement (empty for a stop word)
  QStringList langues, niveauxLangue, motsDiplome, diplomesSecours;
  QList<Paire> abreviations, developpements;
  QStringList motsCV;
  QList<Points> cvPresence, cvAbsence, cvDeuxMoities, lettre;
  QList<GroupePoints> cvUnParmi;
  QHash<QString, QStringList> sections;   // word lists of the line-code rules
  QList<Paire> sectionsPhrases;           // phrase, hint code
  QHash<QString, QString> titresSection;  // blank-padded word lists
  QStringList periodeLogiciels, langueFR, langueEN;
  bool chargee = false;
};

// The lists, loaded on first use. A missing or broken file is logged once and leaves
// empty lists.
const ListesCV &listes();
// Loads from an explicit file (tests); returns false and logs when unreadable.
bool chargerListes(const QString &fichier, ListesCV &cible);

}  // namespace ModTamsrow::Interne
