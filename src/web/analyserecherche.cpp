#include "web/analyserecherche.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/journal.h"
#include "common/plateforme.h"

namespace ModCVWeb {

namespace {

// The path set by DefinirFichierSites; empty means the default one of FichierSites.
QString &analyseRecherche_fichier() {
  static QString f;
  return f;
}

// Null means "not read yet": Sites() fills it and DefinirFichierSites empties it.
std::unique_ptr<SitesRecherche> &analyseRecherche_sites() {
  static std::unique_ptr<SitesRecherche> s;
  return s;
}

// A missing or non-text element becomes an empty text. In `filtresCV` the pair holds the filter
// for the standard engine, then the one for the secondary engine; in `tableaux` it holds the host
// to search, then the marker looked for in result pages.
QPair<QString, QString> analyseRecherche_paire(const QJsonValue &v) {
  const QJsonArray a = v.toArray();
  return {a.size() > 0 ? a.at(0).toString() : QString(),
          a.size() > 1 ? a.at(1).toString() : QString()};
}

// Elements that are not text become empty strings here; analyseRecherche_lire takes them out
// afterwards.
QStringList analyseRecherche_liste(const QJsonValue &v) {
  QStringList l;
  for (const QJsonValue &e : v.toArray()) l << e.toString();
  return l;
}

// A missing or unreadable file is logged and gives empty settings. The callers need no special
// case: without hosts no address is built, and without markers no link is kept.
SitesRecherche analyseRecherche_lire(const QString &chemin) {
  SitesRecherche s;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    Systeme::LogError(QStringLiteral("ModCVWeb.Sites"), 0,
                      QStringLiteral("Fichier des sites absent : ") + chemin);
    return s;
  }
  QJsonParseError err{};
  const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &err);
  if (err.error != QJsonParseError::NoError || !d.isObject()) {
    Systeme::LogError(QStringLiteral("ModCVWeb.Sites"), 0,
                      QStringLiteral("Fichier des sites illisible : ") + err.errorString());
    return s;
  }
  const QJsonObject o = d.object();
  s.moteurStandard = o.value(QStringLiteral("moteurStandard")).toString();
  s.moteurSecondaire = o.value(QStringLiteral("moteurSecondaire")).toString();
  s.moteurOffres = o.value(QStringLiteral("moteurOffres")).toString();
  const QJsonObject cv = o.value(QStringLiteral("sitesCV")).toObject();
  // JSON keys are text: "3" becomes 3. A key that is no number becomes 0, which the range checks
  // of the address functions refuse.
  for (auto i = cv.begin(); i != cv.end(); ++i)
    s.filtresCV.insert(i.key().toInt(), analyseRecherche_paire(i.value()));
  s.marqueursCV = analyseRecherche_liste(o.value(QStringLiteral("marqueursCV")));
  s.nomTableau2 = o.value(QStringLiteral("nomTableau2")).toString();
  s.nomReseau4Titre = o.value(QStringLiteral("nomReseau4Titre")).toString();
  s.marqueursProfil = analyseRecherche_liste(o.value(QStringLiteral("marqueursProfil")));
  s.baseSite5 = o.value(QStringLiteral("baseSite5")).toString();
  const QJsonObject t = o.value(QStringLiteral("tableaux")).toObject();
  for (auto i = t.begin(); i != t.end(); ++i)
    s.tableaux.insert(i.key().toInt(), analyseRecherche_paire(i.value()));
  s.nomTableau6 = o.value(QStringLiteral("nomTableau6")).toString();
  // An empty marker would be found at every position: drop it.
  s.marqueursCV.removeAll(QString());
  s.marqueursProfil.removeAll(QString());
  return s;
}

// Position from 1 of `cle` in `texte`, 0 when absent (case-sensitive).
int analyseRecherche_pos(const QString &texte, const QString &cle) {
  // Qt finds an empty text at position 0, which would count as 1 here and make a board without a
  // marker match every piece of a page.
  if (cle.isEmpty()) return 0;
  return int(texte.indexOf(cle)) + 1;
}

