/*
 * Gathers a user's actions for the month calendar, the day's cards and the list of undated tasks.
 * ChargerJoursMarques takes the month's marks from a cache file or, failing that, from the base,
 * and DessinerCalendrier turns them into cells. LireEtatJour with AppliquerEtatJour refreshes a
 * single day without reading the month again. LireActionsJour sorts a day's events into three
 * groups that Cartes::Remplir lays into slots and Cartes::Monter scrolls; Monter relies on the
 * cursors Remplir left. Queries pass through DonneesCalendrier::Visibles, and a new one needs it
 * too.
 */
#include "agenda/listeactions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include "agenda/calendrierregles.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/exportcsv.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/evenement.h"

namespace ListeActions {

namespace {

QString laDeuxChiffres(int jour) {
  return QStringLiteral("%1").arg(jour, 2, 10, QLatin1Char('0'));
}

QDateTime laMinuit(const QDate &jour) {
  return QDateTime(jour, QTime(0, 0));
}

// 1 Sunday .. 7 Saturday.
int laJourSemaine(const QDate &jour) {
  // Qt counts Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7. The
  // result is compared with the JourSemaine of the recurring records.
  return jour.dayOfWeek() % 7 + 1;
}

}  // namespace

// --- marked days ---------------------------------------------------------------------------

bool JourListe(const QString &liste, int jour) {
  if (jour < 1 || jour > 31) return false;
  // The blanks on both sides keep day 1 from being found inside " 11 ". Days under 10 are tried in
  // two forms, because FormerListe writes "7" and AjouterJour writes "07".
  if (liste.contains(QLatin1Char(' ') + QString::number(jour) + QLatin1Char(' '))) return true;
  return jour <= 9 && liste.contains(QLatin1Char(' ') + laDeuxChiffres(jour) + QLatin1Char(' '));
}

QString FormerListe(const QList<int> &jours) {
  QString t;
  QList<int> vus;
  // Days 3, 12, 3 give " 3 12 ": neighbours share one blank, and the last one is closed after the
  // loop. No day at all gives a single blank.
  for (int j : jours) {
    if (vus.contains(j)) continue;
    vus << j;
    t += QLatin1Char(' ') + QString::number(j);
  }
  return t + QLatin1Char(' ');
}

QString RetirerJour(const QString &liste, int jour) {
  QString t = liste;
  const QString formes[] = {QLatin1Char(' ') + QString::number(jour) + QLatin1Char(' '),
                            QLatin1Char(' ') + laDeuxChiffres(jour) + QLatin1Char(' ')};
  // Repeated until none is left: " 7 7 " holds two overlapping occurrences.
  for (bool change = true; change;) {
    change = false;
    for (const QString &f : formes)
      if (t.contains(f)) {
        // One blank is put back because the neighbours need it as their border: " 6 7 8 " without
        // 7 becomes " 6 8 ". Each replacement shortens the text, so the loop ends.
        t.replace(f, QStringLiteral(" "));
        change = true;
      }
  }
  return t;
}

QString AjouterJour(const QString &liste, int jour) {
  // The day brings both its blanks, so " 3 " becomes " 3  07 "; the doubled blank does not disturb
  // JourListe. RetirerJour goes first when the day may already be listed.
  return liste + QLatin1Char(' ') + laDeuxChiffres(jour) + QLatin1Char(' ');
}

QString FichierCacheCal(const QString &utilisateur, const QDate &jour) {
  // Two bases (a local file and a shared server, two folders) never share their marks; nor do
  // two states of what the user may see (his service, rights 12 and 15 to 17): marks read
  // before an administrator changed them are not shown after.
  const QStringList droits = principale().Droits.split(QLatin1Char(';'));
  QString vue = Parametres::IdentiteBase() + QLatin1Char('\n') +
                Parametres::Valeur(QStringLiteral("MonService"));
  // value(n) gives an empty text when the list of rights is shorter than n, so a short list still
  // yields a stable name.
  for (const int n : {12, 15, 16, 17}) vue += QLatin1Char(';') + droits.value(n).trimmed();
  const QByteArray base =
      QCryptographicHash::hash(vue.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  // Only the month and year of `jour` enter the name: one file serves the whole month.
  // SupprimerCachesCal depends on the month and year standing last, just before ".txt".
  const QString nom = QStringLiteral("CacheCal") +
                      TraitementChaines::NormaliserChaine(utilisateur) + QLatin1Char('.') +
                      QString::fromLatin1(base) + QLatin1Char('.') + QString::number(jour.month()) +
                      QLatin1Char('-') + QString::number(jour.year()) + QStringLiteral(".txt");
  return Plateforme::CheminDansDossier(Plateforme::DossierTemp(), nom);
}

void SupprimerCachesCal(const QString &utilisateur) {
  // Every month's file shares the name up to its month: the one of any month shows it.
  const QFileInfo exemple(FichierCacheCal(utilisateur, QDate(2000, 1, 1)));
  // Cuts "1-2000.txt" and leaves the user and the hash, so only the months of the current base and
  // current rights are removed.
  const QString debut = exemple.fileName().chopped(QStringLiteral("1-2000.txt").size());
  QDir dossier(exemple.absolutePath());
  for (const QString &f : dossier.entryList({debut + QStringLiteral("*.txt")}, QDir::Files))
    dossier.remove(f);
}

bool LireCache(const QString &chemin, JoursMarques *jours) {
  if (!QFile::exists(chemin)) return false;
  const QStringList parties = Systeme::LireFichier(chemin).split(QStringLiteral("\r\n"));
  jours->prevus = parties.value(0);
  jours->realises = parties.value(1);
  return true;
}

void EcrireCache(const QString &chemin, const JoursMarques &jours) {
  Systeme::EcrireFichier(chemin, jours.prevus + QStringLiteral("\r\n") + jours.realises, 0);
}

bool RecurrentLeJour(const Principale::Recurrent &r, const QString &utilisateur,
                     const QDate &jour) {
  if (r.Utilisateur != utilisateur || r.JourSemaine != laJourSemaine(jour)) return false;
  const QDate debut = r.DateCreationEvt.date();
  // A record without an end runs to the common open end. Both limits are inclusive, and a record
  // without a creation date has no lower limit.
  const QDate fin = r.Fin.isValid() ? r.Fin : Principale::FinRecurrenceOuverte();
  return (!debut.isValid() || debut <= jour) && jour <= fin;
}

JoursMarques ChargerJoursMarques(const QString &utilisateur, const QDate &jour, bool modeRapide,
                                 const QList<Principale::Recurrent> &recurrents, bool *depuisCache,
                                 bool *ok) {
  JoursMarques j;
  if (depuisCache) *depuisCache = false;
  if (ok) *ok = true;
  const QString chemin = FichierCacheCal(utilisateur, jour);
  // A hit skips both the base and the recurring records, so later changes stay unseen until the
  // file is rewritten or removed.
  if (LireCache(chemin, &j)) {
    if (depuisCache) *depuisCache = true;
    return j;
  }
  // The month is read from its first midnight up to, but not including, that of the next month.
  // Events entered at or after their own date are left out, as in LireEtatJour and
  // LireActionsJour; the three must agree or marks and cards would differ.
  const QDate premier(jour.year(), jour.month(), 1);
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT %1, Detail FROM Evenements")
          .arg(Sql::jour(QStringLiteral("DateEvenement"))),
      Filtre(QStringLiteral("Utilisateur IN (?, ?) AND DateEvenement >= ? AND DateEvenement < ? "
                            "AND DateEvenement > DateCreationEvt"),
             {utilisateur, Evenement::UtilisateurTous(), laMinuit(premier),
              laMinuit(premier.addMonths(1))})
          .et(DonneesCalendrier::Visibles(QStringLiteral("Evenements.NumSoc"))),
      QStringLiteral("ORDER BY DateEvenement"));
  // Duplicates are harmless here, several events often falling on one day: FormerListe drops them.
  // In rapid mode the done days are not collected.
  QList<int> prevus, realises;
  while (q.next()) {
    const int d = q.value(0).toInt();
    if (!Evenement::EstRealise(q.value(1).toString()))
      prevus << d;
    else if (!modeRapide)
      realises << d;
  }
  const bool lu = q.isActive();
  for (int d = 1; d <= premier.daysInMonth(); ++d)
    for (const Principale::Recurrent &r : recurrents)
      if (RecurrentLeJour(r, utilisateur, QDate(jour.year(), jour.month(), d))) prevus << d;
  j.prevus = FormerListe(prevus);
  j.realises = FormerListe(realises);
  // A failed read is not kept: the next load asks the base again.
  if (lu)
    EcrireCache(chemin, j);
  else if (ok)
    *ok = false;
  return j;
}

bool LireEtatJour(const QString &utilisateur, const QDate &jour,
                  const QList<Principale::Recurrent> &recurrents, EtatJour *etat) {
  *etat = {};
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT Detail FROM Evenements"),
      Filtre(QStringLiteral("Utilisateur IN (?, ?) AND DateEvenement >= ? AND DateEvenement < ? "
                            "AND DateEvenement > DateCreationEvt"),
             {utilisateur, Evenement::UtilisateurTous(), laMinuit(jour), laMinuit(jour.addDays(1))})
          .et(DonneesCalendrier::Visibles(QStringLiteral("Evenements.NumSoc"))));
  // Returns before the recurring records are looked at, so a failed read leaves the state blank
  // rather than half filled.
  if (!q.isActive()) return false;
  while (q.next()) {
    if (Evenement::EstRealise(q.value(0).toString()))
      etat->realise = true;
    else
      etat->prevu = true;
  }
  for (const Principale::Recurrent &r : recurrents)
    if (RecurrentLeJour(r, utilisateur, jour)) etat->prevu = true;
  return true;
}

