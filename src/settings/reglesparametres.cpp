/*
 * Holds the settings page apart from its widgets: loading, reactions to edits, navigation between
 * sections, and the save. Charger fills a Page with three maps: valeurs is what the page holds
 * now, lus what was last read or stored, and affiches the snapshot that Modifiee compares with.
 * Edits go through Changer, which touches valeurs and, for some keys, a program variable at once.
 * Enregistrer first refuses bad input, then writes the keys whose valeurs and lus differ, and ends
 * with the steps that depend on stored settings, such as synchronised mode and the user's record.
 */
#include "settings/reglesparametres.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "mailfolder/dossieroutlook.h"
#include "settings/catalogueparametres.h"
#include "settings/reglesbase.h"

#ifndef TAMSROW_VERSION_MAJEURE
#define TAMSROW_VERSION_MAJEURE 5
#endif
#ifndef TAMSROW_VERSION_MINEURE
#define TAMSROW_VERSION_MINEURE 0
#endif
#ifndef TAMSROW_REVISION
#define TAMSROW_REVISION 0
#endif

namespace ReglesParametres {

using CatalogueParametres::Reglage;
using CatalogueParametres::Stockage;

// The value stored under this key is empty or "sha256:<salt in hex>:<digest in hex>";
// DefinirCodeAcces writes it and CodeAccesValide takes it apart.
const QString kCleCodeAcces = QStringLiteral("CodeAccesUtilisateurs");

namespace {

const QString kRglParamCRLF = QStringLiteral("\r\n");
// Stands for all four captions when the stored list has fewer than four parts.
const QString kRglParamPersonnalisable = QStringLiteral("Personnalisable");

// The settings held in program variables, and the box that edits each.
qint16 *reglesParam_variable(const QString &cle) {
  // Returns the live variable, so writing through the pointer takes effect at once. Callers
  // dereference the result directly: a key added to their lists has to be added here too.
  Principale &p = principale();
  if (cle == QLatin1String("EnvoiDirectOutlook")) return &p.EnvoiDirectOutlook;
  if (cle == QLatin1String("Pop3SSL")) return &p.vPop3SSL;
  if (cle == QLatin1String("Pagination")) return &p.vPagination;
  if (cle == QLatin1String("TousAO")) return &p.vTousAO;
  if (cle == QLatin1String("checkmailstart")) return &p.vMailCheckStart;
  if (cle == QLatin1String("ServicepourCV")) return &p.vServicepourCV;
  if (cle == QLatin1String("EvtAnalSem")) return &p.vEvtAnalSem;
  // QStringLiteral rather than QLatin1String because of the accent, whose UTF-8 bytes would be
  // read as two Latin-1 characters.
  if (cle == QStringLiteral("CalendrierMasquéPourAutrui")) return &p.vCalendrierMasquePourAutrui;
  return nullptr;
}

// Accepts both separators and any letter case: "D:/Base/Quelvar.dat" gives "D:/Base".
QString reglesParam_sansFichierBase(QString chemin) {
  for (const QString &fin : {QStringLiteral("/Quelvar.dat"), QStringLiteral("\\Quelvar.dat")}) {
    const int i = chemin.indexOf(fin, 0, Qt::CaseInsensitive);
    if (i >= 0) chemin.remove(i, fin.size());
  }
  return chemin;
}

// The diagram's caption of a base: its folder as the user knows it (a search key, in capitals
// with its hyphens and accents blanked, named no folder the user could find).
QString reglesParam_libelleBase(const QString &chemin) {
  return QStringLiteral("Base sur : ") +
         QDir::toNativeSeparators(reglesParam_sansFichierBase(chemin));
}

// A base of the program's own folder (the shipped empty base), which the history skips.
bool reglesParam_baseDuProgramme(const QString &ligne) {
  if (ligne.contains(QLatin1String("C:\\Program"))) return true;
  const QString programme = principale().CheminInitial;
  // The added slash keeps "/opt/app2" from passing for a path inside "/opt/app", and an empty
  // program folder is ruled out because every path starting with a slash would then match.
  return !programme.isEmpty() && ligne.startsWith(programme + QLatin1Char('/'));
}

// The salt goes before the code; DefinirCodeAcces and CodeAccesValide both come through here, so
// the order cannot differ between them.
QByteArray reglesParam_empreinte(const QByteArray &sel, const QString &code) {
  return QCryptographicHash::hash(sel + code.toUtf8(), QCryptographicHash::Sha256);
}

// Splits ListeGroupes into the page's pairs; Enregistrer does the reverse. "Clients;Relance|Amis"
// gives Groupe0 Clients with ModeleEmail0 Relance, and Groupe1 Amis with an empty template.
// Missing places are filled with empty strings, so all NbGroupes pairs exist.
void reglesParam_copierGroupes(Page &p) {
  const QStringList emplacements = p.valeur(QStringLiteral("ListeGroupes")).split(QLatin1Char('|'));
  for (int i = 0; i < NbGroupes; ++i) {
    const QString emplacement = emplacements.value(i);
    const int pv = emplacement.indexOf(QLatin1Char(';'));
    p.valeurs.insert(QStringLiteral("Groupe%1").arg(i), pv < 0 ? emplacement : emplacement.left(pv));
    p.valeurs.insert(QStringLiteral("ModeleEmail%1").arg(i), pv < 0 ? QString() : emplacement.mid(pv + 1));
  }
}

// Tells Enregistrer whether to carry on with the save or to end because the program is about to
// quit.
enum class SuiteSynchro { Suite, Redemarrage };

// The switch to synchronised mode of the save.
SuiteSynchro reglesParam_modeSynchro(Page &p, const Contexte &c) {
  Principale &pr = principale();
  Changer(p, QStringLiteral("NePasExecuterProcessus"), QStringLiteral("0"));
  const QString nom = NomCopieSynchro(p.valeur(QStringLiteral("BaseActuelle")));
  // Only the folder name for now; replaced by the full path of the file when the copy is found to
  // exist.
  pr.BaseSynchro = nom;
  const QString dossier = Systeme::DossierDonneesCommunes() + QLatin1Char('/') + nom;
  if (QFileInfo(dossier).isDir()) {
    // This computer already works on a copy of this base.
    pr.BaseSynchro = dossier + QStringLiteral("/Quelvar.dat");
    if (c.griserMenusCV) c.griserMenusCV();
    return SuiteSynchro::Suite;
  }
  if (nom.isEmpty() || !QDir().mkpath(dossier)) {
    Systeme::LogError(QStringLiteral("FormParametres.EnregistrerParametres"), 0,
                      QStringLiteral("Dossier de la copie synchronisée impossible à créer : ") +
                          dossier);
    return SuiteSynchro::Suite;
  }
  // Asked after the folder has been created, so a refusal has to take it away again.
  if (!Systeme::Demander(
          c.question,
          QStringLiteral("Vous avez choisi de fonctionner en mode synchronisation sur cette base "
                         "de données collaborative. Confirmez-vous ?"))) {
    // A folder left behind would be taken at the next save for an existing copy by the isDir test
    // above. rmdir removes it only when empty.
    QDir().rmdir(dossier);
    Changer(p, QStringLiteral("ModeSynchro"), QStringLiteral("0"));
    Parametres::FixerValeur(QStringLiteral("ModeSynchro"), QStringLiteral("0"));
    // lus follows the store, otherwise the page would still count the mode as changed.
    p.lus.insert(QStringLiteral("ModeSynchro"), QStringLiteral("0"));
    pr.BaseSynchro.clear();
    Systeme::Annoncer(c.annonce, Fonctionnel::SauverParametres());
    return SuiteSynchro::Suite;
  }
  Systeme::Annoncer(
      c.annonce,
      QStringLiteral("Tamsrow va maintenant redémarrer puis initialiser la base de données. "
                     "Cela peut prendre plusieurs minutes"));
  // Saved before the relaunch, so that the settings are stored by the time the new process starts.
  Systeme::Annoncer(c.annonce, Fonctionnel::SauverParametres());
  // Without a launcher this counts as a failed start, which is logged below.
  const bool lance = c.lancer && c.lancer(QCoreApplication::applicationFilePath(), {});
  if (!lance)
    Systeme::LogError(QStringLiteral("FormParametres.EnregistrerParametres"), 0,
                      QStringLiteral("Le programme n'a pas pu être relancé"));
  // Ends through the quit flag: the exit save is skipped while it is ticked.
  pr.Terminer = true;
  return SuiteSynchro::Redemarrage;
}

}  // namespace

// Reads the number a stored text begins with and ignores the rest: "2 - SMTP" gives 2. Blanks are
// skipped even between digits, so "1 2" gives 12; a text with no leading number gives 0.
double NombreEnTete(const QString &texte) {
  QString t;
  bool point = false;
  for (const QChar ch : texte) {
    if (ch == u' ' || ch == u'\t') continue;
    if (ch.isDigit() && ch.unicode() < 128)
      t += ch;
    else if (ch == u'.' && !point) {
      point = true;
      t += ch;
    } else if ((ch == u'-' || ch == u'+') && t.isEmpty())
      t += ch;
    else
      break;
  }
  return t.toDouble();
}

// --- load ----------------------------------------------------------------------------------

Page Charger() {
  Page p;
  Principale &pr = principale();
  for (const Reglage &r : CatalogueParametres::Reglages()) {
    // Settings kept in program variables are not in the store; they are filled in further down.
    if (r.stockage == Stockage::Variable) continue;
    const QString v = Parametres::Valeur(r.cle);
    p.valeurs.insert(r.cle, v);
    p.lus.insert(r.cle, v);
  }
  // Captions of the candidate fields.
  const QStringList libres = p.valeur(QStringLiteral("LibelleFree")).split(QLatin1Char('|'));
  for (int i = 1; i <= 4; ++i)
    p.valeurs.insert(QStringLiteral("LibelleFree%1CV").arg(i),
                     libres.size() >= 4 ? libres.at(i - 1) : kRglParamPersonnalisable);
  // Has to be set before TracerRoutes, which reads it to choose the route.
  p.valeurs.insert(QStringLiteral("BaseActuelle"),
                   Fonctionnel::ModeODBC() ? QStringLiteral("Base de données MySQL")
                                           : pr.Chemin + QStringLiteral("/Quelvar.dat"));
  reglesParam_copierGroupes(p);
  TracerRoutes(p);
  p.Version = QStringLiteral("VERSION %1.%2 REVISION %3")
                  .arg(TAMSROW_VERSION_MAJEURE)
                  .arg(TAMSROW_VERSION_MINEURE)
                  .arg(TAMSROW_REVISION);
  // The sender section shows the same two addresses under other keys; Changer keeps each pair
  // equal afterwards.
  p.valeurs.insert(QStringLiteral("EmailExpediteurSoc"), p.valeur(QStringLiteral("EmailSociete")));
  p.valeurs.insert(QStringLiteral("EmailExpediteurPerso"), p.valeur(QStringLiteral("MonEmail")));
  bool ok = false;
  const qint64 couleur = p.valeur(QStringLiteral("CouleurCV")).trimmed().toLongLong(&ok);
  // Left alone when the stored colour is no number; ChoisirCouleur compares the next choice with
  // it.
  if (ok) p.CouleurPrecedente = couleur;
  // Settings held in variables.
  auto variable = [&p](const QString &cle, int valeur) {
    p.valeurs.insert(cle, QString::number(valeur));
    p.lus.insert(cle, QString::number(valeur));
  };
  for (const char *cle : {"EnvoiDirectOutlook", "Pop3SSL", "Pagination", "TousAO", "checkmailstart",
                          "ServicepourCV", "EvtAnalSem"})
    variable(QString::fromLatin1(cle), *reglesParam_variable(QString::fromLatin1(cle)));
  variable(QStringLiteral("CVMAJOK"), pr.vCVMAJOK);
  variable(QStringLiteral("chkDebug"), pr.ModeDebug);
  // A neutral start: the box belongs to the user record on display and is set by
  // AfficherUtilisateur.
  p.valeurs.insert(QStringLiteral("CalendrierMasquéPourAutrui"), QStringLiteral("0"));
  // lus takes the variable as it stands, while the page shows "SSL/TLS" in place of an empty one.
  p.lus.insert(QStringLiteral("EnvoiSecur"), pr.vEnvoiSecur);
  p.valeurs.insert(QStringLiteral("EnvoiSecur"),
                   pr.vEnvoiSecur.isEmpty() ? QStringLiteral("SSL/TLS") : pr.vEnvoiSecur);
  // Synchronised mode works on a shared base file only: not on MySQL, not on a folder of
  // this computer's own disks.
  if (Fonctionnel::ModeODBC() || !ReglesBase::SurReseau(pr.Chemin)) {
    // Only the shown value is forced; lus keeps what was read, so a stored "1" counts as changed
    // and the save turns it off.
    p.valeurs.insert(QStringLiteral("ModeSynchro"), QStringLiteral("0"));
    p.desactives.insert(QStringLiteral("ModeSynchro"));
  }
  // The MySQL connection page from the text in use (or the one last saved).
  ReglesMySQL::LireTexte(ReglesMySQL::TexteInitial(), p.mysql);
  // Enregistrer reads this flag again to skip the reserved keys, so the greying is not the only
  // barrier.
  p.section18Grisee = !Fonctionnel::Droit(11);
  // The firm's own settings are an administrator's: greyed for anyone else (the save refuses
  // them too). Section 4 repeats the firm's address.
  if (p.section18Grisee) {
    for (const CatalogueParametres::Reglage &r : CatalogueParametres::Reglages())
      if (Parametres::ReserveGestionnaire(r.cle)) p.desactives.insert(r.cle);
    p.desactives.insert(QStringLiteral("EmailExpediteurSoc"));
    // The fields that make up ListeGroupes and LibelleFree.
    for (int i = 0; i < NbGroupes; ++i) {
      p.desactives.insert(QStringLiteral("Groupe%1").arg(i));
      p.desactives.insert(QStringLiteral("ModeleEmail%1").arg(i));
    }
    for (int i = 1; i <= 4; ++i) p.desactives.insert(QStringLiteral("LibelleFree%1CV").arg(i));
  }
  // The Google sign-in is asked again before the calendar is kept in step.
  p.valeurs.insert(QStringLiteral("UseGoogleAccount"), QStringLiteral("0"));
  // Taken last: a value inserted into valeurs after this point would make Modifiee report an edit
  // the user did not make.
  p.affiches = p.valeurs;
  return p;
}

// --- page reactions ------------------------------------------------------------------------

void Changer(Page &p, const QString &cle, const QString &valeur) {
  Principale &pr = principale();
  // The paired address below is inserted directly and not through Changer, which would call itself
  // back and forth between the two keys.
  p.valeurs.insert(cle, valeur);
  // Section 4 repeats the two addresses of sections 0 and 1.
  if (cle == QLatin1String("EmailExpediteurPerso"))
    p.valeurs.insert(QStringLiteral("MonEmail"), valeur);
  else if (cle == QLatin1String("EmailExpediteurSoc"))
    p.valeurs.insert(QStringLiteral("EmailSociete"), valeur);
  else if (cle == QLatin1String("MonEmail"))
    p.valeurs.insert(QStringLiteral("EmailExpediteurPerso"), valeur);
  else if (cle == QLatin1String("EmailSociete"))
    p.valeurs.insert(QStringLiteral("EmailExpediteurSoc"), valeur);
  // Boxes whose setting takes effect at once.
  else if (cle == QLatin1String("checkmailstart") || cle == QLatin1String("EvtAnalSem") ||
           cle == QLatin1String("ServicepourCV"))
    *reglesParam_variable(cle) = qint16(valeur.toInt());
  else if (cle == QLatin1String("EnvoiSecur"))
    pr.vEnvoiSecur = valeur;
  else if (cle == QStringLiteral("CalendrierMasquéPourAutrui")) {
    // Anything other than "1" counts as unticked.
    const qint16 v = valeur == QLatin1String("1") ? 1 : 0;
    p.utilisateur.CalendrierMasque = v == 1;
    // Only the user running the program changes his own setting here; another user's box
    // goes to that user's row with the save.
    if (v != pr.vCalendrierMasquePourAutrui &&
        ReglesUtilisateurs::EstUtilisateurCourant(p.utilisateur.UserName,
                                                  p.utilisateur.ComputerName) &&
        p.valeur(QStringLiteral("Utilisateur")) == pr.Utilisateur)
      pr.vCalendrierMasquePourAutrui = v;
  }
}

// Gives the position in the list of choices, or -1 for an unknown key, a setting without options
// or a number outside the list. With premierChoix at 1, "2 - SMTP" gives position 1.
int OptionSelectionnee(const Page &p, const QString &cle) {
  const Reglage *r = CatalogueParametres::Trouver(cle);
  if (!r || r->genre != CatalogueParametres::Genre::Options) return -1;
  const double n = NombreEnTete(p.valeur(cle));
  const int i = int(n) - r->premierChoix;
  return i >= 0 && i < r->choix.size() ? i : -1;
}

void ChoisirOption(Page &p, const QString &cle, int option) {
  const Reglage *r = CatalogueParametres::Trouver(cle);
  if (!r || option < 0 || option >= r->choix.size()) return;
  // The reverse of OptionSelectionnee: only the number is kept, so position 1 with premierChoix at
  // 1 stores "2".
  Changer(p, cle, QString::number(option + r->premierChoix));
}

bool BasculerListeModeles(Page &p, int i) {
  if (i < 0 || i >= NbGroupes) return p.listeModelesVisible;
  // The same group again opens or closes the list; another group moves the list there and leaves
  // it open.
  if (i == p.IndexGroupe) {
    p.listeModelesVisible = !p.listeModelesVisible;
  } else {
    p.IndexGroupe = i;
    p.listeModelesVisible = true;
  }
  return p.listeModelesVisible;
}

QStringList ModelesEmail() {
  QStringList l;
  for (const QVariantMap &r :
       Sql::lignes(QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele = ? ORDER BY Num"),
                   {QStringLiteral("0")}))
    l << r.value(QStringLiteral("NomModele")).toString();
  return l;
}

void ChoisirModele(Page &p, const QString &nom) {
  // The group is the one BasculerListeModeles last selected; with none, the list just closes.
  if (p.IndexGroupe >= 0 && p.IndexGroupe < NbGroupes)
    Changer(p, QStringLiteral("ModeleEmail%1").arg(p.IndexGroupe), nom);
  p.listeModelesVisible = false;
}

// Red sits in the lowest byte, the opposite of the usual RRGGBB: 255 is pure red and 16711680
// (0xFF0000) pure blue.
QColor CouleurWindows(qint64 nombre) {
  return QColor(int(nombre & 0xFF), int((nombre >> 8) & 0xFF), int((nombre >> 16) & 0xFF));
}

// The reverse of CouleurWindows: red 16, green 32, blue 48 give 16 + 8192 + 3145728 = 3153936. The
// transparency is dropped.
qint64 NombreWindows(const QColor &couleur) {
  return qint64(couleur.red()) | (qint64(couleur.green()) << 8) | (qint64(couleur.blue()) << 16);
}

QColor CouleurEchantillons(const Page &p) {
  bool ok = false;
  const qint64 n = p.valeur(QStringLiteral("CouleurCV")).trimmed().toLongLong(&ok);
  // Beyond three bytes it is no colour; the caller gets an invalid QColor, to be tested with
  // isValid().
  if (!ok || n < 0 || n > 0xFFFFFF) return QColor();
  return CouleurWindows(n);
}

bool ChoisirCouleur(Page &p, const QColor &couleur) {
  if (!couleur.isValid()) return false;
  const qint64 n = NombreWindows(couleur);
  // Black comes out as 0 and is not taken, nor is the colour already in use; false tells the
  // caller that nothing changed.
  if (n == p.CouleurPrecedente || n == 0) return false;
  p.CouleurPrecedente = n;
  Changer(p, QStringLiteral("CouleurCV"), QString::number(n));
  // The colour holds at once; it reaches the store with the next save.
  Parametres::FixerValeur(QStringLiteral("CouleurCV"), QString::number(n));
  // The store already has the value, so the save will not write it again as a change; affiches is
  // left alone, so Modifiee still sees an unsaved edit.
  p.lus.insert(QStringLiteral("CouleurCV"), QString::number(n));
  return true;
}

QString BaliseLogo(const QString &adresse) {
  // Escaping keeps a quote inside the address from ending the src attribute.
  return QStringLiteral("<img src=\"") + adresse.toHtmlEscaped() + QStringLiteral("\" Width=150>");
}

void AjouterLogo(Page &p, const QString &adresse) {
  // Going through Changer only edits the page; the signature is stored by the next save.
  Changer(p, QStringLiteral("MaSignature"),
          p.valeur(QStringLiteral("MaSignature")) + kRglParamCRLF + BaliseLogo(adresse));
}

QString FichierListeFree() {
  return principale().Chemin + QStringLiteral("/PJ/listeFree1.txt");
}

QString PreparerListeFree(const QStringList &elements) {
  const QString f = FichierListeFree();
  // An existing file is kept as it is: elements only serves to create the first one.
  if (QFileInfo::exists(f)) return f;
  QDir().mkpath(QFileInfo(f).absolutePath());
  QString erreur;
  if (!Systeme::EcrireFichier(f, elements.join(kRglParamCRLF), 0, &erreur)) {
    Systeme::LogError(QStringLiteral("FormParametres.ContenuListeFree"), 0, erreur);
    // An empty path tells the caller there is no file to open. A folder that could not be made
    // also ends up here, as the write then fails.
    return QString();
  }
  return f;
}

void AfficherUtilisateur(Page &p, qint64 num) {
  p.utilisateur = ReglesUtilisateurs::Lire(num);
  // The name before any edit; the save passes it on with the record, which may by then carry a new
  // name.
  p.AncienNomUtilisateur = p.utilisateur.NomUtilisateur;
  // Written straight into valeurs: Changer would take it for an edit and could alter the running
  // user's own setting.
  p.valeurs.insert(QStringLiteral("CalendrierMasquéPourAutrui"),
                   p.utilisateur.CalendrierMasque ? QStringLiteral("1") : QStringLiteral("0"));
}

void ChargerUtilisateurs(Page &p) {
  const ReglesUtilisateurs::Liste l = ReglesUtilisateurs::Charger();
  // A failed read leaves the list already on the page.
  if (l.ok) p.utilisateurs = l;
}

// --- navigation ----------------------------------------------------------------------------

bool CodeAccesDefini() {
  // Looks at the prefix only; whether the rest is well formed is checked by CodeAccesValide.
  return Parametres::Valeur(kCleCodeAcces).startsWith(QLatin1String("sha256:"));
}

bool CodeAccesValide(const QString &saisie) {
  const QStringList parts = Parametres::Valeur(kCleCodeAcces).split(QLatin1Char(':'));
  if (parts.size() != 3 || parts.at(0) != QLatin1String("sha256") || saisie.isEmpty())
    return false;
  const QByteArray sel = QByteArray::fromHex(parts.at(1).toLatin1());
  const QByteArray attendue = QByteArray::fromHex(parts.at(2).toLatin1());
  // A SHA-256 digest has 32 bytes; checking the stored one here keeps the loop below within its
  // bounds.
  if (sel.isEmpty() || attendue.size() != 32) return false;
  const QByteArray calculee = reglesParam_empreinte(sel, saisie);
  // Compared whole, whatever the first difference.
  char diff = 0;
  for (int i = 0; i < 32; ++i) diff |= char(calculee.at(i) ^ attendue.at(i));
  return diff == 0;
}

Systeme::Avis DefinirCodeAcces(const QString &code) {
  if (!Fonctionnel::Droit(11)) return Systeme::Avis::Echec(Fonctionnel::TexteSansDroits());
  QString valeur;
  // An empty code stores an empty value, which removes the code: CodeAccesDefini then answers
  // false.
  if (!code.isEmpty()) {
    QByteArray sel(16, '\0');
    // Four 32-bit numbers fill the 16 bytes. A fresh salt is drawn at each call, so setting the
    // same code twice stores two different texts.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sel.data()), 4);
    valeur = QStringLiteral("sha256:") + QString::fromLatin1(sel.toHex()) + QLatin1Char(':') +
             QString::fromLatin1(reglesParam_empreinte(sel, code).toHex());
  }
  Parametres::FixerValeur(kCleCodeAcces, valeur);
  return Fonctionnel::SauverParametres();
}

Systeme::Avis AccesSection(int index, const std::function<QString()> &demander) {
  // Section 18 alone is guarded, and a holder of right 11 is not asked for the code.
  if (index != 18 || Fonctionnel::Droit(11)) return Systeme::Avis::Reussite();
  const QString saisie = demander ? demander() : QString();
  // Nothing typed, or no way to ask: refused without a message, unlike a wrong code.
  if (saisie.isEmpty()) return Systeme::Avis::Echec();
  if (CodeAccesValide(saisie)) return Systeme::Avis::Reussite();
  return Systeme::Avis::Echec(QStringLiteral("Code incorrect"));
}

void OuvrirSection(Page &p, int index) {
  Principale &pr = principale();
  p.section = index;
  // The history is read again at each visit, while the users are loaded only while the list is
  // empty.
  if (index == 8) HistoriqueBases(p);
  if (index == 18 && Fonctionnel::Droit(11) && p.utilisateurs.lignes.isEmpty())
    ChargerUtilisateurs(p);
  // The attachments path is read again at every switch; the base folder stands for it while
  // none is set (shown, not saved unless edited).
  const QString cle = QStringLiteral("ODBCcheminPJ");
  if (pr.ODBCcheminPJ.isEmpty()) {
    // Same value in valeurs and lus, so that the save sees no change and does not store the
    // fallback folder as the user's choice.
    p.valeurs.insert(cle, pr.Chemin);
    p.lus.insert(cle, pr.Chemin);
  } else {
    p.valeurs.insert(cle, pr.ODBCcheminPJ);
    p.lus.insert(cle, pr.ODBCcheminPJ);
  }
  // The snapshot follows too, otherwise merely changing section would look like an unsaved edit.
  p.affiches.insert(cle, p.valeurs.value(cle));
}

void HistoriqueBases(Page &p) {
  p.ListeBases.clear();
  const QString fichier = Plateforme::DossierTemp() + QStringLiteral("/histobases.txt");
  const bool existe = QFileInfo::exists(fichier);
  QStringList lignes;
  if (existe) lignes = Systeme::LireFichier(fichier).split(kRglParamCRLF);
  const QString actuelle = p.valeur(QStringLiteral("BaseActuelle"));
  // All lines go into the list. The caption is overwritten as the loop runs, so it ends on the
  // last base that is neither the program's own nor the current one.
  for (const QString &l : std::as_const(lignes)) {
    p.ListeBases << l;
    if (!reglesParam_baseDuProgramme(l) && l != actuelle) {
      p.libelleBase = reglesParam_libelleBase(l);
      p.infobulleBase = l;
    }
  }
  // A current base outside the program's folder takes the caption over from the history.
  if (!reglesParam_baseDuProgramme(actuelle)) {
    p.libelleBase = reglesParam_libelleBase(actuelle);
    p.infobulleBase = actuelle;
    // Splitting an empty file still gives one empty line, which is why the test below is for at
    // most one line and not for none.
    p.couleurBase = QStringLiteral("#404040");
  } else if (!existe || lignes.size() <= 1) {
    p.couleurBase = QStringLiteral("#C0C0C0");
  }
}

void BasculerListeAgenda(Page &p) {
  p.listeAgendaVisible = !p.listeAgendaVisible;
}

Systeme::AvisValeur<ChoixAgenda> ChoisirAgenda(
    Page &p, int k, const std::function<int(const QString &id)> &verifier) {
  Principale &pr = principale();
  // value() gives an empty string for an index out of range instead of failing.
  const QString id = pr.ListeAgendasIds.value(k);
  // 1 means the calendar exists and 0 that it is gone; any other answer, or no callback, counts as
  // no reply.
  const int etat = verifier ? verifier(id) : -1;
  if (etat == 0) {
    p.listeAgendaVisible = false;
    return {ChoixAgenda::Disparu,
            Systeme::Avis::Echec(
                QStringLiteral("Cet agenda n'existe plus, veuillez en sélectionner un autre."))};
  }
  // The list stays open in this case, so the user can try again; the chosen calendar is unchanged.
  if (etat != 1)
    return {ChoixAgenda::SansReponse,
            Systeme::Avis::Echec(QStringLiteral("Pas de réponse du serveur Google."))};
  pr.AgendaId = id;
  pr.GoogleAgenda = pr.ListeAgenda.value(k);
  p.listeAgendaVisible = false;
  return {ChoixAgenda::Choisi, Systeme::Avis::Reussite()};
}

// Sets the three legs of the diagram: the one in use gets 3 and the others 1. The second stands
// for MySQL, the third for the program's own base, the first for any other file.
void TracerRoutes(Page &p) {
  if (Fonctionnel::ModeODBC()) {
    p.Routes = {1, 3, 1};
    return;
  }
  if (reglesParam_baseDuProgramme(p.valeur(QStringLiteral("BaseActuelle"))))
    p.Routes = {1, 1, 3};
  else
    p.Routes = {3, 1, 1};
}

void PulsationRoute(Page &p) {
  for (int &e : p.Routes)
    if (e == 2 || e == 3) {
      // Swaps 2 and 3 at each call, so {1, 3, 1} becomes {1, 2, 1} and then goes back. One leg is
      // enough, since TracerRoutes marks only one.
      e = e == 2 ? 3 : 2;
      return;
    }
}

bool Modifiee(const Page &p) {
  // Only keys present in the snapshot are compared; one added to valeurs later does not count as
  // an edit.
  for (auto it = p.affiches.cbegin(); it != p.affiches.cend(); ++it)
    if (p.valeurs.value(it.key()) != it.value()) return true;
  return false;
}

QString NomCopieSynchro(const QString &baseActuelle) {
  // The separators of the folder's path count as blanks: the name is one folder.
  QString cle = TraitementChaines::NormaliserChaine(reglesParam_sansFichierBase(baseActuelle));
  cle.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('+'), QLatin1Char(' '));
  // Blanks still separate the words while NomPropre works and are removed only afterwards, which
  // leaves a name without spaces.
  return TraitementChaines::NomPropre(cle.simplified()).remove(QLatin1Char(' '));
}

