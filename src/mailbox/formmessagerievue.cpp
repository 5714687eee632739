// The mailbox window's view: a row of the list clicked shows its mail (header block above the
// stored text, or above the mail's own HTML shown as outside content) or its event, the
// attachment links of the view open what they name, and "Réanalyser candidature" runs the
// CV integration of candidate mails again. The pages themselves are built in vuemessagerie.
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QThread>
#include <algorithm>
#include <functional>
#include <utility>

#include "common/avis.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "imports/candidaturesemail.h"
#include "mail/relevemail.h"
#include "mailbox/formmessagerie.h"
#include "mailbox/listemessagerie.h"
#include "mailbox/vuemessagerie.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

// The header above a mail's own HTML takes what it needs, at most this share of the view.
constexpr double formMessagerieVue_partEntete = 0.45;
constexpr int formMessagerieVue_enteteInitial = 110;

// The worker preparing a mail's view, and its stop, whichever window started it: two would
// write the same folders.
QPointer<QThread> formMessagerieVue_travail;
std::shared_ptr<std::atomic_bool> formMessagerieVue_arret;
// The window whose preparation waits for that worker to end.
QPointer<FormMessagerie> formMessagerieVue_attente;

// Calls `action` whenever the watched widget changes size.
class formMessagerieVue_Redimension : public QObject {
 public:
  formMessagerieVue_Redimension(QObject *parent, std::function<void()> action)
      : QObject(parent), m_action(std::move(action)) {}
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::Resize) m_action();
    return false;
  }

 private:
  std::function<void()> m_action;
};

}  // namespace

void FormMessagerie::ListeMails_Marqueur(const QString &marqueur) {
  const VueMessagerie::MarqueurLigne m = VueMessagerie::LireMarqueurLigne(marqueur);
  if (!m.valide) return;
  if (m_etat.DossierAffiche == 1 && m_boutonZel1->isHidden()) {
    m_boutonZel1->show();
    m_boutonZel2->show();
    Form_Resize();  // a narrow window makes them a row over the view
  }
  // The row's number belongs to the list on screen: its folder tells a mail from an event.
  if (VueMessagerie::EstDossierMails(m_etat.DossierAffiche)) {
    if (!ShocMessage(m.numero)) return;
    if (m.menu) {
      QCoreApplication::processEvents();
      m_menuMessage->popup(QCursor::pos());
    }
    return;
  }
  AfficherEvenement(m.numero);
}

bool FormMessagerie::ShocMessage(qint64 num) {
  VueMessagerie::DemandeVue d;
  if (num != m_etat.NumMessageCourant) {
    AbandonnerVue();
    m_etat.NumMessageCourant = num;
    m_mailCourant.reset();
    m_etat.EmlCharge = false;
    const VueMessagerie::LigneMail l = VueMessagerie::LireMail(num);
    if (!l.trouvee) {
      // A mail deleted meanwhile: nothing shown, and nothing kept that a second click on the
      // same row would show in its place.
      m_etat.NumMessageCourant = 0;
      m_fichiersPJ.clear();
      MasquerCourrier();
      m_vue->Vider();
      m_modeHTML->hide();
      return false;
    }
    m_etat.NumSocCourant = l.numSoc;
    m_contenuMail = l.contenu;
    m_etat.ContenuCourant = VueMessagerie::ContenuAffiche(l.contenu);
    m_etat.TexteCourant = l.contenu;
    m_etat.EmailExpediteurCourant = l.emailExpediteur;
    OffrirContact(l.emailExpediteur, l.nomExpediteur);
    OffrirSociete(l.numSoc);
    // What the base holds of the raw mail is read here; the mail itself on a worker.
    d.source = VueMessagerie::LireSource(num, l.source);
    d.entete = l.entete;
    if (!d.source.chemin.isEmpty()) m_etat.CheminFichier = d.source.chemin;
  } else if (m_mailCourant) {
    // The same mail in the other mode: it is not read again. The worker has it alone.
    d.mail = std::move(m_mailCourant);
    d.source = m_demandeCourante.source;  // to read it again, were it asked during this one
    d.entete = m_demandeCourante.entete;
    d.emlCharge = m_etat.EmlCharge;
    m_etat.EmlCharge = false;
    d.html = m_modeHTML->isChecked();
  } else if (m_vueEnCours) {
    // Still being read: read again in the mode now asked.
    d.source = m_demandeCourante.source;
    d.entete = m_demandeCourante.entete;
    d.html = m_modeHTML->isChecked();
  } else {
    return true;
  }
  d.num = num;
  d.contenu = m_contenuMail;
  d.blob = ModFicODBC::EstModeMySQL();
  if (d.blob) d.sectionBlob = VueMessagerie::SectionPiecesBlob(num, m_contenuMail);
  m_demandeCourante = d;
  m_demandeCourante.mail.reset();
  LancerVue(std::move(d));
  return true;
}

