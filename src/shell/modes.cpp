/*
 * Runs the copies of the program that are started with an argument. Executer() turns the argument
 * into a mode and runs it to its end; each run finishes by ticking principale().Terminer, which
 * tells the program to stop. The work itself belongs to other folders and is reached through
 * operations(), mostly by way of etape(), which keeps a missing or throwing step from stopping the
 * rest. The "Auto" run also writes a progress file and an account of its steps, whose failure
 * count becomes the exit status. Settings come from Reglage(), the user's own before the shared
 * ones.
 */
#include "shell/modes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <QWindow>

#include "candidates/formcv.h"
#include "common/avis.h"
#include "common/compterendu.h"
#include "common/conversions.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/journalbase.h"
#include "data/visibilite.h"
#include "shell/navigation.h"

namespace Modes {

namespace {

const QString kLieuModes = QStringLiteral("principale - load");
const QString kLieuCommande = QStringLiteral("princiaple - load");

// A local static is built at first use, so code in other files may call this during static
// initialisation whatever the order.
Operations &stockageModes() {
  static Operations ops;
  return ops;
}
// Built at static initialisation, so that the registry of operations lists them.
[[maybe_unused]] const Operations &g_modesDeclarees = stockageModes();

void traceModes(const QString &etape) {
  Systeme::LogDebug(kLieuModes, etape, QString());
}

// A step of another folder: runs it when registered, and never lets it stop the run.
template <typename F, typename... A>
void etape(const F &f, const QString &nom, A &&...args) {
  // A step with no operation leaves a debug line and is not a failure. An exception is logged and
  // noted as a failure in the account. The operation's return value is dropped, so one that
  // returns false without throwing does not count as failed here.
  if (!f) {
    Systeme::LogDebug(kLieuModes, QStringLiteral("étape non disponible"), nom);
    return;
  }
  try {
    f(std::forward<A>(args)...);
  } catch (const std::exception &e) {
    Systeme::LogError(QStringLiteral("Auto - ") + nom, 0, QString::fromLocal8Bit(e.what()));
    CompteRendu::Echec(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    Systeme::LogError(QStringLiteral("Auto - ") + nom, 0, QStringLiteral("erreur inconnue"));
    CompteRendu::Echec(QStringLiteral("erreur inconnue"));
  }
}

}  // namespace

// The mode words are compared first and with their case: a file named "Auto" in the current folder
// does not change the mode, and "auto" is not a mode word. An argument that is neither a mode word
// nor an existing file gives an ordinary interactive start.
Mode ModeDe(const QString &argument) {
  if (argument.isEmpty()) return Mode::Interactif;
  if (argument == QLatin1String("Auto")) return Mode::Auto;
  if (argument == QLatin1String("Import")) return Mode::Import;
  if (argument == QLatin1String("Envoi")) return Mode::Envoi;
  // A document opened with the program: the whole argument names an existing file.
  if (QFileInfo(argument).isFile()) return Mode::Document;
  return Mode::Interactif;
}

bool EstModeCommande(Mode mode) {
  return mode != Mode::Interactif;
}

bool EstCopieCommande() {
  return EstModeCommande(ModeDe(principale().Argument));
}

Operations &operations() {
  return stockageModes();
}

void ReinitialiserOperations() {
  RegistreOperations::DelierEspace("Modes::");
}

// The key's presence decides, not its value: an empty entry in Perso hides a "1" in Public. A key
// in neither gives an empty string.
QString Reglage(const QString &cle) {
  const Principale &p = principale();
  if (p.Perso.contains(cle)) return p.Perso.value(cle).toString();
  return p.Public.value(cle).toString();
}

// Stricter than the reading of the same name in ModTelephone: "true", "vrai" and "-1" are not
// ticked here.
bool ReglageCoche(const QString &cle) {
  return Reglage(cle).trimmed() == QLatin1String("1");
}

// --- progress file --------------------------------------------------------------------------

QString FichierSuivi() {
  return Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt");
}

// Nothing is put between the time and the text, so callers begin theirs with the separator, as in
// " : Mode normal".
QString LigneSuivi(const QString &etapeTexte) {
  const QDateTime m = Horloge::maintenant();
  return m.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
         m.toString(QStringLiteral("HH:mm:ss")) + etapeTexte;
}

bool DebuterSuivi() {
  const QString texte = QStringLiteral("Process lancé depuis le poste de ") +
                        principale().Utilisateur + QStringLiteral("\r\n\r\n") +
                        LigneSuivi(QStringLiteral(" : Lancement du processus"));
  return Systeme::EcrireFichier(FichierSuivi(), texte, 0);
}

bool EcrireSuivi(const QString &etapeTexte) {
  return Systeme::EcrireFichier(FichierSuivi(), LigneSuivi(etapeTexte), 1);
}

// --- "Auto" -----------------------------------------------------------------------------------

QString FichierTemoinMaintenance() {
  return principale().Chemin + QStringLiteral("/PJ/TemoinMaintenance.txt");
}

// Due when the marker file is missing or was last modified more than 20 calendar days ago: at 20
// days it is not due, at 21 it is. The file's text is not read. With 50 users or more it is not
// due, whatever the marker says.
bool MaintenanceDue() {
  if (principale().ListeUtilisateurs.size() >= 50) return false;
  const QFileInfo temoin(FichierTemoinMaintenance());
  if (!temoin.exists()) return true;
  const QDate date = temoin.lastModified().date();
  return !date.isValid() || date < Horloge::aujourdhui().addDays(-20);
}

namespace {

// A step of the "Auto" run: its progress line, its heading in the run's account, the step,
// and "terminé" when the step noted nothing of its own.
template <typename F, typename... A>
void etapeAuto(const QString &suivi, const QString &titre, const F &f, const QString &nom,
               A &&...args) {
  if (!suivi.isEmpty()) EcrireSuivi(suivi);
  CompteRendu::Etape(titre);
  // Counted after the heading, so that the lines noted by the step itself can be told from it.
  const qsizetype avant = CompteRendu::Lignes().size();
  // etape() is still called with the missing operation, for its debug line.
  if (!f) {
    CompteRendu::Noter(QStringLiteral("non disponible sur ce poste"));
    etape(f, nom, std::forward<A>(args)...);
    return;
  }
  const int echecs = CompteRendu::Echecs();
  etape(f, nom, std::forward<A>(args)...);
  // A step that noted its own result or failed keeps that as its last word.
  if (CompteRendu::Lignes().size() == avant && CompteRendu::Echecs() == echecs)
    CompteRendu::Noter(QStringLiteral("terminé"));
}

// A step the settings leave out, and which setting.
void etapeOmise(const QString &titre, const QString &raison) {
  CompteRendu::Etape(titre + QStringLiteral(" : non lancée (") + raison + QLatin1Char(')'));
}

void sortieAuto(const QString &ligne) {
  // Whoever started the copy from a terminal reads what it does as it goes.
  QTextStream sortie(stdout);
  // Qt::endl flushes, so the line appears while the run is still going.
  sortie << ligne << Qt::endl;
}

QString caseReglage(const QString &libelle) {
  return QStringLiteral("case « ") + libelle + QStringLiteral(" » des paramètres");
}

}  // namespace

namespace {
// ExecuterAuto() sets it at its end; the import, document and send runs leave it as it is.
int g_codeSortie = 0;
}  // namespace

int CodeSortie() {
  return g_codeSortie;
}

void FixerCodeSortie(int code) {
  g_codeSortie = code;
}

// The order of the steps matters: mail is fetched first, then integrated, so that the processes
// and the candidate step work on what has just arrived, and the purge of old mail comes after
// them. A failed step does not stop the next ones.
void ExecuterAuto() {
  Principale &p = principale();
  const Operations &ops = operations();
  DebuterSuivi();
  traceModes(QStringLiteral("fin ecrire process"));
  CompteRendu::Ouvrir(&sortieAuto);
  CompteRendu::Etape(QStringLiteral("Tamsrow Auto : base ") + QDir::toNativeSeparators(p.Chemin) +
                     QStringLiteral(", utilisateur ") + p.Utilisateur);

  // Deferred writing leaves out this whole block, alerts included, but not the PJ/CVaIntegrer step
  // further down, which depends on its own setting.
  if (!p.ModeSynchro) {
    traceModes(QStringLiteral("recherche mail et autres"));
    if (ReglageCoche(QStringLiteral("InterroPOP3")))
      etapeAuto(QStringLiteral(" : Récupération des Emails POP"),
                QStringLiteral("Relève des e-mails POP3"), ops.LireMails,
                QStringLiteral("LireMails"));
    else
      etapeOmise(QStringLiteral("Relève des e-mails POP3"),
                 caseReglage(QStringLiteral("Interrogation du compte de messagerie POP3")));
    // Unlike the POP3 step, this one and the calendar step leave no line in the account when their
    // setting is off.
    if (ReglageCoche(QStringLiteral("InterroMSO")))
      etapeAuto(QStringLiteral(" : Récupération des Emails Outlook"),
                QStringLiteral("Relève du dossier de messagerie local"), ops.LireMailsOutlook,
                QStringLiteral("LireMailsOutlook"), 2, QStringLiteral("Défaut"));
    if (Reglage(QStringLiteral("MAJOutlook")).trimmed().toInt() == 1)
      etapeAuto(QStringLiteral(" : Synchronisation Outlook"),
                QStringLiteral("Synchronisation du calendrier local"), ops.SynchroAgendaOutlook,
                QStringLiteral("SynchroAgendaOutlook"));
    // The setting is a negative: ticked, it leaves out mail integration, processes, candidates,
    // purge, candidate list and maintenance together, with one line in the account for them.
    if (!ReglageCoche(QStringLiteral("NePasExecuterProcessus"))) {
      etapeAuto(QStringLiteral(" : Traitement des Emails"),
                QStringLiteral("Intégration des e-mails reçus"), ops.MAJbaseCourrier,
                QStringLiteral("MAJbaseCourrier"));
      etapeAuto(QStringLiteral(" : Execution des processus"),
                QStringLiteral("Processus automatiques"), ops.ExecuterTachesProcessus,
                QStringLiteral("ExecuterTachesProcessus"));
      if (ReglageCoche(QStringLiteral("RecupPJ"))) {
        // One of two versions of the same step runs, depending on how the base is reached; both
        // have the same heading in the account.
        if (Fonctionnel::ModeODBC())
          etapeAuto(QStringLiteral(" : Traitement des CV et candidatures"),
                    QStringLiteral("Candidatures reçues par e-mail"), ops.IntegrationCVparEmailAdo,
                    QStringLiteral("IntegrationCVparEmailAdo"));
        else
          etapeAuto(QStringLiteral(" : Traitement des CV et candidatures"),
                    QStringLiteral("Candidatures reçues par e-mail"), ops.IntegrationCVparEmail,
                    QStringLiteral("IntegrationCVparEmail"));
      } else {
        etapeOmise(QStringLiteral("Candidatures reçues par e-mail"),
                   caseReglage(QStringLiteral("Analyse des CV et création des candidatures")));
      }
      etapeAuto(QStringLiteral(" : Epuration des Emails"),
                QStringLiteral("Épuration des e-mails anciens"), ops.EpurationMails,
                QStringLiteral("EpurationMails"));
      // The candidate list is rebuilt when its cache file is missing; an existing file is left
      // alone, whatever its age.
      const bool cacheLa = QFileInfo::exists(Systeme::FichierCacheCV(1, true, false));
      if (!cacheLa) {
        bool avecCV = false;
        // When the operation is bound its answer decides; otherwise the presence of the CV table
        // does.
        if (ops.BaseAvecCV)
          avecCV = ops.BaseAvecCV();
        else
          avecCV = Fonctionnel::TableExiste(QStringLiteral("CV"));
        if (avecCV)
          etapeAuto(QStringLiteral(" : Réinitialisation de la liste de CV"),
                    QStringLiteral("Liste des candidats"), ops.InitListeCV,
                    QStringLiteral("InitListeCV"));
      }
      if (MaintenanceDue()) {
        // Written before the work starts: another copy that checks meanwhile finds a fresh date
        // and does not begin the same maintenance. The date also holds if the step fails, so the
        // next attempt waits until the marker is old enough again.
        Systeme::EcrireFichier(
            FichierTemoinMaintenance(),
            QStringLiteral("Maintenance lancée depuis le poste de ") + p.Utilisateur, 0);
        etapeAuto(QStringLiteral(" : Opérations de maintenance lourdes"),
                  QStringLiteral("Maintenance de la base"), ops.MaintenanceLourde,
                  QStringLiteral("MaintenanceLourde"));
      }
    } else {
      etapeOmise(QStringLiteral("Intégration des e-mails, processus et maintenance"),
                 caseReglage(QStringLiteral("Désactivation de l'exécution des processus sur ce "
                                            "poste.")));
    }
    // Runs even where the processes are disabled on this computer. Going through etape() directly,
    // it gets no heading and no progress line.
    etape(ops.AfficherAlerte, QStringLiteral("AfficherAlerte"));
    traceModes(QStringLiteral("fin recherche mail et autres"));
  } else {
    etapeOmise(QStringLiteral("Relève, processus et maintenance"),
               QStringLiteral("connexion en écriture différée"));
  }

  // Outside the test on ModeSynchro, so folder integration also happens with deferred writing.
  if (!ReglageCoche(QStringLiteral("ModeRapide"))) {
    EcrireSuivi(QStringLiteral(" : Mode normal"));
    if (QFileInfo(p.Chemin + QStringLiteral("/PJ/CVaIntegrer")).isDir()) {
      etapeAuto(QStringLiteral(" : Intégration des CVaIntegrer"),
                QStringLiteral("CV déposés dans PJ/CVaIntegrer"), ops.IntegrationCVpourSynchro,
                QStringLiteral("IntegrationCVpourSynchro"));
      // The assistant the integration loaded goes with it.
      const std::function<void()> fermer = [] {
        Ecrans::Decharger(QStringLiteral("FormAssistImport"));
      };
      // Reached even when the integration failed, because etapeAuto() does not let its exceptions
      // out. A failure while unloading is noted like any other step's.
      etape(fermer, QStringLiteral("FermerAssistantImport"));
    }
  }
  // The end: a failed step makes the copy end with status 1, and the run leaves one line in
  // the activity journal.
  const int echecs = CompteRendu::Echecs();
  // The failures were counted just above, before this closing line, and the same count gives the
  // exit status below.
  CompteRendu::Etape(echecs == 0 ? QStringLiteral("Fin : toutes les étapes ont abouti")
                                 : QStringLiteral("Fin : %1 étape(s) en échec").arg(echecs));
  // Taken before Fermer(), and joined into a single line for the journal without the account's
  // first entry; simplified() also turns line breaks inside the notes into blanks.
  const QStringList lignes = CompteRendu::Lignes();
  Systeme::Journaliser(QStringLiteral("Copie Auto : ") +
                       lignes.mid(1).join(QStringLiteral(" ; ")).simplified());
  CompteRendu::Fermer();
  FixerCodeSortie(echecs == 0 ? 0 : 1);
  // The run's writes leave the base's log empty for the copies that go on.
  Fonctionnel::ReduireJournal();
  // Ticked last, because a timer tick that finds the flag ends the process.
  p.Terminer = true;
}

// --- "Import" and a document ------------------------------------------------------------------

namespace {
// The main window of the copy that started an "Import" copy, as a native id.
constexpr char kFenetreMere[] = "TAMSROW_FENETRE_MERE";
}  // namespace

bool LancerImport(const QString &programme, QWidget *mere) {
  // The environment the copy starts with is this one's at the start: the id is set for it only.
  if (mere) qputenv(kFenetreMere, QByteArray::number(quint64(mere->winId())));
  const bool lance = Shell::Lancer(programme, {QStringLiteral("Import")});
  // Cleared whether or not the start succeeded, so programs started later from this copy do not
  // inherit the window's id.
  qunsetenv(kFenetreMere);
  return lance;
}

// Links the assistant to a window of another process, which is done on X11 alone. False means that
// no link was made: no usable id in the environment, no widget, another platform, or a window that
// cannot be wrapped. The assistant can still be shown without it.
bool TenirAuDessusDeLaMere(QWidget *w) {
  bool ok = false;
  const quint64 id = qEnvironmentVariable(kFenetreMere).toULongLong(&ok);
  if (!ok || id == 0 || !w || QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  QWindow *mere = QWindow::fromWinId(WId(id));
  if (!mere) return false;
  // QObject::setParent is named in full because QWindow has a setParent of its own, which would
  // move the window inside another instead of setting who deletes the object.
  mere->QObject::setParent(w);  // goes with the assistant
  // Set before winId(): changing the flags can replace the native window, and the link with it.
  // Without winId(), windowHandle() may still be null on the next line.
  w->setWindowFlag(Qt::Tool);
  w->winId();  // the native window, to carry the link
  w->windowHandle()->setTransientParent(mere);
  return true;
}

void ExecuterImport() {
  // The user who started it is at the screen: refusals and questions come in the box.
  const Systeme::UtilisateurDevant devant;
  if (!Ecrans::EstEnregistre(QStringLiteral("FormAssistImport"))) {
    Systeme::LogError(QStringLiteral("Import"), 0,
                      QStringLiteral("Assistant d'importation des CV non disponible"));
  } else {
    // It stays loaded while shown, above the main window of the copy that started this one.
    const std::function<void()> afficher = [] {
      TenirAuDessusDeLaMere(Ecrans::Obtenir(QStringLiteral("FormAssistImport")));
      Ecrans::Devant(QStringLiteral("FormAssistImport"));
    };
    // If showing the assistant throws, etape() logs it, the form is not visible, and the loop
    // below ends at once instead of waiting.
    etape(afficher, QStringLiteral("AfficherAssistantImport"));
    // Events keep running while the assistant is shown; the main timer stays live.
    while (Systeme::FeuilleVisible(QStringLiteral("FormAssistImport")) && !principale().Terminer)
      Systeme::Patienter(20);
    // Today's candidates on the candidate screen.
    const std::function<void()> cvDuJour = [] {
      if (auto *cv = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV"))))
        cv->MenuCVJour1_Click();
    };
    // Runs once the assistant is closed. If the FormCV screen cannot be obtained as such, the cast
    // gives null and nothing happens.
    etape(cvDuJour, QStringLiteral("MenuCVJour"));
  }
  principale().Terminer = true;
}

AssistImport::Resultat ExecuterDocument(const QString &chemin) {
  AssistImport::Resultat r;
  // The assistant's own start: the files source, no file-name hint.
  AssistImport::Contexte contexte;
  contexte.SourceChoisie = 0;
  contexte.Message = Systeme::AnnonceParMessage();
  const std::function<void()> integrer = [&] {
    r = AssistImport::IntegrerFichierCV(chemin, contexte);
  };
  // If the integration throws, r keeps its default values and the error has already been logged by
  // etape().
  etape(integrer, QStringLiteral("IntegrerCV"));
  if (!r.Erreur.isEmpty()) Systeme::LogError(QStringLiteral("IntégrerCV"), 0, r.Erreur);
  // A refusal is told to the user who opened the document, in the box, not only logged.
  if (r.Erreur == Fonctionnel::TexteSansDroits()) {
    // Limited to this block: the integration above ran without it, and only the refusal is shown
    // this way.
    const Systeme::UtilisateurDevant devant;
    Systeme::AfficherMessage(r.Erreur);
  }
  principale().Terminer = true;
  return r;
}

// --- "Envoi" ------------------------------------------------------------------------------------

QString FichierDemandeEnvoi() {
  return Plateforme::DossierTemp() + QStringLiteral("/MessageAEnvoyer.txt");
}

QString FichierReponseEnvoi() {
  return Plateforme::DossierTemp() + QStringLiteral("/MessageEnvoye.txt");
}

QString TexteReponse(bool envoye) {
  return envoye ? QStringLiteral("Vrai") : QStringLiteral("Faux");
}

// Fields are separated by semicolons: sender, recipient, subject, attachment, HTML body. With
// fewer than five the request stays invalid, and anything after the fifth is ignored. Thus
// "a;b;Sujet;;Bonjour$pv$ merci" has no attachment and the body "Bonjour; merci".
Demande LireDemande(const QString &texte) {
  Demande d;
  const QStringList champs = texte.split(QLatin1Char(';'));
  if (texte.isEmpty() || champs.size() < 5) return d;
  d.valide = true;
  d.mail.de = champs.at(0);
  d.mail.a = champs.at(1);
  d.mail.objet = champs.at(2);
  // A semicolon in the body has to arrive as $pv$, or the split would cut the body there. The
  // other fields have no such replacement. The plain text is made from the restored body.
  d.mail.corpsHtml = QString(champs.at(4)).replace(QLatin1String("$pv$"), QLatin1String(";"));
  d.mail.corpsTexte = Systeme::HtmlVersTexte(d.mail.corpsHtml);
  const QString piece = champs.at(3);
  if (!piece.isEmpty()) {
    // Only a plain file name of the temporary folder may be attached.
    const QString nom = piece.trimmed();
    // "cv.pdf" passes; "../cv.pdf" is refused for its slash. A name that NettoyerNomFichier()
    // would alter is refused rather than corrected, so no other file is attached in its place.
    const bool simple = !nom.contains(QLatin1Char('/')) && !nom.contains(QLatin1Char('\\')) &&
                        nom != QLatin1String(".") && nom != QLatin1String("..") &&
                        Plateforme::NettoyerNomFichier(nom) == nom;
    // The request stays valid with this mark, so ExecuterEnvoi() answers "Faux" and not an empty
    // line.
    if (!simple)
      d.pieceRefusee = true;
    else
      d.mail.pieceJointe = Plateforme::CheminDansDossier(Plateforme::DossierTemp(), nom);
  }
  return d;
}

// Handles one request file and leaves one answer: "Vrai" when the send operation reports success,
// "Faux" when it fails, is missing or the attachment is refused, and an empty text when the
// request could not be read as one.
void ExecuterEnvoi() {
  Principale &p = principale();
  const QString fichierDemande = FichierDemandeEnvoi();
  const Demande d = LireDemande(Systeme::LireFichier(fichierDemande));
  QString reponse;  // empty line: no send attempted
  if (d.valide) {
    // The option is put in Perso, where Reglage() looks first, so it overrides a shared value
    // during this run.
    if (Reglage(QStringLiteral("TypeEnvoi")).trimmed().toInt() == 1) {
      // Through the mail client, without its window.
      p.Perso.insert(QStringLiteral("EnvoiDirectMAPI"), QStringLiteral("1"));
    }
    bool envoye = false;
    if (d.pieceRefusee) {
      Systeme::LogError(QStringLiteral("Envoi"), 0,
                        QStringLiteral("Pièce jointe refusée hors du dossier temporaire"));
    } else if (!operations().EnvoyerMail) {
      Systeme::LogError(QStringLiteral("Envoi"), 0,
                        QStringLiteral("Envoi de mails non disponible"));
    } else {
      // An exception counts as a message not sent, so the caller still gets its answer.
      try {
        envoye = operations().EnvoyerMail(d.mail);
      } catch (...) {
        envoye = false;
      }
    }
    reponse = TexteReponse(envoye);
  }
  // Removed even when it was invalid, so the next run does not meet the same request again.
  QFile::remove(fichierDemande);
  // The answer comes only after the request is gone: a caller watching for it finds its
  // request consumed.
  QFile::remove(FichierReponseEnvoi());
  Systeme::EcrireFichier(FichierReponseEnvoi(), reponse, 0);
  p.Terminer = true;
}

// --- dispatch -----------------------------------------------------------------------------------

bool Executer(const QString &argument) {
  const Mode mode = ModeDe(argument);
  if (mode == Mode::Auto) {
    ExecuterAuto();
    return true;
  }
  // These two traces mark the tests passed on the way, not the mode chosen: an interactive start
  // or a document writes both.
  Systeme::LogDebug(kLieuCommande, QStringLiteral(" import"), QString());
  if (mode == Mode::Import) {
    ExecuterImport();
    return true;
  }
  Systeme::LogDebug(kLieuCommande, QStringLiteral(" envoi"), QString());
  if (mode == Mode::Envoi) {
    ExecuterEnvoi();
    return true;
  }
  if (mode == Mode::Document) {
    ExecuterDocument(argument);
    return true;
  }
  return false;
}

// --- candidates integrated today ----------------------------------------------------------------

Filtre FiltreCVDuJour(const QString &service, const QString &utilisateur) {
  // Midnight at the start of today, so a candidate integrated at any hour of the day passes the >=
  // test.
  const QDateTime jour(Horloge::aujourdhui(), QTime(0, 0));
  const QString systeme = QStringLiteral("System");
  // With a service, a candidate recorded under it counts when this user also has an event today on
  // the same NumSoc, in a company open to them. Candidates recorded under "System" today are added
  // in both cases.
  if (!service.isEmpty()) {
    // The events of the companies the user may see.
    const Filtre evenements =
        Filtre(QStringLiteral("DateEvenement >= ? and Utilisateur = ?"), {jour, utilisateur})
            .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc")));
    // The values must follow the question marks in the text: service and day, then those of the
    // inner events filter, then "System" and day. A condition moved in the SQL has to move here
    // too.
    QVariantList valeurs{service, jour};
    valeurs += evenements.valeurs();
    valeurs << systeme << jour;
    return Filtre(QStringLiteral("(Utilisateur = ? and DateIntegration >= ? and NumSoc in "
                                 "(select NumSoc from Evenements where %1)) or (Utilisateur = ? "
                                 "and DateIntegration >= ?)")
                      .arg(evenements.sql()),
                  valeurs);
  }
  // Without a service there is no look at the events: the user's own candidates of the day and
  // those of "System" are taken.
  return Filtre(QStringLiteral("(Utilisateur = ? or Utilisateur = ?) and DateIntegration >= ?"),
                {utilisateur, systeme, jour});
}

}  // namespace Modes
