#include "shell/demarrage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "common/avis.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/instances.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/partage.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/ouverturebase.h"
#include "data/schema.h"
#include "data/utilisateurs.h"
#include "shell/modes.h"

namespace Demarrage {

namespace {

const QString kLieuDemarrage = QStringLiteral("principale - load");

QString &cheminZel() {
  static QString chemin;
  return chemin;
}

void appelerDemarrage(const std::function<void()> &f) {
  if (f) f();
}

void traceDemarrage(const QString &etape, const QString &valeur = QString()) {
  Systeme::LogDebug(kLieuDemarrage, etape, valeur);
}

void remplirCheminZel() {
  if (!cheminZel().isEmpty()) return;
  const auto &f = Modes::operations().CheminAncienneVersion;
  if (f) cheminZel() = f();
}

}  // namespace

Ecran EcranCourant() {
  Ecran e;
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return e;
  const QScreen *s = QGuiApplication::primaryScreen();
  if (!s) return e;
  e.dpi = s->logicalDotsPerInchX();
  e.largeurPixels = s->geometry().width();
  e.valide = true;
  return e;
}

bool VerifierEcran(const Ecran &ecran, const QString &argument, const Interface &ui) {
  Principale &p = principale();
  if (!ecran.valide) return true;
  // A copy that does one job runs without a shown main window: nobody could answer.
  const bool commande = Modes::EstModeCommande(Modes::ModeDe(argument));
  if (qRound(ecran.dpi) != 96) {
    if (commande) {
      Systeme::LogDebug(kLieuDemarrage, QStringLiteral("résolution"), QString::number(ecran.dpi));
    } else {
      appelerDemarrage(ui.montrerFenetre);
      const int r = Systeme::AfficherMessage(
          QStringLiteral("Pour fonctionner correctement l'écran nécessite une définition de 96 "
                         "ppp (100% de la taille des polices)\r\nSouhaitez-vous poursuivre\u00A0?"),
          true);
      if (r == 2) {
        p.Terminer = true;
        return false;
      }
    }
  }
  if (argument.isEmpty() && Systeme::PixelsEnTwips(ecran.largeurPixels) < LargeurMinTwips) {
    appelerDemarrage(ui.montrerFenetre);
    const int r = Systeme::AfficherMessage(
        QStringLiteral("Pour fonctionner correctement l'écran nécessite une définition de "
                       "1200*700 pixels. Souhaitez-vous poursuivre\u00A0?"),
        true);
    if (r == 2) p.Terminer = true;
    if (p.Terminer) {
      appelerDemarrage(ui.masquerFenetre);
      return false;
    }
  }
  return true;
}

QString BaseInstallee() {
  return Plateforme::DossierTamsrowV5() + QStringLiteral("/Quelvar.dat");
}

bool InstallerBase() {
  const QString base = BaseInstallee();
  const QString dossier = Plateforme::DossierTamsrowV5();
  // In a folder the computer's accounts share, the base is made writable by their group.
  Partage::Regler(dossier);
  if (!QFileInfo::exists(base)) {
    QDir d;
    d.mkpath(dossier);
    d.mkpath(dossier + QStringLiteral("/PJ/Photos"));
    d.mkpath(dossier + QStringLiteral("/PJ/Emails"));
    QString erreur;
    if (!Schema::creerFichierBase(base, &erreur)) {
      // Why, in the message the copy shows or prints: a full disk says so.
      Systeme::AfficherMessage(QStringLiteral("Problème lors de l'installation : ") + erreur +
                               QLatin1Char('.'));
      principale().Terminer = true;
      return false;
    }
    // SQLite makes its file for its owner to write: the group's right is given now.
    Partage::Regler(dossier);
  }
  if (!QFileInfo::exists(base)) {
    Systeme::AfficherMessage(QStringLiteral("Problème lors de l'installation"));
    principale().Terminer = true;
    return false;
  }
  return true;
}

QString CheminZel() {
  return cheminZel();
}

bool Demarrer(const QString &argument, const Interface &ui, const Ecran &ecran) {
  Principale &p = principale();
  p.Argument = argument;

  appelerDemarrage(ui.laisserEvenements);
  if (argument.isEmpty()) appelerDemarrage(ui.montrerAccueil);
  appelerDemarrage(ui.placerFenetre);
  p.vEvtAnalSem = 0;
  p.vCalendrierMasquePourAutrui = 0;
  p.vEnvoiSecur.clear();

  // The program folder is the executable's own; its shipped files are under share/.
  if (p.CheminInitial.isEmpty()) p.CheminInitial = Plateforme::DossierProgramme();

  if (!InstallerBase()) return false;

  // redirection.txt, the base check, the PJ folders and ConnexionODBC.txt.
  if (!Systeme::Afficher(Systeme::ChoisirDossierBase(Systeme::AnnonceParMessage()))) {
    p.Terminer = true;
    return false;
  }
  // Counted by the main timers of the other copies of this user and base.
  Instances::Enregistrer();
  remplirCheminZel();

  Fonctionnel::FermerBase();
  // The base opens here, where what its opening says can be shown (a query opening it later
  // would only log it); the program goes on or stops on the quit flag as the opening left it.
  Systeme::Afficher(
      Fonctionnel::DemarrerBase(Systeme::QuestionParMessage(), Systeme::AnnonceParMessage()).avis);
  Systeme::Afficher(Fonctionnel::OuvrirUtilisateur());
  traceDemarrage(QStringLiteral("finouvrirutil"));
  if (QFileInfo::exists(Systeme::FichierConnexionODBC())) Systeme::LireConnexionODBC();
  traceDemarrage(QStringLiteral("finconnect odbc"));
  if (p.Terminer) return false;
  // The screen questions come once the base is open: a base the program refuses (another
  // computer holds it) is said first, with no question about a screen it will not use.
  if (!VerifierEcran(ecran, argument, ui)) return false;

  traceDemarrage(QStringLiteral("set principale chemin zel"));
  remplirCheminZel();
  traceDemarrage(QStringLiteral("vérif word"));
  const auto &word = Modes::operations().VerifierWord;
  p.vIsWordInstalled = (word && word()) ? 1 : 0;
  traceDemarrage(QStringLiteral("vérif word"), QStringLiteral("end"));
  return true;
}

QString CauseDansJournal(const QString &texte) {
  const qsizetype debut = texte.lastIndexOf(QStringLiteral("Error in "));
  if (debut < 0) return {};
  // "Error in <proc>", "  <n>, <description>" (on one or more lines), "  <date heure>", "".
  QStringList lignes = texte.mid(debut).split(QStringLiteral("\r\n"));
  while (!lignes.isEmpty() && lignes.last().trimmed().isEmpty()) lignes.removeLast();
  if (lignes.size() < 3) return {};
  lignes = lignes.mid(1, lignes.size() - 2);  // the description's lines
  QString cause = lignes.join(QLatin1Char(' ')).trimmed();
  const qsizetype virgule = cause.indexOf(QStringLiteral(", "));
  bool nombre = false;
  if (virgule > 0) cause.left(virgule).toInt(&nombre);
  if (nombre) cause = cause.mid(virgule + 2).trimmed();
  return cause;
}

void Executer(const QString &argument, const Interface &ui) {
  // Until the main window shows, what the start-up says has a box of its own (a refusal that
  // ends the program is seen before it ends).
  principale().AvantFenetre = argument.isEmpty();
  // Where today's error log stands: the cause of a failed start is what it writes from here.
  const QString journal = Systeme::FichierLogErreurs(Horloge::aujourdhui());
  const qint64 tailleJournal = QFileInfo(journal).size();
  if (!Demarrer(argument, ui)) {
    // A copy started for a command ("Auto", a script's request) that could not start says so
    // to whoever started it: a status other than 0, the cause, and where it was written.
    if (Modes::EstModeCommande(Modes::ModeDe(argument))) {
      Modes::FixerCodeSortie(1);
      QString cause;
      QFile f(journal);
      if (f.open(QIODevice::ReadOnly) && f.seek(qMin(tailleJournal, f.size())))
        cause = CauseDansJournal(QString::fromUtf8(f.readAll()));
      QString texte = QStringLiteral("Tamsrow ") + argument +
                      QStringLiteral(" : démarrage impossible, la cause est écrite dans ") +
                      QDir::toNativeSeparators(journal) + QLatin1Char('\n');
      if (!cause.isEmpty()) texte += QStringLiteral("Cause : ") + cause + QLatin1Char('\n');
      const QByteArray ligne = texte.toUtf8();
      std::fwrite(ligne.constData(), 1, size_t(ligne.size()), stderr);
    }
    return;
  }
  traceDemarrage(QStringLiteral("command auto"));
  if (Modes::Executer(argument)) return;
  const auto &ouvrir = Modes::operations().OuvrirCopieInteractive;
  if (ouvrir) ouvrir();
  principale().AvantFenetre = false;
}

void Reinitialiser() {
  cheminZel().clear();
}

}  // namespace Demarrage
