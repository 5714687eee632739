#pragma once
// The run of an e-mailing campaign: one recipient at a time (the recipients ticked when it
// started), each merged for its own contact and company only, sent through a send interface
// (the program's mail sending by default), and its outcome appended to its journal event.
// Each recipient is one step of the event loop: the window stays usable, a stop request is
// read before the next recipient, and a send that waits on the network runs in the sender's
// worker meanwhile. The letter page of a letter campaign is built here too.
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>
#include <functional>

#include "common/avis.h"
#include "mail/modemails.h"

class ExecutionCampagne : public QObject {
  Q_OBJECT
 public:
  // A send answers whether the mail left and, when not, why (in French).
  using Envoi = std::function<Systeme::Avis(const ModEmails::Mail &)>;

  // One recipient node: its index in the tree, its text and its key.
  struct Entree {
    int noeud = -1;
    QString texte, cle;
  };
  struct Reglages {
    QString expediteur;  // the window's sender field
    QString sujet;       // may hold merge codes
    QString contenu;     // the template's content as the preview prepared it
    QString raisonSociale, emailSociete, utilisateur, monEmail;  // the sender's fallbacks
    static Reglages duProgramme();
  };
  enum class Issue { Envoye, Echec, NonConfirme };
  // What one recipient gives: the outcome and, for a confirmed one, the mail.
  struct Preparation {
    bool confirme = false;
    ModEmails::Mail mail;
  };

  ExecutionCampagne(QList<Entree> entrees, Reglages reglages, Envoi envoi,
                    QObject *parent = nullptr);

  // Starts with the next event-loop turn.
  void demarrer();
  // Asks for a stop before the next recipient.
  void arreter() { m_arret = true; }
  bool enCours() const { return m_enCours; }
  int envoyes() const { return m_envoyes; }
  int traites() const { return m_rang; }
  int total() const { return int(m_entrees.size()); }

  // The mail of one recipient line (merge, sender, subject), or not confirmed.
  static Preparation Preparer(const QString &texte, const Reglages &reglages);
  // The sender of the mails: the field, or the company's or the user's address.
  static QString Expediteur(const Reglages &reglages);

  // The page of a letter campaign: one merged letter per entry, a page break between two.
  static QString PageCourrier(const QList<Entree> &entrees, const QString &contenu);

  // The default send: the program's mail sending with the user's settings. Its failures are
  // not shown in a box (a run would stop at each): their reason goes into the journal line.
  static Envoi EnvoiProgramme();
  // The journal line of one recipient: the time, " : Envoi réussi", or " : Echec d envoi"
  // followed by the reason when there is one.
  static QString LigneJournal(const QTime &heure, const Systeme::Avis &envoi);

 signals:
  // After each recipient: its node, whether it stays ticked, its new colour and the outcome.
  void Traite(int noeud, ExecutionCampagne::Issue issue, int faits, int total);
  // The end: `arrete` when a stop request (or a journal that could not be written) ended it.
  void Termine(bool arrete, const QString &message);

 private:
  void etape();

  QList<Entree> m_entrees;
  Reglages m_reglages;
  Envoi m_envoi;
  int m_rang = 0;
  int m_envoyes = 0;
  bool m_arret = false;
  bool m_enCours = false;
};
