// The "Auto" copy's CV queue (PJ/CVaIntegrer) and the word index, on a real base of each
// engine with generated CVs written as RTF files: a file leaves the queue only once the words
// of its CV are in the index; a refused write of the index leaves the files for the next run,
// which creates no second candidate and writes the words the index lacks, once.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "candidates/motsclescv.h"
#include "common/compterendu.h"
#include "common/principale.h"
#include "cvanalysis/corpuscv.h"
#include "cvanalysis/modtamsrow.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "imports/assistimport.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using Support::BaseDeTest;
using Support::Moteur;

namespace {

// More CVs than one lot of the index holds (25): the run writes it twice.
constexpr int kFichiers = 30;
// The word that the refusing trigger of the case "un mot refusé" turns down, and the files
// whose CVs carry it.
const QString kMotRefuse = QStringLiteral("ZORGLUBIEN");
const QList<int> kAvecMotRefuse = {3, 27};

// A text as a plain RTF document, one paragraph per line.
QByteArray rtf(const QString &texte) {
  QByteArray r = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
  for (const QString &ligne : texte.split(QStringLiteral("\r\n"))) {
    for (const QChar c : ligne) {
      if (c == u'\\' || c == u'{' || c == u'}')
        r += '\\' + QByteArray(1, char(c.unicode()));
      else if (c.unicode() > 127)
        r += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
      else
        r += char(c.unicode());
    }
    r += "\\par\n";
  }
  return r + '}';
}

// The queue's files, named cv00.rtf... in the order the run takes them.
QStringList deposer() {
  const QString file = AssistImport::DossierCVaIntegrer();
  if (!QDir().mkpath(file)) return {};
  const QStringList textes = CorpusCV::generer(kFichiers, 4242);
  QStringList noms;
  for (int i = 0; i < textes.size(); ++i) {
    QString texte = textes.at(i);
    if (kAvecMotRefuse.contains(i)) texte += QStringLiteral("\r\nLoisirs : ") + kMotRefuse;
    const QString nom = QStringLiteral("cv%1.rtf").arg(i, 2, 10, QLatin1Char('0'));
    QFile f(file + u'/' + nom);
    if (!f.open(QIODevice::WriteOnly) || f.write(rtf(texte)) < 0) return {};
    noms << nom;
  }
  return noms;
}

// A file of the queue holding `texte`.
bool deposerTexte(const QString &nom, const QString &texte) {
  const QString file = AssistImport::DossierCVaIntegrer();
  QFile f(file + u'/' + nom);
  return QDir().mkpath(file) && f.open(QIODevice::WriteOnly) && f.write(rtf(texte)) > 0;
}

QStringList fichiersEnFile() {
  return QDir(AssistImport::DossierCVaIntegrer()).entryList(QDir::Files, QDir::Name);
}

qint64 nombreCV() {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV")).toLongLong();
}

// Triggers that refuse every new row and every change of Lexique, or only the rows of one word.
bool refuserIndex(const BaseDeTest &base, const QString &mot) {
  QSqlQuery q(base.connexion());
  for (const char *quand : {"INSERT", "UPDATE"}) {
    const QString nom = QStringLiteral("refus_lexique_") + QString::fromLatin1(quand).toLower();
    QString sql;
    if (base.estMariaDB()) {
      sql = QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON Lexique FOR EACH ROW ")
                .arg(nom, QLatin1String(quand));
      const QString signal = QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'");
      sql += mot.isEmpty() ? signal
                           : QStringLiteral("IF NEW.Mot = '%1' THEN %2; END IF").arg(mot, signal);
    } else {
      sql =
          QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON Lexique ").arg(nom, QLatin1String(quand));
      if (!mot.isEmpty()) sql += QStringLiteral("WHEN NEW.Mot = '%1' ").arg(mot);
      sql += QStringLiteral("BEGIN SELECT RAISE(ABORT, 'refus'); END");
    }
    if (!q.exec(sql)) {
      qWarning() << q.lastError().text();
      return false;
    }
  }
  return true;
}

bool accepterIndex(const BaseDeTest &base) {
  QSqlQuery q(base.connexion());
  return q.exec(QStringLiteral("DROP TRIGGER refus_lexique_insert")) &&
         q.exec(QStringLiteral("DROP TRIGGER refus_lexique_update"));
}

// The index holds every CV of the base under each word of its text exactly once (only at
// least once for the words of `repetables`), and the candidate search finds each CV by all its
// words together. Empty when so, else what is wrong.
QString indexIncomplet(const QSet<QString> &repetables = {}) {
  QHash<QString, QHash<QString, int>> fois;  // word -> CV number -> times written
  for (const QVariantMap &l : Sql::lignes(QStringLiteral("SELECT Mot, NumCV FROM Lexique"))) {
    QHash<QString, int> &numeros = fois[l.value(QStringLiteral("Mot")).toString().toUpper()];
    for (const QString &n :
         l.value(QStringLiteral("NumCV")).toString().split(u' ', Qt::SkipEmptyParts))
      ++numeros[n];
  }
  const QList<QVariantMap> cvs = Sql::lignes(QStringLiteral("SELECT Num, ContenuCV FROM CV"));
  if (cvs.isEmpty()) return QStringLiteral("aucun CV");
  for (const QVariantMap &cv : cvs) {
    const qint64 num = cv.value(QStringLiteral("Num")).toLongLong();
    const QString numero = QString::number(num);
    const QStringList mots =
        ModTamsrow::MotsIndex(cv.value(QStringLiteral("ContenuCV")).toString());
    if (mots.isEmpty()) return QStringLiteral("CV %1 sans mot").arg(numero);
    for (const QString &m : mots) {
      const int n = fois.value(m).value(numero);
      if (n != 1 && (n < 1 || !repetables.contains(m)))
        return QStringLiteral("CV %1 écrit %2 fois sous %3").arg(numero).arg(n).arg(m);
    }
    const MotsClesCV::Intersection trouves = MotsClesCV::ChercherTousLesMots(mots);
    if (!trouves.ok || !trouves.numeros.contains(num))
      return QStringLiteral("CV %1 introuvable par ses mots").arg(numero);
  }
  return QString();
}

// The base as a full disk leaves it: each new company refused with the engine's own words for
// a full disk (SQLite's text, the server's "table is full"). `plein` false gives the room back.
bool remplirDisque(const BaseDeTest &base, bool plein) {
  QSqlQuery q(base.connexion());
  QString sql;
  if (!plein)
    sql = QStringLiteral("DROP TRIGGER disque_plein");
  else if (base.estMariaDB())
    sql = QStringLiteral(
        "CREATE TRIGGER disque_plein BEFORE INSERT ON Societes FOR EACH ROW SIGNAL SQLSTATE "
        "'HY000' SET MESSAGE_TEXT = 'The table ''Societes'' is full', MYSQL_ERRNO = 1114");
  else
    sql = QStringLiteral(
        "CREATE TRIGGER disque_plein BEFORE INSERT ON Societes BEGIN SELECT RAISE(ABORT, "
        "'database or disk is full'); END");
  if (q.exec(sql)) return true;
  qWarning() << q.lastError().text();
  return false;
}

QStringList fichiersDe(const QString &dossier) {
  return QDir(dossier).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class TstFileCVaIntegrer : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }
  void init() {
    Principale &p = principale();
    p.reinitialiser();
    p.Utilisateur = QStringLiteral("testeur");
    p.vCVMAJOK = 1;
    // The candidate writer's word index, bound as the program binds it.
    Fiches::IndexerCV.Lier([](qint64 num, const QString &contenu, const QString &ancien) {
      ModTamsrow::MAJLexiqueCV(contenu, num, ancien);
    });
    Fiches::RetirerCVIndex.Lier([](const QString &l) { return ModTamsrow::SupprimerCVLexique(l); });
  }
  void cleanup() {
    CompteRendu::Fermer();
    Fiches::IndexerCV.Delier();
    Fiches::RetirerCVIndex.Delier();
  }

