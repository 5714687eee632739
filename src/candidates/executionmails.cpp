/*
 * Walks an Outlook folder and imports the attachments of mails that look like applications.
 * demarrer checks access and fixes the positions to treat; mailSuivant queues one mail's
 * attachments, pieceSuivante saves one and has a worker read it, and analyser passes the text to
 * the engine and records events and offer links. Queued calls join the steps, so window events run
 * between them and the stack does not grow with the number of mails. The stop flag is the caller's
 * and is polled between steps.
 */
#include "candidates/executionmails.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <memory>

#include "candidates/executionimport.h"
#include "common/avis.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "imports/assistimport.h"
#include "imports/candidaturesemail.h"
#include "mailfolder/dossieroutlook.h"

namespace AssistantImport {

namespace {

const QString CRLFExecMails = u"\r\n"_qs;

// The same date serves as event date and creation date. True means the insertion gave a row number
// above zero.
bool evenementExecMails(qint64 numSoc, const QVariant &date, const QString &utilisateur,
                        const QString &detail) {
  return Fiches::Evenements()
             .inserer({{u"NumSoc"_qs, numSoc},
                       {u"DateEvenement"_qs, date},
                       {u"DateCreationEvt"_qs, date},
                       {u"Utilisateur"_qs, utilisateur},
                       {u"Detail"_qs, detail}})
             .num > 0;
}

}  // namespace

QDate DateDebutMails(const QString &texte) {
  // An empty text means no lower limit in practice, while a text that is not a valid date falls
  // back to yesterday, which keeps a typing mistake from starting a run over the whole folder.
  if (texte.trimmed().isEmpty()) return QDate(1900, 1, 1);
  const QDate d = QDate::fromString(texte.trimmed(), u"dd/MM/yyyy"_qs);
  if (!TraitementChaines::EstDate(texte) || !d.isValid()) return Horloge::aujourdhui().addDays(-1);
  return d;
}

// Returns indexes into `mails`, from the highest down to 0. The early stop suits a list that runs
// roughly from newest to oldest, and the result is then oldest first. With a start on the 10th and
// mails of the 12th, 9th, 11th and 8th, the walk starts at index 2 and gives 2, 0, or 2, 1, 0 when
// everything is scanned.
QList<int> PositionsMails(const QList<Outlook::EnTeteMail> &mails, const QDate &debut,
                          bool toutScanner) {
  const QDateTime maintenant = Horloge::maintenant();
  int depart = -1, anciens = 0;
  for (int i = 0; i < mails.size(); ++i) {
    const QDateTime recu = mails.at(i).recu;
    if (!recu.isValid()) continue;
    if (recu > maintenant) continue;
    const QDate jour = recu.date();
    if (jour >= debut) {
      depart = i;
      anciens = 0;
    } else if (jour < debut.addDays(-10) && ++anciens >= 26) {
      break;
    }
  }
  QList<int> positions;
  // With no mail in range `depart` is still -1 and the list stays empty. Mails without a valid
  // date are skipped when looking for the start but kept here.
  for (int i = depart; i >= 0; --i) {
    const QDateTime recu = mails.at(i).recu;
    if (recu.isValid() && recu.date() < debut && !toutScanner) continue;
    positions << i;
  }
  return positions;
}

bool EstCandidatureMail(const Outlook::MailLu &mail, bool queDesCV) {
  if (queDesCV) return true;
  // Only the first attachment's name is looked at. Names and subject are compared in upper case,
  // but the body must hold "CV" in capitals.
  const QString premiere = mail.pieces.isEmpty() ? QString() : mail.pieces.first().nom.toUpper();
  if (premiere.contains(u"CV"_qs) || premiere.contains(u"LETTRE"_qs) || premiere.contains(u"LM"_qs))
    return true;
  if (mail.corps.contains(u"CV"_qs)) return true;
  const QString sujet = mail.sujet.toUpper();
  return sujet.contains(u"CANDIDAT"_qs) || sujet.contains(u"CV"_qs);
}

bool PieceLisible(const QString &nom) {
  // Four characters hold ".DOC" with its dot but "DOCX" without it, which is why that one entry
  // has no dot.
  const QString fin = nom.right(4).toUpper();
  for (const char16_t *e : {u".DOC", u".RTF", u".ODT", u"DOCX", u".SXW", u".PDF"})
    if (fin == QStringView(e)) return true;
  return false;
}

ExecutionMails::ExecutionMails(const ReglagesMails &reglages, QObject *parent)
    : QObject(parent), m_reglages(reglages) {}

void ExecutionMails::demarrer(const bool *arret) {
  // Only the pointer is kept, so the flag must outlive the run; null means the run cannot be
  // stopped.
  m_arret = arret;
  m_enCours = true;
  m_debut = DateDebutMails(m_reglages.dateDebut);
  Systeme::LogDebug(u"AssistImport"_qs, u"date debut intégration cv outlook "_qs,
                    m_debut.toString(u"dd/MM/yyyy"_qs));
  if (!Outlook::Disponible()) {
    emit message(
        u"Tamsrow ne parvient pas à ouvrir le sélecteur de dossiers d'Outlook. Veuillez fermer "
        "Outlook et cliquer à nouveau"_qs);
    m_allerEnFin = false;
    return finir(false);
  }
  const QString dossier =
      m_reglages.dossier.isEmpty() ? Outlook::DossierReception() : m_reglages.dossier;
  const QFileInfo info(dossier);
  if (!info.isDir() || !info.isReadable()) {
    emit message(u"Impossible d'accéder à la messagerie locale"_qs);
    m_allerEnFin = false;
    return finir(false);
  }
  m_mails = Outlook::MailsDossier(dossier);
  // The positions index m_mails, so that list must not change until the run ends.
  m_positions = PositionsMails(m_mails, m_debut, m_reglages.toutScanner);
  m_rang = 0;
  mailSuivant();
}

void ExecutionMails::mailSuivant() {
  if (m_arret && *m_arret) return finir(true);
  if (m_rang >= m_positions.size()) return finir(false);
  // Advanced here, so the title below counts from 1: the first of 12 mails shows 1/12.
  const int position = m_positions.at(m_rang++);
  emit titre(u"Intégration %1/%2"_qs.arg(m_rang).arg(m_positions.size()));
  const Outlook::MailLu mail = Outlook::LireMail(m_mails.at(position).chemin);
  m_pieces.clear();
  m_contenus.clear();
  // An unreadable mail is logged and leaves both queues empty, so the next step goes straight on
  // to the following mail.
  if (!mail.ok) {
    Systeme::LogError(u"AssistImport"_qs, 0, u"Mail illisible : "_qs + mail.chemin);
  } else if (!mail.pieces.isEmpty() && EstCandidatureMail(mail, m_reglages.queDesCV)) {
    const QString texteMail = u"Sujet : "_qs + mail.sujet + CRLFExecMails + mail.corps;
    for (const Outlook::PieceJointe &pj : mail.pieces) {
      Piece p;
      p.nom = Plateforme::NettoyerNomFichier(pj.nom);
      p.chemin = Plateforme::CheminDansDossier(Plateforme::DossierTemp(), p.nom);
      p.texteMail = texteMail;
      p.jour = mail.recu.isValid() ? mail.recu.date() : Horloge::aujourdhui();
      // The two lists grow together and are taken from together in pieceSuivante; an entry added
      // to one alone would pair a name with another file's content.
      m_pieces << p;
      m_contenus << pj;
    }
  }
  QMetaObject::invokeMethod(this, &ExecutionMails::pieceSuivante, Qt::QueuedConnection);
}

void ExecutionMails::pieceSuivante() {
  if (m_pieces.isEmpty()) {
    QMetaObject::invokeMethod(this, &ExecutionMails::mailSuivant, Qt::QueuedConnection);
    return;
  }
  const Piece p = m_pieces.takeFirst();
  const Outlook::PieceJointe contenu = m_contenus.takeFirst();
  emit libelle(p.nom);
  // Other types are passed over before anything is written to disk or shown as a result line.
  if (!PieceLisible(p.nom)) {
    if (m_arret && *m_arret) return finir(true);
    QMetaObject::invokeMethod(this, &ExecutionMails::pieceSuivante, Qt::QueuedConnection);
    return;
  }
  emit fichierCourant(p.chemin);
  if (!Outlook::EnregistrerPiece(contenu, p.chemin))
    Systeme::LogError(u"AssistImport"_qs, 0, u"Pièce non enregistrée : "_qs + p.chemin);
  // A provisional line, which analyser replaces with the final one whatever the outcome, so each
  // addition has one replacement.
  emit ligneAjoutee(Cadrer(p.nom, 30) + u"Analyse en cours"_qs);
  auto texte = std::make_shared<QString>();
  QThread *lecteur =
      QThread::create([chemin = p.chemin, texte] { *texte = ModLectureFic::LireDocument(chemin); });
  connect(lecteur, &QThread::finished, this, [this, p, texte] { analyser(p, *texte); });
  connect(lecteur, &QThread::finished, lecteur, &QObject::deleteLater);
  lecteur->start();
}

void ExecutionMails::analyser(const Piece &p, const QString &texte) {
  QString statut = u"Ni CV ni lettre"_qs;
  QString nom, prenom;
  const QString cle = TraitementChaines::NormaliserChaine(p.texteMail);
  // An empty text is not analysed unless the folder is declared to hold only CVs; the line then
  // keeps the initial status and the file is not set aside.
  const bool lisible = !texte.isEmpty() || m_reglages.queDesCV;
  if (lisible && !ModTamsrow::EstCV(texte, p.chemin) && !m_reglages.queDesCV &&
      !ModTamsrow::EstLettreMotivation(texte, p.chemin)) {
    Systeme::Journaliser(u"Ignoré : "_qs + p.chemin + u" : Ni CV ni lettre"_qs);
    // Set aside beside the others, never over one of the same name.
    QString erreur;
    if (!Plateforme::MettreDeCote(p.chemin, AssistImport::DossierIllisibles(), u"(NCV)"_qs + p.nom,
                                  nullptr, &erreur))
      Systeme::LogError(u"ExecutionMails"_qs, 0, u"Mise de côté impossible : "_qs + erreur);
  } else if (lisible) {
    AssistImport::Contexte ctx;
    ctx.FichierCourant = p.chemin;
    ctx.SourceChoisie = 1;
    ctx.Libelle = [this](const QString &t) { emit libelle(t); };
    ctx.Message = Systeme::AnnonceParMessage();
    const AssistImport::Resultat r = AssistImport::AnalyseCV(texte, false, ctx);
    statut = StatutAffiche(r);
    nom = r.Fiche.valeur(u"Nom"_qs);
    prenom = r.Fiche.valeur(u"Prenom"_qs);
    if (r.CVCree) m_cvCree = true;
    // The candidate the engine created or matched, never the "-1" a cover letter leaves.
    const qint64 numCV = r.NumCandidat, numSoc = r.NumSocCandidat;
    const QVariant jour = Sql::valeurDate(p.jour.startOfDay());
    const bool spontanee = cle.contains(u"SPONTANEE"_qs);
    // The prefix is tested because StatutAffiche may add refused values after the engine's status,
    // as in "Créé, date de naissance refusée".
    if (numCV > 0 && statut.startsWith(u"Créé"_qs)) {
      evenementExecMails(numSoc, jour, u"Reprise"_qs, p.texteMail);
      if (!r.TexteReferences.isEmpty())
        evenementExecMails(numSoc, jour, u"Reprise"_qs, r.TexteReferences);
      Fiches::Candidats().modifierTous(
          {{u"StatutCV"_qs, AssistImport::ClasserCandidatureEmail(p.texteMail)},
           {u"OrigineCV"_qs, u"e-mail "_qs + ModTamsrow::DetecterSourceCV(p.texteMail)}},
          Filtre(u"NumSoc = ?"_qs, {numSoc}));
      // An unsolicited application is not linked to offers, even when its text cites one.
      if (!spontanee)
        AssistImport::LierOffresCitees(numCV, numSoc, cle, 120, AssistImport::FormeMission::Telle);
    } else if (numCV > 0 && !spontanee) {
      const auto liees = AssistImport::LierOffresCitees(numCV, numSoc, cle, 120,
                                                        AssistImport::FormeMission::Telle);
      // For a candidate not created by this import, the mail is recorded once for each offer
      // linked: two offers give two events, none gives no event.
      for (qsizetype i = 0; i < liees.size(); ++i)
        evenementExecMails(numSoc, jour, u"Reprise"_qs, p.texteMail);
    }
  }
  emit ligneRemplacee(LigneResultat(p.chemin, nom, prenom, statut, false));
  // Polled after the result line is final, so a stop never leaves "Analyse en cours" on display.
  if (m_arret && *m_arret) return finir(true);
  QMetaObject::invokeMethod(this, &ExecutionMails::pieceSuivante, Qt::QueuedConnection);
}

void ExecutionMails::finir(bool arret) {
  m_enCours = false;
  emit termine(arret);
}

}  // namespace AssistantImport
