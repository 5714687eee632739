// Every search box over names finds a name typed with "ß" or folded ("goethestraße" and
// "goethestrasse"), as names are stored ("GOETHESTRASSE"): the company search, the mailbox's
// company search, the offer card's company picker and its validation, the contact card's
// company, the candidates' name filter and the CV search's name.
// A company a mail names ("MUELLERSOEHNE") is found as a list import stored it ("MULLER SOHNE")
// on each path that looks a company up from mail.
#include <QSqlQuery>
#include <QtTest>

#include "candidates/criterescv.h"
#include "candidates/reglescv.h"
#include "common/chaines.h"
#include "common/principale.h"
#include "companies/arbresocietes.h"
#include "companies/menucontact.h"
#include "data/sql.h"
#include "imports/listeemails.h"
#include "imports/saisiesimplifiee.h"
#include "mailbox/actionsmessagerie.h"
#include "offers/selectionsociete.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

QList<qint64> numeros(const Filtre &f, const char *table) {
  QList<qint64> l;
  QSqlQuery q = Sql::executerFiltre(QStringLiteral("SELECT Num FROM ") + QLatin1String(table), f);
  while (q.next()) l << q.value(0).toLongLong();
  return l;
}

}  // namespace

class TstRechercheNoms : public QObject {
  Q_OBJECT

