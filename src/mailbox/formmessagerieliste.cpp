// The list of the chosen folder: built by listemessagerie.h from the base, written to
// ListeMails.html in the private temporary folder and shown in ListeMails.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "mailbox/formmessagerie.h"
#include "mailbox/listemessagerie.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

// The load lets the window's events run once (its loading text painted): a load asked
// meanwhile (the timer's refresh) runs when the current one is done.
bool formMessagerieListe_enCours = false;
int formMessagerieListe_enAttente = -1;

// Brings the settings window in front of the mailbox once the mailbox is shown: asked
// while the mailbox loads, the settings would else end up hidden behind it.
class FormMessagerieListe_Devant : public QObject {
 public:
  FormMessagerieListe_Devant(QWidget *messagerie, QWidget *parametres)
      : QObject(messagerie), m_parametres(parametres) {
    messagerie->installEventFilter(this);
  }
  static void amener(const QPointer<QWidget> &parametres) {
    QTimer::singleShot(0, parametres, [parametres] {
      if (!parametres || !parametres->isVisible()) return;
      parametres->raise();
      parametres->activateWindow();
    });
  }

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override {
    if (e->type() == QEvent::Show) {
      amener(m_parametres);
      objet->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> m_parametres;
};

QStringList formMessagerieListe_coches(const QListWidget *liste) {
  QStringList c;
  if (!liste) return c;
  for (int i = 0; i < liste->count(); ++i)
    if (liste->item(i)->checkState() == Qt::Checked)
      c << liste->item(i)->data(FormMessagerie::kRoleNomStocke).toString();
  return c;
}

}  // namespace

void FormMessagerie::ChargerListe(int dossier) {
  const ListeMessagerie::Reglages reglages = ListeMessagerie::Reglages::DuProgramme();
  // 1. Without an address no mail can be listed: the list keeps what it shows.
  if (!ListeMessagerie::AdressesRenseignees(reglages)) {
    if (Systeme::AfficherMessage(
            QStringLiteral("Pour visualiser vos emails vous devez renseigner votre adresse email "
                           "dans Tamsrow. Souhaitez-vous le faire maintenant ?"),
            true) == 1) {
      Ecrans::AfficherParam(1);
      // The settings are what the user asked for: they stay in front of the mailbox.
      if (QWidget *parametres = Ecrans::SiCharge(QStringLiteral("FormParametres"))) {
        if (isVisible())
          FormMessagerieListe_Devant::amener(parametres);
        else
          new FormMessagerieListe_Devant(this, parametres);
      }
    }
    return;
  }
  if (formMessagerieListe_enCours) {
    formMessagerieListe_enAttente = dossier;
    return;
  }
  formMessagerieListe_enCours = true;

  // 2.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_etat.CheminFichier =
      QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("ListeMails.html"));
  // 3. The view goes blank, unless the timer refreshes the list while a mail is read; the
  // commands then act on nothing (the re-analysis keeps its own number to show its mail again).
  const bool auto_ = m_etat.RafraichissementAuto;
  if (!auto_) {
    AbandonnerVue();
    m_vue->Vider();
    m_etat.NumMessageCourant = 0;
    m_etat.NumEvenementCourant = 0;
  }
  m_etat.NumSocCourant = -1;
  m_etat.NumContactCourant = -1;
  if (!auto_) {
    m_listeMails->AfficherTexte(ListeMessagerie::PageChargement());
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  // 4.
  QFile::remove(m_etat.CheminFichier);
  if (!m_boutonZel1->isHidden()) {
    m_boutonZel1->hide();
    m_boutonZel2->hide();
    Form_Resize();
  }
  // 6.
  m_etat.DossierAffiche = dossier;

  // 7, 8.
  ListeMessagerie::Demande demande;
  demande.dossier = dossier;
  demande.recherche = m_recherche->text();
  demande.choixUtilisateurs = m_etat.ChoixUtilisateurs;
  demande.coches = formMessagerieListe_coches(m_listeUtilisateurs);
  demande.vueEnLigne = m_etat.VueEnLigne;
  const ListeMessagerie::Resultat liste =
      ListeMessagerie::Construire(reglages, demande, Horloge::maintenant());

  // 9 to 11. A query that fails shows an empty folder (the error log has the reason).
  QApplication::restoreOverrideCursor();
  if (liste.ok) {
    QString erreur;
    if (!Systeme::EcrireFichier(m_etat.CheminFichier, liste.page, 0, &erreur))
      Systeme::LogError(QStringLiteral("FormMessagerie ChargerListe"), 0, erreur);
  }
  if (!liste.ok) {
    if (!auto_) m_listeMails->AfficherTexte(ListeMessagerie::PageVide());
  } else if (liste.numeros.isEmpty()) {
    m_listeMails->AfficherTexte(ListeMessagerie::PageVide());
  } else if (QFile::exists(m_etat.CheminFichier)) {
    m_listeMails->AfficherFichier(m_etat.CheminFichier);
  } else {
    m_listeMails->AfficherTexte(liste.page);  // the temporary folder refused the file
  }

  // 12, 13.
  raise();
  OffrirSociete(-1);
  OffrirContact(QString(), QString());

  formMessagerieListe_enCours = false;
  if (formMessagerieListe_enAttente >= 0) {
    const int suivant = formMessagerieListe_enAttente;
    formMessagerieListe_enAttente = -1;
    ChargerListe(suivant);
  }
}

bool FormMessagerie::UtilisateurSelectionne(const QString &texte) const {
  return ListeMessagerie::UtilisateurSelectionne(ListeMessagerie::Reglages::DuProgramme(),
                                                 formMessagerieListe_coches(m_listeUtilisateurs),
                                                 texte);
}

void FormMessagerie::Recherche_KeyUp(int touche) {
  if (touche == Qt::Key_Return || touche == Qt::Key_Enter) ChargerListe(m_etat.DossierCourant);
}