// The text after the first `cle` and one more character (its opening quote), up to the
// next double quote; "" when `cle` is absent.
QString analyseRecherche_apresGuillemet(const QString &texte, const QString &cle) {
  // In `title="Soudeur" id=` with the key `title=`, the size plus one skips the quote and the
  // result is "Soudeur". Without a closing quote the rest of the text is returned.
  const qsizetype p = texte.indexOf(cle);
  if (p < 0) return QString();
  const QString reste = texte.mid(p + cle.size() + 1);
  const qsizetype g = reste.indexOf(u'"');
  return g < 0 ? reste : reste.left(g);
}

}  // namespace

QString FichierSites() {
  if (!analyseRecherche_fichier().isEmpty()) return analyseRecherche_fichier();
  return Plateforme::DossierPartage() + QStringLiteral("/web/RechercheWeb.json");
}

// Dropping the settings makes the next Sites() read the new file. A reference obtained from
// Sites() earlier is no longer valid after this call.
void DefinirFichierSites(const QString &chemin) {
  analyseRecherche_fichier() = chemin;
  analyseRecherche_sites().reset();
}

// Empty settings from a failed read are kept too, so the file is not tried and logged again at
// each call.
const SitesRecherche &Sites() {
  auto &s = analyseRecherche_sites();
  if (!s) s = std::make_unique<SitesRecherche>(analyseRecherche_lire(FichierSites()));
  return *s;
}

// "C++ Qt" becomes "C%2B%2B Qt", then "C%2B%2B+Qt". Replacing the blanks before encoding would
// turn the separators themselves into "%2B".
QString EncoderRequete(const QString &texte) {
  // Blanks kept by the encoder, then written "+": a typed "+" is already "%2B".
  QString r = QString::fromLatin1(QUrl::toPercentEncoding(texte, QByteArrayLiteral(" ")));
  r.replace(u' ', u'+');
  return r;
}

// The division drops the remainder, so the start moves by 30 for each full 25: 0 to 24 give 1, 25
// gives 31 and 50 gives 61.
int DebutPage(int nombre) {
  return (nombre / 25) * 30 + 1;
}

// The parts are joined by the "+" that stands for a blank: "chef projet" and "Lyon" give
// "chef+projet+Lyon". The result is already encoded and must not be encoded again.
QString RequeteCV(const QString &motsCles, const QString &lieu) {
  QString r = EncoderRequete(motsCles);
  if (!lieu.isEmpty()) r += QLatin1Char('+') + EncoderRequete(lieu);
  return r;
}

// The key is "CVroot" and one character, of which only the digits 2 to 5 are accepted; a letter
// there reads as 0 and is refused. `requete` goes in as it stands, so it must come encoded, as
// from RequeteCV. Any `strategie` other than "1" means the standard engine.
QString AdresseRechercheCV(const QString &cleRacine, const QString &requete, int rang,
                           const QString &strategie) {
  if (!cleRacine.startsWith(QLatin1String("CVroot")) || cleRacine.size() != 7) return QString();
  const int n = cleRacine.right(1).toInt();
  const SitesRecherche &s = Sites();
  if (n < 2 || n > 5 || !s.filtresCV.contains(n)) return QString();
  const bool secondaire = strategie == QLatin1String("1");
  const QString filtre = secondaire ? s.filtresCV.value(n).second : s.filtresCV.value(n).first;
  const QString moteur = secondaire ? s.moteurSecondaire : s.moteurStandard;
  if (moteur.isEmpty() || filtre.isEmpty()) return QString();
  // "%3A" is an encoded colon: the query ends in "site:" and the filter, which limits the results
  // to that site. Each engine has its own name for the rank of the first result.
  if (secondaire)
    return QStringLiteral("http://") + moteur + QStringLiteral("/search/web/results/?q=") +
           requete + QStringLiteral("+site%3A") + filtre +
           QStringLiteral("&elements_per_page=10&start_index=") + QString::number(rang);
  return QStringLiteral("http://") + moteur + QStringLiteral("/search?q=") + requete +
         QStringLiteral("+site%3A") + filtre + QStringLiteral("&first=") + QString::number(rang);
}

