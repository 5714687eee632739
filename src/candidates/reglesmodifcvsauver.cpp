// The two saves of the CV editing window: a candidate created from its fields, and the
// loaded candidate updated. Each writes its rows in one transaction with bound values, so
// a failure leaves the base as it was and the window holds no key of a row not written.
#include <QHash>
#include <QLocale>
#include <QSqlError>

#include "candidates/reglesmodifcv.h"
#include "common/avis.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/lecturenombres.h"
#include "common/principale.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/modtamsrow.h"
#include "data/conflit.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/processus.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ModifCV {

namespace {

const QString kFonctionIndefinie = u"fonction indéfinie"_qs;

// The value a window text gives a column of `table`: numbers from the leading number (0
// when none), dates from a typed date (NULL when none), texts cut to the column.
QVariant valeurColonne(const QString &table, const QString &colonne, const QString &texte) {
  const Schema::Table *t = Schema::table(table);
  const Schema::Colonne *c = t ? t->colonne(colonne) : nullptr;
  if (!c) return texte;
  switch (c->genre) {
    // The one reader of typed numbers: "12,5", "1.234,56", "45 000 €", "3 enfants".
    case Schema::Genre::Long:
    case Schema::Genre::Entier16:
      return qint64(std::llround(Systeme::ValeurNombre(texte)));
    case Schema::Genre::Nombre:
    case Schema::Genre::Montant:
      return Systeme::ValeurNombre(texte);
    case Schema::Genre::Date:
    case Schema::Genre::DateHeure: {
      const QDate d = DateSaisie(texte);
      return d.isValid() ? QVariant(d) : QVariant();
    }
    default:
      return Sql::couper(table, colonne, texte);
  }
}

// Every column of `table` but its counter at its reset value: 0, "" or NULL.
QVariantMap valeursRemises(const QString &table) {
  QVariantMap v;
  const Schema::Table *t = Schema::table(table);
  if (!t) return v;
  for (const Schema::Colonne &c : t->colonnes) {
    switch (c.genre) {
      case Schema::Genre::Compteur:
        break;
      case Schema::Genre::Texte:
      case Schema::Genre::TexteLong:
        v.insert(c.nom, QString(u""_qs));
        break;
      case Schema::Genre::Date:
      case Schema::Genre::DateHeure:
        v.insert(c.nom, QVariant());
        break;
      default:
        v.insert(c.nom, 0);
        break;
    }
  }
  return v;
}

void copier(QVariantMap &v, const QString &table, const Fiche &f, const QStringList &champs) {
  for (const QString &c : champs) v.insert(c, valeurColonne(table, c, f.valeur(c)));
}

// Why the base refused, as the user reads it after "Le candidat n'a pas pu être enregistré : ".
QString raisonBase(const QSqlError &e) {
  const QString raison = Sql::RaisonEchec(e);
  return raison.isEmpty() ? u"base de données indisponible"_qs : raison;
}

// Why a transaction could not be committed, as the user reads it.
QString raisonTransaction(const QSqlError &e) {
  const QString raison = Sql::RaisonEchec(e);
  return raison.isEmpty() ? u"la transaction n'a pas pu être validée"_qs : raison;
}

// One new row through the writer of its table (its parents checked in the transaction).
bool inserer(const QString &table, const QVariantMap &v, qint64 &cle, QString &erreur) {
  const Fiches::Resultat r = Fiches::Pour(table)->inserer(v);
  cle = r.num > 0 ? r.num : 0;
  if (r.ecrit()) return true;
  erreur = r.issue == Fiches::Issue::Supprime ? r.supprime : raisonBase(r.erreur);
  return false;
}

QString nomSociete(const Fiche &f) {
  // One key for the check and the row, so that a candidate without first name is found too;
  // folded as every name is stored, no letter lost.
  return Sql::couper(u"Societes"_qs, u"RaisonSociale"_qs,
                     TraitementChaines::NormaliserNom(u"PARTICULIER "_qs + f.valeur(u"Prenom"_qs) +
                                                      u' ' + f.valeur(u"Nom"_qs)));
}

bool evenementModifSauver(qint64 numSoc, const QString &detail, QString &erreur) {
  const QDate jour = Horloge::aujourdhui();
  qint64 cle = 0;
  return inserer(u"Evenements"_qs,
                 {{u"NumSoc"_qs, numSoc},
                  {u"DateEvenement"_qs, jour},
                  {u"DateCreationEvt"_qs, jour},
                  {u"Utilisateur"_qs, principale().Utilisateur},
                  {u"Detail"_qs, detail}},
                 cle, erreur);
}

}  // namespace

