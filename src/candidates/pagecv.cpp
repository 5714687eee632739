/*
 * Builds the HTML page that shows one CV and writes it to a file. Construire splits the stored
 * text into sections, then either merges a template or renders the full text with the photo, and
 * next inserts the assignments box and the BODY tags. The box goes in before the BODY tag, since
 * both are anchored on the opening HTML tag. Construire only returns the Page; saving its html is
 * a separate call to Ecrire, for which FichierPage supplies a path.
 */
#include "candidates/pagecv.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QUrl>

#include "common/conversions.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "cvanalysis/cvhtml.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/fusion.h"

namespace PageCV {

namespace {

const QString rc = QStringLiteral("\r\n");

void tracerPageCV(const QString &etape, const QString &valeur) {
  Systeme::LogDebug(QStringLiteral("FormCV - AfficherImageCV"), etape, valeur);
}

// Text that is not a whole number, including empty text, gives 0.
qint32 entierPageCV(const QString &t) {
  return t.trimmed().toInt();
}

}  // namespace

QStringList Sections(const QString &contenuCV) {
  // The thirteen added bars guarantee at least fourteen parts, even for an empty CV, so Construire
  // can index sections 0 to 8 without checking the size.
  return (contenuCV + QString(13, u'|')).split(u'|');
}

QString FichierPhoto(const QString &chemin, const QString &numSoc, const QString &numContact) {
  // The order of the list is the priority: the files of the company folder come before the
  // contact's photo. A blank number adds no path, and the answer is empty when none of the files
  // exists.
  const QString soc = chemin + QStringLiteral("/PJ/S") + numSoc.trimmed();
  QStringList essais;
  if (!numSoc.trimmed().isEmpty())
    essais << soc + QStringLiteral("/PhotoIdentite.bmp") << soc + QStringLiteral("/image1.jpg")
           << soc + QStringLiteral("/image1.jpeg") << soc + QStringLiteral("/image1.png");
  if (!numContact.trimmed().isEmpty())
    essais << chemin + QStringLiteral("/PJ/Photos/P") + numContact.trimmed() +
                  QStringLiteral(".bmp");
  for (const QString &f : essais)
    if (QFileInfo(f).isFile()) return f;
  return {};
}

bool CadreVoulu(const Entree &e) {
  if (!e.alertes) return false;
  // The blanks on both sides stop 12 from matching inside 3124. Past 63000 characters the list is
  // not searched at all, and CadreAffectations decides from the database, giving an empty box when
  // there is no link.
  return e.affectations.size() > 63000 || e.affectations.contains(u' ' + e.num.trimmed() + u' ');
}

QString CadreAffectations(qint64 numCV) {
  // The links of a candidate and to an offer the user may see, of a company he may see.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // The condition on Categorie also drops rows where it is null, as SQL comparisons with null are
  // not true.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT DISTINCT Societes.RaisonSociale, CVAO.Categorie, CVAO.DateLien "
                     "FROM Societes, AO, CVAO"),
      Filtre(QStringLiteral("CVAO.NumCV = ? AND CVAO.NumAO = AO.Num AND Societes.Num = AO.NumSoc "
                            "AND CVAO.Categorie <> ?"),
             {numCV, QStringLiteral("Pressentis")})
          .et(regle.offres(QStringLiteral("AO")))
          .et(regle.societes(QStringLiteral("Societes")))
          .et(regle.parCandidat(QStringLiteral("CVAO.NumCV"))),
      QStringLiteral("ORDER BY CVAO.DateLien DESC")));
  QString lignes;
  QString derniere;
  bool premiere = true;
  while (q.next()) {
    const QString societe = q.value(0).toString();
    // Only neighbouring rows of the same company are merged, the most recent link being kept:
    // companies A, A, B, A give the lines A, B, A. `premiere` keeps a first row with an empty
    // company name from being taken for a repeat.
    if (!premiere && societe == derniere) continue;
    premiere = false;
    derniere = societe;
    const QDateTime d = Sql::lireDateHeure(q.value(2));
    // A value that can't be read as a date is shown as its first ten characters.
    const QString date =
        d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : q.value(2).toString().left(10);
    lignes += date + u' ' + ::Fusion::EchapperHtml(q.value(1).toString()) + u' ' +
              ::Fusion::EchapperHtml(societe) + QStringLiteral("<br>");
  }
  // Still true when no row was read, which includes a failed query; the caller then inserts
  // nothing.
  if (premiere) return {};
  return QStringLiteral(
             "<TABLE WIDTH=100% BORDER=1 BORDERCOLOR=#EE7722 CELLPADDING=4 "
             "CELLSPACING=0><TR><TD BGCOLOR=#FFEECC><FONT SIZE=2 FACE=ARIAL "
             "COLOR=#EE7722>") +
         lignes + QStringLiteral("</FONT></TD></TR></TABLE><BR>");
}

