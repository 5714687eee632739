// Company, job offer, contact-by-company and placement codes of the merge.
#include <QRegularExpression>
#include <cmath>

#include "common/chaines.h"
#include "common/telephone.h"
#include "data/sql.h"
#include "documents/fusioninterne.h"
#include "events/analysetexte.h"

namespace Fusion::Interne {

namespace {

// Suffix "AO" unless the column already ends with it.
QString codeAO(const QString &colonne) {
  // "Ville" gives "#VilleAO#", while "NumAO" gives "#NumAO#" and not "#NumAOAO#".
  return u'#' + colonne +
         (colonne.endsWith(QLatin1String("AO")) ? QString() : QStringLiteral("AO")) + u'#';
}

}  // namespace

// Fills the company codes from the open card when it shows the merge's company, else from the
// database. These four codes decide whether the phase runs; the other codes, such as
// "#telephonedest#", are handled only when one of the four is present.
void PhaseSociete(Travail &w) {
  if (!w.contient(QStringLiteral("#raisonsociale#")) && !w.contient(QStringLiteral("#ville#")) &&
      !w.contient(QStringLiteral("#siret")) && !w.contient(QStringLiteral("#siteweb#")))
    return;
  // A private person's record ("PARTICULIER " and the name, a candidate's own) has no company
  // name to write: the letter is addressed to the person alone.
  const auto particulier = [&w](const QString &raisonSociale) {
    // Must run before the general replacement: it empties the code first, so the name that comes
    // later finds nothing left to fill.
    if (raisonSociale.startsWith(QLatin1String("PARTICULIER")))
      w.remplacer(QStringLiteral("#raisonsociale#"), QString());
  };
  // The card counts only when its number is the merge's company; a card open on another company is
  // ignored.
  if (w.ctx.fiche && qint64(Val(w.ctx.fiche->num)) == w.numSoc) {
    particulier(ValeurControle(w.ctx.fiche->controles, QStringLiteral("RaisonSociale")));
    // The card shows this company: what the user sees, unsaved edits included.
    const Controles &controles = w.ctx.fiche->controles;
    // Each control's name serves as a code, so a control added to the card becomes a merge code
    // without a change here.
    for (const Controle &c : controles) w.remplacer(u'#' + c.nom + u'#', w.vBr(c.texte));
    w.remplacerExact(QStringLiteral("#telephonedest#"),
                     w.v(ModTelephone::NormaliserTelephone(
                         ValeurControle(controles, QStringLiteral("Telephone")), 0)));
    // The SIREN is the first nine digits of the SIRET: 12345678900011 gives 123456789.
    w.remplacer(QStringLiteral("#siren#"),
                w.v(ValeurControle(controles, QStringLiteral("Siret")).left(9)));
    return;
  }
  // A negative company number can only be resolved through a contact, so without one there is
  // nothing to look up.
  if (w.numSoc < 0 && w.numContact <= 0) return;
  Ligne s;
  // This value answers the first "?" of whichever statement follows: the contact's number when
  // numSoc is -1, the company's otherwise. The visibility values are added behind it, as the
  // condition is in the text.
  QVariantList v{w.numSoc == -1 ? w.numContact : w.numSoc};
  const QString vus = w.et(w.regle().societes(QStringLiteral("Societes")), &v);
  if (w.numSoc == -1)
    s = LireLigne(QStringLiteral("Societes"),
                  QStringLiteral("SELECT * FROM Societes WHERE Num = (SELECT NumSoc FROM Contacts "
                                 "WHERE Num = ?)") +
                      vus,
                  v);
  else
    s = LireLigne(QStringLiteral("Societes"),
                  QStringLiteral("SELECT * FROM Societes WHERE Num = ?") + vus, v);
  // A company that does not exist and one the user may not see end alike: the codes stay in the
  // text.
  if (!s.existe()) return;
  particulier(s.texte(QStringLiteral("RaisonSociale")));
  w.remplacerParLigne(s);
  // The test keeps the code in place when there is no number, as remplacerParLigne does for null
  // columns.
  if (!s.nul(QStringLiteral("Telephone")))
    w.remplacer(QStringLiteral("#telephonedest#"),
                w.v(ModTelephone::NormaliserTelephone(s.texte(QStringLiteral("Telephone")), 0)));
  if (!s.nul(QStringLiteral("Siret")))
    w.remplacer(QStringLiteral("#siren#"), w.v(s.texte(QStringLiteral("Siret")).left(9)));
}

// The order of the steps matters. Offer columns are written before company columns, so a code that
// both tables could fill takes the offer's non-null value. Step 3 changes the contact that later
// phases work with.
void PhaseOffre(Travail &w) {
  const qint64 numAO = qint64(Val(w.ctx.numAO));
  // The test is case-sensitive and also covers the contact codes, since "CAO#" ends with "AO#".
  if (numAO <= 0 || !w.contientExact(QStringLiteral("AO#"))) return;
  // 1. The offer row.
  QVariantList vo{numAO};
  const QString offreVue = w.et(w.regle().offres(QStringLiteral("AO")), &vo);
  const Ligne offre = LireLigne(QStringLiteral("AO"),
                                QStringLiteral("SELECT * FROM AO WHERE Num = ?") + offreVue, vo);
  qint64 contactOffre = 0;
  if (offre.existe()) {
    // Kept apart from w.numContact, which step 3 does not always change: step 4 needs the offer's
    // contact in both cases. A null column gives 0.
    contactOffre = offre.valeur(QStringLiteral("NumContact")).toLongLong();
    for (qsizetype i = 0; i < offre.noms.size(); ++i)
      if (!offre.valeurs.at(i).isNull())
        w.remplacer(codeAO(offre.noms.at(i)), w.vBr(offre.texte(i)));
  }
  // 2. The offer's company.
  const bool societeLue = w.contientExact(QStringLiteral("RaisonSocialeAO#"));
  // The presence of the code was noted before this step because the replacements below remove it,
  // and step 3 still needs the answer.
  if (societeLue && offre.existe()) {
    QVariantList v{offre.valeur(QStringLiteral("NumSoc"))};
    const QString vus = w.et(w.regle().societes(QStringLiteral("Societes")), &v);
    const Ligne s = LireLigne(QStringLiteral("Societes"),
                              QStringLiteral("SELECT * FROM Societes WHERE Num = ?") + vus, v);
    for (qsizetype i = 0; i < s.noms.size(); ++i)
      if (!s.valeurs.at(i).isNull()) w.remplacer(codeAO(s.noms.at(i)), w.vBr(s.texte(i)));
  }
  // 3. Without the company codes, the offer's contact is the merge's contact from here on.
  if (!societeLue && offre.existe() && !offre.nul(QStringLiteral("NumContact")))
    w.numContact = offre.valeur(QStringLiteral("NumContact")).toInt();
  // 4. The offer's contact person.
  bool contactCherche = false;
  Ligne correspondant;
  if (w.contientExact(QStringLiteral("CAO#"))) {
    // Set even if no contact is found. Step 6 then looks at the empty contact row and leaves the
    // company code alone rather than falling back to the offer.
    contactCherche = true;
    QVariantList v{contactOffre};
    const QString vus = w.et(w.regle().parSociete(QStringLiteral("Contacts.NumSoc")), &v);
    correspondant = LireLigne(QStringLiteral("Contacts"),
                              QStringLiteral("SELECT * FROM Contacts WHERE Num = ?") + vus, v);
    if (correspondant.existe()) {
      for (qsizetype i = 0; i < correspondant.noms.size(); ++i)
        if (!correspondant.valeurs.at(i).isNull())
          w.remplacer(u'#' + correspondant.noms.at(i) + QStringLiteral("CAO#"),
                      w.vBr(correspondant.texte(i)));
      // The Titre column is left out here, and a contact without first name gets "M.".
      const QString civilite = CiviliteContact(correspondant, false, true);
      w.remplacer(QStringLiteral("#titrecao#"), w.v(TraitementChaines::CiviliteLongue(civilite)));
    } else {
      // Only the title is cleared when there is no contact; the other "CAO#" codes stay.
      w.remplacer(QStringLiteral("#titrecao#"), QString());
    }
  }
  // 5.
  w.remplacer(QStringLiteral("#datedebutAO#"), QString());
  // Comes after step 1, so only a date code that no offer column has filled is still there to
  // erase.
  w.remplacer(QStringLiteral("#datefinAO#"), QString());
  // 6. The offer's company name written in any case.
  if (w.contient(QStringLiteral("#RaisonSocialeAO#"))) {
    // After step 4 the company is that of the contact, which can differ from the offer's own.
    const Ligne &courante = contactCherche ? correspondant : offre;
    if (courante.existe() && !courante.nul(QStringLiteral("NumSoc"))) {
      QVariantList v{courante.valeur(QStringLiteral("NumSoc"))};
      const QString vus = w.et(w.regle().societes(QStringLiteral("Societes")), &v);
      const QVariant nom =
          Sql::valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?") + vus, v);
      if (!nom.isNull()) w.remplacer(QStringLiteral("#RaisonSocialeAO#"), w.v(nom.toString()));
    }
  }
  // 7. The offer's candidates: those the user may see, of an offer he may see.
  if (w.contient(QStringLiteral("#candidatsao#"))) {
    QVariantList v{numAO};
    const QString vus = w.et(w.regle().parOffre(QStringLiteral("CVAO.NumAO")), &v) +
                        w.et(w.regle().candidats(QStringLiteral("CV")), &v);
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT CV.Nom, CV.Prenom, CV.Fonction, CV.CP, CVAO.Categorie, "
                       "CVAO.DateLien FROM CV, CVAO WHERE CVAO.NumCV = CV.Num AND CVAO.NumAO = ?") +
            vus + QStringLiteral(" ORDER BY CVAO.DateLien, CVAO.NumCV"),
        v);
    QString liste;
    // The heading is written with the first row, so an offer without candidates gives an empty
    // list and its code simply disappears.
    bool premiere = true;
    while (q.isActive() && q.next()) {
      if (premiere)
        liste = QStringLiteral(
                    "<table border=1 cellSpacing=0 borderColor=#c0c0c0 cellPadding=2><tr "
                    "bgcolor=#e0e0e0><td>Catégorie</td><td>Nom</td><td>Prénom</td><td>Fonction</"
                    "td><td>Code postal</td></tr>") +
                CRLF;
      premiere = false;
      // The index follows the SELECT list: 0 to 4 are Nom, Prenom, Fonction, CP and Categorie. A
      // column inserted there shifts the cells below. DateLien, at 5, only serves the sort.
      auto cellule = [&](int i) { return w.v(q.value(i).toString()); };
      liste += QStringLiteral("<tr><td>") + cellule(4) + QStringLiteral("</td><td>") + cellule(0) +
               QStringLiteral("</td><td>") + cellule(1) + QStringLiteral("</td><td>") + cellule(2) +
               QStringLiteral("</td><td>") + cellule(3) + QStringLiteral("</td></tr>") + CRLF;
    }
    if (!premiere) liste += QStringLiteral("</table>");
    // The list goes in as it is: its cells already went through w.v, and a second pass would treat
    // the table's own tags as text.
    w.remplacer(QStringLiteral("#CandidatsAO#"), liste);
  }
}

