#include "mail/recupmails.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <atomic>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/compterendu.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "mail/modemails.h"
#include "mail/nomsfichiers.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"

Operation<void()> RecupMails::MAJbaseCourrier("RecupMails::MAJbaseCourrier");

namespace RecupMails {

namespace {

constexpr int recupMails_essais = 49;        // bound of every retry loop
constexpr int recupMails_joursPremier = 31;  // first scan: older mails passed over
constexpr int recupMails_largeurIP = 50;     // Messages.IP keeps this many characters
const QString recupMails_lieu = QStringLiteral("LireMails");

std::atomic<bool> g_recupMailsEnCours{false};
std::atomic<bool> g_recupMailsArret{false};
Releve::GestionnairePop3 *g_recupMailsGestionnaire = nullptr;  // the run's, window thread only

bool recupMails_interactif() {
  return principale().Argument.isEmpty();
}

// A status text, in the interactive copy only.
void recupMails_info(const QString &texte) {
  if (recupMails_interactif()) LiensFenetre::AfficherInfo(texte);
}

// Lets the pending window events run once, without sleeping.
void recupMails_ceder() {
  QCoreApplication::processEvents();
}

int recupMails_port(const QString &texte, int defaut) {
  const QString t = texte.trimmed();
  qsizetype n = 0;
  while (n < t.size() && t.at(n).isDigit()) ++n;
  bool ok = false;
  const int p = t.left(n).toInt(&ok);
  return ok && p > 0 && p <= 65535 ? p : defaut;
}

QString recupMails_compteur(int compteur, int total) {
  return QStringLiteral("(%1/%2)").arg(qMin(compteur, 32767)).arg(total);
}

// The UIDLs the base already holds for this user's mailbox, read once.
QSet<QString> recupMails_connus(bool *ok) {
  // Every mail of his mailbox the base holds, whatever company it was filed on: one already
  // there is not fetched again.
  const Visibilite::Exemption doublon(Visibilite::LectureExempte::Doublon);
  const QList<QVariantMap> lignes =
      Sql::lignes(QStringLiteral("SELECT IP FROM Messages WHERE EmailDestinataire = ? OR "
                                 "EmailDestinataire = ? ORDER BY DateHeure DESC"),
                  {Parametres::Valeur(QStringLiteral("CodeUtilisateur")),
                   Parametres::Valeur(QStringLiteral("MonEmail"))},
                  ok);
  QSet<QString> connus;
  connus.reserve(lignes.size());
  for (const QVariantMap &l : lignes) {
    const QString ip = l.value(QStringLiteral("IP")).toString();
    if (!ip.isEmpty()) connus.insert(ip);
  }
  return connus;
}

// The run itself; each failure after the session start ends it through `echec`.
class Lecteur {
 public:
  Lecteur(EtatRecup &etat, const Systeme::Annonce &annonce) : m_etat(etat), m_annonce(annonce) {}

  BilanLecture executer();

