#include "imports/vcardlecture.h"

#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/chaines.h"
#include "common/encodage.h"
#include "common/telephone.h"

namespace LectureVCard {

namespace {

// The rank of a line that no PREF parameter or pref type marks.
constexpr int kSansPreference = 1000;

bool estBlanc(char c) {
  return c == ' ' || c == '\t';
}

// Index of the first `c` outside double quotes, -1 when none.
qsizetype horsGuillemets(const QByteArray &ligne, char c, qsizetype depuis = 0) {
  bool guillemet = false;
  for (qsizetype i = depuis; i < ligne.size(); ++i) {
    const char x = ligne.at(i);
    if (x == '"')
      guillemet = !guillemet;
    else if (x == c && !guillemet)
      return i;
  }
  return -1;
}

// Whether the header of a logical line (before its first ":") asks for quoted-printable.
// Only the line's first bytes are looked at: a header is short, and a long line without a
// ":" must not be scanned again at each of its pieces.
bool enQP(const QByteArray &ligne) {
  const QByteArray debut = ligne.left(1024);
  const qsizetype deuxPoints = horsGuillemets(debut, ':');
  const QByteArray entete = (deuxPoints < 0 ? debut : debut.left(deuxPoints)).toUpper();
  return entete.contains("QUOTED-PRINTABLE");
}

// One content line taken apart.
struct Ligne {
  QString nom;        // upper case, group prefix removed
  QStringList types;  // TYPE values and bare 2.1 words, upper case
  QString encodage;   // ENCODING, upper case
  QString charset;
  int rang = kSansPreference;  // 1 for PREF, TYPE=pref and PREF=1; PREF=n gives n
  QByteArray valeur;           // raw bytes after the first ":"
};

QString sansGuillemets(QString v) {
  v = v.trimmed();
  if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
    v = v.mid(1, v.size() - 2);
  return v;
}

bool decouper(const QByteArray &brute, Ligne *l) {
  const qsizetype deuxPoints = horsGuillemets(brute, ':');
  if (deuxPoints <= 0) return false;
  l->valeur = brute.mid(deuxPoints + 1);
  const QString entete = QString::fromLatin1(brute.left(deuxPoints));
  QStringList morceaux;
  {
    // ";" outside quotes separates the name and the parameters.
    bool guillemet = false;
    QString courant;
    for (const QChar c : entete) {
      if (c == QLatin1Char('"')) guillemet = !guillemet;
      if (c == QLatin1Char(';') && !guillemet) {
        morceaux << courant;
        courant.clear();
      } else {
        courant += c;
      }
    }
    morceaux << courant;
  }
  QString nom = morceaux.takeFirst().trimmed().toUpper();
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  if (point >= 0) nom = nom.mid(point + 1);
  if (nom.isEmpty()) return false;
  l->nom = nom;
  for (const QString &p : std::as_const(morceaux)) {
    const qsizetype egal = p.indexOf(QLatin1Char('='));
    if (egal < 0) {
      // 2.1: a bare word is a type, or the encoding, or nothing.
      const QString mot = p.trimmed().toUpper();
      if (mot == QLatin1String("QUOTED-PRINTABLE") || mot == QLatin1String("BASE64") ||
          mot == QLatin1String("8BIT") || mot == QLatin1String("7BIT"))
        l->encodage = mot;
      else if (!mot.isEmpty())
        l->types << mot;
      continue;
    }
    const QString cle = p.left(egal).trimmed().toUpper();
    const QString valeur = sansGuillemets(p.mid(egal + 1));
    if (cle == QLatin1String("TYPE")) {
      for (const QString &t : valeur.split(QLatin1Char(','), Qt::SkipEmptyParts))
        l->types << sansGuillemets(t).toUpper();
    } else if (cle == QLatin1String("ENCODING")) {
      l->encodage = valeur.toUpper();
    } else if (cle == QLatin1String("CHARSET")) {
      l->charset = valeur;
    } else if (cle == QLatin1String("PREF")) {
      // 4.0: PREF=1 is the most preferred, up to 100.
      bool ok = false;
      const int n = valeur.trimmed().toInt(&ok);
      l->rang = std::min(l->rang, ok && n >= 1 && n <= 100 ? n : 1);
    }
  }
  if (l->types.contains(QLatin1String("PREF"))) l->rang = 1;
  return true;
}

// The text of a line's value, its encoding and charset applied (escapes still in).
QString texte(const Ligne &l) {
  QByteArray octets = l.valeur;
  if (l.encodage == QLatin1String("QUOTED-PRINTABLE"))
    octets = DecoderQP(octets);
  else if (l.encodage == QLatin1String("BASE64") || l.encodage == QLatin1String("B"))
    octets = QByteArray::fromBase64(octets.trimmed());
  return DecoderCharset(octets, l.charset);
}

// A value kept for one field among several lines: the most preferred one, else the first.
// Empty values count for nothing.
template <typename T>
struct ChoixDe {
  T valeur{};
  int rang = kSansPreference;
  bool pris = false;
  void prendre(const T &v, int rangLigne) {
    if (!pris || rangLigne < rang) {
      valeur = v;
      rang = rangLigne;
      pris = true;
    }
  }
};
struct Choix : ChoixDe<QString> {
  void prendre(const QString &v, int rangLigne) {
    if (!v.isEmpty()) ChoixDe<QString>::prendre(v, rangLigne);
  }
};

QString sansPrefixe(QString v, const QString &prefixe) {
  v = v.trimmed();
  if (v.startsWith(prefixe, Qt::CaseInsensitive)) v = v.mid(prefixe.size()).trimmed();
  return v;
}

bool aType(const QStringList &types, const char *t) {
  return types.contains(QLatin1String(t));
}

class Lecteur {
 public:
  void ligne(const Ligne &l) {
    const QString &n = l.nom;
    if (n == QLatin1String("N")) {
      const QStringList c = Composantes(texte(l));
      m_carte.AvecN = true;
      m_carte.Famille = c.value(0).trimmed();
      m_carte.Donne = c.value(1).trimmed();
      m_carte.Additionnels = c.value(2).trimmed();
    } else if (n == QLatin1String("FN")) {
      m_carte.NomAffiche = Desechapper(texte(l)).simplified();
    } else if (n == QLatin1String("ORG")) {
      QStringList c = Composantes(texte(l));
      for (QString &p : c) p = p.trimmed();
      if (!c.value(0).isEmpty() || !c.value(1).isEmpty()) m_organisation.prendre(c, l.rang);
    } else if (n == QLatin1String("TITLE")) {
      m_carte.Titre = Desechapper(texte(l)).simplified();
    } else if (n == QLatin1String("TEL")) {
      telephone(l);
    } else if (n == QLatin1String("URL")) {
      m_site.prendre(Desechapper(texte(l)).trimmed(), l.rang);
    } else if (n == QLatin1String("ADR")) {
      QStringList c = Composantes(texte(l));
      for (QString &p : c) p = p.trimmed();
      while (c.size() < 7) c << QString();
      bool vide = true;
      for (const QString &p : std::as_const(c)) vide = vide && p.isEmpty();
      if (vide) return;
      // The company's address is the work one; among addresses of one kind the preferred,
      // else the first.
      m_adresse.prendre(c, (aType(l.types, "WORK") ? 0 : 2 * kSansPreference) + l.rang);
    } else if (n == QLatin1String("EMAIL")) {
      m_email.prendre(sansPrefixe(Desechapper(texte(l)), QStringLiteral("mailto:")), l.rang);
    } else if (n == QLatin1String("NOTE")) {
      m_carte.Note = Desechapper(texte(l)).trimmed();
      m_carte.NoteCodee = !l.encodage.isEmpty() && l.encodage != QLatin1String("8BIT") &&
                          l.encodage != QLatin1String("7BIT");
    } else if (n == QLatin1String("X-ABSHOWAS")) {
      m_carte.Societe =
          texte(l).trimmed().compare(QLatin1String("COMPANY"), Qt::CaseInsensitive) == 0;
    }
  }

