#include "common/message.h"

#include <QApplication>
#include <QThread>

#include "common/attentemessage.h"
#include "common/editions.h"
#include "common/journal.h"
#include "common/principale.h"

namespace {

struct EtatMessage {
  int reponse = 0;
  Systeme::Repondeur repondeur;
};

EtatMessage &etat() {
  static EtatMessage e;
  return e;
}

int g_attente = 0;
int g_devant = 0;  // UtilisateurDevant alive

// One box waiting for its answer while it lives (the test answerer stands in for the box).
struct Attente {
  Attente() { ++g_attente; }
  ~Attente() { --g_attente; }
  Attente(const Attente &) = delete;
  Attente &operator=(const Attente &) = delete;
};

int normaliser(int reponse) {
  return reponse == 1 ? 1 : 2;
}

// Someone looks at the screen: the main window is shown, or an interactive copy is starting.
bool quelquUnRegarde() {
  return principale().Visible || principale().AvantFenetre || g_devant > 0;
}

// A box nobody can see is written to the error log instead.
void consigner(const QString &texte, bool bouton2) {
  const QString description =
      bouton2 ? QStringLiteral("%1 [question sans fenêtre : Annuler]").arg(texte) : texte;
  Systeme::LogError(QStringLiteral("AfficherMessage"), 0, description);
}

// Windows exist only in a widget application, on its own thread, before it closes down.
bool fenetresPossibles() {
  auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
  return app && !QCoreApplication::closingDown() && QThread::currentThread() == app->thread();
}

}  // namespace

namespace Systeme {

UtilisateurDevant::UtilisateurDevant() {
  ++g_devant;
}
UtilisateurDevant::~UtilisateurDevant() {
  --g_devant;
}

int MessagesEnAttente() {
  return g_attente;
}

int ReponseNeutre(bool bouton2) {
  return bouton2 ? 2 : 1;
}

int ReponseMessage() {
  return etat().reponse;
}
void DefinirReponseMessage(int reponse) {
  etat().reponse = reponse;
}

Operation<int(const QString &, bool)> AfficheurMessage("Systeme::AfficheurMessage");

bool AfficheurDefini() {
  return AfficheurMessage.EstLiee();
}

void DefinirRepondeur(Repondeur repondeur) {
  etat().repondeur = std::move(repondeur);
}
bool RepondeurDefini() {
  return bool(etat().repondeur);
}

int AfficherMessage(const QString &texte, bool bouton2) {
  const QString libelle = Libelle(texte);
  EtatMessage &e = etat();
  const Attente attente;
  if (e.repondeur) {
    // Copy: the answerer may replace itself while it runs.
    const Repondeur repondeur = e.repondeur;
    e.reponse = normaliser(repondeur(libelle, bouton2));
    return e.reponse;
  }
  if (!AfficheurMessage || !quelquUnRegarde() || !fenetresPossibles()) {
    consigner(libelle, bouton2);
    return ReponseNeutre(bouton2);
  }
  // Without the main window, the log keeps what the box said.
  if (g_devant > 0 && !principale().Visible) consigner(libelle, bouton2);
  // An answer left over from an earlier box must never confirm this one.
  e.reponse = 0;
  const int r = AfficheurMessage(libelle, bouton2);
  // A nested box answered by the same click leaves its answer in ReponseMessage.
  e.reponse = normaliser(r == 1 || r == 2 ? r : e.reponse);
  return e.reponse;
}

const QString kQuestionEnregistrer = QStringLiteral("Enregistrer les modifications ?");

Operation<int(const QString &)> AfficheurChoix("Systeme::AfficheurChoix");

ChoixFermeture DemanderEnregistrement() {
  return DemanderEnregistrement(kQuestionEnregistrer);
}

ChoixFermeture DemanderEnregistrement(const QString &texte) {
  const QString libelle = Libelle(texte);
  EtatMessage &e = etat();
  const Attente attente;
  int r = 3;
  if (e.repondeur) {
    const Repondeur repondeur = e.repondeur;
    r = repondeur(libelle, true);
  } else if (AfficheurChoix && quelquUnRegarde() && fenetresPossibles()) {
    r = AfficheurChoix(libelle);
  } else {
    consigner(libelle, true);
  }
  switch (r) {
    case 1:
      return ChoixFermeture::Enregistrer;
    case 2:
      return ChoixFermeture::Abandonner;
    default:
      return ChoixFermeture::Annuler;
  }
}

Operation<int(const QString &, const QStringList &)> AfficheurBoutons("Systeme::AfficheurBoutons");

int DemanderParmi(const QString &texte, const QStringList &boutons) {
  const QString libelle = Libelle(texte);
  EtatMessage &e = etat();
  const Attente attente;
  int r = 0;
  if (e.repondeur) {
    const Repondeur repondeur = e.repondeur;
    r = repondeur(libelle, true);
  } else if (AfficheurBoutons && quelquUnRegarde() && fenetresPossibles()) {
    r = AfficheurBoutons(libelle, boutons);
  } else {
    Systeme::LogError(QStringLiteral("AfficherMessage"), 0,
                      libelle + QStringLiteral(" [question sans fenêtre : aucun choix]"));
  }
  return r >= 1 && r <= boutons.size() ? r : 0;
}

RepondeurEnregistreur::RepondeurEnregistreur(int reponseParDefaut)
    : m_defaut(reponseParDefaut), m_precedent(etat().repondeur) {
  DefinirRepondeur([this](const QString &texte, bool bouton2) {
    m_textes << texte;
    m_questions << bouton2;
    return m_file.isEmpty() ? m_defaut : m_file.takeFirst();
  });
}

RepondeurEnregistreur::~RepondeurEnregistreur() {
  DefinirRepondeur(m_precedent);
}

QString Libelle(const QString &texte) {
  return texte;
}
QString Libelle2(const QString &texte) {
  return texte;
}

void InitFeuille(QWidget *) {}
void InitPopup() {}

}  // namespace Systeme
