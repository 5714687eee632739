// The run of a text file: every record becomes a company and its contact (or a contact of
// a company already known), a history event and, in a finance file, a finance line.
// Every value is bound; a target names a column only after the schema has it.
#include <QLocale>
#include <QSqlError>
#include <algorithm>

#include "common/adressesmail.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/monde.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/categories.h"
#include "data/chiffreaffaires.h"
#include "data/droits.h"
#include "imports/repriseliste.h"
#include "imports/repriselistecsv.h"
#include "imports/repriselisteinterne.h"
#include "imports/vcardlecture.h"

namespace RepriseListe {

using namespace Interne;
using TraitementChaines::NormaliserChaine;

BilanLignes &BilanLignes::operator+=(const BilanLignes &autre) {
  integres += autre.integres;
  connus += autre.connus;
  for (auto [ici, la] : {std::pair{&sansNom, &autre.sansNom},
                         {&nomDeduit, &autre.nomDeduit},
                         {&raisonsCoupees, &autre.raisonsCoupees},
                         {&illisibles, &autre.illisibles},
                         {&tropLongues, &autre.tropLongues},
                         {&remarquesLongues, &autre.remarquesLongues},
                         {&cachees, &autre.cachees},
                         {&adressesCachees, &autre.adressesCachees},
                         {&adressesAilleurs, &autre.adressesAilleurs},
                         {&personnesAilleurs, &autre.personnesAilleurs},
                         {&adressesCollegues, &autre.adressesCollegues},
                         {&corbeille, &autre.corbeille}})
    *ici += *la;
  personnesAilleursNommees += autre.personnesAilleursNommees;
  return *this;
}

namespace Interne {

const Schema::Colonne *ColonneCible(const QString &table, const QString &cible) {
  // Asked for every cell of every row of a run, with the same few targets: each answer is
  // kept (the schema does not change while the program runs).
  thread_local QHash<QString, QHash<QString, const Schema::Colonne *>> connues;
  auto &deLaTable = connues[table];
  const auto connue = deLaTable.constFind(cible);
  if (connue != deLaTable.cend()) return *connue;
  const Schema::Table *t = Schema::table(table);
  const Schema::Colonne *c = t && !cible.isEmpty() ? t->colonne(cible) : nullptr;
  if (c && c->nom.toUpper() != cible) c = nullptr;
  deLaTable.insert(cible, c);
  return c;
}

namespace {
// The numbers of the row under way that the one reader refused (NombreIllisible counts them).
thread_local int repriseListe_illisibles = 0;
// Its values too long for their column (ValeurTropLongue counts them).
thread_local int repriseListe_tropLongues = 0;
}  // namespace

int PrendreTropLongues() {
  const int n = repriseListe_tropLongues;
  repriseListe_tropLongues = 0;
  return n;
}

void ValeurTropLongue(const QString &colonne, const QString &valeur, int taille) {
  ++repriseListe_tropLongues;
  Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                    QStringLiteral("La valeur « %1 » de la colonne « %2 » dépasse %3 caractères : "
                                   "elle n'a pas été reprise.")
                        .arg(valeur, colonne)
                        .arg(taille));
}

QString CodePostalLigne(const QString &valeur) {
  const QString cp = valeur.trimmed();
  const Schema::Colonne *c =
      Schema::table(QStringLiteral("Societes"))->colonne(QStringLiteral("CP"));
  const int taille = c ? c->taille : 7;
  if (cp.size() <= taille) return cp;
  ValeurTropLongue(QStringLiteral("CP"), cp, taille);
  return QString();
}

std::pair<QString, QString> CodePostalEtVille(const QString &cellule) {
  const QStringList mots = cellule.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  qsizetype n = 0;
  const auto chiffre = [](const QString &mot) {
    for (const QChar c : mot)
      if (c.isDigit()) return true;
    return false;
  };
  // At most two words: a postcode never has more ("SW1A 2AA"); "75008 Paris Cedex 08" keeps
  // its "Cedex 08" in the town.
  while (n < mots.size() && n < 2 && chiffre(mots.at(n))) ++n;
  return {CodePostalLigne(mots.mid(0, n).join(QLatin1Char(' '))),
          mots.mid(n).join(QLatin1Char(' '))};
}

namespace {
bool chiffresSeuls(const QString &t) {
  if (t.isEmpty()) return false;
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}
}  // namespace

QString CodePostalDuNombre(const QString &chiffres, const QString &iso) {
  const Monde::Pays *p = Monde::DeCode(iso);
  if (!p || !chiffresSeuls(chiffres) || Monde::CodeDuPays(chiffres, p->code)) return chiffres;
  // The shortest shape the figures take with zeros before them.
  QString trouve;
  for (const QString &forme : p->formes) {
    if (forme.size() <= chiffres.size()) continue;
    const QString essai = QString(forme.size() - chiffres.size(), QLatin1Char('0')) + chiffres;
    if (Monde::CodeDuPays(essai, p->code) && (trouve.isEmpty() || essai.size() < trouve.size()))
      trouve = essai;
  }
  return trouve.isEmpty() ? chiffres : trouve;
}

QString TelephoneDuNombre(const QString &chiffres, const QString &pays) {
  if (!chiffresSeuls(chiffres)) return chiffres;
  const QString iso = ModTelephone::CodeIso(pays);
  const auto numero = [&](const QString &t) {
    const ModTelephone::NumeroLu n = ModTelephone::LireNumero(t, pays);
    return n.lu && n.valide ? n.pays : QString();
  };
  const QString avecPlus = QLatin1Char('+') + chiffres, avecZero = QLatin1Char('0') + chiffres;
  // The row's country first: its calling code written, its trunk zero lost, or whole.
  if (numero(avecPlus) == iso) return avecPlus;
  if (numero(avecZero) == iso) return avecZero;
  if (numero(chiffres) == iso) return chiffres;
  // A number of another country that wrote its calling code.
  if (!numero(avecPlus).isEmpty()) return avecPlus;
  return chiffres;
}

void NombresCommeEcrits(const EtatReprise &e, QStringList &vals,
                        const std::function<bool(int)> &nombre) {
  QString pays, ville;
  int cp = -1;
  bool aConvertir = false;
  for (int j = 0; j <= e.derniereColonne() && j < vals.size(); ++j) {
    const QString &cible = e.ChampColonne.at(j);
    if (cible == QLatin1String("PAYS")) pays = vals.at(j);
    if (cible == QLatin1String("VILLE")) ville = vals.at(j);
    if (cible == QLatin1String("CP") && cp < 0) cp = j;
    if ((cible == QLatin1String("CP") || estTelephone(cible) ||
         cible == QLatin1String("LIGNE DIRECTE")) &&
        nombre(j))
      aConvertir = true;
  }
  if (!aConvertir) return;
  // The postcodes first: they tell the country of the numbers when the row names none.
  for (int j = 0; j <= e.derniereColonne() && j < vals.size(); ++j)
    if (e.ChampColonne.at(j) == QLatin1String("CP") && nombre(j))
      vals[j] = CodePostalDuNombre(
          vals.at(j), ModTelephone::CodeIso(ModTelephone::PaysDeLigne(pays, vals.at(j), ville)));
  const QString paysLigne =
      ModTelephone::PaysDeLigne(pays, cp >= 0 ? vals.at(cp) : QString(), ville);
  for (int j = 0; j <= e.derniereColonne() && j < vals.size(); ++j) {
    const QString &cible = e.ChampColonne.at(j);
    if ((estTelephone(cible) || cible == QLatin1String("LIGNE DIRECTE")) && nombre(j))
      vals[j] = TelephoneDuNombre(vals.at(j), paysLigne);
  }
}

void PreparerCodesPostaux(const EtatReprise &e, QStringList &vals) {
  for (int j = 0; j <= e.derniereColonne() && j < vals.size(); ++j)
    if (e.ChampColonne.at(j) == QLatin1String("CP")) vals[j] = CodePostalLigne(vals.at(j));
}

int PrendreIllisibles() {
  const int n = repriseListe_illisibles;
  repriseListe_illisibles = 0;
  return n;
}

QVariant ValeurIllisible() {
  return QVariant(QMetaType::fromType<double>());
}

void NombreIllisible(const QString &colonne, const QString &valeur) {
  ++repriseListe_illisibles;
  Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                    QStringLiteral("La valeur « %1 » de la colonne « %2 » n'est pas un nombre : "
                                   "elle n'a pas été reprise.")
                        .arg(valeur, colonne));
}

