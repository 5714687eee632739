// Section 13 "Mise à jour autres agendas": the Outlook calendar (its update box, the local
// Outlook folder, the default calendar link) and the Google calendar (the account, the sign-in
// through the browser, the calendar to keep in step, the link table). Every Google request
// runs off the window's thread (PageGoogle::services()); the page keeps working meanwhile and
// a second request is not started while one runs.
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include "common/avis.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "settings/comptespages.h"
#include "settings/formparametres.h"
#include "settings/pagegoogleregles.h"
#include "settings/pagesparametres.h"
#include "settings/reglesparametres.h"
#include "ui/controles.h"

namespace PagesComptes {

// Label25's click asks EstLiee() before calling this operation and shows a message instead when
// nothing is bound to it.
Operation<void(bool)> SynchroAgendaOutlook("ModOutlook::SynchroAgendaOutlook");

namespace {

// The refresh swaps these two texts on one link according to `consentement`, the same flag
// connecter() branches on, so the caption always tells what the click will do.
const QString kPageGoogleConnecter = QStringLiteral("Se connecter");
const QString kPageGoogleAnnuler = QStringLiteral("Annuler la connexion");

// The sign-in and the calendar requests of the page, one at a time.
class PageGoogleControleur : public QObject {
 public:
  // The frame is the QObject parent, so the controller is deleted with the page. The calendar row
  // starts shown when a calendar or a list is already held in memory.
  PageGoogleControleur(FormParametres &f, QWidget *cadre) : QObject(cadre), m_f(f) {
    const Principale &p = principale();
    agendaVisible = !p.GoogleAgenda.isEmpty() || !p.ListeAgenda.isEmpty();
    m_delai.setSingleShot(true);
    QObject::connect(&m_delai, &QTimer::timeout, this, [this] {
      // The text is set before the window is closed: the close is reported as "no code", and
      // apresAuthentification() then keeps a text that does not look like a progress message.
      etat = QStringLiteral("Google n'a pas répondu à temps : connexion abandonnée.");
      annulerConsentement();
    });
  }
  // The consent window does not outlive the page.
  ~PageGoogleControleur() override {
    // The generation goes up before the window is closed. The QPointer guard still holds during
    // this destructor, so only the generation test keeps the consent's callback from going on to
    // apresAuthentification() on a dying page.
    ++m_generation;
    annulerConsentement();
  }

  // Raised by debut() and lowered by fin(), so it covers the whole sign-in, consent and code
  // exchange included. connecter() and choisir() start nothing while it is set.
  bool occupe = false;            // a request or the consent runs
  // Set only inside a sign-in already marked by `occupe`; it turns the link into the cancel of
  // that sign-in.
  bool consentement = false;      // the consent window waits for the browser
  // Only compteModifie() changes it, so the link appears once the user has edited the account into
  // something shaped like an address.
  bool connexionVisible = false;  // "Se connecter" shown
  bool agendaVisible = false;     // the calendar in use and its list button shown
  QString etat;                   // what the page says of the sign-in

  // GoogleAccount_Change.
  void compteModifie(const QString &texte) {
    // An address only brings the link back; the token is compared with the account later, in
    // connecter(). As soon as the text loses its "@" or the "." after it, the calendar, the token
    // and the lists go at once.
    if (PageGoogle::AdresseGoogle(texte)) {
      connexionVisible = true;
      return;
    }
    connexionVisible = false;
    agendaVisible = false;
    m_f.page().listeAgendaVisible = false;
    // An answer still coming belongs to the account forgotten: it is dropped.
    ++m_generation;
    // The generation has already moved, so the callback fired by this close lowers its flag and
    // stops there.
    annulerConsentement();
    // The dropped answer will never reach fin(). Without this call `occupe` would stay set and
    // both connecter() and choisir() would refuse to work.
    if (occupe) fin(QString());
    PageGoogle::OublierCompte();
  }

