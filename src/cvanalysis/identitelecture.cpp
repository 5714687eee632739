// Reading of a CV head on its lines as written: lines cut into segments at the
// separators people and document converters put between fields, and the labels
// ("Tél :", "Portable", "Nom :", "Né le"...) taken off their values.
#include "cvanalysis/identitelecture.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>

#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/modtamsrow.h"

namespace ModTamsrow::Identite::Lecture {

QChar plier(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return c.toUpper();
  if (u == 0x00DF) return c;  // ß has no one-letter upper case
  if (u == 0x0153 || u == 0x0152) return u'O';
  if (u == 0x00E6 || u == 0x00C6) return u'A';
  const QString d = c.decomposition();
  const QChar base = d.isEmpty() ? c : d.at(0);
  return base.toUpper();
}

QString plier(const QString &texte) {
  QString r(texte.size(), Qt::Uninitialized);
  QChar *o = r.data();
  const QChar *p = texte.constData();
  for (qsizetype i = 0; i < texte.size(); ++i) {
    // Plain letters and figures, most of a CV, without the call.
    const char16_t u = p[i].unicode();
    o[i] = u >= 0x80 ? plier(p[i]) : QChar(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u);
  }
  return r;
}

QStringList motsPlies(const QString &texte) {
  return motsDuPlie(plier(texte));
}

QStringList motsDuPlie(const QString &p) {
  QStringList r;
  qsizetype i = 0;
  const qsizetype n = p.size();
  while (i < n) {
    const QChar c = p.at(i);
    if (c.isDigit()) {
      const qsizetype d = i;
      while (i < n && p.at(i).isDigit()) ++i;
      r << p.mid(d, i - d);
    } else if (c.isLetter()) {
      const qsizetype d = i;
      while (i < n && (p.at(i).isLetter() || ((p.at(i) == u'\'' || p.at(i) == u'-') && i + 1 < n &&
                                              p.at(i + 1).isLetter())))
        ++i;
      r << p.mid(d, i - d);
    } else {
      ++i;
    }
  }
  return r;
}

QString chiffres(const QString &texte) {
  QString c;
  for (const QChar ch : texte)
    if (ch.isDigit()) c += ch;
  return c;
}

bool estMotTitre(const QString &plie) {
  static const QSet<QString> titres = {QStringLiteral("ACTIVITES"),
                                       QStringLiteral("ATOUTS"),
                                       QStringLiteral("CENTRES"),
                                       QStringLiteral("CERTIFICATIONS"),
                                       QStringLiteral("COMPETENCE"),
                                       QStringLiteral("COMPETENCES"),
                                       QStringLiteral("CONTACT"),
                                       QStringLiteral("CONTACTS"),
                                       QStringLiteral("COORDONNEES"),
                                       QStringLiteral("CURRICULUM"),
                                       QStringLiteral("CV"),
                                       QStringLiteral("DIPLOMES"),
                                       QStringLiteral("DIVERS"),
                                       QStringLiteral("EDUCATION"),
                                       QStringLiteral("ETAT"),
                                       QStringLiteral("EXPERIENCE"),
                                       QStringLiteral("EXPERIENCES"),
                                       QStringLiteral("FORMATION"),
                                       QStringLiteral("FORMATIONS"),
                                       QStringLiteral("HOBBIES"),
                                       QStringLiteral("INFORMATION"),
                                       QStringLiteral("INFORMATIONS"),
                                       QStringLiteral("INTERETS"),
                                       QStringLiteral("LANGUAGES"),
                                       QStringLiteral("LANGUES"),
                                       QStringLiteral("LOGICIELS"),
                                       QStringLiteral("LOISIRS"),
                                       QStringLiteral("OBJECTIF"),
                                       QStringLiteral("OUTILS"),
                                       QStringLiteral("PARCOURS"),
                                       QStringLiteral("PERSONAL"),
                                       QStringLiteral("PERSONNELLE"),
                                       QStringLiteral("PERSONNELLES"),
                                       QStringLiteral("POSTE"),
                                       QStringLiteral("PRESENTATION"),
                                       QStringLiteral("PRINCIPALES"),
                                       QStringLiteral("PROFESSIONAL"),
                                       QStringLiteral("PROFESSIONNELLE"),
                                       QStringLiteral("PROFESSIONNELLES"),
                                       QStringLiteral("PROFIL"),
                                       QStringLiteral("PROFILE"),
                                       QStringLiteral("PROJETS"),
                                       QStringLiteral("QUALITES"),
                                       QStringLiteral("REFERENCES"),
                                       QStringLiteral("RESUME"),
                                       QStringLiteral("SAVOIR"),
                                       QStringLiteral("SKILLS"),
                                       QStringLiteral("STAGES"),
                                       QStringLiteral("SUMMARY")};
  return titres.contains(plie);
}

bool estTitre(const QString &ligne) {
  // Four words at most, the first of them a heading word, or what the section test says.
  qsizetype mots = 0;
  QString premier;
  bool dansMot = false;
  for (const QChar c : ligne) {
    const bool lettre = c.isLetterOrNumber();
    if (lettre && !dansMot && ++mots > 4) return false;
    if (lettre && mots == 1) premier += plier(c);
    dansMot = lettre;
  }
  if (mots == 0) return false;
  if (estMotTitre(premier)) return true;
  return EstTitreSection(ligne, 0);
}

namespace {

struct DefLibelle {
  QStringList mots;
  Libelle libelle;
};

// Labels, longest first so that "Tél. portable" wins over "Tél".
const QList<DefLibelle> &libelles() {
  static const QList<DefLibelle> liste = [] {
    const std::pair<const char *, Libelle> table[] = {
        {"DATE ET LIEU DE NAISSANCE", Libelle::Naissance},
        {"LIEU ET DATE DE NAISSANCE", Libelle::Naissance},
        {"ADRESSE E MAIL", Libelle::Email},
        // Europass: the employer's name and address, which no value of the candidate follows.
        {"NOM ET ADRESSE DE L EMPLOYEUR", Libelle::Autre},
        {"NOM DE L EMPLOYEUR", Libelle::Autre},
        {"NOM DE L ENTREPRISE", Libelle::Autre},
        {"NOM DE LA SOCIETE", Libelle::Autre},
        {"COURRIER ELECTRONIQUE", Libelle::Email},
        {"NUMERO DE TELEPHONE", Libelle::Telephone},
        {"CODE POSTAL ET VILLE", Libelle::CPVille},
        {"SITUATION DE FAMILLE", Libelle::Situation},
        {"NOMS ET PRENOMS", Libelle::NomPrenom},
        {"NOM ET PRENOMS", Libelle::NomPrenom},
        {"NOM ET PRENOM", Libelle::NomPrenom},
        {"PRENOM ET NOM", Libelle::PrenomNom},
        {"DATE DE NAISSANCE", Libelle::Naissance},
        {"LIEU DE NAISSANCE", Libelle::LieuNaissance},
        {"PLACE OF BIRTH", Libelle::LieuNaissance},
        {"N DE TELEPHONE", Libelle::Telephone},
        {"N DE TEL", Libelle::Telephone},
        {"N DE PORTABLE", Libelle::Mobile},
        {"ADRESSE ELECTRONIQUE", Libelle::Email},
        {"ADRESSE EMAIL", Libelle::Email},
        {"ADRESSE MAIL", Libelle::Email},
        {"ADRESSE POSTALE", Libelle::Adresse},
        {"ADRESSE PERSONNELLE", Libelle::Adresse},
        {"CODE POSTAL VILLE", Libelle::CPVille},
        {"NOM DE FAMILLE", Libelle::Nom},
        {"PRENOM USUEL", Libelle::PrenomUsuel},
        {"PRENOMS USUELS", Libelle::PrenomUsuel},
        // A birth name beside the name in use: the latter is the candidate's.
        {"NOM DE NAISSANCE", Libelle::Autre},
        {"NOM PATRONYMIQUE", Libelle::Autre},
        {"NOM MARITAL", Libelle::Nom},
        {"NOM D EPOUSE", Libelle::Nom},
        // The married name, written beside it, is the one in use.
        {"NOM DE JEUNE FILLE", Libelle::Autre},
        {"NOM D USAGE", Libelle::Nom},
        {"TEL PORTABLE", Libelle::Mobile},
        {"TEL MOBILE", Libelle::Mobile},
        {"TEL PORT", Libelle::Mobile},
        {"TEL GSM", Libelle::Mobile},
        {"TEL FIXE", Libelle::Telephone},
        {"TEL DOMICILE", Libelle::Telephone},
        {"TEL DOM", Libelle::Telephone},
        {"TEL PRO", Libelle::Telephone},
        {"TEL BUREAU", Libelle::Telephone},
        {"TEL PERSO", Libelle::Telephone},
        // "Tél./Fax": one number for both, the phone.
        {"TEL FAX", Libelle::Telephone},
        {"TELEPHONE FAX", Libelle::Telephone},
        {"TELEPHONE PORTABLE", Libelle::Mobile},
        {"TELEPHONE MOBILE", Libelle::Mobile},
        {"TELEPHONE FIXE", Libelle::Telephone},
        {"TELEPHONE DOMICILE", Libelle::Telephone},
        {"MOBILE PHONE", Libelle::Mobile},
        {"CELL PHONE", Libelle::Mobile},
        {"DATE OF BIRTH", Libelle::Naissance},
        {"BIRTH DATE", Libelle::Naissance},
        {"DATE NAISSANCE", Libelle::Naissance},
        {"DATE DE NAISS", Libelle::Naissance},
        {"DATE NAISS", Libelle::Naissance},
        {"DT NAISSANCE", Libelle::Naissance},
        {"DT DE NAISSANCE", Libelle::Naissance},
        {"D N", Libelle::Naissance},
        {"D D N", Libelle::Naissance},
        {"NAISS", Libelle::Naissance},
        {"ADR", Libelle::Adresse},
        {"C P", Libelle::CPVille},
        {"BORN ON", Libelle::Naissance},
        {"NE E LE", Libelle::Naissance},
        {"NE LE", Libelle::Naissance},
        {"NEE LE", Libelle::Naissance},
        {"NE E EN", Libelle::Naissance},
        {"NE EN", Libelle::Naissance},
        {"NEE EN", Libelle::Naissance},
        {"FIRST NAME", Libelle::Prenom},
        {"VORNAME", Libelle::Prenom},
        {"NACHNAME", Libelle::Nom},
        {"GEBURTSDATUM", Libelle::Naissance},
        // The birth labels of the languages of the countries a French firm's candidates come
        // from: German, Italian, Spanish, Portuguese, Dutch.
        {"GEBOREN AM", Libelle::Naissance},
        {"DATA DI NASCITA", Libelle::Naissance},
        {"NATA IL", Libelle::Naissance},
        {"NATO IL", Libelle::Naissance},
        {"FECHA DE NACIMIENTO", Libelle::Naissance},
        {"NACIDO EL", Libelle::Naissance},
        {"NACIDA EL", Libelle::Naissance},
        {"DATA DE NASCIMENTO", Libelle::Naissance},
        {"NASCIDO EM", Libelle::Naissance},
        {"NASCIDA EM", Libelle::Naissance},
        {"GEBOORTEDATUM", Libelle::Naissance},
        {"GEBOREN OP", Libelle::Naissance},
        {"GIVEN NAME", Libelle::Prenom},
        {"LAST NAME", Libelle::Nom},
        {"FAMILY NAME", Libelle::Nom},
        {"FULL NAME", Libelle::NomPrenom},
        {"NOM PRENOMS", Libelle::NomPrenom},
        {"NOM PRENOM", Libelle::NomPrenom},
        {"PRENOM NOM", Libelle::PrenomNom},
        {"CP VILLE", Libelle::CPVille},
        {"CODE POSTAL", Libelle::CPVille},
        {"SITUATION FAMILIALE", Libelle::Situation},
        {"SITUATION MATRIMONIALE", Libelle::Situation},
        {"ETAT CIVIL", Libelle::Situation},
        {"PERMIS DE CONDUIRE", Libelle::Autre},
        {"NUMERO DE SECURITE SOCIALE", Libelle::Chiffres},
        {"N DE SECURITE SOCIALE", Libelle::Chiffres},
        {"N SECURITE SOCIALE", Libelle::Chiffres},
        {"SECURITE SOCIALE", Libelle::Chiffres},
        {"PRETENTIONS SALARIALES", Libelle::Chiffres},
        {"SALAIRE SOUHAITE", Libelle::Chiffres},
        {"SALAIRE ACTUEL", Libelle::Chiffres},
        {"N SS", Libelle::Chiffres},
        {"NIR", Libelle::Chiffres},
        {"SIRET", Libelle::Chiffres},
        {"SIREN", Libelle::Chiffres},
        {"IBAN", Libelle::Chiffres},
        {"RIB", Libelle::Chiffres},
        {"AVS", Libelle::Chiffres},
        {"SALAIRE", Libelle::Chiffres},
        {"PRETENTIONS", Libelle::Chiffres},
        {"REMUNERATION", Libelle::Chiffres},
        {"REFERENCES", Libelle::Chiffres},
        {"REFERENT", Libelle::Chiffres},
        {"SITE WEB", Libelle::Autre},
        {"E MAIL", Libelle::Email},
        {"NE E", Libelle::Naissance},
        {"TELEPHONE", Libelle::Telephone},
        {"TELEPH", Libelle::Telephone},
        {"TEL", Libelle::Telephone},
        {"PHONE", Libelle::Telephone},
        {"FIXE", Libelle::Telephone},
        {"TELEFON", Libelle::Telephone},
        {"T", Libelle::Telephone},
        {"PORTABLE", Libelle::Mobile},
        {"PORT", Libelle::Mobile},
        {"MOBILE", Libelle::Mobile},
        {"MOB", Libelle::Mobile},
        {"GSM", Libelle::Mobile},
        {"NATEL", Libelle::Mobile},
        {"CELL", Libelle::Mobile},
        {"CELLULAIRE", Libelle::Mobile},
        {"CEL", Libelle::Mobile},
        {"TEL MOB", Libelle::Mobile},
        {"TEL CELL", Libelle::Mobile},
        {"HANDY", Libelle::Mobile},
        {"FAX", Libelle::Fax},
        {"TELECOPIE", Libelle::Fax},
        {"EMAIL", Libelle::Email},
        {"MAIL", Libelle::Email},
        {"COURRIEL", Libelle::Email},
        {"MEL", Libelle::Email},
        {"E", Libelle::Email},
        {"ADRESSE", Libelle::Adresse},
        {"DOMICILE", Libelle::Adresse},
        {"HOME ADDRESS", Libelle::Adresse},
        {"PERSONAL ADDRESS", Libelle::Adresse},
        {"HOME", Libelle::Adresse},
        {"ADDRESS", Libelle::Adresse},
        {"VILLE", Libelle::CPVille},
        {"LOCALITE", Libelle::CPVille},
        {"LOCALISATION", Libelle::CPVille},
        {"LOCATION", Libelle::CPVille},
        {"LIEU DE RESIDENCE", Libelle::CPVille},
        {"CP", Libelle::CPVille},
        {"NAISSANCE", Libelle::Naissance},
        {"NE", Libelle::Naissance},
        {"NEE", Libelle::Naissance},
        {"BORN", Libelle::Naissance},
        {"DOB", Libelle::Naissance},
        {"DDN", Libelle::Naissance},
        {"AGE", Libelle::Age},
        {"NOM", Libelle::Nom},
        {"NAME", Libelle::Nom},
        {"SURNAME", Libelle::Nom},
        {"PRENOM", Libelle::Prenom},
        {"PRENOMS", Libelle::Prenom},
        {"IDENTITE", Libelle::NomPrenom},
        {"NATIONALITE", Libelle::Nationalite},
        {"PAYS DE RESIDENCE", Libelle::Pays},
        {"COUNTRY OF RESIDENCE", Libelle::Pays},
        {"PAYS", Libelle::Pays},
        {"COUNTRY", Libelle::Pays},
        {"NATIONALITY", Libelle::Nationalite},
        {"PERMIS", Libelle::Autre},
        {"LANGUES", Libelle::Autre},
        {"MOBILITE", Libelle::Autre},
        {"DISPONIBILITE", Libelle::Autre},
        {"LINKEDIN", Libelle::Autre},
        {"SITE", Libelle::Autre},
        {"WEB", Libelle::Autre},
        {"SKYPE", Libelle::Autre},
        {"VEHICULE", Libelle::Autre},
        {"LOISIRS", Libelle::Autre},
        {"CONTACT", Libelle::Autre},
        {"COORDONNEES", Libelle::Autre},
        {"PROFIL", Libelle::Autre},
    };
    QList<DefLibelle> l;
    for (const auto &[mots, libelle] : table)
      l.append({QString::fromLatin1(mots).split(u' '), libelle});
    std::stable_sort(l.begin(), l.end(), [](const DefLibelle &a, const DefLibelle &b) {
      return a.mots.size() > b.mots.size();
    });
    return l;
  }();
  return liste;
}

bool estTelephoneLibelle(Libelle l) {
  return l == Libelle::Telephone || l == Libelle::Mobile || l == Libelle::Fax;
}

bool estNomLibelle(Libelle l) {
  return l == Libelle::Nom || l == Libelle::Prenom || l == Libelle::PrenomUsuel ||
         l == Libelle::NomPrenom || l == Libelle::PrenomNom;
}

// Whether a value fits what its label announces.
bool valeurConvient(Libelle l, const QString &valeur) {
  const QString v = sansBlancs(valeur);
  if (v.isEmpty()) return false;
  const QChar c = v.at(0);
  switch (l) {
    case Libelle::Telephone:
    case Libelle::Mobile:
    case Libelle::Fax:
      return c.isDigit() || c == u'+' || c == u'(';
    case Libelle::Email:
      return v.section(u' ', 0, 0).contains(u'@');
    case Libelle::Naissance:
    case Libelle::Age:
      return c.isDigit();
    case Libelle::Nom:
    case Libelle::Prenom:
    case Libelle::PrenomUsuel:
    case Libelle::NomPrenom:
    case Libelle::PrenomNom: {
      for (const QChar ch : v)
        if (ch.isDigit() || ch == u'@') return false;
      return v.split(u' ', Qt::SkipEmptyParts).size() <= 5;
    }
    default:
      return true;
  }
}

struct Trouve {
  qsizetype debut = 0, fin = 0;  // label start, value start
  Libelle libelle = Libelle::Aucun;
  bool deuxPoints = false;
  QString ordre;  // a date's parts, in the order the label's format gives them
};

// A date's format written in brackets after its label ("(JJ/MM/AAAA)", "(DD-MM-YYYY)",
// "(AAAA-MM-JJ)", "(mm/dd/yyyy)"), folded: the order of its parts ("JMA", "MJA", "AMJ") and
// its length, or an empty order when the text at `pos` is none.
QString formatDeDate(QStringView plie, qsizetype pos, qsizetype *longueur) {
  if (pos >= plie.size() || plie.at(pos) != u'(') return {};
  const qsizetype fin = plie.mid(pos, 20).indexOf(u')');
  if (fin < 0) return {};
  QString ordre;
  QChar avant;
  for (const QChar c : plie.mid(pos + 1, fin - 1)) {
    if (c == u'/' || c == u'-' || c == u'.' || c == u' ') {
      avant = QChar();
      continue;
    }
    const QChar partie = (c == u'J' || c == u'D')   ? QChar(u'J')
                         : c == u'M'                ? QChar(u'M')
                         : (c == u'A' || c == u'Y') ? QChar(u'A')
                                                    : QChar();
    if (partie.isNull()) return {};
    if (partie != avant) ordre += partie;
    avant = partie;
  }
  if (ordre.size() != 3 || !ordre.contains(u'J') || !ordre.contains(u'M') || !ordre.contains(u'A'))
    return {};
  if (longueur) *longueur = fin + 1;
  return ordre;
}

bool estLettre(QChar c) {
  return c.isLetter();
}

// The label at `pos` of the folded text, if any.
// The labels by their first letter, in the order of the list (longest first).
const QList<const DefLibelle *> &libellesEn(QChar premiere) {
  static const std::array<QList<const DefLibelle *>, 26> parLettre = [] {
    std::array<QList<const DefLibelle *>, 26> a;
    for (const DefLibelle &d : libelles()) {
      const char16_t c = d.mots.first().at(0).unicode();
      if (c >= u'A' && c <= u'Z') a[size_t(c - u'A')].append(&d);
    }
    return a;
  }();
  static const QList<const DefLibelle *> aucun;
  const char16_t c = premiere.unicode();
  return c >= u'A' && c <= u'Z' ? parLettre[size_t(c - u'A')] : aucun;
}

bool libelleA(const QString &plie, qsizetype pos, Trouve &t) {
  const QStringView vue(plie);
  for (const DefLibelle *pd : libellesEn(plie.at(pos))) {
    const DefLibelle &d = *pd;
    qsizetype p = pos;
    bool ok = true;
    for (qsizetype k = 0; k < d.mots.size() && ok; ++k) {
      if (k > 0) {
        // Between two words of a label: blanks and light punctuation only.
        qsizetype n = 0;
        while (p < plie.size() && n < 4 && QStringView(u" .-'’/()°").contains(plie.at(p))) {
          ++p;
          ++n;
        }
        if (n == 0) ok = false;
      }
      const QString &m = d.mots.at(k);
      if (!ok || vue.mid(p, m.size()) != m) {
        ok = false;
        break;
      }
      p += m.size();
      if (p < plie.size() && estLettre(plie.at(p))) ok = false;
    }
    if (!ok) continue;
    // What follows: blanks, a dot, "(e)", the asterisk of an online form's required field
    // ("Nom * :", "Prénom (*) :"), then maybe a colon.
    qsizetype q = p;
    bool deuxPoints = false;
    QString ordre;
    while (q < plie.size()) {
      const QChar c = plie.at(q);
      qsizetype longueurFormat = 0;
      if (c == u' ' || c == u'.' || (c == u'*' && !deuxPoints)) {
        ++q;
      } else if (!deuxPoints && ordre.isEmpty() && d.libelle == Libelle::Naissance &&
                 !(ordre = formatDeDate(vue, q, &longueurFormat)).isEmpty()) {
        // "Date de naissance (JJ/MM/AAAA) :": the value's format, part of the label.
        q += longueurFormat;
      } else if (plie.mid(q, 3) == QLatin1String("(*)") && !deuxPoints) {
        q += 3;
      } else if (c == u':' || c == u'\uFF1A') {
        if (deuxPoints) break;
        deuxPoints = true;
        ++q;
      } else if (plie.mid(q, 3) == QLatin1String("(E)") || plie.mid(q, 3) == QLatin1String("(S)")) {
        q += 3;
      } else {
        break;
      }
    }
    t = {pos, q, d.libelle, deuxPoints, ordre};
    return true;
  }
  return false;
}

// The part of a value after its label that tells whether it fits the label.
constexpr qsizetype kFenetreValeur = 200;

// Whether the word before position `i` is a particle in lower case: the word at `i` is then
// part of a name ("rue du Port", "place de la Gare"), not a label.
bool apresParticule(const QString &texte, qsizetype i) {
  qsizetype f = i;
  while (f > 0 && texte.at(f - 1) == u' ') --f;
  qsizetype d = f;
  while (d > 0 && (texte.at(d - 1).isLetter() || texte.at(d - 1) == u'\'')) --d;
  const QStringView mot = QStringView(texte).mid(d, f - d);
  static const QStringList particules = {
      QStringLiteral("de"), QStringLiteral("du"), QStringLiteral("des"), QStringLiteral("la"),
      QStringLiteral("le"), QStringLiteral("d'"), QStringLiteral("l'")};
  for (const QString &p : particules)
    if (mot == p) return true;
  return false;
}

// Labels of a segment, in order, each accepted only where its value fits it.
QList<Segment> couperLibelles(const QString &texte) {
  const QString plie = plier(texte);
  QList<Trouve> trouves;
  // Blanks only before this position: a label there starts the segment.
  qsizetype premier = 0;
  while (premier < texte.size() && texte.at(premier) == u' ') ++premier;
  for (qsizetype i = 0; i < plie.size(); ++i) {
    if (!estLettre(plie.at(i)) ||
        (i > 0 && (estLettre(plie.at(i - 1)) || plie.at(i - 1).isDigit())))
      continue;
    Trouve t;
    if (!libelleA(plie, i, t)) continue;
    // A name's value ends at the next label's colon ("Nom : LEMAIRE Prénom : Sophie"). The
    // start of the value tells what it is: a window of it is enough, whatever follows.
    QString apres = texte.mid(t.fin, kFenetreValeur);
    if (estNomLibelle(t.libelle) && apres.contains(u':')) apres.truncate(apres.indexOf(u':'));
    const bool seul = sansBlancs(apres).isEmpty() &&
                      (apres.size() < kFenetreValeur || sansBlancs(texte.mid(t.fin)).isEmpty());
    const bool debut = i <= premier;
    const bool court = t.fin - t.debut <= 2;  // "T", "E": only with a colon and a fitting value
    bool accepte = false;
    if (debut) {
      if (t.deuxPoints)
        accepte = seul || valeurConvient(t.libelle, apres) || !estTelephoneLibelle(t.libelle);
      else if (seul)
        accepte = !court;
      else
        accepte = !court && valeurConvient(t.libelle, apres) && t.libelle != Libelle::Autre &&
                  !estNomLibelle(t.libelle);
      if (court && t.deuxPoints) accepte = valeurConvient(t.libelle, apres);
      // "Nom Durand" without a colon: only a short line.
      if (!t.deuxPoints && !seul && estNomLibelle(t.libelle) && valeurConvient(t.libelle, apres))
        accepte = true;
    } else {
      const bool fort = estTelephoneLibelle(t.libelle) || t.libelle == Libelle::Email ||
                        t.libelle == Libelle::Naissance || t.libelle == Libelle::Age;
      if (t.deuxPoints)
        accepte = !court && !seul && valeurConvient(t.libelle, apres) &&
                  (fort || estNomLibelle(t.libelle) || t.libelle == Libelle::Adresse ||
                   t.libelle == Libelle::CPVille || t.libelle == Libelle::Nationalite);
      else
        accepte = !court && fort && valeurConvient(t.libelle, apres) && !apresParticule(texte, i);
      if (court && t.deuxPoints && !seul) accepte = valeurConvient(t.libelle, apres);
    }
    // "Pays-Bas" is no label and its value, nor "Home Office": these labels take a colon.
    if ((t.libelle == Libelle::Pays || plie.mid(t.debut, 4) == QLatin1String("HOME")) &&
        !t.deuxPoints)
      accepte = false;
    if (!accepte) continue;
    trouves << t;
    i = t.fin - 1;
  }
  QList<Segment> r;
  qsizetype debut = 0;
  Libelle courant = Libelle::Aucun;
  bool deuxPoints = false;
  QString ordre;
  auto ajouter = [&](qsizetype fin) {
    const QString v = sansBlancs(texte.mid(debut, fin - debut));
    if (!v.isEmpty() || courant != Libelle::Aucun) r.append({v, courant, deuxPoints, ordre});
  };
  for (const Trouve &t : trouves) {
    ajouter(t.debut);
    debut = t.fin;
    courant = t.libelle;
    deuxPoints = t.deuxPoints;
    ordre = t.ordre;
  }
  ajouter(texte.size());
  return r;
}

bool estSeparateur(QChar c) {
  const char16_t u = c.unicode();
  // No ASCII character is an "other symbol".
  if (u < 0x80) return u == u'\t' || u == u'|';
  if (u == u'\t' || u == u'|' || u == 0x2022 || u == 0x00B7 || u == 0x25E6 || u == 0x25AA ||
      u == 0x25A0 || u == 0x25CF || u == 0x2666 || u == 0x25BA || u == 0x27A4 || u == 0x2023 ||
      u == 0x2043 || u == 0x00A6)
    return true;
  // Icons in front of a phone or an address (envelope, telephone, pin...).
  const QChar::Category cat = c.category();
  return cat == QChar::Symbol_Other || c.isSurrogate() || cat == QChar::Other_PrivateUse;
}

QString espaces(QString t) {
  for (QChar &c : t)
    if (c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007) || c == QChar(0x2009) ||
        c == QChar(0x2002) || c == QChar(0x2003))
      c = u' ';
  t.remove(QChar(0x00AD));
  t.remove(QChar(0x200B));
  t.replace(QChar(0x2019), u'\'');
  return t;
}

// Pieces of a line between separators, column gaps of three blanks or more included.
struct Morceau {
  QString texte;
  int colonne = 0;
};

QList<Morceau> morceaux(const QString &ligne) {
  QList<Morceau> r;
  // The current piece is ligne[debut, i): every cut skips what parts two pieces.
  qsizetype debut = 0;
  int colonne = 0;
  auto couper = [&](qsizetype fin) {
    const QString v = sansBlancs(ligne.mid(debut, fin - debut));
    if (!v.isEmpty()) r.append({v, colonne});
  };
  for (qsizetype i = 0; i < ligne.size(); ++i) {
    const QChar c = ligne.at(i);
    if (estSeparateur(c)) {
      couper(i);
      debut = i + 1;
      if (c == u'\t') ++colonne;
      continue;
    }
    // Spaced dashes and slashes: " - ", " – ", " — ", " / "; not between figures
    // ("15 / 06 / 1975"), where the number readers part what must be parted.
    if (c == u' ' && i + 2 < ligne.size() && ligne.at(i + 2) == u' ') {
      const QChar m = ligne.at(i + 1);
      const bool chiffres =
          i > 0 && ligne.at(i - 1).isDigit() && i + 3 < ligne.size() && ligne.at(i + 3).isDigit();
      if (!chiffres && (m == u'-' || m == QChar(0x2013) || m == QChar(0x2014) || m == u'/')) {
        couper(i);
        i += 2;
        debut = i + 1;
        continue;
      }
    }
    if ((c == QChar(0x2013) || c == QChar(0x2014)) &&
        (i == 0 || ligne.at(i - 1) == u' ' || i + 1 == ligne.size() || ligne.at(i + 1) == u' ')) {
      couper(i);
      debut = i + 1;
      continue;
    }
    if (c == u' ' && QStringView(ligne).mid(i, 3) == QLatin1String("   ")) {
      couper(i);
      ++colonne;
      while (i + 1 < ligne.size() && ligne.at(i + 1) == u' ') ++i;
      debut = i + 1;
      continue;
    }
  }
  couper(ligne.size());
  return r;
}

// A segment cut around its e-mail addresses and phone numbers, so that what stands
// beside them on a flattened contact line ("06 .. jean@x.fr 12 rue X, 75011 Paris") is
// read apart. The numbers keep a phone label; the rest keeps an address label.
QList<Segment> autourDesNumeros(const Segment &s) {
  if (s.libelle == Libelle::Naissance || s.libelle == Libelle::Age ||
      s.libelle == Libelle::LieuNaissance || s.libelle == Libelle::Chiffres)
    return {s};
  struct Coupe {
    qsizetype debut, fin;
    Libelle libelle;
  };
  QList<Coupe> coupes;
  const bool telephone =
      s.libelle == Libelle::Telephone || s.libelle == Libelle::Mobile || s.libelle == Libelle::Fax;
  for (const Plage &p : plagesTelephone(s.texte))
    coupes.append({p.debut, p.debut + p.longueur, telephone ? s.libelle : Libelle::Telephone});
  // Each word that holds an at sign, once.
  for (qsizetype d = 0; d < s.texte.size();) {
    qsizetype f = d;
    bool arobase = false;
    for (; f < s.texte.size() && s.texte.at(f) != u' '; ++f)
      if (s.texte.at(f) == u'@') arobase = true;
    if (arobase) coupes.append({d, f, Libelle::Email});
    d = f + 1;
  }
  if (coupes.isEmpty()) return {s};
  std::sort(coupes.begin(), coupes.end(),
            [](const Coupe &a, const Coupe &b) { return a.debut < b.debut; });
  const Libelle reste = (telephone || s.libelle == Libelle::Email) ? Libelle::Aucun : s.libelle;
  QList<Segment> r;
  qsizetype p = 0;
  auto morceau = [&](qsizetype d, qsizetype f, Libelle l) {
    QString v = s.texte.mid(d, f - d);
    while (!v.isEmpty() && QStringLiteral(" ,;-").contains(v.back())) v.chop(1);
    while (!v.isEmpty() && QStringLiteral(" ,;-").contains(v.front())) v.remove(0, 1);
    if (!v.isEmpty()) r.append({v, l, s.deuxPoints, s.ordre});
  };
  for (const Coupe &c : coupes) {
    if (c.debut < p) continue;
    morceau(p, c.debut, reste);
    morceau(c.debut, c.fin, c.libelle);
    p = c.fin;
  }
  morceau(p, s.texte.size(), reste);
  // A phone label with no number keeps its value whole.
  return r.isEmpty() ? QList<Segment>{s} : r;
}

QString serrer(const QString &t) {
  QString r(t.size(), Qt::Uninitialized);
  QChar *o = r.data();
  qsizetype n = 0;
  for (const QChar c : t)
    if (c != u' ' || (n > 0 && o[n - 1] != u' ')) o[n++] = c;
  r.truncate(n);
  return sansBlancs(r);
}

}  // namespace

