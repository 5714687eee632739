/*
 * Builds candidate conditions and whole statements as SQL text paired with a list of values, and
 * also reads typed dates, counter captions and basket texts. The functions keep no state between
 * calls: a condition built by one can be handed to RequeteExport or RequeteImpression, which add
 * the owner restriction. The rule that binds them is order: each "?" takes the value at the same
 * rank, and the Sql::like helpers append their value to the list they are given, so text and
 * values must be built in the same sequence.
 */
#include "candidates/reglescv.h"

#include <QRegularExpression>

#include "candidates/groupescv.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/telephone.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ReglesCV {

namespace {

const QChar kBlancReglesCV = QLatin1Char(' ');

// The events whose text records a CV update.
QString conditionMiseAJourCV(const QString &colonne, QVariantList *v) {
  // Each pattern is bounded by stars, so the phrase is found anywhere in the event's text. They
  // hold accents, hence fromUtf8 below.
  static const char *const textes[] = {"*Mise à jour candidat par analyse CV*",
                                       "*Mise à jour disponible, CV*",
                                       "*Mise à jour du CV à partir de*", "*MAJ CV vérifié*"};
  QStringList ou;
  for (const char *t : textes) ou << Sql::likeMotifUtilisateur(colonne, QString::fromUtf8(t), v);
  // The parentheses keep the OR group whole when a caller puts AND before it.
  return QLatin1Char('(') + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The date goes into the list before conditionMiseAJourCV adds its patterns, because its "?" comes
// first in the subquery. Candidates are reached through their company number, not their own.
Filtre miseAJourDepuis(const QDate &depuis) {
  QVariantList v{depuis};
  const QString sql = QStringLiteral(
                          "NumSoc IN (SELECT NumSoc FROM Evenements WHERE DateCreationEvt >= ? "
                          "AND ") +
                      conditionMiseAJourCV(QStringLiteral("Detail"), &v) + QLatin1Char(')');
  return Filtre(sql, v);
}

}  // namespace

qint64 NombreLegende(const QString &legende) {
  const QString t = legende.trimmed();
  // Counting stops at the first character that is not a digit, so "1 200 CV" gives 1. A run of
  // digits too long for 64 bits gives 0, as toLongLong does on failure.
  qsizetype i = 0;
  while (i < t.size() && t.at(i).isDigit()) ++i;
  return i == 0 ? 0 : t.left(i).toLongLong();
}

QString LegendePages(qint64 nombre) {
  return QString::number(nombre) +
         (nombre > 1 ? QStringLiteral(" pages") : QStringLiteral(" page"));
}

// Builds alternatives joined by OR, from the name outwards to first name and telephone numbers;
// quick mode stops at the name alone.
Filtre FiltreNom(const QString &texte, bool modeRapide) {
  QString t = texte;
  t.replace(QLatin1Char('\''), QLatin1Char('?'));
  t = t.trimmed();
  QVariantList v;
  const QString nom = Sql::likeNomUtilisateur(QStringLiteral("CV.Nom"), t + QLatin1Char('*'), &v);
  if (modeRapide) return Filtre(nom, v);

  QStringList ou{nom};
  const QStringList mots = t.split(kBlancReglesCV, Qt::SkipEmptyParts);
  if (mots.size() >= 2) {
    ou << QStringLiteral("(CV.Nom = ? AND CV.Prenom = ?)")
       << QStringLiteral("(CV.Nom = ? AND CV.Prenom = ?)");
    // The values follow the two conditions above: "Dupont Jean" binds Dupont, Jean, then Jean,
    // Dupont. Words after the second play no part in this pair.
    v << mots.at(0) << mots.at(1) << mots.at(1) << mots.at(0);
  } else {
    ou << Sql::likeNomUtilisateur(QStringLiteral("CV.Prenom"), t, &v);
  }
  // The text run together, raw and in the written forms of a number (display and national
  // with blanks); an empty form would match every contact without a number: left out.
  const QString d = QString(t).remove(kBlancReglesCV);
  QStringList motifs{d};
  for (int format : {int(ModTelephone::Affichage), int(ModTelephone::Export)}) {
    const QString p = ModTelephone::NormaliserTelephone(d, format);
    if (!p.isEmpty() && !motifs.contains(p)) motifs << p;
  }
  QStringList tels;
  // The telephone values wait in their own list and join `v` only together with the subquery that
  // holds their placeholders.
  QVariantList vt;
  for (const QString &motif : std::as_const(motifs)) {
    if (motif.isEmpty()) continue;
    tels << Sql::likeMotifUtilisateur(QStringLiteral("Telephone"), motif, &vt)
         << Sql::likeMotifUtilisateur(QStringLiteral("Mobile"), motif, &vt);
  }
  // A blank text leaves no pattern at all, and a subquery with nothing after WHERE would not
  // parse.
  if (!tels.isEmpty()) {
    ou << QStringLiteral("CV.NumContact IN (SELECT Num FROM Contacts WHERE ") +
              tels.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    v += vt;
  }
  return Filtre(QLatin1Char('(') + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')'), v);
}

