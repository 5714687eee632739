// The run of a stored campaign and the phoning follow-up of the campaign window.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "campaigns/arbredestinataires.h"
#include "campaigns/formmailing.h"
#include "campaigns/reglescampagne.h"
#include "common/avis.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "events/analysetexte.h"
#include "ui/controles.h"
#include "ui/lectureseule.h"

using namespace ReglesCampagne;

namespace {

// Stored details separate their lines with this pair, while the pane's text uses bare line feeds:
// it serves to split a stored detail and to rebuild one before it is written.
const QString formMailingExecution_crlf = QStringLiteral("\r\n");

// Column `colonne` of journal event `num`, read only on a company the user may see.
Filtre formMailingExecution_evenement(const QString &colonne, qint64 num) {
  return Sql::avecCondition(
      QStringLiteral("SELECT ") + colonne + QStringLiteral(" FROM Evenements"),
      Filtre(QStringLiteral("Num = ?"), {num})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))));
}

}  // namespace

// --- start and stop -------------------------------------------------------------------------

void FormMailing::ImageStart_Click() {
  // The run writes its count on the campaign's row and the phoning reads its journal events, so
  // both need a stored campaign number.
  if (!campagneStockee()) {
    Systeme::AfficherMessage(QStringLiteral("Vous devez d'abord enregistrer la campagne"));
    return;
  }
  // One run at a time: a second start while the first goes on would send twice.
  if (enExecution()) return;
  // ImageStop_Click leaves the flag true, so it is cleared before each run.
  Arret = false;
  mailing();
}

// Only asks the run to stop. The controls are not unlocked here: that is left to finExecution,
// called on the Termine signal. No run may have been started yet, hence the test.
void FormMailing::ImageStop_Click() {
  Arret = true;
  if (m_execution) m_execution->arreter();
}

// Refusals come first, then the confirmations, then the branch on the template type: "0" is
// e-mail, "1" letters, "3" phoning. Nothing is sent or counted before the last confirmation.
void FormMailing::mailing() {
  const QString type = TypeModele->text();
  const bool emailing = type == QLatin1String("0");
  // The local mail folder and the desktop mail client only hand each mail over: a mass
  // e-mailing needs the SMTP server.
  const QString envoi = Parametres::Valeur(QStringLiteral("TypeEnvoi")).trimmed();
  if (emailing && (envoi == QLatin1String("1") || envoi == QLatin1String("0"))) {
    if (Systeme::AfficherMessage(
            QStringLiteral("Pour l'envoi en masse d'emails, vous devez modifier le mode d'envoi. "
                           "Souhaitez-vous le faire maintenant ?"),
            true) == 1)
      Ecrans::AfficherParam(9);
    // Leaves on either answer: after changing the sending mode the user has to press start again.
    return;
  }
  // Nothing in this run merges a tender into the text, so a template citing one is refused for
  // e-mail.
  if (emailing && CiteOffre(ContenuModele)) {
    Systeme::AfficherMessage(
        QStringLiteral("Vous faites référence à un appel d'offre. Veuillez "
                       "ouvrir l'appel d'offre correspondant"));
    return;
  }
  // E-mails and letters send the template's text and cannot go without it; a phoning campaign may
  // have none.
  if ((emailing || type == QLatin1String("1")) && ContenuModele.trimmed().isEmpty()) {
    Systeme::AfficherMessage(ReglesCampagne::MessageSansModele());
    return;
  }
  if (Systeme::AfficherMessage(
          Systeme::Libelle(QStringLiteral("Confirmez vous l'exécution ou la réexécution de cette "
                                          "campagne ")) +
              TypeCampagne->text() + QStringLiteral(", ") +
              Systeme::Libelle(QStringLiteral("aux")) + QLatin1Char(' ') + NbDestinataires->text() +
              QLatin1Char(' ') + Systeme::Libelle(QStringLiteral("destinataires ?")),
          true) != 1)
    return;
  // The threshold is strict and holds for every kind: 100 recipients pass without a question, 101
  // ask a second one.
  if (TraitementChaines::NombreEnTete(NbDestinataires->text()) > 100 &&
      Systeme::AfficherMessage(
          QStringLiteral("Le nombre de destinataires est supérieur à 100 et peut provoquer un "
                         "dépassement de quotas auprès de votre FAI. Confirmez-vous l'envoi ?"),
          true) != 1)
    return;
  // The e-mail run reports its end through finExecution, which refreshes the campaign list itself;
  // the two other kinds are over when their call returns, so the list is refreshed here.
  if (emailing) {
    executionEmail();
  } else if (type == QLatin1String("3")) {
    DestinataireSuivant();
    InitListeCampagnes();
  } else if (type == QLatin1String("1")) {
    executionCourrier();
    InitListeCampagnes();
  }
}

