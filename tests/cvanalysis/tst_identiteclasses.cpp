// CV texts by the class of what the identity reader read wrong in them: other people's
// blocks (a cover letter addressed to an employer, a forwarded mail's head, an agency's or
// a job board's letterhead, referees), a postcode at a line's end with its town on the next
// line, e-mail addresses in brackets or after "mailto:", countries (Monaco, overseas
// departments, one code form), and fields the CV does not give (birth date, civility,
// years of experience, the experience section, the current job's title); the candidate's own
// address beside employers' (one line with commas and "(Domicile)", two columns, a personal
// site on the address line), birth dates year first or cut by a line break, Iberian names, a
// sole trader's business line, a covering note's sign-off, a phone opening a line whose other
// column is a career. Each text is read
// as written and as .docx, .odt, .rtf, .pdf and .doc documents that the word processor
// makes from it, and scored by class and by format, on the texts the reader was tuned on
// and on the held-out ones (tests/fixtures/cv/classes).
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "corpuscv.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "notescv.h"
#include "support/environnement.h"

using namespace ModTamsrow;

namespace {

// The columns of classes.tsv after the file, its class and its part.
const char *const kChamps[] = {"nom",      "prenom", "email",      "telephone", "mobile",
                               "adresse1", "cp",     "ville",      "pays",      "naissance",
                               "sexe",     "titre",  "experience", "poste"};
constexpr int kNbChamps = 14;

struct Attendu {
  QString fichier, classe;
  bool reserve = false;  // held out: the reader was not tuned on it
  QString valeurs[kNbChamps];
};

QList<Attendu> lireAttendus(const QString &reponses = QStringLiteral("cv/classes/classes.tsv")) {
  QList<Attendu> l;
  QFile f(Support::fixture(reponses));
  if (!f.open(QIODevice::ReadOnly)) return l;
  const QStringList lignes = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  for (qsizetype k = 1; k < lignes.size(); ++k) {
    const QStringList c = lignes.at(k).split(u'\t');
    if (c.size() != 3 + kNbChamps) continue;
    Attendu a;
    a.fichier = c.at(0);
    a.classe = c.at(1);
    a.reserve = c.at(2) == QLatin1String("reserve");
    for (int i = 0; i < kNbChamps; ++i) a.valeurs[i] = c.at(3 + i);
    l << a;
  }
  return l;
}

// What the reader gives for one text, field by field in the order of kChamps.
struct Lu {
  QString valeurs[kNbChamps];
  QString experienceSection, competencesSection;
};

Lu lire(const QString &texte) {
  const IdentiteCV r = AnalyserIdentite(texte);
  const SectionsCV s = DecouperSections(texte);
  Lu lu;
  const QString v[] = {
      r.Nom,
      r.Prenom,
      r.Email,
      r.Telephone,
      r.Mobile,
      r.Adresse1,
      r.CP,
      r.Ville,
      r.Pays,
      r.DateNaissance,
      r.Sexe,
      s.TitreCV.trimmed(),
      QString::number(AnneesExperience(s, r.DateNaissance, Fonctionnel::DetecterNiveau(texte))),
      QString()};
  for (int i = 0; i < kNbChamps; ++i) lu.valeurs[i] = v[i];
  lu.experienceSection = s.Experience;
  lu.competencesSection = s.Competences;
  return lu;
}

bool juste(int k, const QString &attendu, const Lu &lu) {
  using NotesCV::cle;
  const QString &o = lu.valeurs[k];
  switch (k) {
    case 2:  // e-mail
      return o.compare(attendu, Qt::CaseInsensitive) == 0;
    case 3:
    case 4:  // phones, on their significant digits
      return NotesCV::cleTel(o) == NotesCV::cleTel(attendu);
    case 6:  // postcode, blanks aside
      return QString(o).remove(u' ') == QString(attendu).remove(u' ');
    case 8:
    case 10:  // country and civility: one exact form
      return o == attendu;
    case 9:  // birth date
      return attendu.isEmpty() ? o.isEmpty()
                               : NotesCV::lireDate(o) == QDate::fromString(attendu, Qt::ISODate);
    case 11:  // title, accents kept, case aside
      return o.compare(attendu, Qt::CaseInsensitive) == 0;
    case 12:
      return o == attendu;
    case 13:  // a job line filed in the experience section, not among the skills
      return cle(lu.experienceSection).contains(cle(attendu)) &&
             !cle(lu.competencesSection).contains(cle(attendu));
    default:
      return cle(o) == cle(attendu);
  }
}

struct Compte {
  int justes = 0, total = 0;
  QString texte() const {
    return QStringLiteral("%1/%2 (%3 %)")
        .arg(justes)
        .arg(total)
        .arg(total ? 100.0 * justes / total : 0.0, 0, 'f', 1);
  }
};

// Scores the texts of one format (in the order of `attendus`): prints the figures by class,
// by part and by field, and the faults; answers the right fields of the tuned part and of
// the held-out part.
std::pair<Compte, Compte> noter(const QList<Attendu> &attendus, const QStringList &textes,
                                const QString &format, Compte *parChamp) {
  QMap<QString, std::pair<Compte, Compte>> parClasse;
  Compte reglage, reserve;
  QStringList fautes;
  for (qsizetype i = 0; i < attendus.size(); ++i) {
    const Attendu &a = attendus.at(i);
    const Lu lu = lire(textes.at(i));
    for (int k = 0; k < kNbChamps; ++k) {
      if (a.valeurs[k] == QLatin1String("*")) continue;
      const bool j = juste(k, a.valeurs[k], lu);
      Compte &classe = a.reserve ? parClasse[a.classe].second : parClasse[a.classe].first;
      Compte &part = a.reserve ? reserve : reglage;
      for (Compte *c : {&classe, &part, &parChamp[k]}) {
        ++c->total;
        c->justes += j;
      }
      if (!j)
        fautes << QStringLiteral("%1 %2: \"%3\" au lieu de \"%4\"")
                      .arg(a.fichier.section(u'/', -1), QLatin1String(kChamps[k]), lu.valeurs[k],
                           a.valeurs[k]);
    }
  }
  for (auto it = parClasse.cbegin(); it != parClasse.cend(); ++it)
    qInfo().noquote() << QStringLiteral("%1 %2 : réglage %3, réserve %4")
                             .arg(format, it.key(), it.value().first.texte(),
                                  it.value().second.texte());
  qInfo().noquote() << QStringLiteral("%1 total : réglage %2, réserve %3")
                           .arg(format, reglage.texte(), reserve.texte());
  for (const QString &f : fautes) qInfo().noquote() << format << f;
  return {reglage, reserve};
}

}  // namespace