  // Label11_Click: "Se connecter", or the cancel of the consent in progress.
  void connecter() {
    // The cancel does not lower `occupe` itself: closing the window reports "no code", which leads
    // through apresAuthentification() to fin(). The text is set first because that path keeps it.
    if (consentement) {
      etat = QStringLiteral("Connexion abandonnée.");
      annulerConsentement();
      return;
    }
    const PageGoogle::Services &s = PageGoogle::services();
    if (occupe || !s.verifierAuth) return;
    // The client typed on this page serves the sign-in at once, as the account does.
    for (const char *cle : {"GoogleClientId", "GoogleClientSecret"})
      Parametres::FixerValeur(QString::fromLatin1(cle),
                              m_f.page().valeur(QString::fromLatin1(cle)).trimmed());
    // Asked after the two typed values went into the settings, so a client entered a moment ago
    // counts here.
    if (!s.clientDefini()) {
      Systeme::AfficherMessage(s.messageSansClient());
      etat = QStringLiteral("ID client et code secret Google non renseignés.");
      m_f.Rafraichir();
      return;
    }
    const QString compte = m_f.page().valeur(QStringLiteral("GoogleAccount")).trimmed();
    // A token belongs to one account. When the typed account differs from the one last signed in,
    // the old token is dropped before the test, so that it cannot pass for the new account.
    if (principale().GoogleUsername != compte && s.effacerJeton) s.effacerJeton();
    debut(QStringLiteral("Connexion à Google en cours..."));
    // The content of the answer is not used: the outcome is read through the two authentication
    // services. The captured generation tells whether the account was forgotten while the request
    // ran.
    s.verifierAuth(this, [this, compte, g = m_generation](const PageGoogle::ReponseListe &) {
      if (g != m_generation) return;
      const PageGoogle::Services &sv = PageGoogle::services();
      // The browser is needed only for an authentication error with a consent service bound; every
      // other outcome goes straight to the final step.
      if (sv.erreurAuthentification && sv.erreurAuthentification() && sv.consentement)
        demanderConsentement(compte);
      else
        apresAuthentification();
    });
  }

  // ChargerListeAgendas.
  void chargerListe() {
    const PageGoogle::Services &s = PageGoogle::services();
    // `occupe` is not tested here: choisir() calls this after its own fin(), when the page is free
    // again.
    if (!s.listeAgendas) return;
    debut(QStringLiteral("Lecture des agendas Google..."));
    s.listeAgendas(this, [this, g = m_generation](const PageGoogle::ReponseListe &r) {
      if (g != m_generation) return;
      PageGoogle::AppliquerListe(r);
      agendaVisible = true;
      fin(QString());
    });
  }

  // ListeAgenda_Click: the calendar is checked on Google before it is taken.
  void choisir(int k) {
    const PageGoogle::Services &s = PageGoogle::services();
    // A row of -1 means that the clicked item is not in the list.
    if (occupe || k < 0 || !s.listeAgendas) return;
    // The id is read before the request, so the answer is compared with the calendar that was
    // clicked even if the lists change meanwhile.
    const QString id = principale().ListeAgendasIds.value(k);
    debut(QStringLiteral("Vérification de l'agenda..."));
    s.listeAgendas(this, [this, k, id, g = m_generation](const PageGoogle::ReponseListe &r) {
      if (g != m_generation) return;
      // The three-state result (1, 0 or -1) is handed to ChoisirAgenda() by a lambda that ignores
      // its argument, the question having been settled by this answer.
      const int present = PageGoogle::AgendaDansReponse(r, id);
      // The request is closed before the message and before a possible chargerListe(), which
      // raises `occupe` again; a later fin() would clear the flag of a request still running.
      fin(QString());
      const Systeme::AvisValeur<ReglesParametres::ChoixAgenda> c = ReglesParametres::ChoisirAgenda(
          m_f.page(), k, [present](const QString &) { return present; });
      Systeme::Afficher(c.avis);
      m_f.Rafraichir();
      if (c.valeur == ReglesParametres::ChoixAgenda::Disparu) chargerListe();
    });
  }

