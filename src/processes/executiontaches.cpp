#include "processes/executiontaches.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTimer>
#include <optional>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/compterendu.h"
#include "common/conversions.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/categories.h"
#include "data/destinataires.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "processes/servicesprocessus.h"
#include "ui/pageweb.h"

namespace ModProcessus {

namespace {

const QString kLieuExecution = QStringLiteral("ModProcessus.ExecuterTachesProcessus");
const QString kCrLfExecution = QStringLiteral("\r\n");

FabriqueImprimante &execution_fabrique() {
  static FabriqueImprimante f;
  return f;
}

int &execution_delai() {
  static int ms = 30000;
  return ms;
}

QString execution_horodatage() {
  return Horloge::maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// --- claims -------------------------------------------------------------------------------

struct LigneTache {
  qint64 num = 0;
  qint64 numSoc = -1;
  QString detail;    // as read
  QString reservee;  // the text with this copy's claim, once claimed
};

// The text without any claim line.
QString execution_sansReservation(const QString &detail) {
  const QString debut = kCrLfExecution + DebutReservation();
  qsizetype i = detail.indexOf(debut);
  if (i < 0) return detail;
  QString t = detail;
  while (i >= 0) {
    const qsizetype fin = t.indexOf(kCrLfExecution, i + debut.size());
    t.remove(i, (fin < 0 ? t.size() : fin) - i);
    i = t.indexOf(debut);
  }
  return t;
}

// Whether another copy claimed the row less than the delay ago.
bool execution_reserveeAilleurs(const QString &detail) {
  const QString debut = kCrLfExecution + DebutReservation() + QLatin1Char(' ');
  const qsizetype i = detail.lastIndexOf(debut);
  if (i < 0) return false;
  const QDateTime quand = QDateTime::fromString(detail.mid(i + debut.size(), 19),
                                                QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  if (!quand.isValid()) return false;
  return quand.secsTo(Horloge::maintenant()) < qint64(DelaiReservationMinutes()) * 60;
}

// Replaces the row's text by `nouveau` only if it still reads `attendu`.
bool execution_remplacer(qint64 num, const QString &attendu, const QString &nouveau) {
  return Fiches::Evenements().modifierTous(
             {{QStringLiteral("Detail"), nouveau}},
             Filtre(QStringLiteral("Num = ? AND ") + Sql::binaire(QStringLiteral("Detail")) +
                        QStringLiteral(" = ?"),
                    {num, attendu})) == 1;
}

bool execution_reserver(LigneTache &l) {
  const QString texte = execution_sansReservation(l.detail) + kCrLfExecution + DebutReservation() +
                        QLatin1Char(' ') + execution_horodatage() + QStringLiteral(" (") +
                        Plateforme::NomOrdinateur() + QLatin1Char(' ') +
                        QString::number(QCoreApplication::applicationPid()) + QLatin1Char(')');
  if (!execution_remplacer(l.num, l.detail, texte)) return false;
  l.reservee = texte;
  return true;
}

// The done mark in place of the claim.
void execution_marquer(const LigneTache &l, const QString &marque,
                       const QString &cause = QString()) {
  // A task in error says why on its own row, where the user reads the company's journal.
  const QString suffixe = kCrLfExecution + marque + QLatin1Char(' ') + execution_horodatage() +
                          (cause.isEmpty() ? QString() : QStringLiteral(" : ") + cause);
  if (execution_remplacer(l.num, l.reservee, execution_sansReservation(l.reservee) + suffixe))
    return;
  // Someone changed the row meanwhile (the event card): the mark goes after their text.
  const QString actuel =
      Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {l.num})
          .toString();
  Fiches::Evenements().modifierTous(
      {{QStringLiteral("Detail"), execution_sansReservation(actuel) + suffixe}},
      Filtre(QStringLiteral("Num = ?"), {l.num}));
}

void execution_liberer(const LigneTache &l) {
  execution_remplacer(l.num, l.reservee, execution_sansReservation(l.reservee));
}

// --- the tasks ----------------------------------------------------------------------------

// Parameter 1 of a task: from the second character after the label to the line's end.
QString execution_parametreLigne(const QString &detail, qsizetype posLibelle,
                                 const QString &libelle) {
  const qsizetype debut = posLibelle + libelle.size() + 1;
  if (debut > detail.size()) return {};
  const qsizetype fin = detail.indexOf(kCrLfExecution, debut);
  return detail.mid(debut, fin < 0 ? -1 : fin - debut);
}

struct Modele {
  bool trouve = false;
  QString sujet, contenu;
};

Modele execution_modele(const QString &nom) {
  const QList<QVariantMap> l = Sql::lignes(
      QStringLiteral("SELECT NomModele, Sujet, Contenu FROM Modeles WHERE NomModele = ?"), {nom});
  Modele m;
  if (l.isEmpty()) return m;
  m.trouve = true;
  m.sujet = l.first().value(QStringLiteral("Sujet")).toString();
  m.contenu = l.first().value(QStringLiteral("Contenu")).toString();
  return m;
}

enum class Issue { Fait, Remis, Erreur, ModeleManquant, EnAttente, Interrompre };

// The contact a task's mail is for: the company's contact of that address, else the one the
// company names as its main contact, else its first named contact; -2 (none) when the company
// has no contact.
qint32 execution_contact(qint64 numSoc, const QString &adresse, const QString &nomContact) {
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, Nom, Prenom, Email FROM Contacts"),
      Filtre(QStringLiteral("NumSoc = ?"), {numSoc})
          .et(Visibilite::Regle::deQuiAgit().parSociete(QStringLiteral("NumSoc"))),
      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> contacts = Sql::lignes(f.sql(), f.valeurs());
  const auto texte = [](const QVariantMap &c, const char *nom) {
    return c.value(QString::fromLatin1(nom)).toString().trimmed();
  };
  if (!adresse.isEmpty())
    for (const QVariantMap &c : contacts)
      if (texte(c, "Email").compare(adresse, Qt::CaseInsensitive) == 0)
        return qint32(c.value(QStringLiteral("Num")).toLongLong());
  const QString principal = nomContact.simplified();
  for (const QVariantMap &c : contacts) {
    const QString nom = (texte(c, "Prenom") + QLatin1Char(' ') + texte(c, "Nom")).simplified();
    if (!principal.isEmpty() && nom.compare(principal, Qt::CaseInsensitive) == 0)
      return qint32(c.value(QStringLiteral("Num")).toLongLong());
  }
  for (const QVariantMap &c : contacts)
    if (!texte(c, "Nom").isEmpty() || !texte(c, "Prenom").isEmpty())
      return qint32(c.value(QStringLiteral("Num")).toLongLong());
  return -2;
}

// The address part of a recipient text ("Nom <a@b.fr>" or "a@b.fr").
QString execution_adresse(const QString &destinataire) {
  const qsizetype debut = destinataire.lastIndexOf(QLatin1Char('<'));
  const qsizetype fin = destinataire.lastIndexOf(QLatin1Char('>'));
  if (debut >= 0 && fin > debut) return destinataire.mid(debut + 1, fin - debut - 1).trimmed();
  return destinataire.trimmed();
}

Issue execution_mail(const LigneTache &l, const QString &detail, qsizetype pos,
                     const Systeme::Question &poursuivre) {
  const QString libelle = LibelleTache(4);
  const QString nomModele = execution_parametreLigne(detail, pos, libelle);
  QString destinataire;
  const qsizetype dest = detail.indexOf(QStringLiteral("dest:"));
  if (dest >= 0) {
    const qsizetype fin = detail.indexOf(kCrLfExecution, dest + 5);
    destinataire = detail.mid(dest + 5, fin < 0 ? -1 : fin - dest - 5);
  }
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT NomContact, Email FROM Societes"),
      Filtre(QStringLiteral("Num = ?"), {l.numSoc}).et(Visibilite::Regle::deQuiAgit().societes()));
  const QVariantMap societe = Sql::ligne(lu.sql(), lu.valeurs());
  const QString nomContact = societe.value(QStringLiteral("NomContact")).toString();
  const QString email = societe.value(QStringLiteral("Email")).toString();
  const Modele m = execution_modele(nomModele);
  if (!m.trouve) return Issue::ModeleManquant;

  const Principale &p = principale();
  const QString emailSociete = Parametres::Valeur(QStringLiteral("EmailSociete"));
  MailTache mail;
  mail.expediteur = !emailSociete.isEmpty()
                        ? Parametres::Valeur(QStringLiteral("RaisonSociale")) + QLatin1Char('<') +
                              emailSociete + QLatin1Char('>')
                        : p.Utilisateur + QLatin1Char('<') +
                              Parametres::Valeur(QStringLiteral("MonEmail")) + QLatin1Char('>');
  mail.destinataire =
      destinataire.isEmpty() ? Destinataires::Entree(QString(), nomContact, email) : destinataire;
  // Subject and body are merged as a campaign merges them, for the contact the mail goes to:
  // its own civility and names. A company without any contact keeps its main contact's name
  // and the civility that name gives.
  const qint32 contact =
      execution_contact(l.numSoc, execution_adresse(mail.destinataire), nomContact);
  QString corps = m.contenu.trimmed();
  if (contact < 0) {
    const QString civilite = Civilite(nomContact);
    corps.replace(QStringLiteral("#nom#"), nomContact.toHtmlEscaped());
    corps.replace(QStringLiteral("#prenom#"), QString());
    corps.replace(QStringLiteral("#titre#"), civilite);
    corps.replace(QStringLiteral("#titrelong#"), civilite);
  }
  const MailFusionne fusion = FusionnerMail(m.sujet, corps, qint32(l.numSoc), contact);
  mail.sujet = fusion.sujet;
  mail.html = fusion.corps;
  mail.texte = Systeme::HtmlVersTexte(fusion.corps);

  EnvoiMailTache envoi;
  if (!p.Visible &&
      TraitementChaines::NombreEnTete(Parametres::Valeur(QStringLiteral("TypeEnvoi"))) == 1) {
    // The desktop mail client only shows the mail to someone: nobody is there to send it.
    Systeme::LogError(kLieuExecution, 0,
                      QStringLiteral("Envoi par le client de messagerie impossible sans fenêtre "
                                     "(tâche %1)")
                          .arg(l.num));
  } else {
    envoi = EnvoyerMailTache(mail);
  }
  if (envoi.issue == EnvoiTache::Envoye) return Issue::Fait;
  if (envoi.issue == EnvoiTache::RemisAuClient) return Issue::Remis;
  // The question says why the mail did not leave, before asking.
  const QString question = QStringLiteral("Poursuivre le processus ?");
  if (p.Argument.isEmpty() && email.contains(QLatin1Char('@')) &&
      email.contains(QLatin1Char('.')) &&
      !Systeme::Demander(poursuivre, envoi.raison.isEmpty()
                                         ? question
                                         : envoi.raison + QStringLiteral("\r\n") + question))
    return Issue::Interrompre;
  return Issue::Erreur;
}

Issue execution_categorie(const LigneTache &l, const QString &detail, qsizetype pos,
                          bool *categories, QString *cause) {
  // A process saved before its editor refused the trash's name: refused here too, the task
  // marked in error with the reason.
  const QString categorie =
      Categories::NomCategorie(execution_parametreLigne(detail, pos, LibelleTache(5)));
  if (const QString refus = Categories::RefusNomCategorie(categorie); !refus.isEmpty()) {
    *cause = refus;
    return Issue::Erreur;
  }
  QSqlError erreur;
  if (Fiches::Societes().modifierTous({{QStringLiteral("Categorie"), categorie}},
                                      Filtre(QStringLiteral("Num = ?"), {l.numSoc}), &erreur) < 0) {
    // Refused by the gate (the one the task acts for may not change it) or by the base.
    if (Sql::Cause(erreur) == Sql::CauseEchec::SansDroits) *cause = Fonctionnel::TexteSansDroits();
    return Issue::Erreur;
  }
  *categories = true;
  Systeme::PurgerCache();
  AfficherCategorieFiche(l.numSoc, categorie);
  return Issue::Fait;
}

QString execution_cheminPage() {
  const QString nom =
      principale().Argument.isEmpty()
          ? QStringLiteral("TempOrvelle.html")
          : QStringLiteral("TempOrvelle-%1.html").arg(QCoreApplication::applicationPid());
  return QDir(Plateforme::DossierTemp()).filePath(nom);
}

// Loads the page into a hidden page component and prints it on the printer without a
// dialog, each step within the time limit.
// On failure `cause` says why (in French), and the error log has it with the task's number.
bool execution_imprimer(const QString &html, qint64 num, QString *cause) {
  const auto echec = [num, cause](const QString &raison) {
    *cause = raison;
    Systeme::LogError(kLieuExecution, 0,
                      QStringLiteral("Impression de la tâche %1 impossible : ").arg(num) + raison);
    return false;
  };
  const QString chemin = execution_cheminPage();
  QFile::remove(chemin);
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly))
    return echec(QStringLiteral("la page à imprimer n'a pas pu être écrite (") + f.errorString() +
                 QLatin1Char(')'));
  f.write("<meta charset=\"utf-8\">\r\n");
  f.write(html.toUtf8());
  f.write("\r\n");
  if (!f.commit())
    return echec(QStringLiteral("la page à imprimer n'a pas pu être écrite (") + f.errorString() +
                 QLatin1Char(')'));

