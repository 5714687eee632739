#include "offers/offre.h"

#include <QSqlError>
#include <cmath>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/dates.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/conflit.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "offers/liens.h"

namespace ModAO {

namespace {

const QString kCRLFOffre = QStringLiteral("\r\n");

QString cleOffre(const char *c) {
  return QString::fromLatin1(c);
}

// The marker line that ends the offer's own event and begins its link events.
QString marqueurInterne(qint64 num) {
  return QStringLiteral("Référence interne : ") + QString::number(num);
}

// A number of the card as a stored integer (NumSoc, NumContact), nothing when it is none.
std::optional<qint64> lireEntier(const QString &texte) {
  const auto n = LireNombre(texte);
  if (!n || std::abs(*n) > 2147483647.0) return std::nullopt;
  return qint64(std::llround(*n));
}

// The card's texts as the AO columns hold them (a new offer's empty reference aside: the save
// gives it one), read with the card's own readers.
ControleSaisie::Resultat verifierAO(const Schema::Table &tAO, const Fiche &f, bool nouveau,
                                    const QMap<QString, QString> &libelles) {
  QMap<QString, QString> textes;
  for (const Schema::Colonne &c : tAO.colonnes) {
    if (c.genre == Schema::Genre::Compteur) continue;
    if (c.nom == QLatin1String("ReferenceAO") && nouveau && f.value(c.nom).isEmpty()) continue;
    textes.insert(c.nom, f.value(c.nom));
  }
  return ControleSaisie::Verifier(tAO.nom, textes, libelles, {ModAO::LireNombre, ModAO::LireDate});
}

// Every column of a new company row but its key blanked: numbers 0, texts empty, the other
// kinds (dates, yes/no) left empty.
QVariantMap societeVide() {
  QVariantMap m;
  const Schema::Table *t = Schema::table(QStringLiteral("Societes"));
  if (!t) return m;
  for (const Schema::Colonne &c : t->colonnes) {
    switch (c.genre) {
      case Schema::Genre::Long:
      case Schema::Genre::Entier16:
      case Schema::Genre::Nombre:
      case Schema::Genre::Montant:
        m.insert(c.nom, 0);
        break;
      case Schema::Genre::Texte:
      case Schema::Genre::TexteLong:
        m.insert(c.nom, QString());
        break;
      default:
        break;
    }
  }
  return m;
}

// The reason of the statement that failed, as the user reads it.
QString erreurBase(const QSqlError &erreur = Sql::DerniereErreur()) {
  const QString e = Sql::RaisonEchec(erreur);
  return e.isEmpty() ? QStringLiteral("la base a refusé l'écriture") : e;
}

// A save the base refused: its reason, and whether the card tells it (a server outage is told
// once, whatever saves meet it).
void echecBase(ResultatEnregistrement &r, const QSqlError &erreur) {
  r.erreur = erreurBase(erreur);
  r.dire = Sql::ADire(erreur);
}

// The same for a writer's result: a deleted record's sentence is always told.
void echecEcriture(ResultatEnregistrement &r, const Fiches::Resultat &e) {
  if (e.issue == Fiches::Issue::Supprime)
    r.erreur = e.supprime;
  else
    echecBase(r, e.erreur);
}

// The company the picker named, created for the offer being saved ("CREATION MANUELLE", the
// picker's row). Nothing to do (true) when the card names none; false with r.erreur when it
// could not be written (right 0 refused, the base).
bool creerSocieteChoisie(Fiche &f, ResultatEnregistrement &r) {
  const QString nom = f.value(kSocieteACreer).trimmed();
  if (nom.isEmpty() || lireEntier(f.value(QStringLiteral("NumSoc"))).value_or(0) > 0) {
    f.remove(kSocieteACreer);
    return true;
  }
  QVariantMap soc = societeVide();
  soc.insert(QStringLiteral("Categorie"), QStringLiteral("CREATION MANUELLE"));
  soc.insert(QStringLiteral("RaisonSociale"), nom);
  soc.insert(QStringLiteral("DateCreation"), Horloge::aujourdhui());
  soc.insert(QStringLiteral("NomContact"), QStringLiteral("Contact"));
  const Fiches::Resultat ecrite = Fiches::Societes().inserer(soc);
  if (!ecrite.ecrit()) {
    echecEcriture(r, ecrite);
    return false;
  }
  f.insert(QStringLiteral("NumSoc"), QString::number(ecrite.num));
  f.remove(kSocieteACreer);
  return true;
}

}  // namespace

const QStringList &ColonnesAO() {
  static const QStringList l = [] {
    QStringList c;
    if (const Schema::Table *t = Schema::table(QStringLiteral("AO")))
      for (const Schema::Colonne &col : t->colonnes) c << col.nom;
    return c;
  }();
  return l;
}

const QStringList &LibellesSociete() {
  static const QStringList l{
      cleOffre("RaisonSociale"), cleOffre("Adresse1"),  cleOffre("CP"),   cleOffre("Ville"),
      cleOffre("NomContact"),    cleOffre("Telephone"), cleOffre("Email")};
  return l;
}

const QStringList &ChampsInstantane() {
  static const QStringList l = [] {
    QStringList c = ColonnesAO();
    c << cleOffre("DateFin") << LibellesSociete();
    return c;
  }();
  return l;
}

QVariantMap LireAO(qint64 num) {
  // An offer the user may not see reads as none.
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT * FROM AO"),
                         Filtre(QStringLiteral("Num = ?"), {num}).et(Visibilite::Offres()));
  return Sql::ligne(f.sql(), f.valeurs());
}

