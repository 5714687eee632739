#include "common/telephone.h"

#include <algorithm>
#include <array>

#include "common/chaines.h"
#include "common/monde.h"
#include "common/principale.h"
#include "common/telephoneinterne.h"

namespace ModTelephone {

namespace {

struct Pays {
  const char *code;
  const char *prefixe;
  // The names the country is written by, the first the one a card stores; unused places are
  // null. Compared folded (Pays::cle): case, accents, hyphens and blanks do not count.
  std::array<const char *, 9> noms;
  bool formeNationale;  // format 4 turns the prefix back into a trunk zero
};

// North America dials "001": the "0011" of the old table is reached by no network.
const std::array<Pays, 15> &tablePays() {
  static const std::array<Pays, 15> table = {{
      {"FR", "0033", {"FRANCE"}, true},
      {"LU", "00352", {"LUXEMBOURG", "GRAND-DUCHE DE LUXEMBOURG"}, true},
      {"CH", "0041", {"SUISSE", "SWITZERLAND", "SCHWEIZ", "SVIZZERA"}, true},
      {"BE", "0032", {"BELGIQUE", "BELGIUM", "BELGIE"}, true},
      {"MC", "00377", {"MONACO"}, false},
      {"CA", "001", {"CANADA"}, false},
      {"MO", "00212", {"MAROC", "MOROCCO"}, false},
      {"TU", "00216", {"TUNISIE", "TUNISIA"}, false},
      {"AL", "00213", {"ALGERIE", "ALGERIA"}, false},
      {"CN", "0086", {"CHINE", "CHINA"}, false},
      {"GB",
       "0044",
       {"ROYAUME-UNI", "ANGLETERRE", "UK", "UNITED KINGDOM", "ENGLAND", "GRANDE-BRETAGNE",
        "GREAT BRITAIN"},
       false},
      {"US",
       "001",
       {"ETATS-UNIS", "USA", "UNITED STATES OF AMERICA", "US", "ETATS-UNIS D'AMERIQUE",
        "UNITED STATES"},
       false},
      {"DE", "0049", {"ALLEMAGNE", "GERMANY", "DEUTSCHLAND"}, true},
      {"ES", "0034", {"ESPAGNE", "SPAIN", "ESPANA"}, true},
      {"NL", "0031", {"PAYS-BAS", "NETHERLANDS", "NEDERLAND", "HOLLANDE"}, true},
  }};
  return table;
}

// A country's name as the look-ups compare it: the one name key (case, accents, hyphens,
// apostrophes and runs of blanks do not count).
QString clePays(const QString &nom) {
  return TraitementChaines::CleNom(nom);
}

// The table's names, folded once.
const QList<std::pair<QString, const Pays *>> &nomsPlies() {
  static const QList<std::pair<QString, const Pays *>> l = [] {
    QList<std::pair<QString, const Pays *>> r;
    for (const Pays &p : tablePays())
      for (const char *nom : p.noms)
        if (nom) r.append({clePays(QString::fromUtf8(nom)), &p});
    return r;
  }();
  return l;
}

const Pays *trouverPays(const QString &code) {
  for (const Pays &p : tablePays())
    if (code == QLatin1String(p.code)) return &p;
  return nullptr;
}

// Names the candidate card does not recognise (folded).
bool nomSocieteSeulement(const QString &nom) {
  return nom == QLatin1String("ENGLAND") || nom == QLatin1String("ROYAUME UNI");
}

// The ISO codes the program writes its own way, and its own codes for them.
constexpr std::array<std::pair<const char *, const char *>, 3> kCodesPropres = {{
    {"MA", "MO"},
    {"TN", "TU"},
    {"DZ", "AL"},
}};

// A country of the world, ISO code `iso`, as the program writes it: Morocco, Tunisia and
// Algeria by the program's own codes; Albania and Macao, whose ISO codes the program gives to
// Algeria and Morocco, by none. Empty for a code no plan dials.
QString codeDuMonde(const QString &iso) {
  for (const auto &[isoPropre, propre] : kCodesPropres)
    if (iso == QLatin1String(isoPropre)) return QString::fromLatin1(propre);
  if (iso == QLatin1String("AL") || iso == QLatin1String("MO")) return {};
  if (iso.size() != 2 || Interne::IndicatifIso(iso) == 0) return {};
  return iso;
}

// The one reading of a country written by a user or a file: a code of the table ("de"), else
// one of its names however it is written ("Royaume-Uni", "algérie", " Pays  Bas"), else any
// country of the world by its ISO code or its names ("IT", "Italie", "Côte d'Ivoire"); empty for
// a country no plan dials. `cv`: the candidate card's reading, which does not take the names
// nomSocieteSeulement lists.
QString lireCodePays(const QString &texte, bool cv) {
  const QString cle = clePays(texte);
  if (cle.isEmpty()) return {};
  for (const Pays &p : tablePays())
    if (cle == QLatin1String(p.code)) return cle;
  for (const auto &[nom, pays] : nomsPlies()) {
    if (nom != cle) continue;
    // The candidate card does not read them, nor any other name of the same country.
    if (cv && nomSocieteSeulement(nom)) return {};
    return QString::fromLatin1(pays->code);
  }
  if (cle.size() == 2 && Monde::DeCode(cle)) return codeDuMonde(cle);
  return codeDuMonde(Monde::CodeDuNom(texte));
}

// What the normaliser needs of a country: the prefix put before its national numbers, and
// whether format 4 writes them back with a trunk zero (the table's countries only).
struct PaysNumeros {
  QString prefixe;
  bool formeNationale = false;
  QString iso;
  bool monde = false;  // outside the table: its plan is asked what the table does not say
};

std::optional<PaysNumeros> paysNumeros(const QString &code) {
  if (const Pays *p = trouverPays(code))
    return PaysNumeros{QString::fromLatin1(p->prefixe), p->formeNationale, CodeIso(code)};
  if (code.isEmpty() || codeDuMonde(code) != code) return std::nullopt;
  return PaysNumeros{QStringLiteral("00") + QString::number(Interne::IndicatifIso(code)), false,
                     code, true};
}

struct PrefixeAffiche {
  const char *prefixe;
  const char *texte;
};
constexpr std::array<PrefixeAffiche, 12> kPrefixesAffiches = {{
    {"0033", "+33(0)"},
    {"0031", "+31(0)"},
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
constexpr std::array<Langue, 17> kLangues = {{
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
    {QLocale::Dutch, QLocale::Netherlands, "NL"},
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
  QString code = champ.trimmed().isEmpty() ? PaysDepuisLangue() : lireCodePays(champ, ecranCV);
  // Whole codes only: a fragment such as "R" or a lone blank would leave the number
  // without any country.
  if (!paysNumeros(code)) code = QStringLiteral("FR");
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
  return lireCodePays(nom, false);
}

QString NomPays(const QString &code) {
  if (const Pays *p = trouverPays(code)) return QString::fromUtf8(p->noms.front());
  if (codeDuMonde(code) != code) return {};
  const Monde::Pays *m = Monde::DeCode(code);
  if (!m) return {};
  // Written as the table's names are: capitals without accents ("COTE D'IVOIRE").
  QString r;
  for (const QChar c : m->fr.normalized(QString::NormalizationForm_D))
    if (!c.isMark()) r += c.toUpper();
  return r;
}

QString PrefixePays(const QString &code) {
  const std::optional<PaysNumeros> p = paysNumeros(code);
  return p ? p->prefixe : QString();
}

QString CodeIso(const QString &code) {
  const QString c = code.trimmed().toUpper();
  for (const auto &[iso, propre] : kCodesPropres)
    if (c == QLatin1String(propre)) return QString::fromLatin1(iso);
  return c;
}

bool EstMobile(const QString &numero) {
  const QString n = NormaliserTelephone(numero, International);
  return n.size() == 13 && n.startsWith(QLatin1String("0033")) &&
         (n.at(4) == QLatin1Char('6') || n.at(4) == QLatin1Char('7'));
}

namespace {
QString normaliserDans(const QString &numero, int format, const QString &code);
}  // namespace

QString NormaliserTelephone(const QString &numero, int format, const QString &pays) {
  Q_UNUSED(pays);
  return normaliserDans(numero, format, codePays());
}

PaysCodePostal PaysDuCodePostal(const QString &cp, const QString &ville) {
  PaysCodePostal r{QString(), cp};
  const QString c = cp.trimmed().toUpper();
  const auto chiffres = [](QStringView t) {
    if (t.isEmpty()) return false;
    for (const QChar ch : t)
      if (!ch.isDigit()) return false;
    return true;
  };
  // A postcode that begins with a country's letters, then its digits alone ("CH1204",
  // "D-10115", "LU 1611"); a British outward code ("DE1 2AB", "CH1 1AA") has letters after.
  qsizetype lettres = 0;
  while (lettres < c.size() && c.at(lettres).isLetter() && c.at(lettres).unicode() < 128) ++lettres;
  if (lettres >= 1 && lettres <= 3) {
    qsizetype debut = lettres;
    if (debut < c.size() && (c.at(debut) == u'-' || c.at(debut) == u' ')) ++debut;
    const QString suite = c.mid(debut);
    if (chiffres(suite) && suite.size() >= 3 && suite.size() <= 6) {
      const QString tete = c.left(lettres);
      for (const QString &iso : Monde::PaysDuCode(suite)) {
        const Monde::Pays *p = Monde::DeCode(iso);
        if (p && (p->lettres.contains(tete) || p->code == tete)) {
          r.pays = NomPays(codeDuMonde(iso));
          break;
        }
      }
      if (!r.pays.isEmpty()) return r;
    }
  }
  // Five digits (Corsica's "2A004", "2B"), France's; Monaco's are 980xx.
  const bool corse = c.size() == 5 && c.startsWith(u'2') && (c.at(1) == u'A' || c.at(1) == u'B') &&
                     chiffres(QStringView(c).mid(2));
  if ((c.size() == 5 && chiffres(c)) || corse) {
    r.pays =
        c.startsWith(QLatin1String("980")) ? QStringLiteral("MONACO") : QStringLiteral("FRANCE");
    return r;
  }
  // Four digits: a Swiss, Luxembourg or Belgian town names its country, whose letters the
  // postcode then takes so that it is never read as another's.
  if (c.size() == 4 && chiffres(c)) {
    const QString v = u' ' + TraitementChaines::NormaliserChaine(ville) + u' ';
    static const std::array<std::pair<const char *, const char *>, 3> villes = {{
        {" ZURICH GENEVE BALE LAUSANNE LAUZANNE BERN BERNE VERNIER LANCY ", "CH"},
        {" LUXEMBOURG ", "LU"},
        {" BRUSSEL BRUXELLES ANVERS BRUGES CHARLEROI LIEGE NAMUR ", "BE"},
    }};
    if (v.trimmed().isEmpty()) return r;
    for (const auto &[liste, code] : villes) {
      if (!QString::fromLatin1(liste).contains(v)) continue;
      r.cp = QString::fromLatin1(code) + cp.trimmed();
      r.pays = NomPays(QString::fromLatin1(code));
      return r;
    }
    return r;
  }
  // A shape that one country alone writes ("SW1A 2AA", "3015 LC", "4000-447", "H2X 1Y4").
  const QStringList pays = Monde::PaysDuCode(c);
  if (pays.size() == 1) r.pays = NomPays(codeDuMonde(pays.first()));
  return r;
}

QString PaysDeLigne(const QString &pays, const QString &cp, const QString &ville) {
  if (const QString code = CodePays(pays); !code.isEmpty()) return code;
  if (const QString code = CodePays(PaysDuCodePostal(cp, ville).pays); !code.isEmpty()) return code;
  return QStringLiteral("FR");
}

QString NormaliserTelephoneLigne(const QString &numero, int format, const QString &pays,
                                 const QString &cp, const QString &ville) {
  return normaliserDans(numero, format, PaysDeLigne(pays, cp, ville));
}

namespace {

QString normaliserDans(const QString &numero, int format, const QString &codeLigne) {
  if (numero.size() <= 5) return numero;

  QString n = traiterParentheses(numero);

  // Cleaning. An explicit "00" or "+" prefix is kept: it names the number's own country.
  for (QChar c :
       {QLatin1Char(' '), QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('('), QLatin1Char(')')})
    n.remove(c);
  n.replace(QLatin1Char('+'), QLatin1String("00"));
  // Nothing left to normalise (a text of dots or brackets): no number at all.
  if (n.isEmpty()) return QString();

  const std::optional<PaysNumeros> ligne = paysNumeros(codeLigne);
  // A national number of a country outside the table, as its plan has it ("330 123 4567", an
  // Italian mobile): no calling code is read in its first figures.
  const bool nationalDuMonde = ligne && ligne->monde && !n.startsWith(QLatin1String("00")) &&
                               Interne::NumeroNational(n, ligne->iso);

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
    if (nationalDuMonde) break;
    if (n.startsWith(QLatin1String(debut))) {
      n = QLatin1String(prefixe) + n.mid(3);
      break;
    }
  }
  if (!nationalDuMonde && n.startsWith(QLatin1String("352"))) n = QLatin1String("00") + n;
  // The North African codes need a full-length number: a ten-digit national number
  // (French 0212..., American 213...) is not one of them.
  if (n.size() > 10 && !nationalDuMonde) {
    if (n.startsWith(QLatin1String("212"))) n = QLatin1String("00") + n;
    if (n.startsWith(QLatin1String("0212"))) n = QLatin1Char('0') + n;
    if (n.startsWith(QLatin1String("213"))) n = QLatin1String("00") + n;
    if (n.startsWith(QLatin1String("216"))) n = QLatin1String("00") + n;
  }

  // Trunk zero written behind a prefix, unless the country's numbers open with that zero
  // (Italy's "+39 06 …": the zero is part of the number).
  if (n.startsWith(QLatin1String("00")) && n.size() > 4 && n.at(4) == QLatin1Char('0') &&
      !Interne::ZeroApresIndicatif(n.mid(2)))
    n.remove(4, 1);
  if (n.startsWith(QLatin1String("0021")) && n.size() > 5 && n.at(5) == QLatin1Char('0'))
    n.remove(5, 1);

  if (n.size() > 10 && !n.startsWith(QLatin1Char('0')) && !nationalDuMonde)
    n = QLatin1String("00") + n;

  // A number written with its trunk zero is a national number of its country, up to the
  // longest a number plan has ("0151 12345678", a German mobile of eleven digits): never read as
  // an international one without its "00". A text with other characters keeps the older rule.
  // A country whose numbers open with a zero of their own keeps it.
  const bool tronc = n.startsWith(QLatin1Char('0')) &&
                     (n.size() < 2 || n.at(1) != QLatin1Char('0')) &&
                     !(ligne && ligne->monde && Interne::ZeroDuNumero(n, ligne->iso));
  if (tronc) n.remove(0, 1);
  const bool national = (tronc || nationalDuMonde) && n.size() <= 14 &&
                        std::all_of(n.cbegin(), n.cend(), [](QChar c) { return c.isDigit(); });

  // A number that already carries an international prefix keeps it.
  if ((national || n.size() <= 10 ||
       (ligne && ligne->monde && Interne::ZeroDuNumero(n, ligne->iso))) &&
      !n.startsWith(QLatin1String("00")) && ligne)
    n = ligne->prefixe + n;

  switch (format) {
    case International:
    case InternationalSms:
    case InternationalCompare:
      return n;
    case National:
      if (ligne && ligne->formeNationale && n.startsWith(ligne->prefixe))
        return QLatin1Char('0') + n.mid(ligne->prefixe.size());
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

}  // namespace

}  // namespace ModTelephone
