// The print page, the print steps and the list print.
#include "documents/impression.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlField>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <memory>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/dates.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "common/travail.h"
#include "data/exportcsv.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/fusion.h"
#include "documents/fusioninterne.h"
#include "documents/impressioninterne.h"
#include "events/analysetexte.h"
#include "ui/pageweb.h"

namespace ModImpression {

const QString kMessageFichier =
    QStringLiteral("Problème durant la constitution du fichier à imprimer");
const QString kMessageOccupe =
    QStringLiteral("Une impression est déjà en cours de préparation. Veuillez patienter.");

namespace {

using Fusion::Interne::CRLF;

Apercu &apercu() {
  static Apercu a;
  return a;
}

bool &attenteEnCours() {
  static bool b = false;
  return b;
}

// A copy of the page that is this print's alone, beside it (its relative links still resolve):
// a print asked while this one loads writes the shared page again, and must not change what
// this one prints. Null when the page cannot be copied: the print then loads the page itself.
std::unique_ptr<QTemporaryFile> copiePrivee(const QString &chemin) {
  QFile source(chemin);
  if (!source.open(QIODevice::ReadOnly)) return nullptr;
  const QFileInfo fi(chemin);
  auto copie = std::make_unique<QTemporaryFile>(
      fi.dir().filePath(fi.completeBaseName() + QStringLiteral("-XXXXXX.") + fi.suffix()));
  if (!copie->open()) return nullptr;
  while (!source.atEnd()) {
    const QByteArray bloc = source.read(1 << 20);
    if (bloc.isEmpty() || copie->write(bloc) != bloc.size()) return nullptr;
  }
  if (!copie->flush()) return nullptr;
  copie->close();
  return copie;
}

}  // namespace

// --- the print page and the print steps ------------------------------------------------------

QString CheminPage() {
  // The interactive copy keeps the usual name; an unattended copy adds its process number.
  const QString nom =
      principale().Argument.isEmpty()
          ? QStringLiteral("TempOrvelle.html")
          : QStringLiteral("TempOrvelle-%1.html").arg(QCoreApplication::applicationPid());
  return QDir(Plateforme::DossierTemp()).filePath(nom);
}

bool EcrirePage(const QString &html) {
  const QString chemin = CheminPage();
  if (QFile::exists(chemin) && !QFile::remove(chemin)) {
    Systeme::LogError(QStringLiteral("ModImpression.EcrirePage"), 0,
                      QStringLiteral("Page d'impression non supprimable : ") + chemin);
    return false;
  }
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) {
    Systeme::LogError(QStringLiteral("ModImpression.EcrirePage"), 0,
                      QStringLiteral("Page d'impression non créée : ") + chemin);
    return false;
  }
  f.write("<meta charset=\"utf-8\">\r\n");
  f.write(html.toUtf8());
  if (!f.commit()) {
    Systeme::LogError(QStringLiteral("ModImpression.EcrirePage"), 0,
                      QStringLiteral("Page d'impression non écrite : ") + chemin);
    return false;
  }
  return true;
}

PageWeb *Navigateur() {
  static PageWeb *page = nullptr;
  if (!page) {
    page = new PageWeb;
    page->setObjectName(QStringLiteral("WebBrowser1"));
    // Never shown: a page loads, prints and writes its PDF hidden. (A shown page, even marked
    // not to show on screen, got a window of its own on X11 that stayed there, unpainted.)
    page->resize(800, 1000);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
      delete page;
      page = nullptr;
    });
  }
  return page;
}

void DefinirApercu(Apercu a) {
  apercu() = std::move(a);
}

// The page signals the end of its load, failed or not; this bound only guards against an engine
// that never answers. A busy machine can take several seconds for the first page.
constexpr int kDelaiChargementMs = 30000;