JoursMarques AppliquerEtatJour(const JoursMarques &jours, int jour, const EtatJour &etat,
                               bool modeRapide) {
  // The day is taken out of both lists first, so an event that went from planned to done loses its
  // old mark. With " 3 7 " planned and day 7 now only done, planned becomes " 3 " and 07 joins the
  // done list.
  JoursMarques j{RetirerJour(jours.prevus, jour), RetirerJour(jours.realises, jour)};
  if (etat.prevu) j.prevus = AjouterJour(j.prevus, jour);
  if (etat.realise && !modeRapide) j.realises = AjouterJour(j.realises, jour);
  return j;
}

// --- grid ----------------------------------------------------------------------------------

QColor FondSelection() {
  return QColor(255, 192, 160);
}
QColor Noir() {
  return QColor(0, 0, 0);
}

Grille DessinerCalendrier(const QDate &jour, const JoursMarques &jours) {
  Grille g;
  g.cellules = GrilleMois::Vides();
  // An invalid day gives empty cells and an invalid `premier`, which JourCellule then refuses.
  if (!jour.isValid()) return g;
  g.legende = GrilleMois::Legende(jour);
  g.premier = QDate(jour.year(), jour.month(), 1);
  g.decalage = GrilleMois::Decalage(g.premier);
  for (int d = 1; d <= g.premier.daysInMonth(); ++d) {
    // Day d sits at decalage + d, and JourCellule inverts this: with an offset of 2, day 1 is in
    // cell 3, and 3 - 2 - 1 = 0 days after the first. Change both together.
    GrilleMois::Cellule &c = g.cellules[size_t(g.decalage + d)];
    const QDate date(jour.year(), jour.month(), d);
    c.libelle = QString::number(d);
    const bool prevu = JourListe(jours.prevus, d);
    c.couleur = prevu ? Noir() : GrilleMois::GrisJour();
    // A day with only done actions is bold but keeps the grey; a planned one is bold and black.
    c.gras = prevu || JourListe(jours.realises, d);
    if (d == jour.day()) {
      c.fond = FondSelection();
      g.jourMarque = prevu;
    } else {
      c.fond = GrilleMois::Blanc();
    }
    // Comes after the other colours so that Sunday stays red even with planned actions, where only
    // the bold shows them.
    if (date.dayOfWeek() == 7) c.couleur = GrilleMois::RougeDimanche();
  }
  return g;
}