QString TexteValeur(const QVariant &valeur) {
  if (!valeur.isValid() || valeur.isNull()) return {};
  switch (valeur.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return Systeme::TexteDate(valeur);
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = valeur.toDouble();
      if (d == std::floor(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
      return Horloge::localeFr().toString(d, 'g', 15).remove(QChar(0x202F)).remove(QChar(0xA0));
    }
    default:
      break;
  }
  return valeur.toString();
}

Fiche FicheDepuisLigne(const QVariantMap &ao) {
  Fiche f;
  for (const QString &c : ColonnesAO()) {
    QVariant v;
    for (auto it = ao.cbegin(); it != ao.cend(); ++it)
      if (it.key().compare(c, Qt::CaseInsensitive) == 0) v = it.value();
    const Schema::Table *t = Schema::table(QStringLiteral("AO"));
    const Schema::Colonne *col = t ? t->colonne(c) : nullptr;
    // SQLite hands dates back as text.
    if (col && (col->genre == Schema::Genre::Date || col->genre == Schema::Genre::DateHeure) &&
        !v.isNull() && v.isValid()) {
      const QDateTime d = Sql::lireDateHeure(v);
      v = d.isValid()
              ? QVariant(col->genre == Schema::Genre::Date ? QVariant(d.date()) : QVariant(d))
              : QVariant();
    }
    f.insert(c, TexteValeur(v));
  }
  return f;
}

void CompleterSociete(Fiche &f) {
  const auto numSoc = lireEntier(f.value(cleOffre("NumSoc")));
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // A company the user may not see shows as none, and its interlocutor with it.
  QVariantMap soc;
  if (numSoc) {
    const Filtre lue = Sql::avecCondition(QStringLiteral("SELECT * FROM Societes"),
                                          Filtre(QStringLiteral("Num = ?"), {*numSoc})
                                              .et(regle.societes(QStringLiteral("Societes"))));
    soc = Sql::ligne(lue.sql(), lue.valeurs());
  }
  for (const QString &l : LibellesSociete()) f.insert(l, soc.value(l).toString());
  const auto viderContact = [&f] {
    f.insert(cleOffre("NomContact"), QString());
    f.insert(cleOffre("Telephone"), QString());
    f.insert(cleOffre("Email"), QString());
  };
  if (numSoc && soc.isEmpty() && !regle.societesLibres() && !Visibilite::SocieteVisible(*numSoc)) {
    // Hidden, not gone: the offer keeps its interlocutor.
    viderContact();
    return;
  }
  const QString texteContact = f.value(cleOffre("NumContact")).trimmed();
  const auto numContact = lireEntier(texteContact);
  if (!numContact) return;  // empty or not a number: the company's own values stay
  if (*numContact <= 0) {
    viderContact();
    return;
  }
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT * FROM Contacts"),
      Filtre(QStringLiteral("Num = ? AND NumSoc = ?"), {*numContact, numSoc.value_or(0)})
          .et(regle.parSociete(QStringLiteral("Contacts.NumSoc"))));
  const QVariantMap c = Sql::ligne(lu.sql(), lu.valeurs());
  if (c.isEmpty()) {
    f.insert(cleOffre("NumContact"), QStringLiteral("-1"));
    return;
  }
  f.insert(cleOffre("NomContact"), (c.value(cleOffre("Prenom")).toString() + QLatin1Char(' ') +
                                    c.value(cleOffre("Nom")).toString())
                                       .trimmed());
  QStringList tel;
  const QString fixe = c.value(cleOffre("Telephone")).toString().trimmed();
  const QString mobile = c.value(cleOffre("Mobile")).toString().trimmed();
  if (!fixe.isEmpty()) tel << fixe;
  if (!mobile.isEmpty()) tel << mobile;
  f.insert(cleOffre("Telephone"), tel.join(QStringLiteral("     ")));
  f.insert(cleOffre("Email"), c.value(cleOffre("Email")).toString());
}