  std::unique_ptr<QPrinter> imprimante;
  if (execution_fabrique()) {
    imprimante = execution_fabrique()();
  } else {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) imprimante = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  }
  if (!imprimante) return echec(QStringLiteral("aucune imprimante n'est installée sur ce poste"));
  const QString nomImprimante = imprimante->printerName();

  // Loaded and printed hidden: never shown, so that no window of its own appears.
  auto *page = new PageWeb;
  page->resize(800, 1000);
  bool charge = false;
  {
    QEventLoop boucle;
    QObject::connect(page, &PageWeb::Charge, &boucle, [&](bool ok) {
      charge = ok;
      boucle.quit();
    });
    QTimer::singleShot(execution_delai(), &boucle, &QEventLoop::quit);
    if (page->AfficherFichier(chemin, PageWeb::Contenu::Programme)) boucle.exec();
  }
  if (!charge) {
    delete page;
    return echec(QStringLiteral("la page à imprimer n'a pas pu être préparée"));
  }
  // The printer lives until the print ends, even after the time limit.
  QPrinter *p = imprimante.release();
  bool fini = false, ok = false;
  QEventLoop boucle;
  QPointer<QEventLoop> garde(&boucle);
  QObject::connect(page, &PageWeb::Imprime, page, [&fini, &ok, garde, page, p](bool b) {
    if (garde) {
      fini = true;
      ok = b;
      garde->quit();
    }
    delete p;
    page->deleteLater();
  });
  QTimer::singleShot(execution_delai(), &boucle, &QEventLoop::quit);
  page->Imprimer(p);
  if (!fini) boucle.exec();
  if (!fini) return echec(QStringLiteral("l'impression n'a pas abouti dans le délai"));
  if (!ok)
    return echec(
        nomImprimante.isEmpty()
            ? QStringLiteral("l'imprimante a refusé l'impression")
            : QStringLiteral("l'imprimante « %1 » a refusé l'impression").arg(nomImprimante));
  return true;
}