Filtre FiltreFonction(const QString &texte) {
  QString t = texte;
  t.replace(QLatin1Char('\''), QLatin1Char('?'));
  QVariantList v;
  const QString sql = Sql::likeMotifUtilisateur(QStringLiteral("CV.Fonction"),
                                                QLatin1Char('*') + t + QLatin1Char('*'), &v);
  return Filtre(sql, v);
}

QStringList NomsChampsLibres(const QString &libelleFree) {
  // The added "|1|2|3|4|5|" guarantees at least four parts, so at(i - 1) stays in range. With
  // "Permis|Anglais", the third and fourth names are built from "1" and "2".
  QString tout = libelleFree + QStringLiteral("|1|2|3|4|5|");
  const QStringList parties = tout.remove(kBlancReglesCV).split(QLatin1Char('|'));
  static const QRegularExpression horsNom(QStringLiteral("[^A-Za-z0-9_]"));
  QStringList noms;
  for (int i = 1; i <= 4; ++i) {
    // The numbered prefix keeps the four names distinct when captions are alike, and makes each
    // start with a letter.
    QString nom = QStringLiteral("F%1_").arg(i) +
                  TraitementChaines::NormaliserChaine(parties.at(i - 1)).remove(kBlancReglesCV);
    // Only what an alias may hold ("+" and "/" of the search key would break the statement).
    nom.remove(horsNom);
    noms << nom;
  }
  return noms;
}

Filtre RequeteExport(const Filtre &filtre, const QStringList &nomsLibres,
                     const Filtre &proprietaire) {
  QString sql = QStringLiteral(
      "SELECT CV.Nom, CV.Prenom, CV.CP, CV.CPays, CV.Nationalite, CV.Situation, CV.Fonction, "
      "CV.Sexe, CV.NiveauBac, CV.DateIntegration, CV.DateModification, CV.Secteur1, "
      "CV.Mobilite, CV.Disponibilite, CV.Pretentions, CV.NbExp, CV.StatutCV, CV.Utilisateur, "
      "Contacts.Telephone, Contacts.Mobile, Contacts.Email");
  // The aliases are written into the statement as text, since a name cannot be bound. `nomsLibres`
  // must therefore hold four names already cleaned by NomsChampsLibres.
  for (int i = 0; i < 4; ++i)
    sql += QStringLiteral(", CV.Free%1 AS %2").arg(i + 1).arg(nomsLibres.value(i));
  // With an inner join, a candidate without a contact row does not appear in the export.
  sql += QStringLiteral(" FROM CV INNER JOIN Contacts ON CV.NumContact = Contacts.Num");
  QVariantList v;
  QStringList et;
  // The list's condition is read on CV alone, so that its bare column names (Num...) never
  // meet the contacts' ones.
  if (!filtre.estVide()) {
    et << QStringLiteral("CV.Num IN (SELECT Num FROM CV WHERE ") + filtre.sql() + QLatin1Char(')');
    v += filtre.valeurs();
  }
  // The candidate's contact, of his own company: one the user may see.
  const Filtre contacts =
      proprietaire.et(Visibilite::Regle::courante().parSociete(QStringLiteral("Contacts.NumSoc")));
  if (!contacts.estVide()) {
    et << contacts.sql();
    v += contacts.valeurs();
  }
  if (!et.isEmpty()) sql += QStringLiteral(" WHERE ") + et.join(QStringLiteral(" AND "));
  // The number settles the order between candidates of the same name.
  sql += QStringLiteral(" ORDER BY CV.Nom, CV.Num");
  return Filtre(sql, v);
}

