/*
 * Turns JSON text into a QVariant tree by recursive descent. AnalyserJSON() clears the shared
 * error text, then a Lecteur walks the input with a single position that its methods move past
 * what they consume. lireValeur() picks a reader from the next character, and lireObjet() and
 * lireTableau() call it back for their contents. A fault that ends a level sets `arret`, and the
 * enclosing levels then return what they hold. The error text is shared by all readings, so
 * ErreursAnalyse() must be asked before the next one starts.
 */
#include "common/json.h"

#include <QLocale>

#include "common/constructeur.h"

namespace JSON {

namespace {

const QString kFinLigneJson = QStringLiteral("\r\n");

QString &erreursJSON() {
  static QString e;
  return e;
}

// A fault raised inside a reader; the enclosing object or array records it.
struct Faute {
  QString description;
};

class Lecteur {
 public:
  Lecteur(const QString &texte, QString &erreurs) : t(texte), err(erreurs) {}

  QVariant analyser() {
    sauterBlancs();
    if (pos < t.size() && t.at(pos) == QLatin1Char('{')) return QVariant::fromValue(lireObjet());
    if (pos < t.size() && t.at(pos) == QLatin1Char('[')) return lireTableau();
    err = QStringLiteral("Invalid JSON");
    return QVariant();
  }

 private:
  // Held by reference: the text must outlive the reader, which it does within AnalyserJSON().
  const QString &t;
  QString &err;
  qsizetype pos = 0;  // 0-based; errors show it from 1
  // Set when a fault ended a level: the enclosing levels stop too, keeping what they read,
  // so that reading never loops on a character it cannot take.
  bool arret = false;
  // The top value is read without going through lireValeur(), so it is not counted: 513 nested
  // brackets are accepted in all, and the 514th is refused.
  static constexpr int kProfondeurMax = 512;
  int profondeur = 0;

  bool fin() const { return pos >= t.size(); }
  // The null character returned at the end matches none of the characters tested, so callers can
  // compare without checking the bounds first.
  QChar car() const { return fin() ? QChar() : t.at(pos); }
  QString position() const { return QString::number(pos + 1); }
  QString derniers20() const { return t.right(20); }

  void noter(const QString &ligne) { err += ligne + kFinLigneJson; }

  void sauterBlancs() {
    while (!fin()) {
      const QChar c = t.at(pos);
      if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
          c == QLatin1Char('\n') || c == QLatin1Char('(') || c == QLatin1Char(')')) {
        ++pos;
      } else if (c == QLatin1Char('/') && pos + 1 < t.size() && t.at(pos + 1) == QLatin1Char('/')) {
        pos += 2;
        while (!fin() && t.at(pos) != QLatin1Char('\r') && t.at(pos) != QLatin1Char('\n')) ++pos;
      } else if (c == QLatin1Char('/') && pos + 1 < t.size() && t.at(pos + 1) == QLatin1Char('*')) {
        const qsizetype finCommentaire = t.indexOf(QLatin1String("*/"), pos + 2);
        pos = finCommentaire < 0 ? t.size() : finCommentaire + 2;
      } else if (c == QLatin1Char('/') || c == QLatin1Char('*')) {
        ++pos;
      } else {
        return;
      }
    }
  }

  QVariant lireValeur() {
    sauterBlancs();
    const QChar c = car();
    if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
      // Each level is a few frames of this reader: a text nested past what any real
      // answer holds ends here rather than on the end of the stack.
      if (profondeur >= kProfondeurMax) {
        noter(QStringLiteral("Nesting too deep at position ") + position());
        arret = true;
        return QVariant();
      }
      ++profondeur;
      // lireObjet() and lireTableau() catch every Faute of their contents, so none can skip the
      // decrement below.
      QVariant v = c == QLatin1Char('{') ? QVariant::fromValue(lireObjet()) : lireTableau();
      --profondeur;
      return v;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) return lireChaine();
    if (c == QLatin1Char('t') || c == QLatin1Char('f')) return lireBooleen();
    if (c == QLatin1Char('n')) return lireNull();
    // Any other character lands here too: a stray "x" gives an empty number text, hence "Type
    // mismatch".
    return lireNombre();
  }

