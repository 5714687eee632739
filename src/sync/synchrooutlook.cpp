#include "sync/synchrooutlook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "common/compterendu.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/modevenements.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/evtoutlook.h"
#include "mailfolder/rdvoutlook.h"

namespace SynchroOutlook {

namespace {

const QString kSynchroOutlook_crlf = QStringLiteral("\r\n");

// The calendar folder read once: the identifiers of its appointments, and whether every file
// could be read (an identifier missing from an incomplete reading is not proof of deletion).
struct synchroOutlook_Index {
  QSet<QString> uids;
  bool complet = true;
  QSet<QDateTime> debuts;  // starts of the appointments around the window, to the minute
};

QDateTime synchroOutlook_tampon() {
  const QDateTime t = Horloge::maintenant();
  return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

bool synchroOutlook_calendrierLisible() {
  if (!Outlook::Disponible()) return false;
  const QFileInfo fi(Outlook::DossierCalendrier());
  return fi.exists() && fi.isDir() && fi.isReadable() && fi.isExecutable();
}

QString synchroOutlook_texte(QString valeur) {
  return valeur.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\n'), kSynchroOutlook_crlf);
}

synchroOutlook_Index synchroOutlook_indexer() {
  synchroOutlook_Index index;
  for (const Outlook::RendezVous &r : Outlook::RendezVousDuDossier(&index.complet))
    if (!r.uid.isEmpty()) index.uids.insert(r.uid);
  // The starts pass 1 may meet (its events lie from two days back to 30 days ahead), read once
  // rather than once per event.
  const QDateTime maintenant = Horloge::maintenant();
  for (const Outlook::RendezVous &r :
       Outlook::RendezVousEntre(maintenant.addDays(-3), maintenant.addDays(31)))
    index.debuts.insert(r.debut);
  return index;
}

bool synchroOutlook_lie(const QString &detail) {
  return detail.contains(QLatin1String("(OTL")) && !detail.contains(QLatin1String("(OTL)"));
}

// Pass 1: the user's planned events of the window to the calendar folder.
void synchroOutlook_envoyer(synchroOutlook_Index &index, BilanSynchroOutlook &bilan) {
  const QDateTime maintenant = Horloge::maintenant();
  bool ok = false;
  // None of a company the user may not see goes to the calendar folder.
  const Filtre envoi = Sql::avecCondition(
      QStringLiteral("SELECT Num, NumSoc, DateEvenement, Detail FROM Evenements"),
      Filtre(QStringLiteral("DateEvenement >= ? AND DateEvenement < ? AND DateEvenement > "
                            "DateCreationEvt AND (Utilisateur = ? OR Utilisateur = ?)"),
             {maintenant.addDays(-2), maintenant.addDays(30), principale().Utilisateur,
              QStringLiteral("Tous")})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> evts = Sql::lignes(envoi.sql(), envoi.valeurs(), &ok);
  if (!ok) return;
  for (const QVariantMap &e : evts) {
    const qint64 num = e.value(QStringLiteral("Num")).toLongLong();
    const QString detail = e.value(QStringLiteral("Detail")).toString();
    QDateTime debut = Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement")));
    if (!debut.isValid()) continue;
    if (debut.time() == QTime(0, 0)) debut.setTime(QTime(8, 0));

    if (synchroOutlook_lie(detail)) {
      const QString uid = Outlook::IdentifiantLien(detail);
      // Gone only on a clean lookup: every file read and the folder still there.
      if (uid.isEmpty() || index.uids.contains(uid) || !index.complet ||
          !synchroOutlook_calendrierLisible())
        continue;
      if (Fiches::Evenements().modifierTous(
              {{QStringLiteral("Utilisateur"), QStringLiteral("DELETED")},
               {QStringLiteral("dtmaj"), synchroOutlook_tampon()}},
              Filtre(QStringLiteral("Num = ?"), {num})) > 0) {
        ++bilan.supprimes;
        GCalModule::SupprEvtGoogle(num);
      }
      continue;
    }

    const QDateTime minute(debut.date(), QTime(debut.time().hour(), debut.time().minute()));
    if (index.debuts.contains(minute)) continue;  // the start is taken: left unlinked
    Outlook::NouveauRendezVous r;
    r.debut = debut;
    r.minutes = ModEvenements::AnalyserDuree(detail);
    const QString titre = ModEvenements::ExtraireTitre(detail);
    const QString type = ModEvenements::DeterminerTypeAction(titre);
    r.categorie = Outlook::CategorieOutlook(type, false);
    r.sujet = titre.size() < 150 ? titre : type;
    const qint64 numSoc = e.value(QStringLiteral("NumSoc")).toLongLong();
    if (numSoc > 0) {
      const Filtre f = Sql::avecCondition(
          QStringLiteral("SELECT RaisonSociale, NomContact, Telephone, Adresse1, CP, Ville FROM "
                         "Societes"),
          Filtre(QStringLiteral("Num = ?"), {numSoc}).et(Visibilite::Societes()));
      const QVariantMap soc = Sql::ligne(f.sql(), f.valeurs());
      if (!soc.isEmpty()) {
        auto v = [&soc](const char *c) { return soc.value(QLatin1String(c)).toString(); };
        r.corps = v("RaisonSociale") + kSynchroOutlook_crlf +
                  QStringLiteral("Contact principal : ") + v("NomContact") + kSynchroOutlook_crlf +
                  QStringLiteral(" Téléphone : ") + v("Telephone");
        r.lieu = v("Adresse1") + QStringLiteral(" - ") + v("CP") + QLatin1Char(' ') + v("Ville");
      }
    }
    const QString uid = Outlook::CreerRendezVous(r);
    if (uid.isEmpty()) {
      Systeme::LogError(
          QStringLiteral("SynchroAgendaOutlook"), 0,
          QStringLiteral("Rendez-vous non écrit dans ") + Outlook::DossierCalendrier());
      continue;
    }
    ++bilan.envoyes;
    index.uids.insert(uid);
    index.debuts.insert(r.debut);
    // The event is linked to what was written: an empty mark "(OTL)" gets the identifier,
    // or the second pass would take the appointment for a new one and copy it back.
    const QString marque = QStringLiteral("(OTL") + uid + QLatin1Char(')');
    QString lie = detail;
    if (const qsizetype vide = lie.indexOf(QLatin1String("(OTL)")); vide >= 0)
      lie.replace(vide, 5, marque);
    else if (!lie.contains(QLatin1String("(OTL")))
      lie += kSynchroOutlook_crlf + marque;
    // Unlinked, the appointment would come back as a new event at the next pass: said.
    if (lie != detail &&
        Fiches::Evenements().modifierTous(
            {{QStringLiteral("Detail"), lie}, {QStringLiteral("dtmaj"), synchroOutlook_tampon()}},
            Filtre(QStringLiteral("Num = ?"), {num})) <= 0)
      Systeme::LogError(
          QStringLiteral("SynchroAgendaOutlook"), 0,
          QStringLiteral("Rendez-vous écrit mais non lié à l'événement ") + QString::number(num));
  }
}

// Pass 2: the appointments of the window into the events.
void synchroOutlook_recevoir(BilanSynchroOutlook &bilan) {
  const QDate aujourdhui = Horloge::aujourdhui();
  const QDateTime maintenant = Horloge::maintenant();
  const QList<Outlook::RendezVous> rdvs =
      Outlook::RendezVousEntre(QDateTime(aujourdhui.addDays(-2), QTime(0, 0)),
                               QDateTime(aujourdhui.addDays(30), QTime(0, 0)).addSecs(1));
  for (const Outlook::RendezVous &r : rdvs) {
    if (r.uid.isEmpty()) continue;  // nothing to link it by
    QString texte =
        synchroOutlook_texte(r.sujet) + kSynchroOutlook_crlf + synchroOutlook_texte(r.corps);
    if (!r.lieu.isEmpty())
      texte += kSynchroOutlook_crlf + QStringLiteral("Lieu : ") + synchroOutlook_texte(r.lieu);
    if (!r.participants.isEmpty())
      texte += kSynchroOutlook_crlf + QStringLiteral("Participants : ") + r.participants;

    // The events carrying this appointment's own mark (not one whose identifier merely
    // contains it).
    const QString motif = QStringLiteral("%(OTL") + Sql::echapperLike(r.uid) + QStringLiteral(")%");
    bool ok = false;
    const Filtre marque =
        r.recurrent
            ? Filtre(
                  QStringLiteral("DateEvenement >= ? AND Detail LIKE ?") + Sql::clauseEchappement(),
                  {r.debut, motif})
            : Filtre(QStringLiteral("DateEvenement > ? AND DateEvenement < ? AND Detail LIKE ?") +
                         Sql::clauseEchappement(),
                     {maintenant.addDays(-5), maintenant.addDays(33), motif});
    const QString ordre = (r.recurrent ? QStringLiteral("ORDER BY DateEvenement, Num")
                                       : QStringLiteral("ORDER BY Num")) +
                          Sql::limite(1);
    // The event of a company the user may see is moved; one he may not see is neither moved
    // nor made again.
    const Filtre vus = Sql::avecCondition(
        QStringLiteral("SELECT Num, DateEvenement FROM Evenements"),
        marque.et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))), ordre);
    const QList<QVariantMap> lies = Sql::lignes(vus.sql(), vus.valeurs(), &ok);
    if (!ok) continue;
    if (lies.isEmpty()) {
      const Visibilite::Exemption e(Visibilite::LectureExempte::Doublon);
      const Filtre tous =
          Sql::avecCondition(QStringLiteral("SELECT Num FROM Evenements"), marque, ordre);
      if (!Sql::lignes(tous.sql(), tous.valeurs(), &ok).isEmpty() || !ok) continue;
    }
    if (!lies.isEmpty()) {
      const QVariantMap &e = lies.first();
      if (Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement"))) != r.debut &&
          Fiches::Evenements().modifierTous(
              {{QStringLiteral("DateEvenement"), r.debut},
               {QStringLiteral("dtmaj"), synchroOutlook_tampon()}},
              Filtre(QStringLiteral("Num = ?"), {e.value(QStringLiteral("Num")).toLongLong()})) > 0)
        ++bilan.deplaces;
      continue;
    }

    if (r.prive) texte = QStringLiteral("Evènement privé");
    const int minutes = static_cast<int>(r.debut.secsTo(r.fin) / 60);
    QString detail = texte + kSynchroOutlook_crlf;
    if (minutes == ModEvenements::AnalyserDuree(texte))
      detail += QStringLiteral("[Origine:Outlook]");
    else
      detail += QStringLiteral("pendant %1mn").arg(minutes);
    if (r.recurrent) detail += kSynchroOutlook_crlf + QStringLiteral("Evènement récurrent");
    detail += kSynchroOutlook_crlf + QStringLiteral("(OTL") + r.uid + QLatin1Char(')');
    if (Fiches::Evenements()
            .inserer({{QStringLiteral("NumSoc"), -1},
                      {QStringLiteral("DateEvenement"), r.debut},
                      {QStringLiteral("DateCreationEvt"), QDateTime(aujourdhui, QTime(0, 0))},
                      {QStringLiteral("Utilisateur"), principale().Utilisateur},
                      {QStringLiteral("Detail"), detail},
                      {QStringLiteral("dtmaj"), synchroOutlook_tampon()}})
            .num > 0)
      ++bilan.importes;
  }
}

// The progress caption of the splash screen, while it is shown in the interactive copy.
void synchroOutlook_info(const QString &texte) {
  if (principale().Argument.isEmpty() && Systeme::FeuilleVisible(QStringLiteral("Accueil")))
    LiensFenetre::InfoAccueil(texte);
}

}  // namespace

