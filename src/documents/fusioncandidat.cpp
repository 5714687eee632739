// Candidate codes of the merge: identity, civil status, columns, age, CV sections, civility,
// photograph, CV colours and the referential terms a CV mentions.
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/dates.h"
#include "common/horloge.h"
#include "cvanalysis/cvhtml.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "documents/fusioninterne.h"

namespace Fusion::Interne {

namespace {

// Substring search of many terms in one search key. The key holds only A-Z, 0-9, "/", "+",
// "." and blanks: each pair of characters lists where it stands, and a term is looked for
// only at the places of its rarest pair.
class IndexCle {
 public:
  // A counting sort of the key's character pairs. For the key "ABAB", AB stands at 0 and 2 and BA
  // at 1, so m_positions becomes 0, 2, 1, with the AB block ahead of the BA block because pairs
  // are ordered by their number.
  explicit IndexCle(const QString &cle) : m_cle(cle) {
    const qsizetype n = cle.size();
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = cle.at(i).unicode();
      // A pair number is only valid when both characters are below 128. One character above that
      // drops the index before any table is built, and contient() then searches the plain string.
      if (c >= 128) {
        m_ascii = false;
        return;
      }
      m_present[c] = true;
    }
    // Counts are stored one cell to the right, so that after the running sum cell k holds the
    // start of pair k's block and cell k + 1 its end. The extra cell gives the last pair an end
    // too.
    std::vector<int> compte(kPaires + 1, 0);
    for (qsizetype i = 0; i + 1 < n; ++i) ++compte[paire(i) + 1];
    for (int k = 0; k < kPaires; ++k) compte[k + 1] += compte[k];
    m_debut = compte;
    m_positions.resize(n > 1 ? std::size_t(n - 1) : 0);
    // These write cursors are a copy of the block starts and advance with each position stored.
    // m_debut must keep the untouched starts, since contient() reads them as block bounds.
    std::vector<int> suivant(compte.begin(), compte.end() - 1);
    for (qsizetype i = 0; i + 1 < n; ++i) m_positions[std::size_t(suivant[paire(i)]++)] = int(i);
  }

  // The match is case-sensitive and ignores word limits: "JAVA" is found inside "JAVASCRIPT". The
  // caller brings the term to upper case first. An empty term is never found.
  bool contient(const QString &terme) const {
    const qsizetype l = terme.size();
    if (l == 0) return false;
    if (!m_ascii) return m_cle.contains(terme);
    // A term with a character outside ASCII cannot stand in an ASCII key. Leaving here also keeps
    // the table lookups below within bounds.
    for (const QChar c : terme)
      if (c.unicode() >= 128) return false;
    // A single character forms no pair, so it is answered from the presence table.
    if (l == 1) return m_present[terme.at(0).unicode()];
    int meilleure = -1, nombre = 0;
    for (qsizetype k = 0; k + 1 < l; ++k) {
      const int p = terme.at(k).unicode() * 128 + terme.at(k + 1).unicode();
      const int n = m_debut[p + 1] - m_debut[p];
      // A pair the key does not have rules the whole term out without comparing any text.
      if (n == 0) return false;
      if (meilleure < 0 || n < nombre) {
        meilleure = int(k);
        nombre = n;
      }
    }
    const int p = terme.at(meilleure).unicode() * 128 + terme.at(meilleure + 1).unicode();
    const QStringView cle(m_cle);
    for (int j = m_debut[p]; j < m_debut[p + 1]; ++j) {
      // The pair stands `meilleure` characters into the term, so the term would begin that much
      // earlier. With the key "JA JAVA" and the term "JAVA", JA occurs twice and AV once, at 4; AV
      // has offset 1, so the one place compared is 3.
      const qsizetype debut = m_positions[std::size_t(j)] - meilleure;
      if (debut < 0 || debut + l > cle.size()) continue;
      if (cle.mid(debut, l) == terme) return true;
    }
    return false;
  }

 private:
  static constexpr int kPaires = 128 * 128;
  int paire(qsizetype i) const { return m_cle.at(i).unicode() * 128 + m_cle.at(i + 1).unicode(); }

