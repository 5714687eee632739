/*
 * Turns pasted advertisement text into values for the fields of an offer card held in memory.
 * NormaliserTexteAO rewrites the text as upper-case pieces separated by " RC " markers;
 * AnalyserTexteAO then walks the pieces line by line and afterwards searches the whole normalised
 * text for what is still missing. Rules run in order of preference and mostly write where a field
 * is empty, so moving a step changes which rule wins. User, service, day and tool list arrive
 * through a Contexte, built beforehand with ContexteCourant and ChargerListeOutils.
 */
#include "offers/analyseao.h"

#include <QSqlQuery>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/sql.h"

namespace AnalyseAO {

namespace {

// The blanks belong to the marker: they let whole-word searches such as " CDI " match next to a
// line end, and they keep "RC" inside a longer word from splitting it.
const QString kRC = QStringLiteral(" RC ");

// Latin-1 is enough here because the field names passed in are plain ASCII; accented values are
// built with QStringLiteral or fromUtf8 instead.
QString cleAnalyseAO(const char *c) {
  return QString::fromLatin1(c);
}

// The piece that follows the first " RC " of `morceau`, up to the next one or its end; the
// whole piece when it holds none.
QString apresMarqueur(const QString &morceau) {
  // For example " REF RC AB12 RC LYON" has its first marker at 4, leaving "AB12 RC LYON", which
  // the second search cuts to "AB12".
  const qsizetype p = morceau.indexOf(kRC);
  if (p < 0) return morceau;
  const QString reste = morceau.mid(p + kRC.size());
  const qsizetype q = reste.indexOf(kRC);
  return q < 0 ? reste : reste.left(q);
}

// Empty parts are skipped because callers pass pieces that end with a blank; otherwise the last
// part would be an empty string.
QString dernierMot(const QString &texte) {
  const QStringList mots = texte.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return mots.isEmpty() ? QString() : mots.last();
}

// Writing a diploma through here keeps the study level in step with it; a level already present is
// left alone by RegleDiplome.
void ecrireDiplome(ModAO::Fiche &f, const QString &diplome) {
  f.insert(cleAnalyseAO("Diplome"), diplome);
  RegleDiplome(f);
}

}  // namespace

Contexte ContexteCourant(const QString &listeOutils, const QString &lienAdrUrl) {
  Contexte c;
  c.listeOutils = listeOutils;
  c.monService = ModAO::MonService();
  c.utilisateur = principale().Utilisateur;
  c.aujourdhui = Horloge::aujourdhui();
  c.lienAdrUrl = lienAdrUrl;
  return c;
}

QString NormaliserTexteAO(const QString &texte) {
  QString t = texte;
  // Pasted text on this system ends its lines with LF alone: every line end counts.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Must follow the CR LF replacement: done first, it would turn one CR LF into two line ends.
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Back to CR LF in one form, which the "H/F" rule also emits and the later replacement by the
  // marker expects.
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  // Separates a label from its value: "Lieu: Paris" becomes two pieces, so the line rules can take
  // the piece after the label.
  t.replace(QLatin1Char(':'), kRC);
  t.replace(QStringLiteral("   "), kRC);
  // The brackets go first, or the line end added after "H/F" would push the closing bracket onto
  // the next line.
  t.replace(QStringLiteral("(H/F)"), QStringLiteral("H/F"));
  t.replace(QStringLiteral("H/F"), QStringLiteral("H/F\r\n"));
  t.replace(QStringLiteral(" - "), kRC);
  // Comes after the "H/F" rule so that the line ends added there become markers too.
  t.replace(QStringLiteral("\r\n"), kRC);
  t = TraitementChaines::NormaliserChaine(t);
  // Two passes, because a replacement does not reread what it has just written: three markers in a
  // row become two, then one.
  for (int i = 0; i < 2; ++i) t.replace(QStringLiteral(" RC RC "), kRC);
  // A text that ends (or begins) with a line end leaves no empty line behind.
  if (t.endsWith(QLatin1String(" RC"))) t.chop(3);
  if (t.startsWith(QLatin1String("RC "))) t.remove(0, 3);
  return t;
}

bool RegleDiplome(ModAO::Fiche &f) {
  // Step 7 of the analysis comes before step 10, so an engineer's text gets level 5 here even if
  // it also mentions BAC+3.
  if (!f.value(cleAnalyseAO("NiveauEtude")).isEmpty()) return false;
  const QString d = TraitementChaines::NormaliserChaine(f.value(cleAnalyseAO("Diplome")));
  if (!d.contains(QLatin1String("INGENIEUR")) && !d.contains(QLatin1String("GRANDES")))
    return false;
  f.insert(cleAnalyseAO("NiveauEtude"), QStringLiteral("5"));
  return true;
}

// Most rules test vide() first, so a value typed by the user or found by an earlier step stands.
// Exceptions that rewrite a filled field: Langues, a company name over 50 characters or equal to
// "INDETERMINE", and a place over 20 characters containing a blank. A rule may also store an empty
// string, which leaves the field open to later rules.
QString AnalyserTexteAO(ModAO::Fiche &f, const Contexte &ctx) {
  const QString texte = f.value(cleAnalyseAO("TexteOriginal"));
  // Leaves before the defaults of step 12, so a card without usable text does not receive a state,
  // an owner or dates.
  if (texte.size() < 5) return {};
  auto vide = [&f](const char *champ) { return f.value(cleAnalyseAO(champ)).isEmpty(); };
  auto mettre = [&f](const char *champ, const QString &v) { f.insert(cleAnalyseAO(champ), v); };
  // A title the user typed is his: the clean-up of step 17 ("H/F", "RC " markers) is for the
  // title the analysis takes from the text.
  const bool titreTape = !vide("Fonction");

  // 2. E-mail, from the text as pasted.
  if (vide("Email")) mettre("Email", ModTamsrow::ExtraireEmail(texte));

  // 3. The normalised text and its lines.
  QString n = NormaliserTexteAO(texte);
  // Empty parts are kept, so index i + 1 is really the neighbour of piece i: "LIEU RC PARIS" gives
  // "LIEU" and "PARIS".
  const QStringList morceaux = n.split(kRC);

  // 4. Line rules.
  for (qsizetype i = 0; i < morceaux.size(); ++i) {
    // The added blank lets patterns ending in a blank, such as "BASE A ", match at the end of a
    // piece. It counts in the length tests below.
    const QString L = morceaux.at(i).trimmed() + QLatin1Char(' ');
    const bool aSuivante = i + 1 < morceaux.size();
    const QString suivante = aSuivante ? morceaux.at(i + 1) : QString();
    // Tried on successive pieces until one yields a non-empty title.
    if (vide("Fonction")) {
      QString titre = ModTamsrow::NettoyerTitreOffre(L);
      titre.remove(QStringLiteral(" Rc"));
      mettre("Fonction", titre);
    }
    if (vide("RaisonSociale")) {
      if (L.startsWith(QLatin1String("EMPLOIS POUR "))) {
        QString s = L.mid(13);
        const qsizetype p = s.indexOf(QLatin1String("DONT"));
        // Drops the blank before DONT: "MAIRIE DONT 3" has it at 7 and keeps 6 characters. The
        // floor of 0 matters because left() with a negative length returns the whole string.
        if (p >= 0) s = s.left(qMax<qsizetype>(p - 1, 0));
        mettre("RaisonSociale", s.trimmed());
      }
      if (vide("RaisonSociale") &&
          (L.startsWith(QLatin1String("SOCIETE")) || L.startsWith(QLatin1String("ENTREPR")) ||
           L.startsWith(QLatin1String("ANNONCEUR")))) {
        // A short piece is the label alone ("ENTREPRISE " is 11 long), so the name is in the next
        // piece; a longer one carries the name after its first word.
        if (L.size() < 13) {
          if (aSuivante) mettre("RaisonSociale", suivante.trimmed());
        } else {
          const QString t = L.trimmed();
          const qsizetype p = t.indexOf(QLatin1Char(' '));
          mettre("RaisonSociale", p < 0 ? QString() : t.mid(p + 1).trimmed());
        }
      }
      if (vide("RaisonSociale") && L.contains(QLatin1String("WWW")) &&
          !L.contains(QLatin1String("VIADEO"))) {
        // Skips WWW and the character after it, then reads up to the next blank.
        const QString s = L.mid(L.indexOf(QLatin1String("WWW")) + 4);
        const qsizetype p = s.indexOf(QLatin1Char(' '));
        mettre("RaisonSociale", p < 0 ? s : s.left(p));
      }
    }
    // The leading blank requires a word before LOCALISATION, as the piece was trimmed. A piece
    // that starts with that word falls to the LOCA test below, which takes the next piece.
    if (vide("Lieu") && L.contains(QLatin1String(" LOCALISATION EST "))) {
      mettre("Lieu", L.mid(L.indexOf(QLatin1String(" LOCALISATION EST ")) + 18).trimmed());
    }
    if (vide("Lieu") && aSuivante &&
        (L.contains(QLatin1String("BASE A ")) || L.startsWith(QLatin1String("LIEU")) ||
         L.startsWith(QLatin1String("REGION")) || L.startsWith(QLatin1String("LOCA"))))
      mettre("Lieu", suivante);
    if (vide("Tarif") && aSuivante && L.startsWith(QLatin1String("SALAIRE")))
      mettre("Tarif", suivante);
    if (vide("ReferenceAO") &&
        (L.startsWith(QLatin1String("REF")) || L.startsWith(QLatin1String("NUM")))) {
      // Over 25 characters, label and reference are taken to share the piece and the last word is
      // kept; otherwise the reference is the next piece.
      if (L.size() > 25)
        mettre("ReferenceAO", dernierMot(L));
      else if (aSuivante)
        mettre("ReferenceAO", suivante);
    }
    if (vide("DateCreation") && TraitementChaines::EstDate(L)) {
      if (const auto d = ModAO::LireDate(L))
        mettre("DateCreation", d->date().toString(QStringLiteral("dd/MM/yyyy")));
    }
  }

  // 5. Skills: the tool terms among the first words.
  if (vide("Competences") && !ctx.listeOutils.trimmed().isEmpty()) {
    QString competences;
    const QStringList mots =
        ModTamsrow::NormaliserTexte(n.left(800), false).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &w : mots)
      if (ctx.listeOutils.contains(QLatin1Char(' ') + w + QLatin1Char(' ')) &&
          !competences.contains(w))
        competences += w + QLatin1Char(' ');
    mettre("Competences", competences);
  }