BilanSynchroOutlook SynchroAgendaOutlook(bool calendrierParDefaut) {
  BilanSynchroOutlook bilan;
  // The calendar is a folder of the local mail folder. The user's own asking (the settings
  // link) makes it when it is missing, or nothing would ever be written there; an unattended
  // run never does: a calendar moved away is not taken for an empty one.
  bool cree = false;
  if (calendrierParDefaut && Outlook::Disponible() &&
      !QFileInfo::exists(Outlook::DossierCalendrier()))
    cree = QDir().mkpath(Outlook::DossierCalendrier());
  if (!synchroOutlook_calendrierLisible()) {
    bilan.outlookAbsent = true;
    bilan.raison = Outlook::RaisonIndisponible();
    if (bilan.raison.isEmpty())
      bilan.raison = QFileInfo::exists(Outlook::DossierCalendrier())
                         ? QStringLiteral("Le dossier %1 ne peut pas être lu.")
                               .arg(QDir::toNativeSeparators(Outlook::DossierCalendrier()))
                         : QStringLiteral(
                               "Le dossier %1 n'existe pas (le lien « Choisir un calendrier "
                               "Outlook par défaut » des paramètres le crée).")
                               .arg(QDir::toNativeSeparators(Outlook::DossierCalendrier()));
    CompteRendu::Echec(bilan.raison);
    return bilan;
  }
  synchroOutlook_info(QStringLiteral("Récupération informations Outlook"));
  synchroOutlook_Index index = synchroOutlook_indexer();
  // A calendar made just now holds nothing yet: the appointments of earlier links are not
  // gone for that.
  if (cree) index.complet = false;
  synchroOutlook_info(QStringLiteral("Envoi des événements vers Outlook"));
  synchroOutlook_envoyer(index, bilan);
  synchroOutlook_info(QStringLiteral("Récupération des événements depuis Outlook"));
  synchroOutlook_recevoir(bilan);
  CompteRendu::Noter(TexteBilan(bilan));
  return bilan;
}

QString TexteBilan(const BilanSynchroOutlook &b) {
  if (b.outlookAbsent) return b.raison;
  return QStringLiteral(
             "Calendrier local %1 : %2 évènement(s) écrit(s), %3 rendez-vous importé(s), %4 "
             "déplacé(s), %5 supprimé(s)")
      .arg(QDir::toNativeSeparators(Outlook::DossierCalendrier()))
      .arg(b.envoyes)
      .arg(b.importes)
      .arg(b.deplaces)
      .arg(b.supprimes);
}

}  // namespace SynchroOutlook
