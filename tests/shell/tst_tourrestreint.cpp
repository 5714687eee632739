// A user restricted to his service goes through every main screen of the real main window, on
// both engines, over a base holding another service's records: no text of any shown control
// (labels, buttons, boxes, lists, trees, tables, pages) names a record he may not see, and the
// tests' tripwire of reads, armed all along, finds no statement that read such records
// without the rule.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "shell/fenetreprincipale.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "ui/pageweb.h"

namespace {

// What only the other service's records hold.
const QStringList &secrets() {
  // ecrans() looks for these as substrings and ignores case, so a seeded record Jean may see must
  // contain none of them. The match is broad: a label reading "Marché" would count as a leak
  // because of "Marc".
  static const QStringList s = {QStringLiteral("Secret"), QStringLiteral("Bravo"),
                                QStringLiteral("ACHATS"), QStringLiteral("Marc"),
                                QStringLiteral("4242")};
  return s;
}

// Rows go in by dependency: companies first, then candidates and offers that carry a company
// number, then the links that carry both a CV and an offer number.
void semer() {
  // Lives until the function returns, so it spans every insert below, those made inside the
  // lambdas included.
  Portail::Semis semis;
  const QDateTime maintenant = Horloge::maintenant();
  // Fixed at noon so the appointments fall on the current day whatever the hour of the run. Each
  // company gets one for Jean and one for Marc, so Jean has an appointment even at SecretCorp.
  const QDateTime midi(Horloge::aujourdhui(), QTime(12, 0));
  // The login "jean" becomes the display name "Jean", the form in which the other tables name
  // their user or owner. The service goes into the user's own settings text.
  for (const auto &[u, service] : {std::pair{"jean", "VENTES"}, std::pair{"marc", "ACHATS"}})
    Sql::inserer(
        QStringLiteral("Utilisateurs"),
        {{QStringLiteral("UserName"), QString::fromLatin1(u)},
         {QStringLiteral("ComputerName"), QStringLiteral("poste")},
         {QStringLiteral("Utilisateur"),
          QString::fromLatin1(u).left(1).toUpper() + QString::fromLatin1(u).mid(1)},
         {QStringLiteral("Droits"), QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;")},
         {QStringLiteral("Parametres"),
          QStringLiteral("MonService=%1\r\n").arg(QString::fromLatin1(service))}});
  // `mot` marks every row hanging from the company, so a screen that shows only the contact, the
  // appointment, the invoice or the message still gives the hidden company away. `proprietaire` is
  // either a user's name or a service's.
  const auto societe = [&](const QString &nom, const QString &proprietaire, const QString &mot,
                           const QString &categorie) {
    const qint64 n =
        Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                  {QStringLiteral("Categorie"), categorie},
                                                  {QStringLiteral("Proprietaire"), proprietaire},
                                                  {QStringLiteral("Ville"), QStringLiteral("Lyon")},
                                                  {QStringLiteral("DateCreation"), maintenant}});
    Sql::inserer(QStringLiteral("Contacts"),
                 {{QStringLiteral("NumSoc"), n},
                  {QStringLiteral("Nom"), QStringLiteral("Contact") + mot},
                  {QStringLiteral("Email"), mot.toLower() + QStringLiteral("@exemple.fr")}});
    // Appointments of both users today, at each company.
    for (const char *u : {"Jean", "Marc"})
      Sql::inserer(QStringLiteral("Evenements"),
                   {{QStringLiteral("NumSoc"), n},
                    {QStringLiteral("Utilisateur"), QString::fromLatin1(u)},
                    {QStringLiteral("DateEvenement"), midi},
                    {QStringLiteral("DateCreationEvt"), maintenant.addDays(-1)},
                    {QStringLiteral("Detail"), QStringLiteral("Rendez-vous ") + mot}});
    // 4242 is itself one of the secrets, so these digits shown without the company's name are
    // enough to match. The visible company gets 100 and 120 instead.
    Sql::inserer(QStringLiteral("Finance"),
                 {{QStringLiteral("NumSoc"), n},
                  {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                  {QStringLiteral("DateCreation"), maintenant.addDays(-3)},
                  {QStringLiteral("Article1"), QStringLiteral("Prestation ") + mot},
                  {QStringLiteral("TotalHT"), mot == QLatin1String("Secret") ? 4242 : 100},
                  {QStringLiteral("TotalTTC"), mot == QLatin1String("Secret") ? 4242 : 120}});
    // All messages are Jean's, those of the hidden companies too: filtering on the user alone
    // would show them, and only the company tells them apart.
    Sql::inserer(
        QStringLiteral("Messages"),
        {{QStringLiteral("NumSoc"), n},
         {QStringLiteral("DateHeure"), maintenant.addSecs(-600)},
         {QStringLiteral("nomExpediteur"), QStringLiteral("Expéditeur ") + mot},
         {QStringLiteral("EmailExpediteur"), mot.toLower() + QStringLiteral("@exemple.fr")},
         {QStringLiteral("Sujet"), QStringLiteral("Courrier ") + mot},
         {QStringLiteral("Utilisateur"), QStringLiteral("Jean")}});
    return n;
  };
  const qint64 visible = societe(QStringLiteral("Visible SA"), QStringLiteral("Jean"),
                                 QStringLiteral("Ouvert"), QStringLiteral("Clients"));
  // Hidden through its owner, Marc, a user of the other service.
  const qint64 cachee = societe(QStringLiteral("SecretCorp"), QStringLiteral("Marc"),
                                QStringLiteral("Secret"), QStringLiteral("Clients"));
  // Owned by the service's name itself rather than by one of its users, the second form of
  // ownership to cover. No offer hangs from it, so its number is not kept.
  societe(QStringLiteral("Secret Achats"), QStringLiteral("ACHATS"), QStringLiteral("Secret"),
          QStringLiteral("Prospects"));
  // A candidate is two rows with the same owner: a company of category CANDIDATS, named for
  // example "PARTICULIER Bravo", and a CV that points to it. The number returned is the CV's,
  // which the links need, not the company's.
  const auto candidat = [&](const QString &nom, const QString &proprietaire) {
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER ") + nom},
                      {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")},
                      {QStringLiteral("Proprietaire"), proprietaire}});
    return Sql::inserer(QStringLiteral("CV"),
                        {{QStringLiteral("Nom"), nom},
                         {QStringLiteral("Prenom"), QStringLiteral("Paul")},
                         {QStringLiteral("StatutCV"), QStringLiteral("Nouveau")},
                         {QStringLiteral("Utilisateur"), proprietaire},
                         {QStringLiteral("NumSoc"), soc},
                         {QStringLiteral("DateIntegration"), maintenant.addDays(-1)},
                         {QStringLiteral("DateModification"), maintenant.addDays(-1)}});
  };
  const qint64 alpha = candidat(QStringLiteral("Alpha"), QStringLiteral("Jean"));
  // Both candidates have the first name Paul, so only the surname tells them apart, and only
  // "Bravo" is among the secrets.
  const qint64 bravo = candidat(QStringLiteral("Bravo"), QStringLiteral("Marc"));
  // The title doubles as the reference, so a list showing either column shows the word searched
  // for.
  const auto offre = [&](const QString &fonction, const QString &proprietaire, qint64 soc) {
    return Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("Fonction"), fonction},
                                               {QStringLiteral("ReferenceAO"), fonction},
                                               {QStringLiteral("EtatAO"), QStringLiteral("ouvert")},
                                               {QStringLiteral("Utilisateur"), proprietaire},
                                               {QStringLiteral("NumSoc"), soc},
                                               {QStringLiteral("DateCreation"), maintenant}});
  };
  const qint64 poste = offre(QStringLiteral("Poste ouvert"), QStringLiteral("Jean"), visible);
  const qint64 posteCache = offre(QStringLiteral("Poste Secret"), QStringLiteral("Marc"), cachee);
  // The middle pair is the delicate one: Bravo is linked to an offer Jean may see, so a screen
  // listing that offer's candidates must leave him out although the offer itself is allowed. The
  // other two pairs are visible on both sides and hidden on both sides.
  for (const auto &[cv, ao] :
       {std::pair{alpha, poste}, std::pair{bravo, poste}, std::pair{bravo, posteCache}})
    Sql::inserer(QStringLiteral("CVAO"),
                 {{QStringLiteral("NumCV"), cv},
                  {QStringLiteral("NumAO"), ao},
                  {QStringLiteral("Categorie"), QStringLiteral("Pressentis")},
                  {QStringLiteral("DateLien"), maintenant}});
}