QDate JourCellule(const Grille &g, int index) {
  if (index < 0 || index >= GrilleMois::NbCellules || !g.premier.isValid()) return {};
  if (g.cellules[size_t(index)].libelle.isEmpty()) return {};
  return g.premier.addDays(index - g.decalage - 1);
}

void SelectionnerCellule(Grille &g, int index) {
  // Every background is reset first, so an index outside the grid simply leaves no cell selected.
  for (GrilleMois::Cellule &c : g.cellules) c.fond = GrilleMois::Blanc();
  if (index >= 0 && index < GrilleMois::NbCellules)
    g.cellules[size_t(index)].fond = FondSelection();
}

// --- cards ---------------------------------------------------------------------------------

QColor CouleurUrgent() {
  return QColor(250, 50, 50);
}
QColor CouleurRealise() {
  return QColor(150, 150, 180);
}
QColor CouleurGenre(Genre g) {
  switch (g) {
    case Genre::Urgent:
      return CouleurUrgent();
    case Genre::Realise:
      return CouleurRealise();
    default:
      return Noir();
  }
}

Genre GenreTexte(const QString &detail) {
  // Done wins over urgent, whatever the words in the text.
  if (Evenement::EstRealise(detail)) return Genre::Realise;
  const QString m = detail.toUpper();
  // The text must be under 300 characters and free of the word "pas" between blanks: "Ce n'est pas
  // urgent" stays normal.
  if ((m.contains(QStringLiteral("URGENT")) || m.contains(QStringLiteral("IMPORTANT"))) &&
      detail.size() < 300 && !m.contains(QStringLiteral(" PAS ")))
    return Genre::Urgent;
  return Genre::Normal;
}