Filtre RequeteImpression(const Filtre &filtre, const Filtre &proprietaire) {
  // Only CV is read here, so the list's bare column names can stand directly in the WHERE, without
  // the subquery the export needs.
  const Filtre condition = filtre.et(proprietaire);
  return Sql::avecCondition(
      QStringLiteral("SELECT StatutCV, Nom, Prenom, CP, CPays, Fonction, NiveauBac, NbExp, "
                     "Mobilite, Disponibilite FROM CV"),
      condition, QStringLiteral("ORDER BY Nom, Prenom"));
}

// A status that no visible candidate bears gives no row, not a row with 0.
Filtre RequeteParStatut(const Filtre &proprietaire) {
  return Sql::avecCondition(QStringLiteral("SELECT StatutCV, COUNT(Num) AS Total FROM CV"),
                            proprietaire, QStringLiteral("GROUP BY StatutCV"));
}

Filtre FiltreIntegresAujourdhui(const QString &utilisateur, const QString &service,
                                const QDate &aujourdhui) {
  const Filtre maj = miseAJourDepuis(aujourdhui);
  if (service.isEmpty()) {
    QVariantList v{utilisateur, aujourdhui};
    v += maj.valeurs();
    return Filtre(QStringLiteral("Utilisateur = ? AND (DateIntegration >= ? OR ") + maj.sql() +
                      QLatin1Char(')'),
                  v);
  }
  // Same order as the placeholders below: service and user for the owner, today for the
  // integration, today and user for the event, then the values of `maj`. Moving a clause means
  // moving its values.
  QVariantList v{service, utilisateur, aujourdhui, aujourdhui, utilisateur};
  v += maj.valeurs();
  return Filtre(QStringLiteral("(Utilisateur = ? OR Utilisateur = ?) AND (DateIntegration >= ? "
                               "OR NumSoc IN (SELECT NumSoc FROM Evenements WHERE "
                               "DateEvenement >= ? AND Utilisateur = ?) OR ") +
                    maj.sql() + QLatin1Char(')'),
                v);
}

Filtre FiltreDernieresCandidatures(const QDate &aujourdhui) {
  // On 10 March this gives 5 March, and ">=" lets that day in.
  const QDate depuis = aujourdhui.addDays(-5);
  const Filtre maj = miseAJourDepuis(depuis);
  QVariantList v{depuis, depuis};
  v += maj.valeurs();
  return Filtre(QStringLiteral("(DateIntegration >= ? OR DateModification >= ? OR ") + maj.sql() +
                    QLatin1Char(')'),
                v);
}

