#pragma once
// The candidate search window (FormFiltreCV, "Filtre des candidatures"): the criteria of a
// candidate search, handed to the search engine by "Afficher la sélection", emptied by
// "Réinitialiser", kept under a name by "Enregistrer le filtre". Other screens use it as a
// set of named values (its properties) and run its search (Soumettre). Closing it hides it:
// it lives as long as the program, with its criteria.
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "candidates/formfiltrecvregles.h"
#include "candidates/recherchemotscles.h"

class BoutonZel;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;
class FormCV;

// Accessors of a text field reached by name (the properties below).
#define FILTRECV_TEXTE(N)             \
  QString N() const {                 \
    return texte(QStringLiteral(#N)); \
  }                                   \
  void set##N(const QString &v) {     \
    definir(QStringLiteral(#N), v);   \
  }

class FormFiltreCV : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Nom READ Nom WRITE setNom)
  Q_PROPERTY(QString Competences READ Competences WRITE setCompetences)
  Q_PROPERTY(QString CP READ CP WRITE setCP)
  Q_PROPERTY(QString Departements READ Departements WRITE setDepartements)
  Q_PROPERTY(QString Region READ Region WRITE setRegion)
  Q_PROPERTY(QString Pays READ Pays WRITE setPays)
  Q_PROPERTY(QString Evenement READ Evenement WRITE setEvenement)
  Q_PROPERTY(QString Utilisateur READ Utilisateur WRITE setUtilisateur)
  Q_PROPERTY(QString DateDeb READ DateDeb WRITE setDateDeb)
  Q_PROPERTY(QString DateFin READ DateFin WRITE setDateFin)
  Q_PROPERTY(QString DateDisponibilite READ DateDisponibilite WRITE setDateDisponibilite)
  Q_PROPERTY(QString AgeMin READ AgeMin WRITE setAgeMin)
  Q_PROPERTY(QString AgeMax READ AgeMax WRITE setAgeMax)
  Q_PROPERTY(QString NbExpMin READ NbExpMin WRITE setNbExpMin)
  Q_PROPERTY(QString NbExpMax READ NbExpMax WRITE setNbExpMax)
  Q_PROPERTY(QString Champ READ Champ WRITE setChamp)
  Q_PROPERTY(QString Condition READ Condition WRITE setCondition)
  Q_PROPERTY(QString Valeur READ Valeur WRITE setValeur)
  Q_PROPERTY(QString Champ2 READ Champ2 WRITE setChamp2)
  Q_PROPERTY(QString Condition2 READ Condition2 WRITE setCondition2)
  Q_PROPERTY(QString Valeur2 READ Valeur2 WRITE setValeur2)
  Q_PROPERTY(QString Categorie READ Categorie WRITE setCategorie)
  Q_PROPERTY(QString Societe READ Societe WRITE setSociete)
  Q_PROPERTY(QString Secteur READ Secteur WRITE setSecteur)
  Q_PROPERTY(QString Statut READ Statut WRITE setStatut)
  Q_PROPERTY(QString ChefLieu READ ChefLieu WRITE setChefLieu)
  Q_PROPERTY(QString ValDepart READ ValDepart WRITE setValDepart)
  Q_PROPERTY(QString Dernier READ Dernier WRITE setDernier)
  Q_PROPERTY(QString PrecTexte READ PrecTexte WRITE setPrecTexte)
  Q_PROPERTY(QString MotsExclus READ MotsExclus)
  Q_PROPERTY(QString PhraseExacte READ PhraseExacte)
  Q_PROPERTY(QString ExpressionMotsCles READ ExpressionMotsCles)
  Q_PROPERTY(bool Strict READ Strict WRITE setStrict)
  Q_PROPERTY(bool AvecDispo READ AvecDispo WRITE setAvecDispo)
  Q_PROPERTY(bool PageUnique READ PageUnique WRITE setPageUnique)

 public:
  explicit FormFiltreCV(QWidget *parent = nullptr);

  FILTRECV_TEXTE(Nom)
  FILTRECV_TEXTE(Competences)
  FILTRECV_TEXTE(CP)
  FILTRECV_TEXTE(Departements)
  FILTRECV_TEXTE(Region)
  FILTRECV_TEXTE(Pays)
  FILTRECV_TEXTE(Evenement)
  FILTRECV_TEXTE(Utilisateur)
  FILTRECV_TEXTE(DateDeb)
  FILTRECV_TEXTE(DateFin)
  FILTRECV_TEXTE(DateDisponibilite)
  FILTRECV_TEXTE(AgeMin)
  FILTRECV_TEXTE(AgeMax)
  FILTRECV_TEXTE(NbExpMin)
  FILTRECV_TEXTE(NbExpMax)
  FILTRECV_TEXTE(Champ)
  FILTRECV_TEXTE(Condition)
  FILTRECV_TEXTE(Valeur)
  FILTRECV_TEXTE(Champ2)
  FILTRECV_TEXTE(Condition2)
  FILTRECV_TEXTE(Valeur2)
  FILTRECV_TEXTE(Categorie)
  FILTRECV_TEXTE(Societe)
  FILTRECV_TEXTE(Secteur)
  FILTRECV_TEXTE(Statut)
  FILTRECV_TEXTE(ChefLieu)

  // Paging state of a keyword search.
  QString ValDepart() const { return QString::number(m_moteur.ValDepart); }
  void setValDepart(const QString &v);
  QString Dernier() const { return m_dernier; }
  void setDernier(const QString &v) { m_dernier = v; }
  QString PrecTexte() const { return m_moteur.PrecTexte; }
  void setPrecTexte(const QString &v) { m_moteur.PrecTexte = v; }
  QString MotsExclus() const { return m_moteur.MotsExclus; }
  QString PhraseExacte() const { return m_moteur.PhraseExacte; }
  QString ExpressionMotsCles() const { return m_moteur.ExpressionMotsCles; }
  bool Strict() const;
  void setStrict(bool v);
  bool AvecDispo() const;
  void setAvecDispo(bool v);
  bool PageUnique() const;
  void setPageUnique(bool v);
  // "Résultat non paginé" as the start-up chooses it from the settings: given to the window
  // now when it is loaded, else when it is made (the first search), so that the start-up
  // need not make it.
  static void ChoisirPageUnique(bool coche);

  // Every field as a record, and the record shown.
  ReglesFiltreCV::Valeurs valeurs() const;
  void afficher(const ReglesFiltreCV::Valeurs &v);

  // --- public operations ---------------------------------------------------------------
  // Empties the criteria and the paging state (also the candidate screen's condition).
  Q_INVOKABLE void ReinitialiserValeurs();
  // What the candidate screen's "Tout afficher" and "Derniers CV consultés" do to the window:
  // hidden, its criteria and paging state dropped (as an unload would drop them), the window
  // itself kept with its own settings; no search runs.
  Q_INVOKABLE void OublierCriteres();
  // The search: the criteria handed to the engine, its result to the candidate screen.
  Q_INVOKABLE void Soumettre();
  Q_INVOKABLE void Soumettrenew();
  // A saved search's criteria text read back into the reset window (no search run).
  Q_INVOKABLE void RestaurerRecherche(const QString &texteCriteres);
  // A line of the region list chosen, as a click on it does.
  Q_INVOKABLE void ChoisirRegion(int index);
  // The sector line equal to `secteur` selected; box n of the levels ticked.
  Q_INVOKABLE void ChoisirSecteur(const QString &secteur);
  Q_INVOKABLE void CocherNiveau(int n);

  // --- handlers ------------------------------------------------------------------------
  void BoutonZel1_Click();  // "Afficher la sélection"
  void BoutonZel2_Click();  // "Réinitialiser"
  void BoutonZel3_Click();  // "Enregistrer le filtre"
  void ImageListBox_Click(int index);
  void Image1_Click();  // the statuses reloaded from the base

  // How the window asks for the saved search's name (tests replace it): a null text when
  // cancelled.
  using Saisie =
      std::function<QString(const QString &invite, const QString &titre, const QString &propose)>;
  static void DefinirSaisie(Saisie s);

  // --- controls ------------------------------------------------------------------------
  QLabel *LibelleNom = nullptr;
  QCheckBox *StrictCase = nullptr, *AvecDispoCase = nullptr, *PageUniqueCase = nullptr;
  std::array<QRadioButton *, 2> Contient{}, CondAvancee{}, EstNestPas{};
  std::array<QCheckBox *, 3> Juridique{};
  std::array<QCheckBox *, 6> NiveauEtude{};  // 1 to 5
  QListWidget *ListeSecteurs = nullptr, *ListeStatuts = nullptr;
  QToolButton *Image1 = nullptr;
  std::array<QToolButton *, 9> ImageListBox{};
  QListWidget *ListeChamps = nullptr, *ListeConditions = nullptr, *ListeTermesAction = nullptr,
              *ListeUtilisateurs = nullptr, *ListeCat = nullptr, *ListeSoc = nullptr,
              *Regions = nullptr;
  std::array<QFrame *, 2> Shape2{};
  QLabel *Label2_17 = nullptr;
  BoutonZel *BoutonZel1 = nullptr, *BoutonZel2 = nullptr, *BoutonZel3 = nullptr;
  QLineEdit *champ(const QString &nom) const { return m_champs.value(nom); }
  // The field a shown pick list writes to.
  ReglesFiltreCV::Cible cibleListe() const { return m_cible; }

 protected:
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  QString texte(const QString &nom) const;
  void definir(const QString &nom, const QString &valeur);
  void construire();
  void chargement();
  // The window's frame centred on the main window's frame (its title bar counted once).
  void centrer();
  // Until its first show is done, the window is centred again once the window manager has
  // framed it: a move made before it has a frame cannot know its title bar.
  bool m_aCentrer = true;
  // The statuses offered: those the list had, then any the base or the candidate screen's menu
  // holds besides.
  void rafraichirStatuts();
  QLineEdit *nouveauChamp(QWidget *parent, const char *nom, int largeur = 0);
  QListWidget *nouvelleListe(const char *nom, const QStringList &lignes);
  void montrerListe(QListWidget *liste, QWidget *champ);
  void listeChoisie(QListWidget *liste, int ligne);
  void executer(bool seconde);
  // An administrator changed what this user may see: the lists and the search shown read again.
  void SuivreVisibilite();
  std::optional<Filtre> m_remise;  // the candidate list's condition the last search gave
  bool m_seconde = false;          // the builder of the last search
  // The criteria emptied (the paging choice kept when asked) and the engine's paging state
  // dropped.
  void viderCriteres(bool garderPageUnique);
  FormCV *ecranCV() const;

  QHash<QString, QLineEdit *> m_champs;
  QHash<QString, QString> m_caches;  // Secteur, Statut, ChefLieu
  MoteurRechercheCV m_moteur;
  QString m_dernier = QStringLiteral("0");
  ReglesFiltreCV::Cible m_cible = ReglesFiltreCV::Cible::Aucune;
};

namespace Candidats {
// Registers the search and chart windows in the screen registry.
void EnregistrerEcransRecherche();
}  // namespace Candidats
