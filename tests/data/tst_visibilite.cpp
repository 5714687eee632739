// The visibility rights on every way records leave the screen, on both engines: a user of the
// service VENTES, restricted (rights 15 to 17, without right 12) or not, extracts a candidate
// group, prints an offer's candidate list and the recruitment situation of every owner, builds
// a campaign's recipients and lists his mailbox after typing a colleague's address as his own.
// Restricted, he gets only what the lists show him; free, everything.
#include <QSqlQuery>
#include <QtTest>

#include "campaigns/arbredestinataires.h"
#include "candidates/statutscv.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "mailbox/listemessagerie.h"
#include "offers/operationsao.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

void utilisateurVisi(const QString &nom, const QString &service) {
  Sql::inserer(QStringLiteral("Utilisateurs"),
               {{QStringLiteral("UserName"), nom.toLower()},
                {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                {QStringLiteral("Utilisateur"), nom},
                {QStringLiteral("Parametres"),
                 QStringLiteral("MonService=") + service + QStringLiteral("\r\n")}});
}

// The first column of a statement's rows, in order.
QStringList colonneVisi(const Filtre &f) {
  QStringList l;
  QSqlQuery q = Sql::executer(f);
  while (q.next()) l << q.value(0).toString();
  return l;
}

// Rights 0 to 17, all granted but 12 and the three restrictions, which follow `restreint`.
QString droitsVisi(bool restreint) {
  QStringList d;
  for (int i = 0; i < 18; ++i)
    d << ((i == 12) ? (restreint ? QStringLiteral("0") : QStringLiteral("1"))
          : i >= 15 ? (restreint ? QStringLiteral("1") : QStringLiteral("0"))
                    : QStringLiteral("1"));
  return d.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace

class TstVisibilite : public QObject {
  Q_OBJECT

 private slots:
  void chemins_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("restreint");
    Support::lignesMoteurs("restreint", true);
    Support::lignesMoteurs("libre", false);
  }
  void chemins() {
    QFETCH(bool, restreint);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Jean");
    principale().Droits = droitsVisi(restreint);
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    // Typed by the user in his settings: a colleague's address.
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("marc@firme.fr"));
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      Parametres::FixerValeur(QStringLiteral("MonEmail"), QString());
      principale().Droits.clear();
    });
    utilisateurVisi(QStringLiteral("Jean"), QStringLiteral("VENTES"));
    utilisateurVisi(QStringLiteral("Lea"), QStringLiteral("VENTES_OUEST"));
    utilisateurVisi(QStringLiteral("Marc"), QStringLiteral("ACHATS"));

    // Candidates of Jean, Lea (a service below his), Marc (another service) and nobody, one
    // group, all linked to one offer; offers of the three users.
    const QList<QPair<QString, QString>> cvs = {{QStringLiteral("Alpha"), QStringLiteral("Jean")},
                                                {QStringLiteral("Bravo"), QStringLiteral("Marc")},
                                                {QStringLiteral("Charlie"), QStringLiteral("Lea")},
                                                {QStringLiteral("Delta"), QString()}};
    QList<qint64> offres;
    for (const QString &u : {QStringLiteral("Jean"), QStringLiteral("Marc"), QStringLiteral("Lea")})
      offres << Sql::inserer(QStringLiteral("AO"),
                             {{QStringLiteral("Fonction"), QStringLiteral("Poste de ") + u},
                              {QStringLiteral("EtatAO"), QStringLiteral("ouvert")},
                              {QStringLiteral("Utilisateur"), u},
                              {QStringLiteral("DateCreation"), Horloge::maintenant().addDays(-3)}});
    for (const auto &[nom, proprietaire] : cvs) {
      const qint64 n = Sql::inserer(QStringLiteral("CV"),
                                    {{QStringLiteral("Nom"), nom},
                                     {QStringLiteral("StatutCV"), QStringLiteral("Groupe A")},
                                     {QStringLiteral("Utilisateur"), proprietaire}});
      Sql::inserer(QStringLiteral("CVAO"),
                   {{QStringLiteral("NumCV"), n},
                    {QStringLiteral("NumAO"), offres.first()},
                    {QStringLiteral("Categorie"), QStringLiteral("Pressentis")}});
    }
    const QStringList tousCV = {QStringLiteral("Alpha"), QStringLiteral("Bravo"),
                                QStringLiteral("Charlie"), QStringLiteral("Delta")};
    const QStringList cvVus = restreint
                                  ? QStringList{QStringLiteral("Alpha"), QStringLiteral("Charlie"),
                                                QStringLiteral("Delta")}
                                  : tousCV;

    // The candidate group's "Extraire".
    QCOMPARE(colonneVisi(StatutsCV::RequeteExtraire(
                             Filtre(QStringLiteral("StatutCV = ?"), {QStringLiteral("Groupe A")})))
                 .size(),
             cvVus.size());
    {
      QStringList noms;
      QSqlQuery q = Sql::executer(StatutsCV::RequeteExtraire(
          Filtre(QStringLiteral("StatutCV = ?"), {QStringLiteral("Groupe A")})));
      while (q.next()) noms << q.value(1).toString();
      QCOMPARE(noms, cvVus);
    }
    // The offer's "Imprimer la liste" of a category.
    QCOMPARE(colonneVisi(OperationsAO::RequeteCandidatsCategorie(offres.first(),
                                                                 QStringLiteral("Pressentis"))),
             cvVus);

    // The recruitment situation of every owner ("Tout cocher").
    const QString situation = ModImpression::PagePostes(-1, true, QStringLiteral("Jean"));
    QVERIFY(situation.contains(QStringLiteral("Poste de Jean")));
    // Without right 12 another user's offer is hidden, as the offer card refuses it.
    QCOMPARE(situation.contains(QStringLiteral("Poste de Lea")), !restreint);
    QCOMPARE(situation.contains(QStringLiteral("Poste de Marc")), !restreint);
    // The same offer printed alone.
    QCOMPARE(ModImpression::PagePostes(qint32(offres.at(1)), false, QStringLiteral("Jean"))
                 .contains(QStringLiteral("Poste de Marc")),
             !restreint);

    // A campaign's recipients: the companies the company list shows him.
    const QList<QPair<QString, QString>> societes = {
        {QStringLiteral("Soc Jean"), QStringLiteral("Jean")},
        {QStringLiteral("Soc Service"), QStringLiteral("VENTES_NORD")},
        {QStringLiteral("Soc Libre"), QString()},
        {QStringLiteral("Soc Marc"), QStringLiteral("Marc")},
        {QStringLiteral("Soc Achats"), QStringLiteral("ACHATS")}};
    for (const auto &[nom, proprietaire] : societes) {
      const qint64 s = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), nom},
                                     {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                                     {QStringLiteral("Proprietaire"), proprietaire}});
      Sql::inserer(QStringLiteral("Contacts"),
                   {{QStringLiteral("NumSoc"), s},
                    {QStringLiteral("Nom"), QStringLiteral("Contact ") + nom},
                    {QStringLiteral("Email"), QStringLiteral("x%1@client.fr").arg(s)}});
    }
    ArbreDestinataires arbre;
    QVERIFY(arbre.ConstruireNouvelle(Filtre(), 0));
    QStringList textes;
    for (int i = 0; i < arbre.taille(); ++i) textes << arbre.noeud(i).texte;
    const QString tous = textes.join(QLatin1Char('|'));
    for (const char *nom : {"Soc Jean", "Soc Service", "Soc Libre"})
      QVERIFY2(tous.contains(QString::fromUtf8(nom)), qPrintable(tous));
    for (const char *nom : {"Soc Marc", "Soc Achats"})
      QCOMPARE(tous.contains(QString::fromUtf8(nom)), !restreint);
    QCOMPARE(arbre.NbNoeudsDestinataires(), restreint ? 3 : 5);

    // The mailbox: Marc's mail, which Marc retrieved, addressed to the address Jean typed.
    Sql::inserer(QStringLiteral("Messages"),
                 {{QStringLiteral("DateHeure"), Horloge::maintenant().addDays(-1)},
                  {QStringLiteral("nomExpediteur"), QStringLiteral("Client")},
                  {QStringLiteral("EmailExpediteur"), QStringLiteral("client@client.fr")},
                  {QStringLiteral("emaildestinataire"), QStringLiteral("marc@firme.fr")},
                  {QStringLiteral("Sujet"), QStringLiteral("Pour Marc")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Marc")},
                  {QStringLiteral("Type"), QString()},
                  {QStringLiteral("Contenu"), QStringLiteral("Confidentiel")}});
    // And one Jean retrieved himself for that address: his.
    Sql::inserer(QStringLiteral("Messages"),
                 {{QStringLiteral("DateHeure"), Horloge::maintenant().addDays(-2)},
                  {QStringLiteral("nomExpediteur"), QStringLiteral("Client")},
                  {QStringLiteral("EmailExpediteur"), QStringLiteral("client@client.fr")},
                  {QStringLiteral("emaildestinataire"), QStringLiteral("marc@firme.fr")},
                  {QStringLiteral("Sujet"), QStringLiteral("Pour Jean")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Jean")},
                  {QStringLiteral("Type"), QString()},
                  {QStringLiteral("Contenu"), QStringLiteral("Le sien")}});
    const ListeMessagerie::Reglages r = ListeMessagerie::Reglages::DuProgramme();
    const ListeMessagerie::Resultat liste =
        ListeMessagerie::Construire(r, ListeMessagerie::Demande{}, Horloge::maintenant());
    QVERIFY(liste.ok);
    QVERIFY(liste.page.contains(QStringLiteral("Pour Jean")));
    QCOMPARE(liste.page.contains(QStringLiteral("Pour Marc")), !restreint);
  }
};

QTEST_MAIN(TstVisibilite)
#include "tst_visibilite.moc"
