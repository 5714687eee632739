// The takeover of the previous version's base on a base of each engine: a small Tamsrow.mde
// written by the test writer, with its folders made on "Windows" (other letter cases), its
// scrambled settings file and its templates. Every step is checked on the rows it writes;
// a second run adds no offer, contract event or template and marks the candidates as
// duplicates; an interruption skips the later steps; an unreadable base writes nothing; a
// candidate whose save fails leaves no row and no file; the assistant runs it as a user would.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "candidates/formassistimport.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "imports/reprisebase.h"
#include "jet/baseancienne.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"

using namespace RepriseBase;

namespace {

qint64 compte(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toLongLong();
}

QString lireFichier(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A result list, a label and the messages told in memory, with a stop flag.
struct Assistant {
  QStringList lignes;
  QStringList messages;
  QString libelle;
  int premiere = -1;
  std::function<bool()> arret = [] { return false; };
  Suivi suivi() {
    Suivi s;
    s.Libelle = [this](const QString &t) { libelle = t; };
    s.AjouterLigne = [this](const QString &t) { lignes << t; };
    s.NombreLignes = [this] { return int(lignes.size()); };
    s.PremiereLigne = [this](int n) { premiere = n; };
    s.ViderLignes = [this] { lignes.clear(); };
    s.Arret = [this] { return arret(); };
    s.Message = [this](const QString &t) { messages << t; };
    return s;
  }
};

bool refuser(const Support::BaseDeTest &base, const QString &table) {
  const QString sql =
      base.estMariaDB()
          ? u"CREATE TRIGGER refus_%1 BEFORE INSERT ON %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
            "SET MESSAGE_TEXT = 'refus'"_qs.arg(table)
          : u"CREATE TRIGGER refus_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refus'); END"_qs
                .arg(table);
  QSqlQuery q(base.connexion());
  return q.exec(sql);
}

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + Support::suffixe());
}

}  // namespace

