// The templates of a new base, on each engine: written at the first start (the four that the
// default candidate groups name, "Facture", "Devis" and a letter), never over a template of
// the user's with the same name, never written again once deleted; and each one, merged as
// its window merges it, leaves no code unfilled.
#include <QRegularExpression>
#include <QtTest>

#include "common/principale.h"
#include "data/modelesdefaut.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "documents/fusion.h"
#include "documents/modeles.h"
#include "finance/pagefinance.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

// A fresh run of the program on the same base.
void redemarrer() {
  const QString chemin = principale().Chemin;
  principale().reinitialiser();
  principale().Chemin = chemin;
  Fonctionnel::ReinitialiserParametres();
}

QStringList nomsModeles() {
  QStringList l;
  for (const QVariantMap &r :
       Sql::lignes(QStringLiteral("SELECT NomModele FROM Modeles ORDER BY NomModele")))
    l << r.value(QStringLiteral("NomModele")).toString();
  return l;
}

// The template names the groups of the default group list name.
QStringList nomsDesGroupes() {
  QStringList l;
  for (QString creneau : Parametres::Valeur(QStringLiteral("ListeGroupes")).split(u'|')) {
    creneau.remove(QStringLiteral("\r\n"));
    const QString nom = creneau.section(u';', 1);
    if (!nom.isEmpty()) l << nom;
  }
  return l;
}

// The codes a merge left as typed.
QStringList codesRestants(const QString &texte) {
  static const QRegularExpression code(QStringLiteral("#[A-Za-z][A-Za-z0-9_-]*#"));
  QStringList l;
  for (auto it = code.globalMatch(texte); it.hasNext();) l << it.next().captured();
  return l;
}

}  // namespace

class TstModelesDefaut : public QObject {
  Q_OBJECT

 private slots:
  void init() { Fonctionnel::DefinirIdentite(QStringLiteral("paul"), QStringLiteral("poste1")); }
  void cleanup() {
    Fonctionnel::DefinirIdentite(QString(), QString());
    Fonctionnel::ReinitialiserParametres();
  }

