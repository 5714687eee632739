/*
 * Reads and writes the rows behind the mailbox commands, then runs those commands for the window.
 * The functions in ActionsMessagerie take a row number or a name, build bound queries, the reads
 * limited to what the user may see, and give back a value, an empty optional or a status. The
 * FormMessagerie methods take the current numbers from m_etat, call those functions and turn the
 * outcome into a message, a reloaded list or another screen. Replies, prints and candidate texts
 * travel through screen properties or temporary files, so each must be prepared before it is
 * handed on.
 */
#include "mailbox/actionsmessagerie.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/remise.h"
#include "cvimport/lecturefic.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/modevenements.h"
#include "imports/assistimport.h"
#include "imports/assistimportsoc.h"
#include "imports/formassistimportsoc.h"
#include "imports/signaturesocietes.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"
#include "mailbox/formmessagerie.h"
#include "mailbox/listemessagerie.h"
#include "mailbox/reglesmessagerie.h"
#include "mailbox/vuemessagerie.h"
#include "mailfolder/dossieroutlook.h"
#include "ui/dialogues.h"
#include "ui/pageweb.h"

namespace ActionsMessagerie {

namespace {

QString actionsMessagerie_texte(const QVariantMap &l, const char *colonne) {
  return l.value(QString::fromLatin1(colonne)).toString();
}

}  // namespace

std::optional<Mail> LireMail(qint64 num) {
  if (num <= 0) return std::nullopt;
  // A mail the user may read; the company it was filed on only when he may see it, else an
  // answer is filed with none.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // This expression is compared with 1 to decide whether NumSoc may be returned. It stands in the
  // SELECT list, ahead of the WHERE clause, so its bound values are passed apart from those of the
  // condition; mixing the two would shift the positional ? values.
  const Filtre nommee = ListeMessagerie::SocieteNommee(regle);
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, nomExpediteur, EmailExpediteur, NomDestinataire, "
                     "emaildestinataire, DateHeure, Sujet, Contenu, Type, CASE WHEN ") +
          nommee.sql() + QStringLiteral(" = 1 THEN NumSoc ELSE 0 END AS NumSoc FROM Messages"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(ListeMessagerie::MailsLisibles(regle)), QString(),
      nommee.valeurs());
  const QVariantMap l = Sql::ligne(f.sql(), f.valeurs());
  if (l.isEmpty()) return std::nullopt;
  Mail m;
  m.Num = num;
  m.nomExpediteur = actionsMessagerie_texte(l, "nomExpediteur");
  m.EmailExpediteur = actionsMessagerie_texte(l, "EmailExpediteur");
  m.NomDestinataire = actionsMessagerie_texte(l, "NomDestinataire");
  m.emaildestinataire = actionsMessagerie_texte(l, "emaildestinataire");
  const QDateTime date = Sql::lireDateHeure(l.value(QStringLiteral("DateHeure")));
  m.DateHeure = date.isValid() ? QLocale(QLocale::French, QLocale::France)
                                     .toString(date, QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                               : actionsMessagerie_texte(l, "DateHeure");
  m.Sujet = actionsMessagerie_texte(l, "Sujet");
  m.Contenu = actionsMessagerie_texte(l, "Contenu");
  m.Type = actionsMessagerie_texte(l, "Type");
  m.NumSoc = l.value(QStringLiteral("NumSoc")).toLongLong();
  return m;
}

std::optional<Evenement> LireEvenement(qint64 num) {
  if (num <= 0) return std::nullopt;
  // An event of a company the user may not see reads as gone.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, NumSoc, Utilisateur, Detail FROM Evenements"),
      Filtre(QStringLiteral("Num = ?"), {num})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc"))));
  const QVariantMap l = Sql::ligne(f.sql(), f.valeurs());
  if (l.isEmpty()) return std::nullopt;
  Evenement e;
  e.Num = num;
  // A null NumSoc would become 0 through toLongLong(), so it is told apart here and gives -1, the
  // value an Evenement starts with.
  e.NumSoc = l.value(QStringLiteral("NumSoc")).isNull()
                 ? -1
                 : l.value(QStringLiteral("NumSoc")).toLongLong();
  e.Utilisateur = actionsMessagerie_texte(l, "Utilisateur");
  e.Detail = actionsMessagerie_texte(l, "Detail");
  return e;
}

// The folder decides what deleting means, so the caller passes the one on screen. A mail deleted
// from folder 1 is marked DELETED; deleted again from folder 3, its row is removed by Effacer.
// Another folder, 2 for instance, changes nothing and gives false.
bool Supprimer(qint64 num, int dossier) {
  if (num <= 0) return false;
  if (dossier == 3) return Effacer(num);
  if (dossier != 1 && dossier != 5 && dossier != 12) return false;
  return Sql::modifier(QStringLiteral("Messages"),
                       {{QStringLiteral("Type"), QStringLiteral("DELETED")}},
                       Filtre(QStringLiteral("Num = ?"), {num})) > 0;
}

// Supprimer keeps no copy of the Type it overwrites, so no earlier value can be put back: the mail
// simply returns with an empty one.
bool Restaurer(qint64 num) {
  if (num <= 0) return false;
  return Sql::modifier(QStringLiteral("Messages"), {{QStringLiteral("Type"), QString()}},
                       Filtre(QStringLiteral("Num = ?"), {num})) > 0;
}

bool Effacer(qint64 num) {
  if (num <= 0) return false;
  return Sql::supprimer(QStringLiteral("Messages"), Filtre(QStringLiteral("Num = ?"), {num})) > 0;
}

// Three lookups run from strict to loose, each only when the one before found nothing, and the
// first to find something decides. With "Alpha" and "Alpha Sud" stored, "Alpha" gives one company
// by its exact name, while "Alph" reaches the partial lookup and gives two. Only a count of 1
// fills numSoc and raisonSociale.
Recherche ChercherSociete(const QString &nom) {
  Recherche r;
  // A cancelled box or a blank name would match every company through the partial lookup.
  if (nom.trimmed().isEmpty()) return r;
  // Among the companies the user may see only.
  const Filtre vues = Visibilite::Societes();
  const auto lire = [&vues](const Filtre &condition) {
    const Filtre f = Sql::avecCondition(QStringLiteral("SELECT Num, RaisonSociale FROM Societes"),
                                        condition.et(vues), QStringLiteral("ORDER BY Num"));
    return Sql::lignes(f.sql(), f.valeurs());
  };
  QList<QVariantMap> l = lire(Filtre(QStringLiteral("RaisonSociale = ?"), {nom}));
  if (l.isEmpty()) {
    // Each form of the typed name (as typed, and folded as names are stored).
    QStringList ou;
    QVariantList valeurs;
    // Each form is escaped before the % signs are added, so a typed % or _ counts as that
    // character and not as a wildcard. Two forms give two LIKE tests joined by OR, with two values
    // in the same order.
    for (const QString &forme : TraitementChaines::FormesRecherche(nom)) {
      ou << QStringLiteral("RaisonSociale LIKE ?") + Sql::clauseEchappement();
      valeurs << QStringLiteral("%") + Sql::echapperLike(forme) + QStringLiteral("%");
    }
    // SQL binds AND more tightly than OR, so the parentheses keep the name tests together when the
    // visibility condition is joined to them.
    l = lire(
        Filtre(QLatin1Char('(') + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')'), valeurs));
  }
  if (l.isEmpty()) {
    // The one look-up of a company a mail names, by its keys ("Mueller Soehne" finds
    // "MULLER SOHNE"), among the same companies.
    bool ok = false;
    const QList<qint64> parCle = Fonctionnel::SocietesDeCle(nom, &ok, vues);
    if (ok && !parCle.isEmpty())
      l = lire(
          Filtre(QStringLiteral("Num IN (") + Filtre::ListeEntiers(parCle) + QLatin1Char(')')));
  }
  r.nombre = int(l.size());
  if (r.nombre == 1) {
    r.numSoc = l.first().value(QStringLiteral("Num")).toLongLong();
    r.raisonSociale = l.first().value(QStringLiteral("RaisonSociale")).toString();
  }
  return r;
}

