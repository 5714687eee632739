#include "mail/stockmails.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvanalysis/analysedescontenus.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "mail/nomsfichiers.h"
#include "mail/relevemail.h"

namespace StockMails {

const QString kTypeCandidature = QStringLiteral("CAND");
const QString kTypeSupprime = QStringLiteral("DELETED");
const QString kOriginePop3 = QStringLiteral("POP3");
const QString kOrigineOutlook = QStringLiteral("Outlook");
const QString kOrigineManuel = QStringLiteral("Manuel");

namespace {

const QString stockMails_lieuDebug = QStringLiteral("Recpmail");
constexpr int stockMails_longueurIP = 50;
constexpr int stockMails_longueurSujet = 100;
constexpr int stockMails_longueurExpediteur = 50;
constexpr int stockMails_contenuLocal = 5000;
constexpr int stockMails_contenuODBC = 300;

void stockMails_debug(const QString &etape, const QString &valeur) {
  if (principale().ModeDebug == 1) Systeme::LogDebug(stockMails_lieuDebug, etape, valeur);
}

QString stockMails_reglage(const char *cle) {
  return Parametres::Valeur(QString::fromLatin1(cle));
}

// The user mailbox a mail belongs to (Messages.emaildestinataire), local base: from its "To"
// list, else the settings.
QString stockMails_boiteLocale(const QStringList &a) {
  const QString monEmail = stockMails_reglage("MonEmail");
  const QString societe = stockMails_reglage("EmailSociete");
  QString boite;
  if (a.size() >= 2) {
    for (const QString &adresse : a) {
      if ((!societe.isEmpty() && adresse == societe) ||
          (!monEmail.isEmpty() && adresse == monEmail)) {
        boite = adresse;
        break;
      }
    }
  } else {
    const QString premier = a.value(0);
    if (!premier.isEmpty() && (premier == monEmail || premier == societe))
      boite = premier;
    else
      boite = monEmail;
  }
  if (boite.isEmpty()) boite = stockMails_reglage("CodeUtilisateur");
  if (boite.isEmpty()) boite = monEmail;
  return boite;
}

// The same in ODBC mode: from the settings only.
QString stockMails_boiteODBC() {
  const QString login = stockMails_reglage("CodeUtilisateur");
  const QString monEmail = stockMails_reglage("MonEmail");
  const QString societe = stockMails_reglage("EmailSociete");
  const auto avantArobase = [](const QString &a) { return a.section(QLatin1Char('@'), 0, 0); };
  QString boite;
  if (!login.isEmpty() && (login == monEmail || login == societe))
    boite = login;
  else if (!monEmail.isEmpty() && login.contains(avantArobase(monEmail)))
    boite = monEmail;
  else if (!societe.isEmpty() && login.contains(avantArobase(societe)))
    boite = societe;
  else
    boite = monEmail;
  if (boite.isEmpty()) boite = login;
  return boite;
}

// The progress line of the "Auto" run's file.
void stockMails_suivi(const QDateTime &date, const QString &nom, const QString &sujet) {
  const QString ligne = Horloge::maintenant().toString(QStringLiteral("HH:mm:ss")) +
                        QStringLiteral(" : RETR Email ") +
                        date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QLatin1Char(' ') +
                        nom + QStringLiteral(" : ") + sujet;
  Systeme::EcrireFichier(Plateforme::CheminDansDossier(Plateforme::DossierTemp(),
                                                       QStringLiteral("SuiviProcessVyn.txt")),
                         ligne, 1);
}

// Whether the base already holds this mail (`ok` false when the look-up failed).
bool stockMails_doublon(bool odbc, const QString &origine, const QDateTime &date, qint64 taille,
                        const QString &cle, const QString &cleAncienne, const QString &expediteur,
                        const QString &sujet, const QString &sujetAncien, bool *ok) {
  QString sql;
  QVariantList valeurs;
  const QString proche = QStringLiteral("ABS(Longueur - ?) < 12");
  if (odbc) {
    sql = QStringLiteral("SELECT Num FROM Messages WHERE Source = ? OR (DateHeure = ? AND ") +
          proche + QStringLiteral(" AND Source LIKE ?") + Sql::clauseEchappement() +
          QStringLiteral(")");
    valeurs = {cle, date, taille, QStringLiteral("%+OK%")};
    // The old key alone may be that of an empty block, which many mails shared.
    if (!cleAncienne.isEmpty()) {
      sql += QStringLiteral(" OR (Source = ? AND DateHeure = ? AND ") + proche + u')';
      valeurs << cleAncienne << date << taille;
    }
  } else if (origine.isEmpty()) {
    sql = QStringLiteral("SELECT Num FROM Messages WHERE DateHeure = ? AND ") + proche +
          (cleAncienne.isEmpty() ? QStringLiteral(" AND Source = ?")
                                 : QStringLiteral(" AND (Source = ? OR Source = ?)"));
    valeurs = {date, taille, cle};
    if (!cleAncienne.isEmpty()) valeurs << cleAncienne;
  } else {
    // Rows stored by earlier versions hold the subject without its signs.
    sql = QStringLiteral("SELECT Num FROM Messages WHERE DateHeure = ? AND ") + proche +
          QStringLiteral(" AND EmailExpediteur = ? AND (Sujet = ? OR Sujet = ?)");
    valeurs = {date, taille, expediteur, sujet, sujetAncien};
  }
  // Any mail of the base, whatever company it was filed on: the same mail is not stored twice,
  // and the one there is neither changed nor named.
  const Visibilite::Exemption doublon(Visibilite::LectureExempte::Doublon);
  const QList<QVariantMap> lignes = Sql::lignes(sql + Sql::limite(1), valeurs, ok);
  if (!odbc) stockMails_debug(QStringLiteral("Enreg record count"), QString::number(lignes.size()));
  return !lignes.isEmpty();
}

// The raw mail of row `num`: a file, or PjMails rows in MySQL attachment mode.
// Stores one part of mail `num`: its row's Num, 0 or -1 with the refusal told through `annonce`.
qint64 stockMails_piece(qint64 num, const QString &chemin, const Systeme::Annonce &annonce) {
  const Systeme::AvisValeur<qint64> r = ModFicODBC::AjoutPjMailODBC(int(num), chemin, true, true);
  Systeme::AnnoncerOuJournaliser(annonce, QStringLiteral("AnalyserDonnées"), r.avis);
  return r.valeur;
}

bool stockMails_brut(const Releve::Email &email, qint64 num, const QString &cle,
                     const Systeme::Annonce &annonce) {
  if (!ModFicODBC::EstModeMySQL()) {
    const QString chemin = FichierEml(num);
    stockMails_debug(QStringLiteral("Enreg eml"), chemin);
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    // The bytes received, as they came (the mail read once: reading it again to write it
    // back cost as much as the whole store for a mail of thousands of parts).
    const QByteArray octets = email.Mime();
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit()) {
      Systeme::LogError(QStringLiteral("AnalyserDonnées - Save EML"), 0,
                        QStringLiteral("L'e-mail ne peut pas être écrit dans %1 : %2")
                            .arg(chemin, f.errorString()));
      stockMails_debug(QStringLiteral("Erreur enreg eml"), QStringLiteral("erreur création eml"));
      return false;
    }
    return true;
  }
  Releve::Email copie;
  if (!copie.ChargerMime(email.Mime())) return false;
  const QString temp = Plateforme::DossierTemp();
  // Each attachment a row of its own, under the name its file would bear; all written in one
  // transaction (a row and a connection each made a mail of thousands of parts take minutes,
  // and parts of one name replaced one another).
  QList<ModFicODBC::PieceMail> pieces;
  for (int i = 0; i < copie.NbPiecesJointes(); ++i) {
    QByteArray contenu = copie.ContenuPieceJointe(i);
    if (contenu.size() >= kTailleMaxPieceMySQL) {
      Systeme::AnnoncerOuJournaliser(
          annonce, QStringLiteral("AnalyserDonnées"),
          Systeme::Avis::Echec(QStringLiteral("La pièce jointe %1 du mail %2 n'est pas "
                                              "enregistrée : %3 octets, plus que la base n'en "
                                              "accepte (%4).")
                                   .arg(copie.NomPieceJointe(i))
                                   .arg(num)
                                   .arg(contenu.size())
                                   .arg(kTailleMaxPieceMySQL)));
      continue;
    }
    pieces.append({QFileInfo(NomsFichiers::CheminPropre(temp, copie.NomPieceJointe(i))).fileName(),
                   std::move(contenu)});
  }
  const Systeme::AvisValeur<int> ecrites = ModFicODBC::AjoutPiecesMailODBC(int(num), pieces);
  Systeme::AnnoncerOuJournaliser(annonce, QStringLiteral("AnalyserDonnées"), ecrites.avis);
  pieces.clear();
  // Attachments stay in the raw mail when the base refused their rows; one too large for the
  // base was said above.
  if (ecrites.valeur >= 0) copie.SupprimerPiecesJointes();
  const QString chemin = temp + QLatin1Char('/') + NomPieceBrute(cle);
  if (!copie.EnregistrerEml(chemin)) {
    Systeme::LogError(QStringLiteral("AnalyserDonnées"), 0, copie.DerniereErreur());
    return false;
  }
  return stockMails_piece(num, chemin, annonce) > 0;
}

}  // namespace

