// The candidate card's actions driven through the candidate screen on a seeded base of both
// engines: an edited card left by each trigger, a failed save tried again, the salary cases,
// the follow-up page and its quick entries and links, the documents (folder page on SQLite,
// blob rows on MariaDB) with a drop of three files, an update from an older then a newer CV
// file, the buttons and the toolbar with the other windows stood in for.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

#include "candidates/actionscv.h"
#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "candidates/formmodifcv.h"
#include "candidates/pagecv.h"
#include "candidates/saisiecv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/processus.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"
#include "ui/pageweb.h"

using TestsCV::cliquerCandidat;
using TestsCV::photo;
using TestsCV::suffixe;

// A window of another area stood in for: it records the calls and keeps the named values.
class Temoin : public QWidget {
  Q_OBJECT
 public:
  QStringList appels;
  // Set by a test to play a mail template that cannot be found: AfficherModele then hides the
  // window, and the caller is expected to unload it.
  bool sansModele = false;
  // Q_INVOKABLE makes the method callable by name through the meta-object, so a caller needs no
  // knowledge of this class. The two overloads leave different texts, "AfficherItem 5" or
  // "AfficherItem 5 9", which shows the one that was chosen.
  Q_INVOKABLE void AfficherItem(qint64 num) {
    appels << QStringLiteral("AfficherItem %1").arg(num);
  }
  Q_INVOKABLE void AfficherItem(qint64 num, qint64 soc) {
    appels << QStringLiteral("AfficherItem %1 %2").arg(num).arg(soc);
  }
  Q_INVOKABLE void AfficherAO(int num) { appels << QStringLiteral("AfficherAO %1").arg(num); }
  // Emptying the folder here checks an order of steps: a page attached before this call would be
  // deleted, so boutonsEtOutils finds "DURAND Léa.html" only if the action copies it afterwards.
  Q_INVOKABLE void AfficherRepondre() {
    appels << QStringLiteral("AfficherRepondre");
    // The composer starts a new mail with an empty attachment folder.
    for (const QString &f : QDir(ActionsCV::DossierPjMail()).entryList(QDir::Files))
      QFile::remove(ActionsCV::DossierPjMail() + u'/' + f);
  }
  Q_INVOKABLE void AfficherModele(const QString &nom) {
    appels << QStringLiteral("AfficherModele ") + nom;
    if (sansModele) hide();
  }
};

namespace {

// The names preparerEcran registers with a Temoin behind each. FormCV and FormModifCV are left out
// because the tests drive the real windows.
const QStringList kTemoins = {"FormAction",  "FormEnvoiMail",     "FormProspect", "FormAppelTel",
                              "FormContact", "FormEnvoiCourrier", "FormAO",       "FormEnvoiSMS"};

Temoin *temoin(const char *nom) {
  return qobject_cast<Temoin *>(Ecrans::SiCharge(QString::fromLatin1(nom)));
}

// A file that cannot be opened reads as an empty text. A journal not yet written therefore counts
// as 0 lines instead of stopping the test.
QString lire(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The number tells one CV's text from another: 1 is Léa's, 2 is Max's, 7 is the file imported by
// miseAJour. Each text is the same sentence eight times over.
QString contenu(int i) {
  return QStringLiteral("Texte du CV numéro %1. ").arg(i).repeated(8);
}

}  // namespace

class TstActionsCV : public TestsCV::Banc {
  Q_OBJECT
  FormCV *m_f = nullptr;
  // The card inside m_f, valid only while FormCV is loaded. After the "fermeture" trigger of
  // autosave, neither pointer may be used; the checks there read the base and the journal instead.
  CarteCV *m_c = nullptr;
  // m_lea and m_max are numbers in CV, m_soc is the company number of Léa's row. Events and
  // documents hang on m_soc, so checking them with m_lea would look up the wrong key.
  qint64 m_lea = 0, m_max = 0, m_soc = 0;
  // What the replaced launchers were asked to open, in order: a bare path for a document, "word "
  // before a path for Word, "apercu" for a print preview.
  QStringList m_ouverts;
  QList<QUrl> m_adresses;
  QStringList m_choix;  // files the next dialog gives
  // The folder the single-file dialog was told to start in; the dialog for several files does not
  // set it.
  QString m_dossierDialogue;

