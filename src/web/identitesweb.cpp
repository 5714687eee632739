/*
 * Turns the text of a browsed page into identity lines, and one identity line into a company and a
 * contact of the base. NettoyerTexte must come before AnalyserTexte, because the directory pattern
 * relies on the CR LF line ends it produces. The lines found then go one of two ways: PourRevue
 * fills a structure for review without touching the base, while IntegrerIdentite writes directly,
 * in one transaction. The functions share no state except the program-wide NumContactProcessus,
 * which a capture changes after its transaction is validated.
 */
#include "web/identitesweb.h"

#include <QRegularExpression>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "cvanalysis/analysedescontenus.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace IdentitesWeb {

namespace {

const QString identitesWeb_crlf = QStringLiteral("\r\n");

// Gives an empty string past the end, so a line with fewer fields than the enum can still be read.
QString identitesWeb_champ(const QStringList &c, int i) {
  return i < c.size() ? c.at(i) : QString();
}

}  // namespace

// Tests the first 35 characters in lower case, so an engine's name further along, for instance in
// a query parameter, does not exclude a page.
bool PageIgnoree(const QString &adresse) {
  const QString debut = adresse.left(35).toLower();
  if (debut.contains(QStringLiteral("javascript:"))) return true;
  for (const char *moteur : {"google.", "bing.com", "qwant.com", "duckduckgo.", "yahoo."})
    if (debut.contains(QLatin1String(moteur))) return true;
  return false;
}

QString NettoyerTexte(const QString &adresse, const QString &textePage) {
  QString t = textePage;
  // The order matters: CR LF and lone CR first become LF, then each LF becomes CR LF. Going
  // straight to CR LF would double the CR of line ends that are already complete.
  t.replace(identitesWeb_crlf, QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  t.replace(QLatin1Char('\n'), identitesWeb_crlf);
  t = adresse + identitesWeb_crlf + t;
  // A lone digit from 1 to 9 between two spaces is taken as a list number and becomes a line end.
  // Numbers 10 to 20 need two spaces before them, so " 12 " inside a street line stays as it is.
  for (int n = 1; n <= 9; ++n)
    t.replace(QLatin1Char(' ') + QString::number(n) + QLatin1Char(' '), identitesWeb_crlf);
  for (int n = 10; n <= 20; ++n)
    t.replace(QStringLiteral("  ") + QString::number(n) + QLatin1Char(' '), identitesWeb_crlf);
  t.replace(QStringLiteral("   + "), identitesWeb_crlf);
  static const QRegularExpression vides(QStringLiteral("(\\r\\n){2,}"));
  // Comes last because the replacements above can themselves put several line ends side by side.
  // Afterwards a single CR LF separates two lines, which is what the directory pattern expects.
  t.replace(vides, identitesWeb_crlf);
  return t;
}

QStringList IdentitesAnnuaire(const QString &texte) {
  // "." stops at a line feed only, as the directory pages were read.
  static const QRegularExpression motif(QStringLiteral(
      "(.{3,50})(?:\\r\\n)(.{3,50}),?(?:\\r\\n)?,?.{0,3}(\\d\\d\\d\\d\\d).{0,3},?([a-zA-Z].{3,50})"
      "(?:\\r\\n)(0\\d.?\\d\\d.?\\d\\d.?\\d\\d.?\\d\\d)"));
  // Removes what precedes the first letter of the town. It uses the Unicode letter class, so a
  // town starting with an accented capital keeps it.
  static const QRegularExpression avantVille(QStringLiteral("^[^\\p{L}]+"));
  QStringList lignes;
  auto it = motif.globalMatch(texte);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // Thirteen empty fields, so the joined line has its 12 separators whatever the listing lacks,
    // and IntegrerIdentite finds the 11 fields it requires.
    QStringList c(NombreChamps);
    c[RaisonSociale] = m.captured(1).trimmed();
    c[Rue] = m.captured(2).remove(QLatin1Char(',')).trimmed();
    c[CP] = m.captured(3).trimmed();
    // The whole town after the postcode (the gap before the town group may hold its
    // first letters).
    QString ville = texte.mid(m.capturedEnd(3), m.capturedEnd(4) - m.capturedEnd(3));
    // For "13001 MARSEILLE" the optional gap of up to three characters swallows " MA" and the town
    // group holds just "RSEILLE". Cutting from the end of the postcode gives " MARSEILLE", and the
    // leading space is then removed.
    c[Ville] = ville.remove(avantVille).trimmed();
    const QString tel = m.captured(5);
    // Numbers starting with 06 or 07 are French mobiles. A listing has one number, so either
    // Mobile or Telephone stays empty.
    if (tel.startsWith(QStringLiteral("06")) || tel.startsWith(QStringLiteral("07")))
      c[Mobile] = tel;
    else
      c[Telephone] = tel;
    lignes << c.join(QLatin1Char(';'));
  }
  return lignes;
}

