/*
 * Builds the default templates as HTML text and writes into the Modeles table those whose name is
 * absent. courriel() puts one frame around the four e-mail bodies, financier() assembles the three
 * finance documents piece by piece, and the letter is a whole page already. Liste() gathers the
 * eight results once, and Installer() goes through them in that order inside one transaction. The
 * #...# codes are stored as they stand: nothing here replaces or checks them.
 */
#include "data/modelesdefaut.h"

#include "common/journal.h"
#include "data/sql.h"

namespace ModelesParDefaut {

namespace {

const QString kLieuModeles = QStringLiteral("ModelesParDefaut.Installer");

// The frame of an e-mail: Arial 10 pt, the sender's sign-off at the end.
QString courriel(const char *corps) {
  // The body is a plain char array holding UTF-8, hence fromUtf8. It must bring only paragraphs,
  // since the html and body tags are opened and closed here and the sign-off is added after it.
  return QStringLiteral("<html><body style=\"font-family: Arial, sans-serif; font-size: 10pt;\">") +
         QString::fromUtf8(corps) +
         QStringLiteral("<p>#monnom#<br>#masociete#<br>#montelephone#</p></body></html>");
}

const char *const kRejet =
    "<p>#titrelong# #nom#,</p>"
    "<p>Nous vous remercions de l'intérêt que vous portez à notre cabinet et de votre "
    "candidature au poste de #FonctionAO#.</p>"
    "<p>Après une étude attentive de votre dossier, nous sommes au regret de vous informer que "
    "nous ne pouvons pas y donner une suite favorable. Cette décision ne remet nullement en cause "
    "la qualité de votre parcours.</p>"
    "<p>Nous conservons vos coordonnées et ne manquerons pas de revenir vers vous si une "
    "opportunité correspondant à votre profil se présentait.</p>"
    "<p>Nous vous souhaitons pleine réussite dans vos recherches et vous prions d'agréer, "
    "#titrelong#, l'expression de nos salutations distinguées.</p>";

const char *const kReserve =
    "<p>#titrelong# #nom#,</p>"
    "<p>Nous vous remercions pour votre candidature au poste de #FonctionAO#, qui a retenu toute "
    "notre attention.</p>"
    "<p>Notre choix s'est porté sur un profil dont l'expérience correspondait plus précisément "
    "aux attentes de notre client. Votre parcours nous semble cependant prometteur, et nous "
    "souhaitons conserver votre candidature en réserve afin de vous proposer d'autres postes qui "
    "pourraient vous convenir.</p>"
    "<p>Si vous ne le souhaitez pas, il vous suffit de nous le faire savoir en répondant à ce "
    "message.</p>"
    "<p>Nous vous prions d'agréer, #titrelong#, l'expression de nos salutations "
    "distinguées.</p>";

// No date, hour or address is filled in: the text asks for the candidate's availability, so it can
// go out before a meeting is fixed.
const char *const kConvocation =
    "<p>#titrelong# #nom#,</p>"
    "<p>Votre candidature au poste de #FonctionAO# a retenu toute notre attention, et nous "
    "serions heureux de vous rencontrer afin d'échanger sur votre parcours et sur le poste.</p>"
    "<p>Nous vous proposons un entretien dans nos locaux. Merci de nous indiquer vos "
    "disponibilités pour les prochains jours en répondant à ce message : nous vous confirmerons "
    "aussitôt la date, l'heure et l'adresse du rendez-vous.</p>"
    "<p>Dans l'attente de vous rencontrer, nous vous prions d'agréer, #titrelong#, "
    "l'expression de nos salutations distinguées.</p>";

// Addressed to the client: #titrelong# is the reader's title here, and the candidate appears only
// through #InitialesCV# and #FonctionCV#, so the body gives no full name.
const char *const kProposition =
    "<p>#titrelong#,</p>"
    "<p>Dans le cadre de votre recherche pour le poste de #FonctionAO#, nous avons le plaisir de "
    "vous présenter la candidature de #InitialesCV#, #FonctionCV#.</p>"
    "<p>Son parcours et ses compétences correspondent aux attentes que vous nous avez "
    "exprimées, et sa disponibilité lui permet d'envisager une prise de poste rapide. Nous "
    "tenons son dossier complet à votre disposition.</p>"
    "<p>Nous vous proposons d'organiser une rencontre à votre convenance. N'hésitez pas à nous "
    "faire part de vos disponibilités en répondant à ce message.</p>"
    "<p>Nous vous prions d'agréer, #titrelong#, l'expression de nos salutations "
    "distinguées.</p>";

// A whole page with its own html tags, 11 pt type and sign-off, so it must not go through
// courriel(), which would nest one page in another and sign twice. The two-cell table sets the
// sender left and the addressee right.
const char *const kLettre =
    "<html><body style=\"font-family: Arial, sans-serif; font-size: 11pt;\">"
    "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
    "<td valign=\"top\" width=\"55%\"><b>#masociete#</b><br>#monadresse1#<br>#monadresse2#<br>"
    "#moncp# #maville#<br>Tél. : #montelephone#<br>#monemail#</td>"
    "<td valign=\"top\"><br><br><b>#raisonsociale#</b><br>#prenom# #nom#<br>#adresse1#"
    "<br>#cp# #ville#</td></tr></table>"
    "<p style=\"margin-top: 30pt;\" align=\"right\">Le #date#</p>"
    "<p><b>Objet : présentation de nos services</b></p>"
    "<p>#titrelong#,</p>"
    "<p>Spécialistes du recrutement et de l'accompagnement des entreprises, nous mettons à votre "
    "service notre connaissance du marché et un vivier de candidats qualifiés, du premier "
    "échange à la prise de poste.</p>"
    "<p>Nous serions heureux de vous rencontrer afin de mieux connaître vos besoins et de vous "
    "présenter notre démarche. Je me permettrai de vous contacter dans les prochains jours pour "
    "convenir d'un rendez-vous.</p>"
    "<p>Dans cette attente, je vous prie d'agréer, #titrelong#, l'expression de mes salutations "
    "distinguées.</p>"
    "<p style=\"margin-top: 24pt;\">#monnom#<br>#masociete#</p>"
    "</body></html>";

enum class GenreFinancier { Facture, Devis, Avoir };

// A finance document: the sender and the addressee, the document's identity, its seven lines,
// the totals and the terms. The codes are the finance window's fields. A credit note owes
// nothing: no payment terms, no late-payment penalties.
QString financier(GenreFinancier genre) {
  // True for the credit note as well, which takes the invoice's heading. Whatever holds for a real
  // invoice alone must test Avoir first, as the terms further down do.
  const bool facture = genre != GenreFinancier::Devis;
  QString t = QStringLiteral(
      "<html><body style=\"font-family: Arial, sans-serif; font-size: 10pt;\">"
      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
      "<td valign=\"top\" width=\"55%\"><b style=\"font-size: 14pt;\">#masociete#</b><br>"
      "#monadresse1#<br>#monadresse2#<br>#moncp# #maville#<br>Tél. : #montelephone#<br>"
      "#monemail#<br>SIRET : #monsiret#</td>"
      "<td valign=\"top\" style=\"border: 1px solid #999999; padding: 8px;\">#Soc#</td>"
      "</tr></table>");
  // Invoice and credit note show #Numero# before the reference; a quote has no number line and is
  // identified by #Ref#. The title comes from #TypeDocument# in both branches.
  if (facture)
    t += QStringLiteral(
        "<h2 style=\"margin-top: 24pt;\">#TypeDocument#</h2>"
        "<p>N° : #Numero#<br>Date : #DateCreation#<br>Référence : #Ref#<br>"
        "Votre référence : #Reference#<br>Objet : #Objet#</p>");
  else
    t += QStringLiteral(
        "<h2 style=\"margin-top: 24pt;\">#TypeDocument#</h2>"
        "<p>Référence : #Ref#<br>Date : #DateCreation#<br>Votre référence : #Reference#<br>"
        "Objet : #Objet#</p>");
  // The table stays open after its header row: the loop adds the rows and the next block begins by
  // closing it.
  t += QStringLiteral(
      "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
      "style=\"border-collapse: collapse;\">"
      "<tr style=\"background-color: #e8e8e8;\"><th align=\"left\">Désignation</th>"
      "<th>Qté</th><th>Prix unitaire HT</th><th>Total HT</th><th>TVA (%)</th>"
      "<th>Total TTC</th></tr>");
  // The line number becomes the suffix of each code: arg(n) replaces every %1 of the row, so n = 3
  // gives #Article3#, #Quantite3# and so on up to #TTC3#. It applies to the row's literal before
  // the +=, not to the text built so far. The seven rows are there however many the document uses.
  for (int n = 1; n <= 7; ++n)
    t += QStringLiteral(
             "<tr><td>#Article%1#</td><td align=\"right\">#Quantite%1#</td>"
             "<td align=\"right\">#Montant%1#</td><td align=\"right\">#PUHT%1#</td>"
             "<td align=\"right\">#TVA%1#</td><td align=\"right\">#TTC%1#</td></tr>")
             .arg(n);
  t += QStringLiteral(
      "</table>"
      "<table align=\"right\" cellspacing=\"0\" cellpadding=\"4\" style=\"margin-top: 8pt;\">"
      "<tr><td>Remise exceptionnelle #Pourcentage#</td><td align=\"right\">#Remise#</td></tr>"
      "<tr><td><b>Total HT</b></td><td align=\"right\"><b>#TotalHT#</b></td></tr>"
      "<tr><td>TVA</td><td align=\"right\">#TotalTVA#</td></tr>"
      "<tr><td><b>Total TTC (#Devise#)</b></td><td align=\"right\"><b>#TotalTTC#</b></td></tr>"
      "</table><br clear=\"all\">");
  // Avoir is tested before facture because facture is true for it too; in the other order a credit
  // note would carry payment terms and penalties.
  if (genre == GenreFinancier::Avoir)
    t += QStringLiteral(
        "<p style=\"margin-top: 18pt;\">Ce montant vient en déduction de vos prochaines "
        "factures, ou vous est remboursé à votre demande.</p>");
  else if (facture)
    t += QStringLiteral(
        "<p style=\"margin-top: 18pt;\">Conditions de règlement : #Conditions#<br>"
        "Déjà réglé : #MontantRegle#</p>"
        "<p style=\"font-size: 8pt;\">En cas de retard de paiement, une indemnité forfaitaire "
        "pour frais de recouvrement de 40 € est due, ainsi que des pénalités de retard au taux "
        "légal en vigueur.</p>");
  else
    t += QStringLiteral(
        "<p style=\"margin-top: 18pt;\">Conditions de règlement : #Conditions#<br>"
        "Ce devis est valable trois mois à compter de sa date.</p>"
        "<p style=\"margin-top: 18pt;\">Bon pour accord, date et signature :</p>");
  t += QStringLiteral("<p style=\"font-size: 8pt;\">#Detail#</p></body></html>");
  return t;
}

}  // namespace

const QList<Modele> &Liste() {
  // Built at the first call and kept, so the returned reference stays valid. The values follow the
  // order of Modele's fields; all four are QString, so the compiler would not notice two of them
  // swapped. The name is also the key Installer() looks up.
  static const QList<Modele> l = {
      {QStringLiteral("Cand - Rejet"), QStringLiteral("0"), QStringLiteral("Votre candidature"),
       courriel(kRejet)},
      {QStringLiteral("Cand - Mise en réserve"), QStringLiteral("0"),
       QStringLiteral("Votre candidature"), courriel(kReserve)},
      {QStringLiteral("Cand - Convocation"), QStringLiteral("0"),
       QStringLiteral("Proposition d'entretien"), courriel(kConvocation)},
      {QStringLiteral("Prospect - Proposition de CV"), QStringLiteral("0"),
       QStringLiteral("Proposition de candidature"), courriel(kProposition)},
      {QStringLiteral("Facture"), QStringLiteral("2"), QStringLiteral("Facture"),
       financier(GenreFinancier::Facture)},
      {QStringLiteral("Devis"), QStringLiteral("2"), QStringLiteral("Devis"),
       financier(GenreFinancier::Devis)},
      {QStringLiteral("Avoir"), QStringLiteral("2"), QStringLiteral("Avoir"),
       financier(GenreFinancier::Avoir)},
      {QStringLiteral("Lettre - Présentation de nos services"), QStringLiteral("2"),
       QStringLiteral("Présentation de nos services"), QString::fromUtf8(kLettre)},
  };
  return l;
}

// Looks each name up, inserts the template when none is found, and counts the insertions. On a
// base that already holds the eight names it returns 0; with only "Facture" present it returns 7.
int Installer() {
  // Opened before the first read: an early return leaves valider() uncalled, so the templates
  // inserted before a failure are not kept.
  Sql::Transaction tr;
  int n = 0;
  for (const Modele &m : Liste()) {
    bool ok = false;
    // ok tells a failed query from a name that is not there; the empty list alone could make an
    // unreadable table look like one without templates.
    const QList<QVariantMap> present =
        Sql::lignes(QStringLiteral("SELECT Num FROM Modeles WHERE NomModele = ?"), {m.nom}, &ok);
    if (!ok) {
      Systeme::LogError(kLieuModeles, 0, QStringLiteral("Table Modeles illisible"));
      return -1;
    }
    if (!present.isEmpty()) continue;  // the user's own template of that name stays
    // A negative result means a failed insertion, and one failure gives up the whole run.
    if (Sql::inserer(QStringLiteral("Modeles"), {{QStringLiteral("NomModele"), m.nom},
                                                 {QStringLiteral("TypeModele"), m.type},
                                                 {QStringLiteral("Sujet"), m.sujet},
                                                 {QStringLiteral("Contenu"), m.contenu},
                                                 {QStringLiteral("Utilisateur"), QString()}}) < 0) {
      Systeme::LogError(kLieuModeles, 0, QStringLiteral("Modèle par défaut non écrit : ") + m.nom);
      return -1;
    }
    ++n;
  }
  // The commit is asked for only when the transaction is active; otherwise the count is returned
  // without one. A refused commit gives -1, since the insertions counted in n were not recorded.
  if (tr.active() && !tr.valider()) {
    Systeme::LogError(kLieuModeles, 0, QStringLiteral("Modèles par défaut non enregistrés"));
    return -1;
  }
  return n;
}

}  // namespace ModelesParDefaut
