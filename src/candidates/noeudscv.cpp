/*
 * Turns CV rows into what a candidate node displays: its text, picture, colour and hover card.
 * ColonnesCandidats writes the select list, LecteurLignes locates those columns in the resulting
 * query, and lire copies the current row into the LigneCV that the text and card functions use.
 * The picture and colour functions take plain values, with today's date passed in by the caller.
 * MisesAJour queries the events itself, so charger has to run before couleur has anything to look
 * up.
 */
#include "candidates/noeudscv.h"

#include <QSqlRecord>

#include "candidates/arbrecv.h"
#include "candidates/groupescv.h"
#include "common/dates.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/modtamsrow.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ArbreCV {

QString ColonnesCandidats(const Regroupement &r, bool avecDebutCV) {
  QString groupe;
  switch (r.mode()) {
    case TriChamp:
      groupe = Sql::identifiant(r.colonne());
      break;
    case TriStatut:
      groupe = QStringLiteral("StatutCV");
      break;
    case TriSecteur:
      groupe = QStringLiteral("Secteur1");
      break;
    case TriDepartement:
      groupe = QStringLiteral("CP");
      break;
    default:
      groupe = QStringLiteral("DateIntegration");
      break;
  }
  // The grouping column is given the alias ValeurGroupe whatever the mode, so LecteurLignes finds
  // it under one name. Grouped by status, StatutCV is selected twice, once plain and once under
  // the alias. An empty identifier becomes NULL, which keeps the SQL valid.
  QString s = QStringLiteral(
                  "Num, NumSoc, Nom, Prenom, Fonction, StatutCV, CP, DateIntegration, "
                  "DateModification, NiveauBac, NbExp, Pretentions, Disponibilite, %1 AS "
                  "ValeurGroupe")
                  .arg(groupe.isEmpty() ? QStringLiteral("NULL") : groupe);
  if (avecDebutCV)
    s += QStringLiteral(", ") + Sql::gauche(QStringLiteral("ContenuCV"), 400) +
         QStringLiteral(" AS DebutCV");
  return s;
}

// Positions are looked up by name once per query rather than once per row. indexOf gives -1 for a
// column the query lacks, such as DebutCV when avecDebutCV was false, and lire turns that into a
// null or empty value. The object fits only queries whose columns stand in the same order.
LecteurLignes::LecteurLignes(const QSqlQuery &q) {
  const QSqlRecord r = q.record();
  m_num = r.indexOf(QStringLiteral("Num"));
  m_numSoc = r.indexOf(QStringLiteral("NumSoc"));
  m_nom = r.indexOf(QStringLiteral("Nom"));
  m_prenom = r.indexOf(QStringLiteral("Prenom"));
  m_fonction = r.indexOf(QStringLiteral("Fonction"));
  m_statut = r.indexOf(QStringLiteral("StatutCV"));
  m_cp = r.indexOf(QStringLiteral("CP"));
  m_groupe = r.indexOf(QStringLiteral("ValeurGroupe"));
  m_dateInt = r.indexOf(QStringLiteral("DateIntegration"));
  m_dateModif = r.indexOf(QStringLiteral("DateModification"));
  m_niveau = r.indexOf(QStringLiteral("NiveauBac"));
  m_nbExp = r.indexOf(QStringLiteral("NbExp"));
  m_pretentions = r.indexOf(QStringLiteral("Pretentions"));
  m_dispo = r.indexOf(QStringLiteral("Disponibilite"));
  m_debut = r.indexOf(QStringLiteral("DebutCV"));
}

LigneCV LecteurLignes::lire(const QSqlQuery &q) const {
  auto v = [&](int i) { return i >= 0 ? q.value(i) : QVariant(); };
  auto t = [&](int i) { return i >= 0 ? q.value(i).toString() : QString(); };
  LigneCV l;
  l.num = v(m_num).toLongLong();
  l.numSoc = v(m_numSoc);
  l.nom = t(m_nom);
  l.prenom = t(m_prenom);
  l.fonction = t(m_fonction);
  l.statut = t(m_statut);
  l.cp = t(m_cp);
  l.valeurGroupe = v(m_groupe);
  l.dateIntegration = v(m_dateInt);
  l.dateModification = v(m_dateModif);
  l.niveauBac = v(m_niveau);
  l.nbExp = v(m_nbExp);
  l.pretentions = v(m_pretentions);
  l.disponibilite = t(m_dispo);
  l.debutCV = t(m_debut);
  return l;
}

