/*
 * Stores documents in the base as blobs, fetches them back as files, and handles the per-record
 * folders used otherwise. Three tables are served: Documents for companies, DocumentsAo for
 * offers, PjMails for mails. The single-file stores check the file, open a connection, look for a
 * namesake, read the bytes and write the row; they return the row's number, 0 when there was
 * nothing to store, or -1 on a failure. The fetches add the user's visibility rule to their query
 * and go through RecupFicOdbc, which writes the copy with BlobModule. Notices are returned to the
 * caller rather than shown here.
 */
#include "data/piecesjointes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "common/encodage.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/piecesjointes_p.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ModFicODBC {

namespace {

// Names are cut to these widths before they are bound, so the statements do not depend on how the
// server treats a text that is too long.
constexpr int kLongueurNom = 250;  // NomDocument
constexpr int kLongueurUtilisateur = 25;
// Not a column width: beyond this length an offer document's name is replaced by a shorter one in
// ajouterDans.
constexpr int kLongueurNomAO = 50;

const QString kMsgTaille = QStringLiteral("La taille de ce fichier est trop importante");
const QString kMsgChargement =
    QStringLiteral("Erreur de chargement du fichier depuis la base de données...");
const QString kMsgRemonteeAO =
    QStringLiteral("Erreur de remontée du fichier depuis la base de données...");
const QString kMsgProbleme = QStringLiteral("Problème lors de la remontée de ce fichier.");
const QString kMsgRemplacer = QStringLiteral(
    "Un fichier du même nom existe déjà dans la destination. Confirmez-vous son remplacement ?");
const QString kMsgVisualisation = QStringLiteral(
    "Problème de visualisation du fichier. Vérifier qu'il n'est pas déjà ouvert par ailleurs");

// While one of these windows is visible, a file over the size limit is refused without a message.
bool fenetreParametresOuSynchro() {
  return Systeme::FeuilleVisible(QStringLiteral("FormParametres")) ||
         Systeme::FeuilleVisible(QStringLiteral("FormSynchronisation"));
}

QString utilisateur() {
  return principale().Utilisateur.left(kLongueurUtilisateur);
}

// A file's name as stored: the CV import's "(NCV)" mark removed.
QString nomStocke(const QString &chemin) {
  // The mark is removed wherever it stands in the name: "CV(NCV).pdf" is stored as "CV.pdf".
  QString nom = QFileInfo(chemin).fileName();
  nom.remove(QStringLiteral("(NCV)"));
  return nom;
}

// Base and extension around the last dot; a name without a dot is all base.
void decouperNom(const QString &nom, QString *base, QString *extension) {
  // The extension keeps its dot, so base and extension put side by side give the name again:
  // "a.tar.gz" gives "a.tar" and ".gz".
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  if (point < 0) {
    *base = nom;
    extension->clear();
  } else {
    *base = nom.left(point);
    *extension = nom.mid(point);
  }
}

// `base` + `suffixe` + `extension` within the column's width, the extension kept.
QString nomDansLargeur(const QString &base, const QString &suffixe, const QString &extension) {
  // Only the base is shortened, to leave room for the number and the extension: with "(1)" and
  // ".pdf" it may take 250 - 3 - 4 = 243 characters. When the extension alone leaves no room, the
  // final cut applies to the whole name.
  QString b = base;
  const qsizetype place = kLongueurNom - suffixe.size() - extension.size();
  if (place >= 1 && b.size() > place) b = b.left(place);
  return (b + suffixe + extension).left(kLongueurNom);
}

// The file's last modification, with the milliseconds dropped.
QDateTime dateFichier(const QFileInfo &fi) {
  QDateTime d = fi.lastModified();
  d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
  return d;
}

void tracerTemps(const QString &texte) {
  const QDateTime t = Horloge::maintenant();
  Systeme::EcrireFichier(
      FichierTempsRequetes(),
      t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" : ") + texte, 1);
}

QString echapperApostrophes(QString t) {
  return t.replace(QLatin1Char('\''), QStringLiteral("\\'"));
}

}  // namespace

// --- shared with the repair and the page ------------------------------------------------------
namespace Interne {

// Null covers both the lack of a connection and one that would not open, so callers have a single
// test to make.
Connexion ouvrirConnexion() {
  Connexion c = Fonctionnel::GetDbConnection();
  if (c && !c->ouvrir()) c.reset();
  return c;
}

// Gives a list of one error even when the query reports none, its text then being "Erreur
// inconnue". A native code that is not a number gives 0 in numeroNatif and is still kept whole in
// etatSql.
QList<Systeme::ErreurBase> erreursDe(const QSqlQuery &q) {
  const QSqlError e = q.lastError();
  Systeme::ErreurBase eb;
  eb.description = e.text().isEmpty() ? QStringLiteral("Erreur inconnue") : e.text();
  eb.source = QStringLiteral("QSql");
  eb.numeroNatif = e.nativeErrorCode().toInt();
  eb.etatSql = e.nativeErrorCode();
  return {eb};
}

// Looks before inserting, so calling it again while the marker exists adds nothing. The empty
// contents and user are empty values and not null ones, because Qt binds a null string or byte
// array as SQL NULL.
bool assurerMarqueur(QSqlDatabase db) {
  // The storage's own marker row, no one's document.
  const Visibilite::Exemption interne(Visibilite::LectureExempte::Interne);
  QSqlQuery q = Sql::executerSur(db, QStringLiteral("SELECT Num FROM Documents WHERE NumSoc = ?"),
                                 {NumSocMarqueur});
  if (!q.isActive()) return false;
  if (q.next()) return true;
  const Portail::Passage ecrivain(QStringLiteral("Documents"), Portail::Nature::Creation);
  QSqlQuery ins = Sql::executerSur(
      db,
      QStringLiteral("INSERT INTO Documents (NumSoc, DateCreation, NomDocument, Contenu, "
                     "Utilisateur) VALUES (?, ?, ?, ?, ?)"),
      {NumSocMarqueur, Horloge::maintenant(), QString::fromUtf8(NomMarqueur), QByteArray(""),
       QString(QLatin1String(""))});
  if (!ins.isActive()) {
    Systeme::logAdoError(QStringLiteral("fixFicDoubleODBC"), erreursDe(ins));
    return false;
  }
  return true;
}

// Returns 0 when the driver gives no usable key; the stores treat a number of 0 or less as a
// failed insert.
qint64 cleInseree(const QSqlQuery &q) {
  bool ok = false;
  const qint64 n = q.lastInsertId().toLongLong(&ok);
  return ok ? n : 0;
}

}  // namespace Interne