// --- creation -------------------------------------------------------------------------------

Issue Creer(Fiche &f, const AssistImport::FicheCV &secteurs) {
  Issue issue;
  if (!Fonctionnel::ExigerDroit(13, &issue.erreur)) return issue;
  f.champs[u"ContenuCV"_qs] = Assembler(f);
  const QString raison = nomSociete(f);
  Sql::Transaction tx;

  QString sql = u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs;
  QVariantList valeurs{raison};
  for (const QString &c : {u"CP"_qs, u"Email"_qs}) {
    if (f.valeur(c).isEmpty()) continue;
    sql += u" AND "_qs + c + u" = ?"_qs;
    valeurs << f.valeur(c);
  }
  // A candidate the user may not see is no duplicate of his (AssistImport::RegleIntegration).
  if (const Filtre vus = AssistImport::RegleIntegration().societes(); !vus.estVide()) {
    sql += u" AND "_qs + vus.sql();
    valeurs += vus.valeurs();
  }
  bool lu = false;
  const QList<QVariantMap> doublons = Sql::lignes(sql, valeurs, &lu);
  if (!lu) {
    issue.erreur = u"recherche des doublons impossible"_qs;
    return issue;
  }
  if (!doublons.isEmpty()) {
    issue.etat = Issue::Doublon;
    return issue;
  }

  QVariantMap soc = valeursRemises(u"Societes"_qs);
  copier(soc, u"Societes"_qs, f,
         {u"Adresse1"_qs, u"Adresse2"_qs, u"CP"_qs, u"Ville"_qs, u"Email"_qs, u"Telephone"_qs});
  soc.insert(u"RaisonSociale"_qs, raison);
  soc.insert(u"Categorie"_qs, u"CANDIDATS"_qs);
  soc.insert(u"DateCreation"_qs, Horloge::aujourdhui());
  // Owned as the candidate is (his Utilisateur below): seen by whoever sees him.
  const QString proprietaire = principale().Utilisateur;
  soc.insert(u"Proprietaire"_qs, Sql::couper(u"Societes"_qs, u"Proprietaire"_qs, proprietaire));
  qint64 numSoc = 0, numContact = 0, num = 0;
  if (!inserer(u"Societes"_qs, soc, numSoc, issue.erreur)) return issue;

  QVariantMap contact = valeursRemises(u"Contacts"_qs);
  copier(contact, u"Contacts"_qs, f,
         {u"Nom"_qs, u"Prenom"_qs, u"Fonction"_qs, u"Telephone"_qs, u"Mobile"_qs, u"Email"_qs});
  contact.insert(u"NumSoc"_qs, numSoc);
  if (!inserer(u"Contacts"_qs, contact, numContact, issue.erreur)) return issue;

  QVariantMap cv = valeursRemises(u"CV"_qs);
  copier(cv, u"CV"_qs, f,
         {u"Nom"_qs, u"Prenom"_qs, u"Sexe"_qs, u"DateNaissance"_qs, u"LieuNaissance"_qs, u"CP"_qs,
          u"CPays"_qs, u"Nationalite"_qs, u"Situation"_qs, u"NbEnfants"_qs, u"NbExp"_qs,
          u"OrigineCV"_qs, u"DateIntegration"_qs, u"DateModification"_qs, u"NomFichier"_qs,
          u"ContenuCV"_qs});
  cv.insert(u"Utilisateur"_qs, Sql::couper(u"CV"_qs, u"Utilisateur"_qs, proprietaire));
  cv.insert(u"NumSoc"_qs, numSoc);
  cv.insert(u"NumContact"_qs, numContact);
  cv.insert(u"StatutCV"_qs, u"Saisie manuelle"_qs);
  const QString fonction = f.valeur(u"Fonction"_qs);
  cv.insert(u"Fonction"_qs, Sql::couper(u"CV"_qs, u"Fonction"_qs,
                                        fonction.isEmpty() ? kFonctionIndefinie : fonction));
  cv.insert(u"NiveauBac"_qs,
            Fonctionnel::DetecterNiveau(ModTamsrow::ExtraireDiplome(f.valeur(u"ContenuCV"_qs))));
  for (const QString &c : {u"Secteur1"_qs, u"Secteur2"_qs, u"Pourcent1"_qs, u"Pourcent2"_qs})
    cv.insert(c, valeurColonne(u"CV"_qs, c, secteurs.valeur(c)));
  if (!inserer(u"CV"_qs, cv, num, issue.erreur)) return issue;

  if (!evenementModifSauver(numSoc, u"Création du CV par saisie manuelle"_qs, issue.erreur))
    return issue;
  if (!tx.valider()) {
    issue.erreur = raisonTransaction(tx.erreur());
    return issue;
  }
  f.champs[u"Num"_qs] = QString::number(num);
  f.champs[u"NumSoc"_qs] = QString::number(numSoc);
  f.NumContactCV = numContact;
  // A save of the same window later starts from the rows just written (read again as their
  // writer wrote them).
  {
    const Visibilite::Exemption relues(Visibilite::LectureExempte::Ecrivain);
    f.LigneCV = Sql::ligne(u"SELECT * FROM CV WHERE Num = ?"_qs, {num});
    f.LigneSociete = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {numSoc});
    f.LigneContact = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {numContact});
  }
  const ColonnesFiche ecrites = ColonnesMiseAJour(f);
  f.ColonnesCV = ecrites.cv;
  f.ColonnesSociete = ecrites.societe;
  f.ColonnesContact = ecrites.contact;
  f.TexteSansVerrouLu = AssemblerSansVerrou(f);
  issue.etat = Issue::Cree;
  return issue;
}