QString TexteCarte(const QString &detail) {
  static const QRegularExpression finLigne(QStringLiteral("\r\n|\n|\r"));
  QString t;
  for (const QString &ligne : detail.split(finLigne)) {
    // Drops lines of at most one character and those holding one of the three words, such as the
    // "Planification modifiée par" note that a re-plan puts at the head.
    if (ligne.size() <= 1 || ligne.contains(QStringLiteral("(OTL")) ||
        ligne.contains(QStringLiteral("Processus")) ||
        ligne.contains(QStringLiteral("Planification")))
      continue;
    t += ligne + QStringLiteral("\r\n");
  }
  // Colons go first because they create the double blanks. The next replacement is a single pass:
  // "Objet: x" ends with one blank, while "Objet : x" has three and keeps two.
  t.replace(QLatin1Char(':'), QLatin1Char(' '));
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  return t;
}

QString TitreCarte(const QString &raisonSociale, const QString &detail) {
  QString t = raisonSociale + QStringLiteral(" - ") + ModEvenements::DeterminerTypeAction(detail);
  if (detail.left(9) == QLatin1String("Processus")) t += QStringLiteral(" (Processus)");
  return t;
}

QString TitreRecurrent() {
  return QStringLiteral("Evenement récurrent ");
}

// Events of the user and of UtilisateurTous() are read in date order, and each group keeps that
// order. The left join keeps events without a company, whose title then begins with " - ".
ActionsJour LireActionsJour(const QString &utilisateur, const QDate &jour, bool *ok) {
  ActionsJour a;
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT e.Num, e.NumSoc, e.Detail, s.Num, s.RaisonSociale FROM Evenements e "
                     "LEFT JOIN Societes s ON s.Num = e.NumSoc AND e.NumSoc > 0"),
      Filtre(QStringLiteral("e.Utilisateur IN (?, ?) AND e.DateEvenement >= ? AND "
                            "e.DateEvenement < ? AND e.DateEvenement > e.DateCreationEvt"),
             {utilisateur, Evenement::UtilisateurTous(), laMinuit(jour), laMinuit(jour.addDays(1))})
          .et(DonneesCalendrier::Visibles()),
      QStringLiteral("ORDER BY e.DateEvenement, e.Utilisateur, e.Num"));
  if (ok) *ok = q.isActive();
  while (q.next()) {
    CarteAction c;
    c.NumEvt = q.value(0).toString();
    c.NumSoc = q.value(1).isNull() ? QString() : q.value(1).toString();
    const QString detail = q.value(2).toString();
    const QString societe = q.value(3).isNull() ? QString() : q.value(4).toString();
    c.Titre = TitreCarte(societe, detail);
    c.Texte = TexteCarte(detail);
    c.genre = GenreTexte(detail);
    (c.genre == Genre::Urgent    ? a.urgentes
     : c.genre == Genre::Realise ? a.realisees
                                 : a.normales)
        .append(c);
  }
  return a;
}

