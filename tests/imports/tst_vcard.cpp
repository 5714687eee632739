// vCard files as phones, address books and mail programs write them, read and imported on
// both engines: quoted-printable with soft breaks, Windows-1252 files, folded lines, group
// prefixes, TYPE lists of every form, several cards, company cards, known contacts.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/vcard.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/vcardimport.h"
#include "imports/vcardlecture.h"
#include "support/data/basedetest.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "support/ressources.h"

using namespace LectureVCard;

namespace {

QByteArray fixture(const QString &nom) {
  QFile f(Support::fixture(u"vcard/"_qs + nom));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 compte(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toLongLong();
}

}  // namespace

class TstVCard : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_dossier = m_env->nouveauDossier(u"cartes"_qs);
    principale().Utilisateur = u"Claire Testeur"_qs;
  }
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  // --- reading ---------------------------------------------------------------------------

  void telephone21() {
    const QList<Carte> c = Lire(fixture(u"telephone-21.vcf"_qs));
    QCOMPARE(c.size(), 2);
    QCOMPARE(c[0].Famille, u"Lévy"_qs);
    QCOMPARE(c[0].Donne, u"Élodie"_qs);
    QCOMPARE(c[0].Organisation, u"Société Générale des Eaux"_qs);
    QCOMPARE(c[0].TelMobile, u"06 12 34 56 78"_qs);
    QCOMPARE(c[0].TelAutre, u"01 44 55 66 77"_qs);
    QCOMPARE(c[0].Note, u"Rencontrée au salon.\r\nA rappeler en mars."_qs);
    QVERIFY(c[0].NoteCodee);
    QCOMPARE(c[1].TelTravail, u"01 02 03 04 05"_qs);
    QVERIFY(c[1].Organisation.isEmpty());
  }

  void messagerieWindows() {
    const QList<Carte> c = Lire(fixture(u"messagerie-21-cp1252.vcf"_qs));
    QCOMPARE(c.size(), 1);
    const Carte &k = c.first();
    QString nom, prenom;
    k.NomPrenom(&nom, &prenom);
    QCOMPARE(nom, u"Bérard"_qs);
    QCOMPARE(prenom, u"François"_qs);
    QCOMPARE(k.Organisation, u"Brasserie Lœuvre"_qs);
    QCOMPARE(k.Service, u"Achats"_qs);
    // The work fax is no phone; the work address wins over the preferred home one.
    QCOMPARE(k.TelTravail, u"04 78 00 00 01"_qs);
    QCOMPARE(k.Fax, u"04 78 00 00 02"_qs);
    QCOMPARE(k.TelMobile, u"07 11 22 33 44"_qs);
    QCOMPARE(k.Adresse.value(2), u"12 quai Saint-Vincent"_qs);
    QCOMPARE(k.Adresse.value(1), u"Bâtiment B"_qs);
    QCOMPARE(k.Adresse.value(3), u"Lyon"_qs);
    QCOMPARE(k.Email, u"f.berard@brasserie-loeuvre.fr"_qs);
  }

  void carnet30() {
    const QList<Carte> c = Lire(fixture(u"carnet-30.vcf"_qs));
    QCOMPARE(c.size(), 2);
    QCOMPARE(c[0].Organisation, u"L'Atelier du Bois, Fils"_qs);
    QCOMPARE(c[0].Email, u"as.dalmeida@atelier-bois.fr"_qs);
    QCOMPARE(c[0].TelMobile, u"+33 6 98 76 54 32"_qs);
    QCOMPARE(c[0].TelTravail, u"+33 2 40 11 22 33"_qs);
    QCOMPARE(c[0].Adresse.value(2), u"14 rue de la Scierie\nZone artisanale"_qs);
    QCOMPARE(c[0].Adresse.value(6), u"France"_qs);
    QCOMPARE(c[0].SiteWeb, u"http://www.atelier-bois.fr"_qs);
    QVERIFY(c[0].Note.startsWith(u"Ligne un\nLigne deux, avec virgule"_qs));
    QVERIFY(c[0].Note.endsWith(u"sur deux lignes par le programme."_qs));
    QVERIFY(!c[0].EstCarteSociete());
    QVERIFY(c[1].EstCarteSociete());
  }

  void version40() {
    const QList<Carte> c = Lire(fixture(u"version-40.vcf"_qs));
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].TelAutre, u"+33-1-45-67-89-00"_qs);
    QCOMPARE(c[0].TelMobile, u"+33-6-01-02-03-04"_qs);
    QVERIFY(!c[0].AvecN);
    QString nom, prenom;
    c[0].NomPrenom(&nom, &prenom);
    QCOMPARE(prenom, u"Julie"_qs);
    QCOMPARE(nom, u"Martin-Duval"_qs);
  }

  // Names from N (structured) or from FN alone, whatever their order in the card.
  void noms_data() {
    QTest::addColumn<QByteArray>("carte");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::newRow("N then FN") << QByteArray("N:Dupont;Jean;;;\nFN:Jean Dupont\n") << u"Dupont"_qs
                               << u"Jean"_qs;
    QTest::newRow("FN then N, trailing separators")
        << QByteArray("FN:Jean Dupont\nN:Dupont;Jean;;;\n") << u"Dupont"_qs << u"Jean"_qs;
    QTest::newRow("additional names")
        << QByteArray("N:Durand;Marie;Claire;Mme;\n") << u"Durand"_qs << u"Marie Claire"_qs;
    QTest::newRow("FN known first name first")
        << QByteArray("FN:Pierre Lambert\n") << u"Lambert"_qs << u"Pierre"_qs;
    // Without N, FN is given names then the family name, known first name or not.
    QTest::newRow("FN given names first, whatever the words")
        << QByteArray("FN:Lambert Pierre\n") << u"Pierre"_qs << u"Lambert"_qs;
    QTest::newRow("FN of a name that is no French first name")
        << QByteArray("FN:Tim Howes\n") << u"Howes"_qs << u"Tim"_qs;
    QTest::newRow("FN, family name with its particles")
        << QByteArray("FN:Jean de La Fontaine\n") << u"de La Fontaine"_qs << u"Jean"_qs;
    QTest::newRow("FN, family name in capitals first")
        << QByteArray("FN:DUPONT Jean-Marc\n") << u"DUPONT"_qs << u"Jean-Marc"_qs;
    QTest::newRow("FN, family name of two words in capitals last")
        << QByteArray("FN:Anne LE GALL\n") << u"LE GALL"_qs << u"Anne"_qs;
    QTest::newRow("FN, an initial is no family name")
        << QByteArray("FN:J. Martin\n") << u"Martin"_qs << u"J."_qs;
    QTest::newRow("FN one word, a first name")
        << QByteArray("FN:Julie\n") << QString() << u"Julie"_qs;
    QTest::newRow("FN one word, a family name")
        << QByteArray("FN:Dupont\n") << u"Dupont"_qs << QString();
    // N with a given name only: N decides, whatever the display name holds besides it.
    QTest::newRow("N given name only, FN the same") << QByteArray(
                                                           "N:;L\xC3\xA9"
                                                           "a;;;\nFN:L\xC3\xA9"
                                                           "a\n")
                                                    << QString() << u"Léa"_qs;
    QTest::newRow("N given name only, FN with another word") << QByteArray(
                                                                    "FN:L\xC3\xA9"
                                                                    "a Roux\nN:;L\xC3\xA9"
                                                                    "a;;;\n")
                                                             << QString() << u"Léa"_qs;
    QTest::newRow("N given name only, FN filed with a comma")
        << QByteArray("N:;Paul;;;\nFN:Girard, Paul\n") << QString() << u"Paul"_qs;
    QTest::newRow("N given name only, an unrelated FN")
        << QByteArray("N:;Paul;;;\nFN:Paul - Accueil Mairie\n") << QString() << u"Paul"_qs;
    QTest::newRow("FN filed with a comma")
        << QByteArray("FN:Lambert, Pierre\n") << u"Lambert"_qs << u"Pierre"_qs;
    QTest::newRow("empty N, FN") << QByteArray("N:;;;;\nFN:Sophie Marceau\n") << u"Marceau"_qs
                                 << u"Sophie"_qs;
    QTest::newRow("N without its given name")
        << QByteArray("N:Dupont;;;;\nFN:Jean Dupont\n") << u"Dupont"_qs << u"Jean"_qs;
    QTest::newRow("lower-case names, group")
        << QByteArray("a.n:Petit;Luc\n") << u"Petit"_qs << u"Luc"_qs;
  }
  void noms() {
    QFETCH(QByteArray, carte);
    const QList<Carte> c = Lire("BEGIN:VCARD\r\nVERSION:3.0\r\n" + carte + "END:VCARD\r\n");
    QCOMPARE(c.size(), 1);
    QString nom, prenom;
    c[0].NomPrenom(&nom, &prenom);
    QTEST(nom, "nom");
    QTEST(prenom, "prenom");
  }

  // Of several EMAIL or ORG lines: the preferred one in every version's way of saying it,
  // else the first.
  void preferences_data() {
    QTest::addColumn<QByteArray>("lignes");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("organisation");
    QTest::newRow("none preferred: the first")
        << QByteArray("EMAIL;INTERNET:a@un.fr\nEMAIL;INTERNET:b@deux.fr\nORG:Alpha\nORG:Beta\n")
        << u"a@un.fr"_qs << u"Alpha"_qs;
    QTest::newRow("2.1 bare PREF")
        << QByteArray("EMAIL;INTERNET:a@un.fr\nEMAIL;PREF;INTERNET:b@deux.fr\n") << u"b@deux.fr"_qs
        << QString();
    QTest::newRow("3.0 TYPE list with pref")
        << QByteArray("EMAIL;TYPE=INTERNET:a@un.fr\nEMAIL;TYPE=INTERNET,pref:b@deux.fr\n")
        << u"b@deux.fr"_qs << QString();
    QTest::newRow("3.0 repeated type=pref, group prefix")
        << QByteArray(
               "EMAIL;type=INTERNET;type=WORK:a@un.fr\n"
               "item1.EMAIL;type=INTERNET;type=pref:b@deux.fr\n")
        << u"b@deux.fr"_qs << QString();
    QTest::newRow("4.0 PREF numbers, the lowest wins")
        << QByteArray(
               "EMAIL;PREF=3:a@un.fr\nEMAIL;PREF=1:b@deux.fr\nEMAIL;PREF=2:c@trois.fr\n"
               "ORG:Alpha\nORG;PREF=1:Beta;Achats\n")
        << u"b@deux.fr"_qs << u"Beta"_qs;
    QTest::newRow("4.0 any PREF before none")
        << QByteArray("EMAIL:a@un.fr\nEMAIL;TYPE=work;PREF=50:b@deux.fr\n") << u"b@deux.fr"_qs
        << QString();
    QTest::newRow("an empty line counts for nothing")
        << QByteArray("EMAIL;PREF:\nEMAIL:b@deux.fr\nORG:;\nORG:Beta\n") << u"b@deux.fr"_qs
        << u"Beta"_qs;
  }
  void preferences() {
    QFETCH(QByteArray, lignes);
    const QList<Carte> c = Lire("BEGIN:VCARD\nFN:Jean Test\n" + lignes + "END:VCARD\n");
    QCOMPARE(c.size(), 1);
    QTEST(c[0].Email, "email");
    QTEST(c[0].Organisation, "organisation");
  }

  // Phone kinds from every way of writing TYPE.
  void telephones_data() {
    QTest::addColumn<QByteArray>("ligne");
    QTest::addColumn<QString>("genre");
    QTest::newRow("2.1 bare work") << QByteArray("TEL;WORK;VOICE:0102030405") << u"travail"_qs;
    QTest::newRow("home voice is no mobile")
        << QByteArray("TEL;TYPE=HOME,VOICE:0102030405") << u"autre"_qs;
    QTest::newRow("home alone") << QByteArray("TEL;HOME:0102030405") << u"autre"_qs;
    QTest::newRow("lower-case cell") << QByteArray("tel;type=cell:0102030405") << u"mobile"_qs;
    QTest::newRow("quoted list") << QByteArray("TEL;TYPE=\"work,voice\":0102030405")
                                 << u"travail"_qs;
    QTest::newRow("iPhone") << QByteArray("TEL;type=IPHONE;type=CELL:0102030405") << u"mobile"_qs;
    QTest::newRow("untyped French mobile") << QByteArray("TEL:06 11 22 33 44") << u"mobile"_qs;
    QTest::newRow("untyped fixed") << QByteArray("TEL:01 11 22 33 44") << u"autre"_qs;
    QTest::newRow("home mobile") << QByteArray("TEL;HOME:07 11 22 33 44") << u"mobile"_qs;
    QTest::newRow("work fax") << QByteArray("TEL;TYPE=WORK,FAX:0102030405") << u"fax"_qs;
    QTest::newRow("home fax dropped") << QByteArray("TEL;HOME;FAX:0102030405") << u""_qs;
    QTest::newRow("pager dropped") << QByteArray("TEL;PAGER:0102030405") << u""_qs;
  }
  void telephones() {
    QFETCH(QByteArray, ligne);
    const QList<Carte> c =
        Lire("BEGIN:VCARD\nVERSION:3.0\nFN:Jean Test\n" + ligne + "\nEND:VCARD\n");
    QCOMPARE(c.size(), 1);
    QString genre;
    if (!c[0].TelTravail.isEmpty()) genre += u"travail"_qs;
    if (!c[0].TelMobile.isEmpty()) genre += u"mobile"_qs;
    if (!c[0].TelAutre.isEmpty()) genre += u"autre"_qs;
    if (!c[0].Fax.isEmpty()) genre += u"fax"_qs;
    QTEST(genre, "genre");
  }

  // Texts: charsets, encodings, line ends.
  void textes_data() {
    QTest::addColumn<QByteArray>("carte");
    QTest::addColumn<QString>("organisation");
    QTest::newRow("QP Latin-1")
        << QByteArray("ORG;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Caf=E9 de la Gare\r\n")
        << u"Café de la Gare"_qs;
    QTest::newRow("QP bare 2.1 word, soft break")
        << QByteArray("ORG;QUOTED-PRINTABLE;CHARSET=UTF-8:H=C3=B4tel du =\r\nLac\r\n")
        << u"Hôtel du Lac"_qs;
    QTest::newRow("base64") << QByteArray("ORG;ENCODING=b:w4lsYW4gU0FSTA==\r\n") << u"Élan SARL"_qs;
    QTest::newRow("raw Windows-1252 in a UTF-8 file")
        << QByteArray("ORG:Cr\xE8merie\r\nNOTE:d\xC3\xA9j\xC3\xA0\r\n") << u"Crèmerie"_qs;
    QTest::newRow("CR alone") << QByteArray("ORG:Boulangerie\rTITLE:Chef\r") << u"Boulangerie"_qs;
    QTest::newRow("tab fold") << QByteArray("ORG:Menuiserie \r\n\tNantaise\r\n")
                              << u"Menuiserie Nantaise"_qs;
  }
  void textes() {
    QFETCH(QByteArray, carte);
    const QList<Carte> c = Lire("BEGIN:VCARD\r\nFN:Jean Test\r\n" + carte + "END:VCARD\r\n");
    QCOMPARE(c.size(), 1);
    QTEST(c[0].Organisation, "organisation");
  }

  // Cards nested or cut short, files without BEGIN, BOM, UTF-16.
  void structure() {
    QCOMPARE(Lire("").size(), 0);
    QCOMPARE(Lire("Bonjour, ceci n'est pas une carte.\n").size(), 0);
    // No BEGIN line: the known lines make one card.
    QList<Carte> c = Lire("N:Petit;Luc\nEMAIL:luc@petit.fr\n");
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].Email, u"luc@petit.fr"_qs);
    // A card cut short by the end of the file counts; an AGENT card inside is not read.
    c = Lire(
        "\xEF\xBB\xBF"
        "BEGIN:VCARD\nFN:Jean Un\nAGENT:\nBEGIN:VCARD\nFN:Agent\nEMAIL:a@b.fr\nEND:VCARD\n"
        "EMAIL:jean@un.fr\nEND:VCARD\nBEGIN:VCARD\nFN:Deux Sans Fin\n");
    QCOMPARE(c.size(), 2);
    QCOMPARE(c[0].NomAffiche, u"Jean Un"_qs);
    QCOMPARE(c[0].Email, u"jean@un.fr"_qs);
    QCOMPARE(c[1].NomAffiche, u"Deux Sans Fin"_qs);
  }

  // Cards saved as UTF-16 or UTF-32, with or without a byte-order mark.
  void encodages_data() {
    QTest::addColumn<QByteArray>("octets");
    const QString texte =
        u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Noël;Zoé\r\nORG:Œuvres d'Art\r\nEND:VCARD\r\n"_qs;
    QByteArray le, be;
    for (const QChar c : texte) {
      le += char(c.unicode() & 0xFF);
      le += char(c.unicode() >> 8);
      be += char(c.unicode() >> 8);
      be += char(c.unicode() & 0xFF);
    }
    QByteArray le32;
    for (const QChar c : texte)
      le32 +=
          QByteArray(1, char(c.unicode() & 0xFF)) + char(c.unicode() >> 8) + QByteArray(2, '\0');
    QTest::newRow("UTF-16 LE with mark") << QByteArray("\xFF\xFE") + le;
    QTest::newRow("UTF-16 BE with mark") << QByteArray("\xFE\xFF") + be;
    QTest::newRow("UTF-16 LE without mark") << le;
    QTest::newRow("UTF-32 LE with mark") << QByteArray("\xFF\xFE\0\0", 4) + le32;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + texte.toUtf8();
  }
  void encodages() {
    QFETCH(QByteArray, octets);
    const QList<Carte> c = Lire(octets);
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].Famille, u"Noël"_qs);
    QCOMPARE(c[0].Donne, u"Zoé"_qs);
    QCOMPARE(c[0].Organisation, u"Œuvres d'Art"_qs);
  }

  // A photo of 100 MB (folded base64, as phones export it) is passed over without being put
  // together: the card's fields are read in bounded time and memory (a guard, not a speed
  // target); the lines after it are read as usual, a quoted-printable note folded by "="
  // included.
  void photoGeante_data() {
    QTest::addColumn<QByteArray>("entete");
    QTest::newRow("3.0, base64") << QByteArray("PHOTO;ENCODING=b;TYPE=JPEG:");
    QTest::newRow("2.1, groupe") << QByteArray("item1.PHOTO;JPEG;ENCODING=BASE64:");
  }
  void photoGeante() {
    QFETCH(QByteArray, entete);
    QByteArray carte =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lefèvre;Hélène;;;\r\nEMAIL:h.lefevre@vins.fr\r\n" + entete;
    const QByteArray ligne = QByteArray(76, 'A');
    const int lignes = 100 * 1024 * 1024 / 57;  // 100 MB of picture
    carte.reserve(carte.size() + qsizetype(lignes) * 79 + 200);
    carte += ligne;
    for (int i = 1; i < lignes; ++i) carte += "\r\n " + ligne;
    carte +=
        "\r\nTITLE:Acheteuse\r\nNOTE;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9 =\r\ncr=C3=A8me\r\n"
        "END:VCARD\r\n";
    const Support::MesureRessources mesure;
    const QList<Carte> c = Lire(carte);
    qInfo("%lld ms, %lld Mo au plus", mesure.millisecondes(), mesure.pointeMo());
    QVERIFY2(mesure.millisecondes() < 10000, qPrintable(QString::number(mesure.millisecondes())));
    QVERIFY2(mesure.pointeMo() < 512, qPrintable(QString::number(mesure.pointeMo())));
    QCOMPARE(c.size(), 1);
    QCOMPARE(c.at(0).Famille, u"Lefèvre"_qs);
    QCOMPARE(c.at(0).Email, u"h.lefevre@vins.fr"_qs);
    QCOMPARE(c.at(0).Titre, u"Acheteuse"_qs);
    QCOMPARE(c.at(0).Note, u"Café crème"_qs);
  }

  // A file of 5,000 cards read with its progress told: it grows to 100 and gives the cards read
  // without it; stopped at the second call, the reading gives no card, and writing what it read
  // writes nothing and logs nothing.
  void avancementEtArret_data() { Support::moteurs_data(); }
  void avancementEtArret() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QByteArray contenu;
    for (int i = 1; i <= 5000; ++i)
      contenu += QStringLiteral(
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom%1;Jean\r\nORG:Société "
                     "%1\r\nEMAIL:j%1@societe%1.fr\r\nEND:VCARD\r\n")
                     .arg(i)
                     .toUtf8();
    const QString chemin = ecrire(u"carnet-5000.vcf"_qs, contenu);
    QList<int> parts;
    const ImportVCard::Lecture suivie = ImportVCard::Lire(chemin, [&](int p) {
      parts << p;
      return true;
    });
    QVERIFY(!suivie.interrompue);
    QVERIFY2(parts.size() >= 5, qPrintable(QString::number(parts.size())));
    QVERIFY(std::is_sorted(parts.cbegin(), parts.cend()));
    QCOMPARE(parts.last(), 100);
    QCOMPARE(suivie.cartes.size(), 5000);
    QCOMPARE(suivie.cartes.size(), Lire(contenu).size());
    QCOMPARE(suivie.cartes.last().Email, u"j5000@societe5000.fr"_qs);

    int appels = 0;
    const ImportVCard::Lecture arretee =
        ImportVCard::Lire(chemin, [&](int) { return ++appels < 2; });
    QCOMPARE(appels, 2);
    QVERIFY(arretee.interrompue);
    QVERIFY(arretee.cartes.isEmpty());
    const ImportVCard::Resultat r = ImportVCard::Ecrire(arretee);
    QCOMPARE(r.creees, 0);
    QVERIFY(r.erreur.isEmpty());
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 0);
    QVERIFY(!QFile::exists(Systeme::FichierLogErreurs(Horloge::aujourdhui())));

    // The cards read, written: as an import in one step.
    const ImportVCard::Resultat ecrit = ImportVCard::Ecrire(suivie);
    QVERIFY(ecrit.ok());
    QCOMPARE(ecrit.creees, 5000);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 5000);
  }

  // Files as address books, phones and mail programs write them (tests/fixtures/vcard/corpus,
  // attendu.json): every field the import uses is the one the card's owner had. A company
  // card gives no person (the import writes no contact for it).
  void corpus_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QJsonArray>("cartes");
    QFile f(Support::fixture(u"vcard/corpus/attendu.json"_qs));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject manifeste = QJsonDocument::fromJson(f.readAll()).object();
    QVERIFY(manifeste.size() >= 10);
    for (auto it = manifeste.begin(); it != manifeste.end(); ++it)
      QTest::newRow(qPrintable(it.key()))
          << it.key() << it.value().toObject().value(u"cartes"_qs).toArray();
  }
  void corpus() {
    QFETCH(QString, fichier);
    QFETCH(QJsonArray, cartes);
    const QList<Carte> lues = Lire(fixture(u"corpus/"_qs + fichier));
    QCOMPARE(lues.size(), cartes.size());
    int justes = 0, total = 0;
    QStringList fautes;
    for (int i = 0; i < cartes.size(); ++i) {
      const Carte &c = lues.at(i);
      QString nom, prenom;
      if (!c.EstCarteSociete()) c.NomPrenom(&nom, &prenom);
      const QMap<QString, QString> obtenu = {{u"nom"_qs, nom},
                                             {u"prenom"_qs, prenom},
                                             {u"organisation"_qs, c.Organisation},
                                             {u"service"_qs, c.Service},
                                             {u"titre"_qs, c.Titre},
                                             {u"email"_qs, c.Email},
                                             {u"telTravail"_qs, c.TelTravail},
                                             {u"telMobile"_qs, c.TelMobile},
                                             {u"telAutre"_qs, c.TelAutre},
                                             {u"fax"_qs, c.Fax},
                                             {u"siteWeb"_qs, c.SiteWeb},
                                             {u"adresse"_qs, c.Adresse.join(u'|')},
                                             {u"note"_qs, c.Note}};
      const QJsonObject attendu = cartes.at(i).toObject();
      for (auto it = obtenu.cbegin(); it != obtenu.cend(); ++it, ++total) {
        const QJsonValue v = attendu.value(it.key());
        QString a = v.toString();
        if (v.isArray()) {
          QStringList l;
          for (const QJsonValue &x : v.toArray()) l << x.toString();
          a = l.join(u'|');
        }
        if (a == it.value())
          ++justes;
        else
          fautes << u"carte %1, %2 : « %3 » au lieu de « %4 »"_qs.arg(i + 1).arg(it.key(),
                                                                                 it.value(), a);
      }
    }
    qInfo("%s : %d champs justes sur %d", qPrintable(fichier), justes, total);
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(u'\n')));
  }

  // The cards the program writes itself read back as they were written.
  void allerRetour() {
    const QVariantMap ligne = {{u"Nom"_qs, u"Lefèvre"_qs},
                               {u"Prenom"_qs, u"hélène"_qs},
                               {u"RaisonSociale"_qs, u"Vins, Spiritueux; et Cie"_qs},
                               {u"Fonction"_qs, u"Acheteuse"_qs},
                               {u"Mobile"_qs, u"06 12 34 56 78"_qs},
                               {u"work"_qs, u"01 40 50 60 70"_qs},
                               {u"Adresse1"_qs, u"3 rue Haute"_qs},
                               {u"Ville"_qs, u"Reims"_qs},
                               {u"CP"_qs, u"51100"_qs},
                               {u"Pays"_qs, u"FRANCE"_qs},
                               {u"Email"_qs, u"h.lefevre@vins.fr"_qs}};
    const QList<Carte> c = Lire(VCard::Carte(ligne, false).toUtf8());
    QCOMPARE(c.size(), 1);
    QString nom, prenom;
    c[0].NomPrenom(&nom, &prenom);
    QCOMPARE(nom, u"LEFEVRE"_qs);
    QCOMPARE(prenom, u"Helene"_qs);
    QCOMPARE(c[0].Organisation, u"Vins, Spiritueux; et Cie"_qs);
    QCOMPARE(c[0].Titre, u"Acheteuse"_qs);
    QCOMPARE(c[0].TelMobile, u"06 12 34 56 78"_qs);
    QCOMPARE(c[0].TelTravail, u"01 40 50 60 70"_qs);
    QCOMPARE(c[0].Adresse.value(3), u"Reims"_qs);
    QCOMPARE(c[0].Adresse.value(5), u"51100"_qs);
    QCOMPARE(c[0].Email, u"h.lefevre@vins.fr"_qs);
  }

  // --- import -----------------------------------------------------------------------------

  // The card's organisation is stored as every name is (NormaliserNom: no letter lost), and a
  // second card of the same organisation finds it.
  void importNomPlie_data() { Support::moteurs_data(); }
  void importNomPlie() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString chemin =
        ecrire(u"strasse.vcf"_qs,
               u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Weber;Jan\r\nORG:Müller Straßenbau GmbH\r\n"
               u"EMAIL:jan@mueller-bau.de\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\n"
               u"N:Kraus;Eva\r\nORG:MULLER STRASSENBAU GMBH\r\nEMAIL:eva@mueller-bau.de\r\n"
               u"END:VCARD\r\n"_qs.toUtf8());
    const ImportVCard::Resultat r = ImportVCard::Importer(chemin);
    QVERIFY(r.ok());
    QCOMPARE(r.societesCreees, 1);
    QCOMPARE(Sql::valeur(u"SELECT RaisonSociale FROM Societes"_qs).toString(),
             u"MULLER STRASSENBAU GMBH"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts"_qs).toInt(), 2);
  }

  // A card from abroad keeps its address whole (a postcode of any shape, the town's letters)
  // and its numbers in its own country, in the form every import stores: a German card's
  // "0211 123456" is no French number, a British card's number takes the United Kingdom's code
  // from its postcode alone.
  void importEtranger_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("carte");
    QTest::addColumn<QStringList>("attendu");  // CP, Ville, Pays, Telephone, Mobile
    Support::lignesMoteurs(
        "allemande",
        u"N:Weiß;Hans-Jürgen\r\nORG:Schröder & Partner AG\r\n"
        u"ADR;TYPE=WORK:;;Königsallee 92;Düsseldorf;;40212;Deutschland\r\n"
        u"TEL;TYPE=WORK:0211 123456\r\nTEL;TYPE=CELL:0151 12345678\r\n"_qs,
        QStringList{u"40212"_qs, u"Düsseldorf"_qs, u"Deutschland"_qs, u"0049211123456"_qs,
                    u"004915112345678"_qs});
    Support::lignesMoteurs(
        "britannique, le code seul",
        u"N:Clarke;Emma\r\nORG:Harbour Logistics Ltd\r\n"
        u"ADR;TYPE=WORK:;;22 Fleet Street;London;;EC4Y 1AA;\r\n"
        u"TEL;TYPE=WORK:020 7946 0958\r\n"_qs,
        QStringList{u"EC4Y 1AA"_qs, u"London"_qs, QString(), u"00442079460958"_qs, QString()});
  }
  void importEtranger() {
    QFETCH(QString, carte);
    QFETCH(QStringList, attendu);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString chemin = ecrire(
        u"etranger.vcf"_qs,
        (u"BEGIN:VCARD\r\nVERSION:3.0\r\n"_qs + carte + u"END:VCARD\r\n"_qs).toUtf8());
    const ImportVCard::Resultat r = ImportVCard::Importer(chemin);
    QVERIFY(r.ok());
    const QVariantMap s = Sql::ligne(u"SELECT * FROM Societes"_qs);
    const QVariantMap k = Sql::ligne(u"SELECT * FROM Contacts"_qs);
    const QStringList lu{s.value(u"CP"_qs).toString(), s.value(u"Ville"_qs).toString(),
                         s.value(u"Pays"_qs).toString(), s.value(u"Telephone"_qs).toString(),
                         k.value(u"Mobile"_qs).toString()};
    QCOMPARE(lu, attendu);
  }

  // A card's organisation written with another apostrophe than the base's finds that company,
  // before the copy an earlier import stored without it, as the list import does.
  void importNomPonctue_data() { Support::moteurs_data(); }
  void importNomPonctue() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 copie =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"L ATELIER SAVOIE"_qs}});
    const qint64 atelier =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"L'Atelier Savoie"_qs}});
    const QString chemin = ecrire(u"atelier.vcf"_qs,
                                  u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Perrin;Lucie\r\n"
                                  u"ORG:L\u2019Atelier Savoie\r\nEMAIL:lucie@atelier.fr\r\n"
                                  u"END:VCARD\r\n"_qs.toUtf8());
    const ImportVCard::Resultat r = ImportVCard::Importer(chemin);
    QVERIFY(r.ok());
    QCOMPARE(r.societesCreees, 0);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes"_qs).toInt(), 2);
    QCOMPARE(
        Sql::valeur(u"SELECT NumSoc FROM Contacts WHERE Nom = ?"_qs, {u"Perrin"_qs}).toLongLong(),
        atelier);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {copie}).toInt(), 0);
  }

  void importCarnet_data() { Support::moteurs_data(); }
  void importCarnet() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString chemin = copier(u"carnet-30.vcf"_qs);
    const ImportVCard::Resultat r = ImportVCard::Importer(chemin);
    QVERIFY(r.ok());
    QCOMPARE(r.cartes, 2);
    QCOMPARE(r.creees, 2);
    QCOMPARE(r.societesCreees, 2);

    const QVariantMap s = Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs,
                                     {u"L ATELIER DU BOIS FILS"_qs});
    QVERIFY(!s.isEmpty());
    QCOMPARE(s.value(u"Categorie"_qs).toString(), u"DRAG AND DROP VCARD"_qs);
    QCOMPARE(s.value(u"Adresse1"_qs).toString(), u"14 rue de la Scierie"_qs);
    QCOMPARE(s.value(u"Adresse2"_qs).toString(), u"Zone artisanale"_qs);
    QCOMPARE(s.value(u"CP"_qs).toString(), u"44000"_qs);
    QCOMPARE(s.value(u"Ville"_qs).toString(), u"Nantes"_qs);
    QCOMPARE(s.value(u"Pays"_qs).toString(), u"France"_qs);
    // Numbers in the one stored form of every path (the card's country, France).
    QCOMPARE(s.value(u"Telephone"_qs).toString(), u"0033240112233"_qs);
    QCOMPARE(s.value(u"SiteWeb"_qs).toString(), u"http://www.atelier-bois.fr"_qs);
    QCOMPARE(s.value(u"NomContact"_qs).toString(), u"Anne-Sophie D'Almeida"_qs);
    QCOMPARE(Sql::lireDate(s.value(u"DateCreation"_qs)), Horloge::aujourdhui());
    QVERIFY(s.value(u"Free4"_qs).toString().startsWith(u"Ligne un\nLigne deux, avec"_qs));
    const qint64 num = s.value(u"Num"_qs).toLongLong();

    const QVariantMap k = Sql::ligne(u"SELECT * FROM Contacts WHERE NumSoc = ?"_qs, {num});
    QCOMPARE(k.value(u"Nom"_qs).toString(), u"D'Almeida"_qs);
    QCOMPARE(k.value(u"Prenom"_qs).toString(), u"Anne-Sophie"_qs);
    QCOMPARE(k.value(u"Mobile"_qs).toString(), u"0033698765432"_qs);
    // The work phone never reaches the contact.
    QCOMPARE(k.value(u"Telephone"_qs).toString(), QString());
    QCOMPARE(k.value(u"Email"_qs).toString(), u"as.dalmeida@atelier-bois.fr"_qs);

    const QVariantMap e = Sql::ligne(u"SELECT * FROM Evenements WHERE NumSoc = ?"_qs, {num});
    QCOMPARE(e.value(u"Utilisateur"_qs).toString(), u"Systeme"_qs);
    QCOMPARE(e.value(u"Detail"_qs).toString(), u"Création par fichier VCF, par Claire Testeur"_qs);
    QCOMPARE(Sql::lireDateHeure(e.value(u"DateEvenement"_qs)), Horloge::maintenant());
    QCOMPARE(Sql::lireDateHeure(e.value(u"DateCreationEvt"_qs)), Horloge::maintenant());

    // The company card: its company and event, no contact named after it.
    const qint64 garage =
        compte(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"GARAGE MODERNE"_qs});
    QVERIFY(garage > 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {garage}), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"_qs, {garage}), 1);

    // The same file again: everything is known, nothing more is written.
    const ImportVCard::Resultat r2 = ImportVCard::Importer(chemin);
    QCOMPARE(r2.connues, 2);
    QCOMPARE(r2.numSoc, garage);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 2);
  }

  // Known contacts and companies; cards without an address; apostrophes in the lookups.
  void connus_data() { Support::moteurs_data(); }
  void connus() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // A contact without e-mail must not make every card without EMAIL known.
    const qint64 existante = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"L OREAL"_qs}});
    Sql::inserer(u"Contacts"_qs,
                 {{u"NumSoc"_qs, existante}, {u"Nom"_qs, u"Sans"_qs}, {u"Email"_qs, u""_qs}});
    const qint64 autre = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"AUTRE"_qs}});
    Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, autre}, {u"Nom"_qs, u"Connu"_qs}, {u"Email"_qs, u"Connu@Exemple.fr"_qs}});

    const QString chemin = ecrire(u"connus.vcf"_qs,
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Léa\r\nFN:Léa Roux\r\n"
                                  "ORG:L'Oréal\r\nEND:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Connu;Jean\r\n"
                                  "ORG:Autre\r\nEMAIL:connu@exemple.fr\r\nEND:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Sans Nom\r\n"
                                  "EMAIL:x@sansnom.fr\r\nEND:VCARD\r\n");
    ImportVCard::Resultat r = ImportVCard::Importer(chemin);
    QCOMPARE(r.creees, 1);
    QCOMPARE(r.connues, 1);
    QCOMPARE(r.sansNom, 1);
    // The organisation written with accents and an apostrophe finds the stored key.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ? AND Nom = ?"_qs,
                    {existante, u"Roux"_qs}),
             1);
    // The company of the last card, here a known contact's (his own address, in his own
    // company; a card naming another company is adresseDAutrui's), is the one to show.
    QCOMPARE(r.numSoc, autre);
    r = ImportVCard::Importer(
        ecrire(u"connu.vcf"_qs, "BEGIN:VCARD\nFN:Jean Connu\nEMAIL:CONNU@exemple.fr\nEND:VCARD\n"));
    QCOMPARE(r.connues, 1);
    QCOMPARE(r.numSoc, autre);

    // Without an address, the same name in the same company is the same person.
    r = ImportVCard::Importer(chemin);
    QCOMPARE(r.creees, 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 3);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 1);
  }

  // A card's person is known again by his address or by his name and first name in the card's
  // company, never by his surname alone: among 300 companies each holding a MARTIN, a card of
  // one finds its MARTIN Marie and adds a MARTIN Jean; on MariaDB the import reads (and locks
  // until its block commits) that company's contacts, not the base's MARTINs.
  void connusParIdentite_data() { Support::moteurs_data(); }
  void connusParIdentite() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    for (int i = 1; i <= 300; ++i) {
      const qint64 s =
          Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"SOCIETE %1"_qs.arg(i)}});
      Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, s},
                                    {u"Nom"_qs, u"MARTIN"_qs},
                                    {u"Prenom"_qs, i % 2 ? u"Jean"_qs : u"Marie"_qs}});
    }
    const qint64 alpha = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA CONSEIL"_qs}});
    Sql::inserer(u"Contacts"_qs,
                 {{u"NumSoc"_qs, alpha}, {u"Nom"_qs, u"MARTIN"_qs}, {u"Prenom"_qs, u"Marie"_qs}});
    const QString chemin = ecrire(u"martin.vcf"_qs,
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Martin;Marie\r\n"
                                  "ORG:Alpha Conseil\r\nEND:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Martin;Jean\r\n"
                                  "ORG:Alpha Conseil\r\nEND:VCARD\r\n");
    const bool maria = Support::moteurCourant() == Support::Moteur::MariaDB;
    const auto lus = [] {
      const QList<QVariantMap> l = Sql::lignes(u"SHOW SESSION STATUS LIKE 'Handler_read_next'"_qs);
      return l.isEmpty() ? -1 : l.first().value(u"Value"_qs).toLongLong();
    };
    const qint64 avant = maria ? lus() : 0;
    const ImportVCard::Resultat r = ImportVCard::Importer(chemin);
    const qint64 apres = maria ? lus() : 0;
    QCOMPARE(r.connues, 1);
    QCOMPARE(r.creees, 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {alpha}), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 302);
    if (maria) {
      QVERIFY(avant >= 0);
      QVERIFY2(apres - avant < 100, qPrintable(QString::number(apres - avant)));
    }
  }

  // A whole card list of a mail program, in Windows-1252.
  void importWindows_data() { Support::moteurs_data(); }
  void importWindows() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(ImportVCard::ImporterVCard(copier(u"messagerie-21-cp1252.vcf"_qs)));
    const QVariantMap s = Sql::ligne(u"SELECT * FROM Societes"_qs);
    QCOMPARE(s.value(u"RaisonSociale"_qs).toString(), u"BRASSERIE LOEUVRE"_qs);
    QCOMPARE(s.value(u"Fax"_qs).toString(), u"0033478000002"_qs);
    QCOMPARE(s.value(u"Telephone"_qs).toString(), u"0033478000001"_qs);
    QCOMPARE(s.value(u"Adresse2"_qs).toString(), u"Bâtiment B"_qs);
    const QVariantMap k = Sql::ligne(u"SELECT * FROM Contacts"_qs);
    QCOMPARE(k.value(u"Nom"_qs).toString(), u"Bérard"_qs);
    QCOMPARE(k.value(u"Prenom"_qs).toString(), u"François"_qs);
    QCOMPARE(k.value(u"Fonction"_qs).toString(), u"Responsable des achats"_qs);
    QCOMPARE(k.value(u"Service"_qs).toString(), u"Achats"_qs);
  }

  // Several files chosen at once in the dialog: the counts added up, one message naming the
  // files that failed (not a card, missing), the others imported all the same.
  void importerFichiers_data() { Support::moteurs_data(); }
  void importerFichiers() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Systeme::RepondeurEnregistreur repondeur;
    const QString carnet = copier(u"carnet-30.vcf"_qs);
    const QString texte = ecrire(u"texte.vcf"_qs, "Ceci n'est pas une carte.\n");
    const QString absent = m_dossier + u"/absent.vcf"_qs;
    QCOMPARE(ImportVCard::ImporterFichiers({carnet, texte, absent}, Systeme::AnnonceParMessage()),
             u"2 carte(s) de visite intégrée(s), 0 déjà connue(s)"_qs);
    QCOMPARE(repondeur.nombre(), 1);
    QCOMPARE(repondeur.questions(), QList<bool>{false});
    QVERIFY(repondeur.dernier().endsWith(
        u"Erreur lors de l'import de cette carte de visite :\r\n"_qs +
        QDir::toNativeSeparators(texte) + u"\r\n"_qs + QDir::toNativeSeparators(absent)));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 2);
    // Chosen twice, the same cards are known the second time; no file failed.
    repondeur.vider();
    QCOMPARE(ImportVCard::ImporterFichiers({carnet, carnet}, Systeme::AnnonceParMessage()),
             u"0 carte(s) de visite intégrée(s), 4 déjà connue(s)"_qs);
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 2);
  }

  // A write the base refuses part-way (here a full table, injected at the card 700): the
  // block is written again in halves, so that the card refused is found and named (its place
  // in the file, its name, the cause in French); every other card is written, once; the count
  // shown is the cards the base holds.
  void echecEnCours_data() { Support::moteurs_data(); }
  void echecEnCours() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString chemin = ecrire(u"panne.vcf"_qs, carnet(1200));
    QSqlQuery q(m_base->connexion());
    QVERIFY2(q.exec(declencheur(u"NEW.Nom = 'Nom700'"_qs, true)), qPrintable(q.lastError().text()));
    Systeme::RepondeurEnregistreur repondeur;
    QCOMPARE(ImportVCard::ImporterFichiers({chemin}, Systeme::AnnonceParMessage()),
             u"1199 carte(s) de visite intégrée(s), 0 déjà connue(s)"_qs);
    QCOMPARE(repondeur.nombre(), 1);
    QVERIFY2(repondeur.dernier().endsWith(
                 u"Erreur lors de l'import des cartes de visite :\r\nLa carte 700 du fichier %1 "
                 u"(Jean Nom700) n'a pas été importée : le disque est plein : rien n'a été "
                 u"enregistré."_qs.arg(chemin)),
             qPrintable(repondeur.dernier()));
    QVERIFY(QSqlQuery(m_base->connexion()).exec(u"DROP TRIGGER refus"_qs));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1199);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 1199);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 1199);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Nom = 'Nom700'"_qs), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements e LEFT JOIN Societes s ON s.Num = "
                    u"e.NumSoc WHERE s.Num IS NULL"_qs),
             0);
    // Tried again once the base takes it, the file adds the card that was missing.
    repondeur.vider();
    QCOMPARE(ImportVCard::ImporterFichiers({chemin}, Systeme::AnnonceParMessage()),
             u"1 carte(s) de visite intégrée(s), 1199 déjà connue(s)"_qs);
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 1200);
  }

  // Cards the base refuses (a trigger on their contact's write), in a file of 1,200 cards
  // (three blocks): each refused card named with its place, its name and the first cause;
  // when the card after a refused one is refused too (the base refusing every write from some
  // point on, as a disk that fills up), the rest of the file is named as not imported. Every
  // card the base takes is written, once; the same file imported again adds exactly the cards
  // that were missing.
  void cartesRefusees_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("plein");
    QTest::addColumn<int>("importees");
    QTest::addColumn<QStringList>("lignes");
    const QString autre = u"erreur de la base de données (carte refusée)"_qs;
    const QString plein = u"le disque est plein : rien n'a été enregistré"_qs;
    const auto carte = [](int i, const QString &raison) {
      return u"La carte %1 du fichier %f (Jean Nom%1) n'a pas été importée : %2."_qs.arg(i).arg(
          raison);
    };
    Support::lignesMoteurs("premiere carte", u"NEW.Nom = 'Nom1'"_qs, false, 1199,
                           QStringList{carte(1, autre)});
    Support::lignesMoteurs("au milieu d'un bloc", u"NEW.Nom = 'Nom37'"_qs, false, 1199,
                           QStringList{carte(37, autre)});
    Support::lignesMoteurs("deux cartes de deux blocs", u"NEW.Nom IN ('Nom3', 'Nom1100')"_qs, true,
                           1198, QStringList{carte(3, plein), carte(1100, plein)});
    Support::lignesMoteurs("derniere carte", u"NEW.Nom = 'Nom1200'"_qs, true, 1199,
                           QStringList{carte(1200, plein)});
    Support::lignesMoteurs(
        "la suite du fichier", u"(SELECT COUNT(*) FROM Contacts) >= 700"_qs, true, 700,
        QStringList{
            carte(701, plein),
            u"Les cartes 702 à 1200 du fichier %f n'ont pas été importées : %1."_qs.arg(plein)});
  }
  void cartesRefusees() {
    QFETCH(QString, condition);
    QFETCH(bool, plein);
    QFETCH(int, importees);
    QFETCH(QStringList, lignes);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString chemin = ecrire(u"refus.vcf"_qs, carnet(1200));
    QSqlQuery q(m_base->connexion());
    QVERIFY2(q.exec(declencheur(condition, plein)), qPrintable(q.lastError().text()));
    Systeme::RepondeurEnregistreur repondeur;
    QCOMPARE(ImportVCard::ImporterFichiers({chemin}, Systeme::AnnonceParMessage()),
             u"%1 carte(s) de visite intégrée(s), 0 déjà connue(s)"_qs.arg(importees));
    QCOMPARE(repondeur.nombre(), 1);
    QCOMPARE(repondeur.dernier(), u"Erreur lors de l'import des cartes de visite :\r\n"_qs +
                                      lignes.join(u"\r\n"_qs).replace(u"%f"_qs, chemin));
    QVERIFY(QSqlQuery(m_base->connexion()).exec(u"DROP TRIGGER refus"_qs));
    // Each card the base took is there once, whole (its company, its event, its contact).
    for (const char *table : {"Societes", "Contacts", "Evenements"})
      QCOMPARE(compte(u"SELECT COUNT(*) FROM "_qs + QLatin1String(table)), importees);
    QCOMPARE(compte(u"SELECT COUNT(DISTINCT Email) FROM Contacts"_qs), importees);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements e LEFT JOIN Societes s ON s.Num = "
                    u"e.NumSoc WHERE s.Num IS NULL"_qs),
             0);
    repondeur.vider();
    QCOMPARE(ImportVCard::ImporterFichiers({chemin}, Systeme::AnnonceParMessage()),
             u"%1 carte(s) de visite intégrée(s), %2 déjà connue(s)"_qs.arg(1200 - importees)
                 .arg(importees));
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 1200);
    QCOMPARE(compte(u"SELECT COUNT(DISTINCT Email) FROM Contacts"_qs), 1200);
  }

  // A local base on a disk that fills up (a small file system of its own): the message names
  // the full disk and the cards left out, never the rollback that follows the failed commit;
  // once the disk has room again, the same file adds every card. (The server's disk is not
  // the test's to fill: a full table on MariaDB is the case above.)
  void disqueReellementPlein() {
    const QString point = m_env->nouveauDossier(u"disque"_qs);
    QProcess montage;
    montage.start(u"mount"_qs,
                  {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size=16m"_qs, u"tmpfs"_qs, point});
    if (!montage.waitForFinished(10000) || montage.exitStatus() != QProcess::NormalExit ||
        montage.exitCode() != 0)
      QSKIP(
          qPrintable(u"Petit système de fichiers impossible à monter (tmpfs, réservé à "
                     u"l'administrateur) : "_qs +
                     QString::fromLocal8Bit(montage.readAllStandardError()).trimmed()));
    struct Demontage {
      QString point;
      ~Demontage() { QProcess::execute(u"umount"_qs, {u"-l"_qs, point}); }
    } demontage{point};
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", point.toLocal8Bit());
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    qputenv("TMPDIR", tmp);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    QVERIFY(m_base->fichier().startsWith(point));
    // The log mode of the program's own opening: pages reach the disk at the commit.
    QVERIFY(QSqlQuery(m_base->connexion()).exec(u"PRAGMA journal_mode=WAL"_qs));

    QByteArray contenu;
    for (int i = 1; i <= 3000; ++i)
      contenu += QStringLiteral(
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom%1;Jean\r\nORG:Société %1\r\n"
                     "EMAIL:c%1@s%1.fr\r\nNOTE:%2\r\nEND:VCARD\r\n")
                     .arg(i)
                     .arg(QString(200, u'x'))
                     .toUtf8();
    const QString chemin = ecrire(u"carnet-3000.vcf"_qs, contenu);
    // The rest of the disk taken by another file.
    QFile remplissage(point + u"/remplissage"_qs);
    QVERIFY(remplissage.open(QIODevice::WriteOnly));
    const QByteArray bloc(4096, 'r');
    while (remplissage.write(bloc) == bloc.size() && remplissage.flush()) {
    }
    remplissage.close();

    Systeme::RepondeurEnregistreur repondeur;
    ImportVCard::ImporterFichiers({chemin}, Systeme::AnnonceParMessage());
    QCOMPARE(repondeur.nombre(), 1);
    const QString texte = repondeur.dernier();
    // Each line names the full disk; the last one the rest of the file, which it refuses.
    const QStringList lignes = texte.split(u"\r\n"_qs);
    QCOMPARE(lignes.first(), u"Erreur lors de l'import des cartes de visite :"_qs);
    QVERIFY2(lignes.size() >= 2, qPrintable(texte));
    for (const QString &l : lignes.mid(1))
      QVERIFY2(l.endsWith(u" : le disque est plein : rien n'a été enregistré."_qs), qPrintable(l));
    QVERIFY2(lignes.last().startsWith(u"Les cartes "_qs) &&
                 lignes.last().contains(u" du fichier %1 n'ont pas été importées"_qs.arg(chemin)),
             qPrintable(texte));
    QVERIFY2(!texte.contains(u"rollback"_qs), qPrintable(texte));
    const qint64 avant = compte(u"SELECT COUNT(*) FROM Societes"_qs);
    QVERIFY(avant < 3000);

    // Room again: the cards left out come in.
    QVERIFY(QFile::remove(remplissage.fileName()));
    repondeur.vider();
    QCOMPARE(
        ImportVCard::ImporterFichiers({chemin}, Systeme::AnnonceParMessage()),
        u"%1 carte(s) de visite intégrée(s), %2 déjà connue(s)"_qs.arg(3000 - avant).arg(avant));
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 3000);
    m_base.reset();
  }

  // A person without organisation gets a company of their own, named after them, never a
  // company without a name; found again by that name, and known by the address next time.
  void sansOrganisation_data() { Support::moteurs_data(); }
  void sansOrganisation() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString chemin = ecrire(u"personnes.vcf"_qs,
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Léa\r\nFN:Léa Roux\r\n"
                                  "EMAIL:lea@roux.fr\r\nEND:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Léa\r\nFN:Léa Roux\r\n"
                                  "END:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:x@y.fr\r\nEND:VCARD\r\n");
    ImportVCard::Resultat r = ImportVCard::Importer(chemin);
    QCOMPARE(r.creees, 1);
    QCOMPARE(r.connues, 1);
    QCOMPARE(r.sansNom, 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);
    QCOMPARE(Sql::valeur(u"SELECT RaisonSociale FROM Societes"_qs).toString(),
             u"Particulier LEA ROUX"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 1);
    r = ImportVCard::Importer(chemin);
    QCOMPARE(r.creees, 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);
  }

  // A card's address another contact holds is written onto no one, as in a list import: the
  // card's person already a contact of another company stays there and the card's company is
  // made without him; another person is made without the address, or left as he is when the
  // card's company has him already; a company card's company is made without it; the end text
  // says which card's address was not taken.
  // Imported again, the same card writes nothing more and is known.
  void adresseDAutrui_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("organisation");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("societeFaite");  // the company the card makes, "" for none
    QTest::addColumn<QString>("contactFait");   // the company the card's person is made in
    QTest::addColumn<QString>("phrase");
    Support::lignesMoteurs("personne d'une autre societe", u"THOMAS;Laurent"_qs,
                           u"Carte Nouvelle SARL"_qs, u"laurent.thomas@kappa.fr"_qs,
                           u"CARTE NOUVELLE SARL"_qs, QString(),
                           u"THOMAS Laurent reste contact de Kappa Automatismes."_qs);
    Support::lignesMoteurs("personne d'une societe nommee par une voyelle", u"MOREL;Élise"_qs,
                           u"Carte Voyelle SARL"_qs, u"elise.morel@ecole.fr"_qs,
                           u"CARTE VOYELLE SARL"_qs, QString(),
                           u"MOREL Élise reste contact d'École Morel."_qs);
    Support::lignesMoteurs("adresse d'une autre societe", u"LEGRAND;Yves"_qs, u"Nord Bâtiment"_qs,
                           u"laurent.thomas@kappa.fr"_qs, QString(), u"Nord Bâtiment"_qs,
                           u"La carte Yves LEGRAND donne l'adresse e-mail d'un contact d'une "
                           u"autre société : son adresse n'a pas été reprise."_qs);
    Support::lignesMoteurs("personne deja dans la societe", u"JOLY;Amandine"_qs,
                           u"Carrosserie Marchand"_qs, u"laurent.thomas@kappa.fr"_qs, QString(),
                           QString(),
                           u"La carte Amandine JOLY donne l'adresse e-mail d'un contact d'une "
                           u"autre société : son adresse n'a pas été reprise."_qs);
    Support::lignesMoteurs("adresse d'un collegue", u"DUPONT;Marc"_qs, u"Carrosserie Marchand"_qs,
                           u"amandine.joly@marchand.fr"_qs, QString(), u"Carrosserie Marchand"_qs,
                           u"La carte Marc DUPONT donne l'adresse e-mail d'un autre contact de la "
                           u"société : son adresse n'a pas été reprise."_qs);
    Support::lignesMoteurs("carte de societe", QString(), u"Carte Nouvelle SARL"_qs,
                           u"laurent.thomas@kappa.fr"_qs, u"CARTE NOUVELLE SARL"_qs, QString(),
                           u"La carte Carte Nouvelle SARL donne l'adresse e-mail d'un contact "
                           u"d'une autre société : son adresse n'a pas été reprise."_qs);
  }
  void adresseDAutrui() {
    QFETCH(QString, nom);
    QFETCH(QString, organisation);
    QFETCH(QString, email);
    QFETCH(QString, societeFaite);
    QFETCH(QString, contactFait);
    QFETCH(QString, phrase);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    for (const auto &[societe, sonNom, prenom, adresse] :
         {std::tuple{u"Kappa Automatismes"_qs, u"THOMAS"_qs, u"Laurent"_qs,
                     u"laurent.thomas@kappa.fr"_qs},
          std::tuple{u"Carrosserie Marchand"_qs, u"JOLY"_qs, u"Amandine"_qs,
                     u"amandine.joly@marchand.fr"_qs},
          std::tuple{u"École Morel"_qs, u"MOREL"_qs, u"Élise"_qs, u"elise.morel@ecole.fr"_qs},
          std::tuple{u"Nord Bâtiment"_qs, QString(), QString(), QString()}}) {
      const qint64 num = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, societe}});
      if (!sonNom.isEmpty())
        Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, num},
                                      {u"Nom"_qs, sonNom},
                                      {u"Prenom"_qs, prenom},
                                      {u"Fonction"_qs, u"Gérant"_qs},
                                      {u"Email"_qs, adresse}});
    }
    const auto contacts = [] {
      return Sql::lignes(
          u"SELECT c.Num, c.Nom, c.Prenom, c.Fonction, c.Email, s.RaisonSociale "
          u"FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc ORDER BY c.Num"_qs);
    };
    const QList<QVariantMap> avant = contacts();
    const qint64 societesAvant = compte(u"SELECT COUNT(*) FROM Societes"_qs);
    const QString chemin =
        ecrire(u"autrui.vcf"_qs,
               (u"BEGIN:VCARD\r\nVERSION:3.0\r\n"_qs +
                (nom.isEmpty() ? u"FN:"_qs + organisation : u"N:"_qs + nom) + u"\r\nORG:"_qs +
                organisation + u"\r\nTITLE:Acheteur\r\nEMAIL:"_qs + email + u"\r\nEND:VCARD\r\n"_qs)
                   .toUtf8());
    const bool ecrit = !societeFaite.isEmpty() || !contactFait.isEmpty();
    QCOMPARE(ImportVCard::ImporterFichiers({chemin}, Systeme::AnnonceParMessage()),
             u"%1 carte(s) de visite intégrée(s), %2 déjà connue(s)\r\n"_qs.arg(ecrit ? 1 : 0)
                     .arg(ecrit ? 0 : 1) +
                 phrase);
    // Said in the error log as well (a dropped file shows no counts).
    QFile journal(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    const QString lu =
        journal.open(QIODevice::ReadOnly) ? QString::fromUtf8(journal.readAll()) : QString();
    QVERIFY2(lu.contains(chemin + u" :\r\n"_qs + phrase), qPrintable(lu));
    // The contacts there were stay as they were; a new one holds no address.
    const QList<QVariantMap> apres = contacts();
    QCOMPARE(apres.mid(0, avant.size()), avant);
    QCOMPARE(apres.size(), avant.size() + (contactFait.isEmpty() ? 0 : 1));
    if (!contactFait.isEmpty()) {
      QCOMPARE(apres.last().value(u"Nom"_qs).toString(), nom.section(u';', 0, 0));
      QCOMPARE(apres.last().value(u"RaisonSociale"_qs).toString(), contactFait);
      QCOMPARE(apres.last().value(u"Fonction"_qs).toString(), u"Acheteur"_qs);
      QVERIFY(apres.last().value(u"Email"_qs).toString().isEmpty());
    }
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs),
             societesAvant + (societeFaite.isEmpty() ? 0 : 1));
    if (!societeFaite.isEmpty()) {
      // Made without the person who stays elsewhere, nor the address.
      const QVariantMap s =
          Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs, {societeFaite});
      QVERIFY(s.value(u"Email"_qs).toString().isEmpty());
      // A person's card gives no main contact's name to a company without him (a company
      // card's is its display name, as ever).
      if (!nom.isEmpty()) QVERIFY(s.value(u"NomContact"_qs).toString().isEmpty());
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {s.value(u"Num"_qs)}),
               0);
    }
    // Again: known, nothing more written, the same sentence.
    const qint64 societes = compte(u"SELECT COUNT(*) FROM Societes"_qs);
    QCOMPARE(ImportVCard::ImporterFichiers({chemin}, Systeme::AnnonceParMessage()),
             u"0 carte(s) de visite intégrée(s), 1 déjà connue(s)\r\n"_qs + phrase);
    QCOMPARE(contacts(), apres);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), societes);
  }

  // A user restricted to his service imports cards giving the address of a contact of a
  // company he may not see, or naming that company. For him that company and its contacts do
  // not exist: each card is written as any card naming unknown people (its company of his own,
  // its person with the address), and neither the end text nor the log tells of them; the
  // hidden company and its contacts stay as they were.
  void adresseCachee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("organisation");
    QTest::addColumn<QString>("email");
    // The company the card's person is made in, by its key; "" when any but the hidden one.
    QTest::addColumn<QString>("contactFait");
    const QString roche = u"nathalie.roche@institut.fr"_qs;
    Support::lignesMoteurs("sa personne, societe nouvelle", u"ROCHE;Nathalie"_qs,
                           u"Carte Restreinte SARL"_qs, roche, u"CARTE RESTREINTE SARL"_qs);
    Support::lignesMoteurs("autre personne, societe visible", u"LEMAIRE;Paul"_qs,
                           u"Nord Bâtiment"_qs, u"guillaume.lemaire@institut.fr"_qs,
                           u"NORD BATIMENT"_qs);
    Support::lignesMoteurs("societe cachee", u"ROCHE;Nathalie"_qs, u"Institut Martin Sécurité"_qs,
                           roche, u"INSTITUT MARTIN SECURITE"_qs);
    Support::lignesMoteurs("sans organisation", u"ROCHE;Nathalie"_qs, QString(), roche, QString());
  }
  void adresseCachee() {
    QFETCH(QString, nom);
    QFETCH(QString, organisation);
    QFETCH(QString, email);
    QFETCH(QString, contactFait);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Support::UtilisateurRestreint::SemerServices();
    const qint64 institut = Sql::inserer(
        u"Societes"_qs,
        {{u"RaisonSociale"_qs, u"Institut Martin Sécurité"_qs}, {u"Proprietaire"_qs, u"Marc"_qs}});
    for (const auto &[sonNom, prenom] :
         {std::pair{u"ROCHE"_qs, u"Nathalie"_qs}, std::pair{u"LEMAIRE"_qs, u"Guillaume"_qs}})
      Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, institut},
                                    {u"Nom"_qs, sonNom},
                                    {u"Prenom"_qs, prenom},
                                    {u"Fonction"_qs, u"DRH"_qs},
                                    {u"Email"_qs, prenom.toLower() + u'.' + sonNom.toLower() +
                                                      u"@institut.fr"_qs}});
    Sql::inserer(u"Societes"_qs,
                 {{u"RaisonSociale"_qs, u"Nord Bâtiment"_qs}, {u"Proprietaire"_qs, u"Jean"_qs}});
    const Support::UtilisateurRestreint jean;
    const auto cachee = [institut] {
      const Visibilite::LectureDeTest lectureDeTest;
      return Sql::lignes(u"SELECT * FROM Contacts WHERE NumSoc = ? ORDER BY Num"_qs, {institut}) +
             Sql::lignes(u"SELECT * FROM Societes WHERE Num = ?"_qs, {institut});
    };
    const QList<QVariantMap> avant = cachee();
    const qint64 contactsAvant = [] {
      const Visibilite::LectureDeTest lectureDeTest;
      return compte(u"SELECT COUNT(*) FROM Contacts"_qs);
    }();
    QFile journal(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    const qint64 logAvant = journal.exists() ? journal.size() : 0;
    const QString chemin = ecrire(
        u"cachee.vcf"_qs, (u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:"_qs + nom +
                           (organisation.isEmpty() ? QString() : u"\r\nORG:"_qs + organisation) +
                           u"\r\nTITLE:Acheteur\r\nEMAIL:"_qs + email + u"\r\nEND:VCARD\r\n"_qs)
                              .toUtf8());
    const QString texte = ImportVCard::ImporterFichiers({chemin}, Systeme::AnnonceParMessage());
    QCOMPARE(texte, u"1 carte(s) de visite intégrée(s), 0 déjà connue(s)"_qs);
    const QString lu = journal.open(QIODevice::ReadOnly)
                           ? QString::fromUtf8(journal.readAll().mid(logAvant))
                           : QString();
    for (const QString &cache : {u"Guillaume"_qs, u"voyez"_qs, u"pouvez pas"_qs, u"Marc"_qs})
      QVERIFY2(!lu.contains(cache, Qt::CaseInsensitive), qPrintable(lu));
    // The hidden company and its contacts as they were; the card's person made elsewhere.
    const Visibilite::LectureDeTest lectureDeTest;
    QCOMPARE(cachee(), avant);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), contactsAvant + 1);
    const QVariantMap fait = Sql::ligne(
        u"SELECT s.Num, s.RaisonSociale, c.Email FROM Contacts c JOIN Societes s ON "
        u"s.Num = c.NumSoc WHERE c.Nom = ? AND c.NumSoc <> ?"_qs,
        {nom.section(u';', 0, 0), institut});
    QVERIFY(!fait.isEmpty());
    QVERIFY(fait.value(u"Num"_qs).toLongLong() != institut);
    QCOMPARE(fait.value(u"Email"_qs).toString(), email);
    if (!contactFait.isEmpty())
      QCOMPARE(TraitementChaines::CleNom(fait.value(u"RaisonSociale"_qs).toString()), contactFait);
  }

  // Two copies importing the same cards at the same moment (two users, or "Auto" and a user):
  // each company and each contact is created once, with the one event of its card.
  void deuxImportsEnMemeTemps_data() { Support::moteurs_data(); }
  void deuxImportsEnMemeTemps() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // 1,200 cards over three blocks, naming 400 organisations.
    QByteArray contenu;
    for (int i = 0; i < 1200; ++i)
      contenu += QStringLiteral(
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom%1;Jean\r\nFN:Jean Nom%1\r\n"
                     "ORG:Société %2\r\nEMAIL:c%1@s%2.fr\r\nEND:VCARD\r\n")
                     .arg(i)
                     .arg(i % 400)
                     .toUtf8();
    const QString chemin = ecrire(u"commune.vcf"_qs, contenu);
    const QString depart = m_dossier + u"/depart"_qs;
    const QString programme = QCoreApplication::applicationDirPath() + u"/copieimport"_qs;
    QProcess a, b;
    for (QProcess *p : {&a, &b}) {
      p->start(programme, {m_base->designation(), chemin, depart});
      QVERIFY(p->waitForStarted());
    }
    QFile(depart).open(QIODevice::WriteOnly);
    int creees = 0;
    for (QProcess *p : {&a, &b}) {
      QVERIFY(p->waitForFinished(180000));
      const QByteArray sortie = p->readAll();
      QVERIFY2(p->exitCode() == 0, sortie.constData());
      creees += sortie.left(sortie.indexOf(' ')).toInt();
    }
    // The cards one copy created are the ones the other found known.
    QCOMPARE(creees, 1200);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 400);
    QCOMPARE(compte(u"SELECT COUNT(DISTINCT RaisonSociale) FROM Societes"_qs), 400);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 1200);
    QCOMPARE(compte(u"SELECT COUNT(DISTINCT Email) FROM Contacts"_qs), 1200);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts c LEFT JOIN Societes s ON s.Num = c.NumSoc "
                    u"WHERE s.Num IS NULL"_qs),
             0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 1200);
  }

  // Files that are missing, not cards, or unreadable.
  void fichiersInvalides_data() { Support::moteurs_data(); }
  void fichiersInvalides() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(ImportVCard::ImporterVCard(m_dossier + u"/absent.vcf"_qs));
    QVERIFY(!ImportVCard::ImporterVCard(ecrire(u"texte.vcf"_qs, "Ceci n'est pas une carte.\n")));
    QVERIFY(!ImportVCard::Importer(m_dossier).lu);
    const ImportVCard::Resultat r =
        ImportVCard::Importer(ecrire(u"vide.vcf"_qs, "BEGIN:VCARD\nVERSION:3.0\nEND:VCARD\n"));
    QCOMPARE(r.cartes, 1);
    QCOMPARE(r.sansNom, 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 0);
  }

 private:
  bool ouvrirBase() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    return m_base->ouverte();
  }
  QString copier(const QString &nom) {
    const QString chemin = m_dossier + u"/"_qs + nom;
    QFile::remove(chemin);
    QFile::copy(Support::fixture(u"vcard/"_qs + nom), chemin);
    return chemin;
  }
  // `n` cards: "Jean Nom<i>" of "Société <i>", address c<i>@s<i>.fr.
  static QByteArray carnet(int n) {
    QByteArray contenu;
    for (int i = 1; i <= n; ++i)
      contenu += QStringLiteral(
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom%1;Jean\r\n"
                     "ORG:Société %1\r\nEMAIL:c%1@s%1.fr\r\nEND:VCARD\r\n")
                     .arg(i)
                     .toUtf8();
    return contenu;
  }
  // A trigger "refus" that refuses the contact rows meeting `condition`: as a full table (a
  // full disk) when `plein`, else with a message of its own.
  QString declencheur(const QString &condition, bool plein) const {
    if (m_base->estMariaDB())
      return u"CREATE TRIGGER refus BEFORE INSERT ON Contacts FOR EACH ROW BEGIN IF "_qs +
             condition +
             (plein ? u" THEN SIGNAL SQLSTATE 'HY000' SET MESSAGE_TEXT = 'The table ''Contacts'' "
                      u"is full', MYSQL_ERRNO = 1114; END IF; END"_qs
                    : u" THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'carte refusée'; END IF; "
                      u"END"_qs);
    return u"CREATE TRIGGER refus BEFORE INSERT ON Contacts WHEN "_qs + condition +
           (plein ? u" BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_qs
                  : u" BEGIN SELECT RAISE(ABORT, 'carte refusée'); END"_qs);
  }
  QString ecrire(const QString &nom, const QByteArray &octets) {
    const QString chemin = m_dossier + u"/"_qs + nom;
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(octets);
    return chemin;
  }

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QString m_dossier;
};

QTEST_MAIN(TstVCard)
#include "tst_vcard.moc"
