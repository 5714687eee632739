// The mailbox commands on each engine: first what they write without a window (delete and
// restore by folder, the link to a company with bound lookups, the sender's contact, where a
// mail's text is kept with a candidate), then the window driven by its icons, row menu, links
// and candidate button, with recording stand-ins for the composer, the company screen, the
// contact card and the settings, and what reached the base; a user restricted to his service
// before a mail filed on a company he may not see.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "bancmessagerie.h"
#include "bancvuemessagerie.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/remise.h"
#include "compose/ecranscourrier.h"
#include "compose/formenvoimail.h"
#include "cvanalysis/corpuscv.h"
#include "data/liensfenetre.h"
#include "data/portail.h"
#include "data/visibilite.h"
#include "imports/assistimportsoc.h"
#include "imports/formassistimportsoc.h"
#include "mailbox/actionsmessagerie.h"
#include "mailbox/listemessagerie.h"
#include "mailbox/reglesmessagerie.h"
#include "mailfolder/dossieroutlook.h"
#include "support/data/photo.h"
#include "support/serveurs.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

using ActionsMessagerie::Association;

namespace {

// A null Type and an empty one both read as an empty string, and so would a row that is gone: a
// deletion has to be checked with mailExiste() instead.
QString typeMail(qint64 num) {
  return Sql::valeur(u"SELECT Type FROM Messages WHERE Num = ?"_qs, {num}).toString();
}
bool mailExiste(qint64 num) {
  return Sql::existe(u"SELECT Num FROM Messages WHERE Num = ?"_qs, {num});
}
// For queries that return a single number, whether a COUNT or a column such as NumSoc; a null
// counts as 0.
qint64 compte(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toLongLong();
}

// Sends the click straight to the widget, wherever the pointer is. Qt runs event filters even for
// a disabled widget, so a click on a greyed label can still reach a handler; fiches() relies on
// it.
void cliquer(QWidget *w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

// The composer as the mailbox fills it.
class ComposeurTest : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Emetteur MEMBER emetteur)
  Q_PROPERTY(QString Destinataire MEMBER destinataire)
  Q_PROPERTY(QString Sujet MEMBER sujet)
  Q_PROPERTY(qint64 NumSoc MEMBER numSoc)

 public:
  Q_INVOKABLE void AfficherCorps(const QString &html) { corps = html; }
  QString emetteur, destinataire, sujet, corps;
  // Starts at "no company", so a test that expects a company's number proves that the mailbox did
  // set it.
  qint64 numSoc = -1;
};

// The company screen, the contact card and the settings window, recording what they are asked.
class EcranTest : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num MEMBER num)

 public:
  // Each call is appended rather than overwriting the last, so the tests check the number and
  // order of the requests, including that a refused command asked for nothing.
  Q_INVOKABLE void AfficherItem(qint64 n) { affiches << n; }
  Q_INVOKABLE void AfficherParam(int page) { pages << page; }
  QList<qint64> affiches;
  QList<int> pages;
  // Serves two roles: the contact the mailbox opened when this stands for the contact card, and
  // the company left open when it stands for FormProspect.
  qint64 num = 0;
};

// Each test opens its own bench, seeds it, then acts either through ActionsMessagerie directly or
// through the window, and reads the base back. Those with a _data() twin run once per engine. Some
// write f->m_etat directly to reach states that the clicks would not leave behind.
class TstActionsMessagerie : public QObject {
  Q_OBJECT

  // A click on the mail's row of the list (the list page's marker).
  static void montrer(FormMessagerie *f, qint64 num) {
    // The marker carries a bare number that doesn't say whether it is a mail or an event, hence
    // the check of the folder first. A failed check here leaves only this helper: the calling test
    // is marked as failed but goes on.
    QVERIFY(ReglesMessagerie::EstDossierMail(f->etat().DossierAffiche));
    f->ListeMails_Marqueur(QString::number(num));
    QCOMPARE(f->etat().NumMessageCourant, num);
  }
  // Finds the action by its exact object name, including the odd capitals of "MenuFIcheSoc". A
  // wrong name gives null, which the callers would then dereference.
  static QAction *item(FormMessagerie *f, const char *nom) {
    return f->findChild<QAction *>(QString::fromLatin1(nom));
  }
  static QLabel *icone(FormMessagerie *f, int i) {
    return f->findChild<QLabel *>(QStringLiteral("MenuM%1").arg(i));
  }
  // Goes through the folder's label like a user, so that the window rebuilds its list and its
  // state for the folder, which setting the index alone would not do.
  static void dossier(FormMessagerie *f, int index) {
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers%1").arg(index)));
    QCOMPARE(f->etat().DossierCourant, index);
  }
  template <class T>
  static T *enregistrer(const QString &nom) {
    Ecrans::Enregistrer(nom, [] { return new T; });
    return nullptr;
  }