Systeme::AvisValeur<Issue> ImprimerPage(const QString &pagePartagee) {
  // From the page's load to the preview's end: the busy pointer until the preview shows, and a
  // second print asked meanwhile (a second click) starts nothing.
  TravailLong travail(QStringLiteral("ModImpression.ImprimerPage"));
  if (attenteEnCours() || travail.refuse()) {
    Systeme::LogError(QStringLiteral("ModImpression.ImprimerPage"), 0,
                      QStringLiteral("Une impression attend déjà sa page"));
    return {Issue::Occupe, Systeme::Avis::Echec(kMessageOccupe)};
  }
  const auto copie = copiePrivee(pagePartagee);
  if (!copie && QFileInfo(pagePartagee).isFile())
    Systeme::LogError(QStringLiteral("ModImpression.ImprimerPage"), 0,
                      QStringLiteral("Page d'impression non copiée : ") + pagePartagee);
  const QString chemin = copie ? copie->fileName() : pagePartagee;
  PageWeb *page = Navigateur();
  attenteEnCours() = true;
  QEventLoop boucle;
  QTimer delai;
  delai.setSingleShot(true);
  bool charge = false;
  bool reprise = false;
  bool commence = false;
  const auto debut = QObject::connect(page, &PageWeb::Debut, &boucle, [&] { commence = true; });
  const auto lien = QObject::connect(page, &PageWeb::Charge, &boucle, [&](bool ok) {
    // The end of a navigation that began before ours (a page made a moment ago reports its
    // own opening one, cut short by ours, as failed) is not our page's.
    if (!commence) return;
    // A failed load is asked once more before the print is given up.
    if (!ok && !reprise) {
      reprise = true;
      commence = false;
      QTimer::singleShot(0, &boucle, [page, chemin] {
        page->AfficherFichier(chemin, PageWeb::Contenu::Programme);
      });
      return;
    }
    charge = ok;
    boucle.quit();
  });
  QObject::connect(&delai, &QTimer::timeout, &boucle, &QEventLoop::quit);
  delai.start(kDelaiChargementMs);
  if (page->AfficherFichier(chemin, PageWeb::Contenu::Programme)) boucle.exec();
  QObject::disconnect(lien);
  QObject::disconnect(debut);
  attenteEnCours() = false;
  if (!charge) return {Issue::DelaiDepasse, Systeme::Avis::Echec()};
  travail.finirAttente();
  if (apercu()) return apercu()(*page) ? Issue::Imprime : Issue::NonImprime;
  if (!principale().Visible) {
    // A copy without window (the unattended work) has nobody to answer a preview: the page
    // goes to the default printer.
    QPrinter imprimante(QPrinter::HighResolution);
    QEventLoop fin;
    bool ok = false;
    const auto l = QObject::connect(page, &PageWeb::Imprime, &fin, [&](bool b) {
      ok = b;
      fin.quit();
    });
    page->Imprimer(&imprimante);
    fin.exec();
    QObject::disconnect(l);
    return ok ? Issue::Imprime : Issue::NonImprime;
  }
  return page->ApercuAvantImpression() ? Issue::Imprime : Issue::NonImprime;
}

// --- shared pieces ---------------------------------------------------------------------------

namespace Interne {

QString Html(const QString &valeur) {
  return Fusion::EchapperHtml(valeur);
}

QString HtmlBr(const QString &valeur) {
  QString r;
  r.reserve(valeur.size() + valeur.size() / 8);
  Fusion::Interne::AjouterHtml(r, valeur, true);
  return r;
}

QString Aujourdhui() {
  return Horloge::localeFr().toString(Horloge::aujourdhui(), QStringLiteral("dd/MM/yyyy"));
}

QString Telephone(const QString &numero, int format) {
  return ModTelephone::NormaliserTelephone(numero, format);
}

}  // namespace Interne

// --- list print ----------------------------------------------------------------------------

namespace {

// The schema kind of a column: from the engine's table name when it gives one, else from a
// table the statement names that has a column of that name.
std::optional<Schema::Genre> genreSchema(const QSqlField &champ, const QString &sqlBas) {
  const auto dans = [&](const Schema::Table *t) -> std::optional<Schema::Genre> {
    if (!t) return std::nullopt;
    if (const Schema::Colonne *c = t->colonne(champ.name())) return c->genre;
    return std::nullopt;
  };
  if (!champ.tableName().isEmpty())
    if (auto g = dans(Schema::table(champ.tableName()))) return g;
  for (const Schema::Table &t : Schema::tables()) {
    static const QRegularExpression nonMot(QStringLiteral("[^a-z0-9_]"));
    const QString nom = t.nom.toLower();
    qsizetype p = sqlBas.indexOf(nom);
    while (p >= 0) {
      const bool debut = p == 0 || nonMot.match(sqlBas.mid(p - 1, 1)).hasMatch();
      const bool fin =
          p + nom.size() >= sqlBas.size() || nonMot.match(sqlBas.mid(p + nom.size(), 1)).hasMatch();
      if (debut && fin) {
        if (auto g = dans(&t)) return g;
        break;
      }
      p = sqlBas.indexOf(nom, p + 1);
    }
  }
  return std::nullopt;
}

const QRegularExpression &reDateStockee() {
  static const QRegularExpression re(
      QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}(:\\d{2})?)?$"));
  return re;
}

