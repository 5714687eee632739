// The attached-documents page: its rows and type cells, escaped names with encoded links, the
// pages of a company, a candidate and an offer newest first, failures that leave the header,
// and the link contract (add, delete only the record's own document with the right, open
// anything but a program).
#include <QFile>
#include <QtTest>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/pagepj.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace ModFicODBC;

namespace {

// Gives the page as written on disk. The marker returned for a file that cannot be opened keeps a
// missing page from comparing equal to an empty one.
QString lirePage(PagePJ page) {
  QFile f(FichierPagePJ(page));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<absent>");
}

// Stores a document straight in the table, without going through the page. proprietaire is the
// name of the owner column (NumSoc or NumAo) and numero its value; the number returned is the one
// the tests then put in their links.
qint64 document(const QString &table, const QString &proprietaire, int numero, const QString &nom,
                const QDateTime &date, const QByteArray &contenu = "c") {
  return Sql::inserer(table, {{proprietaire, numero},
                              {"DateCreation", date},
                              {"NomDocument", nom},
                              {"Contenu", contenu},
                              {"Utilisateur", "u"}});
}

const QString kFinEnTete = QStringLiteral("<table width=90% border=0 align=center>");

// As the screens do: the notice shown, then the page.
ResultatLienPJ traiter(const QString &adresse, const ContextePJ &ctx) {
  // TraiterLienPJ only returns its notice; passing it to Afficher is what lets the recording
  // responder see it, so the checks on rep depend on this step.
  const ResultatLienPJ r = TraiterLienPJ(adresse, ctx);
  Systeme::Afficher(r.avis);
  return r;
}

}  // namespace

// The row and link tests work on text alone; the others each build their own environment and base.
// Pages are checked by reading back the file just written, and messages through a recording
// responder, which also supplies the answers to the delete questions.
class TstPagePJ : public QObject {
  Q_OBJECT

