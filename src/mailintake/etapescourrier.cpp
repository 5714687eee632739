// The stages of one mail: bounces, known sources, matching, creation.
#include <QRegularExpression>

#include "common/adressesmail.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/schema.h"
#include "data/sql.h"
#include "imports/signature.h"
#include "imports/signaturesocietes.h"
#include "mail/stockmails.h"
#include "mailintake/integrationcourrier.h"
#include "mailintake/liensintegration.h"
#include "mailintake/mailbrut.h"

namespace CourrierRecu {

namespace {

const QString etapes_lieu = QStringLiteral("MAJbaseCourrier");

void etapes_trace(const QString &etape, const QString &valeur) {
  Systeme::LogDebug(etapes_lieu, etape, valeur);
}

QStringList etapes_fiche(const Fonctionnel::Signature &sig) {
  QStringList f = sig.champs;
  while (f.size() < FicheNombre) f << QString();
  return f;
}

QStringList etapes_fiche(const QString &texte) {
  return etapes_fiche(Fonctionnel::LireSignature(texte));
}

// Whether a sender's display name names the company rather than a person: the company's or the
// domain's name ("Acme Industrie"), or a name ending with a legal form.
bool etapes_nomDeSociete(const QString &nomAffiche, const QString &societe,
                         const QString &domaine) {
  const QString cle = TraitementChaines::CleTranslitteree(nomAffiche);
  if (cle.isEmpty()) return false;
  for (const QString &s : {societe, domaine}) {
    const QString k = TraitementChaines::CleTranslitteree(s);
    if (!k.isEmpty() && (k == cle || k.startsWith(cle) || cle.startsWith(k))) return true;
  }
  return Fonctionnel::LireSignature(nomAffiche).societeLue;
}

// "Systeme" owns the events the integration writes.
qint64 etapes_evenement(qint64 numSoc, const QDateTime &date, const QString &detail) {
  return Fiches::Evenements()
      .inserer({{QStringLiteral("NumSoc"), numSoc},
                {QStringLiteral("DateEvenement"), date},
                {QStringLiteral("DateCreationEvt"), date},
                {QStringLiteral("Utilisateur"), QStringLiteral("Systeme")},
                {QStringLiteral("Detail"), detail}})
      .num;
}

// The raw mail of a row, from its file or from its PjMails row in blob mode.
MailBrut etapes_mailBrut(const MessageRecu &m) {
  if (ModFicODBC::EstModeMySQL()) {
    const QVariant octets = Systeme::AfficherValeur(ModFicODBC::LireEmlODBC(int(m.Num), m.Source));
    return octets.isValid() ? LireMailBrut(octets.toByteArray()) : MailBrut{};
  }
  return LireFichierMail(PiecesJointes::FichierEMail(m.Num));
}

QString etapes_proprietaire() {
  const QString service = Parametres::Valeur(QStringLiteral("MonService"));
  return (principale().vServicepourCV == 1 && !service.isEmpty()) ? service
                                                                  : principale().Utilisateur;
}

// "PARTICULIER " and a person's name; empty when there is no name to put after it.
QString etapes_particulier(const QString &nom) {
  const QString n = nom.simplified();
  return n.isEmpty() ? QString() : QStringLiteral("PARTICULIER ") + n;
}

// The company `num` when the one who acts may see it; none otherwise.
QVariantMap etapes_societeVue(qint64 num, const EtatIntegration &e) {
  if (num <= 0) return {};
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, RaisonSociale FROM Societes"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(e.regle().societes(QStringLiteral("Societes"))));
  return Sql::ligne(f.sql(), f.valeurs());
}

// The company a sender's mail is filed on: the one its domain names, else one bearing the
// guessed name (the same key: "L'Atelier d'Anne" for "L ATELIER D ANNE"); one the one who acts
// may see. An application is never filed on the company the candidate writes from (her
// employer, perhaps).
QVariantMap etapes_societeConnue(const MessageRecu &m, const EtatIntegration &e,
                                 const QString &societeSignee = QString()) {
  qint64 domaine = 0;
  if (m.Type.isEmpty()) {
    // The intake's own look-up of the company it would write on, which it then asks of the
    // rule: a company the one who acts may not see is neither filed on nor named.
    const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
    domaine = Fonctionnel::SocieteDuDomaine(e.AdresseExpediteur);
  }
  const QVariantMap duDomaine = etapes_societeVue(domaine, e);
  if (!duDomaine.isEmpty()) return duDomaine;
  // The company the signature names, else the one named like the domain.
  for (const QString &nom : {societeSignee, e.SocieteDevinee}) {
    if (nom.trimmed().isEmpty()) continue;
    bool lu = false;
    const QList<qint64> memeCle = Fonctionnel::SocietesDeCle(
        nom.left(50), &lu, e.regle().societes(QStringLiteral("Societes")));
    if (!lu) return {};
    if (!memeCle.isEmpty()) return etapes_societeVue(memeCle.first(), e);
  }
  return {};
}

}  // namespace

EtatIntegration DebuterEtat(const MessageRecu &m) {
  EtatIntegration e;
  e.AdresseExpediteur = m.EmailExpediteur.trimmed().toLower();
  if (e.AdresseExpediteur.contains(QLatin1String("image0"))) e.AdresseExpediteur.clear();
  if (!e.AdresseExpediteur.isEmpty())
    e.SocieteDevinee = TraitementChaines::SocieteDepuisEmail(e.AdresseExpediteur);
  return e;
}

QString TexteEvenementMail(const MessageRecu &m, const QString &entete) {
  return StockMails::TexteReception(m.nomExpediteur, m.EmailExpediteur, m.Sujet, m.Contenu, entete);
}

bool EstTexteEchec(const QString &contenu) {
  // A mail program wraps its lines: "could not\r\nbe delivered" is the same phrase.
  static const QRegularExpression blancs(QStringLiteral("\\s+"));
  QString t = contenu;
  t.replace(blancs, QStringLiteral(" "));
  for (const char *phrase : {"could not be delivered", "permanent error", "mailbox unavailable"})
    if (t.contains(QLatin1String(phrase), Qt::CaseSensitive)) return true;
  return false;
}

// --- bounces and known sources -----------------------------------------------------------

void TraiterAccuseReception(const MessageRecu &m, EtatIntegration &e) {
  // A server's report of a delayed delivery is no failure, whatever its text says ("could not
  // be delivered for 4 hours"): the mail may still arrive, the address stays good.
  const MailBrut brut = etapes_mailBrut(m);
  if (brut.echecRemise || (!brut.retardRemise && EstTexteEchec(m.Contenu)))
    e.ResultatMAJ = QStringLiteral("Mail invalide");
}

void AnalyserSourceConnue(const MessageRecu &m, EtatIntegration &e) {
  const QString k = TraitementChaines::NormaliserChaine(m.EmailExpediteur);
  if (k.isEmpty()) return;
  bool connue = false;
  for (int i = 1; i <= 4 && !connue; ++i) {
    if (i == 4 && !m.Type.isEmpty()) break;  // source 4 never speaks for an application
    const QString n = QString::number(i);
    connue = Parametres::Coche(QStringLiteral("Anal") + n) &&
             TraitementChaines::NormaliserChaine(
                 Parametres::Valeur(QStringLiteral("EmailConnu") + n)) == k;
  }
  if (!connue) return;

  e.Fiche = etapes_fiche(m.Contenu + QStringLiteral("    "));
  e.SourceConnue = true;
  e.AdresseExpediteur = e.champ(FicheEmail).trimmed();
  e.SocieteDevinee = e.champ(FicheSociete).trimmed();
  const QString telephone = e.champ(FicheTelephone);
  if (!e.AdresseExpediteur.isEmpty() || !e.SocieteDevinee.isEmpty() || telephone.isEmpty()) return;

  // Only a telephone number: the mail goes to the company of the contact who has it, when the
  // one who acts may see it.
  e.Regle = true;
  const QString reponse = ChercherContactParTel(telephone);
  static const QRegularExpression nombre(QStringLiteral("^\\s*(\\d+)"));
  const QRegularExpressionMatch debut = nombre.match(reponse);
  e.NumSoc = debut.hasMatch() ? debut.captured(1).toLongLong() : 0;
  if (e.NumSoc > 0 && etapes_societeVue(e.NumSoc, e).isEmpty()) e.NumSoc = 0;
  if (e.NumSoc <= 0) {
    e.NumSoc = 0;
    e.ResultatMAJ = QStringLiteral("No inconnu, cliquer pour qualifier");
    return;
  }
  const QString nom = reponse.mid(debut.capturedEnd(1));  // begins with a blank
  const QDateTime minuit(Horloge::aujourdhui(), QTime(0, 0));
  if (etapes_evenement(e.NumSoc, minuit, m.Contenu + QLatin1Char(' ') + nom) > 0)
    e.ResultatMAJ = QStringLiteral("Ajout evt. ") + nom;
}

// --- matching ----------------------------------------------------------------------------

void RattacherMail(const MessageRecu &m, EtatIntegration &e) {
  // The contacts of the companies the one who acts may see: a mail is filed on no other.
  const Filtre vues = e.regle().societes(QStringLiteral("s"));
  const QString base =
      QStringLiteral(
          "SELECT s.RaisonSociale AS RaisonSociale, c.NumSoc AS NumSoc, c.Num AS Num "
          "FROM Societes s, Contacts c WHERE c.NumSoc = s.Num AND ") +
      (vues.estVide() ? QString() : vues.sql() + QStringLiteral(" AND "));
  bool ok = false;
  QList<QVariantMap> lignes;
  if (!e.AdresseExpediteur.trimmed().isEmpty()) {
    lignes = Sql::lignes(base + QStringLiteral("c.Email = ? ORDER BY c.Num") + Sql::limite(1),
                         vues.valeurs() + QVariantList{e.AdresseExpediteur.trimmed()}, &ok);
    etapes_trace(QStringLiteral("RechercheSociete/Contact"), QString());
    e.ContactTrouve = ok && !lignes.isEmpty();
    // The sender is a contact of a company the one who acts may not see: the mail is filed
    // nowhere, and no second contact nor company is made for him.
    if (ok && lignes.isEmpty() && !vues.estVide()) {
      const Visibilite::Exemption doublon(Visibilite::LectureExempte::Doublon);
      e.ContactTrouve = Sql::existe(QStringLiteral("SELECT Num FROM Contacts WHERE Email = ?"),
                                    {e.AdresseExpediteur.trimmed()});
    }
    etapes_trace(QStringLiteral("ContactExistant"),
                 e.ContactTrouve ? QStringLiteral("Vrai") : QStringLiteral("Faux"));
  } else {
    // The guessed company is a key ("L ATELIER D ANNE"): the companies of that key, however
    // their names are written.
    const QList<qint64> societes = Fonctionnel::SocietesDeCle(
        e.SocieteDevinee, &ok, e.regle().societes(QStringLiteral("Societes")));
    if (ok && !societes.isEmpty()) {
      QVariantList nums = vues.valeurs();
      for (qint64 n : societes) nums << n;
      const QString marques =
          QStringList(societes.size(), QStringLiteral("?")).join(QLatin1Char(','));
      lignes = Sql::lignes(base + QStringLiteral("c.NumSoc IN (") + marques +
                               QStringLiteral(") ORDER BY c.Num") + Sql::limite(1),
                           nums, &ok);
    }
  }
  e.LigneTrouvee = ok && !lignes.isEmpty();

  if (e.LigneTrouvee) {
    const QVariantMap &l = lignes.first();
    const QString raison = l.value(QStringLiteral("RaisonSociale")).toString();
    const qint64 numSoc = l.value(QStringLiteral("NumSoc")).toLongLong();
    etapes_trace(QStringLiteral("SocContact"), raison);
    if (!raison.trimmed().isEmpty()) {
      e.NumContact = l.value(QStringLiteral("Num")).toLongLong();
      // A company's journal is closed for a day by its own mark: an event of the user "System"
      // at 00:00 that says "Clôture". Other events of "System" at 00:00 (a contact created by
      // a list import today) close nothing.
      bool lu = false;
      const QDateTime jour(m.DateHeure.date(), QTime(0, 0));
      const Filtre cloture = Sql::avecCondition(
          QStringLiteral("SELECT Num FROM Evenements"),
          Filtre(QStringLiteral("NumSoc = ? AND DateEvenement = ? AND Utilisateur = ? AND "
                                "Detail = ?"),
                 {numSoc, jour, QStringLiteral("System"), kMarqueCloture})
              .et(e.regle().parSociete(QStringLiteral("Evenements.NumSoc"))),
          Sql::limite(1).trimmed());
      const QList<QVariantMap> fermeture = Sql::lignes(cloture.sql(), cloture.valeurs(), &lu);
      if (lu && fermeture.isEmpty() && !m.Contenu.isEmpty()) {
        etapes_trace(QStringLiteral("Enregsitrement Evt"), QString());
        etapes_trace(QStringLiteral("NumSoc"), QString::number(numSoc));
        e.NumSoc = numSoc;
        if (etapes_evenement(numSoc, m.DateHeure, TexteEvenementMail(m)) > 0)
          e.ResultatMAJ = QStringLiteral("Ajout evt. ") + raison;
        if (e.SourceConnue && e.champ(FicheNom).isEmpty() && e.champ(FicheEmail).isEmpty() &&
            !e.champ(FicheTelephone).isEmpty()) {
          const qint64 contact =
              Fiches::Contacts()
                  .inserer({{QStringLiteral("NumSoc"), numSoc},
                            {QStringLiteral("Prenom"),
                             TraitementChaines::CassePrenom(e.champ(FichePrenom))},
                            {QStringLiteral("Nom"), QStringLiteral("Non précisé")},
                            {QStringLiteral("Telephone"),
                             ModTelephone::NormaliserTelephoneLigne(e.champ(FicheTelephone), 1,
                                                                    QString(), e.champ(FicheCP))},
                            {QStringLiteral("Mobile"), e.champ(FicheMobile)},
                            {QStringLiteral("Email"), e.champ(FicheEmail).left(50)},
                            {QStringLiteral("Fonction"), e.champ(FicheFonction).left(50)},
                            {QStringLiteral("Remarques"), QString()}})
                  .num;
          if (contact > 0) e.NumContact = contact;
        }
        etapes_trace(QStringLiteral("Enregsitrement Contact"), QString());
        etapes_trace(QStringLiteral("NumContact"), QString::number(e.NumContact));
      }
    }
  }

  // The guess a private person's company answers to.
  if (e.SocieteDevinee.isEmpty()) {
    e.SocieteDevinee =
        e.SourceConnue
            ? etapes_particulier(e.champ(FicheNom) + QLatin1Char(' ') + e.champ(FichePrenom))
            : etapes_particulier(TraitementChaines::NormaliserChaine(m.nomExpediteur));
  }
}

// --- creation ------------------------------------------------------------------------------

void CreerDepuisMail(const MessageRecu &m, EtatIntegration &e) {
  if (e.ContactTrouve || e.SocieteDevinee.isEmpty() || e.LigneTrouvee) return;
  // The sender's signature, with the address after it: the company it names is looked for
  // first (then one named like the sender's domain) and is the one made.
  const Fonctionnel::Signature signature =
      e.SourceConnue ? Fonctionnel::Signature()
                     : Fonctionnel::LireSignature(m.Contenu + QStringLiteral("\r\n") +
                                                  e.AdresseExpediteur + QStringLiteral("\r\n    "));
  const QString societeSignee = signature.societeLue && m.Type.isEmpty()
                                    ? signature.champ(Fonctionnel::SigSociete)
                                    : QString();
  const QVariantMap existante = etapes_societeConnue(m, e, societeSignee);

  if (!existante.isEmpty()) {
    // The sender joins the company its domain or the guessed name names (a private person's
    // company too).
    const qint64 numSoc = existante.value(QStringLiteral("Num")).toLongLong();
    const QString raison = existante.value(QStringLiteral("RaisonSociale")).toString();
    const TraitementChaines::PersonneMail personne =
        TraitementChaines::PersonneDepuisExpediteur(m.nomExpediteur, e.AdresseExpediteur);
    const QString prenom = personne.prenom.left(30), nom = personne.nom.left(30);
    const QString n = personne.complet();
    Sql::Transaction tx;
    const qint64 contact = Fiches::Contacts()
                               .inserer({{QStringLiteral("NumSoc"), numSoc},
                                         {QStringLiteral("Prenom"), prenom},
                                         {QStringLiteral("Nom"), nom},
                                         {QStringLiteral("Email"), e.AdresseExpediteur},
                                         {QStringLiteral("Telephone"), QString()},
                                         {QStringLiteral("Mobile"), QString()},
                                         {QStringLiteral("Fonction"), QString()},
                                         {QStringLiteral("Remarques"), QString()}})
                               .num;
    if (contact <= 0 || etapes_evenement(numSoc, m.DateHeure, TexteEvenementMail(m)) <= 0 ||
        !tx.valider())
      return;
    e.NumSoc = numSoc;
    e.NumContact = contact;
    e.ResultatMAJ =
        QStringLiteral("Ajout contact ") + n + QStringLiteral(" dans la société ") + raison;
    return;
  }

  Systeme::LogDebug(QStringLiteral("MAJ courrier"),
                    QStringLiteral("autorisation creation prospect : "),
                    Parametres::Valeur(QStringLiteral("CreactionProspect")));
  if (!m.Type.isEmpty() || !Parametres::Coche(QStringLiteral("CreactionProspect")) ||
      e.AdresseExpediteur.toUpper().contains(QLatin1String("REPLY")))
    return;

  // The identity: the signature of the body, the sender's name and address.
  if (!e.SourceConnue) {
    e.Fiche = etapes_fiche(signature);
    e.Fiche[FicheEmail] = m.EmailExpediteur;
    // The company the signature names ("Smith & Partners LLP"), else the domain's guess.
    if (!signature.societeLue) e.Fiche[FicheSociete] = e.SocieteDevinee;
    const QString nomExp = m.nomExpediteur;
    const qsizetype blanc = nomExp.indexOf(QLatin1Char(' '));
    const TraitementChaines::PersonneMail p =
        TraitementChaines::PersonneDepuisExpediteur(nomExp, e.AdresseExpediteur);
    // A display name that names a person ("João Conceição", "Müller, Hans", "WEISS Jürgen")
    // gives his names as he writes them.
    const bool personne =
        !p.prenom.isEmpty() && !p.nom.isEmpty() && !p.prenom.endsWith(QLatin1Char('.')) &&
        !nomExp.contains(QLatin1Char('@')) &&
        !etapes_nomDeSociete(nomExp, e.Fiche[FicheSociete],
                             TraitementChaines::SocieteDepuisEmail(e.AdresseExpediteur));
    if (personne) {
      e.Fiche[FichePrenom] = p.prenom;
      e.Fiche[FicheNom] = p.nom;
    } else if (blanc >= 0) {
      // The sender's own spelling of his name ("Hans Müller") wins over the signature's guess
      // of the same person, often read from his address ("Mueller", "H.").
      const QString lue = TraitementChaines::CleTranslitteree(e.Fiche[FicheNom]);
      const QString locale = TraitementChaines::CleTranslitteree(
          e.AdresseExpediteur.section(QLatin1Char('@'), 0, 0));
      const bool meme = !lue.isEmpty() && !p.nom.isEmpty() &&
                        (TraitementChaines::CleTranslitteree(p.nom) == lue ||
                         (locale.contains(lue) &&
                          locale.contains(TraitementChaines::CleTranslitteree(p.nom))));
      if (e.Fiche[FicheNom].isEmpty() || meme || TraitementChaines::EstPrenom(p.prenom)) {
        e.Fiche[FichePrenom] = p.prenom;
        e.Fiche[FicheNom] = p.nom;
      }
    } else if (e.Fiche[FicheNom].isEmpty()) {
      const qsizetype arobase = nomExp.indexOf(QLatin1Char('@'));
      e.Fiche[FicheNom] = TraitementChaines::NomPropre(
          TraitementChaines::NormaliserChaine(arobase < 0 ? nomExp : nomExp.left(arobase + 1)));
    }
  } else {
    while (e.Fiche.size() < FicheNombre) e.Fiche << QString();
    // A known source's body without a company name: the person's private company.
    if (e.Fiche[FicheSociete].trimmed().isEmpty()) e.Fiche[FicheSociete] = e.SocieteDevinee;
  }
  const QString societe = e.champ(FicheSociete).trimmed();
  const QString email = e.champ(FicheEmail);
  if (societe.isEmpty()) return;  // never a company without a name
  const bool suffisante = (!societe.isEmpty() && !email.isEmpty()) ||
                          !e.champ(FicheAdresse).isEmpty() || !e.champ(FicheMobile).isEmpty() ||
                          !e.champ(FicheTelephone).isEmpty();
  if (!suffisante) return;
  // A company of the same key exists ("L'Atelier d'Anne" for "L ATELIER D ANNE"): none made,
  // even when the one who acts may not see it (which is then neither changed nor named).
  bool lu = false;
  bool existe = false;
  {
    const Visibilite::Exemption doublon(Visibilite::LectureExempte::Doublon);
    existe = !Fonctionnel::SocietesDeCle(societe.left(50), &lu).isEmpty();
  }
  if (existe || !lu) return;
  if (!Parametres::Coche(QStringLiteral("CreactionProspect"))) return;

  QString site = e.champ(FicheSiteWeb);
  if (site.isEmpty() && !TraitementChaines::SocieteDepuisEmail(e.AdresseExpediteur).isEmpty())
    site = QStringLiteral("www.") + e.AdresseExpediteur.section(QLatin1Char('@'), 1);
  QVariantMap soc{
      {QStringLiteral("RaisonSociale"), societe.left(50)},
      {QStringLiteral("Adresse1"), e.champ(FicheAdresse).left(50)},
      {QStringLiteral("CP"),
       e.champ(FicheCP).left(Schema::largeur(QStringLiteral("Societes"), QStringLiteral("CP")))},
      {QStringLiteral("Ville"), e.champ(FicheVille).left(30)},
      {QStringLiteral("Telephone"), e.champ(FicheTelephone).left(22)},
      {QStringLiteral("Fax"),
       e.champ(FicheFax).left(Schema::largeur(QStringLiteral("Societes"), QStringLiteral("Fax")))},
      {QStringLiteral("Email"), email.left(50)},
      {QStringLiteral("SiteWeb"), site},
      {QStringLiteral("IP"), m.IP.left(17)},
      {QStringLiteral("Proprietaire"), etapes_proprietaire()},
      {QStringLiteral("Categorie"), QStringLiteral("PROSPECTS AUTO")},
      {QStringLiteral("NomContact"),
       TraitementChaines::NomPropre(e.champ(FichePrenom) + QLatin1Char(' ') + e.champ(FicheNom))
           .trimmed()},
      {QStringLiteral("DateCreation"), Horloge::aujourdhui()},
      {QStringLiteral("Effectif"), 0},
      {QStringLiteral("CA"), 0}};
  for (const char *vide : {"Adresse2", "Pays", "Free1", "Free2", "Free3", "Free4", "Remarques",
                           "APE", "Siret", "MaisonMere"})
    soc.insert(QString::fromLatin1(vide), QString());
  // A company from abroad keeps its country, the one its numbers were read in (the signature's,
  // else its postcode's shape).
  if (const QString pays = ModTelephone::PaysDeLigne(
          Fonctionnel::PaysSignature(m.Contenu + QStringLiteral("\r\n") + e.AdresseExpediteur),
          e.champ(FicheCP), e.champ(FicheVille));
      !pays.isEmpty() && pays != QLatin1String("FR"))
    soc.insert(QStringLiteral("Pays"), ModTelephone::NomPays(pays));

  QString entete = QStringLiteral("Creation auto par E-mail de : ") + m.nomExpediteur;
  if (!m.nomExpediteur.contains(QLatin1Char('@')) && m.EmailExpediteur.contains(QLatin1Char('@')))
    entete += QLatin1Char('<') + m.EmailExpediteur + QLatin1Char('>');

  // The company, its contact and its event stand or fall together.
  Sql::Transaction tx;
  const qint64 numSoc = Fiches::Societes().inserer(soc).num;
  if (numSoc <= 0) return;
  qint64 contact = 0;
  if (!e.AdresseExpediteur.isEmpty() || !e.champ(FicheNom).isEmpty()) {
    contact = Fiches::Contacts()
                  .inserer({{QStringLiteral("NumSoc"), numSoc},
                            {QStringLiteral("Prenom"),
                             TraitementChaines::CassePrenom(e.champ(FichePrenom))},
                            {QStringLiteral("Nom"), e.champ(FicheNom).left(30)},
                            {QStringLiteral("Telephone"), e.champ(FicheTelephone).left(50)},
                            {QStringLiteral("Mobile"), e.champ(FicheMobile)},
                            {QStringLiteral("Email"), email.left(50)},
                            {QStringLiteral("Fonction"), e.champ(FicheFonction).left(50)},
                            {QStringLiteral("Remarques"), QString()}})
                  .num;
    if (contact <= 0) return;
  }
  if (etapes_evenement(numSoc, m.DateHeure, TexteEvenementMail(m, entete)) <= 0 || !tx.valider())
    return;
  e.NumSoc = numSoc;
  e.NumContact = contact;
  e.SocieteCreee = true;
  e.ResultatMAJ = QStringLiteral("Creation ") + societe;
  principale().NumContactProcessus = contact;
  Systeme::PurgerCache();
}

}  // namespace CourrierRecu