constexpr qsizetype kLignesLues = 150;

// "J E A N   D U P O N T": a line of letters spaced out, its words parted by wider gaps.
QString lettresEspacees(const QString &ligne) {
  const QString l = sansBlancs(ligne);
  bool ecart = false;
  for (qsizetype i = l.indexOf(u' '); i >= 0 && i + 1 < l.size() && !ecart;
       i = l.indexOf(u' ', i + 1))
    ecart = l.at(i + 1) == u' ';
  if (!ecart) return ligne;
  const QStringList lettres = l.split(u' ', Qt::SkipEmptyParts);
  if (lettres.size() < 4) return ligne;
  for (const QString &c : lettres)
    if (c.size() != 1 || !(c.at(0).isLetter() || c.at(0) == u'-' || c.at(0) == u'\'')) return ligne;
  static const QRegularExpression reEcart(QStringLiteral(" {2,}"));
  QStringList mots;
  for (const QString &mot : l.split(reEcart, Qt::SkipEmptyParts)) mots << QString(mot).remove(u' ');
  return mots.join(u' ');
}

namespace {

bool lettreAscii(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Where the web address held by a word (blank to blank) starts, or -1: the whole word for
// a profile link or a "site.tld/path", from its "http://", "https://" or "www." otherwise.
qsizetype debutLien(QStringView mot) {
  // Every form below holds a dot or a colon; most words hold neither.
  if (!mot.contains(u'.') && !mot.contains(u':')) return -1;
  if (mot.contains(QLatin1String("linkedin."), Qt::CaseInsensitive) &&
      !mot.endsWith(QLatin1String("linkedin."), Qt::CaseInsensitive))
    return 0;
  // "x.fr/..." : a dot after the first character, two to four letters, a slash.
  for (qsizetype p = 1; p + 3 < mot.size(); ++p) {
    if (mot.at(p) != u'.') continue;
    qsizetype n = 0;
    while (n < 5 && p + 1 + n < mot.size() && lettreAscii(mot.at(p + 1 + n))) ++n;
    if (n >= 2 && n <= 4 && p + 1 + n < mot.size() && mot.at(p + 1 + n) == u'/') return 0;
  }
  qsizetype premier = -1;
  for (const char *debut : {"http://", "https://", "www."}) {
    const qsizetype d = mot.indexOf(QLatin1String(debut), 0, Qt::CaseInsensitive);
    if (d >= 0 && d + qsizetype(qstrlen(debut)) < mot.size() && (premier < 0 || d < premier))
      premier = d;
  }
  return premier;
}

// Web addresses hold no name, number nor town ("linkedin.com/in/jean-dupont-123456"): each
// becomes a blank. One pass over the words of the line.
QString sansLiens(const QString &ligne) {
  QString r;
  r.reserve(ligne.size());
  qsizetype i = 0;
  const qsizetype n = ligne.size();
  while (i < n) {
    if (ligne.at(i).isSpace()) {
      r += ligne.at(i++);
      continue;
    }
    qsizetype f = i;
    while (f < n && !ligne.at(f).isSpace()) ++f;
    const QStringView mot = QStringView(ligne).mid(i, f - i);
    const qsizetype d = debutLien(mot);
    if (d < 0) {
      r += mot;
    } else {
      r += mot.left(d);
      r += u' ';
    }
    i = f;
  }
  return r;
}

// Lines of a text as the head reading takes them: a line longer than this is a paragraph,
// read as several lines cut at blanks, so that every step on a line stays cheap.
constexpr qsizetype kLongueurLigne = 500;

void couperLongues(const QString &ligne, QStringList &sortie) {
  qsizetype debut = 0;
  while (ligne.size() - debut > kLongueurLigne) {
    qsizetype coupe = ligne.lastIndexOf(u' ', debut + kLongueurLigne);
    if (coupe <= debut + kLongueurLigne / 2) coupe = debut + kLongueurLigne;
    sortie << ligne.mid(debut, coupe - debut);
    debut = coupe;
  }
  sortie << ligne.mid(debut);
}

// Whether a dash of the line stands between two characters that are neither letters nor
// figures (blanks around it): the country prefix below needs one.
bool tiretDetache(const QString &ligne) {
  for (qsizetype i = 1; i + 1 < ligne.size(); ++i) {
    const QChar c = ligne.at(i);
    if ((c == u'-' || c == QChar(0x2013)) && !ligne.at(i - 1).isLetterOrNumber() &&
        !ligne.at(i + 1).isLetterOrNumber())
      return true;
  }
  return false;
}

}  // namespace

Texte decouper(const QString &source) {
  Texte t;
  QStringList lignes;
  // The head of a CV, and its side column read after the first page's main one, lie
  // within its first lines; the rest is experience and training, and is not looked at.
  for (qsizetype debut = 0; debut <= source.size() && lignes.size() < kLignesLues;) {
    qsizetype fin = debut;
    while (fin < source.size() && source.at(fin) != u'\n' && source.at(fin) != u'\r') ++fin;
    const QString l = espaces(source.mid(debut, fin - debut));
    if (!sansBlancs(l).isEmpty()) couperLongues(l, lignes);
    debut =
        fin +
        (fin + 1 < source.size() && source.at(fin) == u'\r' && source.at(fin + 1) == u'\n' ? 2 : 1);
  }
  for (const QString &ligneLue : lignes) {
    if (sansBlancs(ligneLue).isEmpty()) continue;
    // "B - 4020 Liège": a country prefix is no separator.
    static const QRegularExpression rePrefixe(
        QStringLiteral("(?<![\\w-])(B|F|L|D|CH|BE|FR|LU)\\s+[-\u2013]\\s+(?=\\d{4,5}\\b)"));
    QString lue = sansLiens(ligneLue);
    if (tiretDetache(lue)) lue.replace(rePrefixe, QStringLiteral("\\1-"));
    // "N°" is a word of a label, not an icon between two pieces.
    static const QRegularExpression reNumero(QStringLiteral("(?<!\\w)([Nn])\\s?[°º]"));
    if (lue.contains(u'°') || lue.contains(u'º')) lue.replace(reNumero, QStringLiteral("\\1 "));
    const QString brute = lettresEspacees(lue);
    if (t.lignes.size() >= kLignesLues) break;
    Ligne l;
    l.texte = serrer(brute);
    l.texte.replace(u'\t', u' ');
    for (const Morceau &m : morceaux(brute))
      for (Segment s : couperLibelles(serrer(m.texte))) {
        s.colonne = m.colonne;
        for (Segment &p : autourDesNumeros(s)) {
          p.colonne = m.colonne;
          l.segments += p;
        }
      }
    t.lignes.append(l);
  }
  // A table flattened column by column: labels alone on their lines, then their values
  // in the same order ("Nom :", "Prénom :", "BERTRAND", "Julie").
  auto libelleSeul = [&](qsizetype i) {
    const QList<Segment> &s = t.lignes.at(i).segments;
    return s.size() == 1 && s.first().texte.isEmpty() && s.first().libelle != Libelle::Aucun &&
           s.first().libelle != Libelle::Autre;
  };
  for (qsizetype i = 0; i < t.lignes.size(); ++i) {
    qsizetype n = 0;
    while (i + n < t.lignes.size() && libelleSeul(i + n)) ++n;
    if (n < 2 || i + 2 * n > t.lignes.size()) {
      i += n;
      continue;
    }
    bool valeurs = true;
    for (qsizetype k = 0; k < n && valeurs; ++k) {
      const QList<Segment> &v = t.lignes.at(i + n + k).segments;
      valeurs = v.size() == 1 && v.first().libelle == Libelle::Aucun &&
                valeurConvient(t.lignes.at(i + k).segments.first().libelle, v.first().texte);
    }
    if (valeurs)
      for (qsizetype k = 0; k < n; ++k)
        t.lignes[i + n + k].segments[0].libelle = t.lignes.at(i + k).segments.first().libelle;
    i += n;
  }
  // "Nom(s) / Prénom(s)", "NOM / Prénom": a surname label alone, then a first-name label,
  // make one label of a value that gives the surname first (and the reverse).
  for (Ligne &l : t.lignes) {
    QList<Segment> &s = l.segments;
    for (qsizetype k = 0; k + 1 < s.size(); ++k) {
      const Libelle a = s.at(k).libelle, b = s.at(k + 1).libelle;
      if (!s.at(k).texte.isEmpty() || !((a == Libelle::Nom && b == Libelle::Prenom) ||
                                        (a == Libelle::Prenom && b == Libelle::Nom)))
        continue;
      s[k + 1].libelle = a == Libelle::Nom ? Libelle::NomPrenom : Libelle::PrenomNom;
      s.removeAt(k);
    }
  }
  // A label alone takes the value that follows it, on its line or the next one.
  for (qsizetype i = 0; i < t.lignes.size(); ++i) {
    QList<Segment> &s = t.lignes[i].segments;
    for (qsizetype k = 0; k < s.size(); ++k) {
      if (s.at(k).libelle == Libelle::Aucun || !s.at(k).texte.isEmpty()) continue;
      Segment *suivant = nullptr;
      if (k + 1 < s.size())
        suivant = &s[k + 1];
      else if (i + 1 < t.lignes.size() && !t.lignes[i + 1].segments.isEmpty())
        suivant = &t.lignes[i + 1].segments[0];
      const bool numeroLibre =
          suivant && suivant->libelle == Libelle::Telephone && estTelephoneLibelle(s.at(k).libelle);
      if (suivant && (suivant->libelle == Libelle::Aucun || numeroLibre) &&
          s.at(k).libelle != Libelle::Autre && valeurConvient(s.at(k).libelle, suivant->texte))
        suivant->libelle = s.at(k).libelle;
    }
  }
  for (qsizetype i = 0; i < t.lignes.size() && t.titre < 0; ++i)
    if (estTitre(t.lignes.at(i).texte)) t.titre = int(i);
  return t;
}

Libelle libelleSeul(const QString &texte) {
  const QString plie = plier(sansBlancs(espaces(texte)));
  Trouve t;
  if (plie.isEmpty() || !estLettre(plie.at(0)) || !libelleA(plie, 0, t)) return Libelle::Aucun;
  return sansBlancs(plie.mid(t.fin)).isEmpty() ? t.libelle : Libelle::Aucun;
}

QStringList libellesSeuls(const QString &texte) {
  const QString source = espaces(texte);
  const QString plie = plier(source);
  QStringList r;
  qsizetype p = 0;
  while (p < plie.size() && plie.at(p) == u' ') ++p;
  while (p < plie.size()) {
    Trouve t;
    if (!estLettre(plie.at(p)) || !libelleA(plie, p, t) || t.fin == p) return {};
    r << sansBlancs(source.mid(p, t.fin - p));
    p = t.fin;
    while (p < plie.size() && plie.at(p) == u' ') ++p;
  }
  return r;
}

QString premierEmail(const QString &texte) {
  return AdressesEmail(texte).value(0);
}

Lu lire(const QString &texte, const QString &emailDonne) {
  const Texte t = decouper(texte);
  Lu lu;
  lu.email = ChoisirEmail(AdressesEmail(texte), texte);
  const QString email = emailDonne.isEmpty() ? lu.email : emailDonne;
  lireNom(t, email, lu);
  // The address first: a landline on another address's lines is that address's.
  lireAdresse(t, lu);
  lireTelephones(t, lu);
  lirePays(t, lu);
  lireNaissance(t, lu);
  return lu;
}

}  // namespace ModTamsrow::Identite::Lecture
