// Integration of the received applications: each "CAND" mail's document attachments go
// through the engine; what leaves a candidate is recorded in its journal, a new candidate
// gets a status from the mail's wording, and the offers the mail quotes are linked.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/compterendu.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/candidaturesemail.h"
#include "imports/integration.h"
#include "mailfolder/lecturemail.h"

namespace AssistImport {

namespace {

const QString CRLF = u"\r\n"_qs;

bool pieceCV(const QString &nom) {
  const QString n = nom.toLower();
  for (const char16_t *e : {u".doc", u".pdf", u".rtf", u".docx", u".odt"})
    if (n.contains(QStringView(e))) return true;
  return false;
}

struct Mail {
  qint64 num = 0;
  QString sujet, contenu, nomExpediteur;
  QDateTime dateHeure;
  QString recherche;
  QString lignes;  // processing lines
};

// One saved attachment: read, tested, analysed; the follow-up for what left a candidate.
void traiterPiece(Mail &m, const QString &chemin, const QString &nom,
                  const Systeme::Annonce &message, BilanIntegration &bilan) {
  const QString texte = ModLectureFic::LireDocument(chemin);
  QString resultat;
  Resultat r;
  if (!ModTamsrow::EstCV(texte, chemin) && !ModTamsrow::EstLettreMotivation(texte, chemin)) {
    resultat = u"Ni CV ni Lettre"_qs;
  } else {
    Contexte ctx;
    ctx.FichierCourant = chemin;
    ctx.Message = message;
    ctx.NomExpediteur = m.nomExpediteur;
    r = AnalyseCV(texte, false, ctx);
    resultat = r.Statut;
    if (r.EcritureRefusee.isEmpty()) bilan.compter(r);
  }
  LiensFenetre::AfficherInfo(nom + u" : "_qs + resultat);
  if (principale().Argument == u"Auto")
    Systeme::EcrireFichier(Plateforme::DossierTemp() + u"/SuiviProcessVyn.txt"_qs,
                           Horloge::maintenant().toString(u"HH:mm:ss"_qs) + u" : TRT CV "_qs +
                               chemin + u' ' + resultat,
                           1);
  const QString utilisateur = principale().Utilisateur;
  m.lignes += LigneTraitement(resultat, nom, utilisateur);

  const bool cree = resultat == u"Créé";
  if (!cree && !resultat.contains(u"MAJ"_qs) && !resultat.contains(u"Ignoré, déjà présent"_qs))
    return;
  // The candidate the engine created or matched (never the "-1" a cover letter leaves).
  const qint64 numCV = r.NumCandidat, numSoc = r.NumSocCandidat;
  if (numCV <= 0 || numSoc <= 0) return;
  if (!Interne::InsererEvenement(numSoc, m.dateHeure, utilisateur,
                                 u"Réception Email : "_qs + CRLF + m.contenu))
    Systeme::LogError(u"IntegrationCVparEmail-InsertEvt"_qs, 0, QString());
  if (cree) {
    if (!Fiches::Candidats()
             .ecrire(numCV, {{u"StatutCV"_qs, ClasserCandidatureEmail(m.recherche)}})
             .ecrit())
      Systeme::LogError(u"IntegrationCVparEmail-UpdateStatutCV"_qs, 0, QString());
  }
  if (!m.recherche.contains(u"SPONTANEE"_qs))
    LierOffresCitees(numCV, numSoc, m.recherche, 90, FormeMission::Normalisee);
}

// The attachments (as "p") of mails the rule shows: a mail follows its company.
Filtre piecesVues(const Visibilite::Regle &regle) {
  const Filtre vu = regle.parSociete(u"vm.NumSoc"_qs);
  if (vu.estVide()) return {};
  return Filtre(
      u"EXISTS (SELECT 1 FROM Messages vm WHERE vm.Num = p.NumMsg AND "_qs + vu.sql() + u')',
      vu.valeurs());
}

// The mails waiting, in ascending number.
QList<Mail> mailsCandidatures() {
  QList<Mail> mails;
  // A restricted user's copy takes the mails of companies he may see; the others wait for a
  // copy that sees them.
  const Filtre f = Sql::avecCondition(
      u"SELECT Num, Sujet, Contenu, DateHeure, nomExpediteur FROM Messages"_qs,
      Filtre(u"Type = 'CAND'"_qs).et(RegleIntegration().parSociete(u"NumSoc"_qs)),
      u"ORDER BY Num"_qs);
  const QList<QVariantMap> lignes = Sql::lignes(f.sql(), f.valeurs());
  for (const QVariantMap &l : lignes) {
    Mail m;
    m.num = l.value(u"Num"_qs).toLongLong();
    m.sujet = l.value(u"Sujet"_qs).toString();
    m.contenu = l.value(u"Contenu"_qs).toString();
    m.nomExpediteur = l.value(u"nomExpediteur"_qs).toString();
    m.dateHeure = l.value(u"DateHeure"_qs).toDateTime();
    m.recherche = TexteRechercheMail(m.sujet, m.contenu);
    mails << m;
  }
  return mails;
}

// Marks the mail processed: its type emptied, its text kept as received plus the lines.
bool marquer(const Mail &m) {
  QSqlQuery q = Sql::executer(u"UPDATE Messages SET Type = '', Contenu = ? WHERE Num = ?"_qs,
                              {m.contenu + m.lignes, m.num});
  if (q.isActive()) return true;
  Systeme::LogError(u"IntegrationCVparEmail-UpdMessage"_qs, 0, QString::number(m.num));
  return false;
}

void terminer() {
  LiensFenetre::AfficherInfo(u"Analyse cand. emails terminée"_qs);
  if (Ecrans::EstCharge(u"FormCV"_qs)) Ecrans::RechargerCandidats();
}

QString dossierTempfic() {
  const QString d = Plateforme::DossierTemp() + u"/tempfic"_qs;
  QDir().mkpath(d);
  return d;
}

}  // namespace

QString TexteRechercheMail(const QString &sujet, const QString &contenu) {
  return TraitementChaines::NormaliserChaine(sujet + u' ' + contenu.left(500));
}

QString LigneTraitement(const QString &resultat, const QString &nomPiece,
                        const QString &utilisateur) {
  const QDateTime t = Horloge::maintenant();
  return u"CANDIDATURE TRAITEE -  "_qs + t.toString(u"dd/MM/yyyy"_qs) + u' ' +
         t.toString(u"HH:mm:ss"_qs) + u' ' + resultat + u' ' + nomPiece + u" ("_qs + utilisateur +
         u')' + CRLF;
}

qsizetype DebutTraitement(const QString &contenu) {
  return contenu.indexOf(u"CANDIDATURE TRAITEE"_qs, 0, Qt::CaseInsensitive);
}

QString TexteSansTraitement(const QString &contenu) {
  const qsizetype debut = DebutTraitement(contenu);
  if (debut < 0) return contenu;
  QString t = contenu.left(debut);
  while (t.endsWith(u'\n') || t.endsWith(u'\r')) t.chop(1);
  return t;
}

QList<qint64> LierOffresCitees(qint64 numCV, qint64 numSoc, const QString &recherche, int jours,
                               FormeMission forme) {
  QList<qint64> liees;
  if (numCV <= 0) return liees;
  const QDateTime limite = Horloge::maintenant().addDays(-jours);
  // Only an offer the user may see takes his candidate.
  const Filtre citees = Sql::avecCondition(
      u"SELECT Num, Fonction, ReferenceAO, EtatAO FROM AO"_qs,
      Filtre(u"DateCreation > ?"_qs, {Sql::valeurDate(limite)}).et(RegleIntegration().offres()),
      u"ORDER BY Num"_qs);
  const QList<QVariantMap> offres = Sql::lignes(citees.sql(), citees.valeurs());
  for (const QVariantMap &o : offres) {
    const QVariant etat = o.value(u"EtatAO"_qs);
    if (etat.isNull() || etat.toString().contains(u"clos"_qs, Qt::CaseInsensitive)) continue;
    const QString cle = TraitementChaines::NormaliserChaine(o.value(u"ReferenceAO"_qs).toString());
    if (cle.size() <= 2) continue;
    QString sansBlancs = cle;
    sansBlancs.remove(u' ');
    if (!recherche.contains(cle) && !recherche.contains(sansBlancs)) continue;
    const qint64 numAO = o.value(u"Num"_qs).toLongLong();
    {
      // The link about to be written, between a candidate and an offer the user sees.
      const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
      if (Sql::valeur(u"SELECT COUNT(*) FROM CVAO WHERE NumCV = ? AND NumAO = ?"_qs, {numCV, numAO})
              .toLongLong() > 0)
        continue;
    }
    const QDateTime maintenant = Horloge::maintenant();
    // The candidate and the offer stay until the link is written (both read through the rule
    // above: their writers' hold names nothing).
    Sql::Transaction tx;
    const auto retenus = [&] {
      const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
      return Fiches::Candidats().retenir(numCV).ecrit() && Fiches::Offres().retenir(numAO).ecrit();
    };
    if (!retenus() ||
        Sql::inserer(u"CVAO"_qs, {{u"NumCV"_qs, numCV},
                                  {u"NumAO"_qs, numAO},
                                  {u"Categorie"_qs, u"Candidatures reçues"_qs},
                                  {u"DateLien"_qs, maintenant},
                                  {u"Utilisateur"_qs, u"Systeme"_qs}}) < 0 ||
        !tx.valider()) {
      Systeme::LogError(u"IntegrationCVparEmail-InsCVAO"_qs, 0, QString::number(numAO));
      continue;
    }
    liees << numAO;
    // The candidate screen marks the candidates linked to an offer.
    if (QWidget *cv = Ecrans::SiCharge(u"FormCV"_qs)) {
      // Numbers between blanks (" 7 12 "): 12 is not 112.
      QString affectees = cv->property("AffectationsPressenties").toString();
      const QString n = QString::number(numCV);
      if (!(u' ' + affectees + u' ').contains(u' ' + n + u' ')) {
        if (affectees.isEmpty()) affectees = u" "_qs;
        affectees += n + u' ';
        cv->setProperty("AffectationsPressenties", affectees);
      }
    }
    const QString fonction = o.value(u"Fonction"_qs).toString();
    const QString mission =
        forme == FormeMission::Normalisee ? ModTamsrow::NormaliserTexte(fonction) : fonction;
    const QString reference =
        forme == FormeMission::Normalisee ? cle : o.value(u"ReferenceAO"_qs).toString();
    const QString detail = u"Référence interne : "_qs + QString::number(numAO) + CRLF +
                           u"Ajouté aux Candidatures reçues de la mission "_qs + mission +
                           u" ("_qs + reference + u") par Systeme le"_qs +
                           Horloge::aujourdhui().toString(u"dd/MM/yyyy"_qs);
    if (!Interne::InsererEvenement(numSoc, maintenant, u"Systeme"_qs, detail))
      Systeme::LogError(u"IntegrationCVparEmail-InsEvtAO"_qs, 0, QString::number(numAO));
  }
  return liees;
}

int IntegrationCVparEmail(const Systeme::Annonce &message) {
  int marques = 0;
  BilanIntegration bilan;
  const QString tempfic = dossierTempfic();
  for (Mail m : mailsCandidatures()) {
    const QString eml = PiecesJointes::FichierEMail(m.num);
    if (!QFileInfo::exists(eml)) {
      Systeme::LogError(u"IntegrationCVparEmail-EML Introuvable"_qs, 0, QString());
      continue;  // left "CAND": tried again at the next run
    }
    const Outlook::MailLu lu = Outlook::LireMail(eml);
    if (!lu.ok) {
      Systeme::LogError(u"IntegrationCVparEmail-Chargement EML"_qs, 0, QString());
      continue;
    }
    // A mail already processed once and put back to "CAND" is only marked again.
    if (!m.contenu.contains(u"CANDIDATURE TRAITEE"_qs)) {
      for (const Outlook::PieceJointe &p : lu.pieces) {
        const QString nom = Plateforme::NettoyerNomFichier(p.nom.trimmed());
        if (!pieceCV(nom)) continue;
        const QString chemin = Plateforme::CheminDansDossier(tempfic, nom);
        if (!Outlook::EnregistrerPiece(p, chemin)) {
          Systeme::LogError(u"IntegrationCVparEmail-SavePJ"_qs, 0, chemin);
          continue;
        }
        traiterPiece(m, chemin, nom, message, bilan);
        if (QFile::exists(chemin) && !QFile::remove(chemin))
          Systeme::LogError(u"IntegrationCVparEmail-InsEvtAO"_qs, 0, chemin);
      }
    }
    if (marquer(m)) ++marques;
  }
  terminer();
  // How many CVs the run brought in, in the account of an unattended run.
  CompteRendu::Noter(bilan.texte(u"les candidatures reçues par e-mail"_qs));
  return marques;
}

int IntegrationCVparEmailAdo(const Systeme::Annonce &message) {
  int marques = 0;
  BilanIntegration bilan;
  for (Mail m : mailsCandidatures()) {
    if (!m.contenu.contains(u"CANDIDATURE TRAITEE"_qs)) {
      // The attachments of a mail read through the rule: they follow it.
      const Filtre f =
          Sql::avecCondition(u"SELECT p.Num, p.NomDocument FROM PjMails p"_qs,
                             Filtre(u"p.NumMsg = ?"_qs, {m.num}).et(piecesVues(RegleIntegration())),
                             u"ORDER BY p.Num"_qs);
      const QList<QVariantMap> pieces = Sql::lignes(f.sql(), f.valeurs());
      for (const QVariantMap &p : pieces) {
        const QString nom = Plateforme::NettoyerNomFichier(p.value(u"NomDocument"_qs).toString());
        if (!pieceCV(nom)) continue;
        const Systeme::AvisValeur<QString> piece =
            ModFicODBC::RecupPjMail(p.value(u"Num"_qs).toInt(), nom, dossierTempfic());
        Systeme::Annoncer(message, piece.avis);
        const QString chemin = piece.valeur;
        traiterPiece(m, chemin, nom, message, bilan);
      }
    }
    if (marquer(m)) ++marques;
  }
  terminer();
  // How many CVs the run brought in, in the account of an unattended run.
  CompteRendu::Noter(bilan.texte(u"les candidatures reçues par e-mail"_qs));
  return marques;
}

}  // namespace AssistImport