 private:
  void debut(const QString &texte) {
    // Each start needs one fin(), reached by the callback or, when the answer is dropped, by
    // compteModifie().
    occupe = true;
    etat = texte;
    m_f.Rafraichir();
  }
  void fin(const QString &texte) {
    occupe = false;
    consentement = false;
    etat = texte;
    m_f.Rafraichir();
  }

  void demanderConsentement(const QString &compte) {
    // From here the account counts as the signed-in one, so another "Se connecter" with the same
    // text keeps its token.
    principale().GoogleUsername = compte;
    consentement = true;
    etat = QStringLiteral("Autorisez l'accès à votre agenda dans le navigateur...");
    // Refreshed before the window opens, so that the link already offers the cancel.
    m_f.Rafraichir();
    // Shared by the copies of the callback, it lets the consent report its end once only, even if
    // the closing function is called after that end.
    auto termine = std::make_shared<bool>(false);
    m_annuler = PageGoogle::services().consentement(
        compte,
        [this, termine, g = m_generation, garde = QPointer<PageGoogleControleur>(this)](bool code) {
          // The guard comes before any use of a member, since the browser may answer after the
          // controller is gone.
          if (!garde || *termine) return;
          *termine = true;
          // Stopped as soon as an end is known; otherwise the timer would announce a time-out over
          // a finished sign-in.
          m_delai.stop();
          consentement = false;
          if (g != m_generation) return;
          // A refusal or a cancel takes the common final step too, which settles the calendar
          // shown and lowers `occupe`.
          if (!code) {
            apresAuthentification();
            return;
          }
          etat = QStringLiteral("Connexion à Google en cours...");
          m_f.Rafraichir();
          // The result passed back is ignored: apresAuthentification() asks authentificationOk()
          // itself.
          PageGoogle::services().echangerCode(this, [this, g = m_generation](bool) {
            if (g == m_generation) apresAuthentification();
          });
        });
    m_delai.start(PageGoogle::DelaiConsentementMs());
  }

  // Closes the consent window (its end is then told to the waiting step).
  void annulerConsentement() {
    // The function is taken out of the member before it runs, because closing the window can call
    // back into this object; a nested or second call then finds nothing to close.
    std::function<void()> a = std::move(m_annuler);
    m_annuler = nullptr;
    if (a) a();
  }

  // Steps 4 and 5 of "Se connecter".
  void apresAuthentification() {
    const PageGoogle::Services &s = PageGoogle::services();
    if (s.authentificationOk && s.authentificationOk() && s.listeAgendas) {
      s.listeAgendas(this, [this, g = m_generation](const PageGoogle::ReponseListe &r) {
        if (g != m_generation) return;
        PageGoogle::AppliquerListe(r);
        agendaVisible = true;
        fin(QString());
      });
      return;
    }
    // Without a sign-in the lists in memory are used as they stand: their first calendar is taken,
    // or an empty one when there is none.
    PageGoogle::ChoisirPremier();
    agendaVisible = true;
    // What the consent's end (cancel, time-out) said stays shown.
    const QString dit = etat.startsWith(QStringLiteral("Connexion à Google")) ||
                                etat.startsWith(QStringLiteral("Autorisez"))
                            ? QStringLiteral("La connexion à Google n'a pas abouti.")
                            : etat;
    // For example "Connexion à Google en cours..." is replaced by the failure text, while
    // "Connexion abandonnée." matches neither prefix and stays.
    fin(dit);
  }