void FormMessagerie::LancerVue(VueMessagerie::DemandeVue d) {
  ++m_generationVue;
  if (!VueMessagerie::VueLongue(d) && !formMessagerieVue_travail) {
    // Nothing to read or write: shown at once (after the worker of a mail left, which
    // writes the folders this one empties).
    m_vueEnCours = false;
    m_vueEnAttente.reset();
    std::atomic_bool jamais{false};
    AppliquerVue(VueMessagerie::PreparerVue(std::move(d), jamais));
    return;
  }
  m_vueEnCours = true;
  m_fichiersPJ.clear();  // the links of the page left are no longer the mail's
  MasquerCourrier();
  m_vue->show();
  m_vue->AfficherTexte(ListeMessagerie::PageChargement());
  if (formMessagerieVue_travail) {
    // The worker still running (a mail left) stops at its next step; this one starts then.
    if (formMessagerieVue_arret) *formMessagerieVue_arret = true;
    m_vueEnAttente = std::move(d);
    formMessagerieVue_attente = this;
    return;
  }
  m_vueEnAttente.reset();
  DemarrerVue(std::move(d));
}

void FormMessagerie::DemarrerVue(VueMessagerie::DemandeVue d) {
  auto arret = std::make_shared<std::atomic_bool>(false);
  auto resultat = std::make_shared<VueMessagerie::VuePreparee>();
  QThread *travail = QThread::create([d = std::move(d), arret, resultat]() mutable {
    *resultat = VueMessagerie::PreparerVue(std::move(d), *arret);
  });
  formMessagerieVue_travail = travail;
  formMessagerieVue_arret = arret;
  // The place is freed first, then the preparation waiting for it starts.
  connect(travail, &QThread::finished, travail, [travail] {
    if (formMessagerieVue_travail == travail) {
      formMessagerieVue_travail = nullptr;
      formMessagerieVue_arret.reset();
    }
    travail->deleteLater();
    FormMessagerie *fenetre = formMessagerieVue_attente.data();
    formMessagerieVue_attente = nullptr;
    if (!fenetre || !fenetre->m_vueEnAttente) return;
    VueMessagerie::DemandeVue suivante = std::move(*fenetre->m_vueEnAttente);
    fenetre->m_vueEnAttente.reset();
    fenetre->DemarrerVue(std::move(suivante));
  });
  // The result comes back on the window's thread; a window destroyed meanwhile receives
  // nothing, and a mail left meanwhile is not shown.
  const quint64 generation = m_generationVue;
  connect(travail, &QThread::finished, this, [this, generation, resultat] {
    if (generation != m_generationVue || resultat->interrompue) return;
    m_vueEnCours = false;
    AppliquerVue(*resultat);
  });
  travail->start();
}

void FormMessagerie::AbandonnerVue() {
  ++m_generationVue;
  m_vueEnCours = false;
  m_vueEnAttente.reset();
  if (formMessagerieVue_arret) *formMessagerieVue_arret = true;
}

