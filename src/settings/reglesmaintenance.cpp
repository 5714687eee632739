#include "settings/reglesmaintenance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "common/avis.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/instances.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/tablevues.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/insertiongroupee.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/reparation.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/transactionexclusive.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "maintenance/commandesbase.h"

namespace ReglesMaintenance {

namespace {

constexpr int kMaintPage = 500;
// A list of CV numbers takes no more numbers once it reaches this length.
constexpr int kMaintLongueurLigne = 250;
// Rows of the index shorter than this are dropped after a rebuild.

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

// The day's unlocking written to the settings record; the record's refusal when it fails, the
// day then not kept (a later unlocking tries again).
Systeme::Avis maint_fixerVerrou() {
  const QString avant = Parametres::Valeur(QStringLiteral("DateVerrou"));
  Parametres::FixerValeur(QStringLiteral("DateVerrou"), maint_aujourdhui());
  Systeme::Avis avis = Fonctionnel::SauverParametres();
  if (!avis) Parametres::FixerValeur(QStringLiteral("DateVerrou"), avant);
  return avis;
}

// The journal's account of an unlocking: the shared settings' row written.
QString maint_verrouJournal() {
  return QStringLiteral("déverrouillée pour le ") + maint_aujourdhui() + QStringLiteral(", ") +
         CommandesBase::Lignes(1, QStringLiteral("modifiée")) +
         QStringLiteral(" (paramètres partagés)");
}

}  // namespace

// --- purge ---------------------------------------------------------------------------------------

QStringList TablesPurgees(bool mysql) {
  QStringList t = {
      QStringLiteral("Societes"), QStringLiteral("Contacts"),  QStringLiteral("Evenements"),
      QStringLiteral("Messages"), QStringLiteral("Campagnes"), QStringLiteral("Finance"),
      QStringLiteral("CV"),       QStringLiteral("AO"),        QStringLiteral("Lexique"),
      QStringLiteral("CVAO"),     QStringLiteral("Processus")};
  if (mysql) t << QStringLiteral("Documents");
  return t;
}

Systeme::Avis Purger(const Systeme::Question &question, const std::function<void()> &rafraichir) {
  // Refused before anything is asked or touched, caches included.
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  if (!Systeme::Demander(question,
                         QStringLiteral("Souhaitez-vous supprimer de manière définitive la "
                                        "totalité des données de votre base de données ?")))
    return Systeme::Avis::Echec();
  if (!Systeme::Demander(question,
                         QStringLiteral("Ceci va supprimer toutes les occurrences de la base de "
                                        "données. Confirmez-vous la suppression de toutes les "
                                        "données ?")))
    return Systeme::Avis::Echec();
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
  const Systeme::AvisValeur<qint64> r = CommandesBase::Purger(
      QStringLiteral("Purger toute la base"), TablesPurgees(Fonctionnel::ModeODBC()),
      [](const QString &table) { LiensFenetre::AfficherInfo(statuts.value(table)); });
  if (!r.avis) {
    LiensFenetre::AfficherInfo(QString());
    return r.avis;
  }
  LiensFenetre::AfficherInfo(QStringLiteral("Terminé"));
  if (rafraichir) rafraichir();
  QDir illisibles(Plateforme::DossierCVMisDeCote(QStringLiteral("Illisibles")));
  for (const QString &f : illisibles.entryList(QDir::Files | QDir::Hidden)) illisibles.remove(f);
  return r.avis;
}

// --- word index
// ------------------------------------------------------------------------------------

namespace {

// One CV of a page of the rebuild: its text as read, then its words (those MAJLexiqueCV
// indexes, each once, in text order) laid end to end, with the length of each.
struct CVIndex {
  qint64 num = 0;
  QString contenu;
  QString mots;
  std::vector<qsizetype> longueurs;

