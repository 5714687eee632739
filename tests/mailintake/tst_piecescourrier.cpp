// Attachments of received mails: the names they are filed under, a company document never
// overwritten, the raw mail rewritten with the cleaned names, blob mode (Documents rows from
// PjMails on the MariaDB of ./test), the setting that stops the filing, and the repair of
// integrated applications filed to no company.
#include "banccourrier.h"

using namespace CourrierRecu;
using Recu = BancCourrier::Recu;
// Passes its arguments on unchanged, so that the tests can write recu(...) for the bench's static
// function without naming its class.
template <class... A>
BancCourrier::Recu recu(A &&...a) {
  return BancCourrier::recu(std::forward<A>(a)...);
}

// QtTest runs the private slots in the order they are declared and calls a test once per row of
// its "_data" slot. Each test that needs a store builds its own bench, so no slot relies on what
// an earlier one stored.
class TstPiecesCourrier : public QObject {
  Q_OBJECT

 private slots:
  // Each row is a raw attachment name and the exact name it must be filed under.
  void nettoyage_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("ordinaire") << "CV Quintard.docx"
                               << "CV Quintard.docx";
    // The colon and the backslashes are dropped rather than replaced, so the parts of the path run
    // together into one plain name.
    QTest::newRow("chemin Windows") << "C:\\docs\\cv.pdf"
                                    << "Cdocscv.pdf";
    // Without its slashes the name is ".....bashrc"; the leading dots go too, so the result
    // neither climbs out of the folder nor is hidden.
    QTest::newRow("remontée") << "../../.bashrc"
                              << "bashrc";
    // Only the opening bracket goes: the closing one and the accented letters stay.
    QTest::newRow("crochets") << "[signé] état.pdf"
                              << "signé] état.pdf";
    // Blanks at both ends go, but inner runs are shortened, not collapsed: five spaces become two,
    // two become one.
    QTest::newRow("blancs") << "  a     b  .txt "
                            << "a  b .txt";
    // The ß is dropped like the guillemets, not spelled out as "ss".
    QTest::newRow("guillemets et ß") << "«Straße».odt"
                                     << "Strae.odt";
    // Nothing is left once the forbidden characters are gone, so a fixed name stands in; a file
    // cannot have an empty one.
    QTest::newRow("rien") << "???"
                          << "Pièce jointe";
    QTest::newRow("points") << "..."
                            << "Pièce jointe";
    // The cut falls on the stem and the extension survives: 146 characters plus the 4 of ".pdf"
    // make 150.
    QTest::newRow("long") << QString(300, QLatin1Char('x')) + QStringLiteral(".pdf")
                          << QString(146, QLatin1Char('x')) + QStringLiteral(".pdf");
    // The attachments folder is often shared with Windows machines: no device name.
    QTest::newRow("CON") << "CON"
                         << "_CON";
    // Windows reserves a device name even when an extension follows, so the prefix is needed here
    // as well.
    QTest::newRow("NUL.txt") << "NUL.txt"
                             << "_NUL.txt";
    // The comparison ignores case, and the name keeps its own.
    QTest::newRow("aux.pdf") << "aux.pdf"
                             << "_aux.pdf";
    QTest::newRow("COM1") << "COM1"
                          << "_COM1";
    QTest::newRow("LPT9.doc") << "LPT9.doc"
                              << "_LPT9.doc";
  }
  void nettoyage() {
    QFETCH(QString, nom);
    QFETCH(QString, attendu);
    QCOMPARE(NomPieceNettoye(nom), attendu);
  }

  // A document already there is never overwritten: the next free number is taken.
  void sansEcrasement() {
    Support::Environnement env;
    const QString dossier = env.nouveauDossier(QStringLiteral("S7"));
    QFile f(dossier + QStringLiteral("/devis.pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("ancien");
    f.close();
    // Opening for writing creates the file, empty; the temporary QFile closes it at the end of the
    // statement. Numbers 1 and 2 are now both taken.
    QFile(dossier + QStringLiteral("/devis (2).pdf")).open(QIODevice::WriteOnly);
    QCOMPARE(ReserverFichier(dossier, QStringLiteral("devis.pdf")),
             dossier + QStringLiteral("/devis (3).pdf"));
    // The test writes nothing between the two calls, so the first must itself have taken "devis
    // (3).pdf" on disk for the second to move on to 4.
    QCOMPARE(ReserverFichier(dossier, QStringLiteral("devis.pdf")),
             dossier + QStringLiteral("/devis (4).pdf"));
    // With no extension, the number goes at the very end of the name.
    QCOMPARE(ReserverFichier(dossier, QStringLiteral("notes")), dossier + QStringLiteral("/notes"));
    QCOMPARE(ReserverFichier(dossier, QStringLiteral("notes")),
             dossier + QStringLiteral("/notes (2)"));
    // The same QFile can be opened again because it was closed above; its first content must have
    // outlived all the reservations.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("ancien"));
  }

  // Filing a mail's attachments twice keeps both copies; the raw mail is rewritten (through a
  // file renamed over it) with the names the files bear, and still reads as the same mail.
  void extractPJS_data() { Support::moteurs_data(); }
  void extractPJS() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Garage Vidal"));
    const qint64 num =
        b.stocker(recu(QStringLiteral("pieces_noms.eml"), QStringLiteral("Claire Vidal"),
                       QStringLiteral("c.vidal@garage-vidal.fr"), QString()));
    // The second call meets the files of the first, so each of its names has to take a number.
    ExtractPJS(soc, num);
    ExtractPJS(soc, num);
    const QDir dossier(PiecesJointes::DossierSociete(soc));
    QStringList noms = dossier.entryList(QDir::Files, QDir::Name);
    QVERIFY2(noms.contains(QStringLiteral("devis.pdf")) &&
                 noms.contains(QStringLiteral("devis (2).pdf")),
             qPrintable(noms.join(u',')));
    // Five attachments filed twice.
    QCOMPARE(noms.size(), 10);
    // The numbered copy must hold the attachment's own bytes, not be just a reserved, empty name.
    QFile devis(dossier.filePath(QStringLiteral("devis (2).pdf")));
    QVERIFY(devis.open(QIODevice::ReadOnly));
    QVERIFY(devis.readAll().startsWith("%PDF-1.4\n% devis"));
    // Read back after both filings, the mail gives the cleaned names without numbers: the folder
    // has a "devis (2).pdf", the mail still says "devis.pdf".
    const MailBrut relu = LireFichierMail(PiecesJointes::FichierEMail(num));
    QVERIFY(relu.ok);
    QStringList nomsRelus;
    for (const PieceRecue &p : relu.pieces) nomsRelus << p.nom;
    QCOMPARE(nomsRelus,
             QStringList({QStringLiteral("devis.pdf"), QStringLiteral("etcrapport Q12026.pdf"),
                          QStringLiteral("état des lieux signé].pdf"),
                          QStringLiteral("Note urgente .txt"), QStringLiteral("Pièce jointe")}));
    // Index 2 is the "état des lieux" attachment; its decoded content must come through the
    // rewriting of the raw mail unchanged.
    QCOMPARE(relu.pieces.at(2).contenu, QByteArray("%PDF-1.4 etat\n"));
    // One file only: the one renamed over the raw mail leaves no second file behind.
    QVERIFY(QDir(PiecesJointes::DossierEMails()).entryList(QDir::Files).size() == 1);
  }

  // No filing with the setting unticked, for a mail filed to no company, or for a bounce.
  void sansClassement_data() {
    // Each case blocks the filing by one condition alone and leaves the others favourable, so a
    // failing row names the check that broke. A company number of -1 and one of 0 both count as no
    // company.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("reglage");
    QTest::addColumn<qint64>("numSoc");
    QTest::addColumn<QString>("type");
    Support::lignesMoteurs("réglage décoché", false, qint64(1), QString());
    Support::lignesMoteurs("sans société", true, qint64(-1), QString());
    Support::lignesMoteurs("société 0", true, qint64(0), QString());
    Support::lignesMoteurs("accusé", true, qint64(1), QStringLiteral("A/R"));
  }
  void sansClassement() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, reglage);
    QFETCH(qint64, numSoc);
    QFETCH(QString, type);
    BancCourrier b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    BancCourrier::regler("RecupPJ", reglage ? QStringLiteral("1") : QStringLiteral("0"));
    // The message and the integration state are filled by hand and given straight to the filing
    // step, which lets the test impose a company number the integration would not have chosen.
    MessageRecu m;
    m.Num = b.stocker(recu(QStringLiteral("pieces_noms.eml"), QStringLiteral("Claire Vidal"),
                           QStringLiteral("c.vidal@garage-vidal.fr"), type));
    m.Type = type;
    EtatIntegration e;
    e.NumSoc = numSoc;
    // Taken after the mail is stored, so that what the store wrote is in both lists and only a
    // filed attachment could make them differ.
    const QStringList avant = b.fichiers();
    ClasserPiecesJointes(m, e);
    QCOMPARE(b.fichiers(), avant);
  }

  // Blob mode: every attachment row (named by the store) becomes a document of the company
  // under its cleaned name, numbered beside a document of the same name; the raw mail's row is
  // never copied.
  void blob() {
    BancCourrier b(Support::Moteur::MariaDB, true);
    QVERIFY2(b.ouvert(), b.erreur());
    // Makes sure the blob setting took effect; in file mode the checks on rows below would not
    // test what they mean to.
    QVERIFY(ModFicODBC::EstModeMySQL());
    const qint64 soc = b.societe(QStringLiteral("Garage Vidal"));
    // The contact bears the sender's address, which is how the integration finds the company
    // checked further down.
    b.contact(soc, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("c.vidal@garage-vidal.fr"));
    // The name differs from the attachment's by case alone: "devis.pdf" must still count as taken
    // and become "devis (2).pdf".
    Sql::inserer(QStringLiteral("Documents"),
                 {{QStringLiteral("NumSoc"), soc},
                  {QStringLiteral("DateCreation"), Horloge::maintenant()},
                  {QStringLiteral("NomDocument"), QStringLiteral("DEVIS.pdf")},
                  {QStringLiteral("Contenu"), QByteArray("ancien")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    const qint64 num =
        b.stocker(recu(QStringLiteral("pieces_noms.eml"), QStringLiteral("Claire Vidal"),
                       QStringLiteral("c.vidal@garage-vidal.fr"), QString()));
    // Five attachments and the raw mail itself.
    QVERIFY(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM PjMails WHERE NumMsg = ?"),
                                 {num}) == 6);
    ExecuterIntegration();
    QCOMPARE(b.message(num).value(QStringLiteral("NumSoc")).toLongLong(), soc);
    QStringList noms;
    for (const QVariantMap &l :
         Sql::lignes(QStringLiteral("SELECT NomDocument, Utilisateur FROM Documents "
                                    "WHERE NumSoc = ? ORDER BY Num"),
                     {soc})) {
      // The name is added before the test on the size, so the first row, the document inserted
      // above for another user, escapes the check; those filed by the integration must bear
      // "Systeme".
      noms << l.value(QStringLiteral("NomDocument")).toString();
      if (noms.size() > 1)
        QCOMPARE(l.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Systeme"));
    }
    // The existing document and the five attachments, without the raw mail. The last is "fichier"
    // here and "Pièce jointe" in file mode, because blob mode starts from the name the store gave
    // the row.
    QCOMPARE(noms, QStringList({QStringLiteral("DEVIS.pdf"), QStringLiteral("devis (2).pdf"),
                                QStringLiteral("etcrapport Q12026.pdf"),
                                QStringLiteral("état des lieux signé].pdf"),
                                QStringLiteral("Note urgente .txt"), QStringLiteral("fichier")}));
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT Contenu FROM Documents WHERE NomDocument = 'DEVIS.pdf'"))
            .toByteArray(),
        QByteArray("ancien"));
    QVERIFY(Sql::valeur(
                QStringLiteral("SELECT Contenu FROM Documents WHERE NomDocument = 'devis (2).pdf'"))
                .toByteArray()
                .startsWith("%PDF-1.4\n% devis"));
    // In blob mode nothing may reach the disk.
    QCOMPARE(b.fichiers(), QStringList());
  }

  // A forwarded mail is filed whole among the company's documents as its .eml, in file mode and
  // in blob mode (where the raw mail's own row, "<Source>.eml", is still never copied).
  void mailTransfere_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("blob");
    QTest::newRow("sqlite fichiers") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb fichiers") << Support::Moteur::MariaDB << false;
    QTest::newRow("mariadb blob") << Support::Moteur::MariaDB << true;
  }
  void mailTransfere() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, blob);
    BancCourrier b(moteur, blob);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Garage Vidal"));
    b.contact(soc, QStringLiteral("Vidal"), QStringLiteral("Claire"),
              QStringLiteral("c.vidal@garage-vidal.fr"));
    const qint64 num =
        b.stocker(recu(QStringLiteral("transfert_candidature.eml"), QStringLiteral("Claire Vidal"),
                       QStringLiteral("c.vidal@garage-vidal.fr"), QString()));
    QVERIFY(num > 0);
    ExecuterIntegration();
    QCOMPARE(b.message(num).value(QStringLiteral("NumSoc")).toLongLong(), soc);
    // The forwarded mail's subject, with ".eml" added.
    const QString nom = QStringLiteral("Candidature au poste de technicien.eml");
    QByteArray contenu;
    if (blob) {
      QStringList noms;
      for (const QVariantMap &l :
           Sql::lignes(QStringLiteral("SELECT NomDocument FROM Documents WHERE NumSoc = ?"), {soc}))
        noms << l.value(QStringLiteral("NomDocument")).toString();
      QCOMPARE(noms, QStringList{nom});
      // No name is needed in the query: the check above proved that the company has a single
      // document.
      contenu = Sql::valeur(QStringLiteral("SELECT Contenu FROM Documents WHERE NumSoc = ?"), {soc})
                    .toByteArray();
    } else {
      const QDir dossier(PiecesJointes::DossierSociete(soc));
      QCOMPARE(dossier.entryList(QDir::Files), QStringList{nom});
      QFile f(dossier.filePath(nom));
      QVERIFY(f.open(QIODevice::ReadOnly));
      contenu = f.readAll();
    }
    // The sender must be the candidate, not the contact who forwarded the mail: this proves the
    // document is the inner mail and not the one that carried it.
    Releve::Email transfere;
    QVERIFY(transfere.ChargerMime(contenu));
    QCOMPARE(transfere.Sujet(), QStringLiteral("Candidature au poste de technicien"));
    QCOMPARE(transfere.AdresseExpediteur(), QStringLiteral("luc.dupont@exemple-candidat.fr"));
  }

  // Integrated applications filed to no company: linked to the company of the contact who sent
  // them, journalled at the mail's date, their attachments filed; a sender nobody knows stays
  // unfiled; a second repair changes nothing.
  void orphelins_data() { Support::moteurs_data(); }
  void orphelins() {
    BancCourrier b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("PARTICULIER MARC QUINTARD"));
    b.contact(soc, QStringLiteral("Quintard"), QStringLiteral("Marc"),
              QStringLiteral("marc.quintard@gmail.com"));
    // The "CANDIDATURE TRAITEE" line tells a handled application from one still waiting; the
    // repair takes only the former.
    const QString traite = QStringLiteral(
        "Je vous adresse ma candidature.\r\nCANDIDATURE TRAITEE -  16/03/2026 Créé CV "
        "Quintard.docx (Paul)\r\n");
    Recu r = recu(QStringLiteral("candidature_cv.eml"), QStringLiteral("Quintard, Marc"),
                  QStringLiteral("marc.quintard@gmail.com"), QString());
    r.contenu = traite;
    const qint64 orphelin = b.stocker(r);
    // A copy differing by its address alone, which no contact has.
    Recu inconnu = r;
    inconnu.email = QStringLiteral("inconnu@exemple.fr");
    const qint64 seul = b.stocker(inconnu);
    // The sender is known here, but the text lacks the mark, so this mail must stay unfiled.
    Recu nonTraite = r;
    nonTraite.contenu = QStringLiteral("Candidature en attente");
    const qint64 attente = b.stocker(nonTraite);
    // All three become integrated at once, so that only the sender and the text set them apart for
    // the repair.
    Sql::executer(QStringLiteral("UPDATE Messages SET MAJBase = ?"), {true});

    QCOMPARE(FixOrphanMails(), 1);
    QCOMPARE(b.message(orphelin).value(QStringLiteral("NumSoc")).toLongLong(), soc);
    // toLongLong() gives 0 for a null as well, so this accepts either form of "no company".
    QCOMPARE(b.message(seul).value(QStringLiteral("NumSoc")).toLongLong(), 0);
    QCOMPARE(b.message(attente).value(QStringLiteral("NumSoc")).toLongLong(), 0);
    const QList<QVariantMap> evts = b.evenements(soc);
    QCOMPARE(evts.size(), 1);
    QCOMPARE(evts.first().value(QStringLiteral("Detail")).toString(), traite);
    // The event bears the bench's mail date, not the moment of the repair.
    QCOMPARE(Sql::lireDateHeure(evts.first().value(QStringLiteral("DateEvenement"))),
             BancCourrier::hier());
    QCOMPARE(evts.first().value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("Systeme"));
    QVERIFY(QFileInfo::exists(PiecesJointes::DossierSociete(soc) +
                              QStringLiteral("/CV Quintard.docx")));

    // Taken after the first repair: the second must return 0 and leave the whole snapshot as it
    // was.
    const QString avant = b.instantane();
    QCOMPARE(FixOrphanMails(), 0);
    QCOMPARE(b.instantane(), avant);
  }
};

// The moc file is included below because the Q_OBJECT class is defined in this .cpp; without it
// the class's meta-object code would be missing at link time.
QTEST_MAIN(TstPiecesCourrier)
#include "tst_piecescourrier.moc"
