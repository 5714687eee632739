#include "common/monde.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

#include "common/chaines.h"
#include "common/journal.h"
#include "common/plateforme.h"

namespace Monde {

namespace {

QStringList chainesMonde(const QJsonValue &v) {
  QStringList l;
  for (const QJsonValue &e : v.toArray()) l << e.toString();
  return l;
}

Place placeDe(const QString &t) {
  if (t == QLatin1String("apres")) return Place::Apres;
  if (t == QLatin1String("ligne")) return Place::Ligne;
  return Place::Avant;
}

QList<Pays> lirePays() {
  QList<Pays> r;
  const QString chemin = Plateforme::DossierPartage() + QStringLiteral("/lists/pays.json");
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    Systeme::LogError(QStringLiteral("Monde.Pays"), 53,
                      QStringLiteral("Fichier introuvable : ") + chemin);
    return r;
  }
  QJsonParseError erreur;
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &erreur);
  if (erreur.error != QJsonParseError::NoError) {
    Systeme::LogError(QStringLiteral("Monde.Pays"), 13,
                      QStringLiteral("Fichier illisible : ") + chemin);
    return r;
  }
  for (const QJsonValue &v : doc.array()) {
    const QJsonObject o = v.toObject();
    Pays p;
    p.code = o.value(QStringLiteral("code")).toString().toUpper();
    if (p.code.size() != 2) continue;
    p.fr = o.value(QStringLiteral("fr")).toString();
    p.en = o.value(QStringLiteral("en")).toString();
    p.alias = chainesMonde(o.value(QStringLiteral("alias")));
    p.autres = chainesMonde(o.value(QStringLiteral("autres")));
    p.formes = chainesMonde(o.value(QStringLiteral("cp")));
    for (const QString &pl : chainesMonde(o.value(QStringLiteral("place"))))
      p.places << placeDe(pl);
    p.lettres = chainesMonde(o.value(QStringLiteral("lettres")));
    p.villes = chainesMonde(o.value(QStringLiteral("villes")));
    r << p;
  }
  return r;
}

// Every country's names, folded, and its ISO code.
const QHash<QString, QString> &noms() {
  static const QHash<QString, QString> r = [] {
    QHash<QString, QString> h;
    for (const Pays &p : Tous())
      for (const QString &nom : QStringList{p.fr, p.en} + p.alias + p.autres) {
        const QString cle = TraitementChaines::CleNom(nom);
        if (!cle.isEmpty() && !h.contains(cle)) h.insert(cle, p.code);
      }
    return h;
  }();
  return r;
}

// Every country's towns, folded, and the ISO codes of the countries that have one so named.
const QHash<QString, QStringList> &villes() {
  static const QHash<QString, QStringList> r = [] {
    QHash<QString, QStringList> h;
    for (const Pays &p : Tous())
      for (const QString &v : p.villes) {
        QStringList &codes = h[TraitementChaines::CleNom(v)];
        if (!codes.contains(p.code)) codes << p.code;
      }
    return h;
  }();
  return r;
}

// A shape as a pattern: N a figure, A a capital, X either, a blank written or not, anything
// else as it is.
QString motif(const QString &forme) {
  QString r;
  for (const QChar c : forme) {
    if (c == u'N')
      r += QLatin1String("\\d");
    else if (c == u'A')
      r += QLatin1String("[A-Z]");
    else if (c == u'X')
      r += QLatin1String("[A-Z0-9]");
    else if (c == u' ')
      r += QLatin1String(" ?");
    else
      r += QRegularExpression::escape(QString(c));
  }
  return r;
}

struct Formes {
  // Each country's shapes as one anchored pattern, in the file's order.
  QList<std::pair<QString, QRegularExpression>> parPays;
  // Every shape once, the longest first, each kept apart from letters and figures around it.
  QRegularExpression toutes;
};

