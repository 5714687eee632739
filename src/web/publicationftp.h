#pragma once
// The upload of the job-offer page by FTP (libcurl in a worker thread: the window stays
// usable and reads the progress once a second), the remote place the setting "Rep."
// names, and the publication command of the user's own.
#include <QObject>
#include <QString>
#include <memory>

#include "web/publicationpage.h"

class QTimer;

namespace Publication {

// Where the page goes: the directory to change to (empty: the login directory) and the
// remote file name. "www/emplois/offres.htm" names both; a text without one single file
// name of 3 to 20 characters ending in .html, .htm or .csv is a directory alone, and the
// name is "annonces.html" or "annonces.csv" after the format.
struct Cible {
  QString repertoire, nom;
};
Cible AnalyserRepFTP(const QString &repFTP, Format format);

// An "Adresse FTP" that looks like a command line (".exe" or ":\"): never run, since it
// is a setting shared by every user of the base.
bool EstCommande(const QString &adresseFTP);

// The publication command of the user's own (personal setting "CommandePublication"),
// started without a shell and not waited for; "%f" in it stands for the page file.
// Returns "Shell OK" or the reason it did not start.
QString LancerCommande(const QString &commande, const QString &fichier);

// The server's address as an ftp:// URL (host, optional port), empty when it is none.
QString AdresseServeur(const QString &adresseFTP);

class EnvoiFtp : public QObject {
  Q_OBJECT
 public:
  struct Demande {
    QString adresse, compte, motDePasse;
    Cible cible;
    QString fichier;       // the local file
    bool enClair = false;  // clear FTP allowed when the server refuses TLS (TransfertFtp)
  };
  explicit EnvoiFtp(QObject *parent = nullptr);
  ~EnvoiFtp() override;  // a running transfer is stopped, never waited for

  // Starts the upload; false when one is running already.
  bool demarrer(const Demande &d);
  bool enCours() const;
  // Interval of the progress lines (1 s; tests may shorten it).
  void setIntervalle(int ms);

 signals:
  // A progress line ("1234 octets envoyés", "5678 octets par seconde").
  void Progression(const QString &ligne);
  // The end: success with bytes sent and mean rate (bytes per second), or the error text
  // (French; the library's own words are in the error log).
  void Termine(bool ok, qint64 octets, double debit, const QString &erreur);

 private:
  void relever();
  struct Etat;
  std::shared_ptr<Etat> m_etat;
  QTimer *m_releve = nullptr;
};

}  // namespace Publication
