// Rules of the CV editing window without the window: field rules, geometry, text layouts,
// the reading-mode switch; then, on a base of each engine, the load, the analysis of a
// pasted text, the creation (duplicates, quotes, a refused contact row) and the update
// (civility, new file, refused row).
#include <QFile>
#include <QtTest>

#include "candidates/reglesmodifcv.h"
#include "candidates/testcv.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/corpuscv.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/assistimport.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "ui/boiteconflit.h"

using ModifCV::Fiche;
using TestsCV::compte;
using TestsCV::refuser;

namespace {

const QString CRLF = u"\r\n"_qs;

// An update as the window saves it: its conflict question and notices, in the message box.
ModifCV::Issue enregistrerFiche(Fiche &f) {
  return ModifCV::MettreAJour(f, BoiteConflit::Question(&ModifCV::LibelleColonne),
                              Systeme::AnnonceParMessage());
}

QString lignes(const QStringList &l) {
  return l.join(CRLF) + CRLF;
}

QString fixture(const QString &nom) {
  QFile f(Support::fixture(nom));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString t = QString::fromUtf8(f.readAll());
  t.remove(u'\r');
  return t.replace(u'\n', CRLF);
}

// A candidate with his company's address and telephone and his contact's mobile.
qint64 candidat(const QVariantMap &cv, const QVariantMap &societe = {},
                const QVariantMap &contact = {}) {
  const qint64 num = Support::AjouterCandidat(cv);
  if (num <= 0) return -1;
  const QVariantMap r = Sql::ligne(u"SELECT NumSoc, NumContact FROM CV WHERE Num = ?"_qs, {num});
  if (!societe.isEmpty() &&
      Sql::modifier(u"Societes"_qs, societe, Filtre(u"Num = ?"_qs, {r.value(u"NumSoc"_qs)})) < 0)
    return -1;
  if (!contact.isEmpty() && Sql::modifier(u"Contacts"_qs, contact,
                                          Filtre(u"Num = ?"_qs, {r.value(u"NumContact"_qs)})) < 0)
    return -1;
  return num;
}

Fiche ficheSaisie(const QString &nom, const QString &prenom) {
  Fiche f;
  f.ecrire(u"Nom"_qs, nom);
  f.ecrire(u"Prenom"_qs, prenom);
  return f;
}

}  // namespace

class TstReglesModifCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() { preparer(u"testeur"_qs); }
  void cleanup() { liberer(); }

  // --- field rules -----------------------------------------------------------------------

  void paysSelonCP_data() {
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("pays");
    QTest::newRow("cinq chiffres") << u"75015"_qs << u"FR"_qs;
    QTest::newRow("10001") << u"10001"_qs << u"FR"_qs;
    QTest::newRow("10000") << u"10000"_qs << QString();
    QTest::newRow("quatre chiffres") << u"1234"_qs << QString();
    QTest::newRow("Corse") << u"2A004"_qs << QString();
  }
  void paysSelonCP() {
    QFETCH(QString, cp);
    QFETCH(QString, pays);
    QCOMPARE(ModifCV::PaysSelonCP(cp), pays);
    Fiche f;
    f.ecrire(u"CPays"_qs, u"be"_qs);
    f.ecrire(u"CP"_qs, cp);
    QCOMPARE(f.valeur(u"CPays"_qs), pays.isEmpty() ? u"BE"_qs : pays);
  }

  // Situation in capitals with its label; an unknown letter keeps the previous label; the
  // age follows a birth date the date test accepts.
  void situationEtAge() {
    Fiche f;
    f.ecrire(u"Situation"_qs, u"m"_qs);
    QCOMPARE(f.valeur(u"Situation"_qs), u"M"_qs);
    QCOMPARE(f.valeur(u"LSituation"_qs), u"Marié(e)"_qs);
    f.ecrire(u"Situation"_qs, u"d"_qs);
    QCOMPARE(f.valeur(u"LSituation"_qs), u"Divorcé(e)"_qs);
    f.ecrire(u"Situation"_qs, u"v"_qs);
    QCOMPARE(f.valeur(u"LSituation"_qs), u"Veuf/Veuve"_qs);
    f.ecrire(u"Situation"_qs, u"X"_qs);
    QCOMPARE(f.valeur(u"LSituation"_qs), u"Veuf/Veuve"_qs);

    const QDate jour = Horloge::aujourdhui();
    f.ecrire(u"DateNaissance"_qs, jour.addDays(-400).toString(u"dd/MM/yyyy"_qs));
    QCOMPARE(f.valeur(u"Age"_qs), u"1"_qs);
    f.ecrire(u"DateNaissance"_qs, u"1985"_qs);
    QCOMPARE(f.valeur(u"Age"_qs), u"1"_qs);
    f.ecrire(u"DateNaissance"_qs, u"12 mars 1985"_qs);
    QCOMPARE(f.valeur(u"Age"_qs), u"41"_qs);
    QCOMPARE(ModifCV::DateSaisie(u"03/04/85"_qs), QDate(1985, 4, 3));
  }

  // One lock line, added once; unlocking keeps the line break before it.
  void verrou() {
    const QString un = ModifCV::Verrouiller(u"Références"_qs);
    QCOMPARE(un, u"Références\r\nContenu modifié"_qs);
    QCOMPARE(ModifCV::Verrouiller(un), un);
    QCOMPARE(ModifCV::Deverrouiller(un), u"Références\r\n"_qs);
  }

  void statuts() {
    using ModifCV::Statut;
    const Fiche vide;
    QCOMPARE(vide.Statuts[0], Statut::Vide);
    QCOMPARE(vide.Statuts[4], Statut::Facultatif);
    QCOMPARE(ModifCV::StatutSection(2, u"ab"_qs, false), Statut::Vide);
    QCOMPARE(ModifCV::StatutSection(1, u"ab"_qs, false), Statut::Facultatif);
    QCOMPARE(ModifCV::StatutSection(3, u"abc"_qs, false), Statut::Rempli);
    QCOMPARE(ModifCV::StatutSection(3, u" -- ; "_qs, true), Statut::Vide);
    QCOMPARE(ModifCV::StatutSection(6, u"\r\n"_qs, true), Statut::Facultatif);
    QCOMPARE(ModifCV::StatutSection(4, u"a"_qs, true), Statut::Rempli);
  }

  // The checks before a save: country names to codes, birth dates that are no dates.
  void verifier_data() {
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateGardee");
    QTest::newRow("uk") << u"uk"_qs << u"GB"_qs << u"31/02/1990"_qs << QString();
    QTest::newRow("Royaume-Uni") << u"Royaume-Uni"_qs << u"GB"_qs << u"né en 1990"_qs << QString();
    QTest::newRow("FR") << u"FR"_qs << u"FR"_qs << u"12/05/1990"_qs << u"12/05/1990"_qs;
    QTest::newRow("Bretagne") << u"Bretagne"_qs << u"BRETAGNE"_qs << QString() << QString();
  }
  void verifier() {
    QFETCH(QString, pays);
    QFETCH(QString, code);
    QFETCH(QString, date);
    QFETCH(QString, dateGardee);
    Fiche f;
    f.ecrire(u"CPays"_qs, pays);
    f.ecrire(u"DateNaissance"_qs, date);
    ModifCV::Verifier(f);
    QCOMPARE(f.valeur(u"CPays"_qs), code);
    QCOMPARE(f.valeur(u"DateNaissance"_qs), dateGardee);
  }

  // --- reading mode of a PDF ---------------------------------------------------------------

  void modeLecture() {
    // Opened on a PDF while raw: "(brut)" and smart mode; clicks read raw, then smart.
    ModifCV::ModeLecture m = ModifCV::ModeSelonFichier(u"cv.Pdf"_qs, true, -1);
    QVERIFY(m.bouton);
    QCOMPARE(m.analMode, 0);
    QCOMPARE(m.libelle, u"Ré-analyser CV (brut)"_qs);
    m = ModifCV::BasculerMode(m.analMode, true);
    QCOMPARE(m.analMode, 1);
    QVERIFY(m.brut);
    QCOMPARE(m.libelle, u"Ré-analyser CV (smart)"_qs);
    m = ModifCV::BasculerMode(m.analMode, m.brut);
    QCOMPARE(m.analMode, 0);
    QVERIFY(!m.brut);
    QCOMPARE(m.libelle, u"Ré-analyser CV (brut)"_qs);

    // Opened while smart: "(smart)" and mode 1; the first click reads raw and keeps it.
    m = ModifCV::ModeSelonFichier(u"cv.pdf"_qs, false, -1);
    QCOMPARE(m.analMode, 1);
    QCOMPARE(m.libelle, u"Ré-analyser CV (smart)"_qs);
    m = ModifCV::BasculerMode(m.analMode, false);
    QCOMPARE(m.analMode, 1);
    QVERIFY(m.brut);
    QCOMPARE(m.libelle, u"Ré-analyser CV (smart)"_qs);
    m = ModifCV::BasculerMode(m.analMode, m.brut);
    QCOMPARE(m.analMode, 0);
    QCOMPARE(m.libelle, u"Ré-analyser CV (brut)"_qs);

    // Not a PDF: the button hides and the mode stays; a click from -1 goes smart.
    m = ModifCV::ModeSelonFichier(u"cv.doc"_qs, true, -1);
    QVERIFY(!m.bouton);
    QCOMPARE(m.analMode, -1);
    m = ModifCV::BasculerMode(-1, true);
    QCOMPARE(m.analMode, 0);
    QVERIFY(!m.brut);
    QCOMPARE(m.libelle, u"Ré-analyser CV (brut)"_qs);
  }

  // --- geometry -------------------------------------------------------------------------------

  void tailleFenetre_data() {
    QTest::addColumn<QRect>("principale");
    QTest::addColumn<QRect>("fenetre");
    QTest::newRow("grande") << QRect(1000, 500, 25000, 16000)
                            << QRect(1000 + 12500 - 10000, 500 + 8000 - 6500, 20000, 13000);
    QTest::newRow("petite") << QRect(0, 0, 15000, 9000)
                            << QRect(7500 - 6500, 4500 - 4000, 13000, 8000);
  }
  void tailleFenetre() {
    QFETCH(QRect, principale);
    QFETCH(QRect, fenetre);
    QCOMPARE(ModifCV::TailleFenetre(principale), fenetre);
  }

  void disposerSections() {
    std::array<QString, 9> c;
    ModifCV::Disposition d = ModifCV::DisposerSections(c);
    const int tops[] = {4020, 5120, 6220, 7320, 8420, 9520, 10620};
    for (int i = 1; i <= 7; ++i) {
      QCOMPARE(d.haut[size_t(i)], tops[i - 1]);
      QCOMPARE(d.hauteur[size_t(i)], 800);
    }
    QCOMPARE(d.hauteurPanneau, 11470);
    c[2] = QStringList(10, u"ligne"_qs).join(CRLF);  // 9 line breaks
    c[3] = QStringList(4, u"ligne"_qs).join(CRLF);
    c[4] = QStringList(30, u"ligne"_qs).join(CRLF);
    d = ModifCV::DisposerSections(c);
    QCOMPARE(d.hauteur[2], 2550);
    QCOMPARE(d.hauteur[3], 800);
    QCOMPARE(d.hauteur[4], 6000);
    QCOMPARE(d.haut[3], 5120 + 2550 + 300);
  }

  // --- texts ----------------------------------------------------------------------------------

  // At load: trimmed lines, repeats dropped, a blank first line dropped, headings in capitals
  // after an empty line and bullets after a tab, within the first 150 lines only.
  void miseEnPageChargement() {
    QStringList l{u""_qs, u"  Camille ROUSSELOT  "_qs, u"Expérience professionnelle"_qs,
                  u"- Suivi des budgets"_qs, u"- Suivi des budgets"_qs};
    while (l.size() < 160) l << u"Texte de la ligne %1"_qs.arg(l.size());
    l << u"Formation"_qs << u"- Cours du soir"_qs;
    const QString t = ModifCV::MiseEnPageChargement(lignes(l));
    QVERIFY2(t.startsWith(u"Camille ROUSSELOT\r\n\r\nEXPÉRIENCE PROFESSIONNELLE\r\n\t- Suivi des "
                          u"budgets\r\nTexte de la ligne 5\r\n"_qs),
             qPrintable(t.left(200)));
    QVERIFY(t.endsWith(u"Texte de la ligne 159\r\nFormation\r\n- Cours du soir\r\n"_qs));
    QVERIFY(!t.contains(CRLF + CRLF + CRLF));
  }

  // A paste: headings in capitals after an empty line, bullets after a tab, four empty lines
  // end as one, appended to what the box held.
  void miseEnPageCollage() {
    const QString colle =
        u"Camille ROUSSELOT\nExpérience professionnelle\n• Suivi des budgets\n\n\n\n\nFin\n"_qs;
    const QString t = ModifCV::MiseEnPageCollage(u"Avant\r\n"_qs, colle);
    QCOMPARE(t,
             u"Avant\r\nCamille ROUSSELOT\r\n\r\nEXPÉRIENCE PROFESSIONNELLE\r\n\t• Suivi des "
             u"budgets\r\n\r\nFin\r\n"_qs);
    QCOMPARE(ModifCV::MiseEnPageCollage(u"x"_qs, QString()), u"x"_qs);
    QCOMPARE(ModifCV::TexteAAnalyser(u"Nom  Prénom"_qs), u"Nom\r\nPrénom"_qs);
  }

  void garde() {
    QVERIFY(ModifCV::PrendreGarde(QString(), u"MARTIN"_qs));
    QVERIFY(ModifCV::PrendreGarde(u"Martin Élodie"_qs, u"MARTIN"_qs));
    QVERIFY(!ModifCV::PrendreGarde(u"Durand"_qs, u"MARTIN"_qs));
    QVERIFY(!ModifCV::PrendreGarde(QString(), QString()));
  }

  void assembler() {
    Fiche f;
    QCOMPARE(ModifCV::Assembler(f), u"||||||||"_qs);
    f.ecrireContenu(0, u"Comptable"_qs);
    f.ecrireContenu(8, u"a|b"_qs);
    const QString c = ModifCV::Assembler(f);
    QCOMPARE(c.count(u'|'), 8);
    QVERIFY(c.startsWith(u"Comptable|"_qs));
    QCOMPARE(f.valeur(u"Fonction"_qs), u"Comptable"_qs);
  }

  // --- on a base -------------------------------------------------------------------------------

  // The load fills the fields from the three rows; the company's telephone goes to Mobile or
  // Telephone by its form; a second load takes nothing of the first candidate.
  void charger_data() { Support::moteurs_data(); }
  void charger() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString contenu = u"Comptable||Exp|Form|Anglais|||Réf\r\nContenu modifié|"_qs +
                            fixture(u"cv/cv01.txt"_qs) + u'|';
    const qint64 a = candidat({{u"Nom"_qs, u"ROUSSELOT"_qs},
                               {u"Prenom"_qs, u"Camille"_qs},
                               {u"CP"_qs, u"75015"_qs},
                               {u"CPays"_qs, u"FR"_qs},
                               {u"Sexe"_qs, u"F"_qs},
                               {u"Situation"_qs, u"C"_qs},
                               {u"DateNaissance"_qs, QDate(1985, 3, 12)},
                               {u"Fonction"_qs, u"Comptable"_qs},
                               {u"NomFichier"_qs, u"cv.pdf"_qs},
                               {u"ContenuCV"_qs, contenu},
                               {u"DateIntegration"_qs, QDate(2026, 3, 1)}},
                              {{u"Adresse1"_qs, u"12 rue des Lilas"_qs},
                               {u"Ville"_qs, u"Paris"_qs},
                               {u"Email"_qs, u"crousselot@exemple.com"_qs},
                               {u"Telephone"_qs, u"06 12 34 56 78"_qs}},
                              {{u"Mobile"_qs, u"0700000000"_qs}});
    QVERIFY(a > 0);
    const qint64 b = candidat({{u"Nom"_qs, u"DURAND"_qs}, {u"Prenom"_qs, u"Paul"_qs}},
                              {{u"Telephone"_qs, u"+33 6 12 34 56 78"_qs}});
    QVERIFY(b > 0);
    // A third whose company row is gone.
    const qint64 c = candidat({{u"Nom"_qs, u"PETIT"_qs}, {u"Sexe"_qs, u"M"_qs}});
    QVERIFY(c > 0);
    QVERIFY(Sql::supprimer(u"Societes"_qs,
                           Filtre(u"Num = (SELECT NumSoc FROM CV WHERE Num = ?)"_qs, {c})) == 1);

    Fiche f;
    QVERIFY(ModifCV::Charger(f, QString::number(a)));
    QCOMPARE(f.valeur(u"Nom"_qs), u"ROUSSELOT"_qs);
    QCOMPARE(f.valeur(u"DateNaissance"_qs), u"12/03/1985"_qs);
    QCOMPARE(f.valeur(u"Age"_qs), u"41"_qs);
    QCOMPARE(f.valeur(u"LSituation"_qs), u"Célibataire"_qs);
    QCOMPARE(f.valeur(u"Adresse1"_qs), u"12 rue des Lilas"_qs);
    QCOMPARE(f.valeur(u"DateIntegration"_qs), u"01/03/2026"_qs);
    QVERIFY2(f.valeur(u"Mobile"_qs).contains(u"(0)6"_qs), qPrintable(f.valeur(u"Mobile"_qs)));
    QVERIFY(f.valeur(u"Telephone"_qs).isEmpty());
    QCOMPARE(f.Contenu[0], u"Comptable"_qs);
    QCOMPARE(f.Contenu[2], u"Exp"_qs);
    QVERIFY(f.verrouillee());
    QCOMPARE(f.Statuts[1], ModifCV::Statut::Facultatif);
    QCOMPARE(f.Statuts[2], ModifCV::Statut::Rempli);
    QCOMPARE(f.TypeDoc, u"CV"_qs);
    QCOMPARE(f.LangueDoc, u"FR"_qs);
    QCOMPARE(f.NomFichierInitial, u"cv.pdf"_qs);
    QCOMPARE(f.SexeInitial, u"F"_qs);
    QVERIFY(f.Contenu[8].contains(u"\r\nEXPÉRIENCE PROFESSIONNELLE\r\n"_qs));
    QCOMPARE(f.TexteInitial, f.Contenu[8]);
    QCOMPARE(f.DernierTexte, f.Contenu[8]);

    QVERIFY(ModifCV::Charger(f, QString::number(b)));
    QCOMPARE(f.valeur(u"Nom"_qs), u"DURAND"_qs);
    QVERIFY(f.valeur(u"Telephone"_qs).contains(u"(0)6"_qs));
    QVERIFY(f.valeur(u"Mobile"_qs).isEmpty());
    QVERIFY(f.valeur(u"Adresse1"_qs).isEmpty());
    QVERIFY(f.valeur(u"Email"_qs).isEmpty());
    QVERIFY(f.valeur(u"LSituation"_qs).isEmpty());
    QVERIFY(f.Contenu[2].isEmpty() && f.Contenu[8].isEmpty());
    QVERIFY(f.TypeDoc.isEmpty() && f.NomFichierInitial.isEmpty());
    QVERIFY(!f.verrouillee());

    QVERIFY(ModifCV::Charger(f, QString::number(c)));
    QCOMPARE(f.valeur(u"Nom"_qs), u"PETIT"_qs);
    QVERIFY(f.valeur(u"Telephone"_qs).isEmpty());

    QVERIFY(!ModifCV::Charger(f, u"999999"_qs));
    QVERIFY(f.valeur(u"Nom"_qs).isEmpty());
    QVERIFY(!ModifCV::Charger(f, u"1 or 1=1"_qs));
  }

  // The analysis of a pasted CV: sections, identity and origin; a surname typed with the first
  // name is narrowed to the surname found, another surname stays, a typed telephone is
  // replaced by the one found.
  void analyser_data() { Support::moteurs_data(); }
  void analyser() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Fiche f;
    f.ecrire(u"Nom"_qs, u"Rousselot Camille"_qs);
    f.ecrire(u"Mobile"_qs, u"0100000000"_qs);
    f.ecrireContenu(6, u"Gardé"_qs);
    f.ecrireContenu(8, ModifCV::MiseEnPageCollage({}, fixture(u"cv/cv01.txt"_qs)));
    ModifCV::Analyser(f);
    QCOMPARE(f.DernierTexte, f.Contenu[8]);
    QCOMPARE(f.valeur(u"Nom"_qs).toUpper(), u"ROUSSELOT"_qs);
    QCOMPARE(f.valeur(u"Prenom"_qs), u"Camille"_qs);
    QCOMPARE(f.valeur(u"CP"_qs), u"75015"_qs);
    QCOMPARE(f.valeur(u"CPays"_qs), u"FR"_qs);
    QCOMPARE(f.valeur(u"Email"_qs), u"crousselot@exemple.com"_qs);
    QVERIFY2(f.valeur(u"Mobile"_qs).contains(u"39"_qs), qPrintable(f.valeur(u"Mobile"_qs)));
    QCOMPARE(f.valeur(u"OrigineCV"_qs), u"Copier/Coller"_qs);
    QVERIFY2(f.Contenu[2].contains(u"Atelier Brunelle"_qs), qPrintable(f.Contenu[2]));
    QVERIFY(f.Contenu[4].contains(u"Anglais"_qs));
    QCOMPARE(f.Statuts[2], ModifCV::Statut::Rempli);
    QVERIFY(!f.valeur(u"Age"_qs).isEmpty());
    QCOMPARE(f.NbCar, QString::number(ModifCV::TexteAAnalyser(f.Contenu[8]).size()));

    Fiche g;
    g.ecrire(u"Nom"_qs, u"Durand"_qs);
    g.ecrire(u"OrigineCV"_qs, u"Local"_qs);
    g.ecrireContenu(8, fixture(u"cv/cv01.txt"_qs));
    ModifCV::Analyser(g);
    QCOMPARE(g.valeur(u"Nom"_qs), u"Durand"_qs);
    QCOMPARE(g.valeur(u"OrigineCV"_qs), u"Local"_qs);

    // The re-split takes the address under the guarded rule and the town, nothing else.
    Fiche h;
    h.ecrire(u"Adresse1"_qs, u"12 RUE DES LILAS BAT B"_qs);
    h.ecrire(u"Nom"_qs, u"Autre"_qs);
    h.ecrireContenu(8, fixture(u"cv/cv01.txt"_qs));
    ModifCV::Redecouper(h);
    QCOMPARE(h.valeur(u"Adresse1"_qs).toUpper(), u"12 RUE DES LILAS"_qs);
    QCOMPARE(h.valeur(u"Ville"_qs).toUpper(), u"PARIS"_qs);
    QCOMPARE(h.valeur(u"Nom"_qs), u"Autre"_qs);
    QVERIFY(h.valeur(u"Email"_qs).isEmpty());
    QCOMPARE(h.DernierTexte, QString());
  }

  // A manual creation: three rows and the event, names stored as typed, empty values at
  // their reset value, the new keys in the record.
  void creer_data() { Support::moteurs_data(); }
  void creer() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Fiche f = ficheSaisie(u"O'Neil"_qs, u"Élodie"_qs);
    f.ecrire(u"Email"_qs, u"e.oneil@exemple.com"_qs);
    f.ecrire(u"LieuNaissance"_qs, u"Villeneuve-d'Ascq"_qs);
    f.ecrireContenu(3, u"2010 : BTS Comptabilité"_qs);
    AssistImport::FicheCV secteurs;
    secteurs[u"Secteur1"_qs] = u"Finance"_qs;
    secteurs[u"Pourcent1"_qs] = u"62,5"_qs;
    const ModifCV::Issue issue = ModifCV::Creer(f, secteurs);
    QCOMPARE(issue.etat, ModifCV::Issue::Cree);
    const qint64 num = f.valeur(u"Num"_qs).toLongLong();
    QVERIFY(num > 0);
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV WHERE Num = ?"_qs, {num});
    QCOMPARE(cv.value(u"Nom"_qs).toString(), u"O'Neil"_qs);
    QCOMPARE(cv.value(u"LieuNaissance"_qs).toString(), u"Villeneuve-d'Ascq"_qs);
    QCOMPARE(cv.value(u"Fonction"_qs).toString(), u"fonction indéfinie"_qs);
    QCOMPARE(cv.value(u"StatutCV"_qs).toString(), u"Saisie manuelle"_qs);
    QCOMPARE(cv.value(u"Utilisateur"_qs).toString(), u"testeur"_qs);
    QCOMPARE(cv.value(u"NbEnfants"_qs).toInt(), 0);
    QCOMPARE(cv.value(u"NiveauBac"_qs).toInt(), 2);
    QCOMPARE(cv.value(u"Secteur1"_qs).toString(), u"Finance"_qs);
    QCOMPARE(cv.value(u"Pourcent1"_qs).toDouble(), 62.5);
    QCOMPARE(cv.value(u"Pourcent2"_qs).toDouble(), 0.0);
    QVERIFY(cv.value(u"DateNaissance"_qs).isNull());
    QCOMPARE(cv.value(u"Sexe"_qs).toString(), QString());
    QCOMPARE(cv.value(u"ContenuCV"_qs).toString(), u"|||2010 : BTS Comptabilité|||||"_qs);
    QCOMPARE(cv.value(u"NumSoc"_qs).toString(), f.valeur(u"NumSoc"_qs));
    QCOMPARE(cv.value(u"NumContact"_qs).toLongLong(), f.NumContactCV);
    const QVariantMap soc =
        Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {cv.value(u"NumSoc"_qs)});
    QCOMPARE(soc.value(u"RaisonSociale"_qs).toString(), u"PARTICULIER ELODIE O NEIL"_qs);
    QCOMPARE(soc.value(u"Categorie"_qs).toString(), u"CANDIDATS"_qs);
    QCOMPARE(soc.value(u"Email"_qs).toString(), u"e.oneil@exemple.com"_qs);
    const QVariantMap contact =
        Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {f.NumContactCV});
    QCOMPARE(contact.value(u"Nom"_qs).toString(), u"O'Neil"_qs);
    QCOMPARE(contact.value(u"Fonction"_qs).toString(), QString());
    QCOMPARE(contact.value(u"NumSoc"_qs), cv.value(u"NumSoc"_qs));
    const QVariantMap evt =
        Sql::ligne(u"SELECT * FROM Evenements WHERE NumSoc = ?"_qs, {cv.value(u"NumSoc"_qs)});
    QCOMPARE(evt.value(u"Detail"_qs).toString(), u"Création du CV par saisie manuelle"_qs);
    QCOMPARE(Sql::lireDate(evt.value(u"DateEvenement"_qs)), Horloge::aujourdhui());

    // A name too long for its column is cut to it, not emptied.
    Fiche longue = ficheSaisie(QString(35, u'N'), u"Jean"_qs);
    QCOMPARE(ModifCV::Creer(longue, secteurs).etat, ModifCV::Issue::Cree);
    QCOMPARE(
        Sql::valeur(u"SELECT Nom FROM CV WHERE Num = ?"_qs, {longue.valeur(u"Num"_qs)}).toString(),
        QString(30, u'N'));
  }

  // A duplicate is the private company of the same name with the same CP and e-mail, for
  // each of the two that the window holds.
  void doublons_data() { Support::moteurs_data(); }
  void doublons() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"PARTICULIER ELODIE MARTIN"_qs},
                                          {u"CP"_qs, u"69001"_qs},
                                          {u"Email"_qs, u"e'm@exemple.com"_qs}}) > 0);
    const qint64 avant = compte(u"Societes"_qs);
    Fiche f = ficheSaisie(u"Martin"_qs, u"Élodie"_qs);
    f.ecrire(u"Email"_qs, u"e'm@exemple.com"_qs);
    QCOMPARE(ModifCV::Creer(f, {}).etat, ModifCV::Issue::Doublon);
    QVERIFY(f.valeur(u"Num"_qs).isEmpty());
    f.ecrire(u"CP"_qs, u"75001"_qs);
    QCOMPARE(ModifCV::Creer(f, {}).etat, ModifCV::Issue::Cree);
    Fiche g = ficheSaisie(u"MARTIN"_qs, u"elodie"_qs);
    g.ecrire(u"Email"_qs, u"autre@exemple.com"_qs);
    QCOMPARE(ModifCV::Creer(g, {}).etat, ModifCV::Issue::Cree);
    QCOMPARE(compte(u"Societes"_qs), avant + 2);
    QCOMPARE(compte(u"Evenements"_qs), 2);
  }

  // A user restricted to his service (rights 15 to 17, VENTES) types a candidate whose private
  // company another service holds: that one is no duplicate of his (it is neither changed nor
  // said to exist), the candidate is made as his own; one his service holds is a duplicate.
  void doublonCache_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("proprietaire");
    QTest::addColumn<int>("etat");
    Support::lignesMoteurs("autre service", u"Marc"_qs, int(ModifCV::Issue::Cree));
    Support::lignesMoteurs("son service", u"VENTES"_qs, int(ModifCV::Issue::Doublon));
  }
  void doublonCache() {
    QFETCH(QString, proprietaire);
    QFETCH(int, etat);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    qint64 cachee = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      cachee = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"PARTICULIER ELODIE MARTIN"_qs},
                                             {u"CP"_qs, u"69001"_qs},
                                             {u"Categorie"_qs, u"CANDIDATS"_qs},
                                             {u"Proprietaire"_qs, proprietaire}});
    }
    const auto lue = [cachee] {
      const Visibilite::LectureDeTest lectureDeTest;
      return Sql::lignes(u"SELECT * FROM Societes WHERE Num = ?"_qs, {cachee});
    };
    const QList<QVariantMap> avant = lue();
    const Support::UtilisateurRestreint jean;
    principale().Droits = QStringList(18, u"1"_qs).join(u';') + u';';
    Fiche f = ficheSaisie(u"Martin"_qs, u"Élodie"_qs);
    f.ecrire(u"CP"_qs, u"69001"_qs);
    QCOMPARE(int(ModifCV::Creer(f, {}).etat), etat);
    QCOMPARE(lue(), avant);
    if (etat != int(ModifCV::Issue::Cree)) return;
    const qint64 num = f.valeur(u"Num"_qs).toLongLong();
    QVERIFY(num > 0);
    QVERIFY(Visibilite::CandidatVisible(num));
    QVERIFY(f.valeur(u"NumSoc"_qs).toLongLong() != cachee);
  }

  // A contact row the base refuses: nothing of the candidate stays, the record holds no key.
  void creationRefusee_data() { Support::moteurs_data(); }
  void creationRefusee() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(refuser(*m_base, u"Contacts"_qs, u"INSERT"_qs));
    Fiche f = ficheSaisie(u"Martin"_qs, u"Paul"_qs);
    const ModifCV::Issue issue = ModifCV::Creer(f, {});
    QCOMPARE(issue.etat, ModifCV::Issue::Echec);
    QVERIFY2(issue.erreur.contains(u"refus"_qs), qPrintable(issue.erreur));
    for (const QString &t : {u"Societes"_qs, u"Contacts"_qs, u"CV"_qs, u"Evenements"_qs})
      QCOMPARE(compte(t), 0);
    QVERIFY(f.valeur(u"Num"_qs).isEmpty() && f.valeur(u"NumSoc"_qs).isEmpty());
    QCOMPARE(f.NumContactCV, 0);
  }

  // The update writes the three rows; a changed sex rewrites only the civility of the
  // remarks; the widths cut CV.Nom; empty numbers are 0 and empty dates Null.
  void mettreAJour_data() { Support::moteurs_data(); }
  void mettreAJour() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    principale().ModeSynchro = true;
    const qint64 num =
        candidat({{u"Nom"_qs, u"DURAND"_qs},
                  {u"Prenom"_qs, u"Paul"_qs},
                  {u"Sexe"_qs, u"M"_qs},
                  {u"Fonction"_qs, u"Titre"_qs},
                  {u"NbExp"_qs, 4},
                  {u"DateNaissance"_qs, QDate(1980, 1, 2)},
                  {u"ContenuCV"_qs, u"Titre||||||||texte ancien|"_qs},
                  {u"Mobilite"_qs, u"Nationale"_qs}},
                 {{u"Categorie"_qs, u"CANDIDATS"_qs}, {u"Proprietaire"_qs, u"chef"_qs}},
                 {{u"Remarques"_qs, u"M;rappeler lundi"_qs}});
    QVERIFY(num > 0);
    Fiche f;
    QVERIFY(ModifCV::Charger(f, QString::number(num)));
    f.ecrire(u"Nom"_qs, QString(35, u'D'));
    f.ecrire(u"Sexe"_qs, u"F"_qs);
    f.ecrire(u"NbExp"_qs, QString());
    f.ecrire(u"DateNaissance"_qs, QString());
    f.ecrire(u"LieuNaissance"_qs, u"Villeneuve-d'Ascq"_qs);
    f.ecrire(u"Adresse1"_qs, u"3 place du Marché"_qs);
    f.ecrire(u"Fonction"_qs, u"tapé à la main"_qs);
    f.ecrireContenu(1, u"Excel"_qs);
    const ModifCV::Issue issue = enregistrerFiche(f);
    QCOMPARE(issue.etat, ModifCV::Issue::MisAJour);
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV WHERE Num = ?"_qs, {num});
    QCOMPARE(cv.value(u"Nom"_qs).toString(), QString(30, u'D'));
    QCOMPARE(cv.value(u"Fonction"_qs).toString(), u"Titre"_qs);
    QCOMPARE(cv.value(u"NbExp"_qs).toInt(), 0);
    QVERIFY(cv.value(u"DateNaissance"_qs).isNull());
    QCOMPARE(cv.value(u"LieuNaissance"_qs).toString(), u"Villeneuve-d'Ascq"_qs);
    QCOMPARE(cv.value(u"Mobilite"_qs).toString(), u"Nationale"_qs);
    QCOMPARE(cv.value(u"ContenuCV"_qs).toString(), u"Titre|Excel|||||||texte ancien\r\n"_qs);
    const QVariantMap contact =
        Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {f.NumContactCV});
    QCOMPARE(contact.value(u"Remarques"_qs).toString(), u"Mme;rappeler lundi"_qs);
    QCOMPARE(contact.value(u"Nom"_qs).toString(), QString(30, u'D'));
    QCOMPARE(contact.value(u"Fonction"_qs).toString(), u"Titre"_qs);
    const QVariantMap soc =
        Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {cv.value(u"NumSoc"_qs)});
    QCOMPARE(soc.value(u"Adresse1"_qs).toString(), u"3 place du Marché"_qs);
    QCOMPARE(soc.value(u"RaisonSociale"_qs).toString(),
             (u"PARTICULIER PAUL "_qs + QString(35, u'D')).left(50));
    QCOMPARE(soc.value(u"Proprietaire"_qs).toString(), u"chef"_qs);
    // No file change: no event. The deferred-write journal has its line.
    QCOMPARE(compte(u"Evenements"_qs), 0);
    QFile journal(principale().Chemin + u"/PJ/MajClient.txt"_qs);
    QVERIFY(journal.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(journal.readAll()).startsWith(u"CV;%1;M;"_qs.arg(num)));

    // Saved unchanged: the remarks stay; a lower-case m is a change of case.
    QVERIFY(ModifCV::Charger(f, QString::number(num)));
    QCOMPARE(enregistrerFiche(f).etat, ModifCV::Issue::MisAJour);
    f.ecrire(u"Sexe"_qs, u"m"_qs);
    QCOMPARE(enregistrerFiche(f).etat, ModifCV::Issue::MisAJour);
    QCOMPARE(Sql::valeur(u"SELECT Remarques FROM Contacts WHERE Num = ?"_qs, {f.NumContactCV})
                 .toString(),
             u"M;rappeler lundi"_qs);
  }

  // The Auto copy integrates a newer CV of the candidate whose window is open (its own
  // connection, as another station), then the user saves: a field the import left alone is
  // written and the import's text kept; the CV text changed by both is asked about, and the
  // answer decides. A candidate deleted meanwhile refuses the save with a candidate's words.
  void importPendantEdition_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("texteModifie");  // the user also changed the CV text
    QTest::addColumn<int>("reponse");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("texteImporte");  // the row keeps the imported text
    Support::lignesMoteurs("autre champ", false, 0, 0, true);
    Support::lignesMoteurs("texte aussi, garder le sien", true, 1, 1, false);
    Support::lignesMoteurs("texte aussi, prendre l'import", true, 2, 1, true);
  }
  void importPendantEdition() {
    QFETCH(bool, texteModifie);
    QFETCH(int, reponse);
    QFETCH(int, questions);
    QFETCH(bool, texteImporte);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    principale().vCVMAJOK = 1;
    principale().ModeSynchro = true;
    AssistImport::Contexte ctx;
    ctx.NomFichierCourant = u"quintard.txt"_qs;
    const QString entete = CorpusCV::lire(u"cv06.txt"_qs).left(400);
    QCOMPARE(AssistImport::AnalyseCV(entete, false, ctx).Statut, u"Créé"_qs);
    const qint64 num = Sql::valeur(u"SELECT Num FROM CV"_qs).toLongLong();
    // An earlier, shorter text of the same CV: the whole one is news.
    QVERIFY(Fiches::Candidats().ecrire(num, {{u"ContenuCV"_qs, entete}}).ecrit());
    Fiche f;
    QVERIFY(ModifCV::Charger(f, QString::number(num)));

    Support::AutrePoste copieAuto(*m_base);
    QVERIFY2(copieAuto.ouvert(), copieAuto.erreur());
    ctx.NomFichierCourant = u"quintard-complet.txt"_qs;
    const AssistImport::Resultat r = copieAuto.faire(
        [&] { return AssistImport::AnalyseCV(CorpusCV::lire(u"cv06.txt"_qs), false, ctx); });
    QCOMPARE(r.Statut, u"Mis à jour (CV)"_qs);
    const QString importe =
        Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {num}).toString();
    QVERIFY(importe.size() > 400);

    f.ecrire(u"LieuNaissance"_qs, u"Lille"_qs);
    if (texteModifie) f.ecrireContenu(8, f.Contenu[8] + u"\r\nPermis B"_qs);
    Systeme::RepondeurEnregistreur dit;
    dit.repondre({reponse});
    QCOMPARE(enregistrerFiche(f).etat, ModifCV::Issue::MisAJour);
    QCOMPARE(dit.nombre(), questions);
    if (questions)
      QVERIFY2(dit.dernier().contains(u"\r\n- Texte du CV : vous avez saisi « "_qs),
               qPrintable(dit.dernier()));
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV WHERE Num = ?"_qs, {num});
    QCOMPARE(cv.value(u"LieuNaissance"_qs).toString(), u"Lille"_qs);
    QCOMPARE(cv.value(u"ContenuCV"_qs).toString() == importe, texteImporte);
    if (!texteImporte) QVERIFY(cv.value(u"ContenuCV"_qs).toString().contains(u"Permis B"_qs));
  }

  // A colleague changes only the e-mail of a candidate created by paste (his window locked by
  // the typing): the CV text is not rewritten, so the user who opened the candidate before him
  // and added a line to the text saves it without a question, and the colleague's e-mail stays.
  void courrielSeulSansTexte_data() { Support::moteurs_data(); }
  void courrielSeulSansTexte() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    principale().ModeSynchro = true;
    QCOMPARE(AssistImport::AnalyseCV(fixture(u"cv/cv01.txt"_qs), false, {}).Statut, u"Créé"_qs);
    const qint64 num = Sql::valeur(u"SELECT Num FROM CV"_qs).toLongLong();
    const QString texteAvant =
        Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {num}).toString();
    Fiche a;
    QVERIFY(ModifCV::Charger(a, QString::number(num)));

    Support::AutrePoste collegue(*m_base);
    QVERIFY2(collegue.ouvert(), collegue.erreur());
    const ModifCV::Issue faite = collegue.faire([&] {
      Fiche b;
      if (!ModifCV::Charger(b, QString::number(num))) return ModifCV::Issue{};
      b.ecrire(u"Email"_qs, u"c.rousselot@lyon-export.fr"_qs);
      b.ecrireContenu(7, ModifCV::Verrouiller(b.Contenu[7]));  // what typing in a field does
      return enregistrerFiche(b);
    });
    QCOMPARE(faite.etat, ModifCV::Issue::MisAJour);
    QCOMPARE(Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {num}).toString(),
             texteAvant);

    a.ecrireContenu(8, a.Contenu[8] + u"2025 - 2026 : Directrice commerciale\r\n"_qs);
    ModifCV::Analyser(a);
    Systeme::RepondeurEnregistreur dit;
    QCOMPARE(enregistrerFiche(a).etat, ModifCV::Issue::MisAJour);
    QCOMPARE(dit.nombre(), 0);
    QVERIFY(Sql::valeur(u"SELECT ContenuCV FROM CV WHERE Num = ?"_qs, {num})
                .toString()
                .contains(u"Directrice commerciale"_qs));
    QCOMPARE(Sql::valeur(u"SELECT Email FROM Societes WHERE Num = (SELECT NumSoc FROM CV WHERE "
                         u"Num = ?)"_qs,
                         {num})
                 .toString(),
             u"c.rousselot@lyon-export.fr"_qs);
  }

  void candidatSupprime_data() { Support::moteurs_data(); }
  void candidatSupprime() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 num = candidat({{u"Nom"_qs, u"DURAND"_qs}, {u"Prenom"_qs, u"Paul"_qs}});
    Fiche f;
    QVERIFY(ModifCV::Charger(f, QString::number(num)));
    Support::AutrePoste b(*m_base);
    QVERIFY2(b.ouvert(), b.erreur());
    QVERIFY(b.faire([&] { return Fiches::Candidats().supprimer(num); }).ecrit());
    f.ecrire(u"LieuNaissance"_qs, u"Lille"_qs);
    const ModifCV::Issue issue = enregistrerFiche(f);
    QCOMPARE(issue.etat, ModifCV::Issue::Supprime);
    QCOMPARE(issue.erreur, u"Ce candidat a été supprimé par un autre utilisateur"_qs);
    QCOMPARE(compte(u"CV"_qs), 0);
  }

  // A new file: one event naming it, and the notifications of the last five days rewritten.
  void nouveauFichier_data() { Support::moteurs_data(); }
  void nouveauFichier() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 num = candidat({{u"Nom"_qs, u"DURAND"_qs}, {u"NomFichier"_qs, u"cv.pdf"_qs}});
    const qint64 numSoc =
        Sql::valeur(u"SELECT NumSoc FROM CV WHERE Num = ?"_qs, {num}).toLongLong();
    const QDateTime maintenant = Horloge::maintenant();
    const struct {
      int jours;
      QString detail;
    } evts[] = {{4, u"Mise à jour disponible, CV ajouté au PJ du candidat. Fichier : cv3.pdf"_qs},
                {2, u"Mise à jour candidat par analyse CV (cv2.pdf)"_qs},
                {6, u"Mise à jour candidat par analyse CV (cv1.pdf)"_qs},
                {1, u"Entretien 100% réussi"_qs}};
    for (const auto &e : evts)
      QVERIFY(Sql::inserer(u"Evenements"_qs, {{u"NumSoc"_qs, numSoc},
                                              {u"DateEvenement"_qs, maintenant.addDays(-e.jours)},
                                              {u"DateCreationEvt"_qs, maintenant.addDays(-e.jours)},
                                              {u"Detail"_qs, e.detail}}) > 0);
    Fiche f;
    QVERIFY(ModifCV::Charger(f, QString::number(num)));
    f.ecrire(u"NomFichier"_qs, u"cv2.pdf"_qs);
    QCOMPARE(enregistrerFiche(f).etat, ModifCV::Issue::MisAJour);
    const QStringList details = [&] {
      QStringList l;
      for (const QVariantMap &r :
           Sql::lignes(u"SELECT Detail FROM Evenements WHERE NumSoc = ? ORDER BY Num"_qs, {numSoc}))
        l << r.value(u"Detail"_qs).toString();
      return l;
    }();
    QCOMPARE(
        details,
        (QStringList{u"Mise à jour disponible; CV ajouté au PJ du candidat. Fichier : cv3.pdf"_qs,
                     u"Mise à jour candidat, par analyse CV (cv2.pdf)"_qs,
                     u"Mise à jour candidat par analyse CV (cv1.pdf)"_qs,
                     u"Entretien 100% réussi"_qs, u"Mise à jour du CV à partir de cv2.pdf"_qs}));

    // Loaded without a file name: a name set then makes no event.
    const qint64 autre = candidat({{u"Nom"_qs, u"PETIT"_qs}});
    QVERIFY(ModifCV::Charger(f, QString::number(autre)));
    f.ecrire(u"NomFichier"_qs, u"cv.doc"_qs);
    QCOMPARE(f.NomFichierInitial, u"cv.doc"_qs);
    QCOMPARE(enregistrerFiche(f).etat, ModifCV::Issue::MisAJour);
    QCOMPARE(compte(u"Evenements"_qs), 5);
  }

  // An update the base refuses half-way leaves every row as it was.
  void miseAJourRefusee_data() { Support::moteurs_data(); }
  void miseAJourRefusee() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 num = candidat({{u"Nom"_qs, u"DURAND"_qs}, {u"NomFichier"_qs, u"a.pdf"_qs}});
    QVERIFY(refuser(*m_base, u"Contacts"_qs, u"UPDATE"_qs));
    Fiche f;
    QVERIFY(ModifCV::Charger(f, QString::number(num)));
    f.ecrire(u"Nom"_qs, u"MARTIN"_qs);
    f.ecrire(u"NomFichier"_qs, u"b.pdf"_qs);
    const ModifCV::Issue issue = enregistrerFiche(f);
    QCOMPARE(issue.etat, ModifCV::Issue::Echec);
    QVERIFY(issue.erreur.contains(u"refus"_qs));
    QCOMPARE(Sql::valeur(u"SELECT Nom FROM CV WHERE Num = ?"_qs, {num}).toString(), u"DURAND"_qs);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale LIKE ?"_qs,
                         {u"%MARTIN%"_qs})
                 .toInt(),
             0);
    QCOMPARE(compte(u"Evenements"_qs), 0);
  }
};

QTEST_MAIN(TstReglesModifCV)
#include "tst_reglesmodifcv.moc"
