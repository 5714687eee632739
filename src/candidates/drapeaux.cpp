/*
 * Builds the card's flags in two passes. The first matches the section against the language list,
 * then looks for a level in the sentences that name each language. The second adds the language of
 * the CV itself, from the stored text or from the language in which the section writes its names.
 * The total stays at four or fewer.
 */
#include "candidates/drapeaux.h"

#include <QFileInfo>
#include <QHash>

#include "common/chaines.h"
#include "common/plateforme.h"
#include "cvanalysis/modtamsrow.h"

namespace Drapeaux {

namespace {

// The list's words are written without accents (they are matched against folded text); the
// card spells them in French. The picture keeps the list's name.
QString motAffiche(const QString &mot) {
  static const QHash<QString, QString> francais = {
      {QStringLiteral("Francais"), QStringLiteral("Français")},
      {QStringLiteral("Neerlandais"), QStringLiteral("Néerlandais")},
      {QStringLiteral("Suedois"), QStringLiteral("Suédois")},
      {QStringLiteral("Norvegien"), QStringLiteral("Norvégien")},
      {QStringLiteral("Portuguais"), QStringLiteral("Portugais")},
      {QStringLiteral("debutant"), QStringLiteral("débutant")},
      {QStringLiteral("professionel"), QStringLiteral("professionnel")}};
  // A word absent from the table comes back unchanged: "Anglais" stays "Anglais" and an empty
  // level stays empty.
  return francais.value(mot, mot);
}

QString image(const QString &dossier, const QString &langue) {
  const QString propre = dossier + u'/' + langue + QStringLiteral(".jpg");
  if (QFileInfo(propre).isFile()) return propre;
  return dossier + QStringLiteral("/Autre.jpg");
}

}  // namespace

QString DossierImages() {
  return Plateforme::DossierPartage() + QStringLiteral("/images");
}

QList<Drapeau> Calculer(const QString &texte, const QString &contenuCV,
                        const QString &dossierImages) {
  QList<Drapeau> d;
  // Made from the text before translation: the CV language tests at the end look for "FRENCH" and
  // "ENGLISH", which the replacements below remove from their own copy.
  const QString cle = TraitementChaines::NormaliserChaine(texte);
  if (!texte.isEmpty()) {
    // The list's names are unaccented: "Néerlandais" or "Français" as a CV writes them must
    // be found too.
    QString traduit = TraitementChaines::SansAccents(texte).toUpper();
    // These replacements are case-sensitive and rely on the upper case set just above.
    traduit.replace(QLatin1String("DUTCH"), QLatin1String("NEERLANDAIS"));
    traduit.replace(QLatin1String("ENGLISH"), QLatin1String("ANGLAIS"));
    traduit.replace(QLatin1String("FRENCH"), QLatin1String("FRANCAIS"));
    traduit.replace(QLatin1String("RUSSIAN"), QLatin1String("RUSSE"));
    traduit.replace(QLatin1String("SPANISH"), QLatin1String("ESPAGNOL"));
    const QString trouvees = ModTamsrow::ExtraireTermesReferentiel(
        QStringLiteral("Langues"), QString(), ModTamsrow::NormaliserTexte(traduit, false));
    const QStringList langues =
        trouvees.isEmpty() ? QStringList() : trouvees.split(u',', Qt::SkipEmptyParts);
    QString phrases = traduit;
    phrases.replace(QLatin1String(". "), QLatin1String(".\r\n"));
    const QStringList listePhrases =
        TraitementChaines::NormaliserChaine(phrases).split(QStringLiteral(" . "));
    for (const QString &langue : langues) {
      const QString motLangue = langue.toUpper();
      QString niveau;
      // The first sentence that names the language and gives exactly one level wins. Several
      // levels come back joined by commas and cannot be attributed, so they are dropped and the
      // next sentence is tried.
      for (const QString &phrase : listePhrases) {
        if (!phrase.contains(motLangue)) continue;
        niveau = ModTamsrow::ExtraireTermesReferentiel(QStringLiteral("Niveau langue"), QString(),
                                                       phrase);
        if (niveau.contains(u',')) niveau.clear();
        if (!niveau.isEmpty()) break;
      }
      if (d.size() < 4)
        d.append({image(dossierImages, langue), motAffiche(langue) + u' ' + motAffiche(niveau)});
    }
    // Three languages leave room for the CV's own flag; four or more fill the list, and the CV's
    // language is then not looked for.
    if (langues.size() >= 4) return d;
  }
  QString langueCV;
  if (cle == QLatin1String("LANGUES") || texte.isEmpty())
    langueCV = ModTamsrow::DetecterLangue(contenuCV);
  Drapeau cv;
  if (langueCV == QLatin1String("FR") ||
      (cle.contains(QLatin1String("ANGLAIS")) && !cle.contains(QLatin1String("FRANCAIS"))))
    cv = {dossierImages + QStringLiteral("/Français.jpg"), QStringLiteral("Français (CV)")};
  // Tested after French and overwrites it: a key holding "ANGLAIS" and "FRENCH" but neither
  // "FRANCAIS" nor "ENGLISH" passes both tests and ends as English.
  if (langueCV == QLatin1String("EN") ||
      (cle.contains(QLatin1String("FRENCH")) && !cle.contains(QLatin1String("ENGLISH"))))
    cv = {dossierImages + QStringLiteral("/Anglais.jpg"), QStringLiteral("Anglais (CV)")};
  if (!cv.libelle.isEmpty()) d.append(cv);
  return d;
}

}  // namespace Drapeaux
