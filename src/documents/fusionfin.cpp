// The organisation chart codes and the closing steps of the merge.
#include <QSet>

#include "common/chaines.h"
#include "common/horloge.h"
#include "data/schema.h"
#include "data/sql.h"
#include "documents/fusioninterne.h"
#include "documents/variablesmodele.h"

namespace Fusion::Interne {

namespace {

// Carries out two phases of the merge, both editing the shared text w.t in place.
// PhaseOrganigramme sorts the company's contacts into service codes by looking for keywords in
// their service and function, then clears those codes. PhaseFin gives closing values to codes that
// are still present and, when the context asks for it, removes the program's remaining codes. That
// removal has to come last, since it erases codes whether or not a value was still to come. The
// keyword rules and the set of known codes are built at first use and kept.
struct Regle {
  QStringList mots;
  bool siVide;  // an empty key text matches too
  const char *libelle;
};

// Each label must also appear in services(), or the code that PhaseOrganigramme puts back after a
// name would not be cleared at the end.
const QList<Regle> &regles() {
  static const QList<Regle> r = {
      {{"DG", "ASSOCI", "PRESIDENT", "DIRIGEANT"}, false, "Direction"},
      {{"CONSEIL D'ADMINISTRATION", "ADMINISTRATEUR", "GERANT", "GENERAL"}, false, "Direction"},
      {{"RH", "HUMAIN", "RECRUTE"}, false, "Ressourceshumaines"},
      {{"ASSISTANT", "SECRETA"}, false, "Secretariat"},
      {{"DAF", "COMPTA", "DSI"}, false, "Comptabilite"},
      {{"SUPPORT", "INFORM"}, false, "Informatique"},
      {{"COMMERCIAL", "MARK"}, false, "Commercial"},
      {{"EXPLOITATION"}, true, "Exploitation"},
      {{"ACHAT", "APPRO"}, false, "Approvisionnement"}};
  return r;
}

// The spelling counts, as these codes are cleared with an exact-case replacement. Juridique has no
// keyword rule but is cleared like the others.
const QStringList &services() {
  static const QStringList s = {"Direction",    "Secretariat",        "Comptabilite",
                                "Informatique", "Ressourceshumaines", "Commercial",
                                "Juridique",    "Exploitation",       "Approvisionnement"};
  return s;
}

// The program's merge codes, lower-cased: those the template editor offers, the columns of
// the rows the merge reads (with the offer's and its contact's suffixes) and the finance
// window's fields.
const QSet<QString> &codesFusion() {
  static const QSet<QString> codes = [] {
    QSet<QString> c;
    QStringList lignes = VariablesModele::ListeComplete();
    lignes += VariablesModele::ListeCourte();  // its organisation chart and free fields
    for (const QString &ligne : std::as_const(lignes)) {
      // The code is what lies between the first "#" and a "#" ending the line: "Nom #nom#" has
      // debut 4 and size 9, so 3 characters are taken from position 5, "nom". A bare "##" is
      // refused.
      const qsizetype debut = ligne.indexOf(u'#');
      if (debut >= 0 && ligne.endsWith(u'#') && ligne.size() - debut > 2)
        c.insert(ligne.mid(debut + 1, ligne.size() - debut - 2).toLower());
    }
    for (const char *table : {"Societes", "Contacts", "Finance", "CV", "AO", "Evenements"})
      if (const Schema::Table *t = Schema::table(QString::fromLatin1(table)))
        for (const Schema::Colonne &col : t->colonnes) {
          // Ville, for instance, adds "ville", "villecv", "villeao" and "villecao".
          const QString n = col.nom.toLower();
          c << n << n + QStringLiteral("cv") << n + QStringLiteral("ao")
            << n + QStringLiteral("cao");
        }
    // The same seven lines that formeStockee goes through for a stored finance document.
    for (int i = 1; i <= 7; ++i)
      for (const char *champ : {"puht", "ttc", "tva", "article", "quantite", "montant"})
        c.insert(QString::fromLatin1(champ) + QString::number(i));
    // Converted with fromUtf8, as "coût" is not plain ASCII.
    for (const char *autre :
         {"totaltva",    "tva",           "soc",           "ref",      "pourcentage", "devise",
          "titrecourt",  "titrecao",      "telephonedest", "monsiren", "rib",         "naf",
          "departement", "dateevenement", "jourj",         "heure",    "typedaction", "texteaction",
          "suivi",       "suividetail",   "contenucv",     "reste",    "texteo",      "coût",
          "cout",        "datedeb",       "datefin",       "duree",    "typecontrat", "nature",
          "lieu",        "datenaissance", "candidatsao",   "free5",    "free6"})
      c.insert(QString::fromUtf8(autre));
    return c;
  }();
  return codes;
}

// Removes every code of the program still in the text; "#" + anything else stays.
void viderCodesRestants(Travail &w) {
  QString &t = w.t;
  qsizetype i = t.indexOf(u'#');
  while (i >= 0) {
    // Looks for the closing "#" after at most 60 characters. Spaces, angle brackets, quotes and
    // semicolons stop the search, so the "#" of "color:#ff0000;" is not paired with a later code.
    qsizetype j = i + 1;
    while (j < t.size() && j - i <= 60 && t.at(j) != u'#' && !t.at(j).isSpace() &&
           t.at(j) != u'<' && t.at(j) != u'>' && t.at(j) != u'"' && t.at(j) != u';')
      ++j;
    if (j >= t.size() || t.at(j) != u'#') {
      i = t.indexOf(u'#', i + 1);
      continue;
    }
    if (j > i + 1 && codesFusion().contains(t.mid(i + 1, j - i - 1).toLower())) {
      t.remove(i, j - i + 1);
      // The removal brings the following text to i, so the search resumes there: "a#nom#b" becomes
      // "ab" with i at 1, on the "b".
      i = t.indexOf(u'#', i);
    } else {
      i = j;  // the closing sign may open the next code
    }
  }
}

}  // namespace

// Nothing is read or cleared unless one of these three codes is present in this exact case.
void PhaseOrganigramme(Travail &w) {
  if (!w.contientExact(QStringLiteral("#Direction#")) &&
      !w.contientExact(QStringLiteral("#Secretariat#")) &&
      !w.contientExact(QStringLiteral("#Comptabilite#")))
    return;
  // The company number comes first because its "?" precedes those of the visibility condition,
  // whose values et() appends.
  QVariantList v{w.numSoc};
  const QString vus = w.et(w.regle().parSociete(QStringLiteral("Contacts.NumSoc")), &v);
  const QList<Ligne> contacts =
      LireLignes(QStringLiteral("Contacts"),
                 QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ?") + vus +
                     QStringLiteral(" ORDER BY Num"),
                 v);
  if (contacts.isEmpty()) return;
  for (const Ligne &c : contacts) {
    // A contact with neither service nor function is nowhere.
    if (c.nul(QStringLiteral("Service")) && c.nul(QStringLiteral("Fonction"))) continue;
    QString cle = TraitementChaines::Majuscules(c.texte(QStringLiteral("Service"))) +
                  TraitementChaines::Majuscules(c.texte(QStringLiteral("Fonction")));
    // The keywords have no accents: "GÉRANT" has to become "GERANT" to be found.
    cle.replace(QChar(0xC9), u'E');
    // The first matching rule wins: its label replaces the key, and no all-capitals keyword is
    // found in a mixed-case label. "ASSISTANT" with "RH" gives Ressourceshumaines, and the later
    // Secretariat rule no longer matches.
    for (const Regle &r : regles()) {
      bool trouve = r.siVide && cle.isEmpty();
      for (const QString &mot : r.mots) trouve = trouve || cle.contains(mot);
      if (trouve) cle = QString::fromLatin1(r.libelle);
    }
    const QString prenom = c.texte(QStringLiteral("Prenom"));
    const QString nom = c.texte(QStringLiteral("Nom"));
    if (c.nul(QStringLiteral("Prenom")) || prenom.size() <= 2) continue;
    // Someone the document already names (its addressee) is not listed again.
    if (w.t.toLower().contains(nom.toLower())) continue;
    const QString code = u'#' + TraitementChaines::NomPropre(cle).remove(u' ') + u'#';
    // The code is put back after the name so that the next contact of the service follows it,
    // keeping the order by Num. When the text lacks the code, nothing changes.
    w.remplacerExact(code, w.v(prenom) + u' ' + w.v(nom) + QStringLiteral("<br>") + code);
  }
  for (const QString &s : services()) w.remplacerExact(u'#' + s + u'#', QString());
}

// Expects the other phases to have run: a code they filled in is gone, so these values reach only
// those left over, such as "Madame, Monsieur" where no title was found.
void PhaseFin(Travail &w) {
  w.remplacer(QStringLiteral("#nom#"), QString());
  w.remplacer(QStringLiteral("#prenom#"), QString());
  w.remplacer(QStringLiteral("#titre#"), QStringLiteral("Madame, Monsieur"));
  w.remplacer(QStringLiteral("#titrelong#"), QStringLiteral("Madame, Monsieur"));
  w.remplacerExact(QStringLiteral("#NationaliteCV#"), QString());
  w.remplacer(QStringLiteral("#-SautDePage-#"),
              QStringLiteral("<DIV STYLE=\"PAGE-BREAK-BEFORE: always\"></DIV>"));
  w.remplacer(QStringLiteral("#date#"), DateLongue(Horloge::aujourdhui()));
  // A text that opens with the PDF signature is not HTML, so line breaks written as "<br>" by
  // earlier steps become " - ".
  if (w.t.startsWith(QLatin1String("%PDF"))) {
    w.remplacer(QStringLiteral("&nbsp"), QString());
    w.remplacer(QStringLiteral("<br>"), QStringLiteral(" - "));
  }
  if (w.ctx.viderCodesRestants) viderCodesRestants(w);
}

}  // namespace Fusion::Interne