 private:
  // Keeps a failure's message for the caller to show and ends the session.
  BilanLecture echec(const QString &message, bool session = true) {
    m_bilan.avis = Systeme::Avis::Echec(message);
    CompteRendu::Echec(message);
    if (session) terminerSession();
    m_bilan.fin =
        m_arret ? FinLecture::Interrompue : (session ? FinLecture::Echec : FinLecture::Session);
    return m_bilan;
  }
  // Why the server named cannot be read, for the caller to show; no session was opened.
  BilanLecture refusTunnel(const QString &message) {
    m_bilan.avis = Systeme::Avis::Echec(message);
    CompteRendu::Echec(message);
    m_bilan.fin = FinLecture::Tunnel;
    return m_bilan;
  }
  void terminerSession() {
    if (!m_gestionnaire) return;
    m_gestionnaire->FermerSession();
    Systeme::EcrireFichier(FichierSession(m_cle),
                           m_gestionnaire->Transcription() + QStringLiteral("\r\n\r\n"), 0);
  }
  // Runs a task made by `faire` and waits for it; on failure, the message of the step that
  // failed ("", "(1)" or "(2)" of the table), followed by the cause the server or the
  // connection gave, is shown and false returned.
  bool tache(std::unique_ptr<Releve::Tache> &t, const QString &ajout, const QString &execution,
             const QString &execution2, const std::function<void(int)> &progression = {}) {
    if (!t) {
      m_message = ajout;
      return false;
    }
    auto avecCause = [&t](const QString &message) {
      const QString cause = t->Erreur().trimmed();
      return cause.isEmpty() ? message : message + QLatin1Char(' ') + cause;
    };
    if (!t->Lancer()) {
      m_message = avecCause(execution);
      return false;
    }
    if (!t->Attendre(progression)) {
      if (!t->Erreur().isEmpty()) Systeme::LogError(recupMails_lieu, 0, t->Erreur());
      m_message = avecCause(execution2);
      return false;
    }
    return true;
  }
  bool arrete() const { return m_arret || g_recupMailsArret; }
  // Tells the user at once what the run cannot keep from stopping (to the error log when the
  // caller gave nobody to tell).
  void annoncer(const Systeme::Avis &avis) {
    Systeme::AnnoncerOuJournaliser(m_annonce, recupMails_lieu, avis);
  }