  QString m_cle;
  // When false, the constructor stopped early and m_debut and m_positions are empty, so they must
  // not be read.
  bool m_ascii = true;
  std::array<bool, 128> m_present{};
  std::vector<int> m_debut, m_positions;
};

// The sections record cut into its fields; an older record with "|" in its text keeps the
// rest in its last field.
QStringList champsSections(const QString &contenu) {
  QStringList p = contenu.split(u'|');
  // The limit is nine fields, 0 to 8. A record that splits into 11 pieces keeps its first eight,
  // and pieces 8 to 10 are joined again with their "|" as field 8.
  if (p.size() > 9) p = p.mid(0, 8) << p.mid(8).join(u'|');
  return p;
}

// Both callers run this before colonnesCandidat(), so a value of the contact takes the code before
// a CV column of the same name can. A null column of the contact leaves the code for that later
// step.
void contactDuCandidat(Travail &w, qint64 numContact) {
  if (!w.contientExact(QStringLiteral("#mobileCV#"))) return;
  QVariantList v{numContact};
  // The visibility condition is appended after "Num = ?", so the contact's number has to be the
  // first bound value and those of the condition follow it.
  const QString vus = w.et(w.regle().parSociete(QStringLiteral("Contacts.NumSoc")), &v);
  const Ligne c = LireLigne(QStringLiteral("Contacts"),
                            QStringLiteral("SELECT * FROM Contacts WHERE Num = ?") + vus, v);
  if (!c.existe()) return;
  const std::pair<const char *, const char *> codes[] = {
      {"#MobileCV#", "Mobile"}, {"#TelephoneCV#", "Telephone"}, {"#emailCV#", "Email"}};
  for (const auto &[code, colonne] : codes)
    if (!c.nul(QString::fromLatin1(colonne)))
      w.remplacer(QString::fromLatin1(code), w.v(c.texte(QString::fromLatin1(colonne))));
}

// Has to run before colonnesCandidat(), which would otherwise put the raw letter or number in
// #Situation# and #NbEnfants#. A situation other than C, M or D is left to that step and appears
// as stored.
void etatCivil(Travail &w, const Ligne &cv) {
  const QString situation = TraitementChaines::Majuscules(cv.texte(QStringLiteral("Situation")));
  const bool femme = TraitementChaines::Majuscules(cv.texte(QStringLiteral("Sexe"))) == u"F";
  if (situation == u"C") w.remplacer(QStringLiteral("#Situation#"), QStringLiteral("Célibataire"));
  if (situation == u"M")
    w.remplacer(QStringLiteral("#Situation#"),
                femme ? QStringLiteral("Mariée") : QStringLiteral("Marié"));
  if (situation == u"D")
    w.remplacer(QStringLiteral("#Situation#"),
                femme ? QStringLiteral("Divorcée") : QStringLiteral("Divorcé"));
  // 2 gives "2 enfants", 1 gives "1 enfant" and 0 empties the code. A null leaves it alone.
  if (!cv.nul(QStringLiteral("NbEnfants"))) {
    const double n = cv.valeur(QStringLiteral("NbEnfants")).toDouble();
    const QString texte = cv.texte(QStringLiteral("NbEnfants"));
    if (n > 1)
      w.remplacer(QStringLiteral("#NbEnfants#"), texte + QStringLiteral(" enfants"));
    else if (n == 1)
      w.remplacer(QStringLiteral("#NbEnfants#"), texte + QStringLiteral(" enfant"));
    else if (n == 0)
      w.remplacer(QStringLiteral("#NbEnfants#"), QString());
  }
}

// A birth date known only by its year is stored on the first of January: written as the
// year alone. Only the birth date: other dates of the document keep their day.
QString anneeSeule(const QString &colonne, const QString &texte) {
  // "01/01/1980" becomes "1980": the six characters dropped are the day, the month and their
  // slashes. The column name is compared without case because it may come from a row or from a
  // screen control.
  if (colonne.compare(QLatin1String("DateNaissance"), Qt::CaseInsensitive) == 0 &&
      texte.startsWith(QLatin1String("01/01/")))
    return texte.mid(6);
  return texte;
}

void colonnesCandidat(Travail &w, const Ligne &cv) {
  for (qsizetype i = 0; i < cv.noms.size(); ++i) {
    // A null column keeps its codes in the text, so the later steps can still fill or blank them.
    if (cv.valeurs.at(i).isNull()) continue;
    QString nom = cv.noms.at(i);
    // A qualified name such as "CV.Nom" is cut to "Nom", as templates write the code without the
    // table.
    if (const qsizetype point = nom.indexOf(u'.'); point >= 0) nom = nom.mid(point + 1);
    const QString valeur = w.vBr(anneeSeule(nom, cv.texte(i)));
    w.remplacer(u'#' + nom + u'#', valeur);
    // Each value answers to two codes, #Nom# and #NomCV#. A column whose name already ends in "CV"
    // gets no second suffix.
    w.remplacer(
        u'#' + nom + (nom.endsWith(QLatin1String("CV")) ? QString() : QStringLiteral("CV")) + u'#',
        valeur);
  }
  const QString initiales =
      TraitementChaines::Majuscules(cv.texte(QStringLiteral("Prenom")).left(1) + u'.' +
                                    cv.texte(QStringLiteral("Nom")).left(1) + u'.');
  w.remplacer(QStringLiteral("#Initiales#"), w.v(initiales));
  w.remplacer(QStringLiteral("#InitialesCV#"), w.v(initiales));
  // The first two characters of the postcode: "69003" gives "69".
  if (!cv.nul(QStringLiteral("CP")))
    w.remplacer(QStringLiteral("#DepartementCV#"), w.v(cv.texte(QStringLiteral("CP")).left(2)));
  // These two blanks only matter when the loop above met no value for the column. Placed before
  // it, they would wipe the candidate's own data.
  w.remplacer(QStringLiteral("#LieuNaissance#"), QString());
  w.remplacer(QStringLiteral("#Email#"), QString());
}

void sections(Travail &w, const Ligne &cv, const QString &contenu) {
  const QVariant naissance = cv.valeur(QStringLiteral("DateNaissance"));
  const QDate ne = Sql::lireDate(naissance);
  // The age is the difference of the calendar years, whatever the month: born in 1990 and merged
  // in 2024 gives "34 ans". A null or unreadable date empties the code instead.
  if (cv.existe() && !Systeme::EstDateNulle(naissance) && ne.isValid())
    w.remplacer(QStringLiteral("#Age#"),
                QString::number(Horloge::aujourdhui().year() - ne.year()) + QStringLiteral(" ans"));
  else
    w.remplacerExact(QStringLiteral("#Age#"), QString());

  const QStringList f = champsSections(contenu);
  const bool simple = Val(w.ctx.reglages.choixMEF) == 3;
  const ModTamsrow::ContexteCV rendu = ContexteRendu(w);
  auto rendre = [&](const QString &texte) {
    return simple ? ModTamsrow::CVenHTMLSimple(texte, 0, rendu)
                  : ModTamsrow::CVenHTML(texte, 0, rendu);
  };
  auto section = [&](const char *code, int i,
                     const std::function<QString(const QString &)> &forme) {
    // An older record with fewer fields leaves the codes of the absent ones as typed. The text is
    // rendered only when the template has the code.
    if (i < f.size() && w.contient(QString::fromLatin1(code)))
      w.remplacer(QString::fromLatin1(code), forme(f.at(i)));
  };
  const QString nbsp = QStringLiteral("&nbsp;");
  section("#Competences#", 1, rendre);
  section("#Experience#", 2, rendre);
  section("#etudes#", 3, rendre);
  section("#divers#", 6, [&](const QString &s) { return simple ? AvecBr(rendre(s)) : w.vBr(s); });
  section("#langues#", 4, [&](const QString &s) { return rendre(s) + nbsp; });
  section("#reste#", 7, [&](const QString &s) { return w.vBr(s) + nbsp; });
  if (cv.existe() && !cv.nul(QStringLiteral("Fonction")))
    w.remplacerExact(QStringLiteral("#FonctionCapsCV#"),
                     w.v(TraitementChaines::Majuscules(cv.texte(QStringLiteral("Fonction")))));
  section("#objectifs#", 5, [&](const QString &s) { return w.vBr(s) + nbsp; });
  section("#texteo#", 8, [&](const QString &s) { return w.vBr(s) + nbsp; });

  w.remplacer(QStringLiteral("#DateNaissance#"), QString());
  // The sender's number is a fallback: a candidate column of that name with a value has already
  // replaced the code in colonnesCandidat().
  w.remplacer(QStringLiteral("#telephone#"), w.v(w.ctx.expediteur.telephone));

  // A first name of two characters or fewer, or no candidate row, leaves the three civility codes
  // in the text.
  if (cv.existe() && cv.texte(QStringLiteral("Prenom")).size() > 2) {
    const QString civilite =
        cv.texte(QStringLiteral("Sexe")) == u"F" ? QStringLiteral("Mme") : QStringLiteral("M.");
    const QString longue = TraitementChaines::CiviliteLongue(civilite);
    w.remplacer(QStringLiteral("#titre#"), longue);
    w.remplacer(QStringLiteral("#titrecourt#"), civilite);
    w.remplacer(QStringLiteral("#titrelong#"), longue);
  }
}

void photographie(Travail &w, const Ligne &cv, const QString &numContactPhoto) {
  if (!w.contientExact(QStringLiteral("#Photographie#"))) return;
  const QString pj = w.ctx.reglages.chemin + QStringLiteral("/PJ/");
  // Paths are tried in order and the first existing file wins: the photograph in the folder of the
  // CV's company, then image1 of the merged company, then the one filed under the contact's
  // number. If none exists the code is emptied.
  QStringList essais;
  if (cv.existe() && !cv.nul(QStringLiteral("NumSoc")))
    essais << pj + u'S' + cv.texte(QStringLiteral("NumSoc")) + QStringLiteral("/PhotoIdentite.bmp");
  const QString dossier = pj + u'S' + QString::number(w.numSoc);
  for (const char *ext : {"jpg", "jpeg", "png"})
    essais << dossier + QStringLiteral("/image1.") + QLatin1String(ext);
  essais << pj + QStringLiteral("Photos/P") + numContactPhoto + QStringLiteral(".bmp");
  QString image;
  for (const QString &e : essais) {
    if (QFileInfo(e).isFile()) {
      // The grey #808080 of the border is not final: couleurs() runs afterwards and replaces it
      // with the CV colour.
      image = QStringLiteral(
                  "<IMG border=3 WIDTH=100px style='border-color:#808080' align=right "
                  "SRC='") +
              AdresseFichier(e) + QStringLiteral("'>");
      break;
    }
  }
  w.remplacerExact(QStringLiteral("#Photographie#"), image);
}

void couleurs(Travail &w) {
  const double n = Val(w.ctx.reglages.couleurCV);
  // Zero, negative or unreadable settings become 0, which is black. The upper bound keeps the
  // rounding within a 64-bit integer.
  const qint64 valeur = n > 0 && n < 4.0e18 ? qRound64(n) : 0;
  const QString texte = QString::number(valeur);
  if (w.ctx.reglages.duProgramme && Parametres::Valeur(QStringLiteral("CouleurCV")) != texte)
    Parametres::FixerValeur(QStringLiteral("CouleurCV"), texte);
  const int bgr = int(valeur & 0xFFFFFF);
  w.remplacerExact(QStringLiteral("#808080"), u'#' + ModTamsrow::CouleurHTML(QString::number(bgr)));
  // Moves a channel most of the way to white: 0 becomes 222, 128 becomes 238 and 255 stays 255.
  // The result never exceeds 255, so the channels can be added back together without carrying into
  // each other.
  auto eclaircir = [](int c) { return qRound(c + (255 - c) / 1.15); };
  const int clair = eclaircir(TraitementChaines::Rouge(bgr)) +
                    256 * eclaircir(TraitementChaines::Vert(bgr)) +
                    65536 * eclaircir(TraitementChaines::Bleu(bgr));
  w.remplacerExact(QStringLiteral("#c0c0c0"),
                   u'#' + ModTamsrow::CouleurHTML(QString::number(clair)));
}

// Upper case without accents: how the base compares family names (case- and
// accent-insensitive), for the prefix test and the order of families.
QString pliage(const QString &s) {
  // Decomposition splits "É" into "E" and a combining accent, and the loop drops the accent:
  // "Écoles" becomes "ECOLES".
  const QString d = s.normalized(QString::NormalizationForm_D);
  QString r;
  r.reserve(d.size());
  for (const QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing) r += c.toUpper();
  return r;
}

void listesReferentiel(Travail &w, const QString &contenu) {
  struct Prefixe {
    const char16_t *nom;
    bool couperDerniere;  // the final comma of the list is cut
  };
  static const Prefixe prefixes[] = {{u"Compétences", true}, {u"Domaines", true},
                                     {u"Écoles", true},      {u"Métiers", false},
                                     {u"Diplômes", false},   {u"Sociétés", false}};
  constexpr int kPrefixes = int(std::size(prefixes));
  bool present[kPrefixes] = {};
  bool unPresent = false;
  // The search text has no closing "#", so any code that begins with the prefix counts, such as
  // "#Compétences" followed by the rest of a family name. If none is there, the table is not read.
  for (int i = 0; i < kPrefixes; ++i)
    unPresent |= present[i] = w.contientExact(u'#' + QString::fromUtf16(prefixes[i].nom));
  if (!unPresent) return;

  // Every active term, read once (one pass over the table rather than one sorted read per
  // prefix), grouped by the prefix its family begins with.
  struct Famille {
    QString nom, cle;
    QStringList termes;
  };
  QList<Famille> familles[kPrefixes];
  {
    QString plis[kPrefixes];
    for (int i = 0; i < kPrefixes; ++i) plis[i] = pliage(QString::fromUtf16(prefixes[i].nom));
    // Remembers the decision for each family name, including "none", so the prefixes are tested
    // once per family and not once per term. It holds an index because the lists grow and their
    // elements may move.
    QHash<QString, std::pair<int, qsizetype>> place;  // family -> (prefix, index), -1: none
    QSqlQuery q = Sql::executer(QStringLiteral("SELECT Famille, Terme FROM Referentiel WHERE "
                                               "Actif = ") +
                                Sql::booleen(true));
    while (q.isActive() && q.next()) {
      const QString nom = q.value(0).toString();
      auto it = place.find(nom);
      if (it == place.end()) {
        const QString cle = pliage(nom);
        int p = -1;
        // The first matching prefix in the order of the table takes the family, so a family
        // belongs to one list at most.
        for (int i = 0; i < kPrefixes && p < 0; ++i)
          if (present[i] && cle.startsWith(plis[i])) p = i;
        qsizetype n = -1;
        if (p >= 0) {
          n = familles[p].size();
          familles[p].append({nom, cle, {}});
        }
        it = place.insert(nom, {p, n});
      }
      if (it->first >= 0 && !q.value(1).isNull())
        familles[it->first][it->second].termes << q.value(1).toString();
    }
  }

  std::optional<IndexCle> cleCV;
  for (int i = 0; i < kPrefixes; ++i) {
    if (!present[i] || familles[i].isEmpty()) continue;
    const Prefixe &p = prefixes[i];
    // Métiers are looked for in the document as merged so far, the others in the CV.
    std::optional<IndexCle> cleTexte;
    const IndexCle *source = nullptr;
    // The key is built from w.t at this moment, so it includes the lists already merged in this
    // loop. Moving Métiers within `prefixes` would change what its terms are searched in.
    if (QStringView(p.nom) == u"Métiers") {
      cleTexte.emplace(TraitementChaines::NormaliserChaine(Systeme::HtmlVersTexte(w.t)));
      source = &*cleTexte;
    } else {
      // The CV text does not change during the loop, so one index is built at first need and
      // shared by the other five prefixes.
      if (!cleCV) cleCV.emplace(TraitementChaines::NormaliserChaine(contenu));
      source = &*cleCV;
    }
    // Families in the base's order of names; the terms found in the order of theirs.
    QList<Famille> &liste = familles[i];
    // Names that differ only by case or accents have equal keys; comparing the names themselves
    // then keeps their order fixed.
    std::sort(liste.begin(), liste.end(), [](const Famille &a, const Famille &b) {
      return a.cle != b.cle ? a.cle < b.cle : a.nom < b.nom;
    });
    for (const Famille &f : liste) {
      QList<std::pair<QString, QString>> trouves;  // (order key, term)
      for (const QString &terme : f.termes)
        if (!terme.isEmpty() && source->contient(TraitementChaines::Majuscules(terme)))
          trouves.append({pliage(terme), terme});
      std::sort(trouves.begin(), trouves.end());
      QString texte;
      for (const auto &t : trouves) texte += t.second + u',';
      // "PHP,SQL," is cut to "PHP,SQL" and then spaced as "PHP, SQL". Métiers, Diplômes and
      // Sociétés keep the ending and give "PHP, SQL, ".
      if (p.couperDerniere && texte.size() > 2) texte.chop(1);
      texte.replace(u',', QStringLiteral(", "));
      // The code is the family name without its blanks. A family with no term found yields an
      // empty text, so its code disappears.
      w.remplacer(u'#' + QString(f.nom).remove(u' ') + u'#', w.v(texte));
    }
  }
}

}  // namespace

