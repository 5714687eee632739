#pragma once
// The pages of the settings window. Each section has a builder that lays out its editors in
// the section's frame; a page is added by writing its builder and naming it in
// PagesParametres::Constructeurs() (pagesparametres.cpp).
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>

class FormParametres;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;
class BoutonZel;

namespace PagesParametres {

using Constructeur = std::function<void(FormParametres &f, QWidget *cadre)>;
// The builder of each section (an empty one leaves the frame blank).
const QList<Constructeur> &Constructeurs();

// The page builders of each file.
void PageIdentiteSociete(FormParametres &f, QWidget *cadre);      // 0
void PageIdentitePersonnelle(FormParametres &f, QWidget *cadre);  // 1
void PageChampsPerso(FormParametres &f, QWidget *cadre);          // 3
void PageComptesMail(FormParametres &f, QWidget *cadre);          // 4
void PageTelephonie(FormParametres &f, QWidget *cadre);           // 5
void PageFaxSms(FormParametres &f, QWidget *cadre);               // 6
void PageActions(FormParametres &f, QWidget *cadre);              // 7
void PageBase(FormParametres &f, QWidget *cadre);                 // 8
void PageMessagerie(FormParametres &f, QWidget *cadre);           // 9
void PageEmailsEntrants(FormParametres &f, QWidget *cadre);       // 10
void PageAPropos(FormParametres &f, QWidget *cadre);              // 11
void PageReseau(FormParametres &f, QWidget *cadre);               // 12
void PageRecrutement(FormParametres &f, QWidget *cadre);          // 14
void PageMiseEnFormeCV(FormParametres &f, QWidget *cadre);        // 15
void PageSysteme(FormParametres &f, QWidget *cadre);              // 16
void PageLiens(FormParametres &f, QWidget *cadre);                // 17
void PageUtilisateurs(FormParametres &f, QWidget *cadre);         // 18
void PageMySQL(FormParametres &f, QWidget *cadre);                // 19

// Lays out a page top to bottom: groups of captioned editors bound to page values.
class Disposition {
 public:
  Disposition(FormParametres &f, QWidget *cadre);
  QVBoxLayout *colonne() const { return m_colonne; }

  // A titled group; the next editors go into it (a caption column and an editor column).
  QGroupBox *groupe(const QString &titre);
  // Editors bound to page value `cle`, captioned by `libelle` (by default the catalogue's).
  QLineEdit *texte(const QString &cle, const QString &libelle = QString(),
                   bool motDePasse = false);
  QCheckBox *coche(const QString &cle, const QString &libelle = QString());
  QComboBox *liste(const QString &cle, bool modifiable, const QString &libelle = QString());
  QPlainTextEdit *memo(const QString &cle, int hauteur, const QString &libelle = QString());
  QButtonGroup *options(const QString &cle, bool enLigne = false);
  // A line of text (notes, explanations) across the group.
  QLabel *note(const QString &texte);
  // A widget across the group.
  void ajouter(QWidget *w);
  // A caption and a widget in the group.
  void ajouterLigne(const QString &libelle, QWidget *w);
  BoutonZel *bouton(const char *nom, const QString &libelle);
  // Pushes what follows (nothing) to the bottom.
  void fin();

 private:
  QFormLayout *formulaire();
  FormParametres &m_f;
  QWidget *m_cadre;
  QVBoxLayout *m_colonne;
  QWidget *m_groupe = nullptr;
  QFormLayout *m_formulaire = nullptr;
};

// The caption of a setting in the catalogue.
QString Libelle(const QString &cle);
// A label with the window's look, named `nom` when given.
QLabel *Etiquette(const QString &texte, QWidget *parent, const char *nom = nullptr);
// A label that acts when clicked (the button pressed is given), with the look of a link.
QLabel *Commande(const QString &texte, QWidget *parent, const char *nom,
                 std::function<void(Qt::MouseButton)> action);
void Cliquable(QLabel *l, std::function<void(Qt::MouseButton)> action);
// A command on the whole base: greyed, and deaf to clicks, for a user without its right
// (CommandesBase::Permises), with the refusal text as its tip.
QLabel *CommandeBase(const QString &texte, QWidget *parent, const char *nom,
                     std::function<void(Qt::MouseButton)> action);
void ReserverCommandeBase(QLabel *l);

}  // namespace PagesParametres
