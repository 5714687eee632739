// The Outlook calendar synchronisation on both engines, against a small calendar folder
// (tests/fixtures/mailfolder-sync, dates written relative to today): events sent and linked,
// appointments imported (a recurring one, a private one, one with a stated length), a moved
// appointment copied back, a gone appointment marking its event, the empty mark given its
// identifier (one event, not a copy back), a second run that changes nothing, and a missing
// calendar folder that touches nothing.
#include <QFileInfo>
#include <QtTest>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/evtoutlook.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "sync/synchrooutlook.h"

namespace {

QDateTime jour(int j, int h = 0, int m = 0) {
  return QDateTime(Horloge::aujourdhui().addDays(j), QTime(h, m));
}

// The fixture files copied into `calendrier`, "@Jn@" read as the date of today + n.
void copierFixtures(const QString &calendrier) {
  QVERIFY(QDir().mkpath(calendrier));
  const QDir source(Support::fixture(QStringLiteral("mailfolder-sync")));
  const QStringList noms = source.entryList({QStringLiteral("*.ics")}, QDir::Files);
  QCOMPARE(noms.size(), 4);
  static const QRegularExpression jeton(QStringLiteral("@J(\\d+)@"));
  for (const QString &n : noms) {
    QFile f(source.filePath(n));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString t = QString::fromUtf8(f.readAll());
    QRegularExpressionMatch m;
    while ((m = jeton.match(t)).hasMatch())
      t.replace(m.capturedStart(), m.capturedLength(),
                Horloge::aujourdhui()
                    .addDays(m.captured(1).toInt())
                    .toString(QStringLiteral("yyyyMMdd")));
    QFile sortie(QDir(calendrier).filePath(n));
    QVERIFY(sortie.open(QIODevice::WriteOnly));
    sortie.write(t.toUtf8());
  }
}

qint64 evenement(const QDateTime &date, const QString &detail, qint64 numSoc = -1) {
  return Sql::inserer(QStringLiteral("Evenements"),
                      {{QStringLiteral("NumSoc"), numSoc},
                       {QStringLiteral("DateEvenement"), date},
                       {QStringLiteral("DateCreationEvt"), Horloge::maintenant()},
                       {QStringLiteral("Detail"), detail},
                       {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
}

QVariantMap ligne(qint64 num) {
  return Sql::ligne(QStringLiteral("SELECT DateEvenement, Detail, Utilisateur FROM Evenements "
                                   "WHERE Num = ?"),
                    {num});
}

QList<QVariantMap> importes(const QString &uid) {
  return Sql::lignes(QStringLiteral("SELECT Num, NumSoc, DateEvenement, Detail, Utilisateur FROM "
                                    "Evenements WHERE Detail LIKE ? ORDER BY DateEvenement"),
                     {QStringLiteral("%(OTL") + uid + QStringLiteral(")%")});
}

// Every row as text, to see that a run changed nothing.
QStringList etat() {
  QStringList s;
  for (const QVariantMap &r :
       Sql::lignes(QStringLiteral("SELECT Num, DateEvenement, Detail, Utilisateur, dtmaj FROM "
                                  "Evenements ORDER BY Num")))
    s << QStringList{r.value(QStringLiteral("Num")).toString(),
                     Sql::lireDateHeure(r.value(QStringLiteral("DateEvenement")))
                         .toString(Qt::ISODate),
                     r.value(QStringLiteral("Detail")).toString(),
                     r.value(QStringLiteral("Utilisateur")).toString(),
                     Sql::lireDateHeure(r.value(QStringLiteral("dtmaj"))).toString(Qt::ISODate)}
             .join(QLatin1Char('|'));
  return s;
}

// Each appointment file with its bytes and time, to see that a run wrote none.
QMap<QString, QByteArray> fichiers() {
  QMap<QString, QByteArray> r;
  const QDir d(Outlook::DossierCalendrier());
  for (const QFileInfo &fi : d.entryInfoList({QStringLiteral("*.ics")}, QDir::Files)) {
    QFile f(fi.filePath());
    if (f.open(QIODevice::ReadOnly))
      r.insert(fi.fileName(), f.readAll() + fi.lastModified().toString(Qt::ISODateWithMs).toUtf8());
  }
  return r;
}

int nbFichiers() {
  return QDir(Outlook::DossierCalendrier())
      .entryList({QStringLiteral("*.ics")}, QDir::Files)
      .size();
}

}  // namespace

class TstSynchroOutlook : public QObject {
  Q_OBJECT

 private slots:
  void synchro_data() { Support::moteurs_data(); }
  void synchro() {
    QFETCH(Support::Moteur, moteur);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    const QString racine = env.nouveauDossier(QStringLiteral("Messagerie"));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    copierFixtures(Outlook::DossierCalendrier());
    if (QTest::currentTestFailed()) return;
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("ACME")},
                      {QStringLiteral("NomContact"), QStringLiteral("Jean Dupont")},
                      {QStringLiteral("Telephone"), QStringLiteral("04 72 00 00 00")},
                      {QStringLiteral("Adresse1"), QStringLiteral("3 rue Haute")},
                      {QStringLiteral("CP"), QStringLiteral("69001")},
                      {QStringLiteral("Ville"), QStringLiteral("Lyon")}});
    QVERIFY(soc > 0);

    const qint64 aEnvoyer = evenement(jour(2), QStringLiteral("Rendez-vous chez ACME"), soc);
    const qint64 disparu = evenement(jour(4, 10), QStringLiteral("Réunion\r\n(OTLdisparu@essai)"));
    const qint64 deplace =
        evenement(jour(6, 9), QStringLiteral("Appel client\r\n(OTLfixture-deplace@essai)"));
    const qint64 marqueVide = evenement(jour(7, 15), QStringLiteral("Visite\r\n(OTL)"));
    // Written at the time it records: never sent.
    const qint64 journal =
        evenement(Horloge::maintenant().addSecs(-3600), QStringLiteral("Appel passé"));
    // Another user's event: not this user's to send or to mark.
    const qint64 autre =
        Sql::inserer(QStringLiteral("Evenements"),
                     {{QStringLiteral("NumSoc"), -1},
                      {QStringLiteral("DateEvenement"), jour(3, 16)},
                      {QStringLiteral("DateCreationEvt"), Horloge::maintenant()},
                      {QStringLiteral("Detail"), QStringLiteral("Point\r\n(OTLinconnu@essai)")},
                      {QStringLiteral("Utilisateur"), QStringLiteral("Julie")}});
    QVERIFY(journal > 0 && autre > 0);

    // The splash screen shown: the run's captions on its label.
    QWidget accueil;
    accueil.setObjectName(QStringLiteral("Accueil"));
    accueil.show();
    QStringList legendes;
    LiensFenetre::liens().infoAccueil = [&legendes](const QString &t) { legendes << t; };
    const SynchroOutlook::BilanSynchroOutlook b = SynchroOutlook::SynchroAgendaOutlook(false);
    accueil.hide();
    QCOMPARE(legendes, (QStringList{QStringLiteral("Récupération informations Outlook"),
                                    QStringLiteral("Envoi des événements vers Outlook"),
                                    QStringLiteral("Récupération des événements depuis Outlook")}));
    QVERIFY(!b.outlookAbsent);
    QCOMPARE(b.envoyes, 2);    // the date-only event and the one with the empty mark
    QCOMPARE(b.supprimes, 1);  // the appointment that is gone
    // 1 + 3 occurrences + the private one; the appointment sent for the event with the empty
    // mark is that event's, not a new one.
    QCOMPARE(b.importes, 5);
    QCOMPARE(b.deplaces, 2);  // the moved one, and the date-only event now at 08:00

    // Sent: linked, an appointment at 08:00, copied back by the second pass.
    QVariantMap e = ligne(aEnvoyer);
    const QString detailEnvoye = e.value(QStringLiteral("Detail")).toString();
    QVERIFY2(detailEnvoye.startsWith(QStringLiteral("Rendez-vous chez ACME\r\n(OTL")),
             qPrintable(detailEnvoye));
    QCOMPARE(Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement"))), jour(2, 8));
    // Gone: marked, the other user's event with an unknown mark left alone.
    QCOMPARE(ligne(disparu).value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("DELETED"));
    QCOMPARE(ligne(autre).value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Julie"));
    // Moved in Outlook: the start copied back, the text unchanged.
    e = ligne(deplace);
    QCOMPARE(Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement"))), jour(6, 11));
    QCOMPARE(e.value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Appel client\r\n(OTLfixture-deplace@essai)"));
    // The empty mark: sent, the mark given its identifier (one mark), one event for it.
    const QString detailVide = ligne(marqueVide).value(QStringLiteral("Detail")).toString();
    QVERIFY2(detailVide.startsWith(QStringLiteral("Visite\r\n(OTL")) && detailVide.endsWith(u')') &&
                 detailVide.count(QStringLiteral("(OTL")) == 1,
             qPrintable(detailVide));
    const QString uidVide = Outlook::IdentifiantLien(detailVide);
    QVERIFY(!uidVide.isEmpty());
    QVERIFY(!Outlook::FichierRendezVous(uidVide).isEmpty());
    QCOMPARE(importes(uidVide).size(), 1);
    QCOMPARE(ligne(journal).value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Appel passé"));
    QCOMPARE(nbFichiers(), 6);

    // Imported: text, length line, mark, owner, no company.
    QList<QVariantMap> r = importes(QStringLiteral("fixture-nouveau@essai"));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Réunion d'équipe\r\nOrdre du jour, budget\r\nLieu : Salle B\r\n"
                            "Participants : Anne\r\npendant 45mn\r\n"
                            "(OTLfixture-nouveau@essai)"));
    QCOMPARE(Sql::lireDateHeure(r.first().value(QStringLiteral("DateEvenement"))), jour(3, 10));
    QCOMPARE(r.first().value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Paul"));
    QCOMPARE(r.first().value(QStringLiteral("NumSoc")).toLongLong(), -1);
    r = importes(QStringLiteral("fixture-hebdo@essai"));
    QCOMPARE(r.size(), 3);
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(Sql::lireDateHeure(r.at(i).value(QStringLiteral("DateEvenement"))),
               jour(1 + 7 * i, 9));
      QCOMPARE(r.at(i).value(QStringLiteral("Detail")).toString(),
               QStringLiteral("Point hebdo\r\n\r\n[Origine:Outlook]\r\nEvènement récurrent\r\n"
                              "(OTLfixture-hebdo@essai)"));
    }
    r = importes(QStringLiteral("fixture-prive@essai"));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Evènement privé\r\npendant 60mn\r\n(OTLfixture-prive@essai)"));

    // A second run changes nothing on either side.
    QVERIFY(Support::semer(QStringLiteral("UPDATE Evenements SET dtmaj = ?"),
                           {QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))})
                .isActive());
    const QStringList avant = etat();
    const QMap<QString, QByteArray> fichiersAvant = fichiers();
    const SynchroOutlook::BilanSynchroOutlook b2 = SynchroOutlook::SynchroAgendaOutlook(true);
    QCOMPARE(b2.envoyes + b2.supprimes + b2.importes + b2.deplaces, 0);
    QCOMPARE(etat(), avant);
    QCOMPARE(fichiers(), fichiersAvant);
    QCOMPARE(importes(uidVide).size(), 1);
    QCOMPARE(legendes.size(), 3);  // the splash screen hidden: no caption
    LiensFenetre::liens().infoAccueil = nullptr;

    // The calendar folder gone (moved away): Outlook is absent, no event is marked gone.
    QVERIFY(QDir().rename(Outlook::DossierCalendrier(), racine + QStringLiteral("/Ailleurs")));
    const SynchroOutlook::BilanSynchroOutlook b3 = SynchroOutlook::SynchroAgendaOutlook(false);
    QCOMPARE(etat(), avant);
    QVERIFY(b3.outlookAbsent);
    QVERIFY(!QFileInfo::exists(Outlook::DossierCalendrier()));  // never made unattended
    // The user's own run (the settings link) makes it again, empty: no event is marked gone
    // for that.
    const SynchroOutlook::BilanSynchroOutlook b4 = SynchroOutlook::SynchroAgendaOutlook(true);
    QVERIFY(!b4.outlookAbsent);
    QCOMPARE(b4.supprimes, 0);
    QVERIFY(QFileInfo(Outlook::DossierCalendrier()).isDir());
    // Every event as it was (none made "DELETED").
    for (const QString &ligne : avant) QVERIFY2(etat().contains(ligne), qPrintable(ligne));
    // No folder set at all: the same.
    const QStringList apres = etat();
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), QString()));
    QVERIFY(SynchroOutlook::SynchroAgendaOutlook(false).outlookAbsent);
    QCOMPARE(etat(), apres);
  }

  // A user restricted to his service (Jean of VENTES, rights 15 to 17) sends to his calendar
  // folder his events of companies he may see; his event at a company another service holds
  // is neither sent nor named in any appointment, nor changed.
  void societeCachee_data() { Support::moteurs_data(); }
  void societeCachee() {
    QFETCH(Support::Moteur, moteur);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString racine = env.nouveauDossier(QStringLiteral("Messagerie"));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QVERIFY(QDir().mkpath(Outlook::DossierCalendrier()));
    qint64 vu = 0, cache = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      const auto societe = [](const QString &nom, const QString &proprietaire) {
        return Sql::inserer(QStringLiteral("Societes"),
                            {{QStringLiteral("RaisonSociale"), nom},
                             {QStringLiteral("NomContact"), QStringLiteral("Contact ") + nom},
                             {QStringLiteral("Proprietaire"), proprietaire}});
      };
      const auto rdv = [](const QDateTime &date, const QString &detail, qint64 numSoc) {
        return Sql::inserer(QStringLiteral("Evenements"),
                            {{QStringLiteral("NumSoc"), numSoc},
                             {QStringLiteral("DateEvenement"), date},
                             {QStringLiteral("DateCreationEvt"), Horloge::maintenant()},
                             {QStringLiteral("Detail"), detail},
                             {QStringLiteral("Utilisateur"), QStringLiteral("Jean")}});
      };
      vu = rdv(jour(2, 9), QStringLiteral("Rendez-vous Roux"),
               societe(QStringLiteral("GROUPE ROUX"), QStringLiteral("Jean")));
      cache = rdv(jour(3, 9), QStringLiteral("Rendez-vous Martin"),
                  societe(QStringLiteral("INSTITUT MARTIN"), QStringLiteral("Marc")));
    }
    const auto lu = [cache] {
      const Visibilite::LectureDeTest lectureDeTest;
      return ligne(cache);
    };
    const QVariantMap avant = lu();
    const Support::UtilisateurRestreint jean;
    principale().Droits = QStringList(18, QStringLiteral("1")).join(u';') + u';';
    const SynchroOutlook::BilanSynchroOutlook b = SynchroOutlook::SynchroAgendaOutlook(false);
    QCOMPARE(b.envoyes, 1);
    QCOMPARE(lu(), avant);
    const Visibilite::LectureDeTest lectureDeTest;
    QVERIFY(ligne(vu).value(QStringLiteral("Detail")).toString().contains(QStringLiteral("(OTL")));
    const QMap<QString, QByteArray> ecrits = fichiers();
    QCOMPARE(ecrits.size(), 1);
    for (const QByteArray &f : ecrits) {
      QVERIFY(f.contains("GROUPE ROUX"));
      QVERIFY(!f.contains("MARTIN") && !f.contains("Martin"));
    }
  }

  // Pass 1's subject and category: a title of 150 characters gives way to the action type,
  // leave gets no category here, an invoice its red one. Pass 2's identifier lookup: "_" and
  // "%" of an identifier are no wildcards, so an appointment whose identifier differs from a
  // linked one by those characters only is imported, and the linked event keeps its start.
  void sujetsEtJokers_data() { Support::moteurs_data(); }
  void sujetsEtJokers() {
    QFETCH(Support::Moteur, moteur);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    const QString racine = env.nouveauDossier(QStringLiteral("Messagerie"));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QVERIFY(QDir().mkpath(Outlook::DossierCalendrier()));
    const auto ecrire = [](const QString &uid, const QDateTime &debut) {
      QFile f(QDir(Outlook::DossierCalendrier())
                  .filePath(QString(uid).replace(u'%', u'-') + QStringLiteral(".ics")));
      return f.open(QIODevice::WriteOnly) &&
             f.write((QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:") +
                      uid + QStringLiteral("\r\nDTSTART:") +
                      debut.toString(QStringLiteral("yyyyMMdd'T'HHmmss")) +
                      QStringLiteral("\r\nDURATION:PT30M\r\nSUMMARY:Rendez-vous\r\n"
                                     "END:VEVENT\r\nEND:VCALENDAR\r\n"))
                         .toUtf8()) > 0;
    };
    QVERIFY(ecrire(QStringLiteral("rdvX1@essai"), jour(8, 9)));
    QVERIFY(ecrire(QStringLiteral("rdv_1@essai"), jour(8, 10)));
    QVERIFY(ecrire(QStringLiteral("rdv%1@essai"), jour(8, 11)));
    const qint64 lie = evenement(jour(8, 9), QStringLiteral("Visite\r\n(OTLrdvX1@essai)"));
    const QString titreLong =
        QStringLiteral("Réunion de chantier ") + QString(140, QLatin1Char('x'));
    const qint64 longue = evenement(jour(9, 9), titreLong);
    const qint64 conges = evenement(jour(10), QStringLiteral("Congés"));
    const qint64 facture = evenement(jour(11, 14), QStringLiteral("Facture à envoyer"));

    const SynchroOutlook::BilanSynchroOutlook b = SynchroOutlook::SynchroAgendaOutlook(false);
    QCOMPARE(b.envoyes, 3);
    QCOMPARE(b.supprimes, 0);
    QCOMPARE(b.importes, 2);  // rdv_1 and rdv%1, each on its own
    QCOMPARE(b.deplaces, 1);  // the date-only leave, now at 08:00
    QCOMPARE(Sql::lireDateHeure(ligne(lie).value(QStringLiteral("DateEvenement"))), jour(8, 9));
    // (counted on the exact mark: the rows' own LIKE would take "_" and "%" as wildcards)
    const auto porteurs = [](const QString &uid) {
      int n = 0;
      for (const QVariantMap &r : Sql::lignes(QStringLiteral("SELECT Detail FROM Evenements")))
        n += r.value(QStringLiteral("Detail"))
                 .toString()
                 .endsWith(QStringLiteral("(OTL") + uid + QLatin1Char(')'));
      return n;
    };
    QCOMPARE(porteurs(QStringLiteral("rdvX1@essai")), 1);
    QCOMPARE(porteurs(QStringLiteral("rdv_1@essai")), 1);
    QCOMPARE(porteurs(QStringLiteral("rdv%1@essai")), 1);

    const auto rdv = [](qint64 num) {
      const QString uid =
          Outlook::IdentifiantLien(ligne(num).value(QStringLiteral("Detail")).toString());
      QFile f(Outlook::FichierRendezVous(uid));
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString fLongue = rdv(longue);
    QVERIFY2(
        fLongue.contains(QStringLiteral("SUMMARY:") +
                         ModEvenements::DeterminerTypeAction(titreLong) + QStringLiteral("\r\n")),
        qPrintable(fLongue));
    QVERIFY(!fLongue.contains(QStringLiteral("xxxxx")));
    const QString fConges = rdv(conges);
    QVERIFY2(fConges.contains(QStringLiteral("SUMMARY:Congés")), qPrintable(fConges));
    QVERIFY(!fConges.contains(QStringLiteral("CATEGORIES")));
    QVERIFY(rdv(facture).contains(QStringLiteral("CATEGORIES:Catégorie rouge")));
  }
};

QTEST_MAIN(TstSynchroOutlook)
#include "tst_synchrooutlook.moc"
