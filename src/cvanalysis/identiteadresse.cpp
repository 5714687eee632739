// Address, country and phones of the identity reader: French, Spanish, British and
// American layouts, French and British numbers.
#include <QRegularExpression>

#include "common/chaines.h"
#include "common/telephone.h"
#include "cvanalysis/identiteinterne.h"

namespace ModTamsrow::Identite {

namespace {

using ModTelephone::NormaliserTelephoneLigne;

bool commeMobile(const QString &mot) {
  if (mot.startsWith(QLatin1String("06")) || mot.startsWith(QLatin1String("07")) ||
      mot.startsWith(QLatin1String("+336")) || mot.startsWith(QLatin1String("+337")))
    return true;
  const qsizetype p = mot.indexOf(QLatin1String("07"));
  return p >= 0 && p <= 4;
}

// A mobile in the international digit form or in the display form of the phone
// normaliser ("06 ..." as typed, "+33(0)6 ..." as the normaliser writes it).
bool formeMobile(const QString &p) {
  static const char *const prefixes[] = {"00336",   "00337",   "00447",  "06 ",
                                         "+33(0)6", "+33(0)7", "+44(0)7"};
  for (const char *prefixe : prefixes)
    if (p.startsWith(QLatin1String(prefixe))) return true;
  return false;
}

// Outward and inward parts of a British postcode: "SW1" "2AA", "M1" "1AE".
bool codeBritannique(const QString &exterieur, const QString &interieur) {
  static const QRegularExpression ext(QStringLiteral("^[A-Z]{1,2}[0-9][A-Z0-9]?$"));
  static const QRegularExpression inte(QStringLiteral("^[0-9][A-Z]{2}$"));
  return ext.match(exterieur).hasMatch() && inte.match(interieur).hasMatch();
}

void prendreCPVille(Etat &e, const QString &reponse) {
  DecouperCPVille(reponse, e.r.CP, e.r.Ville);
}

}  // namespace

void testEspagne(Etat &e) {
  const QString t = e.travail.left(300);
  const bool rue = t.contains(QLatin1String(" CALLE ")) || t.contains(QLatin1String(" CARRER ")) ||
                   t.contains(QLatin1String("RC C "));
  const bool pays = t.contains(QLatin1String(" ESPANA ")) ||
                    t.contains(QLatin1String(" ESPAGNE ")) ||
                    t.contains(QLatin1String(" MADRID ")) || t.contains(QLatin1String(" BARCELON"));
  if (rue && pays) e.r.Pays = QStringLiteral("ESPAGNE");
}

void etapeAdresseLigne(Etat &e, qsizetype i) {
  IdentiteCV &r = e.r;
  const QStringList &L = e.lignes;
  const QString ligne = sansBlancs(L.at(i));
  // Neighbours; a missing one makes its test fail.
  auto voisine = [&](qsizetype k) { return a(L, i + k); };
  auto existeV = [&](qsizetype k) { return existe(L, i + k); };

  if (r.Adresse1.isEmpty()) {
    if (i >= 3) {
      // British postcode split over two lines.
      if ((ligne.size() == 3 || ligne.size() == 4) && voisine(1).size() == 3 && N(voisine(1)) > 0 &&
          voisine(-1).size() > 5) {
        r.CP = ligne + (ligne.size() == 4 ? QString() : QStringLiteral(" ")) + voisine(1);
        r.Ville = voisine(-1);
        r.Adresse2 = voisine(-2);
      }
      // British postcode of 8 characters.
      if (ligne.size() == 8 && ligne.at(4) == u' ' && N(ligne.mid(5, 2)) > 0 &&
          !ligne.left(4).contains(u' ') && voisine(-1).size() < 20) {
        r.CP = ligne;
        r.CP.remove(u' ');
        r.Ville = voisine(-1);
        r.Adresse2 = voisine(-2);
      }
      // British postcode of 7 characters.
      if (ligne.size() == 7 && ligne.at(3) == u' ' && N(ligne.mid(4)) > 0) {
        r.CP = ligne;
        r.Ville = voisine(-1);
        r.Adresse2 = voisine(-2);
      }
      // English street three lines above; the line of the surname found is no street
      // ("GALLARDON" holds GALL).
      const QString l3 = voisine(-3);
      const bool ligneDuNom = !r.Nom.isEmpty() && l3.contains(maj(r.Nom));
      if (!ligneDuNom &&
          ((l3.contains(QLatin1String("COUR")) && !r.Adresse2.isEmpty()) ||
           l3.contains(QLatin1String("GALL")) || l3.contains(QLatin1String("STREET")))) {
        r.Adresse1 = l3;
        r.Pays = QStringLiteral("ENGLAND");
      }
    }
    if (!ExtraireLigneAdresse(ligne).isEmpty()) {
      r.Adresse1 = ligne;
      for (qsizetype k = 1; k <= 4 && r.Ville.isEmpty() && existeV(k); ++k) {
        const QString cpVille = ExtraireCPVille(voisine(k));
        if (!cpVille.isEmpty())
          prendreCPVille(e, cpVille);
        else if (!ExtraireLigneAdresse(voisine(k)).isEmpty())
          r.Adresse2 = voisine(k);
      }
      if (r.Ville.isEmpty() && existeV(1) && N(voisine(1)) == 0 && voisine(1).size() >= 4 &&
          voisine(1).size() <= 29)
        r.Ville = voisine(1);
      if (r.Ville.isEmpty() && existeV(2) && N(voisine(2)) == 0 &&
          voisine(2) != QLatin1String("MOBILE") && voisine(2).size() >= 4 &&
          voisine(2).size() <= 29)
        r.Ville = voisine(2);
      if (r.CP.isEmpty() && N(r.Ville) > 2030) {
        r.CP = nombreTexte(N(r.Ville));
        r.Ville.clear();
      }
    }
    if (i <= 4) {
      const QString cpVille = ExtraireCPVille(ligne);
      if (!cpVille.isEmpty()) prendreCPVille(e, cpVille);
    }
  }

  if (r.CP.isEmpty()) {
    const QString cpVille = ExtraireCPVille(ligne);
    if (!cpVille.isEmpty()) {
      prendreCPVille(e, cpVille);
      // Found on any line of the text: only a French code with a town word is trusted.
      if (r.CP.size() != 5 || !EstMotNom(r.Ville)) {
        r.CP.clear();
        r.Ville.clear();
      }
    }
  }
}

void etapeTelephoneLigne(Etat &e, qsizetype i) {
  IdentiteCV &r = e.r;
  const QString ligne = sansBlancs(e.lignes.at(i));
  if (!(r.Telephone.isEmpty() || (ligne.size() > 5 && r.Mobile.isEmpty()))) return;
  // The CV's numbers are in the CV's own country (its address's), never the open card's.
  QString p = NormaliserTelephoneLigne(ExtraireTelephone(ligne, r.Pays, r.CP), 1, r.Pays, r.CP);
  if (N(p) > 0) p = r.CP.size() != 4 ? ligne : NormaliserTelephoneLigne(p, 0, r.Pays, r.CP);
  if (r.Mobile.isEmpty() && formeMobile(p)) r.Mobile = p;
  if (r.Telephone.isEmpty() && !p.startsWith(QLatin1String("00336")) &&
      !p.startsWith(QLatin1String("00337")))
    r.Telephone = p;
}

void etapeTelephoneMot(Etat &e, qsizetype i) {
  IdentiteCV &r = e.r;
  const QStringList &W = e.mots;
  const QString w = W.at(i);
  if (N(w) > 9999999 && (r.Telephone.isEmpty() || r.Mobile.isEmpty()) && !w.contains(u'D') &&
      !w.contains(u'C') && !w.contains(u'B') && !w.contains(u'A') && !w.contains(u'E')) {
    if (commeMobile(w)) {
      if (r.Mobile.isEmpty()) r.Mobile = NormaliserTelephoneLigne(w, 0, r.Pays, r.CP);
    } else if (r.Telephone.isEmpty()) {
      r.Telephone = NormaliserTelephoneLigne(w, 0, r.Pays, r.CP);
    }
  }
  if (w.startsWith(u'+') && existe(W, i + 1) && N(W.at(i + 1)) > 0 &&
      (r.Telephone.isEmpty() || r.Mobile.isEmpty())) {
    QString n = w;
    for (qsizetype k = 1; k <= 5 && existe(W, i + k) && N(W.at(i + k)) != 0; ++k) n += W.at(i + k);
    if (commeMobile(w)) {
      if (r.Mobile.isEmpty()) r.Mobile = NormaliserTelephoneLigne(n, 0, r.Pays, r.CP);
    } else if (r.Telephone.isEmpty()) {
      r.Telephone = NormaliserTelephoneLigne(n, 0, r.Pays, r.CP);
    }
  }
}

void etapeAdresseMot(Etat &e, qsizetype i) {
  IdentiteCV &r = e.r;
  const QStringList &W = e.mots;
  const QString w = W.at(i);
  if (!(r.Adresse1.isEmpty() || (r.CP.isEmpty() && r.Ville.isEmpty()))) return;
  if (!(EstMotVoie(w) || w == QLatin1String("ADRESSE") || w == QLatin1String("ADDRESS"))) return;
  if (r.Adresse1.isEmpty() && existe(W, i + 3))
    r.Adresse1 = W.at(i + 1) + u' ' + W.at(i + 2) + u' ' + W.at(i + 3);
  r.Adresse1 = remplacerCI(r.Adresse1, QStringLiteral("RC "), QString());
  auto mot = [&](qsizetype k) { return a(W, i + k); };
  for (qsizetype k = 1; k <= 10; ++k) {
    if (!existe(W, i + k)) break;
    // Only the shapes of a British postcode ("SW1 2AA"): "TEL RC +41" or "GSM RC +32" is
    // a label and a calling code.
    if (mot(k).size() == 3 && mot(k + 1) == QLatin1String("RC") && mot(k + 2).size() == 3 &&
        N(mot(k + 2)) > 0 && codeBritannique(mot(k), mot(k + 2))) {
      r.CP = mot(k) + u' ' + mot(k + 2);
      r.Ville = mot(k - 1);
      r.Pays = QStringLiteral("EN");
    }
    if (mot(k) == QLatin1String("ZIP") && mot(k + 1) == QLatin1String("CODE") &&
        existe(W, i + k + 2))
      r.CP = mot(k + 2);
    if (mot(k) == QLatin1String("P") && mot(k + 1) == QLatin1String("O") && existe(W, i + k + 3))
      r.Adresse2 = mot(k + 2) + u' ' + mot(k + 3);
    // The line-break mark RC is never a state.
    if (mot(k).size() == 2 && mot(k) != QLatin1String("RC") && N(mot(k)) == 0 &&
        N(mot(k + 1)) > 10000 && N(mot(k + 1)) < 99000) {
      r.CP = mot(k + 1);
      r.Ville = mot(k);
    }
  }
}

void etapePays(Etat &e) {
  IdentiteCV &r = e.r;
  if (!r.Pays.isEmpty()) return;
  // Only a two-letter domain is a country: ".bzh", ".paris" or ".swiss" end in no code, and
  // the two-letter domains sold the world over (".me", ".io", ".co"...) name none either.
  const QString domaine = r.Email.section(u'.', -1);
  static const QStringList mondiaux = {
      QStringLiteral("ME"), QStringLiteral("IO"), QStringLiteral("CO"), QStringLiteral("TV"),
      QStringLiteral("FM"), QStringLiteral("AI"), QStringLiteral("LY"), QStringLiteral("TO"),
      QStringLiteral("CC"), QStringLiteral("WS"), QStringLiteral("GG"), QStringLiteral("SH"),
      QStringLiteral("NU"), QStringLiteral("LA"), QStringLiteral("AM"), QStringLiteral("IM"),
      QStringLiteral("ST"), QStringLiteral("SO"), QStringLiteral("VC"), QStringLiteral("GL")};
  if (!r.Email.isEmpty() &&
      !QStringLiteral(".COM INFO .BIZ .ORG GOUV .EDU .NET").contains(maj(r.Email.right(4))) &&
      domaine.size() == 2 && !mondiaux.contains(maj(domaine)))
    r.Pays = r.Email.right(2);
  if (r.Pays.isEmpty() && r.CP.size() == 5) r.Pays = QStringLiteral("FR");
}

}  // namespace ModTamsrow::Identite
