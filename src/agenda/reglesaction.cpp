// The event card's rules: opening, display of a stored event, date box, live analysis, pickers.
#include "agenda/reglesaction.h"

#include <QSqlQuery>
#include <cmath>

#include "agenda/calendrierregles.h"
#include "agenda/grillemois.h"
#include "common/chaines.h"
#include "common/dates.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/controlejour.h"
#include "events/evenement.h"
#include "events/modevenements.h"
#include "events/recurrents.h"

namespace ReglesAction {

namespace {

QString crlf() {
  return Evenement::FinDeLigne();
}

// The default stands in for empty text, for text that is not a whole number and for a number too
// large for qint64. Callers pass -1 where it must read as "no company" and 0 where it must read as
// "not stored".
qint64 nombreReglesAction(const QString &texte, qint64 defaut) {
  bool ok = false;
  const qint64 n = texte.trimmed().toLongLong(&ok);
  return ok ? n : defaut;
}

// Halves to the even number, as the duration texts round.
qint64 arrondi(double v) {
  // nearbyint follows the current rounding mode, which by default sends halves to the even
  // neighbour: 330 minutes are 5.5 hours and show as "6 h", and 390 minutes are 6.5 hours and show
  // as "6 h" too.
  return qint64(std::nearbyint(v));
}

QString heureCourante() {
  return Horloge::maintenant().time().toString(QStringLiteral("HH:mm"));
}

// Selects nature `n` and flashes its option, always or only when it was not selected.
void choisirNature(FicheAction &f, Effets &e, int n, bool toujoursFlasher) {
  // Read before the write below, otherwise the nature would always seem already selected and an
  // option that really changed would not flash.
  const bool deja = f.NatureEvenement == n;
  f.NatureEvenement = n;
  if (toujoursFlasher || !deja) e.flasher(ControleNature(n));
}

void tracerReglesAction(const QString &etape, const QString &valeur = {}) {
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(QStringLiteral("FormAction - Afficheritem"), etape, valeur);
}

// The company name of `numSoc`; a null text when no row the user may see answers.
QString raisonSociale(qint64 numSoc) {
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT RaisonSociale FROM Societes"),
                         Filtre(QStringLiteral("Num = ?"), {numSoc}).et(Visibilite::Societes()));
  const QVariant v = Sql::valeur(f.sql(), f.valeurs());
  return v.isValid() ? v.toString() : QString();
}

}  // namespace

QString ControleNature(int n) {
  return QStringLiteral("NatureEvenement") + QString::number(n);
}

QString InfoAnalyseActive() {
  return QStringLiteral("Analyse sémantique activée");
}

QString InfoAnalyseDesactivee() {
  return QStringLiteral("Analyse sémantique désactivée");
}

// --- opening and display ---------------------------------------------------------------------

FicheAction Ouverture(Effets &e) {
  FicheAction f;
  const QDate aujourdhui = Horloge::aujourdhui();
  principale().JourReference = aujourdhui;
  e.calendrier = aujourdhui;
  f.Frame1Visible = true;
  f.ValiderVisible = Fonctionnel::Droit(2);
  f.AnalyseActive = true;
  f.Infos = InfoAnalyseActive();
  // Switching off returns before TexteChange, so nothing is analysed here and Modifie stays false.
  // A call with true would do both.
  if (principale().vEvtAnalSem == 1) BasculerAnalyse(f, e, false);
  LireSocCourantes(f);
  // Raised last. The first TexteChange after this consumes the flag, so a text change added
  // earlier in the opening would not be the one skipped.
  f.OuvertureEnCours = true;
  return f;
}

void LireSocCourantes(FicheAction &f) {
  if (f.SocCourantesLu) return;
  // Set before the read and whatever it gives, so that an absent or empty file is not read again
  // at each analysis that looks for a company.
  f.SocCourantesLu = true;
  f.SocCourantesTexte =
      Systeme::LireFichier(principale().Chemin + QStringLiteral("/PJ/SocCourantes.txt"));
  // Splitting an empty text would give a list of one empty line, not an empty list, hence the
  // test.
  f.SocCourantes =
      f.SocCourantesTexte.isEmpty() ? QStringList() : f.SocCourantesTexte.split(crlf());
}

