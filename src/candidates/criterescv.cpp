/*
 * Turns the criteria of a candidate search into SQL conditions with bound values. A name, a phone
 * number or an e-mail address ends the build at once with its own condition; otherwise the
 * criteria in use are joined one after the other, events first, and the Bac levels go in a
 * condition of their own. Helpers translate typed dates, quotes and wildcards, and read the free
 * rows against two fixed lists. Text and values must grow together: a value added out of the order
 * of its mark would be compared with the wrong column.
 */
#include "candidates/criterescv.h"

#include "candidates/reglescv.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/lecturenombres.h"
#include "cvanalysis/fonctionnelcv.h"
#include "data/sql.h"

namespace CriteresRechercheCV {

// Used for the phone shortcut of Construire: it receives the keyword text as typed, and the text
// it returns is read as a company number.
Operation<QString(const QString &)> ChercherContactParTel(
    "CriteresRechercheCV::ChercherContactParTel");

namespace {

const QString kLieuCriteres = QStringLiteral("FormFiltreCV.Soumettre");

void traceCriteres(const QString &etape, const QString &valeur) {
  Systeme::LogDebug(kLieuCriteres, etape, valeur);
}

// Gives one mark per value: 3 gives "?,?,?". Zero gives an empty text, and "IN ()" is not valid
// SQL, so callers build a list only when it has at least one value.
QString marquesCriteres(int n) {
  return QStringList(n, QStringLiteral("?")).join(u',');
}

// A typed date (day first), or today when it reads as none, as the search's dates do.
QDate dateSql(const QString &texte, const QDate &aujourdhui) {
  // The result is checked as well as the text, so an invalid date never reaches a bound value.
  const QDate d = TraitementChaines::EstDate(texte) ? ReglesCV::LireDateSaisie(texte) : QDate();
  return d.isValid() ? d : aujourdhui;
}

// Removes one pair of matching quotes at most: 'abc' becomes abc, while 'abc with no closing quote
// stays whole. The size test keeps a lone quote from counting as both ends.
QString sansGuillemetsBords(QString t) {
  t = t.trimmed();
  for (QChar q : {QChar(u'\''), QChar(u'"')})
    if (t.size() >= 2 && t.startsWith(q) && t.endsWith(q)) return t.mid(1, t.size() - 2);
  return t;
}

// The LIKE pattern of the first builder: a plain text matches anywhere; 'abc* begins,
// *abc' ends, 'abc' is exact; a "'" left inside matches any one character.
QString motifPremiere(QString v) {
  // p and q record what was typed at each end: a quote alone fixes that end, while nothing or a
  // star leaves it open. So 'abc' gives abc, plain abc gives *abc*, and 'abc* gives abc**, where
  // the doubled star matches like a single one.
  QString p, q;
  if (v.startsWith(QLatin1String("'*"))) {
    p = QStringLiteral("*");
    v.remove(0, 2);
  }
  if (v.startsWith(u'\'')) {
    p = QStringLiteral("'");
    v.remove(0, 1);
  }
  if (v.endsWith(QLatin1String("*'"))) {
    q = QStringLiteral("*");
    v.chop(2);
  }
  if (v.endsWith(u'\'')) {
    q = QStringLiteral("'");
    v.chop(1);
  }
  // Done once the edge quotes are gone, so that just the inner ones become wildcards: O'Neil gives
  // *O?Neil*.
  v.replace(u'\'', u'?');
  const QString debut = (p.isEmpty() || p == QLatin1String("*")) ? QStringLiteral("*") : QString();
  const QString fin = (q.isEmpty() || q == QLatin1String("*")) ? QStringLiteral("*") : QString();
  return debut + v + fin;
}

// One free row as SQL with its bound values; empty with a message when it can't be read.
QString ligneLibre(const QString &champ, const QString &condition, const QString &valeur,
                   Version version, const QDate &aujourdhui, QVariantList *valeurs,
                   QStringList *messages) {
  // A column or an operator can't be bound and is joined into the SQL as text. The typed words are
  // therefore replaced by the matching entry of the fixed lists, whatever their case; a word found
  // in neither list leaves its variable empty and ends the row below.
  QString colonne;
  for (const QString &c : ListeChamps())
    if (c.compare(champ.trimmed(), Qt::CaseInsensitive) == 0) colonne = c;
  QString op;
  for (const QString &c : ListeConditions())
    if (c.compare(condition.trimmed(), Qt::CaseInsensitive) == 0) op = c;
  if (colonne.isEmpty()) {
    messages->append(QStringLiteral("Condition libre ignorée : le champ « ") + champ.trimmed() +
                     QStringLiteral(" » n'existe pas dans la liste des champs."));
    return {};
  }
  if (op.isEmpty()) {
    messages->append(QStringLiteral("Condition libre ignorée : la condition « ") +
                     condition.trimmed() + QStringLiteral(" » n'est pas reconnue."));
    return {};
  }
  // The kind of value is judged from the column's name, case included: NumSoc and NbExp are
  // numbers, DateNaissance is a date. NiveauBac is in neither group and is dealt with further
  // down.
  const bool numerique = colonne.contains(QLatin1String("Num")) ||
                         colonne.contains(QLatin1String("Nb")) ||
                         colonne.contains(QLatin1String("Pretentions"));
  const bool date = colonne.contains(QLatin1String("Date"));
  const bool like = op == QLatin1String("Like") || op == QLatin1String("Not like");
  QString texte = valeur;
  QVariant v;
  if (numerique) {
    // This text serves the Like pattern of the first builder. Fifteen digits keep a large number
    // in plain form: with the default six, 1234567 would become 1.23457e+06.
    texte = QString::number(ValeurNumerique(valeur), 'g', 15);
    v = ValeurNumerique(valeur);
  }
  const QString sansDieses = QString(valeur).remove(u'#');
  // The first builder drops the # marks before testing the date; the other tests the text as
  // typed. Both read the date without them.
  if (date && TraitementChaines::EstDate(version == Version::Premiere ? sansDieses : valeur)) {
    const QDate d = dateSql(sansDieses, aujourdhui);
    texte = d.toString(QStringLiteral("dd/MM/yyyy"));
    v = d;
  }
  // A Like row ends here: the call adds its own values to the list, so v must not be appended too.
  if (like) {
    QString motif;
    if (version == Version::Premiere) {
      motif = motifPremiere(texte);
    } else {
      // A quote anywhere in the value means the user wrote the pattern himself: 'abc*' is searched
      // as abc*, whereas a bare abc becomes *abc*.
      const bool tape = valeur.contains(u'\'') || valeur.contains(u'"');
      motif = tape ? sansGuillemetsBords(valeur) : QLatin1Char('*') + valeur + QLatin1Char('*');
    }
    const QString sql = Sql::likeMotifUtilisateur(colonne, motif, valeurs);
    return op == QLatin1String("Like") ? sql : QStringLiteral("NOT (") + sql + QLatin1Char(')');
  }
  // No number or date was read. A date column then gives up with a message rather than compare a
  // date with free text; other columns take the text without its outer quotes.
  if (!v.isValid()) {
    if (date) {
      messages->append(QStringLiteral("Condition libre ignorée : « ") + valeur +
                       QStringLiteral(" » n'est pas une date."));
      return {};
    }
    const QString t = sansGuillemetsBords(valeur);
    bool estNombre = false;
    const double n = t.toDouble(&estNombre);
    // A level that reads entirely as a number is bound as one, so that > and < compare by size and
    // not letter by letter.
    v = (colonne.contains(QLatin1String("Niveau")) && estNombre) ? QVariant(n) : QVariant(t);
  }
  // Nothing is appended before the returns for an unreadable row, so a refused row leaves no value
  // without its mark.
  valeurs->append(v);
  return colonne + QLatin1Char(' ') + op + QStringLiteral(" ?");
}

}  // namespace

// These spellings go into the SQL as they stand, and ligneLibre looks for "Num", "Nb",
// "Pretentions", "Date" and "Niveau" inside them to choose how a value is bound. A new column has
// to fit that rule.
const QStringList &ListeChamps() {
  static const QStringList l{"Num",
                             "NumContact",
                             "NumSoc",
                             "DateNaissance",
                             "LieuNaissance",
                             "Nom",
                             "Prenom",
                             "CP",
                             "CPays",
                             "Nationalite",
                             "Situation",
                             "NbEnfants",
                             "Fonction",
                             "Sexe",
                             "NiveauBac",
                             "DateIntegration",
                             "DateModification",
                             "Secteur1",
                             "Secteur2",
                             "Pourcent1",
                             "Pourcent2",
                             "Mobilite",
                             "Disponibilite",
                             "Pretentions",
                             "SocieteActuelle",
                             "StatutJuridique",
                             "NbExp",
                             "StatutCV",
                             "OrigineCV",
                             "Utilisateur",
                             "Free1",
                             "Free2",
                             "Free3",
                             "Free4",
                             "ContenuCV",
                             "NomFichier"};
  return l;
}

// "Like" and "Not like" are recognised by this exact spelling in ligneLibre; the other entries are
// used directly as the SQL operator.
const QStringList &ListeConditions() {
  static const QStringList l{"=", ">", "<", ">=", "<=", "Like", "Not like"};
  return l;
}

double ValeurNumerique(const QString &texte) {
  return Systeme::ValeurNombre(texte);
}

// The order of the blocks matters: the name is tested before the phone number and the e-mail
// address, and each of these returns before the sector, status and Bac results are filled in.
// Without a valid `jour`, today's date serves for ages and for dates that can't be read.
Condition Construire(const CriteresCV &c, Version version, const QDate &jour) {
  const QDate aujourdhui = jour.isValid() ? jour : Horloge::aujourdhui();
  Condition r;
  traceCriteres(QStringLiteral("Filtre-dep"), QString());
  // Joins a criterion to those already there, its values following theirs. The shortcuts and the
  // event block assign r.criteres directly instead, which they can do because nothing has been
  // added before them.
  auto ajouter = [&r](const QString &sql, const QVariantList &v = {}) {
    r.criteres = r.criteres.et(Filtre(sql, v));
  };

  // --- identity shortcuts: each hands over at once ---------------------------------------
  if (!c.Nom.isEmpty()) {
    r.raccourci = Raccourci::Nom;
    QString n = c.Nom.trimmed();
    traceCriteres(QStringLiteral("Nom"), n);
    n.replace(u'\'', u'?');
    r.nomEcrit = n;
    QVariantList v;
    const QString debut = Sql::likeNomUtilisateur(QStringLiteral("CV.Nom"), n + u'*', &v);
    // The quick mode keeps the beginning of the name alone; the two other branches also look at
    // the first name.
    if (c.ModeRapide) {
      r.criteres = Filtre(debut, v);
    } else if (n.contains(u' ')) {
      // The two words are tried both ways round: "Durand Paul" looks for name Durand with first
      // name Paul, then name Paul with first name Durand. The text was trimmed, so a blank inside
      // it ensures a second word; words after the second count only in the pattern.
      const QStringList m = n.split(u' ');
      v << m.at(0) << m.at(1) << m.at(1) << m.at(0);
      r.criteres = Filtre(QStringLiteral("(") + debut +
                              QStringLiteral(" OR (CV.Nom = ? AND CV.Prenom = ?) OR "
                                             "(CV.Nom = ? AND CV.Prenom = ?))"),
                          v);
    } else {
      v << n;
      r.criteres = Filtre(QStringLiteral("(") + debut + QStringLiteral(" OR CV.Prenom = ?)"), v);
    }
    traceCriteres(QStringLiteral("Filtre-Nom"), r.criteres.sql());
    return r;
  }
  // A keyword worth more than 100000 is taken as a phone number; a smaller one, such as a year,
  // goes on to the ordinary criteria.
  if (ValeurNumerique(c.Competences) > 100000) {
    r.raccourci = Raccourci::Telephone;
    const qint64 numSoc = qint64(ValeurNumerique(ChercherContactParTel(c.Competences)));
    r.criteres = Filtre(QStringLiteral("NumSoc = ?"), {numSoc});
    traceCriteres(QStringLiteral("Filtre-Tel"), r.criteres.sql());
    return r;
  }
  // At least two characters must stand before the @: "ab@" qualifies, "a@" does not.
  if (c.Competences.indexOf(u'@') >= 2) {
    r.raccourci = Raccourci::Email;
    r.criteres = Filtre(QStringLiteral("NumSoc IN (SELECT NumSoc FROM Contacts WHERE Email = ?)"),
                        {c.Competences});
    traceCriteres(QStringLiteral("Filtre-Email"), r.criteres.sql());
    return r;
  }

  // --- events: the candidates' companies that have (or not) such events -----------------
  if (!c.Evenement.isEmpty() || !c.Utilisateur.isEmpty()) {
    // Dates alone don't open this block: they narrow an event or a user. Each part of e is added
    // together with its values in v, so both lists follow the same order.
    QStringList e;
    QVariantList v;
    if (!c.Utilisateur.isEmpty()) {
      e << QStringLiteral("Utilisateur = ?");
      v << c.Utilisateur;
    }
    if (!c.DateDeb.isEmpty()) {
      e << QStringLiteral("DateEvenement >= ?");
      v << dateSql(c.DateDeb, aujourdhui);
    }
    if (!c.DateFin.isEmpty()) {
      // Before the day after: the whole end day counts.
      e << QStringLiteral("DateEvenement < ?");
      v << dateSql(c.DateFin, aujourdhui).addDays(1);
    }
    if (c.Evenement == QStringLiteral("Création candidat")) {
      e << QStringLiteral("(") +
               Sql::likeMotifUtilisateur(QStringLiteral("Detail"), u'*' + c.Evenement + u'*', &v) +
               QStringLiteral(" OR ") +
               Sql::likeMotifUtilisateur(QStringLiteral("Detail"),
                                         QStringLiteral("*Intégration du profil*"), &v) +
               u')';
    } else if (c.Evenement == QLatin1String("Rendez-vous")) {
      QStringList ou;
      for (const char *m : {"*Rendez-vous*", "*rdv*", "*entretien*"})
        ou << Sql::likeMotifUtilisateur(QStringLiteral("Detail"), QString::fromUtf8(m), &v);
      // The three words are alternatives, but the second condition applies to all of them: an
      // event dated exactly at its creation is left out.
      e << u'(' + ou.join(QStringLiteral(" OR ")) + u')'
        << QStringLiteral("DateCreationEvt <> DateEvenement");
    } else {
      // With a user and no event, the pattern is just "**", which asks for no particular wording.
      e << Sql::likeMotifUtilisateur(QStringLiteral("Detail"), u'*' + c.Evenement + u'*', &v);
    }
    traceCriteres(QStringLiteral("Filtre-Evt-1"), e.join(QStringLiteral(" AND ")));
    // The null test matters for NOT IN: a single null company in the subquery would make that
    // comparison never true, and the search would find nobody.
    const QString sous =
        QStringLiteral("SELECT NumSoc FROM Evenements WHERE NumSoc IS NOT NULL AND ") +
        e.join(QStringLiteral(" AND "));
    r.criteres =
        Filtre((c.Contient ? QStringLiteral("NumSoc IN (") : QStringLiteral("NumSoc NOT IN (")) +
                   sous + u')',
               v);
    traceCriteres(QStringLiteral("Filtre-Evt"), r.criteres.sql());
  }

  for (const QString &s : c.Secteurs) r.secteur += u',' + s;
  if (!c.Secteurs.isEmpty()) {
    QVariantList v;
    for (const QString &s : c.Secteurs) v << s;
    ajouter(QStringLiteral("Secteur1 IN (") + marquesCriteres(int(v.size())) + u')', v);
    traceCriteres(QStringLiteral("Filtre-Secteur"), r.criteres.sql());
  }

  if (!c.Departements.isEmpty()) {
    QVariantList v;
    for (const QString &d : c.Departements.split(u',')) v << d;
    const QString dans = Sql::gauche(QStringLiteral("CP"), 2) + QStringLiteral(" IN (") +
                         marquesCriteres(int(v.size())) + u')';
    if (c.Strict) {
      ajouter(dans, v);
    } else {
      // Unless the search is strict, candidates with an empty postcode are kept too. The empty
      // value goes to the front because its mark comes first: "75,69" binds the empty text, then
      // 75, then 69.
      v.prepend(QString());
      ajouter(QStringLiteral("(CP = ? OR ") + dans + u')', v);
    }
    traceCriteres(QStringLiteral("Filtre-Depart"), r.criteres.sql());
  }

  for (const QString &s : c.Statuts) r.statut += u',' + s;
  traceCriteres(QStringLiteral("Statut"), r.statut);

  if (c.AvecDispo && !c.DateDisponibilite.isEmpty()) {
    ajouter(QStringLiteral("Disponibilite <> ?"), {QString()});
    traceCriteres(QStringLiteral("Filtre-Dispo"), r.criteres.sql());
  }

  // --- links to offers at the present time -----------------------------------------------
  {
    // Category and company are tested on the same CVAO row, so both must hold for one link. Under
    // NOT IN, a candidate linked to that company in another category therefore stays in. With
    // neither filled in, no condition is added.
    const QString dans = c.EstRattache ? QStringLiteral("Num IN ") : QStringLiteral("Num NOT IN ");
    const QString parSociete = QStringLiteral(
        "NumAO IN (SELECT Num FROM AO WHERE NumSoc IN (SELECT Num FROM Societes WHERE "
        "RaisonSociale = ?))");
    if (!c.Categorie.isEmpty() && !c.Societe.isEmpty())
      ajouter(dans + QStringLiteral("(SELECT NumCV FROM CVAO WHERE Categorie = ? AND ") +
                  parSociete + u')',
              {c.Categorie, c.Societe});
    else if (!c.Categorie.isEmpty())
      ajouter(dans + QStringLiteral("(SELECT NumCV FROM CVAO WHERE Categorie = ?)"), {c.Categorie});
    else if (!c.Societe.isEmpty())
      ajouter(dans + QStringLiteral("(SELECT NumCV FROM CVAO WHERE ") + parSociete + u')',
              {c.Societe});
    if (!c.EstRattache) traceCriteres(QStringLiteral("Filtre-instantT"), r.criteres.sql());
  }

  if (!c.Statuts.isEmpty()) {
    QVariantList v;
    for (const QString &s : c.Statuts) v << s;
    ajouter(QStringLiteral("StatutCV IN (") + marquesCriteres(int(v.size())) + u')', v);
    traceCriteres(QStringLiteral("Filtre-Statut"), r.criteres.sql());
  }

  // --- legal status: each unticked box leaves its status out -----------------------------
  if (!c.Juridique[0]) {
    // A candidate without legal status counts as employed.
    ajouter(QStringLiteral("(StatutJuridique <> ? AND StatutJuridique <> ?)"),
            {QStringLiteral("Salarié"), QString()});
    traceCriteres(QStringLiteral("Filtre-Juri-0"), r.criteres.sql());
  }
  if (!c.Juridique[1]) {
    ajouter(QStringLiteral("StatutJuridique <> ?"), {QStringLiteral("Indépendant")});
    traceCriteres(QStringLiteral("Filtre-Juri-1"), r.criteres.sql());
  }
  if (!c.Juridique[2]) {
    ajouter(QStringLiteral("StatutJuridique <> ?"), {QStringLiteral("Stagiaire")});
    traceCriteres(QStringLiteral("Filtre-Juri-2"), r.criteres.sql());
  }

  // The table holds the country as its two-letter code, as the CV import writes it: a typed
  // name is looked up in the country list ("Suisse" is CH, not SU); a name the list does not
  // know is searched as typed, and so finds nobody rather than another country.
  if (!c.Pays.isEmpty()) {
    const QString saisi = c.Pays.trimmed();
    // Two letters are taken as the code itself, without a look-up: "ch" is searched as CH.
    const QString code = saisi.size() == 2 ? saisi : Fonctionnel::CodePays(saisi);
    ajouter(QStringLiteral("CPays = ?"), {TraitementChaines::Majuscules(code)});
    traceCriteres(QStringLiteral("Filtre-Pays"), r.criteres.sql());
  }

  if (!c.CP.isEmpty()) {
    QVariantList v;
    const QString debut = Sql::likeMotifUtilisateur(QStringLiteral("CP"), c.CP + u'*', &v);
    if (c.Strict) {
      ajouter(debut, v);
    } else {
      // The empty value comes last here, unlike for the departments, because "CP = ?" follows the
      // pattern in the text.
      v << QString();
      ajouter(u'(' + debut + QStringLiteral(" OR CP = ?)"), v);
    }
    traceCriteres(QStringLiteral("Filtre-CP"), r.criteres.sql());
  }

  if (!c.NbExpMin.isEmpty()) {
    ajouter(QStringLiteral("NbExp >= ?"), {ValeurNumerique(c.NbExpMin)});
    traceCriteres(QStringLiteral("Filtre-ExpMin"), r.criteres.sql());
  }
  if (!c.NbExpMax.isEmpty()) {
    ajouter(QStringLiteral("NbExp <= ?"), {ValeurNumerique(c.NbExpMax)});
    traceCriteres(QStringLiteral("Filtre-ExpMax"), r.criteres.sql());
  }

  // --- free conditions: a second row without a first is ignored --------------------------
  if (!c.Champ.isEmpty() && !c.Condition.isEmpty()) {
    // Both rows fill the same list, the first one's values ahead of the second's, as their marks
    // stand in the joined text.
    QVariantList v;
    const QString un =
        ligneLibre(c.Champ, c.Condition, c.Valeur, version, aujourdhui, &v, &r.messages);
    QString deux;
    // A second row lacking its field or its condition counts as not filled in, and the first then
    // applies alone.
    const bool avecDeux = !c.Champ2.isEmpty() && !c.Condition2.isEmpty();
    if (avecDeux)
      deux = ligneLibre(c.Champ2, c.Condition2, c.Valeur2, version, aujourdhui, &v, &r.messages);
    // A row that can't be read leaves the whole free condition out: keeping one side of an
    // "OU" would widen the search the user asked for.
    if (!un.isEmpty() && (!avecDeux || !deux.isEmpty())) {
      // The brackets keep an OR inside the free condition; without them it would also offer an
      // alternative to the criteria joined by AND around it.
      if (avecDeux)
        ajouter(
            u'(' + un + (c.CondOu ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + deux + u')',
            v);
      else
        ajouter(un, v);
    }
    traceCriteres(QStringLiteral("Filtre-ChampCond"), r.criteres.sql());
  }

  // --- age: a year counts 365 days -------------------------------------------------------
  if (!c.AgeMin.isEmpty()) {
    // For 30, the limit lies 10950 days back. Leap days are not counted, so it falls about a week
    // short of 30 calendar years, and someone about to turn 30 already passes.
    ajouter(QStringLiteral("DateNaissance < ?"),
            {aujourdhui.addDays(-365 * qint64(ValeurNumerique(c.AgeMin)))});
    traceCriteres(QStringLiteral("Filtre-agemin"), r.criteres.sql());
  }
  if (!c.AgeMax.isEmpty()) {
    // The mirror case: 40 puts the limit 14600 days back, and a birth on that very day is
    // excluded. Someone within about ten days of turning 40 is already left out.
    ajouter(QStringLiteral("DateNaissance > ?"),
            {aujourdhui.addDays(-365 * qint64(ValeurNumerique(c.AgeMax)))});
    traceCriteres(QStringLiteral("Filtre-agemax"), r.criteres.sql());
  }

  // --- Bac levels: box 1 stands for level 0 ----------------------------------------------
  QStringList niveaux;
  // A candidate has one level, so the ticked boxes are alternatives: boxes 1 and 3 give
  // "(NiveauBac = ? OR NiveauBac = ?)" with 0 and 3. Entry 0 of the array is not read.
  QVariantList vb;
  for (int i = 1; i <= 5; ++i)
    if (c.NiveauEtude[size_t(i)]) {
      niveaux << QStringLiteral("NiveauBac = ?");
      vb << (i == 1 ? 0 : i);
    }
  // With no box ticked, r.bac stays empty and sets no limit on the level. It is kept out of
  // r.criteres, so a caller that reads just the latter misses the levels.
  if (!niveaux.isEmpty()) r.bac = Filtre(u'(' + niveaux.join(QStringLiteral(" OR ")) + u')', vb);
  traceCriteres(QStringLiteral("Filtre1"), r.complete().sql());
  return r;
}

}  // namespace CriteresRechercheCV
