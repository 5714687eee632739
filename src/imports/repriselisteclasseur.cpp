// The run of a workbook: each row of the first sheet becomes a company, a contact, a
// candidate and events. Companies, contacts and candidates are looked for first; with the
// update option they are rewritten, otherwise a known company only takes a new contact.
#include <QFile>
#include <QScopeGuard>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/portail.h"
#include "imports/classeur.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"

namespace RepriseListe {

using namespace Interne;
using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserChaine;

namespace {

using ImportGroupe::Memoire;
using ImportGroupe::Ref;

// A row being written: what the base (or the block) holds, or the cleared row, and the columns
// changed.
struct Ecriture {
  QString table;
  Ref ref;  // none: a new row
  QVariantMap ligne;
  QVariantMap changes;

  void fixer(const QString &colonne, const QVariant &v) {
    ligne.insert(colonne, v);
    changes.insert(colonne, v);
  }
  // The generic fill: the column named by the target, when `ecraser` or still empty.
  void remplirCible(const QString &cible, const QString &v, bool ecraser) {
    const Schema::Colonne *c = ColonneCible(table, cible);
    if (!c || (!ecraser && !EstVide(ligne, c->nom))) return;
    QVariant val;
    if (ValeurPour(*c, v, &val))
      fixer(c->nom, val);
    else if (!ref.existe() && val.isNull() && val.metaType().isValid())
      fixer(c->nom, val);  // a number it could not read: a new row's column stays empty
  }
};

Ecriture nouvelle(const QString &table, int premiere = 1) {
  Ecriture e;
  e.table = table;
  e.ligne = LigneVide(table, premiere);
  e.changes = e.ligne;
  return e;
}

Ecriture existante(const QString &table, const Memoire::Ligne &l) {
  Ecriture e;
  e.table = table;
  e.ligne = l.valeurs;
  e.ref = l.ref;
  return e;
}

QString fichierJournal() {
  return Plateforme::DossierTemp() + QStringLiteral("/Integrationzel_") +
         Horloge::aujourdhui().toString(u"dd-MM-yyyy"_qs) + QStringLiteral(".txt");
}

// A row of the sheet: its cells, each followed by ";" in its day-log line.
struct LigneFeuille {
  int rang = 0;
  QStringList vals;
  QString texte;
};

class RunClasseur : BilanLignes {
 public:
  RunClasseur(EtatReprise &e, ResultatRun &r, const Suivi &suivi, const Classeur::Feuille &f)
      : e(e), r(r), suivi(suivi), f(f) {}
  LigneFeuille lire(int rang) const;
  // Writes the rows of a block and commits them; false (the block undone, `erreur` said) when
  // a write failed. The day-log lines of the rows written go to `journal`.
  bool bloc(const QList<LigneFeuille> &lignes, QFile &journal);
  QString erreur() const { return m_erreur; }

 private:
  QString v(int k) const { return k >= 0 && k < vals.size() ? vals.at(k) : QString(); }
  // `telle`: the company cell as the file writes it, when the name is that cell's.
  QString raisonDe(const QStringList &valeurs, QString *telle = nullptr) const;
  // False when the row ends without its day-log line.
  bool ligne(const LigneFeuille &l);
  void valeursSociete(Ecriture &s);
  bool contact(Ref societe, const QString &n, const QString &email, const QString &emailContact,
               const QString &prenom, Ref &contact);
  void candidat(Ref societe, Ref contact, const QString &n, const QString &prenom,
                const QString &cp);
  void societeConnue(Ref societe, const QString &prenom);
  void evenement(Ref societe);
  void avertir(const QString &texte);
  // A new row into the block's writes, a row of the block or of the base rewritten.
  Ref enregistrer(Ecriture &w);

  EtatReprise &e;
  ResultatRun &r;
  const Suivi &suivi;
  const Classeur::Feuille &f;
  Instructions sql;
  Memoire memoire;
  ImportGroupe::Ecritures ecritures;
  QStringList vals;
  // The row under way gives the address of another contact, of its company or another
  // (SocieteDeLigne).
  bool adresseDAutrui = false;
  // What the acting user may see, read once: a row about a company hidden from him is left.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  QHash<qint64, bool> m_cachees;
  QString m_avertissement;  // the run's one message, shown once its block is committed
  bool averti = false;
  bool contactCree = false;    // the row under way made its contact
  bool contactTrouve = false;  // the row under way found its contact in its company
  QString m_erreur;