QStringList AnalyserTexte(const QString &texteNettoye) {
  // One directory listing is enough to skip the free text analysis; the two results are not mixed.
  QStringList l = IdentitesAnnuaire(texteNettoye);
  if (!l.isEmpty()) return l;
  for (const QString &ligne :
       AnalyseDesContenus::IdentiteContenu(texteNettoye).split(identitesWeb_crlf))
    if (!ligne.isEmpty()) l << ligne;
  return l;
}

int AjouterLignes(QStringList &liste, const QStringList &lignes) {
  int n = 0;
  for (const QString &l : lignes) {
    // An identity without data is already 12 separators long, so 8 characters of data (20 in all)
    // are not enough and 9 are. The comparison is on the whole line, and since the list grows
    // during the loop, a line repeated inside `lignes` is added once.
    if (l.size() <= 20 || liste.contains(l)) continue;
    liste << l;
    ++n;
  }
  return n;
}

Revue PourRevue(const QString &ligne) {
  const QStringList c = ligne.split(QLatin1Char(';'));
  Revue r;
  QString nom = identitesWeb_champ(c, Nom);
  const QString email = identitesWeb_champ(c, Email);
  QString site = identitesWeb_champ(c, SiteWeb);
  const int arobase = email.indexOf(QLatin1Char('@'));
  // Without a last name, the part of the e-mail before "@" takes its place, so that the review has
  // something to show.
  if (!email.isEmpty() && arobase >= 0 && nom.isEmpty()) nom = email.left(arobase);
  // The web site is derived from the e-mail's domain when SocieteDepuisEmail recognises a company
  // in it; a site already present in the line is kept.
  if (!TraitementChaines::SocieteDepuisEmail(email).isEmpty() && arobase >= 0 && site.isEmpty())
    site = QStringLiteral("www.") + email.mid(arobase + 1);
  r.RaisonSociale = identitesWeb_champ(c, RaisonSociale).left(50);
  r.Prenom = identitesWeb_champ(c, Prenom);
  r.Nom = nom;
  r.Fonction = identitesWeb_champ(c, Fonction);
  r.Adresse1 = identitesWeb_champ(c, Rue);
  r.CP = identitesWeb_champ(c, CP);
  r.Ville = identitesWeb_champ(c, Ville);
  r.Telephone = identitesWeb_champ(c, Telephone);
  r.Fax = identitesWeb_champ(c, Fax);
  r.Email = email;
  r.SiteWeb = site;
  r.Categorie = CategorieCapture;
  return r;
}

// `cp` and `pays` are changed together or not at all: when no country is recognised, both keep the
// caller's values.
void AppliquerPays(const QString &ville, QString &cp, QString &pays) {
  const ModTelephone::PaysCodePostal lu = ModTelephone::PaysDuCodePostal(cp, ville);
  if (lu.pays.isEmpty()) return;
  cp = lu.cp;
  pays = lu.pays;
}