  Dictionnaire lireObjet() {
    Dictionnaire d;
    sauterBlancs();
    if (car() != QLatin1Char('{')) {
      noter(QStringLiteral("Invalid Object at position ") + position() + QStringLiteral(" : ") +
            t.mid(pos));
      arret = true;
      return d;
    }
    ++pos;
    for (;;) {
      sauterBlancs();
      if (car() == QLatin1Char('}')) {
        ++pos;
        return d;
      }
      if (car() == QLatin1Char(',')) {
        ++pos;
        sauterBlancs();
      }
      if (fin()) {
        noter(QStringLiteral("Missing '}': ") + derniers20());
        arret = true;
        return d;
      }
      const QString cle = lireCle();
      try {
        const QVariant v = lireValeur();
        // With {"a":1,"a":2} the first value stays, the fault names "a" and the reading stops.
        if (!d.ajouter(cle, v))
          throw Faute{
              QStringLiteral("This key is already associated with an element of this collection")};
      } catch (const Faute &f) {
        noter(f.description + QStringLiteral(": ") + cle);
        arret = true;
      }
      // Tested after the member is added, so a nested object or array that was cut short is still
      // kept in its parent.
      if (arret) return d;
    }
  }

  QVariantList lireTableau() {
    QVariantList l;
    sauterBlancs();
    if (car() != QLatin1Char('[')) {
      noter(QStringLiteral("Invalid Array at position ") + position() + QStringLiteral(" : ") +
            t.mid(pos, 20));
      arret = true;
      return l;
    }
    ++pos;
    for (;;) {
      sauterBlancs();
      if (car() == QLatin1Char(']')) {
        ++pos;
        return l;
      }
      // The comma is optional, so "[1 2]" reads like "[1,2]". Once one is skipped a value must
      // follow: "[1,]" notes "Type mismatch: ]" and returns the list holding 1.
      if (car() == QLatin1Char(',')) {
        ++pos;
        sauterBlancs();
      }
      if (fin()) {
        noter(QStringLiteral("Missing ']': ") + derniers20());
        arret = true;
        return l;
      }
      try {
        l.append(lireValeur());
      } catch (const Faute &f) {
        noter(f.description + QStringLiteral(": ") + t.mid(pos, 20));
        arret = true;
      }
      if (arret) return l;
    }
  }

  QString lireCle() {
    sauterBlancs();
    bool guillemets = false, apostrophes = false;
    QString cle;
    while (!fin()) {
      const QChar c = t.at(pos);
      // Each kind of quote is plain text inside the other kind.
      const bool ouvreOuFerme =
          (c == QLatin1Char('"') && !apostrophes) || (c == QLatin1Char('\'') && !guillemets);
      if (ouvreOuFerme) {
        bool &drapeau = c == QLatin1Char('"') ? guillemets : apostrophes;
        drapeau = !drapeau;
        ++pos;
        if (!drapeau) {
          sauterBlancs();
          // The colon is only checked here, not consumed: the next turn of the loop takes it and
          // returns the key.
          if (car() != QLatin1Char(':')) {
            noter(QStringLiteral("Invalid Key at position ") + position() + QStringLiteral(" : ") +
                  cle);
            // Noted without stopping: {"a" 1} reports "Invalid Key at position 6 : a" and still
            // reads 1 as the value of "a".
            return cle;
          }
        }
        continue;
      }
      ++pos;
      // Only a colon outside quotes ends the key, so "a:b" in quotes stays whole.
      if (c == QLatin1Char(':') && !guillemets && !apostrophes) return cle;
      if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
          c == QLatin1Char('\n'))
        continue;
      cle += c;
    }
    return cle;
  }

  QString lireChaine() {
    // The caller must have found a quote at `pos`; only the same character closes the string.
    const QChar quote = t.at(pos);
    ++pos;
    cStringBuilder sb;
    while (!fin()) {
      const QChar c = t.at(pos);
      if (c == quote) {
        ++pos;
        return sb.toString();
      }
      if (c != QLatin1Char('\\')) {
        sb.Append(c);
        ++pos;
        continue;
      }
      if (pos + 1 >= t.size()) {
        ++pos;
        break;
      }
      const QChar e = t.at(pos + 1);
      switch (e.unicode()) {
        case 'b':
          sb.Append(QChar(8));
          break;
        case 'f':
          sb.Append(QChar(12));
          break;
        case 'n':
          sb.Append(QChar(10));
          break;
        case 'r':
          sb.Append(QChar(13));
          break;
        case 't':
          sb.Append(QChar(9));
          break;
        case 'u': {
          bool ok = false;
          const uint code = t.mid(pos + 2, 4).toUInt(&ok, 16);
          // Near the end of the text mid() returns fewer than four characters, which toUInt()
          // could still accept; hence the test on the size.
          if (!ok || t.mid(pos + 2, 4).size() != 4) {
            // Moves past the backslash, the "u" and four digits, but not beyond the end, since the
            // fault line quotes the text from `pos`.
            pos = qMin(pos + 6, t.size());
            throw Faute{QStringLiteral("Invalid Unicode escape")};
          }
          // One UTF-16 unit per escape: a character beyond U+FFFF comes as two escapes, whose
          // units are appended in turn and form its surrogate pair.
          sb.Append(QChar(char16_t(code)));
          pos += 6;
          // Skips the `pos += 2` below, as this escape has already moved the position by six.
          continue;
        }
        default:
          sb.Append(e);
          break;  // \" \\ \/ \' and any other character as itself
      }
      pos += 2;
    }
    // An unclosed string returns what it gathered without a fault of its own; the enclosing level
    // then notes its missing bracket.
    return sb.toString();
  }

  QVariant lireNombre() {
    sauterBlancs();
    static const QString permis = QStringLiteral("+-0123456789.eE");
    const qsizetype debut = pos;
    while (!fin() && permis.contains(t.at(pos))) ++pos;
    // "[12" therefore gives a list with one invalid value and the line "Missing ']': [12".
    if (fin()) return QVariant();
    const QString texte = t.mid(debut, pos - debut);
    // Decimals use "." whatever the user's locale: JSON numbers are not regional text.
    bool ok = false;
    // Whole numbers are tried first to keep all 64 bits. "1.5", "1e3" and integers too large for a
    // qlonglong fall through to double.
    const qlonglong entier = texte.toLongLong(&ok);
    if (ok) return entier;
    const double d = QLocale::c().toDouble(texte, &ok);
    if (ok) return d;
    // Reached by text made of permitted characters that is no number, such as "1-2".
    throw Faute{QStringLiteral("Type mismatch")};
  }

  QVariant lireBooleen() {
    if (t.mid(pos, 4) == QLatin1String("true")) {
      pos += 4;
      return true;
    }
    if (t.mid(pos, 5) == QLatin1String("false")) {
      pos += 5;
      return false;
    }
    noter(QStringLiteral("Invalid Boolean at position ") + position() + QStringLiteral(" : ") +
          t.mid(pos));
    arret = true;
    // The enclosing level stores this false before it stops, so the error text alone tells it from
    // one really read.
    return false;
  }

  QVariant lireNull() {
    if (t.mid(pos, 4) == QLatin1String("null")) {
      pos += 4;
      return valeurNulle();
    }
    noter(QStringLiteral("Invalid null value at position ") + position() + QStringLiteral(" : ") +
          t.mid(pos));
    arret = true;
    // Invalid, unlike the value of a real null, so estNull() answers false for it.
    return QVariant();
  }
};

}  // namespace