// --- update -----------------------------------------------------------------------------------

namespace {

// The notifications of the last five days that name a CV change, rewritten so that they no
// longer read as one (the new file-change event does).
bool reecrireNotifications(qint64 numSoc, QString &erreur) {
  static const QString phrase1 = u"Mise à jour candidat par analyse CV"_qs,
                       phrase2 = u"Mise à jour disponible, CV"_qs;
  const QDateTime depuis(Horloge::aujourdhui().addDays(-5), QTime(0, 0));
  bool ok = false;
  // The events of the candidate's own company, about to be rewritten.
  const QList<QVariantMap> rangs = [&] {
    const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
    return Sql::lignes(
        u"SELECT Num, Detail FROM Evenements WHERE NumSoc = ? AND DateCreationEvt >= ? AND "
        "(Detail LIKE ?"_qs +
            Sql::clauseEchappement() + u" OR Detail LIKE ?"_qs + Sql::clauseEchappement() + u')',
        {numSoc, Sql::valeurDate(depuis), u"%"_qs + Sql::echapperLike(phrase1) + u'%',
         u"%"_qs + Sql::echapperLike(phrase2) + u'%'},
        &ok);
  }();
  if (!ok) {
    erreur = u"lecture des événements impossible"_qs;
    return false;
  }
  for (const QVariantMap &r : rangs) {
    QString detail = r.value(u"Detail"_qs).toString();
    if (detail.contains(phrase1))
      detail.replace(phrase1, u"Mise à jour candidat, par analyse CV"_qs);
    else
      detail.replace(phrase2, u"Mise à jour disponible; CV"_qs);
    if (detail == r.value(u"Detail"_qs).toString()) continue;
    QSqlError e;
    if (Fiches::Evenements().modifierTous({{u"Detail"_qs, detail}},
                                          Filtre(u"Num = ?"_qs, {r.value(u"Num"_qs)}), &e) < 0) {
      erreur = raisonBase(e);
      return false;
    }
  }
  return true;
}

// Contacts.Remarques begins with the civility and ";": only that part changes.
QString remarquesAvecCivilite(const QString &remarques, const QString &civilite) {
  const qsizetype p = remarques.indexOf(u';');
  if (p < 0) return remarques.isEmpty() ? civilite + u';' : civilite + u';' + remarques;
  return civilite + remarques.mid(p);
}

}  // namespace

