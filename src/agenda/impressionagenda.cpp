/*
 * Turns the agenda's current view into an HTML page in the temporary folder and sends it to the
 * printer. Imprimer drives the whole path: EcrirePage picks a file name, has Page build the text,
 * and writes it before printing starts. Page chooses the month, planning or week table from
 * modeVue and wraps it with title and footer. An empty path is the failure signal passed up from
 * ChoisirFichier to the caller.
 */
#include "agenda/impressionagenda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "agenda/vuemois.h"
#include "common/avis.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "documents/impression.h"

namespace ImpressionAgenda {

namespace {

// Opened by each table function and closed by Page, so a table's text is not complete on its own.
const QString iagTable = QStringLiteral("<table border=1 bordercolor=#C0C0C0 width=100%>");

}  // namespace

// Label of one entry: the whole company name, or the first 30 characters of the title when there
// is none, then the type on its own line. The cut comes before the escaping so that it cannot
// split an HTML entity.
QString LibelleEntree(const EntreeGrille &e) {
  QString libelle = e.Societe.isEmpty() ? e.Titre.left(30) : e.Societe;
  // Takes out every occurrence, not just a leading one, and applies to a title as well. The line
  // break test follows because this removal can bring one to the front.
  libelle.remove(QStringLiteral("PARTICULIER "));
  if (libelle.startsWith(QLatin1String("\r\n"))) libelle.remove(0, 2);
  return libelle.toHtmlEscaped() + QStringLiteral("<br>") + e.Type.toHtmlEscaped();
}

// One row per half hour, each merging two quarter slots of the grid.
QString TableSemaine(const Vue &v) {
  QStringList l;
  l << iagTable;
  QString tete = QStringLiteral(
      "<tr BGCOLOR=#E0E0E0><td align=center width=8%><FONT SIZE=2>Jours/Heures</td>");
  for (int d = 0; d < 7; ++d) {
    tete += d < 5 ? QStringLiteral("<td align=center width=14%><FONT SIZE=2><b>")
                  : QStringLiteral("<td align=center width=10%><FONT SIZE=2><b>");
    tete += v.jours[size_t(d)].toHtmlEscaped() + QStringLiteral("</b><br>") +
            v.dates[size_t(d)].toHtmlEscaped() + QStringLiteral("</td>");
  }
  l << tete + QStringLiteral("</tr>");
  // r counts quarters: r = 10 gives hour 8 + 10 / 4 = 10 and remainder 2, so 10:30. The last row,
  // r = 44, is 19:00 and reads slots 44 and 45, the end of the grid.
  for (int r = 0; r <= 44; r += 2) {
    const QString hh = QStringLiteral("%1").arg(8 + r / 4, 2, 10, QLatin1Char('0'));
    QString ligne =
        r % 4 == 0 ? QStringLiteral("<tr bgcolor=#EEEEEE><td>") + hh + QStringLiteral(":00</td>")
                   : QStringLiteral("<tr><td>") + hh + QStringLiteral(":30</td>");
    for (int d = 0; d < 7; ++d) {
      // Only the slot where an entry begins counts, not those it covers, so a long event shades a
      // single row. One starting at 08:15 appears in the 08:00 row.
      const bool a = v.grille.estEntree(d, r), b = v.grille.estEntree(d, r + 1);
      if (!a && !b)
        ligne += d >= 5 ? QStringLiteral("<TD bgcolor=#eeeeee><FONT SIZE=1>")
                        : QStringLiteral("<TD><FONT SIZE=1>");
      else
        ligne += QStringLiteral("<TD bgcolor=#D0D0D0><FONT SIZE=1>");
      if (a) ligne += LibelleEntree(v.grille.cellule(d, r).entree);
      if (b) {
        if (a) ligne += QStringLiteral("<br>");
        ligne += LibelleEntree(v.grille.cellule(d, r + 1).entree);
      }
      ligne += QStringLiteral("</td>");
    }
    l << ligne + QStringLiteral("</tr>");
  }
  return l.join(QLatin1Char('\n'));
}

// Six rows are needed for the longest case: an offset of 6 plus 31 days takes 37 cells, more than
// five weeks hold.
QString TableMois(const Vue &v) {
  QStringList l;
  l << iagTable;
  QString tete = QStringLiteral("<tr BGCOLOR=#E0E0E0>");
  for (int d = 0; d < 7; ++d)
    tete += QStringLiteral("<td align=center width=14%><FONT SIZE=2><b>") +
            v.jours[size_t(d)].toHtmlEscaped() + QStringLiteral("</b></td>");
  l << tete + QStringLiteral("</tr>");
  const int decalage = ReglesMois::Decalage(v.jourConsulte);
  const int longueur = v.jourConsulte.daysInMonth();
  for (int rang = 0; rang < 6; ++rang) {
    QString ligne = QStringLiteral("<tr>");
    for (int c = 0; c < 7; ++c) {
      // With an offset of 2, the first two cells give -1 and 0 and stay blank, and the third is
      // day 1.
      const int jour = 7 * rang + c - decalage + 1;
      if (jour < 1 || jour > longueur) {
        ligne += QStringLiteral("<td></td>");
        continue;
      }
      ligne +=
          QStringLiteral("<td valign=top>") + QString::number(jour) + QStringLiteral("</font>");
      // Summaries are indexed from 0, and value() yields an empty string where none is stored.
      // Such a day gets blank lines to keep its row's height.
      const QString resume = v.resumes.value(jour - 1);
      if (!resume.isEmpty())
        ligne += QStringLiteral("<table width=100%><tr bgcolor=#D0D0D0><font size=1>") + resume +
                 QStringLiteral("</font></tr></table>");
      else
        ligne += QStringLiteral("<br>&nbsp;<br>&nbsp;<br>&nbsp;");
      ligne += QStringLiteral("</td>");
    }
    l << ligne + QStringLiteral("</tr>");
  }
  return l.join(QLatin1Char('\n'));
}

// One row per planning line, with the day count moved ahead of the two dates to match the
// headings.
QString TablePlanning(const Vue &v) {
  QStringList l;
  l << iagTable;
  l << QStringLiteral(
      "<tr BGCOLOR=#E0E0E0><td align=center width=14%><FONT SIZE=2><b>Société</b></td>"
      "<td align=center width=14%><FONT SIZE=2><b>Durée</b></td>"
      "<td align=center width=14%><FONT SIZE=2><b>Date début</b></td>"
      "<td align=center width=14%><FONT SIZE=2><b>Date fin</b></td></tr>");
  int n = 0;
  for (const QString &entree : v.lignesPlanning) {
    // The first empty line ends the list, even if others follow it; at most 200 rows are printed.
    if (entree.isEmpty() || n >= 200) break;
    const QStringList f = entree.split(QLatin1Char(';'));
    // The company's name may itself hold ";": the last three fields are the dates and days.
    const int k = int(f.size());
    // "A;B;d1;d2;3" has five fields: the first two are rejoined as "A;B", and the rest are start,
    // end and days. With fewer than four fields, only the first is kept and the other cells stay
    // empty.
    const QString societe = f.mid(0, std::max(1, k - 3)).join(QLatin1Char(';'));
    const QString debut = k >= 4 ? f.at(k - 3).left(10) : QString();
    const QString fin = k >= 4 ? f.at(k - 2).left(10) : QString();
    const QString jours = k >= 4 ? f.at(k - 1) : QString();
    const QString cellule = QStringLiteral("<td width=14%><FONT SIZE=2>");
    l << QStringLiteral("<tr>") + cellule + societe.toHtmlEscaped() + QStringLiteral("</td>") +
             cellule + jours.toHtmlEscaped() + QStringLiteral("</td>") + cellule + debut.toHtmlEscaped() +
             QStringLiteral("</td>") + cellule + fin.toHtmlEscaped() + QStringLiteral("</td></tr>");
    ++n;
  }
  return l.join(QLatin1Char('\n'));
}

// The charset declared here must match the toUtf8() used by EcrirePage, or accented letters print
// wrongly. A modeVue other than 1 or 2 gives the week.
QString Page(const Vue &v) {
  QStringList l;
  l << QStringLiteral("<html>");
  l << QStringLiteral("<head><meta charset=\"utf-8\"></head>");
  l << QStringLiteral("<font face='Arial' size=5><b>Calendrier - ") + v.titre.toHtmlEscaped() +
           QStringLiteral("</b><hr>");
  l << (v.modeVue == 1 ? TableMois(v) : v.modeVue == 2 ? TablePlanning(v) : TableSemaine(v));
  l << QStringLiteral("</table>");
  l << QStringLiteral("<hr><font face='Arial' size=1>Édité le ") +
           v.aujourdhui.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" depuis Tamsrow par ") + v.utilisateur.toHtmlEscaped() +
           QStringLiteral("</FONT></html>");
  return l.join(QLatin1Char('\n'));
}

