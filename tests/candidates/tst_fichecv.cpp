// The candidate card's rules without the card, on a base of each engine: who may see a
// candidate, the display forms and what the editable fields store back, the bars, the list
// of candidates consulted, the language flags, the CV page (escaping, photo, links to
// offers, templates) and the hover card's records.
#include <QtTest>

#include "candidates/drapeaux.h"
#include "candidates/fichecv.h"
#include "candidates/infobullecv.h"
#include "candidates/modelescv.h"
#include "candidates/pagecv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"

namespace {

// Returns the new row's CV.Num, the key the tests then hand to FicheCV::Lire, to SQL filters and
// to the links of CVAO.
qint64 candidat(const QVariantMap &colonnes) {
  return Support::AjouterCandidat(colonnes);
}

// Builds the rights string: 21 fields joined by ';', indexed from 0. Every field but number 16 is
// "1", so two strings built here differ by that right alone. droits(false) reads sixteen "1", one
// "0", then four "1".
QString droits(bool restreint) {
  QStringList d(21, QStringLiteral("1"));
  d[16] = restreint ? QStringLiteral("1") : QStringLiteral("0");
  return d.join(u';');
}

// Each call inserts its own company row before the offer, even for a name already used. Two calls
// with one name therefore give two companies that look alike. The number returned is the offer's,
// not the company's.
qint64 offre(const QString &societe) {
  const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                  {{QStringLiteral("RaisonSociale"), societe},
                                   {QStringLiteral("Categorie"), QStringLiteral("CLIENTS")}});
  return Sql::inserer(
      QStringLiteral("AO"),
      {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Fonction"), QStringLiteral("Poste")}});
}

// QVERIFY leaves the function it stands in with a plain return, so the helper must return void.
// After a failure the calling test goes on, though it is already marked as failed. The check here
// also accepts a result of 0.
void lien(qint64 cv, qint64 ao, const QString &categorie, const QDateTime &quand) {
  QVERIFY(Sql::inserer(QStringLiteral("CVAO"), {{QStringLiteral("NumCV"), cv},
                                                {QStringLiteral("NumAO"), ao},
                                                {QStringLiteral("Categorie"), categorie},
                                                {QStringLiteral("DateLien"), quand}}) >= 0);
}

// Creates the missing parent folders first, since QFile::open does not. The content is the single
// byte "x", so a test that uses the file rests on its path and presence, not on a readable
// picture.
void ecrireFichier(const QString &chemin) {
  QDir().mkpath(QFileInfo(chemin).path());
  QFile f(chemin);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("x");
}

}  // namespace

// The base class supplies preparer, ouvrirBase and liberer as well as m_env and m_base. A test
// that needs tables has a _data slot filled by Support::moteurs_data, so it runs once per engine,
// and must call ouvrirBase before any Sql call. The other tests check functions on plain values or
// files and open no base.
class TstFicheCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  // QtTest calls this before each data row, so every engine and every row starts from a fresh
  // setup.
  void init() {
    preparer(QStringLiteral("Jeanne"));
    // The clock is held at one instant, so a result that reads the time does not change with the
    // day of the run.
    Horloge::fixer(QDateTime(QDate(2026, 3, 3), QTime(10, 30)));
  }
  // QtTest calls this after each row, also when the row failed and left its test early.
  void cleanup() { liberer(); }

  // --- who may see a candidate ----------------------------------------------------------