// Nothing is written until the right, the company and the mail have been checked, and
// MenuAssocier_Click words each status. Aucune stands both for a name without a company and for a
// mail that can no longer be read.
Association Associer(qint64 num, const QString &nom, const QString &utilisateur, qint64 *numSoc) {
  // The event it writes is the user's own filing: right 2, asked before anything.
  if (!ModEvenements::ExigerDroitEvenements()) return Association::SansDroit;
  const Recherche r = ChercherSociete(nom);
  if (r.nombre > 1) return Association::Plusieurs;
  if (r.nombre != 1) return Association::Aucune;
  // A mail gone meanwhile gets no event of its own; one filed on a company the user may not
  // see stays there.
  bool lu = false;
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre nommee = ListeMessagerie::SocieteNommee(regle);
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT nomExpediteur, EmailExpediteur, Sujet, DateHeure, Contenu, ") +
          nommee.sql() + QStringLiteral(" AS Nommee FROM Messages"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(ListeMessagerie::MailsLisibles(regle)), QString(),
      nommee.valeurs());
  const QList<QVariantMap> mails = Sql::lignes(f.sql(), f.valeurs(), &lu);
  if (!lu) return Association::Echec;
  if (mails.isEmpty()) return Association::Aucune;
  const QVariantMap &mail = mails.first();
  if (mail.value(QStringLiteral("Nommee")).toInt() != 1) return Association::SansDroit;
  // This is set before the writes, so the number means a completed link only when the status
  // returned is Associee.
  if (numSoc) *numSoc = r.numSoc;
  Sql::Transaction t;
  const int n =
      Sql::modifier(QStringLiteral("Messages"),
                    {{QStringLiteral("NumSoc"), r.numSoc},
                     {QStringLiteral("ResultatMAJ"),
                      Sql::couper(QStringLiteral("Messages"), QStringLiteral("ResultatMAJ"),
                                  QStringLiteral("Ajout manuel ") + r.raisonSociale)}},
                    Filtre(QStringLiteral("Num = ?"), {num}));
  if (n < 0) return Association::Echec;
  // Drops the milliseconds: 14:03:27.845 becomes 14:03:27.000, so both dates of the event are
  // written to the whole second.
  const auto seconde = [](const QDateTime &d) {
    return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
  };
  const QDateTime maintenant = seconde(Horloge::maintenant());
  // The event carries the mail's own date. One that cannot be read gives way to the present
  // moment, so DateEvenement is filled all the same.
  QDateTime envoi = Sql::lireDateHeure(mail.value(QStringLiteral("DateHeure")));
  envoi = envoi.isValid() ? seconde(envoi) : maintenant;
  const QString detail =
      StockMails::TexteReception(mail.value(QStringLiteral("nomExpediteur")).toString(),
                                 mail.value(QStringLiteral("EmailExpediteur")).toString(),
                                 mail.value(QStringLiteral("Sujet")).toString(),
                                 mail.value(QStringLiteral("Contenu")).toString());
  const qint64 evt = Fiches::Evenements()
                         .inserer({{QStringLiteral("NumSoc"), r.numSoc},
                                   {QStringLiteral("DateEvenement"), envoi},
                                   {QStringLiteral("DateCreationEvt"), maintenant},
                                   {QStringLiteral("Utilisateur"), utilisateur},
                                   {QStringLiteral("Detail"), detail}})
                         .num;
  // A negative number means the event was not written. valider() is reached only when it was, so
  // the mail's new company is not kept without its event.
  if (evt < 0 || !t.valider()) return Association::Echec;
  return Association::Associee;
}

