// The run of a text file: its records read ahead on a worker, then handed by blocks to the
// row pipeline both runs share (repriselisteligne.h).
#include <QScopeGuard>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/journalbase.h"
#include "data/portail.h"
#include "imports/repriseliste.h"
#include "imports/repriselistecsv.h"
#include "imports/repriselisteinterne.h"
#include "imports/repriselisteligne.h"

namespace RepriseListe {

using namespace Interne;
using TraitementChaines::NormaliserChaine;

namespace {

// The records of a file read on a worker thread, ahead of the run that writes them: the reading
// of the cells and of what each record names needs no base, so it goes on while the base writes
// the block before. The run takes them in the file's order, one at a time; at most a few
// blocks are held ahead (memory stays bounded whatever the file's size).
class LectureAnticipee {
 public:
  LectureAnticipee(LecteurCsv &lecteur, const ColonnesNom &colonnes)
      : m_lecteur(lecteur), m_colonnes(colonnes) {
    // The lists a record's name is compared with are read here, once, before the worker asks.
    TraitementChaines::SocieteDepuisEmail(QStringLiteral("a@b.fr"));
    m_fil = std::thread([this] { lire(); });
  }
  ~LectureAnticipee() {
    {
      std::lock_guard<std::mutex> verrou(m_mutex);
      m_arret = true;
    }
    m_place.notify_all();
    m_fil.join();
  }
  LectureAnticipee(const LectureAnticipee &) = delete;
  LectureAnticipee &operator=(const LectureAnticipee &) = delete;

  // The next record and what it names; false at the end of the file (or of what could be
  // read: the reader's erreur() then says why, once this has answered false).
  bool suivant(Enregistrement &e, Nomme &n) {
    if (m_pos >= m_courant.size()) {
      m_courant.clear();
      m_pos = 0;
      std::unique_lock<std::mutex> verrou(m_mutex);
      m_pret.wait(verrou, [this] { return !m_lots.empty() || m_fini; });
      if (m_lots.empty()) return false;
      m_courant = std::move(m_lots.front());
      m_lots.pop_front();
      verrou.unlock();
      m_place.notify_one();
    }
    auto &[enregistrement, nomme] = m_courant[m_pos++];
    e = std::move(enregistrement);
    n = std::move(nomme);
    return true;
  }

 private:
  static constexpr qsizetype kParLot = 250;
  static constexpr size_t kLotsMax = 8;  // a block of 2,000 records
  using Lot = std::vector<std::pair<Enregistrement, Nomme>>;

  void lire() {
    bool encore = true;
    while (encore) {
      Lot lot;
      lot.reserve(kParLot);
      while (qsizetype(lot.size()) < kParLot) {
        Enregistrement e;
        if (!m_lecteur.suivant(e)) {
          encore = false;
          break;
        }
        Nomme n = Nommer(m_colonnes, e.valeurs);
        lot.emplace_back(std::move(e), std::move(n));
      }
      std::unique_lock<std::mutex> verrou(m_mutex);
      m_place.wait(verrou, [this] { return m_lots.size() < kLotsMax || m_arret; });
      if (m_arret) break;
      if (!lot.empty()) m_lots.push_back(std::move(lot));
      if (!encore) m_fini = true;
      verrou.unlock();
      m_pret.notify_one();
    }
    std::lock_guard<std::mutex> verrou(m_mutex);
    m_fini = true;
    m_pret.notify_one();
  }

