#pragma once
// FormRecupMails: the window the user never sees. It carries the POP3 retrieval, the
// received-mail store and the integration run, with the values they share (the server and
// port in use, the SSL switch, the size of the mail in hand); the rest of the program reaches
// them through it (Ecrans registry, name "FormRecupMails"). The rules live in recupmails.h,
// stockmails.h and nomsfichiers.h; this class only holds the state and forwards.
//
// MAJbaseCourrier runs the integration bound to RecupMails::MAJbaseCourrier (the integration
// folder provides it); the callers run it right after LireMails.
#include <QString>
#include <QWidget>
#include <functional>

#include "mail/recupmails.h"
#include "mail/stockmails.h"

class QLineEdit;

namespace Releve {
class Email;
}

class FormRecupMails : public QWidget {
  Q_OBJECT
  // The SSL switch of the POP3 connection (the user setting "Pop3SSL=").
  Q_PROPERTY(int vPop3SSL READ vPop3SSL WRITE setVPop3SSL)

 public:
  explicit FormRecupMails(QWidget *parent = nullptr);

  // The two boxes: the server and the port in use.
  QLineEdit *POP3 = nullptr;
  QLineEdit *PortPOP = nullptr;

  int vPop3SSL() const;
  void setVPop3SSL(int v);
  // The size the callers of AnalyserDonnees give with their mail: 0, the size of the mail's
  // text is then taken (the POP3 run hands the server's size to the store itself).
  qint64 TailleMessage() const { return m_etat.TailleMessage; }

  // The store, for the callers that hold a loaded mail (the local mail folder's reader, the
  // manual integration).
  StockMails::Resultat AnalyserDonnees(const Releve::Email &email, const QString &origine);

  // The .eml the manual integration asks for (tests replace the file dialog); "" cancels.
  using ChoixFichier = std::function<QString()>;
  static void DefinirChoixFichier(ChoixFichier choix);

  // The outcome of the last LireMails of this window.
  RecupMails::BilanLecture DernierBilan() const { return m_bilan; }

 public slots:
  // Asks for an .eml file, stores it and integrates it, then "Intégration terminée".
  void IntegrationEmailManuel();
  // The mailbox count (-1 when it cannot be known).
  int LireNbMails();
  void LireMails();
  void MAJbaseCourrier();
  // Stops a retrieval in progress between two steps.
  void Annuler();
  static QString FileNValide(const QString &texte);

 private:
  void chargerBoites();
  RecupMails::EtatRecup m_etat;
  RecupMails::BilanLecture m_bilan;
};

namespace RecupMails {
// Registers FormRecupMails in the screen registry.
void EnregistrerEcrans();
}  // namespace RecupMails