std::optional<double> LireChiffreAffaires(const QString &valeur) {
  // A column of a list holds euros unless it says "K€": the base keeps thousands of euros.
  const std::optional<double> n = ControleSaisie::LireMilliersEuros(valeur, true);
  if (!n) NombreIllisible(QStringLiteral("CA"), valeur);
  return n;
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
      if (valeur.trimmed().isEmpty()) return false;
      // The one reader of typed numbers: "12 500,75 €", "1.250,5", blanks of every kind.
      const std::optional<double> n = ControleSaisie::LireNombre(valeur);
      if (!n) {
        NombreIllisible(c.nom, valeur);
        // Not a 0 in its place: the column of a new row stays empty.
        *sortie = ValeurIllisible();
        return false;
      }
      const double d = *n;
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
  // Made once per table and first column: each row of a run starts from a copy.
  thread_local QHash<QString, QHash<int, QVariantMap>> faites;
  auto &deLaTable = faites[table];
  const auto faite = deLaTable.constFind(premiere);
  if (faite != deLaTable.cend()) return *faite;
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
        // A company's figures (the numeric custom fields, its staff and turnover) stay empty
        // until a cell fills them: 0 is a value, an empty cell says nothing.
        if (table == QLatin1String("Societes") &&
            (c.nom == QLatin1String("Free5") || c.nom == QLatin1String("Free6") ||
             c.nom == QLatin1String("CA") || c.nom == QLatin1String("Effectif")))
          break;
        m.insert(c.nom, 0);
        break;
      default:
        break;
    }
  }
  deLaTable.insert(premiere, m);
  return m;
}