  Carte fin() {
    m_carte.TelTravail = m_travail.valeur;
    m_carte.TelMobile = m_mobile.valeur;
    m_carte.TelAutre = m_autre.valeur;
    m_carte.Fax = m_fax.valeur;
    m_carte.SiteWeb = m_site.valeur;
    m_carte.Email = m_email.valeur;
    m_carte.Organisation = m_organisation.valeur.value(0);
    m_carte.Service = m_organisation.valeur.value(1);
    m_carte.Adresse = m_adresse.valeur;
    if (m_carte.Adresse.isEmpty())
      for (int i = 0; i < 7; ++i) m_carte.Adresse << QString();
    return m_carte;
  }

  bool vide() const { return m_vide; }
  void nonVide() { m_vide = false; }

 private:
  void telephone(const Ligne &l) {
    const QString numero = sansPrefixe(Desechapper(texte(l)), QStringLiteral("tel:"));
    const QStringList &t = l.types;
    if (aType(t, "FAX") && !aType(t, "VOICE")) {
      // A fax is nobody's phone; a work (or untyped) fax is the company's fax.
      if (!aType(t, "HOME")) m_fax.prendre(numero, l.rang);
      return;
    }
    if (aType(t, "PAGER")) return;
    if (aType(t, "CELL") || aType(t, "MOBILE") || aType(t, "IPHONE") || aType(t, "CAR")) {
      m_mobile.prendre(numero, l.rang);
      return;
    }
    if (aType(t, "WORK") || aType(t, "MAIN") || aType(t, "COMPANY")) {
      m_travail.prendre(numero, l.rang);
      return;
    }
    // A French mobile number filed as a home or untyped phone is a mobile (the program's own
    // cards write the mobile as TEL;HOME).
    if (ModTelephone::EstMobile(numero))
      m_mobile.prendre(numero, l.rang);
    else
      m_autre.prendre(numero, l.rang);
  }