QString NettoyerSujet(const QString &sujet) {
  if (sujet.isEmpty()) return QStringLiteral("Sans objet");
  // Every value is bound: the subject keeps its signs ("3 %", "[Offre]", "ref_12").
  return sujet.left(stockMails_longueurSujet);
}

QString SujetAncienneForme(const QString &sujet) {
  if (sujet.isEmpty()) return QStringLiteral("Sans objet");
  QString s = sujet;
  s.remove(QLatin1Char('['));
  s.remove(QLatin1Char(']'));
  s.remove(QLatin1Char('%'));
  s.replace(QLatin1Char('_'), QLatin1Char('-'));
  s.replace(QLatin1Char('*'), QLatin1Char(' '));
  return s.left(stockMails_longueurSujet);
}

QString TexteMail(const Releve::Email &email) {
  QString t;
  if (email.AHtml()) t = Releve::HtmlVersTexte(email.Html());
  if (t.isEmpty()) t = email.TexteParDefaut();
  return t;
}

bool DansFenetre(const QDateTime &date) {
  if (!date.isValid()) return false;
  const QDate aujourdhui = Horloge::aujourdhui();
  const QDate jour = date.date();
  return jour >= aujourdhui.addDays(-kJoursAvant) && jour <= aujourdhui.addDays(kJoursApres);
}