  // The base, the screen on Léa DURAND, the stand-ins and the recorders.
  bool preparerEcran() {
    // Everything below needs the open base. Any false returned from here stops the test at its
    // QVERIFY, before a null screen or card can be used.
    if (!ouvrirBase()) return false;
    principale().Chemin = m_base->dossier();
    QDir().mkpath(m_base->dossier() + QStringLiteral("/PJ"));
    // Twenty-one rights, all granted, as "1;1;...;1". With a right missing, the tree might stay
    // empty and no candidate could be clicked.
    principale().Droits = QStringList(21, QStringLiteral("1")).join(u';');
    // Several tests lean on these values. 35000 must show as "35 K€", "cv lea.pdf" is the name
    // looked for as the original file, and both dates lie between the two files of miseAJour, 1
    // May 2025 and 2 March 2026, so that one is older and the other newer.
    m_lea = Support::AjouterCandidat(
        {{QStringLiteral("Nom"), QStringLiteral("DURAND")},
         {QStringLiteral("Prenom"), QStringLiteral("Léa")},
         {QStringLiteral("StatutCV"), QStringLiteral("Vivier")},
         {QStringLiteral("Pretentions"), 35000},
         {QStringLiteral("Mobilite"), QStringLiteral("Bretagne")},
         {QStringLiteral("NomFichier"), QStringLiteral("cv lea.pdf")},
         {QStringLiteral("DateModification"), QDate(2026, 2, 1)},
         {QStringLiteral("DateIntegration"), QDate(2026, 1, 15)},
         {QStringLiteral("ContenuCV"), QStringLiteral("Comptable|||||||||") + contenu(1)}});
    // The second candidate gives the tree another row to click when leaving Léa, and the "CE" link
    // a card to move to.
    m_max = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("MARTIN")},
                                      {QStringLiteral("Prenom"), QStringLiteral("Max")},
                                      {QStringLiteral("StatutCV"), QStringLiteral("Vivier")},
                                      {QStringLiteral("ContenuCV"), contenu(2)}});
    // AjouterCandidat returns only the CV number, so the numbers of the company and contact that
    // go with it are read back from the row.
    const QVariantMap l =
        Sql::ligne(QStringLiteral("SELECT NumSoc, NumContact FROM CV WHERE Num = ?"), {m_lea});
    m_soc = l.value(QStringLiteral("NumSoc")).toLongLong();
    // Written before the card is shown, since the mail, call and SMS buttons are tested on a
    // candidate who can be reached.
    Sql::modifier(QStringLiteral("Contacts"),
                  {{QStringLiteral("Email"), QStringLiteral("lea.durand@exemple.fr")},
                   {QStringLiteral("Mobile"), QStringLiteral("06 12 34 56 78")}},
                  Filtre(QStringLiteral("Num = ?"), {l.value(QStringLiteral("NumContact"))}));
    // The lambda takes n by copy because it is called later, when the window is first asked for
    // and the loop variable is gone.
    for (const QString &n : kTemoins)
      Ecrans::Enregistrer(n, [n] {
        auto *t = new Temoin;
        t->setObjectName(n);
        return t;
      });
    ModifCV::EnregistrerEcrans();
    Candidats::EnregistrerEcrans();
    // The screens must be registered before this call, which builds FormCV by its name. The cast
    // gives null if another type answers.
    m_f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    if (!m_f) return false;
    m_c = qobject_cast<CarteCV *>(m_f->carte());
    m_f->resize(1366, 700);
    m_f->show();
    // Real mouse clicks and the isVisible checks need a window that is on screen, so a window
    // never exposed ends the preparation here.
    if (!QTest::qWaitForWindowExposed(m_f)) return false;
    // The conditions run in this order on purpose: wait until the tree holds Max's node, "s" and
    // his number, then click Léa, then make sure the card really shows her. Clicking before the
    // tree is filled would find no row.
    return QTest::qWaitFor(
               [this] { return m_f->arbre().noeud(QStringLiteral("s%1").arg(m_max)); }) &&
           cliquerCandidat(*m_f, m_lea) && m_c->Num() == m_lea;
  }

  // An unknown name gives a null pointer, which the callers use at once; names must match the
  // card's keys exactly.
  QLineEdit *champ(const char *nom) { return m_c->Champs.value(QLatin1String(nom)); }
  // Reads the base and not the card, which is what proves that a save took place. The column name
  // is put into the text because SQL cannot bind one; the number is bound, and 0 stands for Léa.
  QVariant colonne(const char *nom, qint64 num = 0) {
    return Sql::valeur(QStringLiteral("SELECT %1 FROM CV WHERE Num = ?").arg(QLatin1String(nom)),
                       {num ? num : m_lea});
  }
  // Counts line ends, so an entry is counted once its closing CR LF is written.
  int lignesJournal() {
    return int(lire(ModProcessus::FichierEcritureDifferee()).count(QStringLiteral("\r\n")));
  }

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne"));
    // A fixed present, 3 March 2026 at 10:30, keeps anything dated from the clock the same on
    // every run. It also differs from the new CV file's date, 2 March, so miseAJour can tell which
    // of the two was used.
    Horloge::fixer(QDateTime(QDate(2026, 3, 3), QTime(10, 30)));
    CarteCV::LierVolets();
    // Menus are swallowed: one really shown would wait for a choice nobody makes.
    CarteCV::DefinirAfficheurMenu([](QMenu *, const QPoint &) {});
    m_ouverts.clear();
    m_adresses.clear();
    m_choix.clear();
    // A reference to the launchers shared by the whole program. The lambdas below capture this
    // test object, so cleanup must put the defaults back.
    ActionsCV::Lanceurs &l = ActionsCV::lanceurs();
    l.ouvrirDocument = [this](const QString &c) {
      m_ouverts << c;
      return true;
    };
    l.ouvrirWord = [this](const QString &c) {
      m_ouverts << QStringLiteral("word ") + c;
      return true;
    };
    l.ouvrirAdresse = [this](const QUrl &u) {
      m_adresses << u;
      return true;
    };
    l.choisirFichiers = [this](const QString &, const QString &) { return m_choix; };
    // Gives the first file of m_choix, or an empty text when the list is empty, as a cancelled
    // dialog does.
    l.choisirFichier = [this](const QString &, const QString &, const QString &dossier) {
      m_dossierDialogue = dossier;
      return m_choix.value(0);
    };
    l.apercu = [this](PageWeb *) { m_ouverts << QStringLiteral("apercu"); };
  }
  void cleanup() {
    // The windows go first, while the base and the replaced launchers are still there: unloading
    // FormCV can save an edited card, as the "fermeture" row shows. The base is released last.
    Ecrans::DechargerTout();
    m_f = nullptr;
    m_c = nullptr;
    ActionsCV::LanceursParDefaut();
    CarteCV::DefinirAfficheurMenu({});
    CarteCV::DelierVolets();
    liberer();
  }

  // An edit saved once by each way of leaving the card, with its journal line; the salary
  // shown as "35 K€" is written back as 35,000.
  void autosave_data() {
    // One row for each trigger on each engine; the trigger's name is what the lambda in autosave
    // compares.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("declencheur");
    for (const char *d : {"arbre", "bouton", "lien", "masquage", "fermeture"})
      Support::lignesMoteurs(d, QString::fromLatin1(d));
  }
  void autosave() {
    QFETCH(QString, declencheur);
    QVERIFY(preparerEcran());
    principale().ModeSynchro = true;
    // This field is never touched by the test. Saving the other two must still leave 35000 in the
    // base, and not 35 read back from the shortened display.
    QCOMPARE(champ("Pretentions")->text(), QStringLiteral("35 K€"));
    champ("Mobilite")->setText(QStringLiteral("Nationale"));
    // An apostrophe and double quotes together check that the text reaches the base unchanged,
    // whatever quoting the statement needs.
    champ("SocieteActuelle")->setText(QStringLiteral("L'atelier \"Bois\""));
    // Only one branch runs per row. A failed QVERIFY inside leaves the lambda alone, not the test,
    // so the checks after the call still run.
    const auto declencher = [&] {
      if (declencheur == QLatin1String("arbre")) QVERIFY(cliquerCandidat(*m_f, m_max));
      if (declencheur == QLatin1String("bouton")) QTest::mouseClick(m_c->Bouton[5], Qt::LeftButton);
      // The signal is emitted by hand, as the page does when a link is followed.
      if (declencheur == QLatin1String("lien"))
        emit m_c->WebBrowser1->Marqueur(QStringLiteral("haut"));
      if (declencheur == QLatin1String("masquage")) m_f->hide();
      if (declencheur == QLatin1String("fermeture")) Ecrans::Decharger(QStringLiteral("FormCV"));
    };
    declencher();
    QCOMPARE(colonne("Mobilite").toString(), QStringLiteral("Nationale"));
    QCOMPARE(colonne("SocieteActuelle").toString(), QStringLiteral("L'atelier \"Bois\""));
    QCOMPARE(colonne("Pretentions").toDouble(), 35000.0);
    // Two fields were edited but they go out in one save, hence one line.
    QCOMPARE(lignesJournal(), 1);
    QVERIFY(lire(ModProcessus::FichierEcritureDifferee())
                .startsWith(QStringLiteral("CV;%1;M;").arg(m_lea)));
    // Only these two triggers leave Léa's card on screen. After the others the card shows Max, is
    // hidden or no longer exists, so they cannot be repeated.
    if (declencheur == QLatin1String("bouton") || declencheur == QLatin1String("lien")) {
      // Unchanged since: nothing more.
      declencher();
      QCOMPARE(lignesJournal(), 1);
    }
  }

  // A refused save says so, keeps the typed texts and is tried again at the next trigger;
  // the salary as typed, refused when it is no amount.
  void echecEtPretentions_data() { Support::moteurs_data(); }
  void echecEtPretentions() {
    QVERIFY(preparerEcran());
    // While it lives, messages are recorded and answered here instead of opening a box that would
    // block the test.
    Systeme::RepondeurEnregistreur r;
    // A trigger in the base, refus_CV, rejects each UPDATE on CV, so the failure comes from the
    // engine itself and not from a simulated return value.
    QVERIFY(TestsCV::refuser(*m_base, QStringLiteral("CV"), QStringLiteral("UPDATE")));
    champ("Pretentions")->setText(QStringLiteral("40 K€"));
    m_c->Bouton_Click(5);
    QCOMPARE(r.textes().count(SaisieCV::MessageEchec()), 1);
    // The refused write left the old amount in the base, while the field keeps what was typed,
    // ready for the next try.
    QCOMPARE(colonne("Pretentions").toDouble(), 35000.0);
    QCOMPARE(champ("Pretentions")->text(), QStringLiteral("40 K€"));
    QSqlQuery q(m_base->connexion());
    QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refus_CV")));
    m_c->Bouton_Click(5);  // the same edit, tried again
    QCOMPARE(colonne("Pretentions").toDouble(), 40000.0);
    // Still one message in all: the second save went through without a new complaint.
    QCOMPARE(r.textes().count(SaisieCV::MessageEchec()), 1);
    // Still "40 K€": the amount written stays.
    champ("Mobilite")->setText(QStringLiteral("Régionale"));
    m_c->EnregistrerSiModifiee();
    QCOMPARE(colonne("Pretentions").toDouble(), 40000.0);
    champ("Pretentions")->setText(QStringLiteral("45 000 €"));
    m_c->EnregistrerSiModifiee();
    // The space between thousands and the euro sign are dropped: "45 000 €" gives 45000.
    QCOMPARE(colonne("Pretentions").toDouble(), 45000.0);
    // French forms keep their decimals: "42 500,50", "45,5 K€".
    champ("Pretentions")->setText(QStringLiteral("42 500,50"));
    m_c->EnregistrerSiModifiee();
    QCOMPARE(colonne("Pretentions").toDouble(), 42500.5);
    champ("Pretentions")->setText(QStringLiteral("45,5 K€"));
    m_c->EnregistrerSiModifiee();
    // The comma is read before the thousands are applied: 45.5 times 1000 gives 45500.
    QCOMPARE(colonne("Pretentions").toDouble(), 45500.0);
    // Up to here no form was refused, so the last message, if there is one, must not name the
    // salary. The test for an empty list comes first because last() needs an element.
    QVERIFY(r.textes().isEmpty() || !r.textes().last().contains(QLatin1String("Prétentions")));
    champ("Pretentions")->setText(QStringLiteral("45 000 €"));
    m_c->EnregistrerSiModifiee();
    QCOMPARE(colonne("Pretentions").toDouble(), 45000.0);
    // An amount in words is refused by name (it was stored as nothing); the card keeps it.
    r.vider();
    champ("Pretentions")->setText(QStringLiteral("à voir"));
    m_c->EnregistrerSiModifiee();
    // The whole list is compared: the field is named once and no general failure message is added
    // to it.
    QCOMPARE(r.textes(), QStringList{QStringLiteral(
                             "La zone « Prétentions » doit contenir un nombre : « à voir »")});
    QCOMPARE(colonne("Pretentions").toDouble(), 45000.0);
    QCOMPARE(champ("Pretentions")->text(), QStringLiteral("à voir"));
    // The card still counts as edited, so the refused text is not forgotten at the next trigger.
    QVERIFY(m_c->FicheModifiee());
    // A valid amount again, otherwise the next save would meet the same refusal and Free4 could
    // not be tested.
    champ("Pretentions")->setText(QStringLiteral("45 000 €"));
    // A Free4 with quotes is saved cleaned, and stays as saved (no second save).
    champ("Free4")->setText(QStringLiteral("dit \"oui\""));
    m_c->EnregistrerSiModifiee();
    // Each double quote becomes a space, which leaves two spaces before "oui" and one after it.
    // SocieteActuelle, by contrast, keeps its quotes in autosave.
    QCOMPARE(colonne("Free4").toString(), QStringLiteral("dit  oui "));
    QVERIFY(!m_c->FicheModifiee());
  }

  // The panel's lists, the sector and the knob.
  void panneau_data() { Support::moteurs_data(); }
  void panneau() {
    QVERIFY(preparerEcran());
    champ("Mobilite")->setFocus();
    // The picture follows the focus through the event loop, so it is waited for and not tested at
    // once.
    QTRY_VERIFY(m_c->Picture1->isVisible());
    QTest::mouseClick(m_c->Picture1, Qt::LeftButton);
    QCOMPARE(m_c->NomChampListe(), QStringLiteral("Mobilite"));
    QVERIFY(m_c->ListeValeurs->isVisible());
    QCOMPARE(m_c->ListeValeurs->count(), 4);
    photo(m_f, QStringLiteral("actionscv-liste") + suffixe());
    // Items count from 0, so item 1 is the second of the four values.
    m_c->ListeValeurs_Click(m_c->ListeValeurs->item(1));
    QCOMPARE(champ("Mobilite")->text(), QStringLiteral("Régionale"));
    QVERIFY(!m_c->ListeValeurs->isVisible());
    // This field offers no list of values, so the picture must go away when it takes the focus.
    champ("SocieteActuelle")->setFocus();
    QTRY_VERIFY(!m_c->Picture1->isVisible());

    QTest::mouseClick(m_c->LibSecteur[0], Qt::LeftButton);
    QVERIFY(m_c->ListeSecteurs->isVisible());
    m_c->ListeSecteurs_Click(m_c->ListeSecteurs->item(7));
    // The sector is in the base right after the click, with no save trigger in between, unlike the
    // text fields.
    QCOMPARE(colonne("Secteur1").toString(), QStringLiteral("DROIT"));
    QCOMPARE(m_c->LibSecteur[0]->text(), QStringLiteral("DROIT"));
    QVERIFY(!m_c->ListeSecteurs->isVisible());

    // The position at release is turned into a level and stored at once. The level does not simply
    // grow with the position: 2500 gives 4, 3700 gives 0.
    m_c->Image6_MouseUp(2500);
    QCOMPARE(colonne("NiveauBac").toInt(), 4);
    m_c->Image6_MouseUp(3700);
    QCOMPARE(colonne("NiveauBac").toInt(), 0);
  }

  // The follow-up page, quick entries (an ampersand, a plus, accents, the euro sign), the
  // links to an event, an offer and a similar candidate.
  void suivi_data() { Support::moteurs_data(); }
  void suivi() {
    QVERIFY(preparerEcran());
    // The detail carries bold tags, as stored events may; the page is expected to show its text in
    // capitals, "ENTRETIEN".
    QVERIFY(Sql::inserer(
                QStringLiteral("Evenements"),
                {{QStringLiteral("NumSoc"), m_soc},
                 {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 2, 20), QTime(9, 0))},
                 {QStringLiteral("Detail"), QStringLiteral("Entretien <b>téléphonique</b>")}}) > 0);
    QTest::mouseClick(m_c->ToolCV[2], Qt::LeftButton);
    // The checks read the page file as written, which does not depend on the browser having
    // finished loading it.
    QString page = lire(PageCV::FichierPage());
    QVERIFY(page.contains(QStringLiteral("SUIVI DU CANDIDAT LÉA DURAND")));
    QVERIFY(page.contains(QLatin1String("name=\"texte\"")));
    QVERIFY(page.contains(QStringLiteral("ENTRETIEN")));
    QTRY_VERIFY(!m_c->WebBrowser1->enChargement());
    photo(m_f, QStringLiteral("actionscv-suivi") + suffixe());

    // Counting from here leaves the seeded event out of the result.
    const qint64 avant = TestsCV::compte(QStringLiteral("Evenements"));
    const QStringList saisies = {
        QStringLiteral("Appel Dupont & fils"), QStringLiteral("Note 2+2 postes"),
        QStringLiteral("Réunion à Évry, très bien"), QStringLiteral("Prétentions 40 k€ brut")};
    for (const QString &s : saisies)
      emit m_c->WebBrowser1->Formulaire(QStringLiteral("post"), QString(),
                                        {{QStringLiteral("texte"), s}});
    // A fifth entry, "ok", must be ignored: the count rises by 4, not 5.
    emit m_c->WebBrowser1->Formulaire(QStringLiteral("post"), QString(),
                                      {{QStringLiteral("texte"), QStringLiteral("ok")}});
    QCOMPARE(TestsCV::compte(QStringLiteral("Evenements")), avant + 4);
    QString details;
    for (const QVariantMap &l :
         Sql::lignes(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ?"), {m_soc}))
      details += l.value(QStringLiteral("Detail")).toString() + u'\n';
    QVERIFY2(details.contains(QStringLiteral("Appel Dupont & fils")), qPrintable(details));
    QVERIFY(details.contains(QStringLiteral("Note 2+2 postes")));
    QVERIFY(details.contains(QStringLiteral("Réunion à Évry, très bien")));
    // The euro sign is stored as "Eur", so "40 k€" becomes "40 kEur"; the other three entries are
    // kept as typed.
    QVERIFY(details.contains(QStringLiteral("Prétentions 40 kEur brut")));
    page = lire(PageCV::FichierPage());
    // The ampersand must be escaped in the page; capitals or the typed case are both accepted.
    QVERIFY(page.contains(QStringLiteral("DUPONT &amp; FILS")) ||
            page.contains(QStringLiteral("Dupont &amp; fils")));

    // The lowest number is the event seeded above, since the quick entries were added after it.
    const qint64 evt =
        Sql::valeur(QStringLiteral("SELECT MIN(Num) FROM Evenements WHERE NumSoc = ?"), {m_soc})
            .toLongLong();
    // The form of the link decides what opens: a bare number is an event, "AO-17 - ..." is offer
    // 17 with its title ignored, and "CE" with a number moves this same card to another candidate.
    emit m_c->WebBrowser1->Marqueur(QString::number(evt));
    Temoin *a = temoin("FormAction");
    QVERIFY(a);
    QCOMPARE(a->appels, QStringList(QStringLiteral("AfficherItem %1 %2").arg(evt).arg(m_soc)));
    // Temoin declares no such properties; they are dynamic ones set on the window by the action,
    // readable here under the same names.
    QCOMPARE(a->property("Societe").toString(), QStringLiteral("Léa DURAND"));
    QCOMPARE(a->property("NumSoc").toLongLong(), m_soc);
    emit m_c->WebBrowser1->Marqueur(QStringLiteral("AO-17 - Comptable"));
    QCOMPARE(temoin("FormAO")->appels, QStringList(QStringLiteral("AfficherAO 17")));
    emit m_c->WebBrowser1->Marqueur(QStringLiteral("CE%1").arg(m_max));
    QCOMPARE(m_c->Num(), m_max);
  }

  // The documents: the folder page on SQLite, the rows of Documents on MariaDB (blob mode);
  // three files dropped on the name: one question, three documents, one refreshed view.
  void documents_data() { Support::moteurs_data(); }
  void documents() {
    QVERIFY(preparerEcran());
    const bool blob = m_base->estMariaDB();
    // This folder name switches the program to storing documents as rows, which the next line
    // confirms. SQLite keeps its setting and so works on the company's folder.
    if (blob) principale().ODBCcheminPJ = m_base->dossier() + QStringLiteral("/pj(MySQL)");
    QCOMPARE(ModFicODBC::EstModeMySQL(), blob);
    const QString source = m_env->dossierDonnees() + QStringLiteral("/depot");
    QVERIFY(QDir().mkpath(source));
    QStringList fichiers;
    // An ordinary name, one with an accent and one holding a tag. The last must be escaped in the
    // page, or "<b>" would act as markup.
    for (const char *n : {"lettre.doc", "diplôme.pdf", "<b>note.txt"}) {
      fichiers << source + u'/' + QString::fromUtf8(n);
      QVERIFY(Systeme::EcrireTexte(fichiers.last(), QString::fromUtf8(n)));
    }
    QTest::mouseClick(m_c->ToolCV[1], Qt::LeftButton);
    // The frame with "+ Ajouter un fichier" belongs to the folder view, so it stays hidden when
    // documents are rows.
    QCOMPARE(m_c->Frame5->isVisible(), !blob);
    const QString pagePJ = ModFicODBC::FichierPagePJ(ModFicODBC::PagePJ::Candidat);
    QVERIFY(lire(pagePJ).contains(QLatin1String("Documents joints au profil")));

    Systeme::RepondeurEnregistreur r;
    // The drag events do not take ownership of the data, so it has to outlive both and is deleted
    // by the test.
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &f : fichiers) urls << QUrl::fromLocalFile(f);
    mime->setUrls(urls);
    QLineEdit *nom = champ("Nom");
    // A drop is normally delivered only to a widget that accepted the drag, so the entry is sent
    // and checked before the drop.
    QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(nom, &entree);
    QVERIFY(entree.isAccepted());
    QDropEvent depot(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(nom, &depot);
    delete mime;
    QCOMPARE(r.nombre(), 1);
    QVERIFY(r.dernier().contains(QStringLiteral("diplôme.pdf\r\n")));
    QVERIFY(r.dernier().endsWith(QStringLiteral(" au dossier du candidat Léa DURAND?")));
    const QString page = lire(pagePJ);
    QVERIFY(page.contains(QStringLiteral("diplôme.pdf")));
    QVERIFY(page.contains(QLatin1String("note.txt")));
    QVERIFY(!page.contains(QLatin1String("<b>note")));
    // The same three documents are counted where each mode keeps them: rows of the base, or files
    // in the company's folder.
    if (blob) {
      QCOMPARE(
          Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE NumSoc = ?"), {m_soc})
              .toInt(),
          3);
    } else {
      QCOMPARE(PiecesJointes::DocumentsDuDossier(PiecesJointes::DossierSociete(m_soc)).size(), 3);
    }
    QTRY_VERIFY(!m_c->WebBrowser1->enChargement());
    photo(m_f, QStringLiteral("actionscv-documents") + suffixe());

    // The page's links: open, delete after confirmation, add.
    const qint64 n = blob ? Sql::valeur(QStringLiteral("SELECT Num FROM Documents WHERE NumSoc = ? "
                                                       "AND NomDocument = ?"),
                                        {m_soc, QStringLiteral("lettre.doc")})
                                .toLongLong()
                          : 2;
    // The link carries a number and the file name. The number is the row's own in blob mode and 2
    // on the folder page.
    emit m_c->WebBrowser1->Marqueur(QStringLiteral("pj%1;lettre.doc").arg(n));
    QCOMPARE(m_ouverts.size(), 1);
    // Only the end of the path is checked because the folder opened from depends on the mode.
    QVERIFY(m_ouverts.first().endsWith(QLatin1String("/lettre.doc")));
    // Queued before the link is followed, since the confirmation is asked while the signal is
    // being handled.
    r.repondre({1});
    emit m_c->WebBrowser1->Marqueur(QStringLiteral("pjDel%1;lettre.doc").arg(n));
    QVERIFY(r.dernier().startsWith(QLatin1String("Confirmez-vous")));
    QVERIFY(!lire(pagePJ).contains(QLatin1String("lettre.doc")));
    // The file just deleted is chosen again, so its return to the page proves the addition.
    m_choix = {fichiers.first()};
    emit m_c->WebBrowser1->Marqueur(QStringLiteral("pjAdd"));
    QVERIFY(lire(pagePJ).contains(QLatin1String("lettre.doc")));
    if (!blob) {
      // "+ Ajouter un fichier" in the folder view.
      QVERIFY(Systeme::EcrireTexte(source + QStringLiteral("/photo.jpg"), QStringLiteral("j")));
      m_choix = {source + QStringLiteral("/photo.jpg")};
      m_c->Label6_Click();
      QVERIFY(QFile::exists(PiecesJointes::DossierSociete(m_soc) + QStringLiteral("/photo.jpg")));
      QVERIFY(lire(pagePJ).contains(QLatin1String("photo.jpg")));
    }
  }

  // "Mettre à jour à partir d'un CV": an older file asks first ("Annuler": nothing stored, the
  // window closed); a newer one fills the window and joins the documents at once.
  void miseAJour_data() { Support::moteurs_data(); }
  void miseAJour() {
    QVERIFY(preparerEcran());
    const bool blob = m_base->estMariaDB();
    if (blob) principale().ODBCcheminPJ = m_base->dossier() + QStringLiteral("/pj(MySQL)");
    const QString source = m_env->dossierDonnees() + QStringLiteral("/nouveau");
    QVERIFY(QDir().mkpath(source));
    const QString vieux = source + QStringLiteral("/cv 2025.txt");
    const QString neuf = source + QStringLiteral("/cv 2026.txt");
    // Both files hold the same text, which leaves the date as the only reason for treating them
    // differently.
    for (const QString &f : {vieux, neuf}) QVERIFY(Systeme::EcrireTexte(f, contenu(7)));
    QFile v(vieux), n(neuf);
    // A modification time can be set only on an open file. Nothing is written afterwards and both
    // files are closed before the import reads them, so the dates stay.
    QVERIFY(v.open(QIODevice::ReadWrite) && v.setFileTime(QDateTime(QDate(2025, 5, 1), QTime(8, 0)),
                                                          QFileDevice::FileModificationTime));
    QVERIFY(n.open(QIODevice::ReadWrite) && n.setFileTime(QDateTime(QDate(2026, 3, 2), QTime(8, 0)),
                                                          QFileDevice::FileModificationTime));
    v.close();
    n.close();
    // Counts afresh at each call, in the rows or in the folder according to the mode.
    const auto documents = [&] {
      return blob ? Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE NumSoc = ?"),
                                {m_soc})
                        .toInt()
                  : int(PiecesJointes::DocumentsDuDossier(PiecesJointes::DossierSociete(m_soc))
                            .size());
    };

    Systeme::RepondeurEnregistreur r;
    // Answer 2 is "Annuler" in the question about the older file.
    r.repondre({2});
    m_choix = {vieux};
    m_f->MenuMAJdepuisCV->trigger();
    QCOMPARE(r.dernier(), QStringLiteral("Ce fichier semble plus vieux que le fichier actuel.\r\n"
                                         "Souhaitez-vous tout de même mettre à jour?"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormModifCV")));
    QCOMPARE(documents(), 0);
    // Only the folder mode has a company folder for the dialog to start in.
    if (!blob) QCOMPARE(m_dossierDialogue, PiecesJointes::DossierSociete(m_soc));

    // The recorder starts again from nothing, so a count of 0 below means that the newer file
    // raised no question.
    r.vider();
    m_choix = {neuf};
    m_f->MenuMAJdepuisCV->trigger();
    QCOMPARE(r.nombre(), 0);
    auto *m = qobject_cast<FormModifCV *>(Ecrans::SiCharge(QStringLiteral("FormModifCV")));
    QVERIFY(m);
    QCOMPARE(m->champ(QStringLiteral("NomFichier"))->text(), QStringLiteral("cv 2026.txt"));
    // The date comes from the file, 2 March at 08:00, and not from the fixed clock, which says 3
    // March.
    QCOMPARE(m->champ(QStringLiteral("DateModification"))->text(),
             QStringLiteral("02/03/2026 08:00:00"));
    QVERIFY(m->Contenu[8]->toPlainText().contains(QStringLiteral("Texte du CV numéro 7")));
    // The document is joined straight away, while the candidate's row still waits for the window
    // to be validated.
    QCOMPARE(documents(), 1);
    // Nothing reaches the candidate's row before the window is validated.
    QCOMPARE(colonne("NomFichier").toString(), QStringLiteral("cv lea.pdf"));
    photo(m, QStringLiteral("actionscv-miseajour") + suffixe());

    // "Réanalyser PDF": the update waiting in the window is asked about first (dropped here);
    // then the window on the candidate, its button shown, the stored file read again (here none
    // is stored under the candidate's file name).
    r.vider();
    // Answer 2 drops the waiting update; without a queued answer the outcome would hang on the
    // recorder's default.
    r.repondre({2});
    m_f->reanalPDF->trigger();
    QCOMPARE(r.textes().value(0), m->QuestionSortie());
    // Looked up again because the window may have been rebuilt for the candidate; the older
    // pointer should not be relied on from here.
    m = qobject_cast<FormModifCV *>(Ecrans::SiCharge(QStringLiteral("FormModifCV")));
    QVERIFY(m && m->AnalAlt->isVisible());
    QCOMPARE(m->champ(QStringLiteral("NomFichier"))->text(), QStringLiteral("cv lea.pdf"));
    QCOMPARE(r.dernier(),
             blob ? QStringLiteral("Fichier introuvable:\r\ncv lea.pdf\r\nRenommé ou supprimé")
                  : QStringLiteral("Pas de CV original disponible"));
  }

  // The action buttons and the toolbar: what each writes into the windows it opens, the
  // addresses, the CV file, the mails.
  void boutonsEtOutils_data() { Support::moteurs_data(); }
  void boutonsEtOutils() {
    QVERIFY(preparerEcran());
    Systeme::RepondeurEnregistreur r;
    // One button fills two windows: the prospect's card and, addressed to the candidate, the mail
    // composer.
    m_c->Bouton_Click(1);
    Temoin *p = temoin("FormProspect");
    QVERIFY(p);
    QCOMPARE(p->appels, QStringList(QStringLiteral("AfficherItem %1").arg(m_soc)));
    QCOMPARE(p->property("NumCarte").toString(), QStringLiteral("0"));
    // Kept for the rest of the test, which is right only while the composer stays loaded. It must
    // not be used after the missing template has closed it.
    Temoin *mail = temoin("FormEnvoiMail");
    QCOMPARE(mail->property("Destinataire").toString(),
             QStringLiteral("Léa DURAND<lea.durand@exemple.fr>"));
    QCOMPARE(mail->property("NumSoc").toLongLong(), m_soc);
    QCOMPARE(mail->property("NumContact").toLongLong(), m_c->NumContact());
    m_c->Bouton_Click(2);
    QVERIFY(temoin("FormAppelTel")->property("Text1").toString().contains(QLatin1String("06 12")));
    m_c->Bouton_Click(3);
    QCOMPARE(temoin("FormEnvoiSMS")->property("NumContact").toLongLong(), m_c->NumContact());
    m_c->Bouton_Click(4);
    QVERIFY(temoin("FormEnvoiCourrier")->isVisible());
    m_c->Bouton_Click(6);
    Temoin *a = temoin("FormAction");
    QCOMPARE(a->property("TexteAction").toString(), QStringLiteral("Avis défavorable : "));
    QCOMPARE(a->property("Societe").toString(), QStringLiteral("Léa DURAND"));
    // None of these buttons had anything to ask or to report.
    QCOMPARE(r.nombre(), 0);

    m_c->ToolCV_Click(9);
    m_c->ToolCV_Click(7);
    QCOMPARE(m_adresses.size(), 2);
    // The name is searched without accents and in capitals, its parts joined by a plus: "Léa
    // DURAND" gives "LEA+DURAND". Tool 9 was used first, so its address is the first one.
    QVERIFY(m_adresses.at(0).toString().contains(QLatin1String("keywords=LEA+DURAND")));
    QCOMPARE(m_adresses.at(0).scheme(), QStringLiteral("https"));
    QVERIFY(m_adresses.at(1).toString().contains(QLatin1String("fullName=LEA+DURAND")));
    // The map: no address asks; with one, the place page.
    r.repondre({2});
    m_c->ToolCV_Click(8);
    QVERIFY(r.dernier().startsWith(QLatin1String("Adresse du candidat invalide")));
    QCOMPARE(m_adresses.size(), 2);
    // The address is changed in Societes only and the card is not shown again, so the tool has to
    // read it from the base when used.
    Sql::modifier(QStringLiteral("Societes"),
                  {{QStringLiteral("Adresse1"), QStringLiteral("3 rue Neuve")},
                   {QStringLiteral("CP"), QStringLiteral("35000")},
                   {QStringLiteral("Ville"), QStringLiteral("Rennes")}},
                  Filtre(QStringLiteral("Num = ?"), {m_soc}));
    m_c->ToolCV_Click(8);
    // Built from street, postcode and town, in lower case with plus signs for spaces: "3 rue
    // Neuve", "35000" and "Rennes" give "3+rue+neuve,35000+rennes".
    QCOMPARE(m_adresses.last().toString(),
             QStringLiteral("https://www.google.com/maps/preview/place/3+rue+neuve,35000+rennes"));
    m_c->ToolCV_Click(10);
    QCOMPARE(temoin("FormContact")->property("Num").toLongLong(), m_c->NumContact());

    // The CV file as received: missing, then present (the .pdf opens with its program).
    r.vider();
    m_c->ToolCV_Click(4);
    QCOMPARE(r.dernier(), QStringLiteral("Pas de CV original disponible"));
    const QString dossier = PiecesJointes::DossierSociete(m_soc);
    QVERIFY(QDir().mkpath(dossier));
    // Blob mode is not switched on in this test, so the file goes in the company's folder on both
    // engines, under the name held in the candidate's row. Its content hardly matters, as opening
    // is only recorded.
    QVERIFY(Systeme::EcrireTexte(dossier + QStringLiteral("/cv lea.pdf"), QStringLiteral("%PDF")));
    m_c->Label2_Click();
    // The full list is compared, which also shows that the earlier try without a file opened
    // nothing.
    QCOMPARE(m_ouverts, QStringList(dossier + QStringLiteral("/cv lea.pdf")));
    // Printing depends on what the browser shows, so the generated page must be back before the
    // next tool is used.
    QTRY_VERIFY(m_c->WebBrowser1->Adresse().toString().contains(QLatin1String(".html")));
    m_c->ToolCV_Click(3);  // the page is a .html file: previewed
    QCOMPARE(m_ouverts.last(), QStringLiteral("apercu"));

    // "Envoyer en pièce jointe": the composer on the candidate, the page attached.
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("jeanne@cabinet.fr"));
    // Cleared so that the comparison sees only the calls made by this menu.
    mail->appels.clear();
    m_c->MenuEnvoyerCVPJ->trigger();
    QCOMPARE(mail->appels, QStringList(QStringLiteral("AfficherRepondre")));
    const QString pj = ActionsCV::DossierPjMail() + QStringLiteral("/DURAND Léa.html");
    QVERIFY(QFile::exists(pj));
    QCOMPARE(lire(pj), lire(PageCV::FichierPage()));
    // "Envoyer son CV": the template; a missing one closes the composer.
    m_f->MenuCVEnvoyerCV->trigger();
    QVERIFY(mail->appels.contains(QStringLiteral("AfficherModele Prospect - Proposition de CV")));
    // The template is meant for a prospect, so the candidate's address put there earlier must be
    // gone.
    QCOMPARE(mail->property("Destinataire").toString(), QString());
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    mail->sansModele = true;
    m_f->MenuCVEnvoyerCV->trigger();
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    // What the merge takes from the screen: the candidate and the page drawn.
    const QVariantMap partie = m_f->PartieFusion();
    QCOMPARE(partie.value(QStringLiteral("NumSoc")).toString(), QString::number(m_soc));
    const QString corps = partie.value(QStringLiteral("PageHtml")).toString();
    // Also gives the last check of this group its worth: an empty text would be found in any page.
    QVERIFY(corps.size() > 50);
    QVERIFY(!corps.contains(QLatin1String("<body"), Qt::CaseInsensitive));
    // The part handed over is an exact piece of the page file, taken from inside its body tag.
    QVERIFY(lire(PageCV::FichierPage()).contains(corps));
    // No e-mail address: the message, no composer.
    champ("Email")->setText(QString());
    r.vider();
    m_c->Bouton_Click(1);
    QCOMPARE(r.dernier(), QStringLiteral("Ce candidat ne possède pas d'adresse Email"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    // A CV shown from the web: every tool but printing asks to import it first.
    m_c->definirChamp(QStringLiteral("Num"), QStringLiteral("-1"));
    m_c->ToolCV_Click(0);
    QVERIFY(r.dernier().startsWith(QStringLiteral("Vous consultez un CV présent sur Internet")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormModifCV")));
    // Counted just before, because the list already holds earlier openings; printing must add
    // exactly one.
    const int ouverts = m_ouverts.size();
    m_c->ToolCV_Click(3);
    QCOMPARE(m_ouverts.size(), ouverts + 1);
  }
};

// Supplies main() with the QApplication the widgets need. The .moc file is included after it
// because the Q_OBJECT classes are declared in a .cpp file and not in a header.
QTEST_MAIN(TstActionsCV)
#include "tst_actionscv.moc"