Affichage AfficherItem(FicheAction &f, Effets &e, qint64 num, qint64 numFicheSociete,
                       const QString &raisonSocialeFiche) {
  tracerReglesAction(QStringLiteral("start"));
  // Emptying the text is the change an opening skips, whatever the text held.
  f.TexteAction.clear();
  // Called directly because EcrireTexte does nothing when the text is already empty, and the skip
  // flag would then swallow the stored text written further down. When the card is shown again the
  // flag is already down, and this call analyses the empty text.
  TexteChange(f, e);

  tracerReglesAction(QStringLiteral("ouverture base"));
  tracerReglesAction(QStringLiteral("num event"), QString::number(num));
  bool ok = false;
  // The agenda's rule: an event of a company the user may not see reads as absent.
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT Num, NumSoc, DateEvenement, DateCreationEvt, Detail, Utilisateur "
                     "FROM Evenements"),
      Filtre(QStringLiteral("Num = ?"), {num})
          .et(DonneesCalendrier::Visibles(QStringLiteral("Evenements.NumSoc"))));
  const QList<QVariantMap> lignes = Sql::lignes(lu.sql(), lu.valeurs(), &ok);
  // An empty result has two meanings, and only this flag tells a failed query from an event that
  // did not answer.
  if (!ok) {
    Systeme::LogError(QStringLiteral("FormAction.AfficherItem"), 0,
                      QStringLiteral("Lecture de l'évènement %1 impossible").arg(num));
    return Affichage::Panne;
  }
  if (lignes.isEmpty()) {
    // Which of the two the card says: its row's presence alone, nothing of it shown.
    const Visibilite::Exemption regle(Visibilite::LectureExempte::Regle);
    return Sql::existe(QStringLiteral("SELECT Num FROM Evenements WHERE Num = ?"), {num})
               ? Affichage::Cache
               : Affichage::Absent;
  }
  const QVariantMap &r = lignes.first();
  tracerReglesAction(QStringLiteral("chargement des données"));

  f.Num = r.value(QStringLiteral("Num")).toString();
  const qint64 numSoc = r.value(QStringLiteral("NumSoc")).isNull()
                            ? -1
                            : r.value(QStringLiteral("NumSoc")).toLongLong();
  // Must be set before the text is written: the analysis started by EcrireTexte looks for a
  // company only while this number is -1. A stored company is thus kept, while an event without
  // one may receive the company its text names.
  f.NumSoc = QString::number(numSoc);
  f.UtilisateurInitial = r.value(QStringLiteral("Utilisateur")).toString();

  // An event without company (or whose company is gone) shows none, not the previous one's.
  if (numFicheSociete != 0 && numFicheSociete == numSoc)
    f.Societe = raisonSocialeFiche;
  else
    f.Societe = numSoc > 0 ? raisonSociale(numSoc) : QString();

  QString texte = r.value(QStringLiteral("Detail")).toString().trimmed();
  texte.replace(QLatin1Char('"'), QLatin1Char(' '));
  QString sansMarque;
  Evenement::SeparerMarqueOutlook(texte, &sansMarque, &f.MarqueOutlook);
  // The text goes in before the other stored values because its analysis can rewrite the day, the
  // hour, the nature and the user. The day, hour and user written below then replace what was
  // deduced from the words.
  EcrireTexte(f, e, sansMarque.trimmed());

  const QDateTime creation = Sql::lireDateHeure(r.value(QStringLiteral("DateCreationEvt")));
  const QDateTime date = Sql::lireDateHeure(r.value(QStringLiteral("DateEvenement")));
  // Needed before EcrireJourJ: JourJChange applies its nature rule only when the entry moment is
  // known, and measures the day against it.
  f.CreeLe = creation.isValid() ? Evenement::TexteDateHeure(creation) : QString();
  if (date.isValid()) {
    EcrireJourJ(f, e, Evenement::TexteDate(date.date()));
    // A date without time part leaves the hour as it was.
    if (date.time() != QTime(0, 0)) EcrireHeure(f, date.time().toString(QStringLiteral("HH:mm")));
  }
  // Written again here because the analysis fills an empty user with the current one and puts the
  // planning user on long events.
  f.Utilisateur = f.UtilisateurInitial;

  f.DateInitiale = date;
  f.SocieteInitiale = f.Societe;
  f.LigneLue = r;
  // Taken once the text, day, hour and user hold their displayed values, so that what the analysis
  // or the clean-up of the text altered during display is not later taken for an edit by the user.
  f.ColonnesLues = ColonnesEvenement(f);
  // Lowered after the last field is written, since EcrireHeure raises it even when the hour comes
  // from the stored row.
  f.Modifie = false;
  // The stored day and hour are the card's own until the user types.
  f.JourHorsTexte = f.JourJ;
  f.HeureHorsTexte = f.Heure;
  f.HorsTexteLus = true;
  f.HeureDuTexte = false;
  f.RealiseVisible = !Evenement::EstRealise(f.TexteAction);
  f.LectureSeule = !ModEvenements::ExigerDroitEvenements();
  if (f.LectureSeule) f.RealiseVisible = false;
  // The confirmation mail follows the stored day, not the day the analysis saw before it.
  if (date.isValid()) f.Image2Visible = date.date() > Horloge::aujourdhui();
  principale().NumEvt = f.Num;
  f.BoutonImprimerVisible = true;
  // The delete image asks right 3: not offered without it, rather than refused once clicked.
  f.SupprimerVisible = Fonctionnel::Droit(3);
  tracerReglesAction(QStringLiteral("chargement des donnnées"), QStringLiteral("End"));
  tracerReglesAction(QStringLiteral("End"));
  return Affichage::Montre;
}

