/*
 * Polls a modem for incoming calls and turns its text lines into a pop-up, a company event and a
 * message. Bytes reach the shared buffer m_tampon from two readers, the answer reader of
 * commandeAsync() and the poll lireAppelEntrant(), and the poll stands aside while a command
 * waits. Whole lines go to traiterLignes(), which tells a new call from one in progress, then to
 * traiterNumero(), which looks the number up among the contacts. The port must be open first: a
 * closed one makes polls do nothing and commands answer false.
 */
#include "shell/modem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "shell/modes.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Caller-identification commands of the common modem command sets, tried after
// "AT#CID=1" in this order.
const QStringList &commandesCIDSecours() {
  // etapeInit() sends entry n - 2 at step n and takes its last step from the list's size, so an
  // added entry is tried without other changes.
  static const QStringList l = {QStringLiteral("AT+VCID=1"), QStringLiteral("AT#CLS=8#CID=1"),
                                QStringLiteral("AT#CID=2"), QStringLiteral("AT%CCID=1")};
  return l;
}

QString chiffres(const QString &texte) {
  QString r;
  for (QChar c : texte)
    if (c.isDigit()) r += c;
  return r;
}

}  // namespace

namespace ModTelephone {

// While this is unbound, traiterLignes() skips the pop-up, but the call is still looked up and
// recorded.
Operation<void(const QString &, const QString &)> AfficherAppelEntrant(
    "ModTelephone::AfficherAppelEntrant");

QString Reglage(const QString &nom) {
  return Modes::Reglage(nom);
}

// Accepts more spellings than Modes::ReglageCoche(), which takes "1" alone: "Vrai" counts as
// ticked here and not there.
bool ReglageCoche(const QString &nom) {
  const QString v = Reglage(nom).trimmed();
  return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         v.compare(QLatin1String("vrai"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1");
}

void LireAppelEntrant() {
  Modem::instance().lireAppelEntrant();
}

}  // namespace ModTelephone

namespace Systeme {
bool CommandeModem(const QString &commande) {
  return Modem::instance().commande(commande);
}
void InitModem() {
  Modem::instance().initialiser();
}
}  // namespace Systeme

Modem &Modem::instance() {
  // One port for the life of the application object; a new application (tests) gets a
  // new one.
  static QPointer<Modem> modem;
  // The application owns the modem as its parent. QPointer turns null when that parent deletes it,
  // which is what makes the next call build another.
  if (!modem) modem = new Modem(QCoreApplication::instance());
  return *modem;
}

Modem::Modem(QObject *parent) : QObject(parent) {}

// For example "ttyACM0" gives /dev/ttyACM0, "3" or a blank setting gives /dev/ttyS2, and "0" gives
// /dev/ttyS0 because the index is kept from going below zero.
QString Modem::CheminPort(const QString &portCOM) {
  const QString p = portCOM.trimmed();
  if (p.contains(QLatin1Char('/'))) return p;
  if (!p.isEmpty() && !p.at(0).isDigit() && p.at(0) != QLatin1Char('.'))
    return QStringLiteral("/dev/") + p;
  const int numero = qRound(TraitementChaines::NombreEnTete(p.isEmpty() ? QStringLiteral("3") : p));
  return QStringLiteral("/dev/ttyS") + QString::number(qMax(0, numero - 1));
}

bool Modem::ouvrir() {
  if (m_port.isOpen()) return true;
  QString port = ModTelephone::Reglage(QStringLiteral("PortCOM"));
  if (port.trimmed().isEmpty()) {
    port = QStringLiteral("3");
    // Reglage() looks in Perso first, so later readings of PortCOM in this copy find the default
    // too.
    principale().Perso.insert(QStringLiteral("PortCOM"), port);
  }
  return ouvrir(port);
}

bool Modem::ouvrir(const QString &portCOM) {
  // An open port wins over the argument: to move to another device, call fermer() first.
  if (m_port.isOpen()) return true;
  m_port.setPortName(CheminPort(portCOM.trimmed().isEmpty() ? QStringLiteral("3") : portCOM));
  if (!m_port.open(QIODevice::ReadWrite)) return false;
  m_port.setBaudRate(QSerialPort::Baud9600);
  m_port.setDataBits(QSerialPort::Data8);
  m_port.setParity(QSerialPort::NoParity);
  m_port.setStopBits(QSerialPort::OneStop);
  m_port.setFlowControl(QSerialPort::NoFlowControl);
  // Text left from before the opening must not be joined to the first line received.
  m_tampon.clear();
  return true;
}

void Modem::fermer() {
  if (m_port.isOpen()) m_port.close();
  // Closing the line ends any call in progress.
  m_tampon.clear();
  // With no valid last signal, the next RING or NMBR counts as a new call. A command still waiting
  // finds the port closed at its next read and ends with false.
  m_dernierSignal = QDateTime();
  m_numeroAppel.clear();
  m_contenu.clear();
}

int &Modem::DelaiReponseMs() {
  static int delai = 200;
  return delai;
}

void Modem::commandeAsync(const QString &commande, std::function<void(bool)> fin) {
  if (!m_port.isOpen()) {
    fin(false);
    return;
  }
  // A count above zero keeps lireAppelEntrant() from reading, as it would take bytes of the answer
  // away from this command.
  ++m_commandes;
  m_port.write(commande.toLatin1() + "\r\n");
  // The reader below is copied into two connections, the timer's and the single shot's; shared
  // pointers let both copies work on the same answer and the same count.
  auto reponse = std::make_shared<QString>();
  auto lectures = std::make_shared<int>(0);
  auto *minuterie = new QTimer(this);
  minuterie->setInterval(20);
  auto lire = [this, reponse, lectures, minuterie, fin]() {
    const QString arrive = m_port.isOpen() ? QString::fromLatin1(m_port.readAll()) : QString();
    *reponse += arrive;
    // What arrived stays readable by the call handling: a ring in the middle of a
    // command is not lost.
    m_tampon += arrive;
    // The search runs on the text gathered so far, so an "OK" cut between two reads is still
    // found.
    const bool ok = reponse->contains(QLatin1String("OK"));
    const bool refus = reponse->contains(QLatin1String("ERROR"));
    // With 200 ms the limit is 10: the first read comes at once, ten more follow 20 ms apart, and
    // the eleventh gives up. The minimum of 1 leaves a second read even for a delay under 20 ms.
    if (ok || refus || *lectures >= std::max(1, DelaiReponseMs() / 20) || !m_port.isOpen()) {
      minuterie->stop();
      minuterie->deleteLater();
      // The count goes down before fin() runs, since fin() may send the next command or poll the
      // line.
      --m_commandes;
      fin(ok);
      return;
    }
    ++*lectures;
  };
  connect(minuterie, &QTimer::timeout, this, lire);
  minuterie->start();
  // The first read waits for the event loop, so on an open port fin() is not called before this
  // method has returned.
  QTimer::singleShot(0, this, lire);
}

bool Modem::commande(const QString &commande) {
  if (!m_port.isOpen()) return false;
  QEventLoop boucle;
  bool resultat = false, fini = false;
  commandeAsync(commande, [&](bool ok) {
    resultat = ok;
    fini = true;
    boucle.quit();
  });
  // quit() has no effect on a loop that has not started, so an answer already given must skip
  // exec() or the wait would not end.
  if (!fini) boucle.exec();
  return resultat;
}

void Modem::initialiser() {
  // A second call during the sequence is ignored; m_etapeInit is back to -1 once it has ended.
  if (m_etapeInit >= 0) return;
  m_commandeCID.clear();
  m_etapeInit = 0;
  // The result is not needed here: on a closed port the ATZ of step 0 fails and the sequence ends
  // with false. As that step comes 300 ms later, the caller has time to connect to the signal.
  ouvrir();
  QTimer::singleShot(300, this, &Modem::etapeInit);
}

// One step per call, chosen by m_etapeInit: 0 resets the modem, 1 sends AT#CID=1, 2 to 5 send the
// four fallback commands, and 6 ends the sequence. A refused reset ends it at once; the first
// accepted identification command ends it with true.
void Modem::etapeInit() {
  auto finir = [this](bool actif) {
    // Reset before the signal, so that a slot may call initialiser() again.
    m_etapeInit = -1;
    emit initialisationTerminee(actif);
  };
  const int etape = m_etapeInit;
  const QStringList &secours = commandesCIDSecours();
  if (etape == 0) {
    commandeAsync(QStringLiteral("ATZ"), [this, finir](bool ok) {
      if (!ok) return finir(false);
      m_etapeInit = 1;
      etapeInit();
    });
  } else if (etape >= 1 && etape <= secours.size() + 1) {
    const QString cmd = etape == 1 ? QStringLiteral("AT#CID=1") : secours.at(etape - 2);
    commandeAsync(cmd, [this, finir, cmd, etape](bool ok) {
      if (ok) {
        m_commandeCID = cmd;
        return finir(true);
      }
      m_etapeInit = etape + 1;
      QTimer::singleShot(300, this, &Modem::etapeInit);
    });
  } else {
    // Whatever the answer to this last command, the set-up ends as inactive and m_commandeCID
    // stays empty.
    commandeAsync(QStringLiteral("AT%CCID=2"), [finir](bool) { finir(false); });
  }
}

void Modem::lireAppelEntrant() {
  // Bytes that arrive during a command are copied to m_tampon by commandeAsync(), so the next poll
  // after it still handles them.
  if (!m_port.isOpen() || m_commandes > 0) return;
  if (m_port.bytesAvailable() > 0) m_tampon += QString::fromLatin1(m_port.readAll());
  // A line that never ends (noise on the line) is not kept for ever.
  if (m_tampon.size() > kTailleMaxTampon) m_tampon = m_tampon.right(kTailleMaxTampon);
  // Cuts at the last line end and keeps the rest: "RING\r\nNM" handles RING now and leaves "NM"
  // until its line is complete.
  const qsizetype fin =
      qMax(m_tampon.lastIndexOf(QLatin1Char('\n')), m_tampon.lastIndexOf(QLatin1Char('\r')));
  if (fin < 0) return;
  const QString complet = m_tampon.left(fin + 1);
  m_tampon.remove(0, fin + 1);
  static const QRegularExpression finsDeLigne(QStringLiteral("[\r\n]+"));
  traiterLignes(complet.split(finsDeLigne, Qt::SkipEmptyParts));
}

void Modem::traiterLignes(const QStringList &lignes) {
  const QString avant = m_contenu;
  // A call that begins after the line fell silent shows its pop-up even when its text is the
  // last call's (the same caller again, a second withheld number).
  bool nouvelAppel = false;
  // Built from the whole batch before any line is handled, so the recorded text also holds the
  // lines that follow the number.
  QString recu;
  for (const QString &l : lignes) recu += l + CRLF;
  for (const QString &ligne : lignes) {
    // Silence is measured from the last RING or NMBR, not from the start of the call. Rings at 0,
    // 5 and 10 s are one call; the next at 21 s, 11 s later, begins another.
    const QDateTime maintenant = Horloge::maintenant();
    const bool silence =
        !m_dernierSignal.isValid() || m_dernierSignal.msecsTo(maintenant) > kSilenceEntreAppelsMs;
    if (TraitementChaines::NormaliserChaine(ligne) == QLatin1String("RING")) {
      if (silence) {
        nouvelAppel = true;
        // clear() makes the number null, so the same caller's number is handled afresh in the new
        // call.
        m_numeroAppel.clear();
        m_contenu = QStringLiteral("Appel externe ") + CRLF + QStringLiteral("Numéro masqué");
      }
      m_dernierSignal = maintenant;
    } else if (ligne.startsWith(QLatin1String("NMBR"))) {
      if (silence) {
        nouvelAppel = true;
        m_numeroAppel.clear();
      }
      traiterNumero(ligne, recu);
      m_dernierSignal = maintenant;
    }
  }
  // Shown once per poll, after the last line. A ring and its number in one batch give one pop-up
  // with the caller; in two polls, the withheld-number text comes first and the caller's replaces
  // it.
  if ((nouvelAppel || m_contenu != avant) && ModTelephone::AfficherAppelEntrant)
    ModTelephone::AfficherAppelEntrant(QStringLiteral("Téléphone : Appel externe"), m_contenu);
}

void Modem::traiterNumero(const QString &ligne, const QString &recu) {
  QString piece = ligne;
  piece.remove(QLatin1String("OUT OF AREA"));
  // Skips the five characters of "NMBR=".
  const QString numero = piece.mid(5);
  // The same number again within the call in progress: the modem repeats it.
  if (!m_numeroAppel.isNull() && m_numeroAppel == numero) return;
  // An empty number is stored as "" and not null: null means that no number has come yet in this
  // call.
  m_numeroAppel = numero.isNull() ? QStringLiteral("") : numero;
  m_contenu = QString(piece).remove(QLatin1String("NMBR=")) + CRLF;

  // A withheld or unreadable number stops here: the pop-up text is set, but nothing is looked up
  // or written.
  if (TraitementChaines::NombreEnTete(numero) <= 0) return;
  if (!ModTelephone::ReglageCoche(QStringLiteral("MajTel"))) return;

  const QDateTime maintenant = Horloge::maintenant();
  const QString affiche = ModTelephone::NormaliserTelephone(numero, ModTelephone::Affichage);
  QString sujet = QStringLiteral("Appel du ") + affiche;

  // Stored numbers are compared by their last nine digits, whatever their form (with
  // blanks, dots, prefix or display brackets); the LIKE only narrows the rows read.
  const QString cherche = chiffres(numero).right(9);
  const QString d4 = cherche.right(4);
  QVariantList valeurs;
  QString where;
  // For "6789" the patterns are %6789% and %67_89%; the second finds numbers written in pairs,
  // such as "67 89" or "67.89". Shorter numbers are searched whole.
  if (d4.size() == 4) {
    const QString a = QLatin1Char('%') + d4 + QLatin1Char('%');
    const QString b =
        QLatin1Char('%') + d4.left(2) + QLatin1Char('_') + d4.mid(2) + QLatin1Char('%');
    where = QStringLiteral(
        "(c.Telephone LIKE ? OR c.Telephone LIKE ? OR c.Mobile LIKE ? OR c.Mobile LIKE ?)");
    valeurs = {a, b, a, b};
  } else {
    where = QStringLiteral("(c.Telephone LIKE ? OR c.Mobile LIKE ?)");
    valeurs = {QLatin1Char('%') + cherche + QLatin1Char('%'),
               QLatin1Char('%') + cherche + QLatin1Char('%')};
  }
  // Only a contact of a company the user may see is the caller: the box names no other, and
  // no other's company is written on.
  const Filtre requete = Sql::avecCondition(
      QStringLiteral("SELECT c.NumSoc AS NumSoc, c.Nom AS Nom, c.Prenom AS Prenom, "
                     "s.RaisonSociale AS RaisonSociale, c.Fonction AS Fonction, c.Num AS Num, "
                     "c.Telephone AS Telephone, c.Mobile AS Mobile FROM Contacts c, Societes s"),
      Filtre(QStringLiteral("c.NumSoc = s.Num AND ") + where, valeurs)
          .et(Visibilite::Societes(QStringLiteral("s"))),
      QStringLiteral("ORDER BY c.Num"));
  const QList<QVariantMap> lignes = Sql::lignes(requete.sql(), requete.valeurs());
  const QVariantMap *appelant = nullptr;
  // The rows come in order of Num, so the lowest Num wins when several contacts share the number.
  // The pointer stays valid because the list is not changed afterwards.
  for (const QVariantMap &l : lignes) {
    if (chiffres(l.value(QStringLiteral("Telephone")).toString()).right(9) == cherche ||
        chiffres(l.value(QStringLiteral("Mobile")).toString()).right(9) == cherche) {
      appelant = &l;
      break;
    }
  }

  // The call's event and message are written together (one commit keeps the poll short).
  Sql::Transaction transaction;
  qint64 numSoc = 0, numContact = 0;
  if (appelant) {
    numSoc = appelant->value(QStringLiteral("NumSoc")).toLongLong();
    numContact = appelant->value(QStringLiteral("Num")).toLongLong();
    const QString nom = appelant->value(QStringLiteral("Nom")).toString();
    const QString prenom = appelant->value(QStringLiteral("Prenom")).toString();
    m_contenu = QStringLiteral("De ") + nom + QLatin1Char(' ') + prenom + CRLF + CRLF;
    m_contenu += QStringLiteral("Téléphone : ") + numero + CRLF;
    sujet = QStringLiteral("Appel de ") + nom + QLatin1Char(' ') + prenom;
    m_contenu += QStringLiteral("Société   : ") +
                 appelant->value(QStringLiteral("RaisonSociale")).toString() + CRLF;
    m_contenu += QStringLiteral("Fonction  : ") +
                 appelant->value(QStringLiteral("Fonction")).toString() + CRLF + CRLF;
    // Every identified call gets its own event, with the time of the call: a by-product of the
    // call received.
    const Portail::SousProduitEnCours journal(Portail::SousProduit::JournalAppel);
    const qint64 evt =
        Fiches::Evenements()
            .inserer({{QStringLiteral("NumSoc"), numSoc},
                      {QStringLiteral("DateEvenement"), maintenant},
                      {QStringLiteral("Utilisateur"), QStringLiteral("Systeme")},
                      {QStringLiteral("Detail"),
                       QStringLiteral("Réception appel téléphonique ") + CRLF + m_contenu}})
            .num;
    // A failed event is logged and the message is still written.
    if (evt < 0)
      Systeme::LogError(QStringLiteral("LireAppelEntrant"), 0,
                        QStringLiteral("Evénement de l'appel non écrit"));
  } else {
    m_contenu = QStringLiteral("Appel du : ") + affiche + CRLF +
                QStringLiteral("Numéro non répertorié dans la base") + CRLF + CRLF + recu;
  }

  QVariantMap message;
  // Text columns start as empty strings, so those not set below do not go in as NULL.
  if (const Schema::Table *t = Schema::table(QStringLiteral("Messages"))) {
    for (const Schema::Colonne &c : t->colonnes)
      if (c.genre == Schema::Genre::Texte || c.genre == Schema::Genre::TexteLong)
        message.insert(c.nom, QStringLiteral(""));
  }
  message.insert(QStringLiteral("Utilisateur"), QStringLiteral("Systeme"));
  message.insert(QStringLiteral("DateHeure"), maintenant);
  message.insert(QStringLiteral("nomExpediteur"), QStringLiteral("Appel téléphonique"));
  message.insert(QStringLiteral("NomDestinataire"), principale().Utilisateur);
  message.insert(QStringLiteral("Sujet"), sujet);
  message.insert(QStringLiteral("Contenu"),
                 QStringLiteral("Appel téléphonique ") + CRLF + CRLF + recu);
  message.insert(QStringLiteral("Longueur"), 0);
  if (Sql::inserer(QStringLiteral("Messages"), message) < 0)
    Systeme::LogError(QStringLiteral("LireAppelEntrant"), 0,
                      QStringLiteral("Message de l'appel non écrit"));
  transaction.valider();
  // Comes after valider(), so the processes run outside this transaction; the pop-up follows when
  // traiterLignes() has finished its batch.
  if (appelant)
    ModProcessus::LancerProcessus(ModProcessus::AppelIdentifie, numSoc, numContact, QString());
}