  // 6. Contract, each match overwriting the previous one.
  if (vide("TypeContrat")) {
    QString c;
    if (n.contains(QLatin1String("STAGE"))) c = QStringLiteral("CDD");
    if (n.contains(QLatin1String("INTERIM"))) c = QStringLiteral("INTERIM");
    // CDI is tested after STAGE and INTERIM and before CDD, so a text naming both CDI and CDD ends
    // as CDD.
    if (n.contains(QLatin1String("CONTRAT A DUREE INDETERMINEE")) ||
        n.contains(QLatin1String(" CDI ")))
      c = QStringLiteral("CDI");
    if (n.contains(QLatin1String("CONTRAT A DUREE DETERMINEE")) ||
        n.contains(QLatin1String(" CDD ")))
      c = QStringLiteral("CDD");
    mettre("TypeContrat", c);
  }

  // 7. Diploma keywords; each write runs the diploma rule.
  if (vide("Diplome")) {
    static const std::pair<const char *, const char *> diplomes[] = {
        {"INGENIEUR", "Ingénieur"},
        {" HEC ", "HEC"},
        {" MASTER1 ", "MASTER"},
        {" MASTER2 ", "MASTER"},
        {"GRANDE ECOLE", "Grandes écoles"},
        {"ECOLE DE COMMERCE", "Ecole de commerce"}};
    // Several matches overwrite one another in table order, so the last matching entry stays as
    // the diploma.
    for (const auto &[mot, diplome] : diplomes)
      if (n.contains(QLatin1String(mot))) ecrireDiplome(f, QString::fromUtf8(diplome));
  }

