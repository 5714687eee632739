// The duplicate search and what a document brings to a candidate already in the base: a
// cover letter, a newer CV, a new file, or nothing.

#include "common/avis.h"
#include "common/chaines.h"
#include "common/dates.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/conflit.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/integration.h"

namespace AssistImport {

Visibilite::Regle RegleIntegration() {
  if (principale().Argument == u"Auto") return {};
  return Visibilite::Regle::courante();
}

namespace Interne {

namespace {

// The candidates the search may find (RegleIntegration), as a condition on the CV row.
Filtre cherchables(const Visibilite::Regle &regle) {
  return regle.candidats(u"CV"_qs).et(regle.parSociete(u"CV.NumSoc"_qs));
}

// " AND <condition>" for a statement that already has its WHERE, its values after.
QString etCondition(const Filtre &f, QVariantList &valeurs) {
  if (f.estVide()) return {};
  valeurs += f.valeurs();
  return u" AND "_qs + f.sql();
}

QList<QVariantMap> parEmail(const QString &email, const Visibilite::Regle &regle) {
  // One read: each row says whether its contact belongs to a candidate's company.
  static const QString drapeau = u"ContactDeCandidat"_qs;
  QVariantList valeurs{u"Candidats"_qs, email};
  const QString vus = etCondition(cherchables(regle), valeurs);
  QList<QVariantMap> lignes = Sql::lignes(
      u"SELECT CV.*, CASE WHEN EXISTS (SELECT 1 FROM Societes S WHERE S.Num = C.NumSoc AND "
      "S.Categorie = ?) THEN 1 ELSE 0 END AS "_qs +
          drapeau +
          u" FROM CV INNER JOIN Contacts C ON C.Num = CV.NumContact WHERE C.Email = ?"_qs + vus +
          u" ORDER BY CV.Num"_qs,
      valeurs);
  // Several candidates share the address: keep those whose contact is a candidate's (which
  // may leave none).
  const bool etroit = lignes.size() > 1;
  QList<QVariantMap> gardees;
  for (QVariantMap &l : lignes) {
    const bool candidat = l.take(drapeau).toInt() != 0;
    if (!etroit || candidat) gardees << l;
  }
  return gardees;
}

// The same name and first name, accents and case aside; or the two swapped, with the same
// postcode or none stored.
QList<QVariantMap> parNom(const QString &nom, const QString &prenom, const QString &cp,
                          const Visibilite::Regle &regle) {
  QVariantList valeurs{nom, prenom, prenom, nom, cp};
  const QString vus = etCondition(cherchables(regle), valeurs);
  return Sql::lignes(
      u"SELECT * FROM CV WHERE ((Nom = ? AND Prenom = ?) OR (Nom = ? AND Prenom = ? AND "
      "(CP = ? OR CP = '' OR CP IS NULL)))"_qs +
          vus + u" ORDER BY Num"_qs,
      valeurs);
}

QString texteDe(const QVariantMap &ligne, const QString &colonne) {
  return ligne.value(colonne).toString();
}

// Whether the document brings something the stored candidate lacks.
bool Nouveau(const Integration &in, bool lettre) {
  const QString contenu = texteDe(in.ligne, u"ContenuCV"_qs);
  if (lettre != ModTamsrow::EstLettreMotivation(contenu, QString())) return true;
  if (double(contenu.size()) < double(in.analyse.size()) / 2.0) return true;
  const QDateTime nouvelle = DateDeTexte(in.fiche.valeur(u"DateModification"_qs));
  const QDateTime stockee = Sql::lireDateHeure(in.ligne.value(u"DateModification"_qs));
  if (nouvelle.isValid() && stockee.isValid() && stockee.secsTo(nouvelle) > 24 * 3600) return true;
  return contenu.contains(u"Offre Apec"_qs) && !in.analyse.contains(u"Offre Apec"_qs);
}

// A cover letter for the candidate: its text (once) and the letter-added event.
bool EnregistrerLettre(Integration &in, qint64 numSoc) {
  Sql::Transaction tx;
  if (!in.ctx.vmailTexte) {
    const QDateTime date = DateDeTexte(in.fiche.valeur(u"DateModification"_qs));
    const QString debut = in.analyse.left(100);
    // The candidate's own events, of a candidate the search found through the rule.
    const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
    const bool present =
        date.isValid() &&
        Sql::existe(u"SELECT 1 FROM Evenements WHERE NumSoc = ? AND DateCreationEvt = ? AND "_qs +
                        Sql::gauche(u"Detail"_qs, 100) + u" = ?"_qs,
                    {numSoc, date, debut});
    if (!present && date.isValid()) InsererEvenement(numSoc, date, u"Systeme"_qs, in.analyse);
  }
  InsererEvenement(numSoc, Horloge::maintenant(), principale().Utilisateur,
                   u"Ajout lettre de motivation ("_qs + in.nomFichier + u')');
  return tx.valider();
}

// The stored CV row takes the new CV. Name, first name, title, origin, integration date,
// status and mobility stay as they are; an empty box never empties a column.
bool MettreAJourCV(Integration &in, qint64 num) {
  FicheCV &f = in.fiche;
  f[u"DateIntegration"_qs] =
      Systeme::TexteDate(in.ligne.value(u"DateIntegration"_qs), u"dd/MM/yyyy"_qs);
  f[u"StatutCV"_qs] = texteDe(in.ligne, u"StatutCV"_qs);
  f[u"Mobilite"_qs] = texteDe(in.ligne, u"Mobilite"_qs);
  QVariantMap valeurs =
      ValeursColonnes(u"CV"_qs, f, false,
                      {u"NumSoc"_qs, u"NumContact"_qs, u"Nom"_qs, u"Prenom"_qs, u"Fonction"_qs,
                       u"ContenuCV"_qs, u"OrigineCV"_qs, u"DateIntegration"_qs, u"StatutCV"_qs,
                       u"Mobilite"_qs, u"DateModification"_qs});
  valeurs.insert(u"ContenuCV"_qs, f.valeur(u"ContenuCV"_qs));
  const QDateTime date = DateDeTexte(f.valeur(u"DateModification"_qs));
  if (date.isValid()) valeurs.insert(u"DateModification"_qs, date.date());

  // From the row read when the candidate was found: a user who saved the same candidate since
  // keeps what they typed in a field the CV also fills (logged), and the CV brings the rest. A
  // user whose window still shows the row from before is asked at their own save.
  Fiches::Changements changements = Fiches::Depuis(in.ligne, valeurs);
  Sql::Transaction tx;
  Fiches::Resultat r = Fiches::Candidats().modifier(num, changements);
  if (r.issue == Fiches::Issue::Conflit) {
    for (const Fiches::Divergence &d : r.conflits) {
      Systeme::Journaliser(u"MAJ CV : "_qs + d.colonne +
                           u" gardé tel qu'un utilisateur l'a enregistré"_qs +
                           in.entreParentheses());
      // The caller that gave the text says it too (the CV window keeps its text).
      if (!in.res.ChampsGardes.contains(d.colonne)) in.res.ChampsGardes << d.colonne;
    }
    Fiches::Appliquer(Fiches::Choix::PrendreLesSiennes, r.conflits, changements);
    r = Fiches::Candidats().modifier(num, changements);
  }
  if (!r.ecrit()) return false;
  InsererEvenement(f.valeur(u"NumSoc"_qs).toLongLong(), Horloge::maintenant(), u"Systeme"_qs,
                   u"Mise à jour candidat par analyse CV"_qs);
  return tx.valider();
}

}  // namespace

void RechercherCandidat(Integration &in) {
  in.nouveau = true;
  in.ligne.clear();
  const QString email = in.fiche.valeur(u"Email"_qs);
  const Visibilite::Regle regle = RegleIntegration();
  QList<QVariantMap> lignes;
  if (!email.isEmpty()) {
    lignes = parEmail(email, regle);
  } else {
    QString cp = in.fiche.valeur(u"CP"_qs);
    cp.remove(u' ');
    lignes = parNom(in.fiche.valeur(u"Nom"_qs), in.fiche.valeur(u"Prenom"_qs), cp, regle);
  }
  if (!lignes.isEmpty()) {
    in.nouveau = false;
    in.ligne = lignes.first();
  }
}

void TraiterCandidatExistant(Integration &in) {
  FicheCV &f = in.fiche;
  Resultat &res = in.res;
  const qint64 num = in.ligne.value(u"Num"_qs).toLongLong();
  const qint64 numSoc = in.ligne.value(u"NumSoc"_qs).toLongLong();
  f[u"NumSoc"_qs] = QString::number(numSoc);
  principale().NumCV = QString::number(num);
  res.NumCV = principale().NumCV;
  res.NumCandidat = num;
  res.NumSocCandidat = numSoc;
  Systeme::LogDebug(u"AnalyseCV"_qs, u"MAJ CV NumCV/Soc/Contact"_qs,
                    QString::number(num) + u'/' + QString::number(numSoc) + u'/' +
                        texteDe(in.ligne, u"NumContact"_qs));

  const bool lettre = ModTamsrow::EstLettreMotivation(in.analyse, QString());
  // The candidate's own events, of a candidate the search found through the rule.
  const bool dejaLettre = [&] {
    const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
    return lettre && Sql::existe(u"SELECT 1 FROM Evenements WHERE NumSoc = ? AND Detail LIKE ?"_qs +
                                     Sql::clauseEchappement(),
                                 {numSoc, u"%Ajout lettre de motivation%"_qs});
  }();
  if (dejaLettre) {
    res.Statut = u"Lettre déjà présente"_qs;
    Systeme::LogDebug(u"AnalyseCV"_qs, u"MAJ CV"_qs, u"Lettre Existante"_qs);
    return;
  }

  const int cvMajOk = principale().vCVMAJOK;
  if (!Nouveau(in, lettre)) {
    // Nothing new: a duplicate.
    const QDate integre = Sql::lireDate(in.ligne.value(u"DateIntegration"_qs));
    if (integre.isValid() && integre.daysTo(Horloge::aujourdhui()) > 6) {
      CopierRejet(in, DossierIllisibles(), u"(DBL)"_qs);
    }
    const QVariant statut = in.ligne.value(u"StatutCV"_qs);
    res.Statut = (statut.isNull() || statut.toString() == u"CV supprimés")
                     ? u"Ignoré, CV supprimé"_qs
                     : u"Ignoré, déjà présent"_qs;
    Systeme::Journaliser(u"Doublon : "_qs + f.valeur(u"Prenom"_qs) + u' ' + f.valeur(u"Nom"_qs) +
                         in.entreParentheses());
    // The stored CV stays, but a document the candidate's files do not hold yet joins them,
    // and the follow-up says so: the user finds the CV that came.
    if (!lettre && StockerApresMiseAJour(in)) {
      res.FichierStocke = true;
      if (!InsererEvenement(numSoc, Horloge::maintenant(), u"Systeme"_qs,
                            u"CV reçu, non intégré : ni plus récent ni plus complet que le CV "
                            "enregistré. Fichier joint aux documents du candidat : "_qs +
                                f.valeur(u"NomFichier"_qs)))
        Systeme::LogError(
            u"AnalyseCV"_qs, 0,
            u"Événement du CV joint non enregistré pour le CV "_qs + QString::number(num));
    }
    in.libelle(u"Doublon"_qs);
    if (principale().Argument == u"Import" && in.ctx.ModifCVVisible)
      Systeme::Annoncer(in.ctx.Message, u"CV déjà présent dans la base"_qs);
    return;
  }

  if (lettre) {
    res.Statut = u"Mis à jour (Lettre)"_qs;
    if (!EnregistrerLettre(in, numSoc))
      Systeme::LogError(u"AnalyseCV"_qs, 0,
                        u"Lettre non enregistrée pour le CV "_qs + QString::number(num));
    principale().NumCV = u"-1"_qs;
    res.NumCV = principale().NumCV;
  } else {
    Systeme::LogDebug(u"AnalyseCV"_qs, u"Est CV"_qs, QString());
    if (cvMajOk != 0) {
      Systeme::LogDebug(u"AnalyseCV"_qs, u"AutorisationMAJ"_qs, QString::number(cvMajOk));
      Systeme::LogDebug(u"AnalyseCV"_qs, u"Début MAJCV"_qs, QString::number(num));
      f[u"Num"_qs] = QString::number(num);
      if (!MettreAJourCV(in, num)) {
        // Nothing was written: say so instead of reporting an update.
        res.EcritureRefusee = CauseRefus(Sql::DerniereErreur());
        Systeme::Journaliser(u"Erreur Intégration - Erreur MAJ CV"_qs + in.entreParentheses() +
                             u" : "_qs + res.EcritureRefusee);
        if (!in.ctx.GarderEnFile) CopierRejet(in, DossierErreurInt(), QString());
        if (SansArgument()) in.libelle(u"Erreur Intégration"_qs);
        res.Statut.clear();
        // Nothing of the document was kept: no caller counts it as the candidate's.
        res.NumCandidat = 0;
        res.NumSocCandidat = 0;
        res.NumCV = u"-1"_qs;
        return;
      }
      in.annoncer(ModProcessus::JournaliserEcritureDifferee(u"CV"_qs, num, u"M"_qs));
      res.Statut = u"Mis à jour (CV)"_qs;
      Systeme::Journaliser(u"MAJ "_qs + f.valeur(u"Prenom"_qs) + u' ' + f.valeur(u"Nom"_qs) +
                           in.entreParentheses());
      // What the row was written without: said, as for a new candidate.
      res.Refus = RefusDuCV(in);
      for (const QString &r : std::as_const(res.Refus))
        Systeme::Journaliser(u"Intégration"_qs + in.entreParentheses() + u" : "_qs + r);
    }
  }

  // The document joins the candidate's files.
  res.FichierStocke = StockerApresMiseAJour(in);
  if (cvMajOk == 0) {
    if (res.FichierStocke) {
      const QString detail = u"Mise à jour disponible, CV ajouté au PJ du candidat. Fichier : "_qs +
                             f.valeur(u"NomFichier"_qs);
      Systeme::LogDebug(u"AnalyseCVCVMajdisp"_qs, u"sqlMajDisp"_qs, detail);
      if (!InsererEvenement(numSoc, Horloge::maintenant(), u"Systeme"_qs, detail))
        Systeme::LogError(u"analyseCV-CVMajdisp"_qs, 0, u"Événement non enregistré"_qs);
      in.libelle(u"MAJ Disponible"_qs);
      res.Statut = u"MAJ Disponible"_qs;
    } else {
      res.Statut = u"Ignoré, déjà présent"_qs;
    }
  } else {
    in.libelle(u"MAJ Effectuée"_qs);
  }
}

}  // namespace Interne

}  // namespace AssistImport