int HautCompteur(int total) {
  return HautCarte(std::clamp(total, 1, NbCartesEvenements)) - 60;
}

QString TexteCompteur(int total, int realisees) {
  if (total <= 0) return QString();
  // The second number is the total: 5 actions of which 2 done read "3 / 5 action(s) restante(s)".
  return QStringLiteral("%1 / %2 action(s) restante(s)").arg(total - realisees).arg(total);
}

QString PasDAction() {
  return QStringLiteral("Pas d'action programmée ce jour");
}

bool Cartes::poserSuivant(int i) {
  // The three cursors make one queue: urgent, then normal, then done. When it is exhausted the
  // slot is left as it was and false comes back.
  const CarteAction *c = nullptr;
  if (m_posU < m_actions.urgentes.size())
    c = &m_actions.urgentes[m_posU++];
  else if (m_posN < m_actions.normales.size())
    c = &m_actions.normales[m_posN++];
  else if (m_posR < m_actions.realisees.size())
    c = &m_actions.realisees[m_posR++];
  if (!c) return false;
  m_slots[size_t(i)] = {*c, true};
  return true;
}

int Cartes::Remplir(const ActionsJour &actions, const QList<Principale::Recurrent> &recurrents,
                    const QString &utilisateur, const QDate &jour) {
  m_slots = {};
  m_actions = actions;
  m_posU = m_posN = m_posR = 0;
  const int total = m_actions.total();
  // With more events than event slots, the last index is the last of those slots. Otherwise it
  // equals the total: 3 events fill slots 0 to 2, slot 3 stays empty, and the recurring cards
  // start at 4.
  m_derniere = total > NbCartesEvenements ? NbCartesEvenements - 1 : total;
  int libre = 0;
  if (total > 0) {
    for (int i = 0; i <= m_derniere; ++i) poserSuivant(i);
    libre = m_derniere + 1;
  }
  m_aFaire = !m_actions.urgentes.isEmpty() || !m_actions.normales.isEmpty();
  for (const Principale::Recurrent &r : recurrents) {
    if (!RecurrentLeJour(r, utilisateur, jour)) continue;
    // Set before the checks for duplicates and room, so a recurring action counts as to do even
    // when it gets no card.
    m_aFaire = true;
    const QString numEvt = QString::number(r.Num);
    const QString numSoc = QString::number(r.NumSoc);
    bool montre = false;
    for (int i = 0; i < libre && !montre; ++i) {
      const CarteAction &c = m_slots[size_t(i)].carte;
      // An event without company has an empty number, while a recurring record writes -1; they are
      // aligned so that the same record is not shown twice.
      const QString soc = c.NumSoc.isEmpty() ? QStringLiteral("-1") : c.NumSoc;
      montre = c.NumEvt == numEvt && soc == numSoc;
    }
    if (montre || libre >= NbCartes) continue;
    CarteAction c;
    c.NumSoc = numSoc;
    c.NumEvt = numEvt;
    c.Titre = TitreRecurrent();
    c.Texte = r.Detail;
    c.genre = Genre::Recurrent;
    m_slots[size_t(libre++)] = {c, true};
  }
  m_premierLibre = libre;
  return libre;
}

