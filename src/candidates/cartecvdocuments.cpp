// The candidate card's documents: a file added from the documents view, files dropped on the
// candidate's name, a newer CV file taken into the CV editing window, and the stored CV file
// read again.
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "candidates/actionscv.h"
#include "candidates/cartecv.h"
#include "candidates/documentscv.h"
#include "candidates/formmodifcv.h"
#include "common/ecrans.h"
#include "common/editions.h"
#include "common/message.h"
#include "cvimport/lecturefic.h"
#include "data/droits.h"
#include "data/piecesjointes.h"
#include "ui/controles.h"

namespace {

const QString kFiltreCV =
    QStringLiteral("Fichier de type CV (*.doc *.docx *.pdf *.rtf *.odt *.txt)");

}  // namespace

void CarteCV::Label6_Click() {
  const QStringList fichiers = ActionsCV::lanceurs().choisirFichiers(
      QStringLiteral("Sélection d'un fichier"), QStringLiteral("tous types de fichiers (*)"));
  if (fichiers.isEmpty()) return;
  const qint64 numSoc = NumSoc();
  for (const QString &f : fichiers) DocumentsCV::AjouterFichier(numSoc, f);
  // The view shows the folder as it is now.
  afficherDocuments();
}

void CarteCV::AjouterFichiersDeposes(const QStringList &fichiers) {
  if (NumSoc() == 0 || fichiers.isEmpty()) return;
  if (Systeme::AfficherMessage(DocumentsCV::QuestionDepot(fichiers, Champ(QStringLiteral("Prenom")),
                                                          Champ(QStringLiteral("Nom"))),
                               true) != 1)
    return;
  const qint64 numSoc = NumSoc();
  // A file that cannot be stored does not stop the others.
  for (const QString &f : fichiers) DocumentsCV::AjouterFichier(numSoc, f);
  afficherDocuments();
}

void CarteCV::MenuMAJdepuisCV_Click() {
  // The update is the candidate's: refused before a file is asked for.
  if (QString refus; !Fonctionnel::ExigerDroit(13, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  const qint64 numSoc = NumSoc();
  QString dossier = QDir::homePath();
  if (!ModFicODBC::EstModeMySQL() && NumSoc() != -1 && numSoc > 0) {
    dossier = PiecesJointes::DossierSociete(numSoc);
    PiecesJointes::CreerDossier(dossier);
  }
  const QString fichier = ActionsCV::lanceurs().choisirFichier(
      QStringLiteral("Sélection CV à intégrer pour ce candidat"), kFiltreCV, dossier);
  const QFileInfo info(fichier);
  if (fichier.isEmpty() || !info.isFile()) return;

  QPointer<QWidget> m = Ecrans::Devant(QStringLiteral("FormModifCV"));
  if (!m) return;
  m->setProperty("Num", Num());
  auto *fm = qobject_cast<FormModifCV *>(m.data());
  QLineEdit *date = fm ? fm->champ(QStringLiteral("DateModification")) : nullptr;
  if (DocumentsCV::FichierPlusVieux(date ? date->text() : QString(), info.lastModified()) &&
      Systeme::AfficherMessage(DocumentsCV::QuestionAge(), true) != 1) {
    // A window that kept an edit of this candidate waiting stays, with it.
    if (m && !(fm && fm->EditionEnCours())) Ecrans::Decharger(QStringLiteral("FormModifCV"));
    return;
  }
  const QString texte = ModLectureFic::LireDocument(fichier);
  if (fm && m) {
    if (QLineEdit *e = fm->champ(QStringLiteral("NomFichier"))) e->setText(info.fileName());
    if (date) date->setText(DocumentsCV::TexteDateFichier(info.lastModified()));
    fm->Contenu[8]->setPlainText(texte);
  }
  // The file joins the candidate's documents whatever the user does in the window.
  DocumentsCV::AjouterFichier(numSoc, fichier);
}

void CarteCV::reanalPDF_Click() {
  if (QString refus; !Fonctionnel::ExigerDroit(13, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  QWidget *m = Ecrans::Obtenir(QStringLiteral("FormModifCV"));
  if (!m) return;
  // The stored file read again replaces the window's text: an edit waiting there is settled
  // first (written, dropped on "Non", or kept, and nothing read again).
  if (auto *enCours = qobject_cast<FormModifCV *>(m);
      enCours && enCours->isVisible() && enCours->EditionEnCours() &&
      !Editions::Conclure(enCours))
    return;
  m->setProperty("Num", Num());
  m->setProperty("NumSocie", NumSoc());
  auto *fm = qobject_cast<FormModifCV *>(m);
  if (fm) fm->AnalAlt->show();
  Ecrans::Devant(QStringLiteral("FormModifCV"));
  if (fm) fm->AnalAlt_Click();
}
