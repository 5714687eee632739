/*
 * Fills an empty database with a repeatable picture of a recruitment firm's years of work:
 * companies, contacts, candidates, offers, events, messages and users. Ecrire() hands an open
 * connection to a generator that writes the tables inside one transaction, in an order that
 * matters: later steps refer to the companies and candidates that earlier ones kept in memory, and
 * the generator's main random sequence runs through the steps. Rows go through a small inserter
 * that batches them for MariaDB and writes them singly for SQLite. FichierCache() runs the same
 * generator into an SQLite file named after what determines its content, and Installer() copies
 * that file into a base folder.
 */
#include "support/grandebase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "common/chaines.h"
#include "common/horloge.h"
#include "data/changements.h"
#include "data/collation.h"
#include "data/connexion.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "support/grandebasetextes.h"

namespace GrandeBase {

using namespace Textes;

namespace {

// Raised whenever the rows written for given options change, so that cached files of the
// earlier rows are not used.
constexpr int kVersionGenerateur = 1;

struct Utilisateur {
  const char *nom, *login;
  int poids;  // share of the events
};
// The weights add up to 100, the range tirerUtilisateur() draws from. Changing one means adjusting
// another, and raising kVersionGenerateur, since the rows change.
const Utilisateur kUtilisateurs[] = {
    {"Jeanne Durand", "jdurand", 26}, {"Paul Martin", "pmartin", 22},
    {"Sophie Leroy", "sleroy", 18},   {"Marc Petit", "mpetit", 15},
    {"Claire Moreau", "cmoreau", 11}, {"Karim Benali", "kbenali", 8}};
constexpr int kNbUtilisateurs = int(std::size(kUtilisateurs));
const QString kDomaineCabinet = QStringLiteral("cabinet-durand.fr");

// Walks down the weights, taking each off the draw. A draw of 50 passes 26 (24 left) and 22 (2
// left), then falls under 18: the third user. The final return is reached just when the weights
// add up to less than 100.
int tirerUtilisateur(Hasard &h) {
  int x = int(h.sous(100u));
  for (int i = 0; i < kNbUtilisateurs; ++i) {
    if (x < kUtilisateurs[i].poids) return i;
    x -= kUtilisateurs[i].poids;
  }
  return 0;
}

// "Jeanne Durand" gives jeanne.durand@cabinet-durand.fr; accents are removed because the name
// becomes part of an address.
QString emailUtilisateur(int i) {
  const QStringList n = SansAccents(QString::fromUtf8(kUtilisateurs[i].nom)).toLower().split(u' ');
  return n.join(u'.') + u'@' + kDomaineCabinet;
}

// Inserts the rows of one table: one prepared statement of `lot` rows (the MariaDB server is
// spared a round trip per row) and, for the rows left at the end, the single-row form.
class Table {
 public:
  Table(QSqlDatabase db, const QString &nom, const QStringList &colonnes, int lot)
      : m_db(db), m_nom(nom), m_colonnes(colonnes), m_lot(lot), m_multi(db), m_un(db) {}

  // Must succeed before the first ajouter(). The multi-row statement is not prepared for a batch
  // of one, where it would never run.
  bool preparer(QString *erreur) {
    if (m_lot > 1 && !m_multi.prepare(instruction(m_lot))) return echec(m_multi, erreur);
    if (!m_un.prepare(instruction(1))) return echec(m_un, erreur);
    return true;
  }

  // Takes the values in the order of the columns given to the constructor. With batches, true may
  // mean that the row is merely waiting, and a failure reported here may come from any row of the
  // batch just sent.
  bool ajouter(const QVariantList &ligne, QString *erreur) {
    Q_ASSERT(ligne.size() == m_colonnes.size());
    if (m_lot == 1) {
      for (int k = 0; k < ligne.size(); ++k) m_un.bindValue(k, ligne.at(k));
      return m_un.exec() || echec(m_un, erreur);
    }
    // The buffer is flat, so its size counts values, not rows: with 100 rows of 7 columns it is
    // sent at 700.
    m_tampon += ligne;
    if (m_tampon.size() < m_lot * m_colonnes.size()) return true;
    for (int k = 0; k < m_tampon.size(); ++k) m_multi.bindValue(k, m_tampon.at(k));
    // bindValue() has taken the values by now, so the buffer can be emptied before the execution;
    // a failed batch is not sent again by terminer().
    m_tampon.clear();
    return m_multi.exec() || echec(m_multi, erreur);
  }

  // Must be called after the last row, or the rows still waiting are lost. With batches of 100,
  // 250 rows make two batches and 50 single inserts here. With a batch size of 1 the buffer is
  // already empty.
  bool terminer(QString *erreur) {
    const int n = int(m_colonnes.size());
    for (int debut = 0; debut < m_tampon.size(); debut += n) {
      for (int k = 0; k < n; ++k) m_un.bindValue(k, m_tampon.at(debut + k));
      if (!m_un.exec()) return echec(m_un, erreur);
    }
    m_tampon.clear();
    m_multi.finish();
    m_un.finish();
    return true;
  }

 private:
  // For table T, columns A and B and two rows this gives "INSERT INTO T (A,B) VALUES (?,?),(?,?)".
  // Names cannot be bound as parameters, so they go into the text; they come from literals in this
  // file.
  QString instruction(int lignes) const {
    const QString une =
        QLatin1Char('(') + QStringList(m_colonnes.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(m_nom, m_colonnes.join(u',')) +
           QStringList(lignes, une).join(u',');
  }
  // Returns false whatever happens, so callers can write "exec() || echec(...)" and pass the
  // result on. The table's name in front of the text tells which insert failed.
  bool echec(const QSqlQuery &q, QString *erreur) const {
    if (erreur) *erreur = m_nom + QStringLiteral(" : ") + q.lastError().text();
    return false;
  }

  QSqlDatabase m_db;
  QString m_nom;
  QStringList m_colonnes;
  int m_lot;
  QSqlQuery m_multi, m_un;
  // Values of whole rows, end to end: its size stays a multiple of the number of columns, which
  // terminer() relies on.
  QVariantList m_tampon;
};

// What offers, events and messages need to know about a company already written, kept so that they
// need not query the database.
struct Societe {
  QString domaine, contact, ville;  // contact: "Prénom NOM" of its first contact
  int premierContact = 0;           // Num, 0 without contact
  bool client = false;
};

// The same for a candidate, with the names and address uncut, unlike those in the rows.
struct Candidat {
  QString nom, prenom, email;
};

// An event before its text is drawn. Numbers in `societe` up to the count of companies are real
// companies; those above are the company rows that candidats() makes, one per candidate.
struct Evenement {
  qint64 date = 0, creation = 0;  // seconds since the epoch, local time
  int societe = 0;                // Num of Societes
  int utilisateur = 0;
  quint32 graine = 0;  // of its text
  bool tache = false;
  bool candidat = false;
};

// Nearly everything is drawn from the one sequence m_h, so adding, removing or moving a single
// draw changes the rows that follow it. After such a change kVersionGenerateur must go up, or old
// cached files would still be served.
class Generateur {
 public:
  Generateur(QSqlDatabase db, const Options &o)
      : m_db(db),
        m_o(o),
        m_c(ComptesPour(o)),
        m_h(o.graine),
        m_mysql(Schema::moteurDe(db) == Schema::Moteur::MySQL),
        m_aujourdhui(o.aujourdhui.isValid() ? o.aujourdhui : Horloge::aujourdhui()) {}

