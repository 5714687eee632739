#include "imports/saisiesimplifiee.h"

#include <QRegularExpression>
#include <tuple>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/telephone.h"
#include "data/categories.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/repriselisteinterne.h"
#include "imports/signature.h"
#include "imports/signaturesocietes.h"

using TraitementChaines::NormaliserChaine;

namespace SaisieSimplifiee {

namespace {

const QString kLieuSaisieSimple = QStringLiteral("EnregistrerSaisie");

// A contact of company `numSoc` from the boxes; its key, -1 on failure.
qint64 ajouterContact(const Saisie &s, qint64 numSoc) {
  QString nom = s.Nom;
  if (nom.isEmpty() && s.Prenom.isEmpty()) {
    const qsizetype a = s.Email.indexOf(QLatin1Char('@'));
    nom = a < 0 ? QString() : NormaliserChaine(s.Email.left(a));
  }
  return Fiches::Contacts()
      .inserer({{QStringLiteral("NumSoc"), numSoc},
                {QStringLiteral("Prenom"), s.Prenom},
                {QStringLiteral("Nom"), nom},
                {QStringLiteral("Telephone"), s.Telephone.left(50)},
                {QStringLiteral("Mobile"), QString()},
                {QStringLiteral("Email"), s.Email.left(50)},
                {QStringLiteral("Fonction"), s.Fonction.left(50)},
                {QStringLiteral("Remarques"), QString()}})
      .num;
}

// What the address typed is to the contact the boxes write in company `numSoc` (0: one being
// made), found before anything is written.
struct AdresseSaisie {
  bool ok = true;        // the look-up ran
  bool connu = false;    // the typed person holds it in that company: he is known already
  bool garder = true;    // the contact is written with it
  bool abandon = false;  // the question was closed without an answer: nothing is written
};

// An address another contact holds (of any company, or another person of the same one) is
// written onto the typed person only when the user says so: the program's question names that
// contact and his company; "Non" writes the contact without it. For a company found, the same
// person as the boxes' holding it (RepriseListe::Interne::PersonneDuContact, the list import's
// rule), in that company or another where he stays, is the contact already there. A contact of
// a company the acting user may not see is named to no one and his address is written onto no
// one else, as the list import does: no question, a box says so and the contact is written
// without it.
AdresseSaisie examinerAdresse(const Saisie &s, qint64 numSoc) {
  AdresseSaisie a;
  if (s.Email.isEmpty()) return a;
  // Every holder of the address; one the user may not see is named to no one (below).
  const Visibilite::Exemption exemption(Visibilite::LectureExempte::Doublon);
  const QList<QVariantMap> porteurs = Sql::lignes(
      QStringLiteral("SELECT c.NumSoc, c.Nom, c.Prenom, s.Num AS SocNum, s.RaisonSociale, "
                     "s.Proprietaire, s.Categorie FROM Contacts c "
                     "LEFT JOIN Societes s ON s.Num = c.NumSoc WHERE c.Email = ? ORDER BY c.Num"),
      {s.Email}, &a.ok);
  if (!a.ok || porteurs.isEmpty()) return a;
  const auto texte = [](const QVariantMap &l, const char *c) {
    const QVariant v = l.value(QString::fromLatin1(c));
    return v.isNull() ? QString() : v.toString().simplified();
  };
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const auto cache = [&](const QVariantMap &p) {
    return !p.value(QStringLiteral("SocNum")).isNull() &&
           !regle.societe(texte(p, "Proprietaire"), texte(p, "Categorie"));
  };
  bool cachee = false;
  for (const QVariantMap &p : porteurs) {
    if (cache(p)) {
      cachee = true;
      continue;
    }
    ImportGroupe::Memoire::Ligne contact;
    contact.valeurs = {{QStringLiteral("Nom"), p.value(QStringLiteral("Nom"))},
                       {QStringLiteral("Prenom"), p.value(QStringLiteral("Prenom"))}};
    if (numSoc > 0 && RepriseListe::Interne::PersonneDuContact(contact, s.Nom, s.Prenom)) {
      a.connu = true;
      return a;
    }
  }
  if (cachee) {
    Systeme::AfficherMessage(
        QStringLiteral("Cette adresse e-mail est celle d'un contact que vous ne pouvez pas "
                       "modifier : elle n'est pas enregistrée pour ce contact."));
    a.garder = false;
    return a;
  }
  const QVariantMap &p = porteurs.first();
  const QString qui = (texte(p, "Nom") + QLatin1Char(' ') + texte(p, "Prenom")).trimmed();
  switch (Systeme::DemanderParmi(
      QStringLiteral("Cette adresse e-mail est celle de %1 (%2). L'enregistrer aussi pour ce "
                     "contact ?")
          .arg(qui, texte(p, "RaisonSociale")),
      {QStringLiteral("Oui"), QStringLiteral("Non")})) {
    case 1:
      break;
    case 2:
      a.garder = false;
      break;
    default:
      a.abandon = true;
  }
  return a;
}

Resultat echec(const QString &message) {
  Resultat r;
  r.message = message;
  Systeme::LogError(kLieuSaisieSimple, 0, message);
  return r;
}

}  // namespace

bool AnalyserTexte(const QString &texte, Saisie *s) {
  if (texte.size() < 7) return false;
  // The reader of the signatures of received mail: one reading of an identity block.
  const Fonctionnel::Signature sig = Fonctionnel::LireSignature(texte);
  using F = Fonctionnel::ChampSignature;
  const QString email = sig.champ(F::SigEmail);
  if (email.isEmpty() && !sig.societeLue && sig.champ(F::SigAdresse).isEmpty() &&
      sig.champ(F::SigTelephone).isEmpty())
    return false;
  s->RaisonSociale = sig.champ(F::SigSociete);
  // Written as the manual entry writes names.
  s->Nom = TraitementChaines::CasseNom(sig.champ(F::SigNom));
  s->Prenom = TraitementChaines::CassePrenom(sig.champ(F::SigPrenom));
  s->Fonction = sig.champ(F::SigFonction);
  s->Adresse1 = sig.champ(F::SigAdresse);
  s->CP = sig.champ(F::SigCP);
  s->Ville = sig.champ(F::SigVille);
  s->Telephone = sig.champ(F::SigTelephone);
  s->Fax = sig.champ(F::SigFax);
  s->Email = email;
  s->SiteWeb = sig.champ(F::SigSiteWeb);
  // A country the signature names or shows ("Deutschland", "D-40212", ".de"): the box takes it.
  if (!sig.pays.isEmpty() && sig.pays != QLatin1String("FR"))
    s->Pays = ModTelephone::NomPays(sig.pays);
  return true;
}

void PaysDepuisCP(QString *cp, const QString &ville, QString *pays) {
  const QString paysSaisi = NormaliserChaine(*pays);
  if (!paysSaisi.isEmpty() && paysSaisi != QLatin1String("FRANCE") &&
      paysSaisi != QLatin1String("FR")) {
    // A country the program knows is stored by its one name ("ROYAUME-UNI" for "Royaume Uni",
    // "United Kingdom" or "GB"), as every path stores it.
    const QString code = ModTelephone::CodePays(paysSaisi);
    *pays = code.isEmpty() ? paysSaisi : ModTelephone::NomPays(code);
    // A code of that country with no prefix yet takes it: it is then never read as French.
    if (!code.isEmpty() && !cp->isEmpty() && cp->at(0).isDigit()) *cp = code + *cp;
    return;
  }
  // France typed stays France unless the town gives the code its country's letters.
  const ModTelephone::PaysCodePostal lu = ModTelephone::PaysDuCodePostal(*cp, ville);
  if (!lu.pays.isEmpty() && (paysSaisi.isEmpty() || lu.cp != *cp)) {
    *cp = lu.cp;
    *pays = lu.pays;
  } else if (!paysSaisi.isEmpty()) {
    *pays = QStringLiteral("FRANCE");
  }
}

Resultat Enregistrer(Saisie &s) {
  // Every entry of a company by hand (the assistant, the quick paste, the home guide's links)
  // writes here: the right to create and update companies and contacts.
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (!operationDroit.ok()) return echec(operationDroit.erreur());
  // The trash is reached only by a deletion: its name is no category to enter a company in.
  // Checked and stored without the characters one cannot see.
  s.Categorie = Categories::NomCategorie(s.Categorie);
  if (const QString refus = Categories::RefusNomCategorie(s.Categorie); !refus.isEmpty())
    return echec(refus);
  // A company keeps a name: one of blanks only is refused before anything is written.
  if (NormaliserChaine(s.RaisonSociale).trimmed().isEmpty())
    return echec(QStringLiteral("Veuillez saisir la raison sociale de la société"));
  // The turnover is read as every path reads it, in thousands of euros (the box says "k€");
  // the staff from its leading number ("12 salariés"), its decimals after a comma as after a
  // point. A text that cannot be read is refused before anything is written.
  ControleSaisie::Lecteurs lecteursCA;
  lecteursCA.nombre = [](const QString &t) { return ControleSaisie::LireMilliersEuros(t, false); };
  ControleSaisie::Lecteurs lecteursEffectif;
  lecteursEffectif.nombre = [](const QString &t) -> std::optional<double> {
    static const QRegularExpression tete(QStringLiteral("^\\s*[-+]?\\d"));
    if (!tete.match(t).hasMatch()) return std::nullopt;
    return TraitementChaines::NombreEnTete(QString(t).replace(u',', u'.'));
  };
  QVariant ca, effectif;
  const Schema::Table *societes = Schema::table(QStringLiteral("Societes"));
  for (const auto &[colonne, texte, libelle, valeur, lecteurs] :
       {std::tuple{"CA", s.CA, "C.A.", &ca, &lecteursCA},
        {"Effectif", s.Effectif, "Effectif", &effectif, &lecteursEffectif}}) {
    const Schema::Colonne *c = societes ? societes->colonne(QString::fromLatin1(colonne)) : nullptr;
    if (!c) continue;
    const ControleSaisie::Valeur v =
        ControleSaisie::Convertir(*c, texte.trimmed(), QString::fromUtf8(libelle), *lecteurs);
    if (!v.refus.isEmpty()) return echec(v.refus);
    *valeur = v.valeur.isValid() ? v.valeur : QVariant(0);
  }
  s.Nom = TraitementChaines::CasseNom(s.Nom);
  s.Prenom = TraitementChaines::CassePrenom(s.Prenom);
  s.Fonction = TraitementChaines::CasseLibelle(s.Fonction);
  // The name as every path stores it: folded, no letter lost ("STRASSE" for "Straße").
  const QString raisonStockee = TraitementChaines::NormaliserNom(s.RaisonSociale).left(50);

  // The name as typed, or its search key (the form companies are stored in).
  bool ok = true;
  const QString colonnesTrouvees =
      QStringLiteral("SELECT Num, Adresse1, Telephone, CP, Ville FROM Societes WHERE ");
  QList<QVariantMap> trouvees;
  {
    // The entry's own look-up: a company the user may not see is refused below, unnamed.
    const Visibilite::Exemption exemption(Visibilite::LectureExempte::Ecrivain);
    trouvees = Sql::lignes(
        colonnesTrouvees + QStringLiteral("RaisonSociale = ? OR RaisonSociale = ? ORDER BY Num") +
            Sql::limite(1),
        {s.RaisonSociale, raisonStockee}, &ok);
    // Else by the one look-up of a company a pasted signature or address names, by its keys
    // ("MUELLERSOEHNE" of an address finds "MULLER SOHNE").
    if (ok && trouvees.isEmpty()) {
      const QList<qint64> parCle = Fonctionnel::SocietesDeCle(s.RaisonSociale, &ok);
      if (ok && !parCle.isEmpty())
        trouvees = Sql::lignes(colonnesTrouvees + QStringLiteral("Num = ?"), {parCle.first()}, &ok);
    }
  }
  if (!ok)
    return echec(
        QStringLiteral("La recherche de la société n'a pas pu aboutir : rien n'a été enregistré."));

  Resultat r;
  // Abandoned at the address question: nothing written, nothing more said.
  const auto abandon = [] {
    Resultat a;
    a.abandon = true;
    return a;
  };
  const auto rechercheContact = [] {
    return echec(
        QStringLiteral("La recherche du contact n'a pas pu aboutir : rien n'a été enregistré."));
  };
  if (trouvees.isEmpty()) {
    const AdresseSaisie adresse = examinerAdresse(s, 0);
    if (!adresse.ok) return rechercheContact();
    if (adresse.abandon) return abandon();
    // "Non": neither the contact nor the company it is made with takes the address.
    if (!adresse.garder) s.Email.clear();
    QString cp = s.CP.trimmed(), pays = s.Pays.trimmed();
    PaysDepuisCP(&cp, s.Ville, &pays);
    cp = cp.left(Schema::largeur(QStringLiteral("Societes"), QStringLiteral("CP")));
    const QVariantMap societe = {
        {QStringLiteral("RaisonSociale"), raisonStockee},
        {QStringLiteral("Adresse1"), s.Adresse1.left(50)},
        {QStringLiteral("Adresse2"), s.Adresse2.left(50)},
        {QStringLiteral("Telephone"), s.Telephone.left(15)},
        {QStringLiteral("CP"), cp},
        {QStringLiteral("Ville"), s.Ville.left(30)},
        {QStringLiteral("Pays"), pays},
        {QStringLiteral("Email"), s.Email.left(50)},
        {QStringLiteral("Fax"), NormaliserChaine(s.Fax).remove(QLatin1Char(' '))},
        {QStringLiteral("SiteWeb"), s.SiteWeb},
        {QStringLiteral("APE"), s.Naf},
        {QStringLiteral("Effectif"), effectif},
        {QStringLiteral("CA"), ca},
        {QStringLiteral("Categorie"), s.Categorie},
        {QStringLiteral("Siret"), s.Siret},
        {QStringLiteral("MaisonMere"), s.Text2},
        {QStringLiteral("NomContact"), (s.Nom + QLatin1Char(' ') + s.Prenom).trimmed()},
        {QStringLiteral("DateCreation"), Horloge::aujourdhui()},
        {QStringLiteral("Proprietaire"), QString()},
        {QStringLiteral("Free1"), QString()},
        {QStringLiteral("Free2"), QString()},
        {QStringLiteral("Free3"), QString()},
        {QStringLiteral("Free4"), QString()},
        {QStringLiteral("Remarques"),
         TraitementChaines::NormaliserNom(s.RaisonSociale + QLatin1Char(' ') + s.Nom +
                                          QLatin1Char(' ') + s.Prenom)}};
    // The company, its contact and its event stand or fall together.
    Sql::Transaction t;
    const Fiches::Resultat societeEcrite = Fiches::Societes().inserer(societe);
    const qint64 num = societeEcrite.num;
    if (num <= 0)
      return echec(societeEcrite.message(QStringLiteral("La société n'a pas pu être enregistrée")));
    if (!s.Email.isEmpty() || !s.Nom.isEmpty()) {
      r.numContact = ajouterContact(s, num);
      if (r.numContact <= 0)
        return echec(Sql::MessageEchec(QStringLiteral("Le contact n'a pas pu être enregistré")));
    }
    const QDateTime maintenant = Horloge::maintenant();
    if (Fiches::Evenements()
            .inserer({{QStringLiteral("NumSoc"), num},
                      {QStringLiteral("Detail"), Systeme::Libelle(QStringLiteral(
                                                     "Création société par saisie simplifiée :")) +
                                                     QStringLiteral("\r\n") + s.TexteAction},
                      {QStringLiteral("DateEvenement"), maintenant},
                      {QStringLiteral("DateCreationEvt"), maintenant},
                      {QStringLiteral("Utilisateur"), QStringLiteral("System")}})
            .num <= 0)
      return echec(
          Sql::MessageEchec(QStringLiteral("L'évènement de création n'a pas pu être enregistré")));
    if (!t.valider())
      return echec(
          Sql::MessageEchec(QStringLiteral("La société n'a pas pu être enregistrée"), t.erreur()));
    r.ok = true;
    r.creation = true;
    r.numSoc = num;
    r.texte = QStringLiteral("Création effectuée");
    // What the columns could not hold whole is said with the result.
    QStringList coupes;
    const auto coupe = [&coupes](const QString &texte, int taille, const char *libelle) {
      if (texte.size() > taille)
        coupes << ControleSaisie::MessageCoupe(QString::fromUtf8(libelle), taille);
    };
    coupe(TraitementChaines::NormaliserNom(s.RaisonSociale), 50, "Raison sociale");
    coupe(s.Adresse1, 50, "Adresse");
    coupe(s.Adresse2, 50, "Adresse (suite)");
    coupe(s.Telephone, 15, "Tel");
    coupe(s.CP, Schema::largeur(QStringLiteral("Societes"), QStringLiteral("CP")), "CP");
    coupe(s.Ville, 30, "Ville");
    coupe(s.Email, 50, "Email");
    coupe(s.Fonction, 50, "Fonction");
    if (!coupes.isEmpty()) r.texte += QStringLiteral("\r\n") + coupes.join(QStringLiteral("\r\n"));
    return r;
  }

  const QVariantMap &soc = trouvees.first();
  const qint64 num = soc.value(QStringLiteral("Num")).toLongLong();
  // A company the user may not see is neither completed nor given a contact: refused with the
  // words its card gives, before anything is written.
  if (!Visibilite::SocieteVisible(num)) return echec(Visibilite::TexteSocieteCachee());
  // Every contact of the base, not only this company's.
  if (!s.Email.isEmpty() || !s.Nom.isEmpty()) {
    const bool parEmail = !s.Email.isEmpty();
    bool connu = false;
    Saisie contact = s;
    if (parEmail) {
      const AdresseSaisie adresse = examinerAdresse(s, num);
      if (!adresse.ok) return rechercheContact();
      if (adresse.abandon) return abandon();
      connu = adresse.connu;
      if (!adresse.garder) contact.Email.clear();
    } else {
      // A contact of that name anywhere, seen or not, is not made again; none is named.
      const Visibilite::Exemption exemption(Visibilite::LectureExempte::Doublon);
      connu = !Sql::lignes(QStringLiteral("SELECT Num FROM Contacts WHERE Nom = ?") +
                               Sql::limite(1),
                           {s.Nom}, &ok)
                   .isEmpty();
      if (!ok) return rechercheContact();
    }
    if (!connu) {
      r.numContact = ajouterContact(contact, num);
      if (r.numContact <= 0)
        return echec(Sql::MessageEchec(QStringLiteral("Le contact n'a pas pu être enregistré")));
    }
  }
  // Only the empty address and phone columns take the boxes.
  QVariantMap modifs;
  auto completer = [&](const char *colonne, const QString &boite) {
    const QString c = QString::fromLatin1(colonne);
    if (soc.value(c).toString().isEmpty() && !boite.isEmpty()) modifs.insert(c, boite);
  };
  completer("Adresse1", s.Adresse1.left(50));
  completer("Telephone", s.Telephone.left(15));
  completer("CP", s.CP.left(Schema::largeur(QStringLiteral("Societes"), QStringLiteral("CP"))));
  completer("Ville", s.Ville.left(30));
  QSqlError erreurMaj;
  if (!modifs.isEmpty() && Fiches::Societes().modifierTous(
                               modifs, Filtre(QStringLiteral("Num = ?"), {num}), &erreurMaj) < 0)
    return echec(
        Sql::MessageEchec(QStringLiteral("La société n'a pas pu être mise à jour"), erreurMaj));
  r.ok = true;
  r.numSoc = num;
  r.texte = QStringLiteral("Mise à jour effectuée.");
  return r;
}

}  // namespace SaisieSimplifiee
