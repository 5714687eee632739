// The run of a text file: every record becomes a company and its contact (or a contact of
// a company already known), a history event and, in a finance file, a finance line.
// Every value is bound; a target names a column only after the schema has it.
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "imports/repriseliste.h"
#include "imports/repriselistecsv.h"
#include "imports/repriselisteinterne.h"

namespace RepriseListe {

using namespace Interne;
using TraitementChaines::NormaliserChaine;

namespace Interne {

const Schema::Colonne *ColonneCible(const QString &table, const QString &cible) {
  const Schema::Table *t = Schema::table(table);
  if (!t || cible.isEmpty()) return nullptr;
  const Schema::Colonne *c = t->colonne(cible);
  return c && c->nom.toUpper() == cible ? c : nullptr;
}

bool ValeurPour(const Schema::Colonne &c, const QString &valeur, QVariant *sortie) {
  switch (c.genre) {
    case Schema::Genre::Texte:
    case Schema::Genre::TexteLong:
      *sortie = valeur;
      return true;
    case Schema::Genre::Long:
    case Schema::Genre::Entier16:
    case Schema::Genre::Nombre:
    case Schema::Genre::Montant: {
      QString t = valeur.trimmed();
      t.replace(QLatin1Char(','), QLatin1Char('.'));
      bool ok = false;
      const double d = t.toDouble(&ok);
      if (!ok) return false;
      if (c.genre == Schema::Genre::Long || c.genre == Schema::Genre::Entier16)
        *sortie = qint64(d);
      else
        *sortie = d;
      return true;
    }
    case Schema::Genre::Date:
    case Schema::Genre::DateHeure: {
      const QDate d = LireDate(valeur);
      if (!d.isValid()) return false;
      *sortie = d;
      return true;
    }
    case Schema::Genre::OuiNon:
      *sortie = !(valeur.trimmed().isEmpty() || valeur.trimmed() == QLatin1String("0"));
      return true;
    default:
      return false;
  }
}

QVariantMap LigneVide(const QString &table, int premiere) {
  QVariantMap m;
  const Schema::Table *t = Schema::table(table);
  if (!t) return m;
  for (int i = premiere; i < t->colonnes.size(); ++i) {
    const Schema::Colonne &c = t->colonnes.at(i);
    switch (c.genre) {
      case Schema::Genre::Texte:
      case Schema::Genre::TexteLong:
        m.insert(c.nom, QString(u""_qs));
        break;
      case Schema::Genre::Long:
      case Schema::Genre::Entier16:
      case Schema::Genre::Nombre:
      case Schema::Genre::Montant:
        // The numeric custom fields stay empty until a cell fills them: 0 is a value.
        if (c.nom != QLatin1String("Free5") && c.nom != QLatin1String("Free6")) m.insert(c.nom, 0);
        break;
      default:
        break;
    }
  }
  return m;
}

bool EstVide(const QVariantMap &ligne, const QString &nom) {
  const QVariant v = ligne.value(nom);
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
  return v.toDouble() == 0;
}

QString MessageCategorie() {
  return QStringLiteral(
      "Veuillez sélectionner une catégorie existante ou en saisir une nouvelle afin d'y "
      "rattacher les profils qui seront intégrés");
}

QString MessageGuillemetOuvert(qint64 ligne) {
  return QStringLiteral(
             "Guillemet non fermé : la ligne %1 et toutes les suivantes, jusqu'à la fin du "
             "fichier, forment une seule occurrence.")
      .arg(ligne);
}

QString MessageClasseurIllisible() {
  return principale().Caption +
         QStringLiteral(
             " ne parvient pas à lire le fichier. Vérifiez si vous pouvez l'enregistrer au "
             "format CSV.");
}

bool DebuterRun(EtatReprise &e, ResultatRun &r) {
  if (e.Categorie.isEmpty() && e.CategorieTrouvee.isEmpty()) {
    r.message = MessageCategorie();
    e.ListeCategoriesVisible = true;
    return false;
  }
  e.InterrompreVisible = true;
  e.ListeCategoriesVisible = false;
  e.Label1 = QStringLiteral("0");
  return true;
}

void InterrompreRun(ResultatRun &r) {
  r.interrompu = true;
  r.message = QStringLiteral("traitement interrompu, ") + QString::number(r.integres) +
              QStringLiteral(" Contacts intégrés");
}

void TerminerRun(EtatReprise &e, ResultatRun &r, int lus) {
  r.lus = lus;
  r.message = QStringLiteral("traitement terminé. ") + crlf() + QString::number(r.lus) +
              QStringLiteral(" occurrences lues,") + QString::number(r.integres) +
              QStringLiteral(" création ou mises à jour");
  e.IntegrerVisible = false;
  e.Fic.clear();
}

QString tel(const QString &v) {
  return ModTelephone::NormaliserTelephone(v, 1, QString());
}

bool estTelephone(const QString &cible) {
  return cible == QLatin1String("TELEPHONE") || cible == QLatin1String("MOBILE") ||
         cible == QLatin1String("FAX");
}

// Generic fill: the column of `table` named by the target receives the value when it is
// still empty (or always, with `ecraser`).
void remplir(QVariantMap &ligne, const QString &table, const QString &cible, const QString &v,
             bool ecraser, bool nomPropre) {
  const Schema::Colonne *c = ColonneCible(table, cible);
  if (!c || (!ecraser && !EstVide(ligne, c->nom))) return;
  QVariant val;
  if (ValeurPour(*c, nomPropre ? TraitementChaines::NomPropre(v) : v, &val))
    ligne.insert(c->nom, val);
}

// One finance line from the row's finance columns (none without an amount, none twice).
void EcrireFinance(Instructions &sql, const EtatReprise &e, const QStringList &vals,
                   qint64 numSoc) {
  const auto v = [&](int k) { return k >= 0 && k < vals.size() ? vals.at(k) : QString(); };
  QString article, type, proprietaire = principale().Utilisateur;
  double montant = 0;
  QDate date = Horloge::aujourdhui();
  for (int j = 0; j <= e.derniereColonne(); ++j) {
    const QString cible = e.ChampColonne.at(j).toUpper();
    if (cible.isEmpty()) continue;
    const QString val = v(j);
    if (cible == QLatin1String("ARTICLE")) article = val;
    if (cible == QLatin1String("TYPEDOCUMENT")) type = val;
    if ((cible == QLatin1String("TOTALTTC") || cible == QLatin1String("TOTALHT")) && montant == 0)
      montant = TraitementChaines::NombreEnTete(
          QString(val).replace(QLatin1Char(','), QLatin1Char('.')).remove(QLatin1Char(' ')));
    if (cible == QLatin1String("PROPRIETAIRE")) proprietaire = val;
    if (cible == QLatin1String("DATEFINANCE")) {
      const QDate d = LireDate(val);
      if (d.isValid()) date = d;
    }
  }
  if (type.isEmpty()) type = QStringLiteral("Divers");
  if (article.isEmpty()) article = QStringLiteral("Mvmt");
  if (montant == 0) return;
  if (Sql::existe(u"SELECT Num FROM Finance WHERE TotalTTC = ? AND "_qs +
                      Sql::partieDate(u"DateCreation"_qs) + u" = ? AND Article1 = ?"_qs,
                  {montant, Sql::valeurDate(date), article}))
    return;
  sql.inserer(u"Finance"_qs, {{u"NumSoc"_qs, numSoc},
                              {u"DateCreation"_qs, date},
                              {u"Utilisateur"_qs, proprietaire},
                              {u"TypeDocument"_qs, type},
                              {u"Article1"_qs, article},
                              {u"Montant1"_qs, montant},
                              {u"Quantite1"_qs, 1},
                              {u"TVA1"_qs, 0},
                              {u"TotalHT"_qs, montant},
                              {u"TotalTTC"_qs, montant}});
}

}  // namespace Interne

QDate LireDate(const QString &texte) {
  const QString t = texte.trimmed();
  if (t.isEmpty()) return {};
  static const QStringList formes = {
      u"dd/MM/yyyy"_qs, u"d/M/yyyy"_qs,         u"dd/MM/yy"_qs,
      u"d/M/yy"_qs,     u"dd/MM/yyyy HH:mm"_qs, u"dd/MM/yyyy HH:mm:ss"_qs,
      u"dd-MM-yyyy"_qs, u"dd.MM.yyyy"_qs,       u"yyyy-MM-dd"_qs};
  const QString jour = t.section(QLatin1Char(' '), 0, 0);
  for (const QString &f : formes) {
    QDate d = QDate::fromString(f.contains(QLatin1Char(' ')) ? t : jour, f);
    if (d.isValid()) {
      // Two-digit years: 00-49 this century, 50-99 the last one.
      if (f.endsWith(QLatin1String("yy")) && !f.endsWith(QLatin1String("yyyy")) && d.year() < 1950)
        d = d.addYears(100);
      return d;
    }
  }
  bool ok = false;
  const double serie = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  if (ok && serie >= 1 && serie < 2958466) return QDate(1899, 12, 30).addDays(qint64(serie));
  return {};
}

namespace {

class RunTexte {
 public:
  RunTexte(EtatReprise &e, ResultatRun &r) : e(e), r(r) {}
  void record(const Enregistrement &enregistrement);

