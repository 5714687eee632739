// Rows, text forms and replacement rules shared by the phases of the merge.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <cmath>

#include "common/chaines.h"
#include "common/dates.h"
#include "common/conversions.h"
#include "common/horloge.h"
#include "data/schema.h"
#include "data/sql.h"
#include "documents/fusioninterne.h"

namespace Fusion {

// Makes the escaped copy by handing an empty string to AjouterHtml. The reserve leaves an eighth
// more room than the text, so a few entities fit without moving the buffer; a text with more of
// them just grows it.
QString EchapperHtml(const QString &texte) {
  QString r;
  r.reserve(texte.size() + texte.size() / 8);
  Interne::AjouterHtml(r, texte);
  return r;
}

namespace Interne {

// Appends to page and leaves what it already holds. Only a character that changes stops the scan:
// "a&b" appends "a", then "&amp;", then "b". With avecBr a full "\r\n" becomes one "<br>", while a
// lone "\r" or "\n" is kept as it is.
void AjouterHtml(QString &page, QStringView texte, bool avecBr) {
  // Runs without a character to escape go in whole.
  qsizetype debut = 0;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    QStringView entite;
    qsizetype lus = 1;
    switch (texte[i].unicode()) {
      case '&':
        entite = u"&amp;";
        break;
      case '<':
        entite = u"&lt;";
        break;
      case '>':
        entite = u"&gt;";
        break;
      case '"':
        entite = u"&quot;";
        break;
      case '\'':
        entite = u"&#39;";
        break;
      case '\r':
        // This continue belongs to the for loop, so the "\r" stays in the current run. The size
        // test comes before texte[i + 1] and keeps a final "\r" from reading past the end.
        if (!avecBr || i + 1 == texte.size() || texte[i + 1] != u'\n') continue;
        entite = u"<br>";
        lus = 2;
        break;
      default:
        continue;
    }
    page += texte.sliced(debut, i - debut);
    page += entite;
    // Skips what the entity replaced beyond its first character. For "\r\n" at 3, i becomes 4 and
    // the next run starts at 5; the loop's own ++i then lands there.
    i += lus - 1;
    debut = i + 1;
  }
  // The run after the last entity, or the whole text when nothing was escaped.
  page += texte.sliced(debut);
}

// Case is ignored and the first match wins when a query returns two columns of the same name.
// Callers must test for -1 before using the result as a position.
qsizetype Ligne::index(const QString &nom) const {
  for (qsizetype i = 0; i < noms.size(); ++i)
    if (noms.at(i).compare(nom, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant Ligne::valeur(const QString &nom) const {
  const qsizetype i = index(nom);
  return i < 0 ? QVariant() : valeurs.at(i);
}

// A column that is not in the row counts as null, because valeur() gives an invalid QVariant for
// it.
bool Ligne::nul(const QString &nom) const {
  return valeur(nom).isNull();
}

QString Ligne::texte(const QString &nom) const {
  const qsizetype i = index(nom);
  return i < 0 ? QString() : texte(i);
}

// The index must be a valid position in both lists. The table name goes along because TexteValeur
// looks up the column's kind in the schema.
QString Ligne::texte(qsizetype i) const {
  return TexteValeur(table, noms.at(i), valeurs.at(i));
}

namespace {

// The query must already stand on a row. Names and values are appended in step, so one index
// serves both lists.
Ligne lireCourante(const QString &table, const QSqlQuery &q) {
  Ligne l;
  l.table = table;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) {
    l.noms << r.fieldName(i);
    l.valeurs << q.value(i);
  }
  return l;
}

}  // namespace

// Reads the first row only, so a statement that can match several needs its own ORDER BY. A failed
// query and an empty result both give an empty Ligne, which callers detect with existe().
Ligne LireLigne(const QString &table, const QString &sql, const QVariantList &valeurs) {
  QSqlQuery q = Sql::executer(sql, valeurs);
  if (!q.isActive() || !q.next()) return {};
  return lireCourante(table, q);
}

// A max of zero or less means no limit. A failed query gives the same empty list as one without
// rows.
QList<Ligne> LireLignes(const QString &table, const QString &sql, const QVariantList &valeurs,
                        int max) {
  QList<Ligne> res;
  QSqlQuery q = Sql::executer(sql, valeurs);
  if (!q.isActive()) return res;
  while (q.next()) {
    res << lireCourante(table, q);
    if (max > 0 && res.size() >= max) break;
  }
  return res;
}

QString TexteNombre(double v) {
  if (!std::isfinite(v)) return QString();
  QString s;
  // Below 1e15 a whole number goes through qint64 and is written without exponent. Others keep 15
  // significant digits, which hides binary noise: 0.1 + 0.2 gives 0.3, and the point is then
  // replaced by the locale's separator.
  if (v == std::trunc(v) && std::fabs(v) < 1e15)
    s = QString::number(qint64(v));
  else
    s = QString::number(v, 'g', 15);
  return s.replace(u'.', Horloge::localeFr().decimalPoint());
}

// Rounds to the cent before formatting, halves away from zero: 1.256 becomes 125.6, then 126, then
// 1.26.
QString DeuxDecimales(double v) {
  return Systeme::TexteMontant(std::round(v * 100.0) / 100.0);
}

QString TexteDateHeure(const QDateTime &dt) {
  if (!dt.isValid()) return QString();
  return TexteDateHeure(Sql::JourHeure{dt.date(), dt.time()});
}

// An invalid day or the zero date gives an empty text. An invalid time is read as midnight, and
// midnight is not written: the result has 10 characters for a day alone and 19 with a time. The
// journal in PhaseSuivi cuts this text by position, so the layout must not move.
QString TexteDateHeure(const Sql::JourHeure &jh) {
  if (!jh.jour.isValid() || jh.jour == Systeme::DateZero()) return QString();
  // Digits written one by one: a printed list formats tens of thousands of dates.
  char16_t texte[19];
  qsizetype n = 0;
  // Fills the field from its last digit back to its first, which pads with zeros: 7 on two places
  // gives "07". A value wider than the field loses its leading digits.
  auto chiffres = [&](int valeur, int largeur) {
    for (int i = largeur - 1; i >= 0; --i, valeur /= 10)
      texte[n + i] = char16_t(u'0' + valeur % 10);
    n += largeur;
  };
  chiffres(jh.jour.day(), 2);
  texte[n++] = u'/';
  chiffres(jh.jour.month(), 2);
  texte[n++] = u'/';
  chiffres(jh.jour.year(), 4);
  const QTime h = jh.heure.isValid() ? jh.heure : QTime(0, 0);
  if (h.hour() != 0 || h.minute() != 0 || h.second() != 0 || h.msec() != 0) {
    texte[n++] = u' ';
    chiffres(h.hour(), 2);
    texte[n++] = u':';
    chiffres(h.minute(), 2);
    texte[n++] = u':';
    chiffres(h.second(), 2);
  }
  return QString(reinterpret_cast<const QChar *>(texte), n);
}

QString DateLongue(const QDate &d) {
  return Horloge::localeFr().toString(d, QStringLiteral("dd MMMM yyyy"));
}

// Changes the line breaks only and escapes nothing, unlike AjouterHtml with avecBr.
QString AvecBr(const QString &texte) {
  QString r = texte;
  return r.replace(CRLF, QStringLiteral("<br>"));
}

double Val(const QString &texte) {
  return TraitementChaines::NombreEnTete(texte);
}

// The schema's kind goes before the type the driver returned, so a number delivered as text is
// still written as a number. Only a table or column the schema does not know is judged by the
// value's own type.
QString TexteValeur(const QString &table, const QString &colonne, const QVariant &v) {
  if (v.isNull() || !v.isValid()) return QString();
  const Schema::Table *t = Schema::table(table);
  const Schema::Colonne *c = t ? t->colonne(colonne) : nullptr;
  std::optional<Schema::Genre> genre;
  if (c) genre = c->genre;
  if (!genre) {
    switch (v.typeId()) {
      case QMetaType::QDate:
      case QMetaType::QDateTime:
        genre = Schema::Genre::DateHeure;
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        genre = Schema::Genre::Nombre;
        break;
      case QMetaType::Bool:
        genre = Schema::Genre::OuiNon;
        break;
      default:
        genre = Schema::Genre::Texte;
    }
  }
  switch (*genre) {
    case Schema::Genre::Compteur:
    case Schema::Genre::Long:
    case Schema::Genre::Entier16:
    case Schema::Genre::Nombre:
    case Schema::Genre::Montant: {
      bool ok = false;
      const double d = v.toDouble(&ok);
      // Text that does not convert in a numeric column is shown as stored rather than lost.
      return ok ? TexteNombre(d) : v.toString();
    }
    case Schema::Genre::Date:
    case Schema::Genre::DateHeure: {
      const Sql::JourHeure jh = Sql::lireJourHeure(v);
      // A null date gives nothing, but any other unreadable date keeps its stored text.
      if (!jh.jour.isValid()) return Systeme::EstDateNulle(v) ? QString() : v.toString();
      return TexteDateHeure(jh);
    }
    case Schema::Genre::OuiNon:
      return v.toBool() ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    default:
      return v.toString();
  }
}

// The numbers are working values: PhaseOffre changes numContact for the phases after it. A text
// that starts with "%PDF" turns html off even when the context asks for it.
Travail::Travail(const QString &texte, const Contexte &c)
    : t(texte),
      numSoc(c.numSoc),
      numContact(c.numContact),
      numCV(c.numCV),
      ctx(c),
      html(c.html && !texte.startsWith(QLatin1String("%PDF"))) {}

void Travail::remplacerParLigne(const Ligne &l) {
  for (qsizetype i = 0; i < l.noms.size(); ++i) {
    // A null column leaves its code in the text, where a later phase can still fill it.
    if (l.valeurs.at(i).isNull()) continue;
    remplacer(u'#' + l.noms.at(i) + u'#', v(l.texte(i)));
  }
}

// The rule is built on first use and kept, so one Travail applies the same rule to all its
// queries.
const Visibilite::Regle &Travail::regle() const {
  if (!m_regle) m_regle = Visibilite::Regle::deQuiAgit();
  return *m_regle;
}

// Adds the condition's values at the end of the list. The returned text must therefore follow the
// placeholders whose values are already there, or the values bind to the wrong ones. An empty
// condition adds neither text nor value.
QString Travail::et(const Filtre &condition, QVariantList *valeurs) {
  if (condition.estVide()) return QString();
  *valeurs += condition.valeurs();
  return QStringLiteral(" AND ") + condition.sql();
}

// Tries the merge's company, then, for -1, the company of a contact the user may see, then the
// open card. Returns 0 when none of them gives a positive number.
qint32 Travail::societeEffective() {
  if (numSoc > 0) return numSoc;
  if (numSoc == -1 && numContact > 0) {
    QVariantList v{numContact};
    const QString vus = et(regle().parSociete(QStringLiteral("Contacts.NumSoc")), &v);
    const QVariant n =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM Contacts WHERE Num = ?") + vus, v);
    if (!n.isNull() && n.toInt() > 0) return n.toInt();
  }
  if (ctx.fiche && Val(ctx.fiche->num) > 0) return qint32(Val(ctx.fiche->num));
  return 0;
}

// The result is kept together with the two numbers it was read for, so a change of contact or CV
// causes a new read. An empty row is kept too, and a search that found nothing is not repeated.
// Through a contact, the CV with the lowest Num is taken.
Ligne Travail::candidatDesDonnees() {
  if (m_candidat && m_candidatCV == numCV && m_candidatContact == numContact) return *m_candidat;
  Ligne l;
  QVariantList v{numCV > 0 ? numCV : numContact};
  const QString vus = et(regle().candidats(QStringLiteral("CV")), &v);
  if (numCV > 0)
    l = LireLigne(QStringLiteral("CV"), QStringLiteral("SELECT * FROM CV WHERE Num = ?") + vus, v);
  else if (numContact > 0)
    l = LireLigne(QStringLiteral("CV"),
                  QStringLiteral("SELECT * FROM CV WHERE NumContact = ?") + vus +
                      QStringLiteral(" ORDER BY Num"),
                  v);
  m_candidat = l;
  m_candidatCV = numCV;
  m_candidatContact = numContact;
  return l;
}

QString ValeurControle(const Controles &controles, const QString &nom) {
  for (const Controle &c : controles)
    if (c.nom.compare(nom, Qt::CaseInsensitive) == 0) return c.texte;
  return QString();
}

// Text before the first ";" in Remarques overrides the rest: "Mme;rappeler" gives "Mme". Then
// comes the Titre column if avecTitre, then a guess from the first name. With testerPrenomVide an
// empty first name gives "M." directly; without it, EstFeminin decides on the empty name.
QString CiviliteContact(const Ligne &contact, bool avecTitre, bool testerPrenomVide) {
  const QString remarques = contact.texte(QStringLiteral("Remarques"));
  const qsizetype pv = remarques.indexOf(u';');
  if (pv >= 0) return remarques.left(pv);
  if (avecTitre && !contact.texte(QStringLiteral("Titre")).isEmpty())
    return contact.texte(QStringLiteral("Titre"));
  const QString prenom = contact.texte(QStringLiteral("Prenom"));
  if ((!testerPrenomVide || !prenom.isEmpty()) && TraitementChaines::EstFeminin(prenom))
    return QStringLiteral("Mme");
  return QStringLiteral("M.");
}

QString LienMailto(const Travail &w, const QString &email) {
  // The address is the link's target: percent-encoded so that no blank or ">" ends the
  // unquoted attribute.
  const QString cible = QString::fromLatin1(QUrl::toPercentEncoding(email, "@.+-_~!$*,;=:"));
  return QStringLiteral("<A HREF=mailto:") + w.v(cible) + u'>' + w.v(email) +
         QStringLiteral("</a>");
}

// Escaped after the URL encoding because "&" and "'" may remain in an encoded URL, and the quote
// would end the src='...' attribute that PhaseSuivi writes.
QString AdresseFichier(const QString &chemin) {
  return EchapperHtml(QUrl::fromLocalFile(chemin).toString(QUrl::FullyEncoded));
}

}  // namespace Interne
}  // namespace Fusion