// Every text the window shows now, a line each: its controls' texts, its lists' and trees'
// rows (their models, whatever is scrolled out), its pages' HTML.
QStringList textes(QWidget *w) {
  QStringList t;
  // The search goes down through all descendants but does not return `w` itself.
  for (QWidget *c : w->findChildren<QWidget *>()) {
    // Visibility is judged relative to `w`, so controls on a tab page that is not in front are
    // skipped.
    if (!c->isVisibleTo(w)) continue;
    if (auto *l = qobject_cast<QLabel *>(c)) t << l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(c)) t << b->text();
    if (auto *e = qobject_cast<QLineEdit *>(c)) t << e->text();
    if (auto *e = qobject_cast<QTextEdit *>(c)) t << e->toPlainText();
    // QPlainTextEdit does not derive from QTextEdit, so it needs its own cast.
    if (auto *e = qobject_cast<QPlainTextEdit *>(c)) t << e->toPlainText();
    // Every entry counts, not just the current one, since opening the box would show them all.
    if (auto *b = qobject_cast<QComboBox *>(c))
      for (int i = 0; i < b->count(); ++i) t << b->itemText(i);
    // A header is an item view too and shares its view's model, so the same rows can be read more
    // than once; ecrans() removes the repeats.
    if (auto *v = qobject_cast<QAbstractItemView *>(c); v && v->model()) {
      const QAbstractItemModel *m = v->model();
      // A std::function because the lambda calls itself, which a lambda held in an `auto` variable
      // cannot do by name.
      std::function<void(const QModelIndex &)> lire = [&](const QModelIndex &parent) {
        for (int r = 0; r < m->rowCount(parent); ++r)
          for (int col = 0; col < m->columnCount(parent); ++col) {
            const QModelIndex i = m->index(r, col, parent);
            // Tooltips are read as well, since they can name a record the cell does not. A cell
            // without one adds an empty string, which matches nothing.
            t << m->data(i).toString() << m->data(i, Qt::ToolTipRole).toString();
            // Children hang from the first column by Qt's convention, so going down from the
            // others would add nothing.
            if (col == 0 && m->hasChildren(i)) lire(i);
          }
      };
      lire(QModelIndex());
    }
    if (auto *p = qobject_cast<PageWeb *>(c)) {
      t << p->TexteDemande();
      // The file is read as raw source, so a name inside an attribute counts as much as one in the
      // displayed text.
      if (p->Adresse().isLocalFile()) {
        QFile f(p->Adresse().toLocalFile());
        if (f.open(QIODevice::ReadOnly)) t << QString::fromUtf8(f.readAll());
      }
    }
  }
  return t;
}

}  // namespace