 public:
  bool maj = false;
};

void RunClasseur::avertir(const QString &texte) {
  Systeme::LogError(QStringLiteral("RepriseListe - ImporterExcel"), 0, texte);
  // One message for the run; the rest goes to the log.
  if (!averti) m_avertissement = texte;
  averti = true;
}

Ref RunClasseur::enregistrer(Ecriture &w) {
  // A row already there (in the base or the block) keeps what it holds where the sheet's cell
  // is empty: an empty cell erases nothing, as in a text file's run.
  if (w.ref.existe()) RetirerValeursVides(w.changes);
  if (w.ref.nouvelle()) {
    sql.couper(w.table, w.changes);
    ecritures.modifier(w.table, w.ref, w.changes);
    return w.ref;
  }
  if (w.ref.existe()) {
    if (!w.changes.isEmpty()) {
      sql.couper(w.table, w.changes);
      ecritures.modifierBase(w.table, w.changes, Filtre(u"Num = ?"_qs, {w.ref.num}));
    }
    return w.ref;
  }
  w.ligne.remove(u"Num"_qs);
  sql.couper(w.table, w.ligne);
  Ref n;
  if (w.table == QLatin1String("Societes"))
    n = ecritures.societe(w.ligne);
  else if (w.table == QLatin1String("Contacts"))
    n = ecritures.contact(w.ligne, {});
  else
    ecritures.candidat(w.ligne, {}, {});
  return n;
}

LigneFeuille RunClasseur::lire(int rang) const {
  LigneFeuille l;
  l.rang = rang;
  const int n = e.derniereColonne();
  for (int c = 1; c <= n; ++c) {
    const QString cell = TraitementChaines::CouperBlancs(f.cellule(rang, c));
    l.texte += cell + QLatin1Char(';');
    // Each cell is its own value: a ";" inside a cell does not shift the others.
    l.vals << cell;
  }
  return l;
}

QString RunClasseur::raisonDe(const QStringList &valeurs, QString *telle) const {
  const auto c = [&](int k) { return k >= 0 && k < valeurs.size() ? valeurs.at(k) : QString(); };
  QString raison = TraitementChaines::NormaliserNom(c(e.ColRaisonSociale)).left(kLongueurRaison);
  if (telle)
    *telle = raison.isEmpty() ? QString() : c(e.ColRaisonSociale).trimmed().left(kLongueurRaison);
  const QString deLaCellule = raison;
  const QString email =
      e.ColEmail >= 0 && !e.ChampColonne.value(e.ColEmail).isEmpty() ? c(e.ColEmail) : QString();
  if (raison.isEmpty()) raison = TraitementChaines::SocieteDepuisEmail(email);
  if (raison.isEmpty() && email.indexOf(QLatin1Char('@')) >= 1)
    raison = NormaliserChaine(email.left(email.indexOf(QLatin1Char('@'))));
  // A person with no name gives no company.
  const auto particulier = [](const QString &personne) {
    return personne.trimmed().isEmpty() ? QString() : QStringLiteral("Particulier ") + personne;
  };
  if (e.ModeCandidats && !raison.contains(QLatin1String("Particulier ")) && e.ColNom >= 0 &&
      e.ColPrenom >= 0) {
    const QString personne =
        particulier(TraitementChaines::NormaliserNom(c(e.ColPrenom)) + QLatin1Char(' ') +
                    TraitementChaines::NormaliserNom(c(e.ColNom)));
    if (!personne.isEmpty()) raison = personne;
  }
  if (raison.isEmpty() && e.ColNomContact >= 0)
    raison = particulier(TraitementChaines::NormaliserNom(c(e.ColNomContact)));
  if (raison.isEmpty() && e.ColNom >= 0)
    raison = particulier(TraitementChaines::NormaliserNom(c(e.ColNom)));
  // A candidate's "Particulier" company is not the cell's.
  if (telle && raison != deLaCellule) telle->clear();
  return raison;
}

bool RunClasseur::bloc(const QList<LigneFeuille> &lignes, QFile &journal) {
  if (lignes.isEmpty()) return true;
  // The block's figures and named lines, added to the run's once the base holds them.
  static_cast<BilanLignes &>(*this) = {};
  // What the block's rows may find in the base, read at once: the contacts of their
  // addresses and names, the companies of their names and of those contacts, the candidates
  // of their names.
  const auto lire = [&](Memoire &m) {
    // The import's own look-up: a row of a company or contact the user may not see is left
    // (SocieteCachee), naming neither.
    const Visibilite::Exemption exemption(Visibilite::LectureExempte::Ecrivain);
    QStringList emails, raisons, noms;
    for (const LigneFeuille &l : lignes) {
      const auto c = [&](int k) { return k >= 0 && k < l.vals.size() ? l.vals.at(k) : QString(); };
      emails << c(e.ColEmail) << c(e.ColEmailContact);
      QString telle;
      raisons << raisonDe(l.vals, &telle) << FormesDuNom(telle);
      for (const int k : {e.ColNom, e.ColNomContact}) {
        const QString n = c(k);
        noms << n << n.trimmed() << NomPropre(n) << NomPropre(NormaliserChaine(n))
             << PersonneDeLigne(n, c(e.ColPrenom)).first;
      }
    }
    QStringList colonnesSociete{u"RaisonSociale"_qs, u"CP"_qs,       u"NomContact"_qs,
                                u"DateCreation"_qs,  u"Adresse1"_qs, u"Adresse2"_qs,
                                u"SiteWeb"_qs,       u"Email"_qs,    u"Telephone"_qs,
                                u"Fax"_qs,           u"Categorie"_qs};
    QStringList colonnesContact{u"Email"_qs,     u"Nom"_qs,    u"Prenom"_qs,
                                u"Telephone"_qs, u"Mobile"_qs, u"Fonction"_qs};
    // The other columns the rows may rewrite, read too: a value a row repeats is no change.
    if (maj) ColonnesNommees(e, colonnesSociete, colonnesContact);
    // Candidates' companies are their private ones: one the user may not see is none of his
    // rows' (the row makes a candidate of his own, as a CV does).
    const Filtre vues = e.ModeCandidats ? regle.societes(u"Societes"_qs) : Filtre();
    if (!m.charger(u"Contacts"_qs, colonnesContact, u"Email"_qs, emails) ||
        !m.charger(u"Contacts"_qs, colonnesContact, u"Nom"_qs, noms) ||
        !m.charger(u"Societes"_qs, colonnesSociete, u"RaisonSociale"_qs, raisons, vues))
      return false;
    QStringList societes;
    for (const QString &mail : std::as_const(emails))
      for (const Memoire::Ligne *c : m.trouver(u"Contacts"_qs, u"Email"_qs, mail))
        if (c->societe.num > 0) societes << QString::number(c->societe.num);
    return m.charger(u"Societes"_qs, colonnesSociete, u"Num"_qs, societes, vues) &&
           (!e.ModeCandidats ||
            m.charger(u"CV"_qs, {u"Nom"_qs, u"Prenom"_qs, u"CP"_qs, u"StatutCV"_qs, u"Fonction"_qs},
                      u"Nom"_qs, noms,
                      // A candidate the user may not see is none of his rows'.
                      regle.candidats(u"CV"_qs).et(regle.parSociete(u"CV.NumSoc"_qs))));
  };
  QStringList journaux;
  const auto decider = [&] {
    for (const LigneFeuille &l : lignes)
      if (ligne(l)) journaux << l.texte;
  };
  if (!ImportGroupe::EcrireBloc(memoire, ecritures, lire, decider, &m_erreur)) return false;
  r += *this;
  r.ecrites += int(lignes.size());
  if (journal.isOpen())
    for (const QString &t : std::as_const(journaux)) journal.write((t + crlf()).toUtf8());
  if (!m_avertissement.isEmpty() && suivi.message) suivi.message(m_avertissement);
  m_avertissement.clear();
  return true;
}

bool RunClasseur::ligne(const LigneFeuille &l) {
  // A number of the row the reader refuses, or a value too long for its column, is not taken:
  // the end message names the line.
  const SuiviIllisibles suiviIllisibles(illisibles, tropLongues, l.rang);
  UneFoisParLigne compte(integres, connus);
  vals = l.vals;
  PreparerCodesPostaux(e, vals);
  QString telle;
  const QString raison = raisonDe(vals, &telle);
  // A name longer than its column is cut: the end message says which lines.
  if (e.ColRaisonSociale >= 0 && e.ColRaisonSociale < vals.size())
    RaisonCoupee(TraitementChaines::NormaliserNom(vals.at(e.ColRaisonSociale)), l.rang,
                 raisonsCoupees);
  const QString email =
      e.ColEmail >= 0 && !e.ChampColonne.value(e.ColEmail).isEmpty() ? v(e.ColEmail) : QString();
  const QString emailContact = v(e.ColEmailContact);
  const QString prenom = v(e.ColPrenom);
  const QString cp = NormaliserChaine(v(e.ColCP));

  if (raison.trimmed().isEmpty()) {
    // Nothing to name a company by: told, and nothing of the row is written.
    sansNom << l.rang;
    Systeme::LogError(QStringLiteral("RepriseListe - ImporterExcel"), 0,
                      QStringLiteral("Ligne %1 sans nom de société, non intégrée : ").arg(l.rang) +
                          l.texte.left(200));
    return false;
  }
  // The company the row names (its company cells), or when it names none the one of the
  // contact holding its address; a contact's address never chooses another one.
  const bool nommee =
      e.ColRaisonSociale >= 0 && !TraitementChaines::NormaliserNom(v(e.ColRaisonSociale)).isEmpty();
  const QString nomLigne = !v(e.ColNom).isEmpty() ? v(e.ColNom) : v(e.ColNomContact);
  const SocieteVisee visee =
      SocieteDeLigneParNoms(memoire, telle, raison, nommee, cp, nomLigne, prenom,
                            !emailContact.isEmpty() ? emailContact : email);
  Ref societe;
  // The row's company is the one its cells name, whoever its person is.
  Memoire::Ligne *trouvee = memoire.parRef(u"Societes"_qs, visee.societe);
  if (trouvee && !trouvee->ref.nouvelle() && SocieteCachee(regle, trouvee->ref.num, m_cachees)) {
    // A company the acting user may not see: nothing of the row is written, its line is named.
    LaisserLigneCachee(visee, cachees, adressesCachees, l.rang,
                       QStringLiteral("RepriseListe - ImporterExcel"), l.texte);
    return false;
  }
  // The same person known in a company the acting user may not see is not his to rewrite.
  Memoire::Ligne *personne = PersonneModifiable(visee, regle, m_cachees);
  NoterAdresseAilleurs(memoire, visee, personne, l.rang, adressesAilleurs, personnesAilleurs,
                       personnesAilleursNommees);
  if (visee.adresseCollegue) adressesCollegues << l.rang;
  // Another contact's address, of any company, is written onto no one by this row.
  adresseDAutrui = visee.adresseDAutrui();
  compte.lue = true;
  // The person the row names who is a contact of another company stays there as he is: a row
  // about another company changes nothing on his card. The row's company is written all the
  // same, without him.
  if (trouvee && !maj) {
    societe = trouvee->ref;
    if (!personne) societeConnue(societe, prenom);
  } else {
    // A company cell left empty: the new company is named from the row's address or person.
    if (!trouvee && e.ColRaisonSociale >= 0 && !e.ModeCandidats && !e.AssistantCVVisible &&
        TraitementChaines::NormaliserNom(v(e.ColRaisonSociale)).isEmpty())
      nomDeduit << l.rang;
    Ecriture s = trouvee ? existante(u"Societes"_qs, *trouvee) : nouvelle(u"Societes"_qs);
    valeursSociete(s);
    // Another contact's address is not the company's either (nor gives it a site).
    SansAdresseDAutrui(s.changes, visee, !trouvee);
    if (!trouvee) SansAdresseDAutrui(s.ligne, visee, true);
    // The window's category, and what is derived from the row (the main contact's name, the
    // day of creation, a site from the company's address), are for a new company: one found
    // again keeps its category and takes only what the row's cells say.
    if (!trouvee && !e.Categorie.isEmpty()) s.fixer(u"Categorie"_qs, e.Categorie);
    QString nom = v(e.ColNom);
    if (nom.isEmpty()) nom = v(e.ColNomContact);
    // A row naming its company gives in "Email" the company's own address ("contact@..."),
    // which names no person: neither its main contact nor a contact takes a name from it. A
    // row naming no company is about that address: its contact is named from it.
    const QString mailSoc = v(e.ColEmail);
    if (!nommee && nom.isEmpty() && !mailSoc.isEmpty() &&
        !TraitementChaines::SocieteDepuisEmail(mailSoc).isEmpty())
      nom = NomPropre(NormaliserChaine(mailSoc.left(mailSoc.indexOf(QLatin1Char('@')))));
    // None for a company whose person is a contact of another company.
    if (!trouvee && !personne && EstVide(s.ligne, u"NomContact"_qs)) s.fixer(u"NomContact"_qs, nom);
    // A company found again keeps its name as the base writes it.
    if (!trouvee) s.fixer(u"RaisonSociale"_qs, raison);
    if (nom.isEmpty()) nom = v(e.ColNomContact);
    if (!trouvee && !Sql::lireDate(s.ligne.value(u"DateCreation"_qs)).isValid())
      s.fixer(u"DateCreation"_qs, Horloge::aujourdhui());
    if (s.ligne.value(u"Adresse2"_qs).toString() == s.ligne.value(u"Adresse1"_qs).toString() &&
        !s.ligne.value(u"Adresse2"_qs).toString().isEmpty())
      s.fixer(u"Adresse2"_qs, u""_qs);
    const QString mail = s.ligne.value(u"Email"_qs).toString();
    if (!trouvee && EstVide(s.ligne, u"SiteWeb"_qs) &&
        !TraitementChaines::SocieteDepuisEmail(mail).isEmpty())
      s.fixer(u"SiteWeb"_qs,
              QStringLiteral("http://www.") + mail.mid(mail.indexOf(QLatin1Char('@')) + 1));
    if (!trouvee && e.AssistantCVVisible && e.ModeCandidats)
      s.fixer(u"Categorie"_qs, u"CANDIDATS"_qs);
    Ref numContact;
    // A contact of the row's person, as the file spells it (none when the row names nobody,
    // nor when its person is a contact of another company). A known company's first: it
    // takes as its main contact's name only the one of the contact the row writes there.
    contactCree = contactTrouve = false;
    if (trouvee) {
      // The name it was found by stays as the base writes it, as in a text file's run: a
      // "Transports d'Arc" row leaves the "TRANSPORTS D ARC" an earlier import stored.
      s.changes.remove(u"RaisonSociale"_qs);
      if (!personne && !contact(trouvee->ref, nom, email, emailContact, prenom, numContact))
        return false;
      GarderNomContact(s.changes, NomContactPermis(contactCree, contactTrouve, visee), false);
      // What the company holds already, in the sheet's capitals or not, is no change.
      RetirerTelephonesEgaux(trouvee->valeurs, s.changes, e, vals);
      for (auto it = s.changes.begin(); it != s.changes.end();) {
        const auto tenue = trouvee->valeurs.constFind(it.key());
        const bool meme =
            tenue != trouvee->valeurs.cend() && !tenue->isNull() &&
            (it.value().typeId() == QMetaType::QString
                 ? ImportGroupe::Cle(tenue->toString()) == ImportGroupe::Cle(it.value().toString())
                 : *tenue == it.value());
        it = meme ? s.changes.erase(it) : std::next(it);
      }
    }
    societe = enregistrer(s);
    // A new company is a creation, whether or not the row names a person.
    if (!trouvee || !s.changes.isEmpty()) ++integres;
    if (!trouvee)
      memoire.ajouter(u"Societes"_qs, {societe, s.ligne, {}});
    else
      for (auto it = s.changes.cbegin(); it != s.changes.cend(); ++it)
        trouvee->valeurs.insert(it.key(), it.value());
    if (!trouvee) {
      if (!personne && !contact(societe, nom, email, emailContact, prenom, numContact))
        return false;
      if (!NomContactPermis(contactCree, false, visee) && !EstVide(s.ligne, u"NomContact"_qs)) {
        QVariantMap sansNomContact;
        GarderNomContact(sansNomContact, false, true);
        ecritures.modifier(u"Societes"_qs, societe, sansNomContact);
      }
    }
    // The creation's event for a row that made its company or its contact, saying which; a row
    // found again as it stands adds none.
    if (!trouvee || contactCree)
      AjouterEvenementCreation(ecritures, societe, QStringLiteral("MS Excel"), l.texte,
                               contactCree);
    if (e.ModeCandidats && !personne) candidat(societe, numContact, NomPropre(nom), prenom, cp);
  }
  // The row's event and finance line go with its person, where he stays.
  if (personne) societe = personne->societe;
  if (e.ModeFinance) EcrireFinance(sql, ecritures, e, vals, societe);
  evenement(societe);
  return true;
}

void RunClasseur::valeursSociete(Ecriture &s) {
  for (int k = 0; k <= e.derniereColonne() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[k] = tel(vals.at(k), e, vals);
    QString val = vals.at(k);
    if (cible == QLatin1String("CP VILLE")) {
      const auto [cp, ville] = CodePostalEtVille(val);
      s.fixer(u"CP"_qs, cp);
      s.fixer(u"Ville"_qs, ville);
    }
    QString sansGuillemets = QString(val).remove(QLatin1Char('"'));
    if (cible == QLatin1String("FREE1") || cible == QLatin1String("FREE2") ||
        cible == QLatin1String("FREE3"))
      sansGuillemets = sansGuillemets.left(50);
    s.remplirCible(cible, sansGuillemets, maj);
    // An empty cell of a numeric field is no 0: the field stays empty (or as it was).
    if (val.trimmed().isEmpty()) continue;
    if (cible == QLatin1String("FREE5") || cible == QLatin1String("FREE6")) {
      if (const std::optional<double> n = ControleSaisie::LireNombre(val))
        s.fixer(cible == QLatin1String("FREE5") ? u"Free5"_qs : u"Free6"_qs, *n);
      else
        NombreIllisible(cible, val);
    }
    if (cible == QLatin1String("EFFECTIF"))
      s.fixer(u"Effectif"_qs, TraitementChaines::NombreEnTete(val));
    if (cible == QLatin1String("CA")) {
      if (const std::optional<double> ca = LireChiffreAffaires(val))
        s.fixer(u"CA"_qs, *ca);
      else if (!s.ref.existe())
        s.fixer(u"CA"_qs, ValeurIllisible());  // not the cleared 0 of a new row
    }
  }
}

// The row's contact; false when it exists already outside update mode (the row ends).
bool RunClasseur::contact(Ref societe, const QString &n, const QString &email,
                          const QString &emailContact, const QString &prenom, Ref &numContact) {
  // The company's contact of that address, or of that name and first name.
  Memoire::Ligne *trouve =
      ContactConnu(memoire, societe, n, prenom, !emailContact.isEmpty() ? emailContact : email);
  contactTrouve = trouve != nullptr;
  if (trouve && !maj) {
    ++connus;
    return false;
  }
  Ecriture c = trouve ? existante(u"Contacts"_qs, *trouve) : nouvelle(u"Contacts"_qs, 2);
  QString titre;
  for (int k = 0; k <= e.derniereColonne() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[k] = tel(vals.at(k), e, vals);
    if (cible == QLatin1String("TITRE")) vals[k] = CiviliteContact(vals.at(k));
    const QString &val = vals.at(k);
    // The file's spelling, as a text file's run keeps it. A known contact's phone is
    // rewritten from his own columns only.
    if (!trouve || !numeroDeSociete(cible)) c.remplirCible(cible, val, maj);
    if (cible == QLatin1String("TITRE")) titre = val;
    if (cible == QLatin1String("EMAIL CONTACT")) c.fixer(u"Email"_qs, val);
    if (cible == QLatin1String("LIGNE DIRECTE")) c.fixer(u"Telephone"_qs, tel(val, e, vals));
  }
  if (!titre.isEmpty())
    c.fixer(u"Remarques"_qs, TraitementChaines::CiviliteCourte(titre) + QLatin1Char(';'));
  c.fixer(u"Nom"_qs, n);
  if (adresseDAutrui) {
    // Another contact's address: the contact keeps his own, a new one has none.
    c.changes.remove(u"Email"_qs);
    c.ligne.insert(u"Email"_qs, trouve ? trouve->valeurs.value(u"Email"_qs) : QVariant(QString()));
    if (!trouve) c.changes.insert(u"Email"_qs, QString());
  }
  // A row that names no person (no name, first name or address of his own) makes no contact.
  if (!trouve && SansPersonne(c.ligne, v(e.ColEmail))) return true;
  c.changes.remove(u"NumSoc"_qs);
  c.ligne.remove(u"NumSoc"_qs);
  if (!trouve) {
    PrenomDeLaCellule(c.ligne, {v(e.ColNom), v(e.ColNomContact)});
    sql.couper(u"Contacts"_qs, c.ligne);
    numContact = ecritures.contact(c.ligne, societe);
    memoire.ajouter(u"Contacts"_qs, {numContact, c.ligne, societe});
    contactCree = true;
  } else {
    // Rewritten where it stands; it keeps its company, the one it was found under, and its
    // name as the base spells it.
    GarderNomConnu(trouve->valeurs, c.changes);
    RetirerTelephonesEgaux(trouve->valeurs, c.changes, e, vals);
    // The sheet's texts take capitals (NomPropre): a text the contact holds in other capitals
    // or accents is no change.
    for (auto it = c.changes.begin(); it != c.changes.end();) {
      const auto tenue = trouve->valeurs.constFind(it.key());
      const bool meme =
          tenue != trouve->valeurs.cend() && !tenue->isNull() &&
          it.value().typeId() == QMetaType::QString &&
          ImportGroupe::Cle(tenue->toString()) == ImportGroupe::Cle(it.value().toString());
      it = meme ? c.changes.erase(it) : std::next(it);
    }
    numContact = enregistrer(c);
    if (c.changes.isEmpty()) {
      ++connus;
      return true;
    }
  }
  ++integres;
  return true;
}

void RunClasseur::candidat(Ref societe, Ref contact, const QString &n, const QString &prenom,
                           const QString &cp) {
  const QByteArray clePrenom = ImportGroupe::Cle(prenom), cleCp = ImportGroupe::Cle(cp);
  Memoire::Ligne *trouve = nullptr;
  for (Memoire::Ligne *c : memoire.trouver(u"CV"_qs, u"Nom"_qs, n)) {
    const QVariant p = c->valeurs.value(u"Prenom"_qs), codePostal = c->valeurs.value(u"CP"_qs);
    if (!p.isNull() && !codePostal.isNull() && ImportGroupe::Cle(p.toString()) == clePrenom &&
        ImportGroupe::Cle(codePostal.toString()) == cleCp) {
      trouve = c;
      break;
    }
  }
  if (trouve && !maj) return;
  Ecriture cv = trouve ? existante(u"CV"_qs, *trouve) : nouvelle(u"CV"_qs);
  for (int k = 0; k <= e.derniereColonne() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[k] = tel(vals.at(k), e, vals);
    cv.remplirCible(cible, NomPropre(vals.at(k)), maj);
  }
  cv.fixer(u"ContenuCV"_qs,
           cv.ligne.value(u"Fonction"_qs).toString() +
               QStringLiteral("||||||||CV créé par intégration d'un fichier Excel"));
  cv.fixer(u"DateIntegration"_qs, Horloge::aujourdhui());
  if (EstVide(cv.ligne, u"StatutCV"_qs)) cv.fixer(u"StatutCV"_qs, e.Categorie);
  if (trouve) {
    cv.changes.remove(u"NumSoc"_qs);
    cv.changes.remove(u"NumContact"_qs);
    enregistrer(cv);
    // A candidate of the base takes the row's company and contact once they have their keys
    // (one made earlier in the block keeps its own).
    if (!trouve->ref.nouvelle())
      ecritures.relier(u"CV"_qs, trouve->ref.num, societe,
                       contact.existe() ? contact : Ref::base(0));
    return;
  }
  cv.ligne.remove(u"Num"_qs);
  cv.ligne.remove(u"NumSoc"_qs);
  cv.ligne.remove(u"NumContact"_qs);
  sql.couper(u"CV"_qs, cv.ligne);
  if (!contact.existe()) cv.ligne.insert(u"NumContact"_qs, 0);
  const Ref nouveau = ecritures.candidat(cv.ligne, societe, contact);
  memoire.ajouter(u"CV"_qs, {nouveau, cv.ligne, societe});
}

// A company found again outside update mode: a new contact when it has none like the row's,
// and an event of the row's remarks.
void RunClasseur::societeConnue(Ref societe, const QString &prenom) {
  QString email = v(e.ColEmail).trimmed();
  if (e.ColEmailContact >= 0) email = v(e.ColEmailContact);
  QString n = v(e.ColNom).trimmed();
  if (n.isEmpty()) n = v(e.ColNomContact).trimmed();
  const bool trouve = ContactConnu(memoire, societe, NomPropre(n), prenom, email) != nullptr;
  if (trouve) ++connus;
  if ((!n.isEmpty() || !email.isEmpty()) && !trouve) {
    Ecriture c = nouvelle(u"Contacts"_qs, 2);
    QString titre;
    for (int k = 0; k <= e.derniereColonne() && k < vals.size(); ++k) {
      const QString cible = e.ChampColonne.at(k);
      if (cible.isEmpty()) continue;
      if (cible == QLatin1String("LIGNE DIRECTE") || cible == QLatin1String("MOBILE") ||
          cible == QLatin1String("FAX"))
        vals[k] = tel(vals.at(k), e, vals);
      if (cible == QLatin1String("TITRE")) vals[k] = CiviliteContact(vals.at(k));
      const QString &val = vals.at(k);
      c.remplirCible(cible, val, false);
      if (cible == QLatin1String("TITRE")) titre = val;
      if (cible == QLatin1String("LIGNE DIRECTE")) c.fixer(u"Telephone"_qs, val);
      if (cible == QLatin1String("EMAIL CONTACT")) c.fixer(u"Email"_qs, val);
    }
    if (adresseDAutrui) c.fixer(u"Email"_qs, QString());
    if (EstVide(c.ligne, u"Nom"_qs) && e.ColNomContact > 0) c.fixer(u"Nom"_qs, v(e.ColNomContact));
    // The company's own address alone names no person: no contact of it.
    if (!SansPersonne(c.ligne, v(e.ColEmail))) {
      ++integres;
      if (!titre.isEmpty())
        c.fixer(u"Remarques"_qs, TraitementChaines::CiviliteCourte(titre) + QLatin1Char(';'));
      c.ligne.remove(u"NumSoc"_qs);
      PrenomDeLaCellule(c.ligne, {v(e.ColNom), v(e.ColNomContact)});
      sql.couper(u"Contacts"_qs, c.ligne);
      const Ref nouveau = ecritures.contact(c.ligne, societe);
      memoire.ajouter(u"Contacts"_qs, {nouveau, c.ligne, societe});
    }
  }
  QString detail, proprietaire, date;
  for (int k = 0; k <= e.derniereColonne(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible == QLatin1String("REMARQUES") || cible.toUpper() == QLatin1String("DETAIL"))
      detail += v(k) + crlf();
    if (cible == QLatin1String("PROPRIETAIRE")) proprietaire = v(k);
    if (cible == QLatin1String("DATE EVENEMENT")) date = v(k);
  }
  if (proprietaire.isEmpty()) proprietaire = principale().Utilisateur;
  const QDate jour = LireDate(date);
  if (detail.isEmpty() || !jour.isValid()) return;
  AjouterEvenement(sql, ecritures, societe, jour, jour, proprietaire, detail);
}

void RunClasseur::evenement(Ref societe) {
  QString detail, proprietaire, date;
  for (int k = 0; k <= e.derniereColonne(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    const QString maj = cible.toUpper();
    if (maj == QLatin1String("REMARQUES") || maj == QLatin1String("DETAIL"))
      detail += v(k) + crlf();
    if ((maj == QLatin1String("PROPRIETAIRE") || maj == QLatin1String("UTILISATEUR")) &&
        !v(k).isEmpty())
      proprietaire = v(k);
    if (maj == QLatin1String("DATE EVENEMENT") || maj == QLatin1String("DATEEVENEMENT"))
      date = v(k);
  }
  if (proprietaire.isEmpty()) proprietaire = principale().Utilisateur;
  if (TraitementChaines::CouperBlancs(detail).isEmpty() || date.isEmpty()) return;
  const QDate jour = LireDate(date);
  if (!jour.isValid()) {
    avertir(QStringLiteral("Date d'événement illisible, l'événement n'est pas écrit : ") + date);
    return;
  }
  AjouterEvenement(sql, ecritures, societe, jour, Horloge::aujourdhui(), proprietaire, detail);
}

}  // namespace

ResultatRun ImporterClasseur(EtatReprise &e, const Suivi &suivi) {
  ResultatRun r;
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (!DebuterRun(e, r)) return r;
  e.Categorie = NormaliserChaine(e.Categorie).left(30);
  QString erreur;
  const std::shared_ptr<const Classeur::Feuille> lue = FeuilleDuFichier(e, &erreur);
  if (!lue) {
    Systeme::LogError(QStringLiteral("RepriseListe - ImporterExcel"), 0,
                      e.Fic + QStringLiteral(" : ") + erreur);
    r.message = MessageClasseurIllisible();
    return r;
  }
  const Classeur::Feuille &f = *lue;
  r.lance = true;
  QFile::remove(fichierJournal());
  QFile journal(fichierJournal());
  if (!journal.open(QIODevice::WriteOnly | QIODevice::Append))
    Systeme::LogError(QStringLiteral("RepriseListe - ImporterExcel"), 0,
                      QStringLiteral("Journal impossible : ") + journal.fileName());
  RunClasseur run(e, r, suivi, f);
  run.maj = e.MajI;
  const int premier = e.LigneEnteteExcel + 1;
  const auto fin = [&f](int rang) {
    return f.cellule(rang, 1).isEmpty() && f.cellule(rang + 1, 1).isEmpty() &&
           f.cellule(rang, 2).isEmpty();
  };
  // A finance file looks for its lines: each of its rows is written before the next.
  const int taille = e.ModeFinance ? 1 : ImportGroupe::kLignesParBlocListe;
  QList<LigneFeuille> bloc;
  int rang = premier;
  const auto ecrire = [&]() {
    if (run.bloc(bloc, journal)) {
      bloc.clear();
      return true;
    }
    int derniere = bloc.isEmpty() ? rang : bloc.last().rang;
    while (!fin(derniere + 1)) ++derniere;
    EchouerRun(e, r, run.erreur(), bloc.isEmpty() ? rang : bloc.first().rang, derniere);
    return false;
  };
  for (; !fin(rang); ++rang) {
    e.Label1 = QString::number(rang);
    if (suivi.avancer) suivi.avancer(e);
    if (e.Interruption) {
      if (ecrire()) InterrompreRun(e, r);
      return r;
    }
    bloc << run.lire(rang);
    if (bloc.size() >= taille && !ecrire()) return r;
  }
  if (!ecrire()) return r;
  // Every row read and processed counts.
  TerminerRun(e, r, rang - premier);
  return r;
}

}  // namespace RepriseListe
