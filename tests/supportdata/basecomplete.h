#pragma once
// A full-size base for the benchmarks: 50,000 companies and 100,000 candidates (each with
// its private company and contact), 200,000 events, 100,000 offer links, the word index and
// 20,000 mails, written into the shared handle.
//
// Companies are spread so every sort mode of the company tree has large groups (more than
// 300 rows) and small ones: categories of very different sizes (with null and empty ones,
// the trash and private contacts), names and surnames whose initials range from thousands of
// rows to a few dozen (accented initials among them), postcodes over the regions and a few
// foreign countries; towns with accents, hyphens and mixed case.
#include <QString>

namespace Support {

struct TailleBase {
  int societes = 50000;
  int candidats = 100000;
  int evenements = 200000;
  int liens = 100000;
  int mots = 30000;
  int messages = 20000;
};

// Fills the shared base (Fonctionnel::OuvrirBase) with rows numbered from 1 in each table.
// Companies 1..societes, then the candidates' private companies; contact i belongs to
// company i. Returns the time taken in milliseconds, -1 when a table could not be filled.
qint64 RemplirBaseComplete(const TailleBase &taille = {});

// What row i holds (1-based).
QString NomSociete(int i);
QString CategorieSociete(int i);  // null QString for the rows whose category is null
QString NomContact(int i);        // also the surname of candidate i
QString PrenomContact(int i);
QString FonctionContact(int i);
QString CodePostal(int i);
QString PaysSociete(int i);
QString VilleSociete(int i);
QString Proprietaire(int i);

}  // namespace Support