 private:
  QString v(int i) const { return i >= 0 && i < vals.size() ? vals.at(i) : QString(); }
  int derniere() const { return e.derniereColonne(); }
  void etroit(const QString &raison, const QString &email);
  qint64 creerSociete(const QString &raison, QString &nomContact);
  void remplirContact(QVariantMap &c, QString &titre);
  void creerCandidat(qint64 numSoc, qint64 numContact);
  void contactSocieteExistante(qint64 numSoc);
  void evenement(qint64 numSoc);

  EtatReprise &e;
  ResultatRun &r;
  Instructions sql;
  QString texte;
  QStringList vals;
};

void RunTexte::record(const Enregistrement &enregistrement) {
  // The record as the file writes it goes into the creation event; its cells keep every
  // character (quoted separators, doubled quotes, line breaks, runs of blanks).
  texte = enregistrement.brut;
  vals = enregistrement.valeurs;

  QString raison = NormaliserChaine(v(e.ColRaisonSociale)).left(50);
  const QString email = v(e.ColEmail).trimmed();
  if (raison.isEmpty()) raison = TraitementChaines::SocieteDepuisEmail(email);
  if (raison.isEmpty() && email.indexOf(QLatin1Char('@')) >= 1)
    raison = NormaliserChaine(email.left(email.indexOf(QLatin1Char('@'))));
  if (raison.isEmpty() && e.ColNom >= 0)
    raison = QStringLiteral("Particulier ") + NormaliserChaine(v(e.ColNom));
  const QString cp = v(e.ColCP);

  qint64 numSoc = -1;
  bool contactConnu = false;
  if (!email.isEmpty()) {
    const QVariant n =
        sql.valeur(u"SELECT NumSoc FROM Contacts WHERE Email = ? ORDER BY Num"_qs, {email});
    if (n.isValid()) {
      numSoc = n.toLongLong();
      contactConnu = true;
    }
  }
  if (e.AssistantCVVisible) {
    if (e.ColNom == -1 || e.ColPrenom == -1) {
      if (!raison.contains(QLatin1String("Particulier")))
        raison = QStringLiteral("Particulier ") + raison;
    } else {
      raison = QStringLiteral("Particulier ") + NormaliserChaine(v(e.ColPrenom)) +
               QLatin1Char(' ') + NormaliserChaine(v(e.ColNom));
    }
  }
  if (int(TraitementChaines::NombreEnTete(e.NbCols)) < 3) etroit(raison, email);

  if (!raison.trimmed().isEmpty() && !contactConnu) {
    const QVariant trouve = sql.valeur(
        u"SELECT Num FROM Societes WHERE RaisonSociale = ? AND "
        u"(CP = ? OR CP = '' OR CP IS NULL OR ? = '') ORDER BY Num"_qs,
        {raison, cp, cp});
    if (trouve.isValid()) {
      numSoc = trouve.toLongLong();
      contactSocieteExistante(numSoc);
    } else {
      QString nomContact;
      numSoc = creerSociete(raison, nomContact);
      if (numSoc > 0) {
        QVariantMap c = LigneVide(u"Contacts"_qs, 2);
        QString titre;
        remplirContact(c, titre);
        c[u"Nom"_qs] = nomContact;
        c[u"NumSoc"_qs] = numSoc;
        if (!titre.isEmpty())
          c[u"Remarques"_qs] = TraitementChaines::CiviliteCourte(titre) + QLatin1Char(';');
        const qint64 numContact = sql.inserer(u"Contacts"_qs, c);
        ++r.integres;
        sql.inserer(
            u"Evenements"_qs,
            {{u"NumSoc"_qs, numSoc},
             {u"DateEvenement"_qs, Horloge::aujourdhui()},
             {u"Utilisateur"_qs, u"System"_qs},
             {u"Detail"_qs, QStringLiteral("Création du contact par intégration CSV. (") +
                                principale().Utilisateur +
                                QStringLiteral(")\r\nDonnées brutes :\r\n") + texte.left(300)}});
        if (e.ModeCandidats) creerCandidat(numSoc, std::max<qint64>(numContact, 0));
      }
    }
  }
  evenement(numSoc);
  if (e.ModeFinance) EcrireFinance(sql, e, vals, numSoc);
}

// Files of at most three columns: the second column updates a candidate or a company.
void RunTexte::etroit(const QString &raison, const QString &email) {
  const QString t = e.ChampColonne.at(1);
  const QString val = v(1);
  if (!email.isEmpty()) {
    const Schema::Colonne *c = Schema::table(u"CV"_qs)->colonne(t);
    const QList<QVariantMap> socs =
        Sql::lignes(u"SELECT DISTINCT NumSoc FROM Contacts WHERE Email = ?"_qs, {email});
    QVariant valeur;
    // Like the single-row subquery it stands for: one company, or nothing is changed.
    if (c && socs.size() == 1 && ValeurPour(*c, val, &valeur)) {
      QVariantMap colonnes{{c->nom, valeur}};
      sql.couper(u"CV"_qs, colonnes);
      Sql::modifier(u"CV"_qs, colonnes,
                    Filtre(u"NumSoc = ?"_qs, {socs.first().value(u"NumSoc"_qs)}));
    }
  }
  if (!t.isEmpty() && !raison.isEmpty()) {
    const Schema::Colonne *c = Schema::table(u"Societes"_qs)->colonne(t);
    QVariant valeur;
    if (c && c->genre != Schema::Genre::Compteur && ValeurPour(*c, val, &valeur)) {
      QVariantMap colonnes{{c->nom, valeur}};
      sql.couper(u"Societes"_qs, colonnes);
      Sql::modifier(u"Societes"_qs, colonnes, Filtre(u"RaisonSociale = ?"_qs, {raison}));
    }
  }
}

qint64 RunTexte::creerSociete(const QString &raison, QString &nomContact) {
  QVariantMap s = LigneVide(u"Societes"_qs);
  QStringList &val = vals;
  for (int j = 0; j <= derniere() && j < val.size(); ++j) {
    const QString cible = e.ChampColonne.at(j);
    if (cible.isEmpty()) continue;
    if (cible == QLatin1String("CP")) val[j] = val.at(j).left(5);
    if (estTelephone(cible)) val[j] = tel(val.at(j));
    if (cible == QLatin1String("CP VILLE")) {
      s[u"CP"_qs] = val.at(j).left(5);
      s[u"Ville"_qs] = val.at(j).mid(5);
    }
    remplir(s, u"Societes"_qs, cible, val.at(j));
    // An empty cell of a numeric field is no 0: the field stays empty (or as it was).
    if (val.at(j).trimmed().isEmpty()) continue;
    if (cible == QLatin1String("EFFECTIF"))
      s[u"Effectif"_qs] = TraitementChaines::NombreEnTete(val.at(j));
    if (cible == QLatin1String("CA"))
      s[u"CA"_qs] = TraitementChaines::NombreEnTete(NormaliserChaine(val.at(j))) / 1000;
    if (cible == QLatin1String("FREE5") || cible == QLatin1String("FREE6"))
      s[cible == QLatin1String("FREE5") ? u"Free5"_qs : u"Free6"_qs] =
          TraitementChaines::NombreEnTete(val.at(j));
  }
  if (!e.Categorie.isEmpty()) s[u"Categorie"_qs] = e.Categorie;
  if (TraitementChaines::NombreEnTete(s.value(u"Categorie"_qs).toString()) > 0)
    s[u"Categorie"_qs] = QLatin1Char('N') + s.value(u"Categorie"_qs).toString();
  nomContact = v(e.ColNom).trimmed();
  const QString emailSoc = v(e.ColEmail);
  if (nomContact.isEmpty() && !emailSoc.isEmpty() &&
      !TraitementChaines::SocieteDepuisEmail(emailSoc).isEmpty())
    nomContact = TraitementChaines::NomPropre(
        NormaliserChaine(emailSoc.left(emailSoc.indexOf(QLatin1Char('@')))));
  if (EstVide(s, u"NomContact"_qs)) s[u"NomContact"_qs] = nomContact;
  s[u"RaisonSociale"_qs] = raison;
  if (nomContact.isEmpty()) nomContact = v(e.ColNomContact);
  if (nomContact.isEmpty()) nomContact = raison;
  s[u"DateCreation"_qs] = Horloge::aujourdhui();
  s.remove(u"DateClient"_qs);
  if (s.value(u"Adresse2"_qs).toString() == s.value(u"Adresse1"_qs).toString())
    s[u"Adresse2"_qs] = u""_qs;
  const QString mail = s.value(u"Email"_qs).toString();
  if (!TraitementChaines::SocieteDepuisEmail(mail).isEmpty() && EstVide(s, u"SiteWeb"_qs))
    s[u"SiteWeb"_qs] = QStringLiteral("www.") + mail.mid(mail.indexOf(QLatin1Char('@')) + 1);
  if (e.AssistantCVVisible && e.ModeCandidats) s[u"Categorie"_qs] = u"CANDIDATS"_qs;
  const qint64 num = sql.inserer(u"Societes"_qs, s);
  if (num > 0) r.societesCreees << num;
  return num;
}

// The columns of a new contact (phones already normalised in the values).
void RunTexte::remplirContact(QVariantMap &c, QString &titre) {
  for (int j = 0; j <= derniere() && j < vals.size(); ++j) {
    const QString cible = e.ChampColonne.at(j);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[j] = tel(vals.at(j));
    const QString &val = vals.at(j);
    remplir(c, u"Contacts"_qs, cible, val);
    if (cible == QLatin1String("TITRE")) titre = val;
    if (cible == QLatin1String("EMAIL CONTACT")) c[u"Email"_qs] = val;
    if (cible == QLatin1String("LIGNE DIRECTE")) c[u"Telephone"_qs] = tel(val);
  }
}

void RunTexte::creerCandidat(qint64 numSoc, qint64 numContact) {
  QVariantMap cv = LigneVide(u"CV"_qs);
  for (int j = 0; j <= derniere() && j < vals.size(); ++j) {
    const QString cible = e.ChampColonne.at(j);
    if (cible.isEmpty() || vals.at(j).isEmpty()) continue;
    if (estTelephone(cible)) vals[j] = tel(vals.at(j));
    remplir(cv, u"CV"_qs, cible, vals.at(j), true, true);
  }
  if (cv.value(u"ContenuCV"_qs).toString().size() < 5)
    cv[u"ContenuCV"_qs] = cv.value(u"Fonction"_qs).toString() +
                          QStringLiteral("||||||||CV créé par intégration d'un fichier Excel");
  cv[u"NumSoc"_qs] = numSoc;
  cv[u"NumContact"_qs] = numContact;
  cv[u"StatutCV"_qs] = u"Candidats sans CV"_qs;
  sql.inserer(u"CV"_qs, cv);
}

// A company already known gets the record's contact when it is not yet there.
void RunTexte::contactSocieteExistante(qint64 numSoc) {
  const QString mail = v(e.ColEmail), nom = v(e.ColNom);
  const bool trouve = !mail.isEmpty()
                          ? sql.existe(u"SELECT Num FROM Contacts WHERE Email = ?"_qs, {mail})
                          : sql.existe(u"SELECT Num FROM Contacts WHERE Nom = ? AND Prenom = ?"_qs,
                                       {nom, v(e.ColPrenom)});
  if ((nom.isEmpty() && mail.isEmpty()) || trouve) return;
  QVariantMap c = LigneVide(u"Contacts"_qs, 2);
  QString titre;
  remplirContact(c, titre);
  ++r.integres;
  c[u"NumSoc"_qs] = numSoc;
  if (EstVide(c, u"Nom"_qs) && e.ColNomContact > 0) c[u"Nom"_qs] = v(e.ColNomContact);
  if (!titre.isEmpty())
    c[u"Remarques"_qs] = TraitementChaines::CiviliteCourte(titre) + QLatin1Char(';');
  sql.inserer(u"Contacts"_qs, c);
}

// History event of every record that has a company, a date and a detail.
void RunTexte::evenement(qint64 numSoc) {
  QString detail, date, proprietaire;
  for (int j = 0; j <= derniere(); ++j) {
    const QString cible = e.ChampColonne.at(j);
    if (cible.isEmpty()) continue;
    if (cible == QLatin1String("REMARQUES") || cible.toUpper() == QLatin1String("DETAIL"))
      detail += v(j) + crlf();
    if (cible == QLatin1String("PROPRIETAIRE")) proprietaire = v(j);
    if (cible == QLatin1String("DATE EVENEMENT")) date = v(j);
  }
  if (proprietaire.isEmpty()) proprietaire = QStringLiteral("Reprise");
  if (numSoc <= -1 || date.isEmpty() || TraitementChaines::CouperBlancs(detail).isEmpty()) return;
  const QDate jour = LireDate(date);
  if (!jour.isValid()) {
    Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                      QStringLiteral("Date d'événement illisible : ") + date);
    return;
  }
  sql.inserer(u"Evenements"_qs, {{u"NumSoc"_qs, numSoc},
                                 {u"DateEvenement"_qs, jour},
                                 {u"DateCreationEvt"_qs, Horloge::aujourdhui()},
                                 {u"Utilisateur"_qs, proprietaire},
                                 {u"Detail"_qs, detail}});
  ++r.integres;
}

}  // namespace

