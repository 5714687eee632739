/*
 * Fills and shows one shared card window that describes a candidate. AfficherCandidat reads the
 * candidate through Infobulle::LireCandidat, handing it Region to turn a postal code into a label,
 * and Remplir puts the resulting Fiche into the labels, the two gauges and the photo. Positions
 * and sizes are written in twips and converted to pixels where a widget is placed. Charger creates
 * the window when it is absent and Decharger deletes it, so Instance may return null. The helpers
 * for gauge widths, experience class, region and photo path are static and need no window.
 */
#include "shell/survol.h"

#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QResizeEvent>

#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/operation.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/sql.h"
#include "ui/controles.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

// The guarded pointer turns null by itself when the card is destroyed, whoever destroys it, so
// Charger then builds a new card instead of using a dead one.
QPointer<FormInfo> &instanceCouranteSurvol() {
  static QPointer<FormInfo> instance;
  return instance;
}

// Regions of metropolitan France and overseas by département.
const QHash<QString, QString> &regions() {
  // Built once, on the first call, then shared. Corsica has the key 20 beside 2A and 2B because
  // its postal codes start with 20.
  static const QHash<QString, QString> table = [] {
    const struct {
      const char *region;
      const char *departements;
    } def[] = {
        {"Auvergne-Rhône-Alpes", "01 03 07 15 26 38 42 43 63 69 73 74"},
        {"Bourgogne-Franche-Comté", "21 25 39 58 70 71 89 90"},
        {"Bretagne", "22 29 35 56"},
        {"Centre-Val de Loire", "18 28 36 37 41 45"},
        {"Corse", "20 2A 2B"},
        {"Grand Est", "08 10 51 52 54 55 57 67 68 88"},
        {"Hauts-de-France", "02 59 60 62 80"},
        {"Île-de-France", "75 77 78 91 92 93 94 95"},
        {"Normandie", "14 27 50 61 76"},
        {"Nouvelle-Aquitaine", "16 17 19 23 24 33 40 47 64 79 86 87"},
        {"Occitanie", "09 11 12 30 31 32 34 46 48 65 66 81 82"},
        {"Pays de la Loire", "44 49 53 72 85"},
        {"Provence-Alpes-Côte d'Azur", "04 05 06 13 83 84"},
        {"Guadeloupe", "971"},
        {"Martinique", "972"},
        {"Guyane", "973"},
        {"La Réunion", "974"},
        {"Mayotte", "976"},
    };
    QHash<QString, QString> t;
    // Each list is split on its spaces: "22 29 35 56" gives four keys that all lead to Bretagne.
    // The codes are plain ASCII, while the region names carry accents and so must go through
    // fromUtf8.
    for (const auto &d : def)
      for (const QString &dep : QString::fromLatin1(d.departements).split(QLatin1Char(' ')))
        t.insert(dep, QString::fromUtf8(d.region));
    return t;
  }();
  return table;
}

}  // namespace