// Goes through rights, transaction, search for the company, then creation or completion. A return
// before the rights check leaves the issue at Ignoree; later failures give Echec with the step in
// `erreur`. `numSoc` is filled in after validation, so a failed capture does not carry a company
// number.
Capture IntegrerIdentite(const QString &ligne) {
  Capture r;
  const QStringList c = ligne.split(QLatin1Char(';'));
  // Eleven fields reach up to Email (index 10), which makes the direct reads below valid. SiteWeb
  // (index 11) may be missing and is therefore read through identitesWeb_champ.
  if (c.size() < 11 || c.at(RaisonSociale).isEmpty()) return r;
  // Folded as names are stored, no letter lost.
  const QString societe = TraitementChaines::NormaliserNom(c.at(RaisonSociale));
  const QString nom = TraitementChaines::Majuscules(c.at(Nom));
  const QString prenom = TraitementChaines::NomPropre(c.at(Prenom));
  const QString fonction = c.at(Fonction), rue = c.at(Rue), cp = c.at(CP), ville = c.at(Ville),
                tel = c.at(Telephone), fax = c.at(Fax), mobile = c.at(Mobile), email = c.at(Email),
                site = identitesWeb_champ(c, SiteWeb);
  r.raisonSociale = societe;
  // The name can become empty once normalised; without a key there is nothing to search for or
  // create.
  if (societe.isEmpty()) return r;
  // Every way an identity is captured (the list's double-click, "Intégrer tout") writes here.
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (QString refus = operationDroit.erreur(); !operationDroit.ok()) {
    r.issue = Capture::Issue::Echec;
    r.erreur = refus;
    return r;
  }

  // Resets numContact because a contact may already have been inserted in the transaction that is
  // now abandoned.
  auto echec = [&r](const QString &quoi) {
    r.issue = Capture::Issue::Echec;
    r.erreur = quoi;
    r.numContact = 0;
    return r;
  };

  Sql::Transaction transaction;
  if (!transaction.active()) return echec(QStringLiteral("transaction impossible"));

  // The company is known by its name (and postcode), then its street or its telephone.
  QString condition = QStringLiteral("RaisonSociale = ?");
  QVariantList valeurs{societe};
  if (!cp.isEmpty()) {
    condition += QStringLiteral(" AND CP = ?");
    valeurs << cp;
  }
  // Among the companies the user may see: another service's is neither named nor completed.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  qint64 numSoc = 0;
  bool ok = true;
  // Two passes with the same name and postcode: first the street, then the telephone. A company
  // whose street differs but whose telephone is the same is thus still found. COALESCE makes a
  // missing value equal to an empty one, so an identity without a street matches a company without
  // a street. The lowest Num wins.
  for (const char *colonne : {"Adresse1", "Telephone"}) {
    QVariantList v = valeurs;
    v << (QLatin1String(colonne) == QLatin1String("Adresse1") ? rue : tel);
    const Filtre f = Sql::avecCondition(
        QStringLiteral("SELECT Num FROM Societes"),
        Filtre(condition + QStringLiteral(" AND COALESCE(%1, '') = ?").arg(QLatin1String(colonne)),
               v)
            .et(regle.societes(QStringLiteral("Societes"))),
        QStringLiteral("ORDER BY Num"));
    const QList<QVariantMap> l = Sql::lignes(f.sql(), f.valeurs(), &ok);
    // A failed query must not pass for "not found", which would create a second company.
    if (!ok) return echec(QStringLiteral("recherche de la société"));
    if (!l.isEmpty()) {
      numSoc = l.first().value(QStringLiteral("Num")).toLongLong();
      break;
    }
  }

  const bool sansNoms = nom.isEmpty() && prenom.isEmpty();
  // Chooses the contact's last name: the one captured, else the start of the e-mail, else the text
  // given by the caller. A first name alone counts as a name, and the last name then stays empty.
  auto nomContact = [&](const QString &sansEmail) {
    if (!sansNoms) return nom;
    const int a = email.indexOf(QLatin1Char('@'));
    if (!email.isEmpty())
      return TraitementChaines::NormaliserChaine(a >= 0 ? email.left(a) : email);
    return sansEmail;
  };
  // Inserts the contact and returns its number; the callers treat zero or less as a failure.
  auto contact = [&](qint64 soc, const QString &nomC) {
    return Fiches::Contacts()
        .inserer({{QStringLiteral("NumSoc"), soc},
                  {QStringLiteral("Prenom"), prenom},
                  {QStringLiteral("Nom"), nomC},
                  {QStringLiteral("Telephone"), tel.left(50)},
                  {QStringLiteral("Mobile"), mobile},
                  {QStringLiteral("Email"), email.left(50)},
                  {QStringLiteral("Fonction"), fonction.left(50)},
                  {QStringLiteral("Remarques"), QString("")}})
        .num;
  };

  if (numSoc == 0) {
    // The postcode is cut before the country rule, which may rewrite it. `pays` starts empty and
    // stays so when no country is recognised.
    QString cpSoc = cp.left(7), pays = QString("");
    AppliquerPays(ville, cpSoc, pays);
    const Principale &p = principale();
    const QString service = Parametres::Valeur(QStringLiteral("MonService"));
    // The new company belongs to the user's service when that option is on and a service is set,
    // otherwise to the user.
    const QString proprietaire =
        (p.vServicepourCV == 1 && !service.isEmpty()) ? service : p.Utilisateur;
    QString faxCle = TraitementChaines::NormaliserChaine(fax);
    faxCle.remove(QLatin1Char(' '));
    // The long texts are cut to fixed widths, which completerSiVide repeats for a known company:
    // street 50, telephone 15, postcode 7, town 30. Change them in both places.
    const QVariantMap ligneSoc{
        {QStringLiteral("RaisonSociale"), societe},
        {QStringLiteral("Adresse1"), rue.left(50)},
        {QStringLiteral("Adresse2"), QString("")},
        {QStringLiteral("CP"), cpSoc},
        {QStringLiteral("Ville"), ville.left(30)},
        {QStringLiteral("Pays"), pays},
        {QStringLiteral("Telephone"), tel.left(15)},
        {QStringLiteral("Fax"), faxCle},
        {QStringLiteral("Email"), email.left(50)},
        {QStringLiteral("SiteWeb"), site},
        {QStringLiteral("Effectif"), 0},
        {QStringLiteral("CA"), 0},
        {QStringLiteral("Categorie"), CategorieCapture},
        {QStringLiteral("Free1"), QString("")},
        {QStringLiteral("Free2"), QString("")},
        {QStringLiteral("Free3"), QString("")},
        {QStringLiteral("Free4"), QString("")},
        {QStringLiteral("Remarques"),
         TraitementChaines::NormaliserChaine(c.at(RaisonSociale) + QLatin1Char(' ') + nom +
                                             QLatin1Char(' ') + prenom)},
        {QStringLiteral("NomContact"),
         sansNoms ? societe : (nom + QLatin1Char(' ') + prenom).trimmed()},
        {QStringLiteral("DateCreation"), Horloge::aujourdhui()},
        {QStringLiteral("Proprietaire"), proprietaire}};
    numSoc = Fiches::Societes().inserer(ligneSoc).num;
    if (numSoc <= 0) return echec(QStringLiteral("création de la société"));
    r.numContact = contact(numSoc, nomContact(societe));
    if (r.numContact <= 0) return echec(QStringLiteral("création du contact"));
    const QDateTime maintenant = Horloge::maintenant();
    if (Fiches::Evenements()
            .inserer({{QStringLiteral("NumSoc"), numSoc},
                      {QStringLiteral("Detail"),
                       QStringLiteral("Création société depuis internet :") + identitesWeb_crlf},
                      {QStringLiteral("DateEvenement"), maintenant},
                      {QStringLiteral("DateCreationEvt"), maintenant},
                      {QStringLiteral("Utilisateur"), QStringLiteral("System")}})
            .num <= 0)
      return echec(QStringLiteral("création de l'évènement"));
    if (!transaction.valider()) return echec(QStringLiteral("validation"));
    // Set after validation, so the rest of the program is not pointed at a contact that was rolled
    // back.
    principale().NumContactProcessus = r.numContact;
    r.issue = Capture::Issue::Creee;
    r.numSoc = numSoc;
    return r;
  }

  // A known company: the contact when it lacks it, then its empty fields.
  QString critere;
  QString valeur;
  // When there is an e-mail, it alone decides whether the contact is known: the same person with
  // another e-mail becomes a second contact.
  if (!email.isEmpty()) {
    critere = QStringLiteral("COALESCE(Email, '') = ?");
    valeur = email;
  } else if (tel.startsWith(QStringLiteral("06")) || tel.startsWith(QStringLiteral("07"))) {
    critere = QStringLiteral("COALESCE(Mobile, '') = ?");
    valeur = mobile;
  } else {
    critere = QStringLiteral("COALESCE(Telephone, '') = ?");
    valeur = tel;
  }
  // Shared by the existence test and the count below, so both look at the same visible contacts.
  const Filtre deLaSociete = Filtre(QStringLiteral("NumSoc = ?"), {numSoc})
                                 .et(regle.parSociete(QStringLiteral("Contacts.NumSoc")));
  const Filtre existe = Sql::avecCondition(QStringLiteral("SELECT Num FROM Contacts"),
                                           deLaSociete.et(Filtre(critere, {valeur})));
  const bool present = Sql::existe(existe.sql(), existe.valeurs());
  if (!present) {
    const Filtre compte =
        Sql::avecCondition(QStringLiteral("SELECT COUNT(*) FROM Contacts"), deLaSociete);
    const qint64 nombre = Sql::valeur(compte.sql(), compte.valeurs()).toLongLong();
    // A contact without name or e-mail is numbered after those already there: with two contacts it
    // becomes "CONTACT 3".
    r.numContact =
        contact(numSoc, nomContact(QStringLiteral("CONTACT ") + QString::number(nombre + 1)));
    if (r.numContact <= 0) return echec(QStringLiteral("création du contact"));
  }
  const Filtre lue = Sql::avecCondition(
      QStringLiteral("SELECT Adresse1, Telephone, CP, Ville FROM Societes"),
      Filtre(QStringLiteral("Num = ?"), {numSoc}).et(regle.societes(QStringLiteral("Societes"))));
  const QVariantMap stockee = Sql::ligne(lue.sql(), lue.valeurs());
  QVariantMap completer;
  // Collects a column when the stored value is empty and the captured one is not, so data already
  // entered is not overwritten.
  auto completerSiVide = [&](const char *colonne, const QString &v, int largeur) {
    const QString col = QString::fromLatin1(colonne);
    if (stockee.value(col).toString().isEmpty() && !v.isEmpty()) completer[col] = v.left(largeur);
  };
  completerSiVide("Adresse1", rue, 50);
  completerSiVide("Telephone", tel, 15);
  completerSiVide("CP", cp, 7);
  completerSiVide("Ville", ville, 30);
  // A negative result is a failure; zero is not. With nothing to complete, no update is sent.
  if (!completer.isEmpty() &&
      Fiches::Societes().modifierTous(completer, Filtre(QStringLiteral("Num = ?"), {numSoc})) < 0)
    return echec(QStringLiteral("complément de la société"));
  if (!transaction.valider()) return echec(QStringLiteral("validation"));
  // When the contact was already known, numContact is 0 and the program's current contact is left
  // alone. The issue is Completee even if no field was missing.
  if (r.numContact > 0) principale().NumContactProcessus = r.numContact;
  r.issue = Capture::Issue::Completee;
  r.numSoc = numSoc;
  return r;
}

}  // namespace IdentitesWeb
