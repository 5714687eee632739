#pragma once
// Scoring of the identity reader on corpora of CV heads with known answers: the answer
// files (tab-separated, one line per text), the comparison of one record with its
// answers, and the printed scores; and the check of named fields of one record.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "cvanalysis/identite.h"

namespace NotesCV {

struct Score {
  int justes = 0, total = 0;
  QStringList fautes;
  double taux() const { return total ? 100.0 * justes / total : 0; }
};

// A field's score as printed: "nom: 36/36 (100.0 %)", then its faults (at most `fautes`
// of them when given).
QString ligneScore(const QString &champ, const Score &s, qsizetype fautes = -1);

// Search key of a text (upper case, accents folded, every letter kept, punctuation made blanks).
QString cle(const QString &texte);
// Significant digits of a phone number in any written form: the international prefix
// (+33, 0033, +32, +41, +352...) and the trunk zero dropped.
QString cleTel(const QString &numero);
// A date text of the record: day/month/year, the month in figures or in words.
QDate lireDate(const QString &texte);

// One text's answers. An empty answer: the text holds no such value. `titre` is the job
// title the CV sections give (the sections' first field), when the file of answers has it.
struct Forme {
  QString fichier, nom, prenom, email, telephone, mobile, adresse1, cp, ville, pays, naissance,
      titre;
};

// The answers of a file under tests/fixtures (11 or 12 columns, the first line the names).
QList<Forme> lireFormes(const QString &reponses);

// Field names, in the order of the scores; the title is the last one.
extern const char *const kChamps[];
constexpr int kNbChamps = 11;

// Scores one record (and the title found, when `titre` is not null) against its answers;
// a field with no answer is not counted.
void noter(const Forme &a, const ModTamsrow::IdentiteCV &r, const QString *titre,
           const QString &variante, Score *scores);

// Names of the 18 fields of an identity record, in the order of IdentiteCV::champs().
extern const char *const kChampsFiche[];
constexpr int kNbChampsFiche = 18;
// Compares the named fields of a record with "Champ=valeur" texts; a field that differs,
// or an unknown name, fails the test under way.
void verifierChamps(const ModTamsrow::IdentiteCV &r, const QStringList &attendus);

// Converts plain-text files with the word processor, run headless with a profile of its
// own (`filtre`: "docx:MS Word 2007 XML", "pdf"...); the converted files' paths in the
// order of `fichiers`, empty when one is missing.
// `entree` names the filter that reads the files (plain text by default; "HTML (StarWriter)"
// for pages whose tables become the document's tables).
QStringList convertir(const QStringList &fichiers, const QString &dossier, const QString &filtre,
                      const QString &extension,
                      const QString &entree = QStringLiteral("Text (encoded):UTF8,LF,,,"));

}  // namespace NotesCV