  // 8. "BAC + 5" and "BAC +5" read "BAC+5".
  n.replace(QStringLiteral(" + "), QStringLiteral("+"));
  n.replace(QStringLiteral(" +"), QStringLiteral("+"));

  // 9. Hours.
  if (vide("Horaires")) {
    QString h;
    if (n.contains(QLatin1String("TEMPS PLEIN"))) h = QStringLiteral("Temps plein");
    if (n.contains(QLatin1String("35H"))) h = QStringLiteral("Temps plein");
    if (n.contains(QLatin1String("MI TEMPS"))) h = QStringLiteral("Mi-temps");
    mettre("Horaires", h);
  }

  // 10. Study level.
  if (vide("NiveauEtude")) {
    QString niveau;
    // The last match wins: BAC+2 with BAC+3 gives 3, BAC+5 with BAC+2 gives 2.
    if (n.contains(QLatin1String("BAC+5"))) niveau = QStringLiteral("5");
    if (n.contains(QLatin1String("BAC+2"))) niveau = QStringLiteral("2");
    if (n.contains(QLatin1String("BAC+3"))) niveau = QStringLiteral("3");
    mettre("NiveauEtude", niveau);
  }

  // 11. Creation date.
  const QString aujourdhui = ctx.aujourdhui.toString(QStringLiteral("dd/MM/yyyy"));
  if (vide("DateCreation") && n.contains(QLatin1String(" LE "))) {
    // Ten characters hold dd/MM/yyyy. With a two-digit year, as in "12/03/24 A", position 8 is a
    // blank and the first 8 characters are kept; the size test protects at(8).
    QString d = n.mid(n.indexOf(QLatin1String(" LE ")) + 4, 10);
    if (d.size() >= 9 && d.at(8) == QLatin1Char(' ')) d = d.left(8);
    mettre("DateCreation", TraitementChaines::EstDate(d) ? d : aujourdhui);
  }
  if (vide("DateCreation")) mettre("DateCreation", aujourdhui);

