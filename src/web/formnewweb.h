#pragma once
// The browsing window (FormNewWeb): web pages with an address bar and navigation buttons;
// on the left the ready-made links of the current company and of its main contact, and
// the company identities found in the pages shown, which the user ticks and captures into
// the base. Other screens show an address here through Naviguer(adresse), asked with the
// request header of EnTeteUserAgent. Rules: navwebregles.h, identitesweb.h.
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include "web/navwebregles.h"

class BoutonZel;
class PageWeb;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class FormNewWeb : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString EnTeteUserAgent READ EnTeteUserAgent WRITE setEnTeteUserAgent)
  Q_PROPERTY(QString Adresse READ Adresse WRITE Naviguer)
  Q_PROPERTY(QStringList Identites READ Identites)

 public:
  explicit FormNewWeb(QWidget *parent = nullptr);
  ~FormNewWeb() override;

  QString EnTeteUserAgent() const { return m_userAgent; }
  void setEnTeteUserAgent(const QString &v) { m_userAgent = v; }
  QString Adresse() const;
  // Every line of the identity list, in order.
  QStringList Identites() const;

  // Shows `adresse` (http or https) asked with the request header; false when it is none.
  Q_INVOKABLE bool Naviguer(const QString &adresse);
  Q_INVOKABLE void Form_Activate();
  Q_INVOKABLE void ChargerLiens();
  Q_INVOKABLE void OK_Click();
  Q_INVOKABLE void BoutonAccueil_Click();
  Q_INVOKABLE void Precedent_Click();
  Q_INVOKABLE void Suivant_Click();
  Q_INVOKABLE void ListeLiens_Click(int ligne);
  Q_INVOKABLE void ListeLiens2_Click(int ligne);
  Q_INVOKABLE void Label1_Click(int index);
  Q_INVOKABLE void List3_DblClick(int ligne);
  Q_INVOKABLE void SelectionnerTout_Click();
  Q_INVOKABLE void IntegrerTout_Click();
  Q_INVOKABLE void ViderListe_Click();

  // The company the link lists are filled from (the company card's), read again at each
  // activation.
  NavWeb::Societe SocieteCourante() const { return m_societe; }

  // Controls the tests drive.
  PageWeb *WebBrowser1 = nullptr;
  QLineEdit *AdresseURL = nullptr;
  BoutonZel *OK = nullptr, *Precedent = nullptr, *Suivant = nullptr, *BoutonAccueil = nullptr;
  QListWidget *ListeLiens = nullptr, *ListeLiens2 = nullptr, *List3 = nullptr;
  QLabel *RaisonSociale = nullptr, *NomContact = nullptr;
  QLabel *Label1[4] = {};
  QLabel *SelectionnerTout = nullptr, *IntegrerTout = nullptr, *ViderListe = nullptr;

 signals:
  // A page was analysed (its identities, if any, are in the list).
  void PageAnalysee(const QString &adresse);

 protected:
  void showEvent(QShowEvent *e) override;
  bool event(QEvent *e) override;
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  void aller(const QUrl &adresse, bool avecEnTete);
  void analyserPage(bool ok);
  // The last address asked could not be loaded: a page says so.
  void signalerEchec();
  void setRaisonSociale(const QString &texte);

  NavWeb::Societe m_societe;
  QString m_userAgent = NavWeb::UserAgentDefaut;
  QUrl m_adresseEnAttente;  // asked once the waiting page is shown
  QUrl m_adresseDemandee;   // the last address asked, for the page that says it failed
  int m_navigation = 0;     // counts the addresses asked
  QString m_texteSociete;   // caption of RaisonSociale the lists were last loaded for
  bool m_charge = false;
};

namespace NavWeb {
// Registers FormNewWeb in the screen registry.
void EnregistrerEcran();
}  // namespace NavWeb
