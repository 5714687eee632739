// The integration engine's frame: acceptance of the text, the record buffer filled from the
// identity parser and the section cutter, the derived fields and the common end.
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "common/adressesmail.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/monde.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/controlesaisie.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"
#include "imports/assistimport.h"
#include "imports/integration.h"

namespace AssistImport {

using namespace Interne;

// Nom, Prenom and CP are left out on purpose: ViderFicheCV walks this list, so a name added here
// is also emptied when a record is prepared. The list is built once and handed out by reference.
const QStringList &FicheCV::Champs() {
  static const QStringList champs = {u"Num"_qs,
                                     u"NumSoc"_qs,
                                     u"NumContact"_qs,
                                     u"Titre"_qs,
                                     u"Sexe"_qs,
                                     u"Adresse1"_qs,
                                     u"Adresse2"_qs,
                                     u"Ville"_qs,
                                     u"Pays"_qs,
                                     u"CPays"_qs,
                                     u"Telephone"_qs,
                                     u"Mobile"_qs,
                                     u"Email"_qs,
                                     u"Nationalite"_qs,
                                     u"DateNaissance"_qs,
                                     u"LieuNaissance"_qs,
                                     u"Situation"_qs,
                                     u"NbEnfants"_qs,
                                     u"NbExp"_qs,
                                     u"NiveauBac"_qs,
                                     u"StatutJuridique"_qs,
                                     u"Fonction"_qs,
                                     u"OrigineCV"_qs,
                                     u"DateIntegration"_qs,
                                     u"DateModification"_qs,
                                     u"Mobilite"_qs,
                                     u"Disponibilite"_qs,
                                     u"Pretentions"_qs,
                                     u"SocieteActuelle"_qs,
                                     u"StatutCV"_qs,
                                     u"ContenuCV"_qs,
                                     u"Utilisateur"_qs,
                                     u"Secteur1"_qs,
                                     u"Pourcent1"_qs,
                                     u"Secteur2"_qs,
                                     u"Pourcent2"_qs,
                                     u"Free1"_qs,
                                     u"Free2"_qs,
                                     u"Free3"_qs,
                                     u"Free4"_qs,
                                     u"Objectifs"_qs,
                                     u"NomFichier"_qs};
  return champs;
}

// The write access creates a missing key, so afterwards each field of the frame exists with an
// empty text, even in a new record.
void ViderFicheCV(FicheCV &fiche) {
  for (const QString &champ : FicheCV::Champs()) fiche[champ].clear();
}

// The order of the tests decides the count. A creation wins whatever its status says, then a
// status that begins with "Mis à jour" (so "Mis à jour (CV)" too), then any other result that has
// a candidate number. A result without a candidate is counted nowhere.
void BilanIntegration::compter(const Resultat &r) {
  if (r.CVCree)
    ++crees;
  else if (r.Statut.startsWith(u"Mis à jour"))
    ++misAJour;
  else if (r.NumCandidat > 0)
    ++dejaPresents;
}

// The total is the sum of creations and updates: 2 created and 1 updated announce 3 CVs. Documents
// already there stay out of it and are named only when there are some.
QString BilanIntegration::texte(const QString &source) const {
  QString t = QStringLiteral("%1 CV intégré(s) depuis %2 : %3 candidat(s) créé(s), %4 mis à jour")
                  .arg(crees + misAJour)
                  .arg(source)
                  .arg(crees)
                  .arg(misAJour);
  if (dejaPresents > 0) t += QStringLiteral(", %1 déjà présent(s)").arg(dejaPresents);
  return t;
}

// The first cause that applies is returned, from the gravest down: a refused write, then no
// candidate, then the duplicate statuses, then kept fields. The statuses are compared as whole
// texts, so a status reworded where it is set must be reworded here too, or the result reads as a
// success.
QString RaisonNonRetenue(const Resultat &r,
                         const std::function<QString(const QString &)> &libelle) {
  if (!r.EcritureRefusee.isEmpty()) return r.EcritureRefusee;
  // Without a candidate the last caption comes before the status. A text that is neither CV nor
  // letter gives its caption "Ni CV ni Lettre" when one was shown; a text of five characters sets
  // no caption and gives its status "Ignoré, contenu illisible".
  if (r.NumCandidat <= 0) {
    if (!r.Erreur.isEmpty()) return r.Erreur;
    if (!r.Libelle.isEmpty()) return r.Libelle;
    return r.Statut.isEmpty() ? u"aucun nom de candidat n'a été trouvé"_qs : r.Statut;
  }
  if (r.Statut == u"Ignoré, déjà présent")
    return u"ce candidat est déjà dans la base et son CV enregistré est gardé (ni plus "
           "récent ni plus complet que le texte, ou mise à jour des CV non autorisée)"_qs;
  if (r.Statut == u"Ignoré, CV supprimé")
    return u"ce candidat est dans la base, son CV a été supprimé"_qs;
  if (r.Statut == u"Lettre déjà présente")
    return u"la lettre de motivation de ce candidat est déjà enregistrée"_qs;
  if (!r.ChampsGardes.isEmpty()) {
    QStringList champs;
    for (const QString &c : r.ChampsGardes) champs << (libelle ? libelle(c) : c);
    return u"un autre utilisateur a modifié ce candidat entre-temps ("_qs + champs.join(u", "_qs) +
           u" gardé(s) tel(s) qu'il l'a enregistré)"_qs;
  }
  return QString();
}

QString DossierIllisibles() {
  return Plateforme::DossierCVMisDeCote(u"Illisibles"_qs);
}
QString DossierErreurInt() {
  return Plateforme::DossierCVMisDeCote(u"ErreurInt"_qs);
}

namespace Interne {

// The caption goes into the result even when the caller gave no callback, so RaisonNonRetenue can
// still use the last one.
void Integration::libelle(const QString &t) {
  res.Libelle = t;
  res.Libelles << t;
  if (ctx.Libelle) ctx.Libelle(t);
}

void Integration::annoncer(const Systeme::Avis &avis) const {
  Systeme::AnnoncerOuJournaliser(ctx.Message, u"AnalyseCV"_qs, avis);
}

bool SansArgument() {
  return principale().Argument.isEmpty();
}

// Returns an invalid QDateTime when the day can't be read, which callers test with isValid(). A
// day without a time, or with an impossible one such as 25:10, stands at midnight.
QDateTime DateDeTexte(const QString &texte) {
  QDate jour;
  if (!Systeme::LireDateTexte(texte, &jour) || !jour.isValid()) return {};
  // The time counts only after a blank and at the very end of the text. Seconds are optional: in
  // "14:05" the third group is empty, toInt() gives 0 and the time is 14:05:00.
  static const QRegularExpression heure(
      QStringLiteral("\\s(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
  const QRegularExpressionMatch m = heure.match(texte);
  QTime t(0, 0);
  if (m.hasMatch()) {
    const QTime lu(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (lu.isValid()) t = lu;
  }
  return QDateTime(jour, t);
}

// Turns the buffer's texts into typed values for the columns of `table`, matching field and column
// by name. Counters and the columns in `exclues` are left out, and an unknown table gives an empty
// map. With `vides` false an empty field is absent from the map; with it true, an empty text or
// number is passed on as a value.
QVariantMap ValeursColonnes(const QString &table, const FicheCV &fiche, bool vides,
                            const QStringList &exclues) {
  QVariantMap v;
  const Schema::Table *t = Schema::table(table);
  if (!t) return v;
  for (const Schema::Colonne &c : t->colonnes) {
    if (c.genre == Schema::Genre::Compteur || exclues.contains(c.nom)) continue;
    const QString texte = fiche.valeur(c.nom);
    if (texte.isEmpty() && !vides) continue;
    switch (c.genre) {
      case Schema::Genre::Long:
      case Schema::Genre::Entier16:
        // In the default rounding mode a half goes to the even neighbour: 2.5 is stored as 2 and
        // 3.5 as 4.
        v.insert(c.nom, qint64(std::nearbyint(TraitementChaines::NombreEnTete(texte))));
        break;
      case Schema::Genre::OuiNon:
        v.insert(c.nom, TraitementChaines::NombreEnTete(texte) != 0);
        break;
      case Schema::Genre::Nombre:
        // The one reader of numbers first: a share the analysis wrote in French ("45,45")
        // keeps its decimals; a text it refuses gives its leading number, as the analysis
        // always read it.
        v.insert(c.nom, ControleSaisie::LireNombre(texte).value_or(
                            TraitementChaines::NombreEnTete(texte)));
        break;
      case Schema::Genre::Texte:  // the query layer cuts it to the column's width
      case Schema::Genre::TexteLong:
        v.insert(c.nom, texte);
        break;
      case Schema::Genre::Date: {
        const QDateTime d = DateDeTexte(texte);
        // An unreadable date leaves its column out of the map, even when `vides` is true.
        // DatesRefusees is what tells the user about it.
        if (d.isValid()) v.insert(c.nom, d.date());
        break;
      }
      case Schema::Genre::DateHeure: {
        const QDateTime d = DateDeTexte(texte);
        if (d.isValid()) v.insert(c.nom, d);
        break;
      }
      default:  // amounts and bytes are never written from the buffer
        break;
    }
  }
  return v;
}

// Goes through the same date columns with the same reader as ValeursColonnes, so that a date
// dropped there is reported here. Keep the two in step. An empty date is no refusal.
QStringList DatesRefusees(const QString &table, const FicheCV &fiche) {
  QStringList refus;
  const Schema::Table *t = Schema::table(table);
  if (!t) return refus;
  for (const Schema::Colonne &c : t->colonnes) {
    if (c.genre != Schema::Genre::Date && c.genre != Schema::Genre::DateHeure) continue;
    const QString texte = fiche.valeur(c.nom).trimmed();
    if (texte.isEmpty() || DateDeTexte(texte).isValid()) continue;
    const QString nom =
        c.nom == QLatin1String("DateNaissance") ? u"date de naissance"_qs : u"date "_qs + c.nom;
    refus << nom + u" refusée : « "_qs + texte + u" »"_qs;
  }
  return refus;
}

// Joins two sources: the birth date the identity parser set aside, which never reached the buffer,
// and the buffer's own dates that can't be read. The parser's comes first.
QStringList RefusDuCV(const Integration &in) {
  QStringList refus = DatesRefusees(u"CV"_qs, in.fiche);
  if (!in.naissanceEcartee.isEmpty())
    refus.prepend(u"date de naissance refusée : « "_qs + in.naissanceEcartee + u" »"_qs);
  return refus;
}

// The same moment serves as the date of the event and of its creation. Any number that isn't
// negative counts as success, zero included.
bool InsererEvenement(qint64 numSoc, const QDateTime &date, const QString &utilisateur,
                      const QString &detail) {
  const qint64 n = Fiches::Evenements()
                       .inserer({{u"NumSoc"_qs, numSoc},
                                 {u"DateEvenement"_qs, date},
                                 {u"DateCreationEvt"_qs, date},
                                 {u"Utilisateur"_qs, utilisateur},
                                 {u"Detail"_qs, detail}})
                       .num;
  return n >= 0;
}

}  // namespace Interne

namespace {

// The command line names a document (the copy was started on a file).
bool ArgumentFichier() {
  const QString a = principale().Argument;
  return !a.isEmpty() && QFileInfo(a).isFile();
}

// Part of a mailbox text file's path after its last separator.
QString NomApresSeparateur(const QString &chemin) {
  // Both kinds of separator are looked for and the later one wins. Without any, the position is -1
  // and mid(0) returns the whole name.
  const qsizetype i = std::max(chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\'));
  return chemin.mid(i + 1);
}

// Step 5: the date of the CV. A file written today more than 28.8 minutes ago (0.02 day)
// takes the date read in its text; any other file its own date and time.
QString DateDuCV(const Integration &in, const QString &dateTexte) {
  if (in.chemin.isEmpty()) return dateTexte;
  const QFileInfo info(in.chemin);
  if (!info.exists()) return dateTexte;
  const QDateTime ecrit = info.lastModified();
  const QDateTime maintenant = Horloge::maintenant();
  const QString texteFichier = ecrit.toString(u"dd/MM/yyyy HH:mm:ss"_qs);
  // Only times of day are subtracted, which is right because both dates are the same here. A file
  // written 30 minutes ago gives 30/1440 = 0.0208, or 2.08 once multiplied by 100, and takes the
  // text's date; one written 20 minutes ago gives 1.39 and keeps its own.
  if (ecrit.date() == maintenant.date()) {
    const double ecart = double(ecrit.time().msecsTo(maintenant.time())) / (24.0 * 3600.0 * 1000.0);
    if (100.0 * ecart > 2.0) return dateTexte;
  }
  return texteFichier;
}

// Step 13: a CV whose identity block stands in its last third starts there.
QString IdentiteEnTete(const QString &analyse, const QString &nom, const QString &prenom) {
  const QString haut = analyse.toUpper();
  const QString n = nom.toUpper(), p = prenom.toUpper();
  // Positions count from 1 and an absent spelling gives 0, so when one of the three spellings is
  // found the sum is simply its position.
  auto pos = [&](const QString &quoi) { return haut.indexOf(quoi) + 1; };
  const qsizetype somme = pos(n + u' ' + p) + pos(p + u' ' + n) + pos(p + u'-' + n);
  const qsizetype longueur = analyse.size();
  // For a text of 3000 characters the sum must lie above 2000 and below 3000. With the name at
  // character 2500, the text from there on comes first and the 2499 characters before it follow,
  // so nothing is lost.
  if (double(somme) > double(longueur) / 1.5 && somme < longueur)
    return analyse.mid(somme - 1) + analyse.left(somme - 1);
  return analyse;
}

// Step 16: a surname from the file's name ("CV_Dupont2.doc" gives DUPONT).
QString NomDepuisFichier(const QString &nomFichier) {
  // The first dot ends the name, so "Dupont.v2.doc" is cut after "Dupont". A name without a dot
  // gives no surname.
  const qsizetype point = nomFichier.indexOf(u'.');
  if (point < 0) return QString();
  QString nom = TraitementChaines::NormaliserChaine(nomFichier.left(point + 1));
  // Each "CV" goes, wherever it stands in the name and not only at its start. The blanks left by
  // this and by the digits are tidied just below, before the cut to 30 characters.
  nom.remove(u"CV"_qs);
  // A surname holds no digits: versions and years of the file's name go.
  static const QRegularExpression chiffres(QStringLiteral("[0-9]"));
  nom.remove(chiffres);
  nom = nom.simplified();
  return nom.left(30);
}

// Fills the identity fields from in.analyse, so that text must be prepared first. AnalyseCV needs
// the names found here to move the identity block and then to look for the candidate.
void Identite(Integration &in) {
  FicheCV &f = in.fiche;
  const ModTamsrow::IdentiteCV id = ModTamsrow::AnalyserIdentite(in.analyse);
  f[u"Nom"_qs] = id.Nom;
  f[u"Prenom"_qs] = TraitementChaines::NomPropre(id.Prenom);
  f[u"Adresse1"_qs] = id.Adresse1;
  f[u"Adresse2"_qs] = id.Adresse2;
  f[u"CP"_qs] = id.CP;
  f[u"Ville"_qs] = id.Ville;
  f[u"Pays"_qs] = id.Pays;
  f[u"CPays"_qs] = id.Pays.left(2).toUpper();
  f[u"Nationalite"_qs] = id.Nationalite;
  f[u"Telephone"_qs] = id.Telephone;
  f[u"Mobile"_qs] = id.Mobile;
  f[u"Email"_qs] = id.Email.toLower().trimmed();
  f[u"Titre"_qs] = id.Titre;
  f[u"Sexe"_qs] = id.Sexe;
  f[u"Situation"_qs] = id.Situation;
  f[u"NbEnfants"_qs] = id.NbEnfants;
  f[u"DateNaissance"_qs] = id.DateNaissance;
  // The rejected birth date is kept apart from the buffer, so that RefusDuCV can quote it although
  // the DateNaissance field doesn't hold it.
  in.naissanceEcartee = id.NaissanceEcartee;
  f[u"LieuNaissance"_qs] = id.LieuNaissance;
  // This comes after the parsed values so that the typed ones win. An empty box replaces its
  // parsed value as well.
  if (in.ctx.ModifCVVisible) {
    f[u"Nom"_qs] = in.ctx.ModifNom;
    f[u"Prenom"_qs] = in.ctx.ModifPrenom;
    f[u"Email"_qs] = in.ctx.ModifEmail;
    f[u"CP"_qs] = in.ctx.ModifCP;
  }
  // The date found in the text is only a proposal: DateDuCV may prefer the file's own.
  f[u"DateModification"_qs] = DateDuCV(in, id.DateModification);
}

// Called at the normal end and when no name was found, but not after a refusal of the right or of
// the document. It must come after the candidate is handled, since it copies the NumSoc the buffer
// holds by then.
void FinCommune(Integration &in) {
  Systeme::LogDebug(u"analyse CV"_qs, u"temps analyse CV"_qs, QString::number(in.chrono.elapsed()));
  // The shared handle stays open: the query layer keeps one connection per base.
  in.res.OuvrirFiche = SansArgument() && in.ctx.SourceChoisie == 3;
  in.res.numsocMail = in.fiche.valeur(u"NumSoc"_qs);
}

}  // namespace

// Checks the right, accepts or sets aside the text, fills the buffer, derives the remaining
// fields, then looks for the candidate and creates or updates him. Each stage reads what the one
// before left in the buffer or in in.analyse, so their order matters. `rattrapage` skips the three
// refusals: text too short, neither CV nor letter, no name.
Resultat AnalyseCV(const QString &texteDonne, bool rattrapage, const Contexte &contexte) {
  // Documents, pasted texts, mails and web profiles alike: accents as combining marks joined
  // to their letters before any rule reads the text.
  const QString texte = TraitementChaines::TexteCompose(texteDonne);
  Resultat res;
  // A candidate with his company, contact, event and documents: one operation of right 13,
  // asked for the one who acts before anything is read, moved or written.
  const Portail::Operation operation(
      13, {u"CV"_qs, u"Societes"_qs, u"Contacts"_qs, u"Evenements"_qs, u"Documents"_qs});
  // Refused before the Integration object exists, so no file is copied and no field is filled.
  if (!operation.ok()) {
    res.Erreur = operation.erreur();
    return res;
  }
  Integration in(contexte, res);
  in.chrono.start();
  in.texte = texte;
  in.chemin = contexte.FichierCourant;
  if (!in.chemin.isEmpty() && QFileInfo(in.chemin).isFile())
    in.nomFichier = QFileInfo(in.chemin).fileName();

  // Acceptance.
  if (texte.size() <= 5 && !rattrapage) {
    res.Ecarte = true;
    // MisDeCote is filled only when the copy succeeded; an empty one tells the caller that the
    // document exists nowhere else.
    if (CopierRejet(in, DossierIllisibles(), u"(ILL)"_qs)) res.MisDeCote = DossierIllisibles();
    Systeme::Journaliser(u"Ignoré, illisible "_qs + in.entreParentheses());
    res.Statut = u"Ignoré, contenu illisible"_qs;
    return res;
  }
  const bool estCV = ModTamsrow::EstCV(texte, in.chemin);
  const bool estLettre = ModTamsrow::EstLettreMotivation(texte, in.chemin);
  // Being a CV or a letter is enough to pass. A forced run, the manual source (3) and a file named
  // on the command line pass without being either.
  if (!estCV && !estLettre && !rattrapage && contexte.SourceChoisie != 3 && !ArgumentFichier()) {
    res.Ecarte = true;
    if (CopierRejet(in, DossierIllisibles(), u"(NCV)"_qs)) res.MisDeCote = DossierIllisibles();
    Systeme::Journaliser(u"Ignoré, Ni CV ni lettre "_qs + in.entreParentheses());
    if (SansArgument()) in.libelle(u"Ni CV ni Lettre"_qs);
    res.Statut = u"Ni CV ni lettre"_qs;
    return res;
  }

  // Preparation: the buffer, the analysis text, the file-name hint of the identity parser.
  FicheCV &f = res.Fiche;
  ViderFicheCV(f);
  in.analyse = texte;
  // The bar separates the sections in the cutter's result, which is split on it below. A bar left
  // in the CV's own text could shift the sections after it.
  in.analyse.replace(u'|', u' ');
  in.analyse.replace(u"§ð"_qs, u"-"_qs);
  // NomFichier is filled twice. This first value is the hint for the identity parser; the name
  // that is recorded replaces it after the sections are cut.
  f[u"NomFichier"_qs] =
      contexte.vmailTexte ? NomApresSeparateur(contexte.nomficTxt) : contexte.NomFichierCourant;
  const QString indice = f.valeur(u"NomFichier"_qs);
  ModTamsrow::DefinirSourceNomFichierImport([indice] { return indice; });
  Identite(in);
  if (!contexte.NomExpediteur.isEmpty()) {
    for (const QString &champ : {u"Prenom"_qs, u"Nom"_qs})
      f[champ] = TraitementChaines::AccentsDepuis(f.valeur(champ), contexte.NomExpediteur);
  }
  // The hint is withdrawn so that the next document's parsing doesn't see this one's name. A
  // return added between the two calls would leave it in place.
  ModTamsrow::DefinirSourceNomFichierImport({});

  f[u"DateIntegration"_qs] = Horloge::aujourdhui().toString(u"dd/MM/yyyy"_qs);
  f[u"OrigineCV"_qs] = u"Local"_qs;
  const QString source = ModTamsrow::DetecterSourceCV(in.analyse);
  if (!source.isEmpty()) f[u"OrigineCV"_qs] = source;
  f[u"StatutCV"_qs] = u"Brouillon"_qs;
  // The search minds case; without its first letter the word matches both "Freelance" and
  // "freelance", though not "FREELANCE".
  if (in.analyse.contains(u"reelance"_qs)) f[u"StatutJuridique"_qs] = u"Indépendant"_qs;
  f[u"Utilisateur"_qs] = principale().Utilisateur;
  CalculSecteurs(in.analyse, f);
  f[u"NiveauBac"_qs] = QString::number(Fonctionnel::DetecterNiveau(in.analyse));

  // Needs the names from Identite and must precede the cutting into sections, which then finds the
  // identity block at the head of the text.
  in.analyse = IdentiteEnTete(in.analyse, f.valeur(u"Nom"_qs), f.valeur(u"Prenom"_qs));
  const QString contenu = ModTamsrow::DecouperSectionsCV(in.analyse);
  f[u"ContenuCV"_qs] = contenu;
  // Empty sections are kept by the split, so each keeps its index: 0 is the job title and 7 the
  // references. value(0) gives an empty text rather than failing when there is none.
  const QStringList sections = contenu.split(u'|');
  f[u"Fonction"_qs] = sections.value(0);
  if (sections.size() >= 8) res.TexteReferences = sections.at(7);

  // The file's name; a text that comes without a file is recorded as "Internet".
  const QString nomFichier =
      contexte.vmailTexte ? NomApresSeparateur(contexte.nomficTxt) : in.nomFichier;
  f[u"NomFichier"_qs] = nomFichier.isEmpty() ? u"Internet"_qs : nomFichier;

  if (f.valeur(u"Nom"_qs) == u"???") {
    f[u"Nom"_qs] = NomDepuisFichier(nomFichier);
    const QString email = f.valeur(u"Email"_qs);
    f[u"Prenom"_qs] = email.isEmpty() ? QString() : email.section(u'@', 0, 0);
  }
  // One of the two names is enough to go on. Here the status stays empty, and the caption is what
  // RaisonNonRetenue returns.
  if (f.valeur(u"Nom"_qs).isEmpty() && f.valeur(u"Prenom"_qs).isEmpty() && !rattrapage) {
    in.libelle(u"Contenu illisible"_qs);
    FinCommune(in);
    return res;
  }
  if (f.valeur(u"Fonction"_qs).isEmpty()) f[u"Fonction"_qs] = u"Fonction non définie"_qs;

  // Years of experience as the CV tells them: stated, from the first dated job, else from a
  // birth date it gives (never from one made up) and the level of studies.
  f[u"NbExp"_qs] = QString::number(ModTamsrow::AnneesExperience(
      ModTamsrow::SectionsCV::depuisTexte(contenu), f.valeur(u"DateNaissance"_qs),
      int(TraitementChaines::NombreEnTete(f.valeur(u"NiveauBac"_qs)))));

  // A code written as its country writes it keeps its blank ("NW1 6XE", "111 51", "1012 LM");
  // another loses its blanks ("75 011").
  if (!Monde::CodeDuPays(f.valeur(u"CP"_qs), f.valeur(u"CPays"_qs))) f[u"CP"_qs].remove(u' ');
  in.libelle(u"Verification existence"_qs);
  // Brackets go before the search, so that the search and a creation after it start from the same
  // names.
  f[u"Nom"_qs].remove(u'[').remove(u']');
  f[u"Prenom"_qs].remove(u'[').remove(u']');

  RechercherCandidat(in);
  // The search comes first because in.nouveau, read here, decides between a new candidate and the
  // one found.
  if (in.nouveau)
    CreerCandidat(in);
  else
    TraiterCandidatExistant(in);
  FinCommune(in);
  return res;
}

}  // namespace AssistImport
