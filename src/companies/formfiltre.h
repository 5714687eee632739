#pragma once
// The company and contact filter window (FormFiltre): up to seventeen criteria turned into the
// company list's condition (Principale.Filtre) by ReglesFiltre, then one list rebuilt: the
// company tree (QuelleListe "0") or the campaign recipients (QuelleListe "1"). Loaded once and
// kept; its criteria live in its fields.
#include <QString>
#include <QWidget>
#include <array>

#include "companies/reglesfiltre.h"

class BoutonZel;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

class FormFiltre : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString QuelleListe READ QuelleListe WRITE setQuelleListe)
  Q_PROPERTY(QString Fonction READ FonctionSaisie)

 public:
  explicit FormFiltre(QWidget *parent = nullptr);

  QString QuelleListe() const { return m_quelleListe; }
  void setQuelleListe(const QString &q) { m_quelleListe = q; }
  QString FonctionSaisie() const;

  // "Appliquer" and "Réinitialiser".
  Q_INVOKABLE void BoutonZel1_Click();
  Q_INVOKABLE void BoutonZel2_Click();

  // The criteria as typed.
  ReglesFiltre::Criteres Criteres() const;

  // Fields (named as the columns they filter).
  QLineEdit *Utilisateur = nullptr, *Categorie = nullptr, *ChampAv = nullptr, *CondAv = nullptr,
            *ValeurAv = nullptr, *Fonction = nullptr, *Telephone = nullptr, *DateDeb = nullptr,
            *DateFin = nullptr, *Action = nullptr, *Ville = nullptr, *Departement = nullptr,
            *Pays = nullptr, *APE = nullptr, *Effectif0 = nullptr, *Effectif1 = nullptr,
            *CA0 = nullptr, *CA1 = nullptr, *Free5B = nullptr, *Free5H = nullptr, *Free6B = nullptr,
            *Free6H = nullptr;
  std::array<QLineEdit *, 4> Free{};  // Free1 to Free4
  std::array<QLabel *, 6> LabelFree{};
  QListWidget *Regions = nullptr;
  // Pick lists and the images that show them.
  QListWidget *ListeUtilisateurs = nullptr, *ListeCategories = nullptr, *ListePays = nullptr,
              *ListeCond = nullptr, *ListeChamps = nullptr;
  QToolButton *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
              *Image5 = nullptr;
  BoutonZel *BoutonZel1 = nullptr, *BoutonZel2 = nullptr;

  // Shows or hides a pick list as its image does (filling it first as it should be).
  void BasculerListe(QListWidget *liste);

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  QListWidget *listeChoix(QLineEdit *champ, QToolButton **image, const char *nomListe,
                          const char *nomImage);
  void rafraichirListeProspect(const ReglesFiltre::Criteres &c, bool conditionVide);
  bool verifierCampagne();

  QString m_quelleListe = QStringLiteral("0");
};