QString TexteCandidat(const LigneCV &l) {
  return TexteCandidat(l, ModTamsrow::AbregerFonction(l.fonction, 0));
}

QString TexteCandidat(const LigneCV &l, const QString &fonctionAbregee) {
  return l.nom + QLatin1Char(' ') + l.prenom + QStringLiteral(" - ") + fonctionAbregee;
}

int ImageAffectation(qint64 num, const QString &affectes, const QString &pressentis) {
  return ImagesAffectation(affectes, pressentis).image(num);
}

namespace {

// The numbers written between two blanks, as QString::number writes them (" 012 " holds
// no " 12 ").
QSet<qint64> numerosEntreBlancs(const QString &liste) {
  QSet<qint64> r;
  const QList<QStringView> morceaux = QStringView(liste).split(u' ');
  // The first and last pieces are skipped because they lack a blank on one side: " 12 45 " splits
  // into "", "12", "45", "" and gives 12 and 45, while "12 45 7" gives only 45.
  for (qsizetype i = 1; i + 1 < morceaux.size(); ++i) {
    const QStringView m = morceaux.at(i);
    bool ok = false;
    const qint64 n = m.toLongLong(&ok);
    // Writing the number back and comparing rejects forms that toLongLong accepts but a text
    // search for the number would miss, such as "012" or "+12".
    if (ok && QStringView(QString::number(n)) == m) r.insert(n);
  }
  return r;
}

}  // namespace

ImagesAffectation::ImagesAffectation(const QString &affectes, const QString &pressentis)
    : m_affectes(numerosEntreBlancs(affectes)), m_pressentis(numerosEntreBlancs(pressentis)) {}

int ImagesAffectation::image(qint64 num) const {
  // A number present in both lists shows as assigned, because this test comes first.
  if (m_affectes.contains(num)) return ImageAffecte;
  if (m_pressentis.contains(num)) return ImagePreselectionne;
  return ImageCandidat;
}

namespace {

// A stored date, or an invalid one when it is missing or the zero date.
QDate dateDe(const QVariant &v) {
  const QDate d = Sql::lireDate(v);
  return d == Systeme::DateZero() ? QDate() : d;
}

}  // namespace

qint64 CouleurObsolescence(const QVariant &dateModification, const QDate &aujourdhui) {
  const QDate d = dateDe(dateModification);
  if (!d.isValid()) return CouleurDefaut;
  qint64 c = CouleurDefaut;
  // The tests run from the youngest limit to the oldest and each later match overwrites the
  // colour: 400 days passes the first two and ends at 0x808080. The comparisons are strict, so
  // exactly 90 days keeps CouleurDefaut.
  if (d < aujourdhui.addDays(-90)) c = 0x404040;
  if (d < aujourdhui.addDays(-360)) c = 0x808080;
  if (d < aujourdhui.addDays(-720)) c = 0xA0A0A0;
  if (d < aujourdhui.addDays(-1500)) c = 0xE0E0E0;
  return c;
}

bool EstNouveau(const QVariant &dateIntegration, const QDate &aujourdhui) {
  const QDate d = dateDe(dateIntegration);
  // With today the 10th, the limit is the 7th, excluded: the 8th, 9th and 10th count as new, and
  // so does a later date.
  return d.isValid() && d > aujourdhui.addDays(-3);
}

int ScoreCV(const QString &debutCV, const QStringList &mots) {
  // The added blanks let the first and last words match as whole words. The searched words are
  // compared as given, so they must already be in the form NormaliserTexte produces.
  const QString t =
      QLatin1Char(' ') + ModTamsrow::NormaliserTexte(debutCV, false) + QLatin1Char(' ');
  int s = 0;
  for (const QString &mot : mots) {
    if (mot.isEmpty()) continue;  // two blanks in a row name no word
    const QString cherche = QLatin1Char(' ') + mot + QLatin1Char(' ');
    const qsizetype p = t.indexOf(cherche);
    if (p < 0) {
      // Traced on "java sql java" for the words java and sql: java is found at 0 and again at 9,
      // so -100; sql is found at 5, so +6; the total is -94.
      s += 500;
    } else if (t.indexOf(cherche, p + 2) >= 0) {  // again from the (p + 3)-th character
      // Starting at p + 2 lets the blank that closes one match open the next, so even a one-letter
      // word repeated at once, as in " c c ", counts as found twice.
      s -= 100;
    } else {
      s += int(p) + 1;
    }
  }
  return s;
}