class TstIdentiteClasses : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void blocs_data();
  void blocs();

  void colonnes_data();
  void colonnes();
  void colonnesLues_data();
  void colonnesLues();

  void corpus_data();
  void corpus();
  void mecanismes_data();
  void mecanismes();
  void champs_data();
  void champs();
  void cellulesDocuments_data();
  void cellulesDocuments();

 private:
  void lireCorpus(const QString &reponses, int textesAttendus, const QString &filtre,
                  const QString &extension, int reglage, int reserve);
};

// Which lines tell of someone else: each row gives a text, the lines that must go and the
// lines that must stay (every other line of the text must stay too).
void TstIdentiteClasses::blocs_data() {
  QTest::addColumn<QStringList>("lignes");
  QTest::addColumn<QList<int>>("parties");  // indexes of the lines made blank
  auto ligne = [](const char *nom, const QStringList &lignes, const QList<int> &parties) {
    QTest::newRow(nom) << lignes << parties;
  };
  ligne(
      "destinataire d'une lettre",
      {"Madame la Directrice", "Société Fabre", "12 avenue Foch", "67000 Strasbourg", "",
       "Objet : candidature", "", "Madame la Directrice,", "Je vous prie d'agréer mes salutations.",
       "Julie Marchal", "", "Julie MARCHAL", "5 rue des Vosges", "67200 Strasbourg"},
      {0, 1, 2, 3});
  ligne("expéditeur puis destinataire",
        {"Sandrine Lefort", "22 rue Joffre", "44000 Nantes", "06 39 98 77 21", "",
         "Clinique Saint-Augustin", "Service RH", "8 boulevard Guist'hau", "44000 Nantes", "",
         "Nantes, le 9 février 2026", "", "Madame, Monsieur,", "Texte de la lettre."},
        {5, 6, 7, 8});
  ligne("lettre sans destinataire",
        {"Julie Marchal", "5 rue des Vosges", "06 39 98 31 57", "", "Objet : candidature",
         "Madame, Monsieur,", "Texte."},
        {});
  ligne("transfert par un tiers",
        {"-------- Message transféré --------", "De : Sophie Martin <s.martin@rh.exemple.fr>",
         "À : recrutement@exemple.com", "Objet : CV de Marc Roy", "", "Bonjour,",
         "Voici le CV de Marc Roy dont je vous ai parlé.", "", "Sophie Martin",
         "Chargée de recrutement – 01 99 00 42 10", "", "Marc ROY", "9 rue des Carmes",
         "06 39 98 14 33"},
        {0, 1, 2, 3, 5, 6, 8, 9});
  ligne("courriel du candidat lui-même",
        {"De : Amandine Perrot <amandine.perrot@exemple.fr>", "À : rh@exemple.com",
         "Objet : candidature", "", "Bonjour, je reste joignable au 06 39 98 40 55.",
         "Amandine Perrot", "", "Amandine PERROT", "Chargée de communication"},
        {1, 2, 5});
  ligne("en-tête d'agence",
        {"Cabinet Horizon RH — 01 99 00 42 00 — contact@horizon-rh.exemple.fr",
         "25 rue de la Boétie, 75008 Paris", "", "Julien PERRIN", "06 39 98 58 11",
         "julien.perrin@exemple.fr"},
        {0, 1});
  ligne("note du consultant",
        {"TALENTS & CO – Cabinet de recrutement", "04 99 00 44 00 | recrutement@talents.exemple.fr",
         "Synthèse du consultant",
         "Candidate rencontrée le 24 février 2026. Très bonne maîtrise de la paie.",
         "Isabelle GAUTIER", "Gestionnaire de paie", "Lyon 3e"},
        {0, 1, 2, 3});
  ligne("avis du recruteur sous l'expérience",
        {"Karim DIALLO", "EXPÉRIENCE", "2019 - 2026 : Cariste, Entrepôts du Rhône", "",
         "Avis du recruteur", "Sérieux et ponctuel, disponible immédiatement.", "",
         "Synthèse de carrière", "Dix ans de logistique."},
        {4, 5});
  ligne("pied de page légal",
        {"Antoine LEBRUN", "06 39 98 95 30", "",
         "Alpha Recrutement – SAS au capital de 10 000 € – RCS Lille 812 345 678"},
        {3});
  ligne("adresse du candidat sous contact@",
        {"Julien Moreau", "Nantes – 06 39 98 57 21", "contact@julienmoreau.example.com"}, {});
  ligne("employeur nommé cabinet",
        {"Léa ROUSSEL                 EXPÉRIENCE",
         "3 impasse Vert              Cabinet Lemoine, 13006 Marseille"},
        {});
  ligne("chargée de recrutement",
        {"Julie FAURE", "Chargée de recrutement – 06 39 98 72 15 – julie.faure@exemple.fr"}, {});
  ligne("référents",
        {"Émilie BLANCHARD", "06 39 98 71 04", "", "RÉFÉRENCES",
         "M. Roger Blanc, ancien manager, 06 98 76 54 32", "", "LOISIRS", "Voile"},
        {3, 4});
  ligne("référente sur une ligne",
        {"Sarah MEYER", "EXPÉRIENCE", "Depuis 2017 : Éducatrice, Foyer Les Tilleuls",
         "Référente : Mme Anne Klein, 03 53 01 62 18", "Contact : 06 39 98 24 19"},
        {3});
  ligne("référence d'une annonce", {"Référence : ALT-2026-0412", "Chloé DUMAS"}, {});
  // The candidate's own lines stay: a personal site beside the address under the name, a
  // sole trader's business line, an address marked as the home one.
  ligne("site personnel sur la ligne d'adresse",
        {"Julien PERROT", "Développeur web",
         "12 rue des Lilas, 75011 Paris – www.julienperrot.example.com", "06 39 98 12 65",
         "julien.perrot@exemple.fr", "EXPÉRIENCE",
         "2019 - 2026 : Développeur web, Agence Pixel, 75010 Paris"},
        {});
  ligne("entrepreneur individuel sous le nom",
        {"Julien MARCHETTI",
         "Marchetti Conseil – Entrepreneur individuel – SIRET 812 345 678 00021 – TVA FR12 "
         "812345678",
         "8 rue des Tilleuls", "33000 Bordeaux", "06 39 98 66 10", "julien.marchetti@exemple.fr"},
        {});
  ligne("auto-entrepreneur et son site",
        {"Karim SAIDI",
         "Photographe – Auto-entrepreneur – SIREN 823 456 789 – www.karimsaidi-photo.example.com",
         "29 rue de la Paix", "42000 Saint-Étienne", "06 39 98 92 77"},
        {});
  ligne("mot d'accompagnement signé d'un tiers",
        {"Bonjour Marc,", "Voici le CV dont je t'ai parlé hier.", "Bien cordialement,", "Claire",
         "CV FABIEN COLLET", "Attaché commercial", "6 place du Martroi", "45000 Orléans"},
        {2, 3});
  ligne("mot d'accompagnement signé par le candidat",
        {"Bonjour,", "Voici ma candidature au poste d'assistante.", "Cordialement,", "Nadia Bouzid",
         "31 rue Solférino", "59000 Lille"},
        {});
  ligne("domicile après un en-tête d'agence",
        {"Azur Intérim – www.azur-interim.example.com – 04 65 71 00 20",
         "14 boulevard Gambetta, 06000 Nice", "", "Nicolas BLANC",
         "Domicile : 27 avenue Jean Médecin, 06000 Nice", "06 39 98 70 58"},
        {0, 1});
}

