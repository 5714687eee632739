#include "imports/vcardimport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/telephone.h"
#include "common/conversions.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/assistimportsoc.h"
#include "imports/importgroupe.h"
#include "imports/repriselisteinterne.h"

namespace ImportVCard {

namespace {

using ImportGroupe::Memoire;
using ImportGroupe::Ref;

const QString kLieuVCardImport = QStringLiteral("ImportVCard");
constexpr qint64 kMaxOctets = qint64(200) * 1024 * 1024;

// The company a card names: its organisation, or for a person without one a company of its own
// ("Particulier" and the name), as the other imports name a private person's: never a
// company without a name.
QString organisationDe(const LectureVCard::Carte &c) {
  if (!TraitementChaines::NormaliserChaine(c.Organisation).isEmpty()) return c.Organisation;
  QString nom, prenom;
  c.NomPrenom(&nom, &prenom);
  const QString personne = TraitementChaines::NormaliserChaine(prenom + QLatin1Char(' ') + nom);
  return personne.isEmpty() ? QString() : QStringLiteral("Particulier ") + personne;
}

// The names a card's organisation finds its company by, in the order they are tried: as
// written, with either apostrophe (the list import's FormesDuNom), then as names are stored,
// last (empty when the organisation names nothing).
QStringList nomsDeLOrganisation(const QString &organisation) {
  using RepriseListe::Interne::kLongueurRaison;
  QStringList noms =
      RepriseListe::Interne::FormesDuNom(organisation.trimmed().left(kLongueurRaison));
  noms << TraitementChaines::NormaliserNom(organisation).left(kLongueurRaison);
  return noms;
}

// A number of the card in the stored form every path writes, in the card's own country (its
// address's country, else its postcode's; the number's own calling code first), never the
// card open on the screen.
QString telephoneCarte(const LectureVCard::Carte &c, const QString &numero) {
  if (numero.trimmed().isEmpty()) return numero;
  return ModTelephone::NormaliserTelephoneLigne(numero, ModTelephone::International,
                                                c.Adresse.value(6), c.Adresse.value(5),
                                                c.Adresse.value(3));
}

QVariantMap colonnesSociete(const LectureVCard::Carte &c, const QString &organisation) {
  QVariantMap s = RepriseListe::Interne::LigneVide(QStringLiteral("Societes"));
  const QStringList &a = c.Adresse;
  // A street of several lines: the first one is the street, the rest the extended address.
  QStringList rue = a.value(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString &r : rue) r = r.trimmed();
  QString adresse2 = a.value(1);
  if (rue.size() > 1) {
    const QString suite = rue.mid(1).join(QLatin1Char(' '));
    adresse2 = adresse2.isEmpty() ? suite : adresse2 + QLatin1Char(' ') + suite;
  }
  // A person's own company reads as the list import names it: "Particulier" and the name.
  const bool personne = TraitementChaines::NormaliserChaine(c.Organisation).isEmpty();
  s[QStringLiteral("RaisonSociale")] =
      personne ? organisation.left(50) : TraitementChaines::NormaliserNom(organisation).left(50);
  s[QStringLiteral("Adresse1")] = rue.value(0);
  s[QStringLiteral("Adresse2")] = adresse2.simplified();
  s[QStringLiteral("CP")] = a.value(5);
  s[QStringLiteral("Ville")] = a.value(3);
  s[QStringLiteral("Pays")] = a.value(6);
  s[QStringLiteral("NomContact")] = c.NomLu();
  s[QStringLiteral("Telephone")] = telephoneCarte(c, c.TelTravail.isEmpty() ? c.TelAutre : c.TelTravail);
  s[QStringLiteral("Fax")] = telephoneCarte(c, c.Fax);
  s[QStringLiteral("DateCreation")] = Horloge::aujourdhui();
  s[QStringLiteral("SiteWeb")] = c.SiteWeb;
  // A note that came encoded is decoded already; a plain one may still hold codes.
  const QString note = c.Note.left(250);
  s[QStringLiteral("Free4")] = c.NoteCodee ? note : Systeme::DecoderTexte(note);
  s[QStringLiteral("Email")] = c.Email;
  s[QStringLiteral("Categorie")] = QString::fromLatin1(CategorieVCard);
  s.remove(QStringLiteral("DateClient"));
  return s;
}

// Why a card's address was written onto no one.
enum class Remarque {
  Aucune,
  AdresseAilleurs,
  AdresseCollegue,
  PersonneAilleurs,
  SocieteCachee,  // the card names a company the acting user may not see: left
  CarteCachee,    // no organisation, the address of a contact he may not see: left
  AdresseCachee   // the address of a contact he may not see: written onto no one
};

// What a card did, once its block is written.
struct IssueCarte {
  Issue issue = Issue::SansNom;
  Ref societe;
  bool societeCreee = false;
  // The card's address held by another contact, so written onto no one (its phrase for the
  // end text, as the list import says it), or "" when the card's address was its own.
  Remarque remarque = Remarque::Aucune;
  QString phrase;
};

// The cards of a block: their companies and contacts read from the base at once, each card
// decided in memory, the new rows written together and committed (under the import lock:
// another copy importing the same cards waits, then finds them).
class BlocCartes {
 public:
  // False when the block could not be written (`erreur`): none of its cards is in the base.
  bool ecrire(const QList<LectureVCard::Carte> &cartes);
  QList<IssueCarte> issues;
  QString erreur;
  // The block failed before its cards were looked at (the import lock, the lookups): the
  // cause is the base's, not one card's.
  bool echecAvantCartes = false;
  qint64 numSociete(const IssueCarte &i) const {
    return i.societe.existe() ? ecritures.num(QStringLiteral("Societes"), i.societe) : 0;
  }

