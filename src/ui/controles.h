#pragma once
// The four controls that give every screen the same look: the label button BoutonZel,
// the titled blue panel CadreBleu, the panel with a header band NouveauCadre and the
// white rounded panel CadreBlanc. They are drawn, not containers: a screen lays its own
// controls over them. Sizes below are in twips (15 twips = 1 pixel).
#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;

namespace Shell {
// A transparent Arial label placed in twips, as the designed windows lay them out.
QLabel *Etiquette(QWidget *parent, const QString &texte, qreal points, const QString &couleur,
                  int gauche, int haut, int largeur, int hauteur, bool gras = false);
// Adds item `texte` to `menu`, named `nom` so that its handler and the tests find it.
QAction *ActionNommee(QMenu *menu, const QString &texte, const char *nom);
// Lets a one-line label, radio button or check box be laid narrower than its text (a small
// main window): its text is then cut with "…" and given whole in its tooltip (in place of
// its own tooltip, shown again once the text is whole). A text set later is taken as the new
// whole text.
void Abregeable(QWidget *controle);
// The whole text of a label, cut or not by Abregeable.
QString TexteComplet(const QLabel *etiquette);
}  // namespace Shell

class QTimer;

// A push button with blue caps and a middle that turns orange under the pointer and fades
// back to blue in three 200 ms steps. A one-character caption (other than N S < > + -)
// makes a large symbol button.
class BoutonZel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Libelle READ Libelle WRITE setLibelle)
 public:
  // The look of the middle: resting, pointer over, first and second fade step.
  enum class Fond { Bleu, Orange, BleuOO, Bleuo };
  Q_ENUM(Fond)

  explicit BoutonZel(QWidget *parent = nullptr);
  explicit BoutonZel(const QString &libelle, QWidget *parent = nullptr);

  QString Libelle() const { return m_libelle; }
  // Shows the new caption at once; the glyph or text mode follows at the next resize.
  void setLibelle(const QString &libelle);

  static bool EstGlyphe(const QString &libelle);
  // The symbol drawn for a glyph caption (the character itself when it has no stand-in).
  static QString Symbole(const QString &libelle);

  bool modeGlyphe() const { return m_glyphe; }
  Fond fond() const { return m_fond; }
  int hautLegendeTwips() const { return m_hautLegende; }  // 45, 60 pressed, 90 glyph
  bool legendePressee() const { return m_legendePressee; }
  bool fonduActif() const;
  int intervalleFondu() const;
  // The caption's area in pixels: the only part that takes the mouse.
  QRect zoneLegende() const;
  // The type the caption is drawn in: Arial 8.25, smaller (down to 6.75) when the caption
  // would not fit its area whole.
  QFont policeLegende() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // A press as the mouse gives it (the fade, then Click): the keyboard's way in. A button
  // given the focus (Qt::NoFocus by default) answers Space with it and shows its focus.
  void Cliquer();

 public slots:
  // One tick of the fade: Bleuo -> Bleu, BleuOO -> Bleuo, Orange -> BleuOO.
  void avancerFondu();

 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent *) override;
  void resizeEvent(QResizeEvent *) override;
  void showEvent(QShowEvent *) override;
  void mouseMoveEvent(QMouseEvent *) override;
  void mousePressEvent(QMouseEvent *) override;
  void mouseReleaseEvent(QMouseEvent *) override;
  void keyPressEvent(QKeyEvent *) override;
  void focusInEvent(QFocusEvent *) override;
  void focusOutEvent(QFocusEvent *) override;

 private:
  int hauteurMode() const;  // pixels
  void allumer();

  QString m_libelle;
  bool m_glyphe = false;
  Fond m_fond = Fond::Bleu;
  int m_hautLegende = 45;
  bool m_appui = false;
  bool m_legendePressee = false;
  QTimer *m_fondu = nullptr;
};

// A white panel edged in blue with a title; reports pointer moves and clicks on its
// surface (not on the title, the decoration or the margins).
class CadreBleu : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE setText)
 public:
  explicit CadreBleu(QWidget *parent = nullptr);
  explicit CadreBleu(const QString &titre, QWidget *parent = nullptr);

  QString Text() const { return m_texte; }
  void setText(const QString &texte);

  // Parts in pixels for the current size.
  QRect zoneFond() const;        // the surface picture
  QRect zoneTitre() const;       // the title label
  QRect zoneDecoration() const;  // the decoration at the right of the surface

 signals:
  // X and Y in twips from the surface's top-left corner.
  void MouseMouve(int Button, int Shift, float X, float Y);
  void Click();

 protected:
  void paintEvent(QPaintEvent *) override;
  void mouseMoveEvent(QMouseEvent *) override;
  void mousePressEvent(QMouseEvent *) override;
  void mouseReleaseEvent(QMouseEvent *) override;

 private:
  bool surFond(const QPoint &p) const;

  QString m_texte;
  bool m_appuiFond = false;
};

// A panel with a header band; screens put their title labels over the band.
class NouveauCadre : public QWidget {
  Q_OBJECT
 public:
  explicit NouveauCadre(QWidget *parent = nullptr);

  // Body picture in twips: top 255, its height follows H - 300 while that is positive.
  int hauteurFondTwips() const { return m_hauteurFond; }
  QRect zoneFond() const;    // pixels
  QRect zoneEntete() const;  // pixels

 protected:
  void paintEvent(QPaintEvent *) override;
  void resizeEvent(QResizeEvent *) override;

 private:
  int m_hauteurFond = 0;
};

// A white panel with rounded, shadowed corners; takes no input itself, while the controls
// laid inside it keep theirs.
class CadreBlanc : public QWidget {
  Q_OBJECT
 public:
  explicit CadreBlanc(QWidget *parent = nullptr);

  // The eight pieces (corners over edges) in twips for the current size, in the order
  // Image1 .. Image8: left, right, top and bottom edges' order as laid out.
  enum Piece { BordGauche, BordDroit, BordHaut, BordBas, CoinHG, CoinHD, CoinBD, CoinBG };
  QRect piece(Piece p) const;

 protected:
  void paintEvent(QPaintEvent *) override;
};
