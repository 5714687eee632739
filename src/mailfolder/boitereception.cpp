// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro
// of Qt: it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "mailfolder/boitereception.h"
// clang-format on

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/lecturemailmime.h"

namespace Outlook {

Operation<QString()> ChoixDossierBoite("Outlook::ChoixDossierBoite");

Operation<void(const QString &, const QByteArray &)> AnalyserMailBoite(
    "Outlook::AnalyserMailBoite");
Operation<bool(const QString &, ExpediteurBoite *)> ContactExpediteurBoite(
    "Outlook::ContactExpediteurBoite", false);
Operation<void()> MAJbaseCourrierBoite("Outlook::MAJbaseCourrierBoite");
Operation<void()> IntegrationCVBoite("Outlook::IntegrationCVBoite");

namespace {

// The value of header `nom` ("date", "from") of a header block, its folded lines joined;
// `debut`/`fin` set to the bytes the header spans (its line breaks included). Empty when
// the block has no such header.
QByteArray boiteReception_valeurEntete(const QByteArray &entetes, const char *nom,
                                       qsizetype *debut = nullptr, qsizetype *fin = nullptr) {
  const int n = int(qstrlen(nom));
  // A mail saved with a UTF-8 byte-order mark before its first header.
  qsizetype pos = entetes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  QByteArray valeur;
  bool trouve = false;
  while (pos < entetes.size()) {
    qsizetype finLigne = entetes.indexOf('\n', pos);
    if (finLigne < 0) finLigne = entetes.size() - 1;
    const QByteArray ligne = entetes.mid(pos, finLigne - pos + 1);
    if (trouve) {
      if (!ligne.isEmpty() && (ligne.at(0) == ' ' || ligne.at(0) == '\t')) {
        valeur += ' ' + ligne.trimmed();
        if (fin) *fin = finLigne + 1;
        pos = finLigne + 1;
        continue;
      }
      break;
    }
    if (ligne.size() > n && qstrnicmp(ligne.constData(), nom, uint(n)) == 0 && ligne.at(n) == ':') {
      valeur = ligne.mid(n + 1).trimmed();
      trouve = true;
      if (debut) *debut = pos;
      if (fin) *fin = finLigne + 1;
    }
    pos = finLigne + 1;
  }
  return valeur;
}

// Lets the window events run between two mails (captions painted, the stop button read).
void boiteReception_laisserPasser() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

QString boiteReception_horodatage() {
  return Horloge::maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace

QByteArray EntetesFichier(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray b;
  constexpr qint64 kMorceau = 8192, kMax = 256 * 1024;
  while (b.size() < kMax) {
    const QByteArray m = f.read(kMorceau);
    if (m.isEmpty()) break;
    const qsizetype lu = b.size();
    b += m;
    // Blank lines before the first header do not end the block.
    const qsizetype debut = std::max<qsizetype>(LectureMail::DebutEntetes(b), lu - 3);
    if (b.indexOf("\n\n", debut) >= 0 || b.indexOf("\n\r\n", debut) >= 0) break;
  }
  return LectureMail::BlocEntetes(b);
}

QDateTime DateEnvoiEntetes(const QByteArray &entetes) {
  const QDateTime date = LectureMail::LireDate(boiteReception_valeurEntete(entetes, "date"));
  if (date.isValid()) return date;
  // As every reader of mail: the date the last receiving server wrote (the top Received, after
  // its last ";").
  const QByteArray recu = boiteReception_valeurEntete(entetes, "received");
  const qsizetype pv = recu.lastIndexOf(';');
  return pv < 0 ? QDateTime() : LectureMail::LireDate(recu.mid(pv + 1));
}

bool EstCourrierEntetes(const QByteArray &entetes) {
  const QByteArray type = boiteReception_valeurEntete(entetes, "content-type").toLower();
  const QByteArray genre = type.left(type.indexOf(';')).trimmed();
  return genre != "multipart/report" && genre != "text/calendar";
}

ExpediteurBoite ExpediteurEntetes(const QByteArray &entetes) {
  ExpediteurBoite e;
  const QByteArray valeur = boiteReception_valeurEntete(entetes, "from");
  if (valeur.isEmpty()) return e;
  const LectureMail::Expediteur lu = LectureMail::AnalyserExpediteur(valeur);
  e.nom = lu.nom;
  if (lu.adresse.contains(QLatin1Char('@')))
    e.adresse = lu.adresse;
  else if (e.nom.isEmpty())
    e.nom = lu.adresse;  // "From: Jean Dupont": a name that reads as a bare word
  return e;
}

QByteArray MimeMailBoite(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray mime = f.readAll();
  const QByteArray entetes = LectureMail::BlocEntetes(mime);
  const ExpediteurBoite de = ExpediteurEntetes(entetes);
  if (!de.adresse.isEmpty() || de.nom.isEmpty()) return mime;
  ExpediteurBoite contact;
  if (!ContactExpediteurBoite(de.nom, &contact)) return mime;
  if (contact.nom.isEmpty()) contact.nom = de.nom;
  InternetAddress *boite = internet_address_mailbox_new(contact.nom.toUtf8().constData(),
                                                        contact.adresse.toUtf8().constData());
  char *texte = internet_address_to_string(boite, nullptr, TRUE);
  QByteArray ligne = QByteArray("From: ") + texte + "\r\n";
  g_free(texte);
  g_object_unref(boite);
  qsizetype debut = -1, fin = -1;
  boiteReception_valeurEntete(entetes, "from", &debut, &fin);
  if (debut >= 0 && fin > debut)
    mime.replace(debut, fin - debut, ligne);
  else
    mime.prepend(ligne);
  return mime;
}

QList<MailBoite> MailsBoite(const QString &dossier) {
  QList<MailBoite> mails;
  if (dossier.isEmpty()) return mails;
  const QDir d(dossier);
  if (!d.exists()) return mails;
  const QFileInfoList fichiers =
      d.entryInfoList({QStringLiteral("*.eml"), QStringLiteral("*.EML")}, QDir::Files, QDir::Name);
  mails.reserve(fichiers.size());
  for (const QFileInfo &fi : fichiers) {
    MailBoite m;
    m.chemin = fi.absoluteFilePath();
    m.recu = fi.lastModified();
    const QByteArray entetes = EntetesFichier(m.chemin);
    m.envoi = DateEnvoiEntetes(entetes);
    m.courrier = EstCourrierEntetes(entetes);
    if (!m.envoi.isValid()) m.envoi = m.recu;
    mails.append(m);
  }
  std::stable_sort(mails.begin(), mails.end(),
                   [](const MailBoite &a, const MailBoite &b) { return a.recu > b.recu; });
  return mails;
}

ComptageBoite CompterMailsBoite(const QList<MailBoite> &mails, const QDate &debut,
                                const std::function<void(int)> &trace) {
  ComptageBoite c;
  int anciens = 0;
  const QDate limite = debut.addDays(-10);
  for (int i = 0; i < mails.size(); ++i) {
    if (!mails.at(i).courrier) continue;
    if (trace) trace(i);
    const QDate jour = mails.at(i).envoi.date();
    if (jour >= debut) {
      ++c.dansFenetre;
      c.derniere = i;
      anciens = 0;
    } else if (jour < limite) {
      if (++anciens >= 26) break;
    }
  }
  return c;
}

QList<MailBoite> MailsAAnalyser(const QList<MailBoite> &mails, const QDate &debut) {
  const ComptageBoite c = CompterMailsBoite(mails, debut);
  QList<MailBoite> r;
  for (int i = c.derniere; i >= 0; --i)
    if (mails.at(i).courrier && mails.at(i).envoi.date() >= debut) r.append(mails.at(i));
  return r;
}

QString DossierBoite(const QString &dossier) {
  if (dossier == QStringLiteral("Défaut") || dossier == QStringLiteral("Boîte de réception") ||
      (dossier.isEmpty() && !principale().Visible))
    return DossierReception();
  // The "Auto" copy has nobody to answer a dialog: a pick it would need reads nothing.
  if (principale().Argument == QStringLiteral("Auto")) return {};
  const QString choisi = ChoixDossierBoite();
  if (choisi.isEmpty()) return {};
  // Only a folder of the local mail folder: any other is no Outlook folder.
  const QString racine = QDir(Dossier()).canonicalPath();
  const QString canon = QDir(choisi).canonicalPath();
  if (racine.isEmpty() || canon.isEmpty() ||
      (canon != racine && !canon.startsWith(racine + QLatin1Char('/')))) {
    Systeme::LogError(QStringLiteral("LireMailsOutlook"), 0,
                      QStringLiteral("Dossier hors de la messagerie locale : ") + choisi);
    return {};
  }
  return choisi;
}

Systeme::Avis LireMailsOutlook(int jours, const QString &dossier, const SuiviBoite &suivi) {
  const auto statut = [&](const QString &t) {
    if (suivi.Statut) suivi.Statut(t);
  };
  if (!Disponible()) {
    const QString raison = RaisonIndisponible();
    if (principale().Argument != QStringLiteral("Auto"))
      return Systeme::Avis::Echec(QStringLiteral("Erreur GET objet : ") + raison);
    Systeme::EcrireFichier(
        Plateforme::CheminDansDossier(Plateforme::DossierTemp(),
                                      QStringLiteral("SuiviProcessVyn.txt")),
        boiteReception_horodatage() + QStringLiteral(" : Erreur Outlook ") + raison, 1);
    return Systeme::Avis::Echec();
  }
  const QString choisi = DossierBoite(dossier);
  if (choisi.isEmpty()) return Systeme::Avis::Reussite();  // picker cancelled: nothing to read
  const bool debug = principale().ModeDebug == 1;
  if (debug && choisi != DossierReception())
    Systeme::LogDebug(QStringLiteral("Mode outlook lire mail"), QStringLiteral("folderpath : "),
                      choisi);
  const QList<MailBoite> mails = MailsBoite(choisi);
  if (!mails.isEmpty()) {
    statut(QStringLiteral("Verification mails outlook"));
    const QDate debut = Horloge::aujourdhui().addDays(-jours);
    // The debug trace of both passes: each mail's sent day against the window start.
    const auto tracer = [&](const QString &etape, const QString &libelle, int i) {
      Systeme::LogDebug(QStringLiteral("lire mail outlook"), etape,
                        QStringLiteral("numMail %1, date outlook %2%3%4")
                            .arg(i + 1)
                            .arg(mails.at(i).envoi.date().toString(QStringLiteral("dd/MM/yyyy")),
                                 libelle, debut.toString(QStringLiteral("dd/MM/yyyy"))));
    };
    if (debug) {
      const ComptageBoite c = CompterMailsBoite(mails, debut, [&](int i) {
        tracer(QStringLiteral("comparaison date"), QStringLiteral(", date  début "), i);
      });
      for (int i = 0; i <= c.derniere; ++i)
        if (mails.at(i).courrier)
          tracer(QStringLiteral("comparaison date 2"), QStringLiteral(", date début "), i);
    }
    const QList<MailBoite> aLire = MailsAAnalyser(mails, debut);
    if (aLire.isEmpty()) {
      statut(QString());
      return Systeme::Avis::Reussite();
    }
    // Gathering: each mail read whole (newest first, as the folder is ordered), its progress
    // on the splash screen while it is shown, else on the caller's label.
    const int total = int(aLire.size());
    QList<QPair<QString, QByteArray>> recueillis;
    recueillis.reserve(total);
    for (int i = total - 1; i >= 0; --i) {
      if (suivi.Arret && suivi.Arret()) break;
      const QByteArray mime = MimeMailBoite(aLire.at(i).chemin);
      if (!mime.isEmpty()) recueillis.prepend({aLire.at(i).chemin, mime});
      const QString compte = QStringLiteral("%1/%2").arg(recueillis.size()).arg(total);
      if (Systeme::FeuilleVisible(QStringLiteral("Accueil")))
        LiensFenetre::InfoAccueil(QStringLiteral("Récupération Outlook ") + compte);
      else if (suivi.Info)
        suivi.Info(QStringLiteral("Récupération mails ") + compte);
      boiteReception_laisserPasser();
    }
    // Analysis, oldest first.
    const int n = int(recueillis.size());
    for (int i = 0; i < n; ++i) {
      if (suivi.Arret && suivi.Arret()) break;
      statut(QStringLiteral("Analyse mails %1/%2").arg(n - i).arg(n));
      AnalyserMailBoite(recueillis.at(i).first, recueillis.at(i).second);
      boiteReception_laisserPasser();
    }
    MAJbaseCourrierBoite();
  }
  if (Parametres::Coche(QStringLiteral("RecupPJ"))) IntegrationCVBoite();
  statut(QString());
  return Systeme::Avis::Reussite();
}

}  // namespace Outlook