// --- fields written --------------------------------------------------------------------------

void EcrireTexte(FicheAction &f, Effets &e, const QString &texte) {
  // An unchanged text starts no analysis. A caller that needs one anyway, such as ChoisirType,
  // calls TexteChange itself.
  if (texte == f.TexteAction) return;
  f.TexteAction = texte;
  TexteChange(f, e);
}

void EcrireJourJ(FicheAction &f, Effets &e, const QString &jour) {
  if (jour == f.JourJ) return;
  f.JourJ = jour;
  JourJChange(f, e);
}

void EcrireHeure(FicheAction &f, const QString &heure) {
  if (heure == f.Heure) return;
  f.Heure = heure;
  f.Modifie = true;
}

void ChoisirJourJ(FicheAction &f, Effets &e, const QString &jour) {
  // The day and hour kept apart from the text share one flag. Choosing the day first must
  // therefore save the hour as well, or a text that later stops naming an hour would bring back an
  // empty one. ChoisirHeure does the same for the day.
  if (!f.HorsTexteLus) f.HeureHorsTexte = f.Heure;
  f.HorsTexteLus = true;
  // Recorded even when the box already shows this day: EcrireJourJ then returns at once, but a day
  // that came from the text becomes the user's own and survives the removal of the words that
  // named it.
  f.JourHorsTexte = jour;
  EcrireJourJ(f, e, jour);
}

void ChoisirHeure(FicheAction &f, const QString &heure) {
  if (!f.HorsTexteLus) f.JourHorsTexte = f.JourJ;
  f.HorsTexteLus = true;
  f.HeureHorsTexte = heure;
  // From here the hour belongs to the user, so an analysis that finds no hour in the text leaves
  // it alone.
  f.HeureDuTexte = false;
  EcrireHeure(f, heure);
}

void ToucheJourJ(FicheAction &f) {
  f.Modifie = true;
  f.ValiderVisible = Fonctionnel::Droit(2) && !f.LectureSeule;
}

