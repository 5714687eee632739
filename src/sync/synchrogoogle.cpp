/*
 * Runs a two-way synchronisation between the base's events and one Google agenda, keeping each
 * pair in a SyncGCal row stamped with the moment both sides were made equal. SynchroAgendaGoogle
 * drives the run: pending deletions, link loading, pull, agreed deletions, then push. The pull
 * hands each Google event to IntegrerEvenementGoogle and the push hands each local one to
 * EnvoyerEvenementGoogle; both compare their side's change time with the link stamp.
 * ContexteSynchro carries the run's window, links and deletion lists, while results of Google
 * requests are read from StatutRequete and MiseAJourGoogle right after the call.
 */
#include "sync/synchrogoogle.h"

#include <QDir>
#include <QJsonArray>
#include <QUuid>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/modevenements.h"
#include "sync/gcalmodule.h"

namespace GCalModule {

namespace {

// Line break of the event texts, used both to build them and to split them, so the two directions
// must keep the same one.
const QString kCRLFSynchroGoogle = QStringLiteral("\r\n");
bool g_enCours = false;

// The stamp written when the two sides are made equal: the clock, to the second.
QDateTime tampon() {
  // Milliseconds are dropped so that a stamp written to the base and one just taken compare equal
  // within the same second.
  const QDateTime t = Horloge::maintenant();
  return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

// Google's own stamps carry milliseconds: counted to the second for the comparisons with
// the stored ones.
QDateTime alaSeconde(const QDateTime &t) {
  if (!t.isValid()) return t;
  return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

// The link stamp after a request Google carried out: not before Google's own stamp of the
// change (rounded up), so that the next run does not take the change back as Google's.
QDateTime tamponApresGoogle() {
  // With the clock at 10:00:05 and Google's stamp at 10:00:07.300, g is cut to 10:00:07, raised to
  // 10:00:08, and wins over t. The next pull then sees 10:00:07 <= 10:00:08 and leaves the event
  // alone.
  QDateTime t = tampon();
  if (MiseAJourGoogle.isValid()) {
    QDateTime g = alaSeconde(MiseAJourGoogle);
    if (g < MiseAJourGoogle) g = g.addSecs(1);
    if (g > t) t = g;
  }
  return t;
}

bool estSucces(const QString &statut) {
  return statut == QLatin1String("200") || statut == QLatin1String("204");
}

// A deletion on Google is done when Google did it or the event is already gone there.
bool suppressionFaite(const QString &statut) {
  // An event already absent must count as done, otherwise its link row would stay and the deletion
  // would be asked for at each run.
  return estSucces(statut) || statut == QLatin1String("404") || statut == QLatin1String("410");
}

void ajouterLigne(QString &texte, const QString &ligne) {
  texte = texte.isEmpty() ? ligne : texte + kCRLFSynchroGoogle + ligne;
}

void mettreEnTete(QString &texte, const QString &ligne) {
  texte = texte.isEmpty() ? ligne : ligne + kCRLFSynchroGoogle + texte;
}

// Minutes between start and end, -1 when the event has no duration.
qint64 duree(const GCalEvent &e) {
  // The division drops spare seconds: 90 seconds give 1 minute. An end equal to or before the
  // start also counts as no duration.
  if (e.dateheureFin == GCalEvent::DateVide() || e.dateheureFin <= e.dateheureDebut) return -1;
  return e.dateheureDebut.secsTo(e.dateheureFin) / 60;
}

// A company the user may see, by its name: an event from Google is tied to no other.
qint64 societeParNom(const QString &nom) {
  if (nom.isEmpty()) return -1;
  // When several visible companies share the name, the lowest Num wins; no match gives -1, like an
  // empty name.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num FROM Societes"),
      Filtre(QStringLiteral("RaisonSociale = ?"), {nom}).et(Visibilite::Societes()),
      QStringLiteral("ORDER BY Num") + Sql::limite(1));
  const QVariant v = Sql::valeur(f.sql(), f.valeurs());
  return v.isValid() ? v.toLongLong() : -1;
}

// The name of company `num`; a null text when there is none or the user may not see it.
QString nomSociete(qint64 num) {
  if (num <= 0) return QString();
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT RaisonSociale FROM Societes"),
                         Filtre(QStringLiteral("Num = ?"), {num}).et(Visibilite::Societes()));
  const QVariantMap l = Sql::ligne(f.sql(), f.valeurs());
  if (l.isEmpty()) return QString();
  const QString n = l.value(QStringLiteral("RaisonSociale")).toString();
  // A company whose name is missing gives an empty but non-null text, so that callers testing
  // isNull() can tell it from no visible company.
  return n.isNull() ? QStringLiteral("") : n;
}

// Whether a title line goes first: the summary is not what the push writes itself.
bool titreAEcrire(const GCalEvent &e, const QString &societe, const QString &type) {
  // For company "Alpha" and type "Réunion", the titles "Réunion" and "Alpha : Réunion" are the
  // ones EvenementPourGoogle builds by default, so they are not written back; "Bilan" is.
  if (e.Titre.isEmpty()) return false;
  if (e.Titre == type) return false;
  if (!societe.isNull() && e.Titre == societe + QStringLiteral(" : ") + type) return false;
  return true;
}

// Where `num` stands in the window of the run's local events.
QString conditionFenetre() {
  // The four placeholders are filled by valeursFenetre in this same order; change both together.
  return QStringLiteral(
      "DateEvenement >= ? AND DateEvenement < ? AND DateEvenement > "
      "DateCreationEvt AND (Utilisateur = ? OR Utilisateur = ?)");
}

// The window starts at DerniereSynchro, which SynchroAgendaGoogle settles before the pull, so this
// must not be used earlier in the run. Events of the user and those of "Tous" are covered.
QVariantList valeursFenetre(const ContexteSynchro &c) {
  return {DerniereSynchro, c.FinFenetre, principale().Utilisateur, QStringLiteral("Tous")};
}

// The window's events the user may see (none of a company hidden from him goes to Google or
// takes its changes), with `autre`.
Filtre fenetre(const ContexteSynchro &c, const Filtre &autre = {}) {
  return Filtre(conditionFenetre(), valeursFenetre(c))
      .et(autre)
      .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc")));
}

void majOutlook(qint64 num, bool supprimer) {
  if (Parametres::Coche(QStringLiteral("MAJOutlook")))
    ModOutlook::MajEvtOutlook(num, supprimer, true);
}

// The pointer aims inside c.Liens: adding or removing a link may invalidate it, so it must not be
// used after insererLien or a removal.
LienGoogle *lienParEvenementGoogle(ContexteSynchro &c, const QString &id) {
  for (LienGoogle &l : c.Liens)
    if (l.EventId == id) return &l;
  return nullptr;
}

// The local number is compared as text, the form in which SyncGCal and LienGoogle hold it.
LienGoogle *lienParEvenementLocal(ContexteSynchro &c, const QString &num) {
  for (LienGoogle &l : c.Liens)
    if (l.NumEvt == num) return &l;
  return nullptr;
}

// The row is written first and the list in memory follows only on success, so a false return
// leaves c.Liens as it was. A caller inside a transaction must undo the list itself if the commit
// fails.
bool insererLien(ContexteSynchro &c, const QString &eventId, qint64 num, const QDateTime &dtMaj) {
  const qint64 r =
      Sql::inserer(QStringLiteral("SyncGCal"), {{QStringLiteral("AgendaId"), c.AgendaId},
                                                {QStringLiteral("EventId"), eventId},
                                                {QStringLiteral("NumEvt"), QString::number(num)},
                                                {QStringLiteral("DtMaj"), dtMaj}});
  if (r < 0) return false;
  c.Liens.append({eventId, QString::number(num), dtMaj});
  return true;
}

// The local event's new text: the part its one-line title covers replaced by `texte`.
QString detailRemplace(const QString &detail, const QString &texte) {
  // Without a title there is nothing to locate, and a text equal to the title would change
  // nothing: the detail stays as it is.
  const QString titre = ModEvenements::ExtraireTitre(detail);
  if (titre.isEmpty() || texte == titre) return detail;
  // The plain case, where the title stands in the detail character for character; replace()
  // changes each occurrence of it.
  if (detail.contains(titre)) {
    QString d = detail;
    d.replace(titre, texte);
    return d;
  }
  // The title joins the lines with blanks (and reads ";" as ","): a text of several lines
  // holds it only that way. Without this, a change made on Google to such an event would be
  // marked as taken in and never be.
  QString lu;
  QList<qsizetype> origine;  // lu[i] comes from detail[origine[i]]
  for (qsizetype i = 0; i < detail.size(); ++i) {
    origine << i;
    // A CRLF pair becomes one blank, recorded at the position of its first character. For
    // "A;B\r\nC", lu is "A,B C" and origine is 0, 1, 2, 3, 5.
    if (detail.at(i) == QLatin1Char('\r') && i + 1 < detail.size() &&
        detail.at(i + 1) == QLatin1Char('\n')) {
      lu += QLatin1Char(' ');
      ++i;
    } else {
      lu += detail.at(i) == QLatin1Char(';') ? QLatin1Char(',') : detail.at(i);
    }
  }
  const qsizetype k = lu.indexOf(titre);
  if (k < 0) return detail;
  // Positions found in lu are turned back into positions in detail. In the example above the title
  // "A,B C" starts at 0 and its last character comes from 5, so fin is 6 and the whole text is
  // replaced.
  const qsizetype debut = origine.at(k), dernier = origine.at(k + titre.size() - 1);
  // A match ending on the blank of a CRLF must take both characters, or a lone line feed would be
  // left behind.
  const qsizetype fin = dernier + (detail.at(dernier) == QLatin1Char('\r') ? 2 : 1);
  return detail.left(debut) + texte + detail.mid(fin);
}

// A linked or changed local event takes Google's start and text, stamped now.
bool majEvenementLocal(const QVariantMap &local, const GCalEvent &e, const QString &texte,
                       const QDateTime &stamp) {
  // dtmaj is written even when start and text are unchanged. Being taken during the run, it is not
  // before c.Debut, which keeps the event out of this run's push.
  QVariantMap colonnes{{QStringLiteral("dtmaj"), stamp}};
  if (Sql::lireDateHeure(local.value(QStringLiteral("DateEvenement"))) != e.dateheureDebut)
    colonnes.insert(QStringLiteral("DateEvenement"), e.dateheureDebut);
  const QString detail = local.value(QStringLiteral("Detail")).toString();
  const QString nouveau = detailRemplace(detail, texte);
  if (nouveau != detail) colonnes.insert(QStringLiteral("Detail"), nouveau);
  // Only a negative result counts as a failure.
  return Fiches::Evenements().modifierTous(
             colonnes, Filtre(QStringLiteral("Num = ?"), {local.value(QStringLiteral("Num"))})) >=
         0;
}

}  // namespace

bool SynchroEnCours() {
  return g_enCours;
}

QString FichierSuivi() {
  return QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("SuiviProcesszel.txt"));
}