// The kinds of the columns: schema columns by their kind; computed ones by their values
// (whole numbers are counts, other numbers sums of amounts, stored dates dates).
QList<Colonne> colonnesDe(const QSqlRecord &rec, const QString &sql,
                          const QList<QVariantList> &lignes) {
  const QString bas = sql.toLower();
  QList<Colonne> colonnes;
  for (int i = 0; i < rec.count(); ++i) {
    const QSqlField champ = rec.field(i);
    Colonne c{champ.name(), GenreColonne::Texte};
    if (const auto g = genreSchema(champ, bas)) {
      switch (*g) {
        case Schema::Genre::Compteur:
        case Schema::Genre::Long:
        case Schema::Genre::Entier16:
          c.genre = GenreColonne::Entier;
          break;
        case Schema::Genre::Montant:
          c.genre = GenreColonne::Monnaie;
          break;
        case Schema::Genre::Date:
        case Schema::Genre::DateHeure:
          c.genre = GenreColonne::Date;
          break;
        default:
          break;
      }
    } else {
      // A computed column: judged on its first non-null value.
      for (const QVariantList &l : lignes) {
        const QVariant &v = l.value(i);
        if (v.isNull() || !v.isValid()) continue;
        switch (v.typeId()) {
          case QMetaType::Int:
          case QMetaType::UInt:
          case QMetaType::LongLong:
          case QMetaType::ULongLong:
            c.genre = GenreColonne::Entier;
            break;
          case QMetaType::Double:
          case QMetaType::Float:
            c.genre = GenreColonne::Monnaie;
            break;
          case QMetaType::QDate:
          case QMetaType::QDateTime:
            c.genre = GenreColonne::Date;
            break;
          default: {
            const QString t = v.toString();
            bool ok = false;
            if (reDateStockee().match(t).hasMatch()) {
              c.genre = GenreColonne::Date;
            } else if (t.toLongLong(&ok), ok) {
              c.genre = GenreColonne::Entier;
            } else if (t.toDouble(&ok), ok) {
              c.genre = GenreColonne::Monnaie;  // a DECIMAL sum read as text
            }
          }
        }
        break;
      }
    }
    colonnes << c;
  }
  return colonnes;
}

double nombre(const QVariant &v, bool *ok) {
  if (v.isNull() || !v.isValid()) {
    *ok = false;
    return 0;
  }
  return v.toString().toDouble(ok);
}

// Digits grouped by three with a no-break space, as French amounts are written
// ("12 345"); `chiffres` holds digits only.
QString groupesDeTrois(const QString &chiffres) {
  QString g;
  g.reserve(chiffres.size() + chiffres.size() / 3);
  for (qsizetype i = 0; i < chiffres.size(); ++i) {
    if (i > 0 && (chiffres.size() - i) % 3 == 0) g += QChar(0x00A0);
    g += chiffres.at(i);
  }
  return g;
}

// "4 500,00", "-1 500,00": the program's one form of amount (Systeme::TexteMontant), its
// groups kept on one line by no-break blanks.
QString montantFrancais(double v) {
  return Systeme::TexteMontant(std::round(v * 100.0) / 100.0).replace(u' ', QChar(0x00A0));
}

// "12 345", "-3".
QString entierFrancais(qint64 n) {
  const QString t = QString::number(n < 0 ? -n : n);
  return (n < 0 ? QStringLiteral("-") : QString()) + groupesDeTrois(t);
}

QString texteCellule(const Colonne &c, const QVariant &v) {
  if (v.isNull() || !v.isValid()) return QString();
  switch (c.genre) {
    case GenreColonne::Date:
      return Fusion::Interne::TexteDateHeure(Sql::lireJourHeure(v));
    case GenreColonne::Monnaie: {
      bool ok = false;
      const double d = nombre(v, &ok);
      return ok ? montantFrancais(d) : v.toString();
    }
    case GenreColonne::Entier:
      return v.toString();
    default:
      if (v.typeId() == QMetaType::Double) return Fusion::Interne::TexteNombre(v.toDouble());
      return v.toString();
  }
}

}  // namespace

