// The campaign window driven on a seeded base of each engine: an e-mailing started from a
// selection, ticked, saved, run against the private SMTP server with one recipient refused,
// stopped, resumed, started twice and reloaded; candidates mailed while the candidate window
// shows another one; a phoning walk with outcomes and a quick entry, then its deletion.
// With TAMSROW_TEST_SHOTS set, the window saves pictures of itself there.
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "campaigns/arbredestinataires.h"
#include "campaigns/ecranscampagnes.h"
#include "campaigns/formmailing.h"
#include "campaigns/reglescampagne.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "documents/fusion.h"
#include "documents/impression.h"
#include "events/controlejour.h"
#include "mailfolder/lecturemail.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/serveurs.h"
#include "support/textepage.h"
#include "ui/controles.h"
#include "ui/formvide.h"
#include "ui/pageweb.h"

using ReglesCampagne::TexteSigne;

namespace {

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + Support::suffixe());
}

// Runs a nested event loop until occupe() turns false or ms milliseconds have passed. A campaign
// run and the loading of a page both progress through events, so a plain sleep here would block
// what is being waited for.
bool attendre(const std::function<bool()> &occupe, int ms = 20000) {
  // Nothing to wait for, for instance when a start was refused: the loop is not entered at all.
  if (!occupe()) return true;
  QEventLoop boucle;
  QTimer regard, limite;
  QObject::connect(&regard, &QTimer::timeout, &boucle, [&] {
    if (!occupe()) boucle.quit();
  });
  QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
  // The condition is looked at again every 5 ms, because no signal of the awaited object is used.
  regard.start(5);
  limite.setSingleShot(true);
  limite.start(ms);
  boucle.exec();
  // The condition is asked once more instead of noting which timer ended the loop: false means a
  // real timeout, and work that finishes right at the limit still counts as done.
  return !occupe();
}

// The name and the category are inserted last, so they replace the same keys if autres holds them.
qint64 societe(const QString &nom, const QString &categorie, const QVariantMap &autres = {}) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("RaisonSociale"), nom);
  c.insert(QStringLiteral("Categorie"), categorie);
  return Sql::inserer(QStringLiteral("Societes"), c);
}

// All contacts made here are given the function "Directeur", which shows up in the recipient lines
// that the tests compare. The address or number that makes a contact reachable comes through
// autres.
qint64 contact(qint64 soc, const QString &prenom, const QString &nom, const QVariantMap &autres) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("NumSoc"), soc);
  c.insert(QStringLiteral("Prenom"), prenom);
  c.insert(QStringLiteral("Nom"), nom);
  c.insert(QStringLiteral("Fonction"), QStringLiteral("Directeur"));
  return Sql::inserer(QStringLiteral("Contacts"), c);
}

// Stores a template. The type decides which campaign offers it: "0" for e-mails, "3" for phoning,
// "1" and "2" for letters. A failed QVERIFY in a helper marks the test as failed but leaves only
// the helper, so the calling test goes on.
void modele(const QString &nom, const QString &type, const QString &sujet, const QString &contenu) {
  QVERIFY(Sql::inserer(QStringLiteral("Modeles"),
                       {{QStringLiteral("NomModele"), nom},
                        {QStringLiteral("TypeModele"), type},
                        {QStringLiteral("Sujet"), sujet},
                        {QStringLiteral("Contenu"), contenu},
                        {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}}) > 0);
}

// Points the program at the private SMTP server, without SSL or authentication. It has to be
// called after ouvrir(), which opens a new base and sets the default parameters.
void reglerSmtp(const Support::ServeurSmtp &s) {
  Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  Parametres::FixerValeur(QStringLiteral("SMTP"), s.hote());
  Parametres::FixerValeur(QStringLiteral("PorSMTP"), QString::number(s.port()));
  Parametres::FixerValeur(QStringLiteral("UseSSL"), QStringLiteral("0"));
  Parametres::FixerValeur(QStringLiteral("CDOAuth"), QStringLiteral("0"));
  Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul@agence.fr"));
}

// Clicks the check box of a node of the recipient tree, as the user does.
void cocher(FormMailing *f, int noeud) {
  QTreeView *v = f->liste;
  const QModelIndex i = f->arbre()->indexNoeud(noeud);
  QVERIFY(i.isValid());
  // Scrolled into view first: visualRect() gives no usable place for a row that lies outside the
  // visible part.
  v->scrollTo(i);
  QStyleOptionViewItem opt;
  opt.initFrom(v);
  opt.rect = v->visualRect(i);
  // Without this feature set, the style reserves no room for a check box and the rectangle asked
  // for next would not be where the box is drawn.
  opt.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect r = v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, v);
  const bool avant = f->arbre()->noeud(noeud).coche;
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
  // Checks that the click really changed the node, so that a missed box fails here and not later
  // as a wrong count.
  QVERIFY2(f->arbre()->noeud(noeud).coche != avant, "la case du noeud n'a pas changé");
}

// Aims at the centre of the caption zone that the button itself reports, which need not be the
// centre of the widget.
void cliquerZel(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

// Picks the template with a real mouse click instead of setting the current item, so the window
// reacts as it does for the user: it fills the subject and the text and shows the page.
void choisirModele(FormMailing *f, const QString &nom) {
  const QList<QListWidgetItem *> l = f->Modele->findItems(nom, Qt::MatchExactly);
  QVERIFY(!l.isEmpty());
  QTest::mouseClick(f->Modele->viewport(), Qt::LeftButton, {},
                    f->Modele->visualItemRect(l.first()).center());
  QCOMPARE(f->Modele->currentItem(), l.first());
}

// Clicks a stored campaign in the list. The iterator visits the day items and their children
// alike; a campaign is recognised by its key, "n" followed by the signed text of its number.
void cliquerCampagne(FormMailing *f, qint64 num) {
  QTreeWidgetItemIterator it(f->TreeView1);
  while (*it) {
    if ((*it)->data(0, Qt::UserRole).toString() == QStringLiteral("n") + TexteSigne(num)) {
      f->TreeView1->scrollToItem(*it);
      QTest::mouseClick(f->TreeView1->viewport(), Qt::LeftButton, {},
                        f->TreeView1->visualItemRect(*it).center());
      return;
    }
    ++it;
  }
  // Reached when no item has the key. It fails the test, although the calling test goes on after
  // this return.
  QFAIL("campagne absente de la liste");
}

// Reads the journal text from the base at each call, so the checks see what was stored and not
// what the window shows.
QString detail(qint64 numEvt) {
  return Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {numEvt})
      .toString();
}

// Returns the lowest numbered event whose text contains motif, or 0 when there is none. Motifs
// must therefore single out one recipient in the test's data, as "Anne Roy" does.
qint64 evenementDe(const QString &motif) {
  return Sql::valeur(QStringLiteral("SELECT Num FROM Evenements WHERE Detail LIKE ? ORDER BY Num"),
                     {QLatin1Char('%') + motif + QLatin1Char('%')})
      .toLongLong();
}