void JourJChange(FicheAction &f, Effets &e) {
  // TexteChange sets JourNote before it writes the day, so its own note passes this test, while a
  // day picked elsewhere clears it.
  if (f.JourJ != f.JourNote) f.NoteJour.clear();  // another day chosen since
  const QDate jour = ModEvenements::LireDate(f.JourJ);
  // The date that stands for an undated task is hidden from the user. An empty box stays visible
  // so that a day can be typed.
  f.JourJVisible = f.JourJ.isEmpty() || jour != Evenement::DateTacheNonDatee();
  // A day 1,000 days ahead or more leaves the calendar where it was, while past days are followed
  // without limit.
  if (jour.isValid() && jour < Horloge::aujourdhui().addDays(1000)) e.calendrier = jour;

  // A stored event: its nature follows the date against the moment it was entered. A date
  // that cannot be read meets each test.
  if (f.CreeLe.isEmpty()) return;
  const QDateTime creation = Systeme::LireTexteDate(f.CreeLe);
  const bool lisible = jour.isValid() && creation.isValid();
  // The tests run in sequence and may undo each other. With an unreadable date an
  // ActionIndividuelle becomes Information here and ActionIndividuelle again just below, so both
  // natures end as ActionIndividuelle. A readable day before the entry changes neither, and other
  // natures are never touched.
  if ((!lisible || jour == creation.date()) && f.NatureEvenement == ActionIndividuelle)
    f.NatureEvenement = Information;
  if ((!lisible || jour > creation.date()) && f.NatureEvenement == Information)
    f.NatureEvenement = ActionIndividuelle;
  if (f.NatureEvenement == Information) {
    bool plusTard = !lisible;
    if (lisible && jour == creation.date()) {
      // For an event entered at 10:00:00, an hour of 10:14 is 840 seconds later and stays
      // Information, while 10:15 is 900 seconds later and becomes ActionIndividuelle. An
      // unreadable hour leaves Information.
      const QTime heure = ModEvenements::LireHeure(f.Heure);
      // More than a hundredth of a day (14.4 minutes) after the entry.
      if (heure.isValid()) plusTard = creation.time().secsTo(heure) > 864;
    }
    if (plusTard) f.NatureEvenement = ActionIndividuelle;
  }
}

// --- live analysis ---------------------------------------------------------------------------

QString TexteDuree(int minutes) {
  // Each later test overwrites the earlier ones, so their order matters, and the bounds themselves
  // are excluded. 150 gives "150 mn", 180 "3 h", 240 "1/2 j", 300 "5 h", 480 "1 j", 1440 "24 h"
  // and 2880 "2 j".
  const qint64 m = minutes;
  QString t = QString::number(m) + QStringLiteral(" mn");
  if (m > 150) t = QString::number(arrondi(m / 60.0)) + QStringLiteral(" h");
  if (m > 200 && m < 300) t = QStringLiteral("1/2 j");
  if (m > 400 && m < 700) t = QStringLiteral("1 j");
  if (m > 1500) t = QString::number(arrondi(m / 1440.0)) + QStringLiteral(" j");
  return t;
}

void RegleNature(FicheAction &f, Effets &e) {
  const QDate aujourdhui = Horloge::aujourdhui();
  const QDate jour = ModEvenements::LireDate(f.JourJ);
  const QTime heure = ModEvenements::LireHeure(f.Heure);
  const bool tache = jour == Evenement::DateTacheNonDatee();
  // An empty date comes first because it would also fail the validity test of the next branch and
  // be taken for a task. With today's date and no hour, the event counts as something noted now.
  if (f.JourJ.isEmpty() || (f.Heure.isEmpty() && jour == aujourdhui)) {
    choisirNature(f, e, Information, true);
  } else if (tache || !jour.isValid()) {
    // Both the undated-task date and an unreadable one arrive here, but only the first keeps
    // Tache. The closing test turns the second into Information, and both options are then noted
    // for flashing.
    choisirNature(f, e, Tache, true);
  } else if (jour > aujourdhui || !heure.isValid() ||
             (jour == aujourdhui && heure > Horloge::maintenant().time())) {
    choisirNature(f, e,
                  ModEvenements::EstTypeCollectif(f.TypedAction) ? Collectif : ActionIndividuelle,
                  false);
  } else {
    // What remains is a readable hour on a past day, or one not later than now today: at 10:00,
    // today 09:00 is Information while today 11:00 is an action.
    choisirNature(f, e, Information, false);
  }
  // A date box that holds no date ends as a piece of information.
  if (f.NatureEvenement != Information && f.NatureEvenement != ActionIndividuelle &&
      f.NatureEvenement != Collectif && !tache)
    choisirNature(f, e, Information, true);
}