  // One run: every file integrated and taken out of the queue, every candidate found by
  // its words once the run ends.
  void runComplete_data() { Support::moteurs_data(); }
  void runComplete() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QCOMPARE(deposer().size(), kFichiers);
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), kFichiers);
    QCOMPARE(CompteRendu::Echecs(), 0);
    QCOMPARE(fichiersEnFile(), QStringList());
    QCOMPARE(nombreCV(), kFichiers);
    QCOMPARE(indexIncomplet(), QString());
    // The run's account says how many CVs it brought in, not only what it left.
    const QString n = QString::number(kFichiers);
    QVERIFY2(CompteRendu::Lignes().join(u'\n').contains(
                 n + QStringLiteral(" CV intégré(s) depuis PJ/CVaIntegrer : ") + n +
                 QStringLiteral(" candidat(s) créé(s), 0 mis à jour")),
             qPrintable(CompteRendu::Lignes().join(u'\n')));
  }

  // The queue takes the formats the import assistant takes (a plain-text CV too); a file of
  // another format stays, and the run's account says how many and which formats. A copy still
  // being written (".partiel" of the assistant, ".part" of a large copy) is neither taken nor
  // counted.
  void formats_data() { Support::moteurs_data(); }
  void formats() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString file = AssistImport::DossierCVaIntegrer();
    QVERIFY(QDir().mkpath(file));
    const QStringList textes = CorpusCV::generer(2, 77);
    auto ecrire = [&](const QString &nom, const QByteArray &octets) {
      QFile f(file + u'/' + nom);
      return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
    };
    QVERIFY(ecrire(QStringLiteral("cv texte.TXT"), textes.at(0).toUtf8()));
    QVERIFY(ecrire(QStringLiteral("photo.png"), "\x89PNG"));
    QVERIFY(ecrire(QStringLiteral("liste.xls"), "xls"));
    QVERIFY(ecrire(QStringLiteral("autre.xls"), "xls"));
    QVERIFY(ecrire(QStringLiteral("cv.rtf.partiel"), rtf(textes.at(1))));
    QVERIFY(ecrire(QStringLiteral("cv2.pdf.part"), "%PDF"));
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 1);
    QCOMPARE(nombreCV(), 1);
    QCOMPARE(fichiersEnFile(),
             (QStringList{QStringLiteral("autre.xls"), QStringLiteral("cv.rtf.partiel"),
                          QStringLiteral("cv2.pdf.part"), QStringLiteral("liste.xls"),
                          QStringLiteral("photo.png")}));
    QCOMPARE(CompteRendu::Echecs(), 0);
    const QString compte = CompteRendu::Lignes().join(u'\n');
    QVERIFY2(compte.contains(QStringLiteral("3 fichier(s) non pris dans PJ/CVaIntegrer : format "
                                            "que l'intégration des CV ne lit pas (.png, .xls)")),
             qPrintable(compte));
  }

  // The index refuses the words (all of them, or one word that two CVs carry): the files of
  // the CVs left without their words stay in the queue, are not counted as integrated, and the
  // run's account tells the failure; the next run, the index accepting again, creates no
  // second candidate and leaves every CV in the index, once under each word.
  void indexRefuse_data() {
    QTest::addColumn<Moteur>("moteur");
    QTest::addColumn<QString>("mot");  // the word refused; empty: every word
    QTest::addColumn<QList<int>>("restent");
    QList<int> tous;
    for (int i = 0; i < kFichiers; ++i) tous << i;
    Support::lignesMoteurs("tout refusé", QString(), tous);
    Support::lignesMoteurs("un mot refusé", kMotRefuse, kAvecMotRefuse);
  }
  void indexRefuse() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, mot);
    QFETCH(QList<int>, restent);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QStringList noms = deposer();
    QCOMPARE(noms.size(), kFichiers);
    QStringList attendus;
    for (int i : restent) attendus << noms.at(i);

    QVERIFY(refuserIndex(base, mot));
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), kFichiers - restent.size());
    QCOMPARE(fichiersEnFile(), attendus);
    QCOMPARE(CompteRendu::Echecs(), 1);
    QVERIFY2(CompteRendu::Lignes().join(u'\n').contains(
                 QStringLiteral("%1 CV laissé(s) dans PJ/CVaIntegrer : index des mots non "
                                "enregistré")
                     .arg(restent.size())),
             qPrintable(CompteRendu::Lignes().join(u'\n')));
    QCOMPARE(nombreCV(), kFichiers);  // the records are there, their words are not
    QVERIFY(!indexIncomplet().isEmpty());

    QVERIFY(accepterIndex(base));
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), restent.size());
    QCOMPARE(CompteRendu::Echecs(), 0);
    QCOMPARE(fichiersEnFile(), QStringList());
    QCOMPARE(nombreCV(), kFichiers);
    QCOMPARE(indexIncomplet(), QString());

    // A third run of the same files finds everything there: nothing created, nothing
    // written twice.
    QCOMPARE(deposer().size(), kFichiers);
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), kFichiers);
    QCOMPARE(nombreCV(), kFichiers);
    QCOMPARE(indexIncomplet(), QString());
  }

  // A full disk while the queue runs: no candidate is written, every file stays in the queue
  // (none goes to the reject folder), the account says why; once the disk has room, the next
  // run takes them all, to the end.
  void disquePlein_data() { Support::moteurs_data(); }
  void disquePlein() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QStringList noms = deposer();
    QCOMPARE(noms.size(), kFichiers);
    QVERIFY(remplirDisque(base, true));
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 0);
    QCOMPARE(fichiersEnFile(), noms);
    QCOMPARE(fichiersDe(AssistImport::DossierErreurInt()), QStringList());
    QCOMPARE(nombreCV(), 0);
    QCOMPARE(CompteRendu::Echecs(), 1);
    const QString compte = CompteRendu::Lignes().join(u'\n');
    QVERIFY2(compte.contains(QStringLiteral("%1 CV laissé(s) dans PJ/CVaIntegrer pour la prochaine "
                                            "intégration : le disque est plein : rien n'a été "
                                            "enregistré")
                                 .arg(kFichiers)),
             qPrintable(compte));

    QVERIFY(remplirDisque(base, false));
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), kFichiers);
    QCOMPARE(CompteRendu::Echecs(), 0);
    QCOMPARE(fichiersEnFile(), QStringList());
    QCOMPARE(nombreCV(), kFichiers);
    QCOMPARE(indexIncomplet(), QString());
  }

  // The candidate written but its document not copied among its files (its folder cannot be
  // made): the file stays in the queue, and the next run stores it with the candidate found.
  void documentNonCopie_data() { Support::moteurs_data(); }
  void documentNonCopie() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(deposerTexte(QStringLiteral("cv.rtf"), CorpusCV::generer(1, 55).at(0)));
    const qint64 numSoc =
        Sql::valeur(QStringLiteral("SELECT COALESCE(MAX(Num), 0) + 1 FROM Societes")).toLongLong();
    const QString dossier = PiecesJointes::DossierSociete(numSoc);
    QFile bouchon(dossier);  // a plain file where the candidate's folder goes
    QVERIFY(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 0);
    QCOMPARE(fichiersEnFile(), QStringList{QStringLiteral("cv.rtf")});
    QCOMPARE(nombreCV(), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV")).toLongLong(), numSoc);
    const QString compte = CompteRendu::Lignes().join(u'\n');
    QVERIFY2(compte.contains(QStringLiteral("1 CV laissé(s) dans PJ/CVaIntegrer pour la prochaine "
                                            "intégration : le document n'a pas pu être copié "
                                            "parmi ceux du candidat")),
             qPrintable(compte));

    QVERIFY(QFile::remove(dossier));
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 1);
    QCOMPARE(CompteRendu::Echecs(), 0);
    QCOMPARE(fichiersEnFile(), QStringList());
    QCOMPARE(nombreCV(), 1);
    QVERIFY(QFileInfo::exists(dossier + QStringLiteral("/cv.rtf")));
  }

  // A file the program cannot read leaves the queue for the folder of unreadable files, under
  // PJ beside the queue (every user of the base sees it, a restart keeps it), and the account
  // says where; when it cannot be copied there, it stays in the queue.
  void illisibleMisDeCote_data() { Support::moteurs_data(); }
  void illisibleMisDeCote() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString file = AssistImport::DossierCVaIntegrer();
    QVERIFY(QDir().mkpath(file));
    QFile illisible(file + QStringLiteral("/abime.rtf"));
    QVERIFY(illisible.open(QIODevice::WriteOnly) && illisible.write("{\\rtf1\\ansi }") > 0);
    illisible.close();
    // The folder of unreadable files cannot be made: a plain file holds its name.
    const QString dossier = AssistImport::DossierIllisibles();
    QCOMPARE(dossier, principale().Chemin + QStringLiteral("/PJ/Illisibles"));
    QCOMPARE(QFileInfo(dossier).absolutePath(), QFileInfo(file).absolutePath());
    QDir(dossier).removeRecursively();
    QFile bouchon(dossier);
    QVERIFY(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 0);
    QCOMPARE(fichiersEnFile(), QStringList{QStringLiteral("abime.rtf")});
    QCOMPARE(CompteRendu::Echecs(), 1);

    QVERIFY(QFile::remove(dossier));
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 1);
    QCOMPARE(fichiersEnFile(), QStringList());
    QCOMPARE(fichiersDe(dossier), QStringList{QStringLiteral("(ILL)abime.rtf")});
    QCOMPARE(CompteRendu::Echecs(), 0);
    const QString compte = CompteRendu::Lignes().join(u'\n');
    QVERIFY2(compte.contains(QStringLiteral("1 fichier(s) illisible(s) ou sans CV retiré(s) de "
                                            "PJ/CVaIntegrer, mis de côté dans ") +
                             dossier),
             qPrintable(compte));

    // Another unreadable document of the same name, a later run: set aside beside the first,
    // which keeps its bytes; the first's bytes again add nothing.
    const QByteArray premier("{\\rtf1\\ansi }"), second("{\\rtf1\\ansi \\b }");
    for (const QByteArray &octets : {second, premier}) {
      QFile encore(file + QStringLiteral("/abime.rtf"));
      QVERIFY(encore.open(QIODevice::WriteOnly) && encore.write(octets) > 0);
      encore.close();
      CompteRendu::Ouvrir();
      QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 1);
      QCOMPARE(fichiersEnFile(), QStringList());
    }
    QStringList presents = fichiersDe(dossier);
    presents.sort();
    QCOMPARE(presents,
             (QStringList{QStringLiteral("(ILL)abime(1).rtf"), QStringLiteral("(ILL)abime.rtf")}));
    const auto octetsDe = [&dossier](const QString &nom) {
      QFile f(dossier + u'/' + nom);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QCOMPARE(octetsDe(QStringLiteral("(ILL)abime.rtf")), premier);
    QCOMPARE(octetsDe(QStringLiteral("(ILL)abime(1).rtf")), second);
  }

  // Another CV of a candidate already there, neither newer nor twice as long: the stored CV
  // stays, but the file joins the candidate's documents and the follow-up says so; the same
  // file again adds nothing.
  void cvNonRetenuJoint_data() { Support::moteurs_data(); }
  void cvNonRetenuJoint() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString texte = CorpusCV::generer(1, 77).at(0);
    QVERIFY(deposerTexte(QStringLiteral("cv-janvier.rtf"), texte));
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 1);
    QCOMPARE(nombreCV(), 1);
    const QString contenu = Sql::valeur(QStringLiteral("SELECT ContenuCV FROM CV")).toString();
    const qint64 numSoc = Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV")).toLongLong();
    const QString detail = QStringLiteral(
        "CV reçu, non intégré : ni plus récent ni plus complet que le CV enregistré. Fichier "
        "joint aux documents du candidat : cv-mars.rtf");
    const auto evenements = [&] {
      return Sql::valeur(
                 QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND Detail = ?"),
                 {numSoc, detail})
          .toInt();
    };

    for (int fois = 0; fois < 2; ++fois) {
      QVERIFY(deposerTexte(QStringLiteral("cv-mars.rtf"),
                           texte + QStringLiteral("\r\nLoisirs : voile, escalade\r\n")));
      QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 1);
      QCOMPARE(fichiersEnFile(), QStringList());
      QCOMPARE(nombreCV(), 1);
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT ContenuCV FROM CV")).toString(), contenu);
      QVERIFY(QFileInfo::exists(PiecesJointes::DossierSociete(numSoc) +
                                QStringLiteral("/cv-mars.rtf")));
      QCOMPARE(evenements(), 1);
    }
  }

  // One run takes a longer CV of a candidate already there (an update, whose new words wait
  // in the lot) and then the same CV again (a duplicate whose words are looked for): the words
  // waiting count as there, and the index holds each new word once. (The update itself writes
  // again the words of the previous text that it does not recognise, accented ones or those
  // beside a section mark: MAJLexiqueCV's rule, tested in tst_lexique.)
  void miseAJourPuisDoublon_data() { Support::moteurs_data(); }
  void miseAJourPuisDoublon() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QStringList textes = CorpusCV::generer(12, 99);
    QVERIFY(deposerTexte(QStringLiteral("a.rtf"), textes.at(0)));
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 1);
    QCOMPARE(nombreCV(), 1);
    const QStringList anciens =
        ModTamsrow::MotsIndex(Sql::valeur(QStringLiteral("SELECT ContenuCV FROM CV")).toString());
    // The same person, with the experience of eleven other CVs more (their lines after the
    // identity block): more than twice the stored text (which holds the text twice, its
    // sections then the whole), so the engine takes it as a newer CV.
    QString longue = textes.at(0);
    for (int i = 1; i < textes.size(); ++i)
      longue += textes.at(i).split(QStringLiteral("\r\n")).mid(8).join(QStringLiteral("\r\n"));
    longue += QStringLiteral("\r\nOutils : Kubernetes Terraform Ansible Prometheus\r\n");
    QVERIFY(deposerTexte(QStringLiteral("b.rtf"), longue));
    QVERIFY(deposerTexte(QStringLiteral("c.rtf"), longue));
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 2);
    QCOMPARE(fichiersEnFile(), QStringList());
    QCOMPARE(nombreCV(), 1);
    QVERIFY(Sql::valeur(QStringLiteral("SELECT ContenuCV FROM CV"))
                .toString()
                .contains(QStringLiteral("Terraform"), Qt::CaseInsensitive));
    QCOMPARE(indexIncomplet(QSet<QString>(anciens.cbegin(), anciens.cend())), QString());
  }
};

QTEST_MAIN(TstFileCVaIntegrer)
#include "tst_filecvaintegrer.moc"