 private:
  IssueCarte carte(const LectureVCard::Carte &c);
  // Whether the card's address is held by a contact of a company the acting user may not see
  // (other than `ici`, the card's own company).
  bool adresseCachee(const QString &email, Ref ici);
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  QHash<qint64, bool> societesCachees;
  Memoire memoire;
  ImportGroupe::Ecritures ecritures;
};

bool BlocCartes::ecrire(const QList<LectureVCard::Carte> &cartes) {
  issues.clear();
  const auto lire = [&](Memoire &m) {
    // The import's own look-up: a card of a company or contact the user may not see is left
    // or written onto no one (SocieteCachee), naming neither.
    const Visibilite::Exemption exemption(Visibilite::LectureExempte::Ecrivain);
    QStringList emails, organisations;
    for (const LectureVCard::Carte &c : cartes) {
      emails << c.Email;
      organisations << nomsDeLOrganisation(organisationDe(c));
    }
    const QStringList colonnesContact{QStringLiteral("Email"), QStringLiteral("Nom"),
                                      QStringLiteral("Prenom")};
    // A company the user may not see, and its contacts, are none of his cards': as if they did
    // not exist for him (a card naming such a company makes one of his own), named nowhere.
    const Filtre visibles = regle.societes(QStringLiteral("Societes"));
    const Filtre deVisibles = regle.parSociete(QStringLiteral("Contacts.NumSoc"));
    if (!m.charger(QStringLiteral("Contacts"), colonnesContact, QStringLiteral("Email"), emails,
                   deVisibles) ||
        !m.charger(QStringLiteral("Societes"), {QStringLiteral("RaisonSociale")},
                   QStringLiteral("RaisonSociale"), organisations, visibles))
      return false;
    // The companies of the contacts known by their address, which the end text names.
    QStringList parAdresse;
    for (const QString &mail : std::as_const(emails))
      for (const Memoire::Ligne *k :
           m.trouver(QStringLiteral("Contacts"), QStringLiteral("Email"), mail))
        if (k->societe.num > 0) parAdresse << QString::number(k->societe.num);
    if (!m.charger(QStringLiteral("Societes"), {QStringLiteral("RaisonSociale")},
                   QStringLiteral("Num"), parAdresse, visibles))
      return false;
    // A card's person is known again by his address, or by his name and first name in the
    // company of the card's organisation: the contacts of those companies, never every contact
    // of a surname.
    QStringList societes = parAdresse;
    for (const QString &nom : std::as_const(organisations))
      for (const Memoire::Ligne *s :
           m.trouver(QStringLiteral("Societes"), QStringLiteral("RaisonSociale"), nom))
        if (s->ref.num > 0) societes << QString::number(s->ref.num);
    return m.charger(QStringLiteral("Contacts"), colonnesContact, QStringLiteral("NumSoc"),
                     societes, deVisibles);
  };
  bool decide = false;
  const auto decider = [&] {
    decide = true;
    for (const LectureVCard::Carte &c : cartes) issues << carte(c);
  };
  const bool ok = ImportGroupe::EcrireBloc(memoire, ecritures, lire, decider, &erreur);
  echecAvantCartes = !ok && !decide;
  return ok;
}

// How a card is named to the user: its person, else its organisation.
QString nomCarte(const LectureVCard::Carte &c) {
  QString nom, prenom;
  c.NomPrenom(&nom, &prenom);
  const QString personne = (prenom + QLatin1Char(' ') + nom).simplified();
  if (!personne.isEmpty()) return personne;
  const QString affiche = c.NomLu().simplified();
  return affiche.isEmpty() ? c.Organisation.simplified() : affiche;
}

bool BlocCartes::adresseCachee(const QString &email, Ref ici) {
  if (email.isEmpty()) return false;
  for (const Memoire::Ligne *k :
       memoire.trouver(QStringLiteral("Contacts"), QStringLiteral("Email"), email))
    if (!k->societe.nouvelle() && k->societe.num > 0 && !k->societe.meme(ici) &&
        RepriseListe::Interne::SocieteCachee(regle, k->societe.num, societesCachees))
      return true;
  return false;
}

IssueCarte BlocCartes::carte(const LectureVCard::Carte &c) {
  IssueCarte r;
  if (!c.AUnNom() && !c.EstCarteSociete()) return r;
  const bool carteSociete = c.EstCarteSociete();
  QString nom, prenom;
  c.NomPrenom(&nom, &prenom);

  using RepriseListe::Interne::SocieteVisee;
  // A card without organisation whose address its own person holds is that contact's, in his
  // company.
  const bool sansOrganisation = TraitementChaines::NormaliserChaine(c.Organisation).isEmpty();
  if (sansOrganisation && !c.Email.isEmpty()) {
    const SocieteVisee duContact =
        RepriseListe::Interne::SocieteDeLigne(memoire, QString(), false, {}, nom, prenom, c.Email);
    if (duContact.parAdresse && !duContact.adresseCollegue) {
      // That contact is one the acting user may not see: named to no one, the card is left.
      if (!duContact.societe.nouvelle() &&
          RepriseListe::Interne::SocieteCachee(regle, duContact.societe.num, societesCachees)) {
        r.issue = Issue::Cachee;
        r.remarque = Remarque::CarteCachee;
        r.phrase = nomCarte(c);
        return r;
      }
      r.issue = Issue::Connue;
      r.societe = duContact.societe;
      return r;
    }
  }
  // The company whose name is the organisation as read (whichever apostrophe it is written
  // with) or as names are stored, in the list import's order of preference (FormesDuNom).
  const QString organisation = organisationDe(c);
  const QStringList noms = nomsDeLOrganisation(organisation);
  if (noms.last().isEmpty()) return r;
  // Of the companies one name finds, the first as the base numbers them (the block's new ones
  // after the others).
  const auto avant = [](const Memoire::Ligne *a, const Memoire::Ligne *b) {
    if (a->ref.nouvelle() != b->ref.nouvelle()) return !a->ref.nouvelle();
    return a->ref.nouvelle() ? a->ref.rang < b->ref.rang : a->ref.num < b->ref.num;
  };
  Memoire::Ligne *societe = nullptr;
  for (const QString &nomSociete : noms) {
    for (Memoire::Ligne *s :
         memoire.trouver(QStringLiteral("Societes"), QStringLiteral("RaisonSociale"), nomSociete))
      if (!societe || avant(s, societe)) societe = s;
    if (societe) break;
  }
  // A company the acting user may not see is neither completed nor given a contact, as the list
  // import leaves a line naming one.
  if (societe && !societe->ref.nouvelle() &&
      RepriseListe::Interne::SocieteCachee(regle, societe->ref.num, societesCachees)) {
    r.issue = Issue::Cachee;
    r.remarque = Remarque::SocieteCachee;
    r.phrase = nomCarte(c);
    return r;
  }
  // The card's address judged as the list import judges a row's: its person's own in that
  // company (the card is known), or held by another contact, of that company or of another,
  // and then written onto no one; the person it names, already a contact of another company,
  // stays there and the card's company is written without him.
  SocieteVisee visee;
  if (societe) visee.societe = societe->ref;
  if (!c.Email.isEmpty())
    RepriseListe::Interne::AdresseDeLaLigne(memoire, visee, true, carteSociete ? QString() : nom,
                                            carteSociete ? QString() : prenom, c.Email);
  // A company card names no person who could stay elsewhere: its address is only not taken.
  if (carteSociete) visee.personne = nullptr;
  // The same person known in a company the acting user may not see is not his to leave there:
  // he is made in the card's company, without the address, as the list import does.
  visee.personne = RepriseListe::Interne::PersonneModifiable(visee, regle, societesCachees);
  const bool adresseDAutrui = visee.adresseDAutrui();
  if (visee.adresseAilleurs && adresseCachee(c.Email, visee.societe)) {
    // That contact and his company are named to no one.
    r.remarque = Remarque::AdresseCachee;
    r.phrase = nomCarte(c);
  } else if (adresseDAutrui) {
    r.remarque = visee.personne ? Remarque::PersonneAilleurs
                 : visee.adresseCollegue ? Remarque::AdresseCollegue
                                         : Remarque::AdresseAilleurs;
    r.phrase = nomCarte(c);
    if (visee.personne) {
      const QString reste = RepriseListe::Interne::PersonneResteContact(memoire, *visee.personne);
      if (!reste.isEmpty())
        r.phrase = reste;
      else
        r.remarque = Remarque::AdresseAilleurs;
    }
  }
  if (societe) {
    r.societe = societe->ref;
    if (carteSociete) {
      r.issue = Issue::Connue;
      return r;
    }
    // The card's address its own person holds here: known. A person who stays in another
    // company, or one this company already has by name when the address is another's, is
    // known too: nothing of the card is written.
    if (!c.Email.isEmpty() && !adresseDAutrui) {
      const auto connus =
          memoire.trouver(QStringLiteral("Contacts"), QStringLiteral("Email"), c.Email);
      for (const Memoire::Ligne *k : connus)
        if (k->societe.meme(r.societe)) {
          r.issue = Issue::Connue;
          return r;
        }
    }
    if (visee.personne ||
        (adresseDAutrui &&
         RepriseListe::Interne::ContactConnu(memoire, r.societe, nom, prenom, QString()))) {
      r.issue = Issue::Connue;
      return r;
    }
    // Without an address, the same name in the same company is the same person.
    if (c.Email.isEmpty()) {
      const QByteArray clePrenom = ImportGroupe::Cle(prenom);
      for (const Memoire::Ligne *k :
           memoire.trouver(QStringLiteral("Contacts"), QStringLiteral("Nom"), nom)) {
        const QVariant p = k->valeurs.value(QStringLiteral("Prenom"));
        if (k->societe.meme(r.societe) && !p.isNull() &&
            ImportGroupe::Cle(p.toString()) == clePrenom) {
          r.issue = Issue::Connue;
          return r;
        }
      }
    }
  } else {
    QVariantMap s = colonnesSociete(c, organisation);
    if (adresseDAutrui) s[QStringLiteral("Email")] = QString();
    // A person who stays in another company is no main contact of the company made here.
    RepriseListe::Interne::GarderNomContact(
        s, RepriseListe::Interne::NomContactPermis(!visee.personne, false, visee), true);
    r.societe = ecritures.societe(s);
    r.societeCreee = true;
    memoire.ajouter(QStringLiteral("Societes"), {r.societe, s, {}});
  }
  const QDateTime maintenant = Horloge::maintenant();
  ecritures.ajouter(QStringLiteral("Evenements"),
                    {{QStringLiteral("DateEvenement"), maintenant},
                     {QStringLiteral("DateCreationEvt"), maintenant},
                     {QStringLiteral("Utilisateur"), QStringLiteral("Systeme")},
                     {QStringLiteral("Detail"),
                      QStringLiteral("Création par fichier VCF, par ") + principale().Utilisateur}},
                    r.societe);
  if (!carteSociete && !visee.personne) {
    QVariantMap k = RepriseListe::Interne::LigneVide(QStringLiteral("Contacts"), 2);
    k.remove(QStringLiteral("NumSoc"));
    k[QStringLiteral("Nom")] = nom;
    k[QStringLiteral("Prenom")] = prenom;
    k[QStringLiteral("Fonction")] = c.Titre;
    k[QStringLiteral("Service")] = c.Service;
    k[QStringLiteral("Telephone")] = telephoneCarte(c, c.TelAutre);
    k[QStringLiteral("Mobile")] = telephoneCarte(c, c.TelMobile);
    k[QStringLiteral("Email")] = adresseDAutrui ? QString() : c.Email;
    const Ref contact = ecritures.contact(k, r.societe);
    memoire.ajouter(QStringLiteral("Contacts"), {contact, k, r.societe});
  }
  r.issue = Issue::Creee;
  return r;
}

}  // namespace

Issue ImporterCarte(const LectureVCard::Carte &carte, qint64 *numSoc, bool *societeCreee) {
  *numSoc = 0;
  *societeCreee = false;
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (!operationDroit.ok()) return Issue::Echec;
  BlocCartes bloc;
  if (!bloc.ecrire({carte})) return Issue::Echec;
  const IssueCarte &i = bloc.issues.first();
  *numSoc = bloc.numSociete(i);
  *societeCreee = i.societeCreee;
  return i.issue;
}

Lecture Lire(const QString &chemin, const std::function<bool(int pourcent)> &avancement) {
  Lecture l;
  l.chemin = chemin;
  Resultat &r = l.r;
  if (chemin.isEmpty() || !QFileInfo(chemin).isFile()) return l;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    r.erreur = QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(chemin);
    return l;
  }
  // The file is read whole: a size no address book reaches keeps the memory bounded.
  if (f.size() > kMaxOctets) {
    r.erreur = QStringLiteral(
                   "Le fichier %1 dépasse %2 Mo : ce n'est pas un carnet de cartes de "
                   "visite que le programme peut lire.")
                   .arg(chemin)
                   .arg(kMaxOctets / (1024 * 1024));
    return l;
  }
  const QByteArray octets = f.readAll();
  r.lu = true;
  l.cartes = LectureVCard::Lire(octets, avancement, &l.interrompue);
  r.cartes = int(l.cartes.size());
  if (l.cartes.isEmpty() && !l.interrompue)
    r.erreur = QStringLiteral("Le fichier %1 ne contient aucune carte de visite.").arg(chemin);
  return l;
}