  bool executer(QString *erreur);

 private:
  // MariaDB receives a true date-time, SQLite a text such as "2026-03-16 09:00:00", whose
  // alphabetical order is the order in time. An invalid date becomes NULL.
  QVariant date(const QDateTime &dt) const {
    if (!dt.isValid()) return QVariant();
    return m_mysql ? QVariant(dt) : QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
  QVariant date(const QDate &d) const { return date(QDateTime(d, QTime(0, 0))); }
  // A null string is stored as NULL, while an empty string that is not null stays an empty text.
  static QVariant nul(const QString &s) { return s.isNull() ? QVariant() : QVariant(s); }
  // SQLite runs inside the process, so grouping rows would spare it no network round trip.
  int lot() const { return m_mysql ? 100 : 1; }

  bool societes(QString *erreur);
  bool candidats(QString *erreur);
  bool offres(QString *erreur);
  bool evenements(QString *erreur);
  bool messages(QString *erreur);
  bool utilisateurs(QString *erreur);

  QSqlDatabase m_db;
  Options m_o;
  Comptes m_c;
  Hasard m_h;
  bool m_mysql;
  QDate m_aujourdhui;
  std::vector<Societe> m_societes;  // index Num - 1
  std::vector<Candidat> m_candidats;
  std::vector<int> m_clients;  // indexes of client companies
};

bool Generateur::societes(QString *erreur) {
  Table soc(
      m_db, QStringLiteral("Societes"),
      {"Num",       "RaisonSociale", "StatutJuridique", "Adresse1",   "CP",           "Ville",
       "Pays",      "Email",         "Telephone",       "Fax",        "SiteWeb",      "Effectif",
       "CA",        "Categorie",     "DateCreation",    "NomContact", "Proprietaire", "DateClient",
       "Remarques", "dtmaj"},
      lot());
  Table con(m_db, QStringLiteral("Contacts"),
            {"Num", "NumSoc", "Nom", "Prenom", "Titre", "Fonction", "Service", "Telephone",
             "Mobile", "Email", "Remarques", "dtmaj"},
            lot());
  if (!soc.preparer(erreur) || !con.preparer(erreur)) return false;

  // Contacts per company: none for some, one or two mostly, a few with many; the total is
  // then brought to the count asked.
  std::vector<int> nb(size_t(m_c.societes));
  // Running sum of the counts in `nb`, kept in step with them by both loops below.
  qint64 total = 0;
  for (int &n : nb) {
    const double p = m_h.reel();
    // The bounds are cumulative: a draw of 0.70 is past 0.65 and under 0.80, so 3 contacts. One
    // company in ten gets none.
    n = p < 0.10   ? 0
        : p < 0.40 ? 1
        : p < 0.65 ? 2
        : p < 0.80 ? 3
        : p < 0.95 ? m_h.entre(4, 6)
                   : m_h.entre(7, 15);
    total += n;
  }
  // Adds or removes one contact at a time in a random company, which keeps the shape of the
  // distribution. A company already at zero is passed over for another draw, so counts never go
  // negative. The total must end exact: candidats() numbers its own contacts from m_c.contacts +
  // 1.
  while (total != m_c.contacts) {
    int &n = nb[m_h.sous(quint32(nb.size()))];
    if (total < m_c.contacts) {
      ++n;
      ++total;
    } else if (n > 0) {
      --n;
      --total;
    }
  }

  m_societes.resize(size_t(m_c.societes));
  const QDate debut = m_aujourdhui.addYears(-8);
  // The eight years are shared out evenly by index. With 2922 days and 4 companies, the entry days
  // are 0, 730, 1461 and 2191, so the last one still falls before today.
  const int jours = int(debut.daysTo(m_aujourdhui));
  int numContact = 0;
  for (int i = 0; i < m_c.societes; ++i) {
    const NomSociete nom = TirerSociete(m_h);
    const Lieu lieu = TirerLieu(m_h, true);
    const QString categorie = TirerCategorie(m_h);
    // Companies were entered all along; later ones get later numbers.
    const QDate creation = debut.addDays(qint64(i) * jours / qMax(1, m_c.societes));
    // Compared without accents or case, and by its beginning for clients, so singular and plural
    // labels both count.
    const QString haut = SansAccents(categorie).toUpper();
    Societe &s = m_societes[size_t(i)];
    s.domaine = nom.domaine + (m_h.chance(0.8) ? QStringLiteral(".fr") : QStringLiteral(".com"));
    s.ville = lieu.ville;
    s.client = haut.startsWith(QLatin1String("CLIENT"));
    // Stores the index, one less than Num. Hot prospects are in the list as well, so an offer can
    // belong to a company whose `client` is false.
    if (s.client || haut == QLatin1String("PROSPECTS CHAUDS")) m_clients.push_back(i);

    // Its contacts first, for the company's contact name.
    QList<QVariantList> contacts;
    for (int k = 0; k < nb[size_t(i)]; ++k) {
      const Personne p = TirerPersonne(m_h);
      // Runs on from one company to the next, so contact numbers go from 1 to m_c.contacts without
      // a gap.
      ++numContact;
      // The first contact drawn becomes the company's named contact, and the one its offers refer
      // to.
      if (k == 0) {
        s.premierContact = numContact;
        s.contact = p.prenom + QLatin1Char(' ') + p.nom;
      }
      const QString email = m_h.chance(0.85) ? Slug(p.prenom) + QLatin1Char('.') + Slug(p.nom) +
                                                   QLatin1Char('@') + s.domaine
                                             : QString();
      contacts << QVariantList{numContact,
                               i + 1,
                               p.nom.left(30),
                               p.prenom,
                               p.femme ? QStringLiteral("Mme") : QStringLiteral("M"),
                               TirerFonctionContact(m_h),
                               TirerService(m_h),
                               Telephone(m_h, lieu.indicatif),
                               m_h.chance(0.6) ? Mobile(m_h) : QString(),
                               email.left(50),
                               p.femme ? QStringLiteral("Mme;") : QString(),
                               date(QDateTime(creation, QTime(9, 0)))};
    }
    // An exponent drawn evenly gives many small firms and few large ones: a draw of 0.5 makes
    // 2^5.5, so 45 people, and the top stays under 2048. One firm in five has 0, and then a
    // turnover of 0 too.
    const int effectif = m_h.chance(0.2) ? 0 : int(std::pow(2.0, m_h.reel() * 11.0));
    // The cuts by left() touch the row alone; m_societes keeps the full values. In the mail
    // address, 41 characters after the 8 of "contact@" make 49 at most. DateClient is NULL unless
    // the company is a client.
    const QVariantList ligne{
        i + 1,
        nom.raison,
        TirerStatutJuridique(m_h),
        TirerAdresse(m_h),
        lieu.cp,
        lieu.ville.left(40),
        lieu.pays,
        QStringLiteral("contact@") + s.domaine.left(41),
        Telephone(m_h, lieu.indicatif),
        m_h.chance(0.3) ? Telephone(m_h, lieu.indicatif) : QString(),
        m_h.chance(0.6) ? QStringLiteral("www.") + s.domaine : QString(),
        effectif,
        double(effectif) * (60000 + int(m_h.sous(90000u))),
        nul(categorie),
        date(creation),
        s.contact.left(50),
        m_h.chance(0.6) ? QString() : QString::fromUtf8(kUtilisateurs[tirerUtilisateur(m_h)].nom),
        s.client ? date(creation.addDays(m_h.entre(0, 400))) : QVariant(),
        m_h.chance(0.1) ? QStringLiteral("Rencontré au salon ") + QString::number(creation.year())
                        : QString(),
        date(QDateTime(creation, QTime(9, 0)))};
    // Each table has its own buffer, so on MariaDB a batch of contacts can arrive before the batch
    // holding their companies. With SQLite, a company's row goes in just before its contacts.
    if (!soc.ajouter(ligne, erreur)) return false;
    for (const QVariantList &c : std::as_const(contacts))
      if (!con.ajouter(c, erreur)) return false;
  }
  return soc.terminer(erreur) && con.terminer(erreur);
}

// Writes three linked rows per candidate: a company of category CANDIDATS, its single contact and
// the CV. That lets events and messages point to a candidate through NumSoc, as they do to a
// company.
bool Generateur::candidats(QString *erreur) {
  Table soc(m_db, QStringLiteral("Societes"),
            {"Num", "RaisonSociale", "Adresse1", "CP", "Ville", "Pays", "Email", "Telephone",
             "Categorie", "DateCreation", "NomContact", "Effectif", "CA"},
            lot());
  Table con(m_db, QStringLiteral("Contacts"),
            {"Num", "NumSoc", "Nom", "Prenom", "Titre", "Fonction", "Mobile", "Email", "Remarques"},
            lot());
  Table cv(m_db, QStringLiteral("CV"),
           {"Num",
            "NumSoc",
            "NumContact",
            "Nom",
            "Prenom",
            "Sexe",
            "DateNaissance",
            "LieuNaissance",
            "CP",
            "CPays",
            "Nationalite",
            "Situation",
            "NbEnfants",
            "Fonction",
            "NbExp",
            "NiveauBac",
            "Secteur1",
            "Secteur2",
            "Pourcent1",
            "Pourcent2",
            "Mobilite",
            "Disponibilite",
            "Pretentions",
            "SocieteActuelle",
            "StatutJuridique",
            "StatutCV",
            "OrigineCV",
            "DateIntegration",
            "DateModification",
            "Utilisateur",
            "NomFichier",
            "ContenuCV"},
           lot());
  if (!soc.preparer(erreur) || !con.preparer(erreur) || !cv.preparer(erreur)) return false;
  m_candidats.resize(size_t(m_c.candidats));
  for (int i = 1; i <= m_c.candidats; ++i) {
    // Continues the two number ranges where societes() stopped: at full scale, candidate 1 is
    // company 50001 and contact 120001. This is why societes() must reach its counts exactly.
    const int numSoc = m_c.societes + i, numContact = m_c.contacts + i;
    const Personne p = TirerPersonne(m_h);
    const Lieu lieu = TirerLieu(m_h, false);
    const QString email = Slug(p.prenom) + QLatin1Char('.') + Slug(p.nom) +
                          QString::number(m_h.sous(100u)) + QStringLiteral("@gmail.com");
    m_candidats[size_t(i - 1)] = {p.nom, p.prenom, email};
    // Most candidates came in the last three years, a few in the last days.
    const double a = m_h.reel();
    // In days: 3 in 100 arrived within the last 0 to 3 days, 67 up to 1099 days ago, the rest up
    // to 3649.
    const int age = a < 0.03   ? int(m_h.sous(4u))
                    : a < 0.70 ? int(m_h.sous(1100u))
                               : int(m_h.sous(3650u));
    const QDate integration = m_aujourdhui.addDays(-age);
    // Falls between arrival and today, both included: the bound age + 1 allows the full age, and
    // for someone who came today it leaves 0 alone.
    const QDate modification = integration.addDays(m_h.sous(quint32(age) + 1));
    const int ans = m_h.entre(19, 62);
    const QDate naissance = m_aujourdhui.addYears(-ans).addDays(-int(m_h.sous(365u)));
    const QString mobile = Mobile(m_h);
    const QString adresse = TirerAdresse(m_h);

    const QString raison = QStringLiteral("PARTICULIER ") +
                           TraitementChaines::NormaliserChaine(p.prenom) + QLatin1Char(' ') +
                           TraitementChaines::NormaliserChaine(p.nom);
    if (!soc.ajouter({numSoc, raison.left(50), adresse, lieu.cp, lieu.ville.left(40), lieu.pays,
                      email.left(50), mobile, QStringLiteral("CANDIDATS"), date(integration),
                      (p.prenom + QLatin1Char(' ') + p.nom).left(50), 0, 0},
                     erreur))
      return false;
    // The stored record: nine fields, the whole text last; 2 to 3 KB in all (the sections
    // twice, under the text's heading).
    const QString entete = p.prenom + QLatin1Char(' ') + p.nom.toUpper() + QStringLiteral("\r\n") +
                           adresse + QStringLiteral("\r\n") + lieu.cp + QLatin1Char(' ') +
                           lieu.ville + QStringLiteral("\r\n") + mobile + QStringLiteral("\r\n") +
                           email + QStringLiteral("\r\n");
    // Length aimed at for the whole record. The sections appear twice, so the profile gets half of
    // what remains after the heading and a margin of 80: a target of 2400 with a heading of 120
    // gives 1100.
    const int cible = m_h.entre(2048, 2800);
    const ProfilCV profil =
        TirerProfil(m_h, integration, ans, (cible - int(entete.size()) - 80) / 2);
    // Written after the profile is drawn, because the contact carries the candidate's job title.
    if (!con.ajouter(
            {numContact, numSoc, p.nom.left(30), p.prenom,
             p.femme ? QStringLiteral("Mme") : QStringLiteral("M"), profil.fonction.left(50),
             mobile, email.left(50), p.femme ? QStringLiteral("Mme;") : QString()},
            erreur))
      return false;

    const QString texte =
        entete + profil.titre + QStringLiteral("\r\nCOMPÉTENCES\r\n") + profil.competences +
        QStringLiteral("\r\nEXPÉRIENCE PROFESSIONNELLE\r\n") + profil.experience +
        QStringLiteral("FORMATION\r\n") + profil.formation + QStringLiteral("LANGUES\r\n") +
        profil.langues + QStringLiteral("\r\nDIVERS\r\n") + profil.divers;
    // The order of the fields is fixed and "|" separates them, so a "|" inside a section would
    // shift those after it. The objectives and references stand in their own fields but not in the
    // full text.
    const QString contenu = QStringList{profil.titre,     profil.competences, profil.experience,
                                        profil.formation, profil.langues,     profil.objectifs,
                                        profil.divers,    profil.references,  texte}
                                .join(u'|');
    // The repeats are weights: three entries of six are ".pdf", so about half the file names end
    // that way.
    static const char *const extensions[] = {".pdf", ".docx", ".pdf", ".doc", ".odt", ".pdf"};
    const QString fichier = m_h.chance(0.85)
                                ? (QStringLiteral("CV_") + Slug(p.nom) + QLatin1Char('_') +
                                   Slug(p.prenom) + QString::fromLatin1(m_h.parmi(extensions)))
                                : QString();
    // These values are drawn into variables, in a fixed order, before the row is built; moving a
    // column in the row then leaves the random sequence as it is.
    const int enfants = m_h.entre(0, 4);
    const double situation = m_h.reel();
    const int pretentions = 18 + int(m_h.sous(70u)) + profil.niveau * 3;
    const QString statut = TirerStatutCV(m_h);
    const QString origine = TirerOrigineCV(m_h);
    const QString mobilite = TirerMobilite(m_h);
    const QString dispo = TirerDisponibilite(m_h);
    const QString nationalite = TirerNationalite(m_h);
    const int utilisateur = tirerUtilisateur(m_h);
    const double juridique = m_h.reel();
    // The two sector shares always add up to 100: 100 and 0 with one sector, 70 and 30 with two.
    // An empty country counts as France; any other is reduced to its first two letters, without
    // accents.
    if (!cv.ajouter({i,
                     numSoc,
                     numContact,
                     p.nom.left(30),
                     p.prenom.left(30),
                     p.femme ? QStringLiteral("F") : QStringLiteral("M"),
                     date(naissance),
                     QString(),
                     lieu.cp,
                     lieu.pays.isEmpty() || lieu.pays.compare(u"France", Qt::CaseInsensitive) == 0
                         ? QStringLiteral("FR")
                         : SansAccents(lieu.pays).left(2).toUpper(),
                     nationalite,
                     situation < 0.45  ? QStringLiteral("C")
                     : situation < 0.9 ? QStringLiteral("M")
                                       : QString(),
                     enfants,
                     profil.fonction.left(50),
                     profil.experienceAns,
                     profil.niveau,
                     profil.secteur,
                     profil.secteur2,
                     profil.secteur2.isEmpty() ? 100 : 70,
                     profil.secteur2.isEmpty() ? 0 : 30,
                     mobilite,
                     dispo,
                     pretentions,
                     QString(),
                     juridique < 0.85   ? QStringLiteral("Salarié")
                     : juridique < 0.95 ? QStringLiteral("Indépendant")
                                        : QStringLiteral("Stagiaire"),
                     nul(statut),
                     origine,
                     date(integration),
                     date(modification),
                     QString::fromUtf8(kUtilisateurs[utilisateur].nom),
                     fichier,
                     contenu},
                    erreur))
      return false;
  }
  return soc.terminer(erreur) && con.terminer(erreur) && cv.terminer(erreur);
}

// Needs m_societes and m_clients, and candidate numbers from 1 to m_c.candidats. Each offer's
// links are written right after the offer, from a budget shared among the offers.
bool Generateur::offres(QString *erreur) {
  Table ao(m_db, QStringLiteral("AO"),
           {"Num",       "NumSoc",       "NumContact",  "ReferenceAO", "Fonction",     "TypeAO",
            "EtatAO",    "TypeContrat",  "Utilisateur", "Horaires",    "NiveauEtude",  "Diplome",
            "DomaineAO", "DateCreation", "DateLimite",  "DateDebut",   "Duree",        "Tarif",
            "Lieu",      "Langues",      "Competences", "Remarques",   "TexteOriginal"},
           lot());
  Table liens(m_db, QStringLiteral("CVAO"),
              {"NumCV", "NumAO", "Categorie", "DateLien", "Utilisateur"}, lot());
  if (!ao.preparer(erreur) || !liens.preparer(erreur)) return false;
  static const char *const types[] = {"En concurrence", "En exclusivité", "En prospection",
                                      "Récurrent", "Ponctuel"};
  static const char *const contrats[] = {"Contrat à Durée Indéterminée",
                                         "Contrat à Durée Déterminée", "Interim",
                                         "Contrat de prestation", "Stage"};
  // The groups of the link categories, the first ones the fullest.
  static const char *const groupes[] = {
      "Pressentis",      "Pressentis",      "Pressentis", "Rejetés",      "Rejetés",
      "Retenus",         "Mise en réserve", "Convoqués",  "CV Présentés", "Candidats Présentés",
      "Candidats Placés"};
  // Links not yet given out. It goes down by what an offer really takes, so links refused by the
  // cap below stay available to later offers.
  int restants = m_c.liens;
  for (int i = 1; i <= m_c.offres; ++i) {
    // At a very small scale there may be no client at all; any company then serves, so that offers
    // still exist.
    const int client = m_clients.empty() ? int(m_h.sous(quint32(m_societes.size())))
                                         : m_clients[m_h.sous(quint32(m_clients.size()))];
    const Societe &s = m_societes[size_t(client)];
    // Offers spread over five years, the newest open, the older mostly closed.
    const int age = int(std::pow(m_h.reel(), 1.5) * 1800);
    // The power of 1.5 pulls ages towards the present: a draw of 0.5 gives about 636 days rather
    // than 900.
    const QDate creation = m_aujourdhui.addDays(-age);
    const double e = m_h.reel();
    QString etat;
    // The state follows age: under 60 days an offer is open or answered, never closed. The bounds
    // below are cumulative, so 45 in 100 older offers are "Clos" and 20 "Clos gagné".
    if (age < 60)
      etat = e < 0.8 ? QStringLiteral("Ouvert") : QStringLiteral("Répondu");
    else
      etat = e < 0.45   ? QStringLiteral("Clos")
             : e < 0.65 ? QStringLiteral("Clos gagné")
             : e < 0.8  ? QStringLiteral("Clos perdu")
             : e < 0.88 ? QStringLiteral("Ouvert")
             : e < 0.94 ? QStringLiteral("Suspendu")
                        : QStringLiteral("Annulé");
    QString secteur, competences, langues, diplome;
    const QString fonction = TirerFonctionOffre(m_h, &secteur, &competences, &langues, &diplome);
    const QString type = QString::fromUtf8(m_h.parmi(types));
    const QString contrat = QString::fromUtf8(m_h.parmi(contrats));
    const int utilisateur = tirerUtilisateur(m_h);
    const int niveau = m_h.entre(0, 5);
    const int duree = m_h.chance(0.3) ? m_h.entre(1, 18) : 0;
    const int tarif = m_h.chance(0.5) ? 300 + int(m_h.sous(500u)) : 0;
    const QString texte =
        QStringLiteral("Notre client, ") + s.ville + QStringLiteral(", recherche un(e) ") +
        fonction + QStringLiteral(".\r\nCompétences attendues : ") + competences +
        QStringLiteral(".\r\n") +
        (langues.isEmpty() ? QString()
                           : QStringLiteral("Anglais "
                                            "professionnel "
                                            "exigé.\r\n")) +
        QStringLiteral("Poste à pourvoir rapidement, ") + contrat + QLatin1Char('.');
    // A company without contact has 0 in m_societes, but the offer's row gets -1.
    if (!ao.ajouter({i,
                     client + 1,
                     s.premierContact > 0 ? s.premierContact : -1,
                     QStringLiteral("AO-%1").arg(i),
                     fonction,
                     type,
                     etat,
                     contrat,
                     QString::fromUtf8(kUtilisateurs[utilisateur].nom),
                     QStringLiteral("35 h"),
                     niveau,
                     diplome,
                     secteur.left(30),
                     date(creation),
                     date(creation.addDays(45)),
                     date(creation.addDays(30)),
                     duree,
                     tarif,
                     s.ville.left(30),
                     langues,
                     competences,
                     QString(),
                     texte},
                    erreur))
      return false;

    // Links: a few for most offers, dozens for some; the last offer takes what is left.
    const int offresRestantes = m_c.offres - i + 1;
    // The average is taken again for each offer from what is left, so a run of small draws is made
    // up for later. It is a whole number: once fewer links than offers remain it is 0, and the
    // rest waits for the last offer.
    const int moyenne = restants / offresRestantes;
    // The mean of a draw to the power 1.5 is 0.4, and 2 x 1.25 x 0.4 is 1, so offers get the
    // average on the whole. With an average of 30 one offer takes from 0 to about 75.
    int n = i == m_c.offres ? restants
                            : qMin(restants, int(moyenne * 2.0 * std::pow(m_h.reel(), 1.5) * 1.25));
    // Distinct candidates: a stride through the candidates from a random start, no further
    // than the stride's cycle.
    const int depart = int(m_h.sous(quint32(qMax(1, m_c.candidats))));
    // An odd step from 1 to 99.
    const int pas = 1 + 2 * int(m_h.sous(50u));
    // A step visits candidats / gcd different candidates before it comes round. With 100000
    // candidates and a step of 15 the gcd is 5, so at most 20000 links. Without this cap the same
    // candidate could be linked twice to one offer. It also applies to the last offer, so the
    // links written can fall short of the count asked.
    n = qMin(n, m_c.candidats / std::gcd(pas, m_c.candidats));
    restants -= n;
    for (int k = 0; k < n; ++k) {
      // The remainder wraps round and the added 1 brings it to CV numbers. With 100000 candidates,
      // a start of 99998 and a step of 5, the numbers are 99999, 4, 9.
      const int numCV = 1 + int((qint64(depart) + qint64(k) * pas) % qMax(1, m_c.candidats));
      const QDate lien = creation.addDays(m_h.sous(40u));
      const QString groupe = QString::fromUtf8(m_h.parmi(groupes));
      if (!liens.ajouter({numCV, i, groupe, date(QDateTime(lien, QTime(10, 0))),
                          QString::fromUtf8(kUtilisateurs[utilisateur].nom)},
                         erreur))
        return false;
    }
  }
  return ao.terminer(erreur) && liens.terminer(erreur);
}
// Works in two passes: dates, owners and text seeds are drawn first, then the events are sorted by
// entry date and numbered, and their texts are made while they are written.
bool Generateur::evenements(QString *erreur) {
  // Days from six years back to six months ahead, each weighed: the firm grew, weekends are
  // quiet, and the coming weeks hold what was planned (dense at first, sparse months ahead).
  const QDate premier = m_aujourdhui.addYears(-6);
  const QDate dernier = m_aujourdhui.addMonths(6);
  const int nbJours = int(premier.daysTo(dernier)) + 1;
  // Index of today among the days, the point where the weights change from past to planned.
  const int passe = int(premier.daysTo(m_aujourdhui));
  std::vector<double> cumul(static_cast<size_t>(nbJours));
  double total = 0;
  // Builds the running total of the weights. Past days rise from 0.6 to 1.4; coming days weigh 0.8
  // for two weeks, 0.3 up to day 60, then 0.05. No weight is zero, so the totals strictly rise, as
  // the binary search below needs.
  for (int d = 0; d < nbJours; ++d) {
    const QDate jour = premier.addDays(d);
    double w;
    if (d <= passe)
      w = 0.6 + 0.8 * d / qMax(1, passe);
    else if (d - passe <= 14)
      w = 0.8;
    else if (d - passe <= 60)
      w = 0.3;
    else
      w = 0.05;
    // Days 6 and 7 are Saturday and Sunday.
    if (jour.dayOfWeek() >= 6) w *= 0.08;
    total += w;
    cumul[size_t(d)] = total;
  }
  // Noon of the reference day rather than the hour of the run, so the same options give the same
  // split between past and planned.
  const qint64 maintenant = QDateTime(m_aujourdhui, QTime(12, 0)).toSecsSinceEpoch();
  std::vector<Evenement> evts(size_t(m_c.evenements));
  for (Evenement &e : evts) {
    const double x = m_h.reel() * total;
    // Finds the first day whose running total exceeds the draw. With weights 1 and 3 the totals
    // are 1 and 4, and a draw of 2.5 lands on the second day. The qMin on the next line covers a
    // draw equal to the full total.
    const int d = int(std::upper_bound(cumul.begin(), cumul.end(), x) - cumul.begin());
    const QDate jour = premier.addDays(qMin(d, nbJours - 1));
    // Working hours, by five minutes; planned ones on the quarter.
    const int minutes = 8 * 60 + 5 * int(m_h.sous(132u));
    e.date = QDateTime(jour, QTime(minutes / 60, minutes % 60)).toSecsSinceEpoch();
    e.utilisateur = tirerUtilisateur(m_h);
    // Decides which number range `societe` falls in. For real companies the power of 1.6 favours
    // low numbers, the oldest: half the draws fall in the first third.
    e.candidat = m_c.candidats > 0 && m_h.chance(0.3);
    if (e.candidat)
      e.societe = m_c.societes + 1 + int(m_h.sous(quint32(m_c.candidats)));
    else  // older companies hold more history
      e.societe = 1 + int(std::pow(m_h.reel(), 1.6) * m_c.societes);
    // Something still to come can only be a task; about a third of the past events are tasks too.
    e.tache = e.date > maintenant || m_h.chance(0.35);
    if (e.tache) {
      // Rounds down to the quarter hour, so 10:20 becomes 10:15. It works on epoch seconds because
      // local time differs from UTC by whole quarters of an hour.
      e.date -= e.date % 900;
      const int avance = m_h.entre(1, 30);
      // A task is entered 1 to 30 days, and up to eight hours more, before it is due; any other
      // event is entered within the ten minutes after it took place.
      e.creation = e.date - qint64(avance) * 86400 - qint64(m_h.sous(28800u));
    } else {
      e.creation = e.date + qint64(m_h.sous(600u));
    }
    e.graine = quint32(m_h.sous(0xFFFFFFFFu));
  }
  // Written in the order they were entered, as the program numbers them.
  std::stable_sort(evts.begin(), evts.end(),
                   [](const Evenement &a, const Evenement &b) { return a.creation < b.creation; });

  Table t(m_db, QStringLiteral("Evenements"),
          {"Num", "NumSoc", "DateEvenement", "DateCreationEvt", "Detail", "Utilisateur", "dtmaj"},
          lot());
  if (!t.preparer(erreur)) return false;
  int num = 0;
  for (const Evenement &e : evts) {
    // Each text comes from a generator of its own, seeded before the sort. Neither the sort nor
    // the length of a text then disturbs m_h, and the texts are not all held in memory together.
    Hasard h(e.graine);
    const QDateTime quand = QDateTime::fromSecsSinceEpoch(e.date);
    const QDateTime cree = QDateTime::fromSecsSinceEpoch(e.creation);
    QString contact, email;
    if (e.candidat) {
      // Undoes the numbering of the first pass: at full scale, company 50001 is candidate index 0.
      const Candidat &c = m_candidats[size_t(e.societe - m_c.societes - 1)];
      contact = c.prenom + QLatin1Char(' ') + c.nom;
      email = c.email;
    } else {
      const Societe &s = m_societes[size_t(e.societe - 1)];
      // A company that drew no contact still needs someone to name in the text.
      contact = s.contact.isEmpty() ? QStringLiteral("l'accueil") : s.contact;
      email = QStringLiteral("contact@") + s.domaine;
    }
    TexteEvenement texte = TirerEvenement(h, contact, email, cree.date(), e.candidat, e.tache);
    const QString utilisateur = QString::fromUtf8(kUtilisateurs[e.utilisateur].nom);
    // Most tasks of the past were done, on their day or a little later; some were forgotten.
    if (e.tache && e.date < maintenant && h.chance(0.78))
      texte.detail +=
          QStringLiteral("\r\n") + MarqueFait(quand.date().addDays(h.sous(3u)), utilisateur);
    if (!t.ajouter(
            {++num, e.societe, date(quand), date(cree), texte.detail, utilisateur, date(cree)},
            erreur))
      return false;
  }
  return t.terminer(erreur);
}

// Uses m_candidats and m_societes for the senders, so it must run after both are filled.
bool Generateur::messages(QString *erreur) {
  Table t(m_db, QStringLiteral("Messages"),
          {"Num", "DateHeure", "nomExpediteur", "EmailExpediteur", "NomDestinataire",
           "emaildestinataire", "Source", "Sujet", "Longueur", "Utilisateur", "Origine", "Type",
           "Contenu", "IP", "vu", "MAJBase", "NumSoc", "ResultatMAJ"},
          lot());
  if (!t.preparer(erreur)) return false;
  // The last two years, oldest first.
  const qint64 fin = QDateTime(m_aujourdhui, QTime(8, 0)).toSecsSinceEpoch();
  const qint64 duree = 730LL * 86400;
  for (int i = 1; i <= m_c.messages; ++i) {
    // Messages are spaced evenly, then shifted by up to an hour. At 20000 messages the spacing is
    // about 53 minutes, so neighbours may be slightly out of order by date. The product needs 64
    // bits: 63072000 seconds times 20000 is over a million million.
    const qint64 quand =
        fin - duree + duree * (i - 1) / qMax(1, m_c.messages) + qint64(m_h.sous(3600u));
    const bool candidature = m_c.candidats > 0 && m_h.chance(0.4);
    QString expediteur, nom;
    int numSoc = 0;
    if (candidature) {
      const int c = int(m_h.sous(quint32(m_c.candidats)));
      expediteur = m_candidats[size_t(c)].email;
      nom = m_candidats[size_t(c)].prenom + QLatin1Char(' ') + m_candidats[size_t(c)].nom;
      // The company row made for that candidate, following the numbering of candidats().
      numSoc = m_c.societes + 1 + c;
    } else {
      const int s = int(m_h.sous(quint32(qMax(1, m_c.societes))));
      expediteur = QStringLiteral("contact@") + m_societes[size_t(s)].domaine;
      nom = m_societes[size_t(s)].contact;
      numSoc = s + 1;
    }
    const int destinataire = tirerUtilisateur(m_h);
    const double p = m_h.reel();
    // Applications are all CAND; of the others, 8 in 100 are SPAM, 6 NEWS and the rest have no
    // type.
    const QString type = candidature ? QStringLiteral("CAND")
                         : p < 0.08  ? QStringLiteral("SPAM")
                         : p < 0.14  ? QStringLiteral("NEWS")
                                     : QString();
    QString sujet, contenu;
    TirerMessage(m_h, candidature, &sujet, &contenu);
    const bool vu = m_h.chance(0.9);
    // Some mail goes to the firm's shared address, yet the row still belongs to the user drawn.
    const QString pour = m_h.chance(0.15) ? QStringLiteral("contact@") + kDomaineCabinet
                                          : emailUtilisateur(destinataire);
    if (!t.ajouter({i, date(QDateTime::fromSecsSinceEpoch(quand)), nom, expediteur.left(50),
                    QString::fromUtf8(kUtilisateurs[destinataire].nom), pour,
                    QStringLiteral("<%1.%2@mail.exemple.fr>").arg(i).arg(m_o.graine), sujet,
                    int(contenu.size()), QString::fromUtf8(kUtilisateurs[destinataire].nom),
                    QStringLiteral("POP3"), type, contenu, QStringLiteral("UID%1").arg(i),
                    vu ? QStringLiteral("1") : QString(), true, numSoc, QString()},
                   erreur))
      return false;
  }
  return t.terminer(erreur);
}

// Batches are pointless for so few rows, hence the size of 1. Nothing is drawn here: these rows
// depend on the date alone.
bool Generateur::utilisateurs(QString *erreur) {
  Table t(
      m_db, QStringLiteral("Utilisateurs"),
      {"Num", "Utilisateur", "UserName", "ComputerName", "DateConnexion", "Droits", "Parametres"},
      1);
  if (!t.preparer(erreur)) return false;
  const QDateTime hier(m_aujourdhui.addDays(-1), QTime(18, 0));
  // The shared row first, with the firm's mail address.
  if (!t.ajouter(
          {1, QStringLiteral("Systeme"), QStringLiteral("Systeme"), QString(), date(hier),
           QString(),
           QStringLiteral("EmailSociete=contact@") + kDomaineCabinet + QStringLiteral("\r\n")},
          erreur))
    return false;
  for (int i = 0; i < kNbUtilisateurs; ++i) {
    // Number 1 is taken by "Systeme", so the users start at 2. The machine number is padded to two
    // digits, as in "POSTE-01", and the flag passed with the rights is true for the first user
    // alone.
    if (!t.ajouter({i + 2, QString::fromUtf8(kUtilisateurs[i].nom),
                    QString::fromUtf8(kUtilisateurs[i].login),
                    QStringLiteral("POSTE-%1").arg(i + 1, 2, 10, QLatin1Char('0')), date(hier),
                    Fonctionnel::DroitsParDefaut(17, i == 0),
                    QStringLiteral("MonEmail=") + emailUtilisateur(i) + QStringLiteral("\r\n")},
                   erreur))
      return false;
  }
  return t.terminer(erreur);
}

// Runs the steps and stops at the first that fails, whose text is then in `erreur`. The schema
// must already be there: this writes rows, not tables.
bool Generateur::executer(QString *erreur) {
  // The fixture's own rows, written and read past both tripwires whoever the test makes act.
  const Portail::Semis semis;
  const Visibilite::LectureDeTest lecture;
  {
    // Numbering starts at 1, so rows already present would clash; a missing table fails the same
    // test. The block ends the query before the triggers and the transaction are touched.
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM Societes")) || !q.next() ||
        q.value(0).toLongLong() != 0) {
      if (erreur) *erreur = QStringLiteral("La base n'est pas vide ou n'a pas la table Societes");
      return false;
    }
  }
  // The rows of years of work are no news to anyone: the journal of changes is left out of
  // the load and its triggers put back after it.
  if (!Changements::SupprimerDeclencheurs(m_db, erreur)) return false;
  if (!m_db.transaction()) {
    if (erreur) *erreur = m_db.lastError().text();
    return false;
  }
  // The order is binding: societes() fills the companies and clients, candidats() the candidates,
  // and the next three draw from them. Reordering would also change the random sequence.
  const bool ok = societes(erreur) && candidats(erreur) && offres(erreur) && evenements(erreur) &&
                  messages(erreur) && utilisateurs(erreur);
  if (!ok) {
    m_db.rollback();
    return false;
  }
  if (!m_db.commit()) {
    if (erreur) *erreur = m_db.lastError().text();
    m_db.rollback();
    return false;
  }
  return Changements::CreerDeclencheurs(m_db, erreur);
}

QString dossierCache() {
  // The environment wins over the folder set at compile time, and the temporary folder is the last
  // resort.
  const QString d = qEnvironmentVariable("TAMSROW_GRANDEBASE_CACHE");
  if (!d.isEmpty()) return d;
#ifdef TAMSROW_GRANDEBASE_CACHE
  return QStringLiteral(TAMSROW_GRANDEBASE_CACHE);
#else
  return QDir::tempPath() + QStringLiteral("/tamsrow-grandebase");
#endif
}

// What makes a cached file: the generator, the options and the schema it was made with.
QString cleCache(const Options &o) {
  // The digest covers the SQL that creates the base and the version of its collation, so changing
  // either leads to a new file instead of an outdated one. The day is part of the name because
  // dates are counted from it: without a fixed day, a run tomorrow builds another file.
  QCryptographicHash h(QCryptographicHash::Sha1);
  h.addData(Schema::instructionsBase(Schema::Moteur::SQLite).join(u';').toUtf8());
  h.addData(QByteArray::number(Collation::version()));
  const QDate jour = o.aujourdhui.isValid() ? o.aujourdhui : Horloge::aujourdhui();
  return QStringLiteral("grandebase-v%1-g%2-e%3-%4-%5")
      .arg(kVersionGenerateur)
      .arg(o.graine)
      .arg(o.echelle, 0, 'g', 6)
      .arg(jour.toString(QStringLiteral("yyyyMMdd")),
           QString::fromLatin1(h.result().toHex().left(10)));
}

}  // namespace

// A scale of 0 or less counts as 1. A scale of 0.01 gives 500 companies and 1200 contacts. No
// count falls below 1: at 0.0001 the offers would round to 0 but stay at 1, which spares the
// generator empty lists.
Comptes ComptesPour(const Options &o) {
  const double e = o.echelle > 0 ? o.echelle : 1.0;
  const auto n = [e](double base) { return qMax(1, int(std::lround(base * e))); };
  Comptes c;
  c.societes = n(50000);
  c.contacts = n(120000);
  c.evenements = n(500000);
  c.candidats = n(100000);
  c.offres = n(2000);
  c.liens = n(60000);
  c.messages = n(20000);
  return c;
}

// In the order of the table, so position i is the user numbered i + 2 in the database, spelled as
// in the "Utilisateur" columns.
QStringList Utilisateurs() {
  QStringList l;
  for (const Utilisateur &u : kUtilisateurs) l << QString::fromUtf8(u.nom);
  return l;
}

Options OptionsBench() {
  Options o;
  bool ok = false;
  // Text that is not a number, or not above zero, is ignored and the default scale stays.
  const double e = qEnvironmentVariable("TAMSROW_BENCH_ECHELLE").toDouble(&ok);
  if (ok && e > 0) o.echelle = e;
  return o;
}

// The connection must be open on an empty base that has its tables. When this returns false after
// the load has begun, the rows have been rolled back where the database can do so.
bool Ecrire(QSqlDatabase db, const Options &o, QString *erreur) {
  if (!db.isOpen()) {
    if (erreur) *erreur = QStringLiteral("Base fermée");
    return false;
  }
  return Generateur(db, o).executer(erreur);
}

// Returns the path of a complete file, built at the first call and reused afterwards, or an empty
// string with the reason in `erreur`. The file is shared between runs, so it is to be copied, as
// Installer() does, and not written to.
QString FichierCache(const Options &o, QString *erreur) {
  const QString dossier = dossierCache();
  const QString fichier = dossier + QLatin1Char('/') + cleCache(o) + QStringLiteral(".dat");
  if (QFileInfo::exists(fichier)) return fichier;
  QDir().mkpath(dossier);
  // Made under another name and renamed when whole: a copy running at the same time never
  // takes a half-written file.
  const QString temporaire =
      fichier + QStringLiteral(".%1.tmp").arg(QUuid::createUuid().toString(QUuid::Id128));
  QString e;
  bool ok = Schema::creerFichierBase(temporaire, &e);
  if (ok) {
    // A unique connection name keeps clear of the caller's connections. The inner block destroys
    // the query and the handle first: removeDatabase() must not run while either is alive.
    const QString nom = QStringLiteral("grandebase_") + QUuid::createUuid().toString(QUuid::Id128);
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
      db.setDatabaseName(temporaire);
      ok = db.open();
      if (!ok) e = db.lastError().text();
      if (ok) {
        // No journal while the file is made (it is renamed only when whole); the program's
        // WAL mode afterwards.
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        // A negative size is in KiB: 262144 of them make 256 MiB of page cache.
        q.exec(QStringLiteral("PRAGMA cache_size=-262144"));
        // With no journal SQLite cannot roll back, so a failed load leaves a damaged file; it is
        // deleted below and never gets the final name.
        ok = Generateur(db, o).executer(&e);
        // WAL mode is recorded in the file itself, so copies open in it too. Closing the last
        // connection folds the log back into the main file, which can then be renamed alone.
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.finish();
        db.close();
      }
    }
    QSqlDatabase::removeDatabase(nom);
  }
  // QFile::rename() does not overwrite. If it fails because another process put the file there
  // first, that one serves: the same name means the same content.
  if (ok && !QFile::rename(temporaire, fichier) && !QFileInfo::exists(fichier)) {
    ok = false;
    e = QStringLiteral("Fichier impossible à renommer : ") + fichier;
  }
  // After a successful rename the main name no longer exists; otherwise this clears the failed or
  // surplus copy with its side files.
  for (const char *suite : {"", "-wal", "-shm"}) QFile::remove(temporaire + QLatin1String(suite));
  if (!ok) {
    if (erreur) *erreur = e;
    return QString();
  }
  return fichier;
}

// Never overwrites a base: an existing Quelvar.dat is an error. The cache is filled first when
// needed, so a first call can take far longer than the next ones.
bool Installer(const Options &o, const QString &dossier, QString *erreur) {
  const QString cible = dossier + QStringLiteral("/Quelvar.dat");
  if (QFileInfo::exists(cible)) {
    if (erreur) *erreur = QStringLiteral("Le fichier existe déjà : ") + cible;
    return false;
  }
  const QString source = FichierCache(o, erreur);
  if (source.isEmpty()) return false;
  QDir().mkpath(dossier);
  if (!QFile::copy(source, cible)) {
    if (erreur) *erreur = QStringLiteral("Copie impossible vers ") + cible;
    return false;
  }
  // QFile::copy() carries the permissions of the source over, so the copy is made readable and
  // writable by its owner whatever the cached file allows.
  QFile::setPermissions(cible, QFile::ReadOwner | QFile::WriteOwner);
  Systeme::CreerDossiersPJ(dossier);
  return true;
}

}  // namespace GrandeBase