// Runs only for a contact number of -1, which here means the company's visible contact with the
// lowest Num.
void PhaseContactParSociete(Travail &w) {
  if (w.numContact != -1) return;
  if (!w.contient(QStringLiteral("#nom#")) && !w.contientExact(QStringLiteral("#prenom#")) &&
      !w.contientExact(QStringLiteral("#nommaj#")))
    return;
  QVariantList vc{w.numSoc};
  const QString vusContacts = w.et(w.regle().parSociete(QStringLiteral("Contacts.NumSoc")), &vc);
  const Ligne c = LireLigne(QStringLiteral("Contacts"),
                            QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ?") +
                                vusContacts + QStringLiteral(" ORDER BY Num"),
                            vc);
  if (!c.existe()) return;
  // Unlike remplacerParLigne, a null column empties its code, so no "#...#" of this contact stays
  // in the letter.
  for (qsizetype i = 0; i < c.noms.size(); ++i)
    w.remplacer(u'#' + c.noms.at(i) + u'#', c.valeurs.at(i).isNull() ? QString() : w.v(c.texte(i)));
  // Neither the Titre column nor the empty first name test is used here: without a first name,
  // EstFeminin decides on the empty text.
  const QString civilite = CiviliteContact(c, false, false);
  w.remplacer(QStringLiteral("#mailto#"), LienMailto(w, c.texte(QStringLiteral("Email"))));
  w.remplacer(QStringLiteral("#titrecourt#"), w.v(civilite));
  w.remplacer(QStringLiteral("#nommaj#"),
              w.v(TraitementChaines::Majuscules(c.texte(QStringLiteral("Nom")))));
  w.remplacer(QStringLiteral("#titrelong#"), w.v(TraitementChaines::CiviliteLongue(civilite)));
  // The department of the company the contact belongs to.
  if (w.contient(QStringLiteral("#Departement#"))) {
    QVariantList v{w.numSoc};
    const QString vus = w.et(w.regle().societes(QStringLiteral("Societes")), &v);
    const QVariant cp =
        Sql::valeur(QStringLiteral("SELECT CP FROM Societes WHERE Num = ?") + vus, v);
    // The first two characters of the postal code: 69003 gives 69. A company the user may not see
    // gives an empty department.
    w.remplacer(QStringLiteral("#Departement#"), w.v(cp.toString().left(2)));
  }
}