void FormMessagerie::AppliquerVue(const VueMessagerie::VuePreparee &v) {
  m_mailCourant = v.mail;
  m_etat.EmlCharge = v.emlCharge;
  if (v.html || v.echecHtml) m_modeHTML->setChecked(true);
  m_fichiersPJ.clear();
  for (const VueMessagerie::PieceMontree &p : std::as_const(v.section.pieces))
    if (!p.chemin.isEmpty()) m_fichiersPJ << p.chemin;
  if (v.echecHtml)
    Systeme::LogError(QStringLiteral("MessagerieShocMessage"), 0,
                      QStringLiteral("Corps HTML non déballé : ") + v.erreurHtml);
  if (!(v.html && AfficherModeHtml(v.bloc, v.courrier))) AfficherModeTexte(v.bloc);
}

void FormMessagerie::AfficherModeTexte(const QString &bloc) {
  m_modeHTML->show();
  if (m_mailCourant && m_mailCourant->AHtml()) {
    m_modeHTML->setEnabled(true);
  } else {
    m_modeHTML->setChecked(false);
    m_modeHTML->setEnabled(false);
  }
  MasquerCourrier();
  const QString page = VueMessagerie::FichierPage();
  QFile::remove(page);
  QString erreur;
  if (!Systeme::EcrireFichier(page, VueMessagerie::PageTexte(bloc, m_etat.ContenuCourant), 0,
                              &erreur))
    Systeme::LogError(QStringLiteral("MessagerieShocMessage"), 0, erreur);
  m_vue->show();
  m_vue->AfficherFichier(page);
}

bool FormMessagerie::AfficherModeHtml(const QString &bloc, const QString &courrier) {
  m_modeHTML->show();
  m_modeHTML->setEnabled(true);
  // The header is the program's own page, with its links; the mail's HTML lies below it in
  // a page that runs nothing, loads nothing from outside and reports no link.
  const QString page = VueMessagerie::FichierPage();
  QFile::remove(page);
  QString erreur;
  if (!Systeme::EcrireFichier(page, VueMessagerie::PageEntete(bloc), 0, &erreur))
    Systeme::LogError(QStringLiteral("MessagerieShocMessage"), 0, erreur);
  PageWeb *vue = VueCourrier();
  m_enteteSeul = true;
  m_blocEntete = bloc;
  m_pageCourrier = courrier;
  if (m_vue->HauteurVue() < 0) m_vue->FixerHauteurVue(formMessagerieVue_enteteInitial);
  m_vue->show();
  vue->show();
  vue->AfficherFichier(courrier, PageWeb::Contenu::Courrier);
  m_vue->AfficherFichier(page);
  return true;
}

PageWeb *FormMessagerie::vueCourrier() const {
  return m_vueCourrier;
}

PageWeb *FormMessagerie::VueCourrier() {
  if (m_vueCourrier) return m_vueCourrier;
  // Inside the view itself, under its page: it follows the view wherever the layout puts it.
  m_vueCourrier = new PageWeb(m_vue);
  m_vueCourrier->setObjectName(QStringLiteral("WebBrowserCourrier"));
  if (auto *disposition = qobject_cast<QBoxLayout *>(m_vue->layout())) {
    disposition->setSpacing(0);
    disposition->addWidget(m_vueCourrier, 1);
  }
  m_vueCourrier->hide();
  connect(m_vue, &PageWeb::Charge, this, &FormMessagerie::VueChargee);
  // The view emptied or moved to another page (a list reload, a deletion): the mail below the
  // header is hidden with it, and comes back with the header page.
  // Connected to the component, not to its engine: the preview's page is still made at its
  // first use.
  connect(m_vue, &PageWeb::AdresseChangee, this, [this](const QUrl &adresse) {
    const bool entete =
        m_enteteSeul && adresse == QUrl::fromLocalFile(VueMessagerie::FichierPage());
    if (!m_vueCourrier || m_vueCourrier->isVisibleTo(m_vue) == entete) return;
    m_vueCourrier->setVisible(entete);
    if (!entete) m_vue->FixerHauteurVue(-1);
  });
  // The layout moved or resized the view: the header's share is measured again.
  m_vue->installEventFilter(new formMessagerieVue_Redimension(m_vueCourrier, [this] {
    if (m_enteteSeul) AjusterEntete();
  }));
  return m_vueCourrier;
}