Tableau LireRequete(const Filtre &requete) {
  Tableau t;
  QSqlQuery q = Sql::executer(requete);
  if (!q.isActive()) {
    t.erreur = q.lastError().text();
    if (t.erreur.trimmed().isEmpty()) t.erreur = QStringLiteral("Requête impossible");
    return t;
  }
  const QSqlRecord rec = q.record();
  while (q.next()) {
    QVariantList l;
    l.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) l << q.value(i);
    t.lignes << l;
  }
  t.colonnes = colonnesDe(rec, requete.sql(), t.lignes);
  return t;
}

Tableau LireRequeteUtilisateur(const Filtre &requete) {
  return LireRequeteUtilisateur(requete, Sql::ContexteRequeteUtilisateur());
}

Tableau LireRequeteUtilisateur(const Filtre &requete, const Sql::ContexteRequete &contexte) {
  Tableau t;
  Sql::ResultatLecture r = Sql::lireRequeteUtilisateur(requete, contexte);
  if (!r.ok) {
    t.erreur = r.erreur;
    t.refusee = r.refusee;
    return t;
  }
  t.lignes = std::move(r.lignes);
  t.colonnes = colonnesDe(r.champs, requete.sql(), t.lignes);
  return t;
}

QString EnteteColonne(const QString &nom) {
  return Fonctionnel::EnteteColonne(nom);
}