  Carte m_carte;
  Choix m_travail, m_mobile, m_autre, m_fax, m_site, m_email;
  ChoixDe<QStringList> m_organisation, m_adresse;
  bool m_vide = true;
};

// The properties a card's fields are read from.
const QSet<QByteArray> &champs() {
  static const QSet<QByteArray> noms = {"N",   "FN",  "ORG",   "TITLE", "TEL",
                                        "URL", "ADR", "EMAIL", "NOTE"};
  return noms;
}

// The names of the lines a card is read from: its fields, its bounds, its company flag.
bool estLue(QByteArrayView nom) {
  return nom == QByteArrayView("BEGIN") || nom == QByteArrayView("END") ||
         nom == QByteArrayView("X-ABSHOWAS") || champs().contains(nom.toByteArray());
}

bool estMotCle(const QString &nom) {
  return champs().contains(nom.toLatin1());
}

}  // namespace

// --- Carte -------------------------------------------------------------------------------

bool Carte::AUnNom() const {
  return !Famille.isEmpty() || !Donne.isEmpty() || !NomAffiche.isEmpty();
}

QString Carte::NomLu() const {
  if (!NomAffiche.isEmpty()) return NomAffiche;
  return QStringList({Donne, Additionnels, Famille}).join(QLatin1Char(' ')).simplified();
}

bool Carte::EstCarteSociete() const {
  if (Organisation.isEmpty()) return false;
  if (Societe) return true;
  if (!Famille.isEmpty() || !Donne.isEmpty() || NomAffiche.isEmpty()) return false;
  return TraitementChaines::NormaliserChaine(NomAffiche) ==
         TraitementChaines::NormaliserChaine(Organisation);
}

void Carte::NomPrenom(QString *nom, QString *prenom) const {
  nom->clear();
  prenom->clear();
  if (!Famille.isEmpty()) {
    *nom = Famille;
    *prenom = QStringList({Donne, Additionnels}).join(QLatin1Char(' ')).simplified();
    // N without its given name: the display name holds it around the family name.
    if (prenom->isEmpty() && NomAffiche.contains(Famille, Qt::CaseInsensitive))
      *prenom = QString(NomAffiche)
                    .remove(Famille, Qt::CaseInsensitive)
                    .remove(QLatin1Char(','))
                    .simplified();
    return;
  }
  if (!Donne.isEmpty()) {
    // N with a given name only ("N:;Léa;;;"): N decides, the card has no family name (its
    // display name may be anything: "Léa - Accueil", a nickname, the company).
    *prenom = QStringList({Donne, Additionnels}).join(QLatin1Char(' ')).simplified();
    return;
  }
  const QString affiche = NomAffiche;
  if (affiche.isEmpty()) {
    *prenom = Additionnels;
    return;
  }
  // "Dupont, Jean": the way address books file a name.
  const qsizetype virgule = affiche.indexOf(QLatin1Char(','));
  if (virgule > 0) {
    *nom = affiche.left(virgule).trimmed();
    *prenom = affiche.mid(virgule + 1).trimmed();
    return;
  }
  DecouperNomAffiche(affiche, nom, prenom);
}

bool CouperAuNomEnCapitales(const QString &affiche, QString *nom, QString *prenom) {
  const QStringList mots = affiche.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // (Two capitals at least: "M." or "J." is no family name.)
  const auto capitales = [](const QString &m) {
    int lettres = 0;
    for (const QChar c : m) {
      if (c.isLower()) return false;
      if (c.isLetter()) ++lettres;
    }
    return lettres >= 2;
  };
  qsizetype debut = -1, fin = -1;
  for (qsizetype i = 0; i < mots.size(); ++i)
    if (capitales(mots.at(i))) {
      if (debut < 0) debut = i;
      fin = i;
    }
  const bool toutEnCapitales = debut == 0 && fin == mots.size() - 1;
  if (debut >= 0 && !toutEnCapitales && (debut == 0 || fin == mots.size() - 1)) {
    bool suivis = true;
    for (qsizetype i = debut; i <= fin; ++i) suivis = suivis && capitales(mots.at(i));
    if (suivis) {
      *nom = mots.mid(debut, fin - debut + 1).join(QLatin1Char(' '));
      *prenom = (mots.mid(0, debut) + mots.mid(fin + 1)).join(QLatin1Char(' '));
      return true;
    }
  }
  return false;
}

void DecouperNomAffiche(const QString &affiche, QString *nom, QString *prenom) {
  const QStringList mots = affiche.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  nom->clear();
  prenom->clear();
  if (mots.isEmpty()) return;
  if (mots.size() == 1) {
    // One word alone: a known first name, else a family name.
    (TraitementChaines::EstPrenom(mots.first()) ? *prenom : *nom) = mots.first();
    return;
  }
  // A family name written in capitals ("DUPONT Jean", "Jean DUPONT") is the family name
  // wherever it stands.
  if (CouperAuNomEnCapitales(affiche, nom, prenom)) return;
  // Given names then the family name, with the particles that lead it ("Jean de La Fontaine").
  static const QStringList particules = {
      u"de"_qs,  u"du"_qs,  u"des"_qs, u"d'"_qs, u"la"_qs,  u"le"_qs,  u"van"_qs, u"von"_qs,
      u"der"_qs, u"den"_qs, u"di"_qs,  u"da"_qs, u"del"_qs, u"dos"_qs, u"das"_qs, u"ten"_qs};
  qsizetype coupure = mots.size() - 1;
  while (coupure > 1 && particules.contains(mots.at(coupure - 1), Qt::CaseInsensitive)) --coupure;
  *prenom = mots.mid(0, coupure).join(QLatin1Char(' '));
  *nom = mots.mid(coupure).join(QLatin1Char(' '));
}

// --- building blocks -------------------------------------------------------------------

bool LecteurLignes::suivante(QByteArray &ligne) {
  const qsizetype n = m_octets.size();
  // The next physical line, without its end (CR LF, CR alone or LF alone).
  const auto physique = [&](QByteArrayView &p) {
    if (m_pos >= n) return false;
    const char *debut = m_octets.constData() + m_pos;
    const char *cr = static_cast<const char *>(std::memchr(debut, '\r', size_t(n - m_pos)));
    const char *lf = static_cast<const char *>(
        std::memchr(debut, '\n', size_t((cr ? cr : m_octets.constData() + n) - debut)));
    const char *fin = lf ? lf : cr ? cr : m_octets.constData() + n;
    qsizetype i = fin - m_octets.constData();
    p = QByteArrayView(m_octets).sliced(m_pos, i - m_pos);
    if (i < n && m_octets.at(i) == '\r' && i + 1 < n && m_octets.at(i + 1) == '\n') ++i;
    m_pos = i + 1;
    return true;
  };
  for (;;) {
    ligne.clear();
    // A line passed over keeps its first bytes (its name and parameters) and its last two.
    bool enCours = false, qp = false, garder = true;
    char dernier = 0, avantDernier = 0;
    const auto ajouter = [&](QByteArrayView p) {
      if (garder || ligne.size() < 1024)
        ligne += p.first(garder ? p.size() : std::min<qsizetype>(p.size(), 1024));
      if (p.size() >= 2) avantDernier = p.at(p.size() - 2);
      if (!p.isEmpty()) {
        if (p.size() == 1) avantDernier = dernier;
        dernier = p.back();
      }
    };
    for (;;) {
      const qsizetype avant = m_pos;
      QByteArrayView p;
      if (!physique(p)) {
        if (enCours && garder) return true;
        if (!enCours) return false;
        break;  // the file ends on a line passed over
      }
      if (enCours && dernier == '=' && qp) {
        // Quoted-printable soft line break: the value goes on, whatever the next line holds.
        if (garder) ligne.chop(1);
        dernier = avantDernier;
        avantDernier = 0;
        ajouter(p);
        continue;
      }
      if (p.isEmpty()) continue;
      if (enCours && estBlanc(p.at(0))) {
        ajouter(p.sliced(1));
        if (!qp) qp = enQP(ligne);
        continue;
      }
      if (enCours) {
        m_pos = avant;  // the start of the next logical line
        if (garder) return true;
        break;
      }
      enCours = true;
      if (m_lue) {
        // The name: before the first ";" or ":", its group prefix left out.
        qsizetype fin = 0;
        while (fin < p.size() && p.at(fin) != ';' && p.at(fin) != ':') ++fin;
        if (fin < p.size()) {
          QByteArrayView nom = p.first(fin).trimmed();
          const qsizetype point = nom.lastIndexOf('.');
          if (point >= 0) nom = nom.sliced(point + 1);
          garder = m_lue(nom.toByteArray().toUpper());
        }
      }
      ajouter(p);
      qp = enQP(ligne);
    }
  }
}

QList<QByteArray> LignesLogiques(const QByteArray &octets) {
  QList<QByteArray> lignes;
  LecteurLignes lecteur(octets);
  QByteArray l;
  while (lecteur.suivante(l)) lignes << l;
  return lignes;
}

QByteArray DecoderQP(const QByteArray &texte) {
  QByteArray sortie;
  sortie.reserve(texte.size());
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = texte.at(i);
    if (c == '=' && i + 2 < n && std::isxdigit(static_cast<unsigned char>(texte.at(i + 1))) &&
        std::isxdigit(static_cast<unsigned char>(texte.at(i + 2)))) {
      sortie += QByteArray::fromHex(texte.mid(i + 1, 2));
      i += 2;
      continue;
    }
    sortie += c;
  }
  return sortie;
}