using namespace Interne;

// Both conditions count: the "(MySQL)" mark in the documents path has no effect outside ODBC mode.
bool EstModeMySQL() {
  return Fonctionnel::ModeODBC() &&
         principale().ODBCcheminPJ.contains(QStringLiteral("(MySQL)"), Qt::CaseSensitive);
}

// True when the program holds an argument or the synchronisation window is visible. The stores
// then keep the existing document instead of asking, and leave out the message of a failed write.
bool SansQuestion() {
  return !principale().Argument.isEmpty() ||
         Systeme::FeuilleVisible(QStringLiteral("FormSynchronisation"));
}

QString FichierTempsRequetes() {
  return Plateforme::CheminDansDossier(
      Plateforme::DossierTemp(),
      QStringLiteral("TpsRequetesZel_") + principale().Utilisateur + QStringLiteral(".txt"));
}

// Compares the bytes read with the file's size, so a read that stops short is reported as a
// failure and not stored as a truncated document. An empty file passes, 0 being equal to 0.
Systeme::AvisValeur<QByteArray> GetBytes(const QString &chemin) {
  QFile f(chemin);
  QByteArray octets;
  bool reussi = f.open(QIODevice::ReadOnly);
  if (reussi) {
    octets = f.readAll();
    reussi = f.error() == QFileDevice::NoError && octets.size() == f.size();
  }
  if (!reussi) {
    Systeme::LogError(QStringLiteral("GetBytes"), int(f.error()), f.errorString());
    return {QByteArray(),
            Systeme::Avis::Echec(QStringLiteral("Erreur de lecture du fichier: \r\n") + chemin)};
  }
  return octets;
}

namespace {

// A refusal of a store: -1 with its message (none: nothing to tell).
Systeme::AvisValeur<qint64> refusStockage(const QString &message = {}) {
  return {-1, Systeme::Avis::Echec(message)};
}

}  // namespace

// The contents are copied by the server from one table to the other and never pass through the
// program. The values follow the order of the question marks: three for the new row, then the
// number of the mail part.
bool CopierPieceMailVersSociete(qint64 numSoc, qint64 numPiece, const QString &nom,
                                const QString &lieu) {
  const Portail::Entree entree(QStringLiteral("Documents"), Portail::Nature::Creation, 0);
  if (!entree.ok()) return false;
  const QSqlQuery q = Sql::executer(
      QStringLiteral("INSERT INTO Documents (NumSoc, DateCreation, NomDocument, Contenu, "
                     "Utilisateur) SELECT ?, ?, ?, Contenu, 'Systeme' FROM PjMails WHERE Num = ?"),
      {numSoc, Horloge::maintenant(), nom, numPiece});
  if (q.isActive()) return true;
  Systeme::LogError(lieu, 0,
                    QStringLiteral("Pièce %1 non copiée : %2").arg(nom, q.lastError().text()));
  return false;
}