// The messages the server received, read back.
QList<Outlook::MailLu> recus(const Support::ServeurSmtp &s, const QString &dossier) {
  // Each message goes through a file because LireMail takes a path; the counter keeps the names
  // apart.
  QList<Outlook::MailLu> l;
  int i = 0;
  for (const Support::MessageRecu &m : s.messagesRecus()) {
    const QString chemin = dossier + QStringLiteral("/recu%1.eml").arg(i++);
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly)) f.write(m.donnees);
    // Closed before it is read back, otherwise the end of the message could still be in the
    // buffer.
    f.close();
    Outlook::MailLu lu = Outlook::LireMail(chemin);
    // The path is replaced by the SMTP recipients joined with commas, so the tests can use chemin
    // to tell whom a mail was sent to.
    lu.chemin = m.destinataires.join(QLatin1Char(','));
    l << lu;
  }
  return l;
}

}  // namespace

// The candidate window as the merge would read it: it shows a third candidate.
class FauxFormCV : public QWidget {
  Q_OBJECT
 public:
  // Set by the test after construction, once the candidate to show exists in the base.
  qint64 num = 0, numSoc = 0, numContact = 0;
  FauxFormCV() {
    auto *l = new QLabel(QStringLiteral("2 occurences"), this);
    l->setObjectName(QStringLiteral("NbContacts"));
  }
  // Q_INVOKABLE lets this be called by name through the meta-object, without knowing the class. It
  // answers with Marc Petit, "Chauffeur", so either word in a mail to somebody else betrays that
  // the merge read the window instead of the recipient.
  Q_INVOKABLE QVariantMap PartieFusion() const {
    return {{QStringLiteral("Num"), QString::number(num)},
            {QStringLiteral("NumSoc"), QString::number(numSoc)},
            {QStringLiteral("NumContact"), QString::number(numContact)},
            {QStringLiteral("ContenuCV"), QString()},
            {QStringLiteral("Controles"),
             QVariantList{QVariantList{QStringLiteral("Fonction"), QStringLiteral("Chauffeur")},
                          QVariantList{QStringLiteral("Nom"), QStringLiteral("Petit")},
                          QVariantList{QStringLiteral("Prenom"), QStringLiteral("Marc")}}}};
  }
};