class TstTourRestreint : public QObject {
  Q_OBJECT

 private slots:
  void ecrans_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("ecran");
    const QStringList ecrans = {
        QStringLiteral("FormProspect"),   QStringLiteral("FormNewCal"),
        QStringLiteral("FormCV"),         QStringLiteral("FormMailing"),
        QStringLiteral("FormStats"),      QStringLiteral("FormListeActions"),
        QStringLiteral("FormMessagerie"), QStringLiteral("FormReporting"),
        QStringLiteral("FormAO"),         QStringLiteral("FormJourCalendrier"),
        QStringLiteral("FormFiltreCV"),   QStringLiteral("FormFiltre")};
    // Twelve screens on two engines make 24 rows, tagged like "sqlite FormCV"; the tag also names
    // the row's picture.
    for (const Support::Moteur m : {Support::Moteur::SQLite, Support::Moteur::MariaDB})
      for (const QString &e : ecrans)
        QTest::addRow("%s %s", m == Support::Moteur::SQLite ? "sqlite" : "mariadb", qPrintable(e))
            << m << e;
  }
  void ecrans() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, ecran);
    Support::Environnement env;
    // Declared after `env` and before the window, so the window goes first, then the base, then
    // the environment.
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    semer();
    // Jean of VENTES: every right, his companies, candidates and offers restricted to his
    // service.
    principale().Utilisateur = QStringLiteral("Jean");
    // With every right granted, a missing record can only be the work of the service rule, not of
    // a right Jean lacks.
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;");
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    // Runs on every way out, including the early return of a failing QVERIFY, so the next row does
    // not inherit the service.
    const auto retablir =
        qScopeGuard([] { Parametres::FixerValeur(QStringLiteral("MonService"), QString()); });
    Support::LiaisonsProgramme demarrage;
    // Declared before the window so that it is in place while the window is built and still there
    // when it is destroyed.
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(1366, 735);
    fenetre.show();
    principale().Visible = true;
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    // The screen is either a page inside the main window or a window of its own; isWindow() makes
    // the difference below.
    QWidget *w = fenetre.AmenerDevant(ecran);
    QVERIFY(w);
    // Lists built after the window shows, pages drawn.
    QTest::qWait(400);
    // Taken before the check, so a row that then finds a leak has its picture too.
    Support::photo(w->isWindow() ? w : static_cast<QWidget *>(&fenetre),
                   QStringLiteral("restreint-") +
                       QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
    QStringList fuites;
    // For a page, the whole main window is searched, so what surrounds the page counts as well. A
    // company shown by mistake gives "Secret : SecretCorp"; the cut at 200 characters keeps a full
    // HTML page out of the report.
    for (const QString &t : textes(w->isWindow() ? w : static_cast<QWidget *>(&fenetre)))
      for (const QString &s : secrets())
        if (t.contains(s, Qt::CaseInsensitive)) fuites << s + QStringLiteral(" : ") + t.left(200);
    // Recorded messages are not among the window's controls, so they are searched separately.
    for (const QString &m : messages.textes())
      for (const QString &s : secrets())
        if (m.contains(s, Qt::CaseInsensitive)) fuites << s + QStringLiteral(" (message) : ") + m;
    fuites.removeDuplicates();
    // Leaks are gathered first and reported together, so one run shows them all.
    QVERIFY2(fuites.isEmpty(), qPrintable(fuites.join(u'\n')));
  }
};

// The windows need a QApplication, which this macro creates; the include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstTourRestreint)
#include "tst_tourrestreint.moc"
