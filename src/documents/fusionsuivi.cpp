// The candidate follow-up codes of the merge: the journal of the candidate's own company row
// as an HTML section, one block per event.
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>

#include "common/chaines.h"
#include "common/horloge.h"
#include "data/sql.h"
#include "documents/fusioninterne.h"
#include "events/analysetexte.h"
#include "events/evenement.h"

namespace Fusion::Interne {

namespace {

// Measured in characters of the HTML built, not in events. The test comes after a block is
// complete, so the last block may pass the limit but its tags are never cut.
constexpr qsizetype kTailleMax = 50000;
const QString Q = QStringLiteral("\"");

// Accepts both line ends, so no line keeps a trailing "\r".
QStringList lignes(const QString &texte) {
  static const QRegularExpression fin(QStringLiteral("\r?\n"));
  return texte.split(fin);
}

// The report of a form posted from the quick-entry form: one line per field, "name=value".
QString rapportFormulaire(const Travail &w, const QString &texte) {
  const QStringList l = lignes(texte);
  QString r;
  // Leaves out the first nine lines and the last two. A text of 12 lines gives one candidate line,
  // at index 9; a shorter one gives an empty report.
  for (qsizetype i = 9; i <= l.size() - 3; ++i) {
    const QString &ligne = l.at(i);
    const qsizetype egal = ligne.indexOf(u'=');
    // A field needs at least three characters after the "=": "Age=42" has two and is skipped.
    // Lines containing "#" are skipped as well.
    if (egal < 0 || ligne.contains(u'#') || ligne.size() - egal - 1 < 3) continue;
    // Capitals after each "=" as after a blank, then the field's name in bold.
    QString s = w.v(ligne);
    // The blank makes NomPropre put a capital after the "=", and the control character marks the
    // place. The tag is put in only afterwards, so the change of case cannot touch it.
    s.replace(u'=', QStringLiteral("\x01 "));
    s = TraitementChaines::NomPropre(s);
    s.replace(QStringLiteral("\x01 "), QStringLiteral("</b> : "));
    r += QStringLiteral("<b>") + s + QStringLiteral("<br>");
  }
  return r;
}

// A report written in the event's text: the text with its bold, italic and line break tags.
QString rapportTexte(const Travail &w, const QString &texte) {
  // All is escaped first, then only the bare tags of the list are given back: "&lt;B&gt;" becomes
  // "<b>". A tag with attributes does not match and stays visible as text.
  QString s = w.vBr(texte);
  if (!w.html) return s;
  for (const char *balise : {"b", "/b", "i", "/i", "u", "/u", "br", "hr"}) {
    const QString nom = QString::fromLatin1(balise);
    s.replace(QStringLiteral("&lt;") + nom + QStringLiteral("&gt;"), u'<' + nom + u'>',
              Qt::CaseInsensitive);
  }
  return s;
}

// Builds the journal from the events the user may see. Both follow-up codes receive this same
// text, so the presence of "#suividetail#" adds the detail blocks for "#suivi#" too.
QString fragment(const Travail &w, qint64 numSoc) {
  const bool detail = w.contient(QStringLiteral("#suividetail#"));
  const QString ordre = w.ctx.reglages.anteChrono
                            ? QStringLiteral(" ORDER BY DateEvenement DESC, Num")
                            : QStringLiteral(" ORDER BY DateEvenement, Num");
  QVariantList v{numSoc};
  const QString vus = w.et(w.regle().parSociete(QStringLiteral("Evenements.NumSoc")), &v);
  QSqlQuery q =
      Sql::executer(QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ?") + vus + ordre, v);
  const QDate aujourdhui = Horloge::aujourdhui();
  const QString fleche = AdresseFichier(w.ctx.reglages.dossierImages + QStringLiteral("/down.png"));
  QString f, derniereCle;
  bool enTete = false;
  while (q.isActive() && q.next()) {
    const QDateTime date = Sql::lireDateHeure(q.value(QStringLiteral("DateEvenement")));
    const QString texteDate = TexteDateHeure(date);
    QString texte = q.value(QStringLiteral("Detail")).toString();
    // The key is the day without the time and the first 150 characters. Only neighbours are
    // compared: the same entry at 09:00 and 14:00 shows once, unless another event stands between
    // them.
    const QString cle = texteDate.left(10) + texte.left(150);
    if (cle == derniereCle) continue;
    derniereCle = cle;
    const QString num = QString::number(q.value(QStringLiteral("Num")).toLongLong());
    // The type and the form mark are taken from the whole text, before the cut at "(OTL" below;
    // after it, they could miss words that stand behind the mark.
    const QString type = ModEvenements::DeterminerTypeAction(texte);
    const bool formulaire = texte.contains(QLatin1String("OK=Valider"));
    if (const qsizetype otl = texte.indexOf(QLatin1String("(OTL")); otl >= 0) texte.truncate(otl);
    const QString couleur = u'#' + TraitementChaines::CouleurTypeAction(type);
    const QDate jour = date.date();
    // One heading at most. Latest first, it comes before the first event of today or earlier;
    // oldest first, before the first event after today. An event without a valid date does not
    // trigger it.
    if (!enTete && jour.isValid()) {
      if (w.ctx.reglages.anteChrono && jour <= aujourdhui) {
        f += QStringLiteral("<font size=1>Historique du suivi<hr></font>");
        enTete = true;
      } else if (!w.ctx.reglages.anteChrono && jour > aujourdhui) {
        f += QStringLiteral("<br><i>Actions futures</i><br>&nbsp;<br>");
        enTete = true;
      }
    }
    // 1 January 2030 is not shown as a date: it marks a task to do.
    QString dateAff = jour == QDate(2030, 1, 1)
                          ? QStringLiteral("Tâche à faire")
                          : Horloge::localeFr().toString(jour, QStringLiteral("dd MMM yyyy"));
    // More than 10 characters means that a time was written: from "05/03/2024 14:30:00", position
    // 11 gives "14:30".
    if (texteDate.size() > 10)
      dateAff += QStringLiteral("<br><small>") + texteDate.mid(11, 5) + QStringLiteral("</small>");
    const QString typeMaj = w.v(TraitementChaines::Majuscules(type));
    // The program's own entries read "Système", not the name they are stored under.
    const QString auteur =
        w.v(Evenement::AuteurAffiche(q.value(QStringLiteral("Utilisateur")).toString()));

    if (formulaire || texte.contains(QLatin1String("<b>Compte rendu d entretien</b>"))) {
      // The row opens the report's own hidden block, written right after it.
      f += QStringLiteral("<span style=") + Q + QStringLiteral("cursor:pointer") + Q +
           QStringLiteral(" onclick=") + Q + QStringLiteral("document.getElementById('detent") +
           num + QStringLiteral("').style.display='block';") + Q +
           QStringLiteral("><font size=2>") + dateAff + QStringLiteral(" <font color =") + couleur +
           u'>' + typeMaj + QStringLiteral("</font> (") + auteur +
           QStringLiteral(")</font></span><br>");
      // The id "detent" plus the event's number is the one the onclick above opens. It differs
      // from the "det" ids of the ordinary events, and the two must stay in step with their
      // scripts.
      f += QStringLiteral("<div id=detent") + num + QStringLiteral(" style='display:none'><hr>") +
           (formulaire ? rapportFormulaire(w, texte) : rapportTexte(w, texte)) +
           QStringLiteral("</div>") + CRLF;
    } else {
      // An ordinary event shows its first 70 characters. They are cut before the escaping, so no
      // entity is split in two.
      f += QStringLiteral(
               "<table width=100% border=0><td valign=top width=90><font size=2 "
               "color=grey>") +
           dateAff + QStringLiteral("</td><td align=left  onMouseover=") + Q +
           QStringLiteral("this.bgColor='#FFDDAA'") + Q + QStringLiteral(" onMouseOut=") + Q +
           QStringLiteral("this.bgColor='FFFFFF'") + Q + QStringLiteral(" ><A href='#") + num +
           QStringLiteral("' style=") + Q + QStringLiteral("text-decoration:none;color:grey") + Q +
           QStringLiteral("><font color =") + couleur + u'>' + typeMaj +
           QStringLiteral("</font> (") + auteur + QStringLiteral(")<font size=1 color=grey><br>") +
           w.v(texte.left(70)) + QStringLiteral("...</font></font></a>") + CRLF;
      const QString marque = QStringLiteral("Référence interne : ");
      if (const qsizetype r = texte.indexOf(marque); r >= 0) {
        QString reference = texte.mid(r + marque.size());
        // The reference ends with its line, or with the text when no line break follows.
        if (const qsizetype fin = reference.indexOf(CRLF); fin >= 0) reference.truncate(fin);
        // The encoding also covers "'", which would otherwise end the quoted href.
        f += QStringLiteral("<br><A href='#AO-") +
             QString::fromLatin1(QUrl::toPercentEncoding(reference)) +
             QStringLiteral("'><font size=2 color=#505050>Consulter le poste</font></a>");
      }
      if (detail) {
        QString d = w.vBr(texte);
        // Removed before the breaks are merged: a line holding only no-break spaces would keep two
        // "<br>" apart.
        d.remove(QChar(0xA0));
        // Each pass halves a run of breaks, rounding up: 32 become 16, 8, 4, 2, then 1. Longer
        // runs keep more than one.
        for (int k = 0; k < 5; ++k) d.replace(QStringLiteral("<br><br>"), QStringLiteral("<br>"));
        f += QStringLiteral("<div id='det") + num +
             QStringLiteral(
                 "' style='display:none;border-style:solid;border-width:1px;border-"
                 "color:#D0D0D0;background-color:#F5F5F5'><font size=2 color=#606060>") +
             d + QStringLiteral("</font></div>") + CRLF;
      }
      f += QStringLiteral("</td><td width=20 onClick=") + Q +
           QStringLiteral("document.getElementById('det") + num +
           QStringLiteral("').style.display='block';") + Q +
           QStringLiteral(" align=right valign=top><img src='") + fleche +
           QStringLiteral("'></td></table>") + CRLF;
    }
    if (f.size() > kTailleMax) break;
  }
  return f;
}

}  // namespace

void PhaseSuivi(Travail &w) {
  // The open prefix covers both "#suivi#" and "#suividetail#".
  if (!w.contient(QStringLiteral("#suivi"))) return;
  qint64 numSoc = 0;
  // The open candidate card goes before the stored CV, and its company number is typed text that
  // may not be a number.
  if (const auto &f = w.ctx.candidat) {
    bool ok = false;
    numSoc = f->numSoc.trimmed().toLongLong(&ok);
    if (!ok) numSoc = 0;  // no company row: no event, both codes removed
  } else {
    const Ligne cv = w.candidatDesDonnees();
    // Without a CV row or company number the codes stay in the text, unlike the card's case, where
    // they are removed.
    if (!cv.existe() || cv.nul(QStringLiteral("NumSoc"))) return;
    numSoc = cv.valeur(QStringLiteral("NumSoc")).toLongLong();
  }
  const QString f = numSoc != 0 ? fragment(w, numSoc) : QString();
  // Inserted without w.v: the fragment is finished HTML whose values were converted piece by
  // piece.
  w.remplacer(QStringLiteral("#suivi#"), f);
  w.remplacer(QStringLiteral("#suividetail#"), f);
}

}  // namespace Fusion::Interne
