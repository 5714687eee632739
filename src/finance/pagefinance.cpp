/*
 * Turns a finance document into a printable HTML page, then into a PDF file or paper. A caller
 * picks a template, merges it with the document's fields, writes the result to the one page file,
 * and passes that path on for output. Both outputs drive the same shared page component: they load
 * the page, start the job, and wait in a local event loop for its signal or a time limit. Since
 * the page file and the component are shared, one document's output must end before the next page
 * is written.
 */
#include "finance/pagefinance.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>
#include <QTimer>
#include <functional>

#include "common/conversions.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "data/modelesdefaut.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "ui/pageweb.h"

namespace PageFinance {

const QString kFichierOccupe =
    QStringLiteral("Le fichier est en cours d'utilisation. Impossible de générer");

namespace {

std::optional<QString> pageFinance_modeleNomme(const QString &nom) {
  // The names compare without regard to case; the exact upper-cased name is kept.
  const QList<QVariantMap> lignes = Sql::lignes(
      QStringLiteral("SELECT NomModele, Contenu FROM Modeles WHERE NomModele = ?"), {nom});
  // A row counts only if its name equals the wanted one once both are upper-cased; the first such
  // row wins.
  for (const QVariantMap &l : lignes)
    if (l.value(QStringLiteral("NomModele")).toString().toUpper() == nom.toUpper())
      return l.value(QStringLiteral("Contenu")).toString();
  return std::nullopt;
}

// Runs `action`, then waits, letting events run, until `fini` is set by a signal or `ms` have
// passed.
void pageFinance_attendre(QEventLoop &boucle, const bool &fini, const std::function<void()> &action,
                          int ms) {
  QTimer delai;
  delai.setSingleShot(true);
  QObject::connect(&delai, &QTimer::timeout, &boucle, &QEventLoop::quit);
  delai.start(ms);
  action();
  // If the signal already came while the action ran, its quit() had no loop to stop, and entering
  // the loop now would block until the timer fires.
  if (!fini) boucle.exec();
}

// Connects before the load starts, so that a signal sent at once is not missed. On a timeout `ok`
// is still false, so a slow load is reported as a failed one.
bool pageFinance_charger(PageWeb *page, const QString &chemin) {
  QEventLoop boucle;
  bool fini = false, ok = false, existe = true;
  const auto lien = QObject::connect(page, &PageWeb::Charge, &boucle, [&](bool b) {
    ok = b;
    fini = true;
    boucle.quit();
  });
  pageFinance_attendre(
      boucle, fini, [&] { existe = page->AfficherFichier(chemin, PageWeb::Contenu::Programme); },
      30000);
  // The handler writes to this function's local variables, so it must not outlive them.
  QObject::disconnect(lien);
  return existe && ok;
}

}  // namespace

std::optional<QString> Modele(const QString &typeDocument) {
  // The test is on the optional, not on its text: a stored template with empty content is still
  // returned.
  if (auto m = pageFinance_modeleNomme(typeDocument)) return m;
  std::optional<QString> facture = ModeleFacture();
  // No template at all: nothing to print with.
  if (!facture) return facture;
  // A base made before a template of this type was shipped (a credit note printed with the
  // invoice's terms and penalties): the shipped template of that type, else the invoice's.
  for (const ModelesParDefaut::Modele &d : ModelesParDefaut::Liste())
    if (d.type == QLatin1String("2") && d.nom.compare(typeDocument, Qt::CaseInsensitive) == 0)
      return d.contenu;
  return facture;
}

std::optional<QString> ModeleFacture() {
  const QVariant v = Sql::valeur(QStringLiteral("SELECT Contenu FROM Modeles WHERE NomModele = ?"),
                                 {QStringLiteral("Facture")});
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

QString Fusionner(const QString &modele, qint64 numSoc, const Fusion::Controles &champs) {
  // The document's company and its first contact; no candidate, whatever a candidate window
  // shows; nothing asked.
  Fusion::Contexte c = Fusion::ContexteEcrans(qint32(numSoc), -1, -1, {}, {});
  c.candidat.reset();
  c.finance = Fusion::FenetreFinance{champs};
  return TraitementChaines::RemplacerTout(modele, c);
}

QString CheminPage() {
  return Plateforme::DossierTemp() + QStringLiteral("/Quelvar.html");
}

bool EcrirePage(const QString &texteFusionne, QString *message) {
  const QString chemin = CheminPage();
  // Once the old page is gone, a later failure cannot leave a previous document's page to be
  // printed by mistake.
  if (QFile::exists(chemin) && !QFile::remove(chemin)) {
    if (message) *message = kFichierOccupe;
    return false;
  }
  // The text goes to a temporary file that takes the page's name only at commit(). A failed write
  // makes commit() fail, so the writes need no check of their own.
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) {
    if (message) *message = kFichierOccupe;
    return false;
  }
  f.write("<meta charset=\"utf-8\">\r\n");
  // An amount stands on one line: a right-aligned cell (the templates' amount columns) never
  // breaks at its thousands separator.
  f.write("<style>td[align=right], th[align=right] { white-space: nowrap; }</style>\r\n");
  f.write((Systeme::TexteVersHtml(texteFusionne) + QStringLiteral("\r\n")).toUtf8());
  if (!f.commit()) {
    Systeme::LogError(QStringLiteral("FormDetailFinance - GenererDocument"), 0,
                      QStringLiteral("Page non écrite : ") + chemin);
    if (message) *message = kFichierOccupe;
    return false;
  }
  return true;
}

QString FichierPdf(const QString &ref) {
  return Plateforme::CheminDansDossier(Plateforme::DossierTemp(),
                                       QStringLiteral("FC-") + ref + QStringLiteral(".pdf"));
}

// Type "Facture", company "X" and reference "12" give "Facture X Ref12.pdf" before the name is
// cleaned.
QString NomPieceJointe(const QString &typeDocument, const QString &raisonSociale,
                       const QString &ref) {
  return Plateforme::NettoyerNomFichier(typeDocument + u' ' + raisonSociale +
                                        QStringLiteral(" Ref") + ref + QStringLiteral(".pdf"));
}

bool EcrirePdf(const QString &page, const QString &pdf) {
  // Removing the old PDF first means that the size tested at the end can only be that of a new
  // file.
  if (QFile::exists(pdf) && !QFile::remove(pdf)) return false;
  PageWeb *navigateur = ModImpression::Navigateur();
  if (!pageFinance_charger(navigateur, page)) return false;
  QEventLoop boucle;
  bool fini = false, ok = false;
  const auto lien = QObject::connect(navigateur, &PageWeb::ImprimeEnPdf, &boucle,
                                     [&](const QString &fichier, bool b) {
                                       // A signal for another file, such as a late one from an
                                       // earlier job that timed out, must not end this wait.
                                       if (fichier != pdf) return;
                                       ok = b;
                                       fini = true;
                                       boucle.quit();
                                     });
  pageFinance_attendre(
      boucle, fini, [&] { navigateur->EnregistrerPdf(pdf); }, 30000);
  QObject::disconnect(lien);
  // A missing file has size 0, so success needs both the signal's word and a file with content.
  return ok && QFileInfo(pdf).size() > 0;
}

bool ImprimerSur(const QString &page, QPrinter *imprimante) {
  PageWeb *navigateur = ModImpression::Navigateur();
  if (!pageFinance_charger(navigateur, page)) return false;
  QEventLoop boucle;
  bool fini = false, ok = false;
  const auto lien = QObject::connect(navigateur, &PageWeb::Imprime, &boucle, [&](bool b) {
    ok = b;
    fini = true;
    boucle.quit();
  });
  // Printing gets 120 seconds where a PDF gets 30; past that the result is false, whether or not
  // the job ends later.
  pageFinance_attendre(
      boucle, fini, [&] { navigateur->Imprimer(imprimante); }, 120000);
  QObject::disconnect(lien);
  return ok;
}

}  // namespace PageFinance
