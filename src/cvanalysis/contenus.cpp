// Company identity from free text: preparing the text into lines, deciding between one
// company and a listing, and reading the single identity.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

#include "common/chaines.h"
#include "common/journal.h"
#include "cvanalysis/analysedescontenus.h"
#include "cvanalysis/contenusinterne.h"
#include "cvanalysis/outilstexte.h"

namespace AnalyseDesContenus {

namespace {

const QString CRLFContenus = QStringLiteral("\r\n");
// Capital-letter words standing for "@", "." and "-" while the search key runs, which
// would otherwise blank them out.
const QString ARO = QStringLiteral("QZAROQZ");
const QString PNT = QStringLiteral("QZPNTQZ");
const QString TRT = QStringLiteral("QZTRTQZ");

using ModTamsrow::Interne::sansEspacesBords;

}  // namespace

// Lets pending events run at every line index divisible by 50, and only on the application's own
// thread; without an application it does nothing. Events handled here can run other code in the
// middle of a scan, so a caller must not rely on shared state staying unchanged across the call.
void Interne::laisserVivre(qsizetype ligne) {
  if (ligne % 50 != 0) return;
  auto *app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
}

// Works in four stages: abbreviations are protected, breaks are put where glued words or
// punctuation show a new line, the text is folded to capitals, then labels and numbers are given
// lines of their own. The order matters, as each stage relies on the marks left by the one before.
QString PreparerTexte(const QString &texte) {
  if (texte.isEmpty()) return {};
  QString t = texte;
  t.replace(QStringLiteral("(at)"), QStringLiteral("@"));
  // A sacrificial last word: the character loop stops before its final letter and the word loop
  // drops the "RIE" that remains, so the text's own last word survives both.
  t += QStringLiteral(" rien");
  t.replace(QStringLiteral("Bât."), QStringLiteral("BAT "));
  // A dot followed by a blank becomes a line break further down; without this, "Av. Foch" would be
  // cut in two.
  t.replace(QStringLiteral("Av."), QStringLiteral("Av"));
  t.replace(QStringLiteral("av."), QStringLiteral("av"));
  t.replace(QStringLiteral("[arobase]"), QStringLiteral("@"));
  t.replace(QStringLiteral("PDG"), QStringLiteral("PDG") + CRLFContenus);
  t.replace(QStringLiteral("S.A.S."), QStringLiteral("SAS"));
  t.replace(QStringLiteral("B.P."), QStringLiteral("BP "));
  t.replace(QStringLiteral(" RN"), QStringLiteral(" RN "));

  QString r;
  r.reserve(t.size() + t.size() / 4);
  for (qsizetype k = 0; k + 1 < t.size(); ++k) {
    const QChar brut = t.at(k), c = brut.toUpper(), n = t.at(k + 1);
    r += c;
    if (c >= u'A' && c <= u'Z' && EstNumerique(QString(n)) &&
        !QStringView(t).mid(k, 10).contains(u'@'))
      r += CRLFContenus;
    // Tested on the character as typed, since `c` is already a capital: "ParisFrance" becomes two
    // lines.
    if (brut >= u'a' && brut <= u'z' && n >= u'A' && n <= u'Z') r += CRLFContenus;
    if (c == u'.' && n >= u'0' && n <= u'9') {
      // The "." is the last character written unless a break followed it; it is not here.
      r[r.size() - 1] = u' ';
    }
  }

  // Dots and dashes that separate must become breaks first; the ones left belong to addresses and
  // compound words and are then coded as letters.
  r.replace(u'@', ARO);
  r.replace(QStringLiteral(":"), CRLFContenus);
  r.replace(QStringLiteral(". "), CRLFContenus);
  r.replace(QStringLiteral(" . "), CRLFContenus);
  r.replace(QStringLiteral(" ."), CRLFContenus);
  r.replace(CRLFContenus + u'.', CRLFContenus);
  r.replace(u'.' + CRLFContenus, CRLFContenus);
  r.replace(QStringLiteral(".\t"), CRLFContenus);
  r.replace(QStringLiteral(" - "), CRLFContenus);
  r.replace(u'.', PNT);
  r.replace(u'-', TRT);
  r.replace(QStringLiteral("\r"), CRLFContenus);
  r.replace(QStringLiteral("\n"), CRLFContenus);
  r.replace(QStringLiteral("\t"), CRLFContenus);
  r.replace(CRLFContenus + CRLFContenus, CRLFContenus);
  r.replace(CRLFContenus + CRLFContenus, CRLFContenus);
  r.replace(CRLFContenus, QStringLiteral(" RC "));
  r.replace(QStringLiteral("  "), QStringLiteral(" "));
  r = TraitementChaines::NormaliserChaine(r);
  // The marks are put back only after the folding. The dash has to be back before the labels are
  // replaced, or "E-MAIL" would not be found.
  r.replace(TRT, QStringLiteral("-"));
  r.remove(QStringLiteral(" ."));
  r.replace(PNT, QStringLiteral("."));
  r.replace(ARO, QStringLiteral("@"));
  r.replace(QStringLiteral(" RC RC "), QStringLiteral(" RC "));
  r.replace(QStringLiteral("EMAIL"), QStringLiteral("EMAIL "));
  // Each label becomes a break, leaving its value alone on a line. "FORME JURIDIQUE" comes before
  // "FORME", which would otherwise leave "JURIDIQUE" behind.
  for (const char *label :
       {"TELEPHONE", "DENOMINATION", "REPRESENTANT", "SIEGE SOCIAL", "FORME JURIDIQUE", "FORME",
        "SIGLE", "NOM COMMERCIALE", "ADDRESS", "ADMIN-C", "E-MAIL", "COUNTRY"})
    r.replace(QString::fromLatin1(label), QStringLiteral(" RC "));
  // A building stays on the line of the address before it.
  r.replace(QStringLiteral(" RC BAT"), QStringLiteral(" BAT"));
  r.replace(QStringLiteral("  "), QStringLiteral(" "));
  // Neighbouring matches cannot share a blank, so one pass is not enough: four separators in a row
  // become three, then two, then one.
  for (int k = 0; k < 3; ++k) r.replace(QStringLiteral(" RC RC "), QStringLiteral(" RC "));

  const QStringList w = r.split(u' ');
  QString resultat = w.at(0) + u' ';
  // A number after a word opens a line: "DUPONT 12 RUE FOCH" is cut before 12. Number groups stay
  // together, as do a number ending its line and one after a short word such as "BP"; the length
  // test also avoids doubling an existing "RC".
  for (qsizetype i = 1; i + 1 < w.size(); ++i) {
    const QString &avant = w.at(i - 1);
    if (EstNumerique(w.at(i)) && !EstNumerique(avant) && w.at(i + 1) != QStringLiteral("RC") &&
        avant.size() > 2 && avant != QStringLiteral("RN") && avant != QStringLiteral("CEDEX") &&
        avant != QStringLiteral("BP"))
      resultat += QStringLiteral("RC ");
    resultat += w.at(i) + u' ';
  }
  return resultat + QStringLiteral(" RIEN");
}

namespace {

// A person's line as typed ("Élodie MARTIN") split into first name and surname, re-cased by the
// rules of manual entry; the analysed line has lost its accents and case, so the typed line
// that folds to it is used when there is one.
void DecouperPersonne(const QString &texte, const QString &analysee, QString *prenom,
                      QString *nom) {
  const QString cle = TraitementChaines::NormaliserChaine(analysee);
  QString tapee = analysee;
  static const QRegularExpression finDeLigne(QStringLiteral("[\\r\\n\\t]"));
  for (const QString &brute : texte.split(finDeLigne, Qt::SkipEmptyParts)) {
    if (TraitementChaines::NormaliserChaine(brute) == cle) {
      tapee = brute;
      break;
    }
  }
  // A ";" in the name would shift the fields of the identity line.
  tapee.remove(u';');
  QStringList mots = tapee.simplified().split(u' ', Qt::SkipEmptyParts);
  // On this return and the one below, both outputs keep what the caller had put in them.
  if (mots.size() < 2) return;
  // The first word is tried before the last, so "Paul MARTIN" and "MARTIN Paul" split the same
  // way.
  qsizetype i = -1;
  if (TraitementChaines::EstPrenom(mots.first()))
    i = 0;
  else if (TraitementChaines::EstPrenom(mots.last()))
    i = mots.size() - 1;
  if (i < 0) return;
  *prenom = TraitementChaines::CassePrenom(mots.takeAt(i));
  *nom = TraitementChaines::CasseNom(mots.join(u' '));
}

}  // namespace

// Decides first whether the text holds one company or several: a directory-like address near the
// top, or two different company names, makes it a listing, which goes to IdentitesAnnuaire.
// Otherwise a second pass fills a single identity, each field from the first line that yields it.
QString IdentiteContenu(const QString &texte) {
  Systeme::LogDebug(QStringLiteral("IdentiteContenu"), QStringLiteral("texte"), texte);
  if (texte.isEmpty()) return {};
  // Changes only how a listing is read; it does not make the text a listing by itself.
  const bool annuaire = texte.contains(QStringLiteral("pagesjaunes"));
  bool liste = false;
  QString candidat;

  const QString cent = texte.mid(5, 100);
  const qsizetype barres = cent.indexOf(QStringLiteral("//"));
  if (barres >= 0) {
    QString apres = cent.mid(barres + 2);
    apres.remove(QStringLiteral("www."));
    // The host's first label; without a dot, what stands before the path.
    qsizetype fin = apres.indexOf(u'.');
    if (fin < 0) {
      fin = apres.size();
      for (const QChar sep : {u'/', u' ', u'\r', u'\n', u'\t'}) {
        const qsizetype k = apres.indexOf(sep);
        if (k >= 0 && k < fin) fin = k;
      }
    }
    const QString hote = TraitementChaines::NormaliserChaine(apres.left(fin));
    bool repertoire = hote == QStringLiteral("SOCIETE");
    for (const char *mot : {"118218", "VIADEO", "ANNUAIRE", "PAGES", "GOOGLE"})
      if (hote.contains(QString::fromLatin1(mot))) repertoire = true;
    for (const char *mot : {"company", "annonce", "tableau", "annuaire"})
      if (cent.contains(QString::fromLatin1(mot))) repertoire = true;
    if (repertoire)
      liste = true;
    else
      candidat = hote;
  }

  // The split gives "", "R", the lines of the text, "R", "": two guards at each end, hence the
  // scans from 2 to size - 3.
  const QString cadre =
      QStringLiteral(" RC R RC ") + PreparerTexte(texte) + QStringLiteral(" RC R RC ");
  const QStringList lignes = cadre.split(QStringLiteral(" RC "));
  const qsizetype fin = lignes.size() - 3;
  auto ligne = [&](qsizetype k) { return k >= 0 && k < lignes.size() ? lignes.at(k) : QString(); };

  if (!liste) {
    // With this word near the top, companies drawn from e-mail addresses are not compared.
    const bool mentions = cadre.left(100).contains(QStringLiteral("MENTIONS"));
    for (qsizetype k = 2; k <= fin; ++k) {
      Interne::laisserVivre(k);
      const QString &l = lignes.at(k);
      const QString n = ligne(k + 1);
      if (l == QStringLiteral("RAISON SOCIALE")) candidat = n;
      const QString email = LigneEmail(l);
      if (!email.isEmpty()) {
        const QString soc = TraitementChaines::SocieteDepuisEmail(email);
        if (!soc.isEmpty() && !mentions) {
          // `candidat` serves only to notice a second, different company; the name written at the
          // end is worked out separately.
          if (!candidat.isEmpty() && candidat != soc)
            liste = true;
          else
            candidat = soc;
        }
      }
      if (l == QStringLiteral("RAISON SOCIALE") || l == QStringLiteral("SOCIETE")) {
        const QString rs = LigneRaisonSociale(n);
        if (!rs.isEmpty()) {
          if (!candidat.isEmpty() && candidat != rs)
            liste = true;
          else
            candidat = rs;
        }
      }
    }
  }
  if (liste) return IdentitesAnnuaire(lignes, annuaire);

  QString raison, nom, prenom, fonction, adresse, cp, ville, telephone, email, site;
  qsizetype ligneNom = -1;
  if (cadre.contains(QStringLiteral("//WWW."))) {
    const qsizetype p = cadre.indexOf(QStringLiteral("WWW."));
    qsizetype f = cadre.indexOf(u' ', p);
    if (f < 0) f = cadre.size();
    site = cadre.mid(p, f - p);
    if (site.endsWith(u'/')) site.chop(1);
    site = site.toLower();
  }
  for (qsizetype k = 2; k <= fin; ++k) {
    const QString &l = lignes.at(k);
    const QString mel = LigneEmail(l);
    if (!mel.isEmpty()) {
      if (email.isEmpty()) email = mel;
      const qsizetype a = email.indexOf(u'@');
      // With no name read so far, the part before the "@" stands in: "jean.martin" is treated as
      // two words. `ligneNom` then stays at -1 and no first name is split off.
      if (nom.isEmpty()) {
        QString avant = email.left(a);
        avant.replace(u'.', u' ').replace(u'-', u' ');
        nom = TraitementChaines::NormaliserChaine(avant);
      }
      if (!nom.isEmpty()) nom = TraitementChaines::NomPropre(nom);
      // The domain of the e-mail replaces a site found above.
      site = QStringLiteral("www.") + email.mid(a + 1);
    }
    if (telephone.isEmpty()) telephone = LigneTelephone(l);
    if (adresse.isEmpty()) adresse = LigneAdresse(l);
    if (fonction.isEmpty()) fonction = LigneFonction(l);
    if (nom.isEmpty()) {
      nom = LigneNomPersonne(l);
      if (!nom.isEmpty()) ligneNom = k;
    }
    if (cp.isEmpty() && !LigneCPVille(l).isEmpty()) {
      cp = l.left(5);
      ville = l.mid(5);
    }
  }
  if (ligneNom >= 0) DecouperPersonne(texte, lignes.at(ligneNom), &prenom, &nom);
  if (email.isEmpty() && !site.isEmpty())
    email = QStringLiteral("webmaster@") + site.mid(site.indexOf(u'.') + 1);
  // A site may carry a path, which would otherwise end up in the address.
  if (email.contains(u'/')) email = email.left(email.indexOf(u'/'));
  raison = TraitementChaines::SocieteDepuisEmail(email);
  // Failing an e-mail, the first line of the text is the company if the second is a street.
  if (raison.isEmpty() && !LigneAdresse(ligne(3)).isEmpty()) raison = ligne(2);
  // Without a company the other fields are dropped too.
  if (sansEspacesBords(raison).isEmpty()) return {};
  return QStringList{raison,    nom,       prenom,    fonction, adresse, cp,       ville,
                     telephone, QString(), QString(), email,    site,    QString()}
             .join(u';') +
         CRLFContenus;
}

}  // namespace AnalyseDesContenus
