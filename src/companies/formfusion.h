#pragma once
// The merge dialog (FormFusion) of two companies or two candidates. The calling list loads it
// hidden, sets Num1, Num2 and TableOri, calls configfusion and, unless it refused and closed
// the dialog, shows it. "Valider" merges (FusionFiches), "Annuler" closes.
#include <QString>
#include <QWidget>

class BoutonZel;
class QLabel;
class QRadioButton;

class FormFusion : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num1 READ Num1 WRITE setNum1)
  Q_PROPERTY(qint64 Num2 READ Num2 WRITE setNum2)
  Q_PROPERTY(QString TableOri READ TableOri WRITE setTableOri)

 public:
  explicit FormFusion(QWidget *parent = nullptr);

  // The two records; 0 for none.
  qint64 Num1() const { return m_num1; }
  void setNum1(qint64 n) { m_num1 = n; }
  qint64 Num2() const { return m_num2; }
  void setNum2(qint64 n) { m_num2 = n; }
  QString TableOri() const { return m_tableOri; }
  void setTableOri(const QString &t) { m_tableOri = t; }

  // Fills the dialog, or refuses and closes it; false when refused.
  Q_INVOKABLE bool configfusion();
  Q_INVOKABLE void Valider_Click();
  Q_INVOKABLE void Annuler_Click();
  // Whether configfusion refused (the dialog is being closed).
  bool Refuse() const { return m_refuse; }

  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
  QRadioButton *Option1 = nullptr, *Option2 = nullptr;
  BoutonZel *Valider = nullptr, *Annuler = nullptr;

 private:
  void fermer();

  qint64 m_num1 = 0, m_num2 = 0;
  QString m_tableOri;
  bool m_refuse = false;
  bool m_enCours = false;
};
