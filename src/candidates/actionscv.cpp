/*
 * Builds the web addresses of the card, keeps the table of outside programs and dialogs, and
 * prepares the page copy that goes with a mail. The table lives once for the whole program behind
 * lanceurs(), so a replaced entry serves every later caller until the defaults return. The address
 * builders share one path: hote() settles the host, terme() encodes each typed value, and
 * adresse() parses the finished text.
 */
#include "candidates/actionscv.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "common/chaines.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/remise.h"
#include "data/parametres.h"
#include "ui/pageweb.h"

namespace ActionsCV {

Operation<qint64()> ImporterCVWeb("ModCVWeb::ImporterCVWeb");

namespace {

// The dialogs ask for their owner window when they open, not when this table is built, so the
// table can exist before the window does.
Lanceurs defauts() {
  Lanceurs l;
  l.ouvrirDocument = [](const QString &chemin) { return Remise::RemettreFichier(chemin).ouvert; };
  l.ouvrirWord = [](const QString &chemin) {
    return Remise::RemettreFichier(chemin, Remise::Programme::Traitement).ouvert;
  };
  l.ouvrirAdresse = [](const QUrl &adresse) { return Remise::RemettreAdresse(adresse); };
  // The second argument is the name filter; the starting folder is left to Qt.
  l.choisirFichiers = [](const QString &titre, const QString &filtre) {
    return QFileDialog::getOpenFileNames(Systeme::FenetreDemandeuse(), titre, QString(), filtre);
  };
  l.choisirFichier = [](const QString &titre, const QString &filtre, const QString &dossier) {
    return QFileDialog::getOpenFileName(Systeme::FenetreDemandeuse(), titre, dossier, filtre);
  };
  l.apercu = [](PageWeb *page) {
    if (page) page->ApercuAvantImpression();
  };
  return l;
}

// A term of an address: its search key, each part percent-encoded, blanks as `blanc`.
QString terme(const QString &texte, const QString &blanc) {
  const QStringList mots =
      TraitementChaines::NormaliserChaine(texte).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QStringList codes;
  // Each word is encoded before the join so that the separator stays as given; encoding afterwards
  // would turn "%20" into "%2520".
  for (const QString &m : mots) codes << QString::fromLatin1(QUrl::toPercentEncoding(m));
  return codes.join(blanc);
}

// The setting is read again on each call, so a changed host applies to the next address; a blank
// one gives way to the default.
QString hote(const char *cle, const char *defaut) {
  QString h = Parametres::Valeur(QString::fromLatin1(cle)).trimmed();
  if (h.isEmpty()) h = QString::fromLatin1(defaut);
  // A host name only: a scheme or a path typed with it is dropped.
  if (const qsizetype s = h.indexOf(QLatin1String("://")); s >= 0) h = h.mid(s + 3);
  // The scheme has to be gone by now, otherwise the first slash found would be the one in "://"
  // and only "https:" would remain.
  if (const qsizetype b = h.indexOf(QLatin1Char('/')); b >= 0) h.truncate(b);
  return h;
}

// The text already carries percent codes, so it is parsed as encoded; strict mode yields an
// invalid QUrl for a malformed text instead of repairing it.
QUrl adresse(const QString &texte) {
  return QUrl::fromEncoded(texte.toLatin1(), QUrl::StrictMode);
}

}  // namespace

// Built on first use and returned by reference, which is what lets a caller replace single
// entries.
Lanceurs &lanceurs() {
  static Lanceurs l = defauts();
  return l;
}

void LanceursParDefaut() {
  lanceurs() = defauts();
}

QString HoteReseauMembres() {
  return hote("HoteReseauMembres", "www.viadeo.com");
}
QString HoteReseauPersonnes() {
  return hote("HoteReseauPersonnes", "www.linkedin.com");
}
QString HoteCarte() {
  return hote("HoteCarte", "www.google.com");
}

QUrl AdresseReseauMembres(const QString &prenom, const QString &nom) {
  return adresse(
      QStringLiteral("https://") + HoteReseauMembres() +
      QStringLiteral("/recherche/resultat_membres/?ga_from=Tfrom%3Asearch-members%3BBfrom%3A"
                     "default-form%3BEfrom%3A%3B&fullName=") +
      terme(prenom, QStringLiteral("%20")) + QLatin1Char('+') + terme(nom, QStringLiteral("%20")) +
      QStringLiteral("&joinDateId=0020&language=fr"));
}

QUrl AdresseReseauPersonnes(const QString &prenom, const QString &nom) {
  return adresse(QStringLiteral("https://") + HoteReseauPersonnes() +
                 QStringLiteral("/vsearch/f?type=all&keywords=") +
                 terme(prenom, QStringLiteral("%20")) + QLatin1Char('+') +
                 terme(nom, QStringLiteral("%20")) +
                 QStringLiteral("&orig=GLHD&rsid=&pageKey=member-home&search=Search"));
}

QUrl AdresseCarte(const QString &adresse1, const QString &cp, const QString &ville) {
  const QString lieu = terme(adresse1, QStringLiteral("+")) + QLatin1Char(',') +
                       terme(cp, QStringLiteral("+")) + QLatin1Char('+') +
                       terme(ville, QStringLiteral("+"));
  // Lower-casing comes after the encoding and also touches the hexadecimal digits of the percent
  // codes, which mean the same in either case.
  return adresse(QStringLiteral("https://") + HoteCarte() + QStringLiteral("/maps/preview/place/") +
                 lieu.toLower());
}

// Length decides before content: 50 characters give Documents and 51 give Rien, whatever the name
// says. An empty name falls through to Fichier.
CVOriginal ActionCVOriginal(const QString &nomFichier) {
  if (nomFichier.size() == 50) return CVOriginal::Documents;
  if (nomFichier.size() > 50) return CVOriginal::Rien;
  if (nomFichier.compare(QLatin1String("internet"), Qt::CaseInsensitive) == 0)
    return CVOriginal::Internet;
  return CVOriginal::Fichier;
}

// The path is returned even if the folder could not be created; the failure then shows when a file
// is copied there.
QString DossierPjMail() {
  const QString d = Plateforme::DossierTemp() + QStringLiteral("/PjMail");
  QDir().mkpath(d);
  return d;
}

// A missing page gives an empty path without a log entry, while a failed copy is logged.
QString CopierPagePourEnvoi(const QString &page, const QString &nom, const QString &prenom) {
  if (!QFile::exists(page)) return QString();
  const QString cible = Plateforme::CheminDansDossier(
      DossierPjMail(), nom + QLatin1Char(' ') + prenom + QStringLiteral(".html"));
  // A copy of an earlier mail is replaced.
  QFile::remove(cible);
  // QFile::copy does not overwrite, so an earlier copy that could not be removed also ends up
  // here.
  if (!QFile::copy(page, cible)) {
    Systeme::LogError(QStringLiteral("FormCV.MenuEnvoyerCVPJ_Click"), 0,
                      QStringLiteral("Copie impossible : ") + cible);
    return QString();
  }
  return cible;
}

}  // namespace ActionsCV