Resultat Importer(const QString &chemin) {
  return Ecrire(Lire(chemin));
}

Resultat Ecrire(const Lecture &l) {
  Resultat r = l.r;
  if (l.interrompue) return r;
  if (!r.erreur.isEmpty()) {
    Systeme::LogError(kLieuVCardImport, 0, r.erreur);
    return r;
  }
  const QString &chemin = l.chemin;
  const QList<LectureVCard::Carte> &cartes = l.cartes;
  const qsizetype n = cartes.size();
  // Every way a card comes in (the assistant, a file dropped on the company tree, a file given
  // to the program) writes here: without the right to create contacts, no card is written.
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (QString refus = operationDroit.erreur(); n > 0 && !operationDroit.ok()) {
    r.echecs = int(n);
    r.erreur = refus;
    Systeme::LogError(kLieuVCardImport, 0, refus + QStringLiteral(" : ") + chemin);
    return r;
  }
  QStringList echecs;
  const auto compter = [&r](const BlocCartes &bloc) {
    for (const IssueCarte &i : std::as_const(bloc.issues)) {
      switch (i.issue) {
        case Issue::SansNom:
          ++r.sansNom;
          break;
        case Issue::Connue:
          ++r.connues;
          break;
        case Issue::Creee:
          ++r.creees;
          break;
        case Issue::Echec:
          ++r.echecs;
          break;
        case Issue::Cachee:
          ++r.cachees;
          break;
      }
      switch (i.remarque) {
        case Remarque::Aucune:
          break;
        case Remarque::AdresseAilleurs:
          r.adressesAilleurs << i.phrase;
          break;
        case Remarque::AdresseCollegue:
          r.adressesCollegues << i.phrase;
          break;
        case Remarque::PersonneAilleurs:
          r.personnesAilleurs << i.phrase;
          break;
        case Remarque::SocieteCachee:
          r.societesCachees << i.phrase;
          break;
        case Remarque::CarteCachee:
          r.cartesCachees << i.phrase;
          break;
        case Remarque::AdresseCachee:
          r.adressesCachees << i.phrase;
          break;
      }
      if (i.societeCreee) ++r.societesCreees;
      const qint64 num = bloc.numSociete(i);
      if (num > 0) r.numSoc = num;
    }
  };
  // Cards [debut, debut + taille) written as one block; false, the block undone whole, when
  // the base refused it (`bloc` says why).
  const auto ecrireCartes = [&](qsizetype debut, qsizetype taille, BlocCartes *bloc) {
    if (!bloc->ecrire(cartes.mid(debut, taille))) return false;
    compter(*bloc);
    return true;
  };
  // The card at `i` (its place in the file and its name) and why the base refused it.
  const auto carteRefusee = [&](qsizetype i, const QString &raison) {
    const QString nom = nomCarte(cartes.at(i));
    return QStringLiteral("La carte %1 du fichier %2%3 n'a pas été importée : %4.")
        .arg(i + 1)
        .arg(chemin, nom.isEmpty() ? QString() : QStringLiteral(" (") + nom + QLatin1Char(')'),
             raison);
  };
  // The cards from `debut` to the end are not tried: the base refuses every write.
  const auto arreter = [&](qsizetype debut, const QString &raison) {
    r.echecs += int(n - debut);
    echecs << (n - debut == 1
                   ? carteRefusee(debut, raison)
                   : QStringLiteral("Les cartes %1 à %2 du fichier %3 n'ont pas été importées : "
                                    "%4.")
                         .arg(debut + 1)
                         .arg(n)
                         .arg(chemin, raison));
  };
  qsizetype debut = 0;
  while (debut < n) {
    qsizetype taille = std::min<qsizetype>(ImportGroupe::kLignesParBloc, n - debut);
    BlocCartes bloc;
    if (ecrireCartes(debut, taille, &bloc)) {
      debut += taille;
      continue;
    }
    if (bloc.echecAvantCartes) {
      arreter(debut, bloc.erreur);
      break;
    }
    // The base refused the block's writes: it is written again in halves, the first half
    // first, so that the cards before the one refused are written (each once) and that card is
    // found; the cards after it go on in blocks.
    QString raison = bloc.erreur;
    bool refusee = true;
    while (taille > 1) {
      const qsizetype moitie = taille / 2;
      BlocCartes premiere;
      if (ecrireCartes(debut, moitie, &premiere)) {
        debut += moitie;
        taille -= moitie;
      } else {
        raison = premiere.erreur;
        taille = moitie;
      }
    }
    {
      BlocCartes seule;
      if (ecrireCartes(debut, 1, &seule))
        refusee = false;  // refused with others only: written now
      else
        raison = seule.erreur;
    }
    if (!refusee) {
      ++debut;
      continue;
    }
    ++r.echecs;
    echecs << carteRefusee(debut, raison);
    ++debut;
    // The next card alone: refused too, the base refuses every write (a full disk, the server
    // gone): the rest of the file is not tried.
    if (debut < n) {
      BlocCartes suivante;
      if (!ecrireCartes(debut, 1, &suivante)) {
        arreter(debut, suivante.erreur);
        break;
      }
      ++debut;
    }
  }
  // A file dropped on the company list shows no counts: the cards whose address was not taken
  // are at least in the error log.
  if (const QString phrases = PhrasesAdresses(r); !phrases.isEmpty())
    Systeme::LogError(kLieuVCardImport, 0, chemin + QStringLiteral(" :") + phrases);
  if (!echecs.isEmpty()) {
    r.erreur = echecs.join(QStringLiteral("\r\n"));
    for (const QString &e : std::as_const(echecs)) Systeme::LogError(kLieuVCardImport, 0, e);
  }
  return r;
}