// Drives the real window by clicks and key strokes. Each test begins with ouvrir(), which replaces
// the base and the environment and puts back the global state the tests change: the user, the
// rights, the process hook and the send function. Messages are caught by a recorder local to the
// test.
class TstFormMailing : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Declared after m_env, so it is destroyed before it; ouvrir() and cleanupTestCase() reset the
  // two in that same order.
  std::unique_ptr<Support::BaseDeTest> m_base;
  // What the process hook was given, one entry per call: trigger, company number, contact number
  // and text.
  QList<QVariantList> m_processus;

  bool ouvrir() {
    // The windows go first, since they work on the base; then the base, then the environment it
    // was opened in.
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    qputenv("TAMSROW_SHARE", (Support::dossierSources() + QStringLiteral("/share")).toUtf8());
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("Paul");
    // Empty rights refuse none of what the tests do. Those that need a refusal set a list and
    // clear it afterwards.
    principale().Droits.clear();
    m_processus.clear();
    // Records the call instead of starting a process, so a test can check that an entry triggers
    // it once, and that a refused one does not.
    ModProcessus::LancerProcessus.Lier(
        [this](int declencheur, qint64 numSoc, qint64 numContact, const QString &valeur) {
          m_processus << QVariantList{declencheur, numSoc, numContact, valeur};
        });
    // Puts back the program's own send function, which emailing() replaces by one of its own.
    FormMailing::envoi() = ExecutionCampagne::EnvoiProgramme();
    // Needed before ecran(), which asks for the window by its registered name.
    Campagnes::EnregistrerEcrans();
    return m_base->ouverte();
  }

  // Returns the window at a fixed size, so that the positions clicked do not depend on the
  // desktop. The result is null if the screen could not be made or is of another class.
  FormMailing *ecran() {
    auto *f = qobject_cast<FormMailing *>(Ecrans::Devant(QStringLiteral("FormMailing")));
    if (f) {
      f->resize(1340, 650);
      f->show();
    }
    return f;
  }

 private slots:
  // The preview and send functions installed by the tests capture local variables by reference.
  // They have to be removed here, after the windows are unloaded, because those variables are gone
  // once the test has returned, even when it failed.
  void cleanup() {
    Ecrans::DechargerTout();
    ModImpression::DefinirApercu({});
    FormMailing::envoi() = ExecutionCampagne::EnvoiProgramme();
  }
  // cleanup() leaves the base and the environment of the last run open; they are released here,
  // the base first.
  void cleanupTestCase() {
    m_base.reset();
    m_env.reset();
  }

  void emailing_data() { Support::moteurs_data(); }
  void emailing() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur);
    // Alpha has Anne and the refused address of Bob, Beta has Cyd and Dan. Gamma lies outside the
    // selection and must not be reached. Delta, with nothing but a refused address, is kept for
    // the last campaign.
    const qint64 a = societe(QStringLiteral("Alpha"), QStringLiteral("CLIENT"));
    const qint64 b = societe(QStringLiteral("Beta"), QStringLiteral("Partenaire"));
    const qint64 g = societe(QStringLiteral("Gamma"), QStringLiteral("Partenaire"));
    const qint64 d = societe(QStringLiteral("Delta"), QStringLiteral("Partenaire"));
    contact(a, QStringLiteral("Anne"), QStringLiteral("Roy"),
            {{QStringLiteral("Email"), serveur.adresse(QStringLiteral("anne"))}});
    contact(a, QStringLiteral("Bob"), QStringLiteral("Lin"),
            {{QStringLiteral("Email"), serveur.adresseRefusee()}});
    contact(b, QStringLiteral("Cyd"), QStringLiteral("Mar"),
            {{QStringLiteral("Email"), serveur.adresse(QStringLiteral("cyd"))}});
    const qint64 dan = contact(b, QStringLiteral("Dan"), QStringLiteral("Nys"),
                               {{QStringLiteral("Email"), serveur.adresse(QStringLiteral("dan"))}});
    contact(g, QStringLiteral("Eve"), QStringLiteral("Oz"),
            {{QStringLiteral("Email"), serveur.adresse(QStringLiteral("eve"))}});
    contact(d, QStringLiteral("Gil"), QStringLiteral("Pan"),
            {{QStringLiteral("Email"), serveur.adresseRefusee()}});
    modele(QStringLiteral("Offre"), QStringLiteral("0"), QStringLiteral("Offre pour #prenom#"),
           QStringLiteral(
               "<html><body><p>Bonjour #prenom# #nom# (#raisonsociale#)</p></body></html>"));
    // A phoning template, present to check that an e-mailing does not offer it: the list must hold
    // one template.
    modele(QStringLiteral("Script"), QStringLiteral("3"), QStringLiteral("Appel"),
           QStringLiteral("<p>Bonjour</p>"));
    // Takes the place of the message boxes: it records their texts and gives the answers queued by
    // repondre(). It has to exist before the first action that can show one.
    Systeme::RepondeurEnregistreur messages;

    // The company list's selection starts an e-mailing.
    principale().FiltreCourant = Filtre(QStringLiteral("Societes.Num IN (?, ?)"), {a, b});
    FormMailing *f = ecran();
    QVERIFY(f);
    QVERIFY(Ecrans::Appeler(f, "TypeMail"));
    QCOMPARE(f->TypeCampagne->text(), QStringLiteral("Mailing"));
    QCOMPARE(f->EtatCampagne->text(), QStringLiteral("En création"));
    QCOMPARE(f->NbRealise->text(), QStringLiteral("0"));
    QCOMPARE(f->Utilisateur->text(), QStringLiteral("Paul"));
    // The date is the reference instant of the test clock, so it can be compared to the second.
    QCOMPARE(f->DateCampagne->text(), QStringLiteral("16/03/2026 10:00:00"));
    QCOMPARE(f->Modele->count(), 1);
    QVERIFY(f->Expediteur->isVisible());
    QVERIFY(!f->CadrePhoning->isVisible());
    ArbreDestinataires *arbre = f->arbre();
    // Anne, Bob, Cyd and Dan. The roots are the two categories, not the companies.
    QCOMPARE(arbre->NbNoeudsDestinataires(), 4);
    QCOMPARE(arbre->racines().size(), size_t(2));

    // No recipient, then no template: each refused with its message; nothing written.
    f->ImageSave_Click();
    QCOMPARE(messages.dernier(), QStringLiteral("Vous n'avez pas sélectionné de destinataires"));
    // Ticking a category ticks the contacts of its companies: 2 for Alpha. The company Beta then
    // adds 2, which makes 4, and the click on Dan takes one off again, which leaves 3.
    cocher(f, arbre->indexDe(QStringLiteral("CLIENT")));
    QCOMPARE(f->NbDestinataires->text(), QStringLiteral("2"));
    // A company's key is its category in capitals followed by its name, although the category was
    // stored as "Partenaire".
    cocher(f, arbre->indexDe(QStringLiteral("PARTENAIREBeta")));
    QCOMPARE(f->NbDestinataires->text(), QStringLiteral("4"));
    cocher(f, arbre->indexDe(ReglesCampagne::CleContact(b, dan)));
    QCOMPARE(f->NbDestinataires->text(), QStringLiteral("3"));
    QTest::mouseClick(f->ImageSave, Qt::LeftButton);
    QCOMPARE(messages.dernier(), QStringLiteral("Vous n'avez pas sélectionné de modèle, veuillez "
                                                "en sélectionner un parmi ceux disponibles."));
    // Both refusals, without a recipient and without a template, must come before anything is
    // inserted.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Campagnes")).toInt(), 0);
    // No template previewed yet: the page's place is kept and painted white, no page is made.
    QVERIFY(!f->WebBrowser1->isVisible());
    // Kept to check further down that the page appears exactly where the white place was, so the
    // layout does not move when a template is chosen.
    const QRect place = f->WebBrowser1->geometry();
    QVERIFY(!place.isEmpty());
    {
      const QImage image = f->CadreEmail->grab().toImage();
      // The grabbed image is in device pixels while the geometry is in logical ones, hence the
      // factor on a high-density screen.
      const qreal r = image.devicePixelRatio();
      for (const QPoint &p : {place.topLeft(), place.center(), place.bottomRight()})
        QCOMPARE(image.pixelColor((QPointF(p) * r).toPoint()), QColor(Qt::white));
    }
    // The class is tested by name, which needs no web engine header here. Creating that view early
    // would cost time for a page nobody has asked for.
    for (const QWidget *w : f->WebBrowser1->findChildren<QWidget *>())
      QVERIFY2(!w->inherits("QWebEngineView"), w->metaObject()->className());
    choisirModele(f, QStringLiteral("Offre"));
    QCOMPARE(f->Sujet->text(), QStringLiteral("Offre pour #prenom#"));
    QVERIFY(f->ContenuModele.contains(QStringLiteral("#prenom#")));
    // The template chosen: the page in that place shows it.
    QVERIFY(f->WebBrowser1->isVisible());
    QCOMPARE(f->WebBrowser1->geometry(), place);
    {
      // The page loads on its own time, so its text is waited for instead of being read at once.
      const QString montre =
          Support::attendreTextePage(f->WebBrowser1, QStringLiteral("Bonjour #prenom# #nom#"));
      QVERIFY2(montre.contains(QStringLiteral("Bonjour #prenom# #nom#")), qPrintable(montre));
    }
    // A new campaign is not started.
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    QCOMPARE(messages.dernier(), QStringLiteral("Vous devez d'abord enregistrer la campagne"));
    // Holds the window to what fits on a 1366-pixel-wide screen; a control that widens it beyond
    // that fails here.
    QVERIFY(f->minimumSizeHint().width() <= 1366);
    QVERIFY(f->minimumSizeHint().height() <= 700);
    photo(f, QStringLiteral("formmailing-nouvelle"));

    // The save: one row, one journal event per ticked recipient; the window shows it stored.
    QTest::mouseClick(f->ImageSave, Qt::LeftButton);
    // The number appears once the row is stored; an empty field would read as 0.
    const qint64 num = f->Num->text().toLongLong();
    QVERIFY(num > 0);
    QCOMPARE(f->NumCampagne->text(), QString::number(num));
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT NbDestinataires FROM Campagnes WHERE Num = ?"), {num})
            .toInt(),
        3);
    // Three events: Dan was unticked, so no line is written for him.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 3);
    // Once stored, the tree holds the three recipients alone, without the category and company
    // nodes it had while the campaign was being prepared.
    QCOMPARE(arbre->taille(), 3);
    QCOMPARE(arbre->NbCoches(), 3);
    // The list groups the campaigns by day: the top item is the date and the campaign is its
    // child.
    QCOMPARE(f->TreeView1->topLevelItemCount(), 1);
    QCOMPARE(f->TreeView1->topLevelItem(0)->text(0), QStringLiteral("16/03/2026"));
    QCOMPARE(f->TreeView1->topLevelItem(0)->child(0)->text(0),
             QStringLiteral("10:00 Offre (E-mails, PA, 3 dest.)"));
    QCOMPARE(f->Modele->currentItem()->text(), QStringLiteral("Offre"));
    f->ImageSave_Click();
    QCOMPARE(messages.dernier(), QStringLiteral("Cette campagne est déjà enregistrée"));

    // The local mail folder only files the mails: a mass e-mailing asks for another mode first.
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("0"));
    // The answer is queued before the click, because the question is asked and answered during it.
    // With answer 2 the run does not start.
    messages.repondre({2});
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    QVERIFY(messages.dernier().startsWith(
        QStringLiteral("Pour l'envoi en masse d'emails, vous devez modifier le mode d'envoi.")));
    QVERIFY(!f->enExecution());
    // The refusal has to come before the first mail, so the server must have received nothing.
    QCOMPARE(serveur.messagesRecus().size(), 0);
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));

    // The run, stopped by the user during the first send; a second start meanwhile is refused.
    int envois = 0;
    bool relanceRefusee = false;
    // Sends through the real function, and uses the first mail as the one moment when the test can
    // act in the middle of a run. The captured variables are local, so cleanup() puts the
    // program's function back.
    FormMailing::envoi() = [&](const ModEmails::Mail &m) {
      const Systeme::Avis ok = ModEmails::EnvoyerMail(m);
      if (++envois == 1) {
        // The greyed buttons are recorded here and checked after the run, since a failed QVERIFY
        // would return from this function instead of the test.
        relanceRefusee = !f->ImageStart->isEnabled() && !f->ImageSave->isEnabled() &&
                         !f->TreeView1->isEnabled() && f->ImageStop->isEnabled() &&
                         f->enExecution();
        // The handler is called directly because a disabled button ignores clicks: it has to
        // refuse a second start by itself. The one send counted after the run shows that it did.
        f->ImageStart_Click();
        QTest::mouseClick(f->ImageStop, Qt::LeftButton);
      }
      // The real result is handed back, so the run records what the server answered.
      return ok;
    };
    // Emptied so that the last message is the one shown by this start.
    messages.vider();
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    QVERIFY(messages.dernier().startsWith(QStringLiteral(
        "Confirmez vous l'exécution ou la réexécution de cette campagne Mailing, aux 3 "
        "destinataires ?")));
    // The click returns while the run is still going on, which is why attendre() follows.
    QVERIFY(f->enExecution());
    QVERIFY(attendre([f] { return f->enExecution(); }));
    QVERIFY(relanceRefusee);
    // The stop takes effect after the mail being sent: that one goes out and is counted, the next
    // one is not begun.
    QCOMPARE(envois, 1);
    QCOMPARE(serveur.messagesRecus().size(), 1);
    QCOMPARE(f->NbRealise->text(), QStringLiteral("1"));
    QCOMPARE(f->EtatCampagne->text(), QStringLiteral("En cours"));
    // The stopped run has counted on the screen but has not written the count; the stored value
    // becomes 2 after the resumed run, below.
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT NbRealise FROM Campagnes WHERE Num = ?"), {num}).toInt(),
        0);
    // Looked up by name, then used again after the resumed run to check that Anne's line did not
    // get a second result.
    const qint64 evAnne = evenementDe(QStringLiteral("Anne Roy"));
    QVERIFY(detail(evAnne).endsWith(QStringLiteral("10:00:00 : Envoi réussi")));
    // The campaign's mail is the user's who ran it, not the program's.
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT Utilisateur FROM Evenements WHERE Num = ?"), {evAnne})
            .toString(),
        QStringLiteral("Paul"));

    // Resumed: the two left; the refused one is recorded as a failure and not counted.
    messages.vider();
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    QVERIFY(attendre([f] { return f->enExecution(); }));
    // The counter goes on from the stopped run: 1 + 2 = 3 attempts, of which Bob's failed, hence 2
    // done out of 3 and a campaign still "En cours".
    QCOMPARE(envois, 3);
    QCOMPARE(messages.dernier(), QStringLiteral("Envoi terminé"));
    QCOMPARE(f->NbRealise->text(), QStringLiteral("2"));
    QCOMPARE(f->EtatCampagne->text(), QStringLiteral("En cours"));
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT NbRealise FROM Campagnes WHERE Num = ?"), {num}).toInt(),
        2);
    // Its journal line says why, in the server's refusal of that address.
    const QString echecBob = detail(evenementDe(QStringLiteral("Bob Lin")));
    QVERIFY2(echecBob.contains(QStringLiteral(" : Echec d envoi : Le serveur SMTP a refusé le "
                                              "destinataire ") +
                               serveur.adresseRefusee() +
                               QStringLiteral(" : boîte aux lettres inconnue (")),
             qPrintable(echecBob));
    QVERIFY(
        detail(evenementDe(QStringLiteral("Cyd Mar"))).endsWith(QStringLiteral(" : Envoi réussi")));
    // One single "Envoi" in Anne's text: the resumed run passed her over instead of sending or
    // recording again.
    QCOMPARE(detail(evAnne).count(QStringLiteral("Envoi")), 1);
    // Started again: nobody is ticked any more, nobody gets a second mail.
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    // Returns at once when no run was started, so the same wait serves whether or not the start
    // had work to do.
    QVERIFY(attendre([f] { return f->enExecution(); }));
    QCOMPARE(envois, 3);
    const QList<Outlook::MailLu> mails =
        recus(serveur, m_env->nouveauDossier(QStringLiteral("recus")));
    // Three attempts but two messages received, since the refused recipient leaves none on the
    // server.
    QCOMPARE(mails.size(), 2);
    QCOMPARE(mails.at(0).chemin, serveur.adresse(QStringLiteral("anne")));
    // The fields are merged in the subject as well as in the body, with the values of that
    // recipient.
    QCOMPARE(mails.at(0).sujet, QStringLiteral("Offre pour Anne"));
    QVERIFY2(mails.at(0).corps.contains(QStringLiteral("Bonjour Anne Roy (Alpha)")),
             qPrintable(mails.at(0).corps));
    QCOMPARE(mails.at(1).chemin, serveur.adresse(QStringLiteral("cyd")));
    QVERIFY2(mails.at(1).corps.contains(QStringLiteral("Bonjour Cyd Mar (Beta)")),
             qPrintable(mails.at(1).corps));
    photo(f, QStringLiteral("formmailing-envoyee"));

    // Reloaded from the list: sent ones grey and done, the failed one black and ticked.
    f->TypePhone();
    // Changing the kind has emptied the window, so what is checked after the click comes from the
    // base and not from the previous display.
    QCOMPARE(f->Num->text(), QString());
    cliquerCampagne(f, num);
    QCOMPARE(f->Num->text(), QString::number(num));
    QCOMPARE(f->TypeCampagne->text(), QStringLiteral("Mailing"));
    QCOMPARE(f->NbDestinataires->text(), QStringLiteral("3"));
    QCOMPARE(f->NbRealise->text(), QStringLiteral("2"));
    QCOMPARE(f->EtatCampagne->text(), QStringLiteral("En cours"));
    QCOMPARE(arbre->taille(), 3);
    // Bob was no longer ticked after the run, but the reload ticks him again: the tick is worked
    // out from the stored result, so that a failed send can be tried once more.
    QCOMPARE(arbre->NbCoches(), 1);
    // A stored recipient is keyed by its event number and its company number, joined by "n", and
    // no longer by the contact key used while preparing.
    const int noeudBob = arbre->indexDe(TexteSigne(evenementDe(QStringLiteral("Bob Lin"))) +
                                        QLatin1Char('n') + TexteSigne(a));
    QVERIFY(noeudBob >= 0);
    // Colour 0 is black, the colour of a recipient still to be reached.
    QCOMPARE(arbre->noeud(noeudBob).couleur, 0);
    QVERIFY(arbre->noeud(noeudBob).coche);

    // A campaign whose every send failed is not done.
    principale().FiltreCourant = Filtre(QStringLiteral("Societes.Num = ?"), {d});
    f->TypeMail();
    // Delta is the whole selection, so the first root covers its one contact.
    cocher(f, arbre->racines().front());
    choisirModele(f, QStringLiteral("Offre"));
    QTest::mouseClick(f->ImageSave, Qt::LeftButton);
    const qint64 num2 = f->Num->text().toLongLong();
    QVERIFY(num2 > num);
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    QVERIFY(attendre([f] { return f->enExecution(); }));
    // One more attempt was made, on the refused address. With nothing achieved, the state stays
    // "En création" and the stored count 0.
    QCOMPARE(envois, 4);
    QCOMPARE(f->EtatCampagne->text(), QStringLiteral("En création"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT NbRealise FROM Campagnes WHERE Num = ?"), {num2})
                 .toInt(),
             0);
  }

  // Candidates mailed while the candidate window shows another one: each gets its own data.
  // A campaign opened without a selection reaches the companies as the company list shows
  // them: no candidates' private records; a company's nameless contact (as the maintenance
  // made them) only when it has no named one. A stored campaign's lines show no internal
  // number, and the next new campaign starts without the template last chosen.
  void destinatairesCommerciaux_data() { Support::moteurs_data(); }
  void destinatairesCommerciaux() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 alpha = societe(QStringLiteral("Alpha"), QStringLiteral("CLIENT"));
    const qint64 beta = societe(QStringLiteral("Beta"), QStringLiteral("Prospect"));
    // Inserted directly because contact() writes a first name and a last name, and this contact
    // must have neither.
    const qint64 anonymeAlpha =
        Sql::inserer(QStringLiteral("Contacts"),
                     {{QStringLiteral("NumSoc"), alpha},
                      {QStringLiteral("Fonction"), QStringLiteral("Contact principal")},
                      {QStringLiteral("Email"), QStringLiteral("accueil@alpha.fr")}});
    const qint64 anne = contact(alpha, QStringLiteral("Anne"), QStringLiteral("Roy"),
                                {{QStringLiteral("Email"), QStringLiteral("anne@alpha.fr")}});
    const qint64 anonymeBeta =
        Sql::inserer(QStringLiteral("Contacts"),
                     {{QStringLiteral("NumSoc"), beta},
                      {QStringLiteral("Fonction"), QStringLiteral("Contact principal")},
                      {QStringLiteral("Email"), QStringLiteral("info@beta.fr")}});
    const qint64 cv = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Martin")},
                                                {QStringLiteral("Prenom"), QStringLiteral("Luc")}});
    // The candidate is given an address so that the lack of one cannot be what keeps him out of
    // the tree. The comparison with 1 makes sure that exactly his row was changed.
    QCOMPARE(Sql::modifier(
                 QStringLiteral("Contacts"),
                 {{QStringLiteral("Email"), QStringLiteral("luc@martin.fr")}},
                 Filtre(QStringLiteral("Num = (SELECT NumContact FROM CV WHERE Num = ?)"), {cv})),
             1);
    modele(QStringLiteral("Offre"), QStringLiteral("0"), QStringLiteral("Offre pour #prenom#"),
           QStringLiteral("<p>Bonjour #prenom#</p>"));
    Systeme::RepondeurEnregistreur messages;

    // An empty filter stands for a window opened without a selection.
    principale().FiltreCourant = Filtre();
    FormMailing *f = ecran();
    QVERIFY(Ecrans::Appeler(f, "TypeMail"));
    ArbreDestinataires *arbre = f->arbre();
    // Anne for Alpha and the nameless contact for Beta. Alpha's nameless one is left out because
    // Anne exists, and the candidate because his record is private.
    QCOMPARE(arbre->NbNoeudsDestinataires(), 2);
    QVERIFY(arbre->indexDe(ReglesCampagne::CleContact(alpha, anne)) >= 0);
    QVERIFY(arbre->indexDe(ReglesCampagne::CleContact(alpha, anonymeAlpha)) < 0);
    QVERIFY(arbre->indexDe(ReglesCampagne::CleContact(beta, anonymeBeta)) >= 0);
    QStringList racines;
    for (int r : arbre->racines()) racines << arbre->noeud(r).texte;
    // The categories are shown in capitals, and no root appears for the candidate's company.
    QCOMPARE(racines, QStringList({QStringLiteral("CLIENT"), QStringLiteral("PROSPECT")}));
    photo(f, QStringLiteral("formmailing-destinataires"));

    // Stored, the recipients read as lines without their contact numbers.
    cocher(f, arbre->racines().front());
    choisirModele(f, QStringLiteral("Offre"));
    QCOMPARE(f->Sujet->text(), QStringLiteral("Offre pour #prenom#"));
    QTest::mouseClick(f->ImageSave, Qt::LeftButton);
    const qint64 num = f->Num->text().toLongLong();
    QVERIFY(num > 0);
    // The stored text does hold the contact number, in square brackets. The display checked below
    // removes it, so the number must be looked for in the base and not on the screen.
    QVERIFY(detail(evenementDe(QStringLiteral("anne@alpha.fr")))
                .contains(QStringLiteral("[%1]").arg(anne)));
    cliquerCampagne(f, num);
    QCOMPARE(arbre->NbNoeudsDestinataires(), 1);
    const QString affiche =
        arbre->data(arbre->indexNoeud(arbre->racines().front()), Qt::DisplayRole).toString();
    QCOMPARE(affiche, QStringLiteral("Anne Roy, Directeur (anne@alpha.fr)"));

    // A new campaign of the same kind: no template, subject or text of the last one.
    QVERIFY(Ecrans::Appeler(f, "TypeMail"));
    QCOMPARE(f->Sujet->text(), QString());
    QVERIFY(f->ContenuModele.isEmpty());
    // The list may still have a current item, but it must not be shown as selected.
    QVERIFY(!f->Modele->currentItem() || !f->Modele->currentItem()->isSelected());
  }

  void candidats_data() { Support::moteurs_data(); }
  void candidats() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    reglerSmtp(serveur);
    const qint64 luc =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Martin")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Luc")},
                                  {QStringLiteral("Fonction"), QStringLiteral("Comptable")}});
    const qint64 lea =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Durand")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Léa")},
                                  {QStringLiteral("Fonction"), QStringLiteral("Juriste")}});
    const qint64 marc =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Petit")},
                                  {QStringLiteral("Prenom"), QStringLiteral("Marc")},
                                  {QStringLiteral("Fonction"), QStringLiteral("Chauffeur")}});
    // The candidates are made without an address; it is set on the contact that the CV row points
    // to, and the local part tells the mails apart later.
    for (const auto &[cv, nom] :
         {std::pair{luc, "luc"}, std::pair{lea, "lea"}, std::pair{marc, "marc"}}) {
      const qint64 c =
          Sql::valeur(QStringLiteral("SELECT NumContact FROM CV WHERE Num = ?"), {cv}).toLongLong();
      QCOMPARE(Sql::modifier(QStringLiteral("Contacts"),
                             {{QStringLiteral("Email"), serveur.adresse(QLatin1String(nom))}},
                             Filtre(QStringLiteral("Num = ?"), {c})),
               1);
    }
    modele(QStringLiteral("Candidature"), QStringLiteral("0"), QStringLiteral("Bonjour #prenom#"),
           QStringLiteral("<p>#prenom# #nom# : #FonctionCV#</p>"));
    auto *cvEcran = new FauxFormCV;
    // The window shows Marc, who is not among the recipients: this is what could leak into the
    // mails.
    cvEcran->num = marc;
    cvEcran->numSoc =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {marc}).toLongLong();
    cvEcran->numContact =
        Sql::valeur(QStringLiteral("SELECT NumContact FROM CV WHERE Num = ?"), {marc}).toLongLong();
    Ecrans::Enregistrer(QStringLiteral("FormCV"), [cvEcran] { return cvEcran; });
    Ecrans::Devant(QStringLiteral("FormCV"))->show();
    // The candidate window's own merge would give Marc's data.
    QVERIFY(TraitementChaines::RemplacerTout(QStringLiteral("#FonctionCV#"),
                                             Fusion::ContexteEcrans(0, 0, 0, {}, {}))
                .contains(QStringLiteral("Chauffeur")));
    Systeme::RepondeurEnregistreur messages;

    // The selection is made through the company numbers of the two CV rows, and Marc's is left
    // out.
    principale().FiltreCourant =
        Filtre(QStringLiteral("NumSoc IN (SELECT NumSoc FROM CV WHERE Num IN (?, ?))"), {luc, lea});
    FormMailing *f = ecran();
    QVERIFY(Ecrans::Appeler(f, "TypeMailCV"));
    QCOMPARE(f->arbre()->NbNoeudsDestinataires(), 2);
    cocher(f, f->arbre()->racines().front());
    choisirModele(f, QStringLiteral("Candidature"));
    QTest::mouseClick(f->ImageSave, Qt::LeftButton);
    QVERIFY(!f->Num->text().isEmpty());
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    QVERIFY(attendre([f] { return f->enExecution(); }));
    const QList<Outlook::MailLu> mails =
        recus(serveur, m_env->nouveauDossier(QStringLiteral("recus")));
    QCOMPARE(mails.size(), 2);
    // The mails are recognised by their address and not by their order, which this test does not
    // fix. One that is not Luc's has to be Léa's.
    for (const Outlook::MailLu &m : mails) {
      QVERIFY2(!m.corps.contains(QStringLiteral("Chauffeur")) &&
                   !m.corps.contains(QStringLiteral("Marc")),
               qPrintable(m.corps));
      if (m.chemin == serveur.adresse(QStringLiteral("luc"))) {
        QVERIFY2(m.corps.contains(QStringLiteral("Luc Martin : Comptable")), qPrintable(m.corps));
        QCOMPARE(m.sujet, QStringLiteral("Bonjour Luc"));
      } else {
        QCOMPARE(m.chemin, serveur.adresse(QStringLiteral("lea")));
        QVERIFY2(m.corps.contains(QStringLiteral("Léa Durand : Juriste")), qPrintable(m.corps));
      }
    }
  }

  // A phoning campaign walked recipient by recipient, with outcomes and a quick entry.
  void phoning_data() { Support::moteurs_data(); }
  void phoning() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 a = societe(QStringLiteral("Alpha"), QStringLiteral("CLIENT"),
                             {{QStringLiteral("Adresse1"), QStringLiteral("1 rue Neuve")},
                              {QStringLiteral("CP"), QStringLiteral("75001")},
                              {QStringLiteral("Ville"), QStringLiteral("Paris")}});
    const qint64 b = societe(QStringLiteral("Beta"), QStringLiteral("Partenaire"));
    contact(a, QStringLiteral("Paul"), QStringLiteral("Roy"),
            {{QStringLiteral("Telephone"), QStringLiteral("01 02 03 04 05")}});
    contact(a, QStringLiteral("Marie"), QStringLiteral("Lin"),
            {{QStringLiteral("Telephone"), QStringLiteral("01 02 03 04 06")}});
    // Cyd has a mobile and no telephone, and must still be counted among the three recipients to
    // call.
    contact(b, QStringLiteral("Cyd"), QStringLiteral("Mar"),
            {{QStringLiteral("Mobile"), QStringLiteral("06 01 02 03 04")}});
    modele(QStringLiteral("Script"), QStringLiteral("3"), QStringLiteral("Appel"),
           QStringLiteral("<p>Bonjour #titrelong# #nom#, ici #raisonsociale#</p>"));
    Systeme::RepondeurEnregistreur messages;
    principale().FiltreCourant = Filtre();

    FormMailing *f = ecran();
    QVERIFY(Ecrans::Appeler(f, "TypePhone"));
    QVERIFY(f->CadrePhoning->isVisible());
    QVERIFY(!f->Expediteur->isVisible());
    QCOMPARE(f->arbre()->NbNoeudsDestinataires(), 3);
    // The two roots cover Alpha's two contacts and Beta's one, so 3 are ticked.
    for (int r : f->arbre()->racines()) cocher(f, r);
    QCOMPARE(f->NbDestinataires->text(), QStringLiteral("3"));
    choisirModele(f, QStringLiteral("Script"));
    // A result before any recipient is shown writes nothing.
    cliquerZel(f->BoutonResultat[4]);
    QTest::mouseClick(f->ImageSave, Qt::LeftButton);
    const qint64 num = f->Num->text().toLongLong();
    QVERIFY(num > 0);
    // Sorted by number, which is the order the events were created in; the walk is expected to
    // start with the first of them.
    const QList<QVariantMap> evts =
        Sql::lignes(QStringLiteral("SELECT Num FROM Evenements ORDER BY Num"));
    QCOMPARE(evts.size(), 3);
    for (const QVariantMap &e : evts)
      QVERIFY(detail(e.value(QStringLiteral("Num")).toLongLong())
                  .endsWith(QStringLiteral("Etat : Initialisé")));

    // The run shows the first recipient, its company and its script.
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    const qint64 e1 = evenementDe(QStringLiteral("Paul Roy"));
    QCOMPARE(e1, evts.first().value(QStringLiteral("Num")).toLongLong());
    QCOMPARE(f->NumEvt->text().toLongLong(), e1);
    // The text joins the name, the street, and the postcode with the town, each on its own line.
    QVERIFY2(f->Societe->text().startsWith(QStringLiteral("Alpha\r\n1 rue Neuve\r\n75001 Paris")),
             qPrintable(f->Societe->text()));
    QCOMPARE(f->NumeroAppel, QStringLiteral("01 02 03 04 05"));
    // The script is merged for the recipient shown: "monsieur" for Paul here, "madame" for Marie
    // after the next step.
    QVERIFY2(f->ContenuModele.contains(QStringLiteral("Bonjour monsieur Roy, ici Alpha")),
             qPrintable(f->ContenuModele));
    photo(f, QStringLiteral("formmailing-phoning"));
    // Result 4 changes the state from "Initialisé" to "Appelé" and adds a line with the date, the
    // user and "Intéressé".
    cliquerZel(f->BoutonResultat[4]);
    QVERIFY(detail(e1).contains(
        QStringLiteral("Etat : Appelé\r\n16/03/2026 10:00:00 Paul : Intéressé")));
    // The call is the user's who made it.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Utilisateur FROM Evenements WHERE Num = ?"), {e1})
                 .toString(),
             QStringLiteral("Paul"));

    // Next, a quick entry, an outcome; then back.
    cliquerZel(f->Suivant);
    const qint64 e2 = evenementDe(QStringLiteral("Marie Lin"));
    QCOMPARE(f->NumEvt->text().toLongLong(), e2);
    QVERIFY(f->ContenuModele.contains(QStringLiteral("Bonjour madame Lin")));
    // Two characters are too short for an entry: Return leaves them in the field and records
    // nothing.
    QTest::keyClicks(f->TexteSaisi, QStringLiteral("ab"));
    QTest::keyClick(f->TexteSaisi, Qt::Key_Return);
    QCOMPARE(f->TexteSaisi->text(), QStringLiteral("ab"));
    f->TexteSaisi->clear();
    // The date is read out of the text. With the clock at 16/03/2026 10:00, "demain vers 14h"
    // becomes 17/03/2026 14:00.
    QTest::keyClicks(f->TexteSaisi, QStringLiteral("Rappeler demain vers 14h"));
    QTest::keyClick(f->TexteSaisi, Qt::Key_Return);
    // An emptied field is the sign that the entry was accepted; after a refusal the text stays.
    QVERIFY(f->TexteSaisi->text().isEmpty());
    QVERIFY(f->Detail->toPlainText().endsWith(
        QStringLiteral("17/03/2026 14:00 Rappeler demain vers 14h")));
    // The entry also becomes an event of its own on the company, dated by its text. It is separate
    // from the campaign's journal line, which is why it survives the deletion at the end.
    const QVariantMap saisie = Sql::ligne(
        QStringLiteral(
            "SELECT NumSoc, DateEvenement, Utilisateur FROM Evenements WHERE Detail = ?"),
        {QStringLiteral("Rappeler demain vers 14h")});
    QCOMPARE(saisie.value(QStringLiteral("NumSoc")).toLongLong(), a);
    QCOMPARE(Sql::lireDateHeure(saisie.value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2026, 3, 17), QTime(14, 0)));
    // One entry starts the process once, with trigger 6, the company and contact number 0.
    QCOMPARE(m_processus.size(), 1);
    QCOMPARE(m_processus.first(),
             (QVariantList{6, a, 0, QStringLiteral("Rappeler demain vers 14h")}));
    // A day that does not exist is refused as on the company card, before anything is
    // written; the text stays to be corrected. Without right 2, the one refusal.
    for (const QString &jour :
         {QStringLiteral("Rappeler le 31 novembre"), QStringLiteral("Rappeler le 30/02")}) {
      QTest::keyClicks(f->TexteSaisi, jour);
      QTest::keyClick(f->TexteSaisi, Qt::Key_Return);
      QCOMPARE(f->TexteSaisi->text(), jour);
      // The expected message is computed for the same day as the test clock's, 16/03/2026.
      QCOMPARE(messages.dernier(), ModEvenements::RefusJourInexistant(jour, QDate(2026, 3, 16)));
      QVERIFY(!messages.dernier().isEmpty());
      QCOMPARE(
          Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Detail = ?"), {jour})
              .toInt(),
          0);
      f->TexteSaisi->clear();
    }
    // The rights are a list of flags separated by ";" and counted from 0, so the third value, here
    // 0, is right 2.
    principale().Droits = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;1;1;1;");
    QTest::keyClicks(f->TexteSaisi, QStringLiteral("Rappeler lundi"));
    QTest::keyClick(f->TexteSaisi, Qt::Key_Return);
    QCOMPARE(messages.dernier(), Fonctionnel::TexteSansDroits());
    QCOMPARE(f->TexteSaisi->text(), QStringLiteral("Rappeler lundi"));
    f->TexteSaisi->clear();
    principale().Droits.clear();
    // Still one: none of the refused entries started a process.
    QCOMPARE(m_processus.size(), 1);
    cliquerZel(f->BoutonResultat[2]);
    // The quick entry was added to Marie's line as well, ahead of the outcome given by result 2.
    QVERIFY(detail(e2).contains(
        QStringLiteral("Rappeler demain vers 14h\r\n16/03/2026 10:00:00 Paul : Absent")));
    cliquerZel(f->Precedent);
    QCOMPARE(f->NumEvt->text().toLongLong(), e1);

    // Reloaded: the interested one is done, the absent one to call again.
    cliquerCampagne(f, num);
    // Of the three, Paul is done, Marie was absent and Cyd was not called, so the count is 1.
    QCOMPARE(f->NbRealise->text(), QStringLiteral("1"));
    QCOMPARE(f->EtatCampagne->text(), QStringLiteral("En cours"));
    QCOMPARE(f->arbre()->taille(), 3);

    // Without right 3 the deletion is greyed once the campaign shows, and nothing is asked
    // before the refusal.
    principale().Droits = QStringLiteral("1;1;1;0;1;1;1;1;1;1;1;1;1;1;");
    // Loaded again because the delete button follows the rights at the moment a campaign is shown.
    cliquerCampagne(f, num);
    QVERIFY(!f->Supprimer->isEnabled());
    // Exactly one more message must follow: the refusal, without a question before it. The handler
    // is called directly since the greyed button would ignore a click.
    const qsizetype dits = messages.textes().size();
    f->Supprimer_Click();
    QCOMPARE(messages.textes().size(), dits + 1);
    QCOMPARE(messages.dernier(), Fonctionnel::TexteSansDroits());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Campagnes")).toInt(), 1);
    principale().Droits.clear();
    cliquerCampagne(f, num);
    QVERIFY(f->Supprimer->isEnabled());

    // Deleted: the row and its journal, not the quick entry.
    messages.repondre({1});
    cliquerZel(f->Supprimer);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Campagnes")).toInt(), 0);
    // The event that remains is the quick entry; the campaign's three lines went with it.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 1);
    QCOMPARE(f->TreeView1->topLevelItemCount(), 0);
    QCOMPARE(f->arbre()->taille(), 0);
    cliquerZel(f->Supprimer);
    // The deletion has emptied the window, so a second click finds no campaign to delete.
    QCOMPARE(messages.dernier(), QStringLiteral("Aucune campagne sélectionée"));
    // Without right 8, no template editor.
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;0;1");
    f->GererMessages_Click();
    QCOMPARE(messages.dernier(),
             QStringLiteral(
                 "Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction"));
  }

  // A letter campaign: the templates of both letter types, one merged letter per recipient
  // in one print page.
  // The blank cover lies over the work area while the window builds and is gone once it is
  // shown; the commands are dull until the pointer comes over one, the kind icons light up
  // under the pointer.
  void couvertureEtImages_data() { Support::moteurs_data(); }
  void couvertureEtImages() {
    QVERIFY2(ouvrir(), m_base->erreur());
    qputenv("SSH_CONNECTION", "10.0.0.1 22 10.0.0.2 22");  // no fade: quicker
    bool vu = false, couverte = false, enConstruction = false;
    // Fires as soon as events are processed, which has to happen while the window is being built.
    // If that stopped happening, the timer would run too late and vu would still be false below.
    QTimer::singleShot(0, [&] {
      vu = true;
      couverte = FormVide::Instance() != nullptr && FormVide::Instance()->isVisible();
      // The window not yet counted as loaded shows that the cover was seen during the building and
      // not after it.
      enConstruction = !Ecrans::EstCharge(QStringLiteral("FormMailing"));
    });
    FormMailing *f = ecran();
    // Removed at once, so that later tests do not inherit it.
    qunsetenv("SSH_CONNECTION");
    QVERIFY(f);
    QVERIFY(vu);
    QVERIFY(enConstruction);
    QVERIFY(couverte);
    // The cover must be destroyed and not merely hidden, otherwise it could lie over the work area
    // again.
    QVERIFY(!FormVide::Instance());
    QCOMPARE(f->MenuSurvole, -1);
    // The pointer checks and pictures below need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(f));

    // Opaque picture weight: the dull copy is fainter than the bright one, the disabled fainter
    // still.
    auto poids = [](QToolButton *b, QIcon::Mode mode) {
      // Adds up the opacity of the picture's pixels, which compares the two copies without relying
      // on their colours.
      const QImage img = b->icon().pixmap(b->iconSize(), mode).toImage();
      qint64 total = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) total += qAlpha(img.pixel(x, y));
      return total;
    };
    for (QToolButton *b : {f->ImageSave, f->ImageStart, f->ImageStop}) {
      QVERIFY2(poids(b, QIcon::Normal) < poids(b, QIcon::Active), qPrintable(b->objectName()));
      QVERIFY2(poids(b, QIcon::Disabled) < poids(b, QIcon::Normal), qPrintable(b->objectName()));
    }

    // Under the pointer, a command shows its bright picture, then its dull one again.
    QTest::mouseMove(f->Statistiques);
    // Taken with the pointer parked over another control, so that it is the dull picture.
    const QImage terne = f->ImageStart->grab().toImage();
    QTest::mouseMove(f->ImageStart);
    // The pointer events arrive through the event loop, so these checks are retried until they
    // hold or time out.
    QTRY_VERIFY(f->ImageStart->underMouse());
    QTRY_VERIFY(f->ImageStart->grab().toImage() != terne);
    photo(f, QStringLiteral("formmailing-survol"));
    QTest::mouseMove(f->Statistiques);
    QTRY_VERIFY(!f->ImageStart->underMouse());
    QTRY_COMPARE(f->ImageStart->grab().toImage(), terne);

    // The kind icon under the pointer is remembered and lit.
    const QImage menu = f->ImageMenu[1]->grab().toImage();
    QTest::mouseMove(f->ImageMenu[1]);
    QTRY_COMPARE(f->MenuSurvole, 1);
    QTRY_VERIFY(f->ImageMenu[1]->grab().toImage() != menu);
    QTest::mouseMove(f->ImageMenu[2]);
    // Moving from one icon to the next must light the new one and put the first back as it was.
    QTRY_COMPARE(f->MenuSurvole, 2);
    QTRY_COMPARE(f->ImageMenu[1]->grab().toImage(), menu);
  }

  void courrier_data() { Support::moteurs_data(); }
  void courrier() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 a = societe(QStringLiteral("Alpha"), QStringLiteral("CLIENT"),
                             {{QStringLiteral("Adresse1"), QStringLiteral("1 rue Neuve")},
                              {QStringLiteral("CP"), QStringLiteral("75001")},
                              {QStringLiteral("Ville"), QStringLiteral("Paris")}});
    // These contacts have neither an e-mail address nor a telephone, and are still recipients of a
    // letter.
    contact(a, QStringLiteral("Paul"), QStringLiteral("Roy"), {});
    contact(a, QStringLiteral("Marie"), QStringLiteral("Lin"), {});
    modele(QStringLiteral("Lettre"), QStringLiteral("2"), QStringLiteral("Lettre"),
           QStringLiteral("<p>Cher #prenom# #nom#, #ville#</p>"));
    // Its padded div is what sets off the warning about frames when the template is chosen.
    modele(QStringLiteral("Ancienne"), QStringLiteral("1"), QStringLiteral("Ancienne"),
           QStringLiteral("<div style=\"padding-bottom: 3px\">x</div>"));
    modele(QStringLiteral("Offre"), QStringLiteral("0"), QStringLiteral("Offre"),
           QStringLiteral("<p>x</p>"));
    int apercus = 0;
    bool imprime = false;
    // Stands in for the print preview, counting the calls. The returned value says whether the
    // user printed, and imprime can be changed between two runs because it is captured by
    // reference.
    ModImpression::DefinirApercu([&](PageWeb &) {
      ++apercus;
      return imprime;
    });
    Systeme::RepondeurEnregistreur messages;
    principale().FiltreCourant = Filtre();
    FormMailing *f = ecran();
    f->TypeAdr();
    QCOMPARE(f->TypeCampagne->text(), QStringLiteral("Courrier"));
    // Types 1 and 2 are both offered, the e-mail template is not. "Ancienne" comes first although
    // it was stored after "Lettre", so the list is sorted by name.
    QCOMPARE(f->Modele->count(), 2);
    QCOMPARE(f->Modele->item(0)->text(), QStringLiteral("Ancienne"));
    choisirModele(f, QStringLiteral("Ancienne"));
    QVERIFY(messages.dernier().startsWith(
        QStringLiteral("Ce modèle contient des éléments de type cadre")));
    choisirModele(f, QStringLiteral("Lettre"));
    QCOMPARE(f->arbre()->NbNoeudsDestinataires(), 2);
    cocher(f, f->arbre()->racines().front());
    QTest::mouseClick(f->ImageSave, Qt::LeftButton);
    QVERIFY(!f->Num->text().isEmpty());
    // The hidden print page loads its first page before the run (the web engine's start).
    PageWeb *imprimante = ModImpression::Navigateur();
    // Loaded and waited for beforehand, so that the engine's start does not fall inside the run
    // being tested.
    imprimante->AfficherTexte(QStringLiteral("<p>prêt</p>"));
    QVERIFY(attendre([imprimante] { return imprimante->enChargement(); }));
    // The preview closed without printing: nothing is done yet.
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    // Checked right after the click, with no wait: the letters are merged and the preview called
    // before the click returns.
    QCOMPARE(apercus, 1);
    QCOMPARE(f->NbRealise->text(), QStringLiteral("0"));
    QCOMPARE(f->EtatCampagne->text(), QStringLiteral("En création"));
    imprime = true;
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    QCOMPARE(apercus, 2);
    QFile page(ModImpression::CheminPage());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY2(html.contains(QStringLiteral("<p>Cher Paul Roy, Paris</p>")), qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("<p>Cher Marie Lin, Paris</p>")), qPrintable(html));
    // One break for two letters: it separates them, and no blank page comes before the first.
    QCOMPARE(html.count(QStringLiteral("page-break-before")), 1);
    // The letters printed: the campaign is done, on the screen and in the base.
    QCOMPARE(f->NbRealise->text(), QStringLiteral("2"));
    QCOMPARE(f->EtatCampagne->text(), QStringLiteral("Réalisée"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT NbRealise FROM Campagnes WHERE Num = ?"),
                         {f->Num->text().toLongLong()})
                 .toLongLong(),
             2);
    // The count cannot be written (its column gone): the user is told, not left with a count
    // the base does not hold.
    QVERIFY(Sql::executer(QStringLiteral(
                              "ALTER TABLE Campagnes RENAME COLUMN NbRealise TO NbRealiseAilleurs"))
                .isActive());
    // Emptied so that the text looked for can come only from the start that follows.
    messages.vider();
    QTest::mouseClick(f->ImageStart, Qt::LeftButton);
    QCOMPARE(apercus, 3);
    // The text is searched among all the messages, because others may be shown before or after it.
    // The third preview shows that the letters were still printed.
    QVERIFY2(messages.textes().contains(
                 QStringLiteral("Le nombre réalisé de la campagne n'a pas pu être enregistré.")),
             qPrintable(messages.textes().join(QLatin1Char('|'))));
  }
};

// The moc output is included last because it needs both Q_OBJECT classes of this file, the
// candidate window and the test itself.
QTEST_MAIN(TstFormMailing)
#include "tst_formmailing.moc"