bool Dictionnaire::ajouter(const QString &cle, const QVariant &valeur) {
  if (m_valeurs.contains(cle)) return false;
  // The list keeps the order and the hash finds the values; both must hold the same keys, so they
  // are filled together.
  m_cles.append(cle);
  m_valeurs.insert(cle, valeur);
  return true;
}

bool Dictionnaire::operator==(const Dictionnaire &autre) const {
  // The order of the keys counts: {"a":1,"b":2} differs from {"b":2,"a":1}.
  return m_cles == autre.m_cles && m_valeurs == autre.m_valeurs;
}

QVariant AnalyserJSON(const QString &texte) {
  QString &err = erreursJSON();
  err.clear();
  Lecteur lecteur(texte, err);
  return lecteur.analyser();
}

QString ErreursAnalyse() {
  return erreursJSON();
}

QVariant valeurNulle() {
  // A valid QVariant holding nullptr, which keeps a JSON null apart from the invalid QVariant that
  // stands for no value.
  return QVariant::fromValue(nullptr);
}

bool estNull(const QVariant &v) {
  return v.metaType() == QMetaType::fromType<std::nullptr_t>();
}

bool estDictionnaire(const QVariant &v) {
  return v.metaType() == QMetaType::fromType<Dictionnaire>();
}

bool estTableau(const QVariant &v) {
  return v.metaType() == QMetaType::fromType<QVariantList>();
}

bool estNombre(const QVariant &v) {
  const int id = v.metaType().id();
  // The reader yields only LongLong and Double; Int can come from values put in by code.
  return id == QMetaType::LongLong || id == QMetaType::Double || id == QMetaType::Int;
}

Dictionnaire dictionnaire(const QVariant &v) {
  // Another kind of value gives an empty Dictionnaire, so lookups can be chained without a test at
  // each level.
  return estDictionnaire(v) ? v.value<Dictionnaire>() : Dictionnaire();
}

QString texteNombre(const QVariant &v) {
  if (v.metaType().id() == QMetaType::Double)
    return QLocale::c().toString(v.toDouble(), 'g', QLocale::FloatingPointShortest);
  if (!v.isValid()) return QString();
  return v.toString();
}

}  // namespace JSON
