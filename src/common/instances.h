#pragma once
// Running copies of the program, per user and base folder. Each copy holds a small lock
// file naming the titles of its windows ("Tamsrow", "Tamsrow V5") for as long as it runs;
// a copy that ends or crashes releases its lock, and its file is swept by the next count.
// This stands where copies were once counted by their window titles.
#include <QString>
#include <QStringList>
#include <memory>

namespace Instances {

// One registration of a copy; the lock is held while the object lives.
class Inscription {
 public:
  Inscription(const QStringList &titres, const QString &dossierBase);
  ~Inscription();
  Inscription(const Inscription &) = delete;
  Inscription &operator=(const Inscription &) = delete;

  bool valide() const;
  QStringList titres() const;
  QString dossierBase() const;
  QString fichier() const;

 private:
  struct Donnees;
  std::unique_ptr<Donnees> d;
};

// Titles a copy registers by default: the program's own window and its main window.
QStringList TitresParDefaut();

// Registers this copy (once; a second call replaces the first). The base folder defaults
// to Principale.Chemin. Returns false when the lock could not be taken.
bool Enregistrer(const QStringList &titres = TitresParDefaut(), const QString &dossierBase = {});
void Retirer();
bool EstEnregistre();

// Base folder the counts refer to: the one this copy registered under, else Principale.Chemin.
QString DossierBaseCourant();

// Number of live copies on `dossierBase` holding the title `titre` exactly.
int Compter(const QString &titre, const QString &dossierBase);
// Titles of every live copy on `dossierBase` (one entry per copy and title).
QStringList Titres(const QString &dossierBase);

// Folder of the lock files for `dossierBase`, inside the user's private temporary folder.
QString DossierVerrous(const QString &dossierBase);

}  // namespace Instances
