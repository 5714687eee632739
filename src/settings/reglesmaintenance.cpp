#include "settings/reglesmaintenance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/instances.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/tablevues.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "data/base.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/reparation.h"
#include "data/sql.h"
#include "data/utilisateurs.h"

namespace ReglesMaintenance {

namespace {

constexpr int kMaintPage = 500;
// A list of CV numbers takes no more numbers once it reaches this length.
constexpr int kMaintLongueurLigne = 250;
// Rows of the index shorter than this are dropped after a rebuild.
constexpr int kMaintLongueurMin = 7;

void maint_statut(const QString &t) {
  LiensFenetre::InfoSysteme(t);
}

bool maint_suivre(const Progression &p, qint64 fait, qint64 total, const QString &texte) {
  return !p || p(fait, total, texte);
}

// Another copy of the program works on this base.
bool maint_autreCopie() {
  const QString dossier = Instances::DossierBaseCourant();
  const int copies = Instances::Compter(QStringLiteral("Tamsrow"), dossier);
  return copies > (Instances::EstEnregistre() ? 1 : 0);
}

QString maint_aujourdhui() {
  return Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
}

bool maint_fixerVerrou() {
  Parametres::FixerValeur(QStringLiteral("DateVerrou"), maint_aujourdhui());
  return Fonctionnel::SauverParametres();
}

}  // namespace

// --- purge ---------------------------------------------------------------------------------------

QStringList TablesPurgees(bool mysql) {
  QStringList t = {QStringLiteral("Societes"),  QStringLiteral("Contacts"),  QStringLiteral("Evenements"),
                   QStringLiteral("Messages"),  QStringLiteral("Campagnes"), QStringLiteral("Finance"),
                   QStringLiteral("CV"),        QStringLiteral("AO"),        QStringLiteral("Lexique"),
                   QStringLiteral("CVAO"),      QStringLiteral("Processus")};
  if (mysql) t << QStringLiteral("Documents");
  return t;
}

bool Purger(const std::function<void()> &rafraichir) {
  if (Systeme::AfficherMessage(QStringLiteral("Souhaitez-vous supprimer de manière définitive la "
                                              "totalité des données de votre base de données ?"),
                               true) != 1)
    return false;
  if (Systeme::AfficherMessage(QStringLiteral("Ceci va supprimer toutes les occurrences de la base de "
                                              "données. Confirmez-vous la suppression de toutes les "
                                              "données ?"),
                               true) != 1)
    return false;
  Systeme::PurgerCache();
  Systeme::PurgerCacheCV();
  for (const char *f : {"listecv.txt", "listeao.txt", "listesoc.txt", "ListeMails.html"})
    QFile::remove(Plateforme::DossierTemp() + QLatin1Char('/') + QLatin1String(f));
  static const QHash<QString, QString> statuts = {
      {QStringLiteral("Societes"), QStringLiteral("Suppression Soc")},
      {QStringLiteral("Contacts"), QStringLiteral("Suppression Cts")},
      {QStringLiteral("Evenements"), QStringLiteral("Suppression Evt")},
      {QStringLiteral("Messages"), QStringLiteral("Suppression Mes")},
      {QStringLiteral("Campagnes"), QStringLiteral("Suppression Cam")},
      {QStringLiteral("Finance"), QStringLiteral("Suppression Fin")},
      {QStringLiteral("CV"), QStringLiteral("Suppression CVs")},
      {QStringLiteral("AO"), QStringLiteral("Suppression AOs")},
      {QStringLiteral("Lexique"), QStringLiteral("Suppression Lex")},
      {QStringLiteral("CVAO"), QStringLiteral("Suppression CVA")},
      {QStringLiteral("Processus"), QStringLiteral("Suppression Pro")},
      {QStringLiteral("Documents"), QStringLiteral("Suppression PJ")}};
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  bool ok = db.isOpen();
  {
    // Half done, a purge would leave events without their companies: all or nothing.
    Sql::Transaction t(db);
    for (const QString &table : TablesPurgees(Fonctionnel::ModeODBC())) {
      if (!ok) break;
      LiensFenetre::AfficherInfo(statuts.value(table));
      ok = Sql::executerSur(db, QStringLiteral("DELETE FROM ") + table).isActive();
    }
    ok = ok && t.valider();
  }
  if (!ok) {
    LiensFenetre::AfficherInfo(QString());
    Systeme::AfficherMessage(
        QStringLiteral("La purge n'a pas pu être menée à son terme : aucune donnée n'a été supprimée."));
    return false;
  }
  LiensFenetre::AfficherInfo(QStringLiteral("Terminé"));
  if (rafraichir) rafraichir();
  QDir illisibles(Plateforme::DossierTemp() + QStringLiteral("/Illisibles"));
  for (const QString &f : illisibles.entryList(QDir::Files | QDir::Hidden)) illisibles.remove(f);
  return true;
}

// --- word index
// ------------------------------------------------------------------------------------

IssueIndex Reindexer(const Progression &progression, bool demander, qint64 *nbCV) {
  if (nbCV) *nbCV = 0;
  if (demander &&
      Systeme::AfficherMessage(
          QStringLiteral("Cette opération peut prendre plusieurs heures et effectue un recalcul de "
                         "tous les index de la base de données, Souhaitez-vous la lancer "
                         "maintenant ?"),
          true) != 1) {
    maint_statut(QStringLiteral("Annulation"));
    return IssueIndex::Declinee;
  }
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen()) return IssueIndex::Echec;
  maint_statut(QStringLiteral("Préparation 1"));
  const qint64 total = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toLongLong();
  // The index is kept on a local base only: on MySQL it ends empty.
  const bool indexer = !Fonctionnel::ModeODBC();
  Sql::Transaction t(db);
  if (!Sql::executerSur(db, QStringLiteral("DELETE FROM Lexique")).isActive()) return IssueIndex::Echec;
  maint_statut(QStringLiteral("Préparation 3"));
  if (total == 0) {
    maint_statut(QStringLiteral("Annulation"));
    return t.valider() ? IssueIndex::Vide : IssueIndex::Echec;
  }
  QSqlQuery ecriture(db);
  if (!ecriture.prepare(QStringLiteral("INSERT INTO Lexique (Mot, NumCV) VALUES (?, ?)")))
    return IssueIndex::Echec;
  auto ecrire = [&ecriture](const QString &mot, const QString &ligne) {
    ecriture.addBindValue(mot);
    ecriture.addBindValue(ligne);
    if (ecriture.exec()) return true;
    Systeme::LogError(QStringLiteral("FormParametres.Reindexer"),
                      ecriture.lastError().nativeErrorCode().toInt(), ecriture.lastError().text());
    return false;
  };
  // Each word's row being filled, words in the order they are met. A full row is written at
  // once: memory holds one row per word, and each word's rows follow one another in the
  // order they filled (the last one, with room, after the others).
  struct Ligne {
    QString mot, numeros;
  };
  std::vector<Ligne> lignes;
  TablesVues::TableVues<size_t> index(1 << 16);  // word -> its place in `lignes`
  qint64 dernier = -1, fait = 0;
  bool ecrit = true;
  for (;;) {
    QSqlQuery q = Sql::executerSur(db,
                                   QStringLiteral("SELECT Num, ContenuCV FROM CV WHERE Num > ? ORDER BY Num") +
                                       Sql::limite(kMaintPage),
                                   {dernier});
    if (!q.isActive()) return IssueIndex::Echec;
    int n = 0;
    while (q.next()) {
      ++n;
      ++fait;
      dernier = q.value(0).toLongLong();
      if (indexer) {
        const QString numero = QString::number(dernier);
        ModTamsrow::ParcourirMotsIndex(q.value(1).toString(), [&](QStringView mot) {
          size_t *place = index.trouver(mot);
          if (!place) {
            lignes.push_back({mot.toString(), numero});
            // The key views the word kept in `lignes`, whose text never moves.
            index.inserer(lignes.back().mot, lignes.size() - 1);
            return;
          }
          Ligne &l = lignes[*place];
          if (l.numeros.size() >= kMaintLongueurLigne) {
            ecrit = ecrit && ecrire(l.mot, l.numeros);
            l.numeros = numero;
          } else {
            l.numeros += QLatin1Char(' ');
            l.numeros += numero;
          }
        });
        if (!ecrit) return IssueIndex::Echec;
      }
      if (fait % 10 == 0 || fait == total) {
        const QString texte = QString::number(fait) + QStringLiteral(" / ") + QString::number(total);
        maint_statut(texte);
        if (!maint_suivre(progression, fait, total, texte)) {
          maint_statut(QStringLiteral("Annulation"));
          return IssueIndex::Annulee;
        }
      }
    }
    if (n < kMaintPage) break;
  }
  maint_statut(QStringLiteral("Suppression des orphelins"));
  for (const Ligne &l : lignes) {
    if (l.numeros.size() < kMaintLongueurMin) continue;
    if (!ecrire(l.mot, l.numeros)) return IssueIndex::Echec;
  }
  if (!t.valider()) return IssueIndex::Echec;
  if (nbCV) *nbCV = fait;
  maint_statut(QStringLiteral("Réindexation terminée"));
  return IssueIndex::Terminee;
}

