// The company card driven on the company screen over a seeded base of both engines: a tree
// click shows the fields, the summary, the business cards and the map's cross; the autosave
// writes after 11 ticks; Valider after a category rebuilds the tree; quotes, numbers and
// dates reach the row as typed or are refused by name; the owner refusal; pending edits are
// never lost when another company is shown; a display supersedes one still appearing.
// With TAMSROW_TEST_SHOTS set, the steps save pictures of the screen there.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/editions.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/suivisociete.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/conflit.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "ui/controles.h"

namespace {

Support::Moteur g_moteur = Support::Moteur::SQLite;

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, QStringLiteral("fiche-") + nom + Support::suffixe(g_moteur));
}

qint64 societe(const QVariantMap &colonnes) {
  QVariantMap c = colonnes;
  if (!c.contains(QStringLiteral("NomContact"))) c.insert(QStringLiteral("NomContact"), QString());
  return Sql::inserer(QStringLiteral("Societes"), c);
}

qint64 contact(qint64 numSoc, const QString &prenom, const QString &nom,
               const QVariantMap &autres = {}) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("NumSoc"), numSoc);
  c.insert(QStringLiteral("Nom"), nom);
  c.insert(QStringLiteral("Prenom"), prenom);
  return Sql::inserer(QStringLiteral("Contacts"), c);
}

QVariant colonne(qint64 num, const char *nom) {
  return Sql::valeur(
      QStringLiteral("SELECT %1 FROM Societes WHERE Num = ?").arg(QLatin1String(nom)), {num});
}

QString droitsSans(std::initializer_list<int> refuses) {
  QStringList d(21, QStringLiteral("1"));
  for (int i : refuses) d[i] = QStringLiteral("0");
  return d.join(QLatin1Char(';'));
}

struct Declenchement {
  int declencheur;
  qint64 numSoc;
  QString valeur;
};

// A stand-in of the candidate screen recording what the card hands over.
class CVFactice : public QWidget {
  Q_OBJECT
 public:
  static inline QList<qint64> affiches;
  Q_INVOKABLE void AfficherItem(qint64 num) { affiches << num; }
};

// A stand-in of the call window: its Ok_Click records the note of the company shown before.
class AppelFactice : public QWidget {
  Q_OBJECT
 public:
  static inline int appels = 0;
  Q_INVOKABLE void Ok_Click() { ++appels; }
};

// The seeded companies.
struct Semis {
  qint64 azur = 0, bleu = 0, geneve = 0, vingtCinq = 0, candidat = 0, autre = 0;
  qint64 paul = 0, zoe = 0, parti = 0, cvCandidat = 0;
  Semis() {
    azur = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                    {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                    {QStringLiteral("Adresse1"), QStringLiteral("12 rue des Lilas")},
                    {QStringLiteral("CP"), QStringLiteral("75 011")},
                    {QStringLiteral("Ville"), QStringLiteral("Paris")},
                    {QStringLiteral("Pays"), QStringLiteral("FRANCE")},
                    {QStringLiteral("Telephone"), QStringLiteral("0145678900")},
                    {QStringLiteral("Fax"), QStringLiteral("0145678901")},
                    {QStringLiteral("Email"), QStringLiteral("contact@azur.fr")},
                    {QStringLiteral("SiteWeb"), QStringLiteral("www.azur.fr")},
                    {QStringLiteral("NomContact"), QStringLiteral("Paul Durand")},
                    {QStringLiteral("Effectif"), 25},
                    {QStringLiteral("Free5"), QVariant()},
                    {QStringLiteral("DateClient"), QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
                    {QStringLiteral("DateCreation"), QDateTime(QDate(2001, 5, 4), QTime(0, 0))}});
    paul = contact(azur, QStringLiteral("Paul"), QStringLiteral("Durand"),
                   {{QStringLiteral("Service"), QStringLiteral("DRH")},
                    {QStringLiteral("Telephone"), QStringLiteral("0145678902")},
                    {QStringLiteral("Email"), QStringLiteral("paul@azur.fr")}});
    zoe = contact(azur, QStringLiteral("Zoé"), QStringLiteral("Durand"),
                  {{QStringLiteral("Fonction"), QStringLiteral("Comptable")}});
    parti = contact(azur, QStringLiteral("Marc"), QStringLiteral("Roux"),
                    {{QStringLiteral("Remarques"), QStringLiteral("M.;il a quitté la société")}});
    bleu = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Bleu")},
                    {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                    {QStringLiteral("Telephone"), QStringLiteral("0033145000000")}});
    geneve = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Léman")},
                      {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                      {QStringLiteral("CP"), QStringLiteral("1204")},
                      {QStringLiteral("Ville"), QStringLiteral("Genève")},
                      {QStringLiteral("Email"), QStringLiteral("info@leman.ch")}});
    vingtCinq = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Vingt-cinq")},
                         {QStringLiteral("Categorie"), QStringLiteral("Clients")}});
    for (int i = 0; i < 25; ++i)
      contact(vingtCinq, QStringLiteral("P%1").arg(i),
              QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')));
    candidat = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER Jean")},
                        {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")}});
    cvCandidat = Sql::inserer(
        QStringLiteral("CV"),
        {{QStringLiteral("NumSoc"), candidat}, {QStringLiteral("Nom"), QStringLiteral("Jean")}});
    autre = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Chez Autrui")},
                     {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                     {QStringLiteral("Proprietaire"), QStringLiteral("ACHATS")}});
  }
};

}  // namespace

