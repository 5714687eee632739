// The mailbox window's view driven as a user on a seeded base of each engine: a row of the
// list clicked shows its mail in HTML mode (the header above the mail's own HTML, which runs no
// script and loads nothing from outside but shows its inline picture) and in text mode from
// memory, a Latin-1 mail read in its charset, a call without raw mail, a deleted mail, the
// right click's menu; the attachment links open the mail's own document, never a program nor
// a foreign path; an event row shows its detail; the re-analysis marks the mail and runs the CV
// integration again, whose results then show under the attachment. Pictures with
// TAMSROW_TEST_SHOTS.
#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "bancmessagerie.h"
#include "bancvuemessagerie.h"
#include "common/chaines.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "data/piecesjointes.h"
#include "mailbox/vuemessagerie.h"
#include "support/data/photo.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

// The text a page shows, once read.
QString texte(PageWeb *page) {
  const auto etat = std::make_shared<std::pair<QString, bool>>();
  page->LireTexte([etat](const QString &s) {
    etat->first = s;
    etat->second = true;
  });
  [&] { QTRY_VERIFY_WITH_TIMEOUT(etat->second, 30000); }();
  return etat->first;
}

// Waits until `page` shows a text holding `attendu`; its text then. Generous: the first page
// of a web engine on a machine running the whole suite takes long.
QString attendreTexte(PageWeb *page, const QString &attendu) {
  QString t;
  QDeadlineTimer limite(90000);
  while (!limite.hasExpired()) {
    if (!page->enChargement()) {
      t = texte(page);
      if (t.contains(attendu)) return t;
    }
    QTest::qWait(100);
  }
  return t;
}

QVariant executer(PageWeb *page, const QString &script) {
  const auto etat = std::make_shared<std::pair<QVariant, bool>>();
  page->vue()->page()->runJavaScript(script, [etat](const QVariant &v) {
    etat->first = v;
    etat->second = true;
  });
  [&] { QTRY_VERIFY_WITH_TIMEOUT(etat->second, 30000); }();
  return etat->first;
}

// Pixels of the red inline picture in a picture of the page.
int pixelsRouges(QWidget *w) {
  const QImage image = w->grab().toImage();
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 170 && c.green() < 70 && c.blue() < 70) ++n;
    }
  return n;
}

// A mail with a real CV as its attachment, as a candidate sends it.
QByteArray mailCandidat() {
  QFile f(Support::fixture(u"cvintake/cv06.docx"_qs));
  const QByteArray cv = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  return "From: Lucas Quintard <lucas.quintard@exemple.fr>\r\nTo: paul@societe.fr\r\n"
         "Date: Sun, 15 Mar 2026 17:00:00 +0100\r\nSubject: Candidature comptable\r\n"
         "Message-ID: <vue-cand-1@exemple.fr>\r\nMIME-Version: 1.0\r\n"
         "Content-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n--XX\r\n"
         "Content-Type: text/plain; charset=utf-8\r\n\r\nBonjour, voici mon CV.\r\n--XX\r\n"
         "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: attachment; filename=\"CV Quintard.docx\"\r\n\r\n" +
         cv.toBase64() + "\r\n--XX--\r\n";
}

}  // namespace

class TstFormMessagerieVue : public QObject {
  Q_OBJECT

  std::unique_ptr<BancMessagerie> m_banc;
  FormMessagerie *m_f = nullptr;
  PageWeb *m_liste = nullptr;
  PageWeb *m_vue = nullptr;
  QCheckBox *m_mode = nullptr;

  bool ouvrir(Support::Moteur moteur, bool blob = false) {
    m_banc = std::make_unique<BancMessagerie>(moteur);
    if (!m_banc->ouvert()) return false;
    if (blob) principale().ODBCcheminPJ = m_banc->base->dossier() + u"/pj(MySQL)"_qs;
    m_f = m_banc->fenetre();
    if (!m_f) return false;
    m_liste = m_f->findChild<PageWeb *>(u"ListeMails"_qs);
    m_vue = m_f->findChild<PageWeb *>(u"WebBrowser1"_qs);
    m_mode = m_f->findChild<QCheckBox *>(u"ModeHTML"_qs);
    return m_liste && m_vue && m_mode;
  }
  // A row of the list clicked (its marker, as the list page reports it).
  void cliquerLigne(const QString &marqueur) { emit m_liste->Marqueur(marqueur); }