qint64 NumSocMail(qint64 num) {
  if (num <= 0) return 0;
  // None when the user may not see it.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre nommee = ListeMessagerie::SocieteNommee(regle);
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT CASE WHEN ") + nommee.sql() +
          QStringLiteral(" = 1 THEN NumSoc ELSE 0 END FROM Messages"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(ListeMessagerie::MailsLisibles(regle)), QString(),
      nommee.valeurs());
  return Sql::valeur(f.sql(), f.valeurs()).toLongLong();
}

// Only a blank address is turned away; another is compared as given, without trimming. Callers
// test the sign of the result, since -1 and not 0 means none.
qint64 ContactParEmail(const QString &email) {
  if (email.trimmed().isEmpty()) return -1;
  // Only a contact of a company the user may see: the card would not open another.
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT Num FROM Contacts"),
      Filtre(QStringLiteral("Email = ?"), {email})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Contacts.NumSoc"))),
      QStringLiteral("ORDER BY Num") + Sql::limite(1));
  return q.next() ? q.value(0).toLongLong() : -1;
}

QString CheminEml(qint64 num) {
  return PiecesJointes::FichierEMail(num);
}

// Mail 42 gives ContenuMail42.txt. The number keeps two mails apart, but a second analysis of the
// same mail reuses the name, hence the removals before and after it in BoutonZel2_Click.
QString FichierTexteMail(qint64 num) {
  return Plateforme::DossierTemp() + QStringLiteral("/ContenuMail") + QString::number(num) +
         QStringLiteral(".txt");
}