  FormParametres &m_f;
  QTimer m_delai;
  // Captured by each request and compared on its answer. It goes up when the account is forgotten
  // and when the page is destroyed, which makes the answers still pending void.
  int m_generation = 0;
  std::function<void()> m_annuler;
};

}  // namespace

void PageAgendas(FormParametres &f, QWidget *cadre) {
  PagesParametres::Disposition a(f, cadre);
  auto *controleur = new PageGoogleControleur(f, cadre);

  // --- Outlook ---
  a.groupe(QStringLiteral("Messagerie locale"));
  a.coche(QStringLiteral("MAJOutlook"));
  auto *dossier = new QWidget(cadre);
  auto *hd = new QHBoxLayout(dossier);
  hd->setContentsMargins(0, 0, 0, 0);
  auto *chemin = new QLineEdit(dossier);
  f.Lier(QStringLiteral("DossierOutlook"), chemin);
  auto *parcourir = new QToolButton(dossier);
  parcourir->setObjectName(QStringLiteral("ParcourirOutlook13"));
  parcourir->setText(QStringLiteral("..."));
  hd->addWidget(chemin, 1);
  hd->addWidget(parcourir);
  a.ajouterLigne(QStringLiteral("Dossier Outlook local"), dossier);
  // The folder chooser may be unset and may return nothing; in both cases the field keeps its
  // text.
  QObject::connect(parcourir, &QToolButton::clicked, &f, [&f] {
    const QString d = choixDossier()
                          ? choixDossier()(f.page().valeur(QStringLiteral("DossierOutlook")))
                          : QString();
    if (!d.isEmpty()) f.Changer(QStringLiteral("DossierOutlook"), d);
  });
  // What stands in for the Outlook calendar here, said plainly.
  a.note(QStringLiteral(
      "Le calendrier Outlook est ici le sous-dossier « Calendrier » du dossier Outlook local : "
      "les évènements du mois à venir y sont écrits en fichiers .ics (lisibles par Thunderbird, "
      "Evolution…) et les rendez-vous qui y sont déposés reviennent dans l'agenda."));
  a.ajouter(
      Lien(QStringLiteral("Choisir un calendrier Outlook par défaut"), cadre, "Label25", [&f] {
        if (!SynchroAgendaOutlook.EstLiee()) {
          Systeme::AfficherMessage(QStringLiteral(
              "La synchronisation avec le calendrier Outlook n'est pas disponible sur ce poste."));
          return;
        }
        // The folder typed on the page is the one synchronised now; the settings record keeps its
        // own until "Appliquer les changements".
        const QString cle = QStringLiteral("DossierOutlook");
        const QString saisi = f.page().valeur(cle).trimmed();
        const QString enregistre = Parametres::Valeur(cle);
        // An empty field does not count as another folder: the recorded one is then synchronised
        // and nothing has to be put back.
        const bool autre = !saisi.isEmpty() && saisi != enregistre;
        if (autre) Parametres::FixerValeur(cle, saisi);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SynchroAgendaOutlook(true);
        QApplication::restoreOverrideCursor();
        if (autre) Parametres::FixerValeur(cle, enregistre);
      }));

  // --- Google ---
  a.groupe(QStringLiteral("Google Agenda"));
  a.ajouter(PagesParametres::Etiquette(
      QStringLiteral("Synchroniser les évènements avec Google Calendar"), cadre, "Label5_76"));
  QCheckBox *utiliser = a.coche(QStringLiteral("UseGoogleAccount"));
  auto *ligneCompte = new QWidget(cadre);
  auto *hc = new QHBoxLayout(ligneCompte);
  hc->setContentsMargins(0, 0, 0, 0);
  auto *compte = new QLineEdit(ligneCompte);
  f.Lier(QStringLiteral("GoogleAccount"), compte);
  QLabel *connexion =
      Lien(kPageGoogleConnecter, ligneCompte, "Label11", [controleur] { controleur->connecter(); });
  connexion->setMinimumWidth(130);
  hc->addWidget(compte, 1);
  hc->addWidget(connexion);
  a.ajouterLigne(QStringLiteral("Compte Google"), ligneCompte);
  // A null caption makes texte() take the catalogue's label; the last argument masks what is
  // typed.
  a.texte(QStringLiteral("GooglePass"), QString(), true);
  // The client the installation registered with Google (README, "Google Agenda").
  a.texte(QStringLiteral("GoogleClientId"));
  a.texte(QStringLiteral("GoogleClientSecret"), QString(), true);
  a.note(
      QStringLiteral("L'ID client et le code secret sont ceux de votre installation, créés "
                     "dans la console Google Cloud (API Google Calendar, identifiant OAuth de "
                     "type « application de bureau »)."));

  auto *choisi = new QWidget(cadre);
  auto *h = new QHBoxLayout(choisi);
  h->setContentsMargins(0, 0, 0, 0);
  auto *agenda = new QLineEdit(choisi);
  agenda->setObjectName(QStringLiteral("GoogleAgenda"));
  agenda->setReadOnly(true);
  auto *bascule = new QToolButton(choisi);
  bascule->setObjectName(QStringLiteral("Image15"));
  bascule->setArrowType(Qt::DownArrow);
  bascule->setFixedSize(22, 20);
  h->addWidget(agenda, 1);
  h->addWidget(bascule);
  a.ajouterLigne(QStringLiteral("Agenda à consulter"), choisi);
  // Its caption comes and goes with it.
  QWidget *legende = nullptr;
  // ajouterLigne() does not return the caption it makes, so it is looked up in the form layout,
  // which works only once the row is in place. The pointer may stay null, hence the tests before
  // each use.
  if (auto *form = qobject_cast<QFormLayout *>(choisi->parentWidget()->layout()))
    legende = form->labelForField(choisi);
  if (legende) legende->setObjectName(QStringLiteral("Label5_81"));
  auto *liste = new QListWidget(cadre);
  liste->setObjectName(QStringLiteral("ListeAgenda"));
  liste->setFixedHeight(110);
  a.ajouter(liste);
  QLabel *etat = PagesParametres::Etiquette(QString(), cadre, "EtatGoogle");
  etat->setStyleSheet(QStringLiteral("color: #808080; font-style: italic;"));
  a.ajouter(etat);
  a.fin();

  // textEdited fires for the user's typing only, so filling the field from the program never
  // forgets the account.
  QObject::connect(compte, &QLineEdit::textEdited, controleur, [&f, controleur](const QString &t) {
    controleur->compteModifie(t);
    f.Rafraichir();
  });
  QObject::connect(utiliser, &QCheckBox::clicked, controleur, [](bool coche) {
    if (coche) Systeme::Afficher(PageGoogle::CreerSyncGCal());
  });
  QObject::connect(bascule, &QToolButton::clicked, &f, [&f] {
    ReglesParametres::BasculerListeAgenda(f.page());
    f.Rafraichir();
  });
  QObject::connect(
      liste, &QListWidget::itemClicked, controleur,
      [controleur, liste](QListWidgetItem *item) { controleur->choisir(liste->row(item)); });
  // The one place where the controller's state reaches the widgets: the other methods change
  // fields and then call Rafraichir().
  f.AjouterRafraichissement([&f, controleur, connexion, choisi, legende, agenda, liste, etat] {
    const Principale &pr = principale();
    connexion->setVisible(controleur->connexionVisible || controleur->consentement);
    connexion->setText(controleur->consentement ? kPageGoogleAnnuler : kPageGoogleConnecter);
    agenda->setText(pr.GoogleAgenda);
    choisi->setVisible(controleur->agendaVisible);
    if (legende) legende->setVisible(controleur->agendaVisible);
    QStringList actuels;
    for (int i = 0; i < liste->count(); ++i) actuels << liste->item(i)->text();
    // The list is rebuilt only when its names differ, so an ordinary refresh keeps the selection
    // and the scroll position.
    if (actuels != pr.ListeAgenda) {
      liste->clear();
      liste->addItems(pr.ListeAgenda);
    }
    liste->setVisible(f.page().listeAgendaVisible && controleur->agendaVisible);
    liste->setEnabled(!controleur->occupe);
    etat->setText(controleur->etat);
  });
}

}  // namespace PagesComptes
