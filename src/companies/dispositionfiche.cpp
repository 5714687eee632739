/*
 * Computes the company screen's layout as a table of rectangles keyed by control name, without
 * touching a widget. Conception supplies the starting table, and Disposer rewrites it in place for
 * one window size. Many rules read a width or height that an earlier rule has just set, so their
 * order matters. A refused negative size leaves the previous value in the table, and later rules
 * then build on that value.
 */
#include "companies/dispositionfiche.h"

namespace DispositionFiche {

// Positions that no rule moves come straight from this table and also enter the sums in Disposer:
// the left of WebBrowser1, 10500, sets the width of the browser, of its outline and of the lower
// panels that follow it. Changing a number here can therefore resize other controls.
Controles Conception() {
  // Places in twips; the children of a panel are placed in their panel's coordinates.
  return {
      // List panel (left).
      {QStringLiteral("NouveauCadre1"), QRect(0, 0, 5100, 9500)},
      {QStringLiteral("liste"), QRect(120, 1500, 4860, 7000)},
      {QStringLiteral("CadreFiltre"), QRect(120, 9100, 4860, 360)},
      {QStringLiteral("Image24"), QRect(1400, 0, 360, 360)},
      // Summary, map and contacts (middle).
      {QStringLiteral("Resume0"), QRect(5250, 90, 5100, 390)},
      {QStringLiteral("Image2"), QRect(5300, 520, 2250, 1800)},
      {QStringLiteral("Resume1"), QRect(7650, 520, 2700, 300)},
      {QStringLiteral("Resume2"), QRect(7650, 820, 2700, 1560)},
      {QStringLiteral("Resume3"), QRect(5300, 2420, 5000, 285)},
      {QStringLiteral("ResumeMere"), QRect(5300, 2700, 5000, 285)},
      {QStringLiteral("NonEnregistre"), QRect(5300, 3000, 5000, 285)},
      {QStringLiteral("AvisLectureSeule"), QRect(5300, 2990, 5000, 330)},
      {QStringLiteral("NouveauContact0"), QRect(5300, 3360, 2400, 300)},
      {QStringLiteral("ImageOrganigramme"), QRect(8700, 3270, 420, 420)},
      {QStringLiteral("Frame1"), QRect(5250, 3800, 3900, 5600)},
      {QStringLiteral("ListeContacts"), QRect(0, 0, 3900, 5600)},
      {QStringLiteral("Shape2"), QRect(0, 0, 3900, 5630)},
      {QStringLiteral("FrameCarte"), QRect(5250, 3800, 3900, 5700)},
      {QStringLiteral("PlusDeCartes"), QRect(3330, 5200, 450, 450)},
      // Right edge.
      {QStringLiteral("Image16"), QRect(19350, 0, 150, 9500)},
      {QStringLiteral("Image17"), QRect(17300, 60, 1800, 345)},
      // Tabs, documents and the lower panels stacked over them.
      {QStringLiteral("WebBrowser1"), QRect(10500, 580, 6000, 3030)},
      {QStringLiteral("Shape4"), QRect(10485, 565, 6030, 3060)},
      {QStringLiteral("CadreAutres"), QRect(10500, 580, 6015, 3030)},
      {QStringLiteral("CadreLiens"), QRect(10500, 580, 6015, 3030)},
      {QStringLiteral("ShapeLiens"), QRect(200, 400, 5630, 2400)},
      {QStringLiteral("CadreOpportunites"), QRect(10500, 580, 6015, 3030)},
      {QStringLiteral("Frame3"), QRect(200, 500, 5615, 2300)},
      {QStringLiteral("ListeOpportunites"), QRect(0, 0, 5645, 2300)},
      {QStringLiteral("Image23"), QRect(200, 100, 5585, 330)},
      {QStringLiteral("Shape1_25"), QRect(200, 470, 5645, 15)},
      {QStringLiteral("Shape1_26"), QRect(200, 100, 5645, 330)},
      {QStringLiteral("CadreFinance"), QRect(10500, 580, 6015, 3030)},
      {QStringLiteral("FrameListeFinance"), QRect(200, 500, 5615, 2000)},
      {QStringLiteral("ListeFinance"), QRect(0, 0, 5645, 2000)},
      {QStringLiteral("Label5_24"), QRect(200, 450, 5545, 255)},
      {QStringLiteral("ValiderFinance"), QRect(4800, 2600, 1000, 360)},
      {QStringLiteral("Image22"), QRect(200, 100, 5615, 330)},
      {QStringLiteral("NouvelElementFinancier"), QRect(3000, 2650, 2200, 285)},
      {QStringLiteral("Shape1_8"), QRect(200, 2540, 5645, 15)},
      {QStringLiteral("Shape1_24"), QRect(200, 100, 5645, 330)},
      // Custom fields panel (CadreAutres).
      {QStringLiteral("Free1"), QRect(2100, 330, 3615, 315)},
      {QStringLiteral("Free2"), QRect(2100, 700, 3615, 315)},
      {QStringLiteral("Free3"), QRect(2100, 1070, 3615, 315)},
      {QStringLiteral("Free4"), QRect(2100, 1440, 3615, 315)},
      {QStringLiteral("Shape1_16"), QRect(2085, 315, 3645, 345)},
      {QStringLiteral("Shape1_17"), QRect(2085, 685, 3645, 345)},
      {QStringLiteral("Shape1_18"), QRect(2085, 1055, 3645, 345)},
      {QStringLiteral("Shape1_19"), QRect(2085, 1425, 3645, 345)},
      {QStringLiteral("Proprietaire"), QRect(2100, 2550, 3415, 315)},
      {QStringLiteral("Shape1_28"), QRect(2085, 2535, 3460, 345)},
      {QStringLiteral("ListeUtil"), QRect(2100, 900, 3650, 1640)},
      {QStringLiteral("Image12"), QRect(5530, 2550, 315, 315)},
      {QStringLiteral("Image15"), QRect(5530, 330, 315, 315)},
      {QStringLiteral("ListeActivites"), QRect(2100, 660, 3645, 1500)},
      // Follow-up panel with its quick entry.
      {QStringLiteral("CadreSuivi"), QRect(10500, 3720, 8700, 5700)},
      {QStringLiteral("ListeSuivi"), QRect(60, 420, 8560, 4300)},
      {QStringLiteral("Shape3"), QRect(60, 420, 8560, 4300)},
      {QStringLiteral("Image18"), QRect(8300, 30, 345, 345)},
      {QStringLiteral("CadreSaisie"), QRect(0, 4800, 8700, 900)},
      {QStringLiteral("TexteSaisi"), QRect(90, 150, 7600, 600)},
      {QStringLiteral("ShapeS"), QRect(75, 135, 7630, 630)},
      {QStringLiteral("ValiderSaisie"), QRect(8210, 270, 420, 360)},
  };
}

namespace {

// One assignment of a rule; a negative size is not applied.
struct Regle {
  // Refers to the caller's table, so each assignment is visible at once to the next rule and to
  // the caller.
  Controles &c;
  // The [] operator of QHash inserts an empty rectangle for an unknown name, so a name missing
  // from the table reads as 0 and gains an entry instead of failing.
  QRect &r(const char *nom) { return c[QString::fromLatin1(nom)]; }
  int L(const char *nom) { return r(nom).x(); }
  int T(const char *nom) { return r(nom).y(); }
  int W(const char *nom) { return r(nom).width(); }
  int H(const char *nom) { return r(nom).height(); }
  // Zero is accepted, only negative values are skipped. setWidth keeps the left edge and moves the
  // right one.
  void largeur(const char *nom, int v) {
    if (v >= 0) r(nom).setWidth(v);
  }
  void hauteur(const char *nom, int v) {
    if (v >= 0) r(nom).setHeight(v);
  }
  // moveLeft and moveTop keep the size, where setLeft and setTop would stretch the rectangle.
  // Places are not tested for sign, unlike sizes.
  void gauche(const char *nom, int v) { r(nom).moveLeft(v); }
  void haut(const char *nom, int v) { r(nom).moveTop(v); }
};

}  // namespace

void Disposer(int W, int H, Controles &c, bool programData, bool *tacheVisible) {
  Regle g{c};
  // 1. List panel.
  g.hauteur("NouveauCadre1", H - 105);
  // For H = 9500 the panel is 9395 high and the list 7545, so the list ends at 9045; the filter
  // strip below starts at 9065.
  g.hauteur("liste", g.H("NouveauCadre1") - g.T("liste") - 350);
  g.haut("CadreFiltre", g.H("NouveauCadre1") - 330);
  // 2. Contact list.
  g.hauteur("Frame1", H - g.T("Frame1") - 60);
  // Reads Frame1's height after the line above has set it: 5640 for H = 9500, which gives 5670
  // here and for Shape2.
  g.hauteur("ListeContacts", g.H("Frame1") + 30);
  g.hauteur("Shape2", g.H("Frame1") + 30);
  // 3. Contact cards.
  g.hauteur("FrameCarte", H - g.T("FrameCarte"));
  // 4. Right edge strip.
  g.hauteur("Image16", H);
  g.gauche("Image16", W - 150);
  // 5. Documents browser: the outline spans the available width, the browser at most 6000.
  const int a = W - g.L("WebBrowser1") - 305;
  // For W = 19500, a is 8695: the browser stops at 6000 while its outline takes 8725.
  g.largeur("WebBrowser1", a > 6000 ? 6000 : a);
  // Uses the uncapped width, because Shape4 serves as the base of the lower panels in step 7.
  g.largeur("Shape4", a + 30);
  // Must follow the outline's rule, whose width it reads: 8725 - 30 gives back the full 8695.
  if (programData) g.largeur("WebBrowser1", g.W("Shape4") - 30);
  // 6. Follow-up panel.
  g.largeur("CadreSuivi", W - g.L("CadreSuivi") - 275);
  g.hauteur("CadreSuivi", H - g.T("CadreSuivi") - 60);
  // Both places are counted from the panel's new right edge, so the width must be set first: with
  // 8725, Image18 goes to 8320 and NouvelElementFinancier to 6475.
  g.gauche("Image18", g.W("CadreSuivi") - g.W("Image18") - 60);
  g.gauche("NouvelElementFinancier", g.W("CadreSuivi") - g.W("NouvelElementFinancier") - 50);
  // 7. Lower panels.
  for (const char *n : {"CadreAutres", "CadreLiens", "CadreOpportunites"})
    g.largeur(n, g.W("Shape4") + 15);
  g.largeur("ShapeLiens", g.W("Shape4") - 400);
  // Copies the width given by the loop above, and so must come after it; step 8 starts from this
  // value.
  g.largeur("CadreFinance", g.W("CadreAutres"));
  // 8. Finance and opportunities lists.
  g.largeur("FrameListeFinance", g.W("CadreFinance") - 400);
  g.largeur("Frame3", g.W("CadreFinance") - 400);
  // The widths form a chain: for W = 19500, CadreFinance 8740, its frame 8340, this list 8370,
  // then Label5_24 8270.
  g.largeur("ListeFinance", g.W("FrameListeFinance") + 30);
  g.largeur("Label5_24", g.W("ListeFinance") - 100);
  g.largeur("ListeOpportunites", g.W("FrameListeFinance") + 30 - g.L("ListeOpportunites"));
  for (const char *n : {"Shape1_8", "Shape1_24", "Shape1_25", "Shape1_26"})
    g.largeur(n, g.W("FrameListeFinance") + 30);
  // 9. Finance button.
  g.gauche("ValiderFinance", g.W("CadreFinance") > 6000 ? 6500 : 4800);
  // 10. Custom fields.
  for (const char *n : {"Free1", "Free2", "Free3", "Free4"})
    g.largeur(n, g.W("CadreAutres") - g.L(n) - 300);
  // Shape1_28 and ListeUtil are sized from this width below. With a panel of 8740 it is 6140, so
  // the field ends at 8240, 15 before Image12 at 8255.
  g.largeur("Proprietaire", g.W("CadreAutres") - g.L("Proprietaire") - 500);
  g.gauche("Image12", g.W("CadreAutres") - 485);
  g.gauche("Image15", g.W("CadreAutres") - 485);
  g.largeur("Shape1_28", g.W("Proprietaire") + 45);
  g.largeur("ListeUtil", g.W("Proprietaire") + 235);
  for (const char *n : {"Shape1_16", "Shape1_17", "Shape1_18", "Shape1_19"})
    g.largeur(n, g.W("Free1") + 30);
  // The outlines and this list take their width from Free1 before it is narrowed below. Moving
  // that last step up would shrink all of them along with the field.
  g.largeur("ListeActivites", g.W("Shape1_19"));
  // Room for the picture that opens the first field's value list.
  g.largeur("Free1", g.W("Free1") - g.W("Image15") + 15);
  // 11. Quick entry at the foot of the follow-up panel.
  g.haut("CadreSaisie", g.H("CadreSuivi") - g.H("CadreSaisie"));
  g.largeur("ListeSuivi", g.W("CadreSuivi") - g.L("ListeSuivi") - 80);
  // Leaves exactly the height of the quick entry: for H = 9500 the list runs from 420 to 4820,
  // where CadreSaisie begins.
  g.hauteur("ListeSuivi", g.H("CadreSuivi") - g.T("ListeSuivi") - g.H("CadreSaisie"));
  // Must precede the next rules, which place the button and size the text from this width. With
  // 8725, the text ends at 8210 and the button starts at 8235.
  g.largeur("CadreSaisie", g.W("CadreSuivi"));
  g.gauche("ValiderSaisie", g.W("CadreSaisie") - g.W("ValiderSaisie") - 70);
  g.largeur("TexteSaisi", g.W("CadreSaisie") - g.L("TexteSaisi") - 515);
  g.largeur("ShapeS", g.W("TexteSaisi") + 30);
  // 12. Contact cards' scroll picture.
  g.haut("PlusDeCartes", H - g.T("FrameCarte") - 500);
  // 13. Follow-up outline.
  g.largeur("Shape3", g.W("ListeSuivi"));
  // Only the size is copied; the outline stays on the list because both have the same designed
  // origin.
  g.hauteur("Shape3", g.H("ListeSuivi"));
  // 14. Task-list button.
  if (tacheVisible) *tacheVisible = W > 18000;
  // Moved whatever visibility was reported: W = 19500 gives 17300, the designed place.
  g.gauche("Image17", W - g.W("Image17") - 400);
  // 15. Headers.
  g.largeur("Image22", g.W("Shape1_24") - 30);
  // Relies on the outline widths set in step 8.
  g.largeur("Image23", g.W("Shape1_26") - 60);
  g.largeur("Image24", g.W("CadreAutres") - 90);
}

}  // namespace DispositionFiche