void RetirerValeursVides(QVariantMap &changes) {
  for (auto it = changes.begin(); it != changes.end();) {
    const QVariant &v = it.value();
    const bool vide = !v.isValid() || v.isNull() ||
                      (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
    it = vide ? changes.erase(it) : std::next(it);
  }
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
  // Both runs (text file, workbook) create and update companies and contacts.
  if (!Fonctionnel::ExigerDroit(0, &r.message)) return false;
  // A finance file writes finance documents too: refused before its first company.
  if (e.ModeFinance && !Fonctionnel::ExigerDroit(2, &r.message)) return false;
  if (e.Categorie.isEmpty() && e.CategorieTrouvee.isEmpty()) {
    r.message = MessageCategorie();
    e.ListeCategoriesVisible = true;
    return false;
  }
  // The trash is reached only by a deletion: its name is no category to import into.
  if (const QString refus = Categories::RefusNomCategorie(e.Categorie); !refus.isEmpty()) {
    r.message = refus;
    return false;
  }
  e.InterrompreVisible = true;
  e.ListeCategoriesVisible = false;
  e.Label1 = QStringLiteral("0");
  return true;
}

namespace {

// The rows of the file the base holds and what they created or rewrote (each row counted
// once), for the message of a run that stopped.
QString PhraseIntegrees(const ResultatRun &r) {
  const QLocale fr(QLocale::French, QLocale::France);
  return r.ecrites == 0 ? QStringLiteral("Aucune occurrence n'a été intégrée")
         : r.ecrites == 1
             ? QStringLiteral("La première occurrence a été intégrée (%1)")
                   .arg(r.integres == 1 ? QStringLiteral("1 création ou mise à jour")
                                        : QStringLiteral("aucune création ni mise à jour"))
             : QStringLiteral(
                   "Les %1 premières occurrences ont été intégrées (%2 créations ou "
                   "mises à jour)")
                   .arg(fr.toString(r.ecrites), fr.toString(r.integres));
}

}  // namespace

// The end of every run's message (stopped, ended, failed): the lines left for a company or a
// contact the acting user may not see, and those whose address or person was not taken.
static QString repriseListe_lignesLaissees(const ResultatRun &r) {
  return MessageSocietesCachees(r.cachees) + MessageAdressesCachees(r.adressesCachees) +
         MessageAdressesAilleurs(r.adressesAilleurs) +
         MessagePersonnesAilleurs(r.personnesAilleurs, r.personnesAilleursNommees) +
         MessageAdressesCollegues(r.adressesCollegues) + MessageCategoriesCorbeille(r.corbeille);
}

void InterrompreRun(EtatReprise &e, ResultatRun &r) {
  r.interrompu = true;
  // The row read when the stop came is not written: the counter shows what the base holds.
  e.Label1 = QString::number(r.ecrites);
  r.message = QStringLiteral("Traitement interrompu.") + crlf() + PhraseIntegrees(r) + u'.' +
              MessageLignesLaissees(r.fichierLaissees) + MessageSansNom(r.sansNom) +
              repriseListe_lignesLaissees(r);
}

void TerminerRun(EtatReprise &e, ResultatRun &r, int lus) {
  r.lus = lus;
  // The counter beside the category shows the rows read, as the message does.
  e.Label1 = QString::number(lus);
  r.message =
      QStringLiteral("Traitement terminé.") + crlf() + QString::number(r.lus) +
      (r.lus == 1 ? QStringLiteral(" occurrence lue, ") : QStringLiteral(" occurrences lues, ")) +
      QString::number(r.integres) +
      (r.integres == 1 ? QStringLiteral(" création ou mise à jour")
                       : QStringLiteral(" créations ou mises à jour")) +
      MessageContactsConnus(r.connus) + MessageLignesLaissees(r.fichierLaissees) +
      MessageSansNom(r.sansNom) + MessageNomDeduit(r.nomDeduit) +
      MessageGuillemetsNonFermes(r.guillemetsNonFermes) + MessageRaisonsCoupees(r.raisonsCoupees) +
      MessageValeursIllisibles(r.illisibles) + MessageValeursTropLongues(r.tropLongues) +
      MessageRemarquesLongues(r.remarquesLongues) + repriseListe_lignesLaissees(r);
  e.IntegrerVisible = false;
  e.Fic.clear();
}

void EchouerRun(EtatReprise &e, ResultatRun &r, const QString &raison, qint64 premiereLigne,
                qint64 derniereLigne) {
  const QLocale fr(QLocale::French, QLocale::France);
  r.echec = true;
  r.lus = r.ecrites;
  // The counter beside the category shows the rows the base holds, as the message does.
  e.Label1 = QString::number(r.ecrites);
  const QString integrees = PhraseIntegrees(r);
  const QString nonEcrites =
      premiereLigne == derniereLigne
          ? QStringLiteral("la ligne %1 du fichier n'a pas été enregistrée")
                .arg(fr.toString(premiereLigne))
          : QStringLiteral("les lignes %1 à %2 du fichier n'ont pas été enregistrées")
                .arg(fr.toString(premiereLigne), fr.toString(derniereLigne));
  r.message = QStringLiteral("Le traitement s'est arrêté à la ligne %1 du fichier (")
                  .arg(fr.toString(premiereLigne)) +
              raison + QStringLiteral(").") + crlf() + integrees + QStringLiteral(" ; ") +
              nonEcrites + u'.' + MessageLignesLaissees(r.fichierLaissees) +
              MessageSansNom(r.sansNom) + MessageNomDeduit(r.nomDeduit) +
              MessageGuillemetsNonFermes(r.guillemetsNonFermes) +
              MessageRaisonsCoupees(r.raisonsCoupees) + MessageValeursIllisibles(r.illisibles) +
              MessageValeursTropLongues(r.tropLongues) +
              MessageRemarquesLongues(r.remarquesLongues) + repriseListe_lignesLaissees(r);
  Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0, r.message);
  e.InterrompreVisible = false;
}

void AjouterEvenement(Instructions &sql, ImportGroupe::Ecritures &w, ImportGroupe::Ref societe,
                      const QDate &jour, const QDate &creation, const QString &proprietaire,
                      const QString &detail) {
  QVariantMap evt{{u"DateEvenement"_qs, jour},
                  {u"DateCreationEvt"_qs, creation},
                  {u"Utilisateur"_qs, proprietaire},
                  {u"Detail"_qs, detail}};
  sql.couper(u"Evenements"_qs, evt);
  w.ajouter(u"Evenements"_qs, evt, societe);
}

void AjouterEvenementCreation(ImportGroupe::Ecritures &w, ImportGroupe::Ref societe,
                              const QString &source, const QString &ligneLue, bool contactCree) {
  // The event says what the row made: a company alone is no contact's creation.
  const QString cree = contactCree ? QStringLiteral("Création du contact par intégration ")
                                   : QStringLiteral("Création de la société par intégration ");
  w.ajouter(u"Evenements"_qs,
            {{u"DateEvenement"_qs, Horloge::aujourdhui()},
             {u"Utilisateur"_qs, u"System"_qs},
             {u"Detail"_qs, cree + source + QStringLiteral(". (") + principale().Utilisateur +
                                QStringLiteral(")\r\nDonnées brutes :\r\n") + ligneLue.left(300)}},
            societe);
}

QString RaisonCoupee(const QString &raison, qint64 ligne, QList<qint64> &coupees) {
  if (raison.size() <= kLongueurRaison) return raison;
  if (!coupees.contains(ligne)) coupees << ligne;
  Systeme::LogError(QStringLiteral("RepriseListe - Integrer"), 0,
                    QStringLiteral("Ligne %1 : raison sociale tronquée à %2 caractères : ")
                            .arg(ligne)
                            .arg(kLongueurRaison) +
                        raison);
  return raison.left(kLongueurRaison);
}