  // 12. Defaults.
  if (vide("TypeAO")) mettre("TypeAO", QStringLiteral("En concurrence"));
  if (vide("EtatAO")) mettre("EtatAO", QStringLiteral("Ouvert"));
  if (vide("Utilisateur"))
    mettre("Utilisateur", ctx.monService.isEmpty() ? ctx.utilisateur : ctx.monService);
  // A study level, a duration or a rate the text does not give stays empty (stored NULL): a 0
  // would be shown, listed and matched as a value.

  // 13. Diploma named in the text, its first word.
  if (vide("Diplome")) {
    // Although step 10 is past, ecrireDiplome can still fill an empty level from this diploma.
    QString d = ModTamsrow::ExtraireDiplome(n).trimmed();
    const qsizetype p = d.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (p >= 0) d = d.left(p);
    if (!d.isEmpty()) ecrireDiplome(f, d);
  }

  // 14. Sector.
  if (vide("DomaineAO"))
    mettre("DomaineAO", Fonctionnel::DetecterSecteur(texte).section(QLatin1Char(';'), 0, 0));

  // 15. Further defaults and cuts.
  if (f.value(cleAnalyseAO("RaisonSociale")).size() > 50) mettre("RaisonSociale", QString());
  if (vide("NumContact")) mettre("NumContact", QStringLiteral("-1"));
  if (vide("DateLimite")) {
    // Relies on the creation date set by step 4 or 11: 01/03/2024 gives 15/04/2024. An unreadable
    // date leaves the limit empty.
    if (const auto d = ModAO::LireDate(f.value(cleAnalyseAO("DateCreation"))))
      mettre("DateLimite", d->date().addDays(45).toString(QStringLiteral("dd/MM/yyyy")));
  }
  // "PARIS LA DEFENSE OU NANTERRE", 28 characters, becomes "PARIS"; a long single word stays
  // whole.
  if (f.value(cleAnalyseAO("Lieu")).size() > 20 &&
      f.value(cleAnalyseAO("Lieu")).contains(QLatin1Char(' ')))
    mettre("Lieu", f.value(cleAnalyseAO("Lieu")).section(QLatin1Char(' '), 0, 0));

