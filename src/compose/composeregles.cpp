/*
 * Holds the rules behind writing an e-mail: who it is from, which contacts are offered for each
 * field, how a template is filled in, where attachments wait, and how the result is filed as an
 * event. A template's subject and body go through the merge before they reach the page.
 * Attachments are not kept in a list in memory: the files present in one temporary folder are the
 * list. TexteJournal sets the layout of the filed text, TexteBrouillon adapts it for a draft, and
 * LireBrouillon takes it apart again, so these three must change together.
 */
#include "compose/composeregles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/destinataires.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/fusion.h"
#include "documents/modeles.h"
#include "events/evenement.h"

namespace ComposeMail {

// Proposer puts this text in the first row and Cocher recognises the row by comparing with it, so
// both must use this constant.
const QString kTous = QStringLiteral("Tous");

namespace {

// These separators are written into stored events and searched for by LireBrouillon; with other
// values, drafts already filed could no longer be split into their parts.
const QString kComposeSeparateur = QStringLiteral("\r\n");
const QString kComposeTrait = QString(39, QLatin1Char('_'));
// The entries of the template list start with eight blanks, headings or not.
const QString kComposeRetrait = QString(8, QLatin1Char(' '));

QString compose_parametre(const char *cle) {
  return Parametres::Valeur(QString::fromLatin1(cle));
}

}  // namespace

// --- sender ----------------------------------------------------------------------------------

QString Adresse(const QString &nom, const QString &adresse) {
  return nom + QLatin1Char('<') + adresse + QLatin1Char('>');
}

// When both addresses are blank the user's form is still returned, with the setting as it is
// between the angle brackets.
QString EmetteurOuverture() {
  // A user without an address of their own writes from the company's, when it has one,
  // rather than from an empty address.
  if (compose_parametre("MonEmail").trimmed().isEmpty() &&
      !compose_parametre("EmailSociete").trimmed().isEmpty())
    return EmetteurSociete();
  return Adresse(principale().Utilisateur, compose_parametre("MonEmail"));
}

// Gives an empty text when the user has no address, unlike EmetteurOuverture, which falls back on
// another form.
QString EmetteurUtilisateur() {
  const QString adresse = compose_parametre("MonEmail");
  if (adresse.isEmpty()) return QString();
  return Adresse(
      TraitementChaines::NomPropre(TraitementChaines::NormaliserChaine(principale().Utilisateur)),
      adresse);
}

QString EmetteurSociete() {
  return Adresse(compose_parametre("RaisonSociale"), compose_parametre("EmailSociete"));
}

// --- recipients --------------------------------------------------------------------------------

QString ContactMail::entree() const {
  // "Nom Prénom", one display name whatever the names hold (never a second recipient).
  return Destinataires::Entree(QString(), nom + QLatin1Char(' ') + prenom, email);
}

QList<ContactMail> ContactsSociete(qint64 numSoc) {
  QList<ContactMail> l;
  if (numSoc <= 0) return l;
  // None of a company the user may not see.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, Nom, Prenom, Email FROM Contacts"),
      Filtre(QStringLiteral("NumSoc = ?"), {numSoc})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY Num"));
  for (const QVariantMap &r : Sql::lignes(f.sql(), f.valeurs())) {
    ContactMail c;
    c.num = r.value(QStringLiteral("Num")).toLongLong();
    c.nom = r.value(QStringLiteral("Nom")).toString();
    c.prenom = r.value(QStringLiteral("Prenom")).toString();
    c.email = r.value(QStringLiteral("Email")).toString();
    l << c;
  }
  return l;
}

// Offers the contacts for one field, leaving out those whose address already stands in another
// field. A contact without an address is never offered, since an empty text is found in any field.
// For the recipient field, a contact already in that field is left out too; for the two copy
// fields it stays in the list, ticked, so that it can be unticked.
Proposition Proposer(Champ champ, const QList<ContactMail> &contacts, const QString &destinataire,
                     const QString &copieChamp, const QString &copieCacheeChamp,
                     bool listeCopieOuverte) {
  // While the copy list is open both copy fields count as empty, so their content neither excludes
  // a contact nor ticks one.
  const QString copie = listeCopieOuverte ? QString() : copieChamp;
  const QString cachee = listeCopieOuverte ? QString() : copieCacheeChamp;
  // "Stands in" is a plain, case-sensitive substring test (an empty address stands anywhere).
  auto dans = [](const QString &email, const QString &champTexte) {
    return champTexte.contains(email);
  };
  Proposition p;
  for (const ContactMail &c : contacts) {
    EntreeProposee e{c.entree(), false};
    switch (champ) {
      case ChampDestinataire:
        if (!dans(c.email, destinataire) && !dans(c.email, copie) && !dans(c.email, cachee))
          p.entrees << e;
        break;
      case ChampCopie:
        if (!dans(c.email, destinataire) && !dans(c.email, cachee)) {
          e.cochee = dans(c.email, copie);
          p.entrees << e;
        }
        break;
      case ChampCopieCachee:
        if (!dans(c.email, destinataire) && !dans(c.email, copie)) {
          e.cochee = dans(c.email, cachee);
          p.entrees << e;
        }
        break;
    }
  }
  // The "Tous" row needs at least two contacts. Its tick is worked out before it is put in front,
  // so it reflects the contacts alone, and the flag starts out equal to it for Cocher to carry on
  // from.
  if (champ != ChampDestinataire && !listeCopieOuverte && p.entrees.size() > 1) {
    bool toutes = true;
    for (const EntreeProposee &e : p.entrees) toutes = toutes && e.cochee;
    p.entrees.prepend(EntreeProposee{kTous, toutes});
    p.tous = true;
    p.drapeau = toutes;
  }
  return p;
}

// Works out the ticks, the flag and the field text after a click on row `ligne`. For a contact's
// row, `coches` must already hold the new tick. The list is taken by value, so the caller has to
// take over the ticks and the flag from the result and pass that flag in at the next click.
ApresCoche Cocher(const QStringList &textes, QList<bool> coches, int ligne, bool drapeau) {
  ApresCoche r;
  const bool tous = !textes.isEmpty() && textes.first() == kTous;
  while (coches.size() < textes.size()) coches << false;
  // Without a "Tous" row only the clicked row decides the field: its text when ticked, nothing
  // when unticked. A row out of range also leaves the field text empty.
  if (!tous) {
    r.coches = coches;
    r.drapeau = drapeau;
    if (ligne >= 0 && ligne < textes.size())
      r.champ = coches.at(ligne) ? textes.at(ligne) : QString();
    return r;
  }
  // Row 0 is "Tous" itself, so the contacts are counted from row 1.
  auto toutesCochees = [&] {
    for (int i = 1; i < textes.size(); ++i)
      if (!coches.at(i)) return false;
    return true;
  };
  // With three contacts all ticked and the flag true, unticking one clears "Tous" and the flag;
  // ticking it again makes all three ticked, and both come back to true.
  if (ligne > 0) {
    if (drapeau) {
      drapeau = false;
      coches[0] = false;
    } else if (toutesCochees()) {
      coches[0] = true;
      drapeau = true;
    }
  } else if (ligne == 0) {
    // A click on "Tous" goes by the flag, not by the box's own tick: flag false ticks every row,
    // flag true clears them. The flag is turned over last because the lines above still need its
    // old value.
    for (int i = 1; i < textes.size(); ++i) coches[i] = !drapeau;
    coches[0] = !drapeau;
    drapeau = !drapeau;
  }
  // The field is rebuilt from the ticked contacts in list order, and starting at row 1 keeps the
  // word "Tous" out of the addresses.
  QStringList cochees;
  for (int i = 1; i < textes.size(); ++i)
    if (coches.at(i)) cochees << textes.at(i);
  r.coches = coches;
  r.drapeau = drapeau;
  r.champ = cochees.join(QStringLiteral(", "));
  return r;
}

// --- templates ---------------------------------------------------------------------------------

QString GroupeModele(const QString &nom) {
  // The group is normally the first word. A two-character word followed by a one-character word
  // counts as a prefix and is skipped: "FR A Relance client" gives "Relance", as does "Relance
  // client". An empty name gives an empty group.
  const QStringList mots = nom.split(QLatin1Char(' '));
  if (mots.size() >= 3 && mots.at(0).size() == 2 && mots.at(1).size() == 1) return mots.at(2);
  return mots.value(0);
}

QList<LigneModele> LignesModeles(const QStringList &noms) {
  QList<LigneModele> l;
  // Headings appear from 21 names on; 20 names give a plain list. Each name is compared only with
  // the one before it, so a group whose names are not next to each other gets its heading more
  // than once.
  const bool titres = noms.size() > 20;
  QString precedent;
  for (const QString &nom : noms) {
    const QString groupe = GroupeModele(nom);
    if (titres && groupe.compare(precedent, Qt::CaseInsensitive) != 0)
      l << LigneModele{groupe.toUpper(), true};
    precedent = groupe;
    l << LigneModele{kComposeRetrait + nom, false};
  }
  return l;
}

QStringList NomsModelesEmail() {
  QStringList noms;
  for (const QVariantMap &r : Sql::lignes(
           QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele = ? ORDER BY NomModele"),
           {QStringLiteral("0")}))
    noms << r.value(QStringLiteral("NomModele")).toString();
  return noms;
}

// Fills the courtesy title from the display name before "<". For "Anne Blanc<", `nom` receives
// "Anne Blanc" and `prenom` "Anne"; if that is a known first name, the marks become "Madame" or
// "Monsieur". An early return gives the body back unchanged, yet `nom`, and perhaps `prenom`, may
// already have been overwritten. Neither pointer may be null.
QString TitreCourtoisie(const QString &corps, const QString &destinataire, QString *nom,
                        QString *prenom) {
  // Without a "<" the position is -1, which the test below turns away as well.
  const qsizetype ouvrant = destinataire.indexOf(QLatin1Char('<'));
  if (ouvrant < 5) return corps;  // "<" must stand beyond the fifth character
  *nom = destinataire.left(ouvrant).trimmed();
  const qsizetype blanc = nom->indexOf(QLatin1Char(' '));
  if (blanc < 0) return corps;
  *prenom = nom->left(blanc);
  if (!TraitementChaines::EstPrenom(*prenom)) return corps;
  const QString titre = TraitementChaines::EstFeminin(*prenom) ? QStringLiteral("Madame")
                                                               : QStringLiteral("Monsieur");
  QString r = corps;
  r.replace(QStringLiteral("#titrelong#"), titre, Qt::CaseInsensitive);
  r.replace(QStringLiteral("#titre#"), titre, Qt::CaseInsensitive);
  return r;
}

// Gives the merged subject and body, with the names for the window's fields, or nothing when no
// template of that name can be read. The names stay as passed in unless TitreCourtoisie replaces
// them.
std::optional<ModeleCharge> ChargerModele(const QString &nomDemande, qint64 numSoc,
                                          qint64 numContact, const QString &destinataire,
                                          const QString &nomChamp, const QString &prenomChamp,
                                          const Systeme::Question &demander,
                                          const Systeme::Annonce &annoncer) {
  QString nom = nomDemande;
  nom.remove(QStringLiteral("\r\n"));
  const std::optional<Modeles::Modele> m = Modeles::Lire(nom);
  if (!m) return std::nullopt;
  ModeleCharge r;
  r.nom = nomChamp;
  r.prenom = prenomChamp;
  const qint32 soc = qint32(numSoc), contact = qint32(numContact);
  // Only a company number of exactly 0 leaves the subject unmerged; -1 goes through the merge like
  // any other number.
  if (numSoc == 0) {
    r.sujet = m->sujet;
  } else {
    Fusion::Contexte c = Fusion::ContexteEcrans(soc, contact, 0, demander, annoncer);
    // A subject is plain text, so its merge must not produce markup. The body gets a context of
    // its own below, where this setting is not changed.
    c.html = false;
    r.sujet = TraitementChaines::RemplacerTout(m->sujet, c);
  }
  QString corps = m->contenu;
  corps.replace(QStringLiteral("=unicode"), QStringLiteral("=windows-1252"));
  // This has to come before the general merge, so that the title marks are still in the body when
  // the recipient's title is put in.
  if (numContact == 0) corps = TitreCourtoisie(corps, destinataire, &r.nom, &r.prenom);
  r.corps = TraitementChaines::RemplacerTout(
      corps, Fusion::ContexteEcrans(soc, contact, 0, demander, annoncer));
  return r;
}

// --- bodies ------------------------------------------------------------------------------------

QString PageOuverture(const QString &signature) {
  QString s = signature;
  // The pairs go first: replacing single line feeds first would leave a stray carriage return
  // before every <br>.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  s.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return QStringLiteral("<html><font face=arial color=grey><br>&nbsp;<br>") + s +
         QStringLiteral("</font></html>");
}

QString PageReponse(const QString &emetteur, const QString &destinataire, const QString &sujet,
                    const QString &corps) {
  // The addresses are shown, not read as markup ("Nom<a@b>" would vanish as a tag).
  const QString entete =
      QStringLiteral("<FONT face='Arial' color='#000000' size=2><br><br><br><hr><B>De : </B>") +
      Fusion::EchapperHtml(emetteur) + QStringLiteral("<br><B>A : </B>") +
      Fusion::EchapperHtml(destinataire) + QStringLiteral("<br><B>Objet : </B>") +
      Fusion::EchapperHtml(sujet) + QStringLiteral("</font><br><br>");
  QString cite = corps;
  cite.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  return QStringLiteral("<HTML>") + entete +
         QStringLiteral("<br><FONT face='Arial' color='#113355' size=2>") + cite +
         QStringLiteral("</FONT></HTML>");
}

QString TexteSignature(const QString &signature) {
  // A signature typed as plain lines has no markup to take the text out of.
  if (!signature.contains(QLatin1Char('<'))) return signature;
  return Systeme::HtmlVersTexte(signature);
}

// --- attachments -------------------------------------------------------------------------------

QString DossierPJ() {
  // The folder is made at each call if needed, so callers can list it or copy into it straight
  // away.
  const QString d = Plateforme::DossierTemp() + QStringLiteral("/PjMail");
  QDir().mkpath(d);
  return d;
}

// Hidden files are listed too; otherwise they would be neither attached nor removed by ViderPJ,
// which works from this list.
QStringList FichiersPJ() {
  const QString d = DossierPJ();
  QStringList l;
  for (const QString &nom :
       QDir(d).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
    l << d + QLatin1Char('/') + nom;
  return l;
}

// A file that cannot be removed does not stop the others. False means at least one is still there
// and will be listed again; an empty folder gives true.
bool ViderPJ() {
  bool ok = true;
  for (const QString &f : FichiersPJ())
    if (!QFile::remove(f)) ok = false;
  return ok;
}

// Returns the path of the copy in the attachment folder, or an empty text on failure. A file of
// the same name already there is replaced.
QString AjouterPJ(const QString &source) {
  const QFileInfo info(source);
  if (!info.isFile()) return QString();
  const QString cible = Plateforme::CheminDansDossier(DossierPJ(), info.fileName());
  if (QFileInfo(cible) == info) return cible;  // already there
  // The copy is made under another name first, so that a copy that fails leaves the earlier
  // attachment in place.
  const QString tmp = cible + QStringLiteral(".copie");
  // QFile::copy refuses to overwrite, so a leftover from an earlier attempt would make this one
  // fail.
  QFile::remove(tmp);
  if (!QFile::copy(source, tmp)) {
    Systeme::LogError(QStringLiteral("FormEnvoiMail.AjouterPJ"), 0, source);
    return QString();
  }
  // QFile::rename does not overwrite either; the old file goes only now, once the new copy is
  // complete.
  QFile::remove(cible);
  if (!QFile::rename(tmp, cible)) {
    // Left behind, the temporary copy would show up in FichiersPJ as an attachment.
    QFile::remove(tmp);
    return QString();
  }
  return cible;
}

// A company's own folder is used only outside MySQL mode and for a positive number; it is created
// before its path is returned.
QString DossierInitialPJ(qint64 numSoc) {
  if (ModFicODBC::EstModeMySQL() || numSoc <= 0) return QDir::homePath();
  const QString d = PiecesJointes::DossierSociete(numSoc);
  PiecesJointes::CreerDossier(d);
  return d;
}

// --- sending and filing --------------------------------------------------------------------------

const QString kRemisAuClient =
    QStringLiteral(" remis au client de messagerie (envoi non confirmé)");

QString TexteJournal(const QString &destinataire, const QString &sujet, const QString &copie,
                     const QString &copieCachee, const QStringList &pj, const QString &texteCorps,
                     bool remisAuClient) {
  // The recipient's line and the subject's line are always written, even when empty, because
  // LireBrouillon finds them by position. The lines after them are optional and known by their
  // captions.
  QString t = QStringLiteral("Envoi E-mail à ") + destinataire +
              (remisAuClient ? kRemisAuClient : QString()) + kComposeSeparateur + sujet +
              kComposeSeparateur;
  if (!copie.isEmpty()) t += QStringLiteral("Copie : ") + copie + kComposeSeparateur;
  if (!copieCachee.isEmpty()) t += QStringLiteral("Cci : ") + copieCachee + kComposeSeparateur;
  if (!pj.isEmpty()) t += QStringLiteral("PJ : ") + pj.join(QLatin1Char(';')) + kComposeSeparateur;
  return t + kComposeTrait + kComposeSeparateur + texteCorps;
}

// Without a given company (0 or -1) the card's number is used: 0 with card 42 gives 42. With no
// card either, 0 stays 0, and ClasserEnvoi then files nothing. With `aucune` the card is ignored
// and a missing company becomes -1, which does get filed.
qint64 SocieteDeClassement(qint64 numSoc, qint64 numCarte, bool aucune) {
  if (aucune) return numSoc > 0 ? numSoc : -1;
  const bool nonDonnee = numSoc == 0 || numSoc == -1;
  if (nonDonnee && numCarte != 0) return numCarte;
  return numSoc;
}

// Returns the new event's number, 0 when there was nothing to file on, or a negative number when
// the insertion failed, which is logged.
qint64 ClasserEnvoi(qint64 numSoc, const QString &utilisateur, const QString &detail,
                    const QDateTime &quand) {
  const qint64 n = numSoc;
  if (n == 0) return 0;  // no company: the statement had nothing to file the mail on
  // Rebuilding the time from hours, minutes and seconds drops the milliseconds; both date columns
  // get this same value.
  const QDateTime seconde(quand.date(),
                          QTime(quand.time().hour(), quand.time().minute(), quand.time().second()));
  // The mail went: its journal line is a by-product of the sending, whatever right 2 says.
  const Portail::SousProduitEnCours journal(Portail::SousProduit::JournalEnvoi);
  const qint64 num = Fiches::Evenements()
                         .inserer({{QStringLiteral("NumSoc"), n},
                                   {QStringLiteral("DateEvenement"), seconde},
                                   {QStringLiteral("DateCreationEvt"), seconde},
                                   {QStringLiteral("Utilisateur"), utilisateur},
                                   {QStringLiteral("Detail"), detail}})
                         .num;
  if (num < 0)
    Systeme::LogError(QStringLiteral("FormEnvoiMail.Envoyer"), 0,
                      QStringLiteral("Evénement de l'envoi non enregistré (société %1)").arg(n));
  return num;
}

QString TexteBrouillon(const QString &emetteur, const QString &destinataire, const QString &sujet,
                       const QString &copie, const QString &copieCachee, const QStringList &pj,
                       const QString &texteCorps) {
  QString t = TexteJournal(destinataire, sujet, copie, copieCachee, pj, texteCorps);
  // The opening words are cut off by their length, so this literal must stay identical to the one
  // in TexteJournal.
  t.replace(0, QStringLiteral("Envoi E-mail à ").size(), ::Evenement::DebutBrouillonEmail());
  if (!emetteur.trimmed().isEmpty()) {
    // The sender goes in just before the rule, among the captioned lines; placed after it,
    // LireBrouillon would read it as body text.
    const qsizetype trait = t.indexOf(kComposeTrait);
    t.insert(trait < 0 ? t.size() : trait,
             QStringLiteral("Expéditeur : ") + emetteur + kComposeSeparateur);
  }
  return t;
}

// Takes apart what TexteBrouillon wrote. A text that does not begin with the draft opening gives
// nothing.
std::optional<Brouillon> LireBrouillon(const QString &detail) {
  const QString debut = ::Evenement::DebutBrouillonEmail();
  if (!detail.startsWith(debut)) return std::nullopt;
  const QString trait = kComposeSeparateur + kComposeTrait + kComposeSeparateur;
  // The first rule standing on a line of its own ends the header, so the same rule further down
  // stays in the body. With no rule the whole text is read as header and the body stays empty.
  const qsizetype fin = detail.indexOf(trait);
  Brouillon b;
  if (fin >= 0) b.texte = detail.mid(fin + trait.size());
  const QStringList lignes = detail.left(fin < 0 ? detail.size() : fin).split(kComposeSeparateur);
  b.destinataire = lignes.value(0).mid(debut.size());
  b.sujet = lignes.value(1);
  // The optional lines, each after its caption.
  const auto apres = [](const QString &ligne, const QString &libelle, QString &valeur) {
    if (!ligne.startsWith(libelle)) return false;
    valeur = ligne.mid(libelle.size());
    return true;
  };
  // The captioned lines may come in any order, and a line with no known caption is ignored. The
  // chain stops at the first caption that fits, so `pj` is split only when the line really lists
  // attachments.
  for (qsizetype i = 2; i < lignes.size(); ++i) {
    const QString &l = lignes.at(i);
    QString pj;
    if (!apres(l, QStringLiteral("Copie : "), b.copie) &&
        !apres(l, QStringLiteral("Cci : "), b.copieCachee) &&
        !apres(l, QStringLiteral("Expéditeur : "), b.emetteur) &&
        apres(l, QStringLiteral("PJ : "), pj))
      b.pj = pj.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  }
  return b;
}

// Returns the event's number, or -1 with the reason in `erreur` if given. A draft without a
// company is filed under -1 rather than refused.
qint64 ClasserBrouillon(qint64 numSoc, const QString &utilisateur, const QString &detail,
                        const QDateTime &quand, QString *erreur) {
  const QDateTime seconde(quand.date(),
                          QTime(quand.time().hour(), quand.time().minute(), quand.time().second()));
  // Nothing was sent: the draft is an event the user files, under his own right to write
  // events, never the journal line of a mail that went.
  const Fiches::Resultat r =
      Fiches::Evenements().inserer({{QStringLiteral("NumSoc"), numSoc > 0 ? numSoc : -1},
                                    {QStringLiteral("DateEvenement"), seconde},
                                    {QStringLiteral("DateCreationEvt"), seconde},
                                    {QStringLiteral("Utilisateur"), utilisateur},
                                    {QStringLiteral("Detail"), detail}});
  if (r.ecrit() && r.num > 0) return r.num;
  if (erreur) *erreur = r.message(QStringLiteral("Le brouillon n'a pas pu être enregistré"));
  return -1;
}

// Returns how many files were stored. One that fails is passed over and the rest still go, so a
// caller learns of a failure by comparing the result with the size of `pj`.
int CopierPJSociete(qint64 numSoc, const QStringList &pj, const Systeme::Annonce &annonce) {
  if (numSoc <= 0) return 0;
  int n = 0;
  if (ModFicODBC::EstModeMySQL()) {
    for (const QString &f : pj) {
      const Systeme::AvisValeur<qint64> r = ModFicODBC::AjoutFicODBC(int(numSoc), f, true);
      Systeme::Annoncer(annonce, r.avis);
      if (r.valeur >= 0) ++n;
    }
    return n;
  }
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  // Without the company's folder nothing can be copied, so the result is 0 before any file is
  // tried.
  if (!PiecesJointes::CreerDossier(dossier)) return 0;
  for (const QString &f : pj)
    if (!PiecesJointes::CopierDansDossier(f, dossier).isEmpty()) ++n;
  return n;
}

}  // namespace ComposeMail