// --- CV texts
// ------------------------------------------------------------------------------------------

int NettoyerCV(const Progression &progression) {
  if (Systeme::AfficherMessage(
          QStringLiteral("Il est recommandé de faire une sauvegarde de la base avant cette opération.") +
              QStringLiteral("\r\nContinuer l'opération (vous possédez une sauvegarde) ?"),
          true) != 1)
    return -1;
  const QString lieu = QStringLiteral("Correction caractères spéciaux");
  const qint64 total = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toLongLong();
  qint64 dernier = -1, fait = 0;
  int changes = 0;
  bool arret = false;
  while (!arret) {
    QList<QPair<qint64, QString>> page;
    {
      QSqlQuery q = Sql::executer(QStringLiteral("SELECT Num, ContenuCV FROM CV WHERE Num > ? ORDER BY Num") +
                                      Sql::limite(kMaintPage),
                                  {dernier});
      if (!q.isActive()) {
        Systeme::LogError(lieu, q.lastError().nativeErrorCode().toInt(), q.lastError().text());
        break;
      }
      while (q.next()) page << qMakePair(q.value(0).toLongLong(), q.value(1).toString());
    }
    for (const auto &[num, contenu] : std::as_const(page)) {
      dernier = num;
      ++fait;
      const QString propre = ModLectureFic::NettoyerCaracteres(contenu);
      if (!propre.isEmpty() && propre != contenu) {
        // Only a text no user saved since it was read: theirs is cleaned at the next pass.
        QSqlError e;
        const int n = Fiches::Candidats().modifierTous(
            {{QStringLiteral("ContenuCV"), propre}},
            Filtre(QStringLiteral("Num = ? AND ") + Sql::binaire(QStringLiteral("ContenuCV")) +
                       QStringLiteral(" = ?"),
                   {num, contenu}),
            &e);
        if (n > 0)
          ++changes;
        else if (n < 0)
          Systeme::LogError(lieu, e.nativeErrorCode().toInt(), e.text());
      }
      if ((fait % 10 == 0 || fait == total) &&
          !maint_suivre(progression, fait, total, QString::number(fait) + QStringLiteral(" / ") +
                                                      QString::number(total))) {
        arret = true;
        break;
      }
    }
    if (page.size() < kMaintPage) break;
  }
  Systeme::AfficherMessage(QStringLiteral("Traitement terminé"));
  return changes;
}