// Returns the first name that is free or whose old file can be deleted. When deletion fails, for
// instance on a file held open, the next name is tried; an empty string means none of the three is
// usable.
QString ChoisirFichier(const QString &dossier) {
  const QDir d(dossier);
  for (const char *nom : {"Quelvar.html", "Quelvar2.html", "Quelvar3.html"}) {
    const QString chemin = d.filePath(QString::fromLatin1(nom));
    const QFileInfo info(chemin);
    // exists() follows links and is false for a broken one, so the link test is needed to notice
    // it.
    if (!info.exists() && !info.isSymLink()) return chemin;
    // A link is removed, never written through; a folder in the page's place is passed over.
    if ((info.isSymLink() || info.isFile()) && QFile::remove(chemin)) return chemin;
  }
  return QString();
}

QString EcrirePage(const Vue &v) {
  const QString chemin = ChoisirFichier(Plateforme::DossierTemp());
  if (chemin.isEmpty()) {
    Systeme::LogError(QStringLiteral("ImpressionAgenda.EcrirePage"), 0,
                      QStringLiteral("Aucun des fichiers Quelvar.html, Quelvar2.html, "
                                     "Quelvar3.html n'est disponible"));
    return QString();
  }
  // QSaveFile writes to a temporary file and puts it under the final name only at commit(), so a
  // failed write leaves no partial page at this path.
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly) || f.write(Page(v).toUtf8()) < 0 || !f.commit()) {
    Systeme::LogError(QStringLiteral("ImpressionAgenda.EcrirePage"), 0,
                      QStringLiteral("Page d'impression non écrite : ") + chemin);
    return QString();
  }
  return chemin;
}

// Returns an empty string only when no page could be written. A print that times out shows its
// message but still returns the path, so a non-empty result does not prove that anything was
// printed.
QString Imprimer(const Vue &v) {
  const QString chemin = EcrirePage(v);
  if (chemin.isEmpty()) {
    Systeme::AfficherMessage(ModImpression::kMessageFichier);
    return QString();
  }
  const Systeme::AvisValeur<ModImpression::Issue> impression = ModImpression::ImprimerPage(chemin);
  // The notice from printing is shown before the timeout message, whatever the outcome.
  Systeme::Afficher(impression.avis);
  if (impression.valeur == ModImpression::Issue::DelaiDepasse)
    Systeme::AfficherMessage(ModImpression::kMessageFichier);
  return chemin;
}

}  // namespace ImpressionAgenda
