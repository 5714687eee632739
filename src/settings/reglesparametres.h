#pragma once
// The settings window without its widgets. The window works on a plain record of its page
// values (Page): the load copies the settings record into it, the page reactions keep its
// values in step, and the save copies back what the user changed, has the settings store
// written and applies what some changes require. Tests run all of it without a window.
#include <QColor>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "settings/reglesliens.h"
#include "settings/reglesmysql.h"
#include "settings/reglesutilisateurs.h"

namespace ReglesParametres {

constexpr int NbGroupes = 13;

// The values of the window's pages, by control name: every setting of the catalogue, and the
// boxes of the window that are no setting (LibelleFree1CV..4CV, Groupe0..12, ModeleEmail0..12,
// EmailExpediteurSoc, EmailExpediteurPerso, BaseActuelle).
struct Page {
  QMap<QString, QString> valeurs;
  // The settings as the record held them when copied in: the save copies back only those the
  // page changed, so what another screen or user set meanwhile is kept.
  QMap<QString, QString> lus;
  // The values as the page showed them after its load or its last save: what the user
  // changed since differs from them.
  QMap<QString, QString> affiches;
  QSet<QString> desactives;  // controls greyed

  int section = 0;       // the open section
  int IndexGroupe = -1;  // group row whose template list was opened last (section 14)
  bool listeModelesVisible = false;
  qint64 CouleurPrecedente = 0;  // last accepted CV colour (section 15)

  // Section 8: the history of bases and the label of the collaborative base.
  QStringList ListeBases;
  QString libelleBase = QStringLiteral("Se connecter à une base collaborative");
  QString infobulleBase;
  QString couleurBase;  // text colour of that label, empty: as designed
  // The connector lines of the diagram, by thickness (1 dotted, 2 or 3 the route in use):
  // to the collaborative base (Line10), to the MySQL base (Line8) and to the local base (Line5).
  std::array<int, 3> Routes{1, 1, 1};
  QString Version;               // section 11
  bool section18Grisee = false;  // the user lacks right 11

  // Section 13: the list of the account's calendars, shown under the chosen one.
  bool listeAgendaVisible = false;
  // Section 19: the text colour of the attachments path, empty: as designed.
  QString couleurCheminPJ;
  // Section 19: the fields of the MySQL connection, the state of each tested parameter and
  // the message of the last test.
  ReglesMySQL::Champs mysql;
  std::array<ReglesMySQL::Etat, 5> Indic{ReglesMySQL::Etat::Attente, ReglesMySQL::Etat::Attente,
                                         ReglesMySQL::Etat::Attente, ReglesMySQL::Etat::Attente,
                                         ReglesMySQL::Etat::Attente};
  QString MessageODBC;

  // Section 18.
  ReglesUtilisateurs::Liste utilisateurs;
  ReglesUtilisateurs::Fiche utilisateur;
  QString AncienNomUtilisateur;