// Returns 0 for an empty path, for something that is not a file, and for contents already stored
// under the name. Otherwise the file gets a free name, a number being added when another document
// holds it, except under NumSocRequetes, where the new file replaces its namesake.
Systeme::AvisValeur<qint64> AjoutFicODBC(int numSoc, const QString &chemin, bool silencieux, bool) {
  if (chemin.isEmpty()) return qint64(0);
  // A company's document asks what its card asks (right 0); the saved report queries none.
  const Portail::Operation entree(numSoc > 0 ? 0 : -1, {QStringLiteral("Documents")},
                                  Portail::ToutesNatures);
  if (!entree.ok()) return refusStockage(entree.erreur());
  // The documents' writer: its own statements below.
  const Portail::Passage ecrivain(QStringLiteral("Documents"));
  Systeme::LogDebug(QStringLiteral("ajoutficodbc"), QStringLiteral("nomFic"), chemin);
  const QFileInfo fi(chemin);
  if (!fi.isFile()) return qint64(0);
  // Tested on the file's size before GetBytes would load it whole into memory.
  if (fi.size() > TailleMaxDocument)
    return refusStockage(!silencieux && !fenetreParametresOuSynchro() ? kMsgTaille : QString());
  Connexion c = ouvrirConnexion();
  if (!c) return refusStockage(kMsgChargement);
  QSqlDatabase db = c->base();
  const QString nom = nomStocke(chemin);
  Systeme::LogDebug(QStringLiteral("ajoutficodbc"), QStringLiteral("ficName"), nom);
  QString base, extension;
  decouperNom(nom, &base, &extension);
  Systeme::LogDebug(QStringLiteral("ajoutficodbc"), QStringLiteral("destNFic"), base);
  const Systeme::AvisValeur<QByteArray> lu = GetBytes(chemin);
  if (!lu.avis.ok) return refusStockage(lu.avis.message);
  const QByteArray &contenu = lu.valeur;
  // Upper case on both sides of the comparison: MySQL's MD5() answers in lower case. Comparing
  // hashes avoids bringing the stored contents back from the server.
  const QString empreinte = QString::fromLatin1(
      QCryptographicHash::hash(contenu, QCryptographicHash::Md5).toHex().toUpper());

  QString candidat;
  bool remplacerRequetes = false;
  // Tries the plain name, then "(1)", "(2)" and so on until one is free or holds the same
  // contents. If "CV.pdf" is stored with other contents, the next try is "CV(1).pdf"; if that one
  // has the same hash, nothing is written and the result is 0.
  for (int compteur = 0;; ++compteur) {
    if (compteur > 100000)
      return refusStockage();  // a folder of that many namesakes is not a real case
    candidat = (compteur == 0 || numSoc == NumSocRequetes)
                   ? nomDansLargeur(base, QString(), extension)
                   : nomDansLargeur(base, QStringLiteral("(%1)").arg(compteur), extension);
    const QString sql = QStringLiteral(
        "SELECT Num, NumSoc, NomDocument, MD5(Contenu) AS Hash FROM Documents WHERE NumSoc = ? "
        "AND NomDocument = ?");
    Systeme::LogDebug(QStringLiteral("ajoutficodbc"), QStringLiteral("query"), sql);
    // The writer's look-up of a free name among the documents it is about to store beside.
    const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
    QSqlQuery q = Sql::executerSur(db, sql, {numSoc, candidat});
    if (!q.isActive()) {
      Systeme::logAdoError(QStringLiteral("RecupFicOdbc"), erreursDe(q));
      return refusStockage(kMsgChargement);
    }
    bool trouve = false, meme = false;
    // Several rows may bear the same name; one of them with the same hash is enough to count the
    // file as stored.
    while (q.next()) {
      trouve = true;
      if (q.value(3).toString().toUpper() == empreinte) meme = true;
    }
    if (!trouve) break;
    // For this number the name is never numbered, so the loop ends here at the latest, and the row
    // found is deleted further down.
    if (numSoc == NumSocRequetes) {
      remplacerRequetes = true;
      break;
    }
    if (meme) return qint64(0);  // already stored under that name
  }

  // Done before the transaction opens, so the marker does not depend on the document's insert. Its
  // result is not tested: a missing marker does not stop the store.
  if (numSoc != NumSocMarqueur) assurerMarqueur(db);
  const QDateTime date = dateFichier(fi);
  Systeme::LogDebug(QStringLiteral("AjoutFicODBC"), QStringLiteral("ficRS!NumSoc"),
                    QString::number(numSoc));
  Systeme::LogDebug(QStringLiteral("AjoutFicODBC"), QStringLiteral("ficRS!DateCreation"),
                    date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  Systeme::LogDebug(QStringLiteral("AjoutFicODBC"), QStringLiteral("fDest"), candidat);
  Systeme::LogDebug(QStringLiteral("AjoutFicODBC"), QStringLiteral("ficRS!NomDocument"), candidat);

  Sql::Transaction tr(db);
  // A company's document: the company must still exist. Checked on the shared handle, which
  // sees a company its own transaction is creating (an import); a lock taken from this
  // connection would wait for that transaction, which waits for this insert.
  if (numSoc > 0) {
    const Fiches::Resultat societe = Fiches::Societes().retenir(numSoc);
    if (!societe.ecrit()) {
      Systeme::LogError(QStringLiteral("AjoutFicODBC"), 0,
                        societe.message(kMsgProbleme) + QStringLiteral(" (société ") +
                            QString::number(numSoc) + QLatin1Char(')'));
      return refusStockage(SansQuestion() ? QString() : societe.message(kMsgProbleme));
    }
  }
  // The old row is deleted in the same transaction as the insert, so that both take effect
  // together when it is validated.
  if (remplacerRequetes) {
    Sql::executerSur(db,
                     QStringLiteral("DELETE FROM Documents WHERE NumSoc = ? AND NomDocument = ?"),
                     {NumSocRequetes, candidat});
  }
  QSqlQuery ins = Sql::executerSur(
      db,
      QStringLiteral("INSERT INTO Documents (NumSoc, DateCreation, NomDocument, Contenu, "
                     "Utilisateur) VALUES (?, ?, ?, ?, ?)"),
      {numSoc, date, candidat, contenu, utilisateur()});
  const qint64 num = ins.isActive() ? cleInseree(ins) : -1;
  // The order matters: the transaction is validated only once the insert has given a key.
  if (num <= 0 || !tr.valider()) {
    const auto erreurs = erreursDe(ins);
    for (int i = 0; i < erreurs.size(); ++i)
      Systeme::LogDebug(QStringLiteral("AjoutFicODBC"), QStringLiteral("adoConn error"),
                        QStringLiteral("%1- %2 : %3")
                            .arg(i)
                            .arg(erreurs.at(i).numeroNatif)
                            .arg(erreurs.at(i).description));
    Systeme::logAdoError(QStringLiteral("AjouFicOdbc"), erreurs);
    return refusStockage(SansQuestion() ? QString() : kMsgProbleme);
  }
  return num;
}

namespace {

// The offer and mail stores share their steps.
struct Magasin {
  // Both names are put into the query text with arg() and cannot be bound as values, so they must
  // stay fixed names, as the two callers give them.
  QString table, proprietaire;
  bool document;  // offer document: size limit, "(NCV)", short names, own messages
};

// *ecrit tells a row really written from a file left aside. AjoutPjMailODBC needs the difference,
// because it deletes the source file afterwards.
Systeme::AvisValeur<qint64> ajouterDans(const Magasin &m, int numero, const QString &chemin,
                                        bool silencieux, bool remplacer,
                                        const Systeme::Question &question, bool *ecrit) {
  *ecrit = false;
  if (chemin.isEmpty()) return qint64(0);
  const QFileInfo fi(chemin);
  if (!fi.isFile()) return qint64(0);
  if (m.document && fi.size() > TailleMaxDocument)
    return refusStockage(!silencieux && !fenetreParametresOuSynchro() ? kMsgTaille : QString());
  const QString nom = m.document ? nomStocke(chemin) : fi.fileName();
  Connexion c = ouvrirConnexion();
  if (!c) return refusStockage(m.document ? kMsgRemonteeAO : QString());
  QSqlDatabase db = c->base();
  QElapsedTimer chrono;
  chrono.start();
  QSqlQuery q =
      Sql::executerSur(db,
                       QStringLiteral("SELECT Num FROM %1 WHERE %2 = ? AND NomDocument = ?")
                           .arg(m.table, m.proprietaire),
                       {numero, nom});
  if (!q.isActive()) {
    Systeme::logAdoError(QStringLiteral("RecupFicOdbc"), erreursDe(q));
    return refusStockage(m.document ? kMsgRemonteeAO : QString());
  }
  qint64 existant = 0;
  if (q.next()) existant = q.value(0).toLongLong();
  // Three ways to settle a namesake: when no question may be asked, the stored one stays; when the
  // caller is not silent, the user decides; when it is silent, `remplacer` decides. Keeping the
  // stored one returns 0, which is not a failure.
  if (existant > 0) {
    if (SansQuestion()) return qint64(0);
    if (!silencieux) {
      if (!Systeme::Demander(question, kMsgRemplacer)) return qint64(0);
    } else if (!remplacer) {
      return qint64(0);
    }
  }
  // Read only now, so that a file the user chooses not to store is not loaded for nothing.
  const Systeme::AvisValeur<QByteArray> lu = GetBytes(chemin);
  if (!lu.avis.ok) return refusStockage(lu.avis.message);
  const QByteArray &contenu = lu.valeur;
  // An offer document's name over 50 characters becomes "PJ " and its last 30 characters, 33 in
  // all. Taking the end keeps the extension, which a cut from the right would lose.
  QString nomLigne = nom;
  if (m.document && nomLigne.size() > kLongueurNomAO)
    nomLigne = QStringLiteral("PJ ") + nomLigne.right(30);
  nomLigne = nomLigne.left(kLongueurNom);

  QSqlQuery ecriture;
  // Stays at -1 until a statement succeeds; the test after both branches relies on it.
  qint64 num = -1;
  if (m.document) {
    const QVariantList valeurs = {numero, dateFichier(fi), nomLigne, contenu, utilisateur()};
    if (existant > 0) {
      ecriture = Sql::executerSur(
          db,
          QStringLiteral("UPDATE DocumentsAo SET NumAo = ?, DateCreation = ?, NomDocument = ?, "
                         "Contenu = ?, Utilisateur = ? WHERE Num = ?"),
          valeurs + QVariantList{existant});
      // Zero rows is accepted: MySQL may count none when the new values equal the stored ones, and
      // the document is then in place all the same.
      if (ecriture.isActive() && ecriture.numRowsAffected() >= 0) num = existant;
    } else {
      ecriture = Sql::executerSur(
          db,
          QStringLiteral("INSERT INTO DocumentsAo (NumAo, DateCreation, NomDocument, Contenu, "
                         "Utilisateur) VALUES (?, ?, ?, ?, ?)"),
          valeurs);
      if (ecriture.isActive()) num = cleInseree(ecriture);
    }
  } else {
    if (existant > 0) {
      // DateCreation is not in this statement: a replaced mail part keeps the date of its first
      // store.
      ecriture = Sql::executerSur(
          db,
          QStringLiteral(
              "UPDATE PjMails SET NumMsg = ?, NomDocument = ?, Contenu = ? WHERE Num = ?"),
          {numero, nomLigne, contenu, existant});
      if (ecriture.isActive()) num = existant;
    } else {
      // DateCreation and Utilisateur are NOT NULL columns: the moment and an empty name.
      ecriture = Sql::executerSur(
          db,
          QStringLiteral("INSERT INTO PjMails (NumMsg, DateCreation, NomDocument, Contenu, "
                         "Utilisateur) VALUES (?, ?, ?, ?, ?)"),
          {numero, Horloge::maintenant(), nomLigne, contenu, QString(QLatin1String(""))});
      if (ecriture.isActive()) num = cleInseree(ecriture);
    }
  }
  tracerTemps(QStringLiteral("Ajout fichier ") + (m.document ? echapperApostrophes(nom) : nom) +
              QStringLiteral(" sur MySQL : ") + QString::number(chrono.elapsed()) +
              QStringLiteral(" ms"));
  if (num <= 0) {
    Systeme::logAdoError(QStringLiteral("RecupFicOdbc"), erreursDe(ecriture));
    // A mail part's failure is told only to a caller that is not silent, whereas an offer
    // document's is told even to a silent one. Neither is told when SansQuestion() holds; the log
    // has it in all cases.
    const bool dire = m.document ? !SansQuestion() : (!silencieux && !SansQuestion());
    return refusStockage(dire ? kMsgProbleme : QString());
  }
  *ecrit = true;
  return num;
}

}  // namespace

Systeme::AvisValeur<qint64> AjoutFicAoODBC(int numAO, const QString &chemin, bool silencieux,
                                           bool remplacer, const Systeme::Question &question) {
  // Not used afterwards: the source file of an offer document stays where it is.
  bool ecrit = false;
  return ajouterDans({QStringLiteral("DocumentsAo"), QStringLiteral("NumAo"), true}, numAO, chemin,
                     silencieux, remplacer, question, &ecrit);
}

Systeme::AvisValeur<qint64> AjoutPjMailODBC(int numMsg, const QString &chemin, bool silencieux,
                                            bool remplacer, const Systeme::Question &question) {
  bool ecrit = false;
  const Systeme::AvisValeur<qint64> r =
      ajouterDans({QStringLiteral("PjMails"), QStringLiteral("NumMsg"), false}, numMsg, chemin,
                  silencieux, remplacer, question, &ecrit);
  // The source goes only once its row is safely in the base.
  if (ecrit && !QFile::remove(chemin))
    Systeme::LogError(QStringLiteral("AjoutPjMailODBC"), 0,
                      QStringLiteral("Fichier non supprimé après stockage : ") + chemin);
  return r;
}

// Stores the parts of one mail together or not at all: the first failure returns -1 before the
// transaction is validated. Unlike the single-file stores it takes the contents from memory and
// looks for no namesake, so a second call with the same parts would add them again.
Systeme::AvisValeur<int> AjoutPiecesMailODBC(int numMsg, const QList<PieceMail> &pieces) {
  const auto echec = [](const QString &cause) {
    Systeme::LogError(QStringLiteral("AjoutPiecesMailODBC"), 0, cause);
    return Systeme::AvisValeur<int>(-1, Systeme::Avis::Echec(QString()));
  };
  if (pieces.isEmpty()) return 0;
  Connexion c = ouvrirConnexion();
  if (!c)
    return echec(QStringLiteral("Pièces du mail %1 : pas de connexion à la base").arg(numMsg));
  QSqlDatabase db = c->base();
  QElapsedTimer chrono;
  chrono.start();
  Sql::Transaction tr(db);
  if (!tr.active())
    return echec(QStringLiteral("Pièces du mail %1 : transaction impossible : %2")
                     .arg(numMsg)
                     .arg(tr.erreur().text()));
  // One statement prepared once for every row: a mail may carry thousands of parts.
  QSqlQuery q(db);
  if (!q.prepare(QStringLiteral("INSERT INTO PjMails (NumMsg, DateCreation, NomDocument, Contenu, "
                                "Utilisateur) VALUES (?, ?, ?, ?, ?)")))
    return echec(QStringLiteral("Pièces du mail %1 : %2").arg(numMsg).arg(q.lastError().text()));
  // DateCreation and Utilisateur are NOT NULL columns: the moment and an empty name.
  const QVariant date = Sql::valeurLiee(Horloge::maintenant(), db);
  // The values common to all rows are converted once, before the loop.
  const QVariant vide = Sql::valeurLiee(QString(QLatin1String("")), db);
  for (const PieceMail &p : pieces) {
    // Bound by position, so the five indexes must follow the order of the columns in the prepared
    // INSERT.
    q.bindValue(0, numMsg);
    q.bindValue(1, date);
    q.bindValue(2, p.nom.left(kLongueurNom));
    q.bindValue(3, p.contenu);
    q.bindValue(4, vide);
    if (!q.exec()) {
      Systeme::logAdoError(QStringLiteral("AjoutPiecesMailODBC"), erreursDe(q));
      return echec(QStringLiteral("Pièce %1 du mail %2 non enregistrée").arg(p.nom).arg(numMsg));
    }
  }
  if (!tr.valider())
    return echec(QStringLiteral("Pièces du mail %1 non enregistrées : %2")
                     .arg(numMsg)
                     .arg(tr.erreur().text()));
  tracerTemps(QStringLiteral("Ajout de %1 pièces du mail %2 sur MySQL : %3 ms")
                  .arg(pieces.size())
                  .arg(numMsg)
                  .arg(chrono.elapsed()));
  return int(pieces.size());
}

// --- fetching -------------------------------------------------------------------------------

Systeme::AvisValeur<QString> RecupFicOdbc(const QString &sql, const QVariantList &valeurs,
                                          const QString &nom, const QString &dossier) {
  // A failure has an empty path and a failed notice; a document that is not found has an empty
  // path too, but no failure. Callers must look at the notice to tell them apart.
  const auto echec = [](const QString &message) {
    return Systeme::AvisValeur<QString>(QString(), Systeme::Avis::Echec(message));
  };
  Connexion c = ouvrirConnexion();
  if (!c) return echec(kMsgVisualisation);
  QElapsedTimer chrono;
  chrono.start();
  QSqlQuery q = Sql::executerSur(c->base(), sql, valeurs);
  const qint64 ms = chrono.elapsed();
  if (!q.isActive()) {
    Systeme::logAdoError(QStringLiteral("RecupFicOdbc"), erreursDe(q));
    return echec(kMsgChargement);
  }
  // Only the first row is used, so a query that may match several has to set its own order, as
  // RecupFicSociete does.
  const bool trouve = q.next();
  QString nomLigne;
  if (trouve) {
    nomLigne = q.value(QStringLiteral("NomDocument")).toString();
    tracerTemps(QStringLiteral("Chargement fichier à ouvrir ") + nomLigne + QStringLiteral(" : ") +
                QString::number(ms) + QStringLiteral(" ms"));
  }
  const QString dossierCopie = dossier.isEmpty() ? Plateforme::DossierTemp() : dossier;
  // A name given by the caller comes before the one stored in the row.
  const QString nomCopie = nom.isEmpty() ? nomLigne : nom;
  QString chemin;
  if (!nomCopie.isEmpty()) {
    chemin = Plateforme::CheminDansDossier(dossierCopie, nomCopie);
    // An earlier copy is removed before it is known whether there is a new one, so that when the
    // document is gone no old copy remains under that name. A copy that cannot be removed, for
    // instance because a program holds it open on Windows, ends the fetch here.
    if (QFileInfo::exists(chemin) && !QFile::remove(chemin)) return echec(kMsgVisualisation);
  }
  if (!trouve || chemin.isEmpty()) return QString();
  if (!BlobModule::BlobVersFichier(BlobModule::ColonneDe(q.value(QStringLiteral("Contenu"))),
                                   chemin))
    return echec(kMsgVisualisation);
  return chemin;
}

namespace {

// A stored document of `table` matching `condition`, among those of the records the user may
// see (a company's, an offer's, a mail's of a company he may see): a hidden one reads as absent.
Systeme::AvisValeur<QString> recupVisible(const QString &table, const Filtre &condition,
                                          const QString &fin, const QString &nom,
                                          const QString &dossier) {
  // The visibility rule is part of the query and not a check made afterwards, so a hidden document
  // gives the same answer as one that does not exist.
  const Visibilite::Regle r = Visibilite::Regle::courante();
  Filtre vue;
  if (table == QLatin1String("Documents")) {
    vue = r.parSociete(QStringLiteral("Documents.NumSoc"));
  } else if (table == QLatin1String("DocumentsAo")) {
    vue = r.parOffre(QStringLiteral("DocumentsAo.NumAo"));
  } else {
    // A mail part has no company of its own; the rule is applied to the company of its message,
    // through Messages. When the rule is empty no condition is added, and a part is then found
    // even without its message row.
    const Filtre s = r.parSociete(QStringLiteral("pj_m.NumSoc"));
    if (!s.estVide())
      vue = Filtre(QStringLiteral("EXISTS (SELECT 1 FROM Messages pj_m WHERE pj_m.Num = "
                                  "PjMails.NumMsg AND ") +
                       s.sql() + QLatin1Char(')'),
                   s.valeurs());
  }
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT * FROM ") + table, condition.et(vue), fin);
  return RecupFicOdbc(f.sql(), f.valeurs(), nom, dossier);
}

}  // namespace

// Number and name must both match the row, so a number paired with another document's name finds
// nothing.
Systeme::AvisValeur<QString> RecupFicDocument(int numero, const QString &nom) {
  if (numero == 0 || nom.isEmpty()) return QString();
  return recupVisible(QStringLiteral("Documents"),
                      Filtre(QStringLiteral("Num = ? AND NomDocument = ?"), {numero, nom}), {}, nom,
                      QString());
}

// A company may hold several documents of one name; the one with the lowest Num is fetched.
Systeme::AvisValeur<QString> RecupFicSociete(int numSoc, const QString &nom) {
  if (numSoc == 0 || nom.isEmpty()) return QString();
  return recupVisible(QStringLiteral("Documents"),
                      Filtre(QStringLiteral("NumSoc = ? AND NomDocument = ?"), {numSoc, nom}),
                      QStringLiteral("ORDER BY Num"), nom, QString());
}

Systeme::AvisValeur<QString> RecupFicAO(int numero, const QString &nom) {
  if (numero == 0 || nom.isEmpty()) return QString();
  return recupVisible(QStringLiteral("DocumentsAo"),
                      Filtre(QStringLiteral("Num = ? AND NomDocument = ?"), {numero, nom}), {}, nom,
                      QString());
}

// Adds the company to the test of number and name: a document attached to another company is not
// found, even if its number and name are right.
Systeme::AvisValeur<QString> RecupFicDocumentDe(int numSoc, int numero, const QString &nom) {
  if (numero == 0 || nom.isEmpty()) return QString();
  return recupVisible(
      QStringLiteral("Documents"),
      Filtre(QStringLiteral("Num = ? AND NumSoc = ? AND NomDocument = ?"), {numero, numSoc, nom}),
      {}, nom, QString());
}

Systeme::AvisValeur<QString> RecupFicAODe(int numAO, int numero, const QString &nom) {
  if (numero == 0 || nom.isEmpty()) return QString();
  return recupVisible(
      QStringLiteral("DocumentsAo"),
      Filtre(QStringLiteral("Num = ? AND NumAo = ? AND NomDocument = ?"), {numero, numAO, nom}), {},
      nom, QString());
}

// Here the name is not a search condition, it only names the copy; the number alone selects the
// part.
Systeme::AvisValeur<QString> RecupPjMail(int numero, const QString &nom, const QString &dossier) {
  if (numero == 0 || nom.isEmpty()) return QString();
  return recupVisible(QStringLiteral("PjMails"), Filtre(QStringLiteral("Num = ?"), {numero}), {},
                      nom, dossier);
}

// The answers differ in kind: a null QVariant when there is no connection or the column cannot be
// read, an empty string when no row matches or the query fails, the latter with a notice, and a
// byte array when the mail is found.
Systeme::AvisValeur<QVariant> LireEmlODBC(int numMsg, const QString &nom) {
  Connexion c = ouvrirConnexion();
  if (!c) return QVariant();
  // The mail's own copy, of a mail of a company the user may see.
  const Filtre s = Visibilite::Regle::courante().parSociete(QStringLiteral("pj_m.NumSoc"));
  const Filtre vue =
      s.estVide() ? Filtre()
                  : Filtre(QStringLiteral("EXISTS (SELECT 1 FROM Messages pj_m WHERE pj_m.Num = "
                                          "PjMails.NumMsg AND ") +
                               s.sql() + QLatin1Char(')'),
                           s.valeurs());
  const Filtre f = Sql::avecCondition(QStringLiteral("SELECT Contenu FROM PjMails"),
                                      Filtre(QStringLiteral("NumMsg = ? AND NomDocument = ?"),
                                             {numMsg, nom + QStringLiteral(".eml")})
                                          .et(vue));
  QSqlQuery q = Sql::executerSur(c->base(), f.sql(), f.valeurs());
  if (!q.isActive()) {
    Systeme::logAdoError(QStringLiteral("RecupFicOdbc"), erreursDe(q));
    return {QVariant(QString(QLatin1String(""))), Systeme::Avis::Echec(kMsgChargement)};
  }
  if (!q.next()) return QVariant(QString(QLatin1String("")));
  int erreur = 0;
  const QByteArray octets = BlobModule::BlobVersOctets(BlobModule::ColonneDe(q.value(0)), &erreur);
  if (erreur != 0) return QVariant();
  // Stored contents that are empty come back as an empty byte array that is not null, so that they
  // still read as a mail found.
  return QVariant(octets.isNull() ? QByteArray("") : octets);
}

// Copies the files of the company folders into Documents and leaves the folders as they are. It
// may be run again: AjoutFicODBC returns 0 for a file whose contents are already stored under its
// name.
void RepriseFichiersODBC(const Systeme::Annonce &annonce) {
  if (!Fonctionnel::ModeODBC()) {
    LiensFenetre::AfficherInfo(QStringLiteral("Reprise fichiers Terminée"));
    return;
  }
  // The numbers are read first: the shared handle may be replaced while events run.
  QList<qint64> societes;
  {
    // The move of every company's files into the base: a whole-base upkeep.
    const Visibilite::Exemption maintenance(Visibilite::LectureExempte::Maintenance);
    QSqlQuery q = Sql::executer(QStringLiteral("SELECT Num FROM Societes ORDER BY Num"));
    if (!q.isActive()) return;
    while (q.next()) societes << q.value(0).toLongLong();
  }
  for (const qint64 n : societes) {
    const QString dossier = PiecesJointes::DossierSociete(n);
    const QStringList fichiers = PiecesJointes::DocumentsDuDossier(dossier);
    if (!fichiers.isEmpty()) {
      // Lets the windows redraw and respond between two companies, as the whole run takes place in
      // this one call.
      QCoreApplication::processEvents();
      for (const QString &f : fichiers)
        if (f.size() > 5) {
          const Systeme::Avis a =
              AjoutFicODBC(int(n), dossier + QLatin1Char('/') + f, false, false).avis;
          Systeme::Annoncer(annonce, a);
        }
    }
    LiensFenetre::AfficherInfo(QStringLiteral("Enreg No ") + QString::number(n));
  }
  Fonctionnel::FermerBase();
  LiensFenetre::AfficherInfo(QStringLiteral("Reprise fichiers Terminée"));
}

}  // namespace ModFicODBC