FormInfo::FormInfo(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormInfo"));
  // Showing the card leaves the active window as it is; otherwise the keyboard focus would leave
  // the list each time the card appears.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(8.25);
  setFont(f);

  auto *bord = new QFrame(this);
  bord->setObjectName(QStringLiteral("Bord"));
  bord->setFrameShape(QFrame::Box);
  bord->setStyleSheet(QStringLiteral("QFrame#Bord { border: 1px solid #A0A0A0; }"));
  // The border stays beneath the panel. It shows at the right and bottom because ajuster makes the
  // card larger than Frame1.
  bord->lower();

  Frame1 = new QWidget(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setAutoFillBackground(true);
  Frame1->setPalette(pal);
  Frame1->setGeometry(TwipsEnPixels(-15), TwipsEnPixels(-15), TwipsEnPixels(3525),
                      TwipsEnPixels(2550));

  Nom = Shell::Etiquette(Frame1, QStringLiteral("Nom du candidat"), 12, QStringLiteral("#808080"),
                         90, 75, 3390, 315);
  Region_ = Shell::Etiquette(Frame1, QStringLiteral("Provence Alpes Côte d'azur"), 9,
                             QStringLiteral("black"), 75, 420, 2460, 240, true);
  Fonction = Shell::Etiquette(Frame1, QStringLiteral("Fonction du candidat"), 11.25,
                              QStringLiteral("#FF8000"), 75, 675, 2460, 555);
  Fonction->setWordWrap(true);
  Fonction->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto *cadrePhoto = new QFrame(Frame1);
  cadrePhoto->setStyleSheet(
      QStringLiteral("background: palette(button); border: 1px solid #C0C0C0;"));
  cadrePhoto->setGeometry(TwipsEnPixels(2580), TwipsEnPixels(450), TwipsEnPixels(900),
                          TwipsEnPixels(1050));
  Photo = new QLabel(Frame1);
  Photo->setScaledContents(true);
  Photo->setGeometry(TwipsEnPixels(2610), TwipsEnPixels(480), TwipsEnPixels(840),
                     TwipsEnPixels(990));

  Shell::Etiquette(Frame1, QStringLiteral("Profil métier"), 6.75, QStringLiteral("black"), 75, 1290,
                   2460, 195);
  Shell::Etiquette(Frame1, QStringLiteral("Etudes"), 8.25, QStringLiteral("black"), 90, 1515, 585,
                   210);
  // This label is the studies gauge. Its stars picture is aligned left and not scaled, so when
  // Remplir narrows the label the stars are cut off from the right. Image2 works the same way for
  // experience.
  Image1 = new QLabel(Frame1);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Image1->setGeometry(TwipsEnPixels(1110), TwipsEnPixels(1485), TwipsEnPixels(1260),
                      TwipsEnPixels(240));
  Label4 = Shell::Etiquette(Frame1, QStringLiteral("Bac + "), 8.25, QStringLiteral("black"), 2580,
                            1515, 825, 210);
  auto *ligne = new QFrame(Frame1);
  ligne->setStyleSheet(QStringLiteral("background: #C0C0C0;"));
  ligne->setGeometry(TwipsEnPixels(90), TwipsEnPixels(1725), TwipsEnPixels(3405 - 90), 1);
  Shell::Etiquette(Frame1, QStringLiteral("Expérience"), 8.25, QStringLiteral("black"), 90, 1740,
                   930, 210);
  Image2 = new QLabel(Frame1);
  Image2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Image2->setGeometry(TwipsEnPixels(1110), TwipsEnPixels(1725), TwipsEnPixels(1260),
                      TwipsEnPixels(240));
  Label5 = Shell::Etiquette(Frame1, QStringLiteral("18 ans"), 8.25, QStringLiteral("black"), 2565,
                            1755, 735, 210);
  Detail =
      Shell::Etiquette(Frame1, QString(), 8.25, QStringLiteral("#404040"), 75, 1980, 3405, 450);
  Detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Dates = Shell::Etiquette(Frame1, QStringLiteral("Obsolescence : 10/10/2010"), 6.75,
                           QStringLiteral("#808080"), 75, 2415, 3405, 180);
  Dates->setAlignment(Qt::AlignCenter);

  const QString images = Plateforme::DossierPartage() + QStringLiteral("/images/");
  const QPixmap jaunes(images + QStringLiteral("EtoilesJaunes.bmp"));
  const QPixmap vertes(images + QStringLiteral("EtoilesVertes.bmp"));
  // A picture that can't be loaded leaves its gauge blank; the rest of the card still works.
  if (!jaunes.isNull()) Image1->setPixmap(jaunes);
  if (!vertes.isNull()) Image2->setPixmap(vertes);
  ajuster();
}

FormInfo *FormInfo::Instance() {
  return instanceCouranteSurvol();
}

// The card is created without a parent, so no other widget owns it and Decharger is what deletes
// it. An existing card is reused with its last content until Remplir runs again.
FormInfo *FormInfo::Charger() {
  FormInfo *f = Instance();
  if (!f) {
    f = new FormInfo;
    instanceCouranteSurvol() = f;
  }
  f->show();
  f->raise();
  return f;
}

// Deleting null does nothing, so this may be called when no card exists. The guarded pointer
// clears itself.
void FormInfo::Decharger() {
  delete Instance();
}

void FormInfo::ajuster() {
  // The card's size follows its panel, 250 twips more each way.
  const QSize voulue = Frame1->size() + QSize(TwipsEnPixels(250), TwipsEnPixels(250));
  // resize leads to resizeEvent, which calls ajuster again. The comparison ends that loop once the
  // size is right, and it also means that another size given to the card is undone.
  if (size() != voulue) resize(voulue);
  if (QFrame *bord = findChild<QFrame *>(QStringLiteral("Bord"))) bord->setGeometry(rect());
}

void FormInfo::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  ajuster();
}

