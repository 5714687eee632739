#pragma once
// The words of the big base (grandebase.h): people, places, companies, trades and CV texts,
// drawn from one seeded sequence. Internal to the generator and to the files the benchmarks
// write beside it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <random>

namespace GrandeBase {

// A seeded draw whose results depend on nothing but the seed and the calls made (no library
// distribution whose algorithm may change between versions).
class Hasard {
 public:
  explicit Hasard(quint32 graine) : m_mt(graine) {}
  // 0 <= n < borne (borne >= 1).
  quint32 sous(quint32 borne) { return quint32((quint64(m_mt()) * borne) >> 32); }
  int entre(int a, int b) { return a + int(sous(quint32(b - a + 1))); }  // a..b
  double reel() { return m_mt() / 4294967296.0; }                        // [0, 1)
  bool chance(double p) { return reel() < p; }
  template <class T, size_t N>
  const T &parmi(const T (&t)[N]) {
    return t[sous(quint32(N))];
  }

 private:
  std::mt19937 m_mt;
};

namespace Textes {

struct Personne {
  QString nom;     // as typed: capitals ("DUPONT") or first capital ("Dupont")
  QString prenom;  // with its accents
  bool femme = false;
};
// Surnames follow their frequencies in France: the most frequent ones ("Martin" about one
// person in 300, "Bernard" one in 600) then a long tail of rarer French and foreign names, with
// accents, apostrophes and particles; given names the same, from "Jean" and "Marie" to rare ones.
Personne TirerPersonne(Hasard &h);
QString TirerNom(Hasard &h);
QString TirerPrenom(Hasard &h, bool femme);

struct Lieu {
  QString cp, ville, pays;  // pays empty or "France" for most French places
  QString departement;      // "75", "2A", "974"; empty abroad
  QString indicatif;        // "01".."05" in France
};
// `societe`: spread as firms are (more in Paris and the large cities).
Lieu TirerLieu(Hasard &h, bool societe);
QString TirerAdresse(Hasard &h);
QString Telephone(Hasard &h, const QString &indicatif);
QString Mobile(Hasard &h);

// A company name of at most 50 characters and the slug of its mail domain.
struct NomSociete {
  QString raison, domaine;
};
NomSociete TirerSociete(Hasard &h);
QString TirerStatutJuridique(Hasard &h);
QString TirerCategorie(Hasard &h);  // null QString: a null category
QString TirerFonctionContact(Hasard &h);
QString TirerService(Hasard &h);
QString SansAccents(const QString &s);
QString Slug(const QString &s);  // lower case, no accent, letters and digits only

// A candidate's trade: job title, sector, CV sections.
struct ProfilCV {
  int famille = 0;
  QString fonction, secteur, secteur2;
  QString titre, competences, experience, formation, langues, objectifs, divers, references;
  int niveau = 0;  // NiveauBac
  int experienceAns = 0;
};
// `longueur`: the length the sections reach together, about (jobs are added until then).
ProfilCV TirerProfil(Hasard &h, const QDate &aujourdhui, int age, int longueur);
QString TirerStatutCV(Hasard &h);  // may be null
QString TirerOrigineCV(Hasard &h);
QString TirerDisponibilite(Hasard &h);
QString TirerMobilite(Hasard &h);
QString TirerNationalite(Hasard &h);
// The job titles an offer asks for (the same trades as the candidates').
QString TirerFonctionOffre(Hasard &h, QString *secteur, QString *competences, QString *langues,
                           QString *diplome);

// An event's text, written on `jour`: a planned task (`tache`, created before its day) or
// something logged as it happened; about a candidate or a company's `contact`.
struct TexteEvenement {
  QString detail;
  bool tache = false;
};
TexteEvenement TirerEvenement(Hasard &h, const QString &contact, const QString &email,
                              const QDate &jour, bool candidat, bool tache);
QString MarqueFait(const QDate &jour, const QString &utilisateur);
QString TexteDate(const QDate &jour);  // dd/MM/yyyy

// A received mail's subject and body.
void TirerMessage(Hasard &h, bool candidature, QString *sujet, QString *contenu);

}  // namespace Textes
}  // namespace GrandeBase