namespace BlobModule {

namespace {
// The size in bytes of one write in BlobVersFichier.
constexpr qint64 kMorceauPiecesJointes = 16384;
}

// Deduces the column's type from the value. A null of neither text nor binary type is taken as
// long binary data, which reads as empty; a number or a date becomes Autre and is marked as not
// holding long data, so BlobVersOctets refuses it.
Colonne ColonneDe(const QVariant &valeur) {
  Colonne c;
  c.valeur = valeur;
  switch (valeur.metaType().id()) {
    case QMetaType::QByteArray:
      c.type = Colonne::Type::BinaireLong;
      break;
    case QMetaType::QString:
      c.type = Colonne::Type::TexteLong;
      break;
    default:
      c.type = valeur.isNull() ? Colonne::Type::BinaireLong : Colonne::Type::Autre;
      c.donneesLongues = valeur.isNull();
  }
  return c;
}

// Writes through QSaveFile, so the target appears or changes only at commit(), and a failed write
// leaves it untouched. The bytes go out in pieces when `taille` is negative or above `seuil`,
// otherwise in one write.
bool BlobVersFichier(const Colonne &colonne, const QString &fichier, qint64 taille, qint64 seuil) {
  QSaveFile f(fichier);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray octets;
  if (colonne.type == Colonne::Type::BinaireLong)
    octets = colonne.valeur.toByteArray();
  else if (colonne.type == Colonne::Type::TexteLong)
    octets = Systeme::VersCp1252(colonne.valeur.toString());
  if (colonne.type != Colonne::Type::Autre) {
    qint64 aEcrire = octets.size();
    // A size above the threshold also limits what is written: with 40000 bytes, `taille` 10000 and
    // `seuil` 5000, the first 10000 go out. With `taille` 5000 and `seuil` 10000 the limit does
    // not apply and all 40000 are written.
    if (taille >= 0 && seuil < taille) aEcrire = qMin<qint64>(taille, octets.size());
    if (taille < 0 || seuil < taille) {
      // The last piece is the remainder: 40000 bytes go out as 16384, 16384 and 7232.
      for (qint64 pos = 0; pos < aEcrire; pos += kMorceauPiecesJointes)
        if (f.write(octets.constData() + pos, qMin(kMorceauPiecesJointes, aEcrire - pos)) < 0)
          return false;
    } else if (f.write(octets) != octets.size()) {
      return false;
    }
  }
  return f.commit();
}

// Both pointers are optional. *numeroErreur is set to 0 on success, so a caller need not clear it
// before the call; *description is written only on an error.
QByteArray BlobVersOctets(const Colonne &colonne, int *numeroErreur, QString *description) {
  if (!colonne.donneesLongues) {
    if (numeroErreur) *numeroErreur = 1001;
    if (description) *description = QStringLiteral("Field doesn't support GetChunk method.");
    return QByteArray();
  }
  if (numeroErreur) *numeroErreur = 0;
  if (colonne.type == Colonne::Type::TexteLong)
    return Systeme::VersCp1252(colonne.valeur.toString());
  return colonne.valeur.toByteArray();
}

}  // namespace BlobModule