 private slots:
  void cleanup() {
    m_f = nullptr;
    m_banc.reset();
  }

  // The screen made and loaded, not shown yet (as the registry makes it): its preview holds
  // no web page (its list does: the list of mails is its content); shown, the preview still
  // makes none until a mail is chosen (mails() shows one): it stays hidden in its place, over
  // the white panel, which looks as a blank page does.
  void pagesALaPremiereUtilisation_data() { Support::moteurs_data(); }
  void pagesALaPremiereUtilisation() {
    QFETCH(Support::Moteur, moteur);
    m_banc = std::make_unique<BancMessagerie>(moteur);
    QVERIFY2(m_banc->ouvert(), m_banc->erreur());
    auto *f = qobject_cast<FormMessagerie *>(Ecrans::Obtenir(FormMessagerie::Nom()));
    QVERIFY(f);
    QVERIFY(!f->isVisible());
    auto *apercu = f->findChild<PageWeb *>(u"WebBrowser1"_qs);
    QVERIFY(apercu);
    QVERIFY(apercu->findChildren<QWebEnginePage *>().isEmpty());
    QVERIFY(apercu->findChildren<QWebEngineView *>().isEmpty());
    QCOMPARE(apercu->Adresse(), QUrl());
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(apercu->findChildren<QWebEnginePage *>().isEmpty());
    QVERIFY(!apercu->isVisible());
    const auto *panneau = f->findChild<CadreBlanc *>(u"CadreBlanc1"_qs);
    QVERIFY(panneau && panneau->isVisible());
    QVERIFY(!apercu->geometry().isEmpty());
    QVERIFY(panneau->geometry().contains(apercu->geometry()));
  }