void ChercherSocieteTexte(FicheAction &f) {
  static const QString jamais = QStringLiteral(" DEMAIN APRES PENDANT POUR LE DANS ");
  static const QString avant = QStringLiteral(
      " MONSIEUR MADAME MR MME M MLLE MLE MELLE SOCIETE SOC RAPPELER APPELER APPELLER APELLER RPL "
      "CONTACTER RECONTACTER RELANCER AVEC CHEZ AU ");
  QString t = f.TexteAction.left(200);
  // Done before the upper-casing, so that "société" becomes SOCIETE and matches the word list.
  t.replace(QStringLiteral("é"), QStringLiteral("e"));
  t.replace(QStringLiteral("è"), QStringLiteral("e"));
  t.replace(crlf(), QStringLiteral(" "));
  t.replace(QLatin1Char('\n'), QLatin1Char(' '));
  t.replace(QLatin1Char('\r'), QLatin1Char(' '));
  // The outer spaces give the first word an empty predecessor, so it is never a candidate.
  // "appeler dupont demain" yields APPELER, DUPONT and DEMAIN: DUPONT is retained because it
  // follows APPELER, and DEMAIN is refused.
  t = QLatin1Char(' ') + t.toUpper() + QLatin1Char(' ');
  // A single pass turns three spaces into two, so empty words can remain. The loop passes over
  // them.
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  const QStringList mots = t.split(QLatin1Char(' '));
  for (qsizetype i = 1; i < mots.size(); ++i) {
    const QString &w = mots.at(i);
    const QString &p = mots.at(i - 1);
    // The word is looked up without a closing space, which makes this a prefix test: "DEMA", on
    // the way to "DEMAIN", is refused as well. The test on the previous word has both spaces and
    // needs the whole word.
    if (p.isEmpty() || w.size() <= 3 || jamais.contains(QLatin1Char(' ') + w)) continue;
    if (!avant.contains(QLatin1Char(' ') + p + QLatin1Char(' ')) &&
        !TraitementChaines::EstPrenom(p))
      continue;
    // Recorded even when the company is already known, because RemplirListeSoc searches with it.
    // The last suitable word of the text stays.
    f.NomRecherche = w;
    // A company already on the card is never replaced. Once a word has found one, the following
    // words only update NomRecherche.
    if (nombreReglesAction(f.NumSoc, -1) != -1) continue;
    LireSocCourantes(f);
    // The word is in upper case and the comparison respects case, so only names written in
    // capitals in the file can match.
    if (!f.SocCourantesTexte.contains(w)) continue;
    // The last line naming the word wins; a line without a number first is no company.
    for (const QString &ligne : std::as_const(f.SocCourantes)) {
      if (!ligne.contains(f.NomRecherche)) continue;
      const QStringList champs = ligne.split(QLatin1Char(';'));
      if (champs.size() < 2) continue;
      bool ok = false;
      const qint64 num = champs.at(0).trimmed().toLongLong(&ok);
      if (!ok) continue;
      f.Societe = champs.at(1);
      f.NumSoc = QString::number(num);
    }
  }
}