void TstIdentiteClasses::blocs() {
  QFETCH(QStringList, lignes);
  QFETCH(QList<int>, parties);
  const QStringList lu = Identite::SansBlocsEtrangers(lignes.join(QStringLiteral("\r\n")))
                             .split(QStringLiteral("\r\n"));
  QCOMPARE(lu.size(), lignes.size());
  for (int i = 0; i < lignes.size(); ++i) {
    if (parties.contains(i))
      QVERIFY2(lu.at(i).trimmed().isEmpty(), qPrintable(lignes.at(i)));
    else
      QVERIFY2(lu.at(i) == lignes.at(i) || (lu.at(i).contains(u'@') && lignes.at(i).contains(u'@')),
               qPrintable(lignes.at(i) + QStringLiteral(" → ") + lu.at(i)));
  }
}

// Columns side by side as the document readers give them back: the gaps squeezed to two
// blanks, or a wide gap turned into a line break (the rest of the line on the next line, after
// a blank). Each row gives the lines read and the lines the identity reader then works on.
void TstIdentiteClasses::colonnes_data() {
  QTest::addColumn<QStringList>("lues");
  QTest::addColumn<QStringList>("attendues");
  const QStringList serrees = {"Hugo BRUNET   EXPÉRIENCE",
                               "Cuisinier   2019 - 2026 : Chef de partie",
                               "5 allée des Cèdres  Restaurant Le Carré, 18 rue Nationale",
                               "37000 Tours   37100 Tours",
                               "06 39 98 61 25  2014 - 2019 : Commis de cuisine",
                               "hugo.brunet@exemple.fr  Hôtel de l'Univers, 37000 Tours",
                               "FORMATION"};
  QTest::newRow("écarts serrés") << serrees
                                 << QStringList{
                                        "Hugo BRUNET   EXPÉRIENCE",
                                        "Cuisinier   2019 - 2026 : Chef de partie",
                                        "5 allée des Cèdres   Restaurant Le Carré, 18 rue "
                                        "Nationale",
                                        "37000 Tours   37100 Tours",
                                        "06 39 98 61 25   2014 - 2019 : Commis de cuisine",
                                        "hugo.brunet@exemple.fr   Hôtel de l'Univers, 37000 "
                                        "Tours",
                                        "FORMATION"};
  const QStringList coupees = {"Pauline ROCHE",
                               "EXPÉRIENCE",
                               "Secrétaire médicale",
                               " 2015 - 2026 : Secrétaire médicale",
                               "9 rue Thiers",
                               " Centre médical Saint-Luc, 4 rue Foch, 76600 Le Havre",
                               "76600 Le Havre",
                               "06 39 98 40 72",
                               "  2010 - 2015 : Standardiste, Clinique des Ormeaux",
                               "  Hôpital Jacques Monod",
                               "FORMATION"};
  QTest::newRow("lignes coupées") << coupees
                                  << QStringList{"Pauline ROCHE",
                                                 "EXPÉRIENCE",
                                                 "Secrétaire médicale   2015 - 2026 : Secrétaire "
                                                 "médicale",
                                                 "9 rue Thiers   Centre médical Saint-Luc, 4 rue "
                                                 "Foch, 76600 Le Havre",
                                                 "76600 Le Havre",
                                                 "06 39 98 40 72   2010 - 2015 : Standardiste, "
                                                 "Clinique des Ormeaux",
                                                 "  Hôpital Jacques Monod",
                                                 "FORMATION"};
  // Left as they are: two blanks after a full stop, two lines alone with a squeezed gap, one
  // line alone cut in two, a bullet list after a heading.
  const QStringList phrases = {"Julie MARCHAL", "Rigoureuse.  Autonome.  Curieuse.",
                               "Sérieuse.  Disponible.", "Mobile.  Permis B.", "5 rue des Vosges"};
  QTest::newRow("deux blancs après un point") << phrases << phrases;
  const QStringList deux = {"Julie MARCHAL", "5 rue des Vosges  67200 Strasbourg",
                            "06 39 98 31 57  julie.marchal@exemple.fr", "EXPÉRIENCE"};
  QTest::newRow("deux lignes serrées") << deux << deux;
  const QStringList une = {"Julie MARCHAL", "5 rue des Vosges", " 67200 Strasbourg", "EXPÉRIENCE"};
  QTest::newRow("une ligne coupée") << une << une;
  const QStringList puces = {"Julie MARCHAL", "COMPÉTENCES", " - Excel",   " - Word",
                             "LANGUES",       " - Anglais",  " • Allemand"};
  QTest::newRow("puces") << puces << puces;
}