// Starts from Google's description and adds place, duration, participants and privacy as marked
// lines. EvenementPourGoogle looks for these same markers to take the lines out again, so their
// wording must stay in step.
QString TexteEvenementGoogle(const GCalEvent &e) {
  const qint64 minutes = duree(e);
  QString texte = e.Description;
  if (!e.Lieu.isEmpty() && !texte.contains(QStringLiteral("Lieu: ")))
    ajouterLigne(texte, QStringLiteral("Lieu: ") + e.Lieu);
  // The duration is written only when reading the text would give another one: a 45-minute event
  // whose text is already read as 45 gets no line, while a text read as 30 gets "Durée: pendant 45
  // mn".
  if (minutes >= 0 && minutes != ModEvenements::AnalyserDuree(texte))
    ajouterLigne(texte, QStringLiteral("Durée: pendant ") + QString::number(minutes) +
                            QStringLiteral(" mn"));
  if (!e.attendees.isEmpty())
    ajouterLigne(texte, QStringLiteral("Participants: ") + e.attendees.join(QStringLiteral(", ")));
  if (e.visibilite == QLatin1String("private"))
    ajouterLigne(texte, QStringLiteral("Evènement privé"));
  return texte;
}

// Without a link, the event is paired with an equal local one or inserted. With a link, the local
// event is looked up first, and then the case is a cancellation, a local event gone from the base,
// or a change on Google. The order of these tests matters, as each one relies on the previous ones
// having returned.
void IntegrerEvenementGoogle(ContexteSynchro &c, const GCalEvent &e) {
  QString texte = TexteEvenementGoogle(e);
  // Read from Google's own description, before the added lines of texte could influence the type.
  const QString type = ModEvenements::DeterminerTypeAction(e.Description);
  const bool annule = e.status == QLatin1String("cancelled");
  LienGoogle *lien = lienParEvenementGoogle(c, e.id);
  // An unlinked cancelled event has nothing to undo here. One in EnAttente is waiting for its
  // deletion on Google and would otherwise come back into the base as new.
  if (!lien && (annule || c.EnAttente.contains(e.id))) return;

  if (!lien) {
    // A new event for the base: its company, its title line, then an equal local event.
    qint64 numSoc = -1;
    // Candidates are tried from the surest to the loosest, stopping at the first visible company:
    // the event's own company field, then what precedes a separator in the title. "Alpha: Bilan"
    // has no " : ", so the second separator yields "Alpha".
    if (!e.RaisonSociale.isEmpty()) numSoc = societeParNom(e.RaisonSociale);
    for (const QString &sep :
         {QStringLiteral(" : "), QStringLiteral(": "), QStringLiteral(" :"), QStringLiteral(":")}) {
      if (numSoc >= 0) break;
      const int i = e.Titre.indexOf(sep);
      if (i >= 0) numSoc = societeParNom(e.Titre.left(i));
    }
    // Last resort: a company recognised in the text's title. If that fails too, numSoc stays -1
    // and the event is stored without a company.
    if (numSoc < 0) {
      const qint64 n = ModEvenements::TrouverSocieteTexte(ModEvenements::ExtraireTitre(texte));
      if (n != -1) numSoc = n;
    }
    const QString societe = nomSociete(numSoc);
    // The title line must be in place before the search below, which compares the complete Detail.
    if (titreAEcrire(e, societe, type)) mettreEnTete(texte, QStringLiteral("Titre: ") + e.Titre);

    // Equality is on the text alone, within the run's window and among visible events. The start
    // may differ; majEvenementLocal then gives the local event Google's.
    const Filtre f =
        Sql::avecCondition(QStringLiteral("SELECT Num, DateEvenement, Detail FROM Evenements"),
                           fenetre(c, Filtre(QStringLiteral("Detail = ?"), {texte})),
                           QStringLiteral("ORDER BY Num") + Sql::limite(1));
    const QVariantMap egal = Sql::ligne(f.sql(), f.valeurs());
    const QDateTime stamp = tampon();
    if (egal.isEmpty()) {
      // The pair stands or falls together: no link without its event, no event left unlinked.
      Sql::Transaction t;
      const qint64 num = Fiches::Evenements()
                             .inserer({{QStringLiteral("NumSoc"), numSoc},
                                       {QStringLiteral("DateEvenement"), e.dateheureDebut},
                                       {QStringLiteral("DateCreationEvt"), e.created},
                                       {QStringLiteral("Utilisateur"), principale().Utilisateur},
                                       {QStringLiteral("Detail"), texte},
                                       {QStringLiteral("dtmaj"), stamp}})
                             .num;
      // The tests run in order and stop at the first failure, so the link is written only for an
      // event that was inserted, and the commit comes last.
      if (num <= 0 || !insererLien(c, e.id, num, stamp) || !t.valider()) {
        // insererLien may already have added the link to memory when the commit fails. The number
        // is checked because, if insererLien itself failed, the last entry belongs to another
        // event and must stay.
        if (num > 0 && !c.Liens.isEmpty() && c.Liens.last().NumEvt == QString::number(num))
          c.Liens.removeLast();
        Systeme::LogDebug(QStringLiteral("IntegrerEvenementGoogle"), QStringLiteral("insert"),
                          e.id);
        return;
      }
      majOutlook(num, false);
      return;
    }
    const qint64 num = egal.value(QStringLiteral("Num")).toLongLong();
    // No link is made if the update failed, so a later run can still treat the Google event as
    // unpaired.
    if (!majEvenementLocal(egal, e, texte, stamp)) return;
    majOutlook(num, false);
    insererLien(c, e.id, num, stamp);
    return;
  }

  const qint64 numLocal = lien->NumEvt.toLongLong();
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, NumSoc, DateEvenement, Detail FROM Evenements"),
      Filtre(QStringLiteral("Num = ?"), {numLocal})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))));
  const QVariantMap local = Sql::ligne(f.sql(), f.valeurs());
  if (local.isEmpty()) {
    // An event of a company the user no longer sees is neither changed, shown nor deleted,
    // here or on Google.
    const Visibilite::Exemption e(Visibilite::LectureExempte::Doublon);
    // The company filter is left out here to tell two cases apart: a row found means the event is
    // hidden from the user, and no row means it was really deleted, which the code below then
    // handles.
    if (Sql::existe(QStringLiteral("SELECT Num FROM Evenements WHERE Num = ?"), {numLocal})) return;
  }
  if (annule) {
    // Deleted on Google: the local event goes only when the user agrees.
    if (local.isEmpty()) return;
    const QString question =
        QStringLiteral("L'évènement suivant a été supprimé sur l'agenda google,") +
        kCRLFSynchroGoogle + QStringLiteral("Voulez-vous le supprimer de votre base ?") +
        kCRLFSynchroGoogle +
        Sql::lireDateHeure(local.value(QStringLiteral("DateEvenement")))
            .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
        QLatin1Char(' ') + local.value(QStringLiteral("Detail")).toString();
    // The number is only noted; SynchroAgendaGoogle deletes after the whole pull. The check avoids
    // listing an event twice. On refusal, both the event and its link are kept.
    if (Systeme::AfficherMessage(question, true) == 1 && !c.Suppressions.contains(lien->NumEvt))
      c.Suppressions << lien->NumEvt;
    return;
  }
  if (local.isEmpty()) {
    // The local event was deleted in the base: its Google copy goes too.
    const QString id = e.id;
    getdelEvent(id, true);
    // The link row goes only once Google has confirmed the deletion. Otherwise it stays, and the
    // next pull that brings the event can try again.
    if (suppressionFaite(StatutRequete) &&
        Sql::executer(QStringLiteral("DELETE FROM SyncGCal WHERE AgendaId = ? AND EventId = ?"),
                      {c.AgendaId, id})
            .isActive()) {
      // Going backwards keeps the remaining indexes right while entries are removed. `lien` is no
      // longer usable after this loop.
      for (qsizetype i = c.Liens.size() - 1; i >= 0; --i)
        if (c.Liens.at(i).EventId == id) c.Liens.removeAt(i);
    }
    return;
  }
  // An update at 10:00:07.300 is cut to 10:00:07, so a link stamped 10:00:07 counts as up to date.
  // This also filters out the events that each pull reads again because its start overlaps the
  // previous run.
  if (alaSeconde(e.updated) <= lien->DtMaj) return;  // not changed on Google since paired
  const QString societe = nomSociete(local.value(QStringLiteral("NumSoc")).toLongLong());
  if (titreAEcrire(e, societe, type)) mettreEnTete(texte, QStringLiteral("Titre: ") + e.Titre);
  const QDateTime stamp = tampon();
  if (!majEvenementLocal(local, e, texte, stamp)) return;
  // The link takes the very stamp given to the event's dtmaj. Being equal, they make
  // EnvoyerEvenementGoogle skip the event until it is changed locally again.
  if (Sql::executer(QStringLiteral("UPDATE SyncGCal SET DtMaj = ? WHERE AgendaId = ? AND "
                                   "EventId = ?"),
                    {stamp, c.AgendaId, e.id})
          .isActive())
    lien->DtMaj = stamp;
  majOutlook(numLocal, false);
}

