// Creation of a candidate: the CV row, the private company, its contact, the creation event
// and the link, in one transaction. A failure rolls everything back, so no half-created
// candidate stays; the word index, the file and the photo follow the commit.
#include <QFileInfo>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/modtamsrow.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/integration.h"

namespace AssistImport::Interne {

namespace {

enum class Echec { Aucun, Societe, Contact, Lien };

}  // namespace

void ReglesPays(QVariantMap &soc) {
  if (!soc.value(u"Pays"_qs).toString().isEmpty()) return;
  const ModTelephone::PaysCodePostal lu = ModTelephone::PaysDuCodePostal(
      soc.value(u"CP"_qs).toString(), soc.value(u"Ville"_qs).toString());
  if (lu.pays.isEmpty()) return;
  soc.insert(u"CP"_qs, lu.cp);
  soc.insert(u"Pays"_qs, lu.pays);
}

namespace {

QVariantMap Societe(const FicheCV &f) {
  const QString nom = f.valeur(u"Nom"_qs), prenom = f.valeur(u"Prenom"_qs);
  const QString email = f.valeur(u"Email"_qs);
  QString site;
  if (!TraitementChaines::SocieteDepuisEmail(email).isEmpty())
    site = u"www."_qs + email.section(u'@', 1);
  QVariantMap s{
      // Folded as every name is stored, no letter lost (NormaliserNom).
      {u"RaisonSociale"_qs, u"PARTICULIER "_qs + TraitementChaines::NormaliserNom(prenom) + u' ' +
                                TraitementChaines::NormaliserNom(nom)},
      {u"Adresse1"_qs, f.valeur(u"Adresse1"_qs).left(50)},
      {u"Adresse2"_qs, f.valeur(u"Adresse2"_qs).left(50)},
      {u"Telephone"_qs,
       ModTelephone::NormaliserTelephoneLigne(f.valeur(u"Telephone"_qs), 1, f.valeur(u"Pays"_qs),
                                              f.valeur(u"CP"_qs))},
      {u"CP"_qs, f.valeur(u"CP"_qs).left(7)},
      {u"Ville"_qs, f.valeur(u"Ville"_qs).left(30)},
      {u"Pays"_qs, f.valeur(u"Pays"_qs)},
      {u"Email"_qs, email.left(50)},
      {u"SiteWeb"_qs, site},
      {u"Categorie"_qs, u"CANDIDATS"_qs},
      {u"NomContact"_qs, prenom + u' ' + nom},
      {u"DateCreation"_qs, Horloge::aujourdhui()},
      {u"Effectif"_qs, 0},
      {u"CA"_qs, 0},
      // The candidate's own company is owned as the candidate is: seen by whoever sees him.
      {u"Proprietaire"_qs, f.valeur(u"Utilisateur"_qs)}};
  for (const char *vide :
       {"Free1", "Free2", "Free3", "Free4", "Remarques", "Fax", "APE", "Siret", "MaisonMere"})
    s.insert(QString::fromLatin1(vide), QString());
  ReglesPays(s);
  return s;
}

QVariantMap Contact(const FicheCV &f, qint64 numSoc) {
  const bool femme = f.valeur(u"Sexe"_qs) == u"F";
  // A civility the CV does not give is not made up.
  const QString titre = femme ? u"Mme"_qs : f.valeur(u"Sexe"_qs) == u"M" ? u"M"_qs : QString();
  return {{u"NumSoc"_qs, numSoc},
          {u"Prenom"_qs, f.valeur(u"Prenom"_qs)},
          {u"Nom"_qs, f.valeur(u"Nom"_qs)},
          {u"Mobile"_qs, f.valeur(u"Mobile"_qs)},
          {u"Telephone"_qs, f.valeur(u"Telephone"_qs).left(50)},
          {u"Email"_qs, f.valeur(u"Email"_qs).left(50)},
          {u"Fonction"_qs, f.valeur(u"Fonction"_qs).left(50)},
          {u"Remarques"_qs, femme ? u"Mme;"_qs : QString()},
          {u"Titre"_qs, titre}};
}

// What the source and the settings decide for the new row.
void ChampsDeCreation(Integration &in) {
  FicheCV &f = in.fiche;
  const int source = in.ctx.SourceChoisie;
  if (source == 7 && !in.chemin.isEmpty()) {
    // Folder tree: the status is the last two words of the document's folder.
    QString dossier = QFileInfo(in.chemin).path();
    dossier.replace(u'/', u' ');  // the search key keeps "/": the folders are words
    const QStringList mots =
        TraitementChaines::NormaliserChaine(dossier).split(u' ', Qt::SkipEmptyParts);
    if (!mots.isEmpty())
      f[u"StatutCV"_qs] = mots.mid(std::max<qsizetype>(0, mots.size() - 2)).join(u' ');
  }
  if (source == 0 || source == 7)
    f[u"OrigineCV"_qs] = u"Local"_qs;
  else if (source == 1 || source == 2)
    f[u"OrigineCV"_qs] = u"E-mail "_qs + ModTamsrow::DetecterSourceCV(in.texte);
  else if (source == 3)
    f[u"OrigineCV"_qs] = u"Copier/coller"_qs;
  const QString service = principale().Perso.value(u"MonService"_qs).toString();
  f[u"Utilisateur"_qs] =
      (principale().vServicepourCV == 1 && !service.isEmpty()) ? service : principale().Utilisateur;
}

// After the transaction was abandoned: a row still there means the base is inconsistent.
void VerifierAnnulation(const Integration &in, qint64 num, qint64 numSoc, qint64 numContact) {
  const struct {
    const char *table;
    qint64 numero;
  } rangs[] = {{"CV", num}, {"Societes", numSoc}, {"Contacts", numContact}};
  for (const auto &r : rangs) {
    if (r.numero <= 0) continue;
    // The rows this integration wrote itself, read again once undone.
    const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
    const QVariant reste = Sql::valeur(
        u"SELECT COUNT(*) FROM "_qs + QString::fromLatin1(r.table) + u" WHERE Num = ?"_qs,
        {r.numero});
    if (!reste.isValid() || reste.toLongLong() > 0) {
      Systeme::Annoncer(in.ctx.Message,
                        u"Erreur d'accès à la base\r\nDonnées incohérentes pour:"_qs + in.chemin);
      Systeme::Journaliser(u"Erreur d'accès à la base"_qs);
      Systeme::Journaliser(u"0:"_qs + QString::fromLatin1(r.table) + u" "_qs +
                           QString::number(r.numero) + u" non annulé"_qs);
    }
  }
}

}  // namespace

void CreerCandidat(Integration &in) {
  FicheCV &f = in.fiche;
  Resultat &res = in.res;
  in.libelle(u"Création CV"_qs);
  res.CVCree = true;
  Systeme::LogDebug(u"AnalyseCV"_qs, u"Nouveau CV"_qs, QString());
  ChampsDeCreation(in);
  const QString ancienNumCV = principale().NumCV, ancienNumSoc = principale().NumSoc;

  qint64 num = 0, numSoc = 0, numContact = 0;
  Echec echec = Echec::Aucun;
  QString erreurLien;
  QSqlError cause;  // the base's error of the first write refused
  {
    Sql::Transaction tx;
    // The private company and its contact first: the CV row then takes its links with it,
    // one statement rather than a second write of the row.
    const QVariantMap soc = Societe(f);
    if (principale().ModeDebug == 1 && [&] {
          // The homonyms the user may see: a debug line names no company of another service.
          const Filtre homonymes =
              Sql::avecCondition(u"SELECT Num FROM Societes"_qs,
                                 Filtre(u"RaisonSociale = ?"_qs, {soc.value(u"RaisonSociale"_qs)})
                                     .et(RegleIntegration().societes()));
          return Sql::lignes(homonymes.sql(), homonymes.valeurs()).size() > 1;
        }())
      Systeme::LogDebug(u"AnalyseCV"_qs, u"RaisonSociale existante"_qs,
                        soc.value(u"RaisonSociale"_qs).toString());
    numSoc = std::max<qint64>(Fiches::Societes().inserer(soc).num, 0);
    Systeme::LogDebug(
        u"AnalyseCV"_qs, u"Soc"_qs,
        soc.value(u"RaisonSociale"_qs).toString() + u" Num: "_qs + QString::number(numSoc));
    if (numSoc <= 0) {
      echec = Echec::Societe;
      cause = Sql::DerniereErreur();
    }
    if (echec == Echec::Aucun) {
      f[u"NumSoc"_qs] = QString::number(numSoc);
      principale().NumSoc = f.valeur(u"NumSoc"_qs);
      in.libelle(u"Création contact correspondant"_qs);
      numContact = std::max<qint64>(Fiches::Contacts().inserer(Contact(f, numSoc)).num, 0);
      Systeme::LogDebug(u"AnalyseCV"_qs, u"NumContact"_qs, QString::number(numContact));
      if (numContact <= 0) {
        echec = Echec::Contact;
        cause = Sql::DerniereErreur();
      }
    }
    if (echec == Echec::Aucun) {
      f[u"NumContact"_qs] = QString::number(numContact);
      num = Fiches::Candidats().inserer(ValeursColonnes(u"CV"_qs, f, true, {})).num;
      Systeme::LogDebug(u"AnalyseCV"_qs, u"CV-1"_qs, QString::number(num));
      if (num <= 0) {
        // No number: nothing may be linked to a row this integration did not write.
        num = 0;
        echec = Echec::Lien;
        erreurLien = u"Ligne CV non créée"_qs;
        cause = Sql::DerniereErreur();
      }
    }
    if (echec == Echec::Aucun) {
      f[u"Num"_qs] = QString::number(num);
      principale().NumCV = f.valeur(u"Num"_qs);
      // The creation event; its failure is logged and the creation goes on.
      const bool lettre = ModTamsrow::EstLettreMotivation(in.analyse, QString());
      const bool evenement =
          lettre ? InsererEvenement(numSoc, Horloge::maintenant(), u"Systeme"_qs,
                                    u"Création contact par analyse Lettre\r\n"_qs + in.analyse)
                 : InsererEvenement(numSoc, Horloge::maintenant(), principale().Utilisateur,
                                    u"Création candidat par analyse CV ("_qs +
                                        (in.nomFichier.isEmpty() ? u"Copier/coller ou Internet"_qs
                                                                 : in.nomFichier) +
                                        u')');
      if (!evenement)
        Systeme::LogError(u"AnalyseCV"_qs, 0, u"Événement de création non enregistré"_qs);
      if (!tx.valider()) {
        echec = Echec::Lien;
        erreurLien = u"validation refusée"_qs;
        cause = tx.erreur();
      }
    }
    if (echec != Echec::Aucun) tx.annuler();
  }

  if (echec != Echec::Aucun) {
    VerifierAnnulation(in, num, numSoc, numContact);
    switch (echec) {
      case Echec::Societe:
        Systeme::LogDebug(
            u"AnalyseCV"_qs, u"erreur_creation_societe"_qs,
            u"NumCV: "_qs + QString::number(num) + u" NumSoc: "_qs + QString::number(numSoc));
        Systeme::Journaliser(u"Erreur Intégration - Erreur création Société"_qs +
                             in.entreParentheses());
        break;
      case Echec::Contact:
        Systeme::LogDebug(u"AnalyseCV"_qs, u"erreur_creation_contact"_qs,
                          u"NumCV: "_qs + QString::number(num) + u" NumSoc: "_qs +
                              QString::number(numSoc) + u" NumContact: "_qs +
                              QString::number(numContact));
        Systeme::Journaliser(u"Erreur Intégration - Erreur création Contact"_qs +
                             in.entreParentheses());
        break;
      default:
        Systeme::LogDebug(u"AnalyseCV"_qs, u"erreur_maj_cv"_qs,
                          u"NumCV: "_qs + QString::number(num) + u" NumSoc: "_qs +
                              QString::number(numSoc) + u" NumContact: "_qs +
                              QString::number(numContact));
        Systeme::Journaliser(u"Erreur Intégration - Erreur MAJ CV"_qs + in.entreParentheses() +
                             u" Err:0:"_qs + erreurLien);
        break;
    }
    // Nothing of this candidate is left: no number may name it.
    f[u"Num"_qs].clear();
    f[u"NumSoc"_qs].clear();
    f[u"NumContact"_qs].clear();
    principale().NumCV = ancienNumCV;
    principale().NumSoc = ancienNumSoc;
    res.CVCree = false;
    res.EcritureRefusee = CauseRefus(cause);
    if (!in.ctx.GarderEnFile) CopierRejet(in, DossierErreurInt(), QString());
    if (SansArgument()) in.libelle(u"Erreur Intégration"_qs);
    res.Statut.clear();
    return;
  }

  res.Statut = u"Créé"_qs;
  // A date the row could not hold was left out of it, and a birth date the CV writes that
  // the calendar does not have was not taken: said, not dropped in silence.
  res.Refus = RefusDuCV(in);
  for (const QString &r : std::as_const(res.Refus))
    Systeme::Journaliser(u"Intégration"_qs + in.entreParentheses() + u" : "_qs + r);
  res.NumCandidat = num;
  res.NumSocCandidat = numSoc;
  res.NumCV = principale().NumCV;
  // The word index took the CV text with the row (the candidate writer; the CV queue writes
  // it for a few CVs at once); the step keeps its caption.
  in.libelle(u"MAJ Lexique"_qs);
  res.DocumentNonStocke = !StockerApresCreation(in);
  in.libelle(u"Intégration terminé"_qs);
  Systeme::Journaliser(u"Création "_qs + f.valeur(u"Prenom"_qs) + u' ' + f.valeur(u"Nom"_qs) +
                       in.entreParentheses());
}

}  // namespace AssistImport::Interne
