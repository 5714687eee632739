// Lines of labels and numbers ("Mobil 0171 2345678", "T: 020 7946 0958 | F: 020 7946 0959"):
// the labels of every language mail comes in are read off before a number is, so that none of
// their letters is ever taken for one of its figures.
#include <QHash>

#include "common/chaines.h"
#include "common/telephone.h"

namespace ModTelephone {

namespace {

// What a folded word of a number line is: a label, a word a label may hold that says nothing
// of the line's kind ("N°", "direct", "bureau"), or the sign of an extension after a number.
enum class Mot { Telephone, Mobile, Fax, Neutre, Poste };

const QHash<QString, Mot> &motsDeNumero() {
  static const QHash<QString, Mot> mots = [] {
    QHash<QString, Mot> h;
    const auto ajouter = [&h](const char *liste, Mot m) {
      for (const QString &w : QString::fromLatin1(liste).split(u' ', Qt::SkipEmptyParts))
        h.insert(w, m);
    };
    // French, English, German, Dutch, Spanish, Portuguese, Italian, Nordic.
    ajouter(
        "T TEL TELE TELEPH TELEPHONE PHONE PH FON FONE TELEFON TELEFONE TELEFONO TELF TLF "
        "TFN TLFN PUH PUHELIN FIXE FIXO FIJO FISSO VAST VASTE STANDARD ZENTRALE CENTRALE "
        "CENTRALINO CENTRALITA SWITCHBOARD MAIN OFFICE WORK BUREAU BUR DIRECT DIRECTE "
        "DIREKT DIRECTO DIRETTO DURCHWAHL DW P O D W LIGNE VOICE TELEFONNUMMER",
        Mot::Telephone);
    ajouter(
        "M MOB MOBIL MOBILE MOBIEL MOBIELE MOBILTELEFON MOBILNUMMER MOBILNR HANDY "
        "HANDYNUMMER CELL CELLPHONE CELULAR CELLULAR CELLULARE CELLULAIRE CEL C GSM NATEL "
        "PORTABLE PORTAB PORT TELEMOVEL TLM TLMV MOVIL MATKAPUHELIN",
        Mot::Mobile);
    ajouter("F FAX FAXE TELEFAX TELEC TELECOPIE TELECOPIEUR FACSIMILE FACSIMIL FAKS", Mot::Fax);
    ajouter(
        "N NO NR NUM NUMERO NUMMER NUMBER LINE DE DU DI DA DO DEL PRO PERSO PRIVE "
        "PRIVAT PRIVATE GERAL GENERAL INT INTL",
        Mot::Neutre);
    ajouter("X EXT EXTN POSTE APP INTERNO", Mot::Poste);
    return h;
  }();
  return mots;
}

bool debutDeNumero(const QString &t, qsizetype i) {
  const QChar c = t.at(i);
  if (c.isDigit()) return true;
  if (c != u'+' && c != u'(') return false;
  for (qsizetype j = i + 1; j < t.size() && j <= i + 3; ++j) {
    if (t.at(j).isDigit()) return true;
    if (t.at(j) != u'+' && t.at(j) != u' ' && t.at(j) != u'(') return false;
  }
  return false;
}

bool signeDansNumero(QChar c) {
  return c.isDigit() || c == u' ' || c == u'.' || c == u'-' || c == u'/' || c == u'(' ||
         c == u')' || c == u'+' || c == QChar(0xA0) || c == QChar(0x2011) || c == QChar(0x2013);
}

// Whether what follows a letter alone at `j` makes it a label: a colon, a point or "°", or
// blanks and then a "+" or a bracket.
bool lettreEtiquette(const QString &t, qsizetype j) {
  if (j >= t.size()) return false;
  const QChar c = t.at(j);
  if (c == u':' || c == u'.' || c == QChar(0xB0) || c == QChar(0xBA)) return true;
  if (c != u' ') return false;
  while (j < t.size() && t.at(j) == u' ') ++j;
  return j < t.size() && (t.at(j) == u'+' || t.at(j) == u'(' || t.at(j) == u':');
}

}  // namespace

QList<NumeroEtiquete> NumerosEtiquetes(const QString &ligne) {
  QList<NumeroEtiquete> numeros;
  bool etiquete = false;
  bool tel = false, mobile = false, fax = false, poste = false, etranger = false;
  const qsizetype n = ligne.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = ligne.at(i);
    if (c.isLetter()) {
      qsizetype j = i;
      while (j < n && ligne.at(j).isLetter()) ++j;
      const QString mot = TraitementChaines::NormaliserChaine(ligne.mid(i, j - i));
      auto it = motsDeNumero().constFind(mot);
      // A letter alone is a label only as labels are written ("T: ", "M. ", "N° ", "F +44"),
      // never a country's letter before a postcode ("D-40212", "F-75001", "P-1000").
      if (j - i == 1 && it != motsDeNumero().cend() && !lettreEtiquette(ligne, j))
        it = motsDeNumero().cend();
      if (it == motsDeNumero().cend()) {
        etranger = true;
      } else {
        tel |= *it == Mot::Telephone;
        mobile |= *it == Mot::Mobile;
        fax |= *it == Mot::Fax;
        poste |= *it == Mot::Poste;
      }
      i = j;
      continue;
    }
    if (!debutDeNumero(ligne, i)) {
      ++i;
      continue;
    }
    qsizetype j = i;
    while (j < n && signeDansNumero(ligne.at(j))) ++j;
    QString numero = ligne.mid(i, j - i).trimmed();
    while (!numero.isEmpty() && QStringLiteral("./-(").contains(numero.back())) {
      numero.chop(1);
      numero = numero.trimmed();
    }
    i = j;
    // A word no label holds before a number: a street, a name, a sentence.
    if (etranger) return {};
    // An extension after a number is part of no other number.
    if (poste && !numeros.isEmpty() && !tel && !mobile && !fax) {
      poste = false;
      continue;
    }
    NumeroEtiquete e;
    // "Tel./Fax": one number for both, the phone; "Tel. mobile": the mobile.
    e.etiquette = mobile        ? Etiquette::Mobile
                  : fax && !tel ? Etiquette::Fax
                  : tel || fax  ? Etiquette::Telephone
                                : Etiquette::Aucune;
    etiquete |= e.etiquette != Etiquette::Aucune;
    e.numero = numero;
    if (!e.numero.isEmpty()) numeros << e;
    tel = mobile = fax = poste = false;
  }
  if (!etiquete) return {};
  return numeros;
}

QString NumeroDuTexte(const QString &numero, const QString &pays, const QString &cp,
                      const QString &ville) {
  const QString code = PaysDeLigne(pays, cp, ville);
  if (numero.trimmed().isEmpty() || !LireNumero(numero, code).lu) return {};
  return NormaliserTelephoneLigne(numero.trimmed(), International, code);
}

}  // namespace ModTelephone
