#pragma once
// The chat window FormTchat ("Tamsrow - Dialogue entre utilisateurs locaux"): short messages
// to everybody or to one user of the base, through the users' message log of the base folder
// that every station reads on a timer. No server: the file's time of last write and size
// tell a station that another one wrote.
//
// A message is appended as one line by the status strip's writer, so that nothing another
// station wrote meanwhile, and no private line between other users, is lost.
#include <QColor>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include "calls/reglestchat.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;

class FormTchat : public QWidget {
  Q_OBJECT

 public:
  // `utilisateur`: the station's user, the current user when empty.
  explicit FormTchat(const QString &utilisateur = QString(), QWidget *parent = nullptr);

  // Writes one message of this station's user to the current addressee. False, the reason
  // told to the user, when the file could not be written.
  Q_INVOKABLE bool EcrireLog(QString texte);

  // Handlers.
  void ChargerUtilisateurs();
  void ListeUtilisateurs_ItemClick(QListWidgetItem *item);
  void MessageInstantane_Enter();
  void Rafraichissement_Timer();

  QString CheminTchat() const { return m_chemin; }
  QString Destinataire() const { return m_destinataire; }
  QString Utilisateur() const { return m_utilisateur; }
  // The history shown, each line ended by CR LF.
  QString Historique() const { return m_historique; }
  // Whether the history's flash is running.
  bool flashEnCours() const;

  QListWidget *ListeUtilisateurs = nullptr;
  QPlainTextEdit *Log = nullptr;
  QLineEdit *MessageInstantane = nullptr;
  QLabel *Label5 = nullptr;  // "Vous écrivez à : ..."
  QLabel *NomUtilisateur = nullptr, *Ordinateur = nullptr, *Profil = nullptr,
         *DerniereAction = nullptr, *Image2 = nullptr;
  QTimer *Rafraichissement = nullptr;

 protected:
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  // Reads the file when it changed (or always with `force`) and shows its history.
  void relire(bool force, bool flash);
  void fond(const QColor &c);
  void pasFlash();

  QString m_utilisateur, m_initiales, m_chemin, m_destinataire, m_historique;
  ReglesTchat::Signature m_dateFichier;  // DateFichier: the file as last read or written
  QTimer *m_flash = nullptr;
  int m_etapeFlash = 0;
};
