// The candidate step of the takeover: each old CV row becomes a candidate, its private
// company, its contact, its history events and files, in one transaction.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "common/chaines.h"
#include "common/journal.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/transactionexclusive.h"
#include "imports/assistimport.h"
#include "imports/reprisebaseinterne.h"

namespace RepriseBase::Interne {

namespace {

const QString kLieuRepriseCandidats = QStringLiteral("RepriseZel");
const QString kCRLFRepriseCandidats = QStringLiteral("\r\n");

// Column names of the old CV table: the spellings of the previous version, then the same
// without accents (a copy of the base made by another tool may have lost them).
const QStringList kPrenom{u"prénom"_qs, u"Prenom"_qs};
const QStringList kTelephone{u"téléphone"_qs, u"telephone"_qs};
const QStringList kNationalite{u"Nationalité"_qs, u"Nationalite"_qs};
const QStringList kDisponibilite{u"disponibilité"_qs, u"disponibilite"_qs};
const QStringList kCompetences{u"Compétences"_qs, u"Competences"_qs};
const QStringList kExperiences{u"expériences"_qs, u"experiences"_qs};

// The identity block from the old "divers" lines, or from name, phone and e-mail.
QString blocIdentite(const QString &divers, const QString &prenom, const QString &nom,
                     const QString &telephone, const QString &email) {
  const QStringList lignes = divers.split(kCRLFRepriseCandidats);
  QString bloc;
  if (lignes.size() >= 5) {
    bool adresse = false;
    for (int i = 1; i <= 4 && !adresse; ++i)
      adresse = !ModTamsrow::ExtraireLigneAdresse(lignes.at(i)).isEmpty();
    if (adresse) {
      for (const QString &l : lignes) {
        const QString m = TraitementChaines::Majuscules(l);
        if (m.contains(u"AUTRE"_qs) || m.contains(u"DIVERS"_qs) || m.contains(u"ACTIVITE"_qs) ||
            m.contains(u"INTERET"_qs))
          break;
        bloc += l + kCRLFRepriseCandidats;
      }
    }
  }
  if (bloc.isEmpty())
    bloc = prenom + QLatin1Char(' ') + nom + kCRLFRepriseCandidats + telephone +
           kCRLFRepriseCandidats + email + kCRLFRepriseCandidats;
  return bloc;
}

// Round half to even, as the old program read the status code.
int arrondiPair(double x) {
  return int(std::nearbyint(x));
}

// The rows of the old CV table to take, in their order: all named ones newest integration
// first, or those of one surname.
QList<int> selection(const Mdb::Table &t, const QString &candidat) {
  const int cNom = t.colonne(u"Nom"_qs);
  const int cDate = t.colonne(u"Date"_qs);
  QList<int> r;
  for (int i = 0; i < t.lignes.size(); ++i) {
    const QString nom = texte(t.valeur(i, cNom));
    if (candidat.isEmpty() ? !nom.isEmpty() : nom.compare(candidat, Qt::CaseInsensitive) == 0)
      r << i;
  }
  if (candidat.isEmpty())
    std::stable_sort(r.begin(), r.end(), [&](int a, int b) {
      const QDateTime da = date(t.valeur(a, cDate)), db = date(t.valeur(b, cDate));
      // Descending; rows without a date come last, as nulls sort first in ascending order.
      if (da.isValid() != db.isValid()) return da.isValid();
      return da > db;
    });
  return r;
}

// Everything one old row gives, read once.
struct Ancien {
  QVariant nom, prenom, cp, pays, ville, email, adresse1, adresse2, telephone, fonction;
  QVariant dateNaissance, age, dateMAJ, dateInteg, free4, utilisateur;
  QString tNom, tPrenom, tTelephone, tEmail;
};

// Removes the files written for a candidate whose transaction was rolled back.
void retirer(const QStringList &copies, const QString &dossier, bool dossierCree) {
  for (const QString &f : copies) QFile::remove(f);
  if (dossierCree) QDir().rmdir(dossier);
}

}  // namespace

void RepriseCandidats(Execution &e) {
  bool ok = false;
  const Mdb::Table t = e.ancienne.lire(u"CV"_qs, &ok);
  if (!ok) return;
  const QList<int> rangs = selection(t, e.p.Candidat.trimmed());
  Principale &pr = principale();

  for (const int i : rangs) {
    if (e.arret()) break;
    Ancien a;
    a.nom = champ(t, i, u"Nom"_qs);
    a.prenom = champ(t, i, kPrenom);
    a.cp = champ(t, i, u"CP"_qs);
    a.pays = champ(t, i, u"Pays"_qs);
    a.ville = champ(t, i, u"Ville"_qs);
    a.email = champ(t, i, u"Email"_qs);
    a.adresse1 = champ(t, i, u"Adresse1"_qs);
    a.adresse2 = champ(t, i, u"Adresse2"_qs);
    a.telephone = champ(t, i, kTelephone);
    a.fonction = champ(t, i, u"Fonction"_qs);
    a.dateNaissance = champ(t, i, u"DateNaissance"_qs);
    a.age = champ(t, i, u"Age"_qs);
    a.dateMAJ = champ(t, i, u"DateMAJ"_qs);
    a.dateInteg = champ(t, i, u"Date"_qs);
    a.free4 = champ(t, i, u"Free4"_qs);
    a.utilisateur = champ(t, i, u"Utilisateur"_qs);
    a.tNom = texte(a.nom);
    a.tPrenom = texte(a.prenom);
    a.tTelephone = texte(a.telephone);
    a.tEmail = texte(a.email);
    const QString debordement = texte(a.free4).size() > 250 ? texte(a.free4) : QString();

    Sql::Transaction tr;

    // 1. Duplicate search: same name, first name and postcode, and a company with the same
    // e-mail, street and town (cut to the widths of the company row).
    bool doublon = false;
    {
      const QVariantList v{a.tNom,
                           a.tPrenom,
                           texte(a.cp),
                           texte(a.email).left(40),
                           texte(a.adresse1).left(50),
                           texte(a.ville).left(30)};
      bool lu = false;
      // A candidate the user may not see is no duplicate of his (AssistImport::RegleIntegration).
      const Visibilite::Regle regle = AssistImport::RegleIntegration();
      const Filtre dupliques = Sql::avecCondition(
          u"SELECT CV.Num FROM CV, Societes"_qs,
          Filtre(u"CV.Nom = ? AND CV.Prenom = ? AND CV.CP = ? AND CV.NumSoc = Societes.Num AND "
                 u"Societes.Email = ? AND Societes.Adresse1 = ? AND Societes.Ville = ?"_qs,
                 v)
              .et(regle.candidats(u"CV"_qs))
              .et(regle.societes(u"Societes"_qs)),
          u"ORDER BY CV.Num"_qs);
      const QList<QVariantMap> trouves = Sql::lignes(dupliques.sql(), dupliques.valeurs(), &lu);
      if (pr.ModeDebug == 1)
        Systeme::LogDebug(kLieuRepriseCandidats, u"EnregCV"_qs, QString::number(trouves.size()));
      if (lu && !trouves.isEmpty()) {
        doublon = true;
        const qint64 premier = trouves.first().value(u"Num"_qs).toLongLong();
        if (Fiches::Candidats().modifierTous({{u"StatutCV"_qs, u"Doublons"_qs}},
                                             Filtre(u"Num = ?"_qs, {premier})) < 0) {
          Systeme::LogError(kLieuRepriseCandidats, 0, u"MAJ Statut CV doublon"_qs);
          Systeme::Journaliser(u"Err MAJ Statut CV doublon:0:"_qs + QString::number(premier));
        }
      }
    }

    // 2. The candidate row.
    const QString sections = QStringList{texte(a.fonction),
                                         texte(champ(t, i, kCompetences)),
                                         texte(champ(t, i, kExperiences)),
                                         texte(champ(t, i, u"etudes"_qs)),
                                         texte(champ(t, i, u"Langues"_qs)),
                                         texte(champ(t, i, u"Objectifs"_qs)),
                                         texte(champ(t, i, u"divers"_qs)),
                                         texte(champ(t, i, u"Reste"_qs))}
                                 .join(QLatin1Char('|'));
    const QString identite =
        blocIdentite(texte(champ(t, i, u"divers"_qs)), a.tPrenom, a.tNom, a.tTelephone, a.tEmail);
    QString toutes = sections;
    toutes.replace(QLatin1Char('|'), kCRLFRepriseCandidats);
    const QString contenu = sections + QLatin1Char('|') + identite + kCRLFRepriseCandidats + toutes;

    QVariant naissance =
        date(a.dateNaissance).isValid() ? QVariant(date(a.dateNaissance)) : QVariant();
    if (!naissance.isValid() && a.age.isValid() && !a.age.isNull() && nombre(a.age) < 99 &&
        date(a.dateMAJ).isValid()) {
      const int annee = date(a.dateMAJ).date().year() - int(nombre(a.age));
      naissance = QDateTime(QDate(annee, 1, 1), QTime(0, 0));
    }
    QString statut;
    if (doublon) {
      statut = u"Doublons"_qs;
    } else {
      const QVariant suivi = champ(t, i, u"suivi"_qs);
      if (suivi.isValid() && !suivi.isNull()) statut = e.statuts.value(arrondiPair(nombre(suivi)));
    }
    AssistImport::FicheCV secteurs;
    AssistImport::CalculSecteurs(contenu, secteurs);
    auto pourcent = [&secteurs](const QString &champ) {
      QString t = secteurs[champ];
      t.replace(QLatin1Char(','), QLatin1Char('.'));
      return TraitementChaines::NombreEnTete(t);
    };
    QVariant utilisateur = a.utilisateur;
    if (utilisateur.isValid() && !utilisateur.isNull() && texte(utilisateur).isEmpty())
      utilisateur = pr.Utilisateur;
    const QDateTime integ = date(a.dateInteg);

    QVariantMap cv{
        {u"Sexe"_qs, champ(t, i, u"Sexe"_qs)},
        {u"Nom"_qs, couper(a.nom, 30)},
        {u"Prenom"_qs, couper(a.prenom, 20)},
        {u"CP"_qs, couper(a.cp, 7)},
        {u"CPays"_qs, texte(a.pays).left(2).toUpper()},
        {u"DateNaissance"_qs, naissance},
        {u"LieuNaissance"_qs, couper(champ(t, i, u"LieuNaissance"_qs), 30)},
        {u"Situation"_qs, couper(champ(t, i, u"Situation"_qs), 1)},
        {u"NbExp"_qs, champ(t, i, u"NbExp"_qs).isNull()
                          ? QVariant()
                          : QVariant(nombre(champ(t, i, u"NbExp"_qs)))},
        {u"NiveauBac"_qs, nombre(champ(t, i, u"Niveau"_qs))},
        {u"StatutJuridique"_qs, couper(champ(t, i, u"Statut"_qs), 25)},
        {u"Fonction"_qs, couper(a.fonction, 50)},
        {u"OrigineCV"_qs, u"Reprise Tamsrow V4"_qs},
        {u"DateIntegration"_qs,
         integ.isValid() ? QVariant(QDateTime(integ.date(), QTime(0, 0))) : QVariant()},
        {u"DateModification"_qs,
         date(a.dateMAJ).isValid() ? QVariant(date(a.dateMAJ)) : QVariant()},
        {u"Mobilite"_qs, couper(champ(t, i, u"Mobilite"_qs), 20)},
        {u"Disponibilite"_qs, couper(champ(t, i, kDisponibilite), 20)},
        {u"Pretentions"_qs, 0},
        {u"SocieteActuelle"_qs, QString(u""_qs)},
        {u"Nationalite"_qs, champ(t, i, kNationalite)},
        {u"StatutCV"_qs, statut},
        {u"ContenuCV"_qs, contenu},
        {u"Utilisateur"_qs, utilisateur},
        {u"Free1"_qs, champ(t, i, u"Free1"_qs)},
        {u"Free2"_qs, champ(t, i, u"Free2"_qs)},
        {u"Free3"_qs, champ(t, i, u"Free3"_qs)},
        {u"Free4"_qs, couper(a.free4, 250)},
        {u"Secteur1"_qs, secteurs[u"Secteur1"_qs].left(40)},
        {u"Secteur2"_qs, secteurs[u"Secteur2"_qs].left(40)},
        {u"Pourcent1"_qs, pourcent(u"Pourcent1"_qs)},
        {u"Pourcent2"_qs, pourcent(u"Pourcent2"_qs)},
    };
    // Missing old values stay missing: a null is not written at all.
    for (auto it = cv.begin(); it != cv.end();)
      it = it.value().isValid() ? std::next(it) : cv.erase(it);
    const qint64 numCV = Fiches::Candidats().inserer(cv).num;
    ++e.depuisPurge;
    auto echec = [&](const QString &raison) {
      tr.annuler();
      Systeme::Journaliser(u"Reprise Zel4, CV non intégré, "_qs + a.tNom + QLatin1Char(' ') +
                           a.tPrenom + raison);
    };
    // 3. The word index gets the text from the candidate writer itself.
    if (numCV <= 0) echec(u" : -1 Enregistrement refusé"_qs);

    if (numCV > 0) {
      // 4. The private company.
      // Folded as every name is stored, no letter lost (NormaliserNom).
      QString raison = TraitementChaines::NormaliserNom(u"PARTICULIER "_qs + a.tPrenom +
                                                        QLatin1Char(' ') + a.tNom)
                           .left(50);
      if (doublon) raison = raison.left(46) + u" DBL"_qs;
      const QString telephone = ModTelephone::NormaliserTelephoneLigne(
                                    a.tTelephone, ModTelephone::Export, texte(a.pays), texte(a.cp))
                                    .left(20);
      const QVariantMap societe = ligneVide(
          u"Societes"_qs, {{u"RaisonSociale"_qs, raison},
                           {u"Adresse1"_qs, texte(a.adresse1).left(50)},
                           {u"Adresse2"_qs, texte(a.adresse2).left(50)},
                           {u"Telephone"_qs, telephone},
                           {u"CP"_qs, texte(a.cp).left(7)},
                           {u"Ville"_qs, texte(a.ville).left(30)},
                           {u"Email"_qs, texte(a.email).left(40)},
                           {u"Categorie"_qs, u"CANDIDATS"_qs},
                           {u"NomContact"_qs, a.tPrenom + QLatin1Char(' ') + a.tNom},
                           {u"DateCreation"_qs, integ.isValid() ? QVariant(integ) : QVariant()},
                           {u"Pays"_qs, texte(a.pays)},
                           // Owned as the candidate is: seen by whoever sees him.
                           {u"Proprietaire"_qs, utilisateur}});
      const qint64 numSoc = Fiches::Societes().inserer(societe).num;
      if (numSoc <= 0) {
        echec(u"(Erreur)"_qs);
      } else {
        // 5. Files and photo.
        const QString dossier = pr.Chemin + u"/PJ/S"_qs + QString::number(numSoc);
        const bool dossierCree = !QFileInfo::exists(dossier);
        QStringList copies;
        const QString nomFichier =
            ReprisePiecesJointes(e.p.CheminZel, texte(champ(t, i, u"Origine"_qs)), numSoc,
                                 texte(champ(t, i, u"FicPhoto"_qs)), &copies, e.s.Message);
        if (!nomFichier.isEmpty())
          Fiches::Candidats().modifierTous({{u"NomFichier"_qs, nomFichier}},
                                           Filtre(u"Num = ?"_qs, {numCV}));
        // 6. The contact.
        const bool mobile = telephone.contains(u")6"_qs) || telephone.startsWith(u"06"_qs);
        const qint64 numContact =
            Fiches::Contacts()
                .inserer({{u"NumSoc"_qs, numSoc},
                          {u"Prenom"_qs, a.prenom},
                          {u"Nom"_qs, couper(a.nom, 20)},
                          {u"Mobile"_qs, mobile ? telephone : QString(u""_qs)},
                          {u"Telephone"_qs, mobile ? QString(u""_qs) : telephone},
                          {u"Email"_qs, a.email},
                          {u"Fonction"_qs, a.fonction},
                          {u"Service"_qs, QString(u""_qs)},
                          {u"Remarques"_qs, doublon ? u"DBL"_qs : QString(u""_qs)}})
                .num;
        // 7. History; 8. links.
        if (numContact > 0)
          RepriseHistoriqueCandidat(texte(champ(t, i, u"Remarques"_qs)), debordement, numSoc);
        if (numContact <= 0 ||
            Fiches::Candidats().modifierTous(
                {{u"NumContact"_qs, numContact}, {u"NumSoc"_qs, numSoc}},
                Filtre(u"Num = ?"_qs, {numCV})) != 1 ||
            !tr.valider()) {
          echec(u"(Erreur)"_qs);
          retirer(copies, dossier, dossierCree);
        }
      }
    }

    // 3. The result line. Window events run only once the row's transaction is over, so
    // that nothing the user does meanwhile joins it.
    e.ligne(a.tNom + QLatin1Char(' ') + a.tPrenom + QLatin1Char(' ') + texte(a.fonction));
    if (e.s.Devant) e.s.Devant();
    e.evenements();
    if (e.lignes() > 10) e.premiere(e.lignes() - 10);

    // 9. Word-index purge every 301 candidates.
    if (e.depuisPurge > 300) {
      e.ligne(u"MAJ Lexique"_qs);
      e.evenements();
      {
        // As every writer of the word index, one at a time: a copy indexing a CV or a rebuild
        // running meanwhile (which, on a server base, puts a new table in the old one's place)
        // does not see its rows go from under it.
        Sql::TransactionExclusive verrou(u"lexique"_qs);
        if (!verrou.active() ||
            !Sql::executer(u"DELETE FROM Lexique WHERE NumCV NOT LIKE ?"_qs, {u"% %"_qs})
                 .isActive() ||
            !verrou.valider())
          Systeme::LogError(kLieuRepriseCandidats, 0,
                            verrou.erreur().isEmpty()
                                ? Sql::MessageEchec(u"Purge du lexique non faite"_qs)
                                : u"Purge du lexique non faite : "_qs + verrou.erreur());
      }
      e.depuisPurge = 0;
      if (e.lignes() > 10000 && e.s.ViderLignes) e.s.ViderLignes();
    }
    // 10.
    e.premiere(e.lignes() - 15);
    ++e.faits;
    e.libelle(QLatin1Char(' ') + QString::number(e.faits) + u" CV"_qs);
  }
}

}  // namespace RepriseBase::Interne
