// The run of a text file: every record becomes a company and its contact (or a contact of
// a company already known), a history event and, in a finance file, a finance line.
// Records go by blocks (importgroupe.h): the block's companies and contacts are read from the
// base at once, each record decides in memory what it adds, the new rows are written together.
// Every value is bound; a target names a column only after the schema has it.
#include <QScopeGuard>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/journalbase.h"
#include "data/portail.h"
#include "imports/repriseliste.h"
#include "imports/repriselistecsv.h"
#include "imports/repriselisteinterne.h"

namespace RepriseListe {

using namespace Interne;
using ImportGroupe::Ref;
using TraitementChaines::NormaliserChaine;

namespace {

// What a record names, read from its cells alone (the base is not needed to know it).
struct Nomme {
  QString raison, email, cp;
  // The company cell as the file writes it, when `raison` is its name (SocieteDeLigneParNoms).
  QString telle;
  // The row's company cell is empty: the name comes from its address or its person.
  bool deduit = false;
};

// The columns of a new row the block's later records look at (by e-mail, by name, a company's
// postcode), kept apart from the row written: the row then gets its keys without being
// copied whole.
QVariantMap colonnesCherchees(const QVariantMap &ligne, std::initializer_list<QString> colonnes) {
  QVariantMap r;
  for (const QString &c : colonnes) {
    const auto it = ligne.constFind(c);
    if (it != ligne.cend()) r.insert(c, *it);
  }
  return r;
}

// The cells of a row that say something and differ from what the record holds (`actuelles`):
// an update writes these alone, so an empty cell never erases a stored value. `laissees`: the
// columns the row never rewrites.
QVariantMap CellulesChangees(const QVariantMap &lues, const QVariantMap &vide,
                             const QVariantMap &actuelles,
                             std::initializer_list<QLatin1String> laissees) {
  QVariantMap changes;
  for (auto it = lues.cbegin(); it != lues.cend(); ++it) {
    if (std::find(laissees.begin(), laissees.end(), it.key()) != laissees.end()) continue;
    const QVariant &val = it.value();
    if (val.isNull() || val == vide.value(it.key()) ||
        (val.typeId() == QMetaType::QString && val.toString().trimmed().isEmpty()))
      continue;
    if (actuelles.contains(it.key()) && actuelles.value(it.key()) == val) continue;
    changes.insert(it.key(), val);
  }
  return changes;
}

class RunTexte : BilanLignes {
 public:
  RunTexte(EtatReprise &e, ResultatRun &r) : e(e), r(r) {}
  // Writes the records of a block (`nommes`: what each one names) and commits them; false (the
  // block undone, `erreur` said) when a write failed.
  bool bloc(const QList<Enregistrement> &enregistrements, const QList<Nomme> &nommes);
  QString erreur() const { return m_erreur; }

 private:
  QString v(int i) const { return i >= 0 && i < vals.size() ? vals.at(i) : QString(); }
  int derniere() const { return e.derniereColonne(); }
  // The company an e-mail address names (TraitementChaines::SocieteDepuisEmail), the last
  // address's answer kept: a row asks it of the same address more than once.
  const QString &societeDepuisEmail(const QString &adresse);
  void record(const Enregistrement &enregistrement, const Nomme &lu);
  // `societe`: the company the row names, when it is already there (the only one rewritten);
  // `nomContact`: the row may give it its main contact's name (NomContactPermis).
  void etroit(const QString &email, Ref societe, bool nomContact);
  // A row about a company of the base the acting user may not see: nothing of it is written,
  // its line is named at the end.
  void laisserCachee(const SocieteVisee &visee, qint64 ligne);
  // The name of the contact a row gives a new company: its name cell; for a row naming no
  // company (`nommee` false), from the address it is about; else its main contact's cell.
  QString nomDuContact(bool nommee);
  // A new company of the row's cells; `nomContact` its main contact's name when the row may
  // give it one (`permis`, NomContactPermis).
  Ref creerSociete(const QString &raison, const QString &nomContact, bool permis);
  // The columns of a company from the row's cells (phones normalised in the values).
  void remplirSociete(QVariantMap &s);
  // A company the row names that is already there (in the base or the block): rewritten with
  // the row's cells that say something when the update option is ticked, its main contact's
  // name only with `nomContact` (NomContactPermis).
  void societeDejaPresente(Ref societe, bool nomContact);
  // The columns of a contact from the row's cells; a known one (`connu`) takes no company
  // number (numeroDeSociete).
  void remplirContact(QVariantMap &c, QString &titre, bool connu = false);
  void creerCandidat(Ref societe, Ref contact);
  // The row's contact in a known company: found there, or made; whether the row may give that
  // company its main contact's name (NomContactPermis).
  bool contactSocieteExistante(Ref societe, const QString &mailContact, const SocieteVisee &visee);
  // A contact the row names that its company already has: rewritten with the row's cells
  // with the update option, else left and counted.
  void contactDejaPresent(ImportGroupe::Memoire::Ligne &contact);
  // The address the row gives its contact: its contact e-mail column, else its e-mail.
  QString mailContact(const QStringList &valeurs, const QString &email) const;
  void evenement(Ref societe);
  Ref nouveauContact(QVariantMap c, Ref societe);