// The result is judged by its wording: either fragment, with this exact case and accent, refuses
// the text. An empty result passes here, and GarderTexteCandidat still refuses when there is no
// company.
bool ResultatGardeTexte(const QString &resultat) {
  return !resultat.contains(QStringLiteral("Ignoré")) &&
         !resultat.contains(QStringLiteral("ni lettre"));
}

// The company arrives as text: " 57 " gives 57, while an empty string or "abc" fails the
// conversion and nothing is kept.
QString GarderTexteCandidat(const QString &numsocMail, const QString &fichier, qint64 num) {
  bool ok = false;
  const qint64 numSoc = numsocMail.trimmed().toLongLong(&ok);
  // No candidate company: the text would land in a folder of no company.
  if (!ok || numSoc <= 0 || !QFileInfo::exists(fichier)) return {};
  // The two stores answer differently: blob mode gives the file's bare name, the other the full
  // path of the copy. What they share is that empty means not kept.
  if (ModFicODBC::EstModeMySQL()) {
    const qint64 doc =
        Systeme::AfficherValeur(ModFicODBC::AjoutFicODBC(int(numSoc), fichier, true));
    return doc >= 0 ? QFileInfo(fichier).fileName() : QString();
  }
  const QString dossier = principale().Chemin + QStringLiteral("/PJ/S") + QString::number(numSoc);
  if (!QDir().mkpath(dossier)) return {};
  const QString cible =
      dossier + QStringLiteral("/ContenuMail") + QString::number(num) + QStringLiteral(".txt");
  // QFile::copy does not overwrite, so a text kept earlier for the same mail has to go first or
  // the copy would fail.
  QFile::remove(cible);
  return QFile::copy(fichier, cible) ? cible : QString();
}

}  // namespace ActionsMessagerie

// --- the window's commands ---------------------------------------------------------------------

namespace {

// The mailbox lies over the main window when their lefts are less than 5000 twips apart.
bool actionsMessagerie_surPrincipale(const QWidget *fenetre) {
  // Only the left edges count, whatever the tops. At 15 twips a pixel, 5000 twips are about 333
  // pixels: lefts of 100 and 400 pass (4500 twips), 100 and 500 do not (6000).
  const QWidget *p = Systeme::FenetrePrincipale();
  if (!p || p == fenetre) return false;
  return std::abs(Systeme::PixelsEnTwips(fenetre->frameGeometry().left()) -
                  Systeme::PixelsEnTwips(p->frameGeometry().left())) < 5000;
}

// One of the two addresses is enough. With both missing the result is true whatever the user
// answers, so the calling command stops even when the settings page was opened, and has to be
// started again afterwards.
bool actionsMessagerie_adresseManquante() {
  if (!Parametres::Valeur(QStringLiteral("MonEmail")).isEmpty() ||
      !Parametres::Valeur(QStringLiteral("EmailSociete")).isEmpty())
    return false;
  if (Systeme::AfficherMessage(ReglesMessagerie::QuestionAdresse(), true) == 1) {
    Ecrans::AfficherParam(1);
    if (QWidget *p = Ecrans::SiCharge(QStringLiteral("FormParametres")))
      if (auto *w = p->findChild<QWidget *>(QStringLiteral("MonEmail"))) w->setFocus();
  }
  return true;
}

}  // namespace

bool FormMessagerie::AdresseManquante() {
  return actionsMessagerie_adresseManquante();
}

