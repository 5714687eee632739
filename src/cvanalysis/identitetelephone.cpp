// Phones of a CV head, read on its lines as written (see identitelecture.cpp for the lines
// and labels).
#include "common/monde.h"
#include "common/telephone.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

namespace ModTamsrow::Identite::Lecture {

namespace {

// The country the national numbers of the text under reading are read in (PaysDesNumeros).
thread_local IndicePays t_paysDesNumeros;

// The countries whose national numbers the reader knows by their shapes alone (a zero, then
// nine figures in pairs; Belgian and Swiss forms): another country's numbers are read by its
// numbering plan.
bool paysDesFormes(const QString &iso) {
  return iso.isEmpty() || iso == QLatin1String("FR") || iso == QLatin1String("BE") ||
         iso == QLatin1String("CH");
}

// --- phones ------------------------------------------------------------------------------

bool estSepTel(QChar c) {
  return c == u' ' || c == u'.' || c == u'-' || c == u'/';
}

// A figure, or the letter O a scanned page gives for a zero beside a figure.
bool chiffreLu(QStringView texte, qsizetype p) {
  const QChar c = texte.at(p);
  if (c.isDigit()) return true;
  if (c != u'O' && c != u'o') return false;
  // The run of figures and O around it, kept apart from letters: it holds a figure, or it is
  // a group of its own between groups of figures ("6 99 OO 59 54").
  qsizetype a = p, b = p + 1;
  auto zeroOuChiffre = [](QChar x) { return x.isDigit() || x == u'O' || x == u'o'; };
  while (a > 0 && p - a < 8 && zeroOuChiffre(texte.at(a - 1))) --a;
  while (b < texte.size() && b - p < 8 && zeroOuChiffre(texte.at(b))) ++b;
  if ((a > 0 && texte.at(a - 1).isLetter()) || (b < texte.size() && texte.at(b).isLetter()))
    return false;
  for (qsizetype i = a; i < b; ++i)
    if (texte.at(i).isDigit()) return true;
  const bool chiffreAvant = a >= 2 && estSepTel(texte.at(a - 1)) && texte.at(a - 2).isDigit();
  const bool chiffreApres =
      b + 1 < texte.size() && estSepTel(texte.at(b)) && texte.at(b + 1).isDigit();
  // A group of two or more closing the number ("6 71 92 71 OO"): nothing of a word after it.
  const bool finDeNumero =
      b - a >= 2 &&
      (b == texte.size() || texte.at(b) == u'\r' || texte.at(b) == u'\n' ||
       (estSepTel(texte.at(b)) && (b + 1 == texte.size() || !texte.at(b + 1).isLetterOrNumber())));
  return chiffreAvant && (chiffreApres || finDeNumero);
}

QChar valeurChiffre(QChar c) {
  return c.isDigit() ? c : QChar(u'0');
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
  // "(212) 555-0147", "(11) 91234-5678": an area code between brackets opens the number.
  bool indicatifRegional = false;
  if (!n.international && p < taille && texte.at(p) == u'(' && p + 1 < taille &&
      texte.at(p + 1).isDigit()) {
    indicatifRegional = true;
    ++p;
  }
  fin = pos;
  int lus = 0;
  while (p < taille && chiffreLu(texte, p) && n.groupes.size() < kGroupesMax &&
         lus < kChiffresMax) {
    QString g;
    while (p < taille && chiffreLu(texte, p) && lus < kChiffresMax) {
      g += valeurChiffre(texte.at(p++));
      ++lus;
    }
    n.groupes << g;
    n.fins << p;
    fin = p;
    if ((parenthese || indicatifRegional) && p < taille && texte.at(p) == u')') {
      parenthese = indicatifRegional = false;
      ++p;
      fin = p;
      while (p < taille && texte.at(p) == u' ') ++p;
      if (p < taille && chiffreLu(texte, p)) continue;
    }
    if (indicatifRegional) break;
    // "(0)" after the calling code.
    qsizetype q = p;
    while (q < taille && texte.at(q) == u' ') ++q;
    if (texte.mid(q, 3) == QLatin1String("(0)")) {
      n.zeroEntreParentheses = true;
      p = q + 3;
      while (p < taille && texte.at(p) == u' ') ++p;
      continue;
    }
    // "+1 (212) 555-0123", "+44 (20) 7946 0958", "001 (212) 555-0109": an area code in
    // brackets after the calling code.
    const bool appelInternational =
        n.international || (n.groupes.first().size() > 2 && n.groupes.first().startsWith(u"00"));
    if (appelInternational && n.groupes.size() == 1 && p + 2 < taille && texte.at(p) == u' ' &&
        texte.at(p + 1) == u'(' && texte.at(p + 2).isDigit() &&
        texte.mid(p + 1, 3) != QLatin1String("(0)")) {
      p += 2;
      indicatifRegional = true;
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
  if (indicatifRegional) n.groupes.clear();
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

// How much of the groups read a plan takes: the longest number of a possible length, the
// longest its plan gives, or that one and else every group read when they make a possible one.
enum class Prise { Possible, Valide, ValideOuTout };

// Of the groups read, the first ones that make a number of the plan of the country (`pays`,
// or the calling code the figures open with when `international`), as `prise` says; 0 when
// none.
qsizetype groupesDuPlan(const Numero &n, const QString &pays, Prise prise = Prise::Possible) {
  qsizetype possible = 0;
  QString chiffres;
  QList<QString> prefixes;
  for (const QString &g : n.groupes) prefixes << (chiffres += g);
  for (qsizetype k = n.groupes.size(); k >= 1; --k) {
    const QString texte = n.international ? u'+' + prefixes.at(k - 1) : prefixes.at(k - 1);
    const ModTelephone::NumeroLu lu = ModTelephone::LireNumero(texte, pays);
    if (!lu.lu) continue;
    if (n.international != lu.prefixeEcrit) continue;
    if (lu.valide) return k;
    if (possible == 0 &&
        (prise == Prise::Possible || (prise == Prise::ValideOuTout && k == n.groupes.size())))
      possible = k;
  }
  return possible;
}

}  // namespace

PaysDesNumeros::PaysDesNumeros(const IndicePays &indice) : m_avant(t_paysDesNumeros) {
  t_paysDesNumeros = indice;
}
PaysDesNumeros::~PaysDesNumeros() {
  t_paysDesNumeros = m_avant;
}
QString PaysDesNumeros::courant() {
  return t_paysDesNumeros.pays;
}
bool PaysDesNumeros::nomme() {
  return t_paysDesNumeros.nomme;
}

namespace {

// The number the groups read from `debut` make, in its written shape, or "": the groups that
// make one number, what follows belonging to the next one.
QString numeroDesGroupes(QStringView texte, qsizetype debut, const Numero &n, qsizetype *longueur) {
  // Keep the groups that make one number; what follows belongs to the next one.
  QStringList pris;
  const QString pays = PaysDesNumeros::courant();
  if (n.international) {
    // Any calling code of the world's plans, with the length its country's plan allows.
    const qsizetype k = groupesDuPlan(n, QString());
    if (k == 0) return {};
    pris = n.groupes.mid(0, k);
  } else if (n.groupes.first().startsWith(u'0') &&
             !n.groupes.first().startsWith(QLatin1String("00"))) {
    int total = 0;
    for (const QString &g : n.groupes) {
      if (total + g.size() > 10) break;
      total += int(g.size());
      pris << g;
    }
    bool forme = total >= 9 && !pris.isEmpty();
    // A nine-digit number is Belgian: its groups never start with a pair then pairs only
    // to nine (which would be a French number missing a digit).
    if (total == 9 && pris.size() == 5) forme = false;
    // Another country's numbers, by its plan ("0151 12345678", "090-1234-5678"), where they
    // have none of the shapes above.
    if (!forme && !paysDesFormes(pays)) {
      // A range the plan does not give yet is read when all the groups make the number.
      const qsizetype k = groupesDuPlan(n, pays, Prise::ValideOuTout);
      if (k > 0) {
        pris = n.groupes.mid(0, k);
        forme = true;
      }
    }
    if (!forme) return {};
  } else {
    // A national number without a leading zero ("612 345 678", "77 123 45 67") is one only
    // of the text's country, and only where its plan gives it.
    if (paysDesFormes(pays)) return {};
    // An area code between brackets ("(646) 555-0182") writes a number as no postcode or year
    // is: the plan's length is enough where its ranges do not give it (yet).
    const bool entreParentheses = debut < texte.size() && texte.at(debut) == u'(';
    const qsizetype k =
        groupesDuPlan(n, pays, entreParentheses ? Prise::ValideOuTout : Prise::Valide);
    if (k == 0) return {};
    pris = n.groupes.mid(0, k);
    // Eight figures at least: shorter runs are postcodes, years and the like as often as the
    // short numbers some plans keep ("57100" is a Luxembourg number and a French postcode).
    int figures = 0;
    for (const QString &g : pris) figures += int(g.size());
    if (figures < 8) return {};
  }
  // A postcode of the text's country written as its shape is no number ("01310-100").
  if (!n.international && !pays.isEmpty() && pris.size() <= 2 &&
      Monde::CodeDuPays(texte.mid(debut, n.fins.at(pris.size() - 1) - debut).toString(), pays))
    return {};
  if (longueur) *longueur = n.fins.at(pris.size() - 1);
  QString ecrit = presenter(pris, n.international, n.international && n.zeroEntreParentheses);
  // An area code between brackets is written so.
  if (!n.international && debut < texte.size() && texte.at(debut) == u'(' && !pris.isEmpty())
    ecrit = u'(' + pris.first() + QStringLiteral(") ") + QStringList(pris.mid(1)).join(u' ');
  // French numbers with their calling code take the program's display form.
  if (n.international && pris.first().startsWith(QLatin1String("33")))
    return ModTelephone::NormaliserTelephoneLigne(ecrit, 0, QStringLiteral("FR"));
  return ecrit;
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
  // A year after the number ("06 39 98 12 34 2019" where a column follows) ends it, when the
  // groups before it make a number ("+39 06 2008 0274" holds a "2008" of its own).
  for (qsizetype k = 1; k < n.groupes.size(); ++k)
    if (ressembleAnnee(n.groupes.at(k))) {
      Numero avant = n;
      avant.groupes = n.groupes.mid(0, k);
      avant.fins = n.fins.mid(0, k);
      const QString r = numeroDesGroupes(texte, debut, avant, longueur);
      // A number written with its calling code may hold a group of four of its own: the whole
      // is kept where its plan gives it and not the part before that group ("+39 333 002 1963").
      if (!n.international) return r;
      if (r.isEmpty()) break;
      qsizetype longueurEntiere = 0;
      const QString entier = numeroDesGroupes(texte, debut, n, &longueurEntiere);
      if (!entier.isEmpty() && ModTelephone::LireNumero(entier).valide &&
          !ModTelephone::LireNumero(r).valide) {
        if (longueur) *longueur = longueurEntiere;
        return entier;
      }
      return r;
    }
  return numeroDesGroupes(texte, debut, n, longueur);
}
QString paysDuNumero(const QString &numero) {
  if (!numero.startsWith(u'+')) return {};
  const ModTelephone::NumeroLu n = ModTelephone::LireNumero(numero);
  if (!n.lu) return {};
  // The overseas departments and collectivities dial codes of their own: they are France.
  static const QStringList outreMer = {
      QStringLiteral("RE"), QStringLiteral("GP"), QStringLiteral("MQ"), QStringLiteral("GF"),
      QStringLiteral("YT"), QStringLiteral("PM"), QStringLiteral("BL"), QStringLiteral("MF")};
  return outreMer.contains(n.pays) ? QStringLiteral("FR") : n.pays;
}

bool estMobile(const QString &numero) {
  const QString c = chiffres(numero);
  if (numero.startsWith(u'+')) {
    const ModTelephone::NumeroLu n = ModTelephone::LireNumero(numero);
    return n.lu && n.genre == ModTelephone::Genre::Mobile;
  }
  // Another country's national number, by its plan.
  const QString pays = PaysDesNumeros::courant();
  if (paysDesFormes(pays)) {
    if (c.size() == 10 && (c.startsWith(QLatin1String("06")) || c.startsWith(QLatin1String("07"))))
      return true;
    // Belgian mobiles are written 04xx xx xx xx.
    const QString premier = numero.section(u' ', 0, 0);
    return c.size() == 10 && c.startsWith(QLatin1String("04")) && premier.size() == 4;
  }
  const ModTelephone::NumeroLu n = ModTelephone::LireNumero(numero, pays);
  return n.lu && n.genre == ModTelephone::Genre::Mobile;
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
    const QChar suivant = i + 1 < texte.size() ? texte.at(i + 1) : QChar();
    const bool debut = c.isDigit() || (c == u'+' && suivant.isDigit()) ||
                       (c == u'(' && (suivant == u'+' || suivant.isDigit())) ||
                       ((c == u'O' || c == u'o') && suivant.isDigit());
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
         l == Libelle::LieuNaissance || l == Libelle::Chiffres || l == Libelle::Pays;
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
        // A labelled mobile of a plan that tells mobiles from landlines by no range (North
        // America).
        if (!mobile && s.libelle == Libelle::Mobile) {
          const ModTelephone::NumeroLu lu = ModTelephone::LireNumero(n, PaysDesNumeros::courant());
          mobile = lu.lu && lu.genre == ModTelephone::Genre::FixeOuMobile;
        }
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
