/*
 * Shows the figures of one communication campaign in a small fixed-size window. The constructor
 * builds the widgets, then reads the campaign from the fields of the FormMailing window and starts
 * the calculation. The queries are written on the window's thread and run by a worker, whose
 * closure hands the results to afficher. That method fills in the figures that were obtained and
 * turns the counts into heights relative to the recipients, which placerBarres draws again at each
 * resize. The stop flag m_arret links the window to the worker and is raised on destruction.
 */
#include "reports/formstatcom.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "common/ecrans.h"

namespace {

QLabel *formStatCom_label(const QString &texte, QWidget *parent, bool gras = false) {
  auto *l = new QLabel(texte, parent);
  if (gras) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

// Gives an empty text when the window is not loaded, and also when it has no QLineEdit of that
// name: a field of another widget type is not found.
QString formStatCom_champ(QWidget *mailing, const char *nom) {
  if (!mailing) return {};
  if (auto *e = mailing->findChild<QLineEdit *>(QLatin1String(nom))) return e->text();
  return {};
}

}  // namespace

// The calculation is started last because it writes to Etat and its result needs the other
// widgets.
FormStatCom::FormStatCom(QWidget *parent)
    : QWidget(parent), m_arret(DonneesTableau::NouvelArret()) {
  setObjectName(QStringLiteral("FormStatCom"));
  setWindowTitle(QStringLiteral("Statistiques Campagne de communication"));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 234, 255));
  setPalette(pal);
  setFixedSize(660, 430);

  auto *racine = new QVBoxLayout(this);
  Titre = new QLabel(QStringLiteral("Campagne de communication"), this);
  Titre->setObjectName(QStringLiteral("Titre"));
  QFont ft(QStringLiteral("Arial Black"));
  ft.setPointSizeF(12);
  ft.setBold(true);
  Titre->setFont(ft);
  racine->addWidget(Titre);

  auto *corps = new QHBoxLayout;
  racine->addLayout(corps, 1);

  // Left: the campaign's follow-up as five bars.
  auto *gauche = new QVBoxLayout;
  corps->addLayout(gauche, 1);
  gauche->addWidget(formStatCom_label(QStringLiteral("Suivi de la campagne"), this, true));
  CadreBleu1 = new QFrame(this);
  CadreBleu1->setObjectName(QStringLiteral("CadreBleu1"));
  CadreBleu1->setFrameShape(QFrame::StyledPanel);
  CadreBleu1->setAutoFillBackground(true);
  QPalette pc = CadreBleu1->palette();
  pc.setColor(QPalette::Window, Qt::white);
  CadreBleu1->setPalette(pc);
  CadreBleu1->setMinimumHeight(220);
  for (int i = 0; i < 5; ++i) {
    // The bars are plain children of the frame, in no layout: placerBarres sets their geometry by
    // hand.
    auto *b = new QFrame(CadreBleu1);
    b->setObjectName(QStringLiteral("BarreGraph2_%1").arg(i));
    b->setStyleSheet(
        QStringLiteral("background-color: rgb(255, 192, 128); border: 1px solid rgb(192, 64, 0);"));
    BarreGraph2[i] = b;
  }
  gauche->addWidget(CadreBleu1, 1);
  auto *legendes = new QHBoxLayout;
  for (const char *t : {"Dest.", "Réalisés", "Échecs", "Réponses", "Actions"}) {
    auto *l = formStatCom_label(QString::fromUtf8(t), this);
    l->setAlignment(Qt::AlignCenter);
    legendes->addWidget(l, 1);
  }
  gauche->addLayout(legendes);

  // Right: categories and the commercial outcome.
  auto *droite = new QVBoxLayout;
  corps->addLayout(droite, 1);
  droite->addWidget(formStatCom_label(QStringLiteral("Répartition par catégories"), this));
  Repartition = new QPlainTextEdit(this);
  Repartition->setObjectName(QStringLiteral("Repartition"));
  Repartition->setReadOnly(true);
  Repartition->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fm(QStringLiteral("Liberation Mono"));
  fm.setStyleHint(QFont::Monospace);
  fm.setPointSizeF(9.75);
  Repartition->setFont(fm);
  droite->addWidget(Repartition, 1);
  droite->addWidget(formStatCom_label(QStringLiteral("Evolution commerciale"), this, true));
  auto *grille = new QGridLayout;
  // The order is tied to afficher, which writes the number and amount of quotes to NbFinance 0 and
  // 1, and those of the invoices to 2 and 3.
  const char *libelles[] = {"Nombre de propositions commerciales / devis",
                            "Montant des propositions commerciales / devis",
                            "Nombre de factures émises", "Montant des factures émises"};
  for (int i = 0; i < 4; ++i) {
    grille->addWidget(formStatCom_label(QString::fromUtf8(libelles[i]), this), i, 0);
    NbFinance[i] = formStatCom_label(QStringLiteral(" 0"), this, true);
    NbFinance[i]->setObjectName(QStringLiteral("NbFinance%1").arg(i));
    NbFinance[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grille->addWidget(NbFinance[i], i, 1);
  }
  droite->addLayout(grille);
  auto *note = formStatCom_label(
      QStringLiteral("Les éléments financiers sont calculés sur les destinataires de la campagne "
                     "et sur les actions postérieures à la date de réalisation de la campagne"),
      this);
  note->setWordWrap(true);
  QFont fn = note->font();
  fn.setItalic(true);
  fn.setPointSizeF(fn.pointSizeF() * 0.9);
  note->setFont(fn);
  droite->addWidget(note);

  Etat = formStatCom_label(QString(), this);
  Etat->setObjectName(QStringLiteral("Etat"));
  racine->addWidget(Etat);

  // Centred on the main window (or the screen), shown at once, then computed.
  if (QWidget *principale = QApplication::activeWindow(); principale && principale != this) {
    const QRect r = principale->frameGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
  const StatCampagne::Campagne c = CampagneAffichee();
  // With neither a type nor a date, the general title set above stays.
  if (!c.type.isEmpty() || !c.date.isEmpty()) Titre->setText(StatCampagne::Titre(c));
  CalculerStatistiques();
}

// Lets a calculation still running learn that its window is gone.
FormStatCom::~FormStatCom() {
  m_arret->store(true);
}

StatCampagne::Campagne FormStatCom::CampagneAffichee() {
  QWidget *m = Ecrans::SiCharge(QStringLiteral("FormMailing"));
  return {formStatCom_champ(m, "NumCampagne"), formStatCom_champ(m, "DateCampagne"),
          formStatCom_champ(m, "TypeCampagne"), formStatCom_champ(m, "NbDestinataires")};
}

void FormStatCom::CalculerStatistiques() {
  const StatCampagne::Campagne c = CampagneAffichee();
  const qint64 n = StatCampagne::Destinataires(c.nbDestinataires);
  // Without recipients there is nothing to relate the counts to: no query runs, bar 0 keeps its
  // full height and the amounts stay at " 0".
  if (n < 1) return;
  // The texts are written for the engine here; the worker only runs them.
  const StatCampagne::Requetes requetes = StatCampagne::Construire(c);
  m_enCalcul = true;
  Etat->setText(QStringLiteral("Calcul en cours..."));
  // The outer function runs in the worker and must not touch a widget. The function it returns is
  // the part that updates the window.
  DonneesTableau::Lancer(this, m_arret, [this, n, requetes](const DonneesTableau::Lecteur &lire) {
    const StatCampagne::Resultats r = StatCampagne::Calculer(n, requetes, lire);
    return [this, r] { afficher(r); };
  });
}

void FormStatCom::afficher(const StatCampagne::Resultats &r) {
  m_enCalcul = false;
  Etat->clear();
  m_resultats = r;
  // The minimum of 1 avoids a division by zero.
  const double n = double(qMax<qint64>(1, r.destinataires));
  const std::optional<qint64> comptes[] = {r.realises, r.echecs, r.reponses, r.actions};
  // The counts go to bars 1 to 4, bar 0 being the recipients at 1. With 200 recipients and 150
  // messages sent, m_hauteurs[1] becomes 0.75. A count that could not be read leaves its bar as it
  // was.
  for (int i = 0; i < 4; ++i)
    if (comptes[i]) m_hauteurs[i + 1] = double(*comptes[i]) / n;
  if (r.categories) {
    QStringList lignes;
    for (const auto &c : *r.categories) lignes << StatCampagne::LigneCategorie(c.first, c.second);
    Repartition->setPlainText(lignes.join(QLatin1Char('\n')));
  }
  if (r.nbDevis) NbFinance[0]->setText(StatCampagne::TexteNombre(*r.nbDevis));
  if (r.montantDevis) NbFinance[1]->setText(StatCampagne::TexteMontant(*r.montantDevis));
  if (r.nbFactures) NbFinance[2]->setText(StatCampagne::TexteNombre(*r.nbFactures));
  if (r.montantFactures) NbFinance[3]->setText(StatCampagne::TexteMontant(*r.montantFactures));
  placerBarres();
}

void FormStatCom::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  placerBarres();
}

// Places the five bars from m_hauteurs and the frame's present size. For a frame 300 wide and 220
// high, base is 212, pleine 136 and pas 60: a height of 0.75 in bar 1 gives 102 pixels, at x 72, y
// 110, 36 wide.
void FormStatCom::placerBarres() {
  // A resize may be handled before the frame has been created.
  if (!CadreBleu1) return;
  const int h = CadreBleu1->height(), w = CadreBleu1->width();
  // Bar 0 fills two thirds of the frame, so a count above the recipients rises above it.
  const double base = h - 8;
  const double pleine = (h - 16) * 2.0 / 3.0;
  const double pas = w / 5.0;
  for (int i = 0; i < 5; ++i) {
    // Keeps a zero count visible as a one-pixel line and stops a large one below the top of the
    // frame. In that 220-pixel frame a ratio of 2 would need 272 pixels and is cut to 210.
    const double hb = qMin(base - 2, qMax(1.0, pleine * m_hauteurs[i]));
    BarreGraph2[i]->setGeometry(int(i * pas + pas * 0.2), int(base - hb), int(pas * 0.6), int(hb));
  }
}