  // Under right 16 a candidate whose owner belongs to another service is refused; without
  // owner, or without the right, he is shown; a number without row is absent.
  void visibilite_data() { Support::moteurs_data(); }
  // One row of each kind is read under the restricting right, then the refused one is read again
  // without it. Only principale().Droits changes between the two reads of 'autre', which ties the
  // refusal to right 16 and shows that Lire looks at the rights at each call.
  void visibilite() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // The reader's own service. It has to differ from the RH given to Paul below, or nothing would
    // be refused.
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    // Another user's service is found in the Parametres text of his row, written as a "name=value"
    // line ended by CR LF.
    QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                         {{QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                          {QStringLiteral("Parametres"), QStringLiteral("MonService=RH\r\n")}}) >
            0);
    const qint64 autre = candidat({{QStringLiteral("Nom"), QStringLiteral("Autre")},
                                   {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    // No Utilisateur column is given, which makes this the candidate without owner.
    const qint64 sans = candidat({{QStringLiteral("Nom"), QStringLiteral("Libre")}});
    principale().Droits = droits(true);
    // A refusal still carries the owner's name, so the caller can tell whose candidate it is.
    FicheCV::Lecture l = FicheCV::Lire(autre);
    QCOMPARE(l.issue, FicheCV::Issue::Refuse);
    QCOMPARE(l.proprietaire, QStringLiteral("Paul"));
    QCOMPARE(FicheCV::Lire(sans).issue, FicheCV::Issue::Affiche);
    QCOMPARE(FicheCV::Lire(999999).issue, FicheCV::Issue::Absent);
    principale().Droits = droits(false);
    l = FicheCV::Lire(autre);
    QCOMPARE(l.issue, FicheCV::Issue::Affiche);
    QCOMPARE(l.texte(QStringLiteral("Nom")), QStringLiteral("Autre"));
    // The columns come as name and text pairs in table order. The name is compared in lower case
    // because its case may depend on the engine.
    QCOMPARE(l.colonnes.first().first.toLower(), QStringLiteral("num"));
  }

  // Every column reaches the card as text: dates in French, numbers without decimals,
  // Null as the empty text.
  void textesDesColonnes_data() { Support::moteurs_data(); }
  void textesDesColonnes() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // The values go in with their own types, a QDate and integers, so the texts checked below come
    // from the conversion done on reading and not from the insertion.
    const qint64 n = candidat({{QStringLiteral("Nom"), QStringLiteral("Durand")},
                               {QStringLiteral("DateNaissance"), QDate(1981, 4, 5)},
                               {QStringLiteral("NiveauBac"), 3},
                               {QStringLiteral("Pretentions"), 35000}});
    const FicheCV::Lecture l = FicheCV::Lire(n);
    QCOMPARE(l.texte(QStringLiteral("DateNaissance")), QStringLiteral("05/04/1981"));
    QCOMPARE(l.texte(QStringLiteral("NiveauBac")), QStringLiteral("3"));
    QCOMPARE(l.texte(QStringLiteral("Pretentions")), QStringLiteral("35000"));
    QCOMPARE(l.texte(QStringLiteral("Secteur1")), QString());
  }

  // --- display forms and what the fields store ----------------------------------------------

  void pretentions_data() {
    // The rows surround the limits of each form. Whole thousands from 1000 up are shown in K€, so
    // 35000 gives 35; amounts from 151 to 999 are shown as a daily rate; other numbers stay as
    // stored, except zero.
    QTest::addColumn<QString>("stocke");
    QTest::addColumn<QString>("affiche");
    QTest::newRow("35000") << "35000"
                           << "35 K€";
    QTest::newRow("1000") << "1000"
                          << "1 K€";
    QTest::newRow("200000") << "200000"
                            << "200 K€";
    // The highest daily rate, one below the first amount shown in thousands.
    QTest::newRow("999") << "999"
                         << "999 €/J";
    QTest::newRow("151") << "151"
                         << "151 €/J";
    // One below the lowest daily rate of 151: the number keeps its stored form, with no unit.
    QTest::newRow("150") << "150"
                         << "150";
    // Not a whole number of thousands, so it is left alone: "1 K€" or "2 K€" would show a wrong
    // amount.
    QTest::newRow("1500") << "1500"
                          << "1500";
    // A multiple of 1000, but negative, so it does not take the K€ form.
    QTest::newRow("-2000") << "-2000"
                           << "-2000";
    // Zero shows as an empty field, the same as no amount.
    QTest::newRow("0") << "0"
                       << "";
    QTest::newRow("texte") << "à voir"
                           << "à voir";
  }
  void pretentions() {
    QFETCH(QString, stocke);
    QFETCH(QString, affiche);
    QCOMPARE(FicheCV::AffichagePretentions(stocke), affiche);
  }

  // A display form left as shown stores the amount behind it; a text the user typed stores
  // the amount it reads; the last event shown in an empty Free4 is not stored.
  void valeursEnregistrees_data() {
    // Both display forms of the Affichage built in the test stay the same for all rows: "35 K€"
    // standing for 35000, and the event text. A row tells an untouched field from an edited one by
    // matching these texts or not.
    QTest::addColumn<QString>("pretentions");
    QTest::addColumn<QString>("free4");
    QTest::addColumn<QVariant>("montant");
    QTest::addColumn<QString>("free4Stocke");
    QTest::newRow("affichees") << "35 K€"
                               << "2026-01-02 : Appel" << QVariant(35000.0) << "";
    // The text differs from the one displayed, so it is read: 40 K€ gives 40 x 1000 = 40000. The
    // untouched event text is still stored as empty.
    QTest::newRow("retapees") << "40 K€"
                              << "2026-01-02 : Appel" << QVariant(40000.0) << "";
    // A daily rate is stored without a factor, 450 for "450 €/J", and a Free4 that differs from
    // the event is kept as typed.
    QTest::newRow("jour") << "450 €/J"
                          << "Mon avis" << QVariant(450.0) << "Mon avis";
    // An emptied amount must give an invalid QVariant, not 0.
    QTest::newRow("vide") << ""
                          << "" << QVariant() << "";
  }
  void valeursEnregistrees() {
    QFETCH(QString, pretentions);
    QFETCH(QString, free4);
    QFETCH(QVariant, montant);
    QFETCH(QString, free4Stocke);
    // Affichage remembers what the card showed and the amount behind it. ValeursAEnregistrer needs
    // it to tell a display form from the user's own input.
    FicheCV::Affichage a;
    a.pretentionsAffichees = QStringLiteral("35 K€");
    a.pretentionsStockees = 35000.0;
    a.free4Evenement = QStringLiteral("2026-01-02 : Appel");
    QMap<QString, QString> t{{QStringLiteral("Pretentions"), pretentions},
                             {QStringLiteral("Free4"), free4},
                             {QStringLiteral("Mobilite"), QStringLiteral("Nationale")}};
    const QVariantMap v = FicheCV::ValeursAEnregistrer(t, a);
    QCOMPARE(v.value(QStringLiteral("Pretentions")).isValid(), montant.isValid());
    if (montant.isValid())
      QCOMPARE(v.value(QStringLiteral("Pretentions")).toDouble(), montant.toDouble());
    QCOMPARE(v.value(QStringLiteral("Free4")).toString(), free4Stocke);
    QCOMPARE(v.value(QStringLiteral("Mobilite")).toString(), QStringLiteral("Nationale"));
    // The fingerprint joins the texts in the key order of the QMap, Free4, Mobilite, Pretentions,
    // whatever the order of insertion. It uses the texts of the fields, not the stored values: the
    // first row gives "2026-01-02 : AppelNationale35 K€".
    QCOMPARE(FicheCV::Empreinte(t), free4 + QStringLiteral("Nationale") + pretentions);
  }

  // The newest event of the company, undated tasks (2030) first.
  void dernierEvenement_data() { Support::moteurs_data(); }
  void dernierEvenement() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 n = candidat({{QStringLiteral("Nom"), QStringLiteral("Evt")}});
    // Events hang on the company number, not on the candidate's own, so NumSoc is read back from
    // the CV row first.
    const QString soc =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {n}).toString();
    // A company without events gives an empty text.
    QCOMPARE(FicheCV::DernierEvenement(soc), QString());
    // The latest date is inserted second of three, so neither the first nor the last row inserted
    // can pass for the newest event.
    for (const auto &e : {qMakePair(QDateTime(QDate(2025, 5, 1), QTime(9, 0)), "Ancien"),
                          qMakePair(QDateTime(QDate(2030, 1, 1), QTime(0, 0)), "Tâche"),
                          qMakePair(QDateTime(QDate(2026, 2, 1), QTime(9, 0)), "Récent")})
      QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                           {{QStringLiteral("NumSoc"), soc.toLongLong()},
                            {QStringLiteral("DateEvenement"), e.first},
                            {QStringLiteral("Detail"), QString::fromUtf8(e.second)}}) > 0);
    // The text is the ISO date, " : " and the detail, the same form as the event text that
    // valeursEnregistrees expects in Free4.
    QCOMPARE(FicheCV::DernierEvenement(soc), QStringLiteral("2030-01-01 : Tâche"));
    // A company number that is not a number gives the empty text too.
    QCOMPARE(FicheCV::DernierEvenement(QStringLiteral("x")), QString());
  }

  // Each birth date goes through Age at 3 March 2026, then through LargeurExperience with a full
  // width of 3000. A missing or unreadable date must end as a bar of width 0.
  void ageEtBarres_data() {
    QTest::addColumn<QString>("naissance");
    QTest::addColumn<int>("largeur");
    QTest::newRow("sans") << "" << 0;
    QTest::newRow("illisible") << "bientôt" << 0;
    // The birthday has passed on 3 March 2026, so the age is 2026 - 1981 = 45 and the bar takes
    // 2250 of 3000, three quarters.
    QTest::newRow("45 ans") << "01/01/1981" << 2250;
    // Aged 16: the bar is empty, and its width does not go below zero.
    QTest::newRow("jeune") << "01/01/2010" << 0;
    // Born in 1960, so 66 at the reference date. The bar is cut 50 short of the full width, at
    // 2950.
    QTest::newRow("60 ans coupe") << "01/01/1960" << 3000 - 50;
  }
  void ageEtBarres() {
    QFETCH(QString, naissance);
    QFETCH(int, largeur);
    // The reference day is passed in, so this test does not depend on the clock held by init.
    const int age = FicheCV::Age(naissance, QDate(2026, 3, 3));
    QCOMPARE(FicheCV::LargeurExperience(age, 3000), largeur);
  }

  // The marker climbs 220 per level from 3365, so level 3 stands at 3365 - 660 = 2705. The study
  // bar grows by 105 per level, so level 3 is 315 wide.
  void niveaux_data() {
    QTest::addColumn<double>("niveau");
    QTest::addColumn<int>("haut");
    QTest::addColumn<int>("largeur");
    QTest::newRow("0") << 0.0 << 3365 << 0;
    QTest::newRow("3") << 3.0 << 2705 << 315;
    QTest::newRow("5") << 5.0 << 2265 << 525;
    // The marker stops at the height of level 5, 2265, while the bar goes on growing: 7 x 105 =
    // 735.
    QTest::newRow("7") << 7.0 << 2265 << 735;
  }
  void niveaux() {
    QFETCH(double, niveau);
    QFETCH(int, haut);
    QFETCH(int, largeur);
    QCOMPARE(FicheCV::HautMarqueurNiveau(niveau), haut);
    QCOMPARE(FicheCV::LargeurEtude(niveau), largeur);
  }

  // Past 1,000 characters the list loses its oldest entries whole: every entry left is a
  // number that was shown, never the tail of one.
  void derniersCV() {
    QString l;
    QList<qint64> montres;
    // Each number has six digits and a comma, so the list passes 1,000 characters at 143 entries,
    // 143 x 7 = 1001. The loop ends only because the call that crosses the limit leaves the list
    // long; the shortening happens on the next call, the one that adds 42.
    for (qint64 n = 123456; l.size() <= 1000; n += 7) {
      l = FicheCV::AjouterDerniersCV(l, n);
      montres << n;
    }
    l = FicheCV::AjouterDerniersCV(l, 42);
    QVERIFY(l.size() < 600);
    // The number just added must survive the shortening, and the closing comma must stay so that
    // the next number can be appended.
    QVERIFY(l.endsWith(QStringLiteral(",42,")));
    // The list ends with a comma, which would otherwise give an empty last entry.
    const QStringList entrees = l.split(u',', Qt::SkipEmptyParts);
    // Had the cut fallen inside a number, a tail such as "456" would be left, which is not among
    // the numbers shown.
    for (const QString &e : entrees)
      QVERIFY2(e == QLatin1String("42") || montres.contains(e.toLongLong()), qPrintable(e));
    // A number already in the list is added again: there is no removal of duplicates.
    QCOMPARE(FicheCV::AjouterDerniersCV(QStringLiteral("5,"), 5), QStringLiteral("5,5,"));
  }

  // 'visibles' spells the five flags in the order of the array, 1 for visible. A contact that was
  // found shows at least the first button, even with every field empty.
  void boutonsContact_data() {
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("visibles");
    QTest::newRow("rien") << ""
                          << ""
                          << ""
                          << "10000";
    // The only row with a postal code, and the only one where the fifth flag is set. A landline
    // sets the third flag but not the fourth.
    QTest::newRow("fixe") << "0142000000"
                          << ""
                          << "75001"
                          << "10101";
    // A mobile number typed in the landline field counts as a mobile: the fourth flag depends on
    // the number, not on the field that holds it.
    QTest::newRow("fixe mobile") << "0612345678"
                                 << ""
                                 << ""
                                 << "10110";
    QTest::newRow("mobile") << ""
                            << "0712345678"
                            << ""
                            << "10110";
  }
  void boutonsContact() {
    QFETCH(QString, telephone);
    QFETCH(QString, mobile);
    QFETCH(QString, cp);
    QFETCH(QString, visibles);
    FicheCV::Contact c;
    c.trouve = true;
    c.telephone = telephone;
    c.mobile = mobile;
    const auto b = FicheCV::BoutonsContact(c, cp);
    QString t;
    for (bool v : b) t += v ? u'1' : u'0';
    QCOMPARE(t, visibles);
    // A default Contact, for which no row was found, hides all five buttons, even the first, and
    // even in the row that gives a postal code.
    QCOMPARE(FicheCV::BoutonsContact(FicheCV::Contact(), cp), (std::array<bool, 5>{}));
  }

  // --- language flags ------------------------------------------------------------------------

  void drapeaux_data() {
    // 'texte' is the languages section and 'contenu' the CV text. The labels are compared with
    // their order, so a row fixes which flags come out and in what sequence.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QStringList>("libelles");
    // A passage of ordinary French without any language name, so a French flag can come only from
    // recognising the language it is written in.
    const QString cvFr = QStringLiteral(
        "Je suis un ingénieur et je travaille dans la société depuis dix ans avec les "
        "équipes de production pour la qualité des produits et le suivi des clients.");
    QTest::newRow("vide, CV français") << "" << cvFr << QStringList{"Français (CV)"};
    QTest::newRow("titre seul") << " Langues : " << cvFr << QStringList{"Français (CV)"};
    // With nothing to read in either text, no language is assumed.
    QTest::newRow("vide, CV muet") << ""
                                   << "" << QStringList();
    // The words around a level are dropped, so "notions de base acquises" becomes "notion".
    // 'contenu' is empty here, yet the flag for a CV in French is added after the languages named.
    QTest::newRow("deux phrases")
        << "Anglais : courant, lu écrit parlé. Espagnol : notions de base acquises."
        << "" << QStringList{"Anglais courant", "Espagnol notion", "Français (CV)"};
    // Dutch comes first in the text but second in the result. The names are turned into French,
    // while the level "fluent" stays in the language of the text.
    QTest::newRow("anglais, ordre de la liste")
        << "Languages: Dutch (fluent). English, fluent and also used every day at work."
        << "" << QStringList{"Anglais fluent", "Néerlandais fluent"};
    // The list's words are spelt in French on the card.
    QTest::newRow("accents")
        << "Français : langue maternelle. Suédois débutant. Norvégien professionel."
        << "" << QStringList{"Français maternelle", "Suédois débutant", "Norvégien professionnel"};
    // Four flags at most: the fifth language is dropped. A label is the name, a space and the
    // level, so a language without a level keeps its trailing space.
    QTest::newRow("cinq langues") << "Anglais, allemand, espagnol, italien, russe"
                                  << ""
                                  << QStringList{"Anglais ", "Allemand ", "Espagnol ", "Italien "};
  }
  void drapeaux() {
    QFETCH(QString, texte);
    QFETCH(QString, contenu);
    QFETCH(QStringList, libelles);
    const QString dossier = Drapeaux::DossierImages();
    const QList<Drapeaux::Drapeau> d = Drapeaux::Calculer(texte, contenu, dossier);
    QStringList obtenus;
    for (const auto &x : d) {
      obtenus << x.libelle;
      QVERIFY2(QFileInfo(x.image).isFile(), qPrintable(x.image));
    }
    // Compared after the loop, so a missing picture is reported by its path before any difference
    // in the labels.
    QCOMPARE(obtenus, libelles);
  }

  // Every language of the list has its own picture.
  void imagesDesLangues() {
    // Feeding all ten names through the extraction gives them back as the reference list spells
    // them, which is the spelling the picture files must follow.
    const QStringList langues = ModTamsrow::ExtraireTermesReferentiel(
                                    QStringLiteral("Langues"), {},
                                    QStringLiteral("ANGLAIS ALLEMAND ESPAGNOL FRANCAIS ITALIEN "
                                                   "ARABE SUEDOIS RUSSE POLONAIS CHINOIS"))
                                    .split(u',');
    // Without this count, a language the extraction failed to return would also escape the picture
    // check below.
    QCOMPARE(langues.size(), 10);
    const QString dossier = Drapeaux::DossierImages();
    for (const QString &l : langues)
      QVERIFY2(QFileInfo(dossier + u'/' + l + QStringLiteral(".jpg")).isFile(), qPrintable(l));
    for (const char *f : {"Autre.jpg", "Français.jpg"})
      QVERIFY(QFileInfo(dossier + u'/' + QString::fromUtf8(f)).isFile());
    // A language without picture shows the fallback.
    const QList<Drapeaux::Drapeau> d =
        Drapeaux::Calculer(QStringLiteral("Anglais courant"), {}, m_env->dossierTemp());
    // The temporary folder has no picture for English, so the path falls back to Autre.jpg in the
    // same folder. The path is built even though this test puts no such file there.
    QCOMPARE(d.first().image, m_env->dossierTemp() + QStringLiteral("/Autre.jpg"));
  }

  // --- the CV page -----------------------------------------------------------------------------

  // The CV text is escaped; the page has the right-click hook, the photo of the first
  // folder that has one, and the rebuilt block for a short full text.
  void page_data() { Support::moteurs_data(); }
  void page() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // The photo folders are looked for below this path, so it points into the test's own temporary
    // folder.
    principale().Chemin = m_env->dossierTemp() + QStringLiteral("/base");
    // numSoc and numContact lead to the photos: 12 gives the folder PJ/S12 and 30 gives the file
    // PJ/Photos/P30.bmp.
    PageCV::Entree e;
    e.nom = QStringLiteral("Durand");
    e.prenom = QStringLiteral("Léa");
    e.fonction = QStringLiteral("Comptable");
    e.num = QStringLiteral("7");
    e.numSoc = QStringLiteral("12");
    e.numContact = QStringLiteral("30");
    e.chemin = principale().Chemin;
    // The 60 added letters keep the text above the 50 characters below which the page would use
    // the rebuilt block instead, and the script tag would then not be tested.
    const QString texte =
        QStringLiteral("Léa Durand\r\n<script>alert('x')</script>\r\n") + QString(60, u'a');
    // Sections are split at '|' and numbered from 0: studies are section 3 and the full text is
    // section 8, after the eighth bar.
    e.contenuCV = QStringLiteral(
                      "Titre|Compta|Exp|Etudes\r\nBTS Compta. Lycée Sud|Anglais|"
                      "Obj|Div|Ref|") +
                  texte;
    PageCV::Page p = PageCV::Construire(e, {});
    QVERIFY(!p.html.contains(QLatin1String("<script>")));
    QVERIFY(p.html.contains(QLatin1String("&lt;script&gt;")));
    QVERIFY(p.html.startsWith(QStringLiteral(
        "<HTML><BODY oncontextmenu=\"location.href='#contextmenu';return false\">")));
    QVERIFY(p.html.contains(QLatin1String("<BR><BR></BODY></HTML>")));
    // The diploma comes from the studies section: its title line is skipped, the text is cut at
    // the full stop and put in capitals, so "BTS Compta. Lycée Sud" gives "BTS COMPTA".
    QCOMPARE(p.libDiplome, QStringLiteral("BTS COMPTA"));
    QCOMPARE(p.photo, QString());
    QVERIFY(!p.html.contains(QLatin1String("<IMG")));
    // Photos: the shared folder's, then the candidate's own in order.
    ecrireFichier(e.chemin + QStringLiteral("/PJ/Photos/P30.bmp"));
    // The files are created from the lowest rank to the highest and none is removed, so each new
    // result shows that the new file wins over those already there.
    QCOMPARE(PageCV::Construire(e, {}).photo, e.chemin + QStringLiteral("/PJ/Photos/P30.bmp"));
    ecrireFichier(e.chemin + QStringLiteral("/PJ/S12/image1.jpg"));
    QCOMPARE(PageCV::Construire(e, {}).photo, e.chemin + QStringLiteral("/PJ/S12/image1.jpg"));
    ecrireFichier(e.chemin + QStringLiteral("/PJ/S12/PhotoIdentite.bmp"));
    p = PageCV::Construire(e, {});
    QCOMPARE(p.photo, e.chemin + QStringLiteral("/PJ/S12/PhotoIdentite.bmp"));
    QVERIFY(p.html.contains(QLatin1String("/PJ/S12/PhotoIdentite.bmp'>")));
    // A full text of 49 characters gives way to the rebuilt block; 50 stay.
    e.contenuCV = QStringLiteral("T|C|E|F|L|O|D|R|") + QString(49, u'z');
    QVERIFY(!PageCV::Construire(e, {}).sections.at(8).contains(QString(49, u'z')));
    QVERIFY(PageCV::Construire(e, {}).sections.at(8).startsWith(QStringLiteral("Durand Léa\r\n")));
    e.contenuCV = QStringLiteral("T|C|E|F|L|O|D|R|") + QString(50, u'z');
    QCOMPARE(PageCV::Construire(e, {}).sections.at(8), QString(50, u'z'));
    // Even an empty content gives at least 14 sections, so reading a section by its number, such
    // as at(8), stays within the list.
    QVERIFY(PageCV::Sections(QString()).size() >= 14);

    // A keyword search: while the CV search window shows, its keywords are highlighted, not
    // the words the card was given.
    e.contenuCV = QStringLiteral(
        "T|C|E|F|L|O|D|R|Comptable confirmée, maîtrise de SAGE et "
        "d'Excel, anglais courant, permis B, disponible.");
    // Two sources of keywords that share no word: ANGLAIS is given to the card and 'sage' belongs
    // to the search. The word that ends up highlighted tells which source was used.
    e.motsEnGras = QStringLiteral("ANGLAIS");
    e.couleurRecherche = QStringLiteral("#FFD0A0");
    e.competencesFiltre = QStringLiteral("sage");
    // The fragment ends at the '>' of the tag, so a word appended to it must stand directly inside
    // the highlight.
    const QString marque = QStringLiteral("background-color:#FFAA44\">");
    // The word as the page writes it (this one line is a title, in capitals).
    const QString recherche = PageCV::Construire(e, {}).html;
    QVERIFY2(recherche.contains(marque + QStringLiteral("ANGLAIS</font>")), qPrintable(recherche));
    // A plain widget with the right object name takes the place of the search window, so the test
    // needs none of the real form.
    Ecrans::Enregistrer(QStringLiteral("FormFiltreCV"), [] {
      auto *w = new QWidget;
      w->setObjectName(QStringLiteral("FormFiltreCV"));
      return w;
    });
    // The choice of keywords depends on the window being visible, so this is checked before the
    // page is built again from the same entry.
    QWidget *w = Ecrans::Devant(QStringLiteral("FormFiltreCV"));
    QVERIFY(w && w->isVisible());
    const QString html = PageCV::Construire(e, {}).html;
    QVERIFY2(html.contains(marque + QStringLiteral("SAGE")), qPrintable(html));
    QVERIFY(!html.contains(marque + QStringLiteral("ANGLAIS")));
    // The window must go before the next engine's run, which first expects the card's own words to
    // be highlighted while no search window shows.
    Ecrans::DechargerTout();
  }

  // The links box: newest first, one line per run of a company, 'Pressentis' left out,
  // names escaped; asked for only when ticked and the candidate is linked (or the list is
  // too long to tell); a lower-case template gets the hook but no box.
  void affectations_data() { Support::moteurs_data(); }
  void affectations() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 cv = candidat({{QStringLiteral("Nom"), QStringLiteral("Lien")}});
    // Both Alpha offers belong to different company rows of the same name, so the grouping below
    // goes by the name and not by the company number.
    const qint64 a = offre(QStringLiteral("Alpha <b>&</b>"));
    const qint64 a2 = offre(QStringLiteral("Alpha <b>&</b>"));
    const qint64 b = offre(QStringLiteral("Beta"));
    const qint64 c = offre(QStringLiteral("Gamma"));
    // The second Alpha link follows the first with no other company between them and is merged
    // into it, despite its other category. The link of 1 February comes after Beta, so it starts a
    // new run and gets its own line.
    lien(cv, a, QStringLiteral("Candidats Placés"), QDateTime(QDate(2026, 2, 4), QTime(9, 0)));
    lien(cv, a2, QStringLiteral("Retenus"), QDateTime(QDate(2026, 2, 3), QTime(9, 0)));
    lien(cv, b, QStringLiteral("Retenus"), QDateTime(QDate(2026, 2, 2), QTime(9, 0)));
    lien(cv, a, QStringLiteral("Retenus"), QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    lien(cv, c, QStringLiteral("Pressentis"), QDateTime(QDate(2026, 2, 5), QTime(9, 0)));
    const QString cadre = PageCV::CadreAffectations(cv);
    // Five links leave three lines: 'Pressentis' is left out and the link of 3 February is
    // absorbed by the line of 4 February.
    QCOMPARE(cadre.count(QLatin1String("<br>")), 3);
    QVERIFY(cadre.contains(
        QStringLiteral("04/02/2026 Candidats Placés Alpha &lt;b&gt;&amp;&lt;/b&gt;<br>"
                       "02/02/2026 Retenus Beta<br>"
                       "01/02/2026 Retenus Alpha")));
    QVERIFY(!cadre.contains(QLatin1String("Gamma")));
    // When the only link is a 'Pressentis' one, the result is an empty text and not an empty box.
    const qint64 seul = candidat({{QStringLiteral("Nom"), QStringLiteral("Seul")}});
    lien(seul, c, QStringLiteral("Pressentis"), QDateTime(QDate(2026, 2, 5), QTime(9, 0)));
    QCOMPARE(PageCV::CadreAffectations(seul), QString());

    PageCV::Entree e;
    e.num = QString::number(cv);
    e.contenuCV = QStringLiteral("|||||||| ") + QString(60, u'x');
    // The linked candidates come as numbers between spaces, so a whole number can be found without
    // matching part of a longer one.
    e.affectations = QStringLiteral(" 3 %1 ").arg(cv);
    QVERIFY(PageCV::Construire(e, {}).cadreAffectations);
    e.alertes = false;
    QVERIFY(!PageCV::Construire(e, {}).cadreAffectations);
    e.alertes = true;
    // The list now names only number 3, so this check needs a candidate whose own number is not 3.
    e.affectations = QStringLiteral(" 3 ");
    QVERIFY(!PageCV::CadreVoulu(e));
    // 63,001 spaces hold no number at all: the length alone makes the box wanted.
    e.affectations = QString(63001, u' ');
    QVERIFY(PageCV::CadreVoulu(e));
    // Templates: merged for the candidate; a lower-case tag gets no box.
    e.sourceModele = QStringLiteral("<html>#nomcv#</html>");
    int appels = 0;
    // The merge is passed in as a function. This one counts its calls and uses its last argument,
    // the candidate's number; it works on a copy because the template is const.
    const PageCV::Page p = PageCV::Construire(e, [&](const QString &m, qint32, qint32, qint32 n) {
      ++appels;
      return QString(m).replace(QLatin1String("#nomcv#"), QString::number(n));
    });
    QCOMPARE(appels, 1);
    // The long list and the ticked option are still in place, so the box would be wanted; the
    // lower-case <html> tag is what prevents it.
    QVERIFY(!p.cadreAffectations);
    QVERIFY(p.html.contains(QStringLiteral("oncontextmenu")));
    // The candidate's number proves that the merged text reached the page, and the usual ending
    // takes the place of the template's own closing tag.
    QVERIFY(p.html.contains(QString::number(cv) + QStringLiteral("<BR><BR></BODY></HTML>")));
  }

  // The page file is UTF-8 with its declaration, replaced whole; a folder that cannot take
  // it says so.
  void ecriture() {
    const QString f = m_env->dossierTemp() + QStringLiteral("/Orvelle.html");
    QCOMPARE(PageCV::Ecrire(f, QStringLiteral("<HTML>ancien</HTML>")), PageCV::Ecriture::Ecrite);
    // A second write to the same path must succeed over the existing file and leave nothing of the
    // first page.
    QCOMPARE(PageCV::Ecrire(f, QStringLiteral("<HTML>Léa €</HTML>")), PageCV::Ecriture::Ecrite);
    QFile l(f);
    QVERIFY(l.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(l.readAll());
    QVERIFY(t.contains(QLatin1String("charset=utf-8")));
    QVERIFY(!t.contains(QLatin1String("ancien")));
    // The accent may be written as an HTML entity or as the letter itself; both display the same.
    QVERIFY(t.contains(QStringLiteral("L&eacute;a")) || t.contains(QStringLiteral("Léa")));
    // The parent folder does not exist and is not created, so the result is Impossible and not
    // Verrouillee.
    QCOMPARE(PageCV::Ecrire(m_env->dossierTemp() + QStringLiteral("/absent/Orvelle.html"), {}),
             PageCV::Ecriture::Impossible);
    // A page file that cannot be removed (held by another program) is left as it is.
    const QString tenu = m_env->dossierTemp() + QStringLiteral("/tenu.html");
    // A folder that is not empty cannot be removed as a file, which imitates a held file on any
    // platform without a second process.
    QVERIFY(QDir().mkpath(tenu + QStringLiteral("/dedans")));
    QCOMPARE(PageCV::Ecrire(tenu, QStringLiteral("<HTML></HTML>")), PageCV::Ecriture::Verrouillee);
    QVERIFY(QFileInfo(tenu + QStringLiteral("/dedans")).isDir());
    QCOMPARE(PageCV::FichierPage(), m_env->dossierTemp() + QStringLiteral("/Orvelle.html"));
  }

  // --- display templates -------------------------------------------------------------------

  void modeles_data() { Support::moteurs_data(); }
  void modeles() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // A failed QVERIFY leaves only this lambda, which is why it returns nothing; the test itself
    // goes on.
    const auto modele = [](const char *nom, const char *type, const char *contenu) {
      QVERIFY(Sql::inserer(QStringLiteral("Modeles"),
                           {{QStringLiteral("NomModele"), QString::fromUtf8(nom)},
                            {QStringLiteral("TypeModele"), QString::fromUtf8(type)},
                            {QStringLiteral("Contenu"), QString::fromUtf8(contenu)}}) > 0);
    };
    // Inserted out of order to test the sorting. Types 1 and 2 are listed when the content holds a
    // CV field, whatever its case. Courriel and Phoning are dropped for their types 0 and 3, and
    // Lettre because #nom# alone does not make it a CV template.
    modele("B", "2", "<html>#etudes#</html>");
    modele("A", "1", "<html>#emailCV#</html>");
    modele("Courriel", "0", "#ETUDES#");
    modele("Phoning", "3", "#EXPERIENCE#");
    modele("Lettre", "1", "Bonjour #nom#");
    // A double quote in the name must survive both the listing and the search by name.
    modele("Dit \"X\"", "2", "#COMPETENCES#");
    QCOMPARE(ModelesCV::Lister(), (QStringList{"A", "B", "Dit \"X\""}));
    QCOMPARE(ModelesCV::Contenu(QStringLiteral("Dit \"X\"")).value_or(QString()),
             QStringLiteral("#COMPETENCES#"));
    // An unknown name gives no value at all, which the caller can tell from a template with empty
    // content.
    QVERIFY(!ModelesCV::Contenu(QStringLiteral("Nom du Modele")).has_value());
    // The list is asked for again after the deletion and must follow the table, not an earlier
    // answer.
    QVERIFY(Sql::supprimer(QStringLiteral("Modeles"),
                           Filtre(QStringLiteral("NomModele = ?"), {QStringLiteral("B")})) == 1);
    QCOMPARE(ModelesCV::Lister(), (QStringList{"A", "Dit \"X\""}));
  }

  // --- hover card records -----------------------------------------------------------------

  void infobulleChamps_data() {
    // A record comes in two forms: nine fields separated by ';', or a short one separated by " -
    // ". The job may itself hold " - ", so a full record must be recognised by its semicolons
    // first.
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QStringList>("champs");
    QTest::newRow("complete, fonction avec tiret")
        << "Dupont Jean;Chef - projet;Bretagne;01/02/2026;03/02/2026;3;8;Dispo;412"
        << QStringList{"Dupont Jean", "Chef - projet", "Bretagne", "01/02/2026", "03/02/2026", "3",
                       "8",           "Dispo",         "412"};
    QTest::newRow("abregee") << "Dupont Jean - Dev - 12" << QStringList{"Dupont Jean", "Dev", "12"};
    // The first part is the name and the last is the number; everything between them is joined
    // again as the job.
    QTest::newRow("abregee, fonction avec tiret")
        << "Dupont Jean - Chef - projet - 12" << QStringList{"Dupont Jean", "Chef - projet", "12"};
    // The missing job becomes an empty field, so the number stays in third place.
    QTest::newRow("nom et numero") << "Dupont - 12" << QStringList{"Dupont", "", "12"};
  }
  void infobulleChamps() {
    QFETCH(QString, ligne);
    QFETCH(QStringList, champs);
    QCOMPARE(Infobulle::Champs(ligne), champs);
  }

  // A full record whose job holds " - " fills from its own fields.
  void infobulleCompleteAvecTiret() {
    // A card without a window: it remembers whether it is open and keeps each record it is asked
    // to show, so the test can read what Executer sent.
    class Carte : public Infobulle::Carte {
     public:
      bool o = false;
      QList<Infobulle::Fiche> r;
      bool ouverte() const override { return o; }
      void ouvrir() override { o = true; }
      void fermer() override { o = false; }
      void placer(int, int) override {}
      void remplir(const Infobulle::Fiche &f) override { r << f; }
      QString region(const QString &) override { return {}; }
    } c;
    Infobulle::Executer(
        c, QStringLiteral("0"), 0, 0, 0,
        QStringLiteral("Dupont Jean;Chef - projet;Bretagne;01/02/2026;03/02/2026;3;8;Dispo;412"));
    QCOMPARE(c.r.size(), 1);
    QCOMPARE(c.r.first().fonction, QStringLiteral("Chef - projet"));
    QCOMPARE(c.r.first().region, QStringLiteral("Bretagne"));
    // The sixth field, "3", arrives as a number, and the last one, "412", as the company number in
    // text form.
    QCOMPARE(c.r.first().niveauBac, 3.0);
    QCOMPARE(c.r.first().numSoc, QStringLiteral("412"));
    Infobulle::Oublier();
  }

  void infobullePosition_data() {
    QTest::addColumn<QPoint>("curseur");
    QTest::addColumn<QPoint>("position");
    // The usual place is 16 to the right of the cursor and 16 below it.
    QTest::newRow("milieu") << QPoint(500, 300) << QPoint(516, 316);
    // 1300 + 16 + 240 = 1556 passes the screen width of 1366, so the card goes to the left of the
    // cursor, at 1044. The height is decided separately and stays 316.
    QTest::newRow("bord droit") << QPoint(1300, 300) << QPoint(1300 - 16 - 240, 316);
    // 740 + 16 + 180 = 936 passes the screen height of 768, so the card goes above the cursor, at
    // 544.
    QTest::newRow("bas") << QPoint(500, 740) << QPoint(516, 740 - 16 - 180);
    // -50 + 16 = -34 would lie outside the screen, so both coordinates are brought back to 0.
    QTest::newRow("coin haut gauche") << QPoint(-50, -50) << QPoint(0, 0);
  }
  void infobullePosition() {
    QFETCH(QPoint, curseur);
    QFETCH(QPoint, position);
    QCOMPARE(Infobulle::PositionCarte(curseur, QSize(240, 180), QRect(0, 0, 1366, 768)), position);
  }
};

// The application object this macro creates is needed by the widget made in page(). The .moc file
// is included below because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TstFicheCV)
#include "tst_fichecv.moc"