void TexteChange(FicheAction &f, Effets &e) {
  const bool debug = principale().ModeDebug == 1;
  const QString ou = QStringLiteral("FormAction - texte action change");
  if (debug) Systeme::LogDebug(ou, QStringLiteral("start"), QString());
  // Its destructor writes the "end" trace on every way out, including the two early returns below.
  struct Fin {
    bool debug;
    QString ou;
    ~Fin() {
      if (debug) Systeme::LogDebug(ou, QStringLiteral("end"), QString());
    }
  } fin{debug, ou};

  if (f.OuvertureEnCours) {
    f.OuvertureEnCours = false;
    return;
  }
  // Placed before the analysis switch is tested, so that typing offers the save even with the
  // analysis off.
  f.ValiderVisible = Fonctionnel::Droit(2);
  if (!f.AnalyseActive) return;
  f.Frame1Visible = false;
  const QString &t = f.TexteAction;
  const QDate aujourdhui = Horloge::aujourdhui();

  // Date and hour, unless the agenda re-planned the event by hand.
  if (!t.contains(QStringLiteral("Planification modifiée"))) {
    // The first analysis keeps the day and hour as they were before any word changed them. Later
    // ones must not, since the boxes may by then hold values taken from the text.
    if (!f.HorsTexteLus) {
      f.JourHorsTexte = f.JourJ;
      f.HeureHorsTexte = f.Heure;
      f.HorsTexteLus = true;
    }
    QDate chome;
    // The text's day, else the card's own (not one a word half typed named a moment ago).
    const QString d = ModEvenements::AnalyserDate(t, &f.JourHorsTexte, &chome);
    // A day the text names that does not exist is said as it is typed; the save refuses it.
    const QString refus = ModEvenements::RefusJourInexistant(t, aujourdhui);
    f.NoteJour =
        refus.isEmpty() ? ModEvenements::RemarqueJour(t, chome, ModEvenements::LireDate(d)) : refus;
    // Must precede EcrireJourJ, whose handler clears a note that belongs to another day than the
    // one shown.
    f.JourNote = d;
    if (d != f.JourJ) {
      e.flasher(QStringLiteral("JourJ"));
      EcrireJourJ(f, e, d);
    }
    // An hour the text names, also when it is the current minute.
    const QString h = ModEvenements::AnalyserHeure(t);
    if (ModEvenements::HeureNommee(t)) {
      if (h != f.Heure) {
        e.flasher(QStringLiteral("Heure"));
        EcrireHeure(f, h);
      }
      // Set even when the hour shown was already the same, so that deleting the words that name it
      // brings back the card's own hour.
      f.HeureDuTexte = true;
    } else if (f.HeureDuTexte) {
      // The hour was the text's and the text names none now: the card's own comes back.
      f.HeureDuTexte = false;
      if (f.HeureHorsTexte != f.Heure) {
        e.flasher(QStringLiteral("Heure"));
        EcrireHeure(f, f.HeureHorsTexte);
      }
    }
  }

  const int minutes = ModEvenements::AnalyserDuree(t);
  const QString duree = TexteDuree(minutes);
  if (duree != f.Duree) {
    f.Duree = duree;
    e.flasher(QStringLiteral("Duree"));
  }
  const QString type = ModEvenements::DeterminerTypeAction(t);
  if (type != f.TypedAction) {
    f.TypedAction = type;
    e.flasher(QStringLiteral("TypedAction"));
  }
  const QString haut = t.toUpper();
  const QString periodicite =
      haut.contains(QStringLiteral("TOUS LES")) || haut.contains(QStringLiteral("CHAQUE"))
          ? QStringLiteral("Hebdomadaire")
          : QString();
  // An empty result counts as a change too: deleting "tous les" or "chaque" from the text clears
  // the field.
  if (periodicite != f.Periodicite) {
    f.Periodicite = periodicite;
    e.flasher(QStringLiteral("Periodicite"));
  }
  if (f.Utilisateur.isEmpty()) f.Utilisateur = principale().Utilisateur;

  // A long event goes to the planning user at each analysis and bypasses RegleNature, which would
  // otherwise replace the Planning nature.
  if (minutes > Evenement::DureeMinPlanning) {
    f.Utilisateur = Evenement::UtilisateurPlanning();
    if (f.NatureEvenement != Planning) choisirNature(f, e, Planning, true);
  } else {
    RegleNature(f, e);
  }

  // End of a repetition, read from the apostrophe of "jusqu'".
  qsizetype jusqu = haut.indexOf(QStringLiteral("JUSQU'"));
  // Word processors and some keyboards produce the curly apostrophe instead of the straight one,
  // and both have the same length, so the offset below suits either.
  if (jusqu < 0) jusqu = haut.indexOf(QStringLiteral("JUSQU’"));
  if (jusqu >= 0) {
    const QString fin = ModEvenements::AnalyserDate(t.mid(jusqu + 5), f.JourJ);
    if (fin != f.DateFin) {
      e.flasher(QStringLiteral("DateFin"));
      f.DateFin = fin;
    }
  }

  ChercherSocieteTexte(f);

  // Comes after the duration step, which has just filled the field again from the text.
  if (f.TypedAction.left(4) == QLatin1String("Avis")) f.Duree.clear();
  const QDate jour = ModEvenements::LireDate(f.JourJ);
  // An unreadable day leaves the mail image as it was.
  if (jour.isValid()) f.Image2Visible = jour > aujourdhui;
  f.RealiseVisible = nombreReglesAction(f.Num, 0) > 0 && f.NatureEvenement == Collectif;
}

// --- pickers and buttons -----------------------------------------------------------------------

QString Separateur() {
  return QString(64, QLatin1Char('-'));
}

namespace {

// At most this many companies in a pick list: a short prefix must not load the whole base.
constexpr int MaxSocietesListe = 500;

// The companies of `condition` that the user may see, by name, at most MaxSocietesListe.
QList<LigneListe> lireSocietes(const Filtre &condition) {
  QList<LigneListe> r;
  QSqlQuery q = Sql::executer(
      Sql::avecCondition(QStringLiteral("SELECT Num, RaisonSociale FROM Societes"),
                         condition.et(Visibilite::Societes()),
                         QStringLiteral("ORDER BY RaisonSociale") + Sql::limite(MaxSocietesListe)));
  while (q.next()) r.append({q.value(1).toString(), q.value(0).toLongLong()});
  return r;
}

}  // namespace

