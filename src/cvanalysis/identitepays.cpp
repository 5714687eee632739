// The country of a CV head: named on a line ("Maroc", "Pays : Côte d'Ivoire", "Lyon, France"),
// told by a postcode's shape that one country alone writes, or by the calling code of its
// numbers; and the country the text's national numbers are read in, found before the lines.
#include <QRegularExpression>

#include "common/chaines.h"
#include "common/monde.h"
#include "common/telephone.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

namespace ModTamsrow::Identite::Lecture {

QString paysNomme(const QString &texte) {
  if (texte.size() > 30) return {};
  const QString k = motsPlies(texte).join(u' ');
  static const std::pair<const char *, const char *> table[] = {{"FRANCE", "FR"},
                                                                {"BELGIQUE", "BE"},
                                                                {"BELGIUM", "BE"},
                                                                {"BELGIE", "BE"},
                                                                {"SUISSE", "CH"},
                                                                {"SWITZERLAND", "CH"},
                                                                {"SCHWEIZ", "CH"},
                                                                {"SVIZZERA", "CH"},
                                                                {"LUXEMBOURG", "LU"},
                                                                {"GRAND-DUCHE DE LUXEMBOURG", "LU"},
                                                                {"GRAND DUCHE DE LUXEMBOURG", "LU"},
                                                                {"CANADA", "CA"},
                                                                {"ALLEMAGNE", "DE"},
                                                                {"DEUTSCHLAND", "DE"},
                                                                {"GERMANY", "DE"},
                                                                {"ROYAUME-UNI", "GB"},
                                                                {"ROYAUME UNI", "GB"},
                                                                {"UNITED KINGDOM", "GB"},
                                                                {"GREAT BRITAIN", "GB"},
                                                                {"ENGLAND", "GB"},
                                                                {"ESPAGNE", "ES"},
                                                                {"ESPANA", "ES"},
                                                                {"ITALIE", "IT"},
                                                                {"ITALIA", "IT"},
                                                                {"PAYS-BAS", "NL"},
                                                                {"PAYS BAS", "NL"},
                                                                {"NEDERLAND", "NL"},
                                                                {"HOLLANDE", "NL"},
                                                                {"NETHERLANDS", "NL"},
                                                                {"PORTUGAL", "PT"},
                                                                {"POLOGNE", "PL"},
                                                                {"POLAND", "PL"},
                                                                {"POLSKA", "PL"}};
  for (const auto &[nom, code] : table)
    if (k == QLatin1String(nom)) return QLatin1String(code);
  return {};
}

QString paysDeLaListe(const QString &texte) {
  const QString commun = paysNomme(texte);
  if (!commun.isEmpty() || texte.size() > 30) return commun;
  const QString k = motsPlies(texte).join(u' ');
  // A short name is a country only in capitals ("USA", "UK").
  if (k.size() < 4 && sansBlancs(texte) != sansBlancs(texte).toUpper()) return {};
  return Monde::CodeDuNom(texte.trimmed());
}

QString paysDuMonde(const QString &texte) {
  const QString commun = paysNomme(texte);
  if (!commun.isEmpty() || texte.size() > 30) return commun;
  const QString k = motsPlies(texte).join(u' ');
  // A word alone that is a first name is more often a name than a country ("Maurice").
  if (k.size() < 4 || (!k.contains(u' ') && TraitementChaines::EstPrenom(k))) return {};
  return Monde::CodeDuNom(texte.trimmed());
}

namespace {

// A country named by one of the pieces of a line: the whole line, a piece after a comma or a
// dash ("Lyon, France", "10200 Dakar – Sénégal"), a value after a country label ("Pays :
// Maroc", "Country: Ireland").
QString paysDeLigne(const QString &ligne, bool tout) {
  QString l = ligne;
  static const QRegularExpression reLibelle(
      QStringLiteral("^\\s*(?:pays|country|pays de r[ée]sidence|country of residence)\\s*:\\s*"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = reLibelle.match(l);
  if (m.hasMatch()) return paysDeLaListe(l.mid(m.capturedEnd(0)).trimmed());
  static const QRegularExpression reCoupe(QStringLiteral("\\s*(?:,|\\s[-\u2013\u2014|]\\s)\\s*"));
  const QStringList pieces = l.split(reCoupe, Qt::SkipEmptyParts);
  if (pieces.size() > 1) {
    const QString p = paysDuMonde(pieces.last());
    if (!p.isEmpty()) return p;
  }
  return tout ? paysDuMonde(l.trimmed()) : QString();
}

bool outreMer(const QString &iso) {
  static const QStringList l = {QStringLiteral("RE"), QStringLiteral("GP"), QStringLiteral("MQ"),
                                QStringLiteral("GF"), QStringLiteral("YT"), QStringLiteral("PM"),
                                QStringLiteral("BL"), QStringLiteral("MF")};
  return l.contains(iso);
}

// The country of North America a CV head's lines tell (see paysIndice), or "".
// A state and its ZIP code, a province and its code, name the country as its line would.
IndicePays paysNordAmericain(const QStringList &lignes, const QRegularExpression &reCarriere) {
  static const QRegularExpression reEtat(QStringLiteral(
      "(?:^|[,\\s])(A[LKZR]|C[AOT]|D[EC]|FL|GA|HI|I[DLNA]|K[SY]|LA|M[EDAINSOT]|N[EVHJMYCD]|"
      "O[HKR]|PA|RI|S[CD]|T[NX]|UT|V[TA]|W[AVIY])\\s+(\\d{5})(?:-\\d{4})?"
      "(?=\\s*(?:$|[,;|]|\\s[-\u2013\u2014]\\s))"));
  static const QRegularExpression reProvince(QStringLiteral(
      "(?:^|[,\\s])(?:AB|BC|MB|NB|NL|NS|NT|NU|ON|PE|QC|SK|YT|\\([\\p{L} -]+\\))[,\\s]+"
      "[ABCEGHJ-NPRSTVXY]\\d[ABCEGHJ-NPRSTV-Z][ -]?\\d[ABCEGHJ-NPRSTV-Z]\\d(?![\\w])"));
  static const QRegularExpression reNumero(
      QStringLiteral("(?<![\\d+])(?:\\(\\s*[2-9]\\d\\d\\s*\\)\\s?[2-9]\\d\\d[-.\\s]"
                     "|[2-9]\\d\\d([-.])[2-9]\\d\\d\\1)\\d{4}(?![\\d])"));
  for (const QString &l : lignes) {
    if (l.size() > 200 || reCarriere.match(l).hasMatch()) continue;
    if (reEtat.match(l).hasMatch()) return {QStringLiteral("US"), true};
    if (reProvince.match(l).hasMatch()) return {QStringLiteral("CA"), true};
  }
  for (const QString &l : lignes) {
    auto it = reNumero.globalMatch(l);
    while (it.hasNext()) {
      const ModTelephone::NumeroLu n =
          ModTelephone::LireNumero(it.next().captured(0), QStringLiteral("US"));
      if (n.lu && n.valide && !n.pays.isEmpty()) return {n.pays, false};
    }
  }
  return {};
}

}  // namespace

IndicePays paysIndice(const QString &texte) {
  // The head's lines: a CV gives its country there, the career lines below name employers'.
  QStringList lignes;
  for (qsizetype d = 0, n = 0; d < texte.size() && n < 40; ++n) {
    qsizetype f = d;
    while (f < texte.size() && texte.at(f) != u'\n' && texte.at(f) != u'\r') ++f;
    lignes << texte.mid(d, f - d);
    d = f + 1;
    while (d < texte.size() && (texte.at(d) == u'\n' || texte.at(d) == u'\r')) ++d;
  }
  static const QRegularExpression reCarriere(QStringLiteral("(?<!\\d)(?:19|20)\\d\\d(?!\\d)"));
  for (const QString &l : lignes) {
    if (l.size() > 120 || reCarriere.match(l).hasMatch()) continue;
    const QString p = paysDeLigne(l, true);
    if (!p.isEmpty()) return {outreMer(p) ? QStringLiteral("FR") : p, true};
  }
  // The calling code of a number of the head.
  static const QRegularExpression reIndicatif(
      QStringLiteral("(?<![\\w+])(?:\\+|00)\\s?\\d[\\d .()-]{6,20}\\d"));
  for (const QString &l : lignes) {
    auto it = reIndicatif.globalMatch(l);
    while (it.hasNext()) {
      const ModTelephone::NumeroLu n = ModTelephone::LireNumero(it.next().captured(0));
      if (n.lu && !n.pays.isEmpty())
        return {outreMer(n.pays) ? QStringLiteral("FR") : n.pays, false};
    }
  }
  // North America, told by the head's own evidence where no line names a country and no
  // number carries a calling code: a state's or a province's letters before its code ("San
  // Francisco, CA 94110", "Toronto ON M5H 2N2"), or a number in the plan's own shape, an
  // area code then seven figures cut 3-4 ("(212) 555-0147", "415-555-0123"), which no
  // number of a plan read by its zero has.
  if (const IndicePays na = paysNordAmericain(lignes, reCarriere); !na.pays.isEmpty()) return na;
  // A code beside a town of the world's list, of a shape that town's country writes ("0155
  // Oslo", "1012 LM Amsterdam"): the town names the country as its line would. The countries
  // whose numbers and codes are read by their French shapes need no such mark. A code a French
  // address could hold ("28013 Madrid", "33100 Tampere") reads the numbers in that country but
  // names it for the record no more than a number's calling code does: another address of the
  // head may be the candidate's ("28013 Madrid" above "69006 Lyon").
  static const QRegularExpression reMorceaux(QStringLiteral("[,;|\\t]|\\s[-\u2013\u2014]\\s"));
  for (const QString &l : lignes) {
    if (l.size() > 200 || reCarriere.match(l).hasMatch()) continue;
    for (const QString &piece : l.split(reMorceaux))
      for (const Monde::CodeTrouve &c : Monde::CodesDans(piece)) {
        const bool francais = Monde::CodeDuPays(c.code, QStringLiteral("FR")) &&
                              !c.code.startsWith(QLatin1String("00"));
        for (const QString &ville : {piece.mid(c.fin).trimmed(), piece.left(c.debut).trimmed()})
          for (const QString &p : Monde::PaysDeVille(ville))
            if (c.pays.contains(p) && !QStringLiteral("FR BE CH LU MC").contains(p))
              return {p, !francais};
      }
  }
  // A country's name alone in the last piece of an address line that holds a postcode
  // ("500 Boylston Street, Boston, MA 02116, USA", "… PA 19103 – États-Unis").
  static const QRegularExpression rePieces(QStringLiteral("[,;|\\t]|\\s[-\u2013\u2014]\\s"));
  for (const QString &l : lignes) {
    if (l.size() > 200 || reCarriere.match(l).hasMatch()) continue;
    QStringList pieces = l.split(rePieces, Qt::SkipEmptyParts);
    while (!pieces.isEmpty() && pieces.last().trimmed().isEmpty()) pieces.removeLast();
    if (pieces.size() < 2) continue;
    const QString p = paysDeLaListe(pieces.last().trimmed());
    if (p.isEmpty() || Monde::CodesDans(pieces.mid(0, pieces.size() - 1).join(u',')).isEmpty())
      continue;
    return {outreMer(p) ? QStringLiteral("FR") : p, false};
  }
  // A postcode's shape that one country alone writes, beside a town's name in the piece of
  // the line that holds it ("Valletta VLT 1117", "4000-447 Porto"; not "ISO 9001").
  for (const QString &l : lignes)
    for (const QString &piece :
         (l.size() > 200 ? QString() : l)
             .split(QRegularExpression(QStringLiteral("[,;|\\t]|\\s[-\u2013\u2014]\\s"))))
      for (const Monde::CodeTrouve &c : Monde::CodesDans(piece)) {
        bool lettres = !c.lettres.isEmpty();
        for (const QChar ch : c.code) lettres = lettres || ch.isLetter() || ch == u'-';
        if (!lettres || c.pays.size() != 1) continue;
        const QStringList autour =
            (piece.left(c.debut) + u' ' + piece.mid(c.fin)).split(u' ', Qt::SkipEmptyParts);
        bool ville = !autour.isEmpty() && autour.size() <= 4;
        for (const QString &m : autour)
          ville = ville && m.at(0).isUpper() && m.size() > 1 && m.mid(1) != m.mid(1).toUpper();
        if (ville) return {c.pays.first(), false};
      }
  return {};
}

void lirePays(const Texte &t, Lu &lu) {
  // Monaco's codes are 980xx; the overseas departments' (971 to 976) are France's, whatever
  // the e-mail's domain says.
  if (lu.pays.isEmpty() && lu.cp.size() == 5) {
    if (lu.cp.startsWith(QLatin1String("980"))) {
      lu.pays = QStringLiteral("MC");
      return;
    }
    if (lu.cp.startsWith(QLatin1String("97")) && lu.cp.at(2) >= u'1' && lu.cp.at(2) <= u'6') {
      lu.pays = QStringLiteral("FR");
      return;
    }
  }
  // A country line near the address or the top of the text, or a country label's value; on
  // the code's line, a piece of its own ("16000 Alger – Algérie").
  if (lu.pays.isEmpty()) {
    const int fin = std::max(lu.ligneCP + 3, 12);
    for (int i = 0; i < t.lignes.size() && i <= fin && lu.pays.isEmpty(); ++i) {
      if (i == lu.ligneCP) {
        for (const Segment &s : t.lignes.at(i).segments)
          if (const QString p = paysDeLaListe(s.texte); !p.isEmpty() && lu.pays.isEmpty())
            lu.pays = outreMer(p) ? QStringLiteral("FR") : p;
        continue;
      }
      for (const Segment &s : t.lignes.at(i).segments) {
        // Just under the address, any country of the list ("Maroc", "Sénégal"); elsewhere
        // only the common ones, a word alone at the head being more often a name.
        const bool sousAdresse = lu.ligneCP >= 0 && i > lu.ligneCP && i <= lu.ligneCP + 2;
        const QString p = s.libelle == Libelle::Pays ? paysDeLaListe(s.texte)
                          : sousAdresse              ? paysDeLaListe(s.texte)
                                                     : paysDuMonde(s.texte);
        if (!p.isEmpty()) {
          lu.pays = outreMer(p) ? QStringLiteral("FR") : p;
          break;
        }
      }
    }
  }
  // A country the head names further down (the one its national numbers were read in).
  if (lu.pays.isEmpty() && PaysDesNumeros::nomme()) lu.pays = PaysDesNumeros::courant();
  // A postcode's shape that one country alone writes.
  if (lu.pays.isEmpty() && !lu.cp.isEmpty()) {
    const QStringList pays = Monde::PaysDuCode(lu.cp);
    if (pays.size() == 1 && pays.first() != QLatin1String("FR")) lu.pays = pays.first();
  }
  if (!lu.pays.isEmpty()) return;
  // The numbers, not the e-mail address: its country is the record's own rule (etapePays).
  const QString tel = paysDuNumero(lu.telephone);
  const QString mob = paysDuNumero(lu.mobile);
  // A four-digit code says Belgium, Switzerland or Luxembourg; the numbers, by their
  // calling code or their national shape, or a Swiss "Natel", tell which.
  if (lu.cp.size() == 4) {
    for (const QString &p : {mob, tel, paysDuNumeroNational(lu.mobile),
                             paysDuNumeroNational(lu.telephone), lu.paysIndice})
      if (p == QLatin1String("BE") || p == QLatin1String("CH") || p == QLatin1String("LU")) {
        lu.pays = p;
        return;
      }
  }
  // A code of a shape some countries share: the numbers' calling code names one of them.
  if (!lu.cp.isEmpty()) {
    const QStringList pays = Monde::PaysDuCode(lu.cp);
    for (const QString &p : {mob, tel})
      if (!p.isEmpty() && p != QLatin1String("FR") && pays.contains(p)) {
        lu.pays = p;
        return;
      }
  }
  // No code: the numbers still name the country when they agree.
  if (lu.cp.isEmpty() && !mob.isEmpty() && mob != QLatin1String("FR") &&
      (tel.isEmpty() || tel == mob))
    lu.pays = mob;
  if (lu.cp.isEmpty() && lu.pays.isEmpty() && mob.isEmpty() && !tel.isEmpty() &&
      tel != QLatin1String("FR"))
    lu.pays = tel;
  // The country of a calling code of the head, its national numbers read in it.
  if (lu.pays.isEmpty() && !PaysDesNumeros::courant().isEmpty() &&
      (!lu.mobile.isEmpty() || !lu.telephone.isEmpty()))
    lu.paysRepli = PaysDesNumeros::courant();
  // Last resort, after the e-mail address: the country of the numbers' calling code or of
  // their national shape (a French 0x xx xx xx xx).
  if (lu.pays.isEmpty() && lu.paysRepli.isEmpty()) {
    for (const QString &n : {lu.mobile, lu.telephone}) {
      QString p = paysDuNumero(n);
      if (p.isEmpty()) p = paysDuNumeroNational(n);
      if (p.isEmpty() && !n.startsWith(u'+') && n.split(u' ').size() == 5) p = QStringLiteral("FR");
      if (!p.isEmpty()) {
        lu.paysRepli = p;
        break;
      }
    }
  }
}

}  // namespace ModTamsrow::Identite::Lecture
