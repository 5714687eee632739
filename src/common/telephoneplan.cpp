// The world's numbering plans (libphonenumber), read beneath ModTelephone: a number's country,
// its validity, its kind and its national and international forms. Built apart from the folder's
// unity groups: the library's headers define macros of their own.
#include <phonenumbers/phonenumberutil.h>

#include <QByteArray>
#include <algorithm>

#include "common/telephone.h"
#include "common/telephoneinterne.h"

namespace ModTelephone {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

PhoneNumberUtil &plan() {
  return *PhoneNumberUtil::GetInstance();
}

std::string utf8(const QString &t) {
  const QByteArray b = t.toUtf8();
  return std::string(b.constData(), size_t(b.size()));
}

QString texte(const std::string &s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bool signeDeNumero(QChar c) {
  return c == u' ' || c == u'.' || c == u'-' || c == u'/' || c == u'(' || c == u')' ||
         c == QChar(0x00A0);
}

// A letter O written for a zero inside a number ("O6 12 34 56 78", "06 1O 2O"): it stands
// beside a figure, or opens the number before one. The library would read it from a phone's
// keypad (a 6).
QString zerosPourO(const QString &t) {
  QString r = t;
  int chiffres = 0;
  for (const QChar c : t) chiffres += c.isDigit() ? 1 : 0;
  if (chiffres < 5) return r;
  auto estO = [](QChar c) { return c == u'O' || c == u'o'; };
  for (qsizetype i = 0; i < r.size(); ++i) {
    if (!estO(r.at(i))) continue;
    // A run of them: beside a figure, or a group of two or more after a group of figures
    // ("6 71 92 71 OO").
    qsizetype j = i;
    while (j < r.size() && estO(r.at(j))) ++j;
    const QChar avant = i > 0 ? r.at(i - 1) : QChar(u' ');
    const QChar apres = j < r.size() ? r.at(j) : QChar(u' ');
    const bool bordAvant = avant.isDigit() || signeDeNumero(avant) || avant == u'+';
    const bool bordApres = apres.isDigit() || signeDeNumero(apres);
    const bool groupeApresChiffres =
        j - i >= 2 && signeDeNumero(avant) && i >= 2 && r.at(i - 2).isDigit();
    if (bordAvant && bordApres && (avant.isDigit() || apres.isDigit() || groupeApresChiffres))
      for (qsizetype k = i; k < j; ++k) r[k] = u'0';
    i = j - 1;
  }
  return r;
}

Genre genreDe(PhoneNumberUtil::PhoneNumberType t) {
  switch (t) {
    case PhoneNumberUtil::FIXED_LINE:
      return Genre::Fixe;
    case PhoneNumberUtil::MOBILE:
    case PhoneNumberUtil::PAGER:
      return Genre::Mobile;
    case PhoneNumberUtil::FIXED_LINE_OR_MOBILE:
      return Genre::FixeOuMobile;
    case PhoneNumberUtil::TOLL_FREE:
    case PhoneNumberUtil::PREMIUM_RATE:
    case PhoneNumberUtil::SHARED_COST:
    case PhoneNumberUtil::UAN:
      return Genre::Service;
    case PhoneNumberUtil::VOIP:
    case PhoneNumberUtil::PERSONAL_NUMBER:
    case PhoneNumberUtil::VOICEMAIL:
      return Genre::Autre;
    case PhoneNumberUtil::UNKNOWN:
      break;
  }
  return Genre::Inconnu;
}

// The kind of a number that no range in use holds (ranges kept for fiction, ranges the
// library's data does not have yet): the kind of the nearest range in use, the number's first
// figures followed by the rest of its country's example of each kind; the longest such
// beginning that is a valid number tells.
Genre genreVoisin(const PhoneNumber &n, const std::string &iso) {
  std::string national;
  plan().GetNationalSignificantNumber(n, &national);
  Genre meilleur = Genre::Inconnu;
  size_t meilleurPrefixe = 0;
  for (const PhoneNumberUtil::PhoneNumberType type :
       {PhoneNumberUtil::MOBILE, PhoneNumberUtil::FIXED_LINE}) {
    PhoneNumber exemple;
    if (!plan().GetExampleNumberForType(iso, type, &exemple)) continue;
    std::string modele;
    plan().GetNationalSignificantNumber(exemple, &modele);
    if (modele.size() != national.size()) continue;
    for (size_t k = national.size() - 1; k > meilleurPrefixe; --k) {
      PhoneNumber essai;
      const std::string compose = national.substr(0, k) + modele.substr(k);
      if (plan().Parse("+" + std::to_string(n.country_code()) + compose, "ZZ", &essai) !=
          PhoneNumberUtil::NO_PARSING_ERROR)
        continue;
      if (!plan().IsValidNumber(essai)) continue;
      const Genre g = genreDe(plan().GetNumberType(essai));
      if (g == Genre::Inconnu) continue;
      meilleur = g;
      meilleurPrefixe = k;
      break;
    }
  }
  return meilleur;
}

}  // namespace

namespace Interne {

bool ZeroDuNumero(const QString &chiffres, const QString &iso) {
  if (chiffres.isEmpty() || !chiffres.startsWith(u'0') || iso.isEmpty()) return false;
  PhoneNumber n;
  if (plan().Parse(utf8(chiffres), utf8(iso), &n) != PhoneNumberUtil::NO_PARSING_ERROR)
    return false;
  return n.italian_leading_zero() && plan().IsPossibleNumber(n);
}

bool ZeroApresIndicatif(const QString &chiffresInternationaux) {
  // "39" "0612345678": the calling code, then a zero that belongs to the number.
  PhoneNumber n;
  if (plan().Parse(utf8(u'+' + chiffresInternationaux), "ZZ", &n) !=
      PhoneNumberUtil::NO_PARSING_ERROR)
    return false;
  return n.italian_leading_zero() && plan().IsPossibleNumber(n);
}

bool NumeroNational(const QString &chiffres, const QString &iso) {
  if (chiffres.isEmpty() || iso.isEmpty()) return false;
  for (const QChar c : chiffres)
    if (!c.isDigit()) return false;
  PhoneNumber n;
  if (plan().ParseAndKeepRawInput(utf8(chiffres), utf8(iso), &n) !=
      PhoneNumberUtil::NO_PARSING_ERROR)
    return false;
  return n.country_code_source() == PhoneNumber::FROM_DEFAULT_COUNTRY && plan().IsValidNumber(n);
}

QString IsoDIndicatif(int indicatif) {
  std::string iso;
  plan().GetRegionCodeForCountryCode(indicatif, &iso);
  return iso == "ZZ" || iso == "001" ? QString() : texte(iso);
}

int IndicatifIso(const QString &iso) {
  return iso.size() == 2 ? plan().GetCountryCodeForRegion(utf8(iso)) : 0;
}

}  // namespace Interne

NumeroLu LireNumero(const QString &numero, const QString &pays) {
  NumeroLu r;
  QString t = zerosPourO(numero.trimmed());
  // "00" is the international prefix wherever the number was written from.
  qsizetype d = 0;
  while (d < t.size() && (t.at(d) == u'(' || t.at(d) == u' ')) ++d;
  if (t.mid(d, 2) == QLatin1String("00") && t.mid(d, 3) != QLatin1String("000"))
    t = t.left(d) + u'+' + t.mid(d + 2);
  int chiffres = 0;
  for (const QChar c : t) {
    if (c.isDigit()) {
      ++chiffres;
    } else if (!signeDeNumero(c) && c != u'+') {
      return r;  // words are no part of a number
    }
  }
  if (chiffres < 4 || chiffres > 17) return r;
  QString iso = CodeIso(pays.isEmpty() ? QString() : CodePays(pays));
  if (iso.isEmpty() && pays.size() == 2) iso = pays.toUpper();
  if (iso.isEmpty() || Interne::IndicatifIso(iso) == 0) iso = QStringLiteral("FR");
  PhoneNumber n;
  if (plan().ParseAndKeepRawInput(utf8(t), utf8(iso), &n) != PhoneNumberUtil::NO_PARSING_ERROR)
    return r;
  if (!plan().IsPossibleNumber(n)) return r;
  std::string region;
  plan().GetRegionCodeForNumber(n, &region);
  r.indicatif = int(n.country_code());
  if (region.empty() || region == "ZZ" || region == "001") {
    // A number the ranges do not place: the main country of its calling code.
    plan().GetRegionCodeForCountryCode(int(n.country_code()), &region);
    if (region == "ZZ" || region == "001") region.clear();
  }
  r.lu = true;
  r.pays = texte(region);
  r.prefixeEcrit = n.country_code_source() != PhoneNumber::FROM_DEFAULT_COUNTRY;
  r.valide = plan().IsValidNumber(n);
  r.genre = r.valide ? genreDe(plan().GetNumberType(n)) : Genre::Inconnu;
  if (r.genre == Genre::Inconnu && !region.empty()) r.genre = genreVoisin(n, region);
  std::string f;
  plan().Format(n, PhoneNumberUtil::E164, &f);
  r.e164 = texte(f);
  plan().Format(n, PhoneNumberUtil::INTERNATIONAL, &f);
  r.international = texte(f);
  plan().Format(n, PhoneNumberUtil::NATIONAL, &f);
  r.national = texte(f);
  return r;
}

}  // namespace ModTelephone