// Fills the composer through its properties, in an order that matters: sender, recipient and
// subject, then the body, then the company, and last the final subject, which is built from the
// one set before. From folder 2, where the current row is an event, only a forward is prepared.
void FormMessagerie::PreparerReponse(bool transfert) {
  const int dossier = m_etat.DossierCourant;
  const bool mail = ReglesMessagerie::EstDossierMail(dossier);
  if (!mail && dossier != 2) return;
  QWidget *composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!composeur) return;
  const QString emetteur = principale().Utilisateur + QStringLiteral("<") +
                           Parametres::Valeur(QStringLiteral("MonEmail")) + QStringLiteral(">");
  QString corps;
  qint64 numSoc = -1;
  if (mail) {
    const auto m = ActionsMessagerie::LireMail(m_etat.NumMessageCourant);
    if (!m) return;
    composeur->setProperty("Emetteur", emetteur);
    composeur->setProperty("Destinataire", m->EmailExpediteur);
    composeur->setProperty("Sujet", m->Sujet);
    corps = ReglesMessagerie::CorpsReponse(m->EmailExpediteur, m->emaildestinataire, m->Sujet,
                                           m->Contenu);
    numSoc = m->NumSoc;
  } else {
    if (!transfert) return;
    const auto e = ActionsMessagerie::LireEvenement(m_etat.NumEvenementCourant);
    if (!e) return;
    composeur->setProperty("Emetteur", emetteur);
    composeur->setProperty("Destinataire", QString());
    composeur->setProperty("Sujet", QString());
    corps = ReglesMessagerie::CorpsTransfertEvenement(
        e->Utilisateur, ModEvenements::DeterminerTypeAction(e->Detail), e->Detail);
    numSoc = e->NumSoc;
  }
  Ecrans::ComposerCorps(corps);
  composeur->setProperty("NumSoc", numSoc);
  // A mail or an event of no company (a sender who is no contact): the answer is filed with
  // none, not with whatever company the card shows.
  composeur->setProperty("SansSociete", numSoc <= 0);
  Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  composeur->setProperty(
      "Sujet", ReglesMessagerie::SujetReponse(composeur->property("Sujet").toString(), transfert));
  // A forward has no recipient yet, so the mail's sender put there earlier is taken out and that
  // field gets the focus. A reply already has one, so the cursor goes to the body.
  if (transfert) {
    composeur->setProperty("Destinataire", QString());
    if (auto *w = composeur->findChild<QWidget *>(QStringLiteral("Destinataire"))) w->setFocus();
  } else if (auto *w = composeur->findChild<QWidget *>(QStringLiteral("EditeurHTML"))) {
    w->setFocus();
  }
}

void FormMessagerie::ImprimerMessage() {
  const auto m = ActionsMessagerie::LireMail(m_etat.NumMessageCourant);
  auto echec = [] { Systeme::AfficherMessage(ReglesMessagerie::MessageImpressionImpossible()); };
  if (!m) {
    echec();
    return;
  }
  ReglesMessagerie::MailImprime p;
  p.nomExpediteur = m->nomExpediteur;
  p.emailExpediteur = m->EmailExpediteur;
  p.nomDestinataire = m->NomDestinataire;
  p.emailDestinataire = m->emaildestinataire;
  p.dateHeure = m->DateHeure;
  p.sujet = m->Sujet;
  p.contenu = m->Contenu;
  m_etat.CheminFichier = Plateforme::DossierTemp() + QStringLiteral("/Quelvar.html");
  QFile::remove(m_etat.CheminFichier);
  if (!Systeme::EcrireFichier(m_etat.CheminFichier, ReglesMessagerie::PageImpression(p), 0)) {
    echec();
    return;
  }
  ApercuFichier(m_etat.CheminFichier, int(PageWeb::Contenu::Programme));
}