int ImageScore(int score, int image) {
  // Negative scores from repeated words fall here too, and so does the 0 of an empty word list.
  if (score < 150) return ImageScore2;
  if (score < 500) return ImageScore1;
  return image;
}

QString InfobulleCandidat(const LigneCV &l) {
  // The separator is replaced inside each field, so the card splits back into exactly nine parts.
  // The parameter is a copy because replace changes the string in place.
  auto champ = [](QString t) { return t.replace(QLatin1Char(';'), QLatin1Char(',')); };
  const QStringList champs = {champ(l.prenom + QLatin1Char(' ') + l.nom),
                              champ(l.fonction),
                              champ(Fonctionnel::LibelleCP(l.cp, QString())),
                              champ(Systeme::TexteDate(l.dateIntegration)),
                              champ(Systeme::TexteDate(l.dateModification)),
                              champ(TexteValeur(l.niveauBac)),
                              champ(TexteValeur(l.nbExp)),
                              champ(QStringLiteral("Prétentions : ") + TexteValeur(l.pretentions) +
                                    QStringLiteral(" Ke\r\nDisponibilite : ") + l.disponibilite),
                              champ(TexteValeur(l.numSoc))};
  return champs.join(QLatin1Char(';'));
}

bool MisesAJour::charger(const QDate &aujourdhui) {
  // Cleared before the query, so a failure leaves no marks from an earlier load.
  m_parSociete.clear();
  // The values follow the order of the question marks: the date first, then one pattern for each
  // LIKE.
  QVariantList v{aujourdhui.addDays(-5)};
  QStringList ou;
  for (const char *texte : {"Mise à jour candidat", "Mise à jour disponible, CV",
                            "Mise à jour du CV à partir de", "MAJ CV vérifié"}) {
    ou << QStringLiteral("Detail LIKE ?") + Sql::clauseEchappement();
    v << QLatin1Char('%') + Sql::echapperLike(QString::fromUtf8(texte)) + QLatin1Char('%');
  }
  // The events of companies the user may see.
  const Filtre vues = Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc"));
  QSqlQuery q = Sql::executer(
      Sql::avecCondition(QStringLiteral("SELECT NumSoc, Detail FROM Evenements"),
                         Filtre(QStringLiteral("DateCreationEvt >= ? AND (") +
                                    ou.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
                                v)
                             .et(vues),
                         QStringLiteral("ORDER BY Num")));
  if (!q.isActive()) return false;
  while (q.next()) {
    if (q.value(0).isNull()) continue;
    const qint64 soc = q.value(0).toLongLong();
    // Rows come in Num order and later ones don't replace the first, so a company keeps the Detail
    // of its lowest-numbered matching event.
    if (!m_parSociete.contains(soc)) m_parSociete.insert(soc, q.value(1).toString());
  }
  return true;
}

// `trouve` is written on every path and must not be null. It can be true while the colour is
// CouleurDefaut, so callers can't deduce one from the other.
qint64 MisesAJour::couleur(const QVariant &numSoc, bool *trouve) const {
  *trouve = false;
  if (numSoc.isNull() || m_parSociete.isEmpty()) return CouleurDefaut;
  const auto it = m_parSociete.constFind(numSoc.toLongLong());
  if (it == m_parSociete.constEnd()) return CouleurDefaut;
  *trouve = true;
  return CouleurDetail(it.value());
}

qint64 MisesAJour::CouleurDetail(const QString &detail) {
  qint64 c = CouleurDefaut;
  // The last matching test wins: a Detail holding both "Mise à jour candidat" and "MAJ CV vérifié"
  // ends at 0x0CAB21. The comparison is case-sensitive.
  if (detail.contains(QStringLiteral("Mise à jour disponible, CV"))) c = 0xE63E8D;
  if (detail.contains(QStringLiteral("Mise à jour candidat"))) c = 0xDC3422;
  if (detail.contains(QStringLiteral("Mise à jour du CV à partir de")) ||
      detail.contains(QStringLiteral("MAJ CV vérifié")))
    c = 0x0CAB21;
  return c;
}

bool EstCouleurMiseAJour(qint64 couleur) {
  // These are the decimal forms of the colours in CouleurDetail: 0xE63E8D, 0xDC3422 and 0x0CAB21.
  // A colour changed there must be changed here as well.
  return couleur == 15089293 || couleur == 14431266 || couleur == 830241;
}

}  // namespace ArbreCV
