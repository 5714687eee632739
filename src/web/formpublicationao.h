#pragma once
// "Publication des offres": the offers to publish, the form of the page and the
// publication settings (shared by every user of the base), the page as it will be seen,
// and "Publier" (FTP upload, or the user's own publication command).
// Rules: publicationpage.h and publicationftp.h.
#include <QWidget>

#include "common/editions.h"
#include "web/publicationftp.h"
#include "web/publicationpage.h"

class BoutonZel;
class PageWeb;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

// An editing window for the publication settings: changed and not kept ("Enregistrer"), they
// are asked about on every way out.
class FormPublicationAO : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(QString AOPublic READ AOPublic)

 public:
  explicit FormPublicationAO(QWidget *parent = nullptr);
  ~FormPublicationAO() override;

  QString AOPublic() const { return m_aoPublic; }
  Publication::Options options() const;
  Publication::EnvoiFtp *envoi() const { return m_envoi; }

  Q_INVOKABLE void InitListeOffres();
  Q_INVOKABLE void GenererPage();
  Q_INVOKABLE void Generer_Click();

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override { return reglages() != m_reglagesLus; }
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override { m_reglagesLus = reglages(); }
  Q_INVOKABLE void BoutonPublier_Click();

  // Controls the tests drive.
  QListWidget *List1 = nullptr;
  QCheckBox *mois3 = nullptr, *Sommaire = nullptr, *PublierSite = nullptr, *PublierReseau = nullptr,
            *FtpEnClair = nullptr;
  QLineEdit *AdresseFTP = nullptr, *RepFTP = nullptr, *LoginFTP = nullptr, *PasswordFTP = nullptr,
            *EmailReponse = nullptr, *NomContactReponse = nullptr;
  QRadioButton *Option1[3] = {};
  QRadioButton *FormatFic[2] = {};
  BoutonZel *Generer = nullptr, *BoutonPublier = nullptr;
  QPlainTextEdit *ReponseFTP = nullptr;
  PageWeb *WebBrowser1 = nullptr;

 signals:
  // The upload ended (its lines are in ReponseFTP).
  void PublicationTerminee(bool ok);

 protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;

 private:
  void PublierFTP(const QString &fichier);
  void ajouter(const QString &ligne);
  // The settings "Enregistrer" keeps, as the window shows them.
  QString reglages() const;
  // "Enregistrer": the page made and the settings written; false when they could not be.
  bool enregistrer();
  QString m_reglagesLus;

  QString m_aoPublic;
  QList<Publication::Responsable> m_responsables;
  Publication::EnvoiFtp *m_envoi = nullptr;
  QString m_nomDistant;
  bool m_place = false;
  bool m_chargement = true;
};

namespace Publication {
// Registers FormPublicationAO in the screen registry.
void EnregistrerEcran();
}  // namespace Publication