ColonnesFiche ColonnesMiseAJour(const Fiche &fiche) {
  Fiche f = fiche;
  f.champs[u"ContenuCV"_qs] = Assembler(f);
  f.champs[u"Fonction"_qs] = f.Contenu[0].isEmpty() ? kFonctionIndefinie : f.Contenu[0];
  ColonnesFiche c;
  copier(c.cv, u"CV"_qs, f,
         {u"NumSoc"_qs, u"DateNaissance"_qs, u"LieuNaissance"_qs, u"Nom"_qs, u"Prenom"_qs, u"CP"_qs,
          u"CPays"_qs, u"Nationalite"_qs, u"Situation"_qs, u"NbEnfants"_qs, u"Fonction"_qs,
          u"Sexe"_qs, u"DateIntegration"_qs, u"DateModification"_qs, u"OrigineCV"_qs,
          u"ContenuCV"_qs, u"NomFichier"_qs, u"NbExp"_qs, u"NiveauBac"_qs});
  copier(c.societe, u"Societes"_qs, f,
         {u"Adresse1"_qs, u"Adresse2"_qs, u"CP"_qs, u"Ville"_qs, u"Email"_qs, u"Telephone"_qs});
  c.societe.insert(u"RaisonSociale"_qs, nomSociete(f));
  copier(c.contact, u"Contacts"_qs, f,
         {u"Fonction"_qs, u"Email"_qs, u"Mobile"_qs, u"Nom"_qs, u"Prenom"_qs, u"Telephone"_qs});
  // Contacts.Remarques begins with the civility: it follows a changed sex.
  const QString sexe = f.valeur(u"Sexe"_qs);
  if (sexe != f.SexeInitial)
    c.contact.insert(
        u"Remarques"_qs,
        Sql::couper(u"Contacts"_qs, u"Remarques"_qs,
                    remarquesAvecCivilite(f.LigneContact.value(u"Remarques"_qs).toString(),
                                          sexe.toUpper() == u"F" ? u"Mme"_qs : u"M"_qs)));
  return c;
}

QString LibelleColonne(const QString &colonne) {
  static const QHash<QString, QString> libelles = {
      {u"Nom"_qs, u"Nom"_qs},
      {u"Prenom"_qs, u"Prénom"_qs},
      {u"DateNaissance"_qs, u"Date de naissance"_qs},
      {u"LieuNaissance"_qs, u"Lieu de naissance"_qs},
      {u"CP"_qs, u"Code postal"_qs},
      {u"CPays"_qs, u"Pays"_qs},
      {u"NbEnfants"_qs, u"Enfants"_qs},
      {u"NbExp"_qs, u"Expérience"_qs},
      {u"NiveauBac"_qs, u"Niveau"_qs},
      {u"OrigineCV"_qs, u"Origine"_qs},
      {u"ContenuCV"_qs, u"Texte du CV"_qs},
      {u"NomFichier"_qs, u"Fichier"_qs},
      {u"DateModification"_qs, u"Date de modification"_qs},
      {u"DateIntegration"_qs, u"Date d'intégration"_qs},
      {u"Adresse1"_qs, u"Adresse"_qs},
      {u"Adresse2"_qs, u"Adresse (suite)"_qs},
      {u"Telephone"_qs, u"Téléphone"_qs},
      {u"Email"_qs, u"E-mail"_qs},
      {u"RaisonSociale"_qs, u"Raison sociale"_qs},
      {u"Remarques"_qs, u"Civilité"_qs}};
  return libelles.value(colonne, colonne);
}