ModTamsrow::ContexteCV ContexteRendu(const Travail &w) {
  ModTamsrow::ContexteCV c;
  c.couleurCV = w.ctx.reglages.couleurCV;
  c.choixMEF = w.ctx.reglages.choixMEF;
  c.courrierVisible = w.ctx.courrier.has_value();
  return c;
}

QString PageCV(const Travail &w, const QString &contenuCV) {
  const QStringList f = champsSections(contenuCV);
  // A record without any "|" is taken whole as the CV text. Otherwise the text is field 8, and a
  // record too short to have one gives an empty page.
  const QString texte = f.size() == 1 ? contenuCV : f.value(8);
  if (texte.isEmpty()) return QString();
  return ModTamsrow::CVenHTML(texte, 1, ContexteRendu(w));
}

// Fills the candidate's codes in a fixed order, each step leaving to the next what it could not
// fill. Without one of the three markers tested here nothing is touched, not even #Age# or the
// colours.
void PhaseCandidat(Travail &w) {
  if (!w.contientExact(QStringLiteral("CV#")) && !w.contientExact(QStringLiteral("Etudes#")) &&
      !w.contientExact(QStringLiteral("#Competences#")))
    return;
  Ligne cv;
  QString contenu, numContactPhoto;
  if (const auto &f = w.ctx.candidat) {
    // The candidate window: the candidate given, else the one shown, else the candidate of the
    // contact, else the window's own fields. Its sections are always the shown ones.
    if (w.numCV == 0 && Val(f->num) > 0) w.numCV = qint32(Val(f->num));
    contactDuCandidat(w, w.numContact);
    if (w.numCV == 0 && w.numContact > 0) {
      QVariantList v{w.numContact};
      const QString vus = w.et(w.regle().candidats(QStringLiteral("CV")), &v);
      // A contact may have several CVs; ordering by number makes the choice the same on every
      // merge.
      cv = LireLigne(QStringLiteral("CV"),
                     QStringLiteral("SELECT * FROM CV WHERE NumContact = ?") + vus +
                         QStringLiteral(" ORDER BY Num"),
                     v);
    } else if (w.numCV > 0) {
      QVariantList v{w.numCV};
      const QString vus = w.et(w.regle().candidats(QStringLiteral("CV")), &v);
      cv = LireLigne(QStringLiteral("CV"), QStringLiteral("SELECT * FROM CV WHERE Num = ?") + vus,
                     v);
    } else {
      // Here `cv` stays empty, so the row steps below are skipped: #Age# is blanked and the
      // civility codes are left alone.
      for (const Controle &c : f->controles) {
        const QString valeur = w.v(anneeSeule(c.nom, c.texte));
        w.remplacer(u'#' + c.nom + QStringLiteral("CV#"), valeur);
        w.remplacer(u'#' + c.nom + u'#', valeur);
      }
    }
    contenu = f->contenuCV;
    numContactPhoto = f->numContact;
  } else {
    // No candidate window: the merged candidate and everything of its own.
    cv = w.candidatDesDonnees();
    // With no candidate the phase ends before couleurs() and listesReferentiel(), so the greys and
    // the referential codes stay as they are.
    if (!cv.existe()) return;
    contactDuCandidat(w, cv.valeur(QStringLiteral("NumContact")).toLongLong());
    contenu = cv.texte(QStringLiteral("ContenuCV"));
    numContactPhoto = cv.texte(QStringLiteral("NumContact"));
  }
  if (cv.existe()) {
    etatCivil(w, cv);
    colonnesCandidat(w, cv);
  }
  sections(w, cv, contenu);
  photographie(w, cv, numContactPhoto);
  couleurs(w);
  // Comes last because Métiers are searched in the merged text, which by now holds the candidate's
  // columns and sections.
  listesReferentiel(w, contenu);
}

}  // namespace Fusion::Interne