// The first 20 line numbers of a list, in the French form, "…" standing for the rest.
static QStringList repriseListe_lignesCitees(const QList<qint64> &lignes) {
  const QLocale fr(QLocale::French, QLocale::France);
  QStringList l;
  for (qsizetype i = 0; i < lignes.size() && i < 20; ++i) l << fr.toString(lignes.at(i));
  if (lignes.size() > 20) l << QStringLiteral("…");
  return l;
}

// The end message's sentence about `lignes`: `une` when there is one (%1: its number),
// `plusieurs` else (%1: how many, %2: the first of them).
static QString repriseListe_phraseLignes(const QList<qint64> &lignes, const QString &une,
                                         const QString &plusieurs) {
  return PhraseDesCites(repriseListe_lignesCitees(lignes), lignes.size(), une, plusieurs);
}

QString PhraseDesCites(const QStringList &cites, qsizetype nombre, const QString &une,
                       const QString &plusieurs) {
  if (nombre <= 0 || cites.isEmpty()) return QString();
  const QLocale fr(QLocale::French, QLocale::France);
  return crlf() + (nombre == 1
                       ? une.arg(cites.first())
                       : plusieurs.arg(fr.toString(nombre), cites.join(QStringLiteral(", "))));
}

QString MessageRaisonsCoupees(const QList<qint64> &lignes) {
  const QString longueur = QString::number(kLongueurRaison);
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La raison sociale de la ligne %1 dépassait ") + longueur +
          QStringLiteral(" caractères : elle a été tronquée."),
      QStringLiteral("%1 raisons sociales dépassaient ") + longueur +
          QStringLiteral(" caractères et ont été tronquées (lignes %2)."));
}

QString MessageValeursIllisibles(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La ligne %1 contient un nombre illisible : il n'a pas été repris "
                     "(voir le journal des erreurs)."),
      QStringLiteral("%1 lignes contiennent un nombre illisible, qui n'a pas été repris "
                     "(lignes %2 ; voir le journal des erreurs)."));
}

QString MessageValeursTropLongues(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La ligne %1 contient un code postal trop long pour la base : il "
                     "n'a pas été repris (voir le journal des erreurs)."),
      QStringLiteral("%1 lignes contiennent un code postal trop long pour la base, qui "
                     "n'a pas été repris (lignes %2 ; voir le journal des erreurs)."));
}

QString MotifRemarqueLongue() {
  return QStringLiteral(
      "Remarque trop longue pour la fiche du contact : gardée entière dans "
      "l'historique de la société");
}

QString MessageRemarquesLongues(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La remarque de la ligne %1 ne tenait pas sur la fiche du contact : elle "
                     "est gardée entière dans l'historique de sa société."),
      QStringLiteral("%1 remarques ne tenaient pas sur la fiche du contact : chacune est gardée "
                     "entière dans l'historique de sa société (lignes %2)."));
}

QString MessageSansNom(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes, QStringLiteral("La ligne %1 ne nomme aucune société : elle n'a pas été intégrée."),
      QStringLiteral("%1 lignes ne nomment aucune société et n'ont pas été intégrées "
                     "(lignes %2)."));
}

QString MessageNomDeduit(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La ligne %1 ne nomme aucune société : la société a pris le nom tiré de "
                     "son adresse e-mail ou de la personne."),
      QStringLiteral("%1 lignes ne nomment aucune société : chaque société a pris le nom tiré "
                     "de l'adresse e-mail ou de la personne (lignes %2)."));
}

QString MessageGuillemetsNonFermes(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("Guillemet non fermé à la ligne %1 : ses cellules ne peuvent pas être "
                     "séparées, elle n'a pas été intégrée."),
      QStringLiteral("Guillemet non fermé : %1 lignes n'ont pas été intégrées, leurs cellules ne "
                     "pouvant pas être séparées (lignes %2)."));
}

QString MessageCategoriesCorbeille(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La catégorie de la ligne %1 est le nom de la corbeille : une société n'y va "
                     "que par « Supprimer ». La ligne n'a pas été intégrée."),
      QStringLiteral("%1 lignes ont pour catégorie le nom de la corbeille : une société n'y va que "
                     "par « Supprimer ». Ces lignes n'ont pas été intégrées (lignes %2)."));
}

QString CategorieDeLaLigne(const EtatReprise &e, QStringList &vals, QString *refus) {
  QString categorie;
  for (int k = 0; k <= e.derniereColonne() && k < vals.size() && k < e.ChampColonne.size(); ++k) {
    const Schema::Colonne *c = ColonneCible(u"Societes"_qs, e.ChampColonne.at(k));
    if (!c || c->nom != QLatin1String("Categorie")) continue;
    vals[k] = Categories::NomCategorie(vals.at(k));
    // As stored: a workbook's cell loses its quotes, a text file's leading number takes an N.
    for (const QString &forme : {vals.at(k), QString(vals.at(k)).remove(QLatin1Char('"'))})
      if (refus->isEmpty()) *refus = Categories::RefusNomCategorie(forme);
    categorie = vals.at(k);
  }
  return categorie;
}

QString MessageSocietesCachees(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La ligne %1 nomme une société que vous ne voyez pas : ni la société ni ses "
                     "contacts n'ont été mis à jour, la ligne n'a pas été intégrée."),
      QStringLiteral("%1 lignes nomment une société que vous ne voyez pas : ni ces sociétés ni "
                     "leurs contacts n'ont été mis à jour, ces lignes n'ont pas été intégrées "
                     "(lignes %2)."));
}

QString DeSociete(const QString &raison) {
  const QString nom = raison.trimmed();
  // The first letter without its accent ("École" as "Ecole").
  const QString premiere = nom.left(1).normalized(QString::NormalizationForm_D).left(1);
  const bool voyelle = !premiere.isEmpty() && QStringLiteral("AEIOUYaeiouy").contains(premiere);
  return (voyelle ? QStringLiteral("d'") : QStringLiteral("de ")) + nom;
}

