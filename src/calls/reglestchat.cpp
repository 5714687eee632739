/*
 * Reads the chat log, reduces it to what one user is shown, and prepares the user list and the
 * details of a user. The text goes from Chemin to Lire, then to Historique, which runs Couper and
 * then Filtrer; SignatureFichier lets a reader compare two states of the file before reading it
 * again. Lire sets CR LF as the only line end, and the later steps rely on it. LireDetails works
 * apart from the file, on the database.
 */
#include "calls/reglestchat.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "common/chaines.h"
#include "common/encodage.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"

namespace ReglesTchat {

namespace {

// Couper skips this mark by its length of two characters: change both together.
const QString kFinLigneTchat = QStringLiteral("\r\n");

// One replacement pass does not look again at what it wrote: three line breaks in a row become
// two, then one on the next pass. Each pass shortens the text, so the loop ends.
QString reglesTchat_reduire(QString t) {
  while (t.contains(QStringLiteral("\r\n\r\n")))
    t.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
  return t;
}

}  // namespace

// With the marker, "//srv/pj(MySQL)" becomes "//srv/pj/Marbec.dat". A MySQL base with an empty
// setting falls back on the base folder.
QString Chemin() {
  const Principale &p = principale();
  if (Fonctionnel::ModeODBC() && !p.ODBCcheminPJ.isEmpty()) {
    QString c = p.ODBCcheminPJ;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (c.contains(QLatin1String("(MySQL)")))
      return c.replace(QLatin1String("(MySQL)"), QLatin1String("/Marbec.dat"));
    // A folder without the marker: the file goes inside it.
    while (c.endsWith(QLatin1Char('/'))) c.chop(1);
    return c + QStringLiteral("/Marbec.dat");
  }
  // An unknown folder gives an empty path, since "/Marbec.dat" alone would point at the root.
  return p.Chemin.isEmpty() ? QString() : p.Chemin + QStringLiteral("/Marbec.dat");
}

// A missing file keeps the default size of -1, so it differs from an empty one, and two readings
// of a missing file are equal.
Signature SignatureFichier(const QString &chemin) {
  Signature s;
  if (chemin.isEmpty()) return s;
  const QFileInfo fi(chemin);
  if (!fi.exists()) return s;
  s.existe = true;
  s.modifie = fi.lastModified();
  s.taille = fi.size();
  return s;
}

// An empty file gives an empty text with `ok` true; only `ok` tells it from a file that could not
// be opened.
QString Lire(const QString &chemin, bool *ok) {
  if (ok) *ok = false;
  QFile f(chemin);
  if (chemin.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  QString texte = Systeme::DecoderOctets(f.readAll());
  f.close();
  // The pairs go first: a CR replaced on its own would turn each CR LF into two line breaks.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lignes = texte.split(QLatin1Char('\n'));
  // The file ends with a line break: its last piece is no line.
  if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
  QString resultat;
  for (const QString &l : lignes) resultat += l + kFinLigneTchat;
  // Done once the physical lines are rebuilt, so one line of the file can give several lines of
  // text.
  resultat.replace(QStringLiteral("§"), kFinLigneTchat);
  if (ok) *ok = true;
  return resultat;
}

QString Couper(const QString &texte, int n) {
  QString t = texte;
  if (t.size() > n) {
    t = t.right(n);
    // The cut usually falls inside a line. With a first CR LF at index 20, the text restarts at
    // 22; with one at 49 or later, the partial line is kept.
    const qsizetype fin = t.indexOf(kFinLigneTchat);
    if (fin >= 0 && fin < 49) t = t.mid(fin + 2);
  }
  return reglesTchat_reduire(t);
}

// In "10:05 AB : Jean Dupont > Salut" the name starts at index 11 and ">" stands at 23, so 23 - 12
// = 11 characters are taken, without the blank before the ">".
QString Destinataire(const QString &ligne) {
  const qsizetype chevron = ligne.indexOf(QLatin1Char('>'));
  if (chevron < 10) return {};
  return ligne.mid(11, chevron - 12);
}

QString Filtrer(const QString &texte, const QString &utilisateur, const QString &initiales) {
  // A text ending in CR LF splits with an empty last piece, and an empty text still gives one
  // piece, so there is always one to remove.
  QStringList morceaux = texte.split(kFinLigneTchat);
  morceaux.removeLast();
  QString resultat;
  for (const QString &m : std::as_const(morceaux)) {
    // Same limit as in Destinataire. The two characters at index 6 are the sender's initials,
    // which let a sender see his own private messages.
    const bool prive = m.indexOf(QLatin1Char('>')) >= 10;
    if (prive && Destinataire(m) != utilisateur && m.mid(6, 2) != initiales) continue;
    resultat += m + kFinLigneTchat;
  }
  return resultat;
}

// The 250 characters are counted before the private lines of others are left out, so the result
// may be much shorter.
QString Historique(const QString &texte, const QString &utilisateur, const QString &initiales) {
  return Filtrer(Couper(texte, 250), utilisateur, initiales);
}

// The whole input is compared, untrimmed: "clear all" stays a message.
bool EstEffacement(const QString &saisie) {
  const QString s = saisie.toLower();
  return s == QLatin1String("clear") || s == QLatin1String("effacer") || s == QLatin1String("cls");
}

QString TexteMessage(const QString &destinataire, const QString &saisie) {
  QString t = saisie;
  // The pair goes first so that it gives one blank and not two. A line break left in would start a
  // second physical line without time or initials.
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  t.replace(QLatin1Char('\r'), QLatin1Char(' '));
  t.replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (destinataire.isEmpty() || destinataire == QLatin1String("Tous")) return t;
  return destinataire + QStringLiteral(" > ") + t;
}

QList<Entree> Entrees(const QStringList &liste, const QString &raisonSociale) {
  QList<Entree> entrees{{QStringLiteral("Tous"), ImageTous}};
  for (const QString &nom : liste) {
    if (nom.isEmpty() || nom == QLatin1String("Systeme") || nom == raisonSociale) continue;
    // The first word of the name alone decides the image.
    const QString prenom = nom.section(QLatin1Char(' '), 0, 0);
    entrees.append(
        {nom, TraitementChaines::EstFeminin(prenom) ? ImageUtilisatrice : ImageUtilisateur});
  }
  return entrees;
}

Details LireDetails(const QString &utilisateur) {
  Details d;
  bool ok = false;
  const QList<QVariantMap> users = Sql::lignes(
      QStringLiteral("SELECT ComputerName, Droits FROM Utilisateurs WHERE Utilisateur = ?"),
      {utilisateur}, &ok);
  // A failed query leaves both labels empty, while a user without a row gets a text that says so.
  // The events are read in both cases.
  if (ok) {
    if (users.isEmpty()) {
      d.profil = QStringLiteral("Utilisateur non enregistré");
    } else {
      const QVariantMap &u = users.first();
      d.ordinateur =
          QStringLiteral("Connecté sur ") + u.value(QStringLiteral("ComputerName")).toString();
      const QStringList droits =
          (u.value(QStringLiteral("Droits")).toString() + QStringLiteral(";;;;"))
              .split(QLatin1Char(';'));
      // The right is the 13th field; value() gives an empty text when the list is shorter, which
      // reads as an ordinary user.
      d.profil = droits.value(12) == QLatin1String("1") ? QStringLiteral("Administrateur")
                                                        : QStringLiteral("Utilisateur");
    }
  }
  // Events dated within one day of now whose date and creation share the day and the hour:
  // actions recorded as they happened. The latest first.
  const QDateTime maintenant = Horloge::maintenant();
  // Only actions on the companies the user may see.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT DateEvenement, DateCreationEvt, Detail FROM Evenements"),
      Filtre(QStringLiteral("DateEvenement >= ? AND DateEvenement < ? AND Utilisateur = ?"),
             {maintenant.addDays(-1), maintenant.addDays(1), utilisateur})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY DateEvenement DESC"));
  const QList<QVariantMap> evts = Sql::lignes(f.sql(), f.valeurs(), &ok);
  if (!ok) return d;
  for (const QVariantMap &e : evts) {
    const QDateTime date = Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement")));
    const QDateTime creation = Sql::lireDateHeure(e.value(QStringLiteral("DateCreationEvt")));
    // An event created at 10:05 and dated 10:40 passes; dated 14:00, it is taken as planned and
    // skipped.
    if (!date.isValid() || !creation.isValid() || date.date() != creation.date() ||
        date.time().hour() != creation.time().hour())
      continue;
    d.derniereAction =
        QStringLiteral("Dernière action à ") + date.time().toString(QStringLiteral("HH:mm")) +
        QStringLiteral(", ") +
        ModEvenements::DeterminerTypeAction(e.value(QStringLiteral("Detail")).toString());
    return d;
  }
  d.derniereAction = QStringLiteral("Pas d'action effectuée aujourd'hui");
  return d;
}

// Red stays at 255 while blue goes down from 255 to 105 and back up from 100 to 250, 16 steps each
// way. Green follows at half the pace: blue 100 gives 100 / 2 + 125 = 175. The flash thus goes
// from near white to orange and back.
QList<QColor> CouleursFlash() {
  QList<QColor> c;
  auto ajouter = [&c](int x) { c.append(QColor(255, int(std::nearbyint(x / 2.0 + 125)), x)); };
  for (int x = 255; x >= 105; x -= 10) ajouter(x);
  for (int x = 100; x <= 250; x += 10) ajouter(x);
  return c;
}

}  // namespace ReglesTchat
