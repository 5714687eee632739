// The run of a workbook: each row of the first sheet becomes a company, a contact, a
// candidate and events. Companies, contacts and candidates are looked for first; with the
// update option they are rewritten, otherwise a known company only takes a new contact.
#include <QFile>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "imports/classeur.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"

namespace RepriseListe {

using namespace Interne;
using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserChaine;

namespace {

// A row being written: what the base holds (or the cleared row) and the columns changed.
struct Ecriture {
  QString table;
  qint64 num = 0;  // 0: a new row
  QVariantMap ligne;
  QVariantMap changes;

  void fixer(const QString &colonne, const QVariant &v) {
    ligne.insert(colonne, v);
    changes.insert(colonne, v);
  }
  // The generic fill: the column named by the target, when `ecraser` or still empty.
  void remplirCible(const QString &cible, const QString &v, bool ecraser) {
    const Schema::Colonne *c = ColonneCible(table, cible);
    if (!c || (!ecraser && !EstVide(ligne, c->nom))) return;
    QVariant val;
    if (ValeurPour(*c, v, &val)) fixer(c->nom, val);
  }
  // A text longer than its column is cut to it with a line in the log (Instructions).
  qint64 enregistrer(Instructions &sql) {
    if (num > 0) {
      if (!changes.isEmpty()) {
        sql.couper(table, changes);
        Sql::modifier(table, changes, Filtre(u"Num = ?"_qs, {num}));
      }
      return num;
    }
    ligne.remove(u"Num"_qs);
    num = sql.inserer(table, ligne);
    return num;
  }
};

Ecriture nouvelle(const QString &table, int premiere = 1) {
  Ecriture e;
  e.table = table;
  e.ligne = LigneVide(table, premiere);
  e.changes = e.ligne;
  return e;
}

Ecriture existante(const QString &table, const QVariantMap &ligne) {
  Ecriture e;
  e.table = table;
  e.ligne = ligne;
  e.num = ligne.value(u"Num"_qs).toLongLong();
  return e;
}

QString fichierJournal() {
  return Plateforme::DossierTemp() + QStringLiteral("/Integrationzel_") +
         Horloge::aujourdhui().toString(u"dd-MM-yyyy"_qs) + QStringLiteral(".txt");
}

class RunClasseur {
 public:
  RunClasseur(EtatReprise &e, ResultatRun &r, const Suivi &suivi, const Classeur::Feuille &f)
      : e(e), r(r), suivi(suivi), f(f) {}
  // False when the row ends without its day-log line.
  bool ligne(int rang);
  // The row's cells, each followed by ";": its day-log line.
  const QString &texte() const { return m_texte; }

 private:
  QString v(int k) const { return k >= 0 && k < vals.size() ? vals.at(k) : QString(); }
  void valeursSociete(Ecriture &s);
  bool contact(qint64 numSoc, const QString &n, const QString &email, const QString &emailContact,
               const QString &prenom, qint64 &numContact);
  void candidat(qint64 numSoc, qint64 numContact, const QString &n, const QString &prenom,
                const QString &cp);
  void societeConnue(qint64 numSoc, const QString &prenom);
  void evenement(qint64 numSoc);
  void avertir(const QString &texte);

  EtatReprise &e;
  ResultatRun &r;
  const Suivi &suivi;
  const Classeur::Feuille &f;
  Instructions sql;
  QStringList vals;
  QString m_texte;
  bool averti = false;