QList<LigneListe> RemplirListeSoc(const FicheAction &f, qint64 numFicheSociete,
                                  const QString &raisonSocialeFiche) {
  QList<LigneListe> liste;
  const qint64 numFiche = numFicheSociete;
  if (numFiche > 0) liste.append({raisonSocialeFiche, numFiche});

  // The database is asked only when the usual-companies file gave nothing. Otherwise the list is
  // built from the file's lines alone.
  if (!f.NomRecherche.isEmpty() && f.SocCourantesTexte.isEmpty()) {
    QVariantList valeurs;
    const QString contact = Sql::likeDebut(QStringLiteral("NomContact"), f.NomRecherche, &valeurs);
    const QString nom = Sql::likeDebut(QStringLiteral("RaisonSociale"), f.NomRecherche, &valeurs);
    // The parentheses hold the two alternatives together when lireSocietes adds the visibility
    // condition.
    const QList<LigneListe> trouvees = lireSocietes(Filtre(
        QLatin1Char('(') + contact + QStringLiteral(" OR ") + nom + QLatin1Char(')'), valeurs));
    if (!trouvees.isEmpty()) {
      if (!liste.isEmpty()) liste.append({Separateur(), -1});
      liste += trouvees;
    }
    return liste;
  }

  // With no word searched, every line contains the empty text and falls into the first group. The
  // second is then empty and adds no separator, so the one after the company card's entry is
  // placed here.
  if (f.NomRecherche.isEmpty() && !liste.isEmpty()) liste.append({Separateur(), -1});
  const QString cherche = f.NomRecherche.toUpper();
  QList<LigneListe> avec, sans;
  for (const QString &ligne : f.SocCourantes) {
    const QStringList champs = ligne.split(QLatin1Char(';'));
    if (champs.size() < 2) continue;
    // A line whose number cannot be read is still listed, with -1.
    const LigneListe l{champs.at(1), nombreReglesAction(champs.at(0), -1)};
    (ligne.contains(cherche) ? avec : sans).append(l);
  }
  liste += avec;
  if (!sans.isEmpty()) {
    if (!liste.isEmpty()) liste.append({Separateur(), -1});
    liste += sans;
  }
  return liste;
}

std::optional<QList<LigneListe>> ListeSocTapee(const QString &saisie) {
  const QString nom = saisie.trimmed();
  if (nom.size() < 2) return std::nullopt;
  QVariantList valeurs;
  const QString condition = Sql::likeDebut(QStringLiteral("RaisonSociale"), nom, &valeurs);
  return lireSocietes(Filtre(condition, valeurs));
}

QStringList ListeUtilisateurs() {
  // A user restricted to his service reads only the names of the users it sees.
  return Visibilite::UtilisateursVisibles(Fonctionnel::RelireUtilisateurs()) +
         QStringList{Evenement::UtilisateurTous()};
}

const QStringList &ListeDurees() {
  static const QStringList d = {
      QStringLiteral("5 mn"),  QStringLiteral("10 mn"), QStringLiteral("15 mn"),
      QStringLiteral("30 mn"), QStringLiteral("45 mn"), QStringLiteral("1 h"),
      QStringLiteral("1h15"),  QStringLiteral("1h30"),  QStringLiteral("1h45"),
      QStringLiteral("2h"),    QStringLiteral("3h"),    QStringLiteral("4h"),
      QStringLiteral("1 jour")};
  return d;
}

void ChoisirSociete(FicheAction &f, const LigneListe &ligne) {
  // Recognised by its text and not by its number, because -1 is also given to lines of the file
  // without a readable number.
  if (ligne.texte == Separateur()) return;
  f.Societe = ligne.texte;
  f.NumSoc = QString::number(ligne.num);
  f.Modifie = true;
}

void ChoisirUtilisateur(FicheAction &f, const QString &utilisateur) {
  f.Utilisateur = utilisateur;
  f.Modifie = true;
}