  // 16. Company and contact from the rest of the text.
  const QString email = f.value(cleAnalyseAO("Email"));
  // "INDETERMINE" counts as missing, so a later analysis can replace the placeholder written at
  // the end of this step.
  if (vide("RaisonSociale") ||
      f.value(cleAnalyseAO("RaisonSociale")) == QLatin1String("INDETERMINE"))
    mettre("RaisonSociale", TraitementChaines::SocieteDepuisEmail(email));
  if (vide("NomContact") && !email.isEmpty())
    mettre("NomContact", TraitementChaines::NomPropre(TraitementChaines::NormaliserChaine(
                             email.section(QLatin1Char('@'), 0, 0))));
  if (vide("ReferenceAO") && n.contains(QLatin1String(" REF")))
    mettre("ReferenceAO", apresMarqueur(n.mid(n.indexOf(QLatin1String(" REF")), 50)));
  if (vide("RaisonSociale") && ctx.lienAdrUrl.contains(QLatin1String("lesjeudis"))) {
    const QStringList p = n.left(50).split(QStringLiteral("RC "));
    if (p.size() > 1) mettre("RaisonSociale", p.at(1).trimmed());
  }
  if (vide("RaisonSociale") && n.contains(QLatin1String("ECRIRE A")))
    mettre("RaisonSociale", apresMarqueur(n.mid(n.indexOf(QLatin1String("ECRIRE A")), 50)));
  if (vide("RaisonSociale") && n.contains(QLatin1String(" EST "))) {
    const qsizetype p = n.indexOf(QLatin1String(" EST "));
    // Takes the word before " EST " from at most 30 characters: p = 50 reads positions 20 to 49, p
    // = 12 reads 0 to 11.
    mettre("RaisonSociale",
           dernierMot(n.mid(qMax<qsizetype>(0, p - 30), p - qMax<qsizetype>(0, p - 30))));
  }
  if (vide("RaisonSociale") && n.contains(QLatin1String(" LE GROUPE "))) {
    const QStringList p =
        n.mid(n.indexOf(QLatin1String(" LE GROUPE ")), 30).split(QLatin1Char(' '));
    // The leading blank yields an empty part 0, then LE and GROUPE, so the name is part 3.
    if (p.size() > 3) mettre("RaisonSociale", p.at(3));
  }
  if (vide("RaisonSociale")) mettre("RaisonSociale", QStringLiteral("INDETERMINE"));

  // 17. Title clean-up and languages.
  mettre("Langues", ModTamsrow::ExtraireTermesReferentiel(QStringLiteral("Langues"), QString(), n));
  // Languages are already stored; only the title clean-up is skipped.
  if (titreTape) return n;
  QString fonction = f.value(cleAnalyseAO("Fonction"));
  fonction.remove(QStringLiteral("RC "));
  fonction.remove(QStringLiteral("H/F"));
  fonction = fonction.trimmed();
  fonction.replace(QStringLiteral(" E "), QStringLiteral(" "));
  // Restores the elision: "Chef d equipe" becomes "Chef d'equipe".
  fonction.replace(QStringLiteral(" d "), QStringLiteral(" d'"));
  fonction.remove(QStringLiteral("Rc"));
  mettre("Fonction", fonction.trimmed());
  return n;
}

QString ChargerListeOutils() {
  if (Fonctionnel::ModeODBC()) return {};
  QSqlQuery q =
      Sql::executer(QStringLiteral("SELECT Terme FROM Referentiel WHERE Famille IN (?, ?, ?)"),
                    {QStringLiteral("Compétences Outils"), QStringLiteral("Compétences Langages"),
                     QStringLiteral("Outils")});
  if (!q.isActive()) return {};
  // The opening blank gives the first term a blank on both sides like the others. Without rows the
  // result is a single blank, which step 5 trims and treats as no list.
  QString l = QStringLiteral(" ");
  while (q.next()) l += TraitementChaines::Majuscules(q.value(0).toString()) + QLatin1Char(' ');
  return l;
}

}  // namespace AnalyseAO
