#include "data/reparation.h"

#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>

#include "common/encodage.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "data/piecesjointes.h"
#include "data/piecesjointes_p.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ModFicODBC {

using namespace Interne;

namespace {

constexpr qsizetype kMorceauReparation = 32768;  // bytes of stored content converted at a time

// The one byte of a two-byte unit, or -1 when the unit is no character of the code page.
int octetDe(uchar bas, uchar haut) {
  return Systeme::CodeCp1252(QChar(char16_t(bas | (haut << 8))));
}

void convertirMorceau(const char *debut, qsizetype octets, QByteArray &sortie) {
  for (qsizetype i = 0; i + 1 < octets; i += 2) {
    const int o = octetDe(uchar(debut[i]), uchar(debut[i + 1]));
    sortie.append(char(o < 0 ? '?' : o));
  }
}

bool estRembourrage(const QByteArray &b, qsizetype depuis) {
  for (qsizetype i = depuis; i < b.size(); ++i) {
    const char c = b.at(i);
    if (c != '\0' && c != ' ' && c != '\r' && c != '\n' && c != '\t') return false;
  }
  return true;
}

}  // namespace

bool EstDoubleOctet(const QByteArray &contenu) {
  if (contenu.size() % 2 != 0) return false;
  const auto *d = reinterpret_cast<const uchar *>(contenu.constData());
  for (qsizetype i = 0; i < contenu.size(); i += 2)
    if (octetDe(d[i], d[i + 1]) < 0) return false;
  return true;
}

QByteArray ConvertirDoubleOctet(const QByteArray &contenu) {
  const qsizetype taille = contenu.size() - contenu.size() % 2;
  QByteArray sortie;
  sortie.reserve(taille / 2);
  // The first piece is the remainder, then whole pieces, as the stored value is read.
  const qsizetype premier = taille % kMorceauReparation;
  convertirMorceau(contenu.constData(), premier, sortie);
  for (qsizetype pos = premier; pos < taille; pos += kMorceauReparation)
    convertirMorceau(contenu.constData() + pos, kMorceauReparation, sortie);
  // A PDF may hold several end marks (incremental saves): only padding after the last one goes.
  if (sortie.startsWith("%PDF")) {
    const qsizetype marque = sortie.lastIndexOf("%%EOF");
    if (marque >= 0) {
      qsizetype fin = marque + 5;
      for (int k = 0;
           k < 2 && fin < sortie.size() && (sortie.at(fin) == '\r' || sortie.at(fin) == '\n'); ++k)
        ++fin;
      if (fin < sortie.size() && estRembourrage(sortie, fin)) sortie.truncate(fin);
    }
  }
  return sortie;
}

Systeme::Avis fixFicDoubleODBC() {
  // The repair of the stored documents: a whole-base upkeep that shows no record.
  const Visibilite::Exemption maintenance(Visibilite::LectureExempte::Maintenance);
  Connexion c = ouvrirConnexion();
  bool present = false;
  if (c) {
    const Portail::Operation marquage(-1, {QStringLiteral("Documents")},
                                      Portail::BitNature(Portail::Nature::Creation));
    assurerMarqueur(c->base());
    QSqlQuery q = Sql::executerSur(
        c->base(), QStringLiteral("SELECT Num FROM Documents WHERE NumSoc = ?"), {NumSocMarqueur});
    present = q.isActive() && q.next();
  }
  if (present) return Systeme::Avis::Reussite();
  return Systeme::Avis::Echec(
      QStringLiteral("Erreur lors du marquage MySQL, ne pas importer de pièce jointe et contacter "
                     "le support technique!"));
}

void ProcesFixFicMysql() {
  const Visibilite::Exemption maintenance(Visibilite::LectureExempte::Maintenance);
  QList<qint64> numeros;
  {
    Connexion c = ouvrirConnexion();
    if (!c) return;
    // MIN: two copies starting at once may have written two markers; the first is the boundary.
    QSqlQuery q = Sql::executerSur(
        c->base(),
        QStringLiteral("SELECT Num FROM Documents WHERE Num < (SELECT MIN(Num) FROM Documents "
                       "WHERE NumSoc = ?) ORDER BY Num"),
        {NumSocMarqueur});
    if (!q.isActive()) {
      Systeme::logAdoError(QStringLiteral("ProcesFixFicMysql"), erreursDe(q));
      return;
    }
    while (q.next()) numeros << q.value(0).toLongLong();
  }
  for (const qint64 n : numeros) FixFicDouble(n, false);
}