class TstFicheSociete : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QList<Declenchement> m_declenchements;
  QStringList m_log;

  // A fresh environment and base: the engine of the _data row, SQLite for the others.
  bool ouvrir(bool lignes = true) {
    g_moteur = lignes ? Support::moteurCourant() : Support::Moteur::SQLite;
    m_base.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(g_moteur);
    Parametres::InitialiserDefauts();
    AlertesSocietes::ReinitAlertes();
    principale().Utilisateur = QStringLiteral("paul");
    m_declenchements.clear();
    m_log.clear();
    ModProcessus::LancerProcessus.Lier([this](int d, qint64 s, qint64, const QString &v) {
      m_declenchements << Declenchement{d, s, v};
    });
    ReglesFiche::EcrireLog.Lier([this](const QString &t) { m_log << t; });
    return m_base->ouverte();
  }

  FormProspect *ecran() {
    Societes::EnregistrerEcrans();
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    if (!f) return nullptr;
    f->resize(1350, 660);
    f->show();
    f->Carte->Timer1->stop();  // the tests tick it themselves
    return f;
  }

  static void cliquer(FormProspect *f, qint64 num) {
    QTreeWidgetItem *n = f->liste->Noeud(QStringLiteral("s%1").arg(num));
    QVERIFY(n);
    f->liste->scrollToItem(n);
    QTest::mouseClick(f->liste->viewport(), Qt::LeftButton, {},
                      f->liste->visualItemRect(n).center());
  }

  // A tree click on company `num`, its display run to the end.
  static void montrer(FormProspect *f, qint64 num) {
    cliquer(f, num);
    f->Carte->FinirAnimation();
  }

  static void taper(FicheSociete *c, const char *champ, const QString &texte) {
    QLineEdit *e = c->Champ(QString::fromLatin1(champ));
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texte);
  }

 private slots:
  void cleanup() {
    Ecrans::DechargerTout();
    ModProcessus::LancerProcessus.Delier();
    ReglesFiche::EcrireLog.Delier();
    m_base.reset();
    m_env.reset();
  }

  // A tree click: fields, summary, cards, list, map and the cross after the ring.
  void affichage_data() { Support::moteurs_data(); }
  void affichage() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    cliquer(f, s.azur);
    QCOMPARE(f->Num(), s.azur);
    QCOMPARE(principale().NumSoc, QString::number(s.azur));
    QCOMPARE(c->Texte(QStringLiteral("RaisonSociale")), QStringLiteral("Azur"));
    QCOMPARE(c->Texte(QStringLiteral("CP")), QStringLiteral("75 011"));
    QCOMPARE(c->Texte(QStringLiteral("Effectif")), QStringLiteral("25"));
    QCOMPARE(c->Texte(QStringLiteral("Free5")), QString());
    QCOMPARE(c->Texte(QStringLiteral("DateClient")), QString());  // a zero date shows empty
    QCOMPARE(c->Texte(QStringLiteral("DateCreation")), QStringLiteral("04/05/2001"));
    QCOMPARE(c->Resume[0]->text(), QStringLiteral("Azur"));
    QCOMPARE(c->Resume[1]->text(), QStringLiteral("Paul Durand"));
    const QStringList adresse = c->Resume[2]->text().split(u'\n');
    QCOMPARE(adresse.size(), 6);  // with the fax: five lines before the e-mail
    QCOMPARE(adresse.at(2), QStringLiteral("75 011 Paris"));
    QVERIFY(adresse.at(3).startsWith(QStringLiteral("Téléphone : ")));
    QVERIFY(adresse.at(4).startsWith(QStringLiteral("Fax : ")));
    QCOMPARE(adresse.at(5), QStringLiteral("contact@azur.fr"));
    QCOMPARE(c->Resume3->text(), QStringLiteral("www.azur.fr"));
    QVERIFY(!c->CadreBleu1->isVisible());
    QVERIFY(c->CarteEuropeAffichee());

    // The cards appear one by one, then the ring lands on Paris.
    QVERIFY(c->AffichageAnime);
    QVERIFY(c->AnimationEnCours());
    photo(f, QStringLiteral("apparition"));
    c->FinirAnimation();
    QCOMPARE(c->NbCartes, 3);
    QCOMPARE(c->NumerosCartes(), (QList<qint64>{s.zoe, s.paul, s.parti}));
    QCOMPARE(c->NumerosListe(), (QList<qint64>{s.zoe, s.paul, s.parti}));
    QCOMPARE(c->NomVcard.at(1)->text(), QStringLiteral("Paul DURAND"));
    QVERIFY(c->DetailVCard.at(1)->text().startsWith(
        QStringLiteral("Directeur des Ressources Humaines\n")));
    QVERIFY(c->NomVcard.at(2)->styleSheet().contains(QLatin1String("#C0C0C0")));
    QVERIFY(c->NomVcard.at(0)->styleSheet().contains(QLatin1String("#808080")));
    for (QLabel *l : c->ImageVCard) QVERIFY(l->isVisible());
    QVERIFY(c->ImageOrganigramme->isVisible());
    QVERIFY(c->FrameCarte->isVisible());
    QCOMPARE(c->ListeUtilisateurs->count(), 3);
    QCOMPARE(c->ListeUtilisateurs->item(1)->text(), QStringLiteral("Paul Durand - paul@azur.fr"));
    QVERIFY(c->Croix->isVisible());
    QVERIFY(!c->Rond->isVisible());
    QCOMPARE(c->CleRegion, QStringLiteral("75011"));
    QCOMPARE(f->liste->currentItem(), f->liste->Noeud(QStringLiteral("s%1").arg(s.azur)));
    photo(f, QStringLiteral("affichage"));

    // The identity panel opens from a summary line with the postal code as read.
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    QVERIFY(c->CadreBleu1->isVisible());
    photo(f, QStringLiteral("identite"));

    // 25 contacts: 20 cards, the list of 25 beneath shows.
    c->AfficherItem(s.vingtCinq);
    c->FinirAnimation();
    QCOMPARE(c->NbCartes, 20);
    QCOMPARE(c->ListeContacts->count(), 25);
    QVERIFY(!c->FrameCarte->isVisible());
    QVERIFY(c->Frame1->isVisible());
    QVERIFY(!c->CadreBleu1->isVisible());
    photo(f, QStringLiteral("liste"));

    // Geneva: a 4-character code and a .ch address put the ring on Switzerland and leave it.
    c->AfficherItem(s.geneve);
    c->FinirAnimation();
    QVERIFY(c->Rond->isVisible());
    QVERIFY(!c->Croix->isVisible());
    QVERIFY(c->CleRegion.isEmpty());
    QVERIFY(c->CarteEuropeAffichee());  // no country stored
    // ...yet the tree shows the company and the day view's button its name (nothing stopped).
    QCOMPARE(f->liste->currentItem(), f->liste->Noeud(QStringLiteral("s%1").arg(s.geneve)));
    photo(f, QStringLiteral("geneve"));

    // New York on the world map: its postal code names a French department, yet neither the
    // cross nor the ring lands on the picture, whose places are not those of the Europe grid.
    const qint64 newYork = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Hudson")},
                                    {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                                    {QStringLiteral("CP"), QStringLiteral("10001")},
                                    {QStringLiteral("Ville"), QStringLiteral("New York")},
                                    {QStringLiteral("Pays"), QStringLiteral("ETATS-UNIS")}});
    c->AfficherItem(newYork);
    c->FinirAnimation();
    QVERIFY(!c->CarteEuropeAffichee());
    QVERIFY(!c->Croix->isVisible());
    QVERIFY(!c->Rond->isVisible());
    // Another user changes it: the card shows the change, and the world map still no cross.
    QVERIFY(Support::semer(QStringLiteral("UPDATE Societes SET Telephone = ? WHERE Num = ?"),
                           {QStringLiteral("+1 212 555 0100"), newYork})
                .isActive());
    c->Actualiser(true, false);
    QCOMPARE(c->Champ(QStringLiteral("Telephone"))->text(), QStringLiteral("+1 212 555 0100"));
    QVERIFY(!c->CarteEuropeAffichee());
    QVERIFY(!c->Croix->isVisible());
  }

  // The company shown is deleted by another user: the card says so and takes no typing, the
  // quick entry says why its text is not kept and leaves it in the box; another company
  // shown, the card is editable again. A read that failed before says nothing of it.
  void supprimeeParUnAutre_data() { Support::moteurs_data(); }
  void supprimeeParUnAutre() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Systeme::RepondeurEnregistreur messages;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    QCOMPARE(f->Num(), s.azur);
    // A read that fails (the base out of reach a moment) says nothing of a deletion: the card
    // stays as it is.
    {
      QSqlDatabase db = m_base->connexion();
      db.close();
      c->Actualiser(true, false);
      QVERIFY(db.open());
    }
    QVERIFY(!c->SupprimeeAilleurs());
    QCOMPARE(c->Resume[0]->text(), QStringLiteral("Azur"));
    QCOMPARE(f->Num(), s.azur);
    QVERIFY(messages.textes().isEmpty());
    QCOMPARE(
        Sql::supprimer(QStringLiteral("Societes"), Filtre(QStringLiteral("Num = ?"), {s.azur})), 1);
    c->Actualiser(true, false);
    QCOMPARE(c->Resume[0]->text(), QStringLiteral("Supprimée par un autre utilisateur"));
    QVERIFY(c->SupprimeeAilleurs());
    for (const char *nom : {"RaisonSociale", "Ville", "Telephone", "Free1"}) {
      QLineEdit *e = c->Champ(QString::fromLatin1(nom));
      QVERIFY(e);
      QVERIFY2(e->isReadOnly(), nom);
    }
    QLineEdit *ville = c->Champ(QStringLiteral("Ville"));
    ville->setFocus();
    QTest::keyClicks(ville, QStringLiteral("Nice"));
    QCOMPARE(ville->text(), QString());
    QVERIFY(c->TexteSaisi->isReadOnly());
    QVERIFY(!c->ValiderSaisie->isEnabled());
    c->TexteSaisi->setText(QStringLiteral("rappeler lundi"));
    f->Suivi->ValiderSaisie_Click();
    QCOMPARE(messages.dernier(), QStringLiteral("Cette société a été supprimée par un autre "
                                                "utilisateur : le texte saisi n'est pas "
                                                "enregistré."));
    QCOMPARE(c->TexteSaisi->text(), QStringLiteral("rappeler lundi"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Detail LIKE ?"),
                         {QStringLiteral("%rappeler lundi%")})
                 .toInt(),
             0);
    Support::photo(f, QStringLiteral("fiche-supprimee") + Support::suffixe());

    montrer(f, s.bleu);
    QCOMPARE(f->Num(), s.bleu);
    QVERIFY(!c->SupprimeeAilleurs());
    QVERIFY(!ville->isReadOnly());
    QVERIFY(!c->TexteSaisi->isReadOnly());
    QVERIFY(c->ValiderSaisie->isEnabled());
  }

  // A display started while another still lays its cards supersedes it: no card of the
  // first company lands on the second one's card.
  void concurrence() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    cliquer(f, s.azur);
    QVERIFY(c->AnimationEnCours());
    c->AvancerAnimation();  // one card of Azur shown
    c->AfficherItem(s.bleu);
    c->FinirAnimation();
    QCOMPARE(f->Num(), s.bleu);
    QCOMPARE(c->NbCartes, 0);
    QVERIFY(c->NumerosCartes().isEmpty());
    QCOMPARE(c->ListeContacts->count(), 0);
    QVERIFY(c->findChildren<QLabel *>(QStringLiteral("NomVcard0")).isEmpty());
    // Bleu is placed by its telephone only: the ring stays around Paris.
    QVERIFY(c->Rond->isVisible());
  }

  // Free2 typed, then 11 ticks: the row is written on the 11th, the mark cleared.
  void autosave_data() { Support::moteurs_data(); }
  void autosave() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    taper(c, "Free2", QStringLiteral("Salon d'automne"));
    QVERIFY(f->FicheModifiee());
    for (int i = 0; i < 10; ++i) c->Timer1_Timer();
    QCOMPARE(colonne(s.azur, "Free2").toString(), QString());
    c->Timer1_Timer();
    QCOMPARE(colonne(s.azur, "Free2").toString(), QStringLiteral("Salon d'automne"));
    QVERIFY(!f->FicheModifiee());
    // The whole card went: numbers and dates as values, the zero client date left alone.
    QCOMPARE(colonne(s.azur, "Effectif").toDouble(), 25.0);
    QCOMPARE(Sql::lireDate(colonne(s.azur, "DateCreation")), QDate(2001, 5, 4));
    QVERIFY(colonne(s.azur, "Free5").isNull());
    QCOMPARE(colonne(s.azur, "Pays").toString(), QStringLiteral("FRANCE"));
    QVERIFY(m_declenchements.isEmpty());

    // Without right 0 the tick tells the refusal, writes nothing and clears the mark.
    Systeme::RepondeurEnregistreur r;
    principale().Droits = droitsSans({0});
    taper(c, "Free3", QStringLiteral("interdit"));
    for (int i = 0; i < 11; ++i) c->Timer1_Timer();
    QCOMPARE(r.textes(), QStringList{Fonctionnel::TexteSansDroits()});
    QVERIFY(colonne(s.azur, "Free3").toString().isEmpty());
    QVERIFY(!f->FicheModifiee());
    // The "Auto" copy never saves.
    principale().Droits.clear();
    principale().Argument = QStringLiteral("Auto");
    taper(c, "Free3", QStringLiteral("auto"));
    for (int i = 0; i < 20; ++i) c->Timer1_Timer();
    QVERIFY(colonne(s.azur, "Free3").toString().isEmpty());
    principale().Argument.clear();
  }

  // A company without country: a field typed on its card and saved by the tick writes the
  // country its postcode shows ("CH1204" Switzerland, "75011" France) and none when nothing says
  // one (a postcode cut by an older import, none at all); a country typed stays as it is. The
  // card shows the company's number in that same country before and after.
  void paysALaSauvegarde_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("ville");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<QString>("paysApres");
    QTest::addColumn<QString>("affiche");
    Support::lignesMoteurs("code suisse", u"CH1204"_qs, u"Genève"_qs, QString(),
                           u"022 123 45 67"_qs, u"SUISSE"_qs, u"+41(0)22 123 45 67"_qs);
    Support::lignesMoteurs("code coupé", u"CH120"_qs, u"Genève"_qs, QString(), QString(), QString(),
                           QString());
    Support::lignesMoteurs("sans code", QString(), u"Londres"_qs, QString(), QString(), QString(),
                           QString());
    Support::lignesMoteurs("code français", u"75011"_qs, u"Paris"_qs, QString(),
                           u"01 45 22 33 44"_qs, u"FRANCE"_qs, u"+33(0)1 45 22 33 44"_qs);
    Support::lignesMoteurs("pays saisi", u"10115"_qs, u"Berlin"_qs, u"Allemagne"_qs,
                           u"030 1234567"_qs, u"Allemagne"_qs, u"+49(0) 301 234 567"_qs);
  }
  void paysALaSauvegarde() {
    QFETCH(QString, cp);
    QFETCH(QString, ville);
    QFETCH(QString, pays);
    QFETCH(QString, telephone);
    QFETCH(QString, paysApres);
    QFETCH(QString, affiche);
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 num = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Sans pays")},
                                {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                                {QStringLiteral("CP"), cp},
                                {QStringLiteral("Ville"), ville},
                                {QStringLiteral("Pays"), pays},
                                {QStringLiteral("Telephone"), telephone}});
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, num);
    const auto ligneTelephone = [c] {
      for (const QString &l : c->Resume[2]->text().split(u'\n'))
        if (l.startsWith(QStringLiteral("Téléphone : "))) return l.mid(12);
      return QString();
    };
    if (!affiche.isEmpty()) QCOMPARE(ligneTelephone(), affiche);
    taper(c, "Free2", QStringLiteral("Prospect chaud"));
    for (int i = 0; i < 11; ++i) c->Timer1_Timer();
    QCOMPARE(colonne(num, "Free2").toString(), QStringLiteral("Prospect chaud"));
    QCOMPARE(colonne(num, "Pays").toString(), paysApres);
    QCOMPARE(colonne(num, "CP").toString(), cp);
    c->Actualiser(true, false);
    if (!affiche.isEmpty()) QCOMPARE(ligneTelephone(), affiche);
  }

  // A company the user may not change (no right 0) opens read-only, visibly, before anything is
  // typed: its fields greyed with the refusal on the pointer; with the right back they open.
  void lectureSeuleSansDroit_data() { Support::moteurs_data(); }
  void lectureSeuleSansDroit() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    principale().Droits = droitsSans({0});
    montrer(f, s.azur);
    for (const char *nom : {"RaisonSociale", "Telephone", "Free2"}) {
      QLineEdit *e = c->Champ(QString::fromLatin1(nom));
      QVERIFY(e);
      QVERIFY2(!e->isEnabled(), nom);
      QCOMPARE(e->toolTip(), Fonctionnel::TexteSansDroits());
    }
    Support::photo(f, QStringLiteral("fiche-lecture-seule") + Support::suffixe());
    principale().Droits.clear();
    montrer(f, s.bleu);
    QVERIFY(c->Champ(QStringLiteral("RaisonSociale"))->isEnabled());
  }

  // A category typed then Valider: the row, trigger 3 with the category, the tree rebuilt with
  // the new group, a first client date firing trigger 4 once.
  void validerCategorie_data() { Support::moteurs_data(); }
  void validerCategorie() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    QVERIFY(!f->liste->Noeud(QStringLiteral("NOUVEAUX CLIENTS")));
    taper(c, "Categorie", QStringLiteral("Nouveaux clients"));
    QVERIFY(c->CategorieModifiee);
    photo(f, QStringLiteral("categorie"));
    QTest::mouseClick(c->Valider, Qt::LeftButton, {}, c->Valider->zoneLegende().center());
    QCOMPARE(colonne(s.azur, "Categorie").toString(), QStringLiteral("Nouveaux clients"));
    QCOMPARE(Sql::lireDate(colonne(s.azur, "DateClient")), Horloge::aujourdhui());
    QVERIFY(f->liste->Noeud(QStringLiteral("NOUVEAUX CLIENTS")));
    QCOMPARE(m_declenchements.size(), 2);
    QCOMPARE(m_declenchements.at(0).declencheur, int(ModProcessus::DateAnniversaireClient));
    QCOMPARE(m_declenchements.at(0).numSoc, s.azur);
    QCOMPARE(m_declenchements.at(1).declencheur, int(ModProcessus::PassageCategorie));
    QCOMPARE(m_declenchements.at(1).valeur, QStringLiteral("Nouveaux clients"));
    // The card is shown again from the row: the mark of the category is gone.
    QVERIFY(!c->CategorieModifiee);
    QVERIFY(!c->CadreBleu1->isVisible());
    QCOMPARE(c->Texte(QStringLiteral("DateClient")),
             Horloge::localeFr().toString(Horloge::aujourdhui(), u"dd/MM/yyyy"));
    // A second save fires neither again.
    m_declenchements.clear();
    c->Valider_Click();
    QVERIFY(m_declenchements.isEmpty());

    // Enter in the category field validates too.
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    taper(c, "Categorie", QStringLiteral("Pistes"));
    QTest::keyClick(c->Champ(QStringLiteral("Categorie")), Qt::Key_Return);
    QCOMPARE(colonne(s.azur, "Categorie").toString(), QStringLiteral("Pistes"));
    QCOMPARE(m_declenchements.size(), 1);
  }

  // Quotes reach the row as typed; the country is guessed from the postal code; the node is
  // renamed.
  void apostrophes_data() { Support::moteurs_data(); }
  void apostrophes() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.bleu);
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    taper(c, "RaisonSociale", QStringLiteral("L'Atelier d'en face"));
    taper(c, "Ville", QStringLiteral("Villeneuve-d'Ascq"));
    taper(c, "CP", QStringLiteral("59650"));
    c->Valider_Click();
    QCOMPARE(colonne(s.bleu, "RaisonSociale").toString(), QStringLiteral("L'Atelier d'en face"));
    QCOMPARE(colonne(s.bleu, "Ville").toString(), QStringLiteral("Villeneuve-d'Ascq"));
    QCOMPARE(colonne(s.bleu, "Pays").toString(), QStringLiteral("FRANCE"));
    QVERIFY(f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu))
                ->text(0)
                .startsWith(QStringLiteral("L'Atelier d'en face")));
    QCOMPARE(c->Resume[0]->text(), QStringLiteral("L'Atelier d'en face"));
  }

  // The owner pick list: the owners the companies name, then the users as the base holds them
  // each time it opens: a user deleted on another computer's users page leaves it, one come
  // since joins it, without a restart.
  void listeProprietaires_data() { Support::moteurs_data(); }
  void listeProprietaires() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Support::semer(QStringLiteral("UPDATE Societes SET Proprietaire = ? WHERE Num = ?"),
                   {QStringLiteral("Ventes"), s.azur});
    Support::semerUtilisateurs({QStringLiteral("Marie"), QStringLiteral("paul")});
    FormProspect *f = ecran();
    f->resize(1024, 768 - 40);
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    const auto ouvrirListe = [c] {
      c->Image12_Click();
      QStringList l;
      for (int i = 0; i < c->ListeUtil->count(); ++i) l << c->ListeUtil->item(i)->text();
      c->Image12_Click();  // closed again
      return l;
    };
    QStringList l = ouvrirListe();
    QVERIFY2(l.contains(QStringLiteral("VENTES")), qPrintable(l.join(u'|')));
    QVERIFY(l.contains(QStringLiteral("Marie")) && l.contains(QStringLiteral("paul")));
    QVERIFY(!c->ListeUtil->isVisible());
    Support::semer(QStringLiteral("DELETE FROM Utilisateurs WHERE Utilisateur = ?"),
                   {QStringLiteral("Marie")});
    Support::semer(
        QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur) "
                       "VALUES (?, ?, ?)"),
        {QStringLiteral("lucie"), QStringLiteral("poste-lucie"), QStringLiteral("Lucie")});
    l = ouvrirListe();
    QVERIFY2(!l.contains(QStringLiteral("Marie")), qPrintable(l.join(u'|')));
    QVERIFY(l.contains(QStringLiteral("Lucie")) && l.contains(QStringLiteral("VENTES")));
    QCOMPARE(l.count(QStringLiteral("paul")), 1);
    c->Image12_Click();
    QVERIFY(c->ListeUtil->isVisible());
    photo(f, QStringLiteral("proprietaires"));
  }

  // The company name: an emptied one is refused (the row and the tree keep the old one, the
  // autosave neither writes nor asks); a long one is cut to 50 and said; each rename shows in
  // the tree at once, the second one too.
  void nomSociete_data() { Support::moteurs_data(); }
  void nomSociete() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.bleu);
    const auto noeud = [&] { return f->liste->Noeud(QStringLiteral("s%1").arg(s.bleu))->text(0); };
    QVERIFY(noeud().startsWith(QStringLiteral("Bleu")));
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    Systeme::RepondeurEnregistreur r;
    taper(c, "RaisonSociale", QStringLiteral("   "));
    f->setProperty("FicheModifiee", true);
    for (int i = 0; i < 30; ++i) c->Timer1_Timer();
    QCOMPARE(r.nombre(), 0);
    c->Valider_Click();
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("Veuillez saisir la raison sociale de la société")});
    QCOMPARE(colonne(s.bleu, "RaisonSociale").toString(), QStringLiteral("Bleu"));
    QVERIFY(noeud().startsWith(QStringLiteral("Bleu")));

    // Typed on past the column's 50 characters: refused as typed and said once, not once a
    // key; the save then cuts nothing.
    r.vider();
    const QString long500 = QStringLiteral("Dupre et Fils ") + QString(486, u'x');
    taper(c, "RaisonSociale", long500);
    QCOMPARE(r.textes(), QStringList{ControleSaisie::MessageTropLong(
                             QStringLiteral("Raison sociale"), 50, long500.left(51))});
    r.vider();
    c->Valider_Click();
    QCOMPARE(r.textes(), QStringList());
    QCOMPARE(colonne(s.bleu, "RaisonSociale").toString(), long500.left(50));
    QCOMPARE(c->Texte(QStringLiteral("RaisonSociale")), long500.left(50));
    QVERIFY2(noeud().startsWith(long500.left(50)), qPrintable(noeud()));

    r.vider();
    taper(c, "RaisonSociale", QStringLiteral("Azur Conseil"));
    c->Valider_Click();
    QCOMPARE(r.nombre(), 0);
    QVERIFY2(noeud().startsWith(QStringLiteral("Azur Conseil")), qPrintable(noeud()));
    QVERIFY(!noeud().contains(u'x'));
    photo(f, QStringLiteral("fichesociete-renommee"));
  }

  // Figures as the user reads them: a telephone stored in the international form shows as the
  // summary shows it, the 0 an entry stored for an empty headcount or turnover shows empty, a
  // turnover as an amount; saving another field writes none of them back (an empty one stays
  // empty, a stored 0 stays as stored).
  void chiffresAffiches_data() { Support::moteurs_data(); }
  void chiffresAffiches() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 vidal = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Vidal")},
                                  {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                                  {QStringLiteral("Telephone"), QStringLiteral("0033299112233")},
                                  {QStringLiteral("Effectif"), 0},
                                  {QStringLiteral("CA"), 0}});
    const qint64 morel = societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Morel")},
                                  {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                                  {QStringLiteral("CA"), 48000}});
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, vidal);
    QCOMPARE(c->Texte(QStringLiteral("Telephone")), QStringLiteral("+33(0)2 99 11 22 33"));
    QCOMPARE(c->Texte(QStringLiteral("Effectif")), QString());
    QCOMPARE(c->Texte(QStringLiteral("CA")), QString());
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    photo(f, QStringLiteral("chiffres"));
    Systeme::RepondeurEnregistreur r;
    taper(c, "Ville", QStringLiteral("Rennes"));
    c->Valider_Click();
    QCOMPARE(r.nombre(), 0);
    QCOMPARE(colonne(vidal, "Ville").toString(), QStringLiteral("Rennes"));
    QCOMPARE(colonne(vidal, "Telephone").toString(), QStringLiteral("0033299112233"));
    QCOMPARE(colonne(vidal, "Effectif").toDouble(), 0.0);
    QCOMPARE(colonne(vidal, "CA").toDouble(), 0.0);

    montrer(f, morel);
    QCOMPARE(c->Texte(QStringLiteral("CA")), QStringLiteral("48 000,00"));
    QCOMPARE(c->Texte(QStringLiteral("Effectif")), QString());
    taper(c, "Ville", QStringLiteral("Brest"));
    c->Valider_Click();
    QCOMPARE(r.nombre(), 0);
    QCOMPARE(colonne(morel, "Ville").toString(), QStringLiteral("Brest"));
    QVERIFY(colonne(morel, "Effectif").isNull());  // empty stays empty, not 0
    QCOMPARE(colonne(morel, "CA").toDouble(), 48000.0);
    // A turnover typed in the amount form is read whole.
    taper(c, "CA", QStringLiteral("52 500,00"));
    c->Valider_Click();
    QCOMPARE(colonne(morel, "CA").toDouble(), 52500.0);
  }

  // A number or a date that is not one: refused by name, nothing written, the typed card kept.
  void refusNombre_data() { Support::moteurs_data(); }
  void refusNombre() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    taper(c, "Effectif", QStringLiteral("beaucoup"));
    taper(c, "Ville", QStringLiteral("Lyon"));
    Systeme::RepondeurEnregistreur r;
    c->Valider_Click();
    QCOMPARE(r.nombre(), 1);
    QVERIFY2(r.dernier().contains(QStringLiteral("« Effectif »")), qPrintable(r.dernier()));
    QCOMPARE(colonne(s.azur, "Ville").toString(), QStringLiteral("Paris"));
    QCOMPARE(c->Texte(QStringLiteral("Effectif")), QStringLiteral("beaucoup"));
    QCOMPARE(c->Texte(QStringLiteral("Ville")), QStringLiteral("Lyon"));
    QVERIFY(c->CadreBleu1->isVisible());
    taper(c, "Effectif", QStringLiteral("1 200"));
    taper(c, "DateCreation", QStringLiteral("31/02/2020"));
    r.vider();
    c->Valider_Click();
    QVERIFY2(r.dernier().contains(QStringLiteral("« Date de création »")), qPrintable(r.dernier()));
    taper(c, "DateCreation", QStringLiteral("29/02/2020"));
    c->Valider_Click();
    QCOMPARE(colonne(s.azur, "Effectif").toDouble(), 1200.0);
    QCOMPARE(Sql::lireDate(colonne(s.azur, "DateCreation")), QDate(2020, 2, 29));
    QCOMPARE(colonne(s.azur, "Ville").toString(), QStringLiteral("Lyon"));
  }

  // A postcode is kept whole on the card ("EC4Y 1AA", "4000-447", Iran's "13145-35411": the
  // longest in use); a text longer than its field is refused as it is typed or pasted, said at
  // once, the field keeping what it held, rather than cut at the save after another company shows.
  void saisieTropLongue_data() { Support::moteurs_data(); }
  void saisieTropLongue() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    Systeme::RepondeurEnregistreur r;
    for (const QString &cp : {u"EC4Y 1AA"_qs, u"4000-447"_qs, u"13145-35411"_qs}) {
      taper(c, "CP", cp);
      c->Valider_Click();
      QCOMPARE(r.nombre(), 0);
      QCOMPARE(colonne(s.azur, "CP").toString(), cp);
    }
    // One character too many, typed: refused at once, the field as it was.
    QTest::keyClick(c->Champ(u"CP"_qs), Qt::Key_End);
    QTest::keyClicks(c->Champ(u"CP"_qs), u"2"_qs);
    QCOMPARE(r.nombre(), 1);
    QCOMPARE(r.dernier(),
             u"La zone « Code postal » ne peut pas dépasser 11 caractères : "
             u"« 13145-354112 » n'a pas été pris."_qs);
    QCOMPARE(c->Texte(u"CP"_qs), u"13145-35411"_qs);
    // A name pasted longer than its column: refused whole, nothing cut.
    QLineEdit *nom = c->Champ(u"RaisonSociale"_qs);
    nom->setFocus();
    nom->selectAll();
    QApplication::clipboard()->setText(QString(60, u'A'));
    nom->paste();
    QCOMPARE(r.nombre(), 2);
    QVERIFY2(r.dernier().contains(u"« Raison sociale » ne peut pas dépasser 50"_qs),
             qPrintable(r.dernier()));
    QCOMPARE(nom->text(), colonne(s.azur, "RaisonSociale").toString());
    // Another company shows: nothing is cut, no box.
    montrer(f, s.bleu);
    QCOMPARE(r.nombre(), 2);
    QCOMPARE(colonne(s.azur, "CP").toString(), u"13145-35411"_qs);
  }

  // Identity edits without Valider are saved before another company shows, also when
  // another screen asks for it, and when the screen leaves the front.
  void editionsEnAttente_data() { Support::moteurs_data(); }
  void editionsEnAttente() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    taper(c, "Adresse2", QStringLiteral("Batiment B"));
    QVERIFY(!f->FicheModifiee());  // an identity field marks nothing
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormProspect"), "AfficherItem", {s.bleu}));
    QCOMPARE(colonne(s.azur, "Adresse2").toString(), QStringLiteral("Batiment B"));
    QCOMPARE(f->Num(), s.bleu);
    taper(c, "Siret", QStringLiteral("12345678900011"));
    f->Form_Deactivate();
    QCOMPARE(colonne(s.bleu, "Siret").toString(), QStringLiteral("12345678900011"));
    // A row gone meanwhile: told, and the next display still goes on.
    taper(c, "Siret", QStringLiteral("999"));
    Sql::supprimer(QStringLiteral("Societes"), Filtre(QStringLiteral("Num = ?"), {s.bleu}));
    Systeme::RepondeurEnregistreur r;
    c->AfficherItem(s.azur);
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("Cette société a été supprimée par un autre utilisateur")});
    QCOMPARE(f->Num(), s.azur);
  }

  // A save the base refuses says why (a full disk, another computer holding the lock past the
  // wait): the row keeps its old value, the card keeps what was typed and still holds it as
  // pending; once the base accepts again, Valider writes it.
  void echecEcriture_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("raison");
    Support::lignesMoteurs("disque plein", QStringLiteral("plein"),
                           QStringLiteral("le disque est plein : rien n'a été enregistré"));
    Support::lignesMoteurs("base occupée", QStringLiteral("verrou"),
                           QStringLiteral("la base est occupée par un autre poste, réessayez"));
  }
  void echecEcriture() {
    QFETCH(QString, cause);
    QFETCH(QString, raison);
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    const bool maria = m_base->estMariaDB();
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    std::unique_ptr<QSqlQuery> verrou;
    const QString autre = QStringLiteral("autrePoste");
    if (cause == QLatin1String("plein")) {
      // The base's own refusal where the write lands, with the engine's words for it.
      QVERIFY(Sql::executer(maria ? QStringLiteral("CREATE TRIGGER plein BEFORE UPDATE ON Societes "
                                                   "FOR EACH ROW SIGNAL SQLSTATE 'HY000' SET "
                                                   "MYSQL_ERRNO = 1021, MESSAGE_TEXT = 'Disk full'")
                                  : QStringLiteral("CREATE TRIGGER plein BEFORE UPDATE ON Societes "
                                                   "BEGIN SELECT RAISE(FAIL, 'database or disk is "
                                                   "full'); END"))
                  .isActive());
    } else {
      // Another computer's transaction holds the write lock (readers still read); the card
      // waits a moment, not minutes.
      if (maria) {
        QVERIFY(
            Sql::executer(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")).isActive());
      } else {
        QSqlDatabase db = m_base->connexion();
        db.close();
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        QVERIFY(db.open());
      }
      QSqlDatabase poste = QSqlDatabase::cloneDatabase(m_base->connexion(), autre);
      QVERIFY(poste.open());
      verrou = std::make_unique<QSqlQuery>(poste);
      QVERIFY(verrou->exec(maria ? QStringLiteral("START TRANSACTION")
                                 : QStringLiteral("BEGIN IMMEDIATE")));
      if (maria)
        QVERIFY(verrou->exec(
            QStringLiteral("SELECT Num FROM Societes WHERE Num = %1 FOR UPDATE").arg(s.azur)));
    }
    taper(c, "Free2", QStringLiteral("Salon d'automne"));
    Systeme::RepondeurEnregistreur r;
    c->Valider_Click();
    QCOMPARE(r.textes(), QStringList{QStringLiteral("L'enregistrement de la société a échoué : ") +
                                     raison + QLatin1Char('.')});
    if (verrou) {
      QVERIFY(verrou->exec(QStringLiteral("ROLLBACK")));
      verrou.reset();
      QSqlDatabase::removeDatabase(autre);
    } else {
      QVERIFY(Sql::executer(QStringLiteral("DROP TRIGGER plein")).isActive());
    }
    QCOMPARE(colonne(s.azur, "Free2").toString(), QString());
    QCOMPARE(c->Texte(QStringLiteral("Free2")), QStringLiteral("Salon d'automne"));
    QVERIFY(c->EditionEnCours());
    // Once the box is gone, the card still says that it holds what was not written.
    QVERIFY(c->NonEnregistre->isVisible());
    photo(f, QStringLiteral("nonenregistre"));
    r.vider();
    c->Valider_Click();
    QVERIFY2(r.textes().isEmpty(), qPrintable(r.textes().join(u'|')));
    QCOMPARE(colonne(s.azur, "Free2").toString(), QStringLiteral("Salon d'automne"));
    QVERIFY(!c->EditionEnCours());
    QVERIFY(!c->NonEnregistre->isVisible());
  }

  // Another station writes the company under the open card, then the card saves: a field
  // only the other station changed is kept and shown; the same field is asked about, and the
  // answer settles it; a company deleted meanwhile refuses the save and the quick entry, with
  // a company's words, and nothing is created for it.
  void deuxPostes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QVariantMap>("parB");  // empty: B deletes the company
    QTest::addColumn<QString>("champA");    // what A types ("" : the quick entry)
    QTest::addColumn<QString>("texteA");
    QTest::addColumn<int>("reponse");  // A's answer to the question (0: none asked)
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QVariantMap>("ligne");  // the row afterwards
    QTest::addColumn<QVariantMap>("carte");  // what the card shows afterwards
    const QString tel = QStringLiteral("02 99 00 00 02");
    const QString question = QStringLiteral(
        "Cette fiche a été modifiée par un autre poste pendant que vous la modifiiez :\r\n"
        "- Personnalisable 1 : vous avez saisi « Salon A », l'autre poste a enregistré « Salon B "
        "»\r\n\r\n"
        "Garder vos valeurs, prendre celles de l'autre poste, ou rouvrir la fiche telle "
        "qu'elle est enregistrée ?");
    const QString supprimee =
        QStringLiteral("Cette société a été supprimée par un autre utilisateur");
    Support::lignesMoteurs("champs différents", QVariantMap{{"Telephone", tel}},
                           QStringLiteral("Free2"), QStringLiteral("Salon A"), 0, QStringList(),
                           QVariantMap{{"Telephone", tel}, {"Free2", "Salon A"}},
                           QVariantMap{{"Telephone", tel}, {"Free2", "Salon A"}});
    Support::lignesMoteurs(
        "renommage puis enregistrement",
        QVariantMap{{"RaisonSociale", "Azur Conseil"}, {"Telephone", tel}}, QStringLiteral("Free2"),
        QStringLiteral("Salon A"), 0, QStringList(),
        QVariantMap{{"RaisonSociale", "Azur Conseil"}, {"Telephone", tel}, {"Free2", "Salon A"}},
        QVariantMap{{"RaisonSociale", "Azur Conseil"}, {"Free2", "Salon A"}});
    Support::lignesMoteurs("même champ, garder les miennes", QVariantMap{{"Free2", "Salon B"}},
                           QStringLiteral("Free2"), QStringLiteral("Salon A"), 1,
                           QStringList{question}, QVariantMap{{"Free2", "Salon A"}},
                           QVariantMap{{"Free2", "Salon A"}});
    Support::lignesMoteurs("même champ, prendre les siennes", QVariantMap{{"Free2", "Salon B"}},
                           QStringLiteral("Free2"), QStringLiteral("Salon A"), 2,
                           QStringList{question}, QVariantMap{{"Free2", "Salon B"}},
                           QVariantMap{{"Free2", "Salon B"}});
    Support::lignesMoteurs("même champ, rouvrir", QVariantMap{{"Free2", "Salon B"}},
                           QStringLiteral("Free2"), QStringLiteral("Salon A"), 3,
                           QStringList{question}, QVariantMap{{"Free2", "Salon B"}},
                           QVariantMap{{"Free2", "Salon B"}});
    Support::lignesMoteurs("suppression puis enregistrement", QVariantMap(),
                           QStringLiteral("Free2"), QStringLiteral("Salon A"), 0,
                           QStringList{supprimee}, QVariantMap(), QVariantMap());
    Support::lignesMoteurs(
        "suppression puis saisie rapide", QVariantMap(), QString(),
        QStringLiteral("Appeler demain"), 0,
        QStringList{supprimee + QStringLiteral(" : le texte saisi n'est pas enregistré.")},
        QVariantMap(), QVariantMap());
  }
  void deuxPostes() {
    QFETCH(QVariantMap, parB);
    QFETCH(QString, champA);
    QFETCH(QString, texteA);
    QFETCH(int, reponse);
    QFETCH(QStringList, messages);
    QFETCH(QVariantMap, ligne);
    QFETCH(QVariantMap, carte);
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Support::AutrePoste b(*m_base);
    QVERIFY2(b.ouvert(), b.erreur());
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    const int evenements = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt();

    // B's change, while A's card shows the company as it was.
    const Fiches::Resultat rb = b.faire([&] {
      return parB.isEmpty() ? Fiches::Societes().supprimer(s.azur)
                            : Fiches::Societes().ecrire(s.azur, parB);
    });
    QVERIFY(rb.ecrit());

    Systeme::RepondeurEnregistreur r;
    if (reponse) r.repondre({reponse});
    if (champA.isEmpty()) {
      f->setTexteSaisi(texteA);
      f->ValiderSaisie_Click();
      // Nothing is created for a company that is gone; the sentence stays to be used again.
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), evenements);
      QCOMPARE(f->texteSaisi(), texteA);
    } else {
      taper(c, champA.toLatin1().constData(), texteA);
      for (int i = 0; i < 11; ++i) c->Timer1_Timer();
    }
    QCOMPARE(r.textes(), messages);
    if (parB.isEmpty()) {
      QVERIFY(!Sql::existe(QStringLiteral("SELECT 1 FROM Societes WHERE Num = ?"), {s.azur}));
      return;
    }
    const QVariantMap l =
        Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {s.azur});
    for (auto it = ligne.cbegin(); it != ligne.cend(); ++it)
      QCOMPARE(l.value(it.key()).toString(), it.value().toString());
    // Nothing else of the company moved: B's other fields and A's untouched ones.
    QCOMPARE(l.value(QStringLiteral("Ville")).toString(), QStringLiteral("Paris"));
    for (auto it = carte.cbegin(); it != carte.cend(); ++it)
      QCOMPARE(c->Texte(it.key()), it.value().toString());
    QVERIFY(!c->ModificationsEnAttente());
    photo(f, QStringLiteral("deuxpostes"));
    // The tree names the company as it now stands.
    QTreeWidgetItem *n = f->liste->Noeud(QStringLiteral("s%1").arg(s.azur));
    QVERIFY(n);
    QVERIFY(n->text(0).startsWith(l.value(QStringLiteral("RaisonSociale")).toString()));
  }

  // Two users save the same field of one company in turn, many times: this card (its
  // autosave) and the other station's card, each from what it read. A save that meets the
  // other's change asks the question, never says that the company is gone, and whatever the
  // answer nothing is lost: the row holds the value kept, this card shows it. This card types
  // before the other's save (a question), or after its journal look brought it (none).
  void enAlternance_data() { Support::moteurs_data(); }
  void enAlternance() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Support::AutrePoste b(*m_base);
    QVERIFY2(b.ouvert(), b.erreur());
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    const QString question = QStringLiteral(
        "Cette fiche a été modifiée par un autre poste pendant que vous la modifiiez");
    // What the other station's card read, and its answers.
    QVariantMap lueB = b.faire([&] {
      return Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {s.azur});
    });
    QVERIFY(!lueB.isEmpty());
    int questionsB = 0, questionsAttenduesB = 0;
    bool valeurDeA = false;  // the row holds this user's last value
    for (int i = 0; i < 12; ++i) {
      const QString valeurA = QStringLiteral("A%1").arg(i), valeurB = QStringLiteral("B%1").arg(i);
      const bool avant = i % 2 == 0;  // this card types before the other's save
      if (avant) taper(c, "Free2", valeurA);
      if (valeurDeA) ++questionsAttenduesB;
      Fiches::Changements chB = Fiches::Depuis(lueB, {{QStringLiteral("Free2"), valeurB}});
      Fiches::Choix choixB = Fiches::Choix::Aucun;
      const Fiches::Resultat rb = b.faire([&] {
        return Fiches::EnregistrerAvecQuestion(Fiches::Societes(), s.azur, chB, &choixB,
                                               [&](const QList<Fiches::Divergence> &) {
                                                 ++questionsB;
                                                 return Fiches::Choix::GarderLesMiennes;
                                               });
      });
      QVERIFY2(rb.ecrit(), qPrintable(rb.message(QStringLiteral("B"))));
      lueB = rb.ligne;
      // The main timer's look at the journal.
      Changements::Relever();
      if (!avant) {
        QCOMPARE(c->Texte(QStringLiteral("Free2")), valeurB);
        taper(c, "Free2", valeurA);
      }
      // Kept in turn: this user's value, the other's.
      const int reponse = i % 4 < 2 ? 1 : 2;
      Systeme::RepondeurEnregistreur r;
      if (avant) r.repondre({reponse});
      for (int t = 0; t < 11; ++t) c->Timer1_Timer();
      const QString attendu = avant && reponse == 2 ? valeurB : valeurA;
      valeurDeA = attendu == valeurA;
      if (avant) {
        QCOMPARE(r.textes().size(), 1);
        QVERIFY2(r.dernier().startsWith(question), qPrintable(r.dernier()));
      } else {
        QVERIFY2(r.textes().isEmpty(), qPrintable(r.textes().join(u'|')));
      }
      QCOMPARE(colonne(s.azur, "Free2").toString(), attendu);
      QCOMPARE(c->Texte(QStringLiteral("Free2")), attendu);
      QVERIFY(!c->ModificationsEnAttente());
      QVERIFY(!c->SupprimeeAilleurs());
      QCOMPARE(f->Num(), s.azur);
      Changements::Relever();
    }
    // Each save of the other station that met this user's value asked its question too.
    QCOMPARE(questionsB, questionsAttenduesB);
    QVERIFY(questionsB > 0);
  }

  // The company shown is deleted, or put in the trash, by another user while this user types
  // on its card: typed before the other's change, or after it but before the journal's look
  // brought it, the save says so; after the look, the card says so, and the first key typed
  // on it says it once. Then on both engines: nothing is written into the company, the card
  // takes no more typing, keeps the text to be copied and holds nothing to write, the tree
  // highlights no other company, the quick entry says why it keeps its text, and leaving
  // the program says nothing more. A company taken out of the trash is editable again.
  void disparueSousLaCarte_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("geste");
    QTest::addColumn<QString>("moment");  // this user types: avant, entre (the look), apres
    for (const char *g : {"suppression", "corbeille"})
      for (const char *m : {"avant", "entre", "apres"})
        Support::lignesMoteurs(
            qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(g), QLatin1String(m))),
            QString::fromLatin1(g), QString::fromLatin1(m));
  }
  void disparueSousLaCarte() {
    QFETCH(QString, geste);
    QFETCH(QString, moment);
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Support::AutrePoste b(*m_base);
    QVERIFY2(b.ouvert(), b.erreur());
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    Changements::Relever();  // the journal's first look takes its place
    const bool corbeille = geste == QLatin1String("corbeille");
    const QString phrase =
        corbeille
            ? QStringLiteral("Cette société a été mise à la corbeille par un autre utilisateur")
            : QStringLiteral("Cette société a été supprimée par un autre utilisateur");
    const QString nonEnregistre =
        phrase + QStringLiteral(" : le texte saisi n'est pas enregistré.");
    const QString tape = QStringLiteral("Salon ") + moment;

    Systeme::RepondeurEnregistreur r;
    if (moment == QLatin1String("avant")) taper(c, "Free2", tape);
    QVERIFY(b.faire([&] {
               return corbeille
                          ? Fiches::Societes().ecrire(s.azur, {{QStringLiteral("Categorie"),
                                                                QStringLiteral("Corbeille Trash")}})
                          : Fiches::Societes().supprimer(s.azur);
             }).ecrit());
    if (moment == QLatin1String("entre")) taper(c, "Free2", tape);
    Changements::Relever();
    if (moment == QLatin1String("apres")) {
      QVERIFY(r.textes().isEmpty());
      taper(c, "Free2", tape);
      // Said at the first key; the field keeps what it showed.
      QCOMPARE(r.textes(), QStringList{nonEnregistre});
      QCOMPARE(c->Texte(QStringLiteral("Free2")), QString());
    }
    for (int t = 0; t < 11; ++t) c->Timer1_Timer();
    QCOMPARE(r.textes(),
             moment == QLatin1String("apres") ? QStringList{nonEnregistre} : QStringList{phrase});
    // Nothing went into the company; the card says why and keeps the text, holding nothing
    // more to write.
    const QVariantMap ligne =
        Sql::ligne(QStringLiteral("SELECT Free2, Categorie FROM Societes WHERE Num = ?"), {s.azur});
    QCOMPARE(ligne.isEmpty(), !corbeille);
    QVERIFY(ligne.value(QStringLiteral("Free2")).toString().isEmpty());
    QVERIFY(c->SupprimeeAilleurs());
    QCOMPARE(c->Resume[0]->text(),
             corbeille ? QStringLiteral("Mise à la corbeille par un autre utilisateur")
                       : QStringLiteral("Supprimée par un autre utilisateur"));
    QCOMPARE(c->Resume[0]->toolTip(), phrase);
    if (moment != QLatin1String("apres")) QCOMPARE(c->Texte(QStringLiteral("Free2")), tape);
    QVERIFY(!c->ModificationsEnAttente());
    QCOMPARE(f->Num(), corbeille ? s.azur : 0);
    QVERIFY(!f->liste->currentItem());
    QVERIFY(!f->liste->Noeud(QStringLiteral("s%1").arg(s.azur)));
    photo(f, QStringLiteral("disparue-") + geste + u'-' + moment);
    // More typing goes nowhere, and is not said again.
    r.vider();
    taper(c, "Free3", QStringLiteral("encore"));
    for (int t = 0; t < 11; ++t) c->Timer1_Timer();
    QVERIFY2(r.textes().isEmpty(), qPrintable(r.textes().join(u'|')));
    QCOMPARE(c->Texte(QStringLiteral("Free3")), QString());
    // The quick entry keeps its text and says why.
    c->TexteSaisi->setText(QStringLiteral("rappeler lundi"));
    f->Suivi->ValiderSaisie_Click();
    QCOMPARE(r.textes(), QStringList{nonEnregistre});
    QCOMPARE(c->TexteSaisi->text(), QStringLiteral("rappeler lundi"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Detail LIKE ?"),
                         {QStringLiteral("%rappeler lundi%")})
                 .toInt(),
             0);
    if (corbeille) {
      // Taken out of the trash by the other user: the card follows and takes typing again.
      QVERIFY(b.faire([&] {
                 return Fiches::Societes().ecrire(
                     s.azur, {{QStringLiteral("Categorie"), QStringLiteral("Pistes")}});
               }).ecrit());
      Changements::Relever();
      QVERIFY(!c->SupprimeeAilleurs());
      QCOMPARE(c->Resume[0]->text(), QStringLiteral("Azur"));
      c->TexteSaisi->clear();
      taper(c, "Free3", QStringLiteral("de retour"));
      for (int t = 0; t < 11; ++t) c->Timer1_Timer();
      QCOMPARE(colonne(s.azur, "Free3").toString(), QStringLiteral("de retour"));
    }
    // Leaving the program: nothing to ask, nothing more to say, the base closed or not.
    r.vider();
    QVERIFY(Editions::ConclureToutes());
    principale().Terminer = true;
    Ecrans::DechargerTout();
    principale().Terminer = false;
    QVERIFY2(r.textes().isEmpty(), qPrintable(r.textes().join(u'|')));
  }

  // The program left while the card holds text for a company another user deleted meanwhile
  // (the card has not seen it yet): the way out says the deletion once and lets the program
  // end; nothing is tried once the base is closed ("la base n'est pas ouverte").
  void quitterApresSuppression_data() { Support::moteurs_data(); }
  void quitterApresSuppression() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Support::AutrePoste b(*m_base);
    QVERIFY2(b.ouvert(), b.erreur());
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    taper(c, "Free2", QStringLiteral("Salon de printemps"));
    QVERIFY(b.faire([&] { return Fiches::Societes().supprimer(s.azur); }).ecrit());
    Systeme::RepondeurEnregistreur r;
    QVERIFY(Editions::ConclureToutes());
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("Cette société a été supprimée par un autre utilisateur")});
    // The end: the flag ticked, the base closed, the screens unloaded.
    principale().Terminer = true;
    QSqlDatabase db = m_base->connexion();
    db.close();
    Ecrans::DechargerTout();
    principale().Terminer = false;
    QVERIFY(db.open());
    QCOMPARE(r.textes().size(), 1);
  }

  // Owner refusal without right 12; a candidate's private company opens the candidate.
  void refus_data() { Support::moteurs_data(); }
  void refus() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    c->AfficherItem(s.azur);
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    principale().Droits = droitsSans({12, 15});
    Systeme::RepondeurEnregistreur r;
    c->AfficherItem(s.autre);
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Vous ne pouvez pas consulter cette société")});
    QCOMPARE(f->Num(), s.azur);
    QCOMPARE(c->Texte(QStringLiteral("RaisonSociale")), QStringLiteral("Azur"));
    // With right 12 (and no service restriction) the company shows.
    principale().Droits = droitsSans({15});
    c->AfficherItem(s.autre);
    QCOMPARE(f->Num(), s.autre);
    Parametres::FixerValeur(QStringLiteral("MonService"), QString());
    principale().Droits.clear();

    Ecrans::Enregistrer(QStringLiteral("FormCV"), [] { return new CVFactice; });
    CVFactice::affiches.clear();
    principale().EcranEnCours = QStringLiteral("0");
    c->AfficherItem(s.candidat);
    QCOMPARE(CVFactice::affiches, QList<qint64>{s.cvCandidat});
    QCOMPARE(f->Num(), s.autre);
    // With the candidate screen in front the private company shows on the card.
    principale().EcranEnCours = QStringLiteral("5");
    c->AfficherItem(s.candidat);
    QCOMPARE(f->Num(), s.candidat);
    QCOMPARE(CVFactice::affiches.size(), 1);

    // A shown call window records its note before the card changes company; a hidden one not.
    Ecrans::Enregistrer(QStringLiteral("FormAppelTel"), [] { return new AppelFactice; });
    AppelFactice::appels = 0;
    QWidget *appel = Ecrans::Obtenir(QStringLiteral("FormAppelTel"));
    c->AfficherItem(s.azur);
    QCOMPARE(AppelFactice::appels, 0);
    appel->show();
    c->AfficherItem(s.bleu);
    QCOMPARE(AppelFactice::appels, 1);
  }

  // An administrator restricts the user to his service while the card shows another
  // service's company: the card forgets it and says why; the owners' list then names only the
  // owners of the companies he may see, and the users he may read.
  void restriction_data() { Support::moteurs_data(); }
  void restriction() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Support::UtilisateurRestreint::SemerServices();
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    const auto proprietaires = [c] {
      c->ListeUtil->hide();
      c->Image12_Click();
      QStringList l;
      for (int i = 0; i < c->ListeUtil->count(); ++i) l << c->ListeUtil->item(i)->text();
      c->ListeUtil->hide();
      return l;
    };
    c->AfficherItem(s.autre);
    c->FinirAnimation();
    QCOMPARE(f->Num(), s.autre);
    const QStringList libres = proprietaires();
    QVERIFY2(libres.contains(QStringLiteral("ACHATS")) && libres.contains(QStringLiteral("Marc")),
             qPrintable(libres.join(u',')));

    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    principale().Droits = droitsSans({});
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      principale().Droits.clear();
    });
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_COMPARE(f->Num(), qint64(0));
    QCOMPARE(c->Texte(QStringLiteral("RaisonSociale")), QString());
    QCOMPARE(c->PhraseDisparue(), Visibilite::TexteSocieteCachee());
    const QStringList restreints = proprietaires();
    QVERIFY2(!restreints.contains(QStringLiteral("ACHATS")) &&
                 !restreints.contains(QStringLiteral("Marc")) &&
                 restreints.contains(QStringLiteral("Jean")),
             qPrintable(restreints.join(u',')));
    // A company he may see shows with its contacts, read through the rule.
    montrer(f, s.azur);
    QCOMPARE(f->Num(), s.azur);
    QCOMPARE(c->NumerosListe(), (QList<qint64>{s.zoe, s.paul, s.parti}));
  }

  // The category pick writes at once (with right 0 only), logs a new client, fires trigger 3.
  void listeCategories_data() { Support::moteurs_data(); }
  void listeCategories() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    FicheSociete *c = f->Carte;
    montrer(f, s.azur);
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    QTest::mouseClick(c->Image1, Qt::LeftButton);
    QVERIFY(c->ListeCategories->isVisible());
    QCOMPARE(c->ListeCategories->count(), f->ListeCategories().size());
    photo(f, QStringLiteral("categories"));
    Systeme::RepondeurEnregistreur r;
    principale().Droits = droitsSans({0});
    c->ListeCategories_Click(QStringLiteral("Clients"));
    QCOMPARE(r.nombre(), 1);
    QCOMPARE(colonne(s.azur, "Categorie").toString(), QStringLiteral("Pistes"));
    principale().Droits.clear();
    c->ListeCategories_Click(QStringLiteral("CLIENTS"));
    QCOMPARE(colonne(s.azur, "Categorie").toString(), QStringLiteral("CLIENTS"));
    QCOMPARE(m_log, QStringList{QStringLiteral("Nouveau client (Azur)")});
    QCOMPARE(m_declenchements.size(), 1);
    QCOMPARE(m_declenchements.first().valeur, QStringLiteral("CLIENTS"));
    QVERIFY(!c->CategorieModifiee);
    c->ListeCategories_Click(QStringLiteral("Contacts PRIVES"));
    QCOMPARE(colonne(s.azur, "Proprietaire").toString(), QStringLiteral("paul"));
    QCOMPARE(c->Texte(QStringLiteral("Proprietaire")), QStringLiteral("paul"));
    QCOMPARE(m_log.size(), 1);

    // The legal status and the main contact picks fill their fields without saving.
    c->ListeStatutsJuridiques_Click(QStringLiteral("SAS"));
    c->ListeUtilisateurs_Click(QStringLiteral("Zoé Durand - zoe@azur.fr"));
    QCOMPARE(c->Texte(QStringLiteral("StatutJuridique")), QStringLiteral("SAS"));
    QCOMPARE(c->Texte(QStringLiteral("NomContact")), QStringLiteral("Zoé Durand"));
    QCOMPARE(c->Texte(QStringLiteral("Email")), QStringLiteral("zoe@azur.fr"));
    QVERIFY(colonne(s.azur, "StatutJuridique").toString().isEmpty());
    // The owner pick saves at once.
    c->ListeUtil_Click(QStringLiteral("JEAN"));
    QCOMPARE(colonne(s.azur, "StatutJuridique").toString(), QStringLiteral("SAS"));
  }

  // The category menu's hint flashes the category field.
  void flash() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    f->AfficherItem(s.azur);
    QVERIFY(Ecrans::Appeler(f, "FlasherCategorie"));
    QVERIFY(f->Carte->CadreBleu1->isVisible());
    // The flash's timer (120 ms) is ticked by hand: orange, then white, six times in all.
    QTimer *minuterie = nullptr;
    for (QTimer *t : f->Carte->findChildren<QTimer *>())
      if (t->isActive() && t->interval() == 120) minuterie = t;
    QVERIFY(minuterie);
    const QLineEdit *categorie = f->Carte->Champ(QStringLiteral("Categorie"));
    QVERIFY(QMetaObject::invokeMethod(minuterie, "timeout"));
    QVERIFY(!categorie->styleSheet().isEmpty());
    for (int i = 1; i < 6; ++i) QVERIFY(QMetaObject::invokeMethod(minuterie, "timeout"));
    QVERIFY(categorie->styleSheet().isEmpty());
    QVERIFY(!minuterie->isActive());
  }

  // The layout at a 1366 × 768 screen's company window and at a narrow one.
  void disposition() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran();
    f->resize(1360, 650);
    montrer(f, s.azur);
    QVERIFY(f->Carte->Image17->isVisible());  // 1360 px = 20400 twips
    const QRect suivi = f->Carte->CadreSuivi->geometry();
    QVERIFY(suivi.right() < f->Carte->width());
    QVERIFY(suivi.bottom() < f->Carte->height());
    QVERIFY(!f->Carte->CadreAutres->geometry().intersects(f->Carte->FrameCarte->geometry()));
    photo(f, QStringLiteral("1366"));
    f->resize(1180, 600);
    QVERIFY(!f->Carte->Image17->isVisible());
    photo(f, QStringLiteral("etroit"));
  }
};

QTEST_MAIN(TstFicheSociete)
#include "tst_fichesociete.moc"