QString MessagePersonnesAilleurs(const QList<qint64> &lignes, const QStringList &nommees) {
  if (lignes.size() == 1 && nommees.size() == 1) return crlf() + nommees.first() + u'.';
  return repriseListe_phraseLignes(
      lignes, QString(),
      QStringLiteral("%1 lignes nomment un contact d'une autre société : ces contacts y sont "
                     "restés (lignes %2)."));
}

QString PersonneResteContact(ImportGroupe::Memoire &memoire,
                             const ImportGroupe::Memoire::Ligne &personne) {
  const auto texte = [](const QVariantMap &l, const QString &c) {
    const QVariant v = l.value(c);
    return v.isNull() ? QString() : v.toString().simplified();
  };
  const ImportGroupe::Memoire::Ligne *societe = memoire.parRef(u"Societes"_qs, personne.societe);
  const QString qui =
      (texte(personne.valeurs, u"Nom"_qs) + u' ' + texte(personne.valeurs, u"Prenom"_qs)).trimmed();
  const QString ou = societe ? texte(societe->valeurs, u"RaisonSociale"_qs) : QString();
  if (qui.isEmpty() || ou.isEmpty()) return QString();
  return qui + QStringLiteral(" reste contact ") + DeSociete(ou);
}

void NoterAdresseAilleurs(ImportGroupe::Memoire &memoire, const SocieteVisee &visee,
                          const ImportGroupe::Memoire::Ligne *personne, qint64 ligne,
                          QList<qint64> &adresses, QList<qint64> &personnes, QStringList &nommees) {
  if (!visee.adresseAilleurs) return;
  const QString phrase = personne ? PersonneResteContact(memoire, *personne) : QString();
  if (phrase.isEmpty()) {
    // Not his own person, or one the message cannot name: the address is said not taken.
    if (!adresses.contains(ligne)) adresses << ligne;
    return;
  }
  if (personnes.contains(ligne)) return;
  personnes << ligne;
  nommees << phrase;
}

QString MessageAdressesCachees(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La ligne %1 donne l'adresse d'un contact que vous ne pouvez pas modifier : "
                     "elle n'a pas été intégrée."),
      QStringLiteral("%1 lignes donnent l'adresse d'un contact que vous ne pouvez pas modifier : "
                     "elles n'ont pas été intégrées (lignes %2)."));
}

QString MessageAdressesAilleurs(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La ligne %1 donne l'adresse e-mail d'un contact d'une autre société : ce "
                     "contact est resté dans sa société, son adresse n'a pas été reprise."),
      QStringLiteral("%1 lignes donnent l'adresse e-mail d'un contact d'une autre société : ces "
                     "contacts sont restés dans leur société, leurs adresses n'ont pas été "
                     "reprises (lignes %2)."));
}

QString MessageAdressesCollegues(const QList<qint64> &lignes) {
  return repriseListe_phraseLignes(
      lignes,
      QStringLiteral("La ligne %1 donne l'adresse e-mail d'un autre contact de la société : son "
                     "adresse n'a pas été reprise."),
      QStringLiteral("%1 lignes donnent l'adresse e-mail d'un autre contact de leur société : "
                     "leurs adresses n'ont pas été reprises (lignes %2)."));
}

bool SocieteCachee(const Visibilite::Regle &regle, qint64 num, QHash<qint64, bool> &connues) {
  if (regle.societesLibres() || num <= 0) return false;
  if (const auto it = connues.constFind(num); it != connues.cend()) return *it;
  const Visibilite::Exemption exemption(Visibilite::LectureExempte::Regle);
  QSqlQuery q = Sql::executer(
      QStringLiteral("SELECT Proprietaire, Categorie FROM Societes WHERE Num = ?"), {num});
  bool cachee = !q.isActive();
  if (cachee)
    Systeme::LogError(
        QStringLiteral("RepriseListe - Integrer"), 0,
        QStringLiteral("Société %1 illisible, ligne laissée : ").arg(num) + q.lastError().text());
  else if (q.next())
    cachee = !regle.societe(q.value(0).toString(), q.value(1).toString());
  connues.insert(num, cachee);
  return cachee;
}

QString MessageContactsConnus(int connus) {
  if (connus <= 0) return QString();
  return connus == 1 ? QStringLiteral(", 1 contact déjà présent")
                     : QStringLiteral(", %1 contacts déjà présents").arg(connus);
}

std::pair<QString, QString> PersonneDeLigne(const QString &nom, const QString &prenom) {
  const QString n = nom.simplified(), p = prenom.simplified();
  if (!p.isEmpty() || !n.contains(u' ')) return {n, p};
  // "DUPONT Marie", "Dupont Marie", "Marie Dupont": read as a mail's display name is.
  const TraitementChaines::PersonneMail personne =
      TraitementChaines::PersonneDepuisExpediteur(n, QString());
  if (personne.nom.isEmpty() || personne.prenom.isEmpty()) return {n, p};
  return {personne.nom, personne.prenom};
}

void GarderNomConnu(const QVariantMap &actuelles, QVariantMap &changes) {
  using ImportGroupe::Cle;
  const auto texte = [](const QVariantMap &l, const QString &c) {
    const QVariant v = l.value(c);
    return v.isNull() ? QString() : v.toString();
  };
  const QString nom = texte(actuelles, u"Nom"_qs), prenom = texte(actuelles, u"Prenom"_qs);
  const QString nouveauNom = changes.contains(u"Nom"_qs) ? texte(changes, u"Nom"_qs) : nom;
  const QString nouveauPrenom =
      changes.contains(u"Prenom"_qs) ? texte(changes, u"Prenom"_qs) : prenom;
  const auto cles = [](const QString &n, const QString &p) {
    const auto [sonNom, sonPrenom] = PersonneDeLigne(n, p);
    return std::pair{Cle(sonNom), Cle(sonPrenom)};
  };
  // The row's first name is the contact's one, or it sits in the row's name cell.
  const auto connue = cles(nom, prenom);
  const bool memePersonne = !nom.trimmed().isEmpty() &&
                            (connue == cles(nouveauNom, nouveauPrenom) ||
                             (!changes.contains(u"Prenom"_qs) && connue == cles(nouveauNom, {})));
  for (const auto &[colonne, avant] : {std::pair{u"Nom"_qs, nom}, std::pair{u"Prenom"_qs, prenom}})
    if (changes.contains(colonne) && !avant.trimmed().isEmpty() &&
        (memePersonne || Cle(avant) == Cle(texte(changes, colonne))))
      changes.remove(colonne);
}