Filtre FiltreDerniersConsultes(const QString &consultes) {
  QVariantList v;
  for (const QString &n : consultes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 num = n.trimmed().toLongLong(&ok);
    // What does not read as a number is skipped, and a number seen twice is bound once:
    // "12,x,12,15," gives "Num IN (?,?)" with 12 and 15.
    if (ok && !v.contains(num)) v << num;
  }
  // An empty "IN ()" is not standard SQL, so a condition that matches no candidate stands in for
  // it.
  if (v.isEmpty()) return Filtre(QStringLiteral("Num = -1"));
  return Filtre(QStringLiteral("Num IN (") +
                    QStringList(v.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                    QLatin1Char(')'),
                v);
}

Filtre FiltreAnciens(int jours, const QDate &aujourdhui) {
  // With 30 days on 31 March the bound is 1 March, and a candidate modified that day is not yet
  // old. A row without a modification date never passes the comparison.
  return Filtre(QStringLiteral("DateModification < ?"), {aujourdhui.addDays(-jours)});
}

Filtre FiltreInactifs(const QDate &limite) {
  // The latest event of each company, on or before the limit (the whole day counts).
  return Filtre(QStringLiteral("NumSoc IN (SELECT E.NumSoc FROM Evenements E WHERE "
                               "E.DateEvenement = (SELECT MAX(X.DateEvenement) FROM "
                               "Evenements X WHERE X.NumSoc = E.NumSoc) AND E.DateEvenement < ?)"),
                {limite.addDays(1)});
}

Filtre FiltreEntretiens(const QDateTime &maintenant) {
  // The bound keeps the time of day: seven days back from this moment, not from midnight. It is
  // bound first, then the two patterns in the order they appear in the statement.
  QVariantList v{maintenant.addDays(-7)};
  const QString rdv =
      Sql::likeMotifUtilisateur(QStringLiteral("Detail"), QStringLiteral("*RDV*"), &v);
  const QString ent =
      Sql::likeMotifUtilisateur(QStringLiteral("Detail"), QStringLiteral("*entretien*"), &v);
  return Filtre(QStringLiteral("NumSoc IN (SELECT NumSoc FROM Evenements WHERE DateEvenement > ? "
                               "AND (") +
                    rdv + QStringLiteral(" OR ") + ent + QStringLiteral("))"),
                v);
}

Filtre FiltrePresentes(const QDateTime &maintenant) {
  QVariantList v{maintenant.addDays(-30)};
  const QString p =
      Sql::likeMotifUtilisateur(QStringLiteral("Detail"), QStringLiteral("*CV présenté*"), &v);
  return Filtre(QStringLiteral("NumSoc IN (SELECT NumSoc FROM Evenements WHERE DateEvenement > ? "
                               "AND ") +
                    p + QLatin1Char(')'),
                v);
}

Filtre FiltreAnniversaires(const QDate &aujourdhui) {
  const QString col = QStringLiteral("DateNaissance");
  // Only month and day are compared, so a birth on 29 February is found on that day alone.
  return Filtre(
      Sql::mois(col) + QStringLiteral(" = ? AND ") + Sql::jour(col) + QStringLiteral(" = ?"),
      {aujourdhui.month(), aujourdhui.day()});
}

// Tries the forms in order and keeps the first that matches the whole text; month names are read
// in French.
QDate LireDateSaisie(const QString &texte) {
  if (!TraitementChaines::EstDate(texte)) return {};
  const QString t = texte.trimmed();
  const QLocale &fr = Horloge::localeFr();
  static const char *const formats[] = {"d/M/yyyy",    "d-M-yyyy",  "d.M.yyyy", "yyyy-M-d",
                                        "yyyy/M/d",    "d/M/yy",    "d-M-yy",   "d.M.yy",
                                        "d MMMM yyyy", "d MMM yyyy"};
  for (const char *f : formats) {
    QDate d = fr.toDate(t, QLatin1String(f));
    if (!d.isValid()) continue;
    // Two-digit years: this century up to today's, the previous one after.
    if (QByteArray(f).endsWith("/yy") || QByteArray(f).endsWith("-yy") ||
        QByteArray(f).endsWith(".yy")) {
      // With 2024 as the current year, 1924 is below 1925 and becomes 2024, 1930 stays, and 2030
      // goes back to 1930.
      const int annee = Horloge::aujourdhui().year();
      while (d.year() < annee - 99) d = d.addYears(100);
      if (d.year() > annee) d = d.addYears(-100);
    }
    return d;
  }
  // The forms with a time come last, and only their day is kept.
  static const char *const avecHeure[] = {"d/M/yyyy H:mm", "d/M/yyyy H:mm:ss", "yyyy-M-d H:mm:ss"};
  for (const char *f : avecHeure) {
    const QDateTime dt = fr.toDateTime(t, QLatin1String(f));
    if (dt.isValid()) return dt.date();
  }
  return {};
}

const QStringList &LegendesChamps() {
  // ColonneDuChamp finds the column by position, so a caption added or moved here needs the same
  // change in ArbreCV::ColonnesTri0, or the list would group by another field.
  static const QStringList l = {QStringLiteral("Nationalité"),
                                QStringLiteral("Situation"),
                                QStringLiteral("Nombre d'enfants"),
                                QStringLiteral("Sexe"),
                                QStringLiteral("Niveau d'étude"),
                                QStringLiteral("Mobilité"),
                                QStringLiteral("Disponibilité"),
                                QStringLiteral("Prétentions"),
                                QStringLiteral("Statut juridique"),
                                QStringLiteral("Nombre d'années d'expérience"),
                                QStringLiteral("Origine du CV"),
                                QStringLiteral("Utilisateur"),
                                QStringLiteral("Free1"),
                                QStringLiteral("Free2"),
                                QStringLiteral("Free3"),
                                QStringLiteral("Société actuelle"),
                                QStringLiteral("Fonction")};
  return l;
}

QString ColonneDuChamp(int item) {
  // The field items are the tree's field groupings, in the same order.
  return ArbreCV::ColonnesTri0().value(item);
}

int NombrePanier(const QString &panier) {
  // This counts right only if exactly one blank precedes each number: " 12 45 7" gives 3, while
  // "12 45 7" would give 2.
  return int(panier.count(kBlancReglesCV));
}

bool VoletAOAffiche(int largeurTwips) {
  return largeurTwips >= LargeurVoletAO;
}

}  // namespace ReglesCV
