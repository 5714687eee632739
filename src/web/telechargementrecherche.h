#pragma once
// Downloads of the web searches: one page at a time, asynchronous (the window never waits),
// redirects followed, 90 seconds without data ends the transfer, and a body is cut at
// TailleMaxPage bytes. Only http and https addresses are fetched.
#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace ModCVWeb {

struct Telechargement {
  bool ok = false;
  QByteArray octets;  // the body (cut at TailleMaxPage)
  QString erreur;     // why it failed
  // The body as text: the charset the server names, else UTF-8 when valid, else
  // Windows-1252.
  QString texte() const;
  QByteArray typeContenu;
};

constexpr qint64 TailleMaxPage = 4 * 1024 * 1024;
constexpr int DelaiTelechargement = 90000;  // ms

// One transfer at a time of one kind of work (a search, the reading of a CV or an offer, a
// photo), in place of the main window's transfer control; all share one network access.
class Telechargeur : public QObject {
  Q_OBJECT
 public:
  explicit Telechargeur(QObject *parent = nullptr);
  ~Telechargeur() override;

  // Fetches `adresse`; `fin` runs on the interface thread once, when the transfer ends,
  // unless it is cancelled first. A transfer still running is cancelled first (its `fin`
  // never runs).
  void Telecharger(const QString &adresse, std::function<void(const Telechargement &)> fin);
  // Stops the running transfer (its `fin` never runs).
  void Annuler();
  bool EnCours() const { return m_reponse != nullptr; }

  // Time without data before a transfer fails, for every transfer started afterwards
  // (tests shorten it).
  static void DefinirDelai(int ms);
  static int Delai();

 private:
  void terminer();

  QPointer<QNetworkReply> m_reponse;
  std::function<void(const Telechargement &)> m_fin;
  QByteArray m_octets;
};

}  // namespace ModCVWeb