  void mails_data() { Support::moteurs_data(); }
  void mails() {
    QFETCH(Support::Moteur, moteur);
    QVERIFY2(ouvrir(moteur), m_banc->erreur());
    QTcpServer espion;
    QVERIFY(espion.listen(QHostAddress::LocalHost));
    const qint64 soc = BancMessagerie::societe(u"Dupont & Associés"_qs);
    const qint64 html = BancVueMessagerie::stocker(
        u"vue_html.eml"_qs, "127.0.0.1:9", "127.0.0.1:" + QByteArray::number(espion.serverPort()));
    const qint64 latin = BancVueMessagerie::stocker(u"vue_latin1.eml"_qs);
    const qint64 appel = BancVueMessagerie::appel(u"Appel de <0601020304>\r\nRappeler demain"_qs);
    QVERIFY(html > 0 && latin > 0 && appel > 0);
    Sql::executer(u"UPDATE Messages SET NumSoc = ? WHERE Num = ?"_qs, {soc, html});

    // A real click on a row of a list page reaches the view, hidden until then.
    QVERIFY(!m_vue->isVisible());
    QSignalSpy charge(m_liste, &PageWeb::Charge);
    m_liste->AfficherTexte(
        QStringLiteral("<html><body><a id='l' href='#%1'>ligne</a></body></html>").arg(html));
    QVERIFY(charge.wait(90000));
    executer(m_liste, u"document.getElementById('l').click()"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(m_f->etat().NumMessageCourant, html, 60000);
    QVERIFY(m_vue->isVisible());
    QCOMPARE(m_f->etat().NumSocCourant, soc);
    QCOMPARE(m_f->etat().EmailExpediteurCourant, u"jean.dupont@exemple.fr"_qs);
    QCOMPARE(m_f->findChild<QLabel *>(u"ConsulterSoc"_qs)->text(),
             u"Consulter la société Dupont & Associés"_qs);
    QVERIFY(m_f->findChild<BoutonZel *>(u"BoutonZel1"_qs)->isVisible());

    // HTML mode: the header as text above the mail's own HTML, which ran nothing and loaded
    // nothing from outside, but shows its inline picture.
    QTRY_VERIFY_WITH_TIMEOUT(!m_f->ChargementEnCours(), 60000);
    QVERIFY(m_mode->isVisible() && m_mode->isEnabled() && m_mode->isChecked());
    PageWeb *courrier = m_f->vueCourrier();
    QVERIFY(courrier);
    QTRY_VERIFY_WITH_TIMEOUT(courrier->isVisible(), 60000);
    QCOMPARE(courrier->contenu(), PageWeb::Contenu::Courrier);
    const QString entete = attendreTexte(m_vue, u"cv Dupont.doc"_qs);
    QVERIFY2(entete.contains(u"Objet : Offre <b>urgente</b> & \"complète\""_qs),
             qPrintable(entete));
    QVERIFY(entete.contains(u"De : Jean <b>Dupont</b> <jean.dupont@exemple.fr>"_qs));
    QVERIFY(
        entete.contains(u"A : \"Paul Martin\" <paul@societe.fr> ; \"Durand, Marie\" "
                        "<marie.durand@societe.fr>"_qs));
    QVERIFY(entete.contains(u"Copie : Service RH <rh@societe.fr>"_qs));
    QVERIFY(entete.contains(u"cv Dupont.doc 2 Ko"_qs));
    QVERIFY(!entete.contains(u"Bonjour, voici"_qs));
    const QString corps = attendreTexte(courrier, u"Bonjour, voici notre offre"_qs);
    QVERIFY2(corps.contains(u"Bonjour, voici notre offre d’emploi."_qs), qPrintable(corps));
    QVERIFY(!corps.contains(u"SCRIPT EXECUTE"_qs));
    QVERIFY(courrier->vue()->title() != u"pris"_qs);
    QTRY_VERIFY_WITH_TIMEOUT(pixelsRouges(courrier) > 120 * 30 / 2, 60000);
    QVERIFY(!espion.hasPendingConnections());
    QVERIFY(!espion.waitForNewConnection(300));
    // The header takes what it needs above the mail.
    QTRY_VERIFY_WITH_TIMEOUT(m_vue->vue()->height() < m_vue->height() / 2, 60000);
    QVERIFY(courrier->geometry().top() >= m_vue->vue()->geometry().bottom());
    Support::photo(m_f, "vuemessagerie-html" + Support::suffixe());

    // The list reloaded empties the view, the mail below the header too, and the commands
    // act on nothing (the re-analysis marks no row); the row clicked again shows both.
    m_f->InitListe();
    QTRY_VERIFY_WITH_TIMEOUT(!courrier->isVisible(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(m_vue->Adresse(), QUrl(u"about:blank"_qs), 60000);
    QCOMPARE(m_f->etat().NumMessageCourant, 0);
    const QString sql = u"SELECT Type, Contenu FROM Messages WHERE Num = ?"_qs;
    const QVariantMap avant = Sql::ligne(sql, {html});
    m_f->findChild<QAction *>(u"MenuReanaCand"_qs)->trigger();
    QCOMPARE(m_f->etat().NumMessageCourant, 0);
    QCOMPARE(Sql::ligne(sql, {html}), avant);
    QLabel *supprimer = m_f->findChild<QLabel *>(u"MenuM4"_qs);  // icon 4, "Supprimer"
    QTest::mouseClick(supprimer, Qt::LeftButton, {}, supprimer->rect().center());
    QCOMPARE(Sql::ligne(sql, {html}), avant);
    QVERIFY(!avant.value(u"Contenu"_qs).toString().contains(u"CANDIDATURE"_qs));
    cliquerLigne(QString::number(html));
    QTRY_VERIFY_WITH_TIMEOUT(courrier->isVisible(), 60000);
    QVERIFY(attendreTexte(courrier, u"Bonjour, voici notre offre"_qs).contains(u"emploi"_qs));
    attendreTexte(m_vue, u"cv Dupont.doc"_qs);
    QTest::qWait(300);
    QVERIFY(courrier->isVisible());

    // Text mode from memory: the row is no longer read (deleting it changes nothing).
    Sql::executer(u"DELETE FROM Messages WHERE Num = ?"_qs, {html});
    QTest::mouseClick(m_mode, Qt::LeftButton, {}, QPoint(6, m_mode->height() / 2));
    QVERIFY(!m_mode->isChecked());
    QVERIFY(m_mode->isEnabled());
    QVERIFY(!courrier->isVisible());
    QString t = attendreTexte(m_vue, u"Bonjour, voici notre offre"_qs);
    QVERIFY2(t.contains(u"Objet : Offre <b>urgente</b>"_qs), qPrintable(t));
    QVERIFY(t.contains(u"cv Dupont.doc 2 Ko"_qs));
    QCOMPARE(m_f->etat().NumMessageCourant, html);
    Support::photo(m_f, "vuemessagerie-texte" + Support::suffixe());

    // A Latin-1 mail: first shown in HTML mode, read in its charset.
    cliquerLigne(QString::number(latin));
    QTRY_VERIFY_WITH_TIMEOUT(!m_f->ChargementEnCours(), 60000);
    QVERIFY(m_mode->isChecked());
    t = attendreTexte(courrier, u"Réunion"_qs);
    QVERIFY2(t.contains(u"Réunion à Noël : café crème."_qs), qPrintable(t));
    t = attendreTexte(m_vue, u"Hélène"_qs);
    QVERIFY2(t.contains(u"Objet : Réunion de Noël"_qs), qPrintable(t));
    QVERIFY(t.contains(u"De : Hélène Léger <helene@exemple.fr>"_qs));
    // Its company does not exist: no earlier mail's company stays behind the link.
    QCOMPARE(m_f->findChild<QLabel *>(u"ConsulterSoc"_qs)->text(), u"Consulter la société"_qs);
    QVERIFY(!m_f->findChild<QLabel *>(u"ConsulterSoc"_qs)->isEnabled());
    QCOMPARE(m_f->etat().NumSocCourant, -1);

    // A call without raw mail: shown from its stored text, the box unticked and disabled.
    cliquerLigne(QString::number(appel));
    QVERIFY(!m_mode->isChecked());
    QVERIFY(!m_mode->isEnabled());
    QVERIFY(!courrier->isVisible());
    t = attendreTexte(m_vue, u"Rappeler demain"_qs);
    QVERIFY2(t.contains(u"Appel de <0601020304>\nRappeler demain"_qs), qPrintable(t));
    // The header the row holds, no empty "<>", and no word of a file it never had.
    QVERIFY2(t.contains(u"Objet : Appel reçu\nDe : 0601020304\n"_qs), qPrintable(t));
    QVERIFY(!t.contains(u"De : <>"_qs));
    QVERIFY(!t.contains(u"fichier d'origine"_qs));

    // A mail whose raw file went missing: what the list shows of it, and why the rest lacks.
    const qint64 perdu = BancVueMessagerie::stockerBrut(mailCandidat(), u"perdu"_qs);
    QVERIFY(perdu > 0);
    QVERIFY(QFile::remove(PiecesJointes::FichierEMail(perdu)));
    cliquerLigne(QString::number(perdu));
    QTRY_VERIFY_WITH_TIMEOUT(!m_f->ChargementEnCours(), 60000);
    QVERIFY(!courrier->isVisible());
    t = attendreTexte(m_vue, u"Bonjour, voici mon CV"_qs);
    QVERIFY2(t.contains(u"Objet : Candidature comptable\n"
                        "De : Lucas Quintard <lucas.quintard@exemple.fr>\n"_qs),
             qPrintable(t));
    QVERIFY(
        t.contains(u"Le fichier d'origine de ce message est introuvable : seul le texte "
                   "enregistré est affiché."_qs));
    Support::photo(m_f, "vuemessagerie-fichier-absent" + Support::suffixe());

    // Right click: the row menu; a left click opens none.
    QMenu *menu = m_f->findChild<QMenu *>(u"MenuMessage"_qs);
    cliquerLigne(QString::number(latin) + u"contextmenu"_qs);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    cliquerLigne(QString::number(appel));
    QTest::qWait(100);
    QVERIFY(!menu->isVisible());

    // A mail deleted meanwhile: an empty view, the box hidden, no menu, also at a second click.
    for (int fois = 0; fois < 2; ++fois) {
      cliquerLigne(QString::number(html) + u"contextmenu"_qs);
      QTRY_COMPARE_WITH_TIMEOUT(m_vue->Adresse(), QUrl(u"about:blank"_qs), 60000);
      QVERIFY(!m_mode->isVisible());
      QVERIFY(!menu->isVisible());
      QCOMPARE(m_f->etat().NumMessageCourant, 0);
    }

    // The same icon on a mail shown does erase it (the click above reached the command).
    cliquerLigne(QString::number(latin));
    QLabel *icone4 = m_f->findChild<QLabel *>(u"MenuM4"_qs);
    QTest::mouseClick(icone4, Qt::LeftButton, {}, icone4->rect().center());
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Messages WHERE Num = ?"_qs, {latin}).toInt(), 0);
  }

  // The links of the header: the mail's document opens, a program never, nor a path that is
  // not an attachment of the mail shown.
  void liens_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("blob");
    QTest::newRow("sqlite fichiers") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb blob") << Support::Moteur::MariaDB << true;
  }
  void liens() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, blob);
    QVERIFY2(ouvrir(moteur, blob), m_banc->erreur());
    QCOMPARE(ModFicODBC::EstModeMySQL(), blob);
    Systeme::RepondeurEnregistreur messages;
    Enregistreur xdg(m_banc->env->nouveauDossier(u"bin"_qs));
    const qint64 html = BancVueMessagerie::stocker(u"vue_html.eml"_qs);
    QVERIFY(html > 0);
    cliquerLigne(QString::number(html));
    attendreTexte(m_vue, u"x.txt"_qs);
    // In blob mode nothing is written while the mail is shown.
    QCOMPARE(BancVueMessagerie::fichiers(VueMessagerie::DossierPJ()).isEmpty(), blob);

    executer(m_vue, u"document.querySelectorAll(\"a[href^='#pj']\")[0].click()"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(xdg.appels().size(), 1, 60000);
    const QString ouvert = xdg.appels().first();
    QCOMPARE(QFileInfo(ouvert).fileName(), u"cv Dupont.doc"_qs);
    QCOMPARE(QFileInfo(ouvert).canonicalPath(),
             QFileInfo(VueMessagerie::DossierPJ()).canonicalFilePath());
    QCOMPARE(QFileInfo(ouvert).size(), 2500);

    executer(m_vue, u"document.querySelectorAll(\"a[href^='#pj']\")[1].click()"_qs);
    QTRY_COMPARE_WITH_TIMEOUT(messages.nombre(), 1, 60000);
    QVERIFY(messages.dernier().contains(u"programme"_qs));

    // Markers the view's page could never hold: a foreign path, another mail's attachment.
    const qint64 autre = BancVueMessagerie::stocker(u"vue_latin1.eml"_qs);
    QFile etranger(VueMessagerie::DossierPJ() + u"/etranger.pdf"_qs);
    QVERIFY(etranger.open(QIODevice::WriteOnly));
    etranger.close();
    QStringList marqueurs{u"pj"_qs + TraitementChaines::EncoderURL(u"/etc/passwd"_qs),
                          u"pj"_qs + TraitementChaines::EncoderURL(etranger.fileName()),
                          u"pj../../etc/passwd"_qs};
    if (blob) {
      BancVueMessagerie::pjMail(autre, u"autre.pdf"_qs, "autre");
      marqueurs << u"pj"_qs +
                       Sql::valeur(u"SELECT Num FROM PjMails WHERE NomDocument = 'autre.pdf'"_qs)
                           .toString() +
                       u"/autre.pdf"_qs;
    }
    for (const QString &m : marqueurs) emit m_vue->Marqueur(m);
    QTest::qWait(500);
    QCOMPARE(xdg.appels().size(), 1);
    QCOMPARE(messages.nombre(), 1);
    Support::photo(m_f, "vuemessagerie-liens" + Support::suffixe());
  }

  // An event row: its detail page, never a mail of the same number.
  void evenement_data() { Support::moteurs_data(); }
  void evenement() {
    QFETCH(Support::Moteur, moteur);
    QVERIFY2(ouvrir(moteur), m_banc->erreur());
    const qint64 soc = BancMessagerie::societe(u"Martin SA"_qs);
    const qint64 e = BancMessagerie::evenement(
        soc, u"(Rendez-vous / Entretien) avec <b>M. Martin</b>\r\nà 14h30"_qs, u"Anne"_qs);
    BancMessagerie::mail(u"même numéro"_qs, u"x"_qs);  // Messages rows 1...
    while (Sql::valeur(u"SELECT MAX(Num) FROM Messages"_qs).toLongLong() < e)
      BancMessagerie::mail(u"même numéro"_qs, u"x"_qs);
    m_f->LibDossiers_Click(16);
    QCOMPARE(m_f->etat().DossierAffiche, 16);
    cliquerLigne(QString::number(e));
    const QString t = attendreTexte(m_vue, u"14h30"_qs);
    // Shown in its place, not only loaded: an event folder clicked first shows its page too.
    QVERIFY(m_vue->isVisible());
    QVERIFY2(t.startsWith(u"Rendez-vous / Entretien\nAffecté à : Anne\nDate de création : "_qs),
             qPrintable(t));
    QVERIFY(t.contains(u"(Rendez-vous / Entretien) avec <b>M. Martin</b>\nà 14h30"_qs));
    QCOMPARE(m_f->etat().NumEvenementCourant, e);
    QCOMPARE(m_f->etat().NumMessageCourant, 0);
    QCOMPARE(m_f->etat().NumSocCourant, soc);
    QCOMPARE(m_f->etat().NumContactCourant, -1);
    QCOMPARE(m_f->etat().TexteCourant,
             u"(Rendez-vous / Entretien) avec <b>M. Martin</b>\r\nà 14h30"_qs);
    QCOMPARE(m_f->findChild<QLabel *>(u"ConsulterSoc"_qs)->text(),
             u"Consulter la société Martin SA"_qs);
    QCOMPARE(m_f->findChild<QLabel *>(u"ConsulterContact"_qs)->text(), u"Consulter le contact"_qs);
    Support::photo(m_f, "vuemessagerie-evenement" + Support::suffixe());

    // A number without event leaves the view as it was.
    cliquerLigne(QString::number(e + 1000));
    QTest::qWait(200);
    QVERIFY(texte(m_vue).contains(u"14h30"_qs));
    QCOMPARE(m_f->etat().NumEvenementCourant, e);

    // A reload empties the view: no event is shown any more.
    m_f->InitListe();
    QCOMPARE(m_f->etat().NumEvenementCourant, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_vue->Adresse(), QUrl(u"about:blank"_qs), 60000);
  }

  // "Réanalyser PJ candidature": with no mail shown it marks nothing but integrates the mails
  // already waiting; on a mail shown it marks it, integrates its CV and shows the result under
  // the attachment.
  void reanalyse_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("blob");
    QTest::newRow("sqlite fichiers") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb fichiers") << Support::Moteur::MariaDB << false;
    QTest::newRow("mariadb blob") << Support::Moteur::MariaDB << true;
  }
  void reanalyse() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, blob);
    QVERIFY2(ouvrir(moteur, blob), m_banc->erreur());
    const qint64 attente = BancVueMessagerie::stocker(u"vue_latin1.eml"_qs);
    Sql::executer(u"UPDATE Messages SET Type = 'CAND' WHERE Num = ?"_qs, {attente});
    const qint64 num = BancVueMessagerie::stockerBrut(mailCandidat(), u"cand"_qs);
    QVERIFY(num > 0);
    Sql::executer(u"UPDATE Messages SET Type = '' WHERE Num = ?"_qs, {num});

    QAction *menu = m_f->findChild<QAction *>(u"MenuReanaCand"_qs);
    QVERIFY(menu);
    menu->trigger();
    QVERIFY(!m_f->reanalPJ);
    QCOMPARE(Sql::valeur(u"SELECT Type FROM Messages WHERE Num = ?"_qs, {attente}).toString(),
             QString());
    QCOMPARE(Sql::valeur(u"SELECT Type FROM Messages WHERE Num = ?"_qs, {num}).toString(),
             QString());
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM CV"_qs).toInt(), 0);

    cliquerLigne(QString::number(num));
    attendreTexte(m_vue, u"CV Quintard.docx"_qs);
    auto *bouton = m_f->findChild<BoutonZel *>(u"BoutonZel1"_qs);
    QVERIFY(bouton->isVisible());
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->zoneLegende().center());
    QVERIFY(!m_f->reanalPJ);
    const QVariantMap l = Sql::ligne(u"SELECT Type, Contenu FROM Messages WHERE Num = ?"_qs, {num});
    QCOMPARE(l.value(u"Type"_qs).toString(), QString());
    QVERIFY2(l.value(u"Contenu"_qs).toString().contains(u"CANDIDATURE TRAITEE"_qs),
             qPrintable(l.value(u"Contenu"_qs).toString()));
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM CV"_qs).toInt(), 1);
    // The view shows the mail afresh: the result in green under its attachment.
    QTRY_VERIFY_WITH_TIMEOUT(!m_f->ChargementEnCours(), 60000);
    QFile page(VueMessagerie::FichierPage());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY2(html.contains(u"'>CV Quintard.docx</a>"_qs), qPrintable(html));
    QVERIFY2(html.contains(u"<font color=\"green\" size=1>CANDIDATURE TRAITEE -  16/03/2026 "
                           "10:00:00 Créé  (Paul)</font><BR>"_qs),
             qPrintable(html));
    attendreTexte(m_vue, u"(Paul)"_qs);
    Support::photo(m_f, "vuemessagerie-reanalyse" + Support::suffixe(moteur) +
                            (blob ? u"-blob"_qs : QString()));
  }
};

QTEST_MAIN(TstFormMessagerieVue)
#include "tst_formmessagerievue.moc"