QString TitreDepuisAdresse(const QString &adresse) {
  const qsizetype barre = adresse.indexOf(u'/');
  QString t = barre < 0 ? QString() : adresse.mid(barre + 1);
  t = TraitementChaines::NormaliserChaine(t);
  t.replace(u'/', u' ');
  t = TraitementChaines::NomPropre(t);
  for (const char *m : {"Pub ", "Dir ", "Profile ", "Fr "}) t.remove(QLatin1String(m));
  return t;
}

// `dernierTitre` goes in and out: a caller that passes the same variable for the next page also
// skips a title repeated across the two. Only a title equal to the one just before is skipped, not
// one seen earlier. `trouve` tells that the page held at least one suitable link, even a repeated
// one.
PageLiens LiensCVDePage(const QString &brute, QString &dernierTitre) {
  PageLiens r;
  const SitesRecherche &s = Sites();
  QString page = Systeme::DecoderTexte(brute);
  page.remove(QStringLiteral("<strong>"));
  page.remove(QStringLiteral("</strong>"));
  // Brings both schemes to one, so that a single split finds every address. The addresses returned
  // carry no scheme at all.
  page.replace(QStringLiteral("https"), QStringLiteral("http"));
  page.remove(QStringLiteral("au format A4"));
  const QStringList parts = page.split(QStringLiteral("http://"));
  // The text before the first address and the first two addresses are passed over; a page with
  // fewer than three addresses gives nothing.
  for (int i = 3; i < parts.size(); ++i) {
    const QString &p = parts.at(i);
    // Adds up the positions, from 1, of the markers found in the piece. A sum from 1 to 19 means
    // that a marker stands near the start, within the address: one at 5 passes, two at 5 and 12
    // make 17 and pass, one at 40 only occurs in the text behind.
    int sites = 0;
    for (const QString &m : s.marqueursCV) sites += analyseRecherche_pos(p, m);
    int autres = 0;
    for (const char *m : {"groups", "jobs", "company", "img src"})
      autres += analyseRecherche_pos(p, QLatin1String(m));
    if (autres != 0 || sites <= 0 || sites >= 20) continue;
    const qsizetype guillemet = p.indexOf(u'"');
    if (guillemet < 0) continue;
    const QString adresse = p.left(guillemet);

    QString titre;
    // Takes the text between the end of the opening tag and the next tag. A `title=` attribute in
    // the piece replaces it.
    const qsizetype a = p.indexOf(u'>'), b = p.indexOf(u'<');
    if (a >= 0 && b > a) titre = p.mid(a + 1, b - a - 1);
    if (p.contains(QLatin1String("title=")))
      titre = analyseRecherche_apresGuillemet(p, QStringLiteral("title="));
    // Bars and commas become " - ", so the steps below have one separator to deal with.
    titre.replace(QStringLiteral(" | "), QStringLiteral(" - "));
    for (const char *m : {"CV de ", "CV d'", "CV -"}) titre.remove(QLatin1String(m));
    titre.replace(QStringLiteral(", "), QStringLiteral(" - "));
    titre.replace(QStringLiteral("- -"), QStringLiteral("-"));

    if (titre.contains(QLatin1String(".com")) || titre.contains(QLatin1String("page ")) ||
        adresse.contains(QLatin1String("Companies")) || adresse.contains(QLatin1String("/add")) ||
        (!s.nomTableau2.isEmpty() && adresse.contains(s.nomTableau2)))
      continue;
    if (!s.nomReseau4Titre.isEmpty() && titre.contains(s.nomReseau4Titre) &&
        p.contains(QLatin1String("<li>"))) {
      // Keeps the title up to the dash and its blank, then appends the first list item: "Profil -
      // X" with "<li>Lyon</li>" gives "Profil - Lyon</li>" and whatever follows. The cut at "<"
      // just below is needed to end it.
      const qsizetype tiret = titre.indexOf(u'-');
      if (tiret >= 0) titre = titre.left(tiret + 2) + p.mid(p.indexOf(QLatin1String("<li>")) + 4);
    }
    const qsizetype chevron = titre.indexOf(u'<');
    if (chevron >= 0) titre = titre.left(chevron);
    titre = titre.left(50).trimmed();
    // A short or empty title says too little, so one is made from the address. This comes after
    // the cut to 50 characters, which does not apply to it.
    if (titre.size() < 10) titre = TitreDepuisAdresse(adresse);
    // Counted as found although it is not added, so the caller can tell a page of repeats from a
    // page without results.
    if (titre == dernierTitre) {
      r.trouve = true;
      continue;
    }
    r.liens.append({adresse, titre});
    dernierTitre = titre;
    r.trouve = true;
  }
  return r;
}