void PhaseAffectation(Travail &w) {
  if (w.numSoc <= 0) return;
  if (!w.contient(QStringLiteral("#datedeb#")) && !w.contient(QStringLiteral("#typecontrat#")))
    return;
  // The placement on the chosen offer: its reference followed by a line break, so that offer 12
  // does not match a placement on offer 123. The company's latest placement otherwise.
  const QString debut = Sql::echapperLike(QStringLiteral("AFFECTATION du ")) + u'%';
  const QString ref = u'%' + Sql::echapperLike(QStringLiteral("AO-") + w.ctx.numAO);
  const QString esc = Sql::clauseEchappement();
  QVariantList vus;
  const QString base = QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ?") +
                       w.et(w.regle().parSociete(QStringLiteral("Evenements.NumSoc")), &vus) +
                       QStringLiteral(" AND Detail LIKE ?") + esc;
  // Built after base, because et() fills vus while base is put together. The values follow the
  // placeholders: company, visibility, then the start of the text.
  const QVariantList debutBase = QVariantList{w.numSoc} + vus + QVariantList{debut};
  // The reference is tried with both kinds of line end. Of several matches the latest event wins,
  // and the highest Num on the same date.
  Ligne e = LireLigne(
      QStringLiteral("Evenements"),
      base + QStringLiteral(" AND (Detail LIKE ?") + esc + QStringLiteral(" OR Detail LIKE ?") +
          esc + QStringLiteral(") ORDER BY DateEvenement DESC, Num DESC"),
      debutBase + QVariantList{ref + QStringLiteral("\r\n%"), ref + QStringLiteral("\n%")});
  if (!e.existe())
    e = LireLigne(QStringLiteral("Evenements"),
                  base + QStringLiteral(" ORDER BY DateEvenement DESC, Num DESC"), debutBase);
  if (!e.existe()) return;
  static const QRegularExpression finLigne(QStringLiteral("\r?\n"));
  const QStringList lignes = e.texte(QStringLiteral("Detail")).split(finLigne);
  // The first line is read by word position: in "AFFECTATION du 01/03/2024 au 30/06/2024", word 2
  // is the start and word 4 the end. With fewer than five words, the dates and the duration are
  // skipped.
  const QStringList mots = lignes.value(0).split(u' ');
  if (mots.size() >= 5) {
    w.remplacer(QStringLiteral("#datedeb#"), w.v(mots.at(2)));
    w.remplacer(QStringLiteral("#datefin#"), w.v(mots.at(4)));
    const QDate debutMission = ModEvenements::LireDate(mots.at(2));
    const QDate finMission = ModEvenements::LireDate(mots.at(4));
    // The dates are already written as text above; the duration needs both of them readable,
    // otherwise its code stays.
    if (debutMission.isValid() && finMission.isValid()) {
      // Months of 30 days, halves to the even number.
      const double mois = double(debutMission.daysTo(finMission)) / 30.0;
      // 01/03 to 30/06/2024 is 121 days, or 4.03, which gives 4. Halves go to the even number: 75
      // days (2.5) give 2 and 105 days (3.5) give 4. Above 100 the duration reads "Indéterminée".
      const double d = std::nearbyint(mois);
      w.remplacer(QStringLiteral("#duree#"),
                  d > 100 ? QStringLiteral("Indéterminée") : TexteNombre(d));
    }
  }
  for (qsizetype i = 1; i < lignes.size(); ++i) {
    const QString &l = lignes.at(i);
    const qsizetype deuxPoints = l.indexOf(u':');
    // Skips the colon and the blank after it: in "Lieu : Lyon" the colon is at 5 and the value
    // starts at 7.
    const QString valeur = w.v(l.mid(deuxPoints < 0 ? 1 : deuxPoints + 2));
    // Four letters, case included, tell the labels apart. If a label occurs twice the first line
    // wins, since its code is gone by the second.
    const QString tete = l.left(4);
    if (tete == QLatin1String("Type")) {
      w.remplacer(QStringLiteral("#typecontrat#"), valeur);
    } else if (tete == QLatin1String("Natu")) {
      w.remplacer(QStringLiteral("#nature#"), valeur);
    } else if (tete == QLatin1String("Lieu")) {
      w.remplacer(QStringLiteral("#lieu#"), valeur);
    } else if (tete == QLatin1String("Cond")) {
      w.remplacer(QStringLiteral("#Coût#"), valeur);
      w.remplacer(QStringLiteral("#Cout#"), valeur);
    }
  }
}

}  // namespace Fusion::Interne