// A person's surname and first name as keys, however the two were written.
static std::pair<QByteArray, QByteArray> repriseListe_clesPersonne(const QString &n,
                                                                   const QString &p) {
  const auto [sonNom, sonPrenom] = PersonneDeLigne(n, p);
  return {ImportGroupe::Cle(sonNom), ImportGroupe::Cle(sonPrenom)};
}

// The keys of the person contact `c` is.
static std::pair<QByteArray, QByteArray> repriseListe_clesContact(
    const ImportGroupe::Memoire::Ligne &c) {
  const QVariant n = c.valeurs.value(u"Nom"_qs), p = c.valeurs.value(u"Prenom"_qs);
  return repriseListe_clesPersonne(n.isNull() ? QString() : n.toString(),
                                   p.isNull() ? QString() : p.toString());
}

bool PersonneDuContact(const ImportGroupe::Memoire::Ligne &c, const QString &nom,
                       const QString &prenom) {
  const auto [cleNom, clePrenom] = repriseListe_clesPersonne(nom, prenom);
  const auto [n, p] = repriseListe_clesContact(c);
  return cleNom.isEmpty() || n.isEmpty() ||
         (n == cleNom && (clePrenom.isEmpty() || p.isEmpty() || p == clePrenom));
}

bool NomContactPermis(bool cree, bool trouve, const SocieteVisee &visee) {
  // A person who stays in another company is neither made nor found in the row's one; one the
  // acting user may not rewrite there is made anew in it.
  return cree || (trouve && !visee.adresseDAutrui());
}

void GarderNomContact(QVariantMap &colonnes, bool permis, bool nouvelle) {
  if (permis) return;
  if (nouvelle)
    colonnes.insert(u"NomContact"_qs, QString());
  else
    colonnes.remove(u"NomContact"_qs);
}

ImportGroupe::Memoire::Ligne *ContactConnu(ImportGroupe::Memoire &memoire,
                                           ImportGroupe::Ref societe, const QString &nom,
                                           const QString &prenom, const QString &email) {
  using Ligne = ImportGroupe::Memoire::Ligne;
  const auto [cleNom, clePrenom] = repriseListe_clesPersonne(nom, prenom);
  const QString adresse = email.trimmed();
  // The same address in the same company, unless it is another person's (a shared address):
  // another surname, or another first name where both are known.
  if (!adresse.isEmpty())
    for (Ligne *c : memoire.trouver(u"Contacts"_qs, u"Email"_qs, adresse))
      if (c->societe.meme(societe) && PersonneDuContact(*c, nom, prenom)) return c;
  // The same name and first name in the same company (stored apart or in the name alone).
  if (!cleNom.isEmpty()) {
    const auto [sonNom, sonPrenom] = PersonneDeLigne(nom, prenom);
    for (const QString &cherche : {sonNom, nom.simplified()})
      for (Ligne *c : memoire.trouver(u"Contacts"_qs, u"Nom"_qs, cherche))
        if (c->societe.meme(societe) &&
            repriseListe_clesContact(*c) == std::pair{cleNom, clePrenom})
          return c;
  }
  return nullptr;
}

void PrenomDeLaCellule(QVariantMap &contact, const QStringList &cellules) {
  if (!EstVide(contact, u"Prenom"_qs)) return;
  const QString nom = contact.value(u"Nom"_qs).toString().simplified();
  if (nom.isEmpty()) return;
  for (const QString &cellule : cellules) {
    const QString lue = cellule.simplified();
    // The name as the row's cell writes it, or as the workbook's run writes names.
    const bool telle = lue == nom;
    if (lue.isEmpty() || (!telle && TraitementChaines::NomPropre(lue).simplified() != nom))
      continue;
    QString sonNom, sonPrenom;
    if (!LectureVCard::CouperAuNomEnCapitales(lue, &sonNom, &sonPrenom)) return;
    contact.insert(u"Nom"_qs, telle ? sonNom : TraitementChaines::NomPropre(sonNom));
    contact.insert(u"Prenom"_qs, telle ? sonPrenom : TraitementChaines::NomPropre(sonPrenom));
    return;
  }
}

QString tel(const QString &v, const EtatReprise &e, const QStringList &vals) {
  // The row's own country, postcode and town: the card open on the screen has nothing to do with
  // it.
  QString pays, cp, ville;
  for (int j = 0; j <= e.derniereColonne() && j < vals.size(); ++j) {
    const QString &cible = e.ChampColonne.at(j);
    if (cible == QLatin1String("PAYS")) pays = vals.at(j);
    if (cible == QLatin1String("VILLE")) ville = vals.at(j);
    if (cible == QLatin1String("CP")) cp = vals.at(j);
    if (cible == QLatin1String("CP VILLE") && cp.isEmpty()) {
      const auto [codePostal, villeCellule] = CodePostalEtVille(vals.at(j));
      cp = codePostal;
      if (ville.isEmpty()) ville = villeCellule;
    }
  }
  return ModTelephone::NormaliserTelephoneLigne(v, 1, pays, cp, ville);
}