QString MonService() {
  return Parametres::Valeur(QStringLiteral("MonService"));
}

bool PeutConsulter(const QVariantMap &ao) {
  if (ao.isEmpty()) return false;
  QString proprietaire;
  for (auto it = ao.cbegin(); it != ao.cend(); ++it)
    if (it.key().compare(QLatin1String("Utilisateur"), Qt::CaseInsensitive) == 0)
      proprietaire = it.value().toString();
  return Visibilite::Regle::courante().offre(proprietaire);
}

QString LigneJournal(Journal quoi, const QString &reference, const QString &fonction,
                     const QDateTime &quand, const QString &utilisateur) {
  return QStringLiteral("Le ") + quand.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
         (quoi == Journal::Consultation ? QStringLiteral(" : Consultation AO reférence : ")
                                        : QStringLiteral(" : Modification AO reférence : ")) +
         reference + QStringLiteral(" , intitulé : ") + fonction + QStringLiteral(" par : ") +
         utilisateur;
}

QString FichierJournal() {
  return principale().Chemin + QStringLiteral("/PJ/LogSecu.txt");
}

void EcrireJournal(Journal quoi, const QString &reference, const QString &fonction) {
  Systeme::EcrireFichier(
      FichierJournal(),
      LigneJournal(quoi, reference, fonction, Horloge::maintenant(), principale().Utilisateur), 1);
}

std::optional<QDateTime> LireDate(const QString &texte) {
  if (!TraitementChaines::EstDate(texte)) return std::nullopt;
  const QString t = texte.trimmed();
  const QLocale &fr = Horloge::localeFr();
  static const char *const formatsHeure[] = {"d/M/yyyy H:mm:ss", "d/M/yyyy H:mm",
                                             "yyyy-M-d H:mm:ss", "yyyy-M-dTH:mm:ss"};
  for (const char *f : formatsHeure) {
    const QDateTime d = fr.toDateTime(t, QLatin1String(f));
    if (d.isValid()) return d;
  }
  static const char *const formats[] = {
      "d/M/yyyy", "d/M/yy",      "d-M-yyyy",   "d-M-yy", "d.M.yyyy",  "d.M.yy",          "yyyy-M-d",
      "yyyy/M/d", "d MMMM yyyy", "d MMM yyyy", "d MMMM", "MMMM yyyy", "dddd d MMMM yyyy"};
  for (const char *f : formats) {
    QDate d = fr.toDate(t, QLatin1String(f));
    if (!d.isValid()) continue;
    // Two-digit years are of this century or the last, as users mean them.
    if (QByteArray(f).endsWith("/yy") || QByteArray(f).endsWith("-yy") ||
        QByteArray(f).endsWith(".yy")) {
      if (d.year() < 1930) d = d.addYears(100);
    }
    if (QByteArray(f) == "d MMMM") d.setDate(Horloge::aujourdhui().year(), d.month(), d.day());
    return QDateTime(d, QTime(0, 0));
  }
  return std::nullopt;
}

