#pragma once
// The home screen: the welcome page floating over the main window's work area, with the
// date and the product name and, in its inner panel, either a page of the guide or an
// activity panel (today's actions, the candidates of the last five days, a weather picture
// of the user's trend over four weeks and a tip). Guide links whose anchor names a screen
// open that screen.
#include <QDateTime>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "common/operation.h"

class QFrame;
class QLabel;
class QTimer;
class PageWeb;
class BoutonZel;

class FormAccueil : public QWidget {
  Q_OBJECT
 public:
  explicit FormAccueil(QWidget *parent = nullptr);
  ~FormAccueil() override;

  // The loaded home screen, or nullptr.
  static FormAccueil *Instance();

  // Google calendar services (bound by the synchronisation folder at start-up).
  struct Operations {
    Operation<bool()> JetonValide{"FormAccueil::JetonValide"};
    Operation<bool(bool)> getAuthToken{"FormAccueil::getAuthToken"};
    Operation<bool(const QString &id)> AgendaDansListe{"FormAccueil::AgendaDansListe"};
    // The calendar-list request got an answer.
    Operation<bool()> ListeRecue{"FormAccueil::ListeRecue"};
    Operation<void()> SynchroAgendaGoogle{"FormAccueil::SynchroAgendaGoogle"};
  };
  static Operations &operations();

  // --- rules, apart from the window ---------------------------------------------------------
  // What the load shows: a guide address (file and anchor), or the activity panel, or
  // nothing but the design texts.
  struct Contenu {
    enum Type { Guide, Panneau, Rien } type = Rien;
    QString page;   // "Guide.html" or "GuideZel.html"
    QString ancre;  // "rB", "rSE" or empty
  };
  static Contenu ChoisirContenu(int mode, qint64 nbSoc, bool societeAffichee);
  // Trend of the weekly counts (newest first) and the weather picture it gives.
  static int Tendance(int a, int b, int c, int d);
  static QString ImageMeteo(int tendance);
  // The tip slot drawn at second `seconde` for a counter (lines read + 1); 0 becomes
  // `siZero`.
  static int IndexAstuce(int seconde, int compteur, int siZero = 8);
  // Width and height after the resize rules, twips.
  static QSize TailleBornee(QSize voulue, QSize principale);
  static constexpr int HauteurMinimale = 5850;  // twips
  // Texts of the two counts.
  static QString TexteActions(qint64 n);
  static QString TexteCandidatures(qint64 n);
  // The guide pages and the tips file shipped with the program.
  static QString CheminGuide(const QString &page);
  static QString FichierAstuces();

  // The counts (on the shared base); -1 when the query failed. The actions of the day: the rows
  // still to do of the day view of `utilisateur` for today (Journee::AFaire).
  static qint64 CompterActionsDuJour(const QString &utilisateur);
  static qint64 CompterCandidatures();
  // The companies of the base, as counted at login.
  static qint64 CompterSocietes();
  static QList<qint64> ComptesHebdomadaires(const QString &utilisateur);

  // --- public operations ------------------------------------------------------------------
  void ChargeImageFond();
  // Shows a section of the guide ("rG", "rSR"...) or follows a screen-name anchor.
  void AfficherGuide(const QString &page, const QString &ancre = {});
  // Brings the home screen to the front and shows section `ancre` of Guide.html.
  static void AfficherSection(const QString &ancre);
  // A guide link: screen names (more than 5 characters) open their screen; shorter
  // anchors move to their section.
  void TraiterAncre(const QString &ancre);
  // Opens the screen a guide link names; true when the name is one of the eleven.
  static bool OuvrirFormulaire(const QString &nom);

  // Handlers.
  void Label6_Click();
  void Label2_Click();
  void Precedent_Click();
  void Suivant_Click();
  void Fermer_Click();
  void Timer1_Timer();

  // State and parts (tests).
  bool LienOuvert = false;
  QStringList Astuces;  // 21 slots, 0 never filled
  int CompteurAstuces = 0;
  PageWeb *WebBrowser1 = nullptr;
  QFrame *Frame1 = nullptr;
  QLabel *Label1Date = nullptr, *Label6 = nullptr, *Label2 = nullptr, *Label5 = nullptr,
         *Astuce = nullptr, *ImageMeteoLabel = nullptr;
  BoutonZel *Precedent = nullptr, *Suivant = nullptr, *Fermer = nullptr;
  QString imageMeteoChargee() const { return m_meteo; }
  bool navigateurVisible() const;
  // Opacities given by the load's fade-in, in order; whether it is still under way (it runs
  // on a timer: the window is usable meanwhile).
  const QList<int> &etapesOpacite() const { return m_etapes; }
  bool fonduEnCours() const;

 signals:
  // A guide page finished loading (tests).
  void GuideCharge();

 protected:
  void resizeEvent(QResizeEvent *e) override;
  bool eventFilter(QObject *objet, QEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  // The right-hand corner picture beside the panel, cut where it would cover it.
  void placerImageDroite();
  void ajusterAstuce();
  void ajusterTitreMeteo();
  void ajusterComptes();
  void Form_Load();
  void lireAstuces();
  void tirerAstuce(int siZero);
  void panneauActivite();
  void fonduEntree();
  void etapeFondu();
  void montrerNavigateur(bool visible);
  void dimensionner();

  QLabel *m_fond = nullptr, *m_image1 = nullptr, *m_image2 = nullptr, *m_image3 = nullptr;
  QFrame *m_cadreBlanc = nullptr;
  QTimer *m_timer = nullptr;
  QTimer *m_fondu = nullptr;
  int m_etapeFondu = 0;
  QString m_ecranFondu;  // the screen mode when the fade-in started
  QList<int> m_etapes;
  QString m_meteo;
  QString m_ancreEnAttente;
  bool m_enRedimension = false;
};