// Only the last character counts: "CVroot3" gives 3. 99 stands for "no board" and lies outside the
// 1 to 9 that AdresseRechercheOffres accepts.
int NumeroTableau(const QString &cleRacine) {
  if (cleRacine.isEmpty()) return 99;
  bool ok = false;
  const int n = cleRacine.right(1).toInt(&ok);
  return ok ? n : 99;
}

// For board 6 a comma in the words separates the place: "soudeur, Lyon" gives "soudeur" and
// "Lyon". `lieu` is then ignored, as is anything after a second comma. Both results come back
// encoded.
QPair<QString, QString> MotsEtLieuOffres(const QString &texte, const QString &lieu, int tableau) {
  if (tableau == 6 && texte.contains(u',')) {
    const QStringList p = texte.split(u',');
    return {EncoderRequete(p.at(0).trimmed()), EncoderRequete(p.at(1).trimmed())};
  }
  return {EncoderRequete(texte), EncoderRequete(lieu)};
}

// `mots` and `lieu` must already be encoded, as MotsEtLieuOffres returns them. Board 6 is asked on
// its own host and is the only one to use `lieu`; the others go through the common engine, limited
// to their site.
QString AdresseRechercheOffres(int tableau, const QString &mots, const QString &lieu, int rang,
                               const QDate &aujourdhui) {
  const SitesRecherche &s = Sites();
  if (tableau < 1 || tableau > 9 || !s.tableaux.contains(tableau)) return QString();
  const QString hote = s.tableaux.value(tableau).first;
  if (hote.isEmpty()) return QString();
  const QString rangTexte = QString::number(rang);
  if (tableau == 6) {
    QString queue = lieu.isEmpty() ? QStringLiteral("&start=")
                                   : QStringLiteral("&l=") + lieu + QStringLiteral("&start=");
    return QStringLiteral("http://") + hote + QStringLiteral("/emplois?q=") + mots + queue +
           rangTexte;
  }
  if (s.moteurOffres.isEmpty()) return QString();
  QString queue;
  // Each tail must end with the parameter that takes the rank, because the rank is appended right
  // behind it.
  switch (tableau) {
    case 1:
      // Adds the month of five days ago, so that the first days of a month still search the
      // previous one: 03/03/2027 gives 26/02/2027, hence "02/2027".
      queue = QStringLiteral("%20") + aujourdhui.addDays(-5).toString(QStringLiteral("MM/yyyy")) +
              QStringLiteral("+site%3A") + hote + QStringLiteral("%2Femploi&first=");
      break;
    case 2:
      queue = QStringLiteral("+site%3A") + hote + QStringLiteral("%2F&first=");
      break;
    case 3:
      queue = QStringLiteral("+site%3A") + hote +
              QStringLiteral("%2Foffres-emploi-cadres%2F&go=&qs=bs&form=QBRE&first=");
      break;
    case 4:
      queue = QStringLiteral("+site%3A") + hote + QStringLiteral("%2Fclients&qs=n&first=");
      break;
    case 5:
      queue = QStringLiteral("+site%3A") + hote + QStringLiteral("%2Femploi%2f&first=");
      break;
    case 7:
      queue = QStringLiteral("+site%3A") + hote + QStringLiteral("/JobSeeker/Jobs%2F&first=");
      break;
    case 8:
      queue = QStringLiteral("+site%3A") + hote + QStringLiteral("%2F&first=");
      break;
    case 9:
      queue = QStringLiteral("+site%3A") + hote + QStringLiteral("/candidat/offres%2F&first=");
      break;
    default:
      return QString();
  }
  return QStringLiteral("http://") + s.moteurOffres + QStringLiteral("/search?q=") + mots + queue +
         rangTexte;
}

