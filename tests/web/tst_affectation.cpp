// The placement form driven on a seeded base, on both engines: a candidate placed on an
// offer (the offer's period, place and terms, the client), "Valider" storing the placement
// event, the stored text read back (place lines, renewal box) and rewritten without moving
// its date, an unreadable start date, the rights of "Valider" and "Supprimer", and the
// placement text's reading and writing on their own.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "ui/controles.h"
#include "web/affectationregles.h"
#include "web/formaffectation.h"

namespace {

// The placement text ends its lines with CR LF, and the expected texts below are compared to the
// character.
const QString CrLf = QStringLiteral("\r\n");

// The click lands in the middle of the button's caption zone, which need not be the middle of the
// whole widget.
void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

// The keys of the seeded rows, 0 until semer has inserted them.
struct Graines {
  qint64 client = 0, prive = 0, contact = 0, cv = 0, offre = 0;
};

// The order matters, since later rows carry the keys of earlier ones: the contact and the CV point
// to the private company, the offer points to the client. Both companies are rows of the same
// table, so the tests can tell which of the two keys an event received.
Graines semer() {
  Graines g;
  // The apostrophe in the name has to come through the database and the placement text unchanged.
  g.client = Sql::inserer(QStringLiteral("Societes"),
                          {{QStringLiteral("RaisonSociale"), QStringLiteral("L'ATELIER DU RHONE")},
                           {QStringLiteral("NomContact"), QStringLiteral("Jean Martin")},
                           {QStringLiteral("Telephone"), QStringLiteral("04 78 00 00 01")},
                           {QStringLiteral("Email"), QStringLiteral("contact@atelier.fr")}});
  g.prive =
      Sql::inserer(QStringLiteral("Societes"),
                   {{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER Zoé Durand")},
                    {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")}});
  g.contact = Sql::inserer(QStringLiteral("Contacts"),
                           {{QStringLiteral("NumSoc"), g.prive},
                            {QStringLiteral("Prenom"), QStringLiteral("Zoé")},
                            {QStringLiteral("Nom"), QStringLiteral("Durand")},
                            {QStringLiteral("Fonction"), QStringLiteral("Soudeuse")},
                            {QStringLiteral("Telephone"), QStringLiteral("01 02 03 04 05")},
                            {QStringLiteral("Mobile"), QStringLiteral("06 07 08 09 10")},
                            {QStringLiteral("Email"), QStringLiteral("zoe@exemple.fr")}});
  g.cv = Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("NumSoc"), g.prive},
                                             {QStringLiteral("NumContact"), g.contact},
                                             {QStringLiteral("Nom"), QStringLiteral("Durand")},
                                             {QStringLiteral("Prenom"), QStringLiteral("Zoé")}});
  // The start date and the duration of 6 feed the end date checked in placement. The job title
  // holds " du " and " au ", the same words that frame the period in the stored text, so a reader
  // that looked for them anywhere would take the wrong dates.
  g.offre = Sql::inserer(
      QStringLiteral("AO"),
      {{QStringLiteral("NumSoc"), g.client},
       {QStringLiteral("TypeContrat"), QStringLiteral("CDD")},
       {QStringLiteral("Fonction"), QStringLiteral("Soudeur TIG responsable du poste au dépôt")},
       {QStringLiteral("DateDebut"), QDate(2024, 3, 1)},
       {QStringLiteral("Duree"), 6},
       {QStringLiteral("Lieu"), QStringLiteral("Vénissieux")},
       {QStringLiteral("Tarif"), 2500},
       {QStringLiteral("ReferenceAO"), QStringLiteral("R-12")}});
  return g;
}

// refus relies on the map being empty once the row is gone.
QVariantMap evenement(qint64 num) {
  return Sql::ligne(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                   "Detail FROM Evenements WHERE Num = ?"),
                    {num});
}

// Gives the event just stored, as keys grow with each insertion and the tests store one event at a
// time.
qint64 dernierEvenement() {
  return Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM Evenements")).toLongLong();
}

// The screen is asked for by name, so preparer must have run first. The cast gives null when the
// screen is not a FormAffectation.
FormAffectation *ouvrir() {
  return qobject_cast<FormAffectation *>(Ecrans::Devant(QStringLiteral("FormAffectation")));
}

}  // namespace