const Formes &formes() {
  static const Formes f = [] {
    Formes r;
    QStringList distinctes;
    for (const Pays &p : Tous()) {
      QStringList motifs;
      for (const QString &forme : p.formes) {
        motifs << motif(forme);
        if (!distinctes.contains(forme)) distinctes << forme;
      }
      if (!motifs.isEmpty())
        r.parPays.append({p.code, QRegularExpression(QStringLiteral("^(?:") + motifs.join(u'|') +
                                                     QStringLiteral(")$"))});
    }
    std::stable_sort(distinctes.begin(), distinctes.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QStringList alternatives;
    for (const QString &forme : distinctes) {
      // A shape that opens with a letter stands after no letter; one that opens with a figure
      // may stand after a country's letters ("CH1204"), which the reader checks.
      const bool lettre = forme.at(0) == u'A' || forme.at(0) == u'X' || forme.at(0).isLetter();
      alternatives << (lettre ? QStringLiteral("(?<![\\p{L}\\p{N}])")
                              : QStringLiteral("(?<!\\p{N})")) +
                          motif(forme);
    }
    r.toutes = QRegularExpression(
        QStringLiteral("(?:") + alternatives.join(u'|') + QStringLiteral(")(?![\\p{L}\\p{N}])"),
        QRegularExpression::UseUnicodePropertiesOption);
    r.toutes.optimize();
    return r;
  }();
  return f;
}

}  // namespace

const QList<Pays> &Tous() {
  static const QList<Pays> tous = lirePays();
  return tous;
}

const Pays *DeCode(const QString &iso) {
  const QString c = iso.trimmed().toUpper();
  if (c.size() != 2) return nullptr;
  for (const Pays &p : Tous())
    if (p.code == c) return &p;
  return nullptr;
}

QString CodeDuNom(const QString &nom) {
  const QString cle = TraitementChaines::CleNom(nom);
  if (cle.size() < 2) return {};
  return noms().value(cle);
}

QStringList PaysDuCode(const QString &code) {
  QStringList r;
  const QString c = code.trimmed();
  if (c.isEmpty() || c.size() > 12) return r;
  for (const auto &[iso, re] : formes().parPays)
    if (re.match(c).hasMatch()) r << iso;
  return r;
}

bool CodeDuPays(const QString &code, const QString &iso) {
  const QString c = code.trimmed();
  const QString i = iso.toUpper();
  for (const auto &[pays, re] : formes().parPays)
    if (pays == i) return re.match(c).hasMatch();
  return false;
}

QStringList PaysDeVille(const QString &ville) {
  if (ville.size() > 60) return {};
  return villes().value(TraitementChaines::CleNom(ville));
}

QList<CodeTrouve> CodesDans(QStringView texte) {
  QList<CodeTrouve> r;
  // Every shape holds two figures at least ("M3 4LY"): a text without them has none.
  int chiffres = 0;
  for (const QChar c : texte) chiffres += c.isDigit() ? 1 : 0;
  if (chiffres < 2) return r;
  const QString copie = texte.toString();
  QHash<QString, QStringList> deja;
  auto it = formes().toutes.globalMatch(copie);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    CodeTrouve c;
    c.debut = m.capturedStart(0);
    c.fin = m.capturedEnd(0);
    c.code = m.captured(0);
    // A text repeats its codes (a year, a town's code): each is weighed once.
    auto connu = deja.constFind(c.code);
    if (connu == deja.constEnd()) connu = deja.insert(c.code, PaysDuCode(c.code));
    c.pays = *connu;
    // Letters glued before the code, or before a dash: a country's ("CH1204", "D-80331",
    // "LU 1611"); other letters glued to it make it no code.
    qsizetype d = c.debut;
    qsizetype l = d;
    if (l > 0 && texte.at(l - 1) == u'-')
      --l;
    else if (l > 1 && texte.at(l - 1) == u' ' && texte.at(l - 2).isUpper())
      --l;
    qsizetype a = l;
    while (a > 0 && l - a < 3 && texte.at(a - 1).isLetter() && texte.at(a - 1).unicode() < 128) --a;
    const bool colle = d > 0 && texte.at(d - 1).isLetter();
    if (a < l && (a == 0 || !texte.at(a - 1).isLetterOrNumber())) {
      const QString lettres = texte.mid(a, l - a).toString();
      QStringList pays;
      for (const QString &iso : std::as_const(c.pays)) {
        const Pays *p = DeCode(iso);
        if (p && (p->lettres.contains(lettres) || p->code == lettres)) pays << iso;
      }
      if (!pays.isEmpty()) {
        c.lettres = lettres;
        c.pays = pays;
        c.debut = a;
      } else if (colle) {
        continue;
      }
    } else if (colle) {
      continue;
    }
    if (!c.pays.isEmpty()) r << c;
  }
  return r;
}

}  // namespace Monde