void RetirerTelephonesEgaux(const QVariantMap &actuelles, QVariantMap &changes,
                            const EtatReprise &e, const QStringList &vals) {
  for (const QString &colonne : {u"Telephone"_qs, u"Fax"_qs, u"Mobile"_qs}) {
    const auto it = changes.find(colonne);
    if (it == changes.end() || !actuelles.contains(colonne)) continue;
    const QString avant = actuelles.value(colonne).toString().trimmed();
    if (!avant.isEmpty() && tel(avant, e, vals) == tel(it.value().toString().trimmed(), e, vals))
      changes.erase(it);
  }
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
  else if (val.isNull() && val.metaType().isValid())
    ligne.insert(c->nom, val);  // a number it could not read: empty, not the cleared 0
}

// One finance line from the row's finance columns (none without an amount, none twice).
void EcrireFinance(Instructions &sql, ImportGroupe::Ecritures &w, const EtatReprise &e,
                   const QStringList &vals, ImportGroupe::Ref societe) {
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
    if ((cible == QLatin1String("TOTALTTC") || cible == QLatin1String("TOTALHT")) && montant == 0 &&
        !val.trimmed().isEmpty()) {
      // The one reader of typed numbers; an amount it cannot read is said, not taken as 0.
      if (const std::optional<double> n = ControleSaisie::LireNombre(val))
        montant = *n;
      else
        NombreIllisible(e.ChampColonne.at(j), val);
    }
    if (cible == QLatin1String("PROPRIETAIRE")) proprietaire = val;
    if (cible == QLatin1String("DATEFINANCE")) {
      const QDate d = LireDate(val);
      if (d.isValid()) date = d;
    }
  }
  if (type.isEmpty()) type = QStringLiteral("Divers");
  if (article.isEmpty()) article = QStringLiteral("Mvmt");
  if (montant == 0) return;
  // The document's type gives the amount its sign: a credit note is deducted.
  montant = ChiffreAffaires::MontantSigne(type, montant);
  // The same line already there, seen or not, is not written again; nothing is said of it.
  const Visibilite::Exemption exemption(Visibilite::LectureExempte::Doublon);
  if (sql.existe(u"SELECT Num FROM Finance WHERE TotalTTC = ? AND "_qs +
                     Sql::partieDate(u"DateCreation"_qs) + u" = ? AND Article1 = ?"_qs,
                 {montant, Sql::valeurDate(date), article}))
    return;
  QVariantMap f{{u"DateCreation"_qs, date},
                {u"Utilisateur"_qs, proprietaire},
                {u"TypeDocument"_qs, type},
                {u"Article1"_qs, article},
                {u"Montant1"_qs, montant},
                {u"Quantite1"_qs, 1},
                {u"TVA1"_qs, 0},
                {u"TotalHT"_qs, montant},
                {u"TotalTTC"_qs, montant}};
  if (!societe.existe()) f.insert(u"NumSoc"_qs, -1);
  sql.couper(u"Finance"_qs, f);
  w.ajouter(u"Finance"_qs, f, societe);
}

SocieteVisee SocieteDeLigne(ImportGroupe::Memoire &memoire, const QString &raison, bool nommee,
                            const QString &cp, const QString &nom, const QString &prenom,
                            const QString &adresse) {
  using ImportGroupe::Cle;
  using Ligne = ImportGroupe::Memoire::Ligne;
  SocieteVisee r;
  const QString mail = adresse.trimmed();
  const QList<Ligne *> parAdresse =
      mail.isEmpty() ? QList<Ligne *>() : memoire.trouver(u"Contacts"_qs, u"Email"_qs, mail);
  const auto aSociete = [](const Ligne *c) { return c->societe.nouvelle() || c->societe.num > 0; };
  if (!nommee)
    for (const Ligne *c : parAdresse)
      if (aSociete(c)) {
        r.societe = c->societe;
        r.parAdresse = true;
        break;
      }
  const QByteArray cleCp = Cle(cp);
  if (!r.societe.existe())
    for (const Ligne *s : memoire.trouver(u"Societes"_qs, u"RaisonSociale"_qs, raison)) {
      const QVariant c = s->valeurs.value(u"CP"_qs);
      const QByteArray cle = c.isNull() ? QByteArray() : Cle(c.toString());
      if (cle.isEmpty() || cleCp.isEmpty() || cle == cleCp) {
        r.societe = s->ref;
        break;
      }
    }
  AdresseDeLaLigne(memoire, r, nommee, nom, prenom, mail);
  return r;
}

void AdresseDeLaLigne(ImportGroupe::Memoire &memoire, SocieteVisee &r, bool nommee,
                      const QString &nom, const QString &prenom, const QString &adresse) {
  using Ligne = ImportGroupe::Memoire::Ligne;
  const QString mail = adresse.trimmed();
  r.adresse = mail;
  if (mail.isEmpty()) return;
  const QList<Ligne *> parAdresse = memoire.trouver(u"Contacts"_qs, u"Email"_qs, mail);
  const auto aSociete = [](const Ligne *c) { return c->societe.nouvelle() || c->societe.num > 0; };
  // The address held in the row's company is its person's own, or another contact's there.
  bool dansLaSociete = false;
  for (const Ligne *c : parAdresse)
    if (r.societe.existe() && c->societe.meme(r.societe)) {
      if (PersonneDuContact(*c, nom, prenom)) return;
      dansLaSociete = true;
    }
  r.adresseCollegue = dansLaSociete;
  if (dansLaSociete || !nommee) return;
  for (Ligne *c : parAdresse) {
    if (!aSociete(c)) continue;
    r.adresseAilleurs = true;
    if (!r.personne) r.personne = ContactConnu(memoire, c->societe, nom, prenom, mail);
  }
}

