#pragma once
// The status strip docked at the bottom of the main window: four picture buttons, the
// status line every long operation reports in (AfficherInfo), and the users' message log
// Marbec.dat of the base folder (EcrireLog), shared by every copy on the base and re-read
// on a timer.
#include <QColor>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTextEdit>
#include <QTime>
#include <QWidget>
#include <functional>

#include "common/filtre.h"
#include "common/operation.h"

class QTimer;

// The message log file itself, apart from any window.
namespace JournalUtilisateurs {

// Marbec.dat of the base folder principale().Chemin.
QString Chemin();

// The record line: "hh:mm", a blank, the initials, " : ", the text (doubled line breaks
// made single, every line break written CR LF).
QString Ligne(const QTime &heure, const QString &initiales, const QString &texte);

// Appends one message (the log is first deleted when larger than 10,000 bytes). Returns the
// line written, empty when the file could not be written.
QString Ecrire(const QString &chemin, const QString &texte, const QTime &heure,
               const QString &initiales);

// Last-write time of the log as text to the second, empty when it is missing.
QString DateEcriture(const QString &chemin);

// What a re-read found.
struct Lecture {
  bool nouveau = false;      // the log changed since `dateConnue`
  QString date;              // its last-write time (to remember)
  QString message;           // newest message, empty when it is not for this user
  QString destinataire;      // addressee of a message to one user, else empty
  bool ouvrirTchat = false;  // the message is addressed to this user
};
// Reads the newest message when the log changed; deletes a log larger than 3,000 bytes.
Lecture Relire(const QString &chemin, const QString &dateConnue, const QString &utilisateur,
               const QString &initiales);
// The addressee of a shown message ("hh:mm XX : Name > text"), empty when none.
QString Destinataire(const QString &message);

}  // namespace JournalUtilisateurs

// A picture that reports pointer moves and clicks.
class ImageCliquable : public QLabel {
  Q_OBJECT
 public:
  ImageCliquable(int index, QWidget *parent);
 signals:
  void Survol(int index);
  void Clic(int index);

 protected:
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

 private:
  int m_index;
};

class FormBasDePage : public QWidget {
  Q_OBJECT
 public:
  explicit FormBasDePage(QWidget *parent = nullptr);
  ~FormBasDePage() override;

  // The loaded strip, or nullptr.
  static FormBasDePage *Instance();

  // Shows `texte` in the status line at once (nothing in the "Auto" copy); "" clears it.
  static void AfficherInfo(const QString &texte);
  // Appends a message to the users' log and shows it; any failure drops it silently.
  static void EcrireLog(const QString &texte);

  // The fade of the status line and the message box: the colour after `couleur`, which
  // stays as it is when it is not one of the fade's colours.
  static QColor CouleurSuivante(const QColor &couleur);
  static const QColor &Orange();

  // Prints a report from a title and a query: the print service, bound at start-up.
  static Operation<void(const QString &titre, const Filtre &requete)> Impression;
  // The query of button 3, "Statistique des actions par sociétés".
  static Filtre RequeteStatistiques();

  // Handlers.
  void ImageBDP_Click(int index);
  void ImageBDP_MouseMove(int index);
  void Image5_Click();
  void Log_Click();
  void Timer1_Timer();
  void Rafraichissement_Timer();

  QLineEdit *InfoSysteme = nullptr;
  QTextEdit *Log = nullptr;
  QTimer *Timer1 = nullptr;
  QTimer *Rafraichissement = nullptr;
  ImageCliquable *ImageBDP[4] = {};
  ImageCliquable *Image5 = nullptr;

  int dernierSurvol() const { return m_dernier; }
  QString imageBouton(int n) const { return m_images.value(n); }
  QColor fondInfo() const;
  QColor fondLog() const;

 protected:
  void resizeEvent(QResizeEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  void ajusterInfo();
  void fond(QWidget *w, const QColor &c);
  void chargerImage(int n, const QString &fichier);
  void ouvrirTchat(bool depuisLog);

  QWidget *m_ligneBlanche = nullptr, *m_ligneBleue = nullptr;
  QList<QString> m_images;
  int m_dernier = 1;
};