// --- compaction ---------------------------------------------------------------------------------

bool Compacter() {
  if (Fonctionnel::ModeODBC()) {
    Systeme::AfficherMessage(
        QStringLiteral("Le compactage ne concerne que la base locale : le serveur MySQL gère "
                       "lui-même ses fichiers."));
    return false;
  }
  if (maint_autreCopie()) {
    Systeme::AfficherMessage(QStringLiteral(
        "La base ne peut pas être compactée pendant qu'une autre copie de Tamsrow l'utilise. "
        "Veuillez réessayer lorsque les autres copies seront fermées."));
    return false;
  }
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  // VACUUM rewrites the file in one transaction of its own: a failure leaves it as it was.
  const bool ok = db.isOpen() && Sql::executerSur(db, QStringLiteral("VACUUM")).isActive();
  Systeme::AfficherMessage(ok ? QStringLiteral("Compactage de la base terminé")
                              : QStringLiteral("Le compactage de la base a échoué, elle est restée "
                                               "inchangée."));
  return ok;
}

// --- unlocking
// -------------------------------------------------------------------------------------

bool DeverrouillerBase() {
  const QString chemin = principale().Chemin;
  if (Parametres::Valeur(QStringLiteral("DateVerrou")) == maint_aujourdhui()) {
    Systeme::AfficherMessage(QStringLiteral("La base de données est déjà déverrouillée (") + chemin +
                             QLatin1Char(')'));
    return false;
  }
  maint_fixerVerrou();
  Systeme::AfficherMessage(QStringLiteral("La base est déverrouillée pour la journée. (") + chemin +
                           QLatin1Char(')'));
  return true;
}