// The colour also decides what is sent: an empty result makes EvenementPourGoogle return false, so
// a type added here starts going to Google.
QString CouleurGoogle(const QString &type, const QString &detail) {
  if (type == QStringLiteral("Contact téléphonique"))
    return detail.contains(QStringLiteral("initialisation)")) ? QString() : QStringLiteral("9");
  if (type == QStringLiteral("Congés")) return QStringLiteral("5");
  if (type == QStringLiteral("Rendez-vous / Entretien") || type == QStringLiteral("Réunion") ||
      type == QStringLiteral("Formation"))
    return QStringLiteral("10");
  return QString();
}

// On false, `e` is already partly filled and must not be sent. The description starts from the
// title part of Detail, and the marked lines are moved into their own fields or dropped.
bool EvenementPourGoogle(const QVariantMap &ev, const QString &raisonSociale, GCalEvent *e) {
  e->Clear();
  const QString detail = ev.value(QStringLiteral("Detail")).toString();
  const QStringList lignes = detail.split(kCRLFSynchroGoogle);
  e->Description = ModEvenements::ExtraireTitre(detail);
  e->RaisonSociale = raisonSociale;
  const QString type = ModEvenements::DeterminerTypeAction(detail);
  const QString titreDefaut =
      raisonSociale.isEmpty() ? type : raisonSociale + QStringLiteral(" : ") + type;
  // Removes the line's text wherever it occurs in the description, not just at its own place.
  auto retirer = [e](const QString &ligne) { e->Description.replace(ligne, QString()); };
  for (const QString &ligne : lignes) {
    if (ligne.isEmpty()) continue;
    const int t = ligne.indexOf(QStringLiteral("Titre:"));
    if (t >= 0) {
      // Skips the six characters of "Titre:" and the one after it: "Titre: Bilan" gives "Bilan".
      e->Titre = ligne.mid(t + 7);
      retirer(ligne);
    }
    // Set from the first non-empty line onwards, but a "Titre:" line further down still replaces
    // it. A detail with no non-empty line leaves the title empty.
    if (e->Titre.isEmpty()) e->Titre = titreDefaut;
    const int l = ligne.indexOf(QStringLiteral("Lieu: "));
    if (l >= 0) {
      e->Lieu = ligne.mid(l + 6);
      retirer(ligne);
    }
    if (ligne.contains(QStringLiteral("Participants: "))) retirer(ligne);
    if (ligne.contains(QStringLiteral("Durée: "))) retirer(ligne);
    if (ligne.contains(QStringLiteral("Evènement privé"))) {
      e->visibilite = QStringLiteral("private");
      retirer(ligne);
    }
  }
  // The loop walks the list split beforehand, so changing Description inside it is harmless.
  // Rescheduling notes are moved to the end, and lines introducing a quoted message are dropped.
  for (const QString &ligne : e->Description.split(kCRLFSynchroGoogle)) {
    if (ligne.contains(QStringLiteral("lanification modifiée par "))) {
      retirer(ligne);
      e->Description += kCRLFSynchroGoogle + ligne;
    } else if (ligne.contains(QStringLiteral("vous avez écrit :"))) {
      retirer(ligne);
    }
  }
  // Removed lines leave runs of line breaks, shortened here: four in a row become two with the
  // first replacement and one with the second. The second pass shortens longer runs further.
  for (int i = 0; i < 2; ++i) {
    e->Description.replace(kCRLFSynchroGoogle + kCRLFSynchroGoogle + kCRLFSynchroGoogle,
                           kCRLFSynchroGoogle);
    e->Description.replace(kCRLFSynchroGoogle + kCRLFSynchroGoogle, kCRLFSynchroGoogle);
  }
  e->Description = e->Description.trimmed();
  e->Titre = e->Titre.trimmed();
  e->Couleur = CouleurGoogle(type, detail);
  if (e->Couleur.isEmpty()) return false;
  const QDateTime debut = Sql::lireDateHeure(ev.value(QStringLiteral("DateEvenement")));
  e->dateheureDebut = debut;
  // The end comes from the duration read in the full detail, since its line has been removed from
  // the description.
  e->dateheureFin = debut.addSecs(qint64(ModEvenements::AnalyserDuree(detail)) * 60);
  e->created = Sql::lireDateHeure(ev.value(QStringLiteral("DateCreationEvt")));
  e->updated = Sql::lireDateHeure(ev.value(QStringLiteral("dtmaj")));
  return true;
}

