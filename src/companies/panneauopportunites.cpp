/*
 * Lays out the processes tab from widgets that the screen's Suivi object already holds, so Suivi
 * must exist before this panel is constructed. Nothing here fills the list: opening the tab looks
 * at how many lines it has and shows either the list or an explanation in its place. A double
 * click works from the text of the line alone, which tells an offer from an event and carries the
 * reference or number to open. The manual run asks for a trigger number, checks it, and starts the
 * processes for the company on the screen.
 */
#include "companies/panneauopportunites.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneauxfiche.h"
#include "companies/processussociete.h"
#include "companies/suivisociete.h"
#include "data/processus.h"
#include "ui/controles.h"

PanneauOpportunites::PanneauOpportunites(FormProspect *ecran, FicheSociete *carte)
    : QObject(ecran), m_ecran(ecran), m_carte(carte) {
  construire();
}

void PanneauOpportunites::construire() {
  CadreOpportunites = m_carte->CadreOpportunites;
  // Borrowed from Suivi, not created here. Adding them to the layout below makes them children of
  // this frame, while Suivi keeps its own pointers to the same widgets.
  ListeOpportunites = m_ecran->Suivi->ListeOpportunites;
  InfoProcess = m_ecran->Suivi->InfoProcess;
  auto *colonne = new QVBoxLayout(CadreOpportunites);
  colonne->setContentsMargins(8, 4, 8, 4);
  colonne->setSpacing(3);
  QLabel *titre = PanneauxFiche::Titre(
      CadreOpportunites, QStringLiteral("Opportunités d'affaires - Processus en cours"));
  titre->setObjectName(QStringLiteral("Image23"));
  colonne->addWidget(titre);
  auto *entete =
      new QLabel(QStringLiteral("Date                   Processus automatisés"), CadreOpportunites);
  entete->setObjectName(QStringLiteral("EnteteOpportunites"));
  // The header lines up with the columns by its spaces, so it needs the same fixed-pitch font as
  // the list; changing one font alone would shift the titles.
  entete->setFont(PanneauxFiche::PoliceFixe());
  entete->setStyleSheet(QStringLiteral("color: #1F3A78;"));
  colonne->addWidget(entete);
  ListeOpportunites->setFont(PanneauxFiche::PoliceFixe());
  colonne->addWidget(ListeOpportunites, 1);
  // The explanation takes the list's place while the list is empty.
  InfoProcess->setWordWrap(true);
  InfoProcess->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  InfoProcess->setTextFormat(Qt::PlainText);
  InfoProcess->hide();
  // It has the same stretch as the list. A hidden widget takes no room in a layout, so whichever
  // of the two is shown fills the whole space.
  colonne->addWidget(InfoProcess, 1);
  auto *bas = new QHBoxLayout;
  ExecProcessManuel =
      PanneauxFiche::Lien(CadreOpportunites, "ExecProcessManuel", QStringLiteral("Exec manuel"));
  bas->addWidget(ExecProcessManuel);
  bas->addStretch(1);
  bas->addWidget(m_ecran->Suivi->Label2);
  colonne->addLayout(bas);

  connect(m_carte->Opportunites, &BoutonZel::Click, this, &PanneauOpportunites::Opportunites_Click);
  // The signal's item is dropped; the handler works from the list's current item.
  connect(ListeOpportunites, &QListWidget::itemDoubleClicked, this,
          [this] { ListeOpportunites_DblClick(); });
  connect(ExecProcessManuel, &EtiquetteFiche::Click, this,
          &PanneauOpportunites::ExecProcessManuel_Click);
}

void PanneauOpportunites::Opportunites_Click() {
  if (!PanneauxFiche::SocieteMontree(m_ecran)) return;
  PanneauxFiche::FermerAccueil();
  if (ListeOpportunites->count() > 0) {
    InfoProcess->hide();
    ListeOpportunites->show();
  } else {
    ListeOpportunites->hide();
    InfoProcess->show();
    // A process count that toInt cannot read becomes 0 and is explained as such.
    const ProcessusSociete::Explication e =
        ProcessusSociete::ExpliquerProcessus(principale().NbProcessus.toInt());
    // A copy of the label's font is changed, so the family and style stay and the size alone
    // follows the explanation. That size also chooses the look below: 12 points gives the blue
    // underlined link, 11 the plain grey text.
    QFont f = InfoProcess->font();
    f.setPointSize(e.taillePoints);
    InfoProcess->setFont(f);
    // The question is a link to the guide; the list of processes is plain text.
    InfoProcess->setStyleSheet(
        e.taillePoints >= 12
            ? QStringLiteral("color: #3344BB; text-decoration: underline; background: transparent;")
            : QStringLiteral("color: #303030; background: transparent;"));
    // The text may carry Windows line ends; the label, set to plain text, is given single line
    // feeds.
    InfoProcess->setText(QString(e.texte).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    PanneauxFiche::Marquer(m_carte, m_carte->Opportunites);
  }
  PanneauxFiche::Montrer(m_carte, CadreOpportunites);
  m_ecran->InitFinance();
}

void PanneauOpportunites::ListeOpportunites_DblClick() {
  QListWidgetItem *item = ListeOpportunites->currentItem();
  if (!item) return;
  const QString ligne = item->text();
  // Lines that are not offers are treated as events, whose number is read from the line itself.
  if (!ProcessusSociete::EstLigneOffre(ligne)) {
    if (Ecrans::Devant(QStringLiteral("FormAction")))
      Ecrans::AfficherEvenement(ProcessusSociete::NumeroEvenement(ligne), m_ecran->Num());
    return;
  }
  // An offer opens only while the candidate screen is shown.
  if (!Systeme::FeuilleVisible(QStringLiteral("FormCV"))) return;
  bool ok = false;
  const qint64 num =
      ProcessusSociete::OffreParReference(ProcessusSociete::ReferenceOffre(ligne), &ok);
  // Zero or less means that no offer was found for the reference. This is settled before FormAO is
  // brought forward, so the message does not leave that window open with nothing to show.
  if (num <= 0) {
    Systeme::AfficherMessage(QStringLiteral("Cet appel d'offre n'est pas accessible"));
    return;
  }
  QWidget *offre = Ecrans::Devant(QStringLiteral("FormAO"));
  if (offre) Ecrans::AfficherOffre(num);
}

void PanneauOpportunites::ExecProcessManuel_Click() {
  const QString reponse = m_ecran->saisir(QStringLiteral("Numéro de processus à exécuter ?"),
                                          QStringLiteral("Exécution manuelle"), QString());
  // A blank answer ends the request without a message.
  if (reponse.trimmed().isEmpty()) return;
  const std::optional<int> declencheur = ProcessusSociete::DeclencheurManuel(reponse);
  // This tests whether there is a value, not whether it differs from zero: 0 is a valid trigger
  // and must pass. With 5 triggers in the list, the message would give the range 0 to 4.
  if (!declencheur) {
    Systeme::AfficherMessage(
        QStringLiteral("Ce numéro ne correspond à aucun déclencheur de processus (de 0 à %1)")
            .arg(ModProcessus::ListeDeclencheurs().size() - 1));
    return;
  }
  ModProcessus::LancerProcessus(*declencheur, m_ecran->Num(), 0, QString());
}