  EtatReprise &e;
  ResultatRun &r;
  Instructions sql;
  ImportGroupe::Memoire memoire;
  ImportGroupe::Ecritures ecritures;
  // How the record's company and address were judged (SocieteDeLigneParNoms): an address of
  // another contact, of its company or another, is written onto no one by this record.
  SocieteVisee m_visee;
  // What the acting user may see, read once: a row about a company hidden from him is left.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  QHash<qint64, bool> m_cachees;
  QString texte;
  QStringList vals;
  QString m_erreur;
  QString m_adresse, m_societeAdresse;
};

// The columns a record's name is read from (the window's state does not change them during a
// run): copied for the reader that runs ahead.
struct ColonnesNom {
  int raison = -1, email = -1, nom = -1, prenom = -1, cp = -1;
  bool assistantCV = false;
  explicit ColonnesNom(const EtatReprise &e)
      : raison(e.ColRaisonSociale),
        email(e.ColEmail),
        nom(e.ColNom),
        prenom(e.ColPrenom),
        cp(e.ColCP),
        assistantCV(e.AssistantCVVisible) {}
};

// What a record names, from its cells alone. Safe on a worker thread.
Nomme nommer(const ColonnesNom &e, const QStringList &valeurs) {
  const auto c = [&](int i) { return i >= 0 && i < valeurs.size() ? valeurs.at(i) : QString(); };
  Nomme n;
  n.raison = TraitementChaines::NormaliserNom(c(e.raison)).left(kLongueurRaison);
  if (!n.raison.isEmpty() && !e.assistantCV) n.telle = c(e.raison).trimmed().left(kLongueurRaison);
  n.email = c(e.email).trimmed();
  n.deduit = e.raison >= 0 && n.raison.isEmpty() && !e.assistantCV;
  if (n.raison.isEmpty()) n.raison = TraitementChaines::SocieteDepuisEmail(n.email);
  if (n.raison.isEmpty() && n.email.indexOf(QLatin1Char('@')) >= 1)
    n.raison = NormaliserChaine(n.email.left(n.email.indexOf(QLatin1Char('@'))));
  if (n.raison.isEmpty() && e.nom >= 0) {
    // A person with no name gives no company either.
    const QString nom = TraitementChaines::NormaliserNom(c(e.nom));
    if (!nom.isEmpty()) n.raison = QStringLiteral("Particulier ") + nom;
  }
  if (e.assistantCV) {
    if (e.nom == -1 || e.prenom == -1) {
      if (!n.raison.isEmpty() && !n.raison.contains(QLatin1String("Particulier")))
        n.raison = QStringLiteral("Particulier ") + n.raison;
    } else {
      const QString personne = (TraitementChaines::NormaliserNom(c(e.prenom)) + QLatin1Char(' ') +
                                TraitementChaines::NormaliserNom(c(e.nom)))
                                   .trimmed();
      n.raison = personne.isEmpty() ? QString() : QStringLiteral("Particulier ") + personne;
    }
  }
  n.cp = c(e.cp);
  return n;
}

bool RunTexte::bloc(const QList<Enregistrement> &enregistrements, const QList<Nomme> &nommes) {
  if (enregistrements.isEmpty()) return true;
  // The block's figures and named lines, added to the run's once the base holds them.
  static_cast<BilanLignes &>(*this) = {};
  // What the block's records may find in the base, read at once.
  const auto lire = [&](ImportGroupe::Memoire &m) {
    // The import's own look-up: a record of a company or contact the user may not see is left
    // (SocieteCachee), naming neither.
    const Visibilite::Exemption exemption(Visibilite::LectureExempte::Ecrivain);
    QStringList emails, raisons, noms;
    for (qsizetype i = 0; i < enregistrements.size(); ++i) {
      const Enregistrement &en = enregistrements.at(i);
      const Nomme &n = nommes.at(i);
      emails << n.email;
      const QString brut =
          e.ColEmail >= 0 && e.ColEmail < en.valeurs.size() ? en.valeurs.at(e.ColEmail) : QString();
      if (brut != n.email) emails << brut;
      if (e.ColEmailContact >= 0) emails << mailContact(en.valeurs, n.email);
      raisons << n.raison << FormesDuNom(n.telle);
      // A contact of a known company is known again by its address or its name (ContactConnu).
      if (e.ColNom >= 0 && e.ColNom < en.valeurs.size()) {
        const QString &nom = en.valeurs.at(e.ColNom);
        noms << nom
             << PersonneDeLigne(nom, e.ColPrenom >= 0 && e.ColPrenom < en.valeurs.size()
                                         ? en.valeurs.at(e.ColPrenom)
                                         : QString())
                    .first;
      }
    }
    QStringList colonnesContact{u"Email"_qs, u"Nom"_qs, u"Prenom"_qs},
        colonnesSociete{u"RaisonSociale"_qs, u"CP"_qs};
    // With the update option, the columns the rows may rewrite are read too: a value a row
    // repeats is no change.
    if (e.MajI) ColonnesNommees(e, colonnesSociete, colonnesContact);
    // Candidates' companies are their private ones: one the user may not see is none of his
    // records' (the record makes a candidate of his own, as a CV does).
    const Filtre vues = e.ModeCandidats ? regle.societes(u"Societes"_qs) : Filtre();
    if (!m.charger(u"Contacts"_qs, colonnesContact, u"Email"_qs, emails) ||
        !m.charger(u"Societes"_qs, colonnesSociete, u"RaisonSociale"_qs, raisons, vues) ||
        !m.charger(u"Contacts"_qs, colonnesContact, u"Nom"_qs, noms))
      return false;
    // The companies of the contacts known by their address, which the rows may rewrite and
    // the end message names.
    QStringList societes;
    for (const QString &mail : std::as_const(emails))
      for (const ImportGroupe::Memoire::Ligne *c : m.trouver(u"Contacts"_qs, u"Email"_qs, mail))
        if (c->societe.num > 0) societes << QString::number(c->societe.num);
    return m.charger(u"Societes"_qs, colonnesSociete, u"Num"_qs, societes, vues);
  };
  const auto decider = [&] {
    for (qsizetype i = 0; i < enregistrements.size(); ++i)
      record(enregistrements.at(i), nommes.at(i));
  };
  if (!ImportGroupe::EcrireBloc(memoire, ecritures, lire, decider, &m_erreur)) return false;
  // Only what the base holds now is counted.
  r += *this;
  r.ecrites += int(enregistrements.size());
  return true;
}

const QString &RunTexte::societeDepuisEmail(const QString &adresse) {
  if (adresse != m_adresse || adresse.isNull() != m_adresse.isNull()) {
    m_adresse = adresse;
    m_societeAdresse = TraitementChaines::SocieteDepuisEmail(adresse);
  }
  return m_societeAdresse;
}

void RunTexte::record(const Enregistrement &enregistrement, const Nomme &lu) {
  // A number of the row the reader refuses, or a value too long for its column, is not taken:
  // the end message names the line.
  const SuiviIllisibles suiviIllisibles(illisibles, tropLongues, enregistrement.ligne);
  UneFoisParLigne compte(integres, connus);
  // The record as the file writes it goes into the creation event; its cells keep every
  // character (quoted separators, doubled quotes, line breaks, runs of blanks).
  texte = enregistrement.brut;
  vals = enregistrement.valeurs;
  PreparerCodesPostaux(e, vals);
  // Its name and e-mail as the lookups read them (the postcodes, just read, aside).
  Nomme n = lu;
  n.cp = v(e.ColCP);
  const QString &raison = n.raison;
  const QString &email = n.email;
  // A name longer than its column is cut: the end message says which lines.
  if (e.ColRaisonSociale >= 0 && e.ColRaisonSociale < vals.size())
    RaisonCoupee(TraitementChaines::NormaliserNom(vals.at(e.ColRaisonSociale)),
                 enregistrement.ligne, raisonsCoupees);

  // The company the row names (its company cells), or when it names none the one of the
  // contact holding its address; a contact's address never chooses another one.
  const QString adresseContact = mailContact(vals, email);
  const bool nommee = e.ColRaisonSociale >= 0 && !e.AssistantCVVisible &&
                      !TraitementChaines::NormaliserNom(v(e.ColRaisonSociale)).isEmpty();
  const SocieteVisee visee = SocieteDeLigneParNoms(memoire, n.telle, raison, nommee, n.cp,
                                                   v(e.ColNom), v(e.ColPrenom), adresseContact);
  // The row's company is the one its cells name, whoever its person is.
  Ref societe = visee.societe;

  if (raison.trimmed().isEmpty() && !societe.existe()) {
    // Nothing to name a company by: told, and nothing of the row is written.
    sansNom << enregistrement.ligne;
    Systeme::LogError(
        QStringLiteral("RepriseListe - Integrer"), 0,
        QStringLiteral("Ligne %1 sans nom de société, non intégrée : ").arg(enregistrement.ligne) +
            texte.left(200));
    return;
  }
  if (societe.existe() && !societe.nouvelle() && SocieteCachee(regle, societe.num, m_cachees)) {
    laisserCachee(visee, enregistrement.ligne);
    return;
  }
  // The same person known in a company the acting user may not see is not his to rewrite.
  ImportGroupe::Memoire::Ligne *personne = PersonneModifiable(visee, regle, m_cachees);
  NoterAdresseAilleurs(memoire, visee, personne, enregistrement.ligne, adressesAilleurs,
                       personnesAilleurs, personnesAilleursNommees);
  if (visee.adresseCollegue) adressesCollegues << enregistrement.ligne;
  m_visee = visee;
  compte.lue = true;
  // A narrow file rewrites the company it names by its second column.
  const bool etroite = int(TraitementChaines::NombreEnTete(e.NbCols)) < 3;
  // The person the row names who is a contact of another company stays there as he is: a row
  // about another company changes nothing on his card. The row's company is written all the
  // same, without him.
  if (societe.existe()) {
    // Its main contact's name only from the contact the row writes there.
    const bool nomContact = !personne && contactSocieteExistante(societe, adresseContact, visee);
    societeDejaPresente(societe, nomContact);
    if (etroite) etroit(email, societe, nomContact);
  } else {
    if (n.deduit) nomDeduit << enregistrement.ligne;
    const QString nomContact = nomDuContact(nommee);
    QVariantMap c = LigneVide(u"Contacts"_qs, 2);
    QString titre;
    remplirContact(c, titre);
    c[u"Nom"_qs] = nomContact;
    if (!titre.isEmpty())
      c[u"Remarques"_qs] = TraitementChaines::CiviliteCourte(titre) + QLatin1Char(';');
    // A row that names no person (no name, first name or address of his own), or whose person
    // is a contact of another company, makes no contact here.
    const bool contactIci = !personne && !SansPersonne(c, v(e.ColEmail));
    societe = creerSociete(raison, nomContact, NomContactPermis(contactIci, false, visee));
    if (etroite) etroit(email, visee.societe, false);
    const Ref contact = contactIci ? nouveauContact(c, societe) : Ref();
    ++integres;
    AjouterEvenementCreation(ecritures, societe, QStringLiteral("CSV"), texte, contact.existe());
    if (e.ModeCandidats && !personne) creerCandidat(societe, contact);
  }
  // The row's event and finance line go with its person, where he stays.
  if (personne) societe = personne->societe;
  evenement(societe);
  if (e.ModeFinance) EcrireFinance(sql, ecritures, e, vals, societe);
}

void RunTexte::laisserCachee(const SocieteVisee &visee, qint64 ligne) {
  LaisserLigneCachee(visee, cachees, adressesCachees, ligne,
                     QStringLiteral("RepriseListe - Integrer"), texte);
}

// Files of at most three columns: the second column updates a candidate or a company. Such a
// run writes each record before the next one is read, so these updates see the records
// before them. The company rewritten is the one the row names, not every company of its name.
void RunTexte::etroit(const QString &email, Ref societe, bool nomContact) {
  const QString t = e.ChampColonne.at(1);
  const QString val = v(1);
  if (!email.isEmpty()) {
    const Schema::Colonne *c = Schema::table(u"CV"_qs)->colonne(t);
    // The company of the address, rewritten only when the user may see it (SocieteCachee).
    const QList<QVariantMap> socs = [&] {
      const Visibilite::Exemption exemption(Visibilite::LectureExempte::Ecrivain);
      return Sql::lignes(u"SELECT DISTINCT NumSoc FROM Contacts WHERE Email = ?"_qs, {email});
    }();
    QVariant valeur;
    // Like the single-row subquery it stands for: one company, or nothing is changed.
    if (c && socs.size() == 1 &&
        !SocieteCachee(regle, socs.first().value(u"NumSoc"_qs).toLongLong(), m_cachees) &&
        ValeurPour(*c, val, &valeur)) {
      QVariantMap colonnes{{c->nom, valeur}};
      sql.couper(u"CV"_qs, colonnes);
      ecritures.modifierBase(u"CV"_qs, colonnes,
                             Filtre(u"NumSoc = ?"_qs, {socs.first().value(u"NumSoc"_qs)}));
    }
  }
  if (!t.isEmpty() && societe.existe()) {
    const Schema::Colonne *c = Schema::table(u"Societes"_qs)->colonne(t);
    QVariant valeur;
    if (c && c->genre != Schema::Genre::Compteur && ValeurPour(*c, val, &valeur)) {
      QVariantMap colonnes{{c->nom, valeur}};
      GarderNomContact(colonnes, nomContact, false);
      SansAdresseDAutrui(colonnes, m_visee, false);
      if (colonnes.isEmpty()) return;
      sql.couper(u"Societes"_qs, colonnes);
      if (societe.nouvelle())
        ecritures.modifier(u"Societes"_qs, societe, colonnes);
      else
        ecritures.modifierBase(u"Societes"_qs, colonnes, Filtre(u"Num = ?"_qs, {societe.num}));
    }
  }
}

void RunTexte::societeDejaPresente(Ref societe, bool nomContact) {
  // A narrow file updates its companies by their name already (etroit).
  if (!e.MajI || !societe.existe() || int(TraitementChaines::NombreEnTete(e.NbCols)) < 3) return;
  const QVariantMap vide = LigneVide(u"Societes"_qs);
  QVariantMap s = vide;
  remplirSociete(s);
  ImportGroupe::Memoire::Ligne *connue = memoire.parRef(u"Societes"_qs, societe);
  const QVariantMap actuelles = societe.nouvelle() ? ecritures.colonnes(u"Societes"_qs, societe)
                                : connue           ? connue->valeurs
                                                   : QVariantMap();
  // The name it was found by stays as the base writes it.
  QVariantMap changes = CellulesChangees(s, vide, actuelles, {QLatin1String("RaisonSociale")});
  GarderNomContact(changes, nomContact, false);
  SansAdresseDAutrui(changes, m_visee, false);
  RetirerTelephonesEgaux(actuelles, changes, e, vals);
  if (changes.isEmpty()) return;
  sql.couper(u"Societes"_qs, changes);
  if (societe.nouvelle())
    ecritures.modifier(u"Societes"_qs, societe, changes);
  else
    ecritures.modifierBase(u"Societes"_qs, changes, Filtre(u"Num = ?"_qs, {societe.num}));
  // The block's later rows compare with what is written now.
  if (connue)
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
      connue->valeurs.insert(it.key(), it.value());
  ++integres;
}

void RunTexte::remplirSociete(QVariantMap &s) {
  QStringList &val = vals;
  for (int j = 0; j <= derniere() && j < val.size(); ++j) {
    const QString cible = e.ChampColonne.at(j);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) val[j] = tel(val.at(j), e, vals);
    if (cible == QLatin1String("CP VILLE")) {
      const auto [cp, ville] = CodePostalEtVille(val.at(j));
      s[u"CP"_qs] = cp;
      s[u"Ville"_qs] = ville;
    }
    remplir(s, u"Societes"_qs, cible, val.at(j));
    // An empty cell of a numeric field is no 0: the field stays empty (or as it was).
    if (val.at(j).trimmed().isEmpty()) continue;
    if (cible == QLatin1String("EFFECTIF"))
      s[u"Effectif"_qs] = TraitementChaines::NombreEnTete(val.at(j));
    if (cible == QLatin1String("CA")) {
      const std::optional<double> ca = LireChiffreAffaires(val.at(j));
      s[u"CA"_qs] = ca ? QVariant(*ca) : ValeurIllisible();
    }
    if (cible == QLatin1String("FREE5") || cible == QLatin1String("FREE6")) {
      if (const std::optional<double> n = ControleSaisie::LireNombre(val.at(j)))
        s[cible == QLatin1String("FREE5") ? u"Free5"_qs : u"Free6"_qs] = *n;
      else
        NombreIllisible(cible, val.at(j));
    }
  }
}

QString RunTexte::nomDuContact(bool nommee) {
  // A row naming its company gives in "Email" the company's own address ("contact@..."),
  // which names no person: neither its main contact nor a contact takes a name from it. A row
  // naming no company is about that address: its contact is named from it.
  QString nomContact = v(e.ColNom).trimmed();
  const QString emailSoc = v(e.ColEmail);
  if (!nommee && nomContact.isEmpty() && !emailSoc.isEmpty() &&
      !societeDepuisEmail(emailSoc).isEmpty())
    nomContact = TraitementChaines::NomPropre(
        NormaliserChaine(emailSoc.left(emailSoc.indexOf(QLatin1Char('@')))));
  return nomContact.isEmpty() ? v(e.ColNomContact) : nomContact;
}

Ref RunTexte::creerSociete(const QString &raison, const QString &nomContact, bool permis) {
  QVariantMap s = LigneVide(u"Societes"_qs);
  remplirSociete(s);
  if (!e.Categorie.isEmpty()) s[u"Categorie"_qs] = e.Categorie;
  if (TraitementChaines::NombreEnTete(s.value(u"Categorie"_qs).toString()) > 0)
    s[u"Categorie"_qs] = QLatin1Char('N') + s.value(u"Categorie"_qs).toString();
  GarderNomContact(s, permis, true);
  if (EstVide(s, u"NomContact"_qs) && permis) s[u"NomContact"_qs] = nomContact;
  s[u"RaisonSociale"_qs] = raison;
  s[u"DateCreation"_qs] = Horloge::aujourdhui();
  s.remove(u"DateClient"_qs);
  if (s.value(u"Adresse2"_qs).toString() == s.value(u"Adresse1"_qs).toString())
    s[u"Adresse2"_qs] = u""_qs;
  // Another contact's address is not the company's either (nor gives it a site).
  SansAdresseDAutrui(s, m_visee, true);
  const QString mail = s.value(u"Email"_qs).toString();
  if (!societeDepuisEmail(mail).isEmpty() && EstVide(s, u"SiteWeb"_qs))
    s[u"SiteWeb"_qs] = QStringLiteral("www.") + mail.mid(mail.indexOf(QLatin1Char('@')) + 1);
  if (e.AssistantCVVisible && e.ModeCandidats) s[u"Categorie"_qs] = u"CANDIDATS"_qs;
  sql.couper(u"Societes"_qs, s);
  const Ref societe = ecritures.societe(s);
  memoire.ajouter(u"Societes"_qs,
                  {societe, colonnesCherchees(s, {u"RaisonSociale"_qs, u"CP"_qs}), {}});
  return societe;
}

// The columns of a new contact (phones already normalised in the values).
void RunTexte::remplirContact(QVariantMap &c, QString &titre, bool connu) {
  for (int j = 0; j <= derniere() && j < vals.size(); ++j) {
    const QString cible = e.ChampColonne.at(j);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[j] = tel(vals.at(j), e, vals);
    if (cible == QLatin1String("TITRE")) vals[j] = CiviliteContact(vals.at(j));
    const QString &val = vals.at(j);
    if (!connu || !numeroDeSociete(cible)) remplir(c, u"Contacts"_qs, cible, val);
    if (cible == QLatin1String("TITRE")) titre = val;
    if (cible == QLatin1String("EMAIL CONTACT")) c[u"Email"_qs] = val;
    if (cible == QLatin1String("LIGNE DIRECTE")) c[u"Telephone"_qs] = tel(val, e, vals);
  }
  if (m_visee.adresseDAutrui()) c[u"Email"_qs] = QString();
}

void RunTexte::creerCandidat(Ref societe, Ref contact) {
  QVariantMap cv = LigneVide(u"CV"_qs);
  for (int j = 0; j <= derniere() && j < vals.size(); ++j) {
    const QString cible = e.ChampColonne.at(j);
    if (cible.isEmpty() || vals.at(j).isEmpty()) continue;
    if (estTelephone(cible)) vals[j] = tel(vals.at(j), e, vals);
    remplir(cv, u"CV"_qs, cible, vals.at(j), true, true);
  }
  if (cv.value(u"ContenuCV"_qs).toString().size() < 5)
    cv[u"ContenuCV"_qs] = cv.value(u"Fonction"_qs).toString() +
                          QStringLiteral("||||||||CV créé par intégration d'un fichier Excel");
  cv[u"StatutCV"_qs] = u"Candidats sans CV"_qs;
  cv.remove(u"Num"_qs);
  sql.couper(u"CV"_qs, cv);
  if (!contact.existe()) cv.insert(u"NumContact"_qs, 0);
  ecritures.candidat(cv, societe, contact);
}

Ref RunTexte::nouveauContact(QVariantMap c, Ref societe) {
  PrenomDeLaCellule(c, {v(e.ColNom), v(e.ColNomContact)});
  sql.couper(u"Contacts"_qs, c);
  const Ref contact = ecritures.contact(c, societe);
  memoire.ajouter(u"Contacts"_qs,
                  {contact, colonnesCherchees(c, {u"Email"_qs, u"Nom"_qs, u"Prenom"_qs}), societe});
  return contact;
}

QString RunTexte::mailContact(const QStringList &valeurs, const QString &email) const {
  if (e.ColEmailContact >= 0 && e.ColEmailContact < valeurs.size()) {
    const QString m = valeurs.at(e.ColEmailContact).trimmed();
    if (!m.isEmpty()) return m;
  }
  return email;
}

// A company already known gets the record's contact when it is not yet there.
bool RunTexte::contactSocieteExistante(Ref societe, const QString &mail,
                                       const SocieteVisee &visee) {
  const QString nom = v(e.ColNom), prenom = v(e.ColPrenom);
  if (ImportGroupe::Memoire::Ligne *connu = ContactConnu(memoire, societe, nom, prenom, mail)) {
    contactDejaPresent(*connu);
    return NomContactPermis(false, true, visee);
  }
  if (nom.isEmpty() && mail.isEmpty()) return false;
  QVariantMap c = LigneVide(u"Contacts"_qs, 2);
  QString titre;
  remplirContact(c, titre);
  if (EstVide(c, u"Nom"_qs) && e.ColNomContact > 0) c[u"Nom"_qs] = v(e.ColNomContact);
  // A row that names no person (no name, first name or address of his own) makes no contact.
  if (SansPersonne(c, v(e.ColEmail))) return false;
  ++integres;
  if (!titre.isEmpty())
    c[u"Remarques"_qs] = TraitementChaines::CiviliteCourte(titre) + QLatin1Char(';');
  nouveauContact(c, societe);
  return NomContactPermis(true, false, visee);
}

void RunTexte::contactDejaPresent(ImportGroupe::Memoire::Ligne &contact) {
  if (!e.MajI) {
    ++connus;
    return;
  }
  // The row's cells that say something (an empty cell, a cleared 0, erases nothing).
  const QVariantMap vide = LigneVide(u"Contacts"_qs, 2);
  QVariantMap c = vide;
  QString titre;
  remplirContact(c, titre, true);
  // What the contact holds: a row of the block as it will be written, one of the base as read.
  const QVariantMap actuelles =
      contact.ref.nouvelle() ? ecritures.colonnes(u"Contacts"_qs, contact.ref) : contact.valeurs;
  QVariantMap changes =
      CellulesChangees(c, vide, actuelles, {QLatin1String("NumSoc"), QLatin1String("Remarques")});
  GarderNomConnu(actuelles, changes);
  RetirerTelephonesEgaux(actuelles, changes, e, vals);
  if (changes.isEmpty()) {
    ++connus;
    return;
  }
  sql.couper(u"Contacts"_qs, changes);
  if (contact.ref.nouvelle())
    ecritures.modifier(u"Contacts"_qs, contact.ref, changes);
  else
    ecritures.modifierBase(u"Contacts"_qs, changes, Filtre(u"Num = ?"_qs, {contact.ref.num}));
  for (auto it = changes.cbegin(); it != changes.cend(); ++it)
    if (contact.valeurs.contains(it.key())) contact.valeurs.insert(it.key(), it.value());
  ++integres;
}

// History event of every record that has a company, a date and a detail.
void RunTexte::evenement(Ref societe) {
  QString detail, date, proprietaire;
  for (int j = 0; j <= derniere(); ++j) {
    const QString cible = e.ChampColonne.at(j);
    if (cible.isEmpty()) continue;
    if (cible == QLatin1String("REMARQUES") || cible.toUpper() == QLatin1String("DETAIL"))
      detail += v(j) + crlf();
    if (cible == QLatin1String("PROPRIETAIRE")) proprietaire = v(j);
    if (cible == QLatin1String("DATE EVENEMENT")) date = v(j);
  }
  if (proprietaire.isEmpty()) proprietaire = QStringLiteral("Reprise");
  if (!societe.existe() || date.isEmpty() || TraitementChaines::CouperBlancs(detail).isEmpty())
    return;
  const QDate jour = LireDate(date);
  if (!jour.isValid()) {
    Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                      QStringLiteral("Date d'événement illisible : ") + date);
    return;
  }
  AjouterEvenement(sql, ecritures, societe, jour, Horloge::aujourdhui(), proprietaire, detail);
  ++integres;
}