// An event without a link is created on Google; a linked one is sent again only if it changed
// after the link stamp. A type without a colour is not sent at all.
void EnvoyerEvenementGoogle(ContexteSynchro &c, const QVariantMap &ev) {
  GCalEvent e;
  const QString societe = nomSociete(ev.value(QStringLiteral("NumSoc")).toLongLong());
  if (!EvenementPourGoogle(ev, societe.isNull() ? QString() : societe, &e)) return;
  const QString num = ev.value(QStringLiteral("Num")).toString();
  LienGoogle *lien = lienParEvenementLocal(c, num);
  if (!lien) {
    // The identifier is chosen here, so the link can be written without reading it from the
    // answer. Id128 gives 32 hexadecimal digits without braces or dashes, characters that Google
    // Calendar accepts in an event id.
    e.id = QUuid::createUuid().toString(QUuid::Id128);
    postEvent(e, QString());
    // Without a 200 no link is stored, so the event remains unlinked and can be sent by a later
    // run.
    if (StatutRequete == QLatin1String("200"))
      insererLien(c, e.id, num.toLongLong(), tamponApresGoogle());
    return;
  }
  const QDateTime dtmaj = Sql::lireDateHeure(ev.value(QStringLiteral("dtmaj")));
  // An event stamped at or before the link's DtMaj has not changed since the pair was made equal,
  // including one just written by the pull.
  if (!dtmaj.isValid() || dtmaj <= lien->DtMaj) return;
  e.id = lien->EventId;
  postEvent(e, e.id);
  if (StatutRequete != QLatin1String("200")) return;
  const QDateTime stamp = tamponApresGoogle();
  if (Sql::executer(QStringLiteral("UPDATE SyncGCal SET DtMaj = ? WHERE AgendaId = ? AND "
                                   "EventId = ?"),
                    {stamp, c.AgendaId, e.id})
          .isActive())
    lien->DtMaj = stamp;
}