void MontrerSociete(qint64 numSoc) {
  if (numSoc <= 0 || !Systeme::FeuilleVisible(AssistImportSoc::EcranSocietes())) return;
  const QWidget *principal = Systeme::FenetrePrincipale();
  if (principal && principal->isMinimized()) return;
  Ecrans::AfficherSociete(numSoc);
}

QString ImporterFichiers(const QStringList &chemins, const Systeme::Annonce &message) {
  QList<Lecture> lectures;
  for (const QString &chemin : chemins) lectures << Lire(chemin);
  return ImporterLectures(lectures, message);
}

QString ImporterLectures(const QList<Lecture> &lectures, const Systeme::Annonce &message) {
  // Refused whole: the user is told why once, not file by file.
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (QString refus = operationDroit.erreur(); !lectures.isEmpty() && !operationDroit.ok()) {
    Systeme::Annoncer(message, refus);
    return refus;
  }
  int creees = 0, connues = 0;
  Resultat tous;
  qint64 numSoc = 0;
  QStringList echecs;
  bool plusieurs = false;  // a failed file held several cards
  for (const Lecture &lecture : lectures) {
    const QString &chemin = lecture.chemin;
    const Resultat r = Ecrire(lecture);
    creees += r.creees;
    connues += r.connues;
    tous.societesCachees += r.societesCachees;
    tous.cartesCachees += r.cartesCachees;
    tous.adressesCachees += r.adressesCachees;
    tous.adressesAilleurs += r.adressesAilleurs;
    tous.adressesCollegues += r.adressesCollegues;
    tous.personnesAilleurs += r.personnesAilleurs;
    if (r.numSoc > 0) numSoc = r.numSoc;
    // A write that failed says why and which cards are not in the base; a file that could
    // not be read is named.
    if (!r.ok()) {
      echecs << (r.echecs > 0 && !r.erreur.isEmpty() ? r.erreur : QDir::toNativeSeparators(chemin));
      if (lecture.cartes.size() > 1) plusieurs = true;
    }
  }
  if (!echecs.isEmpty())
    Systeme::Annoncer(
        message,
        (plusieurs ? QStringLiteral("Erreur lors de l'import des cartes de visite :")
                   : QStringLiteral("Erreur lors de l'import de cette carte de visite :")) +
            QStringLiteral("\r\n") + echecs.join(QStringLiteral("\r\n")));
  MontrerSociete(numSoc);
  AssistImportSoc::RechargerListeSocietes();
  return QStringLiteral("%1 carte(s) de visite intégrée(s), %2 déjà connue(s)")
             .arg(creees)
             .arg(connues) +
         PhrasesAdresses(tous);
}

