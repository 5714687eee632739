/*
 * Turns a row of the CV table into the texts, bar widths and button states of a candidate card,
 * and edited texts back into values to store. Lire reads the row under the visibility rule and
 * passes each column through TexteValeur, keeping the raw values beside the texts.
 * AffichagePretentions and DernierEvenement build texts meant for display, so ValeursAEnregistrer
 * needs the Affichage recorded at load to tell them from typed input. ChampsEmpreinte is the one
 * list behind both the change key and the stored set.
 */
#include "candidates/fichecv.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/dates.h"
#include "common/horloge.h"
#include "common/telephone.h"
#include "cvanalysis/modtamsrow.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace FicheCV {

namespace {

// The number the text's leading characters spell (blanks skipped, "." or "," decimal point).
bool nombreEnTete(const QString &texte, double *valeur, qsizetype *fin = nullptr) {
  const QString t = texte.trimmed();
  qsizetype i = 0;
  if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) ++i;
  qsizetype chiffres = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    const QChar c = t.at(i);
    if (c.isDigit())
      ++chiffres;
    else if ((c == u'.' || c == u',') && !point)
      point = true;
    else
      break;
  }
  // A lone sign or decimal point is no number; *valeur is then left untouched, so the caller sets
  // its own default.
  if (chiffres == 0) return false;
  *valeur = t.left(i).replace(u',', u'.').toDouble();
  if (fin) *fin = i;
  return true;
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0,3", and 35000.0 takes the
// whole-number path to "35000".
QString texteNombreFicheCV(double v) {
  if (v == qint64(v)) return QString::number(qint64(v));
  return QString::number(v, 'g', 15).replace(u'.', u',');
}

}  // namespace

// A column that is not in the row gives the same empty text as a Null one.
QString Lecture::texte(const QString &colonne) const {
  for (const auto &c : colonnes)
    if (c.first.compare(colonne, Qt::CaseInsensitive) == 0) return c.second;
  return {};
}

Lecture Lire(qint64 num) {
  Lecture l;
  // The rule of every list, in the read itself (a candidate without owner is seen by all).
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT * FROM CV"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(regle.candidats(QStringLiteral("CV")))));
  // A failed query must not pass for an empty result, or a lost connection would show the
  // candidate as gone.
  if (!q.isActive()) {
    l.issue = Issue::Illisible;
    return l;
  }
  if (!q.next()) {
    // Under this rule an empty result is final: the issue keeps its default, Absent, and no second
    // read is made.
    if (regle.candidatsLibres()) return l;
    // Hidden or gone: the refusal names the owner, nothing else of the row is read.
    const Visibilite::Exemption e(Visibilite::LectureExempte::Regle);
    QSqlQuery p = Sql::executer(QStringLiteral("SELECT Utilisateur FROM CV WHERE Num = ?"), {num});
    if (!p.isActive()) {
      l.issue = Issue::Illisible;
    } else if (p.next()) {
      l.issue = Issue::Refuse;
      l.proprietaire = p.value(0).toString();
    }
    // Still Absent when the second read finds no row either.
    return l;
  }
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) {
    // The map sorts its keys by name, so the table's column order survives only in the list.
    l.valeurs.insert(r.fieldName(i), q.value(i));
    l.colonnes.append({r.fieldName(i), TexteValeur(q.value(i))});
  }
  l.issue = Issue::Affiche;
  return l;
}