void FormMailing::executionEmail() {
  // The recipients ticked now: later ticks do not change this run.
  QList<ExecutionCampagne::Entree> entrees;
  for (int i = 0; i < m_arbre->taille(); ++i) {
    const ArbreDestinataires::Noeud &n = m_arbre->noeud(i);
    // A ticked node without an address, such as a category heading, is left out. The node's index
    // goes into the entry so that the Traite signal can point back to the line to mark.
    if (n.coche && n.texte.contains(QLatin1Char('@')))
      entrees << ExecutionCampagne::Entree{i, n.texte, n.cle};
  }
  // Starts from the program's settings and replaces only the sender, subject and text with those
  // of the window.
  ExecutionCampagne::Reglages r = ExecutionCampagne::Reglages::duProgramme();
  r.expediteur = Expediteur->text();
  r.sujet = Sujet->text();
  r.contenu = ContenuModele;
  if (m_execution) m_execution->deleteLater();
  m_execution = new ExecutionCampagne(entrees, r, envoi(), this);
  connect(m_execution, &ExecutionCampagne::Traite, this,
          [this](int noeud, ExecutionCampagne::Issue issue, int faits, int total) {
            switch (issue) {
              case ExecutionCampagne::Issue::Envoye:
                m_arbre->Marquer(noeud, false, 12632256);
                // Only a sent mail raises the count, from "12" to "13" for instance; a failed or
                // unconfirmed one just marks its node. The count goes on from the value shown, so
                // a further run adds to it.
                fixerNbRealise(QString::number(
                    qint64(TraitementChaines::NombreEnTete(NbRealise->text())) + 1));
                break;
              case ExecutionCampagne::Issue::Echec:
                m_arbre->Marquer(noeud, false, 1052927);
                break;
              case ExecutionCampagne::Issue::NonConfirme:
                m_arbre->Marquer(noeud, false, 11748084);
                break;
            }
            Progression->setMaximum(total);
            Progression->setValue(faits);
          });
  connect(m_execution, &ExecutionCampagne::Termine, this,
          [this](bool arrete, const QString &message) { finExecution(arrete, message); });
  // Qt shows a bar whose minimum and maximum are both 0 as a busy indicator, so an empty list
  // still gets a maximum of 1.
  Progression->setMaximum(qMax(1, int(entrees.size())));
  Progression->setValue(0);
  // Locked before the start: should the run end within demarrer, finExecution must find the window
  // locked and unlock it. The other order would leave it locked.
  verrouiller(true);
  m_execution->demarrer();
}

void FormMailing::finExecution(bool arrete, const QString &message) {
  verrouiller(false);
  // This runs inside a signal of that very object, so it is released later, from the event loop; a
  // direct delete would destroy the sender during its own emission.
  if (m_execution) m_execution->deleteLater();
  if (!arrete) {
    enregistrerRealise(qint64(TraitementChaines::NombreEnTete(NbRealise->text())),
                       QStringLiteral("FormMailing.mailing"));
    InitListeCampagnes();
  }
  // The message box waits for the user, so it comes last, once the window is unlocked and the
  // count stored.
  if (!message.isEmpty()) Systeme::AfficherMessage(message);
}

// Used for both ends of a run, so a control locked at the start is freed at the end. ImageStop
// stays enabled in both states. The right on Supprimer has to be tested after the loop, which has
// just enabled that button.
void FormMailing::verrouiller(bool enCours) {
  for (QWidget *w :
       std::initializer_list<QWidget *>{TreeView1, ImageMenu[0], ImageMenu[1], ImageMenu[2],
                                        ImageSave, ImageStart, Supprimer, BoutonZel3, Modele})
    w->setEnabled(!enCours);
  // A campaign's deletion removes its journal events: greyed without right 3.
  if (!enCours) Supprimer->setEnabled(Fonctionnel::Droit(3));
  m_arbre->setCochable(!enCours);
  Progression->setVisible(enCours);
  ImageStop->setEnabled(true);
}