QString PhrasesAdresses(const Resultat &r) {
  const auto phrase = [](const QStringList &cartes, const QString &une, const QString &plusieurs) {
    return RepriseListe::Interne::PhraseDesCites(cartes, cartes.size(), une, plusieurs);
  };
  return phrase(r.societesCachees,
                QStringLiteral("La carte %1 nomme une société que vous ne voyez pas : ni la "
                               "société ni ses contacts n'ont été mis à jour, la carte n'a pas "
                               "été intégrée."),
                QStringLiteral("%1 cartes nomment une société que vous ne voyez pas : ni ces "
                               "sociétés ni leurs contacts n'ont été mis à jour, ces cartes "
                               "n'ont pas été intégrées (%2).")) +
         phrase(r.cartesCachees,
                QStringLiteral("La carte %1 donne l'adresse d'un contact que vous ne pouvez pas "
                               "modifier : elle n'a pas été intégrée."),
                QStringLiteral("%1 cartes donnent l'adresse d'un contact que vous ne pouvez pas "
                               "modifier : elles n'ont pas été intégrées (%2).")) +
         phrase(r.adressesCachees,
                QStringLiteral("La carte %1 donne l'adresse d'un contact que vous ne pouvez pas "
                               "modifier : son adresse n'a pas été reprise."),
                QStringLiteral("%1 cartes donnent l'adresse d'un contact que vous ne pouvez pas "
                               "modifier : leurs adresses n'ont pas été reprises (%2).")) +
         phrase(r.adressesAilleurs,
                QStringLiteral("La carte %1 donne l'adresse e-mail d'un contact d'une autre "
                               "société : son adresse n'a pas été reprise."),
                QStringLiteral("%1 cartes donnent l'adresse e-mail d'un contact d'une autre "
                               "société : leurs adresses n'ont pas été reprises (%2).")) +
         phrase(r.adressesCollegues,
                QStringLiteral("La carte %1 donne l'adresse e-mail d'un autre contact de la "
                               "société : son adresse n'a pas été reprise."),
                QStringLiteral("%1 cartes donnent l'adresse e-mail d'un autre contact de leur "
                               "société : leurs adresses n'ont pas été reprises (%2).")) +
         phrase(r.personnesAilleurs, QStringLiteral("%1."),
                QStringLiteral("%1 cartes nomment un contact d'une autre société : ces contacts "
                               "y sont restés (%2)."));
}