// Loads a file in a hidden page and previews it once loaded. Three things can end the wait: the
// load signal, the 15-second timer, or AfficherFichier refusing at once. The shared flag fin lets
// the first of them act and silences the others, so the user gets one preview or one message.
void FormMessagerie::ApercuFichier(const QString &fichier, int contenu) {
  if (!m_impression) {
    m_impression = new PageWeb(this);
    m_impression->setObjectName(QStringLiteral("PageImpression"));
    m_impression->hide();
  }
  auto echec = [] { Systeme::AfficherMessage(ReglesMessagerie::MessageImpressionImpossible()); };
  // The preview opens once the page has loaded; a page that never loads ends with the message.
  auto *garde = new QTimer(m_impression);
  garde->setSingleShot(true);
  auto fin = std::make_shared<bool>(false);
  // Turns null if the page is destroyed while loading, where a plain pointer captured by the slot
  // would be left dangling.
  QPointer<PageWeb> page = m_impression;
  // The connection is known only after connect() returns, yet the slot itself must cut it, so both
  // share this holder. Left uncut, the slots of earlier prints would pile up on the reused page.
  auto connexion = std::make_shared<QMetaObject::Connection>();
  *connexion =
      connect(m_impression, &PageWeb::Charge, this, [page, fin, garde, connexion, echec](bool ok) {
        if (*fin) return;
        *fin = true;
        QObject::disconnect(*connexion);
        garde->deleteLater();
        if (!ok || !page) {
          echec();
          return;
        }
        if (apercuImpression())
          apercuImpression()(page);
        else
          page->ApercuAvantImpression();
      });
  connect(garde, &QTimer::timeout, this, [fin, connexion, echec] {
    if (*fin) return;
    *fin = true;
    QObject::disconnect(*connexion);
    echec();
  });
  garde->start(15000);  // a first page may wait for the browser process to start
  // AfficherFichier may have signalled a failure before returning. fin is then already set and the
  // message shown, and testing it prevents a second one.
  if (!m_impression->AfficherFichier(fichier, PageWeb::Contenu(contenu)) && !*fin) {
    *fin = true;
    QObject::disconnect(*connexion);
    garde->deleteLater();
    echec();
  }
}

void FormMessagerie::ImprimerVue() {
  // In HTML mode the header and the mail's own page are printed together: the header block
  // (our own escaped text) at the top of the mail's page, read as outside content.
  if (PageWeb *courrier = vueCourrier(); courrier && courrier->isVisible()) {
    QFile source(m_pageCourrier);
    if (!source.open(QIODevice::ReadOnly)) {
      Systeme::AfficherMessage(ReglesMessagerie::MessageImpressionImpossible());
      return;
    }
    const QString page =
        ReglesMessagerie::PageCourrierImprimee(m_blocEntete, QString::fromUtf8(source.readAll()));
    const QString fichier =
        QFileInfo(m_pageCourrier).absolutePath() + QStringLiteral("/TempEmailImpression.html");
    QFile::remove(fichier);
    if (!Systeme::EcrireFichier(fichier, page, 0)) {
      Systeme::AfficherMessage(ReglesMessagerie::MessageImpressionImpossible());
      return;
    }
    ApercuFichier(fichier, int(PageWeb::Contenu::Courrier));
    return;
  }
  if (apercuImpression())
    apercuImpression()(m_vue);
  else
    m_vue->ApercuAvantImpression();
}

void FormMessagerie::EffacerMessage() {
  ActionsMessagerie::Effacer(m_etat.NumMessageCourant);
  m_vue->Vider();
  ChargerListe(m_etat.DossierCourant);
}

void FormMessagerie::ImporterSocietesOutlook() {
  if (AdresseManquante()) return;
  if (!Outlook::Disponible()) {
    Systeme::AfficherMessage(QStringLiteral("Vous ne pouvez pas accéder à cette fonctionnalité"));
    return;
  }
  auto *assistant =
      qobject_cast<FormAssistImportSoc *>(Ecrans::Devant(QStringLiteral("FormAssistImportSoc")));
  if (!assistant) return;
  assistant->setSourceCV(2);
  assistant->setProperty("GaucheAnalyseMails", 840);
  assistant->show();
}

