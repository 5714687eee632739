/*
 * Chooses the SQLite base file the program works on, moves the running program to it and writes
 * backup copies. ChoisirBase and BasculerHistorique run VerifierBase before handing over to
 * Basculer, while BasculerBaseLocale only tests that the file exists. Basculer does the switch
 * itself and rewrites the state held by principale(), whose Chemin the backup functions read
 * later. Checks and local backups use a separate, uniquely named connection, so they leave the
 * program's shared handle alone.
 */
#include "settings/reglesbase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUuid>
#include <cstdio>

#include "common/avis.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/instances.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/copiebase.h"
#include "data/droits.h"
#include "data/ouverturebase.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/utilisateurs.h"
#include "events/recurrents.h"
#include "maintenance/commandesbase.h"
#include "settings/reglesparametres.h"

namespace ReglesBase {

namespace {

const QString kBaseNomFichier = QStringLiteral("Quelvar.dat");
const QString kBaseCRLF = QStringLiteral("\r\n");

// A SQLite connection of its own on a base file, removed when it dies.
QString base_nouvelleConnexion(const QString &fichier, bool lectureSeule) {
  // Qt replaces a connection registered under a name already in use, so a fresh UUID keeps two of
  // these from disturbing each other.
  const QString nom = QStringLiteral("tamsrow_base_") + QUuid::createUuid().toString(QUuid::Id128);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
  db.setDatabaseName(fichier);
  // Read-only also stops SQLite from creating an empty file when the path does not exist. The
  // timeout makes a statement wait up to 5 seconds for another writer's lock before it fails.
  db.setConnectOptions(lectureSeule
                           ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                           : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  return nom;
}

// Only registers the connection; the caller still has to open it. Declare it before the
// QSqlDatabase and QSqlQuery that use it, so that they are destroyed first: Qt wants no handle
// left on a connection being removed.
class BaseConnexionPropre : public Fonctionnel::ConnexionSeparee {
 public:
  BaseConnexionPropre(const QString &fichier, bool lectureSeule)
      : ConnexionSeparee(base_nouvelleConnexion(fichier, lectureSeule)) {}
};

// Turns the path of a base file into its folder, the form Chemin takes: "/srv/base/Quelvar.dat"
// gives "/srv/base". A path holding neither spelling comes back unchanged.
QString base_sansFichier(QString chemin) {
  for (const QString &fin : {QStringLiteral("/Quelvar.dat"), QStringLiteral("/quelvar.dat")}) {
    const int i = chemin.indexOf(fin);
    if (i >= 0) chemin.remove(i, fin.size());
  }
  return chemin;
}

// One sentence for a wrong name, a missing file, a failed opening and a failed query.
Systeme::Avis base_avisInvalide() {
  return Systeme::Avis::Echec(
      QStringLiteral(" Un problème est survenu lors de la connexion à cette base. Vérifier que le "
                     "fichier est valide"));
}

void base_supprimerConnexionODBC() {
  const QString f = Systeme::FichierConnexionODBC();
  if (QFileInfo::exists(f)) QFile::remove(f);
}

}  // namespace

QString FichierHistorique() {
  return Plateforme::DossierTemp() + QStringLiteral("/histobases.txt");
}

// Gives an empty list when there is no history file. AjouterHistorique puts the separator before
// an added entry, not after it, so the split leaves no empty last item.
QStringList Historique() {
  if (!QFileInfo::exists(FichierHistorique())) return {};
  return Systeme::LireFichier(FichierHistorique()).split(kBaseCRLF);
}

// Compares whole lines, so a path that is merely part of a longer one still gets added. With "A"
// stored, adding "B" writes "A\r\nB", and adding "A" again writes the same text back.
bool AjouterHistorique(const QString &base) {
  QString texte = base;
  if (QFileInfo::exists(FichierHistorique())) {
    texte = Systeme::LireFichier(FichierHistorique());
    if (!texte.split(kBaseCRLF).contains(base)) texte += kBaseCRLF + base;
  }
  return Systeme::EcrireFichier(FichierHistorique(), texte, 0);
}

// False also when the file exists but cannot be deleted.
bool OublierHistorique() {
  if (!QFileInfo::exists(FichierHistorique())) return false;
  return QFile::remove(FichierHistorique());
}

QString BaseLocale() {
  return Plateforme::DossierTamsrowV5() + QLatin1Char('/') + kBaseNomFichier;
}

// A folder whose volume cannot be identified counts as local.
bool SurReseau(const QString &dossier) {
  const QStorageInfo s(dossier);
  if (!s.isValid()) return false;
  const QString type = QString::fromUtf8(s.fileSystemType()).toLower();
  // Compared as prefixes, so "nfs" also covers "nfs4" and "smb" covers "smb3". "fuse.sshfs" needs
  // its own entry because it does not start with "sshfs".
  for (const char *reseau : {"nfs", "cifs", "smb", "afs", "sshfs", "fuse.sshfs", "9p", "ncpfs",
                             "davfs", "fuse.davfs2", "glusterfs", "ceph", "lustre", "coda"})
    if (type.startsWith(QLatin1String(reseau))) return true;
  return false;
}

Systeme::Avis VerifierBase(const QString &fichier) {
  const QFileInfo info(fichier);
  if (!Systeme::DossierAccessible(info.absolutePath()))
    return Systeme::Avis::Echec(QStringLiteral(
        "Le dossier dans lequel se trouve la base de données n'est pas accessible en "
        "lecture/écriture"));
  // The name is compared with its case: "quelvar.dat" is refused here although base_sansFichier
  // knows that spelling.
  if (info.fileName() != kBaseNomFichier || !info.isFile()) return base_avisInvalide();
  bool ok = false;
  {
    BaseConnexionPropre c(fichier, true);
    QSqlDatabase db = c.base();
    if (db.open()) {
      QSqlQuery q(db);
      // SQLite can open a file without reading it, so this query is the real test: a file that is
      // no database, or a missing table or column, makes it fail. The result is not looked at, so
      // a computer with no row in Utilisateurs still passes.
      ok = q.prepare(QStringLiteral("SELECT * FROM Utilisateurs WHERE ComputerName = ?"));
      q.addBindValue(Fonctionnel::CleOrdinateur());
      ok = ok && q.exec();
    }
  }
  if (!ok) return base_avisInvalide();
  return Systeme::Avis::Reussite();
}

// Expects a path already checked by the caller, since only an empty one is refused here. After
// that it returns true whatever the later steps report; their messages go through e.annonce and
// nothing is rolled back.
bool Basculer(const QString &nouvelleBase, const Ecrans &e) {
  Principale &pr = principale();
  if (nouvelleBase.isEmpty()) return false;
  Fonctionnel::FermerBase();
  // Cleared before the new base opens, so that the test of ModeSynchro further down does not see
  // the old base's value.
  pr.ModeSynchro = false;
  pr.BaseSynchro.clear();
  if (e.reinitAlertes) e.reinitAlertes();
  pr.Chemin = base_sansFichier(nouvelleBase);
  // The old file goes first, so a failed write leaves no path to the previous base. Such a failure
  // is only logged, and the switch goes on for the running program.
  QFile::remove(Systeme::FichierRedirection());
  QDir().mkpath(QFileInfo(Systeme::FichierRedirection()).absolutePath());
  if (!Systeme::EcrireFichier(Systeme::FichierRedirection(), pr.Chemin, 0))
    Systeme::LogError(QStringLiteral("FormParametres.BasculerBase"), 0,
                      QStringLiteral("redirection.txt non écrit"));
  // A base file: the next start opens it, not the server.
  base_supprimerConnexionODBC();
  // The old screens are unloaded before the caches are emptied, and the new ones are loaded only
  // after the user and settings have been set up again.
  if (e.decharger) e.decharger();
  Systeme::PurgerCache();
  Systeme::PurgerCacheCV();
  for (const char *f : {"listecv.txt", "listeao.txt", "listesoc.txt"})
    QFile::remove(Plateforme::DossierTemp() + QLatin1Char('/') + QLatin1String(f));
  // The user and his settings read from the new base alone.
  pr.Public.clear();
  pr.Perso.clear();
  Fonctionnel::ReinitialiserParametres();
  Systeme::CreerDossiersPJ(pr.Chemin);
  // What the opening of the new base says goes to the window.
  Systeme::Annoncer(e.annonce, Fonctionnel::DemarrerBase(e.question, e.annonce).avis);
  Systeme::Annoncer(e.annonce, Fonctionnel::OuvrirUtilisateur());
  // True here means the mode was turned on since it was cleared above. The working copy's path is
  // derived from the full file path, not from Chemin. The handle opened before BaseSynchro was
  // known is closed, so the next access opens a new one.
  if (pr.ModeSynchro) {
    const QString nom = ReglesParametres::NomCopieSynchro(nouvelleBase);
    pr.BaseSynchro = Systeme::DossierDonneesCommunes() + QLatin1Char('/') + nom + QLatin1Char('/') +
                     kBaseNomFichier;
    Fonctionnel::FermerBase();
  }
  // This copy counts as running on the new folder.
  if (Instances::EstEnregistre()) Instances::Enregistrer(Instances::TitresParDefaut(), pr.Chemin);
  if (e.charger) e.charger(ModTamsrow::BaseAvecCV());
  if (!Parametres::Coche(QStringLiteral("ModeRapide"))) {
    Fonctionnel::ChargerRecurrents();
    Fonctionnel::ChargerEvtCollectifs();
  }
  Fonctionnel::InitIconesMenu();
  // Stores the file path rather than the folder, because BasculerHistorique later tests the entry
  // as a file.
  AjouterHistorique(nouvelleBase);
  return true;
}

Systeme::Avis ChoisirBase(const QString &fichier, const Ecrans &e) {
  if (fichier.isEmpty()) return Systeme::Avis::Echec();
  const Systeme::Avis verifiee = VerifierBase(fichier);
  if (!verifiee) return verifiee;
  // Made absolute because the path is kept in the redirection and history files, where a relative
  // one would depend on the working directory.
  return {Basculer(QFileInfo(fichier).absoluteFilePath(), e), QString()};
}

Systeme::Avis BasculerBaseLocale(const Ecrans &e) {
  const QString locale = BaseLocale();
  if (!QFileInfo(locale).isFile())
    return Systeme::Avis::Echec(QStringLiteral("La base locale n'est pas accessible"));
  return {Basculer(locale, e), QString()};
}

Systeme::Avis BasculerHistorique(const QString &base, const Ecrans &e,
                                 const Systeme::Question &question) {
  // Tested before the question so that the user is not asked to confirm a base that is gone. The
  // contents are checked only after the answer.
  if (!QFileInfo(base).isFile())
    return Systeme::Avis::Echec(QStringLiteral("Cette base n'est plus accessible"));
  if (!Systeme::Demander(question, QStringLiteral("Confirmez-vous la connexion à la base ") + base +
                                       QStringLiteral(" ?")))
    return Systeme::Avis::Echec();
  const Systeme::Avis verifiee = VerifierBase(base);
  if (!verifiee) return verifiee;
  // Passed on exactly as listed, so AjouterHistorique recognises the line and adds no duplicate.
  return {Basculer(base, e), QString()};
}

// Slashes in the date would be read as folder separators, hence the dashes. The name changes only
// with the day, so a second backup on the same day replaces the first.
QString FichierSauvegarde() {
  const QString date = Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy")).replace(u'/', u'-');
  return principale().Chemin + QStringLiteral("/Quelvar-") + date + QStringLiteral(".dat");
}

namespace {

// What a backup holds beside the base: the attachments are in it only when the server base
// stores them itself.
QString documentsDeLaSauvegarde(bool serveur) {
  if (serveur && ModFicODBC::EstModeMySQL())
    return QStringLiteral("Les documents joints (CV, pièces jointes), stockés dans la base, y "
                          "sont aussi.");
  return QStringLiteral("Les documents joints (fichiers des CV, pièces jointes) n'y sont pas : "
                        "sauvegardez aussi le dossier ") +
         QDir::toNativeSeparators(principale().Chemin + QStringLiteral("/PJ")) +
         QLatin1Char('.');
}

}  // namespace

// Both branches write to a temporary file and only fill ok, erreur and contenu. The common end
// then renames that file or removes it, and journals the outcome. A refusal or a declined question
// returns before any file is touched.
Systeme::Avis Sauvegarder(const Systeme::Question &question) {
  // A copy of the whole base (every user's records and the users table) is a whole-base
  // command: right 11, asked before the question.
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  if (!Systeme::Demander(question,
                         QStringLiteral("La sauvegarde de la base (copie physique) la rend "
                                        "inaccessible pendant l'opération. Confirmez-vous ?")))
    return Systeme::Avis::Echec();
  const bool serveur = Fonctionnel::ModeODBC();
  const QString source = principale().Chemin + QLatin1Char('/') + kBaseNomFichier;
  const QString destination = FichierSauvegarde();
  const QString provisoire = destination + QStringLiteral(".en-cours");
  // VACUUM INTO refuses a target that already has content, so a leftover from an interrupted
  // backup must go first.
  QFile::remove(provisoire);
  bool ok = false;
  QString erreur, contenu;
  if (serveur) {
    // The base in use is the server's (the local file beside is not): every table of it
    // copied into a local base file, read in one snapshot while others write.
    QSqlDatabase db = Fonctionnel::OuvrirBase();
    if (!db.isOpen()) {
      erreur = QStringLiteral("la base du serveur n'est pas joignable");
    } else {
      QSqlQuery(db).exec(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT"));
      const CopieBase::Resultat r = CopieBase::VersFichier(db, provisoire);
      // Run whether the copy worked or not, so that the snapshot's transaction does not stay open
      // on the program's handle.
      QSqlQuery(db).exec(QStringLiteral("COMMIT"));
      ok = r.ok;
      erreur = r.erreur;
      contenu = QStringLiteral("Elle contient la base du serveur, copiée en base locale : %1 "
                               "tables, %2 lignes.")
                    .arg(r.tables)
                    .arg(r.lignes);
      if (!r.ignorees.isEmpty())
        contenu += QStringLiteral(" Tables non copiées (inconnues du programme) : ") +
                   r.ignorees.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
  } else if (QFileInfo(source).isFile()) {
    // One consistent copy, what the journal of the base holds included, even while another
    // copy of the program writes to it; the older backup is replaced only once it is whole.
    BaseConnexionPropre c(source, true);
    QSqlDatabase db = c.base();
    if (db.open()) {
      QSqlQuery q(db);
      // Binding the file name spares any escaping of quotes in the path.
      ok = q.prepare(QStringLiteral("VACUUM INTO ?"));
      q.addBindValue(provisoire);
      ok = ok && q.exec();
      if (!ok) erreur = q.lastError().text();
      contenu = QStringLiteral("Elle contient la base entière (toutes ses tables).");
    } else {
      erreur = db.lastError().text();
    }
  } else {
    erreur = QStringLiteral("Base introuvable : ") + source;
  }
  // On POSIX systems std::rename replaces an existing file in one step, whereas QFile::rename
  // refuses to overwrite. Both names are in the same folder, so no move between volumes is
  // involved.
  if (ok && std::rename(QFile::encodeName(provisoire).constData(),
                        QFile::encodeName(destination).constData()) != 0) {
    ok = false;
    erreur = QStringLiteral("le fichier ") + QDir::toNativeSeparators(destination) +
             QStringLiteral(" n'a pas pu être écrit");
  }
  const QString commande = QStringLiteral("Effectuer une sauvegarde");
  if (!ok) {
    QFile::remove(provisoire);
    Systeme::LogError(QStringLiteral("FormParametres.Sauvegarde"), 0, erreur);
    CommandesBase::Journaliser(commande, QStringLiteral("échec (") + erreur + QLatin1Char(')'));
    if (serveur)
      return Systeme::Avis::Echec(
          QStringLiteral("La sauvegarde de la base du serveur a échoué : ") + erreur);
    return Systeme::Avis::Echec(
        QStringLiteral("La sauvegarde a échoué. Vérifiez que personne n'est connecté à la base "
                       "via Tamsrow avant de lancer l'opération\r\nCause : ") +
        erreur);
  }
  CommandesBase::Journaliser(commande,
                             QStringLiteral("copie dans ") + QDir::toNativeSeparators(destination));
  return Systeme::Avis::Reussite(QStringLiteral("Sauvegarde effectuée dans ") +
                                 QDir::toNativeSeparators(destination) +
                                 QStringLiteral("\r\n") + contenu + QStringLiteral("\r\n") +
                                 documentsDeLaSauvegarde(serveur));
}

// Drops the three characters of the ending because the program appends "/PJ" to the base folder
// itself. "/srv/base/pj" gives "/srv/base", but "/srv/base/PJ/" is left as it is.
QString CheminPJChoisi(const QString &dossier) {
  QString d = dossier;
  if (d.endsWith(QLatin1String("/PJ"), Qt::CaseInsensitive) ||
      d.endsWith(QLatin1String("\\PJ"), Qt::CaseInsensitive))
    d.chop(3);
  return d;
}

// Option 1 adds the marker once: "/srv/docs" becomes "/srv/docs(MySQL)" and stays so on a second
// call. Option 0 removes it again, and other values leave the text alone.
QString OptionPJ(const QString &chemin, int option) {
  const QString marque = QStringLiteral("(MySQL)");
  QString c = chemin;
  if (option == 0) return c.remove(marque);
  if (option == 1 && !c.contains(marque)) c += marque;
  return c;
}

// Reads back the marker OptionPJ writes, so the two texts must stay identical.
int OptionDuChemin(const QString &chemin) {
  return chemin.contains(QLatin1String("(MySQL)")) ? 1 : 0;
}

}  // namespace ReglesBase