// The records of a file read on a worker thread, ahead of the run that writes them: the reading
// of the cells and of what each record names needs no base, so it goes on while the base writes
// the block before. The run takes them in the file's order, one at a time; at most a few
// blocks are held ahead (memory stays bounded whatever the file's size).
class LectureAnticipee {
 public:
  LectureAnticipee(LecteurCsv &lecteur, const ColonnesNom &colonnes)
      : m_lecteur(lecteur), m_colonnes(colonnes) {
    // The lists a record's name is compared with are read here, once, before the worker asks.
    TraitementChaines::SocieteDepuisEmail(QStringLiteral("a@b.fr"));
    m_fil = std::thread([this] { lire(); });
  }
  ~LectureAnticipee() {
    {
      std::lock_guard<std::mutex> verrou(m_mutex);
      m_arret = true;
    }
    m_place.notify_all();
    m_fil.join();
  }
  LectureAnticipee(const LectureAnticipee &) = delete;
  LectureAnticipee &operator=(const LectureAnticipee &) = delete;

  // The next record and what it names; false at the end of the file (or of what could be
  // read: the reader's erreur() then says why, once this has answered false).
  bool suivant(Enregistrement &e, Nomme &n) {
    if (m_pos >= m_courant.size()) {
      m_courant.clear();
      m_pos = 0;
      std::unique_lock<std::mutex> verrou(m_mutex);
      m_pret.wait(verrou, [this] { return !m_lots.empty() || m_fini; });
      if (m_lots.empty()) return false;
      m_courant = std::move(m_lots.front());
      m_lots.pop_front();
      verrou.unlock();
      m_place.notify_one();
    }
    auto &[enregistrement, nomme] = m_courant[m_pos++];
    e = std::move(enregistrement);
    n = std::move(nomme);
    return true;
  }