void Cartes::Monter() {
  // When the events fit in their slots there is nothing to scroll.
  if (m_actions.total() <= NbCartesEvenements) return;
  int visibles = 0;
  for (int i = 0; i < NbCartesEvenements; ++i) visibles += m_slots[size_t(i)].visible ? 1 : 0;
  const int nU = int(m_actions.urgentes.size()), nN = int(m_actions.normales.size()),
            nR = int(m_actions.realisees.size());
  for (int i = 0; i <= m_derniere; ++i) {
    // With all event slots visible, each takes the card of the next one and only the last draws a
    // new record. With fewer visible, each slot draws from the lists instead.
    if (visibles == NbCartesEvenements && i < m_derniere) {
      m_slots[size_t(i)] = {m_slots[size_t(i + 1)].carte, true};
      continue;
    }
    // The next record, then the wrap of the list it came from.
    if (m_posU < nU) {
      poserSuivant(i);
      if (m_posU >= nU && nN == 0 && nR == 0) m_posU = 0;
    } else if (m_posN < nN) {
      poserSuivant(i);
      // The cursors restart only once the last non-empty list is used up. With 2 urgent, 4 normal
      // and no done, the fourth normal resets both cursors, and the next scroll brings back the
      // first urgent.
      if (m_posN >= nN && nR == 0) m_posU = m_posN = 0;
    } else if (m_posR < nR) {
      poserSuivant(i);
      if (m_posR >= nR) m_posU = m_posN = m_posR = 0;
    }
  }
}

// --- undated tasks -------------------------------------------------------------------------

QList<Tache> LireTaches(const QString &utilisateur, const QDateTime &maintenant, bool *ok) {
  // Undated tasks are those dated at or after DateTacheNonDatee(). Only the user's own, created in
  // the last 90 days, are kept.
  QList<Tache> taches;
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT e.Num, e.Detail, s.Num, s.RaisonSociale, s.NomContact FROM "
                     "Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc AND e.NumSoc > 0"),
      Filtre(QStringLiteral("e.Utilisateur = ? AND e.DateEvenement >= ? AND e.DateCreationEvt > ?"),
             {utilisateur, laMinuit(Evenement::DateTacheNonDatee()), maintenant.addDays(-90)})
          .et(DonneesCalendrier::Visibles()),
      QStringLiteral("ORDER BY e.Num"));
  if (ok) *ok = q.isActive();
  while (q.next()) {
    const QString detail = q.value(1).toString();
    if (detail.contains(Evenement::TexteRealise(), Qt::CaseInsensitive)) continue;
    QString nom;
    if (!q.value(2).isNull()) {
      nom = q.value(3).toString();
      // For a private person the company name says nothing useful, so the contact's name replaces
      // it before the cut to 10 characters.
      if (nom.left(11) == QLatin1String("PARTICULIER")) nom = q.value(4).toString();
    }
    taches.append({q.value(0).toLongLong(), nom.left(10) + QStringLiteral(" - ") +
                                                ModEvenements::DeterminerTypeAction(detail)});
  }
  return taches;
}

CadreTaches PlacerCadreTaches(int nbTaches, int hauteurFenetre) {
  CadreTaches c;
  c.visible = nbTaches > 0;
  // Counted in 64 bits and held inside the window: a long list scrolls in its frame.
  const qint64 naturelle = 180LL * nbTaches + 800;
  // The floor of 980 is the height of a frame with one task, 180 + 800. Five tasks need 1700, if
  // the room below the first card's top allows it.
  const int place = std::max(hauteurFenetre - HautCarte(0) - 100, 980);
  c.hauteur = int(std::min<qint64>(naturelle, place));
  // The frame hangs from the bottom, 100 above the window's edge, and so grows upward with the
  // tasks.
  c.haut = hauteurFenetre - c.hauteur - 100;
  return c;
}