  // Run by a worker thread: touches nothing but this CV.
  void trouverMots() {
    mots.reserve(contenu.size());
    ModTamsrow::ParcourirMotsIndex(contenu, [this](QStringView mot) {
      mots += mot;
      longueurs.push_back(mot.size());
    });
    contenu = QString();
  }
};

struct PageIndex {
  std::vector<CVIndex> cvs;
};

// Threads that find the words of the CVs of a page: one per processor of the machine, up to
// four. The thread that reads and writes mostly waits for the base, and the one that puts the
// words in the rows has little to do: the words take the processors.
int nombreFilsIndex() {
  return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

// Rows of the index made by the assembler, in the order they go to the base, up to a point
// of the rebuild: once they are written, `fait` CVs are in the index; `marque` when that
// point is told (every tenth CV and the last one); `dernier` for the rows left at the end,
// those with room.
struct EnvoiIndex {
  std::vector<std::pair<QString, QString>> lignes;  // word, numbers
  qint64 fait = 0;
  bool marque = false;
  bool dernier = false;
};

// What the rebuild's threads share: the pages read and not yet taken by the assembler, and
// the rows it made and the writer has not taken yet, each kept to a few pages' worth so
// that memory stays small however fast one side goes. The assembler finds the words of
// a page on worker threads while it puts the page before in the rows, as a reading of one CV
// after the other would leave them: each word's rows in the order they filled, a full row
// handed on at once.
class ChaineIndex {
 public:
  enum class Tache { Lire, Ecrire, Fin, Echec };

  // The writer's next task: read a page when the assembler's stock runs low and `aLire`,
  // else take the next rows made (into `envoi`), else wait; Fin once the assembler has
  // handed on everything, Echec when it could not go on (why in `cause`).
  Tache prochaineTache(bool aLire, EnvoiIndex *envoi, QString *cause) {
    std::unique_lock verrou(m_mutex);
    for (;;) {
      if (!m_cause.isEmpty()) {
        *cause = m_cause;
        return Tache::Echec;
      }
      if (aLire && m_pages.size() < kPagesAvance) return Tache::Lire;
      if (!m_envois.empty()) {
        *envoi = std::move(m_envois.front());
        m_envois.pop_front();
        m_lignesEnAttente -= envoi->lignes.size();
        m_attente.notify_all();
        return Tache::Ecrire;
      }
      if (m_assemblageFini) return Tache::Fin;
      m_attente.wait(verrou);
    }
  }

  // A page read, handed to the assembler; `derniere` when no page follows.
  void remettrePage(PageIndex page, bool derniere) {
    {
      std::lock_guard verrou(m_mutex);
      if (!page.cvs.empty()) m_pages.push_back(std::move(page));
      m_lectureFinie = derniere;
    }
    m_attente.notify_all();
  }

  // Stops the assembler (the writer gave up, or is done).
  void arreter() {
    {
      std::lock_guard verrou(m_mutex);
      m_arret = true;
    }
    m_attente.notify_all();
  }

  // The assembler's thread: takes the pages as they come, until the last one or a stop. What
  // it cannot do (memory exhausted) ends the rebuild as failed, told to the writer.
  void assembler(qint64 total, int fils) {
    try {
      assemblerPages(total, fils);
    } catch (const std::exception &e) {
      std::lock_guard verrou(m_mutex);
      m_cause = QStringLiteral("Index des CV non assemblé : ") + QString::fromLocal8Bit(e.what());
      m_attente.notify_all();
    }
  }

 private:
  void assemblerPages(qint64 total, int fils) {
    std::vector<PageIndex> pages(2);
    // Declared after the pages: however the assembler ends, the futures wait for their
    // workers when they go, before the pages those read.
    std::vector<std::future<void>> travaux;
    const auto attendre = [&travaux] {
      for (std::future<void> &f : travaux) f.wait();
      travaux.clear();
    };
    const auto lancer = [&](PageIndex &p) {
      const size_t n = p.cvs.size();
      if (n == 0) return;
      const size_t parFil = (n + size_t(fils) - 1) / size_t(fils);
      for (size_t debut = 0; debut < n; debut += parFil) {
        const size_t fin = std::min(n, debut + parFil);
        const auto trouver = [&p, debut, fin] {
          for (size_t i = debut; i < fin; ++i) p.cvs[i].trouverMots();
        };
        try {
          travaux.push_back(std::async(std::launch::async, trouver));
        } catch (const std::system_error &) {
          // No thread to be had: the words of these CVs are found here, only later.
          trouver();
        }
      }
    };
    if (!prendrePage(&pages[0])) return;
    lancer(pages[0]);
    for (size_t courante = 0; !pages[courante].cvs.empty(); courante ^= 1) {
      PageIndex &suivante = pages[courante ^ 1];
      // The next page's words are found while this one is put in the rows.
      const bool encore = prendrePage(&suivante);
      attendre();
      if (!encore) return;
      lancer(suivante);
      for (CVIndex &cv : pages[courante].cvs) {
        if (!ajouterCV(cv, total)) return;
        // What the CV held is not needed any more.
        cv = CVIndex();
      }
    }
    m_envoi.fait = m_fait;
    m_envoi.dernier = true;
    for (Ligne &l : m_lignes)
      if (!l.numeros.isEmpty()) m_envoi.lignes.emplace_back(std::move(l.mot), std::move(l.numeros));
    if (!remettreEnvoi()) return;
    std::lock_guard verrou(m_mutex);
    m_assemblageFini = true;
    m_attente.notify_all();
  }

  // Pages read ahead of the assembler; rows made ahead of the writer.
  static constexpr size_t kPagesAvance = 2;
  static constexpr size_t kLignesAvance = 20000;

  // The next page into `page` (left empty after the last one); false on a stop.
  bool prendrePage(PageIndex *page) {
    std::unique_lock verrou(m_mutex);
    m_attente.wait(verrou, [this] { return m_arret || !m_pages.empty() || m_lectureFinie; });
    if (m_arret) return false;
    page->cvs.clear();
    if (!m_pages.empty()) {
      *page = std::move(m_pages.front());
      m_pages.pop_front();
      m_attente.notify_all();
    }
    return true;
  }

  // The rows made so far to the writer, waiting while it has many; false on a stop.
  bool remettreEnvoi() {
    std::unique_lock verrou(m_mutex);
    m_attente.wait(verrou, [this] { return m_arret || m_lignesEnAttente < kLignesAvance; });
    if (m_arret) return false;
    m_lignesEnAttente += m_envoi.lignes.size();
    m_envois.push_back(std::move(m_envoi));
    m_envoi = EnvoiIndex();
    m_attente.notify_all();
    return true;
  }

  // Puts the CV's number in the rows of its words; false on a stop.
  bool ajouterCV(const CVIndex &cv, qint64 total) {
    ++m_fait;
    const QString numero = QString::number(cv.num);
    qsizetype debutMot = 0;
    for (const qsizetype longueur : cv.longueurs) {
      const QStringView mot(cv.mots.constData() + debutMot, longueur);
      debutMot += longueur;
      size_t *place = m_index.trouver(mot);
      if (!place) {
        m_lignes.push_back({mot.toString(), numero});
        // The key views the word kept in `m_lignes`, whose text never moves.
        m_index.inserer(m_lignes.back().mot, m_lignes.size() - 1);
        continue;
      }
      Ligne &l = m_lignes[*place];
      if (l.numeros.size() >= kMaintLongueurLigne) {
        m_envoi.lignes.emplace_back(l.mot, std::move(l.numeros));
        l.numeros = numero;
      } else {
        l.numeros += QLatin1Char(' ');
        l.numeros += numero;
      }
    }
    m_envoi.fait = m_fait;
    if (m_fait % 10 != 0 && m_fait != total) return true;
    m_envoi.marque = true;
    return remettreEnvoi();
  }

  std::mutex m_mutex;
  std::condition_variable m_attente;
  std::deque<PageIndex> m_pages;
  bool m_lectureFinie = false;
  std::deque<EnvoiIndex> m_envois;
  size_t m_lignesEnAttente = 0;
  bool m_assemblageFini = false;
  QString m_cause;  // why the assembler stopped short
  bool m_arret = false;

  // The assembler's own: each word's row being filled, words in the order they are met (a
  // full row goes to the writer at once, so memory holds one row per word), the place of
  // each word's row, the rows not handed on yet and the CVs put in rows.
  struct Ligne {
    QString mot, numeros;
  };
  std::vector<Ligne> m_lignes;
  TablesVues::TableVues<size_t> m_index{1 << 16};
  EnvoiIndex m_envoi;
  qint64 m_fait = 0;
};

// A server base's rebuild writes into this copy of Lexique, which then takes its place, the
// old table renamed to the other name before it is dropped.
const QString kTableIndexCopie = QStringLiteral("Lexique_Recalcul");
const QString kTableIndexAncienne = QStringLiteral("Lexique_Ancien");

// Drops `table` (one of the two above) when it is there; false, logged, when it cannot.
bool supprimerTableIndex(QSqlDatabase db, const QString &table, const QString &lieu) {
  QSqlQuery q = Sql::executerSur(db, QStringLiteral("DROP TABLE IF EXISTS ") + table);
  if (q.isActive()) return true;
  Systeme::LogError(lieu, q.lastError().nativeErrorCode().toInt(),
                    QStringLiteral("Table ") + table + QStringLiteral(" non supprimée : ") +
                        q.lastError().text());
  return false;
}

// Makes the empty copy of Lexique a server base's rebuild writes into (what a rebuild cut short
// by the end of the program left is dropped first), outside any transaction: a change of
// structure commits the one that runs. The copy is renamed there and back at once, so that an
// account that may create tables but not rename or drop them rebuilds in place rather than
// fail at the end. False, logged, when the copy cannot be used (nothing is left behind).
bool preparerCopieIndex(QSqlDatabase db, const QString &lieu) {
  if (!supprimerTableIndex(db, kTableIndexAncienne, lieu) ||
      !supprimerTableIndex(db, kTableIndexCopie, lieu)) {
    Systeme::LogError(lieu, 0,
                      QStringLiteral("Copie de l'index impossible, il est recalculé sur place."));
    return false;
  }
  for (const QString &sql :
       {QStringLiteral("CREATE TABLE ") + kTableIndexCopie + QStringLiteral(" LIKE Lexique"),
        QStringLiteral("RENAME TABLE ") + kTableIndexCopie + QStringLiteral(" TO ") +
            kTableIndexAncienne + QStringLiteral(", ") + kTableIndexAncienne +
            QStringLiteral(" TO ") + kTableIndexCopie}) {
    if (QSqlQuery q = Sql::executerSur(db, sql); !q.isActive()) {
      Systeme::LogError(
          lieu, q.lastError().nativeErrorCode().toInt(),
          QStringLiteral("Copie de l'index impossible, il est recalculé sur place : ") +
              q.lastError().text());
      supprimerTableIndex(db, kTableIndexCopie, lieu);
      return false;
    }
  }
  return true;
}

// The rebuild itself: the user's command (Reindexer) and the one-time build of a server base.
IssueIndex maint_reindexer(const Progression &progression, const Systeme::Question &question,
                           qint64 *nbCV) {
  if (nbCV) *nbCV = 0;
  if (question && !question(QStringLiteral(
                      "Cette opération peut prendre plusieurs heures et effectue un recalcul de "
                      "tous les index de la base de données, Souhaitez-vous la lancer "
                      "maintenant ?"))) {
    maint_statut(QStringLiteral("Annulation"));
    return IssueIndex::Declinee;
  }
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen()) return IssueIndex::Echec;
  maint_statut(QStringLiteral("Préparation 1"));
  const QString lieu = QStringLiteral("FormParametres.Reindexer");
  // A server base of an older version keeps no index: its column and index of the rows with
  // room come first (a change of structure, outside any transaction), and from then on every
  // copy keeps the index as this rebuild leaves it.
  QString erreurIndex;
  if (!Schema::assurerIndexNomme(db, QStringLiteral("Lexique"),
                                 QStringLiteral("IX_Lexique_Mot_Place"), &erreurIndex)) {
    Systeme::LogError(lieu, 0,
                      QStringLiteral("Index des mots impossible sur cette base : ") + erreurIndex);
    return IssueIndex::Echec;
  }
  // The other writers of the index wait for the rebuild (its whole length, if need be).
  const Sql::VerrouExclusif verrou(db, QStringLiteral("lexique"), 600);
  if (!verrou.tenu()) return IssueIndex::Echec;
  const bool sqlite = !Sql::estMySQL(db);
  // A server base writes the new index into a copy of the table, put in the old one's place
  // once complete: the old rows need no deleting, row by row, in the transaction (the longest
  // part of a rebuild there), and a rebuild cancelled or failed drops the copy, the old index
  // untouched. A base where the copy cannot be made (an account without the right to create
  // tables) rebuilds the table itself.
  const bool copie = !sqlite && preparerCopieIndex(db, lieu);
  const auto oterCopie = qScopeGuard([&] {
    if (copie) supprimerTableIndex(db, kTableIndexCopie, lieu);
  });
  Sql::TransactionExclusive t(db, QStringLiteral("lexique"), 600);
  if (!t.active()) return IssueIndex::Echec;
  const qint64 total = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toLongLong();
  if ((!copie || total == 0) &&
      !Sql::executerSur(db, QStringLiteral("DELETE FROM Lexique")).isActive())
    return IssueIndex::Echec;
  maint_statut(QStringLiteral("Préparation 3"));
  if (total == 0) {
    maint_statut(QStringLiteral("Annulation"));
    return t.valider() ? IssueIndex::Vide : IssueIndex::Echec;
  }
  // The local base makes its index of the words with their numbers again once the rows are
  // written (one sort), rather than keeping it row by row; in the transaction, so that a
  // rebuild cut short leaves the index as it was.
  const QString indexLecture = QStringLiteral("IX_Lexique_Mot_NumCV");
  if (QString erreur; sqlite && !Schema::supprimerIndexSiPresent(db, QStringLiteral("Lexique"),
                                                                 indexLecture, &erreur)) {
    Systeme::LogError(lieu, 0, erreur);
    return IssueIndex::Echec;
  }
  // Rows go to the base several hundred at a time.
  Sql::InsertionGroupee ecriture(QStringLiteral("Lexique"), false, db);
  if (copie) ecriture.ecrireDans(kTableIndexCopie);
  auto ecrire = [&ecriture](const QString &mot, const QString &ligne) {
    ecriture.ajouter({{QStringLiteral("Mot"), mot}, {QStringLiteral("NumCV"), ligne}});
    return ecriture.enAttente() < Sql::InsertionGroupee::kLignesParInstruction || ecriture.ecrire();
  };
  // This thread reads the pages of CVs and writes the rows, both on the base's handle: the
  // assembler's thread, with its workers, finds the words of the CVs and makes the rows
  // meanwhile, so that the base's time, the reading's and the writing's, and the words'
  // overlap. Whatever way the rebuild ends, the assembler is stopped and waited for (with its
  // workers) before what they share goes.
  ChaineIndex chaine;
  std::thread assembleur;
  const auto arreter = qScopeGuard([&] {
    chaine.arreter();
    if (assembleur.joinable()) assembleur.join();
  });
  try {
    assembleur = std::thread([&chaine, total] { chaine.assembler(total, nombreFilsIndex()); });
  } catch (const std::system_error &e) {
    Systeme::LogError(
        lieu, 0,
        QStringLiteral("Recalcul de l'index impossible : ") + QString::fromLocal8Bit(e.what()));
    return IssueIndex::Echec;
  }
  qint64 dernier = -1, fait = 0;
  bool lectureFinie = false;
  // Reads the page after `dernier` and hands it on; false when the statement failed.
  const auto lire = [&] {
    PageIndex p;
    QSqlQuery q = Sql::executerSur(
        db,
        QStringLiteral("SELECT Num, ContenuCV FROM CV WHERE Num > ? ORDER BY Num") +
            Sql::limite(kMaintPage),
        {dernier});
    if (!q.isActive()) return false;
    p.cvs.reserve(kMaintPage);
    while (q.next()) {
      dernier = q.value(0).toLongLong();
      p.cvs.push_back({dernier, q.value(1).toString(), {}, {}});
    }
    lectureFinie = p.cvs.size() < size_t(kMaintPage);
    chaine.remettrePage(std::move(p), lectureFinie);
    return true;
  };
  for (;;) {
    EnvoiIndex envoi;
    QString cause;
    const ChaineIndex::Tache tache = chaine.prochaineTache(!lectureFinie, &envoi, &cause);
    if (tache == ChaineIndex::Tache::Fin) break;
    if (tache == ChaineIndex::Tache::Echec) {
      Systeme::LogError(lieu, 0, cause);
      return IssueIndex::Echec;
    }
    if (tache == ChaineIndex::Tache::Lire) {
      if (!lire()) return IssueIndex::Echec;
      continue;
    }
    // Every word keeps its row, however few CVs hold it: a word found in one CV numbered 12
    // is as much a search result as a word of every CV, and the CV-by-CV upkeep keeps it
    // too. Only a row without any number would be an orphan, and none is made.
    if (envoi.dernier) maint_statut(QStringLiteral("Suppression des orphelins"));
    for (const auto &[mot, numeros] : envoi.lignes)
      if (!ecrire(mot, numeros)) return IssueIndex::Echec;
    fait = envoi.fait;
    if (envoi.marque) {
      const QString texte = QString::number(fait) + QStringLiteral(" / ") + QString::number(total);
      maint_statut(texte);
      if (!maint_suivre(progression, fait, total, texte)) {
        maint_statut(QStringLiteral("Annulation"));
        return IssueIndex::Annulee;
      }
    }
  }
  if (!ecriture.ecrire()) return IssueIndex::Echec;
  if (sqlite) {
    QString erreur;
    if (!Schema::assurerIndexNomme(db, QStringLiteral("Lexique"), indexLecture, &erreur)) {
      Systeme::LogError(lieu, 0, erreur);
      return IssueIndex::Echec;
    }
  }
  if (!t.valider()) return IssueIndex::Echec;
  if (copie) {
    // The copy takes the table's place in one step, under the lock: a search reads the old
    // index or the new one, whole. The old one goes after.
    const QString echange = QStringLiteral("RENAME TABLE Lexique TO ") + kTableIndexAncienne +
                            QStringLiteral(", ") + kTableIndexCopie + QStringLiteral(" TO Lexique");
    if (QSqlQuery q = Sql::executerSur(db, echange); !q.isActive()) {
      Systeme::LogError(lieu, q.lastError().nativeErrorCode().toInt(),
                        QStringLiteral("Nouvel index non mis en place : ") + q.lastError().text());
      return IssueIndex::Echec;
    }
    supprimerTableIndex(db, kTableIndexAncienne, lieu);
  }
  if (nbCV) *nbCV = fait;
  maint_statut(QStringLiteral("Réindexation terminée"));
  return IssueIndex::Terminee;
}

}  // namespace

IssueIndex Reindexer(const Progression &progression, const Systeme::Question &question,
                     qint64 *nbCV) {
  if (nbCV) *nbCV = 0;
  if (!CommandesBase::Permises()) return IssueIndex::Refusee;
  // Whole-base command (right 11): every CV is indexed; what it reads is shown to no one, only
  // the numbers of CVs read and words written.
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  qint64 lus = 0;
  const IssueIndex issue = maint_reindexer(progression, question, &lus);
  if (nbCV) *nbCV = lus;
  if (issue != IssueIndex::Declinee) {
    QString fait = TexteIndex(issue, lus);
    if (issue == IssueIndex::Terminee)
      fait = QString::number(lus) +
             (lus > 1 ? QStringLiteral(" CV lus, ") : QStringLiteral(" CV lu, ")) +
             CommandesBase::Lignes(
                 Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Lexique")).toLongLong(),
                 QStringLiteral("écrite")) +
             QStringLiteral(" dans l'index");
    CommandesBase::Journaliser(QStringLiteral("Recalcul de l'index des CV"), fait);
  }
  return issue;
}

QString TexteIndex(IssueIndex issue, qint64 nbCV) {
  switch (issue) {
    case IssueIndex::Declinee:
      return QString();
    case IssueIndex::Refusee:
      return Fonctionnel::TexteSansDroits();
    case IssueIndex::Vide:
      return QStringLiteral("Aucun CV à indexer : l'index des CV est vide.");
    case IssueIndex::Annulee:
      return QStringLiteral("Réindexation annulée : l'index des CV est resté tel qu'il était.");
    case IssueIndex::Echec:
      return QStringLiteral(
          "La réindexation a échoué (voir le journal des erreurs) : l'index des CV est resté tel "
          "qu'il était.");
    case IssueIndex::Terminee:
      break;
  }
  return QStringLiteral("Réindexation terminée : ") + Horloge::localeFr().toString(nbCV) +
         QStringLiteral(" CV indexé") + (nbCV > 1 ? QStringLiteral("s.") : QStringLiteral("."));
}

bool ConstruireIndexServeur(const std::function<void(const QString &)> &info) {
  if (ModTamsrow::IndexTenu()) return true;
  if (!Fonctionnel::OuvrirBase().isOpen()) return false;
  const QLocale fr(QLocale::French, QLocale::France);
  const IssueIndex issue = maint_reindexer(
      [&](qint64 fait, qint64 total, const QString &) {
        if (info && (fait % 500 == 0 || fait == total))
          info(QStringLiteral("Construction de l'index des CV : ") + fr.toString(fait) +
               QStringLiteral(" / ") + fr.toString(total));
        return true;
      },
      {}, nullptr);
  if (issue != IssueIndex::Terminee && issue != IssueIndex::Vide)
    Systeme::LogError(QStringLiteral("ReglesMaintenance.ConstruireIndexServeur"), 0,
                      QStringLiteral("Index des mots des CV non construit"));
  return ModTamsrow::IndexTenu() && (issue == IssueIndex::Terminee || issue == IssueIndex::Vide);
}

// --- CV texts ------------------------------------------------------------------------------------

Systeme::AvisValeur<int> NettoyerCV(const Progression &progression,
                                    const Systeme::Question &question) {
  if (!CommandesBase::Permises()) return {-1, CommandesBase::Refus()};
  if (!Systeme::Demander(
          question,
          QStringLiteral("Il est recommandé de faire une sauvegarde de la base avant "
                         "cette opération.") +
              QStringLiteral("\r\nContinuer l'opération (vous possédez une sauvegarde) ?")))
    return {-1, Systeme::Avis::Echec()};
  // A whole-base command: the candidates' texts are written under right 11 alone; what it
  // reads is shown to no one, only the number of texts changed.
  const Portail::Operation operation(11, {QStringLiteral("CV")});
  if (!operation.ok()) return {-1, Systeme::Avis::Echec(operation.erreur())};
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  const QString lieu = QStringLiteral("Correction caractères spéciaux");
  const qint64 total = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toLongLong();
  qint64 dernier = -1, fait = 0;
  int changes = 0;
  bool arret = false, illisible = false;
  while (!arret) {
    QList<QPair<qint64, QString>> page;
    {
      QSqlQuery q =
          Sql::executer(QStringLiteral("SELECT Num, ContenuCV FROM CV WHERE Num > ? ORDER BY Num") +
                            Sql::limite(kMaintPage),
                        {dernier});
      if (!q.isActive()) {
        Systeme::LogError(lieu, q.lastError().nativeErrorCode().toInt(), q.lastError().text());
        illisible = true;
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
          !maint_suivre(progression, fait, total,
                        QString::number(fait) + QStringLiteral(" / ") + QString::number(total))) {
        arret = true;
        break;
      }
    }
    if (page.size() < kMaintPage) break;
  }
  const QString commande = QStringLiteral("CV : Remplacement caractères");
  const QString compteRendu = CommandesBase::Lignes(changes, QStringLiteral("modifiée"));
  // A base that could not be read is no finished treatment.
  if (illisible) {
    CommandesBase::Journaliser(commande,
                               QStringLiteral("interrompu (base illisible), ") + compteRendu);
    return {changes, Systeme::Avis::Echec(QStringLiteral(
                         "Le traitement a été interrompu : la base n'a pas pu être lue."))};
  }
  CommandesBase::Journaliser(commande,
                             compteRendu + (arret ? QStringLiteral(" (arrêté)") : QString()));
  return {changes, Systeme::Avis::Reussite(
                       QStringLiteral("Traitement terminé : ") + compteRendu +
                       (arret ? QStringLiteral(" avant l'arrêt.") : QStringLiteral(".")))};
}

// --- compaction ---------------------------------------------------------------------------------

Systeme::Avis Compacter() {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  if (Fonctionnel::ModeODBC())
    return Systeme::Avis::Echec(
        QStringLiteral("Le compactage ne concerne que la base locale : le serveur MySQL gère "
                       "lui-même ses fichiers."));
  if (maint_autreCopie())
    return Systeme::Avis::Echec(QStringLiteral(
        "La base ne peut pas être compactée pendant qu'une autre copie de Tamsrow l'utilise. "
        "Veuillez réessayer lorsque les autres copies seront fermées."));
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  // VACUUM rewrites the file in one transaction of its own: a failure leaves it as it was.
  const bool ok = db.isOpen() && Sql::executerSur(db, QStringLiteral("VACUUM")).isActive();
  CommandesBase::Journaliser(QStringLiteral("Gérer et compacter la base de données"),
                             ok ? QStringLiteral("base compactée, aucune ligne modifiée")
                                : QStringLiteral("échec, base inchangée"));
  return {ok, ok ? QStringLiteral("Compactage de la base terminé")
                 : QStringLiteral("Le compactage de la base a échoué, elle est restée "
                                  "inchangée.")};
}

// --- unlocking
// -------------------------------------------------------------------------------------

Systeme::Avis DeverrouillerBase() {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  const QString chemin = principale().Chemin;
  if (Parametres::Valeur(QStringLiteral("DateVerrou")) == maint_aujourdhui())
    return Systeme::Avis::Echec(QStringLiteral("La base de données est déjà déverrouillée (") +
                                chemin + QLatin1Char(')'));
  if (Systeme::Avis refus = maint_fixerVerrou(); !refus) return refus;
  CommandesBase::Journaliser(QStringLiteral("Déverrouiller la base"), maint_verrouJournal());
  return Systeme::Avis::Reussite(QStringLiteral("La base est déverrouillée pour la journée. (") +
                                 chemin + QLatin1Char(')'));
}

Systeme::Avis DeverrouillageSimple() {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  if (Systeme::Avis refus = maint_fixerVerrou(); !refus) return refus;
  CommandesBase::Journaliser(QStringLiteral("Mise en réseau : déverrouiller la base"),
                             maint_verrouJournal());
  return Systeme::Avis::Reussite(QStringLiteral("La base est déverrouillée pour la journée."));
}

// --- update --------------------------------------------------------------------------------------

QUrl AdresseTelechargement() {
  return QUrl(QStringLiteral("https://www.tamsrow.fr/telechargement/"));
}

Systeme::Avis MettreAJour(const Systeme::Question &question,
                          const std::function<bool(const QUrl &)> &ouvrir) {
  if (!Systeme::Demander(question,
                         QStringLiteral("Cette opération effectue mise à jour de TamsrowV5, "
                                        "Souhaitez-vous la télécharger maintenant ?")))
    return Systeme::Avis::Echec();
  if (maint_autreCopie())
    return Systeme::Avis::Echec(QStringLiteral(
        "Vous ne pouvez lancer la mise à jour maintenant, des processus sont en cours d'exécution, "
        "veuillez réessayer dans quelques instants"));
  return {ouvrir && ouvrir(AdresseTelechargement()), QString()};
}

// --- working copy --------------------------------------------------------------------------------

Systeme::Avis ReinitialiserCache(
    bool modeSynchroCoche, const Systeme::Question &question, const Systeme::Annonce &annonce,
    const std::function<bool(const QString &, const QStringList &)> &lancer) {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  Principale &pr = principale();
  const QString copie = pr.BaseSynchro;
  if (copie.isEmpty() || !QFileInfo(copie).isFile() || !modeSynchroCoche)
    return Systeme::Avis::Echec(
        QStringLiteral("Pas de fichier cache ou bien le mode synchro n'est pas activé"));
  if (!Systeme::Demander(question,
                         QStringLiteral("Confirmez-vous la réinitialisation du fichier cache ?")))
    return Systeme::Avis::Echec();
  // The copy's handle is let go first: an open file would be kept by this very copy.
  Fonctionnel::FermerBase();
  if (!QFile::remove(copie))
    return Systeme::Avis::Echec(
        QStringLiteral("Problème de suppression du cache. Il est probablement "
                       "actuellement utilisé. Veuillez réessayer plus tard"));
  for (const char *suffixe : {"-wal", "-shm"}) QFile::remove(copie + QLatin1String(suffixe));
  CommandesBase::Journaliser(QStringLiteral("Réinitialiser cache"),
                             QStringLiteral("copie de travail ") + copie +
                                 QStringLiteral(" supprimée, aucune ligne de la base modifiée"));
  // Told before the new copy starts.
  Systeme::Annoncer(annonce,
                    QStringLiteral("Tamsrow va maintenant redémarrer puis initialiser la base de "
                                   "données. Cela peut prendre plusieurs minutes"));
  if (!lancer || !lancer(QCoreApplication::applicationFilePath(), {}))
    Systeme::LogError(QStringLiteral("FormParametres.ReinitialiserCache"), 0,
                      QStringLiteral("Le programme n'a pas pu être relancé"));
  // Ends at once, without the exit save.
  pr.Terminer = true;
  return Systeme::Avis::Reussite();
}

// --- journal -------------------------------------------------------------------------------------

Systeme::Avis OuvrirJournal(const std::function<bool(const QString &)> &ouvrir) {
  const QString journal = principale().Chemin + QStringLiteral("/PJ/Log.txt");
  if (!QFileInfo(journal).isFile())
    return Systeme::Avis::Echec(QStringLiteral("Votre fichier log est vide"));
  return {ouvrir && ouvrir(journal), QString()};
}

// --- attachments in MySQL
// ----------------------------------------------------------------------------

Systeme::Avis RecopiePJMySQL(const Systeme::Question &question, const Systeme::Annonce &annonce) {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  if (!Fonctionnel::ModeODBC())
    return Systeme::Avis::Echec(QStringLiteral(
        "Vous ne pouvez pas lancer cette opération dans votre configuration actuelle"));
  if (!Systeme::Demander(question,
                         QStringLiteral("Cette opération peut prendre plusieurs heures et recopie "
                                        "tous les documents joints dans la base MySQL. "
                                        "Confirmez-vous ?")))
    return Systeme::Avis::Echec();
  // Whole-base command: the number of documents copied, no record shown.
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  const QString compte = QStringLiteral("SELECT COUNT(*) FROM Documents");
  const qint64 avant = Sql::valeur(compte).toLongLong();
  ModFicODBC::RepriseFichiersODBC(annonce);
  const qint64 ecrites = qMax<qint64>(0, Sql::valeur(compte).toLongLong() - avant);
  const QString fait = CommandesBase::Lignes(ecrites, QStringLiteral("ajoutée"));
  CommandesBase::Journaliser(QStringLiteral("Recopie fichiers joints sur MySQL"),
                             fait + QStringLiteral(" dans Documents"));
  return Systeme::Avis::Reussite(QStringLiteral("Recopie des fichiers joints terminée : ") + fait +
                                 QStringLiteral(" dans la base MySQL."));
}

Systeme::Avis CorrigerPJMySQL() {
  if (!CommandesBase::Permises()) return CommandesBase::Refus();
  // A local base keeps its attachments in folders: there is nothing to repair.
  if (!Fonctionnel::ModeODBC())
    return Systeme::Avis::Echec(QStringLiteral(
        "Vous ne pouvez pas lancer cette opération dans votre configuration actuelle"));
  // Whole-base command: the number of documents repaired, no record shown.
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  // The rows of the older scheme: those before the first marker row.
  const auto anciennes = [] {
    return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE Num < (SELECT "
                                      "MIN(Num) FROM Documents WHERE NumSoc = ?)"),
                       {ModFicODBC::NumSocMarqueur})
        .toLongLong();
  };
  const qint64 avant = anciennes();
  maint_statut(QStringLiteral("Correction PJ MySQL"));
  ModFicODBC::ProcesFixFicMysql();
  maint_statut(QStringLiteral("Fini !"));
  maint_statut(QString());
  const QString fait =
      CommandesBase::Lignes(qMax<qint64>(0, avant - anciennes()), QStringLiteral("corrigée"));
  CommandesBase::Journaliser(QStringLiteral("Corriger les fichiers joints sur MySQL"), fait);
  return Systeme::Avis::Reussite(QStringLiteral("Correction des fichiers joints terminée : ") +
                                 fait + QLatin1Char('.'));
}

}  // namespace ReglesMaintenance
