// The text of a vCard inside a CV text ("BEGIN:VCARD" ... "END:VCARD", as a contact exported
// or pasted above a CV gives it) written back as the labelled lines the identity reader reads.
#include <QDate>
#include <QRegularExpression>

#include "cvanalysis/identite.h"
#include "cvanalysis/identiteinterne.h"

namespace ModTamsrow::Identite {

namespace {

// A card holds a few dozen lines; a photo in base64 a few thousand. Past these, the text is
// no card and is left as it is.
constexpr qsizetype kLignesCarte = 5000;
constexpr qsizetype kLongueurCarte = 400000;

struct Ligne {
  qsizetype debut, fin, suivante;  // the line, and where the next one starts
};

Ligne ligneA(const QString &t, qsizetype debut) {
  qsizetype f = debut;
  while (f < t.size() && t.at(f) != u'\n' && t.at(f) != u'\r') ++f;
  qsizetype s = f;
  if (s < t.size() && t.at(s) == u'\r') ++s;
  if (s < t.size() && t.at(s) == u'\n') ++s;
  return {debut, f, s};
}

bool commencePar(QStringView ligne, QLatin1StringView mot) {
  return ligne.trimmed().startsWith(mot, Qt::CaseInsensitive);
}

// A property line: "[group.]NAME[;param...]:value", NAME one of the card's.
struct Propriete {
  QString nom;
  QStringList types;        // the TYPE parameters and the bare ones, upper case
  bool imprimable = false;  // quoted-printable
  QString jeu;              // the CHARSET parameter
  QString valeur;
};

bool nomDePropriete(const QString &nom) {
  static const QStringList noms = {
      QStringLiteral("BEGIN"),       QStringLiteral("END"),         QStringLiteral("VERSION"),
      QStringLiteral("N"),           QStringLiteral("FN"),          QStringLiteral("NICKNAME"),
      QStringLiteral("PHOTO"),       QStringLiteral("BDAY"),        QStringLiteral("ANNIVERSARY"),
      QStringLiteral("GENDER"),      QStringLiteral("ADR"),         QStringLiteral("LABEL"),
      QStringLiteral("TEL"),         QStringLiteral("EMAIL"),       QStringLiteral("IMPP"),
      QStringLiteral("LANG"),        QStringLiteral("TZ"),          QStringLiteral("GEO"),
      QStringLiteral("TITLE"),       QStringLiteral("ROLE"),        QStringLiteral("LOGO"),
      QStringLiteral("ORG"),         QStringLiteral("MEMBER"),      QStringLiteral("RELATED"),
      QStringLiteral("CATEGORIES"),  QStringLiteral("NOTE"),        QStringLiteral("PRODID"),
      QStringLiteral("REV"),         QStringLiteral("SOUND"),       QStringLiteral("UID"),
      QStringLiteral("URL"),         QStringLiteral("KEY"),         QStringLiteral("FBURL"),
      QStringLiteral("CALADRURI"),   QStringLiteral("CALURI"),      QStringLiteral("SOURCE"),
      QStringLiteral("KIND"),        QStringLiteral("MAILER"),      QStringLiteral("CLASS"),
      QStringLiteral("SORT-STRING"), QStringLiteral("AGENT"),       QStringLiteral("NAME"),
      QStringLiteral("PROFILE"),     QStringLiteral("CLIENTPIDMAP")};
  return noms.contains(nom) || nom.startsWith(QLatin1String("X-"));
}

bool lirePropriete(const QString &ligne, Propriete &p) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(?:[A-Za-z0-9-]+\\.)?([A-Za-z][A-Za-z0-9-]*)((?:;[^:]*)?):"));
  const QRegularExpressionMatch m = re.match(ligne);
  if (!m.hasMatch()) return false;
  p.nom = m.captured(1).toUpper();
  if (!nomDePropriete(p.nom)) return false;
  p.types.clear();
  p.imprimable = false;
  p.jeu.clear();
  for (const QString &param : m.captured(2).split(u';', Qt::SkipEmptyParts)) {
    const qsizetype egal = param.indexOf(u'=');
    const QString cle = egal < 0 ? QStringLiteral("TYPE") : param.left(egal).trimmed().toUpper();
    const QString val = egal < 0 ? param : param.mid(egal + 1);
    if (cle == QLatin1String("TYPE")) {
      for (const QString &t : val.split(u',', Qt::SkipEmptyParts))
        p.types << t.trimmed().remove(u'"').toUpper();
    } else if (cle == QLatin1String("ENCODING")) {
      p.imprimable = val.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0;
    } else if (cle == QLatin1String("CHARSET")) {
      p.jeu = val;
    }
  }
  p.valeur = ligne.mid(m.capturedEnd(0));
  return true;
}

// "=C3=89" as bytes, in the card's character set.
QString sansImprimable(const QString &valeur, const QString &jeu) {
  QByteArray octets;
  const QByteArray brut = valeur.toUtf8();
  for (qsizetype i = 0; i < brut.size(); ++i) {
    if (brut.at(i) == '=' && i + 2 < brut.size()) {
      bool ok = false;
      const int o = brut.mid(i + 1, 2).toInt(&ok, 16);
      if (ok) {
        octets += char(o);
        i += 2;
        continue;
      }
    }
    octets += brut.at(i);
  }
  if (jeu.isEmpty() || jeu.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
    return QString::fromUtf8(octets);
  return QString::fromLatin1(octets);
}

// The parts of a structured value ("Durand;Sophie;;;"), their escapes undone.
QStringList parties(const QString &valeur) {
  QStringList r;
  QString courante;
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    if (c == u'\\' && i + 1 < valeur.size()) {
      const QChar e = valeur.at(++i);
      courante += (e == u'n' || e == u'N') ? QChar(u' ') : e;
    } else if (c == u';') {
      r << sansBlancs(courante);
      courante.clear();
    } else {
      courante += c;
    }
  }
  r << sansBlancs(courante);
  return r;
}

QString simple(const QString &valeur) {
  return parties(valeur).join(u' ').simplified();
}

// "1990-11-03", "19910623", "1987-05-29T00:00:00Z" as the day the CVs write.
QString dateLue(const QString &valeur) {
  QString v = simple(valeur);
  v = v.left(10);
  QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::fromString(v.left(8), QStringLiteral("yyyyMMdd"));
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The labelled lines of one card's properties (already unfolded). The work address and
// phone are the employer's: left out; a work e-mail keeps a label that says so.
QStringList lignesDeCarte(const QList<Propriete> &proprietes) {
  QStringList noms, titre, telephones, adresses, emails, naissance;
  QString nomComplet;
  for (const Propriete &p : proprietes) {
    const bool travail = p.types.contains(QLatin1String("WORK"));
    const bool mobile =
        p.types.contains(QLatin1String("CELL")) || p.types.contains(QLatin1String("MOBILE"));
    if (p.nom == QLatin1String("N")) {
      const QStringList n = parties(p.valeur);
      if (!n.value(0).isEmpty()) noms << QStringLiteral("Nom : ") + n.value(0);
      if (!n.value(1).isEmpty()) noms << QStringLiteral("Prénom : ") + n.value(1);
    } else if (p.nom == QLatin1String("FN")) {
      nomComplet = simple(p.valeur);
    } else if (p.nom == QLatin1String("TITLE")) {
      titre << simple(p.valeur);
    } else if (p.nom == QLatin1String("TEL")) {
      if (p.types.contains(QLatin1String("FAX")) || p.types.contains(QLatin1String("PAGER")) ||
          (travail && !mobile))
        continue;
      QString v = simple(p.valeur);
      if (v.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) v = v.mid(4);
      telephones << (mobile ? QStringLiteral("Mobile : ") : QStringLiteral("Téléphone : ")) + v;
    } else if (p.nom == QLatin1String("ADR")) {
      if (travail) continue;
      const QStringList a = parties(p.valeur);
      const QString rue = a.value(2).isEmpty() ? a.value(0) : a.value(2);
      if (!rue.isEmpty()) adresses << QStringLiteral("Adresse : ") + rue;
      if (!a.value(1).isEmpty()) adresses << a.value(1);
      const QString ville = sansBlancs(a.value(5) + u' ' + a.value(3));
      if (!ville.isEmpty()) adresses << ville;
      if (!a.value(6).isEmpty()) adresses << a.value(6);
    } else if (p.nom == QLatin1String("EMAIL")) {
      emails << (travail ? QStringLiteral("E-mail pro : ") : QStringLiteral("E-mail : ")) +
                    simple(p.valeur);
    } else if (p.nom == QLatin1String("BDAY")) {
      const QString d = dateLue(p.valeur);
      if (!d.isEmpty()) naissance << QStringLiteral("Date de naissance : ") + d;
    }
  }
  if (noms.isEmpty() && !nomComplet.isEmpty()) noms << nomComplet;
  return noms + titre + adresses + telephones + emails + naissance;
}

// The lines of a card that a document's reader joined with blanks ("…@example.com
// item2.TEL;type=CELL:07 …") cut again where each property begins.
QStringList proprietesJointes(const QString &ligne) {
  static const QRegularExpression re(
      QStringLiteral(" ((?:[A-Za-z0-9-]+\\.)?([A-Za-z][A-Za-z0-9-]*)(?:;[^:\\s]*)?):"));
  QStringList r;
  qsizetype debut = 0;
  auto it = re.globalMatch(ligne, 1);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    if (!nomDePropriete(m.captured(2).toUpper())) continue;
    r << ligne.mid(debut, m.capturedStart(1) - 1 - debut);
    debut = m.capturedStart(1);
  }
  r << ligne.mid(debut);
  return r;
}

// A MECARD (the contact text of a QR code: "MECARD:N:Dupont,Jean;TEL:+33…;EMAIL:…;
// ADR:,,12 rue X,Paris,,75011,France;BDAY:19870214;;") as the card's properties: its fields
// end with ";" (escaped "\;" kept), a name and an address have their parts parted by commas.
QList<Propriete> proprietesMecard(const QString &texte) {
  QList<Propriete> r;
  QString champ;
  bool echappe = false;
  auto finir = [&]() {
    const qsizetype deuxPoints = champ.indexOf(u':');
    if (deuxPoints > 0) {
      Propriete p;
      p.nom = champ.left(deuxPoints).trimmed().toUpper();
      QString v = champ.mid(deuxPoints + 1).trimmed();
      if (p.nom == QLatin1String("N") || p.nom == QLatin1String("ADR")) {
        // Parts parted by commas, as a vCard's by semicolons.
        QString parts;
        for (qsizetype i = 0; i < v.size(); ++i) {
          if (v.at(i) == u'\\' && i + 1 < v.size()) {
            parts += v.at(++i);
          } else {
            parts += v.at(i) == u',' ? QChar(u';') : v.at(i);
          }
        }
        v = parts;
        // Commas left unescaped in the street ("2-8 Sakae, Naka-ku"): the parts beyond seven
        // are the street's, between the box and extended parts and the last four.
        if (p.nom == QLatin1String("ADR") && v.count(u';') > 6) {
          QStringList a = v.split(u';');
          const QStringList rue = a.mid(2, a.size() - 6);
          a = a.mid(0, 2) + QStringList{rue.join(QStringLiteral(", "))} + a.mid(a.size() - 4);
          v = a.join(u';');
        }
        // A free address ("12 rue X, 75011 Paris") stays one line.
        if (p.nom == QLatin1String("ADR") && v.count(u';') < 6) {
          v.replace(u';', QStringLiteral(", "));
          p.nom = QStringLiteral("ADRESSE");
        }
      }
      p.valeur = v;
      r << p;
    }
    champ.clear();
  };
  for (const QChar c : texte) {
    if (echappe) {
      // "\;" and "\:" stand for themselves; any other escape is kept for the parts' reading.
      if (c != u';' && c != u':') champ += u'\\';
      champ += c;
      echappe = false;
    } else if (c == u'\\') {
      echappe = true;
    } else if (c == u';') {
      if (champ.trimmed().isEmpty()) break;
      finir();
    } else {
      champ += c;
    }
  }
  if (!champ.trimmed().isEmpty()) finir();
  return r;
}

// The MECARD texts of a CV text written back as labelled lines; its fields may run over the
// lines a document's reader cut them into, up to the card's ";;".
QString MecardsEnLignes(const QString &t) {
  const qsizetype premier = t.indexOf(QLatin1String("MECARD:"), 0, Qt::CaseInsensitive);
  if (premier < 0) return t;
  QString r;
  qsizetype copie = 0;
  for (qsizetype p = premier; p >= 0;
       p = t.indexOf(QLatin1String("MECARD:"), p + 1, Qt::CaseInsensitive)) {
    if (p < copie) continue;
    const qsizetype debut = p + 7;
    qsizetype fin = t.indexOf(QLatin1String(";;"), debut);
    // A card holds a few hundred characters.
    if (fin < 0 || fin - debut > 2000) {
      fin = debut;
      while (fin < t.size() && t.at(fin) != u'\n' && t.at(fin) != u'\r') ++fin;
    } else {
      fin += 2;
    }
    QString texte = t.mid(debut, fin - debut);
    // A page wraps a line after a hyphen with no blank lost there ("90-" / "001").
    static const QRegularExpression reTrait(QStringLiteral("(?<=\\w-)\\r?\\n"));
    texte.replace(reTrait, QString());
    texte.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texte.replace(u'\n', u' ');
    texte.replace(u'\r', u' ');
    QList<Propriete> proprietes = proprietesMecard(texte);
    QStringList libres;
    for (qsizetype k = proprietes.size() - 1; k >= 0; --k)
      if (proprietes.at(k).nom == QLatin1String("ADRESSE")) {
        libres.prepend(QStringLiteral("Adresse : ") + proprietes.at(k).valeur);
        proprietes.removeAt(k);
      }
    r += QStringView(t).mid(copie, p - copie);
    r += QStringLiteral("\r\n");
    r += (lignesDeCarte(proprietes) + libres).join(QStringLiteral("\r\n"));
    r += QStringLiteral("\r\n");
    copie = fin;
  }
  r += QStringView(t).mid(copie);
  return r;
}

}  // namespace