// Returns false when the run is refused or the links cannot be read, and true once all steps were
// gone through, even if single events failed on the way.
bool SynchroAgendaGoogle() {
  Principale &p = principale();
  // Never a step of the hidden copy; one run at a time.
  if (p.Argument.compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0) return false;
  if (g_enCours) {
    Systeme::LogDebug(QStringLiteral("SynchroAgendaGoogle"), QStringLiteral("refus"),
                      QStringLiteral("synchronisation déjà en cours"));
    return false;
  }
  g_enCours = true;
  // Clears the flag on each way out, early returns included; otherwise one failed run would block
  // those that follow.
  struct Fin {
    ~Fin() { g_enCours = false; }
  } fin;

  if (!GoogleServices::JetonValide()) GoogleServices::getAuthToken(true);
  LiensFenetre::LigneEtat ligne(QStringLiteral("Synchro agenda Google"));
  ContexteSynchro c;
  c.AgendaId = p.AgendaId;
  // Taken before anything is written: the push sends only events stamped strictly before it.
  c.Debut = tampon();
  c.FinFenetre = c.Debut.addDays(30);
  QDateTime premiere;
  // With no earlier synchronisation known, the window goes back 30 days. `premiere` remembers that
  // start for the warning below.
  if (!DerniereSynchro.isValid() || DerniereSynchro <= GCalEvent::DateVide()) {
    DerniereSynchro = c.Debut.addDays(-30);
    premiere = DerniereSynchro;
  }

  // Pending deletions first.
  bool ok = false;
  const QList<QVariantMap> aSupprimer = Sql::lignes(
      QStringLiteral("SELECT EventId, NumEvt FROM SyncGCal WHERE AgendaId = ? AND Deleted = ?"),
      {c.AgendaId, true}, &ok);
  for (const QVariantMap &l : aSupprimer) {
    // Only this copy's row: the event may have a newer, live copy of its own.
    const QString id = l.value(QStringLiteral("EventId")).toString();
    getdelEvent(id, true);
    // The row is deleted only after Google's confirmation. If either step fails, the id joins
    // EnAttente so that the pull does not import the event again.
    if (!suppressionFaite(StatutRequete) ||
        !Sql::executer(QStringLiteral("DELETE FROM SyncGCal WHERE AgendaId = ? AND EventId = ? "
                                      "AND Deleted = ?"),
                       {c.AgendaId, id, true})
             .isActive())
      c.EnAttente << id;
  }

  const QList<QVariantMap> liens = Sql::lignes(
      QStringLiteral("SELECT EventId, NumEvt, DtMaj FROM SyncGCal WHERE AgendaId = ? AND "
                     "Deleted = ?"),
      {c.AgendaId, false}, &ok);
  if (!ok) return false;  // no link table: the settings create it when the sync is switched on
  QDateTime derniere;
  for (const QVariantMap &l : liens) {
    const LienGoogle lien{l.value(QStringLiteral("EventId")).toString(),
                          l.value(QStringLiteral("NumEvt")).toString(),
                          Sql::lireDateHeure(l.value(QStringLiteral("DtMaj")))};
    c.Liens << lien;
    if (lien.DtMaj.isValid() && (!derniere.isValid() || lien.DtMaj > derniere))
      derniere = lien.DtMaj;
  }
  // The newest link stamp replaces the starting point, less one day: a link stamped on the 10th at
  // 14:00 makes the pull start on the 9th at 14:00. The overlap catches changes close to the last
  // run.
  if (derniere.isValid()) DerniereSynchro = derniere.addDays(-1);
  // Still equal to `premiere` means that no link moved the start, so the warning is for a first
  // synchronisation.
  if (premiere.isValid() && DerniereSynchro == premiere)
    Systeme::AfficherMessage(
        QStringLiteral("Attention, les évènements créés sur l'agenda Google ne sont pas liés aux "
                       "sociétés.") +
        kCRLFSynchroGoogle +
        QStringLiteral("Vous pouvez recréer le lien à partir de la fiche de l'évènement (depuis "
                       "l'onglet planning)"));

  // Pull.
  const std::optional<QJsonObject> reponse = findEvents(QString(), DerniereSynchro);
  // Without a usable answer the pull is skipped, yet the deletions and the push below still take
  // place.
  if (reponse && reponse->value(QStringLiteral("items")).isArray()) {
    GCalEvent e;
    for (const QJsonValue &v : reponse->value(QStringLiteral("items")).toArray()) {
      // The same object serves each item, so it must be emptied or fields missing from one event
      // would keep the previous one's values.
      e.Clear();
      e.fromJSONObject(v.toObject());
      IntegrerEvenementGoogle(c, e);
    }
  }

  // The deletions the user agreed to, with their Outlook copies and their links, together.
  if (!c.Suppressions.isEmpty()) {
    for (const QString &n : c.Suppressions) majOutlook(n.toLongLong(), true);
    // Numbers are bound as integers for Evenements and as text for SyncGCal, after the agenda. For
    // events 12 and 15, dans is " IN (?,?)", nums is {12, 15} and textes is {AgendaId, "12",
    // "15"}.
    QStringList marques;
    QVariantList nums, textes{c.AgendaId};
    for (const QString &n : c.Suppressions) {
      marques << QStringLiteral("?");
      nums << n.toLongLong();
      textes << n;
    }
    const QString dans =
        QStringLiteral(" IN (") + marques.join(QLatin1Char(',')) + QLatin1Char(')');
    Sql::Transaction t;
    const bool supprimes =
        Fiches::Evenements().supprimerTous(Filtre(QStringLiteral("Num") + dans, nums)) >= 0 &&
        Sql::executer(QStringLiteral("DELETE FROM SyncGCal WHERE AgendaId = ? AND NumEvt") + dans,
                      textes)
            .isActive();
    if (!supprimes || !t.valider())
      Systeme::LogDebug(QStringLiteral("SynchroAgendaGoogle"), QStringLiteral("suppressions"),
                        c.Suppressions.join(QLatin1Char(',')));
  }

  // Push: the events stamped before the run (nothing the pull just wrote).
  const Filtre envoi = Sql::avecCondition(
      QStringLiteral("SELECT Num, NumSoc, Detail, DateEvenement, DateCreationEvt, dtmaj FROM "
                     "Evenements"),
      fenetre(c,
              Filtre(QStringLiteral("dtmaj > ? AND dtmaj < ?"), {GCalEvent::DateVide(), c.Debut})),
      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> aEnvoyer = Sql::lignes(envoi.sql(), envoi.valeurs());
  // Links created by one sending join c.Liens at once, so the list stays current for the events
  // that follow.
  for (const QVariantMap &ev : aEnvoyer) EnvoyerEvenementGoogle(c, ev);

  Fonctionnel::EnregistrerJetonGoogle();
  const QDateTime m = Horloge::maintenant();
  // Reached only by a run that went through all its steps; the early returns above leave no line
  // in the file.
  Systeme::EcrireFichier(FichierSuivi(),
                         m.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                             m.toString(QStringLiteral("HH:mm:ss")) +
                             QStringLiteral(" : Synchronisation Agenda Google"),
                         1);
  return true;
}

}  // namespace GCalModule