QString PageRequete(const QString &titre, const Tableau &tableau, const QStringList &typesActions) {
  using namespace Interne;
  const QList<Colonne> &cols = tableau.colonnes;
  const int n = int(cols.size());
  QString p;
  p.reserve(256 + int(tableau.lignes.size()) * (n * 64 + 160));
  p += QStringLiteral("<html><body>") + CRLF;
  p += QStringLiteral("<font face='Arial' size=5><b>") + Systeme::Libelle(titre) +
       QStringLiteral("</b><hr>") + CRLF;

  // Head.
  // Cells padded: two amounts side by side ("Total HT", "Total TTC") read as two.
  p += QStringLiteral("<table bgcolor=#D0D0D0 cellpadding=3 cellspacing=1>") + CRLF;
  p += QStringLiteral("<tr BGCOLOR=#EEEEEE>") + CRLF;
  QList<bool> rupture(n), telephone(n), raison(n), sommable(n);
  int colonneDetail = -1;
  for (int i = 0; i < n; ++i) {
    const QString bas = cols.at(i).nom.toLower();
    rupture[i] = bas.contains(QLatin1String("rupture"));
    telephone[i] = bas.contains(QLatin1String("phone")) || bas.contains(QLatin1String("fax"));
    raison[i] = bas == QLatin1String("raisonsociale");
    // Numbers that name a record (Num, NumSoc, Numero) add up to nothing.
    sommable[i] =
        (cols.at(i).genre == GenreColonne::Entier && !bas.startsWith(QLatin1String("num"))) ||
        cols.at(i).genre == GenreColonne::Monnaie;
    if (bas == QLatin1String("detail")) colonneDetail = i;
    p += QStringLiteral("<td><FONT SIZE=2><b>") + Html(EnteteColonne(cols.at(i).nom)) +
         QStringLiteral("</td>") + CRLF;
  }
  p += QStringLiteral("</tr>") + CRLF;
  int colonneRaison = -1;
  for (int i = 0; i < n; ++i)
    if (raison[i]) colonneRaison = i;

  const bool filtreActions = titre.contains(QLatin1String("Nombre d'actions"));
  const QString ligneOuverte = QStringLiteral(
      "<tr BGCOLOR=#FFFFFF onMouseOver=\"this.bgColor='#FFEEDD'\" "
      "onMouseOut=\"this.bgColor='#FFFFFF'\">\r\n");
  // Each cell is written straight into the page: no copy of a value or of a piece of markup.
  const auto cellule = [&p](const QString &debut, const QString &texte, bool avecBr,
                            const QString &fin) {
    p += debut;
    Fusion::Interne::AjouterHtml(p, texte, avecBr);
    p += fin;
  };
  const QString td = QStringLiteral("<td><FONT SIZE=2>");
  const QString finTd = QStringLiteral("</td>");
  // Sums of the number columns (at most 31): amounts to the cent, counts whole. With a group
  // column, each group gets its own total row and no grand total is written: the groups may
  // be of different kinds (quotes, invoices and credit notes are not added together).
  struct Somme {
    double valeur = 0;
    bool vue = false;
  };
  const int nbTotaux = std::min(n, 31);
  QList<Somme> totaux(nbTotaux), sousTotaux(nbTotaux);
  double plusGrand = 0;
  qint64 nombreLignes = 0;
  QString groupe;
  bool groupeVu = false;
  const bool parGroupes = n > 0 && rupture[0];
  const auto ligneTotaux = [&](const QList<Somme> &sommes, const QString &libelle) {
    p += QStringLiteral("<tr BGCOLOR=#EEEEEE>");
    for (int i = 0; i < n; ++i) {
      const Somme s = i < sommes.size() ? sommes.at(i) : Somme();
      if (s.vue) {
        const QString t = cols.at(i).genre == GenreColonne::Monnaie
                              ? montantFrancais(s.valeur)
                              : entierFrancais(qint64(std::nearbyint(s.valeur)));
        p += QStringLiteral("<td align=right><FONT SIZE=2><b>") + t + QStringLiteral("</b></td>");
      } else if (i == 0 && !libelle.isEmpty()) {
        p += QStringLiteral("<td><FONT SIZE=2><b>") + Html(libelle) + QStringLiteral("</b></td>");
      } else {
        p += QStringLiteral("<td><FONT SIZE=2></td>");
      }
    }
    p += QStringLiteral("</tr>") + CRLF;
  };
  const auto finGroupe = [&] {
    if (!groupeVu) return;
    bool chiffres = false;
    for (const Somme &s : sousTotaux) chiffres = chiffres || s.vue;
    if (chiffres) ligneTotaux(sousTotaux, QStringLiteral("Total ") + groupe);
    sousTotaux = QList<Somme>(nbTotaux);
  };
  for (const QVariantList &l : tableau.lignes) {
    bool montre = true;
    if (filtreActions) {
      const QString detail = colonneDetail >= 0 ? l.value(colonneDetail).toString() : QString();
      montre = typesActions.contains(ModEvenements::DeterminerTypeAction(detail));
    }
    if (montre && parGroupes && !l.value(0).isNull()) {
      const QString valeur = texteCellule(cols.at(0), l.value(0));
      if (!groupeVu || valeur != groupe) {
        finGroupe();
        p += QStringLiteral(
                 "<tr><td colspan=%1 style='border-bottom:1pt solid #C0C0C0'>"
                 "<font color=#606060 size=2><br>&nbsp;")
                 .arg(n) +
             Html(valeur.toUpper()) + QStringLiteral("</td></tr>") + CRLF;
        groupe = valeur;
        groupeVu = true;
      }
    }
    p += ligneOuverte;
    if (montre) {
      for (int i = 0; i < n; ++i) {
        const Colonne &c = cols.at(i);
        const QVariant &v = l.value(i);
        if (telephone[i]) {
          cellule(td, Telephone(v.toString(), 5), false, finTd);
        } else if (raison[i]) {
          const QString nom = colonneRaison >= 0 ? l.value(colonneRaison).toString() : QString();
          p += QStringLiteral("<td><FONT SIZE=2><A Href='#");
          p += QLatin1StringView(QUrl::toPercentEncoding(nom));
          cellule(QStringLiteral("'>"), v.toString(), false, QStringLiteral("</A></td>"));
        } else if (rupture[i]) {
          p += QStringLiteral("<td></td>");
        } else if (c.genre == GenreColonne::Monnaie) {
          cellule(QStringLiteral("<td align=right><FONT SIZE=2>"), texteCellule(c, v), false,
                  finTd);
        } else {
          cellule(td, texteCellule(c, v), true, finTd);
        }
        p += CRLF;
        if (sommable[i]) {
          bool ok = false;
          const double d = nombre(v, &ok);
          if (ok && i < nbTotaux) {
            for (QList<Somme> *t : {&totaux, &sousTotaux}) {
              Somme &s = (*t)[i];
              // Counts add up whole, each sum rounded half to even as the print always did.
              s.valeur =
                  c.genre == GenreColonne::Entier ? std::nearbyint(s.valeur + d) : s.valeur + d;
              s.vue = true;
            }
            plusGrand = std::max(plusGrand, std::nearbyint(d));
          }
        }
      }
    }
    p += QStringLiteral("</tr>\r\n");
    ++nombreLignes;
  }
  finGroupe();

  // Rule and totals.
  for (int i = 0; i < n; ++i) p += QStringLiteral("<td><FONT SIZE=2><hr></td>");
  p += QStringLiteral("</tr>") + CRLF;
  if (!parGroupes) ligneTotaux(totaux, QString());
  p += QStringLiteral("</table>") + CRLF;
  p += QStringLiteral("<font face='Arial' size=2>Nombre d'occurrences : %1</font><br><hr>")
           .arg(nombreLignes) +
       CRLF;

  // Bar chart of a two-column count.
  if (n == 2 && nombreLignes > 1 && nombreLignes < 50) {
    const double total = totaux.value(1).valeur;
    p += QStringLiteral("<html><font face=arial color=#606060>") + CRLF;
    p += QStringLiteral("<table cellspacing=5 bgcolor=#f0f0f0>") + CRLF;
    p += QStringLiteral("<tr><td><b>") + Html(cols.at(0).nom) +
         QStringLiteral("</b></td><td><b>Valeur</b></td></tr>") + CRLF;
    for (const QVariantList &l : tableau.lignes) {
      bool ok = false;
      const double v = nombre(l.value(1), &ok);
      const qint64 largeur = plusGrand > 0 ? qint64(std::floor(v / double(plusGrand) * 50)) : 0;
      const bool rouge = qint64(std::nearbyint(v)) == plusGrand;
      const QString couleur = rouge ? QStringLiteral("#ee6060") : QStringLiteral("#60ee60");
      p += QStringLiteral("<tr><td >") + Html(texteCellule(cols.at(0), l.value(0))) +
           QStringLiteral("</td><td>") + CRLF;
      p += QStringLiteral("<span style='color:%1;background-color:%1'>").arg(couleur) + CRLF;
      for (qint64 k = 0; k < std::max<qint64>(largeur, 0) + 1; ++k) p += QStringLiteral(".") + CRLF;
      const qint64 pourcent = total > 0 ? qint64(std::floor(100 * v / double(total))) : 0;
      p += QStringLiteral("</span><small>&nbsp;(%1%)</small></td></tr>").arg(pourcent) + CRLF;
    }
    p += QStringLiteral("</table>") + CRLF + QStringLiteral("</html>") + CRLF;
  }

  // Footer and error line.
  p += QStringLiteral("<font face='Arial' size=1> ") +
       Systeme::Libelle(QStringLiteral("Édité le ")) + QLatin1Char(' ') + Aujourdhui() +
       QLatin1Char(' ') + Systeme::Libelle(QStringLiteral(" depuis")) + QLatin1Char(' ') +
       Html(principale().Caption) + QLatin1Char(' ') + Systeme::Libelle(QStringLiteral("par ")) +
       QLatin1Char(' ') + Html(principale().Utilisateur) + QStringLiteral("</FONT></html>") + CRLF;
  p += QStringLiteral("<br>") + Html(tableau.erreur) + CRLF;
  return p;
}

