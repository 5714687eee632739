/*
 * Sends an e-mail campaign one recipient at a time and builds the printed page of a letter
 * campaign. demarrer() queues etape(), which takes the entry at m_rang, has Preparer() find the
 * contact and merge the mail, sends it through m_envoi, writes the outcome to the journal and
 * queues itself for the next entry. Traite follows each recipient, and Termine ends the run,
 * whether by completion, a stop request or a journal failure. PageCourrier() shares the text
 * helpers but works in one call, without events or journal.
 */
#include "campaigns/executioncampagne.h"

#include <QPointer>
#include <QTimer>

#include "campaigns/reglescampagne.h"
#include "common/avis.h"
#include "common/chaines.h"
#include "common/conversions.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/fusion.h"

using namespace ReglesCampagne;

namespace {

// Drops what precedes the <HTML> tag, in whatever case it is written, and puts two blanks in its
// place: "abc<html>x" becomes "  <html>x". A text without that exact tag comes back unchanged.
QString executionCampagne_couper(QString corps) {
  const qsizetype html = corps.toUpper().indexOf(QLatin1String("<HTML>"));
  if (html >= 0) corps = QStringLiteral("  ") + corps.mid(html);
  return corps;
}

QString executionCampagne_fusion(const QString &texte, qint32 numSoc, qint32 numContact,
                                 bool html) {
  Fusion::Contexte c = Fusion::ContexteDonnees(numSoc, numContact, 0);
  c.html = html;
  return TraitementChaines::RemplacerTout(texte, c);
}

// The name part of a line ("Prenom Nom, Fonction (...)"): first name and surname.
void executionCampagne_noms(const QString &texte, QString *prenom, QString *nom) {
  // "Jean Paul Dupont, Gérant (...)" is cut at " (" and then at the comma, leaving "Jean Paul
  // Dupont"; the first blank then gives "Jean" and "Paul Dupont". A single word is taken as the
  // surname and *prenom is left as the caller set it.
  QString partie = texte;
  partie.replace(QStringLiteral(" ("), QStringLiteral(" - "));
  partie = partie.split(QStringLiteral(" - ")).value(0).trimmed();
  const qsizetype virgule = partie.indexOf(QLatin1Char(','));
  if (virgule >= 0) partie = partie.left(virgule);
  *nom = partie;
  const qsizetype blanc = partie.indexOf(QLatin1Char(' '));
  if (blanc >= 0) {
    *prenom = partie.left(blanc);
    *nom = partie.mid(blanc + 1);
  }
}

// The three texts stay QVariant so that a NULL column can be told from an empty one: Preparer()
// tests the address for NULL.
struct ContactLu {
  bool existe = false;
  qint64 num = 0, numSoc = 0;
  QVariant nom, prenom, email;
};

ContactLu executionCampagne_contact(const QString &condition, const QVariant &valeur) {
  ContactLu c;
  // A contact of a company the user may not see is none: the mail names no one of it.
  QSqlQuery q = Sql::executer(Sql::avecCondition(
      QStringLiteral("SELECT Num, NumSoc, Nom, Prenom, Email FROM Contacts"),
      Filtre(condition, {valeur})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY Num") + Sql::limite(1)));
  // Several contacts may share one address: the order and the limit of the query keep the one with
  // the lowest Num.
  if (!q.next()) return c;
  c.existe = true;
  c.num = q.value(0).toLongLong();
  c.numSoc = q.value(1).toLongLong();
  c.nom = q.value(2);
  c.prenom = q.value(3);
  c.email = q.value(4);
  return c;
}

}  // namespace

// Fills the sender's fallbacks; expediteur, sujet and contenu stay empty and are the caller's to
// set.
ExecutionCampagne::Reglages ExecutionCampagne::Reglages::duProgramme() {
  Reglages r;
  r.raisonSociale = Parametres::Valeur(QStringLiteral("RaisonSociale"));
  r.emailSociete = Parametres::Valeur(QStringLiteral("EmailSociete"));
  r.monEmail = Parametres::Valeur(QStringLiteral("MonEmail"));
  r.utilisateur = principale().Utilisateur;
  return r;
}

// The entries and settings are taken over here, so later ticks or edits in the window do not reach
// this run. `envoi` must hold a function, since etape() calls it without testing it.
ExecutionCampagne::ExecutionCampagne(QList<Entree> entrees, Reglages reglages, Envoi envoi,
                                     QObject *parent)
    : QObject(parent),
      m_entrees(std::move(entrees)),
      m_reglages(std::move(reglages)),
      m_envoi(std::move(envoi)) {}

ExecutionCampagne::Envoi ExecutionCampagne::EnvoiProgramme() {
  return [](const ModEmails::Mail &m) {
    Systeme::Avis envoi = ModEmails::EnvoyerMail(m, Systeme::AnnonceParMessage());
    // A path that keeps its reason from the user's eyes still tells it to the journal.
    if (!envoi.ok && envoi.message.isEmpty()) envoi.message = ModEmails::DerniereErreur();
    return envoi;
  };
}

QString ExecutionCampagne::LigneJournal(const QTime &heure, const Systeme::Avis &envoi) {
  QString ligne = heure.toString(QStringLiteral("HH:mm:ss"));
  if (envoi.ok) return ligne + QStringLiteral(" : Envoi réussi");
  ligne += QStringLiteral(" : Echec d envoi");
  // The reason on the same line: the journal reads one line per recipient.
  const QString raison = envoi.message.simplified();
  // With a reason the line reads, for example, "14:05:09 : Echec d envoi : boîte pleine".
  return raison.isEmpty() ? ligne : ligne + QStringLiteral(" : ") + raison;
}

QString ExecutionCampagne::Expediteur(const Reglages &r) {
  // First the window's field, then the company's address, each accepted if it holds an '@'; the
  // user's own address is the last resort and is used without that test.
  if (r.expediteur.contains(QLatin1Char('@'))) return r.expediteur;
  if (r.emailSociete.contains(QLatin1Char('@')))
    return r.raisonSociale + QLatin1Char('<') + r.emailSociete + QLatin1Char('>');
  return r.utilisateur + QLatin1Char('<') + r.monEmail + QLatin1Char('>');
}

// Finds whom a line stands for and merges the mail for that contact alone. A line with a '[' is
// matched by the contact number after its last bracket, then by address and name; a line without
// one is merged from its own text. Until confirme is set the mail is empty and must not be sent.
ExecutionCampagne::Preparation ExecutionCampagne::Preparer(const QString &texte,
                                                           const Reglages &reglages) {
  Preparation p;
  const QString ligne = SansTerminaisons(texte);
  const QString ligneMaj = ligne.toUpper();
  const QString adresse = AdresseDeLigne(ligne);
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(QStringLiteral("mailing"), QStringLiteral("reprendre adr"), adresse);
  QString corps = executionCampagne_couper(reglages.contenu);
  Fusion::MailFusionne fusion;
  if (texte.contains(QLatin1Char('['))) {
    const qint64 numContact = ValeurNombre(texte.mid(texte.lastIndexOf(QLatin1Char('[')) + 1));
    const ContactLu c = executionCampagne_contact(QStringLiteral("Num = ?"), numContact);
    // The number alone is not enough: the contact's present address must also stand in the line,
    // compared in upper case on both sides. Otherwise the mail would be merged for a contact whose
    // address is no longer the one written to.
    const bool parNumero =
        c.existe && !c.email.isNull() && ligneMaj.contains(c.email.toString().toUpper());
    if (parNumero) {
      fusion = Fusion::FusionnerMail(reglages.sujet, corps, qint32(c.numSoc), qint32(numContact));
    } else {
      // The contact's address changed: another contact of that address, named in the line.
      const ContactLu a = executionCampagne_contact(QStringLiteral("Email = ?"), adresse);
      const QString prenom = a.prenom.toString().toUpper(), nom = a.nom.toString().toUpper();
      const bool confirme =
          a.existe && (!prenom.isEmpty() ? ligneMaj.contains(prenom)
                                         : !nom.isEmpty() && ligneMaj.contains(nom));
      // When the contact found has a first name, that name decides alone; the surname counts only
      // if there is no first name. Without a match the recipient is skipped rather than sent a
      // text merged for somebody else.
      if (!confirme) return p;
      fusion = Fusion::FusionnerMail(reglages.sujet, corps, qint32(a.numSoc), qint32(a.num));
    }
  } else {
    // A line without contact (a journal event edited by hand): its own names, no contact.
    QString prenom, nom;
    executionCampagne_noms(ligne, &prenom, &nom);
    for (const char *code : {"#prenom#", "#titre#", "#adresse2#", "#cp#", "#ville#"})
      corps.replace(QLatin1String(code), QString());
    // These values come from free text and go into an HTML body, hence the escaping. They are put
    // in before the merge, which gets no contact (-1) to take them from.
    corps.replace(QStringLiteral("#adresse1#"), Fusion::EchapperHtml(adresse));
    corps.replace(QStringLiteral("#nommaj#"), Fusion::EchapperHtml(nom.toUpper()));
    corps.replace(QStringLiteral("#nom#"), Fusion::EchapperHtml(nom));
    fusion = Fusion::FusionnerMail(reglages.sujet, corps, -1, -1);
  }
  corps = fusion.corps;
  p.confirme = true;
  p.mail.Expediteur = Expediteur(reglages);
  p.mail.Destinataire = adresse;
  p.mail.Sujet = fusion.sujet;
  p.mail.HTML = corps;
  // Made from the merged body, so that the plain and HTML versions carry the same values.
  p.mail.TexteBrut = Systeme::HtmlVersTexte(corps);
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(
        QStringLiteral("mailing"), QStringLiteral("reprendre envoi"),
        p.mail.Expediteur + QLatin1Char(';') + adresse + QStringLiteral(";;") + p.mail.Sujet);
  return p;
}

// A call during a run does nothing. m_rang is not reset, so a call after a stop goes on with the
// next recipient: stopped after 3 of 10, the run resumes at the fourth.
void ExecutionCampagne::demarrer() {
  if (m_enCours) return;
  m_enCours = true;
  m_arret = false;
  QTimer::singleShot(0, this, &ExecutionCampagne::etape);
}

void ExecutionCampagne::etape() {
  // Read before the end of the list is tested: a stop asked during the last send still ends the
  // run as stopped.
  if (m_arret) {
    m_enCours = false;
    emit Termine(true, QString());
    return;
  }
  if (m_rang >= m_entrees.size()) {
    m_enCours = false;
    emit Termine(false, QStringLiteral("Envoi terminé"));
    return;
  }
  const Entree e = m_entrees.at(m_rang);
  const Preparation p = Preparer(e.texte, m_reglages);
  Issue issue = Issue::NonConfirme;
  if (p.confirme) {
    // The send may wait on the network in its worker while window events run: this run may
    // be stopped, or its window closed, meanwhile.
    QPointer<ExecutionCampagne> garde(this);
    const Systeme::Avis envoi = m_envoi(p.mail);
    // If the run was destroyed during the send its members are gone, so nothing of it may be
    // touched after this point, not even to write the journal.
    if (!garde) return;
    const bool envoye = envoi.ok;
    issue = envoye ? Issue::Envoye : Issue::Echec;
    const QString ligne = LigneJournal(Horloge::maintenant().time(), envoi);
    if (!AjouterLigne(ValeurNombre(e.cle), ligne)) {
      // The mail left but its journal does not say so: going on could send it again later.
      Systeme::LogError(QStringLiteral("FormMailing.mailing"), 0,
                        QStringLiteral("Journal non mis à jour pour ") + p.mail.Destinataire);
      // Moved on before the signals, so that traites() counts this recipient and a new start does
      // not take it again.
      ++m_rang;
      if (envoye) ++m_envoyes;
      emit Traite(e.noeud, issue, m_rang, int(m_entrees.size()));
      // Cleared before Termine, so that a receiver testing enCours() finds the run over.
      m_enCours = false;
      emit Termine(true, QStringLiteral("Le journal de la campagne n'a pas pu être mis à jour : "
                                        "l'envoi est interrompu."));
      return;
    }
    if (envoye) ++m_envoyes;
  }
  // Counts each recipient handled, whether sent, failed or not confirmed; m_envoyes counts the
  // successes alone.
  ++m_rang;
  emit Traite(e.noeud, issue, m_rang, int(m_entrees.size()));
  QTimer::singleShot(0, this, &ExecutionCampagne::etape);
}

QString ExecutionCampagne::PageCourrier(const QList<Entree> &entrees, const QString &contenu) {
  QStringList lettres;
  for (const Entree &e : entrees) {
    const QString &texte = e.texte;
    const qsizetype crochet = texte.indexOf(QLatin1Char('['));
    // A line without a bracket gives -1, which selects the merge from the line's own text below.
    const qint64 numContact = crochet < 0 ? -1 : ValeurNombre(texte.mid(crochet + 1));
    QString corps = executionCampagne_couper(contenu);
    if (numContact >= 0) {
      corps = executionCampagne_fusion(corps, -1, qint32(numContact), true);
    } else {
      QString ligne = texte;
      ligne.replace(QStringLiteral(" ("), QStringLiteral(" - "));
      const QStringList parties = ligne.split(QStringLiteral(" - "));
      QString prenom, nom;
      executionCampagne_noms(texte, &prenom, &nom);
      // The text is cut at " - ", after " (" has become one too: "Jean Dupont (1 rue Haute - Bat A
      // - 75001 - Paris - Durand SA)" gives the street as part 1, the postcode as 3 and the
      // company as 5. A missing part reads as empty.
      const auto partie = [&](int i) {
        return Fusion::EchapperHtml(parties.value(i).remove(QLatin1Char(')')));
      };
      corps.replace(QStringLiteral("#nommaj#"), Fusion::EchapperHtml(nom.toUpper()));
      corps.replace(QStringLiteral("#nom#"), Fusion::EchapperHtml(nom));
      corps.replace(QStringLiteral("#prenom#"), Fusion::EchapperHtml(prenom));
      corps.replace(QStringLiteral("#adresse1#"), partie(1));
      corps.replace(QStringLiteral("#adresse2#"), partie(2));
      corps.replace(QStringLiteral("#cp#"), partie(3));
      corps.replace(QStringLiteral("#ville#"), partie(4));
      corps.replace(QStringLiteral("#date#"),
                    Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy")));
      // Emptied so that the codes themselves are not printed in the letter.
      corps.replace(QStringLiteral("#fonction#"), QString());
      corps.replace(QStringLiteral("#pays#"), QString());
      if (parties.size() > 5) corps.replace(QStringLiteral("#raisonsociale#"), partie(5));
    }
    lettres << Systeme::TexteVersHtml(corps);
  }
  // The break stands between letters, so a single letter has none and an empty list gives an empty
  // page.
  return lettres.join(QStringLiteral("\r\n<p style=\"page-break-before: always;\">\r\n"));
}