QString DecoderCharset(const QByteArray &octets, const QString &charset) {
  if (Systeme::EstUtf8Valide(octets)) return Systeme::DecoderOctets(octets);
  const QString cs = charset.trimmed().toUpper();
  if (!cs.isEmpty() && cs != QLatin1String("UTF-8") && cs != QLatin1String("UTF8") &&
      cs != QLatin1String("ISO-8859-1") && cs != QLatin1String("WINDOWS-1252") &&
      cs != QLatin1String("CP1252") && cs != QLatin1String("US-ASCII")) {
    QStringDecoder decodeur(cs.toLatin1().constData());
    if (decodeur.isValid()) {
      const QString t = decodeur.decode(octets);
      if (!decodeur.hasError()) return t;
    }
  }
  // Windows-1252 covers the printable ISO-8859-1 letters too.
  return Systeme::DepuisCp1252(octets);
}

QString Desechapper(const QString &valeur) {
  QString sortie;
  sortie.reserve(valeur.size());
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    if (c == QLatin1Char('\\') && i + 1 < valeur.size()) {
      const QChar s = valeur.at(i + 1);
      if (s == QLatin1Char('n') || s == QLatin1Char('N')) {
        sortie += QLatin1Char('\n');
        ++i;
        continue;
      }
      if (s == QLatin1Char(',') || s == QLatin1Char(';') || s == QLatin1Char(':') ||
          s == QLatin1Char('\\')) {
        sortie += s;
        ++i;
        continue;
      }
    }
    sortie += c;
  }
  return sortie;
}