CadreTaches DecalerCadreTaches(CadreTaches c, int premierLibre, int hauteurFenetre) {
  if (premierLibre <= 1) return c;
  const int haut = HautCarte(std::min(premierLibre, NbCartes - 1));
  // The frame gives way once its top is less than 1000 below the first free slot's top: it then
  // starts at that slot and shrinks to fit, but not under 980.
  if (c.haut - 1000 < haut) {
    c.haut = haut;
    c.hauteur = std::max(std::min(c.hauteur, hauteurFenetre - haut - 100), 980);
  }
  return c;
}

QString SocieteDeTache(const QString &texte) {
  const qsizetype p = texte.indexOf(QStringLiteral(" - "));
  // Keeps the dash, "ACME -", whereas SocieteDeTitre stops at the blank, "ACME ".
  return p < 0 ? QString() : texte.left(p + 2);
}

QString SocieteDeTitre(const QString &titre) {
  const qsizetype p = titre.indexOf(QStringLiteral(" - "));
  // A name of fewer than three characters, or none at all, gives an empty result.
  return p > 2 ? titre.left(p + 1) : QString();
}

// --- exports -------------------------------------------------------------------------------

Systeme::AvisValeur<QString> ExporterTaches(const QString &utilisateur,
                                            const QDateTime &maintenant) {
  // Same date limits as LireTaches, but this join needs a company: tasks without one are in the
  // list and not in the export. The order is company, then creation date.
  const Filtre requete = Sql::avecCondition(
      QStringLiteral("SELECT s.RaisonSociale, e.DateCreationEvt, e.Detail, e.Utilisateur FROM "
                     "Evenements e, Societes s"),
      Filtre(QStringLiteral("s.Num = e.NumSoc AND e.Utilisateur = ? AND e.DateEvenement >= ? AND "
                            "e.DateCreationEvt > ? AND e.Detail NOT LIKE ?"),
             {utilisateur, laMinuit(Evenement::DateTacheNonDatee()), maintenant.addDays(-90),
              QLatin1Char('%') + Evenement::TexteRealise() + QLatin1Char('%')})
          .et(DonneesCalendrier::Visibles()),
      QStringLiteral("ORDER BY 1, 2"));
  return Fonctionnel::ExporterCSV(requete.sql(), requete.valeurs(),
                                  QStringLiteral("Tâches à réaliser"));
}

Systeme::AvisValeur<QString> ExporterJour(const QString &utilisateur, const QDate &jour) {
  // Done actions are exported too. The dates come before the users here, unlike in
  // LireActionsJour, and the values must keep that order. Events without a company are left out by
  // the join.
  const Filtre requete = Sql::avecCondition(
      QStringLiteral("SELECT s.RaisonSociale, e.DateEvenement, e.DateCreationEvt, e.Detail, "
                     "e.Utilisateur FROM Evenements e, Societes s"),
      Filtre(QStringLiteral("s.Num = e.NumSoc AND e.DateEvenement >= ? AND e.DateEvenement < ? "
                            "AND e.Utilisateur IN (?, ?) AND e.DateEvenement > e.DateCreationEvt"),
             {laMinuit(jour), laMinuit(jour.addDays(1)), utilisateur, Evenement::UtilisateurTous()})
          .et(DonneesCalendrier::Visibles()),
      QStringLiteral("ORDER BY e.DateEvenement, e.Utilisateur"));
  return Fonctionnel::ExporterCSV(
      requete.sql(), requete.valeurs(),
      QStringLiteral("Actions du ") + jour.toString(QStringLiteral("dd-MM-yyyy")));
}

}  // namespace ListeActions
