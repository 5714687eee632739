// Reading a contact out of a mail's text: each line is matched against a list of shapes
// (civility lines, labels on their own line, street lines with the postal line under them,
// groups of digits...), then the e-mail address fills what the lines left empty.
#include "imports/signature.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <utility>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/monde.h"
#include "common/telephone.h"

namespace Fonctionnel {

namespace {

using namespace TraitementChaines;

const QString kCrLf = QStringLiteral("\r\n");
const QChar kBlanc = QLatin1Char(' ');

// Words ending a company's name: legal forms of the countries mail comes from, written with or
// without their points ("GmbH", "S.A.", "Lda.", "B.V.", "S.p.A.", "Ltée"), and words of firms.
const QStringList &formesJuridiques() {
  static const QStringList l = [] {
    QStringList f;
    for (const char *mots :
         {"SA SARL EURL SAS SASU SNC SCI SCOP SCA SELARL CONSEIL CIE CONSULTING GROUP GROUPE "
          "INGENIERIE",
          "GMBH AG KG OHG GBR UG EG EV SE KGAA MBH",  // Germany, Austria, Switzerland
          "LTD LIMITED LLP PLC LP LLC INC CORP CORPORATION CO ULC LTEE PTY",
          "LDA SL SLU SLL SAU SGPS",          // Spain, Portugal
          "SPA SRL SRLS SAPA SNC SAS",        // Italy
          "BV NV VOF CV SPRL SCRL SRL ASBL",  // Netherlands, Belgium
          "AB AS ASA APS OY OYJ HF",          // Nordic countries
          "SARLAU"})                          // Morocco
      f << QString::fromLatin1(mots).split(u' ', Qt::SkipEmptyParts);
    return f;
  }();
  return l;
}

// Legal forms written before a company's name ("SARL Dupont", "SAS Les Jardins").
const QStringList &formesEnTete() {
  static const QStringList l = {u"SA"_qs,   u"SARL"_qs, u"SAS"_qs, u"SASU"_qs,
                                u"EURL"_qs, u"SCI"_qs,  u"SNC"_qs, u"SELARL"_qs};
  return l;
}

const QStringList &motsCivilite() {
  static const QStringList l = {u"NOM"_qs, u"MR"_qs, u"MME"_qs, u"MLE"_qs, u"MLLE"_qs};
  return l;
}

const QStringList &motsEtranger() {
  static const QStringList l = {u"SUISSE"_qs, u"BELGIQUE"_qs, u"BRUXELLES"_qs, u"SPRL"_qs};
  return l;
}

const QStringList &motsSansSociete() {
  static const QStringList l = {u"SANS"_qs, u"PERSO"_qs, u"PRIVE"_qs, u"AUCUNE"_qs, u"TEST"_qs};
  return l;
}

const QString &motsRue() {
  static const QString t = QStringLiteral(
      " RUE AVENUE QUAI ZA ZAC ZI AV R BOULEVARD SQUARE BD BLV BVD BV ALLEE ESPLANADE PLACE BP "
      "ROUTE TSA CHEMIN ");
  return t;
}

// Whether word `mot` of a line names a street in another country: a street word alone ("Via",
// "Rua", "Street") or a German or Dutch street's ending joined to its name ("Königsallee",
// "Hauptstraße", "Bahnhofstr.", "Keizersgracht"); an ending counts on a line with a figure
// (the house number).
bool rueEtrangere(const QString &mot, bool chiffre) {
  static const QStringList seuls = {
      u"STRASSE"_qs, u"STR"_qs,   u"GASSE"_qs,  u"WEG"_qs,     u"PLATZ"_qs, u"STREET"_qs,
      u"ROAD"_qs,    u"LANE"_qs,  u"RUA"_qs,    u"AVENIDA"_qs, u"CALLE"_qs, u"VIA"_qs,
      u"PIAZZA"_qs,  u"VIALE"_qs, u"STRAAT"_qs, u"LAAN"_qs,    u"PLEIN"_qs, u"GRACHT"_qs};
  static const QStringList fins = {u"STRASSE"_qs, u"STR"_qs,    u"ALLEE"_qs, u"GASSE"_qs,
                                   u"WEG"_qs,     u"PLATZ"_qs,  u"RING"_qs,  u"DAMM"_qs,
                                   u"UFER"_qs,    u"STRAAT"_qs, u"LAAN"_qs,  u"GRACHT"_qs};
  const QString w = NormaliserNom(mot);
  if (w.contains(kBlanc)) return false;
  if (seuls.contains(w)) return true;
  if (!chiffre) return false;
  for (const QString &f : fins)
    if (w.size() >= f.size() + 3 && w.endsWith(f)) return true;
  return false;
}

QString minuscules(const QString &texte) {
  QString r = texte;
  for (QChar &c : r) c = Minuscule(c);
  return r;
}

// The numeric value of a text: the leading number, blanks skipped.
double val(const QString &texte) {
  return NombreEnTete(texte);
}

QString sansMots(QString texte, std::initializer_list<const char *> mots) {
  for (const char *m : mots) texte.remove(QLatin1String(m));
  return texte;
}

// The words of a line: the pieces between blanks (an empty line has none).
QStringList motsDe(const QString &ligne) {
  if (ligne.isEmpty()) return {};
  return ligne.split(kBlanc);
}

struct Lecture {
  std::array<QString, SigNombreChamps> c;
  QString cle;  // key of the whole text, before decoding
  bool etranger = false;
  QStringList lignes;
  int ligneNom = 1;  // line (from 1) where a surname and first name were found together
  int ligneRue = -1;       // line (from 1) of the street, -1 when none
  int ligneFonction = -1;  // line (from 1) of the job title, -1 when none