 private:
  static constexpr qsizetype kParLot = 250;
  static constexpr size_t kLotsMax = 8;  // a block of 2,000 records
  using Lot = std::vector<std::pair<Enregistrement, Nomme>>;

  void lire() {
    bool encore = true;
    while (encore) {
      Lot lot;
      lot.reserve(kParLot);
      while (qsizetype(lot.size()) < kParLot) {
        Enregistrement e;
        if (!m_lecteur.suivant(e)) {
          encore = false;
          break;
        }
        Nomme n = nommer(m_colonnes, e.valeurs);
        lot.emplace_back(std::move(e), std::move(n));
      }
      std::unique_lock<std::mutex> verrou(m_mutex);
      m_place.wait(verrou, [this] { return m_lots.size() < kLotsMax || m_arret; });
      if (m_arret) break;
      if (!lot.empty()) m_lots.push_back(std::move(lot));
      if (!encore) m_fini = true;
      verrou.unlock();
      m_pret.notify_one();
    }
    std::lock_guard<std::mutex> verrou(m_mutex);
    m_fini = true;
    m_pret.notify_one();
  }

  LecteurCsv &m_lecteur;
  const ColonnesNom m_colonnes;
  std::thread m_fil;
  std::mutex m_mutex;
  std::condition_variable m_pret, m_place;
  std::deque<Lot> m_lots;
  bool m_fini = false, m_arret = false;
  Lot m_courant;  // the run's own lot, taken whole
  size_t m_pos = 0;
};

}  // namespace

