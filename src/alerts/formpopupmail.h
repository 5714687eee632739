#pragma once
// The program's one alert window: a small tool window above all others in the top right
// corner of the screen, showing one alert at a time with the buttons that suit it, while
// further e-mail and reminder alerts wait in its queue ("Fermer" steps through them, the most
// recently queued first). The scan, the automatic processes and the modem write into it
// through affichagealertes.h; the rules it applies are in alerte.h.
//
// Closing it (its close box, "Fermer" on an empty queue, the main window's menu icons)
// unloads it and throws the queue away; a process confirmation still pending is answered "N"
// then, so that the process waiting for it ends.
#include <QString>
#include <QWidget>

#include "alerts/alerte.h"

class BoutonZel;
class QLabel;
class QListWidget;
class QPlainTextEdit;

class FormPopupMail : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString De READ De WRITE setDe)
  Q_PROPERTY(QString Contenu READ Contenu WRITE setContenu)
  Q_PROPERTY(QString CleMail READ CleMail WRITE setCleMail)
  Q_PROPERTY(QString CleSoc READ CleSoc WRITE setCleSoc)

 public:
  explicit FormPopupMail(QWidget *parent = nullptr);
  ~FormPopupMail() override;

  static QString Nom() { return QStringLiteral("FormPopupMail"); }
  // The loaded window, or nullptr (never loads it).
  static FormPopupMail *Instance();
  // Whether the window is shown.
  static bool Visible();
  // Loads the window when needed, places it and shows it above the others. nullptr when the
  // registry gives another kind of screen. The writer fills it, then lets events run
  // (Alertes::LeverAlerte), so that nothing ever sees it half written.
  static FormPopupMail *Ouvrir();
  // Where the window goes on a screen whose usable area is `ecran`: 500 twips from its top
  // and right edges.
  static QPoint Position(const QRect &ecran, const QSize &cadre);

  // The alert on display: its heading (which sets the buttons), body and keys.
  void Afficher(const Alertes::Alerte &alerte);
  const Alertes::Alerte &Affichee() const { return m_affichee; }
  // Counts the alerts displayed: tells a later step that the display has changed meanwhile.
  int NumeroAffichage() const { return m_numeroAffichage; }
  Alertes::FileAlertes &Liste() { return m_liste; }
  Alertes::Boutons BoutonsVisibles() const;

  // The tasks of an automatic process: one line each, the last one selected.
  void AfficherTaches(const QStringList &taches);
  void RemplacerTache(int ligne, const QString &texte);
  QStringList Taches() const;
  // A process confirmation waits for its answer (ModProcessus::ReponseProcess()).
  void AttendreConfirmation();
  bool ConfirmationEnAttente() const { return m_confirmation; }

  QString De() const { return m_affichee.De; }
  void setDe(const QString &de);
  QString Contenu() const { return m_affichee.Contenu; }
  void setContenu(const QString &contenu);
  QString CleMail() const;
  void setCleMail(const QString &cle);
  QString CleSoc() const;
  void setCleSoc(const QString &cle);

  QLabel *Entete = nullptr;              // "De"
  QPlainTextEdit *TexteCorps = nullptr;  // "Contenu", plain text, read-only
  QListWidget *ListeTaches = nullptr;
  BoutonZel *Valider = nullptr, *Annuler = nullptr, *Repondre = nullptr, *Detail = nullptr,
            *Fermer = nullptr;

 public slots:
  void Fermer_Click();
  void Valider_Click();
  void Annuler_Click();
  void Detail_Click();
  void Repondre_Click();
  // Top right of the screen, above every window.
  void placer();

 signals:
  // The window closes (hidden, about to be unloaded).
  void ferme();
  // A process confirmation got its answer.
  void repondu();
  // The window was hidden (however that came about).
  void masquee();

 protected:
  void closeEvent(QCloseEvent *e) override;
  void hideEvent(QHideEvent *e) override;
  void paintEvent(QPaintEvent *e) override;

 private:
  void repondre(const QString &reponse);
  void fermerFenetre();
  void appliquerBoutons();
  void ecrireEntete(const QString &de);

  Alertes::Alerte m_affichee;
  Alertes::FileAlertes m_liste;
  bool m_confirmation = false;
  bool m_fermee = false;
  int m_numeroAffichage = 0;
};