// Level 3 gives 1260 * 3 / 5 = 756 twips. Level 7 would give 1764 and is held at 1260, the full
// width of the picture; a negative level gives 0.
int FormInfo::LargeurEtudes(double niveau) {
  return std::clamp(int(1260.0 * niveau / 5.0), 0, 1260);
}

// Five years give 1260 * 5 / 20 = 315 twips; from 20 years on the gauge is full.
int FormInfo::LargeurExperience(double annees) {
  return std::clamp(int(1260.0 * annees / 20.0), 0, 1260);
}

// The tests run in rising order and a later match replaces an earlier one, so their order matters:
// 10 years is first "Junior", then "Confirmé". The limits are strict: exactly 4 stays "Junior" and
// exactly 15 stays "Confirmé".
QString FormInfo::ClasseExperience(double annees, const QString &precedente) {
  QString c = precedente;
  if (annees == 0) c = QStringLiteral("Débutant");
  if (annees > 0) c = QStringLiteral("Junior");
  if (annees > 4) c = QStringLiteral("Confirmé");
  if (annees > 15) c = QStringLiteral("Senior");
  return c;
}

// Spaces are taken out of the number, so "12 345" leads to PJ/S12345. The names are tried in order
// and the first existing file wins, so the bitmap comes before the JPEG files.
QString FormInfo::FichierPhoto(const QString &numSoc) {
  const QString dossier =
      principale().Chemin + QStringLiteral("/PJ/S") + QString(numSoc).remove(QLatin1Char(' '));
  for (const char *nom : {"PhotoIdentite.bmp", "image1.jpg", "image1.jpeg"}) {
    const QString f = dossier + QLatin1Char('/') + QLatin1String(nom);
    if (QFileInfo(f).isFile()) return f;
  }
  return {};
}

Operation<QString(const QString &)> FormInfo::LibelleRegion("FormInfo::LibelleRegion");

// A bound LibelleRegion answers alone, even with an empty label. The built-in table takes the
// first two characters, or three for codes in 97: "13001" gives 13, "2a004" gives 2A and "97400"
// gives 974, La Réunion. A code that is too short or unknown gives an empty string.
QString FormInfo::Region(const QString &cp) {
  if (LibelleRegion) return LibelleRegion(cp);
  const QString c = cp.trimmed().toUpper();
  if (c.size() < 2) return {};
  if (c.startsWith(QLatin1String("97")) && c.size() >= 3) return regions().value(c.left(3));
  return regions().value(c.left(2));
}

void FormInfo::Remplir(const Fiche &fiche) {
  Nom->setText(fiche.nom);
  Fonction->setText(fiche.fonction);
  Frame1->show();
  ajuster();
  Region_->setText(fiche.region);
  Dates->setText(fiche.dates);
  Image1->setFixedWidth(TwipsEnPixels(LargeurEtudes(fiche.niveauBac)));
  Image2->setFixedWidth(TwipsEnPixels(LargeurExperience(fiche.experience)));
  // The C locale keeps this number independent of the French default locale set at start-up.
  Label4->setText(QStringLiteral("Bac + ") + QLocale::c().toString(fiche.niveauBac));
  // The label's present text is passed as the previous class, so a negative experience leaves the
  // label unchanged.
  Label5->setText(ClasseExperience(fiche.experience, Label5->text()));
  Detail->setText(fiche.detail);
  // Cleared first, or a candidate without a photo would keep the picture of the one shown before.
  Photo->clear();
  const QString photo = FichierPhoto(fiche.numSoc);
  if (!photo.isEmpty()) Photo->setPixmap(QPixmap(photo));
}

// Remplir runs even when no row is found, so the card never goes on showing the previous
// candidate. The caller learns of the missing row from the result only.
bool FormInfo::AfficherCandidat(qint64 num, const QString &nom, const QString &fonction) {
  Fiche f;
  f.nom = nom;
  f.fonction = fonction;
  const bool trouve = Infobulle::LireCandidat(num, &FormInfo::Region, &f);
  Remplir(f);
  return trouve;
}