  void premierDemarrage_data() { Support::moteurs_data(); }
  void premierDemarrage() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(nomsModeles().isEmpty());
    Fonctionnel::OuvrirUtilisateur();
    QStringList attendus;
    for (const ModelesParDefaut::Modele &m : ModelesParDefaut::Liste()) attendus << m.nom;
    attendus.sort();
    QCOMPARE(nomsModeles(), attendus);
    // Every template the default groups name exists, as an e-mail template.
    const QStringList groupes = nomsDesGroupes();
    QCOMPARE(groupes.size(), 4);
    for (const QString &nom : groupes) {
      const std::optional<Modeles::Modele> m = Modeles::Lire(nom);
      QVERIFY2(m, qPrintable(nom));
      QCOMPARE(m->type, QStringLiteral("0"));
      QVERIFY(!m->sujet.isEmpty());
    }
    // The finance window finds a template for every type; the letter window lists the letter.
    for (const char *type : {"Facture", "Devis", "devis", "Avoir", "Bon de commande"})
      QVERIFY2(PageFinance::Modele(QString::fromLatin1(type)), type);
    QVERIFY(
        PageFinance::Modele(QStringLiteral("Devis"))->contains(QLatin1String("Bon pour accord")));
    QVERIFY(
        Modeles::NomsDocuments().contains(QStringLiteral("Lettre - Présentation de nos services")));
    // A second start writes nothing more.
    redemarrer();
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(nomsModeles(), attendus);
  }

  // A template the user already has keeps its content; a default the user deleted is not
  // written again at the next start.
  void jamaisSurCeuxDeLUtilisateur_data() { Support::moteurs_data(); }
  void jamaisSurCeuxDeLUtilisateur() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString propre = QStringLiteral("<p>Notre facture maison</p>");
    QVERIFY(Sql::inserer(QStringLiteral("Modeles"),
                         {{QStringLiteral("NomModele"), QStringLiteral("facture")},
                          {QStringLiteral("TypeModele"), QStringLiteral("2")},
                          {QStringLiteral("Sujet"), QStringLiteral("F")},
                          {QStringLiteral("Contenu"), propre}}) > 0);
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(nomsModeles().size(), ModelesParDefaut::Liste().size());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Modeles WHERE NomModele = ?"),
                         {QStringLiteral("Facture")})
                 .toInt(),
             1);
    QCOMPARE(*PageFinance::Modele(QStringLiteral("Facture")), propre);

    QVERIFY(Modeles::Supprimer(QStringLiteral("Cand - Rejet")));
    redemarrer();
    Fonctionnel::OuvrirUtilisateur();
    QVERIFY(!Modeles::Lire(QStringLiteral("Cand - Rejet")));
    QCOMPARE(nomsModeles().size(), ModelesParDefaut::Liste().size() - 1);
  }

  // Each template merged as its window merges it: no code stays as typed, and the values of
  // the recipient, the candidate, the offer and the document are there.
  void fusion_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("attendus");
    const QStringList candidat{QStringLiteral("Madame Martin,"),
                               QStringLiteral("Comptable unique")};
    for (const auto &[nom, attendus] : std::initializer_list<std::pair<const char *, QStringList>>{
             {"Cand - Rejet", candidat},
             {"Cand - Mise en réserve", candidat},
             {"Cand - Convocation", candidat + QStringList{QStringLiteral("01 23 45 67 89")}},
             {"Prospect - Proposition de CV",
              {QStringLiteral("C.M."), QStringLiteral("Comptable confirmée"),
               QStringLiteral("Comptable unique")}},
             {"Lettre - Présentation de nos services",
              {QStringLiteral("DUPRÉ &amp; FILS"), QStringLiteral("<br>Jean Durand<br>"),
               QStringLiteral("Le 16 mars 2026"), QStringLiteral("<p>Monsieur,</p>"),
               QStringLiteral("Agence Lumen")}},
             {"Facture",
              {QStringLiteral("7 200,00"), QStringLiteral("Audit de recrutement"),
               QStringLiteral("F-2026-0001"),
               // Nothing paid yet reads as an amount, not an empty one.
               QStringLiteral("Déjà réglé : 0,00"), QStringLiteral("pénalités de retard")}},
             {"Devis", {QStringLiteral("7 200,00"), QStringLiteral("Bon pour accord")}},
             {"Avoir",
              {QStringLiteral("7 200,00"), QStringLiteral("F-2026-0001"),
               QStringLiteral("en déduction de vos prochaines factures")}}})
      Support::lignesMoteurs(QByteArray(nom).constData(), QString::fromUtf8(nom), attendus);
  }
  void fusion() {
    QFETCH(QString, nom);
    QFETCH(QStringList, attendus);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Fonctionnel::OuvrirUtilisateur();
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Paul Girard");
    for (const auto &[cle, valeur] : {std::pair{"RaisonSociale", "Agence Lumen"},
                                      {"Adresse1", "12 rue des Lilas"},
                                      {"CP", "69003"},
                                      {"Ville", "Lyon"},
                                      {"Telephone", "01 23 45 67 89"},
                                      {"EmailSociete", "contact@lumen.test"}})
      Parametres::FixerValeur(QString::fromLatin1(cle), QString::fromUtf8(valeur));

    // A client with its contact, an offer, and a candidate with a contact of its own.
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("DUPRÉ & FILS")},
                      {QStringLiteral("Adresse1"), QStringLiteral("3 quai Perrache")},
                      {QStringLiteral("CP"), QStringLiteral("69002")},
                      {QStringLiteral("Ville"), QStringLiteral("Lyon")}});
    QVERIFY(soc > 0);
    const qint64 contact = Sql::inserer(QStringLiteral("Contacts"),
                                        {{QStringLiteral("NumSoc"), soc},
                                         {QStringLiteral("Nom"), QStringLiteral("Durand")},
                                         {QStringLiteral("Prenom"), QStringLiteral("Jean")},
                                         {QStringLiteral("Titre"), QStringLiteral("M.")}});
    QVERIFY(contact > 0);
    const qint64 ao = Sql::inserer(
        QStringLiteral("AO"), {{QStringLiteral("NumSoc"), soc},
                               {QStringLiteral("Fonction"), QStringLiteral("Comptable unique")},
                               {QStringLiteral("ReferenceAO"), QStringLiteral("AO-1")}});
    QVERIFY(ao > 0);
    p.NumAO = QString::number(ao);
    const qint64 cv = Support::AjouterCandidat(
        {{QStringLiteral("Nom"), QStringLiteral("Martin")},
         {QStringLiteral("Prenom"), QStringLiteral("Claire")},
         {QStringLiteral("Fonction"), QStringLiteral("Comptable confirmée")}});
    QVERIFY(cv > 0);
    const QVariantMap ligneCV =
        Sql::ligne(QStringLiteral("SELECT NumSoc, NumContact FROM CV WHERE Num = ?"), {cv});
    const qint32 socCV = ligneCV.value(QStringLiteral("NumSoc")).toInt();
    const qint32 contactCV = ligneCV.value(QStringLiteral("NumContact")).toInt();
    Support::semer(QStringLiteral("UPDATE Contacts SET Titre = 'Mme' WHERE Num = ?"), {contactCV});

    const std::optional<Modeles::Modele> m = Modeles::Lire(nom);
    QVERIFY(m);
    QString fusionne;
    if (nom == QLatin1String("Facture") || nom == QLatin1String("Devis") ||
        nom == QLatin1String("Avoir")) {
      // The finance window's fields, as it shows a computed document.
      Fusion::Controles champs{
          {QStringLiteral("TypeDocument"), nom},
          {QStringLiteral("Numero"), QStringLiteral("F-2026-0001")},
          {QStringLiteral("DateCreation"), QStringLiteral("16/03/2026")},
          {QStringLiteral("Ref"), QStringLiteral("%1-1").arg(soc)},
          {QStringLiteral("Soc"), QStringLiteral("DUPRÉ & FILS\r\n3 quai Perrache")},
          {QStringLiteral("Article1"), QStringLiteral("Audit de recrutement")},
          {QStringLiteral("Quantite1"), QStringLiteral("1")},
          {QStringLiteral("Montant1"), QStringLiteral("6000.00")},
          {QStringLiteral("PUHT1"), QStringLiteral("6 000,00")},
          {QStringLiteral("TVA1"), QStringLiteral("20")},
          {QStringLiteral("TTC1"), QStringLiteral("7 200,00")},
          {QStringLiteral("TotalHT"), QStringLiteral("6 000,00")},
          {QStringLiteral("TotalTVA"), QStringLiteral("1 200,00")},
          {QStringLiteral("TotalTTC"), QStringLiteral("7 200,00")},
          {QStringLiteral("Devise"), QStringLiteral("EUR")},
          {QStringLiteral("Conditions"), QStringLiteral("A réception")}};
      // Every other field of the window, empty.
      for (const char *vide : {"Objet", "Reference", "Remise", "Pourcentage", "MontantRegle",
                               "Etat", "DateReglement", "ModeReglement"})
        champs.append({QString::fromLatin1(vide), QString()});
      for (int n = 1; n <= 7; ++n)
        for (const char *c : {"Article", "Quantite", "Montant", "PUHT", "TVA", "TTC"}) {
          const QString cle = QString::fromLatin1(c) + QString::number(n);
          bool present = false;
          for (const Fusion::Controle &x : champs) present = present || x.nom == cle;
          if (!present) champs.append({cle, QString()});
        }
      fusionne = PageFinance::Fusionner(m->contenu, soc, champs);
    } else if (m->type == QLatin1String("0") && nom.startsWith(QLatin1String("Prospect"))) {
      // The client mail: the client's company, no contact chosen yet, the candidate shown.
      fusionne = TraitementChaines::RemplacerTout(m->contenu,
                                                  Fusion::ContexteDonnees(soc, -2, qint32(cv)));
    } else if (m->type == QLatin1String("0")) {
      // A candidate mail: the candidate's company and contact.
      fusionne = TraitementChaines::RemplacerTout(m->contenu,
                                                  Fusion::ContexteDonnees(socCV, contactCV, 0));
    } else {
      fusionne = TraitementChaines::RemplacerTout(
          m->contenu, Fusion::ContexteDonnees(qint32(soc), qint32(contact), 0));
    }
    QVERIFY2(codesRestants(fusionne).isEmpty(), qPrintable(codesRestants(fusionne).join(u' ')));
    for (const QString &a : attendus)
      QVERIFY2(fusionne.contains(a), qPrintable(a + QStringLiteral("\n") + fusionne));
    // A credit note owes nothing: neither payment terms nor late-payment penalties.
    if (nom == QLatin1String("Avoir"))
      for (const char *absent : {"pénalités", "retard de paiement", "Déjà réglé", "Conditions de "})
        QVERIFY2(!fusionne.contains(QString::fromUtf8(absent)), qPrintable(fusionne));
  }

  // A base made before the credit note's template was shipped prints its credit notes with
  // that template, not with the invoice's terms and penalties; its own invoice template stays.
  void avoirSurAncienneBase_data() { Support::moteurs_data(); }
  void avoirSurAncienneBase() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Fonctionnel::OuvrirUtilisateur();
    QVERIFY(Modeles::Supprimer(QStringLiteral("Avoir")));
    const std::optional<QString> avoir = PageFinance::Modele(QStringLiteral("avoir"));
    QVERIFY(avoir);
    QVERIFY(!avoir->contains(QStringLiteral("pénalités")));
    QVERIFY(avoir->contains(QStringLiteral("en déduction")));
    QVERIFY(PageFinance::Modele(QStringLiteral("Facture"))->contains(QStringLiteral("pénalités")));
    // A type with no template of its own nor a shipped one takes the invoice's.
    QCOMPARE(*PageFinance::Modele(QStringLiteral("Bon de commande")),
             *PageFinance::Modele(QStringLiteral("Facture")));
  }
};

QTEST_MAIN(TstModelesDefaut)
#include "tst_modelesdefaut.moc"