namespace {

// What a dropped file's import answers, once its cards are written.
bool conclureDepot(const Resultat &r) {
  if (!r.lu && r.erreur.isEmpty()) return true;
  MontrerSociete(r.numSoc);
  return r.ok();
}

}  // namespace

bool ImporterVCard(const QString &chemin) {
  return conclureDepot(Importer(chemin));
}

void LireEnFond(const QStringList &chemins, QObject *contexte,
                std::function<void(const QList<Lecture> &lectures)> suite) {
  auto lectures = std::make_shared<QList<Lecture>>();
  QThread *travail = QThread::create([chemins, lectures] {
    for (const QString &chemin : chemins) *lectures << Lire(chemin);
  });
  QObject::connect(travail, &QThread::finished, travail, &QObject::deleteLater);
  QObject::connect(travail, &QThread::finished, contexte,
                   [lectures, suite = std::move(suite)] { suite(*lectures); });
  travail->start();
}

void ImporterVCardEnFond(const QString &chemin, QObject *contexte,
                         std::function<void(bool ok)> fin) {
  LireEnFond({chemin}, contexte, [fin = std::move(fin)](const QList<Lecture> &lectures) {
    const bool ok = conclureDepot(Ecrire(lectures.value(0)));
    if (fin) fin(ok);
  });
}

}  // namespace ImportVCard
