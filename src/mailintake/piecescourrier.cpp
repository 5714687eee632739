// Filing the attachments of received mails among a company's documents (files under PJ/S<n>,
// or Documents rows in blob mode), and the repair of integrated applications filed nowhere.

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/sql.h"
#include "mail/nomsfichiers.h"
#include "mail/stockmails.h"
#include "mailintake/integrationcourrier.h"
#include "mailintake/mailbrut.h"

namespace CourrierRecu {

namespace {

const QString pieces_lieu = QStringLiteral("MAJbaseCourrier");
// Longest cleaned name kept, so that the " (n)" numbering always fits in a file name.
constexpr int pieces_longueurNom = 150;

// "name.ext" -> "name (n).ext" ("name (n)" without extension).
QString pieces_numeroter(const QString &nom, int n) {
  if (n <= 1) return nom;
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  const QString numero = QStringLiteral(" (%1)").arg(n);
  return point > 0 ? nom.left(point) + numero + nom.mid(point) : nom + numero;
}

// The attachments written into `dossier` made durable on the disk, together.
void pieces_synchroniser(const QString &dossier) {
  QString cause;
  if (!Systeme::SynchroniserDisque(dossier, &cause))
    Systeme::LogError(pieces_lieu, 0,
                      QStringLiteral("Pièces jointes non synchronisées sur le disque : ") + cause);
}

// One attachment into the company folder under a name of its own; its path, "" on failure.
// `suivants`: the numbers already taken by the mail's attachments before it. The content goes
// into the file that reserved the name, while it is still open: reopening it to write would
// truncate it, and the file system then writes the file out at its closing, which made a mail
// of thousands of attachments twice as slow. The disk is synchronised once for all the mail's
// attachments (pieces_synchroniser) rather than once per file.
QString pieces_deposer(const QString &dossier, const PieceRecue &piece, NumerosPieces &suivants) {
  return ReserverFichier(dossier, piece.nom, &suivants, [&piece](QFile &f) {
    return f.write(piece.contenu) == piece.contenu.size();
  });
}

// The names of company `numSoc`'s documents, in lower case; a company `regle` lets the one who
// acts see (the intake files on no other).
QSet<QString> pieces_nomsDocuments(qint64 numSoc, const Visibilite::Regle &regle) {
  QSet<QString> pris;
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT NomDocument FROM Documents"),
                         Filtre(QStringLiteral("NumSoc = ?"), {numSoc})
                             .et(regle.parSociete(QStringLiteral("Documents.NumSoc"))));
  for (const QVariantMap &l : Sql::lignes(f.sql(), f.valeurs()))
    pris.insert(l.value(QStringLiteral("NomDocument")).toString().toLower());
  return pris;
}

// The first name of the numbering of `nom` that is not in `pris` (lower case), from the number
// `suivants` holds for it; the name is then taken.
QString pieces_nomLibre(QSet<QString> &pris, NumerosPieces &suivants, const QString &nom) {
  const QString propre = NomPieceNettoye(nom);
  int &n = suivants[propre.toLower()];
  for (n = std::max(n, 1);; ++n) {
    const QString candidat = pieces_numeroter(propre, n);
    if (!pris.contains(candidat.toLower())) {
      pris.insert(candidat.toLower());
      ++n;
      return candidat;
    }
  }
}

// Blob mode: every attachment row of the mail copied by the server into a document of the
// company; not the raw mail's own row ("<Source>.eml"), a forwarded mail (another .eml) is.
void pieces_copierPjMails(qint64 numSoc, qint64 numMsg, const Visibilite::Regle &regle) {
  // The mail's parts filed among the company's documents ask what the company's card asks
  // (right 0; the hidden copy's intake passes).
  const Portail::Operation pieces(0, {QStringLiteral("Documents")});
  if (!pieces.ok()) return;
  bool ok = false;
  const QString brut = StockMails::NomPieceBruteMessage(numMsg);
  // The parts of a mail filed on no company or on one the one who acts may see.
  const Filtre vu = regle.parSociete(QStringLiteral("vis_m.NumSoc"));
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, NomDocument FROM PjMails"),
      Filtre(QStringLiteral("NumMsg = ?"), {numMsg})
          .et(vu.estVide() ? vu
                           : Filtre(QStringLiteral("EXISTS (SELECT 1 FROM Messages vis_m WHERE "
                                                   "vis_m.Num = PjMails.NumMsg AND ") +
                                        vu.sql() + QLatin1Char(')'),
                                    vu.valeurs())),
      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> lignes = Sql::lignes(f.sql(), f.valeurs(), &ok);
  if (!ok) {
    Systeme::LogError(QStringLiteral("MajBaseCourrier"), 0,
                      QStringLiteral("Lecture des pièces du mail %1 impossible").arg(numMsg));
    return;
  }
  // The names the company's documents bear, read once for the whole mail; the copies written
  // together (one commit each made a mail of thousands of parts take a minute).
  // `uneAUne`: each copy its own write, a refused one named and the others kept; otherwise all
  // in the transaction, false at the first refusal.
  const auto copier = [&](bool uneAUne) {
    QSet<QString> pris = pieces_nomsDocuments(numSoc, regle);
    NumerosPieces suivants;
    for (const QVariantMap &l : lignes) {
      const QString nom = l.value(QStringLiteral("NomDocument")).toString();
      if (nom.compare(brut, Qt::CaseInsensitive) == 0) continue;
      const QString libre = pieces_nomLibre(pris, suivants, nom);
      if (ModFicODBC::CopierPieceMailVersSociete(numSoc,
                                                 l.value(QStringLiteral("Num")).toLongLong(), libre,
                                                 QStringLiteral("MajBaseCourrier")))
        continue;
      if (!uneAUne) return false;
    }
    return true;
  };
  {
    Sql::Transaction tr;
    if (tr.active() && copier(false) && tr.valider()) return;
    // A refused copy may have undone the others with the transaction (the server's rollback of
    // a deadlock), and the mail is already marked as filed: the copies are made again one by
    // one, so that the refused part alone is missing.
    if (tr.active()) tr.annuler();
  }
  Systeme::LogError(QStringLiteral("MajBaseCourrier"), 0,
                    QStringLiteral("Pièces du mail %1 copiées une à une").arg(numMsg));
  copier(true);
}

}  // namespace