Issue MettreAJour(Fiche &f, const Fiches::QuestionConflit &question,
                  const Systeme::Annonce &annonce) {
  Issue issue;
  if (!Fonctionnel::ExigerDroit(13, &issue.erreur)) return issue;
  bool ok = false;
  const qint64 num = f.valeur(u"Num"_qs).toLongLong(&ok);
  if (!ok || num <= 0) {
    issue.erreur = u"candidat inconnu"_qs;
    return issue;
  }
  f.champs[u"ContenuCV"_qs] = Assembler(f);
  f.champs[u"Fonction"_qs] = f.Contenu[0].isEmpty() ? kFonctionIndefinie : f.Contenu[0];
  const qint64 numSoc =
      qint64(std::llround(TraitementChaines::NombreEnTete(f.valeur(u"NumSoc"_qs))));

  // What the user changed since the load, row by row, each from the value read. The copies of
  // the candidate's names and title in the company and contact rows follow the candidate: they
  // are written whenever they differ from the rows read.
  ColonnesFiche colonnes = ColonnesMiseAJour(f);
  // A text that differs from the one read only by the lock (a field typed, the text left alone)
  // is not written: a save of the e-mail alone leaves the CV text as it stands.
  if (AssemblerSansVerrou(f) == f.TexteSansVerrouLu && f.ColonnesCV.contains(u"ContenuCV"_qs))
    colonnes.cv.insert(u"ContenuCV"_qs, f.ColonnesCV.value(u"ContenuCV"_qs));
  QVariantMap societeLue = f.ColonnesSociete, contactLu = f.ColonnesContact;
  societeLue.remove(u"RaisonSociale"_qs);
  for (const QString &c : {u"Nom"_qs, u"Prenom"_qs, u"Fonction"_qs}) contactLu.remove(c);
  struct Ligne {
    const Fiches::Ecrivain &ecrivain;
    qint64 num;
    Fiches::Changements changements;
    QVariantMap ecrite;  // the row as the save left it
  };
  Ligne lignes[] = {
      {Fiches::Candidats(),
       num,
       Fiches::Difference(u"CV"_qs, f.LigneCV, f.ColonnesCV, colonnes.cv),
       {}},
      {Fiches::Societes(),
       numSoc,
       Fiches::Difference(u"Societes"_qs, f.LigneSociete, societeLue, colonnes.societe),
       {}},
      {Fiches::Contacts(),
       f.NumContactCV,
       Fiches::Difference(u"Contacts"_qs, f.LigneContact, contactLu, colonnes.contact),
       {}}};
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(u"modifcv valider"_qs, u"majtexte"_qs,
                      QStringList(lignes[0].changements.keys()).join(u", "_qs));
  for (int essai = 0;; ++essai) {
    Sql::Transaction tx;
    bool refait = false;
    for (Ligne &l : lignes) {
      // A candidate without company or contact row has nothing there to write.
      if (l.num <= 0 && &l != &lignes[0]) continue;
      const Fiches::Resultat r = l.ecrivain.modifier(l.num, l.changements);
      if (r.issue == Fiches::Issue::Conflit) {
        // Nothing is locked while the user answers.
        tx.annuler();
        const Fiches::Choix choix = question ? question(r.conflits) : Fiches::Choix::Aucun;
        if (choix == Fiches::Choix::PrendreLesSiennes && &l == &lignes[0])
          for (const Fiches::Divergence &d : r.conflits)
            if (d.colonne == QLatin1String("ContenuCV")) issue.texteAutreGarde = true;
        if (essai < 10 && Fiches::Appliquer(choix, r.conflits, l.changements)) {
          refait = true;
          break;
        }
        issue.etat = Issue::Conflit;
        issue.rouvrir = choix == Fiches::Choix::Rouvrir;
        return issue;
      }
      if (!r.ecrit()) {
        issue.etat = r.issue == Fiches::Issue::Supprime ? Issue::Supprime : Issue::Echec;
        issue.erreur = r.issue == Fiches::Issue::Supprime ? r.supprime : raisonBase(r.erreur);
        return issue;
      }
      l.ecrite = r.ligne;
    }
    if (refait) continue;

    const QString fichier = f.valeur(u"NomFichier"_qs);
    if (!f.NomFichierInitial.isEmpty() && fichier != f.NomFichierInitial) {
      if (!evenementModifSauver(numSoc, u"Mise à jour du CV à partir de "_qs + fichier,
                                issue.erreur))
        return issue;
      if (!reecrireNotifications(numSoc, issue.erreur)) return issue;
    }
    if (!tx.valider()) {
      issue.erreur = raisonTransaction(tx.erreur());
      return issue;
    }
    break;
  }
  // A next save of the same window starts from what this one left.
  if (!lignes[0].ecrite.isEmpty()) f.LigneCV = lignes[0].ecrite;
  if (!lignes[1].ecrite.isEmpty()) f.LigneSociete = lignes[1].ecrite;
  if (!lignes[2].ecrite.isEmpty()) f.LigneContact = lignes[2].ecrite;
  f.ColonnesCV = colonnes.cv;
  f.ColonnesSociete = colonnes.societe;
  f.ColonnesContact = colonnes.contact;
  f.TexteSansVerrouLu = AssemblerSansVerrou(f);
  if (issue.texteAutreGarde) {
    // The other user's text stands; the user's stays in the fiche, a change from it that a
    // next save writes (from the text the base holds now).
    if (lignes[0].ecrite.isEmpty()) {
      const Visibilite::Exemption ecrite(Visibilite::LectureExempte::Ecrivain);
      f.LigneCV = Sql::ligne(u"SELECT * FROM CV WHERE Num = ?"_qs, {num});
    }
    const QVariant garde = f.LigneCV.value(u"ContenuCV"_qs);
    f.ColonnesCV.insert(u"ContenuCV"_qs, garde);
    f.TexteSansVerrouLu = garde.toString();
  }
  Systeme::Annoncer(annonce, ModProcessus::JournaliserEcritureDifferee(u"CV"_qs, num, u"M"_qs));
  issue.etat = Issue::MisAJour;
  return issue;
}

}  // namespace ModifCV