Issue execution_impression(const LigneTache &l, const QString &detail, qsizetype pos,
                           QString *cause) {
  // The template's name, to the line's end (the line naming whom the task acts for follows).
  const QString nom = execution_parametreLigne(detail, pos, LibelleTache(6));
  const Modele m = execution_modele(nom);
  if (!m.trouve) return Issue::EnAttente;
  // The candidate whose own company is the task's, or none.
  qint32 numCV = -1;
  if (Fonctionnel::TableExiste(QStringLiteral("CV"))) {
    const Filtre f = Sql::avecCondition(QStringLiteral("SELECT Num FROM CV"),
                                        Filtre(QStringLiteral("NumSoc = ?"), {l.numSoc})
                                            .et(Visibilite::Regle::deQuiAgit().candidats()),
                                        QStringLiteral("ORDER BY Num") + Sql::limite(1));
    const QVariant n = Sql::valeur(f.sql(), f.valeurs());
    if (n.isValid() && n.toLongLong() > 0) numCV = qint32(n.toLongLong());
  }
  const QString html = FusionnerModele(m.contenu, qint32(l.numSoc), -1, numCV);
  return execution_imprimer(html, l.num, cause) ? Issue::Fait : Issue::Erreur;
}

}  // namespace

QString MarqueExecutee() {
  return Systeme::Libelle(QStringLiteral("Tâche exécutée le"));
}

