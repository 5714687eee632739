#pragma once
// The reset of the library from the list the vendor publishes: downloaded in the background
// from the address of the setting "AdresseRequetes", with a time limit. Only a text that the
// server gave with status 200 replaces the library.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace Reporting {

// Time limit of the download.
constexpr int kDelaiTelechargementMs = 30000;

// The address the list is downloaded from (the setting, its default when empty).
QUrl AdresseListePubliee();

// Whether an answer can become the library: status 200, a body that is not an HTML page and
// holds at least one line. `lignes` gets its lines; `erreur` the French reason when not.
bool ReponseAcceptee(int statut, const QByteArray &type, const QByteArray &corps,
                     QStringList *lignes, QString *erreur);

// Downloads `adresse` and calls `fin` on the interface thread with the lines or the reason it
// failed (French). `contexte` owns the transfer: destroyed, it ends the transfer unreported.
void TelechargerListe(
    QObject *contexte, const QUrl &adresse,
    std::function<void(bool ok, const QStringList &lignes, const QString &erreur)> fin);

}  // namespace Reporting
