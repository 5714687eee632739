#pragma once
// The modem on the serial port: AT commands, caller identification set-up, and the
// reading of incoming calls (RING and NMBR lines) that shows the caller, records the call
// and starts the automatic processes of an identified call.
//
// Nothing here blocks the window: reading takes what has arrived, a command waits at most
// about 200 ms while events keep running, and the set-up runs as a sequence of timed steps.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>
#include <functional>

#include "common/operation.h"

class Modem : public QObject {
  Q_OBJECT
 public:
  static Modem &instance();

  // Device of the setting PortCOM: a path as it stands ("/dev/ttyUSB0"), a device name
  // ("ttyACM0" in /dev), or a port number n for /dev/ttyS(n-1); "3" by default.
  static QString CheminPort(const QString &portCOM);

  // Sets the device from PortCOM and opens it (9600 baud, 8 data bits) unless it is open.
  // Failures are silent: false.
  bool ouvrir();
  // The same on the device of `portCOM` (a value typed and not saved yet).
  bool ouvrir(const QString &portCOM);
  // Closes the port and forgets the call in progress.
  void fermer();
  bool estOuvert() const { return m_port.isOpen(); }
  // Bytes received and not read yet.
  qint64 octetsEnAttente() const { return m_port.isOpen() ? m_port.bytesAvailable() : 0; }

  // Sends `commande` and CR LF, then waits for "OK" for at most DelaiReponseMs() (reads
  // 20 ms apart), letting events run. False on "ERROR", without an answer or when the port
  // is closed.
  bool commande(const QString &commande);
  // The same without waiting: `fin` is called with the result.
  void commandeAsync(const QString &commande, std::function<void(bool)> fin);
  bool commandeEnCours() const { return m_commandes > 0; }

  // Opens the port and switches caller identification on, trying the command sets of the
  // common modems in turn. Returns at once; initialisationTerminee() tells the end.
  void initialiser();
  bool initialisationEnCours() const { return m_etapeInit >= 0; }
  // The caller-identification command the modem accepted, empty when none.
  QString commandeIdentification() const { return m_commandeCID; }

  // One poll: reads what has arrived and handles the calls in it.
  void lireAppelEntrant();

  // How long a command waits for its answer: 200 ms, as the modems answer at once (a test
  // line played by another process on a loaded machine may need longer).
  static int &DelaiReponseMs();

  // A new call is one that comes after this much silence, or with another number.
  static constexpr int kSilenceEntreAppelsMs = 10000;
  static constexpr qsizetype kTailleMaxTampon = 4096;

 signals:
  void initialisationTerminee(bool identificationActive);

 private:
  explicit Modem(QObject *parent);
  void etapeInit();
  void traiterLignes(const QStringList &lignes);
  void traiterNumero(const QString &ligne, const QString &recu);

  QSerialPort m_port;
  int m_commandes = 0;
  int m_etapeInit = -1;
  QString m_commandeCID;
  QString m_tampon;  // a line not yet ended

  // The call in progress.
  QDateTime m_dernierSignal;
  QString m_numeroAppel;
  QString m_contenu;
};

namespace Systeme {
// Sends an AT command and waits for "OK" (see Modem::commande).
bool CommandeModem(const QString &commande);
// Start-up of the interactive copy when caller identification is ticked.
void InitModem();
}  // namespace Systeme

namespace ModTelephone {

// The main window's timer calls it every second while caller identification is ticked.
void LireAppelEntrant();

// The alert pop-up, bound at start-up: shows itself with its sender line and its text.
extern Operation<void(const QString &de, const QString &contenu)> AfficherAppelEntrant;

// A setting of the settings record (Modes::Reglage); a box also counts as ticked when it
// reads "true", "vrai" or "-1".
QString Reglage(const QString &nom);
bool ReglageCoche(const QString &nom);

}  // namespace ModTelephone