ResultatRun Integrer(EtatReprise &e, const Suivi &suivi) {
  if (e.estClasseur()) return ImporterClasseur(e, suivi);
  ResultatRun r;
  if (!DebuterRun(e, r)) return r;
  r.lance = true;
  e.Categorie = NormaliserChaine(e.Categorie);
  const auto signaler = [&](const QString &texte) {
    Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0, texte);
    if (suivi.message) suivi.message(texte);
  };
  TexteListe fichier;
  const bool ouvert = fichier.ouvrir(e.Fic);
  if (!ouvert) signaler(fichier.erreur());
  LecteurCsv lecteur(fichier, e.Separateur);
  Enregistrement enregistrement;
  bool suivant = ouvert && lecteur.suivant(enregistrement);
  if (suivant && e.EnteteCols == QLatin1String("Oui")) suivant = lecteur.suivant(enregistrement);
  int records = 0;
  {
    RunTexte run(e, r);
    Lot lot;
    for (; suivant; suivant = lecteur.suivant(enregistrement)) {
      e.Label1 = QString::number(int(TraitementChaines::NombreEnTete(e.Label1)) + 1);
      if (suivi.avancer) suivi.avancer(e);
      if (e.Interruption) {
        lot.valider();
        InterrompreRun(r);
        return r;
      }
      if (enregistrement.guillemetOuvert) signaler(MessageGuillemetOuvert(enregistrement.ligne));
      if (enregistrement.guillemetIsole)
        Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                          QStringLiteral("Ligne %1 : guillemet isolé, l'occurrence s'arrête à la "
                                         "fin de la ligne : %2")
                              .arg(enregistrement.ligne)
                              .arg(SurUneLigne(enregistrement.brut.left(300))));
      if (enregistrement.cellulesEnTrop > 0)
        Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                          QStringLiteral("Ligne %1 : %2 cellules au-delà des %3 lues.")
                              .arg(enregistrement.ligne)
                              .arg(enregistrement.cellulesEnTrop)
                              .arg(LecteurCsv::kMaxCellules));
      run.record(enregistrement);
      ++records;
      lot.suivant();
    }
  }
  if (!lecteur.erreur().isEmpty()) signaler(lecteur.erreur());
  // Every record read and processed counts.
  TerminerRun(e, r, records);
  return r;
}

}  // namespace RepriseListe