void FormMailing::executionCourrier() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QList<ExecutionCampagne::Entree> entrees;
  for (int i = 0; i < m_arbre->taille(); ++i) {
    const ArbreDestinataires::Noeud &n = m_arbre->noeud(i);
    // Only leaves are recipients: a heading may hold a bracket in its own name, while a contact's
    // line carries its address in brackets, as TexteContact writes it.
    if (n.coche && n.enfants.empty() && n.texte.contains(QLatin1Char('(')))
      entrees << ExecutionCampagne::Entree{i, n.texte, n.cle};
  }
  const QString page = ExecutionCampagne::PageCourrier(entrees, ContenuModele);
  // Qt stacks override cursors, so this one restore matches the one set above; it comes before the
  // early returns, which would otherwise leave the wait cursor on.
  QApplication::restoreOverrideCursor();
  if (!ModImpression::EcrirePage(page)) {
    Systeme::AfficherMessage(ModImpression::kMessageFichier);
    return;
  }
  const Systeme::AvisValeur<ModImpression::Issue> impression =
      ModImpression::ImprimerPage(ModImpression::CheminPage());
  Systeme::Afficher(impression.avis);
  // The notice is shown whatever the outcome, but anything other than a finished print leaves the
  // count and the stored campaign as they were.
  if (impression.valeur != ModImpression::Issue::Imprime) return;
  // The letters printed are what the campaign has done: its count, and the state that follows
  // from it, are kept as a mail run keeps them. A reprint of the same letters counts them once.
  fixerNbRealise(QString::number(entrees.size()));
  enregistrerRealise(entrees.size(), QStringLiteral("FormMailing.courrier"));
}

void FormMailing::enregistrerRealise(qint64 nbRealise, const QString &lieu) {
  if (EnregistrerRealise(ValeurNombre(NumCampagne->text()), nbRealise)) return;
  Systeme::LogError(lieu, 0, QStringLiteral("Nombre réalisé non enregistré"));
  Systeme::AfficherMessage(
      QStringLiteral("Le nombre réalisé de la campagne n'a pas pu être enregistré."));
}

// --- the phoning follow-up -----------------------------------------------------------------

void FormMailing::montrerVoisin(bool suivant) {
  // Only the day is kept: the journal is searched from midnight, so the hour of the campaign cuts
  // no event off.
  const QDate jour = LireDateCampagne(DateCampagne->text()).date();
  // NumEvt is the cursor of the follow-up: the nearest event beyond it is loaded and becomes the
  // new cursor. At either end of the list nothing is found and the pane keeps the line it shows.
  const std::optional<EvenementJournal> e =
      Voisin(ValeurNombre(NumCampagne->text()), jour, ValeurNombre(NumEvt->text()), suivant);
  if (!e) return;
  NumSocDestinataire = e->numSoc;
  Detail->setPlainText(e->detail);
  NumEvt->setText(QString::number(e->num));
  // What the user may not write is greyed before he chooses: the outcome of another's line
  // without right 2, and the quick entry (a new event) without it.
  QList<QWidget *> boutons;
  for (BoutonZel *b : BoutonResultat) boutons << b;
  LectureSeule::Appliquer(
      nullptr,
      !PeutNoterResultat(ValeurNombre(NumCampagne->text()), jour, e->num, principale().Utilisateur),
      boutons);
  LectureSeule::Appliquer(nullptr, !Fonctionnel::Droit(2), {TexteSaisi});
  // The tree's key is the event number, then the company's: event 12 of company 345 gives " 12n
  // 345", with the space TexteSigne puts before a number that is not negative.
  m_arbre->Surligner(
      m_arbre->indexDe(TexteSigne(e->num) + QLatin1Char('n') + TexteSigne(e->numSoc)));
  // DetailInitial puts the recipient on the second line of the detail; a detail of a single line
  // gives an empty text here.
  const QString ligne = e->detail.split(formMailingExecution_crlf).value(1);
  Societe->setText(BlocSociete(e->numSoc, ligne));
  const qsizetype ouvrant = ligne.indexOf(QLatin1Char('('));
  const qsizetype fermant = ligne.indexOf(QLatin1Char(')'), ouvrant + 1);
  // "Prenom Nom, Fonction (0100000000)[12]" gives "0100000000". Without a closing bracket the rest
  // of the line is taken, without an opening one the number is empty.
  NumeroAppel = ouvrant < 0 ? QString()
                            : (fermant < 0 ? ligne.mid(ouvrant + 1)
                                           : ligne.mid(ouvrant + 1, fermant - ouvrant - 1));
  const QStringList mots =
      TraitementChaines::NormaliserChaine(ligne).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // TexteContact writes the first name before the name, hence word 0 and word 1; value() gives an
  // empty string when the line is too short.
  NomDestinataire = TraitementChaines::NomPropre(mots.value(1));
  PrenomDestinataire = TraitementChaines::NomPropre(mots.value(0));
  Modele_Click();
}

void FormMailing::DestinataireSuivant() {
  montrerVoisin(true);
}

void FormMailing::DestinatairePrecedent() {
  montrerVoisin(false);
}

void FormMailing::Suivant_Click() {
  // The quick entry is written on the company of the current recipient, which the move changes:
  // text left in the box would go to the next one.
  TexteSaisi->clear();
  DestinataireSuivant();
}

