// Phones of a CV head, read on its lines as written (see identitelecture.cpp for the lines
// and labels).
#include "common/telephone.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

namespace ModTamsrow::Identite::Lecture {
namespace {

// --- phones ------------------------------------------------------------------------------

struct Indicatif {
  const char *code;
  const char *pays;
  int min, max;  // significant digits after the code
};

// Calling codes of the countries a CV here usually gives, longest first.
const Indicatif kIndicatifs[] = {
    // The overseas departments' codes are France's.
    {"352", "LU", 6, 11}, {"377", "MC", 8, 9}, {"212", "MA", 9, 9}, {"213", "DZ", 9, 9},
    {"216", "TN", 8, 8},  {"351", "PT", 9, 9}, {"262", "FR", 9, 9}, {"590", "FR", 9, 9},
    {"596", "FR", 9, 9},  {"594", "FR", 9, 9}, {"33", "FR", 9, 9},  {"32", "BE", 8, 9},
    {"41", "CH", 9, 9},   {"44", "GB", 9, 10}, {"49", "DE", 6, 12}, {"34", "ES", 9, 9},
    {"39", "IT", 6, 11},  {"31", "NL", 9, 9},  {"48", "PL", 9, 9},  {"1", "US", 10, 10},
};

const Indicatif *indicatifDe(const QString &chiffres) {
  for (const Indicatif &i : kIndicatifs)
    if (chiffres.startsWith(QLatin1String(i.code))) return &i;
  return nullptr;
}

bool estSepTel(QChar c) {
  return c == u' ' || c == u'.' || c == u'-' || c == u'/';
}

// The written number: its digit groups as typed, and whether it carries a calling code.
struct Numero {
  QStringList groupes;
  QList<qsizetype> fins;  // where each group ends in the text
  bool international = false;
  bool zeroEntreParentheses = false;  // "+33 (0)6..."
  QString chiffres() const { return groupes.join(QString()); }
};

// Digits and groups read at most for one number: no phone number is longer, and reading
// stops there, so that a run of figures costs the same at each place it is tried from.
constexpr int kChiffresMax = 24;
constexpr int kGroupesMax = 12;

// Reads digit groups from `texte` at `pos`; the end of what was read in `fin`.
Numero lireGroupes(QStringView texte, qsizetype pos, qsizetype &fin) {
  Numero n;
  qsizetype p = pos;
  const qsizetype taille = texte.size();
  bool parenthese = false;
  if (p < taille && texte.at(p) == u'(' && p + 1 < taille && texte.at(p + 1) == u'+') {
    parenthese = true;
    ++p;
  }
  if (p < taille && texte.at(p) == u'+') {
    n.international = true;
    ++p;
  }
  fin = pos;
  int lus = 0;
  while (p < taille && texte.at(p).isDigit() && n.groupes.size() < kGroupesMax &&
         lus < kChiffresMax) {
    QString g;
    while (p < taille && texte.at(p).isDigit() && lus < kChiffresMax) {
      g += texte.at(p++);
      ++lus;
    }
    n.groupes << g;
    n.fins << p;
    fin = p;
    if (parenthese && p < taille && texte.at(p) == u')') {
      parenthese = false;
      ++p;
      fin = p;
    }
    // "(0)" after the calling code.
    qsizetype q = p;
    while (q < taille && texte.at(q) == u' ') ++q;
    if (texte.mid(q, 3) == QLatin1String("(0)")) {
      n.zeroEntreParentheses = true;
      p = q + 3;
      while (p < taille && texte.at(p) == u' ') ++p;
      continue;
    }
    // One separator between two groups; a spaced dash or slash parts two numbers.
    if (p < taille && estSepTel(texte.at(p))) {
      const QChar s = texte.at(p);
      if (s == u' ' && p + 2 < taille && (texte.at(p + 1) == u'-' || texte.at(p + 1) == u'/') &&
          texte.at(p + 2) == u' ')
        break;
      ++p;
      if (s != u' ' && p < taille && texte.at(p) == u' ') ++p;
      continue;
    }
    break;
  }
  return n;
}

QString presenter(const QStringList &groupes, bool international, bool zero) {
  QString r = international ? QStringLiteral("+") : QString();
  for (qsizetype k = 0; k < groupes.size(); ++k) {
    if (k > 0) r += u' ';
    r += groupes.at(k);
    if (k == 0 && zero) r += QStringLiteral(" (0)");
  }
  return r;
}

bool ressembleAnnee(const QString &g) {
  if (g.size() != 4) return false;
  const int a = g.toInt();
  return a >= 1900 && a <= 2099;
}

}  // namespace

QString telephoneEnTete(QStringView texte, qsizetype *longueur) {
  qsizetype debut = 0;
  while (debut < texte.size() && texte.at(debut) == u' ') ++debut;
  qsizetype fin = debut;
  Numero n = lireGroupes(texte, debut, fin);
  if (n.groupes.isEmpty()) return {};
  if (!n.international && n.groupes.first().startsWith(QLatin1String("00"))) {
    n.international = true;
    n.groupes.first().remove(0, 2);
    if (n.groupes.first().isEmpty()) {
      n.groupes.removeFirst();
      n.fins.removeFirst();
    }
  }
  if (n.groupes.isEmpty()) return {};
  // A year after the number ("06 39 98 12 34 2019" where a column follows) ends it.
  for (qsizetype k = 1; k < n.groupes.size(); ++k)
    if (ressembleAnnee(n.groupes.at(k))) {
      n.groupes = n.groupes.mid(0, k);
      n.fins = n.fins.mid(0, k);
      break;
    }
  // Keep the groups that make one number; what follows belongs to the next one.
  QStringList pris;
  int total = 0;
  if (n.international) {
    const Indicatif *ind = indicatifDe(n.chiffres());
    if (!ind) return {};
    const int code = int(qstrlen(ind->code));
    int significatifs = 0;
    bool zeroVu = false;
    for (const QString &g : n.groupes) {
      QString s = g;
      if (total < code) {
        // The group that holds the code may hold the first digits too.
        const int reste = code - total;
        total += int(g.size());
        s = g.mid(reste);
      } else {
        total += int(g.size());
      }
      if (!zeroVu && significatifs == 0 && s.startsWith(u'0')) {
        zeroVu = true;
        s = s.mid(1);
      }
      if (significatifs > 0 && significatifs + s.size() > ind->max) break;
      significatifs += int(s.size());
      pris << g;
      if (significatifs >= ind->max) break;
    }
    if (significatifs < ind->min || significatifs > ind->max) return {};
  } else {
    if (!n.groupes.first().startsWith(u'0') || n.groupes.first().startsWith(QLatin1String("00")))
      return {};
    for (const QString &g : n.groupes) {
      if (total + g.size() > 10) break;
      total += int(g.size());
      pris << g;
    }
    if (total < 9 || pris.isEmpty()) return {};
    // A nine-digit number is Belgian: its groups never start with a pair then pairs only
    // to nine (which would be a French number missing a digit).
    if (total == 9 && pris.size() == 5) return {};
  }
  if (longueur) *longueur = n.fins.at(pris.size() - 1);
  const QString ecrit = presenter(pris, n.international, n.international && n.zeroEntreParentheses);
  // French numbers with their calling code take the program's display form.
  if (n.international && pris.first().startsWith(QLatin1String("33")))
    return ModTelephone::NormaliserTelephoneLigne(ecrit, 0, QStringLiteral("FR"));
  return ecrit;
}

QString paysDuNumero(const QString &numero) {
  if (!numero.startsWith(u'+')) return {};
  const Indicatif *i = indicatifDe(chiffres(numero));
  return i ? QLatin1String(i->pays) : QString();
}

bool estMobile(const QString &numero) {
  const QString c = chiffres(numero);
  if (numero.startsWith(u'+')) {
    const Indicatif *i = indicatifDe(c);
    if (!i) return false;
    QString s = c.mid(qsizetype(qstrlen(i->code)));
    if (s.startsWith(u'0')) s = s.mid(1);
    const QLatin1String p(i->pays);
    if (p == QLatin1String("FR")) return s.startsWith(u'6') || s.startsWith(u'7');
    // Monaco's mobiles: 6 and eight figures.
    if (p == QLatin1String("MC")) return s.size() == 9 && s.startsWith(u'6');
    if (p == QLatin1String("BE")) return s.size() == 9 && s.startsWith(u'4');
    if (p == QLatin1String("CH")) return s.startsWith(u'7');
    if (p == QLatin1String("LU")) return s.size() == 9 && s.startsWith(u'6');
    if (p == QLatin1String("GB")) return s.startsWith(u'7');
    if (p == QLatin1String("DE"))
      return s.startsWith(QLatin1String("15")) || s.startsWith(QLatin1String("16")) ||
             s.startsWith(QLatin1String("17"));
    if (p == QLatin1String("ES")) return s.startsWith(u'6') || s.startsWith(u'7');
    if (p == QLatin1String("IT")) return s.startsWith(u'3');
    if (p == QLatin1String("NL")) return s.startsWith(u'6');
    if (p == QLatin1String("PT")) return s.startsWith(u'9');
    // Polish mobiles: nine figures from 45, 5x, 6x, 7x and 8x.
    if (p == QLatin1String("PL"))
      return s.size() == 9 &&
             (s.startsWith(QLatin1String("45")) || (s.at(0) >= u'5' && s.at(0) <= u'8'));
    return false;
  }
  if (c.size() == 10 && (c.startsWith(QLatin1String("06")) || c.startsWith(QLatin1String("07"))))
    return true;
  // Belgian mobiles are written 04xx xx xx xx.
  const QString premier = numero.section(u' ', 0, 0);
  return c.size() == 10 && c.startsWith(QLatin1String("04")) && premier.size() == 4;
}

QString paysDuNumeroNational(const QString &numero) {
  if (numero.startsWith(u'+')) return {};
  const QString c = chiffres(numero);
  const QStringList g = numero.split(u' ');
  if (c.size() == 9 && c.startsWith(u'0')) return QStringLiteral("BE");
  if (c.size() == 10 && c.startsWith(QLatin1String("04")) && g.first().size() == 4)
    return QStringLiteral("BE");
  // Swiss numbers are written 0xx xxx xx xx.
  if (c.size() == 10 && g.size() == 4 && g.at(0).size() == 3 && g.at(1).size() == 3)
    return QStringLiteral("CH");
  return {};
}

// The text with every word that holds an at sign (an e-mail address) made blanks; one pass.
QString sansAdressesEmail(const QString &source) {
  QString texte = source;
  if (!texte.contains(u'@')) return texte;
  qsizetype debut = 0;
  for (qsizetype k = 0; k <= texte.size(); ++k) {
    if (k < texte.size() && texte.at(k) != u' ') continue;
    bool arobase = false;
    for (qsizetype j = debut; j < k && !arobase; ++j) arobase = texte.at(j) == u'@';
    if (arobase)
      for (qsizetype j = debut; j < k; ++j) texte[j] = u' ';
    debut = k + 1;
  }
  return texte;
}

QList<Plage> plagesTelephone(const QString &source) {
  // The digits of an e-mail address are no number.
  const QString texte = sansAdressesEmail(source);
  const QStringView vue(texte);
  QList<Plage> r;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte.at(i);
    const bool debut = c.isDigit() ||
                       (c == u'+' && i + 1 < texte.size() && texte.at(i + 1).isDigit()) ||
                       (c == u'(' && i + 1 < texte.size() && texte.at(i + 1) == u'+');
    if (!debut) continue;
    if (i > 0) {
      const QChar a = texte.at(i - 1);
      if (a.isLetterOrNumber()) continue;
      // In the middle of a date or a code: "12/03/1985", "B-1050".
      if ((a == u'/' || a == u'.' || a == u'-') && i > 1 && texte.at(i - 2).isLetterOrNumber())
        continue;
    }
    qsizetype longueur = 0;
    const QString n = telephoneEnTete(vue.mid(i), &longueur);
    if (n.isEmpty()) {
      // Skip the rest of this run of digits.
      while (i + 1 < texte.size() && texte.at(i + 1).isDigit()) ++i;
      continue;
    }
    r.append({i, longueur, n});
    i += longueur - 1;
  }
  return r;
}