  EtatRecup &m_etat;
  const Systeme::Annonce &m_annonce;
  std::unique_ptr<Releve::GestionnairePop3> m_gestionnaire;
  QString m_cle, m_message;
  BilanLecture m_bilan;
  bool m_arret = false;
};

BilanLecture Lecteur::executer() {
  const QString login = Parametres::Valeur(QStringLiteral("CodeUtilisateur"));
  // 1, 2. Settings.
  recupMails_info(QStringLiteral("Emails (connect)"));
  Releve::ReglagesPop3 r;
  r.utilisateur = login;
  r.motDePasse = Parametres::Valeur(QStringLiteral("MotDePasse"));
  m_etat.POP3 = Parametres::Valeur(QStringLiteral("POP3"));
  m_etat.PortPOP = Parametres::Valeur(QStringLiteral("PorPOP"));

  // No server named: no session can start, and its failure would not say why.
  if (m_etat.POP3.trimmed().isEmpty())
    return echec(QStringLiteral("Vous devez renseigner les paramètres de messagerie"), false);
  // 3. Server: "127.0.0.1" with a local TLS tunnel's configuration means its remote server.
  const ServeurLecture serveur = ServeurDeLecture(m_etat.POP3, m_etat.PortPOP);
  if (serveur.parTunnel) {
    m_etat.POP3 = serveur.hote;
    m_etat.PortPOP = serveur.port;
    principale().vPop3SSL = 1;
    r.hote = serveur.hote;
    r.port = recupMails_port(serveur.port, 995);
    r.ssl = true;
    Releve::GestionnairePop3 essai(r);
    if (!essai.TesterConnexion())
      return refusTunnel(QStringLiteral("Vérifier les paramètres du serveur POP3."));
    // Later runs go to that server directly.
    Parametres::FixerValeur(QStringLiteral("POP3"), m_etat.POP3);
    Parametres::FixerValeur(QStringLiteral("PorPOP"), m_etat.PortPOP);
    annoncer(Fonctionnel::SauverParametres());
  } else {
    r.hote = m_etat.POP3;
    r.port = recupMails_port(m_etat.PortPOP, 110);
    r.ssl = principale().vPop3SSL == 1;
  }

  // 4. The "Auto" copy keeps its main window hidden.
  if (principale().Argument == QLatin1String("Auto"))
    if (QWidget *w = Systeme::FenetrePrincipale()) w->hide();

  // 5. The mailbox key, the date limit, the session log.
  m_cle = CleBoite(login, m_etat.POP3);
  const QDateTime limite = Horloge::maintenant().addDays(-recupMails_joursPremier);
  QFile::remove(FichierSession(m_cle));

  // 6. Session.
  m_gestionnaire = std::make_unique<Releve::GestionnairePop3>(r);
  g_recupMailsGestionnaire = m_gestionnaire.get();
  {
    std::unique_ptr<Releve::Tache> t = m_gestionnaire->OuvrirSession();
    if (!tache(t,
               QStringLiteral("Erreur de l'ajout de l'ouverture d'une session POP3 à la liste des "
                              "tâches."),
               QStringLiteral("Erreur de l'exécution de la tâche : Ouverture session POP3 (1)."),
               QStringLiteral("Erreur de l'exécution de la tâche : Ouverture session POP3 (2).")))
      return echec(m_message, false);
  }

  // 7. Count.
  int nombre = -1;
  for (int essai = 1;; ++essai) {
    if (essai >= recupMails_essais)
      return echec(QStringLiteral("Erreur récupération nombre mail dans la boite"));
    nombre = m_gestionnaire->NombreMails();
    if (nombre != -1) break;
    recupMails_ceder();
  }

  // 8. UIDL list.
  QStringList uidls;
  for (int recuperations = 0; uidls.size() != nombre;) {
    if (++recuperations >= recupMails_essais)
      return echec(
          QStringLiteral("Echec de récupération des messages\r\nVérifier la connexion "
                         "internet."));
    std::unique_ptr<Releve::Tache> t = m_gestionnaire->ListerUidls();
    if (!tache(
            t,
            QStringLiteral("Erreur de l'ajout de la récupération des IDs à la liste des tâches."),
            QStringLiteral("Erreur de l'exécution de la tâche : Récupération des IDs."),
            QStringLiteral("Erreur de l'exécution de la tâche : Récupération des IDs (2)."),
            [](int p) { recupMails_info(QStringLiteral("Récupération IDs %1 %\r\n").arg(p)); }))
      return echec(m_message);
    uidls = t->Uidls();
  }

  // 9, 10. The newest mail known: in the base, else in the UIDL file.
  recupMails_info(QStringLiteral("Recherche nouveaux mails\r\n"));
  bool lu = false;
  const QSet<QString> connus = recupMails_connus(&lu);
  int connu = lu ? PlusRecentConnu(uidls, connus) : -1;
  const bool baseConnait = connu >= 0;
  if (!baseConnait && QFileInfo::exists(FichierUidls(m_cle)))
    connu = PlusRecentDuFichier(uidls, Systeme::LireFichier(FichierUidls(m_cle)));

  // 11. The mails to examine.
  if (nombre == 0) {
    recupMails_info(QStringLiteral("Pas de mail\r\n"));
    terminerSession();
    m_bilan.fin = FinLecture::PasDeMail;
    return m_bilan;
  }
  if (connu == uidls.size() - 1) {
    recupMails_info(QStringLiteral("Pas de nouveau mail\r\n"));
    terminerSession();
    m_bilan.fin = FinLecture::PasDeNouveau;
    return m_bilan;
  }
  const bool premierPassage = connu < 0;
  const int debut = connu + 1;
  const int total = int(uidls.size()) - debut;
  if (!baseConnait) {
    QFile::remove(FichierUidls(m_cle));
    Systeme::EcrireTexte(FichierUidls(m_cle), QString());
  }

  // 12. Each chosen mail, in the server's order.
  Releve::Email email;
  int compteur = 0;
  for (int i = debut; i < uidls.size(); ++i) {
    if (arrete()) {
      m_arret = true;
      break;
    }
    const QString &uidl = uidls.at(i);
    ++compteur;
    const QString rang = recupMails_compteur(compteur, total);
    ++m_bilan.examines;

    // 12a. First scan: mails older than the limit are passed over and remembered.
    if (premierPassage) {
      std::unique_ptr<Releve::Tache> t = m_gestionnaire->RecupererEntete(uidl, 0, i);
      recupMails_info(QStringLiteral("Récupération entête ") + rang + QStringLiteral("\r\n"));
      if (!tache(t,
                 QStringLiteral("Erreur de l'ajout de la récupération des entete à la liste des "
                                "tâches."),
                 QStringLiteral("Erreur de l'exécution de la tâche : Récupération en-tête."),
                 QStringLiteral("Erreur de l'exécution de la tâche : Récupération en-tête (2).")))
        return echec(m_message);
      t->ChargerDans(email);
      const QDateTime date = email.DateLocale();
      if (date.isValid() && date < limite) {
        if (uidl.contains(QLatin1String("gmail"), Qt::CaseInsensitive)) {
          // Gmail counts a mail as fetched only once it has been downloaded whole.
          if (std::unique_ptr<Releve::Tache> m = m_gestionnaire->RecupererMail(uidl, i);
              m && m->Lancer())
            m->Attendre();
        }
        const QString fichier = FichierUidls(m_cle);
        const QString avant = Systeme::LireTexte(fichier);
        QFile::remove(fichier);
        Systeme::EcrireTexte(fichier, uidl + QStringLiteral("\r\n\r\n") + avant);
        ++m_bilan.ignores;
        continue;
      }
    }

    // 12b. Size.
    m_etat.TailleMessage = -1;
    for (int essai = 1;; ++essai) {
      if (essai >= recupMails_essais)
        return echec(
            QStringLiteral("Echec de récupération taille Email\r\nVérifiez vote accès internet."));
      m_etat.TailleMessage = m_gestionnaire->TailleMail(uidl, i);
      if (m_etat.TailleMessage != -1) break;
      recupMails_ceder();
    }
    // 12c. Mails too large are never fetched.
    if (m_etat.TailleMessage >= StockMails::kTailleMaxMail) continue;
    // 12d. Messages must be readable (a statement that reads no row).
    {
      const Visibilite::Exemption interne(Visibilite::LectureExempte::Interne);
      if (!Sql::executer(QStringLiteral("SELECT Num FROM Messages WHERE 1 = -1")).isActive())
        continue;
    }

    // 12e. Fetch, until the mail loaded is the one asked.
    for (int echecs = 0;;) {
      std::unique_ptr<Releve::Tache> t = m_gestionnaire->RecupererMail(uidl, i);
      recupMails_info(QStringLiteral("Récupération Email ") + rang + QStringLiteral("\r\n"));
      if (!tache(t,
                 QStringLiteral("Erreur de l'ajout de la récupération des Emails à la liste des "
                                "tâches."),
                 QStringLiteral("Erreur de l'exécution de la tâche : Récupération des Emails."),
                 QStringLiteral("Erreur de l'exécution de la tâche : Récupération des Emails "
                                "(2).")))
        return echec(m_message);
      if (t->ChargerDans(email) && email.Uidl() == uidl) break;
      recupMails_info(QStringLiteral("Erreur chargement message\r\n"));
      if (++echecs >= recupMails_essais)
        return echec(
            QStringLiteral("Echec de récupération message\r\nVérifiez vote accès internet."));
    }

    // 12f. The whole mail is in hand once the transfer has ended: nothing to wait for.
    // 12g. Store.
    recupMails_info(QStringLiteral("Traitement Email ") + rang + QStringLiteral("\r\n"));
    if (email.TailleMime() > 100) {
      ++m_bilan.transmis;
      const StockMails::Resultat s =
          StockMails::AnalyserDonnees(email, QString(), m_etat.TailleMessage, m_annonce);
      if (s.issue == StockMails::Issue::Stocke) ++m_bilan.stockes;
      if (!s.erreur.isEmpty()) Systeme::LogError(recupMails_lieu, 0, s.erreur);
    }
    // 12h.
    recupMails_ceder();
  }

  // 13. End.
  recupMails_info(QStringLiteral(" - Fin de lecture des Emails"));
  recupMails_info(QString());
  terminerSession();
  m_bilan.fin = m_arret ? FinLecture::Interrompue : FinLecture::Terminee;
  return m_bilan;
}

// What an unattended run tells of the retrieval (its failures are noted where they happen).
void recupMails_compteRendu(const BilanLecture &b) {
  switch (b.fin) {
    case FinLecture::PasDeMail:
      CompteRendu::Noter(QStringLiteral("boîte de réception vide"));
      break;
    case FinLecture::PasDeNouveau:
      CompteRendu::Noter(QStringLiteral("aucun nouvel e-mail"));
      break;
    case FinLecture::Terminee:
    case FinLecture::Interrompue:
      CompteRendu::Noter(
          QStringLiteral("%1 e-mail(s) examiné(s), %2 enregistré(s)")
              .arg(b.examines)
              .arg(b.stockes) +
          (b.ignores > 0 ? QStringLiteral(", %1 ancien(s) laissé(s) de côté").arg(b.ignores)
                         : QString()) +
          (b.fin == FinLecture::Interrompue ? QStringLiteral(" (relève interrompue)") : QString()));
      break;
    default:
      break;
  }
}

}  // namespace

BilanLecture LireMails(EtatRecup &etat, const Systeme::Annonce &annonce) {
  bool libre = false;
  if (!g_recupMailsEnCours.compare_exchange_strong(libre, true)) {
    Systeme::LogError(recupMails_lieu, 0,
                      QStringLiteral("Relève des e-mails déjà en cours : nouvelle relève refusée"));
    CompteRendu::Echec(QStringLiteral("une relève des e-mails est déjà en cours"));
    return {};
  }
  g_recupMailsArret = false;
  BilanLecture bilan;
  {
    Lecteur lecteur(etat, annonce);
    bilan = lecteur.executer();
  }
  g_recupMailsGestionnaire = nullptr;
  etat.TailleMessage = 0;
  g_recupMailsEnCours = false;
  recupMails_compteRendu(bilan);
  return bilan;
}

BilanLecture LireMails(const Systeme::Annonce &annonce) {
  EtatRecup etat;
  return LireMails(etat, annonce);
}

bool LectureEnCours() {
  return g_recupMailsEnCours;
}

void AnnulerLecture() {
  if (!g_recupMailsEnCours) return;
  g_recupMailsArret = true;
  if (g_recupMailsGestionnaire) g_recupMailsGestionnaire->Annuler();
}

int LireNbMails(const EtatRecup &etat) {
  Releve::ReglagesPop3 r;
  r.hote = etat.POP3;
  r.port = recupMails_port(etat.PortPOP, 0);
  r.ssl = principale().vPop3SSL == 1;
  r.utilisateur = Parametres::Valeur(QStringLiteral("CodeUtilisateur"));
  r.motDePasse = Parametres::Valeur(QStringLiteral("MotDePasse"));
  return Releve::GestionnairePop3::CompterMails(r);
}

int VerifierPop3(const Releve::ReglagesPop3 &reglages, QString *erreur) {
  Releve::GestionnairePop3 g(reglages);
  std::unique_ptr<Releve::Tache> t = g.OuvrirSession();
  if (!t) {
    if (erreur) *erreur = QStringLiteral("Adresse ou port du serveur POP3 manquant.");
    return -1;
  }
  if (!t->Lancer() || !t->Attendre()) {
    if (erreur) *erreur = t->Erreur();
    return -1;
  }
  const int n = g.NombreMails();
  g.FermerSession();
  return n;
}

Releve::ReglagesPop3 ReglagesEnCours() {
  Releve::ReglagesPop3 r;
  r.hote = Parametres::Valeur(QStringLiteral("POP3"));
  r.port = recupMails_port(Parametres::Valeur(QStringLiteral("PorPOP")), 110);
  r.ssl = principale().vPop3SSL == 1;
  r.utilisateur = Parametres::Valeur(QStringLiteral("CodeUtilisateur"));
  r.motDePasse = Parametres::Valeur(QStringLiteral("MotDePasse"));
  return r;
}

QString CleBoite(const QString &login, const QString &serveur) {
  return login + QLatin1Char('#') + serveur;
}

QString FichierSession(const QString &cle) {
  return NomsFichiers::CheminPropre(
      Plateforme::DossierTemp(),
      QStringLiteral("Zel-V5pop3session_") + cle + QStringLiteral("_log.txt"));
}

QString FichierUidls(const QString &cle) {
  return NomsFichiers::CheminPropre(Plateforme::DossierTemp(), cle + QStringLiteral("_UIDLs.txt"));
}

QString FichierTunnel() {
  return ModEmails::FichierTunnel();
}

ServeurLecture ServeurDeLecture(const QString &hote, const QString &port) {
  ServeurLecture s;
  s.hote = hote.trimmed();
  s.port = port.trimmed();
  if (s.hote != QLatin1String(kAdresseTunnel)) return s;
  const QString conf = Systeme::LireFichier(FichierTunnel());
  QString distant, portDistant;
  if (!conf.isEmpty() && LireTunnel(conf, s.port, &distant, &portDistant)) {
    s.parTunnel = true;
    s.hote = distant;
    s.port = portDistant;
  }
  return s;
}

bool LireTunnel(const QString &texte, const QString &portLocal, QString *serveur, QString *port) {
  // The section that listens on the settings' local port.
  QString hote;
  int distant = 0;
  if (ModEmails::LireTunnel(texte, QStringLiteral("127.0.0.1"), portLocal, &hote, &distant)) {
    *serveur = hote;
    *port = QString::number(distant);
    return true;
  }
  // Else the first "CONNECT=" line after the first line that listens on 127.0.0.1 or sets a
  // value.
  QStringList lignes = texte.split(QLatin1Char('\n'));
  for (QString &l : lignes) {
    l.remove(QLatin1Char(' '));
    l.remove(QLatin1Char('\t'));
    l.remove(QLatin1Char('\r'));
  }
  qsizetype depart = -1;
  for (qsizetype i = 0; i < lignes.size() && depart < 0; ++i)
    if (lignes.at(i).contains(QLatin1String("127.0.0.1:")) ||
        lignes.at(i).contains(QLatin1Char('=')))
      depart = i;
  for (qsizetype j = depart + 1; depart >= 0 && j < lignes.size(); ++j) {
    const QString &l = lignes.at(j);
    if (!l.contains(QLatin1String("CONNECT="), Qt::CaseInsensitive)) continue;
    const QString valeur = l.mid(l.indexOf(QLatin1Char('=')) + 1);
    const qsizetype dp = valeur.indexOf(QLatin1Char(':'));
    if (dp <= 0) return false;  // a server without its port names nothing usable
    *serveur = valeur.left(dp);
    *port = l.mid(l.indexOf(QLatin1Char(':')) + 1);
    return true;
  }
  return false;
}

int PlusRecentConnu(const QStringList &uidls, const QSet<QString> &connus) {
  for (qsizetype i = uidls.size() - 1; i >= 0; --i)
    if (connus.contains(uidls.at(i).left(recupMails_largeurIP))) return int(i);
  return -1;
}

int PlusRecentDuFichier(const QStringList &uidls, const QString &fichier) {
  for (QString ligne : fichier.split(QLatin1Char('\n'))) {
    if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);
    if (ligne.isEmpty()) continue;
    for (qsizetype i = uidls.size() - 1; i >= 0; --i)
      if (uidls.at(i) == ligne) return int(i);
  }
  return -1;
}

}  // namespace RecupMails