ResultatRun Integrer(EtatReprise &e, const Suivi &suivi) {
  // However the run ends, the local base's journal is folded in once its end is shown.
  const auto replier = qScopeGuard([] { Fonctionnel::ReduireJournalPlusTard(); });
  if (e.estClasseur()) return ImporterClasseur(e, suivi);
  ResultatRun r;
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (!DebuterRun(e, r)) return r;
  r.lance = true;
  e.Categorie = NormaliserChaine(e.Categorie);
  const auto signaler = [&](const QString &texte) {
    Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0, texte);
    if (suivi.message) suivi.message(texte);
  };
  TexteListe fichier;
  const bool ouvert = fichier.ouvrir(e.Fic);
  if (!ouvert) signaler(fichier.erreur());
  LecteurCsv lecteur(fichier, e.Separateur);
  Enregistrement enregistrement;
  Nomme nomme;
  // The heading is read here; the records after it by the reader that runs ahead.
  bool suivant =
      ouvert && (e.EnteteCols != QLatin1String("Oui") || lecteur.suivant(enregistrement));
  std::optional<LectureAnticipee> lecture;
  if (suivant) lecture.emplace(lecteur, ColonnesNom(e));
  const auto lireSuivant = [&] { return lecture && lecture->suivant(enregistrement, nomme); };
  suivant = lireSuivant();
  // A narrow file updates rows by their name, a finance file looks for its lines: each of
  // their records is written before the next one is looked at.
  const bool unParUn = e.ModeFinance || int(TraitementChaines::NombreEnTete(e.NbCols)) < 3;
  const int taille = unParUn ? 1 : ImportGroupe::kLignesParBlocListe;
  int records = 0;
  RunTexte run(e, r);
  QList<Enregistrement> bloc;
  QList<Nomme> nommes;
  // The block written; on failure the lines of the file that the base does not hold are
  // told, up to the last record of the file.
  const auto ecrire = [&]() {
    if (run.bloc(bloc, nommes)) {
      bloc.clear();
      nommes.clear();
      return true;
    }
    const qint64 premiere = bloc.isEmpty() ? enregistrement.ligne : bloc.first().ligne;
    qint64 derniere = bloc.isEmpty() ? premiere : bloc.last().ligne;
    while (lireSuivant()) derniere = enregistrement.ligne;
    EchouerRun(e, r, run.erreur(), premiere, derniere);
    return false;
  };
  for (; suivant; suivant = lireSuivant()) {
    e.Label1 = QString::number(int(TraitementChaines::NombreEnTete(e.Label1)) + 1);
    if (suivi.avancer) suivi.avancer(e);
    if (e.Interruption) {
      if (ecrire()) InterrompreRun(e, r);
      return r;
    }
    if (enregistrement.guillemetOuvert) signaler(MessageGuillemetOuvert(enregistrement.ligne));
    if (enregistrement.guillemetIsole)
      Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                        QStringLiteral("Ligne %1 : guillemet isolé, l'occurrence s'arrête à la "
                                       "fin de la ligne : %2")
                            .arg(enregistrement.ligne)
                            .arg(SurUneLigne(enregistrement.brut.left(300))));
    if (enregistrement.guillemetNonFerme) {
      // Its cells are packed into the quoted one: refused, named at the end, the file goes on.
      if (!r.guillemetsNonFermes.contains(enregistrement.ligne))
        r.guillemetsNonFermes << enregistrement.ligne;
      Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                        QStringLiteral("Ligne %1 : guillemet non fermé, ligne non intégrée : %2")
                            .arg(enregistrement.ligne)
                            .arg(SurUneLigne(enregistrement.brut.left(300))));
      ++records;
      continue;
    }
    if (enregistrement.cellulesEnTrop > 0)
      Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                        QStringLiteral("Ligne %1 : %2 cellules au-delà des %3 lues.")
                            .arg(enregistrement.ligne)
                            .arg(enregistrement.cellulesEnTrop)
                            .arg(LecteurCsv::kMaxCellules));
    bloc << enregistrement;
    nommes << nomme;
    ++records;
    if (bloc.size() >= taille && !ecrire()) return r;
  }
  if (!ecrire()) return r;
  lecture.reset();  // the reader's work is over: its error may be read
  if (!lecteur.erreur().isEmpty()) signaler(lecteur.erreur());
  // Every record read and processed counts.
  TerminerRun(e, r, records);
  return r;
}

}  // namespace RepriseListe
