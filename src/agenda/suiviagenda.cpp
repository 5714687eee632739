#include "agenda/suiviagenda.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSqlQuery>

#include "agenda/formjourcalendrier.h"
#include "agenda/formlisteactions.h"
#include "agenda/formnewcal.h"
#include "agenda/listeactions.h"
#include "common/ecrans.h"
#include "common/principale.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace VuesAgenda {

namespace {

template <class T>
T *charge(const char *nom) {
  return qobject_cast<T *>(Ecrans::SiCharge(QString::fromLatin1(nom)));
}

}  // namespace

QList<QDate> JoursTouches(const Changements::Lot &lot) {
  QList<QDate> jours;
  const auto ajouter = [&](const QDate &d) {
    if (d.isValid() && !jours.contains(d)) jours << d;
  };
  QVariantList actuels;
  for (const Changements::Changement &c : lot.changements) {
    if (c.table != QLatin1String("Evenements")) continue;
    ajouter(c.avant.value(QStringLiteral("DateEvenement")).toDateTime().date());
    if (c.nature != Changements::Nature::Suppression) actuels << c.fiche;
  }
  // Where the events written stand now, in slices an engine takes in one statement: the days
  // to read again, each view then reading what it shows through the agenda's rule.
  const Visibilite::Exemption journal(Visibilite::LectureExempte::JournalChangements);
  for (qsizetype i = 0; i < actuels.size(); i += 500) {
    const QVariantList tranche = actuels.mid(i, 500);
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT DateEvenement FROM Evenements WHERE Num IN (") +
            QStringList(tranche.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')'),
        tranche);
    while (q.next()) ajouter(Sql::lireDate(q.value(0)));
  }
  return jours;
}

void SuivreChangements(const Changements::Lot &lot) {
  if (!lot.touche(QStringLiteral("Evenements"))) return;
  const QString &utilisateur = principale().Utilisateur;
  QPointer<FormListeActions> liste = charge<FormListeActions>("FormListeActions");
  QPointer<FormNewCal> agenda = charge<FormNewCal>("FormNewCal");
  QPointer<FormJourCalendrier> journee = charge<FormJourCalendrier>("FormJourCalendrier");
  if (lot.toutRelire) {
    ListeActions::SupprimerCachesCal(utilisateur);
    if (liste) liste->ActualiserTout();
    if (agenda) {
      agenda->etat().PeriodeChargee = ReglesCalendrier::PeriodeForcee();
      if (agenda->etat().ModeVue == EtatCalendrier::Planning)
        agenda->ChargerPlanning();
      else
        agenda->ChargerCalendrier();
    }
    if (journee) journee->ActualiserActions();
    return;
  }
  const QList<QDate> jours = JoursTouches(lot);
  // The month marks: the list refreshes the days of its month itself and drops the files of
  // the others; closed, the files of the months touched go.
  for (const QDate &j : jours) {
    if (liste)
      liste->ActualiserJour(j);
    else
      QFile::remove(ListeActions::FichierCacheCal(utilisateur, j));
  }
  if (agenda) {
    const EtatCalendrier &e = agenda->etat();
    const QDate debut = e.ModeVue == EtatCalendrier::Mois
                            ? QDate(e.JourConsulte.year(), e.JourConsulte.month(), 1)
                            : e.DebutSemaine;
    const QDate fin = e.ModeVue == EtatCalendrier::Mois ? debut.addMonths(1) : debut.addDays(7);
    bool dedans = e.ModeVue == EtatCalendrier::Planning && !jours.isEmpty();
    for (const QDate &j : jours) dedans = dedans || (j >= debut && j < fin);
    if (dedans) {
      if (e.ModeVue == EtatCalendrier::Semaine) {
        // Box by box: the events written, where they now stand in the week (or gone from it).
        for (const Changements::Changement &c : lot.changements)
          if (c.table == QLatin1String("Evenements") && agenda) agenda->MajEvt(c.fiche);
      } else if (e.ModeVue == EtatCalendrier::Mois) {
        agenda->MajEvt(0);
      } else {
        agenda->ChargerPlanning();
      }
    }
  }
  if (journee && jours.contains(journee->jour())) journee->ActualiserActions();
}

}  // namespace VuesAgenda
