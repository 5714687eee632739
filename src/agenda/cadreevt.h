#pragma once
// One agenda box: a coloured picture, a thin border and one or two lines of text. The box
// knows nothing of events: it shows a text, keeps a number for its host, turns a one-letter
// colour code into a look and relays the mouse of its two inner elements. Sizes in twips.
#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

// The look a colour letter gives ("R", "V", "B", "J", any case); none for any other text.
struct CouleurCadre {
  QString image;  // picture under share/images/
  QColor texte;   // text colour of the label (the border follows it)
};
std::optional<CouleurCadre> CouleurDeLettre(const QString &lettre);

class CadreEvt : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE setText)
  Q_PROPERTY(qint64 Data READ Data WRITE setData)

 public:
  explicit CadreEvt(QWidget *parent = nullptr);

  QString Text() const;
  void setText(const QString &texte);
  qint64 Data() const { return m_data; }
  void setData(qint64 data) { m_data = data; }
  // Write only: a known letter sets the picture and the text colour; any other text leaves
  // them; the border always takes the text colour.
  void setBackColor(const QString &lettre);
  // Back to the state of a new box (no text, number 0, the default look and size), for a
  // box taken again from its host's reserve.
  void reinitialiser();

  // What the box shows (tests and the host's print).
  QString lettre() const { return m_lettre; }  // the last letter written
  QString image() const { return m_image; }    // picture shown, "" for the default
  QColor couleurTexte() const { return m_couleurTexte; }
  QColor couleurBordure() const { return m_couleurBordure; }
  QLabel *Label1() const;
  QLabel *Imagefond() const;
  // Inner places in twips, for the current size.
  QRect placeLabel() const;
  QRect placeFond() const;

  static QColor CouleurTexteDefaut() { return QColor(0x40, 0x40, 0x40); }
  static QColor CouleurBordureDefaut() { return QColor(0x80, 0x80, 0x80); }
  static QString ImageDefaut() { return QStringLiteral("CadreFond.png"); }

 signals:
  // Button and Shift: 1 left, 2 right, 4 middle / 1 shift, 2 control, 4 alt. X and Y in
  // twips from the top-left corner of the inner element that got the mouse.
  void MouseMouve(int Button, int Shift, float X, float Y);
  void MouseDown(int Button, int Shift, float X, float Y);
  void MouseUp(int Button, int Shift, float X, float Y);
  void DblClick();

 protected:
  void paintEvent(QPaintEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  bool eventFilter(QObject *objet, QEvent *e) override;

 public:
  // The inner elements are made when the box is first shown or asked for: a busy month loads
  // thousands of boxes that lie under another and are never seen.
  void setVisible(bool visible) override;

 private:
  void construireInterieur() const;
  void montrerTexte();
  void appliquerCouleurs();
  void disposer();

  mutable QLabel *m_fond = nullptr;
  mutable QLabel *m_label = nullptr;
  mutable QWidget *m_cadre = nullptr;
  QString m_texte;
  QString m_lettre;
  QString m_image;
  qint64 m_data = 0;
  QColor m_couleurTexte = CouleurTexteDefaut();
  QColor m_couleurBordure = CouleurBordureDefaut();
};
