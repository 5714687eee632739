/*
 * Turns fetched web pages into the text, HTML and measures that the candidate card and the offer
 * card show. For a CV, TexteCVDePage runs the whole chain: the profile is cut while its HTML
 * markers still exist, the tags are dropped, the name line is set, then the text is tidied and
 * rebuilt by sections. PageCVWeb and CalculerIndicateurs work on results handed to them by the
 * caller, and EpurerOffre is a separate path for job offers. The only state kept between calls is
 * the list of phrases to remove, read on demand.
 */
#include "web/profilrecherche.h"

#include <QFile>
#include <QStringList>
#include <initializer_list>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/dates.h"
#include "common/fichiers.h"
#include "common/plateforme.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/modtamsrow.h"
#include "web/analyserecherche.h"

namespace ModCVWeb {

namespace {

// The splits and searches below look for this exact pair, so a text with bare "\n" breaks counts
// as a single line.
const QString kCRLFProfil = QStringLiteral("\r\n");

struct ProfilRecherche_Termes {
  QString fichier;  // "" : the shipped one
  QString texte;
};

// A function static is built on first use, so it does not depend on the order in which globals are
// initialised.
ProfilRecherche_Termes &profilRecherche_termes() {
  static ProfilRecherche_Termes t;
  return t;
}

// The first of `cles` found in `texte`, as a position; -1 when none is.
qsizetype profilRecherche_premier(const QString &texte, std::initializer_list<QString> cles) {
  // The order of the keys decides, not their place in the text: with keys "a" then "b", the text
  // "b a" gives 2.
  for (const QString &c : cles) {
    const qsizetype p = texte.indexOf(c);
    if (p >= 0) return p;
  }
  return -1;
}

// toHtmlEscaped leaves the apostrophe alone, but the banner links put the address between single
// quotes, where it would end the attribute. It is replaced afterwards so that its own "&" is not
// escaped again.
QString profilRecherche_echapper(const QString &t) {
  return t.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

// Percentages may come with a decimal comma: "12,5" is handed on as "12.5".
double profilRecherche_nombre(const QString &t) {
  return TraitementChaines::NombreEnTete(QString(t).replace(u',', u'.'));
}

}  // namespace

// --- profile pages ---------------------------------------------------------------------------

QString ExtraireValeurPage(const QString &texte, const QString &repere) {
  if (repere == QLatin1String("photo")) {
    static const QStringList marqueurs = {QStringLiteral("identity_avatar_img"),
                                          QStringLiteral("image\" src="),
                                          QStringLiteral("profile-picture"),
                                          QStringLiteral("<meta property=\"og:image\" content"),
                                          QStringLiteral("img id=\"photo_display\""),
                                          QStringLiteral("id=\"photo\""),
                                          QStringLiteral("itemprop=\"image\""),
                                          QStringLiteral("profilePicture")};
    // The first marker of the list present in the page wins, even if a later one stands nearer the
    // top.
    qsizetype debut = -1;
    for (const QString &m : marqueurs) {
      debut = texte.indexOf(m);
      if (debut >= 0) break;
    }
    if (debut < 0) return QString();
    const QString queue = texte.mid(debut);
    // An absolute address must start within 200 characters of the marker, so that an unrelated
    // link further down is not taken. As this is the start of `queue`, positions found here hold
    // there too. Failing that, the next "src=" is used: the 5 skips it and its opening quote, and
    // the relative path is put after baseSite5.
    const QString tete = queue.left(200);
    QString adresse;
    if (tete.contains(QLatin1String("http")))
      adresse = queue.mid(tete.indexOf(QLatin1String("http")));
    else if (tete.contains(QLatin1String("www")))
      adresse = QStringLiteral("http://") + queue.mid(tete.indexOf(QLatin1String("www")));
    else if (queue.contains(QLatin1String("src=")))
      adresse = Sites().baseSite5 + queue.mid(queue.indexOf(QLatin1String("src=")) + 5);
    else
      return QString();
    // An address that no quote closes ends at the first blank or tag sign instead.
    const qsizetype fin = adresse.indexOf(u'"');
    if (fin >= 0) return adresse.left(fin);
    const qsizetype autre = profilRecherche_premier(
        adresse, {QStringLiteral(" "), QStringLiteral(">"), QStringLiteral("'")});
    return autre >= 0 ? adresse.left(autre) : adresse;
  }
  // An empty marker would be found at position 0, hence the separate test on it below.
  const qsizetype p = texte.indexOf(repere);
  if (repere.isEmpty() || p < 0) return QString();
  // The window starts at the marker itself: from age">42 ans</b> the text after ">" and before "<"
  // gives "42 ans". A value running past 150 characters is cut, and without any ">" the marker
  // stays in the result.
  QString v = texte.mid(p, 150);
  const qsizetype a = v.indexOf(u'>');
  if (a >= 0) v = v.mid(a + 1);
  const qsizetype b = v.indexOf(u'<');
  if (b >= 0) v = v.left(b);
  return TraitementChaines::NormaliserChaine(v);
}

QString EpurerProfil(const QString &source) {
  QString t = source;
  const QStringList &m = Sites().marqueursProfil;
  // value() gives an empty string for an entry the list lacks. Each block below tests for that,
  // because contains("") is true for every page.
  const QString reseau3 = m.value(0), reseau4 = m.value(1), autre = m.value(2);
  if (!reseau3.isEmpty() && t.contains(reseau3)) {
    // The page is joined only when both ends are found; the 8 keeps "</title>" whole. Everything
    // between the title and the profile block goes, and a heading takes its place.
    const qsizetype titre = t.indexOf(QLatin1String("</title>"));
    const qsizetype bloc = profilRecherche_premier(
        t, {QStringLiteral("seeShort target_text"), QStringLiteral("studItemBlock "),
            QStringLiteral("member-infos")});
    if (titre >= 0 && bloc >= 0)
      t = t.left(titre + 8) + QStringLiteral("<br>Expérience professionnelle<br>") + t.mid(bloc);
    const qsizetype a = t.indexOf(QLatin1String("line actionPanel"));
    const qsizetype e = t.indexOf(QLatin1String("endYearHidetrue"));
    if (a >= 0 && e >= 0) t = t.left(a + 8) + t.mid(e);
    // The heading sought is the marker with a capital first letter: "abc" looks for "Abc Skills".
    // The search is case-sensitive, so the marker as configured would not match it.
    QString competences = reseau3;
    if (!competences.isEmpty()) competences[0] = competences.at(0).toUpper();
    const qsizetype c = profilRecherche_premier(
        t, {QStringLiteral("readMoreTimeLineContaints"), QStringLiteral("boxHeader"),
            competences + QStringLiteral(" Skills")});
    if (c >= 0) t = t.left(c);
    t.remove(QStringLiteral("Aujourd'hui"));
  }
  if (!reseau4.isEmpty() && t.contains(reseau4)) {
    const qsizetype c = profilRecherche_premier(
        t, {QStringLiteral("profile-contact"), QStringLiteral("section view-full-profile")});
    if (c >= 0) t = t.left(c);
  }
  if (!autre.isEmpty() && t.contains(autre)) {
    // The footer goes first, so the two positions taken next refer to the shortened text.
    const qsizetype f = t.indexOf(QLatin1String("footerLinks"));
    if (f >= 0) t = t.left(f);
    const qsizetype w = t.indexOf(QLatin1String("pageWrap"));
    const qsizetype b = profilRecherche_premier(
        t,
        {QStringLiteral("publicProfile clearfix"), QStringLiteral("profilePreviewSideBarWrapper")});
    if (w >= 0 && b >= 0) t = t.left(w + 8) + t.mid(b);
  }
  // Applied to every page, whichever network it is from. The angle signs close and reopen a tag,
  // so a label written inside a tag's attributes comes out as visible text.
  t.replace(QStringLiteral("summary"), QStringLiteral(">Période :<"));
  return t;
}

// --- web CV text -----------------------------------------------------------------------------

void DefinirFichierTermes(const QString &chemin) {
  profilRecherche_termes() = {chemin, QString()};
}

QString TermesWeb() {
  ProfilRecherche_Termes &t = profilRecherche_termes();
  // Empty text doubles as "not read yet": a missing file is tried again at the next call. Once
  // read, a change on disk goes unseen until DefinirFichierTermes resets the entry.
  if (t.texte.isEmpty()) {
    const QString fichier = t.fichier.isEmpty()
                                ? Plateforme::DossierPartage() + QStringLiteral("/TermesWeb.txt")
                                : t.fichier;
    if (QFile::exists(fichier)) t.texte = Systeme::LireFichier(fichier);
  }
  return t.texte;
}

QString RetirerTermesWeb(const QString &texte, const QString &termes) {
  QString t = texte;
  // Lengths are measured on the raw line, its outer blanks included, while the phrase removed is
  // trimmed. A seven-letter word such as "Accueil" goes only where a line break follows, so it
  // survives inside a sentence and at the very end of the text.
  for (const QString &ligne : termes.split(kCRLFProfil)) {
    const QString phrase = ligne.trimmed();
    if (ligne.size() <= 5 || phrase.isEmpty()) continue;
    if (ligne.size() > 15)
      t.remove(phrase);
    else
      t.replace(phrase + kCRLFProfil, kCRLFProfil);
  }
  return t;
}

QString EpurerCVWeb(const QString &source) {
  QString t = source;
  t.replace(QStringLiteral(" au format A4"), kCRLFProfil);
  // fromUtf8 decodes the accented words so that they match the text.
  for (const char *m : {"CV d'", "CV de ", "Confirmer", "Confirmée", "Avancé", "---"})
    t.remove(QString::fromUtf8(m));
  const qsizetype virgule = t.indexOf(u',');
  // A comma at 10 to 23 is taken as the end of a name: "Jean Durand, Chef de projet" has it at 11,
  // so the name gets a line to itself. A comma outside that range is left as part of the text.
  if (virgule >= 10 && virgule <= 23) t.replace(virgule, 1, kCRLFProfil);
  // Same range for a dash, searched after the comma has been handled; the 3 skips the separator,
  // and the part before it is recased as a name.
  const qsizetype tiret = t.indexOf(QLatin1String(" - "));
  if (tiret >= 10 && tiret <= 23)
    t = TraitementChaines::NomPropre(t.left(tiret)) + kCRLFProfil + t.mid(tiret + 3);

  // Must follow the splits above: the shorter phrases are removed only before a line break, and
  // those splits create some.
  t = RetirerTermesWeb(t, TermesWeb());

  // Sections are cut from the cleaned text, so removed phrases cannot reach them.
  const QStringList sections = ModTamsrow::DecouperSectionsCV(t).split(u'|');
  const qsizetype fin = t.indexOf(kCRLFProfil);
  // A text without any line break keeps its whole text as its first line.
  QString r = fin < 0 ? t + kCRLFProfil : t.left(fin + 2);
  // Only the first seven pieces are looked at. One of 15 characters or fewer is dropped as too
  // short to be worth a section.
  for (int i = 0; i <= 6 && i < sections.size(); ++i)
    if (sections.at(i).size() > 15) r += kCRLFProfil + kCRLFProfil + sections.at(i);
  return r;
}

QString AdresseSansContact(const QString &adresse) {
  return QString(adresse).remove(QStringLiteral("cv/contact/"));
}

QString LigneNom(const QString &texte) {
  const qsizetype fin = texte.indexOf(kCRLFProfil);
  QString ligne = (fin < 0 ? texte : texte.left(fin)).trimmed();
  const QString reste = fin < 0 ? QString() : texte.mid(fin);
  // "M jean dupont" becomes "jean dupont" here and "Jean DUPONT" at the return.
  if (ligne.startsWith(QLatin1String("M "))) ligne = ligne.mid(2);
  const qsizetype blanc = ligne.indexOf(u' ');
  // Covers both a line without a blank (-1) and a one-letter first word. The text then goes back
  // untouched, its "M " included.
  if (blanc <= 1) return texte;
  return TraitementChaines::NomPropre(ligne.left(blanc)) + u' ' +
         TraitementChaines::Majuscules(ligne.mid(blanc + 1)) + reste;
}

QString TexteCVDePage(const QString &page) {
  // EpurerProfil needs the raw HTML, since its markers are mostly class names and ids that vanish
  // with the tags. The separators become line breaks before LigneNom, so that "Jean Dupont -
  // Ingénieur" offers it the name alone instead of putting the job title in capitals too.
  QString t = Systeme::HtmlVersTexte(EpurerProfil(page));
  t.replace(QStringLiteral(" | "), kCRLFProfil);
  t.replace(QStringLiteral(" - "), kCRLFProfil);
  return EpurerCVWeb(LigneNom(t));
}

// --- the card's page -------------------------------------------------------------------------

QString PageCVWeb(const QString &adresse, const QString &photo, const QString &cvHtml,
                  qint64 numSimilaire) {
  const QString a = profilRecherche_echapper(adresse);
  const QString p = profilRecherche_echapper(photo);
  // Zero or less means no similar candidate: grey banner, photo held to a width of 100 and context
  // menu off. The green page further down sets neither of the last two, and adds a link such as
  // "#CE42" for candidate 42.
  if (numSimilaire <= 0) {
    QString bandeau =
        QStringLiteral(
            "<TABLE WIDTH=100% BORDER=1 BORDERCOLOR=#808080 CELLPADDING=4 CELLSPACING=0><TR>"
            "<TD BGCOLOR=#E0E0E0><A href='#CV'><FONT SIZE=2 FACE=ARIAL COLOR=#808080>Importer "
            "ce CV dans la base de données locale</FONT></A> | <A href='") +
        a +
        QStringLiteral(
            "' target=_blank><FONT SIZE=2 FACE=ARIAL COLOR=#808080>Consulter la page "
            "Internet</FONT></A></TD></TR></TABLE><BR>");
    if (!photo.isEmpty())
      bandeau += kCRLFProfil +
                 QStringLiteral(
                     "<img border=2 style=\"border-color:#C0C0C0\" align=right "
                     "width=100 src=\"") +
                 p + QStringLiteral("\">");
    return QStringLiteral("<html><body oncontextmenu=\"return false\"><font face=arial size=2>") +
           bandeau + cvHtml + QStringLiteral("</font></body></html>");
  }
  QString bandeau =
      QStringLiteral(
          "<TABLE WIDTH=100% BORDER=1 BORDERCOLOR=#20CC20 CELLPADDING=4 CELLSPACING=0><TR>"
          "<TD BGCOLOR=#E0FFE0><A href='#CV'><FONT SIZE=2 FACE=ARIAL COLOR=#808080>Importer dans "
          "la base de données locale</FONT></A> | <A href='") +
      a +
      QStringLiteral(
          "' target=_blank><FONT SIZE=2 FACE=ARIAL COLOR=#808080>Consulter la page d "
          "origine</FONT></A> | <A href='#CE") +
      QString::number(numSimilaire) +
      QStringLiteral(
          "'><FONT SIZE=2 FACE=ARIAL COLOR=#20CC20><b>Un CV similaire dans votre "
          "base</FONT></b></A></TD></TR></TABLE><BR>");
  if (!photo.isEmpty())
    bandeau += kCRLFProfil +
               QStringLiteral("<img border=2 style=\"border-color:#C0C0C0\" align=right src=\"") +
               p + QStringLiteral("\">");
  return QStringLiteral("<html><font face=arial size=2>") + bandeau + cvHtml +
         QStringLiteral("</font></html>");
}

IndicateursCV CalculerIndicateurs(const QString &texte, const QString &dateNaissance,
                                  const QDate &aujourdhui) {
  IndicateursCV r;
  r.diplome = ModTamsrow::ExtraireDiplome(texte);
  r.niveau = Fonctionnel::DetecterNiveau(texte);
  // Read as two sectors followed by their two percentages; value() gives "" for a piece that is
  // absent.
  const QStringList s = Fonctionnel::DetecterSecteur(texte).split(u';');
  r.secteur1 = s.value(0);
  r.secteur2 = s.value(1);
  r.pourcent1 = s.value(2);
  r.pourcent2 = s.value(3);
  // Twenty twips per percent: "35,5" gives 710.
  r.largeurSecteur1 = int(profilRecherche_nombre(r.pourcent1) * 20);
  r.largeurSecteur2 = int(profilRecherche_nombre(r.pourcent2) * 20);
  // The top moves up as the level rises: level 5 gives 2265, level 2 gives 3 * 220 + 2265 = 2925.
  // The width grows with it, level 2 giving 210.
  r.hautNiveau = (5 - r.niveau) * 220 + 2265;
  r.largeurEtude = r.niveau * 105;
  // The starting age stands when the birth date is missing or unreadable, and gives an experience
  // width of 0.
  int age = 20;
  if (TraitementChaines::EstDate(dateNaissance)) {
    const QDate d = Systeme::LireTexteDate(dateNaissance).date();
    if (d.isValid()) age = int(d.daysTo(aujourdhui) / 365);
  }
  // Keeps the width from going negative for a younger candidate or a birth date in the future. Age
  // 35 gives 15 * 90 = 1350.
  if (age < 20) age = 20;
  r.largeurExperience = (age - 20) * 90;
  if (texte.contains(QLatin1String("en recherche active"), Qt::CaseInsensitive))
    r.disponibilite = QStringLiteral("Immédiate");
  return r;
}

// --- job offers ------------------------------------------------------------------------------

QString EpurerOffre(const QString &source, bool *expiree) {
  // Reset first, so a flag left true by an earlier call does not survive; the pointer may be null.
  if (expiree) *expiree = false;
  static const QStringList expirations = {QStringLiteral("Cette page n'existe plus"),
                                          QStringLiteral("Vous utilisez Internet Explorer 6"),
                                          QStringLiteral("Cette annonce est désactivée"),
                                          QStringLiteral("n'est plus disponible"),
                                          QStringLiteral("Offre inconnue")};
  for (const QString &e : expirations)
    if (source.contains(e)) {
      if (expiree) *expiree = true;
      return QString();
    }
  QString t = source;
  t.replace(QStringLiteral(" | "), kCRLFProfil);
  // Non-breaking spaces must become plain ones before the next step, which collapses only plain
  // blanks.
  t.replace(QChar(160), u' ');
  // Each pass halves a run of blanks, so five passes bring up to 32 down to one.
  for (int i = 0; i < 5; ++i) t.replace(QStringLiteral("  "), QStringLiteral(" "));
  t.replace(QStringLiteral(" :") + kCRLFProfil, QStringLiteral(" : "));
  // A line starting with a letter from a to z is taken as the continuation of the previous one and
  // loses its break. One starting with an accented letter keeps it.
  for (char16_t c = u'a'; c <= u'z'; ++c) t.replace(kCRLFProfil + QChar(c), QString(QChar(c)));
  // The split makes each word a label of its own, so "réf." and "d'études" are matched separately,
  // with their case as written.
  static const QStringList etiquettes =
      QStringLiteral(
          "Région Secteur Expérience Contact poste Profil travail Contrat Rémunération "
          "Début Entreprise Salaire réf. d'études Localisation")
          .split(u' ');
  // Joins a label to the value on the next line: "Contrat", then "CDI", becomes "Contrat : CDI".
  // The colon also lets the line pass the filter below.
  for (const QString &w : etiquettes) t.replace(w + kCRLFProfil, w + QStringLiteral(" : "));
  // Catches a label followed by an empty line: after the step above "Salaire : " still ends with a
  // break, and the value comes one line later.
  t.replace(QStringLiteral(" : ") + kCRLFProfil, QStringLiteral(" : "));

  // Words of buttons and login prompts. They are matched with their case: a line with "offre" is
  // dropped, one with only "Offre" is not.
  static const QStringList meubles = {QStringLiteral("offre"),       QStringLiteral("connect"),
                                      QStringLiteral("compte"),      QStringLiteral("veuillez"),
                                      QStringLiteral("enregistrer"), QStringLiteral("fermer"),
                                      QStringLiteral("Zoom")};
  QString r;
  for (const QString &ligne : t.split(kCRLFProfil)) {
    bool meuble = false;
    for (const QString &m : meubles) meuble = meuble || ligne.contains(m);
    if (meuble) continue;
    // The first rule that fits decides, so a line with a colon is kept whatever its length, even
    // with a ";" in it. Job titles are matched in any case and written in capitals; lines starting
    // with a dash are indented. Other lines need more than 50 characters or a contract type, and
    // no ";" or backslash; the rest is left out.
    if (ligne.contains(u':')) {
      r += kCRLFProfil + ligne + kCRLFProfil;
    } else if (ligne.toUpper().contains(QLatin1String("H/F"))) {
      r += kCRLFProfil + ligne.toUpper() + kCRLFProfil;
    } else if (ligne.startsWith(u'-')) {
      r += QStringLiteral("      ") + ligne + kCRLFProfil;
    } else if ((ligne.size() > 50 || ligne.contains(QLatin1String("CDI")) ||
                ligne.contains(QLatin1String("CDD"))) &&
               !ligne.contains(u';') && !ligne.contains(u'\\')) {
      r += ligne + kCRLFProfil;
    }
  }
  return r;
}

}  // namespace ModCVWeb