QString MarqueRemiseClient() {
  return Systeme::Libelle(QStringLiteral(
      "Tâche exécutée : e-mail remis au client de messagerie, envoi non confirmé, le"));
}

QString MarqueErreur() {
  return Systeme::Libelle(QStringLiteral("Tâche exécutée avec erreur le"));
}

QString MarqueModeleManquant() {
  return Systeme::Libelle(QStringLiteral("Tâche exécutée avec erreur (Modele manquant) le"));
}

QString DebutMandant() {
  return DebutMandat();
}

QString Mandant(const QString &detail) {
  return MandatDeTache(detail);
}

QString DebutReservation() {
  return QStringLiteral("Tâche en cours d'exécution le");
}

int DelaiReservationMinutes() {
  return 30;
}

QString Civilite(const QString &nomContact) {
  const qsizetype blanc = nomContact.indexOf(QLatin1Char(' '));
  if (blanc < 3) return {};
  return TraitementChaines::EstFeminin(nomContact.left(blanc + 1))
             ? Systeme::Libelle(QStringLiteral("Madame"))
             : Systeme::Libelle(QStringLiteral("Monsieur"));
}

void DefinirImprimante(FabriqueImprimante fabrique) {
  execution_fabrique() = std::move(fabrique);
}

void DefinirDelaiImpression(int ms) {
  execution_delai() = ms;
}

