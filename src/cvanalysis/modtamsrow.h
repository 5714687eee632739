#pragma once
// CV text analysis: the comparison form of words, referential terms, diplomas and job
// titles, e-mail and title extraction, document kind, language, line classifiers, the
// sections of a CV and the word index of CV texts.
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace ModTamsrow {

// --- words -------------------------------------------------------------------------
// Comparison form of a recruitment text: upper case, endings folded to the masculine
// singular, stop words removed, known multi-word terms joined into one token.
// Remembers the last input (compared without case and outer spaces).
QString NormaliserTexte(const QString &texte, bool sansSynonymes = false);
// True when the shared database holds the candidate table CV.
bool BaseAvecCV();

// --- referential terms, diplomas, job titles ----------------------------------------
// Terms of a family mentioned by a text, joined by ",": "Langues", "Niveau langue", or a
// family of the Referentiel table (optionally narrowed to one activity).
QString ExtraireTermesReferentiel(const QString &famille, const QString &activite,
                                  const QString &texte);
// Diploma named in a CV or offer text (upper case), with "\r\nAnnée <year>" when a year
// stands just before it. niveauBac is the import assistant's Bac level box when that
// window is shown (nullptr otherwise): it may be raised to "4" or "5".
QString ExtraireDiplome(const QString &texte, QString *niveauBac = nullptr);
// Job title shortened (developper 0), expanded (1) or only folded (other values).
QString AbregerFonction(const QString &texte, int developper);

// --- e-mail and title -----------------------------------------------------------------
QString ExtraireEmail(const QString &texte);
QString NettoyerTitreOffre(const QString &ligne);
// The job title of a CV's lines: the first title NettoyerTitreOffre finds; when that one
// comes from a dated line of the career, the title of the current job (a line "depuis",
// "à ce jour", "aujourd'hui"..., else the latest year), without the employer after it.
QString TitreDuCV(const QStringList &lignes);

// --- document kind and language -------------------------------------------------------
bool EstCV(const QString &texte, const QString &nomFichier);
bool EstLettreMotivation(const QString &texte, const QString &nomFichier);
// "EN", "FR" or "".
QString DetecterLangue(const QString &texte);

// --- line classifiers ------------------------------------------------------------------
// Set by the CV text renderer when it meets a line reading FORMATION; read by the
// section-heading test.
extern bool TitreFormationVu;
bool EstLignePeriode(const QString &ligne);
bool EstTitreSection(const QString &ligne, double position);
bool EstLignePuce(const QString &ligne);
bool EstLigneLibelle(const QString &ligne);

// --- CV sections -------------------------------------------------------------------------
// The nine fields stored in CV.ContenuCV, joined by "|".
struct SectionsCV {
  QString TitreCV, Competences, Experience, Formation, Langues, Objectifs, Divers, References,
      TexteCV;

  // The stored form. A "|" inside a field is written as the broken bar U+00A6 so that
  // the record always splits into exactly nine fields.
  QString enTexte() const;
  // Reads a stored record; an older record whose text held "|" (more than nine parts)
  // keeps the first eight fields and gives the rest back as the whole text.
  static SectionsCV depuisTexte(const QString &contenu);
  QStringList champs() const;
};
// The sections of a CV text; the text itself (TexteCV) as given, its accents composed
// (TraitementChaines::TexteCompose), as every section is read from it.
QString DecouperSectionsCV(const QString &texte);
SectionsCV DecouperSections(const QString &texte);
// Years of experience a CV tells, from its sections: the years its text states ("12 ans
// d'expérience"), else the years since the first dated job of its experience section
// (internships and summer jobs left out), else, from a birth date the CV gives
// (day/month/year text), the years since the age of 18 less `niveauBac` years of study; 0
// when it tells none. On Horloge's year.
int AnneesExperience(const SectionsCV &sections, const QString &dateNaissance, int niveauBac);

// --- word index of CV texts ----------------------------------------------------------------
// Whether the base keeps the word index: a local base always, a server base once the index
// has been built there (ReglesMaintenance::Reindexer; a base of an older version has none).
bool IndexTenu();
// Adds the words of a CV to Lexique, on either engine (nothing on a server base that keeps no
// index yet). contenu empty: the stored CV.ContenuCV is indexed. motsConnus: the previous
// text, whose words are already there. progression, when given, receives "MAJ Lexique n %"
// every ten words. The words go in a few statements, in one transaction of the index's
// writers (Sql::TransactionExclusive): copies indexing at once lose no number.
void MAJLexiqueCV(const QString &contenu, qint64 numCV, const QString &motsConnus,
                  const std::function<void(const QString &)> &progression = {});
// Several CVs indexed together (the "Auto" copy's CV queue): while a lot lives, MAJLexiqueCV on
// the shared handle keeps the words of each CV once its write is committed (those of a CV rolled
// back go with it), and ecrire() writes the CVs kept in one transaction of the index's writers:
// a word that several of them share has its row read and extended once. The index ends as one
// MAJLexiqueCV per CV, in the same order, would have left it. The caller writes the lot every
// few CVs, so that other users find them soon; the lot writes what is left when it goes.
// One lot at a time; a lot made while another lives takes over until it goes.
class LotIndexCV {
 public:
  LotIndexCV();
  ~LotIndexCV();
  LotIndexCV(const LotIndexCV &) = delete;
  LotIndexCV &operator=(const LotIndexCV &) = delete;

  // Writes the CVs kept, in one transaction; when it fails, again one CV at a time. False when
  // a CV's words could not be written: each such CV is logged as MAJLexiqueCV logs a failure,
  // and its number goes into `nonEcrits` when given. Either way the lot is empty afterwards.
  bool ecrire(QSet<QString> *nonEcrits = nullptr);
  // CVs kept and not written yet.
  qsizetype enAttente() const { return m_entrees.size(); }
  // The words kept for CV `numero` and not written yet.
  QSet<QString> motsGardes(const QString &numero) const;

  // The words one CV brings: its number, then its words not yet in the index, in text order.
  struct Entree {
    QString numero;
    QStringList mots;
  };
  // What MAJLexiqueCV keeps for a CV whose write is committed.
  void garder(Entree entree) { m_entrees.append(std::move(entree)); }

 private:
  QList<Entree> m_entrees;
  LotIndexCV *m_precedent = nullptr;
};
// A CV already in the base whose words the index may lack: a copy stopped, or a refused write
// of the index, between the CV's record and the write of its lot (the "Auto" copy's CV queue
// finds it again as a duplicate). The words of its stored text (CV.ContenuCV) whose rows do not
// hold its number, and are not kept by the living lot either, are added as MAJLexiqueCV adds
// them (kept by the lot while one lives); the index ends holding the CV's number once under
// each of its words. Nothing on a server base that keeps no index yet. False when the CV or
// the index could not be read (logged), or when the words could not be written at once.
bool CompleterIndexCV(qint64 numCV);
// The words of a text that the index holds, each once, in text order (the rule of
// MAJLexiqueCV: the normalised words of 2 to 20 characters, without "-" first, "POINT" or a
// leading number).
QStringList MotsIndex(const QString &texte);
// The same words handed one by one, without copies (each view is valid during its call only).
void ParcourirMotsIndex(const QString &texte, const std::function<void(QStringView)> &rendre);
// Takes the CV numbers (separated by spaces) out of Lexique. etat, when given, receives
// "Suppression n" for each number and "" at the end. Returns false when a database
// step failed (the numbers not handled yet stay in the index).
bool SupprimerCVLexique(const QString &listeNum,
                        const std::function<void(const QString &)> &etat = {});

namespace Interne {
// The table as the writers of `db` name it to reach the rows with room through their index:
// on the local base "Lexique INDEXED BY ..." while the base has that index (SQLite would
// otherwise read the index of the words with their numbers, which holds the columns read,
// walking every full row of a word), else "Lexique".
QString LexiqueAvecPlace(QSqlDatabase db);
// The statement MAJLexiqueCV adds a number with on `db` (bound: the number, then the word).
QString RequeteAjoutLexique(QSqlDatabase db);
}  // namespace Interne

}  // namespace ModTamsrow
