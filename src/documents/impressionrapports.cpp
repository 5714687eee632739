// The printed reports: recruitment situation, event sheet, agenda and company file.
#include <QSet>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/dates.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/chiffreaffaires.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/fusioninterne.h"
#include "documents/impression.h"
#include "documents/impressioninterne.h"
#include "events/analysetexte.h"
#include "events/evenement.h"

namespace ModImpression {

namespace {

using Fusion::Interne::CRLF;
using Fusion::Interne::Ligne;
using Fusion::Interne::LireLigne;
using Fusion::Interne::LireLignes;
using namespace Interne;

// Turns a UTF-8 literal of this source into a QString before Systeme::Libelle sees it. UTF-8
// matters here because these captions hold accents ("Téléphone : "); the column names elsewhere
// are plain ASCII, so fromLatin1 is enough for them.
QString L(const char *texte) {
  return Systeme::Libelle(QString::fromUtf8(texte));
}

// Lines of a page, each followed by CR LF.
struct Page {
  // The markup gathered so far. Nothing is escaped on the way in, so a value from the base must go
  // through Html or HtmlBr before it is appended.
  QString t;
  // "+" binds tighter than "<<", so `p << a + b` appends one line and one CR LF, while `p << a <<
  // b` appends two. A conditional expression needs its own parentheses, or "<<" would take only
  // its condition.
  Page &operator<<(const QString &ligne) {
    t += ligne;
    t += CRLF;
    return *this;
  }
};

// Used by the company file only; the recruitment report breaks its pages with a paragraph of its
// own.
const QString kSautDePage = QStringLiteral("<DIV STYLE=\"PAGE-BREAK-BEFORE:always\"></DIV>");

// The company of number `num` when the user may see it; an empty row otherwise.
Ligne societeVue(const QVariant &num) {
  // `v` starts with the company number because its "?" comes first in the statement. The
  // visibility condition then appends its own values, in the order of its own placeholders.
  QVariantList v{num};
  // Built before the read, so that `v` already holds the rule's values when it is passed on. The
  // text begins with " AND ", so it can only follow an existing WHERE condition.
  const QString vues = Fusion::Interne::Travail::et(Visibilite::Societes(), &v);
  return LireLigne(QStringLiteral("Societes"),
                   QStringLiteral("SELECT * FROM Societes WHERE Num = ?") + vues, v);
}

}  // namespace

// --- recruitment situation -------------------------------------------------------------------

QString PagePostes(qint32 numAO, bool tous, const QString &utilisateur) {
  // Works in one pass over the offers: for each, its company, its text, its linked candidates and
  // its remarks. Each offer costs two more reads, one for the company and one for the candidates,
  // so the time grows with the number of open offers.
  Page p;
  p << QStringLiteral("<HTML>") +
           QStringLiteral(
               "<font face='Arial'><font size=5><b>Situation des recrutements et des "
               "postes à pourvoir</b></font><br>");
  p << QStringLiteral("<font face='Arial' size=2>Situation au ") + Aujourdhui() +
           QStringLiteral("</font><hr>");

  // "Tous" is every owner the offer tree lists: never an offer the user may not see, nor
  // a candidate, nor a company.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  QList<Ligne> offres;
  if (numAO != -1) {
    // An offer asked by number is bound by the visibility rule alone. Its age, its state and its
    // owner are not tested, so a closed offer, or one older than 90 days, can still be printed
    // this way.
    QVariantList v{numAO};
    const QString vues = Fusion::Interne::Travail::et(regle.offres(QStringLiteral("AO")), &v);
    offres = LireLignes(QStringLiteral("AO"),
                        QStringLiteral("SELECT * FROM AO WHERE Num = ?") + vues, v);
  } else {
    // The values must stay in the order of the "?" marks: date, state, then the two owners when
    // `tous` is false, then those of the rule. The date limit keeps the time of day, so an offer
    // created exactly 90 days ago but earlier in the day is left out. The state has only to
    // contain "ouvert", not equal it.
    QVariantList v{Horloge::maintenant().addDays(-90), QStringLiteral("%ouvert%")};
    QString sql = QStringLiteral("SELECT * FROM AO WHERE DateCreation >= ? AND EtatAO LIKE ?");
    if (!tous) {
      sql += QStringLiteral(" AND (Utilisateur = ? OR Utilisateur = ?)");
      v << utilisateur << QStringLiteral("Tous");
    }
    // The rule applies even when `tous` is true: `tous` lifts the owner condition and nothing
    // else. ORDER BY is added after it, since a condition cannot follow the sort.
    sql += Fusion::Interne::Travail::et(regle.offres(QStringLiteral("AO")), &v);
    offres = LireLignes(QStringLiteral("AO"), sql + QStringLiteral(" ORDER BY Num"), v);
  }
  // These three conditions are the same for each offer, so they are built once and combined with
  // the offer's own values inside the loop.
  const Filtre candidatsVus = regle.candidats(QStringLiteral("CV"));
  const Filtre offreVue = regle.parOffre(QStringLiteral("CVAO.NumAO"));
  const Filtre societesVues = regle.societes(QStringLiteral("Societes"));
  // With no offer the page is not empty: it holds the title and the date, and ImprimerPostes
  // writes and prints it as it is.
  if (offres.isEmpty()) return p.t;

  for (qsizetype k = 0; k < offres.size(); ++k) {
    const Ligne &ao = offres.at(k);
    // A fresh value list for each offer: the condition appends to it, so a list shared between
    // turns would keep the values of the offers before.
    QVariantList vs{ao.valeur(QStringLiteral("NumSoc"))};
    const QString vues = Fusion::Interne::Travail::et(societesVues, &vs);
    const Ligne soc = LireLigne(QStringLiteral("Societes"),
                                QStringLiteral("SELECT * FROM Societes WHERE Num = ?") + vues, vs);
    p << QStringLiteral("<font size=5 color=#505050><b>") +
             Html(ao.texte(QStringLiteral("Fonction"))) +
             QStringLiteral("</b></font><font size=3 color=#505050>&nbsp;(ref ") +
             Html(ao.texte(QStringLiteral("ReferenceAO"))) + QStringLiteral(")</font>");
    p << QStringLiteral("<table width=100%>") << QStringLiteral("<tr BGCOLOR=#EEEEEE>")
      << QStringLiteral("<td><FONT SIZE=2><b>Concernant la société/le contact</td>")
      << QStringLiteral("<td><FONT SIZE=2><b>Détail</td></tr>") << QStringLiteral("<tr>")
      << QStringLiteral("<td>");
    // A company that is missing or hidden from the user does not drop the offer. The company's
    // name, address and contact lines are left out, and the offer's own state, dates and text
    // still print.
    if (soc.existe()) {
      p << CRLF + QStringLiteral("<font size=3><b>") +
               Html(soc.texte(QStringLiteral("RaisonSociale"))) +
               QStringLiteral("&nbsp;&nbsp;</b><br>");
      p << QStringLiteral("<font size=2>") + Html(soc.texte(QStringLiteral("Adresse1"))) +
               QStringLiteral("<br>") + Html(soc.texte(QStringLiteral("CP"))) + QLatin1Char(' ') +
               Html(soc.texte(QStringLiteral("Ville"))) + QStringLiteral("<br><br></font>");
    }
    p << QStringLiteral("<FONT SIZE=2><b>") + L("Statut de la demande : ") +
             QStringLiteral("</b>") + Html(ao.texte(QStringLiteral("EtatAO"))) +
             QStringLiteral("</font><br>");
    if (soc.existe()) {
      p << QStringLiteral("<FONT SIZE=2><b>") + L("Contact principal : ") + QStringLiteral("</b>") +
               Html(soc.texte(QStringLiteral("NomContact"))) + QStringLiteral("</font><br>");
      p << QStringLiteral("<FONT SIZE=2><b>E-mail : </b>") +
               Html(soc.texte(QStringLiteral("Email"))) + QStringLiteral("</font><br>");
      p << QStringLiteral("<FONT SIZE=2><b>") + L("Téléphone : ") + QStringLiteral("</b>") +
               Html(Telephone(soc.texte(QStringLiteral("Telephone")), 0)) +
               QStringLiteral("</font>");
    }
    p << QStringLiteral("</td>");
    p << QStringLiteral("<td>");
    p << QStringLiteral("<FONT SIZE=2><b>Demande traitées par :</b>") +
             Html(ao.texte(QStringLiteral("Utilisateur"))) + QStringLiteral("</font><br><br>");
    p << QStringLiteral("<FONT SIZE=2><b>Date de saisie :</b>") +
             Html(ao.texte(QStringLiteral("DateCreation"))) + QStringLiteral("</font><br><br>");
    p << QStringLiteral("<FONT SIZE=2><b>Date limite de réponse :</b>") +
             Html(ao.texte(QStringLiteral("DateLimite"))) + QStringLiteral("</font> ");
    p << QStringLiteral("<FONT SIZE=2><b>Date de début de mission :</b>") +
             Html(ao.texte(QStringLiteral("DateDebut"))) + QStringLiteral("</font><br><br>");
    p << QStringLiteral("</td></tr></table>");

    // Full text; cut at 1,000 characters (a "<br>" counts 4) when every open offer prints. The
    // cut never splits an entity or a "<br>".
    QString texte = HtmlBr(ao.texte(QStringLiteral("TexteOriginal")));
    // Closes the font and the div opened just before the text. The text itself must therefore hold
    // no half-written tag, which would swallow these closing ones.
    QString fin = QStringLiteral("</font></div><br>");
    if (numAO == -1) {
      if (texte.size() > 1000) {
        qsizetype coupe = 1000;
        // Looks for the last "&" before the cut, and for the ";" that ends it. With "&amp;"
        // starting at 997, the ";" is at 1001, past the cut, so the cut moves back to 997.
        // Starting at 995, the ";" is at 999 and the whole entity is kept.
        const qsizetype amp = texte.lastIndexOf(u'&', coupe - 1);
        if (amp >= 0 && texte.indexOf(u';', amp) >= coupe) coupe = amp;
        // Same test for a tag, from the cut as the entity test left it. The text was escaped
        // first, so its only "<" are those of "<br>". One that starts at 998 ends at 1001, so the
        // cut moves back to 998.
        const qsizetype chevron = texte.lastIndexOf(u'<', coupe - 1);
        if (chevron >= 0 && texte.indexOf(u'>', chevron) >= coupe) coupe = chevron;
        texte = texte.left(coupe);
      }
      fin = QStringLiteral(" [...]</font></div><br>");
    }
    p << QStringLiteral(
             "<div style='margin-left:68px;border:1px solid #A0A0A0;"
             "background-color:#F0F0F0'><font size=1>") +
             texte + fin;
    p << QStringLiteral("<FONT SIZE=2><b>Candidats rattachés</b><br>");
    // This text goes to LiensFenetre::InfoSysteme and not into the page, so it is not escaped. The
    // company name is cut to 10 characters, which leaves room for the post.
    LiensFenetre::InfoSysteme(soc.texte(QStringLiteral("RaisonSociale")).left(10) +
                              QLatin1Char(' ') + ao.texte(QStringLiteral("Fonction")));

    // The join is written as a condition (CV.Num = CVAO.NumCV), so it must stay, or each link
    // would be paired with every candidate. The offer and the candidate are each checked by their
    // own rule. The offer's number is the first value, ahead of those the rules add.
    const Filtre lies = Filtre(QStringLiteral("CVAO.NumAO = ? AND CV.Num = CVAO.NumCV"),
                               {ao.valeur(QStringLiteral("Num"))})
                            .et(offreVue)
                            .et(candidatsVus);
    // The newest link comes first, which the duplicate test below relies on: the first row met for
    // a candidate is the one printed. NumCV settles links of the same date, so the order is the
    // same from one print to the next.
    const QList<Ligne> candidats = LireLignes(
        QStringLiteral("CV"),
        Sql::avecCondition(QStringLiteral("SELECT CVAO.NumCV, CVAO.Categorie, CV.Nom, CV.Prenom, "
                                          "CV.Fonction, CV.Pretentions, CV.Free4 FROM CVAO, CV"),
                           lies, QStringLiteral("ORDER BY CVAO.DateLien DESC, CVAO.NumCV"))
            .sql(),
        lies.valeurs());
    if (candidats.isEmpty()) {
      p << QStringLiteral("<FONT SIZE=2><i>aucun</i><br>");
    } else {
      p << QStringLiteral("<TABLE>");
      p << QStringLiteral(
          "<TR bgcolor='#DEDEDE'><TD>Nom</TD><TD>Prénom</TD><TD>Fonction</TD>"
          "<TD>Prétentions</TD><TD>Catégorie</TD></TR>");
      // Above 20 rows, so from 21 on, the "Pressentis" candidates are no longer listed one by one:
      // a single row stands for them and the loop skips them. With 20 or fewer, each candidate
      // gets its own rows.
      const bool charge = candidats.size() > 20;
      if (charge)
        p << QStringLiteral(
                 "<TR bgcolor='#EEEEEE'><TD>Pressentis</TD><TD></TD><TD>%1 Candidats"
                 "</TD><TD></TD><TD>Pressentis</TD></TR>")
                 .arg(candidats.size());
      // Candidate numbers already met for this offer. The set is created anew for each offer, so a
      // candidate linked to two offers appears under both.
      QSet<QString> imprimes;
      for (const Ligne &c : candidats) {
        const QString num = c.texte(QStringLiteral("NumCV"));
        if (imprimes.contains(num)) continue;
        // The number is recorded before the category is tested. In a long list, a candidate whose
        // newest link is "Pressentis" is thus left out altogether, and does not come back through
        // an older link of another category.
        imprimes.insert(num);
        if (charge && c.texte(QStringLiteral("Categorie")) == QLatin1String("Pressentis")) continue;
        p << QStringLiteral("<TR bgcolor='#EEEEEE'><TD>") + Html(c.texte(QStringLiteral("Nom"))) +
                 QStringLiteral("</TD><TD>") + Html(c.texte(QStringLiteral("Prenom"))) +
                 QStringLiteral("</TD><TD>") + Html(c.texte(QStringLiteral("Fonction"))) +
                 QStringLiteral("</TD><TD>") + Html(c.texte(QStringLiteral("Pretentions"))) +
                 QStringLiteral("</TD><TD>") + Html(c.texte(QStringLiteral("Categorie"))) +
                 QStringLiteral("</TD></TR>");
        p << QStringLiteral("<TR><TD></TD><TD><font size=2>") +
                 Html(c.texte(QStringLiteral("Free4"))) + QStringLiteral("</font></TD></TR>");
      }
      p << QStringLiteral("</TABLE>");
    }
    p << QStringLiteral("<br><FONT SIZE=3><b>Remarques</b><hr>");
    p << QStringLiteral("<FONT SIZE=1>") + HtmlBr(ao.texte(QStringLiteral("Remarques"))) +
             QStringLiteral("<br>");
    // The page break goes between offers only, so the last one is not followed by a blank sheet.
    // The last offer gets the closing line instead, with the date and the user, and the end of the
    // document.
    if (k + 1 < offres.size()) {
      p << QStringLiteral("<p style='page-break-before: always'></p>");
    } else {
      p << QStringLiteral("</font><hr>") + QStringLiteral("<font size=1> ") + L("Édité le ") +
               QLatin1Char(' ') + Aujourdhui() + QLatin1Char(' ') + L(" depuis Tamsrow par ") +
               QLatin1Char(' ') + Html(principale().Utilisateur) +
               QStringLiteral("</FONT></FONT></html>");
    }
  }
  return p.t;
}

Systeme::Avis ImprimerPostes(qint32 numAO, bool tous) {
  // The user is passed in and not read by the page builder for its filter, so the same builder can
  // make the report of a chosen user. Nothing is sent to the preview unless the page was written.
  if (!EcrirePage(PagePostes(numAO, tous, principale().Utilisateur)))
    return Systeme::Avis::Echec(QStringLiteral("Problème lors de la constitution du rapport"));
  // A page that does not load ends the report without a word.
  return ImprimerPage(CheminPage()).avis;
}

// --- event sheet ---------------------------------------------------------------------------

QString PageEvenement(qint32 numEvt, QString *message) {
  // Cleared first, so a text left by an earlier call is never taken for this one's. `message` may
  // be null. The caller can tell three outcomes apart: a page, an empty page with a text, and an
  // empty page without one.
  if (message) message->clear();
  // An event of a company the user may not see is one he cannot reach.
  QVariantList v{numEvt};
  // The rule is applied to the event's own NumSoc inside the statement. An event that does not
  // exist and one the user may not see both give an empty row, and so the same message.
  const QString vus = Fusion::Interne::Travail::et(
      Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc")), &v);
  const Ligne evt = LireLigne(QStringLiteral("Evenements"),
                              QStringLiteral("SELECT * FROM Evenements WHERE Num = ?") + vus, v);
  if (!evt.existe()) {
    if (message) *message = QStringLiteral("Problème d'accès à cet évènement.");
    return QString();
  }
  // The company is read with its own visibility condition. An event that was found but has no
  // readable company ends here with an empty page and no message, which ImprimerEvenement turns
  // into a silent failure.
  const Ligne soc = societeVue(evt.valeur(QStringLiteral("NumSoc")));
  if (!soc.existe()) return QString();
  const QString detail = evt.texte(QStringLiteral("Detail"));
  // Reads a column of the company, already escaped: what it returns must not go through Html
  // again, or "&amp;" would show as such on paper. It holds `soc` by reference and is used only
  // while `soc` lives.
  const auto s = [&](const char *c) { return Html(soc.texte(QString::fromLatin1(c))); };
  Page p;
  // The heading comes from the event's text: DeterminerTypeAction reads the type out of Detail,
  // and no type column is used. The duration further down comes from the same text.
  p << QStringLiteral("<html>") + CRLF + QStringLiteral("<font face='Arial' size=5><b>") +
           Html(ModEvenements::DeterminerTypeAction(detail)) +
           QStringLiteral("</b><FONT SIZE=2> le ") +
           Html(evt.texte(QStringLiteral("DateEvenement"))) + QStringLiteral("</font><hr>");
  p << QStringLiteral("<table width=100%>") << QStringLiteral("<tr BGCOLOR=#EEEEEE>")
    << QStringLiteral("<td><FONT SIZE=2><b>Concernant la société/le contact</td>")
    << QStringLiteral("<td><FONT SIZE=2><b>Evènement</td></tr>") << QStringLiteral("<tr>")
    << QStringLiteral("<td>");
  p << CRLF + QStringLiteral("<font face='Arial' size=3><b>") + s("RaisonSociale") +
           QStringLiteral("&nbsp;&nbsp;</b><br>");
  p << QStringLiteral("<font face='Arial' size=2>") + s("Adresse1") + QStringLiteral("<br>") +
           s("Adresse2") + QStringLiteral("<br>") + s("CP") + QLatin1Char(' ') + s("Ville") +
           QStringLiteral("<br><br></font>");
  p << QStringLiteral("<FONT SIZE=2><b>") + L("Catégorie : ") + QStringLiteral("</b>") +
           s("Categorie") + QStringLiteral("</font><br>");
  p << QStringLiteral("<FONT SIZE=2><b>") + L("Contact principal : ") + QStringLiteral("</b>") +
           s("NomContact") + QStringLiteral("</font><br>");
  p << QStringLiteral("<FONT SIZE=2><b>E-mail : </b>") + s("Email") + QStringLiteral("</font><br>");
  p << QStringLiteral("<FONT SIZE=2><b>") + L("Téléphone : ") + QStringLiteral("</b>") +
           Html(Telephone(soc.texte(QStringLiteral("Telephone")), 0)) + QStringLiteral("</font>");
  p << QStringLiteral("</td>");
  p << QStringLiteral("<td>");
  p << QStringLiteral("<FONT SIZE=2><b>Evènement affecté à :</b>") +
           Html(Evenement::AuteurAffiche(evt.texte(QStringLiteral("Utilisateur")))) +
           QStringLiteral("</font><br><br>");
  p << QStringLiteral("<FONT SIZE=2><b>Date de saisie :</b>") +
           Html(evt.texte(QStringLiteral("DateCreationEvt"))) + QStringLiteral("</font><br><br>");
  p << QStringLiteral("<FONT SIZE=2><b>Date de l'évènement :</b>") +
           Html(evt.texte(QStringLiteral("DateEvenement"))) + QStringLiteral("</font><br><br>");
  // The duration is worked out from the words of Detail each time the sheet is made. `arg` applies
  // to this literal alone, so no text from the base passes through its "%1".
  p << QStringLiteral("<FONT SIZE=2><b>Durée calculée estimée :</b>%1 mn</font> ")
           .arg(ModEvenements::AnalyserDuree(detail));
  p << QStringLiteral("</td></tr></table>");
  p << QStringLiteral("<hr><FONT SIZE=3><br>") + HtmlBr(detail) + QStringLiteral("</font><br><br>");
  p << QStringLiteral("<hr>") + QStringLiteral("<font face='Arial' size=1> ") + L("Édité le ") +
           QLatin1Char(' ') + Aujourdhui() + QLatin1Char(' ') + L(" depuis ") +
           Html(principale().Caption) + QStringLiteral("  par ") + Html(principale().Utilisateur) +
           QStringLiteral("</FONT></html>");
  return p.t;
}

Systeme::Avis ImprimerEvenement(qint32 numEvt) {
  QString message;
  const QString page = PageEvenement(numEvt, &message);
  // The message is tested before the page: both are set apart by PageEvenement, and testing the
  // empty page first would lose the text meant for the user. A page that cannot be written fails
  // as silently as one with no company.
  if (!message.isEmpty()) return Systeme::Avis::Echec(message);
  if (page.isEmpty() || !EcrirePage(page)) return Systeme::Avis::Echec();
  return ImprimerPage(CheminPage()).avis;
}

// --- agenda --------------------------------------------------------------------------------

PeriodeAgenda CalculerPeriode(int periode, const QString &dateTexte) {
  // A fixed French locale, so the dates are read and written alike whatever the settings of the
  // machine.
  const QLocale &fr = Horloge::localeFr();
  const auto texte = [&](const QDate &d) { return fr.toString(d, QStringLiteral("dd/MM/yyyy")); };
  QDate donnee;
  // A text that is empty or not a date leaves `donnee` invalid, and the period is then counted
  // from today. No error is reported to the caller.
  if (TraitementChaines::EstDate(dateTexte)) {
    donnee = Sql::lireDate(dateTexte);
    if (!donnee.isValid())
      for (const char *f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "d/M/yy"}) {
        // Tried only when Sql::lireDate gave nothing, and the first format that fits wins. The ten
        // characters kept are the length of "dd/MM/yyyy", so a time written after the day is
        // dropped.
        donnee = fr.toDate(dateTexte.trimmed().left(10), QString::fromLatin1(f));
        if (donnee.isValid()) break;
      }
  }
  PeriodeAgenda r;
  if (periode == 0 || periode == 1) {
    // A given day is taken as it is, even with `periode` 1: the shift to tomorrow applies only
    // when the day comes from the clock.
    if (donnee.isValid()) {
      r.debut = donnee;
      r.titre = dateTexte;  // the title repeats the text as given
    } else {
      r.debut = Horloge::aujourdhui().addDays(periode == 1 ? 1 : 0);
      r.titre = texte(r.debut);
    }
    // The end is the first day not included, as in the week branch, so the same ">= start AND <
    // end" query serves both. An event at 23:59 is in, and one at midnight the next day is out.
    r.fin = r.debut.addDays(1);
    r.titre = QStringLiteral("Liste des actions de la journée du ") + r.titre;
  } else {
    // Every value of `periode` other than 0 and 1 comes here: 2 and 4 cover the same week, and
    // differ only in how PageActions lays it out.
    const QDate d = donnee.isValid() ? donnee : Horloge::aujourdhui();
    // Qt counts Monday as 1 and Sunday as 7. Wednesday gives 3 % 7 + 1 = 4, so the start is 2 - 4
    // = -2 days away, on Monday. Sunday gives 7 % 7 + 1 = 1, so the start is one day later: a
    // Sunday opens the week that follows it, not the one it ends.
    const int w = d.dayOfWeek() % 7 + 1;  // Sunday 1, Monday 2 ... Saturday 7
    r.debut = d.addDays(2 - w);
    r.fin = r.debut.addDays(7);
    // The title shows the last day included, start + 6, while `fin` is start + 7: Monday to Sunday
    // on paper, next Monday in the query.
    r.titre = QStringLiteral("Semaine du ") + texte(r.debut) + QStringLiteral(" au ") +
              texte(r.debut.addDays(6));
  }
  return r;
}

namespace {

QString adresseSocieteRapports(const Ligne &soc) {
  // An empty Adresse2 leaves its line break in place: "A", nothing, then "1 B" gives "A<br><br>1
  // B". The result is markup already escaped, so it must not be passed to Html.
  return Html(soc.texte(QStringLiteral("Adresse1"))) + QStringLiteral("<br>") +
         Html(soc.texte(QStringLiteral("Adresse2"))) + QStringLiteral("<br>") +
         Html(soc.texte(QStringLiteral("CP"))) + QLatin1Char(' ') +
         Html(soc.texte(QStringLiteral("Ville")));
}

Ligne societeDe(const Ligne &evt) {
  const QVariant num = evt.valeur(QStringLiteral("NumSoc"));
  // An event may belong to no company. It gets an empty row without a read, and the callers print
  // "Société/contact non précisé" or leave the address out.
  if (num.isNull() || num.toString().isEmpty()) return Ligne();
  return societeVue(num);
}

// The events of the companies the user may see (and of none): " AND " and the condition, its
// values appended to `valeurs`.
QString evenementsVus(QVariantList *valeurs) {
  return Fusion::Interne::Travail::et(
      Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc")), valeurs);
}

}  // namespace

QString PageActions(int periode, const QString &dateTexte, const QString &utilisateurDemande) {
  // Two flags derived from `periode` drive the page. `activite` (4) selects the compact rows
  // grouped by day and the totals; `jour` (0 or 1) adds the list of undated tasks. The plain week
  // (2) has neither: it uses the detailed rows of the day view.
  const PeriodeAgenda per = CalculerPeriode(periode, dateTexte);
  const QString moi = principale().Utilisateur;
  const QString utilisateur = utilisateurDemande.isEmpty() ? moi : utilisateurDemande;
  const bool jour = periode == 0 || periode == 1;
  const bool activite = periode == 4;
  Page p;
  p << QStringLiteral("<html><font face='Arial'><font face='Arial' size=5><b>") + Html(per.titre) +
           QStringLiteral("</b></font><br>");
  p << QStringLiteral("<font face='Arial' size=2>Concernant ") + Html(utilisateur) +
           QStringLiteral("</font><hr>");

  // The first three values match the three "?" of the statement, and evenementsVus then appends
  // its own. Both bounds come from CalculerPeriode, with the end excluded.
  QVariantList ve{per.debut, per.fin, utilisateur};
  const QString vus = evenementsVus(&ve);
  const QList<Ligne> evts = LireLignes(
      QStringLiteral("Evenements"),
      QStringLiteral("SELECT * FROM Evenements WHERE DateEvenement >= ? AND DateEvenement < ? AND "
                     "Utilisateur = ?") +
          vus + QStringLiteral(" ORDER BY DateEvenement, Num"),
      ve);
  if (evts.isEmpty()) {
    p << QStringLiteral("<font face='Arial' size=2><br><br><br>Aucune action enregistrée</font>");
  } else {
    p << QStringLiteral("<table width=100%>") << QStringLiteral("<tr BGCOLOR=#EEEEEE>")
      << QStringLiteral("<td><FONT SIZE=2>Date - Heure</td>")
      << QStringLiteral("<td><FONT SIZE=2>Société - Contact</td>")
      << QStringLiteral("<td><FONT SIZE=2>Détail action</td>")
      << QStringLiteral("<td><FONT SIZE=2>Remarques</td>") << QStringLiteral("</tr>");
    QString dernierJour;
    int telephones = 0, rendezVous = 0, propositions = 0;
    for (const Ligne &e : evts) {
      const QString detail = e.texte(QStringLiteral("Detail"));
      // Events whose text holds one of these phrases are left out before anything else: they give
      // no row, no day heading and no count in the totals.
      if (detail.contains(QStringLiteral("Création cand")) ||
          detail.contains(QLatin1String("Ajout lettre")) ||
          detail.contains(QStringLiteral("Référence interne")))
        continue;
      const Ligne soc = societeDe(e);
      const QString type = ModEvenements::DeterminerTypeAction(detail);
      const QDateTime quand = Sql::lireDateHeure(e.valeur(QStringLiteral("DateEvenement")));
      const QDateTime creation = Sql::lireDateHeure(e.valeur(QStringLiteral("DateCreationEvt")));
      const QString dateTexteEvt = e.texte(QStringLiteral("DateEvenement"));
      // An event dated later than its entry counts as planned: it has a bold heading and a status.
      // One dated at or before its entry is a note of something past, marked "(Information)" and
      // without a status.
      const bool planifie = quand > creation;
      const QString raison = Html(soc.texte(QStringLiteral("RaisonSociale")));
      if (activite) {
        // Relies on the date text starting with a ten-character day: the first ten give the
        // heading of the day, and the rest is printed as the time in the row.
        const QString jourEvt = dateTexteEvt.left(10);
        // One comparison with the previous row is enough, because the query sorts by
        // DateEvenement: the events of a day follow each other, and each day gets one heading.
        if (jourEvt != dernierJour) {
          p << QStringLiteral("<tr BGCOLOR=#EEEEEE><TD COLSPAN=4>") + Html(jourEvt) +
                   QStringLiteral("</td></tr>");
          dernierJour = jourEvt;
        }
        p << QStringLiteral("<tr>");
        p << QStringLiteral("<td valign=top><FONT SIZE=2>") + Html(dateTexteEvt.mid(10)) +
                 QStringLiteral("</font></td>");
        if (soc.existe())
          p << QStringLiteral("<td valign=top><FONT SIZE=2>") + raison + QStringLiteral(" - ") +
                   Html(type) + QStringLiteral("</font><br>");
        else
          p << QStringLiteral("<td valign=top><FONT SIZE=2>Société/contact non précisé</font><br>");
        // Cut before it is escaped, so the 100 characters are those of the title and no entity can
        // be split. The detailed layout below prints the title in full, with its line breaks.
        p << QStringLiteral("<td><FONT SIZE=2>") +
                 Html(ModEvenements::ExtraireTitre(detail).left(100)) + QStringLiteral("</td>");
        // An event is done when its text says so, or when it was dated at the very moment it was
        // entered. "exécuté" is also found inside "exécutée", so "Tâche exécutée" counts.
        const bool fait = detail.contains(QStringLiteral("exécuté")) || quand == creation;
        p << (fait ? QStringLiteral("<td valign=top><FONT SIZE=2>Réalisé</font></td></tr>")
                   : QStringLiteral("<td valign=top><FONT SIZE=2>A faire</font></td></tr>"));
        p << QStringLiteral("</tr>");
        // The totals compare the whole type text, so these three must stay letter for letter what
        // DeterminerTypeAction returns: a reworded type would leave its total at 0 without an
        // error. Events count whether done or still to do, and with or without a company.
        if (type == QStringLiteral("Contact téléphonique")) ++telephones;
        if (type == QLatin1String("Rendez-vous / Entretien")) ++rendezVous;
        if (type == QLatin1String("Bon de commande / Devis")) ++propositions;
      } else {
        p << QStringLiteral("<tr><TD COLSPAN=4>&nbsp;</TD></tr>");
        if (soc.existe()) {
          if (planifie)
            p << QStringLiteral("<tr><TD COLSPAN=4><FONT COLOR=#C0C0C0><b><u>") + Html(type) +
                     QStringLiteral(" - ") + raison + QStringLiteral("</u></b></font></td></tr>");
          else
            p << QStringLiteral("<tr><TD COLSPAN=4><FONT COLOR=#C0C0C0><u>") + Html(type) +
                     QStringLiteral(" (Information) - ") + raison +
                     QStringLiteral("</u></font></td></tr>");
        }
        p << QStringLiteral("<tr>");
        p << QStringLiteral("<td valign=top><FONT SIZE=2>") + Html(dateTexteEvt) +
                 QStringLiteral("</font></td>");
        if (soc.existe()) {
          p << QStringLiteral("<td valign=top><FONT SIZE=2>") + raison +
                   QStringLiteral("<br></font>");
          p << QStringLiteral("<font face='Arial' size=1>") + adresseSocieteRapports(soc) +
                   QStringLiteral("</font><br>");
          p << QStringLiteral("<FONT SIZE=2><b>") + L("Tél: ") + QStringLiteral("</b>") +
                   Html(Telephone(soc.texte(QStringLiteral("Telephone")), 0)) +
                   QStringLiteral("</font></td>");
        } else {
          p << QStringLiteral("<td valign=top><FONT SIZE=2>Société/contact non précisé</font><br>");
        }
        p << QStringLiteral("<td valign=top><FONT SIZE=2>") +
                 HtmlBr(ModEvenements::ExtraireTitre(detail)) + QStringLiteral("</font></td>");
        // Only planned events have a status here, and the test is on the whole phrase "Tâche
        // exécutée", narrower than the "exécuté" of the activity report. The same phrase keeps
        // finished tasks out of the undated list below.
        if (planifie)
          p << (detail.contains(QStringLiteral("Tâche exécutée"))
                    ? QStringLiteral("<td valign=top><FONT SIZE=2>Tâche réalisée</td></tr>")
                    : QStringLiteral("<td valign=top><FONT SIZE=2>A faire</td></tr>"));
        else
          p << QStringLiteral("<td><FONT SIZE=2>&nbsp;</td></tr>");
        p << QStringLiteral("</tr>");
      }
    }
    p << QStringLiteral("</table>");
    if (activite) {
      p << QStringLiteral("<hr>");
      p << QStringLiteral("<br>Nombre d'échanges téléphoniques : %1").arg(telephones);
      p << QStringLiteral("<br>Nombre de rendez-vous et entretiens : %1").arg(rendezVous);
      p << QStringLiteral("<br>Nombre de propositions commerciales : %1").arg(propositions);
    }
    p << QStringLiteral("<hr>") + QStringLiteral("<font face='Arial' size=1> ") + L("Édité le ") +
             QLatin1Char(' ') + Aujourdhui() + QLatin1Char(' ') + L(" depuis Tamsrow par ") +
             QLatin1Char(' ') + Html(moi) + QStringLiteral("</FONT></font></html>");
  }

  if (jour) {
    // An event dated from 2030 on is taken as a task without a precise date, so the code that
    // stores such tasks and this limit must agree. The list is always that of the current user,
    // even when the agenda above is another user's.
    QVariantList v{QDateTime(QDate(2030, 1, 1), QTime(0, 0)), moi,
                   QStringLiteral("%") + Sql::echapperLike(QStringLiteral("Tâche exécutée")) +
                       QStringLiteral("%")};
    const QList<Ligne> taches = LireLignes(
        QStringLiteral("Evenements"),
        QStringLiteral("SELECT * FROM Evenements WHERE DateEvenement >= ? AND Utilisateur = ? AND "
                       "Detail NOT LIKE ?") +
            Sql::clauseEchappement() + evenementsVus(&v) +
            QStringLiteral(" ORDER BY DateCreationEvt, Num"),
        v);
    if (!taches.isEmpty()) {
      p << QStringLiteral(
          "<br><br><font face='Arial' size=3><b>Liste des tâches à réaliser sans "
          "date précise</b></font><hr>");
      p << QStringLiteral("<br><table width=100%>") << QStringLiteral("<tr BGCOLOR=#EEEEEE>")
        << QStringLiteral("<td><FONT SIZE=2>Société</td>")
        << QStringLiteral("<td><FONT SIZE=2>Adresse</td>")
        << QStringLiteral("<td><FONT SIZE=2>Détail action</td>")
        << QStringLiteral("<td><FONT SIZE=2>Mes remarques</td>") << QStringLiteral("</tr>");
      for (const Ligne &t : taches) {
        const Ligne soc = societeDe(t);
        if (soc.existe())
          p << QStringLiteral("<td valign=top><FONT SIZE=2>") +
                   Html(soc.texte(QStringLiteral("RaisonSociale"))) +
                   QStringLiteral("</font></td>");
        else
          p << QStringLiteral("<td valign=top><FONT SIZE=2>Société/contact non précisé</font><br>");
        p << QStringLiteral("<td valign=top><FONT SIZE=2>");
        if (soc.existe()) {
          QString adresse = adresseSocieteRapports(soc);
          // Closes the gap left by an empty second address line: "A<br><br>1 B" becomes "A<br>1
          // B". The agenda rows above keep that gap.
          adresse.replace(QStringLiteral("<br><br>"), QStringLiteral("<br>"));
          p << QStringLiteral("<font face='Arial' size=1>") + adresse +
                   QStringLiteral("</font><br>");
          p << QStringLiteral("<FONT SIZE=2><b>") + L("Tél: ") + QStringLiteral("</b>") +
                   Html(Telephone(soc.texte(QStringLiteral("Telephone")), 0)) +
                   QStringLiteral("</font></td>");
        }
        p << QStringLiteral("<td valign=top><FONT SIZE=2>") +
                 HtmlBr(t.texte(QStringLiteral("Detail"))) + QStringLiteral("</font></td>");
        p << QStringLiteral("<td><FONT SIZE=2>&nbsp;</td></tr>") << QStringLiteral("</tr>");
      }
      p << QStringLiteral("</table>");
    }
  }
  return p.t;
}

Systeme::Avis ImprimerActions(int periode, const QString &dateTexte, const QString &utilisateur) {
  if (!EcrirePage(PageActions(periode, dateTexte, utilisateur))) return Systeme::Avis::Echec();
  return ImprimerPage(CheminPage()).avis;
}

// --- company file --------------------------------------------------------------------------

namespace {

// An amount of a print: the program's one form, its groups kept on one line ("4&nbsp;800,00").
QString montantImprime(double v) {
  // The result holds an entity, so it goes into the page as it is: passing it through Html would
  // print "&amp;nbsp;" in the amount.
  return Systeme::TexteMontant(v).replace(QStringLiteral(" "), QStringLiteral("&nbsp;"));
}

}  // namespace

QString PageDossierSociete(qint32 numSoc, const QStringList &libellesFree) {
  // Every later part depends on this row. When the company is missing or hidden, the function
  // stops here with an empty text, before any contact, document or event is read.
  const Ligne soc = societeVue(numSoc);
  if (!soc.existe()) return QString();
  // `raison`, `moi`, `caption` and what `s` returns are escaped once here and reused all through
  // the page. Only texts taken directly from a row still need Html.
  const auto s = [&](const char *c) { return Html(soc.texte(QString::fromLatin1(c))); };
  const QString raison = s("RaisonSociale");
  const QString moi = Html(principale().Utilisateur);
  const QString caption = Html(principale().Caption);
  Page p;
  p << QStringLiteral("<html>");
  p << QStringLiteral("<font face='Arial' size=2>Imprimé depuis ") + caption +
           QStringLiteral(" le ") + Aujourdhui() + QStringLiteral(" par ") + moi +
           QStringLiteral("</font>");
  // Cover page.
  p << QStringLiteral("<br>").repeated(21);
  p << QStringLiteral("<font face='Arial' size=7 color=AAAAAA><p align=Right><b>") + raison +
           QStringLiteral("</b><hr>");
  p << QStringLiteral(
      "<font face='Arial' size=4 color=000000><p align=Right><b>Dossier "
      "société</b></p></p></font></font>");
  p << QStringLiteral("<br>").repeated(9);
  p << QStringLiteral("<font face='Arial' size=3><b>Intervenants</b></font><br><br>");
  // Two different people: who follows the file here, and whom the company named as its
  // main contact.
  const QString maSociete = Html(Parametres::Valeur(QStringLiteral("RaisonSociale")).trimmed());
  p << QStringLiteral("<font face='Arial' size=2>-   Responsable du dossier") +
           (maSociete.isEmpty() ? QString() : QStringLiteral(" chez ") + maSociete) +
           QStringLiteral(" :");
  // No owner, whether the row holds none or an empty one, reads "Aucun".
  const QString proprietaire = soc.valeur(QStringLiteral("Proprietaire")).toString().trimmed();
  p << (proprietaire.isEmpty() ? QStringLiteral("Aucun")
                               : Html(::Evenement::AuteurAffiche(proprietaire))) +
           QStringLiteral("<br>");
  p << QStringLiteral("<font face='Arial' size=2>-   Contact principal chez ") + raison +
           QStringLiteral(" : ");
  const QString nomContact = s("NomContact");
  p << (nomContact.isEmpty() ? QStringLiteral("Aucun") : nomContact);
  p << kSautDePage;

  // Identity page.
  p << QStringLiteral("<font face='Arial' size=5 ><b>") + raison + QStringLiteral("</b>");
  p << QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<FONT SIZE=2><b>") + L("Catégorie : ") +
           QStringLiteral("</b>") + s("Categorie") + QStringLiteral("</font><hr>");
  p << QStringLiteral("<table>");
  p << QStringLiteral(
      "<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2><b>Adresse et coordonnées</td>"
      "<td><FONT SIZE=2><b>Informations personnalisées</td>"
      "<td><FONT SIZE=2><b>Informations activité</td>");
  p << QStringLiteral("<tr BGCOLOR=#FFFFFF><td>");
  // The town decides for the whole address: without it, the street, the postcode and the country
  // are left out too, even when they are filled.
  if (!soc.texte(QStringLiteral("Ville")).isEmpty()) {
    p << QStringLiteral("<BLOCKQUOTE dir=ltr style=\"MARGIN-RIGHT:100px\">");
    p << QStringLiteral("<font face='Arial' size=2>") + s("Adresse1") + QStringLiteral("<br>") +
             s("Adresse2") + QStringLiteral("<br>") + s("CP") + QLatin1Char(' ') + s("Ville") +
             QStringLiteral("<br><br>Pays : ") + s("Pays") + QStringLiteral("<br>");
    p << QStringLiteral("</BLOCKQUOTE>");
  }
  p << QStringLiteral("<br><font face='Arial' size=2>Téléphone : ") +
           Html(Telephone(soc.texte(QStringLiteral("Telephone")), 0)) +
           QStringLiteral("</font><br>");
  p << QStringLiteral("<font face='Arial' size=2>Fax : ") +
           Html(Telephone(soc.texte(QStringLiteral("Fax")), 0)) + QStringLiteral("</font><br>");
  p << QStringLiteral("<font face='Arial' size=2>Siret : ") + s("Siret") +
           QStringLiteral("</font><br><br>");
  p << QStringLiteral("<font face='Arial' size=2>Email principal : ") + s("Email") +
           QStringLiteral("</font><br><br>");
  p << QStringLiteral("<font face='Arial' size=2>Site internet : ") + s("SiteWeb") +
           QStringLiteral("</font>");
  p << QStringLiteral("</td><td>");
  // Labels count from 0 and columns from 1: label 0 (LibelleFree0) heads column Free1, and label 5
  // heads Free6. `value(i)` gives an empty text past the end of the list, so a short list prints
  // the values without captions.
  for (int i = 0; i < 6; ++i) {
    p << QStringLiteral("<font face='Arial' size=2><b>") + Html(libellesFree.value(i)) +
             QStringLiteral("</b></font><br>");
    p << QStringLiteral("<font face='Arial' size=2>") +
             Html(soc.texte(QStringLiteral("Free%1").arg(i + 1))) +
             (i < 5 ? QStringLiteral("</font><br>") : QStringLiteral("</font>"));
  }
  p << QStringLiteral("</td><td>");
  p << QStringLiteral("<font face='Arial' size=2>Code activité : ") + s("APE") +
           QStringLiteral("<br>");
  p << QStringLiteral("<font face='Arial' size=2>") + s("Free1") + QStringLiteral("<br>");
  // The turnover is an amount; nothing stored (or the 0 of an empty field) prints nothing.
  const auto chiffre = [&](const char *colonne, bool montant) -> QString {
    // The order of the tests matters. A null prints nothing; a text that is no number, such as
    // "environ 50", prints as typed; 0 prints nothing; a number prints as an amount or as stored.
    // A CA of 4800 gives "4&nbsp;800,00" and an Effectif of 12 gives "12".
    const QVariant v = soc.valeur(QString::fromLatin1(colonne));
    if (v.isNull()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return s(colonne);  // words typed in a text column
    if (d == 0) return {};
    return montant ? montantImprime(d) : s(colonne);
  };
  p << QStringLiteral("<font face='Arial' size=2>Chiffre d'affaires : ") + chiffre("CA", true) +
           QStringLiteral("<br>");
  p << QStringLiteral("<font face='Arial' size=2>Effectif : ") + chiffre("Effectif", false) +
           QStringLiteral("<br>");
  p << QStringLiteral("<font face='Arial' size=2>Maison mère : ") + s("MaisonMere") +
           QStringLiteral("<br>");
  p << QStringLiteral("</td></tr></table><br><hr>") << QStringLiteral("<br><br><br>");

  // Captions are written by the code and only pass through Systeme::Libelle. They are not escaped,
  // so no value from the base may be given here.
  const auto entete = [](const QStringList &mots) {
    QString l = QStringLiteral("<tr BGCOLOR=#FFFFFF>");
    for (const QString &m : mots)
      l += QStringLiteral("<td><FONT SIZE=2><b>") + Systeme::Libelle(m) + QStringLiteral("</td>");
    return l + QStringLiteral("</tr>");
  };
  // Cells go in as they are: the caller escapes each text with Html, and amounts come from
  // montantImprime with their "&nbsp;" in place.
  const auto rangee = [](const QStringList &valeurs) {
    QString l = QStringLiteral("<tr BGCOLOR=#FFFFFF>");
    for (const QString &v : valeurs)
      l += QStringLiteral("<td><FONT SIZE=2>") + v + QStringLiteral("</td>");
    return l + QStringLiteral("</tr>");
  };

  // Contacts.
  p << QString()
    << QStringLiteral("<font face='Arial' size=4><b>Contacts référencés pour ") + raison +
           QStringLiteral("</b><hr>");
  // The company is one the user may see: so are its contacts, documents and events, each
  // statement saying so.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  QVariantList vc{numSoc};
  const QString contactsVus =
      Fusion::Interne::Travail::et(regle.parSociete(QStringLiteral("Contacts.NumSoc")), &vc);
  const QList<Ligne> contacts =
      LireLignes(QStringLiteral("Contacts"),
                 QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ?") + contactsVus +
                     QStringLiteral(" ORDER BY Num"),
                 vc);
  if (contacts.isEmpty()) {
    p << QStringLiteral("Aucun contact");
  } else {
    p << QStringLiteral("<table>");
    p << entete({QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Fonction"),
                 QStringLiteral("Email"), QStringLiteral("Téléphone"), QStringLiteral("Mobile")});
    for (const Ligne &c : contacts)
      p << rangee({Html(c.texte(QStringLiteral("Nom"))), Html(c.texte(QStringLiteral("Prenom"))),
                   Html(c.texte(QStringLiteral("Fonction"))),
                   Html(c.texte(QStringLiteral("Email"))),
                   Html(Telephone(c.texte(QStringLiteral("Telephone")), 0)),
                   Html(Telephone(c.texte(QStringLiteral("Mobile")), 0))});
    p << QStringLiteral("</table><br>");
    // Printed only when there are contacts. The name is the company's own NomContact, already
    // escaped and possibly empty, and is not looked up in the list above it.
    p << QStringLiteral("<FONT SIZE=2><b>") + L("Contact principal : ") + QStringLiteral("</b>") +
             nomContact + QStringLiteral("</font><br>");
  }
  p << QStringLiteral("<br><br><br><br>");

  // Finance documents.
  p << QString() << QStringLiteral("<font face='Arial' size=4><b>Éléments financiers</b><hr>");
  QVariantList vf{numSoc};
  const QString financesVues =
      Fusion::Interne::Travail::et(regle.parSociete(QStringLiteral("Finance.NumSoc")), &vf);
  const QList<Ligne> finances =
      LireLignes(QStringLiteral("Finance"),
                 QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ?") + financesVues +
                     QStringLiteral(" ORDER BY Num"),
                 vf);
  if (finances.isEmpty()) {
    p << QStringLiteral("Aucun élément financier");
  } else {
    p << QStringLiteral("<table>");
    p << entete({QStringLiteral("Date"), QStringLiteral("Élément"),
                 QStringLiteral("Premier article"), QStringLiteral("Total HT"),
                 QStringLiteral("Total TTC"), QStringLiteral("Total réglé")});
    // Amounts in the program's one form ("4 800,00"); nothing paid reads 0,00, whether stored
    // as no amount or as 0.
    // The totals with their type's sign: a credit note prints deducted, as the figures count it.
    const auto montant = [](const Ligne &f, const char *colonne, bool zeroSiVide, bool signe) {
      // An amount that is null or not a number leaves the cell blank for the two totals, and reads
      // 0,00 for the amount paid. A stored 0 prints as 0,00 in all three columns, unlike on the
      // identity page, where 0 prints nothing.
      const QVariant v = f.valeur(QString::fromLatin1(colonne));
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (v.isNull() || !ok) return zeroSiVide ? montantImprime(0) : QString();
      return montantImprime(
          signe ? ChiffreAffaires::MontantSigne(f.texte(QStringLiteral("TypeDocument")), d) : d);
    };
    // The flags of `montant` are: show 0 when empty, then apply the sign of the type. The totals
    // use false and true. The amount paid uses true and false: it is never blank, and prints with
    // the sign it is stored with.
    for (const Ligne &f : finances)
      p << rangee({Html(f.texte(QStringLiteral("DateCreation"))),
                   Html(f.texte(QStringLiteral("TypeDocument"))),
                   Html(f.texte(QStringLiteral("Article1"))), montant(f, "TotalHT", false, true),
                   montant(f, "TotalTTC", false, true), montant(f, "MontantRegle", true, false)});
    p << QStringLiteral("</table><br>");
  }
  p << QStringLiteral("<br><br>");

  // Follow-up: every event of the company, whatever its user.
  QVariantList ve{numSoc};
  const QString suiviVu =
      Fusion::Interne::Travail::et(regle.parSociete(QStringLiteral("Evenements.NumSoc")), &ve);
  const QList<Ligne> evts = LireLignes(QStringLiteral("Evenements"),
                                       QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ?") +
                                           suiviVu + QStringLiteral(" ORDER BY DateEvenement, Num"),
                                       ve);
  // With no event the whole section is left out, title included, whereas the contacts and the
  // finance documents print a line saying there are none.
  if (!evts.isEmpty()) {
    // Up to 3 events stay under the finance table; from 4 on, the section starts a new page.
    if (evts.size() > 3) p << kSautDePage;
    p << QStringLiteral("<br><font face='Arial' size=4><b>Suivi et évènements</b><hr>")
      << QStringLiteral("<table>");
    p << QStringLiteral(
        "<tr BGCOLOR=#FFFFFF><td><FONT SIZE=2><b>Date</td><td><FONT SIZE=2><b>"
        "Utilisateur</td><td><FONT SIZE=2><b>Détail</td></tr>");
    // Above 20 events, each detail is shortened to 70 characters so that the history stays
    // readable. With 20 or fewer, the whole text prints in a smaller font.
    const bool coupe = evts.size() > 20;
    for (const Ligne &e : evts) {
      const QString detail = e.texte(QStringLiteral("Detail"));
      // The short form is cut before it is escaped, so no entity is split. It uses Html and not
      // HtmlBr, so the line breaks of the text do not become "<br>" and each event stays compact.
      const QString queue =
          coupe ? QStringLiteral(" </u></br>") + Html(detail.left(70)) + QStringLiteral("...")
                : QStringLiteral(" </u></br><FONT SIZE=1>") + HtmlBr(detail);
      p << QStringLiteral("<tr BGCOLOR=#FFFFFF><td valign=top><FONT SIZE=2>") +
               Html(e.texte(QStringLiteral("DateEvenement"))) +
               QStringLiteral("</td><td valign=top><FONT SIZE=2>") +
               Html(::Evenement::AuteurAffiche(e.texte(QStringLiteral("Utilisateur")))) +
               QStringLiteral("</td><td><FONT SIZE=2><u>") +
               Html(ModEvenements::DeterminerTypeAction(detail)) + queue +
               QStringLiteral("</td></tr>");
    }
    p << QStringLiteral("</table>");
  }
  p << QStringLiteral("<hr>") + QStringLiteral("<font face='Arial' size=1> ") + L("Édité le ") +
           QLatin1Char(' ') + Aujourdhui() + QLatin1Char(' ') + L(" depuis ") + caption +
           L(" par ") + QLatin1Char(' ') + moi + QStringLiteral("</FONT></html>");
  return p.t;
}

Systeme::Avis ImprimerDossierSociete(qint32 numSoc) {
  // The labels are read here and handed over, since PageDossierSociete takes them as a parameter.
  // Their order is the index the page uses, so the loop must run from 0 to 5.
  QStringList libelles;
  for (int i = 0; i < 6; ++i)
    libelles << Parametres::Valeur(QStringLiteral("LibelleFree%1").arg(i));
  // A number that names no company prints an empty page.
  if (!EcrirePage(PageDossierSociete(numSoc, libelles)))
    return Systeme::Avis::Echec(kMessageFichier);
  const Systeme::AvisValeur<Issue> impression = ImprimerPage(CheminPage());
  // A page that did not load comes back from ImprimerPage as a failure without a text, so the
  // message is added here. The other outcomes keep their own notice: a refused print already
  // carries kMessageOccupe, which this must not replace.
  if (impression.valeur == Issue::DelaiDepasse) return Systeme::Avis::Echec(kMessageFichier);
  return impression.avis;
}

}  // namespace ModImpression
