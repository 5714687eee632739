/*
 * Picks the offers to publish, turns them into an HTML page or a CSV text, and writes it to a
 * temporary file. publicationPage_periode reads the offers of the period; ListeOffres makes the
 * window's list from it and OffresPubliees the numbers to publish. GenererContenu then reads those
 * offers in full and returns the bytes, which EcrireFichier or EcrireApercu writes. Readings of
 * offers keep to what the user may see, except under a Visibilite::Exemption held for a single
 * query.
 */
#include "web/publicationpage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>
#include <optional>

#include "common/conversions.h"
#include "common/encodage.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "data/droits.h"
#include "data/exportcsv.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Publication {

namespace {

const QString publicationPage_crlf = QStringLiteral("\r\n");

// An offer's value put into the public page: text only, never markup.
QString publicationPage_html(const QString &texte) {
  // toHtmlEscaped leaves the apostrophe alone, but the page delimits its attributes with
  // apostrophes.
  return texte.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString publicationPage_date(const QVariant &v) {
  const QDateTime dt = Sql::lireDateHeure(v);
  if (!dt.isValid()) return v.isNull() ? QString() : v.toString();
  // Midnight is taken to mean that no time was given, so the day alone is shown.
  if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
  return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString publicationPage_nombre(const QVariant &v) {
  if (v.isNull()) return {};
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) return v.toString();
  // A whole number loses its decimals: 3.0 gives "3", while 2.5 gives "2,5" with the French
  // decimal comma.
  if (d == double(qint64(d))) return QString::number(qint64(d));
  return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool publicationPage_estDate(const QString &colonne) {
  return colonne.compare(QLatin1String("DateCreation"), Qt::CaseInsensitive) == 0 ||
         colonne.compare(QLatin1String("DateLimite"), Qt::CaseInsensitive) == 0 ||
         colonne.compare(QLatin1String("DateDebut"), Qt::CaseInsensitive) == 0;
}

bool publicationPage_estNombre(const QString &colonne) {
  static const QStringList n{QStringLiteral("num"),        QStringLiteral("numsoc"),
                             QStringLiteral("numcontact"), QStringLiteral("niveauetude"),
                             QStringLiteral("duree"),      QStringLiteral("tarif")};
  return n.contains(colonne.toLower());
}

QString publicationPage_texteCsv(const QString &colonne, const QVariant &v) {
  if (v.isNull()) return {};
  if (publicationPage_estDate(colonne)) return publicationPage_date(v);
  if (publicationPage_estNombre(colonne)) return publicationPage_nombre(v);
  return v.toString();
}

// The value after "cle=" in a settings text, up to the end of its line.
QString publicationPage_parametre(const QString &texte, const QString &cle) {
  const int i = texte.indexOf(cle);
  if (i < 0) return {};
  const int debut = i + int(cle.size());
  // The value ends at CR LF, else at a lone LF, else with the text. From "MonEmail=a" followed by
  // CR LF and other settings, the result is "a".
  int fin = texte.indexOf(publicationPage_crlf, debut);
  if (fin < 0) fin = texte.indexOf(QLatin1Char('\n'), debut);
  return fin < 0 ? texte.mid(debut) : texte.mid(debut, fin - debut);
}

// The page's text in Windows-1252: what the code page lacks becomes a numeric entity.
QByteArray publicationPage_cp1252(const QString &texte) {
  QString t;
  t.reserve(texte.size());
  // Going by code points keeps a surrogate pair together: U+1F600 becomes the single entity number
  // 128512, not two halves.
  for (const char32_t c : texte.toUcs4()) {
    if (c < 0x10000 && Systeme::CodeCp1252(QChar(char16_t(c))) >= 0)
      t += QChar(char16_t(c));
    else
      t += QStringLiteral("&#%1;").arg(quint32(c));
  }
  return Systeme::VersCp1252(t);
}

}  // namespace

QList<qint64> LireSelection(const QString &aoPublic) {
  QList<qint64> l;
  for (const QString &mot : aoPublic.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = mot.toLongLong(&ok);
    // "12 x 15 12 0" gives 12 and 15: a repeated number keeps its first place, and zero or
    // negative numbers are dropped.
    if (ok && n > 0 && !l.contains(n)) l << n;
  }
  return l;
}

QString EcrireSelection(const QList<qint64> &nums) {
  QStringList l;
  for (qint64 n : nums) l << QString::number(n);
  return l.join(QLatin1Char(' '));
}

namespace {

// The offers created in the period that `condition` keeps, newest first: the one reading of
// the list and of the published selection.
QList<QVariantMap> publicationPage_periode(bool troisMois, const Filtre &condition) {
  const QDateTime maintenant = Horloge::maintenant();
  // The query cuts the 360 days to the time of day, while the 90 days go by date alone: an offer
  // created exactly 90 days ago is out, one of 89 days ago is in.
  const QDate limite3 = Horloge::aujourdhui().addDays(-90);
  // Num settles the order of offers with the same date, so that the list and the page agree.
  const Filtre requete =
      Sql::avecCondition(QStringLiteral("SELECT Num, DateCreation, Fonction, Utilisateur FROM AO"),
                         Filtre(QStringLiteral("DateCreation > ?"),
                                {QDateTime(maintenant.date().addDays(-360), maintenant.time())})
                             .et(condition),
                         QStringLiteral("ORDER BY DateCreation DESC, Num DESC"));
  QList<QVariantMap> lignes = Sql::lignes(requete.sql(), requete.valeurs());
  if (troisMois)
    lignes.removeIf([&](const QVariantMap &r) {
      return !(Sql::lireDate(r.value(QStringLiteral("DateCreation"))) > limite3);
    });
  return lignes;
}

}  // namespace

QList<EntreeOffre> ListeOffres(bool troisMois, const QString &aoPublic) {
  QList<EntreeOffre> l;
  // The spaces on both sides keep offer 1 from being found in "12 15". The stored numbers must
  // therefore be separated by spaces, as EcrireSelection does.
  const QString selection = QLatin1Char(' ') + aoPublic + QLatin1Char(' ');
  // The offers the user may see: only they can be chosen and shown in his list.
  for (const QVariantMap &r : publicationPage_periode(troisMois, Visibilite::Offres())) {
    EntreeOffre e;
    e.num = r.value(QStringLiteral("Num")).toLongLong();
    e.texte = publicationPage_date(r.value(QStringLiteral("DateCreation"))) + QLatin1Char(' ') +
              r.value(QStringLiteral("Fonction")).toString() + QStringLiteral(" (") +
              r.value(QStringLiteral("Utilisateur")).toString() + QLatin1Char(')');
    e.coche = selection.contains(QLatin1Char(' ') + QString::number(e.num) + QLatin1Char(' '));
    l << e;
  }
  return l;
}

QList<qint64> OffresPubliees(bool troisMois, const QString &aoPublic,
                             const QList<qint64> &cochees) {
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const QList<qint64> publiees = LireSelection(aoPublic);
  QList<qint64> l;
  // Every offer of the period: those the user may not see keep their place on the page, and
  // only their numbers are read out of here.
  const QList<QVariantMap> periode = [&] {
    // The exemption lives inside this lambda, so it ends with the reading. The rule that tells
    // which offers the user sees was taken before it.
    const Visibilite::Exemption page(Visibilite::LectureExempte::PagePublique);
    return publicationPage_periode(troisMois, Filtre());
  }();
  for (const QVariantMap &r : periode) {
    const qint64 num = r.value(QStringLiteral("Num")).toLongLong();
    const bool vue = regle.offre(r.value(QStringLiteral("Utilisateur")).toString());
    // With "12 15 18" stored, 15 hidden from the user and 12 alone ticked, the result holds 12 and
    // 15: 18 leaves by his choice, 15 stays though he cannot tick it.
    if (vue ? cochees.contains(num) : publiees.contains(num)) l << num;
  }
  return l;
}

QList<Responsable> ChargerResponsables() {
  QList<Responsable> l;
  for (const QVariantMap &r :
       Sql::lignes(QStringLiteral("SELECT Utilisateur, Parametres FROM Utilisateurs "
                                  "WHERE UserName <> 'Systeme' AND ") +
                       Fonctionnel::UtilisateursPresents().sql() + QStringLiteral(" ORDER BY Num"),
                   Fonctionnel::UtilisateursPresents().valeurs())) {
    // Tested before the row is added, so the list can reach 51.
    if (l.size() > 50) break;
    const QString p = r.value(QStringLiteral("Parametres")).toString();
    Responsable x{publicationPage_parametre(p, QStringLiteral("Utilisateur=")),
                  publicationPage_parametre(p, QStringLiteral("MonEmail="))};
    // The account's name stands in where the settings give an address but no name, so that
    // GenererContenu can match the entry to an offer.
    if (!x.email.isEmpty() && x.nom.isEmpty())
      x.nom = r.value(QStringLiteral("Utilisateur")).toString();
    l << x;
  }
  return l;
}

// One pass over the rows builds the HTML blocks, the summary and the CSV text together, and
// o.format chooses at the end which is returned. ok turns false when the query fails, with an
// empty result. An empty selection is not a failure: it gives a page that says so, or in CSV a
// lone line end.
QByteArray GenererContenu(const QList<qint64> &offres, const Options &o,
                          const QList<Responsable> &responsables, bool *ok, bool pageEntiere) {
  if (ok) *ok = true;
  const QString &crlf = publicationPage_crlf;
  QString tete = QStringLiteral("<HTML>") + crlf +
                 QStringLiteral(
                     "<meta http-equiv='Content-Type' content='text/html; "
                     "charset=iso-8859-1'>") +
                 crlf + QStringLiteral("<FONT Face='Arial' size=2><A NAME='debut'></A>") + crlf;
  // The marker is filled in after the loop, once the summary lines exist. Without o.sommaire the
  // page has no marker and the summary is dropped.
  if (o.sommaire)
    tete += QStringLiteral("<b>NOS POSTES A POURVOIR</B><BR><BR>") + crlf +
            QStringLiteral("#sommaire#<BR><BR>") + crlf;
  QString csv, sommaire;
  QStringList blocs;
  if (offres.isEmpty()) {
    tete += QStringLiteral("Aucune offre actuellement");
  } else {
    QStringList marques;
    QVariantList valeurs;
    // One bound mark per number: three offers give "Num IN (?,?,?)". The list is not empty in this
    // branch, so there is at least one mark between the brackets.
    for (qint64 n : offres) {
      marques << QStringLiteral("?");
      valeurs << n;
    }
    const Filtre choisies(
        QStringLiteral("Num IN (") + marques.join(QLatin1Char(',')) + QLatin1Char(')'), valeurs);
    // The optional lets the exemption exist just when the whole page is asked for; reset ends it
    // once the query has run, before the rows are read.
    std::optional<Visibilite::Exemption> page;
    if (pageEntiere) page.emplace(Visibilite::LectureExempte::PagePublique);
    QSqlQuery q = Sql::executer(
        Sql::avecCondition(QStringLiteral("SELECT * FROM AO"),
                           pageEntiere ? choisies : choisies.et(Visibilite::Offres())));
    page.reset();
    if (!q.isActive()) {
      if (ok) *ok = false;
      return {};
    }
    QStringList colonnes;
    // The CSV columns come from the query itself, so a column added to AO appears in the file with
    // no change here.
    for (int i = 0; i < q.record().count(); ++i) colonnes << q.record().fieldName(i);
    QList<QVariantList> lignes;
    while (q.next()) {
      QVariantList v;
      for (int i = 0; i < colonnes.size(); ++i) v << q.value(i);
      lignes << v;
    }
    // The offers in the order of the selection (the list's order).
    const int colNum = int(colonnes.indexOf(QStringLiteral("Num")));
    // IN returns the rows in no given order, so they are sorted by their place in offres.
    std::stable_sort(lignes.begin(), lignes.end(),
                     [&](const QVariantList &a, const QVariantList &b) {
                       return offres.indexOf(a.at(colNum).toLongLong()) <
                              offres.indexOf(b.at(colNum).toLongLong());
                     });
    if (!lignes.isEmpty()) csv = colonnes.join(QLatin1Char(';')) + crlf;
    int n = 0;
    for (const QVariantList &v : lignes) {
      // n numbers the offers from 1 and ties the summary's "#r1" link to the anchor "r1" of the
      // block; both must use the same value.
      ++n;
      auto champ = [&](const char *nom) -> QVariant {
        // The exact name is tried first, then the name whatever its case. A column that is absent
        // reads as null, hence as an empty text.
        const int i = int(colonnes.indexOf(QString::fromLatin1(nom), 0));
        if (i >= 0) return v.at(i);
        for (int j = 0; j < colonnes.size(); ++j)
          if (colonnes.at(j).compare(QLatin1String(nom), Qt::CaseInsensitive) == 0) return v.at(j);
        return {};
      };
      auto texte = [&](const char *nom) {
        const QVariant x = champ(nom);
        return x.isNull() ? QString() : x.toString();
      };
      auto h = [&](const char *nom) { return publicationPage_html(texte(nom)); };
      const bool pourvu = texte("EtatAO").contains(QStringLiteral("Clos"));
      const QString fonction = texte("Fonction"), reference = texte("ReferenceAO");

      QString b = QStringLiteral("<A NAME='r%1'></A>").arg(n);
      if (o.sommaire)
        b += QStringLiteral("<div align=right><A HREF='#debut' TARGET='_self'>Début</A></div>");
      b += QStringLiteral("<FONT Face='Arial' size=4 color=#0>") + h("Fonction") +
           (pourvu ? QStringLiteral("</FONT>&nbsp;&nbsp;<font color=#DD8010>Pourvu</font>")
                   : QStringLiteral("</FONT>")) +
           crlf;
      b += QStringLiteral("<hr>");
      b += QStringLiteral("<FONT Face='Arial' size=1 color=#404040>Date : ") +
           publicationPage_html(publicationPage_date(champ("DateCreation"))) +
           QStringLiteral(" Référence : ") + h("ReferenceAO") + QStringLiteral("</FONT><br>") +
           crlf;
      b += QStringLiteral("<FONT Face='Arial' size=2 color=#404040>Type de contrat : ") +
           h("TypeContrat") + QStringLiteral("<br>") + crlf;
      if (!champ("DateDebut").isNull())
        b += QStringLiteral("Date de début : ") +
             publicationPage_html(publicationPage_date(champ("DateDebut"))) +
             QStringLiteral("<br>") + crlf;
      if (!texte("Lieu").isEmpty())
        b += QStringLiteral("Lieu de travail : ") + h("Lieu") + QStringLiteral("<br>") + crlf;
      // Null, zero or a text that is no number hides the diploma line as well; 5 gives "Bac+5".
      if (champ("NiveauEtude").toDouble() > 0)
        b += QStringLiteral("Formation : Bac+") + publicationPage_nombre(champ("NiveauEtude")) +
             QStringLiteral("<br>Diplômes : ") + h("Diplome") + QStringLiteral("<br>") + crlf;
      if (!texte("DomaineAO").isEmpty())
        b += QStringLiteral("Domaine fonctionnel : ") + h("DomaineAO") + QStringLiteral("<br>") +
             crlf;
      b += QStringLiteral("Compétences requises : ") + h("Competences") + QStringLiteral("<br>") +
           crlf;
      if (o.niveau != Niveau::SansResume)
        b += QStringLiteral("<br><b><u>Résumé : </b></u><br>") + crlf;
      switch (o.niveau) {
        case Niveau::Detaillees:
          if (!champ("TexteOriginal").isNull()) {
            // Escaping comes before the line breaks, otherwise the inserted tags would be escaped
            // too. CR LF is replaced before LF, otherwise a CR would stay in front of the tag.
            QString t = h("TexteOriginal");
            t.replace(crlf, QStringLiteral("<br>"));
            t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            b += t + QStringLiteral("<br>") + crlf;
          }
          break;
        case Niveau::ResumeAuto:
          b += QStringLiteral("La société ") + publicationPage_html(o.raisonSociale) +
               QStringLiteral(" recherche un ") + h("Fonction") +
               QStringLiteral(" dans le domaine ") + h("DomaineAO") +
               QStringLiteral(" et maîtrisant ") + h("Competences") +
               QStringLiteral(". Ce poste est basé à ") + h("Lieu") +
               QStringLiteral(" et s'effectuera dans le cadre d'un ") + h("TypeContrat") +
               QStringLiteral("<br>") + crlf;
          break;
        case Niveau::SansResume:
          b += QStringLiteral("<br>") + crlf;
          break;
      }
      // Who answers: the typed name and address, each left blank taken from the user in charge
      // of the offer. A line or a link with nothing to show is left out, never written empty.
      QString contact = o.nomContact.trimmed(), email = o.emailReponse.trimmed();
      const QString responsable = texte("Utilisateur");
      // The loop does not stop at the first match: a second entry of the same name can still
      // supply what the first left blank, but does not replace what is filled.
      for (const Responsable &r : responsables)
        if (Visibilite::MemeNom(r.nom, responsable)) {
          if (contact.isEmpty()) contact = r.nom;
          if (email.isEmpty()) email = r.email.trimmed();
        }
      // Raw texts are used here: the subject is percent-encoded for the link, and HTML escapes
      // would show up in the mail.
      const QString sujet = QStringLiteral("Candidature poste de ") + fonction +
                            QStringLiteral(", reference ") + reference;
      if (!contact.isEmpty())
        b += QStringLiteral("Votre contact : ") + publicationPage_html(contact) +
             QStringLiteral("<br>") + crlf;
      b += QStringLiteral("<br>Pour postuler à cette offre, envoyer votre candidature");
      if (!contact.isEmpty()) b += QStringLiteral(" à ") + publicationPage_html(contact);
      if (!email.isEmpty())
        b += QStringLiteral(" par Email à <A href='mailto:") +
             publicationPage_html(QString::fromLatin1(QUrl::toPercentEncoding(email, "@.+-_"))) +
             QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(sujet)) +
             QStringLiteral("'>") + publicationPage_html(email) + QStringLiteral("</a>");
      else
        b += QStringLiteral(" en rappelant la référence ") + publicationPage_html(reference);
      b += QStringLiteral("<br>") + crlf;
      b += QStringLiteral("<br><br>");
      blocs << b;

      const QDate creation = Sql::lireDate(champ("DateCreation"));
      sommaire +=
          (creation.isValid() ? creation.toString(QStringLiteral("dd MM yyyy")) : QString()) +
          QStringLiteral("<b>   <A HREF='#r%1' TARGET='_self'>").arg(n) + h("Fonction") +
          QStringLiteral("</a></b> <font size=1>(ref ") + h("ReferenceAO") +
          (pourvu ? QStringLiteral(")</font><font color=#DD8010> Pourvu</font><br>")
                  : QStringLiteral(")</font><br>"));

      QStringList valeursCsv;
      for (int i = 0; i < colonnes.size(); ++i) {
        QString t = publicationPage_texteCsv(colonnes.at(i), v.at(i));
        // Quotes and semicolons are taken out rather than doubled: Chef "projet"; Lyon becomes
        // Chef projet Lyon. This comes first, so that SansFormule receives the text without them.
        t.remove(QLatin1Char('"'));
        t.remove(QLatin1Char(';'));
        // A public file opened in a spreadsheet: no text of an offer may run as a formula.
        valeursCsv << QLatin1Char('"') + Fonctionnel::SansFormule(t) + QLatin1Char('"');
      }
      csv += valeursCsv.join(QLatin1Char(';')) + crlf;
    }
  }
  tete.replace(QStringLiteral("#sommaire#"), sommaire);

  // CSV skips publicationPage_cp1252, whose numeric entities a spreadsheet would show as plain
  // text.
  if (o.format == Format::Csv) return Systeme::VersCp1252(csv + crlf);
  // TexteVersHtml receives text that already holds tags, so escaping the offers' values is left to
  // publicationPage_html, earlier.
  QString page = Systeme::TexteVersHtml(tete) + crlf;
  for (const QString &b : blocs) page += Systeme::TexteVersHtml(b) + crlf;
  page += Systeme::TexteVersHtml(QStringLiteral("</FONT></HTML>") + crlf) + crlf;
  return publicationPage_cp1252(page);
}

QString FichierTemporaire() {
  return QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("TempOrvelle.html"));
}

namespace {

bool publicationPage_ecrire(const QString &chemin, const QByteArray &contenu) {
  // The old file goes first: if the writing then fails, no earlier page remains to be shown or
  // uploaded in its place.
  QFile::remove(chemin);
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // QSaveFile remembers a write error and commit then returns false, so the result of write needs
  // no test. The file takes its name at commit, so a half-written page is not seen under it.
  f.write(contenu);
  return f.commit();
}

}  // namespace

bool EcrireFichier(const QByteArray &contenu) {
  return publicationPage_ecrire(FichierTemporaire(), contenu);
}

QString FichierApercu() {
  // A name of its own keeps the reduced view from replacing the page of FichierTemporaire.
  return QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("TempOrvelleApercu.html"));
}

bool EcrireApercu(const QByteArray &contenu) {
  return publicationPage_ecrire(FichierApercu(), contenu);
}

}  // namespace Publication