QString NomPieceNettoye(const QString &nom) {
  const QString n = NomsFichiers::FileNValide(nom).trimmed();
  // Nothing but dots is no name either.
  if (QString(n).remove(QLatin1Char('.')).trimmed().isEmpty())
    return QStringLiteral("Pièce jointe");
  // The name the file will bear (no leading dot, no "..", a length that leaves room for " (n)").
  return Plateforme::NettoyerNomFichier(n, pieces_longueurNom);
}

QString ReserverFichier(const QString &dossier, const QString &nom, NumerosPieces *suivants,
                        const std::function<bool(QFile &)> &remplir) {
  const QString propre = NomPieceNettoye(nom);
  NumerosPieces seul;
  int &n = (suivants ? *suivants : seul)[propre.toLower()];
  // Each try passes a file of the folder that bears the name: at most as many as it holds.
  for (n = std::max(n, 1); n < kNumeroPieceMax; ++n) {
    const QString chemin = Plateforme::CheminDansDossier(dossier, pieces_numeroter(propre, n));
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      ++n;
      if (!remplir) return chemin;
      const bool ecrit = remplir(f);
      f.close();
      if (ecrit && f.error() == QFileDevice::NoError) return chemin;
      f.remove();
      return {};
    }
    if (!f.exists()) return {};  // not a name taken: the folder cannot be written
  }
  return {};
}

QString NomDocumentLibre(qint64 numSoc, const QString &nom) {
  QSet<QString> pris = pieces_nomsDocuments(numSoc, Visibilite::Regle::deQuiAgit());
  NumerosPieces suivants;
  return pieces_nomLibre(pris, suivants, nom);
}

void ClasserPiecesJointes(const MessageRecu &m, const EtatIntegration &e) {
  if (e.NumSoc <= 0 || !(m.Type.isEmpty() || m.Type == QLatin1String("CAND")) ||
      !Parametres::Coche(QStringLiteral("RecupPJ")))
    return;
  if (ModFicODBC::EstModeMySQL()) {
    pieces_copierPjMails(e.NumSoc, m.Num, e.regle());
    return;
  }
  const QString brut = PiecesJointes::FichierEMail(m.Num);
  if (!QFileInfo::exists(brut)) return;
  const QString dossier = PiecesJointes::DossierSociete(e.NumSoc);
  if (!PiecesJointes::CreerDossier(dossier)) {
    Systeme::LogError(pieces_lieu, 0, QStringLiteral("Dossier impossible à créer : ") + dossier);
    return;
  }
  const MailBrut mail = LireFichierMail(brut);
  if (!mail.ok) {
    Systeme::LogError(pieces_lieu, 0, QStringLiteral("Mail illisible : ") + brut);
    return;
  }
  bool reprise = false;
  QStringList noms;
  NumerosPieces suivants;
  for (const PieceRecue &p : mail.pieces) {
    noms << NomPieceNettoye(p.nom);
    if (!pieces_deposer(dossier, p, suivants).isEmpty()) continue;
    // Once more; when the second try files it, the stored mail takes the cleaned names.
    if (!pieces_deposer(dossier, p, suivants).isEmpty()) {
      reprise = true;
      continue;
    }
    Systeme::LogError(pieces_lieu, 0,
                      QStringLiteral("Pièce jointe non enregistrée : ") + p.nom +
                          QStringLiteral(" -> ") + dossier);
  }
  pieces_synchroniser(dossier);
  if (reprise && !RenommerPieces(brut, noms))
    Systeme::LogError(pieces_lieu, 0, QStringLiteral("Mail non réécrit : ") + brut);
}