QStringList Composantes(const QString &valeur) {
  QStringList c;
  QString courant;
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar x = valeur.at(i);
    if (x == QLatin1Char('\\') && i + 1 < valeur.size()) {
      courant += x;
      courant += valeur.at(++i);
      continue;
    }
    if (x == QLatin1Char(';')) {
      c << Desechapper(courant);
      courant.clear();
      continue;
    }
    courant += x;
  }
  c << Desechapper(courant);
  return c;
}

QList<Carte> Lire(const QByteArray &brut, const std::function<bool(int pourcent)> &avancement,
                  bool *interrompue) {
  if (interrompue) *interrompue = false;
  QByteArray octets = brut;
  // Files saved as UTF-16 (or UTF-32) by Windows programs, with or without a mark.
  int marque = 0;
  const Systeme::FormeUnicode forme = Systeme::DetecterFormeUnicode(octets, &marque);
  if (forme != Systeme::FormeUnicode::Aucune) {
    QStringDecoder d = Systeme::DecodeurUnicode(forme);
    octets = QString(d.decode(QByteArrayView(octets).sliced(marque))).toUtf8();
  }
  if (octets.startsWith("\xEF\xBB\xBF")) octets.remove(0, 3);

  QList<Carte> cartes;
  int profondeur = 0;
  bool vuBegin = false;
  Lecteur lecteur, horsCarte;
  LecteurLignes lignes(octets, &estLue);
  QByteArray brute;
  quint32 lues = 0;
  while (lignes.suivante(brute)) {
    if (avancement && (++lues & 0x3FF) == 0 &&
        !avancement(int(lignes.position() * 100 / std::max<qsizetype>(1, octets.size())))) {
      if (interrompue) *interrompue = true;
      return {};
    }
    Ligne l;
    if (!decouper(brute, &l)) continue;
    const bool borne = l.nom == QLatin1String("BEGIN") || l.nom == QLatin1String("END");
    const QString valeur = borne ? QString::fromLatin1(l.valeur).trimmed().toUpper() : QString();
    if (l.nom == QLatin1String("BEGIN") && valeur == QLatin1String("VCARD")) {
      vuBegin = true;
      if (profondeur++ == 0) lecteur = Lecteur();
      continue;
    }
    if (l.nom == QLatin1String("END") && valeur == QLatin1String("VCARD")) {
      if (profondeur == 1) cartes << lecteur.fin();
      if (profondeur > 0) --profondeur;
      continue;
    }
    if (profondeur == 1) {
      lecteur.ligne(l);
    } else if (profondeur == 0 && !vuBegin && estMotCle(l.nom)) {
      horsCarte.ligne(l);
      horsCarte.nonVide();
    }
  }
  if (profondeur > 0) cartes << lecteur.fin();
  if (!vuBegin && !horsCarte.vide()) cartes << horsCarte.fin();
  if (avancement) avancement(100);
  return cartes;
}

}  // namespace LectureVCard