QString CartesEnLignes(const QString &texteDonne) {
  const QString t = MecardsEnLignes(texteDonne);
  // "VCARD" in any case, in one pass over the text.
  bool carte = false;
  for (qsizetype i = 4; i < t.size() && !carte; ++i) {
    if ((t.at(i).unicode() | 0x20) != u'd') continue;
    carte = QStringView(t).mid(i - 4, 4).compare(QLatin1String("VCAR"), Qt::CaseInsensitive) == 0;
  }
  if (!carte) return t;
  QString r;
  qsizetype copie = 0;  // what of t is already in r
  qsizetype p = 0;
  while (p < t.size()) {
    const Ligne l = ligneA(t, p);
    const QStringView ligne = QStringView(t).mid(l.debut, l.fin - l.debut);
    p = l.suivante > l.debut ? l.suivante : t.size();
    if (!commencePar(ligne, QLatin1StringView("BEGIN:VCARD"))) continue;
    // The card's lines, each folded line joined to the one it goes on.
    QStringList lignes;
    qsizetype q = p, lues = 0, fin = -1;
    bool imprimable = false;
    while (q < t.size() && lues < kLignesCarte && q - l.debut < kLongueurCarte) {
      const Ligne c = ligneA(t, q);
      const QString texte = t.mid(c.debut, c.fin - c.debut);
      q = c.suivante > c.debut ? c.suivante : t.size();
      ++lues;
      if (commencePar(texte, QLatin1StringView("END:VCARD"))) {
        fin = q;
        break;
      }
      for (const QString &morceau : proprietesJointes(texte)) {
        Propriete essai;
        const bool propriete = lirePropriete(morceau, essai);
        if (!propriete && !lignes.isEmpty()) {
          // A folded line starts with a blank, which goes; a quoted-printable one ends with
          // "=". A line a document's reader wrapped lost the blank it was cut at.
          QString &dernier = lignes.last();
          if (imprimable && dernier.endsWith(u'=')) {
            dernier.chop(1);
            dernier += morceau;
          } else if (morceau.startsWith(u' ') || morceau.startsWith(u'\t')) {
            dernier += morceau.mid(1);
          } else {
            dernier += u' ' + morceau;
          }
          continue;
        }
        if (!propriete) continue;
        imprimable = essai.imprimable;
        lignes << morceau;
      }
    }
    // No end within the bounds: no card, and none further (each would read the same lines).
    if (fin < 0) break;
    QList<Propriete> proprietes;
    for (const QString &x : std::as_const(lignes)) {
      Propriete pr;
      if (!lirePropriete(x, pr)) continue;
      if (pr.imprimable) pr.valeur = sansImprimable(pr.valeur, pr.jeu);
      proprietes << pr;
    }
    r += QStringView(t).mid(copie, l.debut - copie);
    r += lignesDeCarte(proprietes).join(QStringLiteral("\r\n"));
    r += QStringLiteral("\r\n");
    copie = fin;
    p = fin;
  }
  if (copie == 0) return t;
  r += QStringView(t).mid(copie);
  return r;
}

}  // namespace ModTamsrow::Identite