 private slots:
  // --- without a window --------------------------------------------------------------------
  void supprimerRestaurer_data() { Support::moteurs_data(); }
  void supprimerRestaurer() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    // Mail `a` goes through the whole cycle: put aside, restored, left alone by folder 2, then
    // removed. Each step starts from the state the previous one left, so their order matters.
    const qint64 a = banc.mail(u"A"_qs, u"a"_qs);
    const qint64 b = banc.mail(u"B"_qs, u"b"_qs);
    // Folders 1, 5, 12 put aside; 3 removes; the others do nothing.
    QVERIFY(ActionsMessagerie::Supprimer(a, 1));
    QCOMPARE(typeMail(a), u"DELETED"_qs);
    QVERIFY(ActionsMessagerie::Restaurer(a));
    QCOMPARE(typeMail(a), QString());
    QVERIFY(!ActionsMessagerie::Supprimer(a, 2));
    QCOMPARE(typeMail(a), QString());
    QVERIFY(ActionsMessagerie::Supprimer(a, 3));
    QVERIFY(!mailExiste(a));
    // Takes no folder: the row goes at once, from whatever state. The second call on the same
    // number finds nothing and returns false.
    QVERIFY(ActionsMessagerie::Effacer(b));
    QVERIFY(!mailExiste(b));
    QVERIFY(!ActionsMessagerie::Effacer(b));
  }

  // Each case is added once per engine, with the engine's name in front ("sqlite inconnu"), so
  // that a single one can be run by its name. `societe` is the company expected, empty when
  // nothing must be linked.
  void associer_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("resultat");
    QTest::addColumn<QString>("societe");
    for (auto m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const QByteArray e = m == Support::Moteur::SQLite ? "sqlite " : "mariadb ";
      auto ligne = [&](const char *n, const QString &nom, Association r, const QString &soc) {
        QTest::newRow((e + n).constData()) << m << nom << int(r) << soc;
      };
      // Three seeded companies contain "Durand", but one bears exactly that name: an exact match
      // wins before the partial ones are counted.
      ligne("exact parmi plusieurs", u"Durand"_qs, Association::Associee, u"Durand"_qs);
      ligne("partiel unique", u"Frères"_qs, Association::Associee, u"Durand Frères"_qs);
      ligne("casse de la saisie", u"durand frères"_qs, Association::Associee, u"Durand Frères"_qs);
      // Contained in three names and equal to none, so the choice is left to the user and nothing
      // is written.
      ligne("partiel multiple", u"Duran"_qs, Association::Plusieurs, QString());
      // As a wildcard, the percent sign would also let "Remise 500 SARL" match and the answer
      // would be Plusieurs; taken literally, it leaves one company.
      ligne("joker échappé", u"50%"_qs, Association::Associee, u"Remise 50% SARL"_qs);
      // As a wildcard, the underscore would match the seeded "axb"; taken literally, it finds
      // nothing.
      ligne("souligné échappé", u"a_b"_qs, Association::Aucune, QString());
      ligne("apostrophe", u"L'Atelier"_qs, Association::Associee, u"L'Atelier"_qs);
      ligne("inconnu", u"Zzz"_qs, Association::Aucune, QString());
      ligne("annulé", QString(), Association::Aucune, QString());
      ligne("blanc", u"  "_qs, Association::Aucune, QString());
    }
  }
  void associer() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, nom);
    QFETCH(int, resultat);
    QFETCH(QString, societe);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    QMap<QString, qint64> societes;
    // The names work together with the cases above: adding or renaming one can turn a single match
    // into several.
    for (const QString &s :
         {u"Durand"_qs, u"Durand SA"_qs, u"Durand Frères"_qs, u"Remise 50% SARL"_qs,
          u"Remise 500 SARL"_qs, u"L'Atelier"_qs, u"axb"_qs})
      societes[s] = banc.societe(s);
    const qint64 m = banc.mail(u"Commande"_qs, u"corps"_qs);
    qint64 numSoc = 0;
    const Association r = ActionsMessagerie::Associer(m, nom, u"Paul"_qs, &numSoc);
    QCOMPARE(int(r), resultat);
    // Read back from the base, not from the returned value: a refused link must leave the row as
    // it was.
    const QVariantMap ligne =
        Sql::ligne(u"SELECT NumSoc, ResultatMAJ FROM Messages WHERE Num = ?"_qs, {m});
    if (r == Association::Associee) {
      QCOMPARE(numSoc, societes.value(societe));
      QCOMPARE(ligne.value(u"NumSoc"_qs).toLongLong(), societes.value(societe));
      // The company's name as stored, whatever was typed to find it.
      QCOMPARE(ligne.value(u"ResultatMAJ"_qs).toString(), u"Ajout manuel "_qs + societe);
      // No WHERE on purpose: a single row in the whole table proves that no event was filed on
      // another company either.
      const QList<QVariantMap> evts = Sql::lignes(
          u"SELECT NumSoc, Utilisateur, Detail, DateEvenement, DateCreationEvt FROM Evenements"_qs);
      QCOMPARE(evts.size(), 1);
      QCOMPARE(evts.first().value(u"NumSoc"_qs).toLongLong(), societes.value(societe));
      // The mail as the intake files a received one: sender, subject and body, dated when it
      // was sent, owned by the user who linked it.
      QCOMPARE(evts.first().value(u"Utilisateur"_qs).toString(), u"Paul"_qs);
      QCOMPARE(evts.first().value(u"Detail"_qs).toString(),
               u"Réception E-mail de : Jean Client<jean@client.fr>\r\nSujet : Commande\r\n "_qs +
                   QString(38, u'_') + u"\r\ncorps"_qs);
      // Two different days tell the two dates apart: the event takes the mail's date, the 15th,
      // while its creation takes the bench's current time, the 16th.
      QCOMPARE(Sql::lireDateHeure(evts.first().value(u"DateEvenement"_qs)),
               QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
      QCOMPARE(Sql::lireDateHeure(evts.first().value(u"DateCreationEvt"_qs)),
               QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
    } else {
      // The values the mail was seeded with: any other outcome than Associee must change neither
      // the link nor its label, nor leave an event behind.
      QCOMPARE(ligne.value(u"NumSoc"_qs).toLongLong(), 0);
      QCOMPARE(ligne.value(u"ResultatMAJ"_qs).toString(), u"Intégré"_qs);
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 0);
    }
  }

  // A cancelled name with a single company in the base links nothing.
  void associerAnnuleUneSociete() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    // One company only, because an empty text is contained in every name: with several, the answer
    // would be Plusieurs and would hide the mistake; with one, the mail would really be linked to
    // it.
    banc.societe(u"Seule"_qs);
    const qint64 m = banc.mail(u"Commande"_qs, u"corps"_qs);
    QCOMPARE(int(ActionsMessagerie::Associer(m, QString(), u"Paul"_qs)), int(Association::Aucune));
    QCOMPARE(compte(u"SELECT NumSoc FROM Messages WHERE Num = ?"_qs, {m}), 0);
    // A mail gone meanwhile gets no event.
    QVERIFY(ActionsMessagerie::Effacer(m));
    // The name is valid this time, so it is the absence of the mail alone that must stop the link
    // before an event is written.
    QCOMPARE(int(ActionsMessagerie::Associer(m, u"Seule"_qs, u"Paul"_qs)),
             int(Association::Aucune));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 0);
  }

  void contactsEtTexte_data() { Support::moteurs_data(); }
  void contactsEtTexte() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 s = banc.societe(u"Client"_qs);
    const qint64 c1 = banc.contact(s, u"Un"_qs, u"jean@client.fr"_qs);
    // Same address as the first contact, to check that the lookup settles on the first one
    // created.
    banc.contact(s, u"Deux"_qs, u"jean@client.fr"_qs);
    QCOMPARE(ActionsMessagerie::ContactParEmail(u"jean@client.fr"_qs), c1);
    // The apostrophe would break a query built by joining texts; bound as a value, it is just an
    // address nobody has. An unknown and an empty address both give -1.
    QCOMPARE(ActionsMessagerie::ContactParEmail(u"x'@client.fr"_qs), -1);
    QCOMPARE(ActionsMessagerie::ContactParEmail(QString()), -1);
    const qint64 m = banc.mail(u"S"_qs, u"c"_qs, {}, u"jean@client.fr"_qs, s);
    QCOMPARE(ActionsMessagerie::NumSocMail(m), s);
    // A number with no mail behind it gives 0, not the -1 used for a missing contact.
    QCOMPARE(ActionsMessagerie::NumSocMail(m + 100), 0);

    // Only the results that tell of a candidate created or updated keep the mail's text; the two
    // others left no candidate to keep it with.
    QVERIFY(ActionsMessagerie::ResultatGardeTexte(u"Créé"_qs));
    QVERIFY(ActionsMessagerie::ResultatGardeTexte(u"Mis à jour (CV)"_qs));
    QVERIFY(!ActionsMessagerie::ResultatGardeTexte(u"Ignoré, déjà présent"_qs));
    QVERIFY(!ActionsMessagerie::ResultatGardeTexte(u"Ni CV ni lettre"_qs));

    const QString fichier = ActionsMessagerie::FichierTexteMail(m);
    QVERIFY(fichier.startsWith(Plateforme::DossierTemp()));
    // Written by the test in the place where the integration puts it, since GarderTexteCandidat
    // starts from a file that exists.
    QVERIFY(Systeme::EcrireFichier(fichier, u"texte du mail"_qs, 0));
    // No candidate company: nothing kept.
    QVERIFY(ActionsMessagerie::GarderTexteCandidat(u"0"_qs, fichier, m).isEmpty());
    QVERIFY(ActionsMessagerie::GarderTexteCandidat(QString(), fichier, m).isEmpty());
    // Checks that "0" was not used as a company number to build a folder.
    QVERIFY(!QDir(principale().Chemin + u"/PJ/S0"_qs).exists());
    const QString garde = ActionsMessagerie::GarderTexteCandidat(QString::number(s), fichier, m);
    // Both numbers go into the path: mail 12 kept for company 3 would be PJ/S3/ContenuMail12.txt,
    // so two mails of one candidate don't overwrite each other.
    QCOMPARE(garde, principale().Chemin + u"/PJ/S"_qs + QString::number(s) + u"/ContenuMail"_qs +
                        QString::number(m) + u".txt"_qs);
    QVERIFY(Systeme::LireFichier(garde).startsWith(u"texte du mail"_qs));
  }

  // --- the window --------------------------------------------------------------------------
  void supprimerParLaFenetre_data() { Support::moteurs_data(); }
  void supprimerParLaFenetre() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 a = banc.mail(u"A"_qs, u"a"_qs);
    const qint64 b = banc.mail(u"B"_qs, u"b"_qs);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    montrer(f, a);
    item(f, "MenuSupprimer")->trigger();  // folder 1: put aside
    QCOMPARE(typeMail(a), u"DELETED"_qs);
    // The mail put aside is now listed here; restoring it from this folder and deleting it again
    // show that the same menu item acts according to the folder displayed.
    dossier(f, 3);
    QCOMPARE(f->etat().DossierAffiche, 3);
    montrer(f, a);
    item(f, "MenuRestaurer")->trigger();
    QCOMPARE(typeMail(a), QString());
    montrer(f, a);
    item(f, "MenuSupprimer")->trigger();  // folder 3: removed
    QVERIFY(!mailExiste(a));
    // Icon 4 does nothing in folder 2, even with a mail left in the state, and removes for
    // good in folder 5.
    dossier(f, 2);
    // Forced by hand, as changing folder would not leave a mail selected: the refusal must come
    // from the folder, not from an empty selection.
    f->m_etat.NumMessageCourant = b;
    cliquer(icone(f, 4));
    QVERIFY(mailExiste(b));
    dossier(f, 5);
    montrer(f, b);
    cliquer(icone(f, 4));
    QVERIFY(!mailExiste(b));
  }

  void associerParLaFenetre_data() { Support::moteurs_data(); }
  void associerParLaFenetre() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 s1 = banc.societe(u"Durand SA"_qs);
    banc.societe(u"Durand Frères"_qs);
    const qint64 m = banc.mail(u"Commande"_qs, u"corps"_qs);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    Systeme::RepondeurEnregistreur messages;
    // One answer per use of the menu item, in order: several matches, cancelled, unknown, found.
    // takeFirst() consumes them, so an extra question would run out of answers.
    QStringList reponses = {u"Durand"_qs, QString(), u"Zzz"_qs, u"SA"_qs};
    // The hook is shared by all windows and this function refers to local variables, so it must be
    // cleared before the test ends; clearing it also brings back the real question box used below.
    FormMessagerie::saisirNomSociete() = [&](QWidget *) { return reponses.takeFirst(); };
    montrer(f, m);
    item(f, "MenuAssocier")->trigger();
    QCOMPARE(messages.dernier(), u"Plusieurs sociétés correspondent à Durand"_qs);
    item(f, "MenuAssocier")->trigger();  // cancelled
    // The count is still 1: cancelling shows no message, unlike an unknown name.
    QCOMPARE(messages.nombre(), 1);
    // An unknown name is said, not dropped in silence.
    item(f, "MenuAssocier")->trigger();
    QCOMPARE(messages.nombre(), 2);
    QCOMPARE(messages.dernier(), u"Aucune société ne correspond à Zzz"_qs);
    QCOMPARE(compte(u"SELECT NumSoc FROM Messages WHERE Num = ?"_qs, {m}), 0);
    // "SA" is found in "Durand SA" alone, so the partial match is enough.
    item(f, "MenuAssocier")->trigger();
    QCOMPARE(messages.dernier(), u"Message associé à la société Durand SA"_qs);
    QCOMPARE(compte(u"SELECT NumSoc FROM Messages WHERE Num = ?"_qs, {m}), s1);
    const QVariantMap evt = Sql::ligne(
        u"SELECT Detail, Utilisateur, DateEvenement FROM Evenements WHERE NumSoc = ?"_qs, {s1});
    QVERIFY2(
        evt.value(u"Detail"_qs)
            .toString()
            .startsWith(
                u"Réception E-mail de : Jean Client<jean@client.fr>\r\nSujet : Commande\r\n"_qs),
        qPrintable(evt.value(u"Detail"_qs).toString()));
    QVERIFY(evt.value(u"Detail"_qs).toString().endsWith(u"\r\ncorps"_qs));
    QCOMPARE(evt.value(u"Utilisateur"_qs).toString(), u"Paul"_qs);
    QCOMPARE(Sql::lireDateHeure(evt.value(u"DateEvenement"_qs)),
             QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    FormMessagerie::saisirNomSociete() = nullptr;
    // The real question box and its prompt; cancelled, it says nothing.
    QString invite;
    // The question box blocks inside trigger() until it is closed. The timer is set beforehand and
    // fires in the box's own event loop, the only moment when the test can read the prompt and
    // dismiss it.
    QTimer::singleShot(0, [&invite] {
      auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
      if (!d) return;
      invite = d->labelText();
      d->reject();
    });
    item(f, "MenuAssocier")->trigger();
    QCOMPARE(invite, u"Nom de la société"_qs);
    QCOMPARE(messages.nombre(), 3);
  }

  void repondreTransferer_data() { Support::moteurs_data(); }
  void repondreTransferer() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    enregistrer<ComposeurTest>(u"FormEnvoiMail"_qs);
    const qint64 s = banc.societe(u"Client"_qs);
    const qint64 m = banc.mail(u"RE: Devis <urgent>"_qs, u"Bonjour,\r\n<b>Jean</b>"_qs, {},
                               u"jean@client.fr"_qs, s);
    // The text in brackets is what the forward shows as the type of action, and the line break
    // must come out as a <br>; both are checked at the end.
    const qint64 e = banc.evenement(s, u"Envoi du devis (Bon de commande / Devis)\r\nsuite"_qs);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    montrer(f, m);
    cliquer(icone(f, 1));
    auto *c = qobject_cast<ComposeurTest *>(Ecrans::SiCharge(u"FormEnvoiMail"_qs));
    QVERIFY(c);
    QCOMPARE(c->emetteur, u"Paul<paul@societe.fr>"_qs);
    QCOMPARE(c->destinataire, u"jean@client.fr"_qs);
    // The prefix is added even though the subject already starts with "RE:".
    QCOMPARE(c->sujet, u"RE:RE: Devis <urgent>"_qs);
    QCOMPARE(c->numSoc, s);
    // Subject and body are plain text placed in an HTML page: angle brackets are escaped and line
    // ends become <br>, so the mail's <b> shows as typed.
    QVERIFY(
        c->corps.contains(u"<b>Objet : </b>RE: Devis &lt;urgent&gt;<br><br>"
                          u"Bonjour,<br>&lt;b&gt;Jean&lt;/b&gt;"_qs));
    cliquer(icone(f, 2));
    // The same composer is filled again, which is why `c` is still valid. The recipient must be
    // emptied, or the forward would go back to the sender.
    QCOMPARE(c->sujet, u"FW:RE: Devis <urgent>"_qs);
    QCOMPARE(c->destinataire, QString());
    // The word under an icon is part of its button: "Répondre", then "Transférer".
    QLabel *repondre = f->findChild<QLabel *>(u"LegendeM1"_qs);
    QCOMPARE(repondre->text(), u"Répondre"_qs);
    QCOMPARE(repondre->cursor().shape(), Qt::PointingHandCursor);
    cliquer(repondre);
    QCOMPARE(c->sujet, u"RE:RE: Devis <urgent>"_qs);
    QCOMPARE(c->destinataire, u"jean@client.fr"_qs);
    QCOMPARE(f->findChild<QLabel *>(u"LegendeM2"_qs)->text(), u"Transférer"_qs);
    cliquer(f->findChild<QLabel *>(u"LegendeM2"_qs));
    QCOMPARE(c->sujet, u"FW:RE: Devis <urgent>"_qs);
    // Folder 5: icons 1 and 2 do nothing; the row menu's reply works.
    Ecrans::Decharger(u"FormEnvoiMail"_qs);
    dossier(f, 5);
    montrer(f, m);
    cliquer(icone(f, 1));
    cliquer(icone(f, 2));
    QVERIFY(!Ecrans::EstCharge(u"FormEnvoiMail"_qs));
    // The composer was unloaded, so the old pointer is dead: it is fetched again after the command
    // and only then read.
    item(f, "MenuRepondre")->trigger();
    c = qobject_cast<ComposeurTest *>(Ecrans::SiCharge(u"FormEnvoiMail"_qs));
    QVERIFY(c);
    QCOMPARE(c->sujet, u"RE:RE: Devis <urgent>"_qs);
    // Folder 2: the forward of the event shown; with none shown, the composer stays empty.
    Ecrans::Decharger(u"FormEnvoiMail"_qs);
    dossier(f, 2);
    cliquer(icone(f, 2));
    c = qobject_cast<ComposeurTest *>(Ecrans::SiCharge(u"FormEnvoiMail"_qs));
    QVERIFY(c);
    QVERIFY(c->corps.isEmpty() && c->sujet.isEmpty() && c->emetteur.isEmpty());
    // Sets the event shown directly, without a click in the list. An event has no subject, hence
    // the bare "FW:" expected, but its company is still passed on.
    f->m_etat.NumEvenementCourant = e;
    cliquer(icone(f, 2));
    QCOMPARE(c->sujet, u"FW:"_qs);
    QCOMPARE(c->destinataire, QString());
    QCOMPARE(c->numSoc, s);
    QVERIFY(
        c->corps.contains(u"<b>Affectation : </b>Paul<br><b>Type action : </b>"
                          u"Bon de commande / Devis<br><br>Envoi du devis"_qs));
    QVERIFY(c->corps.contains(u"<br>suite</font></html>"_qs));
  }

  // The real composer takes the reply: its fields and its body.
  void repondreComposeur() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Courrier::EnregistrerEcrans();
    const qint64 s = banc.societe(u"Client"_qs);
    const qint64 m = banc.mail(u"Devis"_qs, u"Bonjour Paul,\r\nVoici <notre> demande."_qs, {},
                               u"jean@client.fr"_qs, s);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    montrer(f, m);
    cliquer(icone(f, 1));
    auto *c = qobject_cast<FormEnvoiMail *>(Ecrans::SiCharge(u"FormEnvoiMail"_qs));
    QVERIFY(c);
    QVERIFY(c->isVisible());
    QCOMPARE(c->sujet(), u"RE:Devis"_qs);
    QCOMPARE(c->destinataire(), u"jean@client.fr"_qs);
    QCOMPARE(c->emetteur(), u"Paul<paul@societe.fr>"_qs);
    QCOMPARE(c->property("NumSoc").toLongLong(), s);
    QString corps;
    // The body is loaded into the page and read back asynchronously, so an early reading may come
    // back without it: the loop reads again until the text appears. The callback writes to locals,
    // hence the inner wait for its answer, up to 5 seconds, before the next turn.
    for (int i = 0; i < 300 && !corps.contains(u"demande"_qs); ++i) {
      bool lu = false;
      c->LireContenu([&](const QString &t) {
        corps = t;
        lu = true;
      });
      for (int j = 0; j < 100 && !lu; ++j) QTest::qWait(50);
      if (!corps.contains(u"demande"_qs)) QTest::qWait(100);
    }
    QVERIFY2(corps.contains(u"Voici &lt;notre&gt; demande."_qs), qPrintable(corps));
    QVERIFY(corps.contains(u"jean@client.fr"_qs));
  }

  // The reply to a sender who is no contact, sent from the real composer while the company
  // card shows another company: filed with no company; the reply to a contact's mail is filed
  // with the contact's company.
  void reponseSansSociete_data() { Support::moteurs_data(); }
  void reponseSansSociete() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    // Sends through the test's own local server, without SSL or authentication. The keys are
    // spelled as the program reads them, including "PorSMTP".
    Parametres::FixerValeur(u"TypeEnvoi"_qs, u"2"_qs);
    Parametres::FixerValeur(u"SMTP"_qs, serveur.hote());
    Parametres::FixerValeur(u"PorSMTP"_qs, QString::number(serveur.port()));
    Parametres::FixerValeur(u"UseSSL"_qs, u"0"_qs);
    Parametres::FixerValeur(u"CDOAuth"_qs, u"0"_qs);
    Courrier::EnregistrerEcrans();
    enregistrer<EcranTest>(u"FormProspect"_qs);
    const qint64 ouverte = banc.societe(u"Société ouverte"_qs);
    const qint64 client = banc.societe(u"Client"_qs);
    auto *carte = qobject_cast<EcranTest *>(Ecrans::Obtenir(u"FormProspect"_qs));
    QVERIFY(carte);
    // The trap of this test: a company is open on the card, and a reply to an unknown sender must
    // not pick it up.
    carte->num = ouverte;
    const qint64 inconnu = banc.mail(u"Question"_qs, u"Bonjour, une question."_qs, {},
                                     serveur.adresse(u"inconnu"_qs), -1);
    const qint64 connu = banc.mail(u"Commande"_qs, u"Bonjour, notre commande."_qs, {},
                                   serveur.adresse(u"jean"_qs), client);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    Systeme::RepondeurEnregistreur messages;
    // Sends one reply from end to end. The composer must be idle before the send button is
    // clicked, and its closing is the sign that the sending is over. A failed check leaves only
    // this function, as in montrer().
    const auto repondre = [&](qint64 mail) {
      montrer(f, mail);
      cliquer(icone(f, 1));
      auto *c = qobject_cast<FormEnvoiMail *>(Ecrans::SiCharge(u"FormEnvoiMail"_qs));
      QVERIFY(c);
      QTRY_VERIFY_WITH_TIMEOUT(!c->occupe(), 30000);
      QTest::mouseClick(c->ImageBouton[0], Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(!Ecrans::EstCharge(u"FormEnvoiMail"_qs), 30000);
    };
    // Counts the sent mails filed on one company, by the start of the event's text.
    const auto envois = [](qint64 soc) {
      return compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND Detail LIKE ?"_qs,
                    {soc, u"Envoi E-mail à %"_qs});
    };
    repondre(inconnu);
    QVERIFY2(messages.textes().isEmpty(), qPrintable(messages.textes().join(u'|')));
    QCOMPARE(serveur.messagesRecus().size(), 1);
    QCOMPARE(envois(ouverte), 0);
    // The reply is still filed, with -1 as its company: the trace is kept, attached to nobody.
    QCOMPARE(envois(-1), 1);
    repondre(connu);
    QCOMPARE(serveur.messagesRecus().size(), 2);
    QCOMPARE(envois(client), 1);
    QCOMPARE(envois(ouverte), 0);
  }

  void imprimer_data() { Support::moteurs_data(); }
  void imprimer() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 m = banc.mail(u"Facture <n°12>"_qs, u"Ligne 1\r\nLigne <2>"_qs);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    QList<PageWeb *> apercus;
    // Replaces the real preview by a record of the pages handed to it. It refers to locals, so it
    // is cleared at the end of the test.
    FormMessagerie::apercuImpression() = [&](PageWeb *p) {
      apercus << p;
      return true;
    };
    Systeme::RepondeurEnregistreur messages;
    montrer(f, m);
    item(f, "MenuImprimer")->trigger();
    // The page must load before it can be previewed, hence the wait; the view itself, already
    // loaded, is previewed at once by icon 3 below.
    QTRY_COMPARE_WITH_TIMEOUT(apercus.size(), 1, 30000);
    QCOMPARE(messages.nombre(), 0);
    const QString page = Systeme::LireFichier(Plateforme::DossierTemp() + u"/Quelvar.html"_qs);
    QVERIFY(page.contains(u"<B>Objet  : </B>Facture &lt;n°12&gt;<hr><br>"_qs));
    QVERIFY(page.contains(u"Ligne 1<br>Ligne &lt;2&gt;"_qs));
    QCOMPARE(f->etat().CheminFichier, Plateforme::DossierTemp() + u"/Quelvar.html"_qs);
    QString texte;
    apercus.first()->LireTexte([&](const QString &t) { texte = t; });
    QTRY_VERIFY_WITH_TIMEOUT(texte.contains(u"Facture <n°12>"_qs), 30000);
    // Icon 3 previews the view itself.
    cliquer(icone(f, 3));
    QCOMPARE(apercus.size(), 2);
    QCOMPARE(apercus.last(), f->findChild<PageWeb *>(u"WebBrowser1"_qs));
    // An HTML mail in HTML mode: its header and its own page are previewed together, as
    // outside content; in text mode, the view.
    const qint64 html = BancVueMessagerie::stocker(u"vue_html.eml"_qs);
    QVERIFY(html > 0);
    montrer(f, html);
    // The HTML view may not exist yet just after the row click, so its pointer is tested before
    // its visibility, at each try.
    QTRY_VERIFY_WITH_TIMEOUT(f->vueCourrier() && f->vueCourrier()->isVisible(), 30000);
    cliquer(icone(f, 3));
    QTRY_COMPARE_WITH_TIMEOUT(apercus.size(), 3, 30000);
    QCOMPARE(apercus.last()->objectName(), u"PageImpression"_qs);
    QCOMPARE(apercus.last()->contenu(), PageWeb::Contenu::Courrier);
    // Shared, so that an answer arriving after this test has given up still has somewhere to
    // write.
    auto lu = std::make_shared<QString>();
    apercus.last()->LireTexte([lu](const QString &t) { *lu = t; });
    QTRY_VERIFY_WITH_TIMEOUT(lu->contains(u"Bonjour, voici notre offre"_qs), 30000);
    // The tags show up in the page's text, which proves the subject was escaped in the printed
    // header and not interpreted.
    QVERIFY2(lu->contains(u"Objet : Offre <b>urgente</b>"_qs), qPrintable(*lu));
    QVERIFY(lu->indexOf(u"Objet :"_qs) < lu->indexOf(u"Bonjour, voici notre offre"_qs));
    auto *mode = f->findChild<QCheckBox *>(u"ModeHTML"_qs);
    QVERIFY(mode->isChecked());
    // Aimed at the box itself, 8 pixels from the left edge: the middle of a wide check box can
    // fall outside the part that reacts.
    QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(8, mode->height() / 2));
    QTRY_VERIFY(!f->vueCourrier()->isVisible());
    cliquer(icone(f, 3));
    QCOMPARE(apercus.size(), 4);
    QCOMPARE(apercus.last(), f->findChild<PageWeb *>(u"WebBrowser1"_qs));
    // A mail deleted meanwhile.
    montrer(f, m);
    // Removed from the base while still selected in the window: printing must say so and open no
    // preview, so the count stays at 4.
    ActionsMessagerie::Effacer(m);
    item(f, "MenuImprimer")->trigger();
    QCOMPARE(messages.dernier(), u"Problème lors de la génération du fichier à imprimer"_qs);
    QCOMPARE(apercus.size(), 4);
    FormMessagerie::apercuImpression() = nullptr;
  }

  void fiches_data() { Support::moteurs_data(); }
  void fiches() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    enregistrer<EcranTest>(AssistImportSoc::EcranSocietes());
    enregistrer<EcranTest>(u"FormContact"_qs);
    const qint64 s = banc.societe(u"Client"_qs);
    const qint64 c1 = banc.contact(s, u"Un"_qs, u"jean@client.fr"_qs);
    banc.contact(s, u"Deux"_qs, u"jean@client.fr"_qs);
    const qint64 m = banc.mail(u"S"_qs, u"c"_qs, {}, u"jean@client.fr"_qs, s);
    const qint64 sansSoc = banc.mail(u"S"_qs, u"c"_qs, {}, u"inconnu@ailleurs.fr"_qs, 0);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    // Created here, before any click, so that the list of requests can be checked even when none
    // has been made.
    auto *societes = qobject_cast<EcranTest *>(Ecrans::Obtenir(AssistImportSoc::EcranSocietes()));
    // The row menu's company card.
    montrer(f, m);
    item(f, "MenuFIcheSoc")->trigger();
    QCOMPARE(societes->affiches, QList<qint64>{s});
    montrer(f, sansSoc);
    item(f, "MenuFIcheSoc")->trigger();
    QCOMPARE(societes->affiches.size(), 1);
    // The company link follows the mail shown: a mail filed on no company after one that is
    // keeps no company behind its link, which is greyed and says why.
    auto *lienSoc = f->findChild<QLabel *>(u"ConsulterSoc"_qs);
    montrer(f, m);
    QVERIFY(lienSoc->isEnabled());
    QCOMPARE(lienSoc->text(), u"Consulter la société Client"_qs);
    QCOMPARE(f->etat().NumSocCourant, s);
    montrer(f, sansSoc);
    QCOMPARE(lienSoc->text(), u"Consulter la société"_qs);
    QVERIFY(!lienSoc->isEnabled());
    QCOMPARE(lienSoc->toolTip(), u"Ce message n'est rattaché à aucune société de la base"_qs);
    QCOMPARE(f->etat().NumSocCourant, -1);
    // Called directly, past the greyed label, to check that the method itself refuses when no
    // company is shown.
    f->ConsulterSoc_Click();
    QCOMPARE(societes->affiches.size(), 1);
    // None shown (-1) does nothing; 0 still asks for company 0.
    f->m_etat.NumSocCourant = -1;
    cliquer(lienSoc);
    QCOMPARE(societes->affiches.size(), 1);
    f->m_etat.NumSocCourant = 0;
    cliquer(lienSoc);
    QCOMPARE(societes->affiches, (QList<qint64>{s, 0}));
    QCOMPARE(principale().EcranEnCours, u"0"_qs);
    // The contact link: offered only for a sender who is a contact, whose first contact it
    // opens; for another sender it is greyed, says why, and a click opens no card.
    auto *lienContact = f->findChild<QLabel *>(u"ConsulterContact"_qs);
    montrer(f, sansSoc);
    QVERIFY(!lienContact->isEnabled());
    QCOMPARE(lienContact->text(), u"Consulter le contact"_qs);
    QCOMPARE(lienContact->toolTip(), u"L'expéditeur n'est pas un contact de la base"_qs);
    cliquer(lienContact);
    QVERIFY(!Ecrans::EstCharge(u"FormContact"_qs));
    // Puts the unknown address back into the state by hand, so the refusal has to come from the
    // contact lookup and not from an empty address.
    f->m_etat.EmailExpediteurCourant = u"inconnu@ailleurs.fr"_qs;
    f->ConsulterContact_Click();
    QVERIFY(!Ecrans::EstCharge(u"FormContact"_qs));
    montrer(f, m);
    QVERIFY(lienContact->isEnabled());
    QCOMPARE(lienContact->text(), u"Consulter le contact Jean Client"_qs);
    QVERIFY(lienContact->toolTip().isEmpty());
    cliquer(lienContact);
    auto *contact = qobject_cast<EcranTest *>(Ecrans::SiCharge(u"FormContact"_qs));
    QVERIFY(contact);
    // Two contacts share this address; the first must be opened.
    QCOMPARE(contact->num, c1);
    QCOMPARE(f->etat().NumContactCourant, c1);
  }

  // A user restricted to his service (right 15): his own mail filed on a company he may not see
  // stays his, but that company is named nowhere (the filing's result in the list, the link,
  // the row menu, an answer) and the mail stays where it was filed; a mail of the firm's
  // address filed there is not his to read; the users list names only the users his service
  // sees. An administrator's change of his rights shows them again.
  void societeCachee_data() { Support::moteurs_data(); }
  void societeCachee() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    enregistrer<EcranTest>(AssistImportSoc::EcranSocietes());
    // The two users are placed in different services, through the text of settings kept on their
    // rows: companies owned by Anne become hidden from Paul.
    for (const auto &[nom, service] : {std::pair{"Paul", "VENTES"}, std::pair{"Anne", "ACHATS"}})
      QVERIFY(Support::semer(
                  u"UPDATE Utilisateurs SET Parametres = ? WHERE Utilisateur = ?"_qs,
                  {u"MonService=%1\r\n"_qs.arg(QLatin1String(service)), QString::fromLatin1(nom)})
                  .isActive());
    Parametres::FixerValeur(u"MonService"_qs, u"VENTES"_qs);
    Parametres::FixerValeur(u"EmailSociete"_qs, u"contact@societe.fr"_qs);
    // The setting outlives this test, so it is put back even when a failed check returns early.
    const auto retablir = qScopeGuard([] { Parametres::FixerValeur(u"MonService"_qs, QString()); });
    // Eighteen rights, all set, among them right 15, the one that restricts.
    principale().Droits = u"1;"_qs.repeated(18);
    const auto societe = [](const QString &nom, const QString &proprietaire) {
      return Sql::inserer(u"Societes"_qs,
                          {{u"RaisonSociale"_qs, nom}, {u"Proprietaire"_qs, proprietaire}});
    };
    // Visibility follows the owner: Anne is in the other service, Paul is the user himself.
    const qint64 cachee = societe(u"Client Achats"_qs, u"Anne"_qs);
    const qint64 vue = societe(u"Client Ventes"_qs, u"Paul"_qs);
    // Inserted directly, since the test has to choose the recipient and the filing result, which
    // names the company and is one of the places where it could leak.
    const auto mail = [](const QString &sujet, const QString &destinataire, qint64 numSoc,
                         const QString &resultat) {
      return Sql::inserer(u"Messages"_qs, {{u"DateHeure"_qs, Horloge::maintenant().addDays(-1)},
                                           {u"nomExpediteur"_qs, u"Jean Client"_qs},
                                           {u"EmailExpediteur"_qs, u"jean@client.fr"_qs},
                                           {u"emaildestinataire"_qs, destinataire},
                                           {u"Sujet"_qs, sujet},
                                           {u"Utilisateur"_qs, u"Paul"_qs},
                                           {u"Type"_qs, QString()},
                                           {u"Contenu"_qs, u"Bonjour"_qs},
                                           {u"MAJBase"_qs, true},
                                           {u"NumSoc"_qs, numSoc},
                                           {u"ResultatMAJ"_qs, resultat}});
    };
    const qint64 sien =
        mail(u"Pour Paul"_qs, u"paul@societe.fr"_qs, cachee, u"Ajout evt. Client Achats"_qs);
    const qint64 firmeCachee = mail(u"Pour la firme, cachée"_qs, u"contact@societe.fr"_qs, cachee,
                                    u"Ajout evt. Client Achats"_qs);
    mail(u"Pour la firme, vue"_qs, u"contact@societe.fr"_qs, vue, u"Ajout evt. Client Ventes"_qs);

    // The list.
    const ListeMessagerie::Resultat liste =
        ListeMessagerie::Construire(ListeMessagerie::Reglages::DuProgramme(),
                                    ListeMessagerie::Demande{}, Horloge::maintenant());
    QVERIFY(liste.ok);
    QVERIFY(liste.page.contains(u"Pour Paul"_qs));
    QVERIFY(liste.page.contains(u"Pour la firme, vue"_qs));
    QVERIFY(liste.page.contains(u"Ajout evt. Client Ventes"_qs));
    QVERIFY(!liste.page.contains(u"Pour la firme, cachée"_qs));
    QVERIFY(!liste.page.contains(u"Client Achats"_qs));
    // The commands.
    QCOMPARE(ActionsMessagerie::NumSocMail(sien), 0);
    QCOMPARE(ActionsMessagerie::LireMail(sien)->NumSoc, 0);
    // Addressed to the firm and filed on a hidden company: nothing at all is returned, whereas his
    // own mail above is returned without its company.
    QVERIFY(!ActionsMessagerie::LireMail(firmeCachee));
    // The target is a company he may see; the refusal comes from where the mail is filed now,
    // because linking it elsewhere would take it away from that company.
    QCOMPARE(ActionsMessagerie::Associer(sien, u"Client Ventes"_qs, u"Paul"_qs),
             Association::SansDroit);
    {
      // Lets the test read the stored number itself, which the restriction hides from the
      // commands. The braces end it before the window is tested.
      const Visibilite::LectureDeTest lecture;
      QCOMPARE(compte(u"SELECT NumSoc FROM Messages WHERE Num = ?"_qs, {sien}), cachee);
    }

    // The window: the users list, the link, the row menu, a number of a mail he may not read.
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    // Reads the list again at each call, as it is filled anew when the rights change.
    const auto utilisateurs = [f] {
      QStringList t;
      auto *l = f->findChild<QListWidget *>(u"ListeUtilisateurs"_qs);
      for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
      return t;
    };
    QVERIFY(utilisateurs().contains(u"Paul"_qs));
    QVERIFY2(!utilisateurs().contains(u"Anne"_qs), qPrintable(utilisateurs().join(u'|')));
    auto *societes = qobject_cast<EcranTest *>(Ecrans::Obtenir(AssistImportSoc::EcranSocietes()));
    auto *lienSoc = f->findChild<QLabel *>(u"ConsulterSoc"_qs);
    montrer(f, sien);
    QCOMPARE(lienSoc->text(), u"Consulter la société"_qs);
    QVERIFY(!lienSoc->isEnabled());
    QCOMPARE(f->etat().NumSocCourant, -1);
    f->ConsulterSoc_Click();
    item(f, "MenuFIcheSoc")->trigger();
    QVERIFY(societes->affiches.isEmpty());
    // Not through montrer(), which expects the number to be accepted: here the mail shown before
    // is dropped and the current number falls to 0.
    f->ListeMails_Marqueur(QString::number(firmeCachee));
    QCOMPARE(f->etat().NumMessageCourant, 0);

    // The administrator lifts the restriction: the users and the company are named again.
    principale().Droits = u"1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;"_qs;
    // Writing the rights directly warns nobody, so the signal is sent by hand; the users list is
    // then awaited.
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_VERIFY(utilisateurs().contains(u"Anne"_qs));
    // The link is worked out when a mail is shown, so the row is clicked again to see the
    // company's name.
    montrer(f, sien);
    QCOMPARE(lienSoc->text(), u"Consulter la société Client Achats"_qs);
    f->ConsulterSoc_Click();
    QCOMPARE(societes->affiches, QList<qint64>{cachee});
  }

  // Over the main window, the company link puts the mailbox out of the way first.
  void societeSurPrincipale() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    enregistrer<EcranTest>(AssistImportSoc::EcranSocietes());
    // Found by its object name. Inside this test the variable hides the principale() function.
    QMainWindow principale;
    principale.setObjectName(u"Principale"_qs);
    principale.setGeometry(40, 40, 1300, 720);
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    const qint64 s = banc.societe(u"Client"_qs);
    const qint64 m = banc.mail(u"S"_qs, u"c"_qs, {}, u"jean@client.fr"_qs, s);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    montrer(f, m);
    QCOMPARE(f->etat().NumSocCourant, s);
    cliquer(f->findChild<QLabel *>(u"ConsulterSoc"_qs));
    QTRY_VERIFY(f->isMinimized());
    // SiCharge and not Obtenir: the screen must have been opened by the link, not by this check.
    auto *societes = qobject_cast<EcranTest *>(Ecrans::SiCharge(AssistImportSoc::EcranSocietes()));
    QVERIFY(societes);
    QCOMPARE(societes->affiches, QList<qint64>{s});
  }

  void detailHtml() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 m = banc.mail(u"S"_qs, u"c"_qs);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    QStringList ouverts;
    // Takes the place of opening the file on the desktop and records its path. It refers to a
    // local list, so it is unbound at the end.
    Remise::OuvrirFichierBureau.Lier([&](const QString &c, Remise::Programme) {
      ouverts << c;
      return true;
    });
    montrer(f, m);
    item(f, "MenuDetailHTML")->trigger();  // no raw mail: nothing
    QVERIFY(ouverts.isEmpty());
    const QString eml = ActionsMessagerie::CheminEml(m);
    // The mail was inserted as a row only: the folder and the raw file are made by the test, after
    // the first use of the menu has shown that nothing opens without them.
    QVERIFY(QDir().mkpath(QFileInfo(eml).path()));
    QVERIFY(Systeme::EcrireFichier(eml, u"From: a@b.fr\r\nSubject: S\r\n\r\nc"_qs, 0));
    item(f, "MenuDetailHTML")->trigger();
    QCOMPARE(ouverts, QStringList{eml});
    QCOMPARE(f->etat().CheminFichier, eml);
    Remise::OuvrirFichierBureau.Delier();
  }

  // Blob mode: the raw mail comes from its PjMails row, named after the row's source.
  void detailHtmlBlob() {
    BancVueMessagerie banc(Support::Moteur::MariaDB, true);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 m = BancVueMessagerie::stocker(u"vue_html.eml"_qs);
    QVERIFY(m > 0);
    // The stored mail is given to the bench's user and marked as processed, so that it can be
    // selected in the window like the other mails.
    Sql::executer(u"UPDATE Messages SET Utilisateur = 'Paul', MAJBase = 1 WHERE Num = ?"_qs, {m});
    Messagerie::EnregistrerEcrans();
    auto *f = qobject_cast<FormMessagerie *>(Ecrans::Obtenir(FormMessagerie::Nom()));
    QVERIFY(f);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QStringList ouverts;
    Remise::OuvrirFichierBureau.Lier([&](const QString &c, Remise::Programme) {
      ouverts << c;
      return true;
    });
    montrer(f, m);
    item(f, "MenuDetailHTML")->trigger();
    QCOMPARE(ouverts.size(), 1);
    // The name of the copy is not enough: its content shows that the bytes really came out of the
    // base.
    QFile copie(ouverts.first());
    QVERIFY(copie.open(QIODevice::ReadOnly));
    QVERIFY(copie.readAll().contains("jean.dupont@exemple.fr"));
    Remise::OuvrirFichierBureau.Delier();
    // Unloads the window opened by this test while the base of the bench is still open.
    Ecrans::DechargerTout();
  }

  // "Intégrer le mail en candidature": the mail's text analysed as a CV and kept with the
  // candidate created; a text the analysis passes over keeps nothing. MySQL bases: nothing.
  void integrerCandidature_data() { Support::moteurs_data(); }
  void integrerCandidature() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const QString cv = CorpusCV::lire(u"cv03.txt"_qs);
    // Guards against a missing or cut corpus text, which the analysis would pass over like the
    // short mail below and make the failure hard to read.
    QVERIFY(cv.size() > 200);
    const qint64 m = banc.mail(u"Candidature"_qs, cv);
    const qint64 court = banc.mail(u"Merci"_qs, u"Merci pour votre retour."_qs);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    auto *bouton = f->findChild<BoutonZel *>(u"BoutonZel2"_qs);
    QVERIFY(!bouton->isVisible());
    montrer(f, m);
    QVERIFY(bouton->isVisible());  // the row click of folder 1 shows it
    // Set beforehand to prove that the command clears it; the checks below also want the other
    // flag down and the temporary text removed, on both engines.
    f->reanalPJ = true;
    cliquer(bouton);
    QVERIFY(!f->reanalPJ);
    QVERIFY(!f->vmailTexte);
    QVERIFY(!QFile::exists(ActionsMessagerie::FichierTexteMail(m)));
    if (moteur == Support::Moteur::MariaDB) {
      QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 0);
      return;
    }
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 1);
    // The company created for the candidate, left by the command as text; it also gives the folder
    // where the mail's text is kept.
    const qint64 numSoc = f->numsocMail.toLongLong();
    QVERIFY(numSoc > 0);
    QVERIFY(Sql::valeur(u"SELECT RaisonSociale FROM Societes WHERE Num = ?"_qs, {numSoc})
                .toString()
                .startsWith(u"PARTICULIER "_qs));
    const QString garde = principale().Chemin + u"/PJ/S"_qs + QString::number(numSoc) +
                          u"/ContenuMail"_qs + QString::number(m) + u".txt"_qs;
    QVERIFY(QFile::exists(garde));
    // A short text: passed over, nothing kept anywhere.
    montrer(f, court);
    cliquer(bouton);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM CV"_qs), 1);
    // The candidate's folder from the first mail may still exist, so the check is on this mail's
    // own file name.
    QVERIFY(!QFile::exists(principale().Chemin + u"/PJ/S"_qs + f->numsocMail + u"/ContenuMail"_qs +
                           QString::number(court) + u".txt"_qs));
  }

  // Icon 8: the address asked for first, then the Outlook folder layer's test, then the
  // company import assistant on its mail analysis.
  void importOutlook() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    AssistImportSoc::EnregistrerEcrans();
    enregistrer<EcranTest>(u"FormParametres"_qs);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    Systeme::RepondeurEnregistreur messages;
    // With both addresses empty the question must come first, before the Outlook folder is even
    // looked at.
    Parametres::FixerValeur(u"MonEmail"_qs, QString());
    Parametres::FixerValeur(u"EmailSociete"_qs, QString());
    // The answers for the two next clicks: 2 declines and opens nothing, 1 accepts and opens the
    // settings on page 1.
    messages.repondre({2, 1});
    cliquer(icone(f, 8));
    QCOMPARE(messages.dernier(), ReglesMessagerie::QuestionAdresse());
    QVERIFY(!Ecrans::EstCharge(u"FormParametres"_qs));
    cliquer(icone(f, 8));
    auto *param = qobject_cast<EcranTest *>(Ecrans::SiCharge(u"FormParametres"_qs));
    QVERIFY(param);
    QCOMPARE(param->pages, QList<int>{1});
    QVERIFY(!Ecrans::EstCharge(u"FormAssistImportSoc"_qs));

    Parametres::FixerValeur(u"EmailSociete"_qs, u"contact@societe.fr"_qs);
    // A path below a new, empty folder, so it can't exist: one address is now known, and it is the
    // folder's turn to stop the command.
    Parametres::FixerValeur(Outlook::CleReglage(),
                            banc.env->nouveauDossier(u"absent"_qs) + u"/x"_qs);
    cliquer(icone(f, 8));
    QCOMPARE(messages.dernier(), u"Vous ne pouvez pas accéder à cette fonctionnalité"_qs);
    QVERIFY(!Ecrans::EstCharge(u"FormAssistImportSoc"_qs));
    Parametres::FixerValeur(Outlook::CleReglage(), banc.env->nouveauDossier(u"outlook"_qs));
    cliquer(icone(f, 8));
    auto *assistant =
        qobject_cast<FormAssistImportSoc *>(Ecrans::SiCharge(u"FormAssistImportSoc"_qs));
    QVERIFY(assistant);
    QVERIFY(assistant->isVisible());
    QCOMPARE(assistant->SourceCV(), 2);
    QCOMPARE(assistant->property("GaucheAnalyseMails").toInt(), 840);
  }
};

// Supplies main() with a QApplication, needed by the widgets. The classes with Q_OBJECT are
// declared in this .cpp, so their generated code has to be included after them.
QTEST_MAIN(TstActionsMessagerie)
#include "tst_actionsmessagerie.moc"
