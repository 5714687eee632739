#pragma once
// Another local base file beside the base in use, as the synchronisation reads or writes it:
// <dossier>/Quelvar.dat with its PJ folder, filled through a connection of its own.
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace Support {

class AutreBase {
 public:
  // A new base file with every table in `dossier` (created when missing).
  explicit AutreBase(const QString &dossier);
  ~AutreBase();
  AutreBase(const AutreBase &) = delete;
  AutreBase &operator=(const AutreBase &) = delete;

  bool ouverte() const { return m_db.isOpen(); }
  QString erreur() const { return m_erreur; }
  QString fichier() const { return m_fichier; }
  QString dossier() const { return m_dossier; }
  QSqlDatabase connexion() const { return m_db; }
  // Dates are written as the program stores them. The new Num, -1 on failure.
  qint64 inserer(const QString &table, const QVariantMap &colonnes);
  QVariant valeur(const QString &sql, const QVariantList &valeurs = {});
  int compter(const QString &sql, const QVariantList &valeurs = {});
  // The folder of a company's attachments in this base.
  QString dossierSociete(qint64 num) const;
  bool ecrireFichier(qint64 numSoc, const QString &nom, const QByteArray &octets);

 private:
  QString m_dossier, m_fichier, m_erreur;
  QSqlDatabase m_db;
};

}  // namespace Support
