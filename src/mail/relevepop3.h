#pragma once
// The mail manager of the retrieval: one POP3 session (libcurl) on one mailbox, read only.
// It lists the mailbox (sizes and UIDLs), fetches a header or a whole mail by UIDL, keeps a
// transcript of the exchange, and never asks the server to delete anything.
//
// Its slow operations are tasks: each runs on a worker thread of its own; the caller starts
// it, may read its progress, and waits for it with Attendre(), which lets the window's events
// run meanwhile (a local event loop woken by the worker: no polling, no sleep). Only one task
// of a manager runs at a time. Annuler() stops the running one from any thread.
//
// TLS (pop3s) is verified against the system's authorities, or the PEM file the settings
// name (ReglagesPop3::autorites, else $TAMSROW_CA_BUNDLE): the check is never turned off.
// The password is never written to the transcript.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Releve {

class Email;

struct ReglagesPop3 {
  QString hote;  // empty: no server given (the session cannot be opened)
  int port = 110;
  bool ssl = false;  // TLS from the first byte (pop3s)
  QString utilisateur;
  QString motDePasse;        // never logged, never in the transcript
  QString autorites;         // PEM file of the trusted authorities; empty: $TAMSROW_CA_BUNDLE, else
                             // the system's
  int delaiConnexion = 20;   // seconds to connect (TLS included)
  int delaiInactivite = 60;  // seconds without a byte before a transfer is given up
};

// The states of a task.
enum StatutTache {
  TacheCreee = 1,
  TacheEnCours = 2,
  TacheAnnulee = 5,
  TacheTerminee = 7,  // completed
  TacheEchouee = 8
};

class Tache {
 public:
  ~Tache();  // cancels a task still running and waits for its thread
  Tache(const Tache &) = delete;
  Tache &operator=(const Tache &) = delete;

  // Starts the task on its worker; false when it cannot start (already started, or another
  // task of the same manager is running).
  bool Lancer();
  // Non-zero while the task is queued or running.
  bool Vivante() const;
  int Statut() const;
  int Pourcentage() const;
  // Waits while the task is live, the window's events running meanwhile; `progression`
  // (optional) is called on the waiting thread each time the percent done changes. True when
  // the task completed (Statut() == TacheTerminee).
  bool Attendre(const std::function<void(int)> &progression = {});
  QString Erreur() const;  // French, without any secret

  // Results: the UIDLs of a listing, in the server's order; the bytes of a header or mail.
  QStringList Uidls() const;
  QByteArray Donnees() const;
  // Loads the fetched header or mail into `email`, with the UIDL asked. False when the task
  // has no mail or the bytes do not read as one.
  bool ChargerDans(Email &email) const;

 private:
  friend class GestionnairePop3;
  struct Etat;
  explicit Tache(std::shared_ptr<Etat> etat);
  std::shared_ptr<Etat> m;
};

class GestionnairePop3 {
 public:
  explicit GestionnairePop3(const ReglagesPop3 &reglages);
  ~GestionnairePop3();  // ends the session
  GestionnairePop3(const GestionnairePop3 &) = delete;
  GestionnairePop3 &operator=(const GestionnairePop3 &) = delete;

  const ReglagesPop3 &Reglages() const;
  // Whether the server answers (TCP, and TLS verified when asked); no login. Waits like
  // Tache::Attendre.
  bool TesterConnexion();

  // The tasks. nullptr when the task cannot be made (no server given, no session yet).
  // OuvrirSession logs in and reads the mailbox's sizes (the count comes from it).
  std::unique_ptr<Tache> OuvrirSession();
  std::unique_ptr<Tache> ListerUidls();
  // A header with `lignes` lines of body (TOP), or a whole mail (RETR), by UIDL; `position`
  // (from 0, in the listing) tells apart two mails that a server gives the same UIDL.
  std::unique_ptr<Tache> RecupererEntete(const QString &uidl, int lignes = 0, int position = -1);
  std::unique_ptr<Tache> RecupererMail(const QString &uidl, int position = -1);

  // The mailbox count and a mail's size in bytes; -1 while unknown.
  int NombreMails() const;
  qint64 TailleMail(const QString &uidl, int position = -1) const;

  // Ends the session (QUIT) and frees the connection; waits like Tache::Attendre.
  void FermerSession();
  // The exchange so far: commands and answers, the password masked.
  QString Transcription() const;
  // Stops the running task, if any (any thread).
  void Annuler();

  // The mailbox count asked of a new session: logs in, counts, ends the session. -1 when it
  // cannot be known.
  static int CompterMails(const ReglagesPop3 &reglages);

 private:
  struct Session;
  std::shared_ptr<Session> s;
  std::unique_ptr<Tache> tache(std::function<bool(Session &, Tache::Etat &)> travail);
};

}  // namespace Releve