void TstIdentiteClasses::colonnes() {
  QFETCH(QStringList, lues);
  QFETCH(QStringList, attendues);
  const QString fin = QStringLiteral("\r\n");
  QCOMPARE(Identite::RetablirColonnes(lues.join(fin)).split(fin), attendues);
}

// The candidate's own address and phone read from such texts, as the .docx and .doc readers
// give them: the employer's street and landline in the wide column are not the candidate's.
void TstIdentiteClasses::colonnesLues_data() {
  QTest::addColumn<QStringList>("lignes");
  QTest::addColumn<QStringList>("attendus");  // street, postcode, town, mobile
  QTest::newRow("écarts serrés")
      << QStringList{"Hugo BRUNET   EXPÉRIENCE",
                     "Cuisinier   2019 - 2026 : Chef de partie",
                     "5 allée des Cèdres  Restaurant Le Carré, 18 rue Nationale",
                     "37000 Tours   37100 Tours",
                     "06 39 98 61 25  2014 - 2019 : Commis de cuisine",
                     "hugo.brunet@exemple.fr  Hôtel de l'Univers, 5 boulevard Heurteloup, 37000 "
                     "Tours",
                     "FORMATION",
                     "2014 : CAP Cuisine, CFA de Joué-lès-Tours"}
      << QStringList{"5 allée des Cèdres", "37000", "Tours", "06 39 98 61 25"};
  QTest::newRow("écarts serrés, adresse de l'employeur entière")
      << QStringList{"Pauline ROCHE  EXPÉRIENCE",
                     "Secrétaire médicale  2015 - 2026 : Secrétaire médicale",
                     "9 rue Thiers   Centre médical Saint-Luc, 4 rue Foch, 76600 Le Havre",
                     "76600 Le Havre",
                     "06 39 98 40 72  2010 - 2015 : Standardiste, Clinique des Ormeaux, 02 35 00 "
                     "66 77",
                     "pauline.roche@exemple.fr",
                     "FORMATION",
                     "2010 : Titre de secrétaire médicale, Le Havre"}
      << QStringList{"9 rue Thiers", "76600", "Le Havre", "06 39 98 40 72"};
  QTest::newRow("lignes coupées")
      << QStringList{"Olivier MASSON",
                     "  EXPÉRIENCE PROFESSIONNELLE",
                     "Technicien SAV",
                     "  Depuis 2018 : Technicien SAV, Froid Service Est",
                     "3 rue des Jardins",
                     " SIRET 512 345 678 00034 – 03 83 00 44 55",
                     "54000 Nancy",
                     "06 39 98 18 55",
                     "  2012 - 2018 : Frigoriste, Lorraine Climatisation, Metz",
                     "olivier.masson@exemple.fr",
                     "FORMATION",
                     "2012 : BTS Fluides énergies, Lycée Loritz, Nancy"}
      << QStringList{"3 rue des Jardins", "54000", "Nancy", "06 39 98 18 55"};
  QTest::newRow("lignes coupées, adresse de l'employeur entière")
      << QStringList{"Hugo BRUNET",
                     " EXPÉRIENCE",
                     "Cuisinier",
                     " 2019 - 2026 : Chef de partie",
                     "5 allée des Cèdres",
                     " Restaurant Le Carré, 18 rue Nationale",
                     "37000 Tours",
                     " 37100 Tours",
                     "06 39 98 61 25",
                     "  2014 - 2019 : Commis de cuisine",
                     "hugo.brunet@exemple.fr",
                     "  Hôtel de l'Univers, 5 boulevard Heurteloup, 37000 Tours",
                     "FORMATION",
                     "2014 : CAP Cuisine, CFA de Joué-lès-Tours"}
      << QStringList{"5 allée des Cèdres", "37000", "Tours", "06 39 98 61 25"};
}