namespace {

Systeme::AvisValeur<QString> imprimerTableau(const QString &titre, const Tableau &t,
                                             const QStringList &typesActions) {
  if (!EcrirePage(PageRequete(titre, t, typesActions)))
    return {QString(), Systeme::Avis::Echec(kMessageFichier)};
  const QString chemin = CheminPage();
  if (titre.toUpper().contains(QLatin1String("REPORTING"))) return chemin;
  const Systeme::AvisValeur<Issue> impression = ImprimerPage(chemin);
  if (impression.valeur == Issue::DelaiDepasse)
    return {chemin, Systeme::Avis::Echec(kMessageFichier)};
  return {chemin, impression.avis};
}

}  // namespace

Systeme::AvisValeur<QString> ImprimerRequete(const QString &titre, const Filtre &requete,
                                             const QStringList &typesActions) {
  QString refus;
  const Filtre r = Visibilite::RequeteVisible(requete, &refus);
  if (!refus.isEmpty()) return {QString(), Systeme::Avis::Echec(refus)};
  return imprimerTableau(titre, LireRequete(r), typesActions);
}

Systeme::AvisValeur<QString> ImprimerRequeteUtilisateur(const QString &titre,
                                                        const QString &requete) {
  // The typed statement reads only the rows the user may see (Sql::lireRequeteUtilisateur).
  return imprimerTableau(titre, LireRequeteUtilisateur(Filtre(requete)), {});
}

}  // namespace ModImpression