 public:
  bool maj = false;
};

void RunClasseur::avertir(const QString &texte) {
  Systeme::LogError(QStringLiteral("RepriseListe - ImporterExcel"), 0, texte);
  // One message for the run; the rest goes to the log.
  if (!averti && suivi.message) suivi.message(texte);
  averti = true;
}

bool RunClasseur::ligne(int rang) {
  const int n = e.derniereColonne();
  vals.clear();
  m_texte.clear();
  for (int c = 1; c <= n; ++c) {
    const QString cell = TraitementChaines::CouperBlancs(f.cellule(rang, c));
    m_texte += cell + QLatin1Char(';');
    // Each cell is its own value: a ";" inside a cell does not shift the others.
    vals << cell;
  }
  QString raison = NormaliserChaine(v(e.ColRaisonSociale)).left(50);
  const QString email =
      e.ColEmail >= 0 && !e.ChampColonne.value(e.ColEmail).isEmpty() ? v(e.ColEmail) : QString();
  if (raison.isEmpty()) raison = TraitementChaines::SocieteDepuisEmail(email);
  if (raison.isEmpty() && email.indexOf(QLatin1Char('@')) >= 1)
    raison = NormaliserChaine(email.left(email.indexOf(QLatin1Char('@'))));
  if (e.ModeCandidats && !raison.contains(QLatin1String("Particulier ")) && e.ColNom >= 0 &&
      e.ColPrenom >= 0)
    raison = QStringLiteral("Particulier ") + NormaliserChaine(v(e.ColPrenom)) + QLatin1Char(' ') +
             NormaliserChaine(v(e.ColNom));
  if (raison.isEmpty() && e.ColNomContact >= 0)
    raison = QStringLiteral("Particulier ") + NormaliserChaine(v(e.ColNomContact));
  if (raison.isEmpty() && e.ColNom >= 0)
    raison = QStringLiteral("Particulier ") + NormaliserChaine(v(e.ColNom));
  const QString emailContact = v(e.ColEmailContact);
  const QString prenom = v(e.ColPrenom);
  const QString cp = NormaliserChaine(v(e.ColCP));

  qint64 numSoc = 0;
  if (!raison.trimmed().isEmpty()) {
    // The company of the row's address when a contact has it, else the one of its name and
    // postcode.
    QVariantMap trouvee;
    const QString mail = !emailContact.isEmpty() ? emailContact : email;
    if (!mail.isEmpty()) {
      const qint64 parMail =
          Sql::valeur(u"SELECT NumSoc FROM Contacts WHERE Email = ? ORDER BY Num DESC"_qs, {mail})
              .toLongLong();
      trouvee = parMail > 0 ? Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {parMail})
                            : Sql::ligne(
                                  u"SELECT * FROM Societes WHERE RaisonSociale = ? AND CP = ? "
                                  u"ORDER BY Num"_qs,
                                  {raison, cp});
    } else {
      trouvee = Sql::ligne(
          u"SELECT * FROM Societes WHERE RaisonSociale = ? AND (CP = ? OR ? = '') "
          u"ORDER BY Num DESC"_qs,
          {raison, cp, cp});
    }
    if (!trouvee.isEmpty() && !maj) {
      numSoc = trouvee.value(u"Num"_qs).toLongLong();
      societeConnue(numSoc, prenom);
    } else {
      Ecriture s =
          trouvee.isEmpty() ? nouvelle(u"Societes"_qs) : existante(u"Societes"_qs, trouvee);
      valeursSociete(s);
      if (!e.Categorie.isEmpty()) s.fixer(u"Categorie"_qs, e.Categorie);
      QString nom = v(e.ColNom);
      if (nom.isEmpty()) nom = v(e.ColNomContact);
      const QString mailSoc = v(e.ColEmail);
      if (nom.isEmpty() && !mailSoc.isEmpty() &&
          !TraitementChaines::SocieteDepuisEmail(mailSoc).isEmpty())
        nom = NomPropre(NormaliserChaine(mailSoc.left(mailSoc.indexOf(QLatin1Char('@')))));
      if (EstVide(s.ligne, u"NomContact"_qs)) s.fixer(u"NomContact"_qs, nom);
      s.fixer(u"RaisonSociale"_qs, raison);
      if (nom.isEmpty()) nom = v(e.ColNomContact);
      if (nom.isEmpty()) nom = raison;
      if (!Sql::lireDate(s.ligne.value(u"DateCreation"_qs)).isValid())
        s.fixer(u"DateCreation"_qs, Horloge::aujourdhui());
      if (s.ligne.value(u"Adresse2"_qs).toString() == s.ligne.value(u"Adresse1"_qs).toString() &&
          !s.ligne.value(u"Adresse2"_qs).toString().isEmpty())
        s.fixer(u"Adresse2"_qs, u""_qs);
      const QString mail = s.ligne.value(u"Email"_qs).toString();
      if (EstVide(s.ligne, u"SiteWeb"_qs) && !TraitementChaines::SocieteDepuisEmail(mail).isEmpty())
        s.fixer(u"SiteWeb"_qs,
                QStringLiteral("http://www.") + mail.mid(mail.indexOf(QLatin1Char('@')) + 1));
      if (e.AssistantCVVisible && e.ModeCandidats) s.fixer(u"Categorie"_qs, u"CANDIDATS"_qs);
      const bool creee = s.num == 0;
      numSoc = std::max<qint64>(s.enregistrer(sql), 0);
      if (creee && numSoc > 0) r.societesCreees << numSoc;
      qint64 numContact = 0;
      if (!nom.isEmpty() &&
          !contact(numSoc, NomPropre(nom), email, emailContact, prenom, numContact))
        return false;
      if (numSoc > 0)
        sql.inserer(
            u"Evenements"_qs,
            {{u"NumSoc"_qs, numSoc},
             {u"DateEvenement"_qs, Horloge::aujourdhui()},
             {u"Utilisateur"_qs, u"System"_qs},
             {u"Detail"_qs, QStringLiteral("Création du contact par intégration MS Excel. (") +
                                principale().Utilisateur +
                                QStringLiteral(")\r\nDonnées brutes :\r\n") + m_texte.left(300)}});
      if (e.ModeCandidats) candidat(numSoc, numContact, NomPropre(nom), prenom, cp);
    }
  }
  if (e.ModeFinance) EcrireFinance(sql, e, vals, numSoc > 0 ? numSoc : -1);
  if (numSoc > 0) evenement(numSoc);
  return true;
}

void RunClasseur::valeursSociete(Ecriture &s) {
  for (int k = 0; k <= e.derniereColonne() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[k] = tel(vals.at(k));
    QString val = vals.at(k);
    if (cible == QLatin1String("CP VILLE")) {
      s.fixer(u"CP"_qs, val.left(5));
      s.fixer(u"Ville"_qs, val.mid(5));
    }
    QString sansGuillemets = QString(val).remove(QLatin1Char('"'));
    if (cible == QLatin1String("FREE1") || cible == QLatin1String("FREE2") ||
        cible == QLatin1String("FREE3"))
      sansGuillemets = sansGuillemets.left(50);
    s.remplirCible(cible, sansGuillemets, maj);
    // An empty cell of a numeric field is no 0: the field stays empty (or as it was).
    if (val.trimmed().isEmpty()) continue;
    if (cible == QLatin1String("FREE5") || cible == QLatin1String("FREE6"))
      s.fixer(cible == QLatin1String("FREE5") ? u"Free5"_qs : u"Free6"_qs,
              TraitementChaines::NombreEnTete(NormaliserChaine(val)));
    if (cible == QLatin1String("EFFECTIF"))
      s.fixer(u"Effectif"_qs, TraitementChaines::NombreEnTete(val));
    if (cible == QLatin1String("CA"))
      s.fixer(u"CA"_qs, TraitementChaines::NombreEnTete(NormaliserChaine(val)) / 1000);
  }
}

// The row's contact; false when it exists already outside update mode (the row ends).
bool RunClasseur::contact(qint64 numSoc, const QString &n, const QString &email,
                          const QString &emailContact, const QString &prenom, qint64 &numContact) {
  QVariantMap trouve;
  const QString base = u"SELECT * FROM Contacts WHERE NumSoc = ? AND Nom = ? AND "_qs;
  if (!emailContact.isEmpty())
    trouve = Sql::ligne(base + u"Email = ? ORDER BY Num"_qs, {numSoc, n, emailContact});
  else if (!email.isEmpty())
    trouve = Sql::ligne(base + u"Email = ? ORDER BY Num"_qs, {numSoc, n, email});
  else
    trouve = Sql::ligne(base + u"Prenom = ? ORDER BY Num"_qs, {numSoc, n, prenom});
  if (!trouve.isEmpty() && !maj) return false;
  Ecriture c = trouve.isEmpty() ? nouvelle(u"Contacts"_qs, 2) : existante(u"Contacts"_qs, trouve);
  QString titre;
  for (int k = 0; k <= e.derniereColonne() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[k] = tel(vals.at(k));
    const QString &val = vals.at(k);
    // Names take capitals; an address keeps its own case.
    const Schema::Colonne *col = ColonneCible(u"Contacts"_qs, cible);
    const bool adresse = col && col->nom == QLatin1String("Email");
    c.remplirCible(cible, adresse ? val : NomPropre(val), maj);
    if (cible == QLatin1String("TITRE")) titre = val;
    if (cible == QLatin1String("EMAIL CONTACT")) c.fixer(u"Email"_qs, val);
    if (cible == QLatin1String("LIGNE DIRECTE")) c.fixer(u"Telephone"_qs, tel(val));
  }
  if (!titre.isEmpty())
    c.fixer(u"Remarques"_qs, TraitementChaines::CiviliteCourte(titre) + QLatin1Char(';'));
  c.fixer(u"Nom"_qs, n);
  c.fixer(u"NumSoc"_qs, numSoc);
  numContact = std::max<qint64>(c.enregistrer(sql), 0);
  ++r.integres;
  return true;
}

void RunClasseur::candidat(qint64 numSoc, qint64 numContact, const QString &n,
                           const QString &prenom, const QString &cp) {
  const QVariantMap trouve = Sql::ligne(
      u"SELECT * FROM CV WHERE Nom = ? AND Prenom = ? AND CP = ? ORDER BY Num"_qs, {n, prenom, cp});
  if (!trouve.isEmpty() && !maj) return;
  Ecriture cv = trouve.isEmpty() ? nouvelle(u"CV"_qs) : existante(u"CV"_qs, trouve);
  for (int k = 0; k <= e.derniereColonne() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[k] = tel(vals.at(k));
    cv.remplirCible(cible, NomPropre(vals.at(k)), maj);
  }
  cv.fixer(u"ContenuCV"_qs,
           cv.ligne.value(u"Fonction"_qs).toString() +
               QStringLiteral("||||||||CV créé par intégration d'un fichier Excel"));
  cv.fixer(u"NumSoc"_qs, numSoc);
  cv.fixer(u"DateIntegration"_qs, Horloge::aujourdhui());
  if (EstVide(cv.ligne, u"StatutCV"_qs)) cv.fixer(u"StatutCV"_qs, e.Categorie);
  cv.fixer(u"NumContact"_qs, numContact);
  cv.enregistrer(sql);
}

// A company found again outside update mode: a new contact when it has none like the row's,
// and an event of the row's remarks.
void RunClasseur::societeConnue(qint64 numSoc, const QString &prenom) {
  QString email = v(e.ColEmail).trimmed();
  if (e.ColEmailContact >= 0) email = v(e.ColEmailContact);
  QString n = v(e.ColNom).trimmed();
  if (n.isEmpty()) n = v(e.ColNomContact).trimmed();
  const bool trouve = Sql::existe(
      u"SELECT Num FROM Contacts WHERE NumSoc = ? AND Email = ? AND Nom = ? AND Prenom = ?"_qs,
      {numSoc, email, n, prenom});
  if ((!n.isEmpty() || !email.isEmpty()) && !trouve) {
    Ecriture c = nouvelle(u"Contacts"_qs, 2);
    QString titre;
    for (int k = 0; k <= e.derniereColonne() && k < vals.size(); ++k) {
      const QString cible = e.ChampColonne.at(k);
      if (cible.isEmpty()) continue;
      if (cible == QLatin1String("LIGNE DIRECTE") || cible == QLatin1String("MOBILE") ||
          cible == QLatin1String("FAX"))
        vals[k] = tel(vals.at(k));
      const QString &val = vals.at(k);
      c.remplirCible(cible, val, false);
      if (cible == QLatin1String("TITRE")) titre = val;
      if (cible == QLatin1String("LIGNE DIRECTE")) c.fixer(u"Telephone"_qs, val);
      if (cible == QLatin1String("EMAIL CONTACT")) c.fixer(u"Email"_qs, val);
    }
    ++r.integres;
    c.fixer(u"NumSoc"_qs, numSoc);
    if (EstVide(c.ligne, u"Nom"_qs) && e.ColNomContact > 0) c.fixer(u"Nom"_qs, v(e.ColNomContact));
    if (!titre.isEmpty())
      c.fixer(u"Remarques"_qs, TraitementChaines::CiviliteCourte(titre) + QLatin1Char(';'));
    c.enregistrer(sql);
  }
  QString detail, proprietaire, date;
  for (int k = 0; k <= e.derniereColonne(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible == QLatin1String("REMARQUES") || cible.toUpper() == QLatin1String("DETAIL"))
      detail += v(k) + crlf();
    if (cible == QLatin1String("PROPRIETAIRE")) proprietaire = v(k);
    if (cible == QLatin1String("DATE EVENEMENT")) date = v(k);
  }
  if (proprietaire.isEmpty()) proprietaire = principale().Utilisateur;
  const QDate jour = LireDate(date);
  if (detail.isEmpty() || !jour.isValid()) return;
  sql.inserer(u"Evenements"_qs, {{u"NumSoc"_qs, numSoc},
                                 {u"DateEvenement"_qs, jour},
                                 {u"DateCreationEvt"_qs, jour},
                                 {u"Utilisateur"_qs, proprietaire},
                                 {u"Detail"_qs, detail}});
}

void RunClasseur::evenement(qint64 numSoc) {
  QString detail, proprietaire, date;
  for (int k = 0; k <= e.derniereColonne(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    const QString maj = cible.toUpper();
    if (maj == QLatin1String("REMARQUES") || maj == QLatin1String("DETAIL"))
      detail += v(k) + crlf();
    if ((maj == QLatin1String("PROPRIETAIRE") || maj == QLatin1String("UTILISATEUR")) &&
        !v(k).isEmpty())
      proprietaire = v(k);
    if (maj == QLatin1String("DATE EVENEMENT") || maj == QLatin1String("DATEEVENEMENT"))
      date = v(k);
  }
  if (proprietaire.isEmpty()) proprietaire = principale().Utilisateur;
  if (TraitementChaines::CouperBlancs(detail).isEmpty() || date.isEmpty()) return;
  const QDate jour = LireDate(date);
  if (!jour.isValid()) {
    avertir(QStringLiteral("Date d'événement illisible, l'événement n'est pas écrit : ") + date);
    return;
  }
  sql.inserer(u"Evenements"_qs, {{u"NumSoc"_qs, numSoc},
                                 {u"DateEvenement"_qs, jour},
                                 {u"DateCreationEvt"_qs, Horloge::aujourdhui()},
                                 {u"Utilisateur"_qs, proprietaire},
                                 {u"Detail"_qs, detail}});
}

}  // namespace

ResultatRun ImporterClasseur(EtatReprise &e, const Suivi &suivi) {
  ResultatRun r;
  if (!DebuterRun(e, r)) return r;
  e.Categorie = NormaliserChaine(e.Categorie).left(30);
  Classeur::Feuille f;
  QString erreur;
  if (!Classeur::LirePremiereFeuille(e.Fic, f, &erreur)) {
    Systeme::LogError(QStringLiteral("RepriseListe - ImporterExcel"), 0,
                      e.Fic + QStringLiteral(" : ") + erreur);
    r.message = MessageClasseurIllisible();
    return r;
  }
  r.lance = true;
  QFile::remove(fichierJournal());
  QFile journal(fichierJournal());
  if (!journal.open(QIODevice::WriteOnly | QIODevice::Append))
    Systeme::LogError(QStringLiteral("RepriseListe - ImporterExcel"), 0,
                      QStringLiteral("Journal impossible : ") + journal.fileName());
  RunClasseur run(e, r, suivi, f);
  run.maj = e.MajI;
  const int premier = e.LigneEnteteExcel + 1;
  int rang = premier;
  {
    Lot lot;
    for (;; ++rang) {
      if (f.cellule(rang, 1).isEmpty() && f.cellule(rang + 1, 1).isEmpty() &&
          f.cellule(rang, 2).isEmpty())
        break;
      e.Label1 = QString::number(rang);
      if (suivi.avancer) suivi.avancer(e);
      if (e.Interruption) {
        lot.valider();
        InterrompreRun(r);
        return r;
      }
      if (run.ligne(rang) && journal.isOpen()) journal.write((run.texte() + crlf()).toUtf8());
      lot.suivant();
    }
  }
  // Only the empty companies of this run go: the statement must not reach other rows.
  for (const qint64 num : std::as_const(r.societesCreees))
    Sql::supprimer(u"Societes"_qs,
                   Filtre(u"Num = ? AND (RaisonSociale = '' OR RaisonSociale IS NULL) AND "
                          u"(NomContact = '' OR NomContact IS NULL)"_qs,
                          {num}));
  // Every row read and processed counts.
  TerminerRun(e, r, rang - premier);
  return r;
}

}  // namespace RepriseListe