void TstIdentiteClasses::colonnesLues() {
  QFETCH(QStringList, lignes);
  QFETCH(QStringList, attendus);
  const IdentiteCV r = AnalyserIdentite(lignes.join(QStringLiteral("\r\n")));
  QCOMPARE(NotesCV::cle(r.Adresse1), NotesCV::cle(attendus.at(0)));
  QCOMPARE(r.CP, attendus.at(1));
  QCOMPARE(NotesCV::cle(r.Ville), NotesCV::cle(attendus.at(2)));
  QCOMPARE(NotesCV::cleTel(r.Mobile), NotesCV::cleTel(attendus.at(3)));
}

// The corpus as written and as each document format gives it back through the document
// reader: each format keeps the right fields it reached, on both parts.
void TstIdentiteClasses::corpus_data() {
  QTest::addColumn<QString>("filtre");
  QTest::addColumn<QString>("extension");
  // Right fields reached on the tuned part and on the held-out part: a change that loses
  // one fails here.
  QTest::addColumn<int>("reglage");
  QTest::addColumn<int>("reserve");
  QTest::newRow("texte") << QString() << QString() << 678 << 464;
  QTest::newRow("docx") << QStringLiteral("docx:MS Word 2007 XML") << QStringLiteral("docx") << 676
                        << 464;
  QTest::newRow("odt") << QStringLiteral("odt") << QStringLiteral("odt") << 676 << 464;
  QTest::newRow("rtf") << QStringLiteral("rtf:Rich Text Format") << QStringLiteral("rtf") << 676
                       << 464;
  QTest::newRow("pdf") << QStringLiteral("pdf") << QStringLiteral("pdf") << 677 << 460;
  QTest::newRow("doc") << QStringLiteral("doc:MS Word 97") << QStringLiteral("doc") << 676 << 464;
}