qint64 FixFicDouble(qint64 numero, bool garder) {
  Connexion c = ouvrirConnexion();
  if (!c) {
    Systeme::LogError(QStringLiteral("FixFicDouble"), 0, QStringLiteral("Pas de connexion"));
    return 0;
  }
  QSqlDatabase db = c->base();
  QSqlQuery q = Sql::executerSur(
      db,
      QStringLiteral("SELECT Num, NumSoc, DateCreation, NomDocument, Contenu, Utilisateur FROM "
                     "Documents WHERE Num = ?"),
      {numero});
  if (!q.isActive()) {
    const auto e = erreursDe(q);
    Systeme::LogError(QStringLiteral("FixFicDouble"), e.first().numeroNatif, e.first().description);
    return 0;
  }
  if (!q.next()) return 0;
  const QVariant numSoc = q.value(1);
  const QVariant date = q.value(2);
  const QString nom = q.value(3).toString();
  const QByteArray contenu = q.value(4).toByteArray();
  const QString utilisateur = q.value(5).toString();
  if (!EstDoubleOctet(contenu)) {
    // Halving a document that was never double-byte would destroy it.
    Systeme::LogError(QStringLiteral("FixFicDouble"), 0,
                      QStringLiteral("Document %1 laissé tel quel : contenu qui n'est pas en "
                                     "double octet (%2)")
                          .arg(numero)
                          .arg(nom));
    return 0;
  }
  const QByteArray converti = ConvertirDoubleOctet(contenu);
  // A copy of the repaired document stays in the temporary folder.
  QSaveFile copie(Plateforme::CheminDansDossier(Plateforme::DossierTemp(),
                                                nom.isEmpty() ? QStringLiteral("document") : nom));
  if (!copie.open(QIODevice::WriteOnly) || copie.write(converti) != converti.size() ||
      !copie.commit())
    Systeme::LogError(QStringLiteral("FixFicDouble"), 0,
                      QStringLiteral("Copie temporaire non écrite : ") + copie.fileName());

  // The repair of a stored document is the program's upkeep: no right governs it.
  const Portail::Operation reparation(-1, {QStringLiteral("Documents")}, Portail::ToutesNatures);
  const Portail::Passage ecrivain(QStringLiteral("Documents"));
  Sql::Transaction tr(db);
  QSqlQuery ins = Sql::executerSur(
      db,
      QStringLiteral("INSERT INTO Documents (NumSoc, DateCreation, NomDocument, Contenu, "
                     "Utilisateur) VALUES (?, ?, ?, ?, ?)"),
      {numSoc, Sql::lireDateHeure(date), nom, converti, utilisateur});
  const qint64 nouveau = ins.isActive() ? cleInseree(ins) : 0;
  if (nouveau <= 0) {
    Systeme::logAdoError(QStringLiteral("FixFicDouble"), erreursDe(ins));
    return 0;
  }
  QSqlQuery fin =
      garder
          ? Sql::executerSur(db,
                             QStringLiteral("UPDATE Documents SET NomDocument = ? WHERE Num = ?"),
                             {(QStringLiteral("sauv_") + nom).left(250), numero})
          : Sql::executerSur(db, QStringLiteral("DELETE FROM Documents WHERE Num = ?"), {numero});
  if (!fin.isActive() || fin.numRowsAffected() != 1) {
    // The old row stays alone: no second copy of the document is left behind.
    Systeme::logAdoError(QStringLiteral("FixFicDouble"), erreursDe(fin));
    return 0;
  }
  if (!tr.valider()) {
    Systeme::LogError(QStringLiteral("FixFicDouble"), 0,
                      QStringLiteral("Validation impossible pour le document %1").arg(numero));
    return 0;
  }
  return nouveau;
}

}  // namespace ModFicODBC
