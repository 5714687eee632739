/*
 * Holds the fixed wording of process triggers and tasks, guards the event line that says whose
 * rights a task uses, finds and marks the alerts waiting for a user, and appends to the
 * deferred-write journal. The guard rests on a per-thread counter: while an
 * EcritureDuPlanificateur lives the checks let the text through, otherwise they compare it before
 * and after. AlertesEnAttente and MarquerAlerteRemise work as a pair through the row's own text:
 * the first returns it as read, the second writes only over that same text, and the mark it adds
 * makes the next search skip the row.
 */
#include "data/processus.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "common/avis.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

Operation<void(int, qint64, qint64, const QString &)> ModProcessus::LancerProcessus(
    "ModProcessus::LancerProcessus");

namespace ModProcessus {

// Positions must stay in step with the Declencheur enum: the eighth label has index 7, which is
// PassageStatutCandidat. Reordering or inserting would change the meaning of numbers already
// stored.
const QStringList &ListeDeclencheurs() {
  static const QStringList l = {
      QStringLiteral("Réception d'un E-mail dont le sujet contient ..."),
      QStringLiteral("Emission manuelle du E-mail à partir du modèle ..."),
      QStringLiteral("Réception d'un appel téléphonique identifié"),
      QStringLiteral("Passage d'un prospect/client dans la catégorie ..."),
      QStringLiteral("Date anniversaire client dans ... jours"),
      QStringLiteral("Création d'un élément financier de type ..."),
      QStringLiteral("Saisie rapide d'un évènement contient ..."),
      QStringLiteral("Passage d'un candidat dans le statut ..."),
  };
  return l;
}

// Entries 0 and 1 are the alerts, whose rows AlertesEnAttente recognises by (TRC0) and (TRC1).
const QStringList &ListeTaches() {
  static const QStringList l = {
      QStringLiteral("Alerte invasive à l'utilisateur >"),
      QStringLiteral("Alerte invasive à tous les utilisateurs"),
      QStringLiteral("Création d'un rappel à l'utilisateur >"),
      QStringLiteral("Création d'une tâche de rappel"),
      QStringLiteral("Envoi auto. d'un E-mail sur le modèle >"),
      QStringLiteral("Passage du contact dans la catégorie >"),
      QStringLiteral("Impression immédiate d'un courrier >"),
  };
  return l;
}

const QStringList &ListeTypeDoc() {
  static const QStringList l = {QStringLiteral("Devis"),
                                QStringLiteral("Bon de commande"),
                                QStringLiteral("Proposition commerciale"),
                                QStringLiteral("Facture"),
                                QStringLiteral("Facture pro forma"),
                                QStringLiteral("Avoir")};
  return l;
}

QString LibelleDeclencheur(int numero) {
  return ListeDeclencheurs().value(numero);
}

QString LibelleTache(int numero) {
  return ListeTaches().value(numero);
}

int NumeroDeclencheur(const QString &libelle) {
  return int(ListeDeclencheurs().indexOf(libelle));
}

int NumeroTache(const QString &libelle) {
  return int(ListeTaches().indexOf(libelle));
}

namespace {
// A counter, not a flag, so that nested planner writings keep the permission until the outermost
// one ends.
thread_local int t_planificateur = 0;
// The line break belongs to the pattern, so the words count only at the start of a line, and never
// on the first line of a text.
const QString kLigneMandat = QStringLiteral("\r\nAu nom de : ");
}  // namespace

QString DebutMandat() {
  return QStringLiteral("Au nom de : ");
}

QString MandatDeTache(const QString &detail) {
  const qsizetype i = detail.indexOf(kLigneMandat);
  if (i < 0) return {};
  const qsizetype debut = i + kLigneMandat.size();
  const qsizetype fin = detail.indexOf(QStringLiteral("\r\n"), debut);
  // With "X\r\nAu nom de : ABC\r\nY", i is 1, debut is 1 + 14 = 15 and fin is 18, which gives
  // "ABC". When the mandate is the last line, fin is -1 and the rest of the text is taken.
  return detail.mid(debut, fin < 0 ? -1 : fin - debut).trimmed();
}

QString SansMandat(const QString &texte) {
  QString t = texte;
  // The blank lands between the line break and the words, so kLigneMandat no longer matches while
  // a reader still sees the same sentence.
  return t.replace(kLigneMandat, QStringLiteral("\r\n ") + DebutMandat());
}

// Comparing names alone would not do: a mandate line with no name and no mandate line at all both
// give an empty MandatDeTache, and only the test for the line itself tells them apart.
bool MandatInchange(const QString &avant, const QString &apres) {
  if (t_planificateur > 0) return true;
  // The same line, not only the same name: taken away and typed again, it would be a user's.
  return avant.contains(kLigneMandat) == apres.contains(kLigneMandat) &&
         MandatDeTache(avant) == MandatDeTache(apres);
}

bool MandatsGardes(const QSqlDatabase &db, const QString &table, const QVariant &detail,
                   const Filtre &lignes) {
  if (!detail.isValid() || t_planificateur > 0 ||
      table.compare(QLatin1String("Evenements"), Qt::CaseInsensitive) != 0)
    return true;
  const QString apres = detail.toString();
  bool garde = true;
  // A new row is compared with an empty text, so any mandate line in it is refused.
  if (lignes.estVide()) {
    garde = MandatInchange(QString(), apres);
  } else {
    // The writer's own look-up of the rows it is about to write.
    const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
    // The same new Detail goes to every selected row, so each must already carry the same mandate.
    // If the text names ABC and one of the rows names DEF, the whole write is refused.
    QSqlQuery q =
        Sql::executerSur(db, QStringLiteral("SELECT Detail FROM Evenements WHERE ") + lignes.sql(),
                         lignes.valeurs());
    // A look-up that fails refuses the write, since nothing could be compared; one that finds no
    // row lets it go on.
    garde = q.isActive();
    while (garde && q.next()) garde = MandatInchange(q.value(0).toString(), apres);
  }
  if (!garde) Systeme::LogError(QStringLiteral("Processus"), 0, RefusMandat());
  return garde;
}

QString RefusMandat() {
  return QStringLiteral(
      "Le nom de l'utilisateur pour lequel une tâche de processus agit (ligne « Au nom de : ») "
      "n'est écrit que par le planificateur des processus : la modification n'a pas été "
      "enregistrée.");
}

// The permission is tied to the object's scope, so it also ends on an early return or an
// exception.
EcritureDuPlanificateur::EcritureDuPlanificateur() {
  ++t_planificateur;
}
EcritureDuPlanificateur::~EcritureDuPlanificateur() {
  --t_planificateur;
}

QString MarqueMessageAlerte() {
  return QStringLiteral("Message : ");
}

// The closing "le" marks the end of the name: without it, the mark of a user "ABC" would also pass
// for one of a user "AB".
QString MarqueAlerteRemise(const QString &utilisateur) {
  return QStringLiteral("Alerte remise à ") + utilisateur + QStringLiteral(" le");
}

QList<AlerteEnAttente> AlertesEnAttente(const QString &utilisateur, const QDateTime &maintenant,
                                        bool *ok) {
  QList<AlerteEnAttente> r;
  bool lu = false;
  // The user's own rows (task 0) and the rows to every user (task 1, owned by "Systeme"), of
  // the last days up to now, through the index on (Utilisateur, DateEvenement). An alert
  // addressed to him about a company he may not see comes without its name.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // This condition goes into the LEFT JOIN, where a company that fails it only leaves the name
  // null. In the WHERE part it would drop the alert itself.
  const Filtre societesVues = regle.societes(QStringLiteral("s"));
  // The values of the visibility filter come first because their placeholders stand in the join,
  // ahead of those of the WHERE part.
  const QList<QVariantMap> lignes = Sql::lignes(
      QStringLiteral("SELECT e.Num, e.NumSoc, e.Detail, s.RaisonSociale FROM Evenements e "
                     "LEFT JOIN Societes s ON s.Num = e.NumSoc%1 WHERE e.Utilisateur IN (?, ?) "
                     "AND e.DateEvenement >= ? AND e.DateEvenement <= ? AND (e.Detail LIKE ? OR "
                     "e.Detail LIKE ?) ORDER BY e.DateEvenement, e.Num")
          .arg(societesVues.estVide() ? QString() : QStringLiteral(" AND ") + societesVues.sql()),
      societesVues.valeurs() + QVariantList{utilisateur, QStringLiteral("Systeme"),
                                            maintenant.addDays(-kJoursAlertesEnAttente), maintenant,
                                            QStringLiteral("%(TRC0)%"), QStringLiteral("%(TRC1)%")},
      &lu);
  if (ok) *ok = lu;
  const QString crlf = QStringLiteral("\r\n");
  for (const QVariantMap &l : lignes) {
    AlerteEnAttente a;
    a.detail = l.value(QStringLiteral("Detail")).toString();
    // LIKE finds the task marker anywhere in Detail, so the first line is checked again here: a
    // row that merely quotes "(TRC1)" further down is not an alert.
    const qsizetype entete = a.detail.indexOf(crlf);
    const QString premiere = a.detail.left(entete < 0 ? a.detail.size() : entete);
    a.tous = premiere.contains(QStringLiteral("(TRC1)"));
    if (!a.tous && !premiere.contains(QStringLiteral("(TRC0)"))) continue;
    if (!premiere.startsWith(QStringLiteral("Processus (PRC"))) continue;
    const qsizetype pos = a.detail.indexOf(crlf + MarqueMessageAlerte());
    if (pos < 0) continue;  // an alert of an older version, or of today only: the log had it
    // Shown to this user already, or done by a copy of an older version.
    if (a.detail.contains(crlf + MarqueAlerteRemise(utilisateur) + QLatin1Char(' '))) continue;
    // An alert to every user is not closed by a done line, as others may still have to see it;
    // only the mark with this user's name hides it from him.
    if (!a.tous && a.detail.contains(crlf + QStringLiteral("Tâche exécutée"))) continue;
    a.message = a.detail.mid(pos + crlf.size() + MarqueMessageAlerte().size());
    // The message is a single line: "Rappeler\r\nsuite" gives "Rappeler". With no line break after
    // it, indexOf gives -1 and left(-1) keeps the whole text.
    a.message = a.message.left(a.message.indexOf(crlf)).trimmed();
    if (a.message.isEmpty()) continue;
    a.num = l.value(QStringLiteral("Num")).toLongLong();
    a.numSoc = l.value(QStringLiteral("NumSoc")).toLongLong();
    a.societe = l.value(QStringLiteral("RaisonSociale")).toString();
    r << a;
  }
  return r;
}

bool MarquerAlerteRemise(const AlerteEnAttente &alerte, const QString &utilisateur,
                         const QDateTime &maintenant) {
  const QString quand =
      Horloge::localeFr().toString(maintenant, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  // The mark must start a line of its own and be followed by a blank, the exact form
  // AlertesEnAttente searches for. Adding at the end also leaves the row's first mandate line as
  // it was, as MandatInchange requires.
  QString texte = alerte.detail + QStringLiteral("\r\n") + MarqueAlerteRemise(utilisateur) +
                  QLatin1Char(' ') + quand;
  if (!alerte.tous)
    texte += QStringLiteral("\r\n") + Systeme::Libelle(QStringLiteral("Tâche exécutée le")) +
             QLatin1Char(' ') + quand;
  // Written only over the text read: two copies of one user never show it twice. The mark
  // of its showing, whatever the user's rights on events.
  const Portail::SousProduitEnCours remise(Portail::SousProduit::AlerteRemise);
  // If two copies read the same text, the first update changes it and counts 1 row; the second
  // then matches none, counts 0 and returns false.
  return Fiches::Evenements().modifierTous(
             {{QStringLiteral("Detail"), texte}},
             Filtre(QStringLiteral("Num = ? AND ") + Sql::binaire(QStringLiteral("Detail")) +
                        QStringLiteral(" = ?"),
                    {alerte.num, alerte.detail})) == 1;
}

QString FichierEcritureDifferee() {
  const Principale &p = principale();
  if (p.ModeSynchro) return p.Chemin + QStringLiteral("/PJ/MajClient.txt");
  if (p.PosteSynchro) return p.Chemin + QStringLiteral("/PJ/MajMaitre.txt");
  return {};
}

namespace {

// Appends `ligne` in one write under an exclusive lock, so that two copies (or two
// computers on a shared folder) appending at once never interleave or lose a line.
// Returns 0, or the system's error number.
int ajouter(const QString &fichier, const QByteArray &ligne) {
  const QByteArray chemin = QFile::encodeName(fichier);
  // O_APPEND places each write at the current end of the file, even if another copy made it grow
  // since the opening. O_CREAT makes the file but not its folder, so a missing PJ folder comes
  // back as an error.
  const int fd = ::open(chemin.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0664);
  if (fd < 0) return errno;
  // This waits while another copy holds the lock. If the lock cannot be had, the loop below is
  // skipped and nothing is written.
  int erreur = ::flock(fd, LOCK_EX) == 0 ? 0 : errno;
  qsizetype ecrit = 0;
  // The system may take only part of the line: if 10 bytes of 50 go through, ecrit becomes 10 and
  // the next turn sends the other 40, still under the lock. An interrupted call is simply
  // repeated, and a write of 0 bytes becomes an error, as it could otherwise loop forever.
  while (erreur == 0 && ecrit < ligne.size()) {
    const ssize_t n = ::write(fd, ligne.constData() + ecrit, size_t(ligne.size() - ecrit));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      erreur = errno;
    else if (n == 0)
      erreur = EIO;
    else
      ecrit += n;
  }
  ::flock(fd, LOCK_UN);
  // Some file systems, network ones above all, report a failed write only at closing. An earlier
  // error is kept, being closer to the cause.
  if (::close(fd) != 0 && erreur == 0) erreur = errno;
  return erreur;
}

}  // namespace

Systeme::Avis JournaliserEcritureDifferee(const QString &table, qint64 num, const QString &nature) {
  const QString fichier = FichierEcritureDifferee();
  // A base that is not synchronised keeps no journal, and that counts as success.
  if (fichier.isEmpty()) return {};
  const QString ligne =
      table + QLatin1Char(';') + QString::number(num) + QLatin1Char(';') + nature +
      QLatin1Char(';') +
      Horloge::localeFr().toString(Horloge::maintenant(), QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
      QLatin1Char(';') + principale().Utilisateur + QStringLiteral("\r\n");
  const int erreur = ajouter(fichier, ligne.toUtf8());
  if (erreur == 0) return {};
  // The log gets the file and the system's reason, while the caller gets only a fixed sentence to
  // show.
  Systeme::LogError(
      QStringLiteral("JournaliserEcritureDifferee"), erreur,
      QStringLiteral("%1 : %2").arg(fichier, QString::fromLocal8Bit(strerror(erreur))));
  return Systeme::Avis::Echec(QStringLiteral("Problème de mise à jour en écriture différée"));
}

}  // namespace ModProcessus
