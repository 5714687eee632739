/*
 * Turns the event rows of one company into a flat, ordered list of tree nodes and the lines of the
 * processes list. Lire fetches the rows oldest first; Construire picks where the walk starts and
 * its direction, then hands the rows one at a time to ConstructionArbreSuivi::traiter. That
 * builder remembers the keys used, the last text kept and the last month, so its result depends on
 * the order it is fed. The other functions are stateless rules for keys, dates, colours, cutting
 * and the menu.
 */
#include "companies/arbresuivi.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/evenement.h"

namespace ArbreSuivi {

namespace {

// A stored colour value (red in the low byte).
QColor couleur(unsigned v) {
  // The bytes run blue, green, red from the top: 0xCC5533 gives red 0x33, green 0x55 and blue
  // 0xCC, so a blue.
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Width of one character in the tree, for cutting long lines (twips).
constexpr int kTwipsCaractere = 110;
// Oldest first without show-all, the walk starts this many records before the last.
constexpr int kRecul = 20;
// The walk stops once it has counted more than this many records.
constexpr int kMaxCompte = 20;

const QString kOutlook = QStringLiteral("(OTL");
const QString kProcessus = QStringLiteral("(PRC");
const QString kTache = QStringLiteral("(TRC");
const QString kRappel = QStringLiteral("rappel");
const QString kFait = QStringLiteral("Tâche exécutée");
const QString kFaitProcessus = QStringLiteral("che exécutée");
const QString kLigneProcessus = QStringLiteral("Processus (");

// The lines of a text: CR LF as written by the program; a bare LF or CR (mails, imports)
// ends a line too.
QStringList lignesDe(const QString &texte) {
  QString t = texte;
  // CR LF goes first: replacing the lone CR before it would make two line ends of one and shift
  // the line numbers used in the node keys.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

// The leading blank is part of the number, which is why a piece key has two blanks before its word
// index: "s12L" + " 0" + " " + " 3".
QString nombreArbreSuivi(int n) {
  return QLatin1Char(' ') + QString::number(n);
}

class ConstructionArbreSuivi {
 public:
  explicit ConstructionArbreSuivi(const Entrees &e) : m_e(e) {}

  Resultat r;

  // Keeps the keys unique: a node whose key is already present is dropped without notice and the
  // first one stays.
  void ajouter(Noeud n) {
    if (m_cles.contains(n.cle)) return;
    m_cles.insert(n.cle);
    r.noeuds << std::move(n);
  }
  void ajouterFin() {
    Noeud n;
    n.cle = CleFin();
    n.texte = QStringLiteral(" ");
    n.genre = Genre::Fin;
    ajouter(std::move(n));
  }
  bool aFin() const { return m_cles.contains(CleFin()); }

  // An event refused here leaves the memory of the last one untouched: with A, B, A on one day and
  // a search matching A alone, the second A is a repeat and is dropped.
  void traiter(const Evenement &ev) {
    // 1. Search and repeats: a run of the same text on the same day shows once.
    if (ev.detail.isEmpty() || !ev.detail.contains(m_e.recherche, Qt::CaseInsensitive)) return;
    if (m_aDernier && ev.jour == m_dernierJour && ev.detail == m_dernierTexte) return;
    m_aDernier = true;
    m_dernierJour = ev.jour;
    m_dernierTexte = ev.detail;

    // 2. The shown text stops before the Outlook link.
    const qsizetype otl = ev.detail.indexOf(kOutlook);
    const QStringList lignes = lignesDe(otl >= 0 ? ev.detail.left(otl) : ev.detail);

    // 3. Steps of automatic processes go to the processes list only.
    const bool processus = ev.detail.contains(kProcessus);
    if (!processus || ev.detail.contains(kRappel)) {
      montrer(ev, lignes);
    } else if (ev.detail.contains(kTache) && !ev.detail.contains(kFait)) {
      r.processusEnAttente = true;
    }
    // 7. The processes list.
    if (processus) ajouterProcessus(ev, lignes);
  }

 private:
  void montrer(const Evenement &ev, const QStringList &lignes) {
    // 4. A separator opens each new month (never before the first one shown).
    const QString mois = enteteMois(ev.jour);
    // Newest first, the end node is already in the list when the first event arrives, hence the
    // test for more than one node.
    if (mois != m_moisPrecedent && r.noeuds.size() > 1) {
      Noeud s;
      s.cle = mois;
      s.texte = QStringLiteral("-------------------------- ") + mois;
      s.genre = Genre::Separateur;
      s.couleur = CouleurSeparateur();
      ajouter(std::move(s));
    }
    m_moisPrecedent = mois;

    // 5. The event node.
    const QString type = ModEvenements::DeterminerTypeAction(ev.detail);
    // 1 January 2030 stands for an event without a date: its node shows the creation date, while
    // its month heading still comes from the stored day.
    const bool nonDatee = ev.jour == QDate(2030, 1, 1);
    const QString cle = QLatin1Char('s') + QString::number(ev.num);
    Noeud n;
    n.cle = cle;
    n.texte =
        (nonDatee ? TexteDate(ev.jourCreation, ev.heureCreation) : TexteDate(ev.jour, ev.heure)) +
        QLatin1Char(' ') + type + QStringLiteral(" [") +
        ::Evenement::AuteurAffiche(ev.utilisateur) + QLatin1Char(']');
    n.genre = Genre::Evenement;
    n.couleur = CouleurType(type, m_e.nomActionPerso);
    // Bold means set for later than its creation and not done. The pair compares times when the
    // days are equal: created at 09:00 for 14:00 the same day is bold.
    n.gras =
        std::make_pair(ev.jour, ev.heure) > std::make_pair(ev.jourCreation, ev.heureCreation) &&
        !ev.detail.contains(kFait);
    ajouter(std::move(n));

    // 6. Its lines, cut when too long for the tree.
    for (int i = 0; i < lignes.size(); ++i) {
      const QString &l = lignes.at(i);
      if (l.trimmed().isEmpty() || l.contains(kLigneProcessus)) continue;
      bool coupee = false;
      const QList<Morceau> morceaux = DecouperLigne(l, m_e.largeurTwips, &coupee);
      for (int k = 0; k < morceaux.size(); ++k) {
        Noeud m;
        m.parent = cle;
        m.texte = morceaux.at(k).texte;
        const bool dernier = k == morceaux.size() - 1;
        if (coupee) {
          m.cle = cle + QLatin1Char('L') + nombreArbreSuivi(i) + QLatin1Char(' ') +
                  nombreArbreSuivi(morceaux.at(k).j);
          m.genre = Genre::Morceau;
        } else {
          m.cle = cle + QStringLiteral(" L") + nombreArbreSuivi(i);
          m.genre = Genre::Ligne;
        }
        if (dernier) m.couleur = QColor(Qt::black);
        ajouter(std::move(m));
      }
    }
  }

  void ajouterProcessus(const Evenement &ev, const QStringList &lignes) {
    // Padded to six digits, 12 giving "000012"; a longer number is kept whole.
    const QString numero = QStringLiteral("%1").arg(ev.num, 6, 10, QLatin1Char('0'));
    const QString jour = ev.jour.isValid()
                             ? Horloge::localeFr().toString(ev.jour, QStringLiteral("dd/MM/yyyy"))
                             : QString();
    if (!ev.detail.contains(kTache)) {
      const QString l0 = lignes.value(0);
      const qsizetype p = l0.indexOf(QLatin1Char(')'));
      // Skips the mark, its bracket and the blank after it: in "(PRC4) Relance" the bracket is at
      // 5, so the text starts at 7. Without a bracket, just the first character goes.
      r.processus << numero + QStringLiteral("N ") + jour + QLatin1Char(' ') +
                         l0.mid(p >= 0 ? p + 2 : 1);
      return;
    }
    if (lignes.size() < 2) return;  // a task without its title line
    r.processus << numero + QLatin1Char('N') + QString(15, QLatin1Char(' ')) + jour +
                       (ev.detail.contains(kFaitProcessus) ? QStringLiteral(" Réalisé ")
                                                           : QString(14, QLatin1Char(' '))) +
                       lignes.at(1);
  }

  // Formats each month once per build. The key counts months, December 2020 being 24252 and
  // January 2021 being 24253, so two months never share one; an invalid day uses -1 and an empty
  // heading.
  QString enteteMois(const QDate &jour) {
    const int k = jour.isValid() ? jour.year() * 12 + jour.month() : -1;
    auto it = m_mois.constFind(k);
    if (it != m_mois.cend()) return it.value();
    return *m_mois.insert(k, EnteteMois(jour));
  }

  const Entrees &m_e;
  QSet<QString> m_cles;
  QHash<int, QString> m_mois;
  QString m_moisPrecedent;
  bool m_aDernier = false;
  QDate m_dernierJour;
  QString m_dernierTexte;
};

}  // namespace

QString CleFin() {
  return QStringLiteral("Vide");
}

qint64 NumeroEvenement(const QString &cle) {
  qint64 n = 0;
  for (qsizetype i = 1; i < cle.size(); ++i) {
    const QChar c = cle.at(i);
    if (c == QLatin1Char(' ')) continue;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number; the second test stops there. "s12L 0  3" gives 12, and "Avril 2021" stops at its
    // second letter and gives 0.
    if (!c.isDigit() || c.unicode() > '9') break;
    n = n * 10 + (c.unicode() - '0');
  }
  return n;
}

QString EnteteMois(const QDate &jour) {
  if (!jour.isValid()) return QString();
  return TraitementChaines::NomPropre(
      Horloge::localeFr().toString(jour, QStringLiteral("MMMM yyyy")));
}

QString TexteDate(const QDate &jour, const QTime &heure) {
  if (!jour.isValid()) return QString();
  const QLocale &fr = Horloge::localeFr();
  // Lire stores a missing time as midnight, so an event really set at 00:00 also shows its date
  // alone.
  if (!heure.isValid() || heure == QTime(0, 0))
    return fr.toString(jour, QStringLiteral("dd/MM/yyyy"));
  return fr.toString(jour, QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
         fr.toString(heure, QStringLiteral("HH:mm"));
}

// The tests run on without else, so a later match overrides an earlier one: the custom type can
// recolour the types above it, but not the appointment and meeting types tested last.
QColor CouleurType(const QString &type, const QString &nomActionPerso) {
  unsigned c = 0;
  if (type == QStringLiteral("Contact téléphonique") || type == QStringLiteral("Courrier postal"))
    c = 0xCC5533;
  if (type == QStringLiteral("Contact E-mail")) c = 0xCC5533;
  if (type == QStringLiteral("Contact SMS")) c = 0xCC5533;
  if (type == QStringLiteral("Bon de commande / Devis")) c = 0xCC33AA;
  if (type == QStringLiteral("Facturation / Règlement")) c = 0x0040C0;
  if (type == QStringLiteral("Evènement")) c = 0x000040;
  if (!nomActionPerso.isEmpty() && type == nomActionPerso) c = 0x0101FF;
  if (type == QStringLiteral("Rendez-vous / Entretien") || type == QStringLiteral("Réunion"))
    c = 0x00C000;
  return couleur(c);
}

QColor CouleurSeparateur() {
  return couleur(0xA0A0A0);
}

// With 1100 twips, "Rappeler le client demain" (25 characters, 2750 twips) gives " Rappeler le"
// with j 1 and " client demain" with j 3. The word that takes a piece past the width closes it and
// stays in it, so a piece may overrun by that word.
QList<Morceau> DecouperLigne(const QString &ligne, int largeurTwips, bool *coupee) {
  QList<Morceau> r;
  if (qint64(kTwipsCaractere) * ligne.size() <= largeurTwips) {
    if (coupee) *coupee = false;
    r << Morceau{ligne, 0};
    return r;
  }
  if (coupee) *coupee = true;
  const QStringList mots = ligne.split(QLatin1Char(' '));
  QString morceau;
  for (int j = 0; j < mots.size(); ++j) {
    morceau += QLatin1Char(' ') + mots.at(j);
    if (qint64(kTwipsCaractere) * morceau.size() > largeurTwips) {
      r << Morceau{morceau, j};
      morceau.clear();
    }
  }
  // The remainder takes the word count as its j, one past the last index, so it cannot equal the j
  // of a piece closed in the loop.
  if (!morceau.isEmpty()) r << Morceau{morceau, int(mots.size())};
  return r;
}

QString PageEmail(const QString &detail) {
  // Escaping comes before the line ends are replaced; done after, it would turn the break tags
  // into visible text.
  QString corps = detail.toHtmlEscaped();
  corps.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  corps.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  corps.replace(QLatin1Char('\r'), QLatin1String("<br>"));
  // The file is written as UTF-8: the page says so.
  return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><font face=arial color=grey>") +
         corps + QStringLiteral("</font></html>");
}

EtatMenu PreparerMenu(const QString &texte, bool enfants, const QString &premiereLigne, bool gras,
                      bool effectueAvant, bool droitSuppression) {
  static const QString email = QStringLiteral("E-mail de :");
  // A message kept unsent opens again in the composer too.
  static const QString brouillon = QStringLiteral("Brouillon d'E-mail à ");
  EtatMenu m;
  m.ouvrirEmail = texte.contains(email) || texte.contains(brouillon);
  m.effectue = effectueAvant;
  if (enfants) {
    m.ouvrirEmail =
        m.ouvrirEmail || premiereLigne.contains(email) || premiereLigne.contains(brouillon);
    m.effectue = gras;
  }
  m.supprimer = droitSuppression;
  return m;
}

QList<Evenement> Lire(const Entrees &e, bool *ok) {
  // The values must follow the order in which their question marks enter the statement: company,
  // visibility, search.
  QVariantList valeurs{e.numSoc};
  QString sql = QStringLiteral(
      "SELECT Num, DateEvenement, DateCreationEvt, Detail, Utilisateur FROM Evenements "
      "WHERE NumSoc = ?");
  // Nothing of a company the user may not see.
  if (const Filtre visibles = Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"));
      !visibles.estVide()) {
    sql += QStringLiteral(" AND ") + visibles.sql();
    valeurs += visibles.valeurs();
  }
  if (!e.recherche.isEmpty()) {
    sql += QStringLiteral(" AND Detail LIKE ?") + Sql::clauseEchappement();
    valeurs << QLatin1Char('%') + Sql::echapperLike(e.recherche) + QLatin1Char('%');
  }
  // Without show-all the walk never goes further back than the last records: only they are
  // read, newest first, and turned back.
  if (e.toutEvenement)
    sql += QStringLiteral(" ORDER BY DateEvenement, Num");
  else
    sql += QStringLiteral(" ORDER BY DateEvenement DESC, Num DESC") + Sql::limite(MaxLusSansTout);
  QList<Evenement> lignes;
  QSqlQuery q = Sql::executer(sql, valeurs);
  if (ok) *ok = q.isActive();
  while (q.next()) {
    Evenement ev;
    ev.num = q.value(0).toLongLong();
    const Sql::JourHeure d = Sql::lireJourHeure(q.value(1));
    ev.jour = d.jour;
    ev.heure = d.heure.isValid() ? d.heure : QTime(0, 0);
    const Sql::JourHeure c = Sql::lireJourHeure(q.value(2));
    ev.jourCreation = c.jour;
    ev.heureCreation = c.heure.isValid() ? c.heure : QTime(0, 0);
    ev.detail = q.value(3).toString();
    ev.utilisateur = q.value(4).toString();
    lignes << std::move(ev);
  }
  if (!e.toutEvenement) std::reverse(lignes.begin(), lignes.end());
  return lignes;
}

Resultat Construire(const Entrees &e, const QList<Evenement> &lignes) {
  ConstructionArbreSuivi c(e);
  Resultat &r = c.r;
  const int n = int(lignes.size());
  if (n > 0) {
    int compte = 0;
    int i = 0, pas = 1;
    if (e.anteChrono) {
      c.ajouterFin();
      i = n - 1;
      pas = -1;
    } else if (n > kRecul && !e.toutEvenement) {
      i = n - 1 - kRecul;
    }
    r.jusquAuBout = true;
    while (i >= 0 && i < n) {
      c.traiter(lignes.at(i));
      i += pas;
      // Every record read counts, shown or not.
      if (!e.toutEvenement && compte > kMaxCompte) {
        // i has already moved on, so stopping on the very last row of the walk still counts as
        // reaching the end.
        r.jusquAuBout = i < 0 || i >= n;
        break;
      }
      ++compte;
    }
    r.lus = compte;
  }
  r.toutAfficherVisible = r.lus > 19;
  if (!c.aFin()) c.ajouterFin();
  if (r.noeuds.size() > 5) {
    r.rechercheVisible = true;
    if (!e.anteChrono) {
      // The node before the end node is usually a line of the last event, and its parent is that
      // event's key. An event node without lines has no parent, and nothing is selected.
      const Noeud &avant = r.noeuds.at(r.noeuds.size() - 2);
      if (!avant.parent.isEmpty()) r.cleSelection = avant.parent;
    }
  }
  return r;
}

Resultat Construire(const Entrees &e) {
  bool ok = false;
  const QList<Evenement> lignes = Lire(e, &ok);
  if (!ok) {
    Systeme::LogError(QStringLiteral("FormProspect - init suivi"), 0,
                      QStringLiteral("lecture des évènements de la société %1").arg(e.numSoc));
    // An empty row list still gives a tree with its end node; `lecture` then tells a failed read
    // from a company without events.
    Resultat r = Construire(e, {});
    r.lecture = false;
    return r;
  }
  return Construire(e, lignes);
}

}  // namespace ArbreSuivi