class TstRepriseBase : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QString m_zel;  // the previous base file

  RepriseBase::Parametres complet() const {
    RepriseBase::Parametres p;
    p.CheminZel = m_zel;
    p.Options = {true, true, true, true, true};
    return p;
  }

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Horloge::fixer(Support::instantDeReference());
    principale().reinitialiser();
    principale().Utilisateur = u"testeur"_qs;
    principale().Perso.insert(u"CleParamV4"_qs, QString::fromLatin1(BaseAncienne::Cle));
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    m_zel = BaseAncienne::Ecrire(m_env->nouveauDossier(u"TamsrowV4"_qs), BaseAncienne::Tables());
    QVERIFY(!m_zel.isEmpty());
    // The candidate writer's word index, bound as the program binds it (the shell's binding
    // itself is tested in tests/shell).
    Fiches::IndexerCV.Lier([](qint64 num, const QString &contenu, const QString &ancien) {
      ModTamsrow::MAJLexiqueCV(contenu, num, ancien);
    });
    Fiches::RetirerCVIndex.Lier([](const QString &l) { return ModTamsrow::SupprimerCVLexique(l); });
  }
  void cleanup() {
    Fiches::IndexerCV.Delier();
    Fiches::RetirerCVIndex.Delier();
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // Candidates: columns taken as the table says, statuses from the settings file, the
  // identity block, the birth date from the age, the phone to the mobile, the files found
  // ignoring case (the last folder wins), the photo, the history events; the person present
  // twice in the old base ends as two duplicates; the nameless row is left.
  void candidats_data() { Support::moteurs_data(); }
  void candidats() {
    Assistant a;
    RepriseBase::Parametres p;
    p.CheminZel = m_zel;
    p.Options[OptionCandidats] = true;
    QCOMPARE(RepriseZel(p, a.suivi()), Fin::Terminee);
    QCOMPARE(a.libelle, u"Reprise terminée "_qs);
    QCOMPARE(a.lignes,
             (QStringList{u"MARTIN Éloïse Comptable unique"_qs, u"DURAND Jean Magasinier"_qs,
                          u"PETIT Zoé Vendeuse"_qs, u"MARTIN Éloïse Aide comptable"_qs}));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 4);

    const QVariantMap m =
        Sql::ligne(u"SELECT * FROM CV WHERE Fonction = ?"_qs, {u"Comptable unique"_qs});
    QCOMPARE(m.value(u"Prenom"_qs).toString(), u"Éloïse"_qs);
    QCOMPARE(m.value(u"StatutCV"_qs).toString(), u"Doublons"_qs);
    QCOMPARE(m.value(u"CPays"_qs).toString(), u"FR"_qs);
    QCOMPARE(Sql::lireDate(m.value(u"DateNaissance"_qs)), QDate(1974, 1, 1));
    QCOMPARE(Sql::lireDate(m.value(u"DateIntegration"_qs)), QDate(2009, 6, 2));
    QCOMPARE(m.value(u"NiveauBac"_qs).toInt(), 3);
    QCOMPARE(m.value(u"Utilisateur"_qs).toString(), u"testeur"_qs);
    QCOMPARE(m.value(u"OrigineCV"_qs).toString(), u"Reprise Tamsrow V4"_qs);
    QCOMPARE(m.value(u"Free4"_qs).toString(), QString(250, u'x'));
    QCOMPARE(m.value(u"NomFichier"_qs).toString(), u"cv martin.doc"_qs);
    const QString contenu = m.value(u"ContenuCV"_qs).toString();
    QVERIFY(contenu.startsWith(u"Comptable unique|Comptabilité générale"_qs));
    // The identity block from "divers" stops before "AUTRES ACTIVITÉS".
    QVERIFY(contenu.contains(u"|Éloïse Martin\r\n12 rue des Lilas\r\n69003 Lyon\r\n"_qs));
    QVERIFY(!contenu.section(u'|', 8).section(u"\r\n\r\n"_qs, 0, 0).contains(u"Piano"_qs));

    const qint64 soc = m.value(u"NumSoc"_qs).toLongLong();
    const QVariantMap s = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {soc});
    QCOMPARE(s.value(u"RaisonSociale"_qs).toString(), u"PARTICULIER ELOISE MARTIN"_qs);
    QCOMPARE(s.value(u"Categorie"_qs).toString(), u"CANDIDATS"_qs);
    QCOMPARE(s.value(u"Telephone"_qs).toString(), u"06 12 34 56 78"_qs);
    const QVariantMap c =
        Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {m.value(u"NumContact"_qs)});
    QCOMPARE(c.value(u"NumSoc"_qs).toLongLong(), soc);
    QCOMPARE(c.value(u"Mobile"_qs).toString(), u"06 12 34 56 78"_qs);
    QCOMPARE(c.value(u"Telephone"_qs).toString(), QString());

    // Files: the CV document from "pjmails" (the last of the three folders holding it), the
    // letter from "Originaux", the photo; nothing for the missing one.
    const QString pj = principale().Chemin + u"/PJ/S"_qs + QString::number(soc);
    QCOMPARE(lireFichier(pj + u"/cv martin.doc"_qs), u"cv de Martin (pjmails)"_qs);
    QCOMPARE(lireFichier(pj + u"/Lettre.TXT"_qs), u"lettre"_qs);
    QCOMPARE(lireFichier(pj + u"/PhotoIdentite.bmp"_qs), u"BMphoto"_qs);
    QCOMPARE(QDir(pj).entryList(QDir::Files).size(), 3);

    // History: the summary, two dated entries (author cut to 20 characters), the overflow.
    const QList<QVariantMap> evts = Sql::lignes(
        u"SELECT DateEvenement, Utilisateur, Detail FROM Evenements WHERE NumSoc = ? ORDER BY Num"_qs,
        {soc});
    QCOMPARE(evts.size(), 4);
    QVERIFY(evts.at(0).value(u"Detail"_qs).toString().endsWith(u"<N>"_qs + QString(300, u'x')));
    QCOMPARE(evts.at(0).value(u"Utilisateur"_qs).toString(), u"System"_qs);
    QCOMPARE(Sql::lireDate(evts.at(0).value(u"DateEvenement"_qs)), QDate(1970, 1, 1));
    QCOMPARE(Sql::lireDate(evts.at(1).value(u"DateEvenement"_qs)), QDate(2008, 3, 12));
    QCOMPARE(evts.at(1).value(u"Utilisateur"_qs).toString(), u"Paul"_qs);
    QCOMPARE(evts.at(1).value(u"Detail"_qs).toString(), u" Entretien (Paul) très bien"_qs);
    QCOMPARE(Sql::lireDate(evts.at(2).value(u"DateEvenement"_qs)), QDate(2008, 4, 15));
    QCOMPARE(evts.at(2).value(u"Utilisateur"_qs).toString(), u"Anne-Sophie Delacroi"_qs);
    QCOMPARE(evts.at(3).value(u"Detail"_qs).toString(), QString(290, u'x'));

    // Durand: a status code beyond the list, a landline, the owner kept, no birth date.
    const QVariantMap d = Sql::ligne(u"SELECT * FROM CV WHERE Nom = ?"_qs, {u"DURAND"_qs});
    QCOMPARE(d.value(u"StatutCV"_qs).toString(), QString());
    QCOMPARE(d.value(u"Utilisateur"_qs).toString(), u"Claire"_qs);
    QVERIFY(Sql::lireDate(d.value(u"DateNaissance"_qs)).isNull());
    QCOMPARE(
        Sql::valeur(u"SELECT Telephone FROM Contacts WHERE Num = ?"_qs, {d.value(u"NumContact"_qs)})
            .toString(),
        u"01 43 00 00 00"_qs);
    // A new company's dates start empty, not at the zero date.
    QVERIFY(
        Sql::valeur(u"SELECT DateCreation FROM Societes WHERE Num = ?"_qs, {d.value(u"NumSoc"_qs)})
            .isValid());
    QVERIFY(
        Sql::valeur(u"SELECT DateClient FROM Societes WHERE Num = ?"_qs, {d.value(u"NumSoc"_qs)})
            .isNull());
    // Petit: slot 2 of the settings file ("2.5" rounded to 2).
    QCOMPARE(Sql::valeur(u"SELECT StatutCV FROM CV WHERE Nom = ?"_qs, {u"PETIT"_qs}).toString(),
             u"Validé client"_qs);
    // The older Martin: a duplicate, as its company and contact say.
    const QVariantMap o =
        Sql::ligne(u"SELECT * FROM CV WHERE Fonction = ?"_qs, {u"Aide comptable"_qs});
    QCOMPARE(o.value(u"StatutCV"_qs).toString(), u"Doublons"_qs);
    QCOMPARE(
        Sql::valeur(u"SELECT RaisonSociale FROM Societes WHERE Num = ?"_qs, {o.value(u"NumSoc"_qs)})
            .toString(),
        u"PARTICULIER ELOISE MARTIN DBL"_qs);
    QCOMPARE(
        Sql::valeur(u"SELECT Remarques FROM Contacts WHERE Num = ?"_qs, {o.value(u"NumContact"_qs)})
            .toString(),
        u"DBL"_qs);
    // The word index on the local base, each candidate once in a word's list.
    if (!m_base->estMariaDB()) {
      QVERIFY(compte(u"SELECT COUNT(*) FROM Lexique"_qs) > 0);
      for (const QVariantMap &l : Sql::lignes(u"SELECT Mot, NumCV FROM Lexique"_qs)) {
        const QStringList nums = l.value(u"NumCV"_qs).toString().split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(QSet<QString>(nums.cbegin(), nums.cend()).size() == nums.size(),
                 qPrintable(l.value(u"Mot"_qs).toString() + u" : "_qs + nums.join(u' ')));
      }
    }
    // The free-field label of the interactive copy.
    QCOMPARE(::Parametres::Valeur(u"LibelleFree"_qs).split(u'|').value(1), u"Permis"_qs);
  }

  // With a surname in the assistant's box, only the old rows of that surname (case ignored).
  void un_nom_data() { Support::moteurs_data(); }
  void un_nom() {
    Assistant a;
    RepriseBase::Parametres p;
    p.CheminZel = m_zel;
    p.Candidat = u"martin"_qs;
    p.Options[OptionCandidats] = true;
    QCOMPARE(RepriseZel(p, a.suivi()), Fin::Terminee);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV WHERE Nom = ?"_qs, {u"MARTIN"_qs}), 2);
  }

  // Attachments kept in the base (MariaDB): a candidate's file is stored once, from the
  // first old folder holding it; the photo still goes to the folder; an offer's files
  // become rows of DocumentsAo.
  void pieces_blob_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::newRow("mariadb") << Support::Moteur::MariaDB;
  }
  void pieces_blob() {
    principale().ODBCcheminPJ = u"(MySQL)"_qs;
    Systeme::RepondeurEnregistreur messages;
    Assistant a;
    RepriseBase::Parametres p = complet();
    p.Options = {true, true, false, false, false};
    QCOMPARE(RepriseZel(p, a.suivi()), Fin::Terminee);
    const qint64 soc =
        Sql::valeur(u"SELECT NumSoc FROM CV WHERE Fonction = ?"_qs, {u"Comptable unique"_qs})
            .toLongLong();
    const QList<QVariantMap> docs = Sql::lignes(
        u"SELECT NomDocument, Contenu FROM Documents WHERE NumSoc = ? ORDER BY NomDocument"_qs,
        {soc});
    QCOMPARE(docs.size(), 2);
    QCOMPARE(docs.at(0).value(u"NomDocument"_qs).toString(), u"CV Martin.doc"_qs);
    QCOMPARE(docs.at(0).value(u"Contenu"_qs).toByteArray(),
             QByteArray("cv de Martin (pieces jointes)"));
    QCOMPARE(docs.at(1).value(u"NomDocument"_qs).toString(), u"lettre.txt"_qs);
    QCOMPARE(lireFichier(principale().Chemin + u"/PJ/S"_qs + QString::number(soc) +
                         u"/PhotoIdentite.bmp"_qs),
             u"BMphoto"_qs);
    QCOMPARE(Sql::valeur(u"SELECT NomDocument FROM DocumentsAo"_qs).toString(),
             u"fiche poste.pdf"_qs);
    QCOMPARE(messages.nombre(), 0);
  }

  // A file the base refuses (over the documents' size limit) is told through the assistant's
  // message, not in a box of its own; the other files are stored.
  void pieces_blob_refus_data() { pieces_blob_data(); }
  void pieces_blob_refus() {
    principale().ODBCcheminPJ = u"(MySQL)"_qs;
    QFile gros(QFileInfo(m_zel).absolutePath() + u"/Originaux/lettre.txt"_qs);
    QVERIFY(gros.open(QIODevice::ReadWrite));
    QVERIFY(gros.resize(ModFicODBC::TailleMaxDocument + 1));
    gros.close();
    Systeme::RepondeurEnregistreur boites;
    Assistant a;
    RepriseBase::Parametres p = complet();
    p.Options = {true, true, false, false, false};
    QCOMPARE(RepriseZel(p, a.suivi()), Fin::Terminee);
    QCOMPARE(a.messages, QStringList{u"La taille de ce fichier est trop importante"_qs});
    QCOMPARE(boites.nombre(), 0);
    const qint64 soc =
        Sql::valeur(u"SELECT NumSoc FROM CV WHERE Fonction = ?"_qs, {u"Comptable unique"_qs})
            .toLongLong();
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Documents WHERE NumSoc = ?"_qs, {soc}).toInt(), 1);
  }

  // Every 301 candidates the word index loses the words of a single candidate, and the
  // result list says so.
  void purge_lexique_data() { Support::moteurs_data(); }
  void purge_lexique() {
    const QString zel = BaseAncienne::Ecrire(m_env->nouveauDossier(u"genere"_qs),
                                             {BaseAncienne::CandidatsGeneres(302)});
    QVERIFY(!zel.isEmpty());
    Assistant a;
    RepriseBase::Parametres p;
    p.CheminZel = zel;
    p.Options[OptionCandidats] = true;
    QCOMPARE(RepriseZel(p, a.suivi()), Fin::Terminee);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 302);
    QCOMPARE(a.lignes.count(u"MAJ Lexique"_qs), 1);
    QCOMPARE(a.lignes.indexOf(u"MAJ Lexique"_qs), 301);
    QCOMPARE(a.libelle, u"Reprise terminée "_qs);
    if (!m_base->estMariaDB()) {
      // Newest first: NOM5 came before the purge, NOM0 last, after it.
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Lexique WHERE Mot = ?"_qs, {u"NOM5"_qs}), 0);
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Lexique WHERE Mot = ?"_qs, {u"NOM0"_qs}), 1);
      QVERIFY(compte(u"SELECT COUNT(*) FROM Lexique WHERE Mot = ?"_qs, {u"COMPTABLE"_qs}) > 0);
    }
  }

  // A previous base without its contract table: the run ends on the message, the later
  // steps and the closing texts do not follow.
  void contrats_absents_data() { Support::moteurs_data(); }
  void contrats_absents() {
    QList<Jet::Table> tables = BaseAncienne::Tables();
    tables.removeLast();
    const QString zel = BaseAncienne::Ecrire(m_env->nouveauDossier(u"sanscontrat"_qs), tables);
    Systeme::RepondeurEnregistreur messages;
    Assistant a;
    RepriseBase::Parametres p;
    p.CheminZel = zel;
    p.Options[OptionAffectations] = true;
    p.Options[OptionModeles] = true;
    QCOMPARE(RepriseZel(p, a.suivi()), Fin::ArretContrats);
    QCOMPARE(a.messages,
             QStringList{u"La table Contrat de la base précédente ne peut pas être lue."_qs});
    QCOMPARE(messages.nombre(), 0);  // the assistant shows it
    QCOMPARE(a.libelle, u"Reprise Contrats aff "_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Modeles"_qs), 0);
  }

  // Companies, offers, contracts and templates; a second run adds none of them again and
  // makes every candidate a duplicate.
  void tout_data() { Support::moteurs_data(); }
  void tout() {
    Systeme::RepondeurEnregistreur messages;
    Assistant a;
    QCOMPARE(RepriseZel(complet(), a.suivi()), Fin::Terminee);
    QCOMPARE(messages.nombre(), 0);

    // Companies of the old base, categories by their offers and contracts.
    const QVariantMap atelier =
        Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs, {u"L ATELIER BOIS"_qs});
    QCOMPARE(atelier.value(u"Categorie"_qs).toString(),
             u"TAMSROW PROS"
             u"PECTS ACTIFS"_qs);
    QCOMPARE(atelier.value(u"Email"_qs).toString(), u"luc@atelier.fr"_qs);
    QCOMPARE(atelier.value(u"NomContact"_qs).toString(), u"Bernard Luc"_qs);
    const qint64 numAtelier = atelier.value(u"Num"_qs).toLongLong();
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {numAtelier}), 3);
    QCOMPARE(Sql::valeur(u"SELECT Categorie FROM Societes WHERE RaisonSociale = ?"_qs,
                         {u"GARAGE CENTRAL"_qs})
                 .toString(),
             u"TAMSROW PROS"
             u"PECTS INACTIFS"_qs);
    const QList<QVariantMap> remarques = Sql::lignes(
        u"SELECT DateEvenement, Detail FROM Evenements WHERE NumSoc = ? AND Utilisateur = ? "
        u"ORDER BY Num"_qs,
        {numAtelier, u"Reprise"_qs});
    QCOMPARE(remarques.size(), 2);
    QCOMPARE(Sql::lireDate(remarques.at(0).value(u"DateEvenement"_qs)), QDate(1970, 1, 1));
    QCOMPARE(remarques.at(0).value(u"Detail"_qs).toString(), u"Le 01/02/2008  premier appel"_qs);
    QCOMPARE(Sql::lireDate(remarques.at(1).value(u"DateEvenement"_qs)), QDate(2008, 3, 5));
    QCOMPARE(remarques.at(1).value(u"Detail"_qs).toString(), u"devis envoyéà relancer\r\n"_qs);
    // Offer dates: creation of both, the start of M-12 and the deadline of M-13 (future).
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND Utilisateur = ?"_qs,
                    {numAtelier, u"Claire"_qs}),
             4);

    // Offers: the company found, the interlocutor found by e-mail or created, M-12's file.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM AO"_qs), 2);
    const QVariantMap m12 = Sql::ligne(u"SELECT * FROM AO WHERE ReferenceAO = ?"_qs, {u"M-12"_qs});
    QCOMPARE(m12.value(u"NumSoc"_qs).toLongLong(), numAtelier);
    QCOMPARE(m12.value(u"Fonction"_qs).toString(), u"Menuisier"_qs);
    QCOMPARE(m12.value(u"TypeAO"_qs).toString(),
             u"En pros"
             u"pective"_qs);
    QCOMPARE(m12.value(u"NiveauEtude"_qs).toInt(), 0);
    QVERIFY(Sql::lireDate(m12.value(u"DateLimite"_qs)).isNull());
    QCOMPARE(Sql::lireDate(m12.value(u"DateDebut"_qs)), QDate(2030, 1, 15));
    QCOMPARE(
        Sql::valeur(u"SELECT Nom FROM Contacts WHERE Num = ?"_qs, {m12.value(u"NumContact"_qs)})
            .toString(),
        u"Bernard"_qs);
    QCOMPARE(lireFichier(principale().Chemin + u"/PJ/AO"_qs + m12.value(u"Num"_qs).toString() +
                         u"/fiche poste.pdf"_qs),
             u"%PDF-fiche"_qs);
    const QVariantMap m13 = Sql::ligne(u"SELECT * FROM AO WHERE ReferenceAO = ?"_qs, {u"M-13"_qs});
    QCOMPARE(m13.value(u"TypeAO"_qs).toString(), u"7"_qs);
    QCOMPARE(Sql::lireDate(m13.value(u"DateLimite"_qs)), QDate(2031, 1, 1));
    const QVariantMap chef =
        Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {m13.value(u"NumContact"_qs)});
    QCOMPARE(chef.value(u"Fonction"_qs).toString(), u"Recrutement"_qs);
    QCOMPARE(chef.value(u"Remarques"_qs).toString(), u"Interlocuteur AO M-13"_qs);

    // Contracts: the placement text, the candidate's company, -1 without a candidate.
    const QList<QVariantMap> planning = Sql::lignes(
        u"SELECT NumSoc, DateEvenement, DateCreationEvt, Detail FROM Evenements WHERE "
        u"Utilisateur = ? ORDER BY Num"_qs,
        {u"Planning"_qs});
    QCOMPARE(planning.size(), 3);
    QCOMPARE(planning.at(0).value(u"NumSoc"_qs).toLongLong(), -1);
    QCOMPARE(planning.at(1).value(u"Detail"_qs).toString(),
             u"AFFECTATION du 01/03/2007 au 31/08/2007\r\nType de contrat : CDD\r\n\r\n"
             u"Nature des travaux : Comptable\r\nLieu d?affectation : L?Atelier\r\n"
             u"Lieu d?exécution : Lyon\r\nRéférence de la mission : M-12\r\n\r\n"
             u"Conditions financières : 2500\r\n"_qs);
    QCOMPARE(Sql::lireDate(planning.at(1).value(u"DateCreationEvt"_qs)), QDate(2007, 3, 1));
    QCOMPARE(planning.at(1).value(u"NumSoc"_qs).toLongLong(),
             Sql::valeur(u"SELECT NumSoc FROM CV WHERE Fonction = ?"_qs, {u"Comptable unique"_qs})
                 .toLongLong());
    QVERIFY(planning.at(0)
                .value(u"Detail"_qs)
                .toString()
                .startsWith(u"AFFECTATION du 02/01/2006 au \r\n"_qs));

    // Templates: the first line only, codes between "#", the ending kept when in capitals.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Modeles"_qs), 2);
    const QVariantMap relance =
        Sql::ligne(u"SELECT * FROM Modeles WHERE NomModele = ?"_qs, {u"Relance"_qs});
    QCOMPARE(relance.value(u"Sujet"_qs).toString(), u"Votre candidature"_qs);
    QCOMPARE(relance.value(u"Contenu"_qs).toString(), u"Bonjour #Prenom#,<br>Merci."_qs);
    QCOMPARE(relance.value(u"TypeModele"_qs).toString(), u"0"_qs);
    QCOMPARE(relance.value(u"Utilisateur"_qs).toString(), u"System"_qs);
    QCOMPARE(Sql::valeur(u"SELECT Sujet FROM Modeles WHERE NomModele = ?"_qs, {u"Accusé.MES"_qs})
                 .toString(),
             u"Sujet été\r\nsuite"_qs);

    // Second run.
    const qint64 evenements =
        compte(u"SELECT COUNT(*) FROM Evenements WHERE Utilisateur <> ?"_qs, {u"System"_qs});
    Assistant b;
    QCOMPARE(RepriseZel(complet(), b.suivi()), Fin::Terminee);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM AO"_qs), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Modeles"_qs), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE Categorie LIKE ?"_qs, {u"TAMSROW%"_qs}),
             2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Fonction = ?"_qs, {u"Recrutement"_qs}),
             1);
    // Only the new candidates' own history events were added.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE Utilisateur <> ?"_qs, {u"System"_qs}),
             evenements + 2);
    // Every copy of a person whose six compared values are all present is a duplicate; Petit,
    // without address, e-mail or postcode, is not recognised.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 8);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV WHERE StatutCV = ?"_qs, {u"Doublons"_qs}), 6);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV WHERE Nom = ? AND StatutCV = ?"_qs,
                    {u"PETIT"_qs, u"Validé client"_qs}),
             2);
  }

  // An interruption during the candidates: the later steps are skipped, the closing lines
  // follow; with a long list its last lines are shown.
  void interruption_data() { Support::moteurs_data(); }
  void interruption() {
    Assistant a;
    for (int i = 0; i < 60; ++i) a.lignes << u"ligne"_qs;
    a.arret = [&a] { return a.lignes.size() > 60; };
    QCOMPARE(RepriseZel(complet(), a.suivi()), Fin::Terminee);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM AO"_qs), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Modeles"_qs), 0);
    QCOMPARE(a.lignes.size(), 64);
    QCOMPARE(a.lignes.mid(61),
             (QStringList{u" "_qs, u" ------- Interruption manuelle ---------"_qs, u" "_qs}));
    QCOMPARE(a.premiere, 64 - 19);
    QCOMPARE(a.libelle, u"Reprise terminée "_qs);
  }

  // Nothing named, a base that cannot be read, a settings file that cannot be: a message at
  // most, nothing written, and the program goes on.
  void sans_reprise_data() { Support::moteurs_data(); }
  void sans_reprise() {
    Systeme::RepondeurEnregistreur messages;
    Assistant a;
    RepriseBase::Parametres p = complet();
    p.CheminZel.clear();
    QCOMPARE(RepriseZel(p, a.suivi()), Fin::Vide);
    QCOMPARE(a.libelle, u"Reprise terminée "_qs);
    QCOMPARE(messages.nombre(), 0);

    const QString faux = m_env->nouveauDossier(u"faux"_qs) + u"/Tamsrow.mde"_qs;
    QFile f(faux);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'a'));
    f.close();
    p.CheminZel = faux;
    QCOMPARE(RepriseZel(p, a.suivi()), Fin::BaseIllisible);
    QCOMPARE(a.messages, QStringList{u"Problème d'accès à la base"_qs});
    QCOMPARE(messages.nombre(), 0);
    QVERIFY(!QDir(principale().Chemin + u"/PJ/S1"_qs).exists());

    // The settings file is a folder here: it cannot be read.
    const QString param = QFileInfo(m_zel).absolutePath() + u"/PARAM/ParamGeneraux.txt"_qs;
    QVERIFY(QFile::remove(param));
    QVERIFY(QDir().mkpath(param));
    QCOMPARE(RepriseZel(complet(), a.suivi()), Fin::ParametresIllisibles);
    QCOMPARE(a.messages.last(), u"Problème d'accès au fichier des paramètres."_qs);
    QCOMPARE(messages.nombre(), 0);
    QVERIFY(!principale().Terminer);
    for (const QString &t :
         {u"CV"_qs, u"Societes"_qs, u"Contacts"_qs, u"Evenements"_qs, u"AO"_qs, u"Modeles"_qs})
      QCOMPARE(compte(u"SELECT COUNT(*) FROM "_qs + t), 0);
  }

  // A candidate whose contact cannot be saved leaves no candidate, company, event or file
  // behind; the journal says which.
  void echec_candidat_data() { Support::moteurs_data(); }
  void echec_candidat() {
    QVERIFY(refuser(*m_base, u"Contacts"_qs));
    Assistant a;
    RepriseBase::Parametres p;
    p.CheminZel = m_zel;
    p.Options[OptionCandidats] = true;
    QCOMPARE(RepriseZel(p, a.suivi()), Fin::Terminee);
    for (const QString &t : {u"CV"_qs, u"Societes"_qs, u"Evenements"_qs})
      QCOMPARE(compte(u"SELECT COUNT(*) FROM "_qs + t), 0);
    const QStringList dossiers =
        QDir(principale().Chemin + u"/PJ"_qs).entryList({u"S*"_qs}, QDir::Dirs);
    QVERIFY2(dossiers.isEmpty(), qPrintable(dossiers.join(u',')));
    QVERIFY(lireFichier(principale().Chemin + u"/PJ/Log.txt"_qs)
                .contains(u"Reprise Zel4, CV non intégré, MARTIN Éloïse(Erreur)"_qs));
  }

  // The settings lines: the key's digits in turn, a code past 255 left as read; a status
  // index out of range changes nothing, a text index is 0; the copy with a command-line
  // argument leaves the free-field labels.
  void parametres_data() { Support::moteurs_data(); }
  void parametres() {
    QCOMPARE(DecalerCaracteres("Aaaaa", u"1203"_qs), QByteArray("Bcadb"));
    QCOMPARE(DecalerCaracteres("\xfe", u"5"_qs), QByteArray("\xfe"));
    QCOMPARE(DecalerCaracteres(BaseAncienne::Brouiller("Statut;1;é", "2718"), u"2718"_qs),
             QByteArray("Statut;1;é"));
    const QString dossier = m_env->nouveauDossier(u"p"_qs);
    QDir().mkpath(dossier + u"/param"_qs);
    QFile f(dossier + u"/param/PARAMGENERAUX.TXT"_qs);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const QByteArray &l :
         {QByteArray("Statut;x;Z\xe9ro"), QByteArray("Statut;8;Non"), QByteArray("Statut;7.6;Sept"),
          QByteArray("LibelleFree;1;Ville"), QByteArray(""), QByteArray("Statut;1")})
      f.write(BaseAncienne::Brouiller(l, BaseAncienne::Cle) + "\n");
    f.close();
    ::Parametres::FixerValeur(u"LibelleFree"_qs, u"a|b|c|d"_qs);
    QStringList statuts = StatutsParDefaut();
    QString chemin;
    QCOMPARE(RepriseParamGeneraux(dossier + u"/Tamsrow.mde"_qs, chemin, statuts, false),
             LectureParametres::Lu);
    QCOMPARE(statuts, (QStringList{u"Zéro"_qs, u"Suivi"_qs, u"Validé"_qs, u"Attente"_qs,
                                   u"Rejet"_qs, u"Statut6"_qs, u"Statut7"_qs, u"Statut8"_qs}));
    QCOMPARE(::Parametres::Valeur(u"LibelleFree"_qs), u"a|b|c|d"_qs);
    QVERIFY(chemin.endsWith(u"/param/PARAMGENERAUX.TXT"_qs));
    QCOMPARE(RepriseParamGeneraux(dossier + u"/Tamsrow.mde"_qs, chemin, statuts, true),
             LectureParametres::Lu);
    QCOMPARE(::Parametres::Valeur(u"LibelleFree"_qs), u"Ville|b|c|d"_qs);
    QCOMPARE(RepriseParamGeneraux(m_env->nouveauDossier(u"rien"_qs), chemin, statuts, true),
             LectureParametres::Absent);
  }

  // Where the previous version kept its data.
  void chemin_ancienne_version_data() { Support::moteurs_data(); }
  void chemin_ancienne_version() {
    Fonctionnel::RacinesAncienneVersion r{m_env->nouveauDossier(u"appdata"_qs),
                                          m_env->nouveauDossier(u"programdata"_qs),
                                          m_env->nouveauDossier(u"programfiles"_qs)};
    QCOMPARE(Fonctionnel::CheminAncienneVersion(r), QString());
    auto ecrire = [](const QString &chemin, const QByteArray &octets) {
      QDir().mkpath(QFileInfo(chemin).absolutePath());
      QFile f(chemin);
      return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
    };
    QVERIFY(ecrire(r.AppData + u"/TamsrowV4/Tamsrow.mde"_qs, "x"));
    QVERIFY(ecrire(r.ProgramData + u"/tamsrowv4/TAMSROW.MDE"_qs, "x"));
    QCOMPARE(Fonctionnel::CheminAncienneVersion(r), r.ProgramData + u"/tamsrowv4/TAMSROW.MDE"_qs);
    QVERIFY(ecrire(r.ProgramFiles + u"/TamsrowV4/AccesReseau.txt"_qs, "/srv/v4/Tamsrow.mde"));
    QCOMPARE(Fonctionnel::CheminAncienneVersion(r), u"/srv/v4/Tamsrow.mde"_qs);
    QVERIFY(ecrire(r.AppData + u"/TamsrowV4/AccesReseau.txt"_qs, "/home/v4\r\n"));
    QCOMPARE(Fonctionnel::CheminAncienneVersion(r), u"/home/v4"_qs);
  }

  // Links rebuilt from the journal: underscores left out of the reference, a line break
  // after a short reference, the day of the offer's creation counted, the later event's
  // category, short categories and " des" dropped.
  void recalcul_data() { Support::moteurs_data(); }
  void recalcul() {
    const QDateTime creation(QDate(2008, 3, 1), QTime(15, 0));
    const qint64 ao =
        Sql::inserer(u"AO"_qs, {{u"ReferenceAO"_qs, u"AB_12"_qs}, {u"DateCreation"_qs, creation}});
    const qint64 ao30 = Sql::inserer(
        u"AO"_qs, {{u"ReferenceAO"_qs, QString(30, u'R')}, {u"DateCreation"_qs, creation}});
    auto candidat = [](const QString &nom) {
      const qint64 soc = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, nom}});
      Sql::inserer(u"CV"_qs, {{u"Nom"_qs, nom}, {u"NumSoc"_qs, soc}});
      return soc;
    };
    const qint64 s1 = candidat(u"UN"_qs), s2 = candidat(u"DEUX"_qs), s3 = candidat(u"TROIS"_qs);
    auto evt = [](qint64 soc, const QDateTime &quand, const QString &detail) {
      Sql::inserer(u"Evenements"_qs,
                   {{u"NumSoc"_qs, soc}, {u"DateEvenement"_qs, quand}, {u"Detail"_qs, detail}});
    };
    const QDateTime jour(QDate(2008, 3, 1), QTime(9, 0));
    evt(s1, jour, u"Ajouté aux Pressentis de la mission AB12\r\nsuite"_qs);
    evt(s1, jour.addDays(2), u"Ajouté aux Présentés de la mission AB12\r\n"_qs);
    evt(s2, jour.addDays(-1), u"Ajouté aux Retenus de la mission AB12\r\n"_qs);  // before
    evt(s2, jour, u"Ajouté aux Xy de la mission AB12\r\n"_qs);                   // too short
    evt(s3, jour, u"Ajouté aux Placés de la mission AB12"_qs);                   // no line break
    evt(s3, jour, u"Ajouté aux Retenus de la mission "_qs + QString(30, u'R') + u" fin"_qs);
    Sql::inserer(u"CVAO"_qs,
                 {{u"NumCV"_qs, 999}, {u"NumAO"_qs, ao}, {u"Categorie"_qs, u" des"_qs}});

    Assistant a;
    RecalculAffectations(m_zel, a.suivi());
    const QList<QVariantMap> liens = Sql::lignes(
        u"SELECT CV.Nom, CVAO.NumAO, CVAO.Categorie, CVAO.DateLien FROM CVAO, CV WHERE "
        u"CV.Num = CVAO.NumCV ORDER BY CV.Nom"_qs);
    QCOMPARE(liens.size(), 2);
    QCOMPARE(liens.at(0).value(u"Nom"_qs).toString(), u"TROIS"_qs);
    QCOMPARE(liens.at(0).value(u"NumAO"_qs).toLongLong(), ao30);
    QCOMPARE(liens.at(0).value(u"Categorie"_qs).toString(), u"Retenus"_qs);
    QCOMPARE(liens.at(1).value(u"Nom"_qs).toString(), u"UN"_qs);
    QCOMPARE(liens.at(1).value(u"NumAO"_qs).toLongLong(), ao);
    QCOMPARE(liens.at(1).value(u"Categorie"_qs).toString(), u"Présentés"_qs);
    QCOMPARE(Sql::lireDateHeure(liens.at(1).value(u"DateLien"_qs)), jour.addDays(2));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CVAO"_qs), 2);
    QCOMPARE(a.libelle, QString());

    // Without the settings list beside the old base, nothing is touched.
    QVERIFY(QFile::remove(QFileInfo(m_zel).absolutePath() + u"/PARAM/listesdefinies.txt"_qs));
    Sql::inserer(u"CVAO"_qs,
                 {{u"NumCV"_qs, 998}, {u"NumAO"_qs, ao}, {u"Categorie"_qs, u" des"_qs}});
    RecalculAffectations(m_zel, a.suivi());
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CVAO"_qs), 3);
  }

  // The assistant as a user drives it: the source, the file dialog, the panel of options,
  // "Suivant"; the result list and label, the rows in the base.
  void fenetre_data() { Support::moteurs_data(); }
  void fenetre() {
    AssistantImport::RepriseZel.Lier(&RepriseBase::RepriseZel);
    AssistantImport::EnregistrerEcrans();
    QString depart;
    FormAssistImport::ChoisirBaseZel = [this, &depart](const QString &d) {
      depart = d;
      return m_zel;
    };
    auto *f = qobject_cast<FormAssistImport *>(Ecrans::Devant(u"FormAssistImport"_qs));
    QVERIFY(f && QTest::qWaitForWindowExposed(f));
    f->setSourceCV(4);
    auto cliquer = [](BoutonZel *b) {
      QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
    };
    cliquer(f->BoutonZel2);
    QVERIFY(f->Frame1->isVisible());
    QCOMPARE(principale().Perso.value(u"CheminZel"_qs).toString(), m_zel);
    QCOMPARE(f->CleParametres->text(), QString::fromLatin1(BaseAncienne::Cle));
    f->findChild<QCheckBox *>(u"RepriseZel40"_qs)->setChecked(true);
    f->findChild<QCheckBox *>(u"RepriseZel44"_qs)->setChecked(true);
    photo(f, u"reprisebase-options"_qs);
    cliquer(f->BoutonZel2);
    QCOMPARE(f->Label1->text(), u"Reprise terminée "_qs);
    QVERIFY(f->Resultat->isVisible());
    QCOMPARE(f->Resultat->item(0)->text(), u"MARTIN Éloïse Comptable unique"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 4);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Modeles"_qs), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM AO"_qs), 0);
    QVERIFY(!f->Frame1->isVisible());
    photo(f, u"reprisebase-resultat"_qs);
    // "Précédent" brings the options back, as ticked.
    cliquer(f->BoutonZel3);
    QVERIFY(f->Frame1->isVisible() && !f->Resultat->isVisible());
    QVERIFY(f->findChild<QCheckBox *>(u"RepriseZel40"_qs)->isChecked());
    AssistantImport::RepriseZel.Delier();
  }
};

QTEST_MAIN(TstRepriseBase)
#include "tst_reprisebase.moc"
