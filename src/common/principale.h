#pragma once
// Program-wide state of the main window, kept apart from any widget so that the hidden
// "Auto" copy and the tests use it too. The main window (shell/) is a view over it.
// The settings record (frames "Public" and "Perso") is filled and saved by data/.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "common/filtre.h"

class Principale {
 public:
  static Principale &instance();
  // Back to the state of a program that has just started (tests).
  void reinitialiser();

  // --- run-time state --------------------------------------------------------
  QString Caption = QStringLiteral("Tamsrow V5");  // main window caption
  QString Chemin;            // base folder, no trailing separator (holds Quelvar.dat and PJ)
  QString CheminInitial;     // program folder, no trailing separator
  QString BaseSynchro;       // local copy of a shared base in deferred-write mode, or empty
  bool ModeSynchro = false;  // deferred-write mode: work on BaseSynchro
  QString ODBCconnexion;     // MySQL connection text ("ODBC;DRIVER=...;SERVER=..."), empty = local
  QString ODBCcheminPJ;      // MySQL mode: attachments folder (may end in "\pj" and hold "(MySQL)")
  QString Argument;          // command-line mode: "", "Auto", "Import", "Envoi" or a path
  bool Terminer = false;     // quit flag: the main timer ends the program on its next tick
  bool Visible = false;      // whether the main window is shown
  // An interactive copy starting, its main window not shown yet: a message still reaches the
  // screen, in a box of its own (a refusal at start-up would otherwise end the program unseen).
  bool AvantFenetre = false;
  bool FormCVPremPlan = false;                 // candidate screen in front
  QString EcranEnCours = QStringLiteral("0");  // screen in front: 0 companies .. 5 candidates
  QString NbProcessus;  // number of process definitions (text), counted at start-up
  QString Utilisateur;  // current user's name
  QString Droits;       // current user's rights string

  // Values that screens hand to each other; never saved.
  Filtre FiltreCourant;  // Principale.Filtre
  QString NumSoc, NumContact, NumCV, NumAO;
  // Number of the event last shown on the event card (or about to be confirmed by mail).
  QString NumEvt = QStringLiteral("0");
  // Caption and state of the candidate screen's menu that links a candidate to the current
  // offer (NumAO): "Affecter à " + the offer's label + " dans ", set when an offer is shown or
  // saved on the job-offer card.
  QString LibelleMissionX;
  bool MissionXActive = false;
  // The contact the next automatic process addresses (its header names it when above 0):
  // every screen that creates a contact leaves its number here.
  qint64 NumContactProcessus = 0;

  // Debug trace switch: 1 when on.
  int ModeDebug = 0;

  // Reference day of the agenda screens (the month steps take their day of the month from
  // it); null until a day is chosen.
  QDate JourReference;

  // 1 when documents can be read through the word processor (set at start-up from
  // ModLectureFic::VerifierWord), else 0.
  qint16 vIsWordInstalled = 0;
  // PDF layout mode of readings made while the CV editing window is hidden:
  // 0 "smart", any other value "raw". Only the CV editing window's re-read button sets it.
  qint16 AnalModePDF = 0;

  // MySQL SSL variables, filled from the connection file or the SSL dialog.
  QString vMySQLSSLDSN, vMySQLSSLCA, vMySQLSSLCAPath, vMySQLSSLCert, vMySQLSSLCipher, vMySQLSSLKey,
      vMySQLSSLRSAKey, vMySQLSSLMode, vMySQLSSLVerif, vMySQLSSLNoTLS0, vMySQLSSLNoTLS1,
      vMySQLSSLNoTLS2;

  // Settings that are not fields of a screen.
  qint16 vServicepourCV = 0, vMailCheckStart = 0, vEvtAnalSem = 0, vCalendrierMasquePourAutrui = 0;
  QString vEnvoiSecur;

  // Set by the start of a user's work (data/utilisateurs.h); never saved.
  QString NbSoc = QStringLiteral("0");  // companies in the base (1000 for a large local file)
  QStringList ListeUtilisateurs;        // display names of every user row, "Systeme" included
  bool PosteSynchro = false;            // another user works in deferred-write mode

  // Settings held for other screens, carried in the settings texts (data/parametres.h).
  qint32 vCVMAJOK = 0;                  // candidate screen (shared text)
  qint16 vPagination = 0, vTousAO = 0;  // candidate screen
  qint16 vPop3SSL = 0;                  // mail retrieval
  qint16 EnvoiDirectOutlook = 0;        // 1: mail through the Outlook layer is sent at once
  // Google account: user name, chosen calendar, the account's calendars (names and ids in the
  // same order) and the token, whose two secrets live in the Secrets store only.
  QString GoogleUsername, GoogleAgenda, AgendaId;
  QStringList ListeAgenda, ListeAgendasIds;
  QString GoogleJetonAcces, GoogleJetonRafraichissement, GoogleTypeJeton, GoogleChampCinq;
  QDateTime GoogleExpiration;

  // --- recurring and collective events -------------------------------------------
  // Rebuilt whole by the event loaders (events/); read by the agenda views and the company
  // menus. Nothing of it is stored.
  // One weekday recurrence of one of the current user's planned events (a text naming two
  // weekdays gives two records).
  struct Recurrent {
    qint64 Num = 0;           // Evenements.Num
    qint64 NumSoc = -1;       // Evenements.NumSoc
    QString Utilisateur;      // always the current user
    QDateTime DateEvenement;  // the first occurrence
    int JourSemaine = 0;      // weekday named in the text: 1 Sunday .. 7 Saturday
    QDateTime DateCreationEvt;
    QDate Fin;       // last day drawn; FinRecurrenceOuverte() when open-ended
    QString Detail;  // the first 100 characters of Evenements.Detail
  };
  // The end of a recurrence whose text gives none: later than any day a view draws.
  static QDate FinRecurrenceOuverte() { return QDate(9999, 12, 31); }
  QList<Recurrent> Recurrents;
  // Captions of the items of the menu "Inscrire à un évènement collectif" in menu order
  // ("dd/MM - type"); while item 0 reads "Evt" no collective event is listed.
  QStringList MenuEvenementCollectif = {QStringLiteral("Evt")};
  // The event numbers of those items, each after one blank: word k + 1 (split on " ") is the
  // event of item k. "Collectifs" before the first rebuild.
  QString Collectifs = QStringLiteral("Collectifs");

  // --- settings record ------------------------------------------------------------
  // Named values of the frames "Public" (shared) and "Perso" (per user and computer).
  QVariantMap Public;
  QVariantMap Perso;

 private:
  Principale() = default;
};

inline Principale &principale() {
  return Principale::instance();
}