namespace PiecesJointes {

// Company 12 gives "/PJ/S12" under principale().Chemin. The path is only put together here;
// nothing is created on the disk.
QString DossierSociete(qint64 numSoc) {
  return principale().Chemin + QStringLiteral("/PJ/S") + QString::number(numSoc);
}

QString DossierAO(qint64 numAO) {
  return principale().Chemin + QStringLiteral("/PJ/AO") + QString::number(numAO);
}

QString DossierEMails() {
  return principale().Chemin + QStringLiteral("/PJ/Emails");
}

QString FichierEMail(qint64 numMsg) {
  return DossierEMails() + QStringLiteral("/EMail") + QString::number(numMsg) +
         QStringLiteral(".eml");
}

// mkpath creates the missing parents as well, and answers true when the folder is already there.
bool CreerDossier(const QString &dossier) {
  return QDir().mkpath(dossier);
}

// Returns the path of the copy, or an empty string on a failure. A file of the same name already
// in the folder is replaced, and only once the copy is complete.
QString CopierDansDossier(const QString &source, const QString &dossier) {
  QFile in(source);
  if (!QFileInfo(source).isFile() || !CreerDossier(dossier) || !in.open(QIODevice::ReadOnly))
    return QString();
  const QString destination = Plateforme::CheminDansDossier(dossier, QFileInfo(source).fileName());
  // The source may already be the file in that folder; it is then returned as it is, not copied
  // onto itself. Canonical paths make two spellings of one path, or a link to the file, compare as
  // equal.
  if (QFileInfo(destination).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
    return destination;
  QSaveFile out(destination);
  if (!out.open(QIODevice::WriteOnly)) return QString();
  while (!in.atEnd()) {
    // Copied in blocks of 65536 bytes, so a large file is not held whole in memory.
    const QByteArray bloc = in.read(1 << 16);
    if (in.error() != QFileDevice::NoError || out.write(bloc) != bloc.size()) {
      // Drops the unfinished copy: the destination keeps its former contents, or stays absent if
      // there was none.
      out.cancelWriting();
      return QString();
    }
  }
  return out.commit() ? destination : QString();
}

// False for an empty name, a missing file or a folder, as well as for a file that cannot be
// deleted.
bool SupprimerDuDossier(const QString &dossier, const QString &nom) {
  if (nom.isEmpty()) return false;
  const QString chemin = Plateforme::CheminDansDossier(dossier, nom);
  return QFileInfo(chemin).isFile() && QFile::remove(chemin);
}

// Files only, in name order, without the subfolders. A folder that does not exist gives an empty
// list, so RepriseFichiersODBC need not test for it first.
QStringList DocumentsDuDossier(const QString &dossier) {
  return QDir(dossier).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace PiecesJointes