QString TexteValeur(const QVariant &v) {
  if (v.isNull() || !v.isValid()) return {};
  switch (v.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
      const QDateTime dt = Sql::lireDateHeure(v);
      // A date that stands for "none" shows as an empty field, not as a day.
      if (Systeme::EstDateNulle(v)) return {};
      return Systeme::TexteDate(v, dt.time() == QTime(0, 0)
                                       ? QStringLiteral("dd/MM/yyyy")
                                       : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
      return texteNombreFicheCV(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return QString::number(v.toLongLong());
    default:
      break;
  }
  const QString t = v.toString();
  // SQLite hands stored dates back as text.
  static const QRegularExpression dateStockee(
      QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
  // The pattern is anchored at both ends: "2024-03-05 00:00:00" becomes "05/03/2024", while a note
  // that merely begins with a date stays as written.
  if (dateStockee.match(t).hasMatch()) {
    if (Systeme::EstDateNulle(t)) return {};
    const QDateTime dt = Systeme::LireTexteDate(t);
    return Systeme::TexteDate(t, dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                          : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  }
  return t;
}

// Works on the leading number only: 35000 / 1000 is whole and gives "35 K€", 500 falls between 150
// and 1000 and gives "500 €/J", 42500 matches neither and stays as it is. A text already in
// display form comes out unchanged, since "35 K€" reads as 35.
QString AffichagePretentions(const QString &texte) {
  QString t = texte;
  double v = 0;
  if (!nombreEnTete(texte, &v)) v = 0;
  if (v > 0 && std::fmod(v / 1000, 1.0) == 0)
    t = texteNombreFicheCV(v / 1000) + QStringLiteral(" K€");
  else if (v > 150 && v < 1000)
    t = texteNombreFicheCV(v) + QStringLiteral(" €/J");
  if (t == QLatin1String("0")) t.clear();
  return t;
}

QVariant MontantPretentions(const QString &texte) {
  // The one reader of typed numbers ("42 500,50", "45,5 K€", "45 000 €"); "/J" after a daily
  // rate, as the card shows one ("450 €/J"), is no part of the amount.
  static const QRegularExpression parJour(QStringLiteral("\\s*/\\s*(j|jour)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  QString t = texte.trimmed();
  t.remove(parJour);
  const std::optional<double> n = ControleSaisie::LireNombre(t);
  // Text without a readable number gives an invalid QVariant, which keeps "no amount" distinct
  // from 0.
  return n ? QVariant(*n) : QVariant();
}

// The order is part of the change key, and a name added here is both compared and stored.
const QStringList &ChampsEmpreinte() {
  static const QStringList c = {QStringLiteral("Free1"),           QStringLiteral("Free2"),
                                QStringLiteral("Free3"),           QStringLiteral("Free4"),
                                QStringLiteral("SocieteActuelle"), QStringLiteral("Mobilite"),
                                QStringLiteral("Pretentions"),     QStringLiteral("Disponibilite"),
                                QStringLiteral("StatutJuridique"), QStringLiteral("Utilisateur"),
                                QStringLiteral("DateIntegration")};
  return c;
}

QString Empreinte(const QMap<QString, QString> &textes) {
  QString e;
  for (const QString &c : ChampsEmpreinte()) e += textes.value(c);
  return e;
}

// Every field first gets its text as typed, then the two fields that may hold a display form are
// overwritten.
QVariantMap ValeursAEnregistrer(const QMap<QString, QString> &textes, const Affichage &a) {
  QVariantMap v;
  for (const QString &c : ChampsEmpreinte()) v.insert(c, textes.value(c));
  const QString pretentions = textes.value(QStringLiteral("Pretentions"));
  // An untouched "35 K€" returns the stored 35000 itself, without a trip through the parser; an
  // edited text, or one with no stored amount behind it, is parsed.
  v.insert(QStringLiteral("Pretentions"),
           pretentions == a.pretentionsAffichees && a.pretentionsStockees.isValid()
               ? a.pretentionsStockees
               : MontantPretentions(pretentions));
  // Without this the company's last event would be saved as the candidate's own comment. The
  // emptiness test leaves Free4 alone when no event was shown.
  if (!a.free4Evenement.isEmpty() && textes.value(QStringLiteral("Free4")) == a.free4Evenement)
    v.insert(QStringLiteral("Free4"), QString());
  return v;
}

int Age(const QString &dateNaissance, const QDate &aujourdhui) {
  if (dateNaissance.trimmed().isEmpty() || !TraitementChaines::EstDate(dateNaissance)) return 20;
  const QDate d = Systeme::LireTexteDate(dateNaissance).date();
  if (!d.isValid()) return 20;
  // Leap days add up: for a birth on 01/01/1990 the count reaches 34 x 365 = 12410 days on
  // 24/12/2023, eight days before the birthday. A birth date in the future goes negative and ends
  // at 20.
  const int age = int(d.daysTo(aujourdhui) / 365);
  return qMax(20, age);
}

// 90 twips for each year past 20: age 30 gives 900. With a maximum of 3000, age 60 would give 3600
// and is drawn at 2950.
int LargeurExperience(int age, int largeurMax) {
  const int l = (age - 20) * 90;
  return l > largeurMax ? largeurMax - 50 : l;
}

// A higher level gives a smaller value: 3 gives 2 x 220 + 2265 = 2705, 5 gives 2265, and anything
// above 5 stays there.
int HautMarqueurNiveau(double niveau) {
  if (niveau > 5) return 2265;
  return int((5 - niveau) * 220 + 2265);
}

int LargeurEtude(double niveau) {
  return int(niveau * 105);
}

int LargeurSecteur(double pourcent) {
  return int(pourcent * 20);
}

QPair<QString, QString> Diplome(const QString &formation, const QString &texteComplet) {
  QString d = ModTamsrow::ExtraireDiplome(formation + u' ' + texteComplet);
  QString suite;
  // The search is case-sensitive and "Obtenu" itself opens the second label; when it does not
  // occur, that label is empty.
  const qsizetype p = d.indexOf(QLatin1String("Obtenu"));
  if (p >= 0) {
    suite = d.mid(p);
    d = d.left(p);
  }
  return {d, suite};
}

QString TexteReconstruit(const QString &prenom, const QString &nom, const QString &fonction,
                         const QStringList &sections) {
  // Sections are numbered from 1, entry 0 is not used, and value() gives an empty text for a
  // missing one, so a short list still yields all the headings.
  const QString rc = QStringLiteral("\r\n");
  return prenom + u' ' + nom + rc + fonction + rc + QStringLiteral("Compétences") + rc +
         sections.value(1) + rc + QStringLiteral("Expérience") + rc + sections.value(2) + rc +
         QStringLiteral("Etudes") + rc + sections.value(3) + rc + QStringLiteral("Langues") + rc +
         sections.value(4) + rc + QStringLiteral("Objectifs") + rc + sections.value(5) + rc +
         QStringLiteral("Divers") + rc + sections.value(6);
}

bool EstLibelleCommentaire(const QString &libelle) {
  const QString m = libelle.toUpper();
  return m.startsWith(QLatin1String("COMM")) || m.startsWith(QLatin1String("REM"));
}

QString DernierEvenement(const QString &numSoc) {
  bool ok = false;
  const qint64 n = numSoc.trimmed().toLongLong(&ok);
  if (!ok) return {};
  // The visibility rule is part of the query, so the events of a hidden company read as none.
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT DateEvenement, Detail FROM Evenements"),
      Filtre(QStringLiteral("NumSoc = ?"), {n})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc"))),
      QStringLiteral("ORDER BY DateEvenement DESC") + Sql::limite(1));
  const QVariantMap e = Sql::ligne(lu.sql(), lu.valeurs());
  if (e.isEmpty()) return {};
  const QDateTime d = Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement")));
  // A date that cannot be read falls back to the first ten characters of its stored text.
  const QString date = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                   : e.value(QStringLiteral("DateEvenement")).toString().left(10);
  return date + QStringLiteral(" : ") + e.value(QStringLiteral("Detail")).toString();
}

Contact LireContact(const QString &numContact) {
  Contact c;
  bool ok = false;
  const qint64 n = numContact.trimmed().toLongLong(&ok);
  if (!ok) return c;
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT NumSoc, Telephone, Mobile, Email FROM Contacts"),
      Filtre(QStringLiteral("Num = ?"), {n})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Contacts.NumSoc"))));
  const QVariantMap r = Sql::ligne(lu.sql(), lu.valeurs());
  if (r.isEmpty()) return c;
  // Set only once a row is in hand: a number that does not parse and a row that is hidden or
  // missing both leave it false.
  c.trouve = true;
  c.email = r.value(QStringLiteral("Email")).toString();
  c.telephone = r.value(QStringLiteral("Telephone")).toString();
  c.mobile = r.value(QStringLiteral("Mobile")).toString();
  c.numSoc = TexteValeur(r.value(QStringLiteral("NumSoc")));
  return c;
}

std::array<bool, 5> BoutonsContact(const Contact &c, const QString &cp) {
  std::array<bool, 5> b{};
  // Without a contact even button 4 stays off, whatever `cp` holds.
  if (!c.trouve) return b;
  b[0] = true;
  b[1] = !c.email.isEmpty();
  b[2] = !c.telephone.isEmpty() || !c.mobile.isEmpty();
  // A mobile number may have been typed in the telephone field; its normalised form then contains
  // "(0)6".
  b[3] =
      !c.mobile.isEmpty() ||
      ModTelephone::NormaliserTelephone(c.telephone, 0, QString()).contains(QLatin1String("(0)6"));
  b[4] = !cp.isEmpty();
  return b;
}

QString AjouterDerniersCV(const QString &liste, qint64 num) {
  QString l = liste;
  if (l.size() > 1000) {
    // Whole entries only: a cut inside a number would read as another candidate.
    const qsizetype virgule = l.indexOf(u',', 499);
    l = virgule < 0 ? QString() : l.mid(virgule + 1);
  }
  // Each entry ends with its comma, which the cut above relies on. A candidate consulted twice
  // appears twice.
  return l + QString::number(num) + u',';
}

}  // namespace FicheCV