SocieteVisee SocieteDeLigneParNoms(ImportGroupe::Memoire &memoire, const QString &telle,
                                   const QString &raison, bool nommee, const QString &cp,
                                   const QString &nom, const QString &prenom,
                                   const QString &adresse) {
  // The name as written first: where both find a company, not the same one, the name the user
  // typed is his company's, the normalised one a rewrite that may name another (the copy an
  // earlier import made of it, "L ATELIER SAVOIE" beside "L'Atelier Savoie", or a company whose
  // name differs only by its punctuation). A name differing from the normalised one by its case
  // alone finds the same companies (the base compares without case): looked up once.
  // Its forms with another apostrophe sign come next, before the normalised name.
  for (const QString &forme : FormesDuNom(telle)) {
    if (forme.compare(raison, Qt::CaseInsensitive) == 0) continue;
    SocieteVisee r = SocieteDeLigne(memoire, forme, nommee, cp, nom, prenom, adresse);
    if (r.societe.existe()) return r;
  }
  return SocieteDeLigne(memoire, raison, nommee, cp, nom, prenom, adresse);
}

void SansAdresseDAutrui(QVariantMap &colonnes, const SocieteVisee &visee, bool nouvelle) {
  if (!visee.adresseDAutrui() || visee.adresse.isEmpty()) return;
  const auto it = colonnes.find(u"Email"_qs);
  if (it == colonnes.end() || it->isNull() ||
      ImportGroupe::Cle(it->toString().trimmed()) != ImportGroupe::Cle(visee.adresse))
    return;
  if (nouvelle)
    *it = QString();
  else
    colonnes.erase(it);
}

QStringList FormesDuNom(const QString &telle) {
  // The signs typed, or put in by word processors and spreadsheets, for an apostrophe.
  static const QString signes = QStringLiteral("'\u2019\u2018\u02BC\u201B\u2032\u00B4`\uFF07");
  if (telle.isEmpty()) return {};
  QStringList formes{telle};
  if (std::none_of(telle.cbegin(), telle.cend(), [](QChar c) { return signes.contains(c); }))
    return formes;
  // The two a base holds: the keyboard's ' and the typographic ’.
  const auto avec = [&](QChar signe) {
    QString forme = telle;
    for (QChar &c : forme)
      if (signes.contains(c)) c = signe;
    return forme;
  };
  const QString droite = avec(u'\'');
  for (const QString &forme : {droite, avec(u'\u2019')})
    if (!formes.contains(forme)) formes << forme;
  // The name an earlier import stored for it: a sign taken for a letter (ʼ) is not dropped by
  // the normalised name, as ' is ("TRANSPORTS D ARC" for "Transports dʼArc").
  const QString stockee = TraitementChaines::NormaliserNom(droite).left(kLongueurRaison);
  if (!stockee.isEmpty() && !formes.contains(stockee)) formes << stockee;
  return formes;
}

void ColonnesNommees(const EtatReprise &e, QStringList &colonnesSociete,
                     QStringList &colonnesContact) {
  for (int j = 0; j <= e.derniereColonne() && j < e.ChampColonne.size(); ++j) {
    const QString &cible = e.ChampColonne.at(j);
    for (auto [table, colonnes] :
         {std::pair{u"Societes"_qs, &colonnesSociete}, std::pair{u"Contacts"_qs, &colonnesContact}})
      if (const Schema::Colonne *c = ColonneCible(table, cible); c && !colonnes->contains(c->nom))
        *colonnes << c->nom;
    if (cible == QLatin1String("LIGNE DIRECTE") && !colonnesContact.contains(u"Telephone"_qs))
      colonnesContact << u"Telephone"_qs;
    if (cible == QLatin1String("CP VILLE") && !colonnesSociete.contains(u"Ville"_qs))
      colonnesSociete << u"Ville"_qs;
  }
}

ImportGroupe::Memoire::Ligne *PersonneModifiable(const SocieteVisee &visee,
                                                 const Visibilite::Regle &regle,
                                                 QHash<qint64, bool> &connues) {
  ImportGroupe::Memoire::Ligne *personne = visee.personne;
  if (personne && !personne->societe.nouvelle() &&
      SocieteCachee(regle, personne->societe.num, connues))
    return nullptr;
  return personne;
}

void LaisserLigneCachee(const SocieteVisee &visee, QList<qint64> &cachees,
                        QList<qint64> &adressesCachees, qint64 ligne, const QString &lieu,
                        const QString &texte) {
  QList<qint64> &lignes = visee.parAdresse ? adressesCachees : cachees;
  if (!lignes.contains(ligne)) lignes << ligne;
  Systeme::LogError(lieu, 0,
                    QStringLiteral("Ligne %1 : société que %2 ne voit pas, ligne non intégrée : ")
                            .arg(ligne)
                            .arg(principale().Utilisateur) +
                        texte.left(200));
}

bool SansPersonne(const QVariantMap &contact, const QString &adresseSociete) {
  for (const QString &colonne : {u"Nom"_qs, u"Prenom"_qs, u"Email"_qs}) {
    const QVariant v = contact.value(colonne);
    if (v.isNull() || v.toString().trimmed().isEmpty()) continue;
    // The company's own address is no person's.
    if (colonne == QLatin1String("Email") &&
        v.toString().trimmed().compare(adresseSociete.trimmed(), Qt::CaseInsensitive) == 0)
      continue;
    return false;
  }
  return true;
}

bool numeroDeSociete(const QString &cible) {
  return cible == QLatin1String("TELEPHONE") || cible == QLatin1String("FAX");
}

}  // namespace Interne

namespace {

QDate lireDateSansMemoire(const QString &t) {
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

}  // namespace

QDate LireDate(const QString &texte) {
  const QString t = texte.trimmed();
  if (t.isEmpty()) return {};
  // A list gives the same few hundred days again and again, and each form tried costs more
  // than the row's other cells: each text is read once.
  constexpr qsizetype kDatesRetenues = 4096;
  thread_local QHash<QString, QDate> lues;
  const auto lue = lues.constFind(t);
  if (lue != lues.cend()) return *lue;
  if (lues.size() >= kDatesRetenues) lues.clear();
  const QDate d = lireDateSansMemoire(t);
  lues.insert(t, d);
  return d;
}

}  // namespace RepriseListe