void DeverrouillageSimple() {
  maint_fixerVerrou();
  Systeme::AfficherMessage(QStringLiteral("La base est déverrouillée pour la journée."));
}

// --- update --------------------------------------------------------------------------------------

QUrl AdresseTelechargement() {
  return QUrl(QStringLiteral("https://www.tamsrow.fr/telechargement/"));
}

bool MettreAJour(const std::function<bool(const QUrl &)> &ouvrir) {
  if (Systeme::AfficherMessage(QStringLiteral("Cette opération effectue mise à jour de TamsrowV5, "
                                              "Souhaitez-vous la télécharger maintenant ?"),
                               true) != 1)
    return false;
  if (maint_autreCopie()) {
    Systeme::AfficherMessage(QStringLiteral(
        "Vous ne pouvez lancer la mise à jour maintenant, des processus sont en cours d'exécution, "
        "veuillez réessayer dans quelques instants"));
    return false;
  }
  return ouvrir && ouvrir(AdresseTelechargement());
}

// --- working copy --------------------------------------------------------------------------------

bool ReinitialiserCache(bool modeSynchroCoche,
                        const std::function<bool(const QString &, const QStringList &)> &lancer) {
  Principale &pr = principale();
  const QString copie = pr.BaseSynchro;
  if (copie.isEmpty() || !QFileInfo(copie).isFile() || !modeSynchroCoche) {
    Systeme::AfficherMessage(
        QStringLiteral("Pas de fichier cache ou bien le mode synchro n'est pas activé"));
    return false;
  }
  if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la réinitialisation du fichier cache ?"),
                               true) != 1)
    return false;
  // The copy's handle is let go first: an open file would be kept by this very copy.
  Fonctionnel::FermerBase();
  if (!QFile::remove(copie)) {
    Systeme::AfficherMessage(QStringLiteral("Problème de suppression du cache. Il est probablement "
                                            "actuellement utilisé. Veuillez réessayer plus tard"));
    return false;
  }
  for (const char *suffixe : {"-wal", "-shm"}) QFile::remove(copie + QLatin1String(suffixe));
  Systeme::AfficherMessage(QStringLiteral("Tamsrow va maintenant redémarrer puis initialiser la base de "
                                          "données. Cela peut prendre plusieurs minutes"));
  if (!lancer || !lancer(QCoreApplication::applicationFilePath(), {}))
    Systeme::LogError(QStringLiteral("FormParametres.ReinitialiserCache"), 0,
                      QStringLiteral("Le programme n'a pas pu être relancé"));
  // Ends at once, without the exit save.
  pr.Terminer = true;
  return true;
}

// --- journal -------------------------------------------------------------------------------------

bool OuvrirJournal(const std::function<bool(const QString &)> &ouvrir) {
  const QString journal = principale().Chemin + QStringLiteral("/PJ/Log.txt");
  if (!QFileInfo(journal).isFile()) {
    Systeme::AfficherMessage(QStringLiteral("Votre fichier log est vide"));
    return false;
  }
  return ouvrir && ouvrir(journal);
}

// --- attachments in MySQL
// ----------------------------------------------------------------------------

bool RecopiePJMySQL() {
  if (!Fonctionnel::ModeODBC()) {
    Systeme::AfficherMessage(
        QStringLiteral("Vous ne pouvez pas lancer cette opération dans votre configuration actuelle"));
    return false;
  }
  if (Systeme::AfficherMessage(QStringLiteral("Cette opération peut prendre plusieurs heures et recopie "
                                              "tous les documents joints dans la base MySQL. "
                                              "Confirmez-vous ?"),
                               true) != 1)
    return false;
  ModFicODBC::RepriseFichiersODBC();
  return true;
}

void CorrigerPJMySQL() {
  maint_statut(QStringLiteral("Correction PJ MySQL"));
  ModFicODBC::ProcesFixFicMysql();
  maint_statut(QStringLiteral("Fini !"));
  maint_statut(QString());
}

}  // namespace ReglesMaintenance