// The tests that need a base call preparer themselves, once for each engine row; texte works on
// plain structures and needs none. The members are rebuilt for each row and released by cleanup,
// so no row sees the events of another.
class TstAffectation : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Declared after the environment, so it is also destroyed before it if cleanup has not run.
  std::unique_ptr<Support::BaseDeTest> m_base;
  Graines m_g;

  // Builds the environment, then the base of the current row's engine, then the seeds. When the
  // base does not open it returns false but keeps m_base, because the callers take their failure
  // message from it.
  bool preparer() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    if (!m_base->ouverte()) return false;
    // The stored event is expected under "Planning", not under this name, so placement also shows
    // that the signed-in user is not what gets written.
    principale().Utilisateur = QStringLiteral("Paul");
    // With no rights text at all, placement stores its event without a refusal; refus sets the
    // rights one by one.
    principale().Droits.clear();
    Affectation::EnregistrerEcran();
    m_g = semer();
    return true;
  }

 private slots:
  // Runs after each row, passed or failed. The screens go while the base is still open, then the
  // base, then the environment it was created in.
  void cleanup() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // The text as the form writes it, and what the reader takes back from the texts of the
  // form and of the takeover (place labels with "'", a blank or "?").
  void texte() {
    // DateFin is left empty on purpose: the composed period then ends on 31/12/2099, the date the
    // reader is expected to give back.
    Affectation::Fiche f;
    f.DateDeb = QStringLiteral("01/03/2024");
    f.Label1[0] = QStringLiteral("Zoé Durand");
    f.TypeContrat = QStringLiteral("CDD");
    f.Fonction = QStringLiteral("Chef du rayon au magasin de Villeurbanne Nord");
    f.RaisonSociale = QStringLiteral("L'ATELIER DU RHONE");
    f.Lieu = QStringLiteral("Vénissieux");
    f.ReferenceAO = QStringLiteral("R-12");
    f.Montant = QStringLiteral("2500");
    Affectation::ComposerDetail(f);
    QCOMPARE(
        f.Detail,
        QStringLiteral("AFFECTATION du 01/03/2024 au 31/12/2099") + CrLf +
            QStringLiteral("Concernant : Zoé Durand") + CrLf + CrLf + CrLf +
            QStringLiteral("Type de contrat : CDD") + CrLf +
            QStringLiteral("Nature des travaux : Chef du rayon au magasin de Villeurbanne Nord") +
            CrLf + QStringLiteral("Lieu d'affectation : L'ATELIER DU RHONE") + CrLf +
            QStringLiteral("Lieu d'exécution : Vénissieux") + CrLf +
            QStringLiteral("Référence de la mission : R-12") + CrLf + CrLf +
            QStringLiteral("Conditions financières : 2500") + CrLf);

    // Read back whole: a value holding " du " and " au " is no period, nothing is cut.
    Affectation::Fiche lu;
    // Only the text is handed over, so each field compared below can come from nowhere else.
    lu.Detail = f.Detail;
    Affectation::LireDetail(lu);
    QCOMPARE(lu.DateDeb, f.DateDeb);
    QCOMPARE(lu.DateFin, QStringLiteral("31/12/2099"));
    QCOMPARE(lu.Fonction, f.Fonction);
    QCOMPARE(lu.RaisonSociale, f.RaisonSociale);
    QCOMPARE(lu.Lieu, f.Lieu);
    QCOMPARE(lu.Label1[0], f.Label1[0]);
    QCOMPARE(lu.TypeContrat, f.TypeContrat);
    QCOMPARE(lu.ReferenceAO, f.ReferenceAO);
    QCOMPARE(lu.Montant, f.Montant);
    QVERIFY(!lu.Renouvelable);

    // The renewal box is written, so it comes back ticked.
    lu.Renouvelable = true;
    // Composes again from the fields just read, so this also passes a full read and write through
    // both functions. The renewal line is expected last, with its line end.
    Affectation::ComposerDetail(lu);
    QVERIFY(lu.Detail.endsWith(QStringLiteral("Renouvelable par tacite reconduction") + CrLf));
    Affectation::Fiche relu;
    relu.Detail = lu.Detail;
    Affectation::LireDetail(relu);
    QVERIFY(relu.Renouvelable);

    // The takeover's texts: the apostrophe lost as "?" or a blank.
    for (const QChar c : {QChar(u'?'), QChar(u' ')}) {
      // The labels become "Lieu d?affectation" and then "Lieu d affectation", and both must still
      // be recognised. The text has no candidate, contract or amount line either, so the reader
      // has to cope with missing lines.
      Affectation::Fiche r;
      r.Detail = QStringLiteral("AFFECTATION du 02/05/2023 au 30/06/2023") + CrLf +
                 QStringLiteral("Lieu d") + c + QStringLiteral("affectation : GARAGE SUD") + CrLf +
                 QStringLiteral("Lieu d") + c + QStringLiteral("exécution : Nîmes") + CrLf;
      Affectation::LireDetail(r);
      QCOMPARE(r.RaisonSociale, QStringLiteral("GARAGE SUD"));
      QCOMPARE(r.Lieu, QStringLiteral("Nîmes"));
      QCOMPARE(r.DateDeb, QStringLiteral("02/05/2023"));
      QCOMPARE(r.DateFin, QStringLiteral("30/06/2023"));
    }
  }

  // One row for each engine. preparer opens the base of the row being run through moteurCourant,
  // so the test body is the same for all.
  void placement_data() { Support::moteurs_data(); }
  // A candidate placed on an offer, stored, read back and rewritten.
  void placement() {
    QVERIFY2(preparer(), m_base->erreur());
    // Records the messages and gives the prepared answers in place of a user. It has to exist
    // before the form can raise one, and a count of 0 later proves that nothing was asked.
    Systeme::RepondeurEnregistreur messages;
    FormAffectation *f = ouvrir();
    QVERIFY(f);
    // setProperty returns true only for a property the class declares and a value it accepts. A
    // wrong name would otherwise just create a dynamic property and leave the form empty.
    QVERIFY(f->setProperty("NumCV", QVariant::fromValue(QList<qint64>{m_g.cv})));
    QVERIFY(f->setProperty("NumAO", m_g.offre));
    // The event will be filed under the candidate's own company, not under the client of the
    // offer.
    QCOMPARE(f->NumSoc(), m_g.prive);
    QCOMPARE(f->Libelles[0]->text(), QStringLiteral("Zoé Durand"));
    QCOMPARE(f->Libelles[2]->text(), QStringLiteral("01 02 03 04 05    06 07 08 09 10"));
    QCOMPARE(f->DateDebChamp->text(), QStringLiteral("01/03/2024"));
    // The duration of 6 at 30.4 days gives 182.4 days. Counting 182 from 1 March: 30 lead to 31
    // March, 60 to 30 April, 91 to 31 May, 121 to 30 June, 152 to 31 July and 182 to 30 August.
    QCOMPARE(f->DateFin->text(), QStringLiteral("30/08/2024"));  // 182.4 days later
    QCOMPARE(f->Lieu->text(), QStringLiteral("Vénissieux"));
    QCOMPARE(f->Montant->text(), QStringLiteral("2500"));
    QCOMPARE(f->RaisonSociale->text(), QStringLiteral("L'ATELIER DU RHONE"));
    QCOMPARE(f->Libelles[5]->text(), QStringLiteral("Contact principal Jean Martin"));
    f->Renouvelable->setChecked(true);
    Support::photo(f, QStringLiteral("affectation") + Support::suffixe());

    cliquer(f->Valider);
    // The unloading may need the event loop, so the check is retried instead of made once. From
    // here on f must not be used until it is set again by ouvrir.
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAffectation")));
    QCOMPARE(messages.nombre(), 0);
    const qint64 num = dernierEvenement();
    QVariantMap e = evenement(num);
    QCOMPARE(e.value(QStringLiteral("NumSoc")).toLongLong(), m_g.prive);
    QCOMPARE(e.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Planning"));
    QCOMPARE(Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // The creation date is the start of the placement at midnight too, not the moment of the
    // click.
    QCOMPARE(Sql::lireDateHeure(e.value(QStringLiteral("DateCreationEvt"))),
             QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    const QString detail = e.value(QStringLiteral("Detail")).toString();
    QVERIFY2(detail.startsWith(QStringLiteral("AFFECTATION du 01/03/2024 au 30/08/2024") + CrLf +
                               QStringLiteral("Concernant : Zoé Durand") + CrLf),
             qPrintable(detail));
    QVERIFY(detail.contains(QStringLiteral("Lieu d'affectation : L'ATELIER DU RHONE") + CrLf));
    QVERIFY(detail.contains(QStringLiteral("Renouvelable par tacite reconduction")));

    // Opened again from the follow-up: the fields come back, the period is changed.
    f = ouvrir();
    // The event's key is all the form receives here: company, place, job and period must come back
    // from the stored row and its text.
    QVERIFY(f->setProperty("NumEvt", num));
    f->setProperty("Label1", QStringLiteral("Zoé Durand"));
    QCOMPARE(f->NumSoc(), m_g.prive);
    QCOMPARE(f->RaisonSociale->text(), QStringLiteral("L'ATELIER DU RHONE"));
    QCOMPARE(f->Lieu->text(), QStringLiteral("Vénissieux"));
    QCOMPARE(f->Fonction->text(), QStringLiteral("Soudeur TIG responsable du poste au dépôt"));
    QCOMPARE(f->DateFin->text(), QStringLiteral("30/08/2024"));
    QVERIFY(f->Renouvelable->isChecked());
    // Only the end date changes. The text must show the new period while the event keeps its date
    // of 1 March.
    f->DateFin->setText(QStringLiteral("31/10/2024"));
    cliquer(f->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAffectation")));
    e = evenement(num);
    QVERIFY(e.value(QStringLiteral("Detail"))
                .toString()
                .startsWith(QStringLiteral("AFFECTATION du 01/03/2024 au 31/10/2024")));
    QCOMPARE(Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // Still one row: the second "Valider" rewrote the event and did not add another.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 1);
  }

  void refus_data() { Support::moteurs_data(); }
  // What "Valider" and "Supprimer" refuse: no company, an unreadable date, missing rights;
  // a missing candidate and a list of candidates.
  void refus() {
    QVERIFY2(preparer(), m_base->erreur());
    Systeme::RepondeurEnregistreur messages;
    FormAffectation *f = ouvrir();
    // Two candidates give no single company, so NumSoc stays 0 and the click below has nothing to
    // store.
    QVERIFY(f->setProperty("NumCV", QVariant::fromValue(QList<qint64>{m_g.cv, m_g.cv})));
    QCOMPARE(f->NumSoc(), 0);
    cliquer(f->Valider);  // no candidate company: nothing, the form stays
    QCOMPARE(messages.nombre(), 0);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormAffectation")));

    // No seeded row has this key, so the message comes as soon as the property is set, before any
    // click.
    QVERIFY(f->setProperty("NumCV", QVariant::fromValue(QList<qint64>{9999})));
    QCOMPARE(messages.dernier(), QStringLiteral("Erreur sur ce CV"));

    QVERIFY(f->setProperty("NumCV", QVariant::fromValue(QList<qint64>{m_g.cv})));
    // Neither the day nor the month exists. The message must quote the text as typed, nothing may
    // be stored, and the form stays open so that the date can be corrected.
    f->DateDebChamp->setText(QStringLiteral("32/13/2024"));
    cliquer(f->Valider);
    QVERIFY(messages.dernier().contains(QStringLiteral("32/13/2024")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormAffectation")));

    const QString refus =
        QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");
    // The rights are read by position between the semicolons. A 0 in third place makes "Valider"
    // refuse, and a 0 in fourth place makes "Supprimer" refuse, as the next steps show one at a
    // time.
    principale().Droits = QStringLiteral("1;1;0;1");
    // A readable date again, so that the missing right is the only reason left to refuse.
    f->DateDebChamp->setText(QStringLiteral("15/04/2024"));
    cliquer(f->Valider);
    QCOMPARE(messages.dernier(), refus);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);

    // The same form is still open after the refusal. With the third right back it stores, although
    // the right to delete is missing.
    principale().Droits = QStringLiteral("1;1;1;0");
    cliquer(f->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAffectation")));
    const qint64 num = dernierEvenement();
    QCOMPARE(Sql::lireDateHeure(evenement(num).value(QStringLiteral("DateEvenement"))).date(),
             QDate(2024, 4, 15));

    f = ouvrir();
    QVERIFY(f->setProperty("NumEvt", num));
    // Empties the record, so that the list compared next holds only what this click raised.
    messages.vider();
    cliquer(f->Supprimer);
    QCOMPARE(messages.textes(), QStringList{refus});
    principale().Droits = QStringLiteral("1;1;1;1");
    // Answer 2 cancels the confirmation, and the event must still be there afterwards.
    messages.repondre({2});
    cliquer(f->Supprimer);  // "Annuler"
    QVERIFY(!evenement(num).isEmpty());
    messages.vider();
    // Two answers are needed: one for the question and one for the message that reports the
    // deletion. The comparison below also fixes their order.
    messages.repondre({1, 1});
    cliquer(f->Supprimer);
    QCOMPARE(messages.textes(),
             (QStringList{QStringLiteral("Confirmez-vous la suppression de cet évènement ?"),
                          QStringLiteral("Evènement supprimé")}));
    QVERIFY(evenement(num).isEmpty());
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAffectation")));
  }
};

QTEST_MAIN(TstAffectation)
#include "tst_affectation.moc"