void TstIdentiteClasses::corpus() {
  QFETCH(QString, filtre);
  QFETCH(QString, extension);
  QFETCH(int, reglage);
  QFETCH(int, reserve);
  lireCorpus(QStringLiteral("cv/classes/classes.tsv"), 48, filtre, extension, reglage, reserve);
}

// The corpus of the shapes that the general steps of the reader meet (tests/fixtures/cv/
// mechanisms): compatibility characters and invisible ones, the grammar and the choice of
// e-mail addresses, values cut across lines, names with a nickname, a particle, an initial,
// several first names or a birth and a usage name, other people's address blocks, labels and
// values in separate cells, abbreviated labels, Paris arrondissements, British and German
// addresses; as written and in each document format.
void TstIdentiteClasses::mecanismes_data() {
  QTest::addColumn<QString>("filtre");
  QTest::addColumn<QString>("extension");
  QTest::addColumn<int>("reglage");
  QTest::addColumn<int>("reserve");
  // Right fields reached on the tuned part and on the held-out part: a change that loses
  // one fails here. The word processor writes the columns of these texts as tab stops, not
  // table cells, and the RTF reader gives a tab stop as a blank, which no step can cut again.
  QTest::newRow("texte") << QString() << QString() << 250 << 107;
  QTest::newRow("docx") << QStringLiteral("docx:MS Word 2007 XML") << QStringLiteral("docx") << 250
                        << 107;
  QTest::newRow("odt") << QStringLiteral("odt") << QStringLiteral("odt") << 250 << 107;
  QTest::newRow("rtf") << QStringLiteral("rtf:Rich Text Format") << QStringLiteral("rtf") << 248
                       << 104;
  QTest::newRow("pdf") << QStringLiteral("pdf") << QStringLiteral("pdf") << 250 << 107;
  QTest::newRow("doc") << QStringLiteral("doc:MS Word 97") << QStringLiteral("doc") << 250 << 107;
}

