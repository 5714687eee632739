// The companies a signature's key names, however the base writes them: a table of stored
// names and of names looked up, on both engines.
#include <QtTest>

#include "common/chaines.h"
#include "data/sql.h"
#include "imports/signature.h"
#include "imports/signaturesocietes.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace Fonctionnel;

// Checks that a company name or sender address, however written, leads to the right stored company
// number, and pins the search pattern built from a name key. Qt Test runs each _data slot first,
// then calls the slot of the same name once per row, which reads its columns back by name. The two
// lookup tests open a new base for each row, fill it with near-identical companies, and turn the
// numbers returned back into names for comparison. Another test chains the signature analysis to
// the lookup, and the pattern test needs no base.
class TstSignatureSocietes : public QObject {
  Q_OBJECT

 private slots:
  void societesDeCle_data() {
    // The rows below give only two values: lignesMoteurs fills this first column with the engine.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("cherche");
    QTest::addColumn<QStringList>("trouvees");
    const QStringList aucune;
    Support::lignesMoteurs("apostrophes", QStringLiteral("L ATELIER D ANNE"),
                           QStringList{QStringLiteral("L'Atelier d'Anne")});
    Support::lignesMoteurs("nom tel qu'écrit", QStringLiteral("L'Atelier d'Anne"),
                           QStringList{QStringLiteral("L'Atelier d'Anne")});
    Support::lignesMoteurs("accents", QStringLiteral("SOCIETE GENERALE"),
                           QStringList{QStringLiteral("Société Générale")});
    Support::lignesMoteurs("ligature", QStringLiteral("COEUR DE BOIS"),
                           QStringList{QStringLiteral("Cœur de Bois")});
    Support::lignesMoteurs("points", QStringLiteral("DUPONT S A"),
                           QStringList{QStringLiteral("Dupont S.A.")});
    // Both spellings share one key and both must come back, in the order they were inserted, since
    // the lists are compared in order. "Alphabet" is in the base too and must stay out.
    Support::lignesMoteurs("deux écritures", QStringLiteral("ALPHA BETA"),
                           QStringList{QStringLiteral("Alpha-Beta"), QStringLiteral("ALPHA BETA")});
    // The pattern of this key would end in % and so match "L'Atelier d'Anne" as well; the empty
    // result requires a comparison of whole keys.
    Support::lignesMoteurs("nom plus long", QStringLiteral("L ATELIER D ANN"), aucune);
    // The article counts: "L'Atelier d'Anne" is stored too, and is not an answer here.
    Support::lignesMoteurs("sans l'article", QStringLiteral("ATELIER D ANNE"),
                           QStringList{QStringLiteral("Atelier d'Anne")});
    // The one name key: a name an import stored folded ("Müller & Söhne" as MULLER SOHNE) is
    // found by the name as a mail or a signature writes it, and "ß" by "SS" both ways.
    Support::lignesMoteurs("trémas d'un nom importé", QStringLiteral("Müller & Söhne"),
                           QStringList{QStringLiteral("MULLER SOHNE")});
    Support::lignesMoteurs("trémas en capitales", QStringLiteral("MÜLLER & SÖHNE"),
                           QStringList{QStringLiteral("MULLER SOHNE")});
    Support::lignesMoteurs("eszett en SS", QStringLiteral("STRASSE BAU"),
                           QStringList{QStringLiteral("Straße Bau")});
    Support::lignesMoteurs("eszett tapé", QStringLiteral("Straße Bau"),
                           QStringList{QStringLiteral("Straße Bau")});
    // When no name has that key, the looser one: a German transliteration read both ways, the
    // blanks of a domain's glued words aside.
    Support::lignesMoteurs("domaine translittéré", QStringLiteral("MUELLERSOEHNE"),
                           QStringList{QStringLiteral("MULLER SOHNE")});
    Support::lignesMoteurs("domaine avec tiret", QStringLiteral("mueller-soehne"),
                           QStringList{QStringLiteral("MULLER SOHNE")});
    Support::lignesMoteurs("translittération écrite", QStringLiteral("Mueller & Soehne"),
                           QStringList{QStringLiteral("MULLER SOHNE")});
    // The transliteration in the other direction: the typed ä and ö must meet the stored AE and
    // OE.
    Support::lignesMoteurs("tréma d'un nom stocké translittéré", QStringLiteral("Bäcker Götz"),
                           QStringList{QStringLiteral("BAECKER GOETZ")});
    Support::lignesMoteurs("eszett translittéré", QStringLiteral("STRASSEBAU"),
                           QStringList{QStringLiteral("Straße Bau")});
    // One vowel away from MULLERSOHNE: the looser key forgives UE for Ü and missing blanks, not
    // any other letter.
    Support::lignesMoteurs("autre nom", QStringLiteral("MILLERSOHNE"), aucune);
    Support::lignesMoteurs("vide", QString(), aucune);
    // A wildcard typed as a name must not list the whole table.
    Support::lignesMoteurs("jokers", QStringLiteral("%"), aucune);
  }
  void societesDeCle() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, cherche);
    QFETCH(QStringList, trouvees);
    // Declared before the base, so destroyed after it.
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QHash<qint64, QString> noms;
    for (const char *nom :
         {"L'Atelier d'Anne", "L'Atelier d'Annecy", "Atelier d'Anne", "Société Générale",
          "Cœur de Bois", "Dupont S.A.", "Alpha-Beta", "ALPHA BETA", "Alphabet", "MULLER SOHNE",
          "Straße Bau", "BAECKER GOETZ"}) {
      const qint64 n = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QString::fromUtf8(nom)}});
      QVERIFY(n > 0);
      noms.insert(n, QString::fromUtf8(nom));
    }
    // Starts false, so the lookup has to report success itself, even on the rows that expect an
    // empty list.
    bool ok = false;
    QStringList obtenues;
    // A number not inserted here would give an empty name, which still shows up as an extra entry
    // in the comparison.
    for (qint64 n : SocietesDeCle(cherche, &ok)) obtenues << noms.value(n);
    QVERIFY(ok);
    QCOMPARE(obtenues, trouvees);
  }

  // The company a sender's domain names: its web site's host (a site that merely ends with the
  // same letters is not it), else its contacts' addresses; a mail server's sub-domain is its
  // company's; several companies on one domain give the lowest number; never a provider's, never
  // a generic country level (co.uk).
  void societeDuDomaine_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("societe");
    // Three sites end with these letters. The AX company has the lowest number but another host,
    // and the "doublon" has the same host but a higher number, so the SARL is the answer.
    Support::lignesMoteurs("site", QStringLiteral("h@boulangerie-lemaitre.fr"),
                           QStringLiteral("BOULANGERIE LEMAITRE SARL"));
    Support::lignesMoteurs("sous-domaine du site", QStringLiteral("h@mail.boulangerie-lemaitre.fr"),
                           QStringLiteral("BOULANGERIE LEMAITRE SARL"));
    Support::lignesMoteurs("suffixe d'un autre", QStringLiteral("h@lemaitre.fr"),
                           QStringLiteral("LEMAITRE"));
    Support::lignesMoteurs("sous-domaine du suffixe", QStringLiteral("h@smtp.lemaitre.fr"),
                           QStringLiteral("LEMAITRE"));
    // This company is stored with an empty site, so only its contact's address can lead to it.
    Support::lignesMoteurs("contacts", QStringLiteral("h@garage-vidal.fr"),
                           QStringLiteral("GARAGE VIDAL"));
    Support::lignesMoteurs("sous-domaine des contacts", QStringLiteral("h@atelier.garage-vidal.fr"),
                           QStringLiteral("GARAGE VIDAL"));
    // The host is tried without its first label: ventes.acme.co.uk leads to acme.co.uk, the stored
    // site.
    Support::lignesMoteurs("pays à deux niveaux", QStringLiteral("h@ventes.acme.co.uk"),
                           QStringLiteral("ACME UK"));
    // Dropping a label here leaves co.uk, which the ACME site also ends with; that level must
    // match nobody.
    Support::lignesMoteurs("niveau générique", QStringLiteral("h@autre.co.uk"), QString());
    // "garage-vidal.fr" ends with these letters, but after a hyphen and not a dot, so it is
    // another domain.
    Support::lignesMoteurs("inconnu", QStringLiteral("h@vidal.fr"), QString());
    // ORANGE BLEUE is stored with this very domain as its site, and must still not be returned.
    Support::lignesMoteurs("fournisseur", QStringLiteral("h@orange.fr"), QString());
  }
  void societeDuDomaine() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, adresse);
    QFETCH(QString, societe);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QHash<qint64, QString> noms;
    for (const auto &[nom, site] :
         {std::pair{"AX BOULANGERIE", "www.ax-boulangerie-lemaitre.fr"},
          std::pair{"BOULANGERIE LEMAITRE SARL", "http://www.Boulangerie-Lemaitre.fr/contact"},
          std::pair{"BOULANGERIE LEMAITRE (doublon)", "boulangerie-lemaitre.fr"},
          std::pair{"LEMAITRE", "https://lemaitre.fr"}, std::pair{"GARAGE VIDAL", ""},
          std::pair{"ACME UK", "www.acme.co.uk"}, std::pair{"ORANGE BLEUE", "www.orange.fr"}}) {
      const qint64 n = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QString::fromUtf8(nom)},
                                     {QStringLiteral("SiteWeb"), QString::fromUtf8(site)}});
      QVERIFY(n > 0);
      noms.insert(n, QString::fromUtf8(nom));
    }
    // The address has capitals while the rows look it up in lower case. The reverse search by name
    // works because each name occurs once in the table.
    QVERIFY(Sql::inserer(
                QStringLiteral("Contacts"),
                {{QStringLiteral("NumSoc"), noms.key(QStringLiteral("GARAGE VIDAL"))},
                 {QStringLiteral("Nom"), QStringLiteral("Vidal")},
                 {QStringLiteral("Email"), QStringLiteral("Claire.Vidal@Garage-Vidal.fr")}}) > 0);
    // A number that is not in the table gives an empty name, which is how the rows write "no
    // company".
    QCOMPARE(noms.value(SocieteDuDomaine(adresse)), societe);
  }

  // The company the analysis reads in a signature finds the company typed on its card.
  void signatureEtFiche() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 n = Sql::inserer(QStringLiteral("Societes"),
                                  {{QStringLiteral("RaisonSociale"), u"L'Atelier d'Anne SARL"_qs}});
    const QString societe =
        ChampsSignature(
            AnalyserSignature(
                u"Bonjour,\r\nAnne Roux\r\nL'Atelier d'Anne SARL\r\n12 rue des Lilas\r\n69003 Lyon\r\n"_qs))
            .at(SigSociete);
    // The analysis returns the folded key, not the text of the mail, and that key goes to the
    // lookup unchanged.
    QCOMPARE(societe, u"L ATELIER D ANNE SARL"_qs);
    QCOMPARE(SocietesDeCle(societe), QList<qint64>{n});
    // A name with letters the search key would blank keeps them, and finds the name an import
    // stored.
    const qint64 m = Sql::inserer(QStringLiteral("Societes"),
                                  {{QStringLiteral("RaisonSociale"), u"MULLER SOHNE CONSEIL"_qs}});
    const QString allemande =
        ChampsSignature(
            AnalyserSignature(
                u"Guten Tag,\r\nKlaus Weber\r\nMüller & Söhne Conseil\r\nD-10115 Berlin\r\n"_qs))
            .at(SigSociete);
    QCOMPARE(allemande, u"MULLER SOHNE CONSEIL"_qs);
    // Comparing the whole list also proves that the first company is not returned.
    QCOMPARE(SocietesDeCle(allemande), QList<qint64>{m});
  }

  void motif_data() {
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("motif");
    QTest::newRow("blancs") << u"L ATELIER D ANNE"_qs << u"L%_T_L__R%D%____%"_qs;
    // OE becomes % because the base may hold one character (œ) or two; C and U become _, and R
    // stays.
    QTest::newRow("ligature") << u"COEUR"_qs << u"_%_R%"_qs;
    QTest::newRow("chiffres et signes") << u"3D/TEK+"_qs << u"3D/T_K+%"_qs;
    // SS becomes % for the same reason, ß being one character, while the single S at the start
    // stays as it is.
    QTest::newRow("eszett") << u"STRASSE"_qs << u"STR_%_%"_qs;
  }
  void motif() {
    QFETCH(QString, cle);
    QFETCH(QString, motif);
    QCOMPARE(MotifCle(cle), motif);
  }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include that follows is required
// because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TstSignatureSocietes)
#include "tst_signaturesocietes.moc"