// Cuts the page as LiensCVDePage does, but looks for the boards' own markers and keeps repeated
// titles.
PageOffres OffresDePage(const QString &brute) {
  PageOffres r;
  const SitesRecherche &s = Sites();
  QString page = Systeme::DecoderTexte(brute);
  static const QRegularExpression offreEmploi(QStringLiteral("Offre d'emploi"),
                                              QRegularExpression::CaseInsensitiveOption);
  // These words are taken out of the whole page before it is cut, so the titles read below no
  // longer hold them.
  page.remove(offreEmploi);
  for (const char *m : {"Emploi ", ": ", " H/F", "(H/F)", "<strong>", "</strong>"})
    page.remove(QLatin1String(m));
  const QStringList pieces = page.split(QStringLiteral("http://"));
  for (int i = 3; i < pieces.size(); ++i) {
    const QString &p = pieces.at(i);
    // The same sum of positions as in LiensCVDePage: 1 to 19 means that a board's marker stands
    // near the start of the piece. "Offres" or "analytics" anywhere in the piece rules it out.
    int somme = 0;
    for (auto t = s.tableaux.begin(); t != s.tableaux.end(); ++t)
      somme += analyseRecherche_pos(p, t.value().second);
    if (somme <= 0 || somme >= 20 || p.contains(QLatin1String("Offres")) ||
        p.contains(QLatin1String("analytics")))
      continue;
    const qsizetype guillemet = p.indexOf(u'"');
    if (guillemet < 0) continue;
    const QString lien = p.left(guillemet);

    QString titre;
    const qsizetype a = p.indexOf(u'>'), b = p.indexOf(u'<');
    // When the piece has no ">", the title is taken from its start up to the first "<".
    const qsizetype debut = a < 0 ? 0 : a + 1;
    if (b >= 0 && (a < 0 || b > a)) titre = p.mid(debut, b - debut);
    // For this board the title is put together from earlier pieces: the `title=` attribute four
    // pieces back, then the text after the board's own link three pieces back. The loop starts at
    // 3, so i - 3 always exists; i - 4 needs its test, and the link's own text serves instead.
    if (!s.nomTableau6.isEmpty() && lien.contains(s.nomTableau6)) {
      const QString premier =
          i >= 4 ? analyseRecherche_apresGuillemet(pieces.at(i - 4), QStringLiteral("title="))
                 : titre;
      QString second;
      const QString apres = s.nomTableau6 + QStringLiteral("\">");
      const QString &avant = pieces.at(i - 3);
      const qsizetype q = avant.indexOf(apres);
      if (q >= 0) second = avant.mid(q + apres.size());
      titre = premier + QStringLiteral(" - ") + second;
      // The second part runs to the end of its piece, markup included; the cut at "<" ends it. A
      // title emptied on the next line is dropped by the length test at the end of the loop.
      const qsizetype c = titre.indexOf(u'<');
      if (c >= 0) titre = titre.left(c);
      if (titre.contains(QLatin1String("analytics"))) titre.clear();
    }
    titre.replace(QStringLiteral(" | "), QStringLiteral(" - "));
    titre.replace(QStringLiteral(", "), QStringLiteral(" - "));
    titre.remove(QStringLiteral(" h f"));
    titre.replace(QStringLiteral("&#039;"), QStringLiteral("'"));
    titre = titre.left(50);
    // Drops titles of five characters or fewer, among them the bare " - " left when both parts of
    // a board 6 title are empty. An "=" shows that a piece of a tag was caught instead of a title.
    if (titre.size() > 5 && !titre.contains(u'=')) r.offres.append({lien, titre});
  }
  return r;
}

}  // namespace ModCVWeb