std::optional<double> LireNombre(const QString &texte) {
  // The program's one reader of typed numbers: "450 €", "1 200,50 €", "1.234,56".
  return ControleSaisie::LireNombre(texte);
}

QString CalculerDateFin(const QString &debut, const QString &duree) {
  const auto n = LireNombre(duree);
  const auto d = LireDate(debut);
  if (!n || *n <= 0 || !d) return {};
  // 30.4 days a month, counted in seconds so that a fraction of a day becomes a time.
  const double secondes = *n * 30.4 * 86400.0;
  if (secondes > 3650000.0 * 86400.0) return {};
  // Wall-clock arithmetic: a change of summer time must not shift the result by an hour.
  const QDateTime fin =
      QDateTime(d->date(), d->time(), Qt::UTC).addSecs(qint64(std::llround(secondes)));
  if (!fin.isValid() || fin.date().year() > 9999) return {};
  if (fin.time() == QTime(0, 0)) return fin.toString(QStringLiteral("dd/MM/yyyy"));
  return fin.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

std::optional<qint64> CalculerDuree(const QString &debut, const QString &fin) {
  const auto d = LireDate(debut);
  const auto f = LireDate(fin);
  if (!d || !f) return std::nullopt;
  // secondes / (30.4 days) rounded half to even, in exact integers.
  const qint64 num =
      QDateTime(d->date(), d->time(), Qt::UTC).secsTo(QDateTime(f->date(), f->time(), Qt::UTC)) *
      10;
  const qint64 den = 304LL * 86400;
  qint64 q = num / den, r = num % den;
  if (r < 0) {
    r += den;
    --q;
  }
  if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
  return q;
}

int PositionMarqueur(const QString &dateCreation, const QDate &aujourdhui, int actuelle,
                     int bordListe) {
  int gauche = actuelle;
  if (const auto d = LireDate(dateCreation)) {
    const qint64 age = d->date().daysTo(aujourdhui);
    if (age > 0) gauche = int(qMin<qint64>(4740 + 20 * age, 1000000));
  }
  if (gauche > bordListe) gauche = bordListe - 300;
  return gauche;
}

bool EstOrigineWeb(const QString &remarques) {
  return remarques.contains(QLatin1String("http:")) || remarques.contains(QLatin1String("https:"));
}

QString AdresseWeb(const QString &remarques) {
  const qsizetype a = remarques.indexOf(QLatin1String("http:"));
  const qsizetype b = remarques.indexOf(QLatin1String("https:"));
  qsizetype p = a < 0 ? b : (b < 0 ? a : qMin(a, b));
  return p < 0 ? QString() : remarques.mid(p);
}

QString Instantane(const Fiche &f) {
  QStringList t;
  for (const QString &c : ChampsInstantane()) t << f.value(c);
  return t.join(QChar(0x1F));
}

bool DetecterModifications(const Fiche &f, const QString &instantane) {
  return !f.value(cleOffre("Fonction")).isEmpty() && Instantane(f) != instantane;
}

QString LibelleOffre(const QString &fonction, const QString &reference) {
  return ModTamsrow::AbregerFonction(fonction, 0) + QStringLiteral(" (") + reference +
         QLatin1Char(')');
}

void DefinirOffreCourante(const Fiche &f) {
  Principale &p = principale();
  p.NumAO = f.value(cleOffre("Num"));
  p.NumSoc = f.value(cleOffre("NumSoc"));
  p.LibelleMissionX =
      QStringLiteral("Affecter à ") +
      LibelleOffre(f.value(cleOffre("Fonction")), f.value(cleOffre("ReferenceAO"))) +
      QStringLiteral(" dans ");
  p.MissionXActive = true;
}

namespace {

// A stored offer: the fields changed since the card read it, asked about when another user
// changed them too.
ResultatEnregistrement modifierAO(Fiche &f, const ControleSaisie::Resultat &verifie,
                                  const Depart &depart, const Fiches::QuestionConflit &question,
                                  const Schema::Table &tAO, const QMap<QString, QString> &libelles,
                                  ResultatEnregistrement r) {
  const QString lieu = QStringLiteral("FormAO MAJ");
  const QVariantMap &colonnes = verifie.colonnes;
  const qint64 num = lireEntier(f.value(cleOffre("Num"))).value_or(0);
  QVariantMap avant;
  if (!depart.ligne.isEmpty()) {
    const ControleSaisie::Resultat v = verifierAO(tAO, depart.fiche, false, libelles);
    if (v.ok()) avant = v.colonnes;
  }
  Fiches::Changements changements =
      Fiches::Difference(QStringLiteral("AO"), depart.ligne, avant, colonnes);
  Fiches::Choix choix = Fiches::Choix::Aucun;
  // Without a reading to start from (a caller writing its own values), the card's values are
  // written over the row as it stands.
  const Fiches::Resultat e =
      depart.ligne.isEmpty()
          ? Fiches::Offres().ecrire(num, colonnes)
          : Fiches::EnregistrerAvecQuestion(Fiches::Offres(), num, changements, &choix, question);
  if (e.issue == Fiches::Issue::Conflit) {
    r.conflit = true;
    r.rouvrir = choix == Fiches::Choix::Rouvrir;
    r.ligne = e.ligne;
    return r;
  }
  if (!e.ecrit()) {
    echecEcriture(r, e);
    Systeme::LogError(lieu, 0, r.erreur + QStringLiteral(" (") + QString::number(num) + ')');
    return r;
  }
  if (!e.colonnesEcrites.isEmpty()) {
    const Systeme::Avis journal =
        ModProcessus::JournaliserEcritureDifferee(QStringLiteral("AO"), num, QStringLiteral("M"));
    if (!journal.message.isEmpty()) r.avertissements << journal.message;
  }
  // The card shows what was written: a text cut to its column shows cut...
  ControleSaisie::MontrerTextesEcrits(verifie, f);
  // ...and the fields only another user changed (or whose other value the user took) show
  // their value.
  for (auto it = e.ligne.cbegin(); it != e.ligne.cend(); ++it) {
    if (changements.contains(it.key()) || !f.contains(it.key()) ||
        Fiches::MemeValeur(QStringLiteral("AO"), it.key(), it.value(),
                           depart.ligne.value(it.key())))
      continue;
    f.insert(it.key(), TexteValeur(it.value()));
  }
  r.ligne = e.ligne;
  r.ecrit = true;
  return r;
}

}  // namespace

ResultatEnregistrement EnregistrerAO(Fiche &f, const std::function<void(Fiche &)> &analyser,
                                     const QMap<QString, QString> &libelles, const Depart &depart,
                                     const Fiches::QuestionConflit &question) {
  ResultatEnregistrement r;
  const QString lieu = QStringLiteral("FormAO MAJ");
  r.nouveau = f.value(cleOffre("Num")).trimmed().isEmpty();
  const Schema::Table *tAO = Schema::table(QStringLiteral("AO"));
  if (!tAO) return r;
  // A typed value the row cannot hold is refused before anything is written.
  if (const ControleSaisie::Resultat v = verifierAO(*tAO, f, r.nouveau, libelles); !v.ok()) {
    r.erreur = v.message;
    r.champ = v.champ;
    r.refuse = true;
    return r;
  }
  if (!r.nouveau) {
    const Fiche avantSociete = f;
    if (!creerSocieteChoisie(f, r)) return r;
    const qint64 creee = avantSociete.value(kSocieteACreer).trimmed().isEmpty()
                             ? 0
                             : lireEntier(f.value(QStringLiteral("NumSoc"))).value_or(0);
    const ControleSaisie::Resultat v = verifierAO(*tAO, f, false, libelles);
    r.avertissements = v.avertissements;
    r = modifierAO(f, v, depart, question, *tAO, libelles, r);
    if (creee > 0 && !r.ecrit) {
      // The offer was not saved: the company made for it goes again, and the card names it
      // to create as before. Undoing its own creation is part of the same right.
      const Portail::Operation annulation(0, {QStringLiteral("Societes")},
                                          Portail::BitNature(Portail::Nature::Suppression));
      if (annulation.ok()) Fiches::Societes().supprimer(creee);
      f.insert(kSocieteACreer, avantSociete.value(kSocieteACreer));
      f.insert(QStringLiteral("NumSoc"), avantSociete.value(QStringLiteral("NumSoc")));
    }
    return r;
  }
  // A save that does not end written leaves the card as the user typed it: the company found
  // or created, the defaults of the analysis and its title clean-up go back with the
  // transaction.
  const Fiche avant = f;
  auto rendre = [&f, &avant, &r]() -> ResultatEnregistrement & {
    f = avant;
    return r;
  };
  Sql::Transaction tr;
  if (!creerSocieteChoisie(f, r)) return rendre();

  if (r.nouveau) {
    // The client company: the one already chosen (company screen, picker) is kept.
    qint64 numSoc = lireEntier(f.value(cleOffre("NumSoc"))).value_or(0);
    // A new offer is tied to a company the user may see only, found by number, name or
    // e-mail; none found, one is made for it.
    const Filtre visibles = Visibilite::Societes();
    const auto trouver = [&visibles](const QString &condition, const QVariantList &valeurs) {
      const Filtre lu = Sql::avecCondition(QStringLiteral("SELECT Num FROM Societes"),
                                           Filtre(condition, valeurs).et(visibles),
                                           QStringLiteral("ORDER BY Num"));
      return Sql::valeur(lu.sql(), lu.valeurs());
    };
    if (numSoc > 0 && trouver(QStringLiteral("Num = ?"), {numSoc}).isNull()) numSoc = 0;
    if (numSoc <= 0) {
      f.insert(cleOffre("RaisonSociale"),
               TraitementChaines::NormaliserNom(f.value(cleOffre("RaisonSociale"))));
      if (f.value(cleOffre("RaisonSociale")).isEmpty() &&
          f.value(cleOffre("TexteOriginal")).size() < 5) {
        f.insert(cleOffre("TexteOriginal"), QString(6, QLatin1Char(' ')));
        if (analyser) analyser(f);
        f.insert(cleOffre("RaisonSociale"),
                 TraitementChaines::NormaliserNom(f.value(cleOffre("RaisonSociale"))));
      }
      // A company keeps a name: none found, it is the analysis's "INDETERMINE".
      if (f.value(cleOffre("RaisonSociale")).trimmed().isEmpty())
        f.insert(cleOffre("RaisonSociale"), QStringLiteral("INDETERMINE"));
      const QString nom = f.value(cleOffre("RaisonSociale"));
      const QString email = f.value(cleOffre("Email"));
      const QVariant trouve =
          email.isEmpty() ? trouver(QStringLiteral("RaisonSociale = ?"), {nom})
                          : trouver(QStringLiteral("RaisonSociale = ? OR Email = ?"), {nom, email});
      if (trouve.isValid() && !trouve.isNull()) {
        numSoc = trouve.toLongLong();
      } else {
        QVariantMap soc = societeVide();
        soc.insert(cleOffre("Categorie"), QStringLiteral("CREEE PAR DEFINITION DE POSTE"));
        soc.insert(cleOffre("RaisonSociale"), nom);
        soc.insert(cleOffre("DateCreation"), Horloge::aujourdhui());
        soc.insert(cleOffre("NomContact"), f.value(cleOffre("NomContact")));
        soc.insert(cleOffre("Email"), email);
        const Fiches::Resultat societe = Fiches::Societes().inserer(soc);
        if (!societe.ecrit()) {
          echecEcriture(r, societe);
          Systeme::LogError(lieu, 0, r.erreur);
          return rendre();
        }
        const qint64 n = societe.num;
        if (n > 0) {
          numSoc = n;
          Fiches::Contacts().inserer(
              {{cleOffre("NumSoc"), n},
               {cleOffre("Nom"), QStringLiteral("Contact")},
               {cleOffre("Prenom"), QString()},
               {cleOffre("Telephone"), f.value(cleOffre("Telephone"))},
               {cleOffre("Mobile"), QString()},
               {cleOffre("Email"), email},
               {cleOffre("Fonction"), QStringLiteral("Ressources Humaines")},
               {cleOffre("Remarques"), QStringLiteral("Contact appel d offre")},
               {cleOffre("Service"), QString()}});
          const QDateTime maintenant = Horloge::maintenant();
          Fiches::Evenements().inserer(
              {{cleOffre("NumSoc"), n},
               {cleOffre("DateEvenement"), maintenant},
               {cleOffre("DateCreationEvt"), maintenant},
               {cleOffre("Utilisateur"), QStringLiteral("Systeme")},
               {cleOffre("Detail"), QStringLiteral("Création société par analyse AO")}});
        }
      }
    }
    if (numSoc > 0) f.insert(cleOffre("NumSoc"), QString::number(numSoc));
  }

  // The row's columns from the card's fields, as completed by the analysis (its values are
  // checked as the typed ones: nothing is dropped in silence).
  const ControleSaisie::Resultat v = verifierAO(*tAO, f, r.nouveau, libelles);
  if (!v.ok()) {
    r.erreur = v.message;
    r.champ = v.champ;
    r.refuse = true;
    return rendre();
  }
  const QVariantMap &colonnes = v.colonnes;
  r.avertissements = v.avertissements;

  qint64 num = 0;
  if (r.nouveau) {
    const Fiches::Resultat ecrite = Fiches::Offres().inserer(colonnes);
    num = ecrite.num;
    if (num <= 0) {
      echecEcriture(r, ecrite);
      Systeme::LogError(lieu, 0, r.erreur);
      return rendre();
    }
    f.insert(cleOffre("Num"), QString::number(num));
    if (f.value(cleOffre("ReferenceAO")).isEmpty()) {
      const QString ref = QStringLiteral("AO-") + QString::number(num);
      QSqlError erreur;
      if (Fiches::Offres().modifierTous({{cleOffre("ReferenceAO"), ref}},
                                        Filtre(QStringLiteral("Num = ?"), {num}), &erreur) < 0) {
        echecBase(r, erreur.isValid() ? erreur : Sql::DerniereErreur());
        Systeme::LogError(lieu, 0, r.erreur);
        return rendre();
      }
      f.insert(cleOffre("ReferenceAO"), ref);
    }
    const QDateTime maintenant = Horloge::maintenant();
    Fiches::Evenements().inserer(
        {{cleOffre("NumSoc"), lireEntier(f.value(cleOffre("NumSoc"))).value_or(0)},
         {cleOffre("DateEvenement"), maintenant},
         {cleOffre("DateCreationEvt"), maintenant},
         {cleOffre("Utilisateur"), principale().Utilisateur},
         {cleOffre("Detail"), QStringLiteral("Appel d'offre référence : ") +
                                  f.value(cleOffre("ReferenceAO")) + QStringLiteral(" - ") +
                                  f.value(cleOffre("Fonction")) + kCRLFOffre +
                                  marqueurInterne(num)}});
  }
  if (!tr.valider()) {
    echecBase(r, tr.erreur().isValid() ? tr.erreur() : Sql::DerniereErreur());
    Systeme::LogError(lieu, 0, r.erreur);
    return rendre();
  }
  // The card shows what was written: a text cut to its column shows cut.
  ControleSaisie::MontrerTextesEcrits(v, f);
  r.ecrit = true;
  return r;
}

int SupprimerOffre(qint64 num, const std::optional<QDate> &journalDepuis, QString *erreur) {
  const Portail::Operation operationDroit(1, Portail::TablesSuppression(), Portail::ToutesNatures);
  if (!operationDroit.ok()) {
    if (erreur) *erreur = operationDroit.erreur();
    return -1;
  }
  Sql::Transaction tr;
  const int n = Fiches::Offres().supprimerTous(Filtre(QStringLiteral("Num = ?"), {num}));
  if (n < 0) return -1;
  if (!ModLiensAO::SupprimerLiensOffre(num)) return -1;
  // The link events of the offer made since the day before its creation.
  if (journalDepuis && ModLiensAO::EffacerJournalOffre(num, *journalDepuis) < 0) return -1;
  return tr.valider() ? n : -1;
}

bool SupprimerAO(qint64 num, const QString &dateCreation, QString *erreur) {
  if (num <= 0) return false;
  const auto d = LireDate(dateCreation);
  return SupprimerOffre(num, d ? d->date() : Horloge::aujourdhui(), erreur) > 0;
}

}  // namespace ModAO