void FormMailing::Precedent_Click() {
  TexteSaisi->clear();
  DestinatairePrecedent();
}

void FormMailing::liste_NodeClick(int noeud) {
  if (noeud < 0 || noeud >= m_arbre->taille()) return;
  const QString type = TypeCampagne->text();
  const bool emailing = EstEmailing(type);
  const QString nonEnvoye = QStringLiteral("Etat : Non envoyé, non initialisé");
  if (!campagneStockee()) {
    if (emailing) {
      Detail->setPlainText(nonEnvoye);
      Systeme::AfficherMessage(nonEnvoye);
    }
    return;
  }
  // Reading stops at the "n" of the key, so " 12n 345" gives event 12.
  const qint64 evt = ValeurNombre(m_arbre->noeud(noeud).cle);
  if (type == QLatin1String("Phoning")) {
    NumEvt->setText(QString::number(evt));
    // Voisin never returns the event it starts from, so the clicked line is loaded by a step away
    // and a step back. With events 10, 11 and 12, a click on 11 goes to 10, then forward to 11;
    // the first node has nothing before it and steps the other way round.
    if (noeud == 0) {
      DestinataireSuivant();
      DestinatairePrecedent();
    } else {
      DestinatairePrecedent();
      DestinataireSuivant();
    }
    return;
  }
  if (!emailing) return;
  NumEvt->setText(QString::number(evt));
  const Filtre lu = formMailingExecution_evenement(QStringLiteral("Detail"), evt);
  const QVariant d = Sql::valeur(lu.sql(), lu.valeurs());
  // An event that is gone, or on a company the user may not see, reads as not sent.
  Detail->setPlainText(d.isValid() ? d.toString() : nonEnvoye);
  const QString texte = Detail->toPlainText();
  const qsizetype etat = texte.indexOf(QLatin1String("Etat"));
  Systeme::AfficherMessage(etat >= 0 ? texte.mid(etat) : nonEnvoye);
}

void FormMailing::BoutonResultat_Click(int index) {
  const qint64 evt = ValeurNombre(NumEvt->text());
  // An empty NumEvt reads as 0 and passes this test; the query below then decides whether such an
  // event exists.
  if (evt <= -1 || index < 0 || index >= kResultats.size()) return;
  if (const Filtre lu = formMailingExecution_evenement(QStringLiteral("Num"), evt);
      !Sql::existe(lu.sql(), lu.valeurs()))
    return;
  QString detail = Detail->toPlainText();
  // Carriage returns go first, so that a text already holding the pair does not end up with a
  // doubled one.
  detail.remove(QLatin1Char('\r'));
  detail.replace(QLatin1Char('\n'), formMailingExecution_crlf);
  detail = DetailApresResultat(detail, Horloge::maintenant(), principale().Utilisateur,
                               kResultats.at(index));
  QString refus;
  if (!EnregistrerDetail(ValeurNombre(NumCampagne->text()),
                         LireDateCampagne(DateCampagne->text()).date(), evt, detail,
                         principale().Utilisateur, &refus)) {
    Systeme::AfficherMessage(
        refus.isEmpty() ? QStringLiteral("Le résultat de l'appel n'a pas pu être enregistré.")
                        : refus);
    return;
  }
  // The pane changes only after the write succeeded, so a refused outcome is never shown as noted.
  Detail->setPlainText(detail);
}

void FormMailing::TexteSaisi_Entree() {
  const QString t = TexteSaisi->text();
  // Two characters or fewer are ignored without a message; the entry starts at three.
  if (t.size() <= 2) return;
  if (NumSocDestinataire <= 0) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner un contact"));
    return;
  }
  const Systeme::AvisValeur<qint64> r =
      SaisieRapide(NumSocDestinataire, t, Horloge::maintenant(), principale().Utilisateur);
  if (r.valeur <= 0) {
    // The text stays in the box to be corrected or tried again.
    Systeme::Afficher(r.avis);
    return;
  }
  // The date is read back from the stored event, since SaisieRapide may have taken it from the
  // text instead of the present time.
  const Filtre lu = formMailingExecution_evenement(QStringLiteral("DateEvenement"), r.valeur);
  const QVariant quand = Sql::valeur(lu.sql(), lu.valeurs());
  const QDateTime jour = Sql::lireDateHeure(quand);
  Detail->appendPlainText(jour.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QLatin1Char(' ') + t);
  TexteSaisi->clear();
  // Comes after the entry is stored, and takes the text from t because the box is already empty.
  ModProcessus::LancerProcessus(ModProcessus::SaisieRapide, NumSocDestinataire, 0, t);
  Systeme::Afficher(r.avis);
}
