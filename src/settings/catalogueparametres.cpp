/*
 * Holds the application's settings as one table built in memory: for each setting a key, a section
 * number, the kind of input, where its value is stored, a caption and, for lists and option
 * groups, the choices. It keeps descriptions only; no setting's value is read or written here. The
 * table is built on the first call to Reglages() and then kept unchanged, and the lookups by key,
 * by section and by storage all read that one list. The section number ties a setting to its menu
 * title, since it is also the position of that title in Sections().
 */
#include "settings/catalogueparametres.h"

#include <QHash>

namespace CatalogueParametres {

namespace {

using G = Genre;
using S = Stockage;

// Builds the whole table afresh at each call, so it is meant to be reached through Reglages(),
// which keeps the result. It must not call Reglages() or Trouver() itself: that would re-enter the
// initialisation of a static still being built. The order of the calls below is the order
// DeLaSection() hands back.
QList<Reglage> catalogue_construire() {
  QList<Reglage> l;
  // Appends one row to l. The last two arguments matter for lists and option groups; other kinds
  // leave them at an empty list and 0. ChoixMEF is the one entry that passes 1 as the last
  // argument.
  auto r = [&l](int section, const char *cle, G g, S s, const QString &libelle,
                const QStringList &choix = {}, int premier = 0) {
    // The values are matched to the members of Reglage by position, so reordering that struct
    // means reordering this line. Keys are decoded as UTF-8 because one of them,
    // CalendrierMasquéPourAutrui, holds an accented letter.
    l << Reglage{QString::fromUtf8(cle), section, g, s, libelle, choix, premier};
  };
  // 0 "Identité société"
  r(0, "RaisonSociale", G::Texte, S::Partage, QStringLiteral("Raison sociale"));
  r(0, "Adresse1", G::Texte, S::Partage, QStringLiteral("Adresse"));
  // The empty caption is deliberate data, not an end marker: the row is still listed by its
  // section and found by its key.
  r(0, "Adresse2", G::Texte, S::Partage, QString());
  r(0, "CP", G::Texte, S::Partage, QStringLiteral("Code postal"));
  r(0, "Ville", G::Texte, S::Partage, QStringLiteral("Ville"));
  r(0, "Siret", G::Texte, S::Partage, QStringLiteral("RCS - SIRET"));
  r(0, "Naf", G::Texte, S::Partage, QStringLiteral("APE"));
  r(0, "Telephone", G::Texte, S::Partage, QStringLiteral("Tel"));
  r(0, "Fax", G::Texte, S::Partage, QStringLiteral("Fax"));
  r(0, "EmailSociete", G::Texte, S::Partage, QStringLiteral("Adresse Email"));
  r(0, "SiteWeb", G::Texte, S::Partage, QStringLiteral("Site Internet"));
  r(0, "Detail", G::Texte, S::Partage,
    QStringLiteral("Autres informations de facturation : TVA Intracommunautaire"));
  r(0, "Devise", G::Texte, S::Partage, QStringLiteral("Devise"));
  // Stored as free text, so the month has to be parsed by its reader: ReglesTableau::PremierMois
  // is declared to take the leading number, giving 3 for "3abc" and 1 for "13".
  r(0, "PremierMois", G::Texte, S::Partage, QStringLiteral("1er mois d'exercice"));
  r(0, "TVA", G::Texte, S::Partage, QStringLiteral("Taux TVA"));
  // 1 "Identité personnelle"
  r(1, "Utilisateur", G::Texte, S::Perso, QStringLiteral("Nom d'usage/ Nom d'utilisateur"));
  r(1, "MonEmail", G::Texte, S::Perso, QStringLiteral("Adresse Email personnelle"));
  r(1, "MaSignature", G::Texte, S::Perso, QStringLiteral("Signature personnelle"));
  // 3 "Champs personnalisables"
  r(3, "LibelleFree0", G::Texte, S::Partage, QStringLiteral("Chaine de 50"));
  // Captions may repeat, here and elsewhere in the table; a setting is identified by its key
  // alone, so never look one up by caption.
  r(3, "LibelleFree1", G::Texte, S::Partage, QStringLiteral("Chaine de 50"));
  r(3, "LibelleFree2", G::Texte, S::Partage, QStringLiteral("Chaine de 50"));
  r(3, "LibelleFree3", G::Texte, S::Partage, QStringLiteral("Chaine de 250"));
  r(3, "LibelleFree4", G::Texte, S::Partage, QStringLiteral("Numérique"));
  r(3, "LibelleFree5", G::Texte, S::Partage, QStringLiteral("Numérique"));
  r(3, "LibelleFree", G::Texte, S::Partage, QString());
  // 4: the mail accounts (no menu entry)
  r(4, "POP3", G::Texte, S::Perso, QStringLiteral("Pop3"));
  r(4, "PorPOP", G::Texte, S::Perso, QStringLiteral("Port"));
  r(4, "CodeUtilisateur", G::Texte, S::Perso, QStringLiteral("Compte d'utilisateur"));
  // Stockage::Secret sets this row apart from the account name above it, which is Perso. A
  // password added to the table needs the same storage, or it would be declared as an ordinary
  // value.
  r(4, "MotDePasse", G::Texte, S::Secret, QStringLiteral("Mot de passe"));
  // Storage is chosen row by row, not by section: this box is Variable while the server and port
  // around it are Perso, so EstVariable() answers true here and false for those.
  r(4, "Pop3SSL", G::Case, S::Variable, QStringLiteral("SSL"));
  r(4, "SMTP", G::Texte, S::Perso, QStringLiteral("SMTP"));
  r(4, "PorSMTP", G::Texte, S::Perso, QStringLiteral("Port"));
  r(4, "UseSSL", G::Case, S::Perso, QStringLiteral("SSL (envoi)"));
  r(4, "EnvoiSecur", G::Liste, S::Variable, QStringLiteral("Sécurité"),
    {QStringLiteral("SSL/TLS"), QStringLiteral("StartTLS")});
  r(4, "IdentSMTP", G::Case, S::Perso, QStringLiteral("Ident. SMTP"));
  r(4, "CDOAuth", G::Texte, S::Perso, QString());
  // The Out suffix separates this account and the password below from CodeUtilisateur and
  // MotDePasse, whose captions are identical.
  r(4, "CodeUtilisateurOut", G::Texte, S::Perso, QStringLiteral("Compte d'utilisateur"));
  r(4, "MotDePasseOut", G::Texte, S::Secret, QStringLiteral("Mot de passe"));
  // 5 "Téléphonie"
  r(5, "PresentationNumero", G::Case, S::Perso,
    QStringLiteral("Détecter et afficher le numéro de l'appelant"));
  r(5, "MajTel", G::Case, S::Perso, QStringLiteral("Mettre automatiquement sa fiche à jour"));
  r(5, "CreerTel", G::Case, S::Perso,
    QStringLiteral("Creation auto. de sa fiche si elle n'existe pas"));
  r(5, "InformerTel", G::Case, S::Perso, QStringLiteral("Informer tous les utilisateurs."));
  r(5, "PortCOM", G::Texte, S::Perso, QStringLiteral("Port COM :"));
  r(5, "UtiliserSkype", G::Case, S::Perso, QStringLiteral("Utiliser Skype"));
  r(5, "UtiliserFixe", G::Case, S::Perso, QStringLiteral("Utiliser votre ligne de téléphone fixe"));
  r(5, "PourSortir", G::Texte, S::Perso, QStringLiteral("Numéro d'accès extérieur"));
  r(5, "Numeroteur", G::Case, S::Perso, QStringLiteral("Utiliser le numéroteur Windows"));
  r(5, "UtiliserXLite", G::Case, S::Perso, QStringLiteral("Ligne de commande"));
  r(5, "LDCommande", G::Texte, S::Perso, QStringLiteral("Mettre la variable #numero#"));
  // 6 "Fax et SMS"
  r(6, "EmailSMS", G::Texte, S::Partage, QStringLiteral("Email de routage SMS"));
  r(6, "ObjetSMS", G::Texte, S::Partage, QStringLiteral("Complément objet de l'E-mail"));
  r(6, "MailFax", G::Texte, S::Partage, QStringLiteral("Email de routage FAX"));
  r(6, "ObjetFax", G::Texte, S::Partage, QStringLiteral("Complément de l'objet de l'E-mail"));
  // 7 "Actions programmées"
  r(7, "WE", G::Case, S::Perso, QStringLiteral("Samedi et dimanche chômés"));
  r(7, "AlerteActions", G::Case, S::Perso,
    QStringLiteral("Popup d'alerte pour toutes les actions programmées"));
  r(7, "TermesActions", G::Texte, S::Partage,
    QStringLiteral("Si le texte saisi contient le(s) terme(s) suivant(s)"));
  r(7, "NomActionPerso", G::Texte, S::Partage, QStringLiteral("Le type d'action s'intitulera"));
  r(7, "AnteChrono", G::Case, S::Perso,
    QStringLiteral("Affichage des évènements dans l'ordre antéchronologique"));
  r(7, "EvtAnalSem", G::Case, S::Variable,
    QStringLiteral("Analyse sémantique désactivée à l'ouverture de la fiche évènement"));
  // 9 "Serveur de messagerie"
  r(9, "TypeEnvoi", G::Options, S::Perso, QStringLiteral("Choix du mode d'envoi des Emails"),
    {QStringLiteral("Microsoft Outlook"),
     QStringLiteral("Ressources MAPI via votre client de messagerie"),
     QStringLiteral("Utilisation de votre compte POP3 - SMTP")});
  // Each box says which mode it belongs to: two identical captions read as one setting.
  r(9, "EnvoiDirectOutlook", G::Case, S::Variable,
    QStringLiteral("Envoi direct avec Microsoft Outlook"));
  r(9, "EnvoiDirectMAPI", G::Case, S::Perso,
    QStringLiteral("Envoi direct avec le client de messagerie"));
  r(9, "DossierOutlook", G::Texte, S::Perso, QStringLiteral("Dossier Outlook local"));
  // The picture server of the logos and templates (shared; its password in the Secrets store).
  r(9, "ServeurImages", G::Texte, S::Partage, QStringLiteral("Serveur FTP"));
  r(9, "CompteImages", G::Texte, S::Partage, QStringLiteral("Compte"));
  r(9, "MotDePasseImages", G::Texte, S::Secret, QStringLiteral("Mot de passe"));
  r(9, "AdresseImages", G::Texte, S::Partage, QStringLiteral("Adresse publique"));
  r(9, "FtpEnClair", G::Case, S::Partage, QStringLiteral("FTP sans chiffrement (réseau local)"));
  // 10 "Analyse Emails entrants"
  r(10, "InterroPOP3", G::Case, S::Perso,
    QStringLiteral("Interrogation du compte de messagerie POP3"));
  r(10, "InterroMSO", G::Case, S::Perso,
    QStringLiteral("Interrogation du dossier \"Boîte de réception\" de la messagerie locale"));
  r(10, "checkmailstart", G::Case, S::Variable, QStringLiteral("Vérifier les mails au démarrage"));
  r(10, "MAJsuivi", G::Case, S::Perso, QStringLiteral("Mise à jour du suivi"));
  // Keys are compared exactly, spelling and case included. Changing a letter here makes Trouver()
  // return null for code that still asks for the present key.
  r(10, "CreactionProspect", G::Case, S::Perso, QStringLiteral("Création contacts et sociétés"));
  r(10, "AlerteTousMails", G::Case, S::Perso,
    QStringLiteral("Alerte invasive pour tous messages non spams"));
  r(10, "RecupPJ", G::Case, S::Perso,
    QStringLiteral("Analyse des CV et création des candidatures"));
  // Adds twelve rows, three for each number, grouped by number: EmailConnu1, Anal1, Alerte1, then
  // EmailConnu2 and so on up to Alerte4. Raising the bound adds further keys of the same pattern.
  for (int i = 1; i <= 4; ++i) {
    // The pointer qPrintable gives lives only until the end of this statement, which is enough
    // because r copies the key into a QString before returning. It yields text in the local 8-bit
    // encoding while r decodes UTF-8; the two agree because these keys are plain ASCII.
    r(10, qPrintable(QStringLiteral("EmailConnu%1").arg(i)), G::Texte, S::Partage,
      QStringLiteral("Email ou nom de l'expéditeur"));
    r(10, qPrintable(QStringLiteral("Anal%1").arg(i)), G::Case, S::Partage,
      QStringLiteral("Analyser le contenu"));
    r(10, qPrintable(QStringLiteral("Alerte%1").arg(i)), G::Case, S::Partage,
      QStringLiteral("Alerte invasive"));
  }
  // 13 "Mise à jour autres agendas"
  r(13, "MAJOutlook", G::Case, S::Perso,
    QStringLiteral("Mettre à jour le calendrier de la messagerie locale"));
  r(13, "UseGoogleAccount", G::Case, S::Perso,
    QStringLiteral("Mettre à jour le calendrier Google (Google Agenda)"));
  r(13, "GoogleAccount", G::Texte, S::Perso, QStringLiteral("Compte Google"));
  r(13, "GooglePass", G::Texte, S::Secret, QStringLiteral("Mot de passe"));
  // The installation's client registered with Google (its secret in the Secrets store).
  r(13, "GoogleClientId", G::Texte, S::Partage, QStringLiteral("ID client Google"));
  r(13, "GoogleClientSecret", G::Texte, S::Secret, QStringLiteral("Code secret du client"));
  // 14 "Processus de recrutement"
  r(14, "ListeGroupes", G::Texte, S::Partage,
    QStringLiteral("Catégories de rattachement des candidats aux postes à pourvoir"));
  // 15 "Mise en forme des paragraphes des CV"
  r(15, "ChoixMEF", G::Options, S::Partage, QStringLiteral("Découpage en périodes"),
    {QStringLiteral("2010 - 2014 : Chef de projet"), QStringLiteral("Chef de projet (2010 - 2014)"),
     QStringLiteral("2010 - 2014\nChef de projet")},
    1);
  r(15, "CouleurCV", G::Texte, S::Partage, QStringLiteral("Couleur de déclinaison"));
  // 16 "Système et maintenance"
  r(16, "Infobulles", G::Options, S::Perso, QStringLiteral("Infobulles"),
    {QStringLiteral("Toujours"), QStringLiteral("Uniquement avec touche MAJ"),
     QStringLiteral("Jamais")});
  r(16, "GererReccurrents", G::Case, S::Perso, QStringLiteral("Gérer les évènements récurrents"));
  // The caption speaks of switching the feature off whereas the key names the feature itself, so
  // take the meaning of a ticked box from the caption. ControleMAJ below is worded the same way.
  r(16, "SaisiePredictive", G::Case, S::Perso,
    QStringLiteral("Désactiver la saisie prédictive dans le champ de recherche CV"));
  r(16, "ControleMAJ", G::Case, S::Perso,
    QStringLiteral("Désactiver le contrôle des mises à jour de l'application"));
  r(16, "CVMAJOK", G::Case, S::Variable,
    QStringLiteral("Autoriser mise à jour automatique des CVs"));
  r(16, "TousAO", G::Case, S::Variable,
    QStringLiteral("Utilisateur AO sur \"Tout cocher\" par défaut"));
  r(16, "Pagination", G::Case, S::Variable, QStringLiteral("Pagination désactivée par défaut"));
  r(16, "AffichageInitialCV", G::Liste, S::Perso,
    QStringLiteral("Fenêtre d'affichage initial candidat"),
    {QStringLiteral("CV"), QStringLiteral("Suivi"), QStringLiteral("Documents")});
  r(16, "NePasExecuterProcessus", G::Case, S::Perso,
    QStringLiteral("Désactivation de l'exécution des processus sur ce poste."));
  r(16, "ModeRapide", G::Case, S::Perso, QStringLiteral("Exécuter en mode « rapide »"));
  r(16, "ModeSynchro", G::Case, S::Perso, QStringLiteral("Connexion écriture différée"));
  r(16, "chkDebug", G::Case, S::Variable, QStringLiteral("Mode Debug"));
  // 17 "Liens Internet"
  r(17, "StrategieWeb", G::Options, S::Perso, QStringLiteral("Recherche des CV sur Internet"),
    {QStringLiteral("Stratégie standard"), QStringLiteral("Stratégie secondaire")});
  // 18 "Gestion des utilisateurs"
  r(18, "ServicepourCV", G::Case, S::Variable, QStringLiteral("Utiliser service pour CV"));
  // The accent is part of the key, so a lookup must spell it with the same character; an
  // unaccented version is not found.
  r(18, "CalendrierMasquéPourAutrui", G::Case, S::Variable,
    QStringLiteral("Masquer le calendrier pour autrui"));
  // 19: the MySQL connection (no menu entry)
  r(19, "ODBCconnexion", G::Texte, S::Perso, QStringLiteral("Connexion"));
  r(19, "ODBCcheminPJ", G::Texte, S::Perso,
    QStringLiteral("Chemin d'accès aux documents joints de la base d'origine"));
  // The read-only account the users' queries run under (shared; its password in the Secrets
  // store of each computer).
  r(19, "CompteRequetes", G::Texte, S::Partage, QStringLiteral("Compte en lecture seule"));
  r(19, "MotDePasseRequetes", G::Texte, S::Secret, QStringLiteral("Mot de passe"));
  return l;
}

}  // namespace

// The sections in numeric order, built once and shared by reference for the rest of the program.
const QList<Section> &Sections() {
  static const QList<Section> s = [] {
    // A title's position is its section number, so entries can be added at the end but not
    // inserted or removed without renumbering the settings. An empty title marks a number without
    // a menu entry, which may still own settings, as 4, 15 and 19 do. Conversely 8 and 11 have a
    // title but no settings in the table.
    const QStringList menus = {QStringLiteral("Identité société"),
                               QStringLiteral("Identité personnelle"),
                               QString(),
                               QStringLiteral("Champs personnalisables"),
                               QString(),
                               QStringLiteral("Téléphonie"),
                               QStringLiteral("Fax et SMS"),
                               QStringLiteral("Actions programmées"),
                               QStringLiteral("Connexion base de données"),
                               QStringLiteral("Serveur de messagerie"),
                               QStringLiteral("Analyse Emails entrants"),
                               QStringLiteral("A propos"),
                               QString(),
                               QStringLiteral("Mise à jour autres agendas"),
                               QStringLiteral("Processus de recrutement"),
                               QString(),
                               QStringLiteral("Système et maintenance"),
                               QStringLiteral("Liens Internet"),
                               QStringLiteral("Gestion des utilisateurs"),
                               QString(),
                               QString()};
    QList<Section> l;
    // Numbers the 21 titles 0 to 20, so that at(i) in the finished list is the section whose
    // number is i.
    for (int i = 0; i < menus.size(); ++i) l << Section{i, menus.at(i)};
    return l;
  }();
  return s;
}

// Title of a section by its number. An empty result means either a section without a menu entry or
// a number outside the list.
QString Menu(int index) {
  // The bounds check is needed because at() requires a valid index: -1 and 21 stop here, while 20
  // passes and gives its empty title.
  if (index < 0 || index >= Sections().size()) return QString();
  return Sections().at(index).menu;
}

// The single copy of the table. Since it is constant and lives until the program ends, references
// and pointers to its rows stay valid, which Trouver() relies on.
const QList<Reglage> &Reglages() {
  static const QList<Reglage> l = catalogue_construire();
  return l;
}

// Finds a setting by its exact key, or returns null when the table has none, so callers must test
// the result. The pointer refers into the shared table and must not be deleted.
const Reglage *Trouver(const QString &cle) {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    // Maps each key to its row's position, once, at the first lookup. Keys have to be unique: with
    // a duplicate, the later row would replace the earlier one in the index, while DeLaSection()
    // would still list both.
    for (int i = 0; i < Reglages().size(); ++i) h.insert(Reglages().at(i).cle, i);
    return h;
  }();
  const auto it = index.constFind(cle);
  return it == index.cend() ? nullptr : &Reglages().at(*it);
}

// Returns copies of the section's rows in table order, and an empty list for a section without
// settings, such as 8, or an unknown number.
QList<Reglage> DeLaSection(int section) {
  QList<Reglage> l;
  for (const Reglage &r : Reglages())
    if (r.section == section) l << r;
  return l;
}

// Whether the setting is kept as Variable. An unknown key gives false, the same answer as a
// setting stored elsewhere, so this cannot serve to test that a key exists.
bool EstVariable(const QString &cle) {
  const Reglage *r = Trouver(cle);
  // The null test comes first so that an unknown key is never dereferenced.
  return r && r->stockage == Stockage::Variable;
}

}  // namespace CatalogueParametres