void TstIdentiteClasses::mecanismes() {
  QFETCH(QString, filtre);
  QFETCH(QString, extension);
  QFETCH(int, reglage);
  QFETCH(int, reserve);
  lireCorpus(QStringLiteral("cv/mechanisms/mecanismes.tsv"), 40, filtre, extension, reglage,
             reserve);
}

// The corpus of the forms each identity field takes (tests/fixtures/cv/fields): texts in
// decomposed Unicode, values that fail their field's form (an online form's " * :" labels,
// a number wrapped across lines, an initial and a surname under a job title, a date that does
// not exist), the e-mail address the candidate asks for, the usual first name marked by an
// asterisk or given in brackets, the town before its postcode, "St-" and "Ste-", Dutch,
// Portuguese and Polish postcodes, an identity given as a vCard's text, an employer's
// address above the home one, a middle initial; as written and in each document format.
void TstIdentiteClasses::champs_data() {
  QTest::addColumn<QString>("filtre");
  QTest::addColumn<QString>("extension");
  QTest::addColumn<int>("reglage");
  QTest::addColumn<int>("reserve");
  // Right fields reached on the tuned part and on the held-out part: a change that loses
  // one fails here.
  QTest::newRow("texte") << QString() << QString() << 470 << 470;
  QTest::newRow("docx") << QStringLiteral("docx:MS Word 2007 XML") << QStringLiteral("docx") << 470
                        << 470;
  QTest::newRow("odt") << QStringLiteral("odt") << QStringLiteral("odt") << 470 << 470;
  QTest::newRow("rtf") << QStringLiteral("rtf:Rich Text Format") << QStringLiteral("rtf") << 470
                       << 470;
  QTest::newRow("pdf") << QStringLiteral("pdf") << QStringLiteral("pdf") << 470 << 470;
  QTest::newRow("doc") << QStringLiteral("doc:MS Word 97") << QStringLiteral("doc") << 470 << 470;
}

void TstIdentiteClasses::champs() {
  QFETCH(QString, filtre);
  QFETCH(QString, extension);
  QFETCH(int, reglage);
  QFETCH(int, reserve);
  lireCorpus(QStringLiteral("cv/fields/champs.tsv"), 94, filtre, extension, reglage, reserve);
}

