// Surname and first name of the identity reader: the head-zone stage, the line stage,
// the stage from the e-mail address and first words, and the fallback on the name hint.
#include "common/chaines.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/modtamsrow.h"

namespace ModTamsrow::Identite {

namespace {

using TraitementChaines::EstPrenom;
using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserChaine;

const QString CRLFIdentiteNoms = QStringLiteral("\r\n");

// Code of a character in the Western (Windows-1252) code page; "?" when it has none.
int codeAnsi(QChar c) {
  const char16_t u = c.unicode();
  // Below 0x80 and from 0xA0 to 0xFF the code page and Unicode give a character the same number,
  // so only the characters of the 0x80 to 0x9F block need the table.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  static const char16_t specials[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                      0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                      0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
  for (char16_t s : specials)
    if (s == u) return 0x80;  // any code above 126 will do
  // The question mark is 63, under the 126 that etapePrenom tests, so a mark without a code here
  // stays at the head of its line.
  return u'?';
}

// Builds the short text etapePrenom searches: both ends of the CV, with titles and file endings
// removed and separators turned into line breaks, so that a name stands alone on its line.
QString zoneTete(const Etat &e) {
  // Up to 200 characters the text is taken whole. Between 201 and 399 the two ends overlap, and a
  // name may come twice. The break between them keeps their words apart.
  QString z = e.prepare.size() <= 200
                  ? e.prepare
                  : e.prepare.left(200) + CRLFIdentiteNoms + e.prepare.right(200);
  z.remove(QStringLiteral("Monsieur "));
  z.replace(QLatin1String("  "), QLatin1String(" "));
  z = remplacerCI(z, QStringLiteral("CV "), QString());
  z = remplacerCI(z, QStringLiteral("CANDIDAT "), QString());
  z.replace(u'(', CRLFIdentiteNoms);
  z.replace(QStringLiteral("\r "), CRLFIdentiteNoms);
  // The space after the dash matters: "Paul Durand - Comptable" is cut, "Anne-Marie" stays whole.
  z.replace(QStringLiteral("- "), CRLFIdentiteNoms);
  z.replace(QStringLiteral("\r\n \r\n"), CRLFIdentiteNoms);
  z = remplacerCI(z, QStringLiteral("Née le"), CRLFIdentiteNoms + QStringLiteral("Née le"));
  z = remplacerCI(z, QStringLiteral("Né le"), CRLFIdentiteNoms + QStringLiteral("Né le"));
  // ".docx" goes before ".doc", which would otherwise leave an "x" behind.
  for (const char *titre : {"M. ", "Mr ", "Mr. ", "Madame ", "Mlle ", "Melle ", "Mademoiselle ",
                            "Mme ", ".docx", ".doc", ".pdf"})
    z = remplacerCI(z, QLatin1String(titre), QString());
  if (z.startsWith(CRLFIdentiteNoms)) z = z.mid(2);
  return sansBlancs(z);
}

}  // namespace

// Tries the lines of the head zone in order. The surest rules return at once; the others write a
// tentative pair that later rules may replace, and accepte judges it at the end of the line. A
// refused pair is not cleared: it blocks the later rules that want an empty surname, and remains
// the result if nothing replaces it.
void etapePrenom(Etat &e) {
  QString &nom = e.r.Nom;
  QString &prenom = e.r.Prenom;
  const QStringList lignes = zoneTete(e).split(CRLFIdentiteNoms, Qt::KeepEmptyParts);
  const bool ligne0FormeNom = !lignes.isEmpty() && enFormeNom(lignes.at(0));
  const bool madame = e.madame;

  // A pair is kept when the name hint contains the surname, whatever the case, or when the first
  // name is a known one.
  auto accepte = [&] {
    return !nom.isEmpty() && (min(e.indice).contains(min(nom)) || EstPrenom(prenom));
  };

  for (qsizetype n = 0; n < lignes.size(); ++n) {
    QString ligne = lignes.at(n);
    if (TraitementChaines::EstFonction(ligne)) continue;
    ligne = sansBlancs(ligne);
    // Drops a bullet and its space. "• Paul Durand" becomes "Paul Durand", since the bullet's code
    // counts as 0x80.
    if (ligne.size() > 2 && codeAnsi(ligne.at(0)) > 126 && ligne.at(1) == u' ')
      ligne = ligne.mid(2);

    const qsizetype blanc = ligne.indexOf(u' ');
    if (!(ligne.size() > 7 && blanc >= 1)) {
      if (n == 0 && EstPrenom(ligne)) {
        prenom = ligne;
        nom = QStringLiteral("ANONYME");
      }
      if (accepte()) return;
      continue;
    }

    const QStringList w = mots(ligne);
    const qsizetype nb = w.size();
    const QString w0 = a(w, 0), w1 = a(w, 1), w2 = a(w, 2);
    const bool a2 = nb >= 3;

    // 4.4 Two capitalised name words.
    if (initialeMajuscule(w0) && initialeMajuscule(w1) && EstMotNom(w0) && EstMotNom(w1)) {
      if (enFormeNom(w0) && enFormeNom(w1) && (e.indice.contains(maj(w0)) || EstPrenom(w0))) {
        nom = w1;
        prenom = w0;
        // Two first names before a name word make a compound: "Jean Marc Dupont" gives "Jean-Marc"
        // and "Dupont".
        if (a2 && EstPrenom(w0) && EstPrenom(w1) && EstMotNom(w2)) {
          prenom = w0 + u'-' + w1;
          nom = w2;
        }
        return;
      }
      if ((nom.isEmpty() && e.indice.contains(NormaliserChaine(w1))) ||
          (e.indice.contains(NormaliserChaine(w0)) && (n == 0 || EstPrenom(w0) || EstPrenom(w1)))) {
        if (!EstPrenom(w1) && (ligne0FormeNom || enCapitales(w1))) {
          nom = w1;
          prenom = w0;
        } else {
          nom = w0;
          prenom = w1;
        }
        return;
      }
      if (nb == 2 && EstPrenom(w0) && enCapitales(w0) && enCapitales(w1)) {
        nom = w1;
        prenom = w0;
      }
      // Comes after the opposite order, so when both capitalised words are known first names this
      // one wins and the first word is the surname.
      if (nb == 2 && EstPrenom(w1) && enCapitales(w0) && enCapitales(w1)) {
        nom = w0;
        prenom = w1;
      }
      if ((!madame || n == 0) && nom.isEmpty() && nb <= 5 && enFormeNom(w0) && enCapitales(w1)) {
        nom = w1;
        prenom = w0;
        if (a2 && EstMotNom(w2)) nom += u' ' + w2;
      }
      if (nom.isEmpty() && nb <= 5 && enCapitales(w0) && enFormeNom(w1)) {
        nom = w0;
        prenom = w1;
      }
      if (a2 && !nom.isEmpty() && EstPrenom(w0) && EstPrenom(w1) && EstMotNom(w2)) {
        prenom = NomPropre(w0 + u' ' + w1);
        nom = w2;
      }
    }

    // 4.5 First name, particle and surname.
    if (nb == 3) {
      if (EstMotNom(w2) && EstArticle(w1) && (EstPrenom(w0) || (n == 0 && EstMotNom(w0)))) {
        prenom = w0;
        nom = w1 + u' ' + w2;
        return;
      }
      if (EstPrenom(w2) && EstMotNom(w1) && EstArticle(w0)) {
        prenom = w2;
        nom = w0 + u' ' + w1;
        return;
      }
    }

    // 4.6 Three words or more.
    if (a2) {
      if (EstMotNom(w0) && EstMotNom(w1) && EstMotNom(w2) && enFormeNom(w0) && enFormeNom(w1) &&
          enCapitales(w2)) {
        prenom = w0 + u' ' + w1;
        nom = w2;
      }
      if (nom.isEmpty() && EstMotNom(w0) && EstMotNom(w1) && EstMotNom(w2) && enCapitales(w0) &&
          enCapitales(w1) && enFormeNom(w2)) {
        prenom = w2;
        nom = w0 + u' ' + w1;
      }
      // A letter and its dot between two name words belong to the first name: "Paul F. Durand"
      // gives the surname "Durand".
      if (w1.size() == 2 && w1.endsWith(u'.') && EstMotNom(w0) && EstMotNom(w2)) {
        prenom = NomPropre(w0 + u' ' + w1);
        nom = w2;
      }
    }

    // 4.7 First line of two name words.
    if (n == 0 && nb == 2 && EstMotNom(w0) && EstMotNom(w1)) {
      if (enFormeNom(w0) && enFormeNom(w1) && NettoyerTitreOffre(w0).isEmpty()) {
        nom = w1;
        prenom = w0;
      }
      if (enCapitales(w0) && enFormeNom(w1) && NettoyerTitreOffre(w0).isEmpty()) {
        nom = w0;
        prenom = w1;
      }
    }

    if (accepte()) return;
  }
}

// Reads one line of the text, by its labels when libellesNom is set, else by its first words. It
// acts while the first name is empty, so a pair found on an earlier line stands.
void etapeNomLigne(Etat &e, qsizetype i) {
  QString &nom = e.r.Nom;
  QString &prenom = e.r.Prenom;
  QString ligne = sansBlancs(e.lignes.at(i));
  if (i == 0) ligne.replace(QLatin1String(" DE "), QLatin1String(" "));

  if (prenom.isEmpty() && (!e.madame || i == 0)) {
    if (e.libellesNom) {
      if (ligne.startsWith(QLatin1String("NOM")) || ligne.startsWith(QLatin1String("NAME")) ||
          (ligne == QLatin1String("FULL NAME") && nom.isEmpty())) {
        // Over nine characters the value is on the label's own line: "NOM MARTIN" gives MARTIN.
        // "FULL NAME" has exactly nine, so its value is read from the next line.
        if (ligne.size() > 9) {
          const qsizetype blanc = ligne.indexOf(u' ');
          nom = blanc >= 0 ? ligne.mid(blanc + 1) : ligne;
        } else if (existe(e.lignes, i + 1)) {
          nom = e.lignes.at(i + 1);
        }
      }
      if (ligne.contains(QLatin1String("PRENOM"))) {
        // Seven characters are "PRENOM" and its space: "PRENOM PAUL" gives PAUL.
        if (ligne.size() > 10) {
          prenom = ligne.mid(7);
        } else if (existe(e.lignes, i + 1)) {
          prenom = TraitementChaines::NomPropre(e.lignes.at(i + 1));
          // "NOM PRENOM" has ten characters, so the rule above has just stored PRENOM as the
          // surname. The next line, "DURAND PAUL", is then split, surname first.
          if (prenom.contains(u' ') && (nom.isEmpty() || nom == QLatin1String("PRENOM"))) {
            const qsizetype blanc = prenom.indexOf(u' ');
            nom = prenom.left(blanc);
            prenom = prenom.mid(blanc + 1);
          } else if (a(e.lignes, i + 2) == QLatin1String("NOM") && existe(e.lignes, i + 3)) {
            nom = e.lignes.at(i + 3);
          }
        }
      }
    } else if (nom.isEmpty() && ligne.contains(u' ')) {
      const QStringList w = mots(ligne);
      const QString w0 = a(w, 0), w1 = a(w, 1), w2 = a(w, 2);
      bool pris = false;
      if (TraitementChaines::EstPrenom(w0) && EstMotNom(w1)) {
        prenom = w0;
        nom = w1;
        pris = true;
      } else if (EstMotNom(w1) && (w0 == QLatin1String("DE") || EstMotNom(w0)) &&
                 (e.indice.contains(w0) || e.indice.contains(w1))) {
        if (TraitementChaines::EstPrenom(w1)) {
          prenom = w1;
          nom = w0;
        } else {
          prenom = w0;
          nom = w1;
        }
        pris = true;
      }
      // With a third name word, the first two become the compound first name: "JEAN MARC DUPONT"
      // gives "JEAN-MARC" and "DUPONT".
      if (pris && w.size() == 3 && !nom.isEmpty() && EstMotNom(w2)) {
        prenom = prenom + u'-' + nom;
        nom = w2;
      }
    }
  }

  // A surname of sixteen characters or more with a space is taken for a full name, first name in
  // front.
  if (prenom.isEmpty() && nom.size() > 15 && nom.contains(u' ')) {
    const qsizetype blanc = nom.indexOf(u' ');
    prenom = nom.left(blanc);
    nom = nom.mid(blanc + 1);
  }
}

void etapeNomApres(Etat &e) {
  QString &nom = e.r.Nom;
  QString &prenom = e.r.Prenom;
  const QString &email = e.r.Email;
  if (nom.isEmpty() && !email.isEmpty()) {
    // Without an @ the index is -1 and left() returns the whole address.
    const QStringList k = mots(NormaliserChaine(email.left(email.indexOf(u'@'))));
    // Words of letters: "jean.martin.75" is Jean Martin.
    QStringList lettres;
    for (const QString &w : k)
      if (N(w) == 0 && !w.isEmpty() && !w.at(0).isDigit()) lettres << w;
    bool entiers = lettres.size() >= 3;
    for (const QString &w : lettres) entiers = entiers && w.size() >= 3;
    if (entiers) {
      // "marc.antoine.blanc": a compound first name, then the surname.
      nom = lettres.last();
      prenom = lettres.mid(0, lettres.size() - 1).join(u'-');
      // The hint replaces an unlikely surname whole. The first name is cleared so that the split
      // further down can share the hint's words out.
      if (e.indice.size() >= 11 && !EstMotNom(nom)) {
        nom = e.indice;
        prenom.clear();
      }
    } else if (k.size() >= 2) {
      nom = k.at(1);
      prenom = k.at(0);
      if (e.indice.size() >= 11 && (!EstMotNom(prenom) || !EstMotNom(nom))) {
        nom = e.indice;
        prenom.clear();
      }
    } else {
      // A single word before the @ does not show where the surname starts, so the first line of
      // the text is tried before the word is cut after its initial.
      const QStringList l0 = mots(a(e.lignes, 0));
      if (l0.size() >= 2 && EstMotNom(l0.at(0)) && EstMotNom(l0.at(1))) {
        nom = l0.at(1);
        prenom = l0.at(0);
      }
      if (nom.isEmpty() && !k.isEmpty() && !k.at(0).isEmpty()) {
        // An address written as initial and surname.
        nom = k.at(0).mid(1);
        prenom = k.at(0).left(1);
      }
    }
  }
  if (prenom.isEmpty() && sansBlancs(nom).contains(u' ')) {
    const QStringList w = mots(nom);
    if (w.size() >= 2) {
      nom = w.at(1);
      prenom = TraitementChaines::NomPropre(w.at(0));
    }
  }
  if (nom.isEmpty()) {
    const QStringList &m = e.mots;
    if (m.size() > 2 && EstMotNom(m.at(0)) && EstMotNom(m.at(1)) &&
        m.at(2) == QLatin1String("RC")) {
      nom = m.at(0);
      prenom = m.at(1);
    }
    // Runs even when the test above found a pair, and may replace it: the raw text still has its
    // case, which tells the order.
    const QStringList p = mots(e.brut.left(50));
    if (p.size() >= 2 && EstMotNom(p.at(0)) && EstMotNom(p.at(1))) {
      if (enFormeNom(p.at(0)) && enFormeNom(p.at(1))) {
        nom = p.at(1);
        prenom = p.at(0);
      }
      if (enCapitales(p.at(0)) && enFormeNom(p.at(1))) {
        nom = p.at(0);
        prenom = p.at(1);
      }
    }
  }
}

void etapeNomRepli(Etat &e) {
  if (EstMotNom(e.r.Nom)) return;
  const QStringList h = mots(e.indice);
  if (e.indice.size() >= 11 && h.size() >= 2 && EstMotNom(h.at(0)) && EstMotNom(h.at(1))) {
    e.r.Nom = h.at(0);
    e.r.Prenom = h.at(1);
  } else {
    e.r.Nom = e.r.Prenom = QStringLiteral("???");
  }
}

}  // namespace ModTamsrow::Identite