QString NomPieceBrute(const QString &source) {
  return QFileInfo(NomsFichiers::CheminPropre(QStringLiteral("/"), source + QStringLiteral(".eml")))
      .fileName();
}

QString NomPieceBruteMessage(qint64 numMsg) {
  // The name of the mail's own raw part, which its attachments' lists leave out: never shown.
  const Visibilite::Exemption interne(Visibilite::LectureExempte::Interne);
  return NomPieceBrute(
      Sql::valeur(QStringLiteral("SELECT Source FROM Messages WHERE Num = ?"), {numMsg})
          .toString());
}

QString FichierEml(qint64 num) {
  return Plateforme::CheminDansDossier(
      PiecesJointes::DossierEMails(),
      QStringLiteral("EMail") + QString::number(num) + QStringLiteral(".eml"));
}

Resultat AnalyserDonnees(const Releve::Email &email, const QString &origine, qint64 tailleMessage,
                         const Systeme::Annonce &annonce) {
  Resultat r;
  // 1. Gate.
  if (!email.EstCharge() || email.TexteDate().isEmpty() || email.Entetes().isEmpty()) return r;

  // 2. Date window.
  const QDateTime date = email.DateLocale();
  stockMails_debug(QStringLiteral("analyserdonnées date email"),
                   date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  if (!DansFenetre(date)) {
    r.issue = Issue::HorsFenetre;
    return r;
  }

  // 3. Fields.
  const QString uidl = email.Uidl().left(stockMails_longueurIP);
  const QString adresse = email.AdresseExpediteur();
  QString nom = email.NomExpediteur();
  nom.remove(QLatin1Char('\r'));
  const QString cle = email.CleGlobale();
  const QStringList a = email.Destinataires();
  const QString premier = a.value(0);
  stockMails_debug(QStringLiteral("adr expéditeur"), adresse);
  stockMails_debug(QStringLiteral("nom expéditeur"), nom);
  stockMails_debug(QStringLiteral("adresse destinataire"), premier);
  stockMails_debug(QStringLiteral("sujet"), email.Sujet());
  QString sujet = NettoyerSujet(email.Sujet());
  QString sujetAncien = SujetAncienneForme(email.Sujet());

  // 4. Text, 5. class.
  const QString texte = TexteMail(email);
  // The class reads the subject as it always did: a filter's "[SPAM]" tag at its start, or
  // "***" before the word, keep their meaning.
  r.type = DeterminerTypeMail(email, sujetAncien, texte, adresse, email.MimeTexte());

  // 6. Progress line, 7. quotes, 8. size.
  stockMails_suivi(date, nom, sujet);
  sujet.replace(QLatin1Char('"'), QLatin1Char('\''));
  sujetAncien.replace(QLatin1Char('"'), QLatin1Char('\''));
  nom.replace(QLatin1Char('"'), QLatin1Char('\''));
  const qint64 taille = tailleMessage != 0 ? tailleMessage : texte.size();

  // 9, 10. Duplicate test.
  const bool odbc = Fonctionnel::ModeODBC();
  QString expediteur = adresse;
  if (!odbc && adresse.size() > stockMails_longueurExpediteur)
    expediteur = nom.contains(QLatin1Char('@')) ? nom : adresse.left(stockMails_longueurExpediteur);
  bool ok = true;
  // The sender is compared as the row keeps it: a long address is stored cut (or as the
  // name), and compared uncut it would never match, storing the mail again at every reading.
  const bool doublon =
      stockMails_doublon(odbc, origine, date, taille, cle, email.CleAncienne(),
                         expediteur.left(stockMails_longueurExpediteur), sujet, sujetAncien, &ok);
  if (!ok) {
    r.issue = Issue::EchecLecture;
    r.erreur = QStringLiteral("Recherche des e-mails déjà reçus impossible");
    stockMails_debug(QStringLiteral("Enreg open error"), r.erreur);
    return r;
  }
  if (doublon) {
    r.issue = Issue::Doublon;
    return r;
  }
  const bool valide =
      AnalyseDesContenus::EmailValide(adresse) || (!odbc && origine == kOrigineOutlook);
  if (!valide) {
    r.issue = Issue::ExpediteurInvalide;
    return r;
  }

  // 11. Row.
  stockMails_debug(QStringLiteral("Enreg message"),
                   QStringLiteral("enregistrement d'un nouveau mail"));
  QString contenu = texte;
  if (r.type == QLatin1String("SPAM") || r.type == QLatin1String("NEWS"))
    contenu = contenu.left(odbc ? stockMails_contenuODBC : stockMails_contenuLocal) +
              QStringLiteral(" [...]");
  const QString boite = odbc ? stockMails_boiteODBC() : stockMails_boiteLocale(a);
  stockMails_debug(QStringLiteral("Enreg message utilisateur"), boite);
  QVariantMap ligne{
      {QStringLiteral("DateHeure"), date},
      {QStringLiteral("nomExpediteur"), nom},
      {QStringLiteral("EmailExpediteur"), odbc ? adresse : expediteur},
      {QStringLiteral("NomDestinataire"), premier},
      {QStringLiteral("emaildestinataire"), boite},
      {QStringLiteral("Source"), cle},
      {QStringLiteral("Sujet"), sujet},
      {QStringLiteral("Longueur"), taille},
      {QStringLiteral("Utilisateur"), principale().Utilisateur},
      {QStringLiteral("Origine"), origine.isEmpty() ? kOriginePop3 : origine},
      {QStringLiteral("Type"), r.type},
      {QStringLiteral("Contenu"), contenu},
      {QStringLiteral("IP"), uidl},
      {QStringLiteral("vu"), QString()},
      {QStringLiteral("MAJBase"), false},
      {QStringLiteral("NumSoc"), 0},
  };
  const qint64 num = Sql::inserer(QStringLiteral("Messages"), ligne);
  if (num <= 0) {
    r.issue = Issue::EchecEcriture;
    r.erreur = QStringLiteral("L'e-mail reçu n'a pas pu être enregistré dans la base");
    return r;
  }
  r.issue = Issue::Stocke;
  r.num = num;

  // 12. Raw mail, under the number the row was given.
  r.emlEcrit = stockMails_brut(email, num, cle, annonce);
  stockMails_debug(QStringLiteral("Enreg message fin"),
                   QStringLiteral("fin enregistrement d'un nouveau mail"));
  return r;
}

QString TexteReception(const QString &nomExpediteur, const QString &emailExpediteur,
                       const QString &sujet, const QString &contenu,
                       const QString &premiereLigne) {
  const QString premiere = premiereLigne.isEmpty()
                               ? QStringLiteral("Réception E-mail de : ") + nomExpediteur +
                                     QLatin1Char('<') + emailExpediteur + QLatin1Char('>')
                               : premiereLigne;
  return premiere + QStringLiteral("\r\nSujet : ") + sujet + QStringLiteral("\r\n ") +
         QString(38, QLatin1Char('_')) + QStringLiteral("\r\n") + contenu;
}

}  // namespace StockMails