namespace {

QStringList numerosDans(const QString &texte) {
  QStringList r;
  for (const Plage &p : plagesTelephone(texte)) r << p.numero;
  return r;
}

bool sansNumeros(Libelle l) {
  return l == Libelle::Fax || l == Libelle::Naissance || l == Libelle::Age ||
         l == Libelle::CPVille || l == Libelle::Email || l == Libelle::Nationalite ||
         l == Libelle::LieuNaissance || l == Libelle::Chiffres;
}

// The heading of the referees' section ("Références", "REFERENCES").
bool titreReferences(const Ligne &l) {
  // "rence" in any case; no other character folds to these letters.
  bool rence = false;
  const QStringView v(l.texte);
  for (qsizetype i = v.indexOf(u'r', 0, Qt::CaseInsensitive); i >= 0 && i + 5 <= v.size() && !rence;
       i = v.indexOf(u'r', i + 1, Qt::CaseInsensitive))
    rence = v.mid(i, 5).compare(QLatin1String("rence"), Qt::CaseInsensitive) == 0;
  if (!rence) return false;
  const QStringList m = motsPlies(l.texte);
  return (m.contains(QLatin1String("REFERENCES")) || m.contains(QLatin1String("REFERENCE"))) &&
         estTitre(l.texte);
}

}  // namespace