// Tables of labels and values made real tables of each document format by the word
// processor (from HTML pages): a table of two columns (one cell a line in the .docx, .odt
// and .doc readers, label and value joined by a tab in the PDF and RTF readers) and a table
// whose rows of labels lie over rows of values.
void TstIdentiteClasses::cellulesDocuments_data() {
  QTest::addColumn<QString>("filtre");
  QTest::addColumn<QString>("extension");
  QTest::newRow("docx") << QStringLiteral("docx:MS Word 2007 XML") << QStringLiteral("docx");
  QTest::newRow("odt") << QStringLiteral("odt") << QStringLiteral("odt");
  QTest::newRow("rtf") << QStringLiteral("rtf:Rich Text Format") << QStringLiteral("rtf");
  QTest::newRow("pdf") << QStringLiteral("pdf") << QStringLiteral("pdf");
  QTest::newRow("doc") << QStringLiteral("doc:MS Word 97") << QStringLiteral("doc");
}

void TstIdentiteClasses::cellulesDocuments() {
  QFETCH(QString, filtre);
  QFETCH(QString, extension);
  const QStringList sources = {Support::fixture(QStringLiteral("cv/mechanisms/tableau-01.html")),
                               Support::fixture(QStringLiteral("cv/mechanisms/tableau-02.html"))};
  QTemporaryDir dossier;
  QVERIFY(dossier.isValid());
  const QStringList documents = NotesCV::convertir(sources, dossier.path(), filtre, extension,
                                                   QStringLiteral("HTML (StarWriter)"));
  QCOMPARE(documents.size(), sources.size());
  const QStringList attendus[] = {
      {"Nom=RIVIÈRE", "Prenom=Gaëlle", "Adresse1=16 Rue des Carmes", "CP=45000", "Ville=ORLEANS",
       "Mobile=06 39 98 33 48", "Email=gaelle.riviere@exemple.fr", "DateNaissance=08/02/1989"},
      {"Nom=TOURNIER", "Prenom=Mathis", "Adresse1=3 Place Bellecour", "CP=69002", "Ville=LYON",
       "Mobile=06 39 98 34 59", "DateNaissance=27/09/1992"}};
  for (qsizetype k = 0; k < documents.size(); ++k) {
    const QString texte = ModLectureFic::LireDocument(documents.at(k));
    QVERIFY2(!texte.isEmpty(), qPrintable(documents.at(k)));
    NotesCV::verifierChamps(AnalyserIdentite(texte), attendus[k]);
  }
}

void TstIdentiteClasses::lireCorpus(const QString &reponses, int textesAttendus,
                                    const QString &filtre, const QString &extension, int reglage,
                                    int reserve) {
  const QString format = QString::fromLatin1(QTest::currentDataTag());
  const QList<Attendu> attendus = lireAttendus(reponses);
  QVERIFY(attendus.size() >= textesAttendus);
  QStringList sources, textes;
  for (const Attendu &a : attendus) {
    sources << Support::fixture(QStringLiteral("cv/") + a.fichier);
    textes << CorpusCV::lire(a.fichier);
    QVERIFY2(!textes.last().isEmpty(), qPrintable(a.fichier));
  }
  if (!filtre.isEmpty()) {
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QStringList documents = NotesCV::convertir(sources, dossier.path(), filtre, extension);
    QVERIFY2(documents.size() == sources.size(), qPrintable(format));
    textes.clear();
    for (const QString &d : documents) textes << ModLectureFic::LireDocument(d);
    // Every reader gives its text in composed Unicode, whatever the document holds.
    for (qsizetype i = 0; i < textes.size(); ++i)
      QVERIFY2(textes.at(i) == textes.at(i).normalized(QString::NormalizationForm_C),
               qPrintable(attendus.at(i).fichier));
  }
  Compte parChamp[kNbChamps];
  const auto [reglageLu, reserveLue] = noter(attendus, textes, format, parChamp);
  for (int k = 0; k < kNbChamps; ++k)
    qInfo().noquote()
        << QStringLiteral("%1 %2 : %3").arg(format, QLatin1String(kChamps[k]), parChamp[k].texte());
  QVERIFY2(reglageLu.justes >= reglage, qPrintable(reglageLu.texte()));
  QVERIFY2(reserveLue.justes >= reserve, qPrintable(reserveLue.texte()));
}

QTEST_MAIN(TstIdentiteClasses)
#include "tst_identiteclasses.moc"