  QString &nom() { return c[SigNom]; }
  QString &prenom() { return c[SigPrenom]; }
  QString &fonction() { return c[SigFonction]; }
  QString &societe() { return c[SigSociete]; }
  QString &tel() { return c[SigTelephone]; }
  QString &fax() { return c[SigFax]; }
  QString &mobile() { return c[SigMobile]; }
  QString &email() { return c[SigEmail]; }

  void lireLigne(int i);
};

QString adresseAutourArobase(const QString &texte) {
  const qsizetype p = texte.indexOf(QLatin1Char('@'));
  if (p < 0) return {};
  // Positions below are counted from 1 as the rules state them.
  const qsizetype longueur = texte.size();
  const qsizetype pos = p + 1;
  qsizetype g = pos - 1;
  while (g > 1) {
    const QChar ch = texte.at(g - 1);
    if (ch.unicode() <= 44 || ch == QLatin1Char(':')) break;
    --g;
  }
  // g stopped on the first character not taken (or on position 1, never taken).
  const QString gauche = texte.mid(g, pos - 1 - g);
  qsizetype d = pos + 1;
  while (d < longueur && texte.at(d - 1).unicode() > 44) ++d;
  const QString droite = texte.mid(pos, d - 1 - pos);
  const QString adresse = gauche + QLatin1Char('@') + droite;
  return adresse.contains(QLatin1Char('.')) ? adresse : QString();
}

void Lecture::lireLigne(int i) {
  QString ligne = lignes.at(i);
  if (ligne.size() <= 2) return;
  // A line of labels and numbers, in any language ("Mobil 0171 2345678", "T: +44 20 7946
  // 0958"): its numbers, the first of each kind, and nothing else.
  if (const QList<ModTelephone::NumeroEtiquete> numeros = ModTelephone::NumerosEtiquetes(ligne);
      !numeros.isEmpty()) {
    for (const ModTelephone::NumeroEtiquete &n : numeros) {
      QString &champ = n.etiquette == ModTelephone::Etiquette::Mobile ? mobile()
                       : n.etiquette == ModTelephone::Etiquette::Fax  ? fax()
                                                                      : tel();
      if (champ.isEmpty()) champ = n.numero;
    }
    return;
  }
  ligne.replace(QLatin1Char(':'), kBlanc);
  for (int n = 0; n < 2; ++n) {
    ligne.replace(QStringLiteral("  "), QStringLiteral(" "));
    ligne = CouperBlancs(ligne);
  }
  lignes[i] = ligne;
  const QStringList w = motsDe(ligne);
  const int nw = int(w.size());
  auto mot = [&](int n) { return n >= 1 && n <= nw ? w.at(n - 1) : QString(); };
  const bool derniere = i + 1 >= lignes.size();
  const QString suivante = derniere ? QString() : lignes.at(i + 1);
  const QString cleLigne = NormaliserChaine(ligne);
  const int numero = i + 1;

  // R1: a legal form ending the line ("Smith & Partners LLP", "Müller GmbH & Co. KG") or
  // opening it ("SARL Dupont"), or a line opened by "Société"; the name as written.
  if (nw >= 2 && nw <= 8 && societe().isEmpty() && !ligne.contains(QLatin1Char('@'))) {
    const QString fin = NormaliserChaine(mot(nw)).remove(kBlanc);
    const QString debut = NormaliserChaine(mot(1));
    if (formesJuridiques().contains(fin) || (formesEnTete().contains(debut) && nw <= 5) ||
        debut == QLatin1String("SOCIETE"))
      societe() = ligne;
  }
  // R2: civility abbreviation, then the names.
  if (nw >= 2 && motsCivilite().contains(Majuscules(mot(1))) && mot(2).size() > 2) {
    nom() = mot(2);
    if (nw >= 3 && NormaliserChaine(mot(3)) != QLatin1String("BONJOUR")) {
      if (cle.contains(QLatin1String("PRENOM"))) {
        nom() = mot(2) + kBlanc + mot(3);
      } else {
        nom() = mot(3);
        prenom() = mot(2);
      }
    }
  }
  // R3: a label alone on its line, the value on the next one.
  if (!derniere) {
    if (cleLigne == QLatin1String("NOM"))
      nom() = suivante;
    else if (cleLigne == QLatin1String("PRENOM"))
      prenom() = suivante;
    else if (cleLigne == QLatin1String("CODE POSTAL")) {
      if (val(suivante) > 0) c[SigCP] = suivante;
    } else if (cleLigne == QLatin1String("TELEPHONE")) {
      if (val(suivante) > 0) tel() = suivante;
    } else if (cleLigne == QLatin1String("VILLE"))
      c[SigVille] = suivante;
    else if (cleLigne == QLatin1String("SOCIETE") || cleLigne == QLatin1String("ENTREPRISE") ||
             cleLigne == QLatin1String("RAISON SOCIALE"))
      societe() = suivante;
  }
  // R4, R5: a long number opening the line, or after a short label.
  if (nw >= 1 && val(mot(1)) > 10000000) tel() = ligne;
  if (nw >= 2 && val(mot(2)) > 10000000 &&
      (mot(2).startsWith(QLatin1Char('0')) || Majuscules(mot(1)) == QLatin1String("DU") ||
       Majuscules(mot(1)) == QLatin1String("TEL")))
    tel() = mot(2);
  // R6: a known first name followed by the surname.
  if ((nw == 2 || nw == 3) && nom().isEmpty() && EstPrenom(mot(1))) {
    const QString w1 = mot(1), w2 = mot(2), w3 = mot(3);
    const QString &adr = email();
    if ((w1 != Majuscules(w1) && w2 == Majuscules(w2)) ||
        (adr.contains(minuscules(w1)) && w1.size() > 4) ||
        (adr.contains(minuscules(w2)) && w2.size() > 4)) {
      nom() = (nw == 3 && w3.size() > 4) ? w2 + kBlanc + w3 : w2;
      prenom() = w1;
      ligneNom = numero;
    }
    // A surname opening with a capital, after its particle ("d'ARVIEUX"), or a line typed all
    // in lower case ("élodie martin").
    const QString w2s =
        (w2.size() > 2 && (w2.at(1) == u'\'' || w2.at(1) == QChar(0x2019))) ? w2.mid(2) : w2;
    if (nom().isEmpty() &&
        (w2s.left(1) == Majuscules(w2s.left(1)) || Majuscules(w2) == QLatin1String("DE") ||
         (w1 == minuscules(w1) && w2 == minuscules(w2)))) {
      nom() = (Majuscules(w2) == QLatin1String("DE") && nw >= 3) ? w2 + kBlanc + w3 : w2;
      prenom() = w1;
      ligneNom = numero;
    }
  }
  // R7, R8: job title under the name, or after its label.
  if ((numero == ligneNom + 1 || numero == ligneNom + 2) && !nom().isEmpty() && nw >= 1 &&
      EstFonction(mot(1))) {
    fonction() = ligne;
    ligneFonction = numero;
  }
  if (Majuscules(ligne.left(5)) == QLatin1String("FONCT")) {
    fonction() = CouperBlancs(ligne.mid(8));
    ligneFonction = numero;
  }
  // R9: street line, the postal line under it.
  if (!derniere) {
    bool rue = false;
    const bool chiffre =
        std::any_of(ligne.cbegin(), ligne.cend(), [](QChar c) { return c.isDigit(); });
    for (int n = 1; n <= nw && !rue; ++n)
      rue = motsRue().contains(kBlanc + NormaliserChaine(mot(n)) + kBlanc) ||
            rueEtrangere(mot(n), chiffre);
    if (rue) {
      c[SigAdresse] = ligne;
      if (ligneRue < 0) ligneRue = numero;
      // A town followed by a postcode with letters ("London EC4Y 1AA", "Amsterdam 1017 AB")
      // is a postal line too; figures alone at a line's end ("New York NY 10118") when no
      // label makes the line a number's.
      auto villePuisCode = [&](int k) {
        if (k >= lignes.size()) return false;
        const QString l = CouperBlancs(lignes.at(k));
        if (l.isEmpty() || !l.at(0).isLetter()) return false;
        for (const Monde::CodeTrouve &ct : Monde::CodesDans(l)) {
          if (ct.debut == 0 || ct.fin != l.size()) continue;
          if (std::any_of(ct.code.cbegin(), ct.code.cend(), [](QChar ch) { return ch.isLetter(); }))
            return true;
          const QString avant = l.left(ct.debut);
          if (ct.code.size() >= 4 &&
              std::none_of(avant.cbegin(), avant.cend(), [](QChar ch) { return ch.isDigit(); }) &&
              ModTelephone::NumerosEtiquetes(l).isEmpty() && !avant.contains(QLatin1Char('@')))
            return true;
        }
        return false;
      };
      int postale = -1;
      if (val(suivante) != 0 || villePuisCode(i + 1))
        postale = i + 1;
      else if (i + 2 < lignes.size() && (val(lignes.at(i + 2)) > 900 || villePuisCode(i + 2)))
        postale = i + 2;
      else if (i + 3 < lignes.size() && (val(lignes.at(i + 3)) > 900 || villePuisCode(i + 3)))
        postale = i + 3;
      if (postale >= 0) {
        const QString &lp = lignes.at(postale);
        // The postcode of any country's shape that opens or ends the line, the town the
        // rest: "40212 Düsseldorf", "4000-447 Porto", "London EC4Y 1AA", "CH-1204 Genève".
        const QString ligneCP = CouperBlancs(lp);
        const QList<Monde::CodeTrouve> codes = Monde::CodesDans(ligneCP);
        const Monde::CodeTrouve *code = nullptr;
        for (const Monde::CodeTrouve &ct : codes)
          if (ct.debut == 0 || ct.fin == ligneCP.size()) {
            code = &ct;
            break;
          }
        if (code) {
          c[SigCP] = ligneCP.mid(code->debut, code->fin - code->debut);
          c[SigVille] = CouperBlancs(ligneCP.left(code->debut) + ligneCP.mid(code->fin))
                            .remove(QRegularExpression(QStringLiteral("^[,\\s]+|[,\\s]+$")));
        } else {
          const int coupe = (etranger && postale <= i + 2) ? 5 : 6;
          c[SigCP] = CouperBlancs(lp.left(coupe));
          c[SigVille] = CouperBlancs(lp.mid(coupe));
        }
      }
    }
  }
  // R10: a company word after the name line.
  if (societe().isEmpty() && numero > ligneNom &&
      (cleLigne.contains(QLatin1String("SOCIETE")) || cleLigne.contains(QLatin1String("SARL")) ||
       cleLigne.contains(QLatin1String(" SAS"))))
    societe() = QString(cleLigne).remove(QStringLiteral("SOCIETE "));
  // R11: five numbers in a row.
  if (nw >= 7) {
    for (int j = 1; j <= nw - 5; ++j) {
      bool groupe = true;
      for (int k = j; k <= j + 4 && groupe; ++k) groupe = val(mot(k)) > 0;
      if (!groupe) continue;
      if (mobile().isEmpty() && mot(j) == QLatin1String("06"))
        mobile() = w.mid(j - 1, 5).join(kBlanc);
      if (tel().isEmpty() && val(mot(j)) < 6) tel() = w.mid(j - 1, 6).join(kBlanc);
    }
  }
  // R13: any line that reads as a job title.
  if (fonction().isEmpty() && EstFonction(ligne) && ligne.size() < 50) {
    fonction() = ligne;
    ligneFonction = numero;
  }
  // R14: a line of number groups (labelled lines are read first, NumerosEtiquetes).
  if (tel().isEmpty()) {
    if (val(ligne) > 0) {
      const QStringList k = motsDe(cleLigne);
      bool groupes = k.size() >= 5;
      for (int n = 0; n < 4 && groupes; ++n) groupes = val(k.at(n)) > 0;
      if (groupes) tel() = cleLigne;
    }
  }
  // R17: web site.
  const qsizetype www = ligne.indexOf(QLatin1String("www"));
  if (www >= 0) {
    QString site = ligne.mid(www);
    const qsizetype barre = site.indexOf(QLatin1Char('/'));
    if (barre >= 0) site.truncate(barre);
    const qsizetype guillemet = site.indexOf(QLatin1Char('"'));
    if (guillemet >= 0) site.truncate(guillemet);
    c[SigSiteWeb] = site;
  }
}

// The line above the street when it names a company: below the sender's name and job title,
// no figure nor address in it, not a greeting nor the sender's name; one word only when the
// sender's domain says the same name. Empty otherwise.
QString societeAuDessusDeLaRue(const Lecture &l) {
  if (l.ligneRue < 2) return {};
  int k = l.ligneRue - 2;  // from 0
  while (k >= 0 && CouperBlancs(l.lignes.at(k)).size() <= 2) --k;
  if (k < 0 || k + 1 <= l.ligneNom || k + 1 == l.ligneFonction) return {};
  const QString ligne = CouperBlancs(l.lignes.at(k));
  if (ligne.size() > 50 ||
      std::any_of(ligne.cbegin(), ligne.cend(), [](QChar c) { return c.isDigit() || c == u'@'; }))
    return {};
  const QString cle = NormaliserChaine(ligne);
  if (cle.contains(QLatin1String("WWW")) || EstFonction(ligne) ||
      CleTranslitteree(ligne) == CleTranslitteree(l.c[SigFonction]))
    return {};
  static const QStringList salutations = {
      u"CORDIALEMENT"_qs, u"SALUTATIONS"_qs, u"GRUSS"_qs,       u"GRUSSEN"_qs,      u"GRUESSE"_qs,
      u"REGARDS"_qs,      u"SINCERELY"_qs,   u"ATENTAMENTE"_qs, u"CUMPRIMENTOS"_qs, u"SALUDOS"_qs,
      u"SALUTI"_qs,       u"GROETEN"_qs,     u"MERCI"_qs,       u"DANKE"_qs,        u"THANKS"_qs,
      u"OBRIGADO"_qs,     u"GRACIAS"_qs,     u"GRAZIE"_qs,      u"BONJOUR"_qs};
  const QStringList mots = cle.split(kBlanc, Qt::SkipEmptyParts);
  for (const QString &m : mots)
    if (salutations.contains(m)) return {};
  // The sender's name: words of his names or of the address's own part ("joao.conceicao@")
  // only, or a known first name opening the line.
  if (EstPrenom(mots.value(0))) return {};
  const QString adresse = CouperBlancs(sansMots(l.c[SigEmail], {"]", ":", "<", ">"}));
  const QString locale = CleTranslitteree(adresse.section(QLatin1Char('@'), 0, 0));
  const QString noms = CleTranslitteree(l.c[SigNom]) + u'|' + CleTranslitteree(l.c[SigPrenom]);
  const bool personne = std::all_of(mots.cbegin(), mots.cend(), [&](const QString &m) {
    const QString w = CleTranslitteree(m);
    return w.size() >= 2 && (locale.contains(w) || noms.contains(w));
  });
  if (personne) return {};
  if (mots.size() < 2) {
    const QString domaine = CleTranslitteree(SocieteDepuisEmail(adresse));
    if (domaine.isEmpty() || domaine != CleTranslitteree(ligne)) return {};
  }
  return ligne;
}

// The sender's name on a line of its own, told by his address: "jurgen.weiss@" or "jweiss@"
// names the line "Jürgen Weiß", "conceicao.joao@" the line "João Conceição" with the surname
// first in the address. The line's words as written; `l.ligneNom` is that line.
void nomDeLAdresse(Lecture &l) {
  const QString adresse = CouperBlancs(sansMots(l.email(), {"]", ":", "<", ">"}));
  static const QRegularExpression separateurs(QStringLiteral("[._-]+"));
  const QString locale = adresse.section(QLatin1Char('@'), 0, 0);
  QStringList parts = locale.split(separateurs, Qt::SkipEmptyParts);
  for (QString &p : parts) p = CleTranslitteree(p);
  const QString colle = CleTranslitteree(QString(locale).remove(separateurs));
  if (colle.isEmpty()) return;
  for (int i = 0; i < l.lignes.size(); ++i) {
    const QStringList mots = CouperBlancs(l.lignes.at(i)).split(kBlanc, Qt::SkipEmptyParts);
    if (mots.size() < 2 || mots.size() > 4) continue;
    QStringList cles;
    for (const QString &m : mots) {
      if (std::any_of(m.cbegin(), m.cend(),
                      [](QChar c) { return !c.isLetter() && c != u'-' && c != u'\''; }))
        break;
      cles << CleTranslitteree(m);
    }
    if (cles.size() != mots.size() || cles.contains(QString())) continue;
    const QString reste = cles.mid(1).join(QString());
    const QString avant = cles.mid(0, cles.size() - 1).join(QString());
    QString prenom, nom;
    // "jurgen.weiss", "jurgenweiss", "j.weiss", "jweiss": first name (or its initial) first.
    if (colle == cles.join(QString()) || colle == cles.first().left(1) + reste) {
      prenom = mots.first();
      nom = mots.mid(1).join(kBlanc);
    } else if (parts.size() >= 2 && parts.first() == cles.last() &&
               parts.mid(1).join(QString()) == avant) {
      prenom = mots.mid(0, mots.size() - 1).join(kBlanc);
      nom = mots.last();
    } else {
      continue;
    }
    l.prenom() = prenom;
    l.nom() = nom;
    l.ligneNom = i + 1;
    return;
  }
}

QString partieAvantArobaseSignature(const QString &adresse) {
  const qsizetype a = adresse.indexOf(QLatin1Char('@'));
  return a < 0 ? adresse : adresse.left(a);
}

}  // namespace

QString AnalyserSignature(const QString &texte) {
  return LireSignature(texte).champs.join(QLatin1Char(';'));
}

Signature LireSignature(const QString &texte) {
  Lecture l;
  // A. The text, prepared.
  QString t = texte;
  t.replace(QChar(0xA0), kBlanc);
  // Lines as any system ends them (a paste box gives "\n" alone).
  t.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  t.replace(QLatin1Char('\n'), kCrLf);
  for (const QString &entete : {QStringLiteral("De : "), QStringLiteral("From:")}) {
    const qsizetype p = t.indexOf(entete);
    if (p + 1 > 100) t.truncate(p);
  }
  t.replace(QStringLiteral(" - "), kCrLf);
  t.replace(QStringLiteral(" \u2013 "), kCrLf);
  t.replace(QStringLiteral(" / "), kCrLf);
  l.cle = NormaliserChaine(t);
  for (const QString &m : motsEtranger())
    if (l.cle.contains(m)) l.etranger = true;
  t = QStringLiteral("    ") + Systeme::DecoderTexte(t) + QStringLiteral("    ");
  if (t.size() < 500) t.replace(kCrLf + kCrLf, kCrLf);
  l.lignes = t.split(kCrLf);
  l.email() = adresseAutourArobase(t);

  // B. Each line in order.
  for (int i = 0; i < l.lignes.size(); ++i) l.lireLigne(i);

  if (l.nom().isEmpty()) nomDeLAdresse(l);
  // The company line without a legal form: the line above the street, under the sender's name
  // and job title.
  if (l.societe().isEmpty()) l.societe() = societeAuDessusDeLaRue(l);
  const bool societeLue = !l.societe().isEmpty();

  // C. What the address gives, and the final forms.
  QString &soc = l.societe();
  QString &email = l.email();
  if (soc.size() > 40) soc.clear();
  if (soc.isEmpty() && !email.isEmpty()) soc = SocieteDepuisEmail(email);
  if (!t.contains(kCrLf) && l.nom().isEmpty() && soc.isEmpty()) soc = NormaliserChaine(t);
  email = minuscules(CouperBlancs(sansMots(email, {"]", ":", "<", ">"})));
  if (l.tel().isEmpty() && !l.mobile().isEmpty()) l.tel() = l.mobile();
  l.tel().replace(QStringLiteral("+33 0 "), QStringLiteral("0"));
  l.fax().replace(QStringLiteral("+33 0 "), QStringLiteral("0"));
  l.tel().replace(QStringLiteral("33 0 "), QStringLiteral("0"));
  l.tel() = CouperBlancs(l.tel());
  // The fax label leaves a blank in front of the number.
  l.fax() = CouperBlancs(l.fax());
  if (l.tel().size() > 22) l.tel().clear();
  if (l.nom().isEmpty() && !email.isEmpty())
    l.nom() = NomPropre(NormaliserChaine(partieAvantArobaseSignature(email)));
  if (l.prenom().isEmpty() && !l.nom().isEmpty()) {
    const QString n = NomPropre(l.nom());
    if (n.size() >= 2 && !QStringLiteral("AEIOUY").contains(n.at(0)) &&
        !QStringLiteral("aeiouyhrl").contains(n.at(1))) {
      l.prenom() = n.left(1) + QLatin1Char('.');
      l.nom() = NomPropre(n.mid(1));
    }
  }
  if (!l.nom().isEmpty() && !l.prenom().isEmpty() && EstPrenom(l.nom()) && !EstPrenom(l.prenom())) {
    const QString n = l.nom();
    l.nom() = NomPropre(l.prenom());
    l.prenom() = NomPropre(n);
  }
  QString &site = l.c[SigSiteWeb];
  if (!SocieteDepuisEmail(email).isEmpty() && site.isEmpty())
    site = QStringLiteral("www.") + email.mid(email.indexOf(QLatin1Char('@')) + 1);
  if (site.size() > 50) site.clear();
  // Folded as names are stored, no letter lost ("Müller & Söhne" gives "MULLER SOHNE").
  soc = CouperBlancs(TraitementChaines::NormaliserNom(soc).remove(QStringLiteral("SOCIETE")));
  if (soc.isEmpty()) soc = SocieteDepuisEmail(email);
  // The signature's numbers are in its own country, never the open card's: a number's own
  // calling code, else the country the signature names, its postcode's letters, its address's
  // domain, its postcode's shape (France for five figures).
  // Stored in their one form; a text the numbering plans cannot read is no number.
  const QString pays = PaysSignature(texte);
  for (QString *numero : {&l.tel(), &l.mobile(), &l.fax()})
    *numero = ModTelephone::NumeroDuTexte(*numero, pays, l.c[SigCP], l.c[SigVille]);
  if (soc.isEmpty()) {
    const QString premiere = NormaliserChaine(l.lignes.value(0));
    if (!premiere.contains(QLatin1String("BONJOUR")) &&
        !premiere.contains(QLatin1String("MONSIEUR")))
      soc = premiere;
  }
  if (!l.nom().isEmpty() && ((!societeLue && soc.size() > 30) || motsSansSociete().contains(soc)))
    soc = QStringLiteral("Particulier ") + l.nom();

  // A ";" in a value would shift every field after it for the reader.
  Signature r;
  for (QString v : l.c) r.champs << v.replace(QLatin1Char(';'), QLatin1Char(','));
  r.societeLue = societeLue && !soc.startsWith(QLatin1String("Particulier "));
  r.pays = pays;
  return r;
}

QString PaysSignature(const QString &texte) {
  static const QRegularExpression sauts(QStringLiteral("[\\r\\n]+"));
  // A line that is a country's name and nothing else, under the address (a figure above it:
  // a name alone on the signature's first line, "Georgia", is the sender's).
  bool chiffreAvant = false;
  for (const QString &ligne : texte.split(sauts, Qt::SkipEmptyParts)) {
    const bool suivant = chiffreAvant || std::any_of(ligne.cbegin(), ligne.cend(),
                                                     [](QChar c) { return c.isDigit(); });
    if (!std::exchange(chiffreAvant, suivant)) continue;
    const QString l = CouperBlancs(QString(ligne).remove(QLatin1Char('.')));
    if (l.size() < 4 || l.size() > 40 ||
        std::any_of(l.cbegin(), l.cend(), [](QChar c) { return c.isDigit() || c == u'@'; }))
      continue;
    const QString code = ModTelephone::CodePays(l);
    if (!code.isEmpty()) return code;
  }
  // A postcode written with its country's letters.
  for (const Monde::CodeTrouve &c : Monde::CodesDans(texte))
    if (!c.lettres.isEmpty() && c.pays.size() == 1) {
      const QString code = ModTelephone::CodePays(c.pays.first());
      if (!code.isEmpty()) return code;
    }
  // The domain of the last address (the sender's): a country's two letters ("uk" is Great
  // Britain's).
  static const QRegularExpression adresses(QStringLiteral("[\\w.+'-]+@([\\w-]+(?:\\.[\\w-]+)+)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
  QString domaine;
  for (auto it = adresses.globalMatch(texte); it.hasNext();) domaine = it.next().captured(1);
  QString tld = domaine.section(QLatin1Char('.'), -1).toUpper();
  if (tld == QLatin1String("UK")) tld = QStringLiteral("GB");
  // Endings sold to anyone ("acme.io", "studio.tv") name no country, unless under a
  // country's own second level ("acme.com.co").
  static const QStringList libres = {u"IO"_qs, u"CO"_qs, u"ME"_qs, u"TV"_qs, u"AI"_qs,
                                     u"LY"_qs, u"FM"_qs, u"CC"_qs, u"WS"_qs, u"TO"_qs,
                                     u"SH"_qs, u"AC"_qs, u"GG"_qs, u"NU"_qs, u"SO"_qs,
                                     u"ST"_qs, u"TK"_qs, u"VC"_qs, u"AM"_qs, u"LA"_qs};
  if (libres.contains(tld) && domaine.count(QLatin1Char('.')) < 2) return {};
  if (tld.size() == 2) return ModTelephone::CodePays(tld);
  return {};
}

QStringList ChampsSignature(const QString &contactSignature) {
  QStringList c = contactSignature.split(QLatin1Char(';'));
  while (c.size() < SigNombreChamps) c << QString();
  return c.mid(0, SigNombreChamps);
}

}  // namespace Fonctionnel