void lireTelephones(const Texte &t, Lu &lu) {
  bool references = false;
  for (int i = 0; i < t.lignes.size(); ++i) {
    const Ligne &l = t.lignes.at(i);
    // The referees' numbers are not the candidate's.
    references = references || titreReferences(l);
    if (references) {
      lu.autresNumeros << chiffres(l.texte);
      continue;
    }
    for (int k = 0; k < l.segments.size(); ++k) {
      const Segment &s = l.segments.at(k);
      // A landline after another address's code on its line, or under it alone, is that
      // address's.
      bool autreAdresse = false;
      for (const Lu::AutreAdresse &a : lu.autresAdresses)
        autreAdresse = autreAdresse || (a.ligne == i && a.colonne == s.colonne && a.segment < k);
      if (s.libelle == Libelle::Chiffres) lu.autresNumeros << chiffres(s.texte);
      if (sansNumeros(s.libelle)) continue;
      for (const QString &n : numerosDans(s.texte)) {
        bool mobile = estMobile(n);
        // A labelled mobile abroad, where the shape says nothing.
        if (!mobile && s.libelle == Libelle::Mobile && n.startsWith(u'+') &&
            paysDuNumero(n) != QLatin1String("FR") && paysDuNumero(n) != QLatin1String("BE") &&
            paysDuNumero(n) != QLatin1String("CH"))
          mobile = true;
        if (s.libelle == Libelle::Mobile &&
            l.texte.contains(QLatin1String("Natel"), Qt::CaseInsensitive))
          lu.paysIndice = QStringLiteral("CH");
        if (mobile) {
          if (lu.mobile.isEmpty()) lu.mobile = n;
        } else if (autreAdresse) {
          lu.autresNumeros << chiffres(n);
        } else if (lu.telephone.isEmpty()) {
          lu.telephone = n;
        }
      }
    }
  }
  if (lu.telephone.isEmpty()) lu.telephone = lu.mobile;
}

}  // namespace ModTamsrow::Identite::Lecture