  QString valeur(const QString &cle) const { return valeurs.value(cle); }
  bool coche(const QString &cle) const { return valeurs.value(cle) == QLatin1String("1"); }
};

// The leading number of a text (blanks skipped; 0 when it starts with something else).
double NombreEnTete(const QString &texte);

// --- load ----------------------------------------------------------------------------------
// A page holding the settings of the record, ready to show.
Page Charger();

// --- page reactions ------------------------------------------------------------------------
// A page value changed (typed, ticked, chosen): the value is set and the reactions of that
// control run (mirrored boxes, settings that take effect at once).
void Changer(Page &p, const QString &cle, const QString &valeur);
// The option of an option group selected by its value: 0-based among its options, -1 for
// none (a number without option).
int OptionSelectionnee(const Page &p, const QString &cle);
// The value an option click gives (the option's number as text).
void ChoisirOption(Page &p, const QString &cle, int option);

// Section 14: the template list beside group row `i` was asked for. True when the list is to
// be shown beside row `i`, false when hidden.
bool BasculerListeModeles(Page &p, int i);
// The e-mail templates offered in that list.
QStringList ModelesEmail();
// A template was picked in the list: the open row takes it and the list hides.
void ChoisirModele(Page &p, const QString &nom);

// Section 15: Windows colour numbers (blue, green, red from the high byte down) and colours.
QColor CouleurWindows(qint64 nombre);
qint64 NombreWindows(const QColor &couleur);
// The samples' colour for the CouleurCV text (invalid: leave them as they are).
QColor CouleurEchantillons(const Page &p);
// A colour chosen in the colour dialog. False (nothing changed) for the previous colour or
// black; otherwise CouleurCV and the record's CouleurCV take it at once.
bool ChoisirCouleur(Page &p, const QColor &couleur);

// Section 1: the logo tag added to the signature for the picture's address (quoted and
// escaped, so that a path holding a blank or a quote keeps its tag whole).
QString BaliseLogo(const QString &adresse);
void AjouterLogo(Page &p, const QString &adresse);

// Section 3: the file of the company card's custom drop-down list, written with `elements`
// when it is missing. Its path; empty when it could not be written.
QString FichierListeFree();
QString PreparerListeFree(const QStringList &elements);

// Section 18: a user picked in the list (or nobody: num -1).
void AfficherUtilisateur(Page &p, qint64 num);
// Reloads the users list (after a deletion, or when the section opens).
void ChargerUtilisateurs(Page &p);

// Section 13: the calendar list shown when hidden, hidden when shown.
void BasculerListeAgenda(Page &p);
// A calendar picked in the list (position k). `verifier` tells whether its id is still one of
// the account's calendars: 1 yes, 0 no (the list was received), -1 no answer from Google.
// Picked: it becomes the calendar in use and the list hides. Otherwise the user's message.
enum class ChoixAgenda { Choisi, Disparu, SansReponse };
Systeme::AvisValeur<ChoixAgenda> ChoisirAgenda(
    Page &p, int k, const std::function<int(const QString &id)> &verifier);

// Section 8: the routes of the diagram drawn for the base in use (ODBC: the MySQL line; the
// program's default base: the local line; otherwise the collaborative line).
void TracerRoutes(Page &p);
// The pulse of the route in use: the first line 2 or 3 wide alternates between 2 and 3.
void PulsationRoute(Page &p);

// --- navigation ----------------------------------------------------------------------------
// The access code that opens section 18 to a user without right 11: a salted SHA-256 digest
// of a code, kept in the shared settings. None set: every answer is wrong.
extern const QString kCleCodeAcces;  // "CodeAccesUtilisateurs"
bool CodeAccesDefini();
bool CodeAccesValide(const QString &saisie);
// Sets the code (right 11 required; an empty code removes it); the shared settings are saved.
// Not ok when refused (with its message) or not saved.
Systeme::Avis DefinirCodeAcces(const QString &code);

// Whether section 18 opens for the current user: with right 11 at once; otherwise `demander`
// is asked for the code (empty or cancelled: refused, nothing to tell; wrong: "Code incorrect").
Systeme::Avis AccesSection(int index, const std::function<QString()> &demander);

// What a switch to section `index` does to the page: the history of bases (8), the users list
// (18, with right 11, when still empty), and the attachments path of section 19.
void OuvrirSection(Page &p, int index);
// Reads the history of bases (histobases.txt of the temporary folder) into the page.
void HistoriqueBases(Page &p);

// --- save ----------------------------------------------------------------------------------
// What the save asks of the other screens. Each may be left empty.
struct Contexte {
  QString notice;  // the status line's text ("Mode synchronisé"...)
  std::function<bool(const QString &nom)> feuilleVisible;
  std::function<void()> legendesSocietes;  // the company card's captions, from the record
  std::function<void(const QStringList &)> legendesCV;  // FormCV.LibelleFree
  std::function<void()> initListeCandidats;             // FormAO.InitListeCandidats
  std::function<void()> griserMenusCV;  // FormCV: "Mettre à jour à partir d'un CV"...
  std::function<bool(const QString &programme, const QStringList &arguments)> lancer;
  // The window's question (the synchronised mode, a user's rename) and its notices given on
  // the way (the restart, the edited user's refusal, the settings record refused); empty:
  // answered no, told nothing.
  Systeme::Question question;
  Systeme::Annonce annonce;
};

// Why the page's mail server or local mail folder cannot be kept, as their test and their run
// would refuse them (only when the page changed them): a local folder missing or unreadable,
// the calendar synchronisation ticked without a folder. Empty when they can be kept.
QString RefusComptes(const Page &p);
extern const QString kRefusEnregistrement;  // "Les changements ne sont pas enregistrés."

enum class Fin {
  Refusee,      // the SMTP, mail server or local folder check: nothing copied nor saved
  Notice,       // the status line shows a notice: saved, nothing else done
  Service,      // the edited user's service is a number: saved, no final message
  Redemarrage,  // synchronised mode chosen: saved, the program restarted and ends
  Terminee      // "Enregistrement effectué"
};
// "Appliquer les changements"; its last message ("Enregistrement effectué", a refusal) comes
// back with the end.
Systeme::AvisValeur<Fin> Enregistrer(Page &p, const Contexte &c);
// Whether the page holds a value changed since it was shown or applied.
bool Modifiee(const Page &p);

// The folder name of the local copy of a shared base in synchronised mode.
QString NomCopieSynchro(const QString &baseActuelle);

}  // namespace ReglesParametres
