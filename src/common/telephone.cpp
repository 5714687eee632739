#include "common/telephone.h"

#include <array>

#include "common/principale.h"

namespace ModTelephone {

namespace {

struct Pays {
  const char *code;
  const char *prefixe;
  std::array<const char *, 5> noms;  // unused places are null
  bool formeNationale;               // format 4 turns the prefix back into a trunk zero
};

// North America dials "001": the "0011" of the old table is reached by no network.
const std::array<Pays, 14> &tablePays() {
  static const std::array<Pays, 14> table = {{
      {"FR", "0033", {"FRANCE"}, true},
      {"LU", "00352", {"LUXEMBOURG"}, true},
      {"CH", "0041", {"SUISSE", "SWITZERLAND"}, true},
      {"BE", "0032", {"BELGIQUE", "BELGIUM"}, true},
      {"MC", "00377", {"MONACO"}, false},
      {"CA", "001", {"CANADA"}, false},
      {"MO", "00212", {"MAROC", "MOROCCO"}, false},
      {"TU", "00216", {"TUNISIE", "TUNISIA"}, false},
      {"AL", "00213", {"ALGERIE", "ALGERIA"}, false},
      {"CN", "0086", {"CHINE", "CHINA"}, false},
      {"GB", "0044", {"ANGLETERRE", "UK", "UNITED KINGDOM", "ENGLAND", "ROYAUME UNI"}, false},
      {"US", "001", {"ETATS-UNIS", "USA", "UNITED STATES OF AMERICA", "US"}, false},
      {"DE", "0049", {"ALLEMAGNE", "GERMANY"}, true},
      {"ES", "0034", {"ESPAGNE", "SPAIN"}, true},
  }};
  return table;
}

const Pays *trouverPays(const QString &code) {
  for (const Pays &p : tablePays())
    if (code == QLatin1String(p.code)) return &p;
  return nullptr;
}

// Names the candidate card does not recognise.
bool nomSocieteSeulement(const QString &nom) {
  return nom == QLatin1String("ENGLAND") || nom == QLatin1String("ROYAUME UNI");
}

struct PrefixeAffiche {
  const char *prefixe;
  const char *texte;
};
constexpr std::array<PrefixeAffiche, 11> kPrefixesAffiches = {{
    {"0033", "+33(0)"},
    {"0034", "+34(0)"},
    {"0032", "+32(0)"},
    {"0041", "+41(0)"},
    {"0044", "+44(0)"},
    {"0049", "+49(0)"},
    {"0086", "+86(0)"},
    {"00212", "+212(0)"},
    {"00213", "+213(0)"},
    {"00216", "+216(0)"},
    {"00352", "+352(0)"},
}};

struct Langue {
  QLocale::Language langue;
  QLocale::Territory territoire;
  const char *code;
};
// The system languages the program knows, with the country each one stands for.
constexpr std::array<Langue, 16> kLangues = {{
    {QLocale::French, QLocale::France, "FR"},
    {QLocale::French, QLocale::Luxembourg, "LU"},
    {QLocale::French, QLocale::Switzerland, "CH"},
    {QLocale::French, QLocale::Belgium, "BE"},
    {QLocale::French, QLocale::Monaco, "MC"},
    {QLocale::French, QLocale::Canada, "CA"},
    {QLocale::Arabic, QLocale::Morocco, "MO"},
    {QLocale::Arabic, QLocale::Tunisia, "TU"},
    {QLocale::Arabic, QLocale::Algeria, "AL"},
    {QLocale::Chinese, QLocale::HongKong, "CN"},
    {QLocale::English, QLocale::Canada, "CA"},
    {QLocale::English, QLocale::UnitedKingdom, "GB"},
    {QLocale::German, QLocale::Switzerland, "CH"},
    {QLocale::English, QLocale::UnitedStates, "US"},
    {QLocale::German, QLocale::Germany, "DE"},
    {QLocale::Spanish, QLocale::Spain, "ES"},
}};

std::optional<QLocale> &langueForcee() {
  static std::optional<QLocale> l;
  return l;
}

int nombreChiffres(const QString &texte) {
  int n = 0;
  for (QChar c : texte)
    if (c.isDigit()) ++n;
  return n;
}

// Brackets: "(0)" after an international prefix is the trunk-zero marker and the prefix
// stays; a bracket after a complete number is a remark and goes; a leading bracket
// ("(0)1 23...", "(022) 123...") only loses its bracket signs.
QString traiterParentheses(QString n) {
  const qsizetype ouvrante = n.indexOf(QLatin1Char('('));
  if (ouvrante < 0) return n;
  const QString avant = n.left(ouvrante).trimmed();
  if (avant.startsWith(QLatin1Char('+')) || avant.startsWith(QLatin1String("00"))) {
    const qsizetype fermante = n.indexOf(QLatin1Char(')'), ouvrante);
    const QString dedans = n.mid(ouvrante + 1, fermante < 0 ? -1 : fermante - ouvrante - 1);
    if (fermante > 0 && dedans.trimmed() == QLatin1String("0"))
      n = n.left(ouvrante) + QLatin1Char(' ') + n.mid(fermante + 1);
    n.remove(QLatin1Char('('));
    n.remove(QLatin1Char(')'));
    return n;
  }
  if (nombreChiffres(avant) >= 6) return n.left(ouvrante);
  n = n.mid(ouvrante + 1);
  n.remove(QLatin1Char(')'));
  return n;
}

QString codePays() {
  const Principale &p = principale();
  const bool ecranCV = p.FormCVPremPlan;
  const Operation<QString()> &source = ecranCV ? PaysCarteCV : PaysFicheSociete;
  const QString champ = source ? source() : QString();
  QString code;
  if (champ.isEmpty()) {
    code = PaysDepuisLangue();
  } else {
    const QString haut = champ.toUpper();
    for (const Pays &pays : tablePays()) {
      for (const char *nom : pays.noms) {
        if (!nom) break;
        const QString n = QString::fromLatin1(nom);
        if (ecranCV && nomSocieteSeulement(n)) continue;
        if (n == haut) {
          code = QString::fromLatin1(pays.code);
          break;
        }
      }
      if (!code.isEmpty()) break;
    }
    if (code.isEmpty()) code = haut;
  }
  // Whole codes only: a fragment such as "R" or a lone blank would leave the number
  // without any country.
  if (!trouverPays(code)) code = QStringLiteral("FR");
  return code;
}

// Groups the tail of the number in pairs or blocks by its country; everything before the
// tail stays one block. Too short a number for a rule is left as it is.
QString grouper(QString n) {
  const qsizetype L = n.size();
  auto decouper = [&n](qsizetype tete, std::initializer_list<int> groupes) {
    QString r = n.left(tete);
    qsizetype pos = tete;
    for (int g : groupes) {
      r += QLatin1Char(' ') + n.mid(pos, g);
      pos += g;
    }
    r += n.mid(pos);
    n = r;
  };
  // The display prefix "+33(0)" stays whole in the head.
  const qsizetype teteMin = n.indexOf(QLatin1Char(')')) + 1;
  auto assez = [&](qsizetype queue) { return L - queue >= teteMin; };
  if (n.contains(QLatin1String("+41")) && assez(7)) decouper(L - 7, {3, 2, 2});
  if (n.contains(QLatin1String("+33")) && assez(8)) decouper(L - 8, {2, 2, 2, 2});
  if (n.contains(QLatin1String("+44")) && assez(8)) decouper(L - 8, {4, 4});
  if (n.contains(QLatin1String("+49")) && assez(9)) decouper(L - 9, {3, 3, 3});
  if (!n.contains(QLatin1Char(' ')) && assez(6)) decouper(L - 6, {2, 2, 2});
  return n;
}

QString remplacerPrefixeAffiche(const QString &n) {
  for (const PrefixeAffiche &p : kPrefixesAffiches) {
    const QLatin1String prefixe(p.prefixe);
    if (n.startsWith(prefixe)) return QString::fromLatin1(p.texte) + n.mid(prefixe.size());
  }
  return n;
}

QString plusPourZeroZero(const QString &n) {
  if (n.startsWith(QLatin1String("00"))) return QLatin1Char('+') + n.mid(2);
  return n;
}

}  // namespace

Operation<QString()> PaysCarteCV("ModTelephone::PaysCarteCV");
Operation<QString()> PaysFicheSociete(
    "ModTelephone::PaysFicheSociete",
    Optionnelle{"the company card binds it while it exists; no card is an empty country"});

void DefinirSourcePaysCV(SourcePays source) {
  PaysCarteCV.Lier(std::move(source));
}
void DefinirSourcePaysSociete(SourcePays source) {
  PaysFicheSociete.Lier(std::move(source));
}
void DefinirLangueSysteme(std::optional<QLocale> langue) {
  langueForcee() = std::move(langue);
}

QString PaysDepuisLangue(const QLocale &langue) {
  for (const Langue &l : kLangues)
    if (l.langue == langue.language() && l.territoire == langue.territory())
      return QString::fromLatin1(l.code);
  return QString();
}

QString PaysDepuisLangue() {
  return PaysDepuisLangue(langueForcee() ? *langueForcee() : QLocale::system());
}

QString PaysCourant() {
  return codePays();
}

QString CodePays(const QString &nom) {
  const QString haut = nom.trimmed().toUpper();
  if (haut.isEmpty()) return QString();
  for (const Pays &pays : tablePays()) {
    if (haut == QLatin1String(pays.code)) return haut;
    for (const char *n : pays.noms) {
      if (!n) break;
      if (haut == QLatin1String(n)) return QString::fromLatin1(pays.code);
    }
  }
  return QString();
}

QString PrefixePays(const QString &code) {
  const Pays *p = trouverPays(code);
  return p ? QString::fromLatin1(p->prefixe) : QString();
}

bool EstMobile(const QString &numero) {
  const QString n = NormaliserTelephone(numero, International);
  return n.size() == 13 && n.startsWith(QLatin1String("0033")) &&
         (n.at(4) == QLatin1Char('6') || n.at(4) == QLatin1Char('7'));
}

QString NormaliserTelephone(const QString &numero, int format, const QString &pays) {
  Q_UNUSED(pays);
  if (numero.size() <= 5) return numero;

  QString n = traiterParentheses(numero);

  // Cleaning. An explicit "00" or "+" prefix is kept: it names the number's own country.
  for (QChar c :
       {QLatin1Char(' '), QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('('), QLatin1Char(')')})
    n.remove(c);
  n.replace(QLatin1Char('+'), QLatin1String("00"));
  // Nothing left to normalise (a text of dots or brackets): no number at all.
  if (n.isEmpty()) return QString();

  // Country codes typed without their "00".
  static const std::array<std::pair<const char *, const char *>, 7> sansZeros = {{
      {"330", "0033"},
      {"340", "0034"},
      {"320", "0032"},
      {"490", "0049"},
      {"860", "0086"},
      {"440", "0044"},
      {"410", "0041"},
  }};
  for (const auto &[debut, prefixe] : sansZeros) {
    if (n.startsWith(QLatin1String(debut))) {
      n = QLatin1String(prefixe) + n.mid(3);
      break;
    }
  }
  if (n.startsWith(QLatin1String("352"))) n = QLatin1String("00") + n;
  // The North African codes need a full-length number: a ten-digit national number
  // (French 0212..., American 213...) is not one of them.
  if (n.size() > 10) {
    if (n.startsWith(QLatin1String("212"))) n = QLatin1String("00") + n;
    if (n.startsWith(QLatin1String("0212"))) n = QLatin1Char('0') + n;
    if (n.startsWith(QLatin1String("213"))) n = QLatin1String("00") + n;
    if (n.startsWith(QLatin1String("216"))) n = QLatin1String("00") + n;
  }

  // Trunk zero written behind a prefix.
  if (n.startsWith(QLatin1String("00")) && n.size() > 4 && n.at(4) == QLatin1Char('0'))
    n.remove(4, 1);
  if (n.startsWith(QLatin1String("0021")) && n.size() > 5 && n.at(5) == QLatin1Char('0'))
    n.remove(5, 1);

  if (n.size() > 10 && !n.startsWith(QLatin1Char('0'))) n = QLatin1String("00") + n;

  const QString code = codePays();
  const Pays *ligne = trouverPays(code);

  if (n.startsWith(QLatin1Char('0')) && (n.size() < 2 || n.at(1) != QLatin1Char('0')))
    n.remove(0, 1);

  // A number that already carries an international prefix keeps it.
  if (n.size() <= 10 && !n.startsWith(QLatin1String("00")) && ligne)
    n = QLatin1String(ligne->prefixe) + n;

  switch (format) {
    case International:
    case InternationalSms:
    case InternationalCompare:
      return n;
    case National:
      if (ligne && ligne->formeNationale && n.startsWith(QLatin1String(ligne->prefixe)))
        return QLatin1Char('0') + n.mid(qsizetype(qstrlen(ligne->prefixe)));
      return n;
    case Affichage:
      if (n.startsWith(QLatin1String("00"))) n = remplacerPrefixeAffiche(n);
      return plusPourZeroZero(grouper(n));
    case Export: {
      if (n.startsWith(QLatin1String("0033")))
        n = QLatin1Char('0') + n.mid(4);
      else if (n.startsWith(QLatin1String("00")))
        n = remplacerPrefixeAffiche(n);
      if (n.size() == 10) {
        QString r;
        for (int i = 0; i < 10; i += 2) {
          if (i) r += QLatin1Char(' ');
          r += n.mid(i, 2);
        }
        return r;
      }
      if (n.size() < 6) return n;
      return plusPourZeroZero(grouper(n));
    }
    default:
      return QString();
  }
}

}  // namespace ModTelephone