bool TrouverSociete(FicheAction &f) {
  f.NumSocPrecedent = f.NumSoc;
  const qint64 precedent = nombreReglesAction(f.NumSocPrecedent, -1);
  const qint64 n = ModEvenements::TrouverSocieteTexte(f.TexteAction);
  // Finding the company already on the card counts as finding nothing: the card is not marked as
  // edited and the caller gets false.
  if (n > 0 && n != precedent) {
    f.Modifie = true;
    f.NumSoc = QString::number(n);
    const QString nom = raisonSociale(n);
    if (!nom.isNull()) f.Societe = nom;
    return true;
  }
  f.NumSoc = f.NumSocPrecedent;
  return false;
}

void NaturePressee(FicheAction &f, Effets &e, int index) {
  f.Modifie = true;
  if (index == Information) {
    ChoisirJourJ(f, e, Evenement::TexteDate(Horloge::aujourdhui()));
    e.flasher(QStringLiteral("JourJ"));
  }
  // Written last because ChoisirJourJ may run the date-box rule, which can change the nature. The
  // option pressed has the final word.
  f.NatureEvenement = index;
}

void JourClique(FicheAction &f, Effets &e, const QString &libelle, const QString &legende) {
  const QDate jour = GrilleMois::JourCellule(libelle, legende);
  if (jour.isValid()) ChoisirJourJ(f, e, Evenement::TexteDate(jour));
  // Applied after the date-box rule, so a click on a day turns Information into an action even
  // where that rule had just chosen Information.
  if (f.NatureEvenement == Information) f.NatureEvenement = ActionIndividuelle;
}

void ChoisirType(FicheAction &f, Effets &e, const QString &type) {
  QString t = f.TexteAction;
  for (const QString &autre : Evenement::TypesAct())
    t.remove(QLatin1Char('(') + autre + QLatin1Char(')'));
  t += crlf() + QLatin1Char('(') + type + QLatin1Char(')');
  // Removing the old tag leaves its line end behind. "Rappel", CR LF, "(A)" loses "(A)", receives
  // CR LF and "(B)", and the doubled line end is reduced here to one.
  t.replace(crlf() + crlf(), crlf());
  EcrireTexte(f, e, t);
  f.TypedAction = type;
  EcrireHeure(f, heureCourante());
  f.Modifie = true;
  // A second analysis is needed because the type and hour were written after the one in
  // EcrireTexte, and the nature rule reads both. It also covers a text that came out unchanged,
  // for which EcrireTexte ran none.
  TexteChange(f, e);
}

void ChoisirDuree(FicheAction &f, Effets &e, const QString &duree) {
  f.Duree = duree;
  const QString &t = f.TexteAction;
  const QString prefixe = Evenement::PrefixeDuree(duree);
  // Only a prefix the list wrote ("Pendant ..., ") is replaced: the user's own commas stay.
  const qsizetype virgule = t.indexOf(QLatin1Char(','));
  // The offset of 2 skips the comma and its space: in "Pendant 1 h, appeler" the comma is at 11
  // and the kept text starts at 13, with "appeler".
  if (t.startsWith(QStringLiteral("Pendant "), Qt::CaseInsensitive) && virgule >= 0)
    EcrireTexte(f, e, prefixe + t.mid(virgule + 2));
  else
    EcrireTexte(f, e, prefixe + t);
}

void BasculerAnalyse(FicheAction &f, Effets &e, bool active) {
  f.AnalyseActive = active;
  if (!active) {
    f.Infos = InfoAnalyseDesactivee();
    // Switching off keeps the fields already deduced and does not mark the card as edited.
    // Switching on does mark it and analyses the current text at once.
    return;
  }
  f.Infos = InfoAnalyseActive();
  f.Modifie = true;
  TexteChange(f, e);
}

// --- fade ------------------------------------------------------------------------------------

QColor CouleurFlash() {
  return QColor(255, 153, 17);
}

QColor EtapeFondu(const QColor &fond) {
  static const QColor rampe[] = {
      QColor(255, 153, 17),  QColor(255, 153, 51),  QColor(255, 170, 85), QColor(255, 187, 153),
      QColor(255, 221, 187), QColor(255, 238, 221), QColor(255, 255, 255)};
  // Stops at the sixth colour so that i + 1 stays inside the table. White, the last entry, matches
  // nothing and comes back unchanged, which ends the fade after six ticks.
  for (int i = 0; i < 6; ++i)
    if (fond.rgb() == rampe[i].rgb()) return rampe[i + 1];
  return fond;
}

}  // namespace ReglesAction