// Looks for the raw mail in the base folder, then, in blob mode only, writes a copy named
// EMail<n>.eml. CheminFichier follows the file actually used. A missing piece ends the command
// without a message.
void FormMessagerie::MenuDetailHTML_Click() {
  const qint64 n = m_etat.NumMessageCourant;
  if (n <= 0) return;
  m_etat.CheminFichier = ActionsMessagerie::CheminEml(n);
  QString chemin = m_etat.CheminFichier;
  if (!QFileInfo::exists(chemin) && ModFicODBC::EstModeMySQL()) {
    // Blob mode keeps the raw mail in the base, under the row's source: a copy in the private
    // temporary folder.
    const QString source = VueMessagerie::LireMail(n).source;
    if (source.isEmpty()) return;
    const QVariant octets = Systeme::AfficherValeur(ModFicODBC::LireEmlODBC(int(n), source));
    if (octets.isNull() || octets.toByteArray().isEmpty()) return;
    chemin = Plateforme::DossierTemp() + QStringLiteral("/EMail") + QString::number(n) +
             QStringLiteral(".eml");
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets.toByteArray()) < 0) return;
    // Closed before it is handed over, since buffered bytes may reach the disk only then.
    f.close();
    m_etat.CheminFichier = chemin;
  }
  // This test covers both origins: a file that still does not exist, or whose type the platform
  // counts as executable, is not handed over.
  if (!QFileInfo::exists(chemin) || Plateforme::EstTypeExecutable(chemin)) return;
  Remise::RemettreFichier(chemin);
}