BilanExecution ExecuterTaches(const Systeme::Question &poursuivre) {
  BilanExecution bilan;
  const Principale &p = principale();
  if (Parametres::Coche(QStringLiteral("NePasExecuterProcessus"))) return bilan;
  if (p.Argument == QLatin1String("Auto"))
    Systeme::EcrireFichier(Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"),
                           execution_horodatage() + QStringLiteral(" : processus exec taches"), 1);
  const bool interactif = p.Argument.isEmpty();
  const QDate aujourdhui = Horloge::aujourdhui();
  const QList<QVariantMap> rangees = Sql::lignes(
      QStringLiteral("SELECT Num, NumSoc, Detail FROM Evenements WHERE DateEvenement >= ? AND "
                     "DateEvenement < ? ORDER BY Num"),
      {QDateTime(aujourdhui.addDays(-1), QTime(0, 0)),
       QDateTime(aujourdhui.addDays(1), QTime(0, 0))});
  if (rangees.isEmpty()) return bilan;

  // Alerts (tasks 0 and 1) are not the runner's: the interactive copy of each user they name
  // shows them in front and marks them (data/processus.h), whatever copy runs the tasks.
  const QString libelles[3] = {LibelleTache(4), LibelleTache(5), LibelleTache(6)};
  bool categories = false;
  // The run's progress on the status line, cleared however the run ends (an interruption).
  std::optional<LiensFenetre::LigneEtat> ligne;
  if (interactif) ligne.emplace(QString());
  for (const QVariantMap &r : rangees) {
    LigneTache l;
    l.num = r.value(QStringLiteral("Num")).toLongLong();
    const QVariant soc = r.value(QStringLiteral("NumSoc"));
    l.numSoc = soc.isNull() ? -1 : soc.toLongLong();
    l.detail = r.value(QStringLiteral("Detail")).toString();
    const QString detail = execution_sansReservation(l.detail);
    if (detail.contains(QStringLiteral("(TRC")) &&
        !detail.contains(QStringLiteral("Tâche exécutée")) &&
        !execution_reserveeAilleurs(l.detail)) {
      int genre = -1;
      qsizetype pos = -1;
      for (int i = 0; i < 3 && genre < 0; ++i) {
        pos = detail.indexOf(libelles[i]);
        if (pos >= 0) genre = 4 + i;
      }
      // A mail without a company stays pending.
      if (genre == 4 && l.numSoc <= -1) genre = -1;
      if (genre >= 0 && execution_reserver(l)) {
        Issue issue = Issue::Erreur;
        QString cause;
        {
          // The task acts for the user its row names: his rights, what he may see. The claim
          // and the done mark stay the runner's own.
          const QString mandant = Mandant(detail);
          std::optional<Portail::ActeurDelegue> acteur;
          if (!mandant.isEmpty()) acteur.emplace(mandant);
          if (acteur && (!acteur->ok() || !Visibilite::SocieteVisible(l.numSoc)))
            cause = Fonctionnel::TexteSansDroits();
          else if (genre == 4)
            issue = execution_mail(l, detail, pos, poursuivre);
          else if (genre == 5)
            issue = execution_categorie(l, detail, pos, &categories, &cause);
          else
            issue = execution_impression(l, detail, pos, &cause);
        }
        switch (issue) {
          case Issue::Fait:
            execution_marquer(l, MarqueExecutee());
            ++bilan.executees;
            break;
          case Issue::Remis:
            execution_marquer(l, MarqueRemiseClient());
            ++bilan.executees;
            break;
          case Issue::Erreur:
            execution_marquer(l, MarqueErreur(), cause);
            ++bilan.executees;
            ++bilan.enErreur;
            if (bilan.premiereCause.isEmpty()) bilan.premiereCause = cause;
            break;
          case Issue::ModeleManquant:
            execution_marquer(l, MarqueModeleManquant());
            ++bilan.executees;
            ++bilan.enErreur;
            break;
          case Issue::EnAttente:
            execution_liberer(l);
            break;
          case Issue::Interrompre:
            execution_liberer(l);
            bilan.interrompu = true;
            return bilan;
        }
      }
    }
    ++bilan.lignes;
    if (ligne) ligne->changer(QStringLiteral("Processus auto  ") + QString::number(bilan.lignes));
  }
  if (ligne) {
    ligne->changer(QStringLiteral(" - Fin d'exécution des processus"));
    ligne.reset();
    if (categories) ActualiserListeCategories();
  }
  return bilan;
}

void ExecuterTachesProcessus(const Systeme::Question &poursuivre) {
  const BilanExecution b = ExecuterTaches(poursuivre);
  if (b.executees == 0)
    CompteRendu::Noter(QStringLiteral("aucune tâche due"));
  else
    CompteRendu::Noter(QStringLiteral("%1 tâche(s) exécutée(s), dont %2 en erreur")
                           .arg(b.executees)
                           .arg(b.enErreur));
  if (b.enErreur > 0)
    CompteRendu::Echec(
        QStringLiteral("%1 tâche(s) de processus en erreur").arg(b.enErreur) +
        (b.premiereCause.isEmpty() ? QString() : QStringLiteral(" : ") + b.premiereCause));
}

}  // namespace ModProcessus