 private slots:
  void chaqueBoite_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("boite");
    QTest::addColumn<QString>("saisie");
    for (const char *boite : {"sociétés", "messagerie", "offre liste", "offre validation",
                              "fiche contact", "candidats", "candidats rapide", "critères CV"}) {
      const bool candidat = QByteArray(boite).startsWith("candidats") ||
                            QByteArray(boite) == QByteArray("critères CV");
      const QString eszett =
          candidat ? QStringLiteral("weißmüller") : QStringLiteral("müller goethestraße bau");
      const QString plie =
          candidat ? QStringLiteral("weissmuller") : QStringLiteral("muller goethestrasse bau");
      Support::lignesMoteurs((QByteArray(boite) + " eszett").constData(), QString::fromUtf8(boite),
                             eszett);
      Support::lignesMoteurs((QByteArray(boite) + " plié").constData(), QString::fromUtf8(boite),
                             plie);
    }
  }
  void chaqueBoite() {
    QFETCH(QString, boite);
    QFETCH(QString, saisie);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // Stored as the imports and cards store them.
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"),
                       TraitementChaines::NormaliserNom(QStringLiteral("Müller Goethestraße Bau"))},
                      {QStringLiteral("Categorie"), QStringLiteral("PROSPECTS")}});
    const qint64 autre =
        Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), u"HOLZ"_qs},
                                                  {QStringLiteral("Categorie"), u"PROSPECTS"_qs}});
    QVERIFY(soc > 0 && autre > 0);
    for (const qint64 s : {soc, autre})
      QVERIFY(Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), s},
                                                        {QStringLiteral("Nom"), u"BERG"_qs},
                                                        {QStringLiteral("Prenom"), u"Anna"_qs}}) >
              0);
    const qint64 cv = Sql::inserer(
        QStringLiteral("CV"),
        {{QStringLiteral("Nom"), TraitementChaines::CasseNom(QStringLiteral("Weißmüller"))},
         {QStringLiteral("Prenom"), QStringLiteral("Jörg")}});
    QVERIFY(Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), u"WEBER"_qs},
                                                {QStringLiteral("Prenom"), u"Lena"_qs}}) > 0);
    QVERIFY(cv > 0);
    const QList<qint64> seule{soc}, seul{cv};

    if (boite == u"sociétés"_qs) {
      QCOMPARE(ArbreSocietes::Rechercher(saisie).numeros, seule);
    } else if (boite == u"messagerie"_qs) {
      const ActionsMessagerie::Recherche r = ActionsMessagerie::ChercherSociete(saisie);
      QCOMPARE(r.nombre, 1);
      QCOMPARE(r.numSoc, soc);
    } else if (boite == u"offre liste"_qs) {
      bool ok = false;
      const QList<SelectionSociete::Ligne> l = SelectionSociete::Rechercher(saisie, &ok);
      QVERIFY(ok);
      QCOMPARE(l.size(), 1);
      QCOMPARE(l.first().numSoc, soc);
    } else if (boite == u"offre validation"_qs) {
      const SelectionSociete::Validation v = SelectionSociete::Valider(saisie, {}, {});
      QVERIFY2(v.ok, qPrintable(v.message));
      QVERIFY(!v.cree);
      QCOMPARE(v.numSoc, soc);
    } else if (boite == u"fiche contact"_qs) {
      QCOMPARE(ReglesMenuContact::SocieteDeNom(saisie), soc);
    } else if (boite == u"candidats"_qs) {
      QCOMPARE(numeros(ReglesCV::FiltreNom(saisie, false), "CV"), seul);
    } else if (boite == u"candidats rapide"_qs) {
      QCOMPARE(numeros(ReglesCV::FiltreNom(saisie, true), "CV"), seul);
    } else if (boite == u"critères CV"_qs) {
      CriteresCV c;
      c.Nom = saisie;
      c.ModeRapide = true;
      QCOMPARE(numeros(CriteresRechercheCV::Construire(c).criteres, "CV"), seul);
    } else {
      QFAIL("boîte inconnue");
    }
  }

  // A company a mail names, as a domain or a signature writes it ("mueller-soehne.de",
  // "MUELLERSOEHNE", "Müller & Söhne"), is found stored as a list import folds it (MULLER SOHNE)
  // before any is created, on each path that looks a company up from mail: the mailbox's
  // association, the pasted address list and the simplified entry of a pasted signature (the
  // intake and the "Auto" copy: tst_integrationcourrier).
  void societeDUnMail_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("domaine");  // the pasted address's, naming the same company
    const std::pair<const char *, const char *> noms[] = {{"Müller & Söhne", "muller-sohne"},
                                                          {"MUELLERSOEHNE", "muellersoehne"},
                                                          {"Mueller Soehne", "mueller-soehne"}};
    for (const char *chemin : {"messagerie", "liste collée", "saisie simplifiée"})
      for (const auto &[nom, domaine] : noms)
        Support::lignesMoteurs((QByteArray(chemin) + ' ' + nom).constData(),
                               QString::fromUtf8(chemin), QString::fromUtf8(nom),
                               QString::fromLatin1(domaine));
  }
  void societeDUnMail() {
    QFETCH(QString, chemin);
    QFETCH(QString, nom);
    QFETCH(QString, domaine);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("paul");
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), u"MULLER SOHNE"_qs},
                                     {QStringLiteral("Categorie"), u"PROSPECTS"_qs}});
    QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), u"HOLZ"_qs},
                          {QStringLiteral("Categorie"), u"PROSPECTS"_qs}}) > 0);
    if (chemin == u"messagerie"_qs) {
      const ActionsMessagerie::Recherche r = ActionsMessagerie::ChercherSociete(nom);
      QCOMPARE(r.nombre, 1);
      QCOMPARE(r.numSoc, soc);
    } else if (chemin == u"liste collée"_qs) {
      const ListeEmails::Resultat r =
          ListeEmails::ImporterListeEmails(u"k.weber@"_qs + domaine + u".de"_qs, QString());
      QCOMPARE(r.nombre, 1);
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT NumSoc FROM Contacts WHERE Email = ?"),
                           {u"k.weber@"_qs + domaine + u".de"_qs})
                   .toLongLong(),
               soc);
    } else if (chemin == u"saisie simplifiée"_qs) {
      SaisieSimplifiee::Saisie s;
      s.RaisonSociale = nom;
      s.Nom = u"Weber"_qs;
      s.Prenom = u"Karl"_qs;
      const SaisieSimplifiee::Resultat r = SaisieSimplifiee::Enregistrer(s);
      QVERIFY2(r.ok, qPrintable(r.message));
      QVERIFY(!r.creation);
      QCOMPARE(r.numSoc, soc);
    } else {
      QFAIL("chemin inconnu");
    }
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 2);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {soc})
                 .toString(),
             u"MULLER SOHNE"_qs);
  }

  // A company the offer card creates from a typed name is stored as names are, no letter lost.
  void offreCreeeNomPlie() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const SelectionSociete::Validation v =
        SelectionSociete::Valider(QStringLiteral("Straßenbau Köln"), {}, {});
    QVERIFY2(v.ok, qPrintable(v.message));
    QVERIFY(v.cree);
    QCOMPARE(v.libelle, QStringLiteral("STRASSENBAU KOLN"));
    ModAO::Fiche f;
    SelectionSociete::AppliquerACarte(v, f);
    f.insert(QStringLiteral("Fonction"), QStringLiteral("Maçon"));
    f.insert(QStringLiteral("DateCreation"), QStringLiteral("16/03/2026"));
    QVERIFY(ModAO::EnregistrerAO(f, {}).ecrit);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"),
                         {f.value(QStringLiteral("NumSoc")).toLongLong()})
                 .toString(),
             QStringLiteral("STRASSENBAU KOLN"));
  }
};

QTEST_MAIN(TstRechercheNoms)
#include "tst_recherchenoms.moc"
