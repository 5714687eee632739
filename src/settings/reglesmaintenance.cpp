#include "settings/reglesmaintenance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <future>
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

// Threads that find the words of the CVs of a page: up to four, one less than the
// processors, so that the reading and the writing keep one.
int nombreFilsIndex() {
  const int processeurs = int(std::thread::hardware_concurrency());
  return std::clamp(processeurs - 1, 1, 4);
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
  Sql::TransactionExclusive t(db, QStringLiteral("lexique"), 600);
  if (!t.active()) return IssueIndex::Echec;
  const qint64 total = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toLongLong();
  if (!Sql::executerSur(db, QStringLiteral("DELETE FROM Lexique")).isActive())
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
  const bool sqlite = !Sql::estMySQL(db);
  if (QString erreur; sqlite && !Schema::supprimerIndexSiPresent(db, QStringLiteral("Lexique"),
                                                                 indexLecture, &erreur)) {
    Systeme::LogError(lieu, 0, erreur);
    return IssueIndex::Echec;
  }
  // Rows go to the base several hundred at a time.
  Sql::InsertionGroupee ecriture(QStringLiteral("Lexique"), false, db);
  auto ecrire = [&ecriture](const QString &mot, const QString &ligne) {
    ecriture.ajouter({{QStringLiteral("Mot"), mot}, {QStringLiteral("NumCV"), ligne}});
    return ecriture.enAttente() < Sql::InsertionGroupee::kLignesParInstruction || ecriture.ecrire();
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
  // The words of a page of CVs are found on worker threads while the next page is read and
  // the previous one is put in the rows; the rows take each page's CVs in number order, so
  // they end as a reading of one CV after the other would leave them.
  std::vector<PageIndex> pages(2);
  // Declared after the pages: whatever way the rebuild ends, the futures wait for their
  // workers when they go, before the pages those read.
  std::vector<std::future<void>> travaux;
  const auto attendre = [&travaux] {
    for (std::future<void> &f : travaux) f.wait();
    travaux.clear();
  };
  const int fils = nombreFilsIndex();
  // Reads the page after `dernier` into `p`; false when the statement failed.
  const auto lire = [&](PageIndex &p) {
    p.cvs.clear();
    QSqlQuery q = Sql::executerSur(
        db,
        QStringLiteral("SELECT Num, ContenuCV FROM CV WHERE Num > ? ORDER BY Num") +
            Sql::limite(kMaintPage),
        {dernier});
    if (!q.isActive()) return false;
    while (q.next()) {
      dernier = q.value(0).toLongLong();
      p.cvs.push_back({dernier, q.value(1).toString(), {}, {}});
    }
    return true;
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
  if (!lire(pages[0])) return IssueIndex::Echec;
  lancer(pages[0]);
  for (size_t courante = 0; !pages[courante].cvs.empty(); courante ^= 1) {
    PageIndex &page = pages[courante];
    PageIndex &suivante = pages[courante ^ 1];
    // The next page is read while the workers find the words of this one.
    if (page.cvs.size() < size_t(kMaintPage))
      suivante.cvs.clear();
    else if (!lire(suivante))
      return IssueIndex::Echec;
    attendre();
    lancer(suivante);
    for (CVIndex &cv : page.cvs) {
      ++fait;
      const QString numero = QString::number(cv.num);
      qsizetype debutMot = 0;
      for (const qsizetype longueur : cv.longueurs) {
        const QStringView mot(cv.mots.constData() + debutMot, longueur);
        debutMot += longueur;
        size_t *place = index.trouver(mot);
        if (!place) {
          lignes.push_back({mot.toString(), numero});
          // The key views the word kept in `lignes`, whose text never moves.
          index.inserer(lignes.back().mot, lignes.size() - 1);
          continue;
        }
        Ligne &l = lignes[*place];
        if (l.numeros.size() >= kMaintLongueurLigne) {
          ecrit = ecrit && ecrire(l.mot, l.numeros);
          l.numeros = numero;
        } else {
          l.numeros += QLatin1Char(' ');
          l.numeros += numero;
        }
      }
      if (!ecrit) return IssueIndex::Echec;
      // What the CV held is not needed any more.
      cv = CVIndex();
      if (fait % 10 == 0 || fait == total) {
        const QString texte =
            QString::number(fait) + QStringLiteral(" / ") + QString::number(total);
        maint_statut(texte);
        if (!maint_suivre(progression, fait, total, texte)) {
          maint_statut(QStringLiteral("Annulation"));
          return IssueIndex::Annulee;
        }
      }
    }
  }
  // Every word keeps its row, however few CVs hold it: a word found in one CV numbered 12
  // is as much a search result as a word of every CV, and the CV-by-CV upkeep keeps it too.
  // Only a row without any number would be an orphan, and none is made.
  maint_statut(QStringLiteral("Suppression des orphelins"));
  for (const Ligne &l : lignes) {
    if (l.numeros.isEmpty()) continue;
    if (!ecrire(l.mot, l.numeros)) return IssueIndex::Echec;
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
  if (nbCV) *nbCV = fait;
  maint_statut(QStringLiteral("Réindexation terminée"));
  return IssueIndex::Terminee;
}

}  // namespace

IssueIndex Reindexer(const Progression &progression, const Systeme::Question &question,
                     qint64 *nbCV) {
  if (nbCV) *nbCV = 0;
  if (!CommandesBase::Permises()) return IssueIndex::Refusee;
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
  // A whole-base command: the candidates' texts are written under right 11 alone.
  const Portail::Operation operation(11, {QStringLiteral("CV")});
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