// --- save ----------------------------------------------------------------------------------

const QString kRefusEnregistrement = QStringLiteral("Les changements ne sont pas enregistrés.");

QString RefusComptes(const Page &p) {
  auto changee = [&p](const char *cle) {
    const QString c = QString::fromLatin1(cle);
    return p.valeurs.value(c) != p.lus.value(c);
  };
  // The local folder of the mail and of the calendar synchronisation: a folder the runs could
  // not use is not kept, nor the synchronisation asked without one.
  if (changee("DossierOutlook") || changee("MAJOutlook")) {
    const QString dossier = p.valeur(QStringLiteral("DossierOutlook"));
    // An empty folder passes while the synchronisation is off; with it on, the empty path is
    // examined too and its reason reported.
    if (!dossier.trimmed().isEmpty() || p.coche(QStringLiteral("MAJOutlook"))) {
      const QString raison = Outlook::RaisonIndisponible(dossier);
      if (!raison.isEmpty()) return kRefusEnregistrement + QStringLiteral("\r\n") + raison;
    }
  }
  return {};
}

Systeme::AvisValeur<Fin> Enregistrer(Page &p, const Contexte &c) {
  Principale &pr = principale();
  const QString chemin = QStringLiteral("ODBCcheminPJ");
  // One closing separator is dropped, so "D:/PJ/" is kept as "D:/PJ".
  if (p.section == 19 && Fonctionnel::ModeODBC() && !p.valeur(chemin).isEmpty()) {
    QString t = p.valeur(chemin);
    if (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/'))) t.chop(1);
    p.valeurs.insert(chemin, t);
    p.couleurCheminPJ = QStringLiteral("#000000");
  }
  // Position 2 in the list of sending modes needs an SMTP server. This refusal and the next come
  // before the writes to the variables and the store below.
  if (OptionSelectionnee(p, QStringLiteral("TypeEnvoi")) == 2 &&
      p.valeur(QStringLiteral("SMTP")).isEmpty()) {
    return {Fin::Refusee,
            Systeme::Avis::Echec(QStringLiteral("Vous devez configurer le serveur SMTP."))};
  }
  if (const QString refus = RefusComptes(p); !refus.isEmpty())
    return {Fin::Refusee, Systeme::Avis::Echec(refus)};
  // Settings held in variables: those the page changed.
  auto changee = [&p](const QString &cle) { return p.valeurs.value(cle) != p.lus.value(cle); };
  for (const char *nom : {"EnvoiDirectOutlook", "Pop3SSL", "TousAO", "Pagination"}) {
    const QString cle = QString::fromLatin1(nom);
    if (!changee(cle)) continue;
    *reglesParam_variable(cle) = qint16(p.valeur(cle).toInt());
    // Brings lus level with what was written, so a second save of the same page finds nothing to
    // do; the other writes below do the same.
    p.lus.insert(cle, p.valeur(cle));
  }
  // The firm's settings, greyed without right 11, stay as stored.
  const auto reservee = [&p](const QString &cle) {
    // Looks at the right as it was when the page was loaded.
    return p.section18Grisee && Parametres::ReserveGestionnaire(cle);
  };
  if (changee(QStringLiteral("CVMAJOK")) && !reservee(QStringLiteral("CVMAJOK"))) {
    pr.vCVMAJOK = p.valeur(QStringLiteral("CVMAJOK")).toInt();
    p.lus.insert(QStringLiteral("CVMAJOK"), p.valeur(QStringLiteral("CVMAJOK")));
  }
  QStringList libres;
  for (int i = 1; i <= 4; ++i) libres << p.valeur(QStringLiteral("LibelleFree%1CV").arg(i));
  // The joined texts must be in valeurs before the loop over the catalogue, which compares them
  // with lus like any other setting.
  p.valeurs.insert(QStringLiteral("LibelleFree"), libres.join(QLatin1Char('|')));
  QStringList groupes;
  for (int i = 0; i < NbGroupes; ++i)
    groupes << p.valeur(QStringLiteral("Groupe%1").arg(i)) + QLatin1Char(';') +
                   p.valeur(QStringLiteral("ModeleEmail%1").arg(i));
  p.valeurs.insert(QStringLiteral("ListeGroupes"), groupes.join(QLatin1Char('|')));
  // Copy back what the page changed.
  for (const Reglage &r : CatalogueParametres::Reglages()) {
    // Unchanged keys are not written, so a value altered elsewhere since the page was loaded is
    // not overwritten with the old one.
    if (r.stockage == Stockage::Variable || !changee(r.cle) || reservee(r.cle)) continue;
    Parametres::FixerValeur(r.cle, p.valeur(r.cle));
    p.lus.insert(r.cle, p.valeur(r.cle));
  }
  if (changee(QStringLiteral("chkDebug"))) {
    pr.ModeDebug = p.valeur(QStringLiteral("chkDebug")).toInt();
    p.lus.insert(QStringLiteral("chkDebug"), p.valeur(QStringLiteral("chkDebug")));
  }
  // Applied: what the page shows is what is kept.
  p.affiches = p.valeurs;
  // Done at each save with the box unticked, whether or not it changed, so no path of a copy stays
  // behind in BaseSynchro.
  if (!p.coche(QStringLiteral("ModeSynchro"))) {
    pr.BaseSynchro.clear();
    Parametres::FixerValeur(QStringLiteral("ModeSynchro"), QStringLiteral("0"));
  }
  // A settings record the base refused is told in place of "Enregistrement effectué".
  const Systeme::Avis sauve = Fonctionnel::SauverParametres();
  // The settings have been saved by now; a pending notice only skips the screen updates, the
  // synchronised mode and the user's record.
  if (!c.notice.isEmpty()) return {Fin::Notice, sauve};
  if (c.legendesSocietes) c.legendesSocietes();
  auto visible = [&c](const char *nom) {
    return c.feuilleVisible && c.feuilleVisible(QString::fromLatin1(nom));
  };
  // The captions are passed as just read from the page, in the order of the four fields.
  if (visible("FormCV") && c.legendesCV) c.legendesCV(libres);
  if (p.section == 14 && visible("FormAO") && c.initListeCandidats) c.initListeCandidats();
  if (p.coche(QStringLiteral("ModeSynchro")) &&
      reglesParam_modeSynchro(p, c) == SuiteSynchro::Redemarrage)
    return {Fin::Redemarrage, Systeme::Avis::Reussite()};
  // The user's record is saved only from its own section and with a user selected.
  if (p.section == 18 && p.utilisateur.selectionne()) {
    const Systeme::AvisValeur<ReglesUtilisateurs::FinFiche> fiche =
        ReglesUtilisateurs::Enregistrer(p.utilisateur, &p.AncienNomUtilisateur, c.question);
    // The record's save asked to stop: its own notice goes back instead of the usual closing
    // message.
    if (fiche.valeur == ReglesUtilisateurs::FinFiche::Arret) return {Fin::Service, fiche.avis};
    // The user's refusal or failure is told before the save's own message.
    if (!fiche.avis.message.isEmpty()) Systeme::Annoncer(c.annonce, fiche.avis.message);
  }
  // A failed settings save is reported only now, so the screens and the user's record have been
  // dealt with all the same.
  if (!sauve) return {Fin::Terminee, sauve};
  return {Fin::Terminee, Systeme::Avis::Reussite(QStringLiteral("Enregistrement effectué"))};
}

}  // namespace ReglesParametres