void ExtractPJS(qint64 numSoc, qint64 numMsg) {
  if (ModFicODBC::EstModeMySQL()) {
    pieces_copierPjMails(numSoc, numMsg, Visibilite::Regle::deQuiAgit());
    return;
  }
  const QString brut = PiecesJointes::FichierEMail(numMsg);
  if (!QFileInfo::exists(brut)) return;
  const MailBrut mail = LireFichierMail(brut);
  if (!mail.ok) {
    Systeme::LogError(pieces_lieu, 0, QStringLiteral("Mail illisible : ") + brut);
    return;
  }
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  if (!PiecesJointes::CreerDossier(dossier)) {
    Systeme::LogError(pieces_lieu, 0, QStringLiteral("Dossier impossible à créer : ") + dossier);
    return;
  }
  QStringList noms;
  bool renommee = false;
  NumerosPieces suivants;
  for (const PieceRecue &p : mail.pieces) {
    const QString propre = NomPieceNettoye(p.nom);
    noms << propre;
    renommee = renommee || propre != p.nom;
    if (pieces_deposer(dossier, p, suivants).isEmpty())
      Systeme::LogError(pieces_lieu, 0,
                        QStringLiteral("Pièce jointe non enregistrée : ") + p.nom +
                            QStringLiteral(" -> ") + dossier);
  }
  pieces_synchroniser(dossier);
  // The stored mail then names its attachments as they were filed.
  if (renommee && !RenommerPieces(brut, noms))
    Systeme::LogError(pieces_lieu, 0, QStringLiteral("Mail non réécrit : ") + brut);
}

int FixOrphanMails() {
  bool ok = false;
  // Filed on no company: the one who acts may read them. Each goes to a company he may see.
  const Visibilite::Regle regle = Visibilite::Regle::deQuiAgit();
  const Filtre lus = Sql::avecCondition(
      QStringLiteral("SELECT Num, EmailExpediteur, DateHeure, Contenu FROM Messages"),
      Filtre(QStringLiteral("MAJBase = ? AND (NumSoc = 0 OR NumSoc IS NULL) AND Contenu LIKE ?") +
                 Sql::clauseEchappement(),
             {true, QStringLiteral("%") + Sql::echapperLike(QStringLiteral("CANDIDATURE TRAIT")) +
                        QStringLiteral("%")})
          .et(regle.parSociete(QStringLiteral("Messages.NumSoc"))),
      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> orphelins = Sql::lignes(lus.sql(), lus.valeurs(), &ok);
  if (!ok) {
    Systeme::LogError(QStringLiteral("FixOrphanMails-sqlQuery"), 0,
                      QStringLiteral("Sélection des candidatures sans société impossible"));
    return 0;
  }
  int reparees = 0;
  for (const QVariantMap &o : orphelins) {
    const qint64 num = o.value(QStringLiteral("Num")).toLongLong();
    const Filtre contact = Sql::avecCondition(
        QStringLiteral("SELECT NumSoc FROM Contacts"),
        Filtre(QStringLiteral("Email = ?"), {o.value(QStringLiteral("EmailExpediteur")).toString()})
            .et(regle.parSociete(QStringLiteral("Contacts.NumSoc"))),
        QStringLiteral("ORDER BY Num") + Sql::limite(1));
    const QVariant numSocContact = Sql::valeur(contact.sql(), contact.valeurs());
    const qint64 numSoc = numSocContact.toLongLong();
    if (!numSocContact.isValid() || numSoc <= 0) continue;
    // Taken by this repair only: another copy repairing at the same time leaves it.
    if (Sql::modifier(
            QStringLiteral("Messages"), {{QStringLiteral("NumSoc"), numSoc}},
            Filtre(QStringLiteral("Num = ? AND (NumSoc = 0 OR NumSoc IS NULL)"), {num})) != 1)
      continue;
    const QDateTime date = Sql::lireDateHeure(o.value(QStringLiteral("DateHeure")));
    if (Fiches::Evenements()
            .inserer({{QStringLiteral("NumSoc"), numSoc},
                      {QStringLiteral("DateEvenement"), date},
                      {QStringLiteral("DateCreationEvt"), date},
                      {QStringLiteral("Utilisateur"), QStringLiteral("Systeme")},
                      {QStringLiteral("Detail"), o.value(QStringLiteral("Contenu")).toString()}})
            .num <= 0)
      Systeme::LogError(QStringLiteral("FixOrphanMails-updQuery"), 0,
                        QStringLiteral("Evènement du mail %1 non écrit").arg(num));
    ExtractPJS(numSoc, num);
    ++reparees;
  }
  return reparees;
}

}  // namespace CourrierRecu