Page Construire(const Entree &e, const Fusionneur &fusion) {
  Page p;
  tracerPageCV(QStringLiteral("début"), QStringLiteral("start"));
  p.sections = Sections(e.contenuCV);
  // A reference into p.sections: the text rebuilt below for a CV under 50 characters is also what
  // the returned page holds as section 8.
  QString &complet = p.sections[8];
  if (complet.size() < 50)
    complet = e.nom + u' ' + e.prenom + rc + e.fonction + rc + p.sections.at(0) + rc +
              p.sections.at(1) + rc + p.sections.at(2) + rc + p.sections.at(3) + rc +
              p.sections.at(4);
  p.libDiplome = e.libDiplome;
  if (p.libDiplome.isEmpty()) {
    const QStringList lignes = p.sections.at(3).split(rc);
    // The diploma is taken from the second line of section 3, up to the first full stop:
    // "Formation", then "Master info. Paris", gives "MASTER INFO".
    if (lignes.size() >= 2) {
      p.libDiplome = lignes.at(1).toUpper();
      const qsizetype point = p.libDiplome.indexOf(u'.');
      if (point >= 0) p.libDiplome = p.libDiplome.left(point);
    }
  }
  tracerPageCV(QStringLiteral("contenu"),
               e.sourceModele.isEmpty() ? QStringLiteral("original") : QStringLiteral("modele"));
  if (!e.sourceModele.isEmpty()) {
    // Without a merge function the template source is used as it stands. On this branch no photo
    // is looked for, so p.photo stays empty.
    p.html = fusion ? fusion(e.sourceModele, entierPageCV(e.numSoc), entierPageCV(e.numContact),
                             entierPageCV(e.num))
                    : e.sourceModele;
  } else {
    p.photo = FichierPhoto(e.chemin, e.numSoc, e.numContact);
    ModTamsrow::ContexteCV ctx = ModTamsrow::ContexteCV::duProgramme();
    ctx.motsEnGras = e.motsEnGras;
    ctx.competencesFiltre = e.competencesFiltre;
    ctx.couleurRecherche = e.couleurRecherche;
    // Emptied so that a template held by the program's context does not reach CVenHTML: this
    // branch renders the original text.
    ctx.sourceModele.clear();
    p.html = QStringLiteral("<HTML>");
    if (!p.photo.isEmpty())
      p.html += QStringLiteral("<IMG style='WIDTH: 133px' align=right SRC='") +
                ::Fusion::EchapperHtml(QUrl::fromLocalFile(p.photo).toString(QUrl::FullyEncoded)) +
                QStringLiteral("'>");
    p.html += QStringLiteral("<FONT color=0 size=2 face=Arial>") +
              ModTamsrow::CVenHTML(complet, -1, ctx) + QStringLiteral("</HTML>     ");
  }
  if (CadreVoulu(e)) {
    tracerPageCV(QStringLiteral("affectations"), e.num);
    const QString cadre = CadreAffectations(e.num.trimmed().toLongLong());
    if (!cadre.isEmpty()) {
      // Read before the replacement, and case-sensitive like it: the flag says whether the box
      // found its place, so a template written with "<html>" gets no box and leaves it false.
      p.cadreAffectations = p.html.contains(QLatin1String("<HTML>"));
      p.html.replace(QLatin1String("<HTML>"), QStringLiteral("<HTML>") + cadre);
    }
  }
  static const QRegularExpression ouverture(QStringLiteral("<HTML>"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression fermeture(QStringLiteral("</HTML>"),
                                            QRegularExpression::CaseInsensitiveOption);
  // Matches the tag in either case. A right click moves the location to #contextmenu, and
  // returning false suppresses the browser's own menu.
  p.html.replace(ouverture, QStringLiteral("<HTML><BODY oncontextmenu=\"location.href='#"
                                           "contextmenu';return false\">"));
  p.html.replace(fermeture, QStringLiteral("<BR><BR></BODY></HTML>"));
  tracerPageCV(QStringLiteral("fin"), QStringLiteral("ok"));
  return p;
}

QString FichierPage() {
  // The name is fixed, so each page written there replaces the one before.
  return Plateforme::DossierTemp() + QStringLiteral("/Orvelle.html");
}

Ecriture Ecrire(const QString &chemin, const QString &html) {
  QFile ancien(chemin);
  // The old file is removed first so that a page that can't be deleted is reported as Verrouillee,
  // apart from a failure to create the new one. When Impossible is returned, the old page is
  // already gone.
  if (ancien.exists() && !ancien.remove()) return Ecriture::Verrouillee;
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Ecriture::Impossible;
  // The declared charset must match the toUtf8 conversion, or accented letters would display
  // wrongly.
  const QByteArray texte =
      (QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">") +
       Systeme::TexteVersHtml(html) + rc)
          .toUtf8();
  // Both sizes are in bytes, after encoding. A short write deletes the file, so no truncated page
  // is left to be shown.
  if (f.write(texte) != texte.size()) {
    f.close();
    f.remove();
    return Ecriture::Impossible;
  }
  f.close();
  return Ecriture::Ecrite;
}

}  // namespace PageCV