  LecteurCsv &m_lecteur;
  const ColonnesNom m_colonnes;
  std::thread m_fil;
  std::mutex m_mutex;
  std::condition_variable m_pret, m_place;
  std::deque<Lot> m_lots;
  bool m_fini = false, m_arret = false;
  Lot m_courant;  // the run's own lot, taken whole
  size_t m_pos = 0;
};

}  // namespace

ResultatRun Integrer(EtatReprise &e, const Suivi &suivi) {
  // However the run ends, the local base's journal is folded in once its end is shown.
  const auto replier = qScopeGuard([] { Fonctionnel::ReduireJournalPlusTard(); });
  if (e.estClasseur()) return ImporterClasseur(e, suivi);
  ResultatRun r;
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (!DebuterRun(e, r)) return r;
  r.lance = true;
  e.Categorie = NormaliserChaine(e.Categorie);
  const auto signaler = [&](const QString &texte) {
    Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0, texte);
    if (suivi.message) suivi.message(texte);
  };
  TexteListe fichier;
  const bool ouvert = fichier.ouvrir(e.Fic);
  if (!ouvert) signaler(fichier.erreur());
  LecteurCsv lecteur(fichier, e.Separateur);
  Enregistrement enregistrement;
  Nomme nomme;
  // The heading is read here; the records after it by the reader that runs ahead.
  bool suivant =
      ouvert && (e.EnteteCols != QLatin1String("Oui") || lecteur.suivant(enregistrement));
  std::optional<LectureAnticipee> lecture;
  if (suivant) lecture.emplace(lecteur, ColonnesNom(e));
  const auto lireSuivant = [&] { return lecture && lecture->suivant(enregistrement, nomme); };
  suivant = lireSuivant();
  // A narrow file updates rows by their name, a finance file looks for its lines: each of
  // their records is written before the next one is looked at.
  const bool unParUn = e.ModeFinance || int(TraitementChaines::NombreEnTete(e.NbCols)) < 3;
  const int taille = unParUn ? 1 : ImportGroupe::LignesParBlocListe();
  int records = 0;
  RunLignes run(e, r, suivi, false);
  QList<LigneLue> bloc;
  QList<Nomme> nommes;
  // The block written; on failure the lines of the file that the base does not hold are
  // told, up to the last record of the file.
  const auto ecrire = [&]() {
    if (run.bloc(bloc, nommes)) {
      bloc.clear();
      nommes.clear();
      return true;
    }
    const qint64 premiere = bloc.isEmpty() ? enregistrement.ligne : bloc.first().ligne;
    qint64 derniere = bloc.isEmpty() ? premiere : bloc.last().ligne;
    while (lireSuivant()) derniere = enregistrement.ligne;
    EchouerRun(e, r, run.erreur(), premiere, derniere);
    return false;
  };
  for (; suivant; suivant = lireSuivant()) {
    e.Label1 = QString::number(int(TraitementChaines::NombreEnTete(e.Label1)) + 1);
    if (suivi.avancer) suivi.avancer(e);
    if (e.Interruption) {
      if (ecrire()) InterrompreRun(e, r);
      return r;
    }
    if (enregistrement.guillemetOuvert) signaler(MessageGuillemetOuvert(enregistrement.ligne));
    if (enregistrement.guillemetIsole)
      Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                        QStringLiteral("Ligne %1 : guillemet isolé, l'occurrence s'arrête à la "
                                       "fin de la ligne : %2")
                            .arg(enregistrement.ligne)
                            .arg(SurUneLigne(enregistrement.brut.left(300))));
    if (enregistrement.guillemetNonFerme) {
      // Its cells are packed into the quoted one: refused, named at the end, the file goes on.
      if (!r.guillemetsNonFermes.contains(enregistrement.ligne)) {
        r.guillemetsNonFermes << enregistrement.ligne;
        run.laisser(enregistrement.ligne, enregistrement.valeurs,
                    QStringLiteral("Guillemet non fermé : ligne non intégrée"));
      }
      Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                        QStringLiteral("Ligne %1 : guillemet non fermé, ligne non intégrée : %2")
                            .arg(enregistrement.ligne)
                            .arg(SurUneLigne(enregistrement.brut.left(300))));
      ++records;
      continue;
    }
    if (enregistrement.cellulesEnTrop > 0)
      Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                        QStringLiteral("Ligne %1 : %2 cellules au-delà des %3 lues.")
                            .arg(enregistrement.ligne)
                            .arg(enregistrement.cellulesEnTrop)
                            .arg(LecteurCsv::kMaxCellules));
    bloc << LigneLue{enregistrement.ligne, std::move(enregistrement.valeurs),
                     std::move(enregistrement.brut)};
    nommes << nomme;
    ++records;
    if (bloc.size() >= taille && !ecrire()) return r;
  }
  if (!ecrire()) return r;
  lecture.reset();  // the reader's work is over: its error may be read
  if (!lecteur.erreur().isEmpty()) signaler(lecteur.erreur());
  // Every record read and processed counts.
  TerminerRun(e, r, records);
  return r;
}

}  // namespace RepriseListe