 private slots:
  void ligne_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<QString>("typeTexte");
    QTest::newRow("pdf") << "cv.pdf"
                         << "&nbsp;PDF&nbsp;"
                         << "PDF";
    QTest::newRow("docx") << "lettre.docx"
                          << "&nbsp;W&nbsp;"
                          << "DOCX";
    QTest::newRow("txt") << "note.txt"
                         << "&nbsp;FIC&nbsp;"
                         << "TXT";
    // The cell looks at the name as typed, so ".PDF" gets the general FIC cell, while the type
    // text is put in capitals and still reads PDF.
    QTest::newRow("PDF majuscules") << "SCAN.PDF"
                                    << "&nbsp;FIC&nbsp;"
                                    << "PDF";
    // Both ".doc" and ".pdf" occur in the name: the PDF cell must win over the W one.
    QTest::newRow("doc et pdf") << "a.doc.pdf"
                                << "&nbsp;PDF&nbsp;"
                                << "PDF";
    QTest::newRow("jpeg") << "photo.jpeg"
                          << "&nbsp;FIC&nbsp;"
                          << "JPEG";
    // Without a dot the type is empty, not the whole name: the row then has the closing font tag
    // right after "Type de document : ".
    QTest::newRow("sans extension") << "notes"
                                    << "&nbsp;FIC&nbsp;"
                                    << "";
  }
  void ligne() {
    QFETCH(QString, nom);
    QFETCH(QString, cellule);
    QFETCH(QString, typeTexte);
    // One-digit day, month, hour, minute and second, to check that each is padded: 9:05:07 must
    // read 09:05:07.
    const QString l = LignePJ(42, QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7)), nom);
    QVERIFY(l.contains(cellule));
    QVERIFY(l.contains(QStringLiteral("02/03/2026 09:05:07 Type de document : ") + typeTexte +
                       QStringLiteral("</font>")));
    QVERIFY(l.startsWith(QStringLiteral("<tr BGCOLOR=#FFFFFF")));
    QVERIFY(l.endsWith(QStringLiteral("</tr>")));
  }

  void nomsEtLiens() {
    const QString l = LignePJ(7, QDateTime(QDate(2026, 3, 2), QTime(0, 0)),
                              QStringLiteral("Mon CV l'été <b>&amp;.pdf"));
    // The name is encoded one byte per character: é gives %E9, not the two bytes of UTF-8. The
    // apostrophe must become %27, or it would close the single-quoted href in the middle of the
    // name.
    QVERIFY(
        l.contains(QStringLiteral("<A href='#pj7;Mon+CV+l%27%E9t%E9+%3Cb%3E%26amp%3B%2Epdf'>")));
    // The expected text stops at the closing quote, which leaves room for further attributes in
    // the delete link.
    QVERIFY(
        l.contains(QStringLiteral("<A href='#pjDel7;Mon+CV+l%27%E9t%E9+%3Cb%3E%26amp%3B%2Epdf'")));
    // An "&amp;" already in the name is escaped again, to "&amp;amp;", so that the browser shows
    // the name exactly as it was stored.
    QVERIFY(l.contains(QStringLiteral(">Mon CV l'été &lt;b&gt;&amp;amp;.pdf</font>")));
    QVERIFY(!l.contains(QStringLiteral("<b>&amp;")));
    // Midnight: the date alone.
    QVERIFY(l.contains(QStringLiteral(">02/03/2026 Type de document : PDF<")));
    // And the link reads back to the same document.
    const LienPJ lien = AnalyserLienPJ(
        QStringLiteral("file:///tmp/ficpjsoc.html#pj7;Mon+CV+l%27%E9t%E9+%3Cb%3E%26amp%3B%2Epdf"));
    // The first semicolon after the number ends it; the rest decodes to the stored name, with +
    // back to a space and %E9 back to é.
    QCOMPARE(lien.action, LienPJ::Action::Ouvrir);
    QCOMPARE(lien.numero, 7);
    QCOMPARE(lien.nom, QStringLiteral("Mon CV l'été <b>&amp;.pdf"));
  }

  void analyse_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("valide");
    QTest::addColumn<int>("numero");
    QTest::newRow("rien") << "file:///tmp/ficpj.html" << int(LienPJ::Action::Aucune) << false << 0;
    // Adding is the one valid link without a number: it stays 0.
    QTest::newRow("ajout") << "x.html#pjAdd" << int(LienPJ::Action::Ajouter) << true << 0;
    QTest::newRow("suppression") << "x.html#pjDel12;a" << int(LienPJ::Action::Supprimer) << true
                                 << 12;
    QTest::newRow("ouverture") << "x.html#pj3;b" << int(LienPJ::Action::Ouvrir) << true << 3;
    // A number followed by anything else is refused whole, not cut to 12. The action is still
    // recognised, so a caller has to look at valide before acting.
    QTest::newRow("numero non numerique")
        << "#pjDel12 OR 1=1;a" << int(LienPJ::Action::Supprimer) << false << 0;
    QTest::newRow("numero negatif") << "#pj-4;a" << int(LienPJ::Action::Ouvrir) << false << 0;
    QTest::newRow("numero vide") << "#pjDel;a" << int(LienPJ::Action::Supprimer) << false << 0;
    // 99999999999 is beyond the 2147483647 a 32-bit int holds; it must be refused, not wrapped
    // round to another document's number.
    QTest::newRow("numero trop grand")
        << "#pj99999999999;a" << int(LienPJ::Action::Ouvrir) << false << 0;
  }
  void analyse() {
    QFETCH(QString, adresse);
    QFETCH(int, action);
    QFETCH(bool, valide);
    QFETCH(int, numero);
    const LienPJ l = AnalyserLienPJ(adresse);
    QCOMPARE(int(l.action), action);
    QCOMPARE(l.valide, valide);
    QCOMPARE(l.numero, numero);
  }

  void pages() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur rep;
    // A company without documents is no failure: header, footer and no row between them. The flag
    // picks the page, true for the company's and false for the candidate's.
    Systeme::Afficher(InitListePJ(5, true));
    QCOMPARE(lirePage(PagePJ::Societe),
             EnTetePJ(PagePJ::Societe) + PiedPJ() + QStringLiteral("\r\n"));
    QVERIFY(EnTetePJ(PagePJ::Societe)
                .contains(QStringLiteral("size=2>Documents joints à la société<")));
    QVERIFY(
        EnTetePJ(PagePJ::Candidat).contains(QStringLiteral("size=3>Documents joints au profil<")));
    // Building the page also sets the program's current company number.
    QCOMPARE(principale().NumSoc, QStringLiteral("5"));

    // The older document is inserted first, so a list left in insertion order would fail the
    // "newest first" check below.
    document(QStringLiteral("Documents"), QStringLiteral("NumSoc"), 5, QStringLiteral("ancien.txt"),
             QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
    document(QStringLiteral("Documents"), QStringLiteral("NumSoc"), 5, QStringLiteral("recent.pdf"),
             QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    document(QStringLiteral("Documents"), QStringLiteral("NumSoc"), 6, QStringLiteral("autre.pdf"),
             QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    // Spaces round a number given as text are accepted. The candidate page reads the same
    // Documents rows by NumSoc, so company 6's file must not show.
    Systeme::Afficher(InitListePJ(QStringLiteral(" 5 "), false));
    const QString page = lirePage(PagePJ::Candidat);
    QVERIFY(page.startsWith(EnTetePJ(PagePJ::Candidat)));
    QVERIFY(page.indexOf(QStringLiteral("recent.pdf")) <
            page.indexOf(QStringLiteral("ancien.txt")));
    QVERIFY(!page.contains(QStringLiteral("autre.pdf")));
    QVERIFY(page.contains(PiedPJ()));

    document(QStringLiteral("DocumentsAo"), QStringLiteral("NumAo"), 9, QStringLiteral("fiche.doc"),
             QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    Systeme::Afficher(InitListePJAO(9));
    QVERIFY(lirePage(PagePJ::AppelOffre).contains(QStringLiteral("#pjDel")));
    QVERIFY(lirePage(PagePJ::AppelOffre)
                .contains(QStringLiteral("Documents joints à l'appel d'offre")));
    // Showing the notice of a page that worked opens no message.
    QCOMPARE(rep.nombre(), 0);

    // A number that is not one: the message, and the header alone.
    Systeme::Afficher(InitListePJ(QStringLiteral("5 OR 1=1"), true));
    QCOMPARE(rep.textes(),
             QStringList{QStringLiteral("Problème de génération de la liste des fichiers")});
    // A failed list leaves out the footer too, which tells it from the empty list checked at the
    // start.
    QCOMPARE(lirePage(PagePJ::Societe), EnTetePJ(PagePJ::Societe) + QStringLiteral("\r\n"));
    // An empty number is refused like a malformed one, hence a second message.
    Systeme::Afficher(InitListePJ(QString(), true));
    QCOMPARE(rep.nombre(), 2);
  }

  // SQLite has no blob tables: the page is the header alone after the message.
  void pageSansTable() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur rep;
    Systeme::Afficher(InitListePJAO(3));
    QCOMPARE(rep.textes(),
             QStringList{QStringLiteral("Problème de génération de la liste des fichiers")});
    QCOMPARE(lirePage(PagePJ::AppelOffre), EnTetePJ(PagePJ::AppelOffre) + QStringLiteral("\r\n"));
    // The page is written without a box: the screen shows the notice.
    const Systeme::Avis avis = InitListePJAO(3);
    // This notice is not passed to Afficher: it carries the same message, but the responder's
    // count stays at 1.
    QVERIFY(!avis.ok);
    QCOMPARE(avis.message, rep.dernier());
    QCOMPARE(rep.nombre(), 1);
  }

  void liens() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().ODBCcheminPJ = base.dossier() + QStringLiteral("/pj(MySQL)");
    // The company the page belongs to (a document names a company that exists).
    QCOMPARE(Sql::inserer(QStringLiteral("Societes"),
                          {{QStringLiteral("Num"), 5},
                           {QStringLiteral("RaisonSociale"), QStringLiteral("Azur")}}),
             qint64(5));
    Systeme::RepondeurEnregistreur rep;
    const QDateTime date(QDate(2026, 1, 1), QTime(8, 0));
    const qint64 mien = document(QStringLiteral("Documents"), QStringLiteral("NumSoc"), 5,
                                 QStringLiteral("à moi.txt"), date, "contenu");
    const qint64 autre = document(QStringLiteral("Documents"), QStringLiteral("NumSoc"), 6,
                                  QStringLiteral("autre.txt"), date);
    // The script belongs to company 5 like the page, so only the check on programs can keep it
    // from being opened.
    const qint64 prog = document(QStringLiteral("Documents"), QStringLiteral("NumSoc"), 5,
                                 QStringLiteral("outil.sh"), date, "#!/bin/sh\n");
    QStringList ouverts;
    ContextePJ ctx;
    ctx.page = PagePJ::Societe;
    ctx.numero = 5;
    // Sends the delete question to the recording responder, where the queued answers apply: below,
    // 1 confirms and 2 cancels.
    ctx.confirmer = Systeme::QuestionParMessage();
    // Only notes the path and reports success, so nothing is launched and the size of ouverts
    // counts the openings.
    ctx.ouvrir = [&ouverts](const QString &c) {
      ouverts << c;
      return true;
    };
    const QString source = env.nouveauDossier(QStringLiteral("src")) + QStringLiteral("/ajout.pdf");
    {
      QFile f(source);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("pdf");
    }
    ctx.choisirFichiers = [&source] { return QStringList{source}; };

    // Open.
    ResultatLienPJ r = traiter(QStringLiteral("#pj%1;%2")
                                   .arg(mien)
                                   .arg(TraitementChaines::EncoderURL(QStringLiteral("à moi.txt"))),
                               ctx);
    QVERIFY(r.traite);
    QCOMPARE(ouverts.size(), 1);
    QFile copie(ouverts.first());
    QVERIFY(copie.open(QIODevice::ReadOnly));
    // The path given to the opener must already hold the stored bytes: the document is fetched
    // before it is opened.
    QCOMPARE(copie.readAll(), QByteArray("contenu"));
    // Another record's document is not fetched through this page.
    r = traiter(QStringLiteral("#pj%1;autre%2Etxt").arg(autre), ctx);
    QCOMPARE(ouverts.size(), 1);
    QCOMPARE(rep.dernier(), QStringLiteral("Fichier introuvable:\r\nautre.txt"));
    // A program is fetched but never opened.
    r = traiter(QStringLiteral("#pj%1;outil%2Esh").arg(prog), ctx);
    QCOMPARE(ouverts.size(), 1);
    QVERIFY(rep.dernier().startsWith(QStringLiteral("Ce document est un programme")));

    // Delete: another record's document stays; cancelling changes nothing.
    rep.vider();
    // The answer is yes on purpose: what keeps the document is its owner, not a cancelled
    // question.
    rep.repondre({1});
    r = traiter(QStringLiteral("#pjDel%1;autre%2Etxt").arg(autre), ctx);
    // The page is rewritten even though no row was deleted, so this flag does not prove a
    // deletion.
    QVERIFY(r.pageReecrite);
    QVERIFY(Sql::existe(QStringLiteral("SELECT Num FROM Documents WHERE Num = ?"), {autre}));
    rep.repondre({2});
    traiter(QStringLiteral("#pjDel%1;x").arg(mien), ctx);
    QVERIFY(Sql::existe(QStringLiteral("SELECT Num FROM Documents WHERE Num = ?"), {mien}));
    // A number that is not one does nothing, not even a question.
    rep.vider();
    traiter(QStringLiteral("#pjDel%1 OR 1=1;x").arg(mien), ctx);
    QCOMPARE(rep.nombre(), 0);
    QVERIFY(Sql::existe(QStringLiteral("SELECT Num FROM Documents WHERE Num = ?"), {mien}));
    // Without right 0 the company's document stays.
    principale().Droits = QStringLiteral("0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;1;1;1");
    // The first entry of Droits, right 0, is the one set to 0 here; the refusal comes back as a
    // notice and the row remains.
    traiter(QStringLiteral("#pjDel%1;x").arg(mien), ctx);
    QCOMPARE(rep.dernier(), Fonctionnel::TexteSansDroits());
    QVERIFY(Sql::existe(QStringLiteral("SELECT Num FROM Documents WHERE Num = ?"), {mien}));
    principale().Droits.clear();
    rep.repondre({1});
    // With Droits emptied the same link goes through. Its name, "x", is not the document's: the
    // row is found by number and owner.
    r = traiter(QStringLiteral("#pjDel%1;x").arg(mien), ctx);
    QVERIFY(r.pageReecrite);
    QVERIFY(!Sql::existe(QStringLiteral("SELECT Num FROM Documents WHERE Num = ?"), {mien}));
    // The search leaves out the "à", so it does not depend on how the page writes accents.
    QVERIFY(!lirePage(PagePJ::Societe).contains(QStringLiteral("moi.txt")));

    // Add: the chosen file is stored and listed.
    r = traiter(QStringLiteral("file:///t/ficpjsoc.html#pjAdd"), ctx);
    QVERIFY(r.pageReecrite);
    // The row shows the file's name without the folder it was chosen from.
    QVERIFY(lirePage(PagePJ::Societe).contains(QStringLiteral(">ajout.pdf<")));
    // Cancelled dialog: nothing.
    ctx.choisirFichiers = [] { return QStringList(); };
    QVERIFY(!traiter(QStringLiteral("#pjAdd"), ctx).pageReecrite);

    // The offer page deletes from DocumentsAo of that offer only.
    const qint64 ao = document(QStringLiteral("DocumentsAo"), QStringLiteral("NumAo"), 8,
                               QStringLiteral("fiche.doc"), date);
    ContextePJ cao;
    cao.page = PagePJ::AppelOffre;
    cao.numero = 9;
    cao.confirmer = Systeme::QuestionParMessage();
    // Confirmed again, but the page is offer 9's and the document offer 8's, so it must stay.
    rep.repondre({1});
    traiter(QStringLiteral("#pjDel%1;fiche%2Edoc").arg(ao), cao);
    QVERIFY(Sql::existe(QStringLiteral("SELECT Num FROM DocumentsAo WHERE Num = ?"), {ao}));
    // Only the context's number changes; the same link now deletes, which shows that the owner is
    // taken from the context and not from the link.
    cao.numero = 8;
    rep.repondre({1});
    traiter(QStringLiteral("#pjDel%1;fiche%2Edoc").arg(ao), cao);
    QVERIFY(!Sql::existe(QStringLiteral("SELECT Num FROM DocumentsAo WHERE Num = ?"), {ao}));
  }
};

QTEST_MAIN(TstPagePJ)
#include "tst_pagepj.moc"
