// Towns of a CV head written beside their postcode, before or after it; and the postcodes of
// every country read by their shapes (Monde), with the town where each country writes it, and
// the post-office boxes of the countries that write no postcode ("01 BP 4521 Abidjan 01").
#include <QRegularExpression>

#include "common/chaines.h"
#include "common/monde.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

namespace ModTamsrow::Identite::Lecture {

const QStringList &particules() {
  static const QStringList l = {
      QStringLiteral("de"), QStringLiteral("du"),  QStringLiteral("des"), QStringLiteral("la"),
      QStringLiteral("le"), QStringLiteral("les"), QStringLiteral("sur"), QStringLiteral("sous"),
      QStringLiteral("en"), QStringLiteral("lès"), QStringLiteral("lez"), QStringLiteral("aux"),
      QStringLiteral("au"), QStringLiteral("et"),  QStringLiteral("am"),  QStringLiteral("im"),
      QStringLiteral("an"), QStringLiteral("bei"), QStringLiteral("d'"),  QStringLiteral("l'")};
  return l;
}

// Words that end a town: labels, the words of the next field, headings.
bool finDeVille(const QString &plie) {
  static const QStringList l = {
      QStringLiteral("TEL"),         QStringLiteral("TELEPHONE"), QStringLiteral("PORTABLE"),
      QStringLiteral("PORT"),        QStringLiteral("MOBILE"),    QStringLiteral("MOB"),
      QStringLiteral("GSM"),         QStringLiteral("NATEL"),     QStringLiteral("EMAIL"),
      QStringLiteral("E-MAIL"),      QStringLiteral("MAIL"),      QStringLiteral("COURRIEL"),
      QStringLiteral("FAX"),         QStringLiteral("CEDEX"),     QStringLiteral("PHONE"),
      QStringLiteral("FIXE"),        QStringLiteral("NE"),        QStringLiteral("NEE"),
      QStringLiteral("DATE"),        QStringLiteral("PERMIS"),    QStringLiteral("NATIONALITE"),
      QStringLiteral("CELIBATAIRE"), QStringLiteral("MARIE"),     QStringLiteral("MARIEE"),
      QStringLiteral("AGE"),         QStringLiteral("ANS"),       QStringLiteral("CONTACT"),
      QStringLiteral("SITE"),        QStringLiteral("LINKEDIN"),  QStringLiteral("ADRESSE"),
      QStringLiteral("DOMICILE"),    QStringLiteral("BP"),        QStringLiteral("CS")};
  return l.contains(plie) || estMotTitre(plie);
}

// Words of a text as written, cut at blanks; the punctuation that ends them kept apart.
QList<Mot> motsEcrits(const QString &texte, qsizetype debut, qsizetype fin) {
  QList<Mot> r;
  qsizetype p = debut;
  while (p < fin) {
    while (p < fin && texte.at(p) == u' ') ++p;
    const qsizetype d = p;
    bool chiffres = true;
    while (p < fin && texte.at(p) != u' ') {
      // "12,rue des Lilas": a house number glued to its street by a comma.
      if (texte.at(p) == u',' && chiffres && p > d && p + 1 < fin && texte.at(p + 1).isLetter()) {
        ++p;
        break;
      }
      chiffres = chiffres && texte.at(p).isDigit();
      ++p;
    }
    if (p > d) r.append({texte.mid(d, p - d), d, p});
  }
  return r;
}

bool commenceMajuscule(const QString &m) {
  return !m.isEmpty() && m.at(0).isLetter() && m.at(0).isUpper();
}

QString sansPonctuationFin(QString m) {
  while (!m.isEmpty() && QStringLiteral(",;:.").contains(m.back())) m.chop(1);
  return m;
}

// A folded word that names a street (rue, avenue, Strasse, street, via, triq...).
bool motVoieSur(const QString &m) {
  // German street words written apart from the street's name too ("Berliner Str. 27").
  static const QStringList l = {
      QStringLiteral("RUE"),         QStringLiteral("AVENUE"),    QStringLiteral("AV"),
      QStringLiteral("AVE"),         QStringLiteral("BOULEVARD"), QStringLiteral("BD"),
      QStringLiteral("BLD"),         QStringLiteral("BVD"),       QStringLiteral("BLVD"),
      QStringLiteral("CHEMIN"),      QStringLiteral("IMPASSE"),   QStringLiteral("IMP"),
      QStringLiteral("ALLEE"),       QStringLiteral("ALLEES"),    QStringLiteral("CHAUSSEE"),
      QStringLiteral("QUAI"),        QStringLiteral("SQUARE"),    QStringLiteral("ROUTE"),
      QStringLiteral("RTE"),         QStringLiteral("FAUBOURG"),  QStringLiteral("FBG"),
      QStringLiteral("LOTISSEMENT"), QStringLiteral("HAMEAU"),    QStringLiteral("LIEU-DIT"),
      QStringLiteral("LIEUDIT"),     QStringLiteral("DREVE"),     QStringLiteral("RUELLE"),
      QStringLiteral("VENELLE"),     QStringLiteral("TRAVERSE"),  QStringLiteral("SENTIER"),
      QStringLiteral("MONTEE"),      QStringLiteral("RESIDENCE"), QStringLiteral("PROMENADE"),
      QStringLiteral("ESPLANADE"),   QStringLiteral("PARVIS"),    QStringLiteral("ROND-POINT"),
      QStringLiteral("CORNICHE"),    QStringLiteral("STREET"),    QStringLiteral("ROAD"),
      QStringLiteral("LANE"),        QStringLiteral("CALLE"),     QStringLiteral("AVENIDA"),
      QStringLiteral("CARRER"),      QStringLiteral("VIA"),       QStringLiteral("VIALE"),
      QStringLiteral("RUA"),         QStringLiteral("CITE"),      QStringLiteral("ZA"),
      QStringLiteral("ZI"),          QStringLiteral("ZAC"),       QStringLiteral("KAAI"),
      QStringLiteral("STEENWEG"),    QStringLiteral("STR"),       QStringLiteral("STRASSE"),
      QStringLiteral("GASSE"),       QStringLiteral("WEG"),       QStringLiteral("PLATZ"),
      QStringLiteral("LAAN"),        QStringLiteral("UL"),        QStringLiteral("ULICA"),
      QStringLiteral("TRIQ"),        QStringLiteral("DERB"),      QStringLiteral("CORSO"),
      QStringLiteral("ALEJA"),       QStringLiteral("TRAVESSA"),  QStringLiteral("LARGO")};
  return l.contains(m);
}

namespace {

// An arrondissement in Roman figures after a town ("Paris XIe", "PARIS IX", "Lyon IIIème").
bool arrondissementRomain(const QString &mot) {
  QString p = plier(mot);
  for (const char *fin : {"EME", "ER", "E"})
    if (p.size() > qsizetype(qstrlen(fin)) && p.endsWith(QLatin1String(fin))) {
      p.chop(qstrlen(fin));
      break;
    }
  static const QStringList romains = {
      QStringLiteral("I"),    QStringLiteral("II"),   QStringLiteral("III"),
      QStringLiteral("IV"),   QStringLiteral("V"),    QStringLiteral("VI"),
      QStringLiteral("VII"),  QStringLiteral("VIII"), QStringLiteral("IX"),
      QStringLiteral("X"),    QStringLiteral("XI"),   QStringLiteral("XII"),
      QStringLiteral("XIII"), QStringLiteral("XIV"),  QStringLiteral("XV"),
      QStringLiteral("XVI"),  QStringLiteral("XVII"), QStringLiteral("XVIII"),
      QStringLiteral("XIX"),  QStringLiteral("XX")};
  return romains.contains(p);
}

}  // namespace

// Town written from `pos` on: one to six words, stopping at figures, punctuation,
// labels and a country (given in `pays`).
QString villeApres(const QString &texte, qsizetype pos, QString *pays) {
  const QList<Mot> mots = motsEcrits(texte, pos, texte.size());
  // After a code of five figures, which no year has, a job's word is a town's ("71000
  // Mâcon"); after four, it is a year's job ("2015 Assistante").
  qsizetype debutCode = pos;
  while (debutCode > 0 && texte.at(debutCode - 1) == u' ') --debutCode;
  qsizetype chiffres = 0;
  while (debutCode > 0 && texte.at(debutCode - 1).isDigit()) {
    --debutCode;
    ++chiffres;
  }
  const bool apresCode =
      chiffres == 5 && (debutCode == 0 || !texte.at(debutCode - 1).isLetterOrNumber());
  QStringList pris;
  for (qsizetype k = 0; k < mots.size() && pris.size() < 6; ++k) {
    QString m = mots.at(k).texte;
    // "75015, Paris": a comma between code and town.
    if (pris.isEmpty() && k == 0) {
      while (!m.isEmpty() && (m.front() == u',' || m.front() == u';')) m.remove(0, 1);
      if (m.isEmpty()) continue;
    }
    bool coupe = false;
    // Punctuation inside a word ends the town there: "Lille," "Paris(15e)".
    for (qsizetype c = 0; c < m.size(); ++c) {
      if (QStringLiteral(",;:()/|").contains(m.at(c)) || m.at(c).isDigit()) {
        m = m.left(c);
        coupe = true;
        break;
      }
    }
    m = sansPonctuationFin(m);
    if (m.isEmpty()) break;
    const QString p = plier(m);
    if (!paysNomme(m).isEmpty() && !pris.isEmpty()) {
      if (pays) *pays = paysNomme(m);
      break;
    }
    if (finDeVille(p)) break;
    // "75011 Paris XIe": the arrondissement is no part of the town's name.
    if (!pris.isEmpty() && arrondissementRomain(m) && m.at(0).isUpper()) {
      const QString premier = plier(pris.first());
      if (premier == QLatin1String("PARIS") || premier == QLatin1String("LYON") ||
          premier == QLatin1String("MARSEILLE"))
        break;
    }
    if (pris.isEmpty()) {
      // "2012 BTS Gestion", "2015 Assistante": a year before a diploma or a job.
      if (!m.at(0).isLetter() ||
          (motHorsNom(p) && paysNomme(m).isEmpty() && (!apresCode || estMotTitre(p))))
        break;
    } else if (!commenceMajuscule(m)) {
      const bool particule = particules().contains(m.toLower()) && k + 1 < mots.size() &&
                             commenceMajuscule(mots.at(k + 1).texte);
      if (!particule) break;
    }
    pris << m;
    if (coupe) break;
  }
  if (pris.isEmpty()) return {};
  // A first word in lower case is a town only alone ("75015 paris").
  if (!commenceMajuscule(pris.first()) && pris.size() > 1) pris = pris.mid(0, 1);
  static const QStringList pasUneVille = {
      QStringLiteral("ANS"),      QStringLiteral("MOIS"),   QStringLiteral("HABITANTS"),
      QStringLiteral("SALARIES"), QStringLiteral("EUROS"),  QStringLiteral("EUR"),
      QStringLiteral("KM"),       QStringLiteral("HEURES"), QStringLiteral("PERSONNES"),
      QStringLiteral("A"),        QStringLiteral("AU"),     QStringLiteral("EN"),
      QStringLiteral("ET"),       QStringLiteral("DE")};
  const QString p0 = plier(pris.first());
  // One letter is a town's article only before the town ("L Isle-sur-la-Sorgue", the
  // apostrophe lost).
  if (pasUneVille.contains(p0) || TraitementChaines::NumeroMois(p0) > 0 ||
      (p0.size() < 2 && (pris.size() < 2 || (p0 != u"L" && p0 != u"D"))))
    return {};
  return pris.join(u' ');
}

// Town written just before `pos` ("Rennes (35000)", "Paris 75008").
QString villeAvant(const QString &texte, qsizetype pos) {
  QList<Mot> mots = motsEcrits(texte, 0, pos);
  // "New York, NY 10118", "Québec, QC G1R 1P8": a state's or a province's two capitals
  // between the town and its code.
  if (mots.size() >= 2) {
    const QString d = sansPonctuationFin(mots.last().texte);
    if (d.size() == 2 && d.at(0).isUpper() && d.at(1).isUpper() && d.at(0).isLetter() &&
        d.at(1).isLetter()) {
      mots.removeLast();
      QString &avant = mots.last().texte;
      if (avant.endsWith(u',')) avant.chop(1);
    }
  }
  QStringList pris;
  for (qsizetype k = mots.size() - 1; k >= 0 && pris.size() < 4; --k) {
    QString m = mots.at(k).texte;
    const bool virgule = m.endsWith(u',') || m.endsWith(u';') || m.endsWith(u':');
    if (virgule && !pris.isEmpty()) break;
    m = sansPonctuationFin(m);
    if (m.isEmpty() || !m.at(0).isLetter()) break;
    bool chiffre = false;
    for (const QChar c : m) chiffre = chiffre || c.isDigit();
    if (chiffre || finDeVille(plier(m))) break;
    if (!commenceMajuscule(m) && !(particules().contains(m.toLower()) && !pris.isEmpty())) break;
    pris.prepend(m);
    if (virgule) break;
  }
  while (!pris.isEmpty() && !commenceMajuscule(pris.first())) pris.removeFirst();
  if (pris.isEmpty()) return {};
  // Two capitals alone are a country's letters before its code ("MC 98000"), no town.
  if (pris.size() == 1 && pris.first().size() <= 2 && pris.first() == pris.first().toUpper())
    return {};
  // A name and surname before a town are not part of it: keep the words after a word in
  // capitals that does not start the town, at most the last two.
  if (pris.size() > 2) pris = pris.mid(pris.size() - 2);
  return pris.join(u' ');
}

QList<CodeDuMonde> codesDuMonde(const Texte &t, int i, int k) {
  QList<CodeDuMonde> r;
  const QList<Segment> &S = t.lignes.at(i).segments;
  const QString &x = S.at(k).texte;
  for (const Monde::CodeTrouve &ct : Monde::CodesDans(x)) {
    bool chiffresSeuls = true;
    for (const QChar c : ct.code) chiffresSeuls = chiffresSeuls && c.isDigit();
    // Four or five figures are read with the French, Belgian and Swiss forms; longer runs of
    // figures alone are too often another number.
    if (chiffresSeuls && ct.code.size() != 3) continue;
    bool avant = false, apres = false, ligne = false;
    for (const QString &iso : ct.pays)
      if (const Monde::Pays *p = Monde::DeCode(iso)) {
        avant = avant || p->place(Monde::Place::Avant);
        apres = apres || p->place(Monde::Place::Apres);
        ligne = ligne || p->place(Monde::Place::Ligne);
      }
    CodeDuMonde c;
    c.cp = ct.code;
    c.debut = ct.debut;
    c.fin = ct.fin;
    if (ct.pays.size() == 1 || !ct.lettres.isEmpty()) c.pays = ct.pays.first();
    const bool seul = sansBlancs(x.left(ct.debut)).isEmpty() && sansBlancs(x.mid(ct.fin)).isEmpty();
    // The town where the country writes it: after the code, before it, or on the line above a
    // code alone on its line; figures alone come with their town beside them only.
    // After the code: the code opens its piece of the segment ("…, 411 19 Göteborg").
    const QString devant = sansBlancs(x.left(ct.debut));
    // A shape with letters or a dash tells its code wherever its town stands: a form or a
    // card writes it before the town ("G1R 1P8 Québec").
    if ((avant || !chiffresSeuls) && (devant.isEmpty() || devant.endsWith(u',')))
      c.ville = villeApres(x, ct.fin, nullptr);
    if (c.ville.isEmpty() && apres) {
      const QString reste = sansBlancs(x.mid(ct.fin));
      const bool fin = reste.isEmpty() || reste.startsWith(u',') ||
                       !paysDeLaListe(QString(reste).remove(0, 1).trimmed()).isEmpty() ||
                       !paysDeLaListe(reste).isEmpty();
      // The town's words are no street's name: a street written before them without a
      // comma between ("Rue de la Loi 155") holds them, and the figures are its number.
      const QString devantVille = x.left(ct.debut);
      const qsizetype virgule = devantVille.lastIndexOf(u',');
      bool voie = false;
      for (const QString &w : motsPlies(devantVille.mid(virgule + 1))) voie = voie || motVoieSur(w);
      if (fin && !voie) {
        c.ville = villeAvant(x, ct.debut);
        c.villeAvant = !c.ville.isEmpty();
      }
    }
    if (c.ville.isEmpty() && ligne && seul && !chiffresSeuls && i > 0) {
      for (const Segment &dessus : t.lignes.at(i - 1).segments)
        if (dessus.colonne == S.at(k).colonne && dessus.libelle == Libelle::Aucun) {
          const QString v = villeApres(dessus.texte, 0, nullptr);
          if (v == sansBlancs(dessus.texte)) c.ville = v;
          break;
        }
      c.lignePrecedente = !c.ville.isEmpty();
    }
    if (c.ville.isEmpty() || !paysDeLaListe(c.ville).isEmpty()) continue;
    // A town holds no street word: "350 Fifth Avenue" is a house number and its street.
    bool voie = false;
    for (const QString &w : motsPlies(c.ville)) voie = voie || motVoieSur(w);
    if (voie) continue;
    c.court = chiffresSeuls;
    r << c;
  }
  return r;
}

QList<CodeDuMonde> boitesPostales(const QString &x, const QString &suivante) {
  QList<CodeDuMonde> r;
  if (!x.contains(u'B') && !x.contains(u'b')) return r;
  // "01 BP 4521 Abidjan 01", "B.P. 8150 Yaoundé", "BP 312 - Bouaké", "Boîte postale 45 Douala".
  static const QRegularExpression re(QStringLiteral("(?<![\\w.])((?:\\d{1,2}\\s+)?(?:B\\.?\\s?P\\.?"
                                                    "|Bo[iî]te postale|P\\.?\\s?O\\.?\\s?Box)\\s*"
                                                    "\\d{1,6})(?![\\d])\\s*[,\\-–]?\\s*"),
                                     QRegularExpression::CaseInsensitiveOption);
  auto it = re.globalMatch(x);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    CodeDuMonde c;
    c.boite = sansBlancs(m.captured(1));
    c.debut = m.capturedStart(0);
    c.fin = m.capturedEnd(0);
    c.ville = villeApres(x, m.capturedEnd(0), nullptr);
    // The box alone: its town is the next line, when that line is a town and nothing more.
    if (c.ville.isEmpty() && sansBlancs(x.mid(m.capturedEnd(0))).isEmpty() && !suivante.isEmpty()) {
      const QString v = villeApres(suivante, 0, nullptr);
      if (v == sansBlancs(suivante)) c.ville = v;
    }
    if (c.ville.isEmpty()) continue;
    r << c;
  }
  return r;
}

}  // namespace ModTamsrow::Identite::Lecture