// The right is tested here so that the user does not type a name in vain; Associer tests it again
// for itself before writing.
void FormMessagerie::MenuAssocier_Click() {
  if (m_etat.NumMessageCourant <= 0) return;
  // Refused before the name is asked.
  if (QString refus; !ModEvenements::ExigerDroitEvenements(&refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  QString nom;
  if (saisirNomSociete()) {
    nom = saisirNomSociete()(this);
  } else {
    nom = Dialogues::SaisirTexte(this, QStringLiteral("Associer à une société"),
                                 QStringLiteral("Nom de la société"));
  }
  // Cancelled, or nothing typed: nothing to say.
  if (nom.trimmed().isEmpty()) return;
  qint64 numSoc = 0;
  switch (ActionsMessagerie::Associer(m_etat.NumMessageCourant, nom, principale().Utilisateur,
                                      &numSoc)) {
    case ActionsMessagerie::Association::Plusieurs:
      Systeme::AfficherMessage(QStringLiteral("Plusieurs sociétés correspondent à ") + nom);
      break;
    case ActionsMessagerie::Association::Aucune:
      Systeme::AfficherMessage(QStringLiteral("Aucune société ne correspond à ") + nom);
      break;
    case ActionsMessagerie::Association::SansDroit:
      Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
      break;
    case ActionsMessagerie::Association::Echec:
      Systeme::LogError(QStringLiteral("FormMessagerie.MenuAssocier_Click"), 0,
                        QStringLiteral("Association du message ") +
                            QString::number(m_etat.NumMessageCourant) +
                            QStringLiteral(" impossible"));
      Systeme::AfficherMessage(
          Sql::MessageEchec(QStringLiteral("Le message n'a pas pu être associé à la société")));
      break;
    case ActionsMessagerie::Association::Associee:
      Systeme::AfficherMessage(QStringLiteral("Message associé à la société ") +
                               VueMessagerie::RaisonSociale(numSoc));
      break;
  }
}

void FormMessagerie::MenuSupprimer_Click() {
  if (ActionsMessagerie::Supprimer(m_etat.NumMessageCourant, m_etat.DossierCourant))
    ChargerListe(m_etat.DossierCourant);
}

void FormMessagerie::MenuRestaurer_Click() {
  if (!ReglesMessagerie::EstDossierMail(m_etat.DossierCourant)) return;
  if (ActionsMessagerie::Restaurer(m_etat.NumMessageCourant)) ChargerListe(m_etat.DossierCourant);
}

void FormMessagerie::MenuFIcheSoc_Click() {
  const qint64 numSoc = ActionsMessagerie::NumSocMail(m_etat.NumMessageCourant);
  if (numSoc > 0) Ecrans::AfficherSociete(numSoc);
  MinimiserSurPrincipale();
}

// processEvents() lets the minimising take effect before the caller goes on to another screen. It
// runs other pending events too, so state may have changed when it returns.
void FormMessagerie::MinimiserSurPrincipale() {
  if (!actionsMessagerie_surPrincipale(this)) return;
  showMinimized();
  QApplication::processEvents();
}

// -1 is what OffrirSociete leaves when no company can be shown. The company screen is brought
// forward first and a visible FormListeActions after it, so the list is not left behind; the
// company is asked for last.
void FormMessagerie::ConsulterSoc_Click() {
  if (m_etat.NumSocCourant <= -1) return;
  MinimiserSurPrincipale();
  principale().EcranEnCours = QStringLiteral("0");
  QWidget *societes = Ecrans::Devant(AssistImportSoc::EcranSocietes());
  if (Systeme::FeuilleVisible(QStringLiteral("FormListeActions")))
    Ecrans::Devant(QStringLiteral("FormListeActions"));
  if (societes) Ecrans::AfficherSociete(m_etat.NumSocCourant);
}

void FormMessagerie::ConsulterContact_Click() {
  // The sender's first contact; none opens no card.
  const qint64 num = ActionsMessagerie::ContactParEmail(m_etat.EmailExpediteurCourant);
  // A hidden card left loaded is unloaded, so it does not keep the previous contact; one the user
  // has in view is left alone.
  if (num < 0) {
    if (Ecrans::EstCharge(QStringLiteral("FormContact")) &&
        !Systeme::FeuilleVisible(QStringLiteral("FormContact")))
      Ecrans::Decharger(QStringLiteral("FormContact"));
    return;
  }
  QWidget *fiche = Ecrans::Devant(QStringLiteral("FormContact"));
  if (!fiche) return;
  m_etat.NumContactCourant = num;
  fiche->setProperty("Num", num);
  Ecrans::Devant(QStringLiteral("FormContact"));
}

// Sends the current mail's text through the CV analysis as if it were a document: the text goes to
// a temporary file, LireDocument reads that file, and AnalyseCV works on the result. No return may
// be added after the wait cursor is set, or the cursor would stay.
void FormMessagerie::BoutonZel2_Click() {
  const qint64 n = m_etat.NumMessageCourant;
  if (n <= 0) return;
  reanalPJ = false;
  if (Fonctionnel::ModeODBC()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString texte;
  // The loaded mail is preferred, its HTML part before its plain one. When that gives only blanks
  // the row's Contenu is used, as for an HTML mail whose conversion leaves no words.
  if (m_etat.EmlCharge && m_mailCourant) {
    if (m_mailCourant->AHtml())
      texte = Releve::HtmlVersTexte(m_mailCourant->Html());
    else if (m_mailCourant->ATexte())
      texte = m_mailCourant->Texte();
  }
  const std::optional<ActionsMessagerie::Mail> ligne = ActionsMessagerie::LireMail(n);
  if (texte.trimmed().isEmpty() && ligne) texte = ligne->Contenu;
  nomficTxt = ActionsMessagerie::FichierTexteMail(n);
  QFile::remove(nomficTxt);
  Systeme::EcrireFichier(nomficTxt, texte, 0);
  vmailTexte = true;
  AssistImport::Contexte contexte;
  contexte.vmailTexte = true;
  contexte.nomficTxt = nomficTxt;
  if (ligne) contexte.NomExpediteur = ligne->nomExpediteur;
  contexte.Message = Systeme::AnnonceParMessage();
  const AssistImport::Resultat r =
      AssistImport::AnalyseCV(ModLectureFic::LireDocument(nomficTxt), false, contexte);
  numsocMail = r.numsocMail;
  vmailTexte = false;
  if (QWidget *assistant = Ecrans::SiCharge(QStringLiteral("FormAssistImport"))) assistant->hide();
  // The text is kept before the temporary file is removed below, because GarderTexteCandidat
  // copies from that file.
  if (ActionsMessagerie::ResultatGardeTexte(r.Statut))
    ActionsMessagerie::GarderTexteCandidat(numsocMail, nomficTxt, n);
  QFile::remove(nomficTxt);
  if (!r.Statut.isEmpty()) LiensFenetre::AfficherInfo(QStringLiteral("Candidature : ") + r.Statut);
  QApplication::restoreOverrideCursor();
}