void FormMessagerie::MasquerCourrier() {
  m_enteteSeul = false;
  if (!m_vueCourrier) return;
  m_vueCourrier->hide();
  m_vueCourrier->Vider();
  m_vue->FixerHauteurVue(-1);
}

void FormMessagerie::VueChargee() {
  if (m_enteteSeul && m_vue->Adresse() == QUrl::fromLocalFile(VueMessagerie::FichierPage()))
    AjusterEntete();
}

void FormMessagerie::AjusterEntete() {
  QPointer<FormMessagerie> moi(this);
  m_vue->ExecuterScript(
      QStringLiteral("document.body ? document.body.scrollHeight : 0"), [moi](const QVariant &v) {
        if (!moi || !moi->m_enteteSeul || !moi->m_vue || !moi->m_vueCourrier ||
            !moi->m_vueCourrier->isVisibleTo(moi->m_vue))
          return;
        const int plafond = std::max(60, int(moi->m_vue->height() * formMessagerieVue_partEntete));
        const int hauteur = std::clamp(v.toInt() + 4, 40, plafond);
        moi->m_vue->FixerHauteurVue(hauteur);
      });
}

void FormMessagerie::ModeHTML_MouseUp() {
  if (m_etat.NumMessageCourant > 0) ShocMessage(m_etat.NumMessageCourant);
}

void FormMessagerie::WebBrowser1_Marqueur(const QString &marqueur) {
  if (!marqueur.startsWith(QLatin1String("pj"))) return;
  const VueMessagerie::LienPJ lien =
      VueMessagerie::ResoudreLienPJ(marqueur, m_etat.NumMessageCourant, m_fichiersPJ);
  if (!lien.accepte) {
    Systeme::LogError(QStringLiteral("MessagerieOuvrirPJ"), 0, lien.motif);
    return;
  }
  VueMessagerie::OuvrirPieceJointe(lien);
}

void FormMessagerie::ViderDossierPJ() {
  VueMessagerie::ViderDossierPJ();
}

void FormMessagerie::AfficherEvenement(qint64 num) {
  AbandonnerVue();
  const VueMessagerie::LigneEvenement e = VueMessagerie::LireEvenement(num);
  if (e.trouvee) {
    m_etat.NumEvenementCourant = num;
    m_etat.TexteCourant = e.detail;
    const QString page = VueMessagerie::FichierPage();
    QFile::remove(page);
    QString erreur;
    if (!Systeme::EcrireFichier(page, VueMessagerie::PageEvenement(e), 0, &erreur))
      Systeme::LogError(QStringLiteral("MessagerieEvenement"), 0, erreur);
    MasquerCourrier();
    // The preview stays hidden until it has something to show: an event's page is such.
    m_vue->show();
    m_vue->AfficherFichier(page);
    QCoreApplication::processEvents();
    m_etat.NumSocCourant = e.numSoc;
  } else {
    m_etat.NumSocCourant = -1;  // a deleted event names no company
  }
  OffrirSociete(m_etat.NumSocCourant);
  OffrirContact(QString(), QString());
  m_etat.NumContactCourant = -1;
  unsetCursor();
}

void FormMessagerie::MenuReanaCand_Click() {
  reanalPJ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const qint64 num = m_etat.NumMessageCourant;
  const QSqlQuery q =
      Sql::executer(QStringLiteral("UPDATE Messages SET Type = 'CAND' WHERE Num = ?"), {num});
  if (!q.isActive())
    Systeme::LogError(QStringLiteral("MenuReanaCand_Click"), 0,
                      QStringLiteral("Mail %1 non marqué en candidature").arg(num));
  if (ModFicODBC::EstModeMySQL())
    AssistImport::IntegrationCVparEmailAdo(Systeme::AnnonceParMessage());
  else
    AssistImport::IntegrationCVparEmail(Systeme::AnnonceParMessage());
  AfficherVue(m_etat.DossierCourant);
  // The mail is shown again, read afresh, so that its results show under its attachments
  // (the list just reloaded has emptied the view).
  if (num > 0) {
    m_etat.NumMessageCourant = 0;
    ListeMails_Marqueur(QString::number(num));
  }
  QApplication::restoreOverrideCursor();
  reanalPJ = false;
}
