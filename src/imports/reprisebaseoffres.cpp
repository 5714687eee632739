// The steps of the takeover after the candidates: the old companies with their contacts and
// remarks, the job offers, the contracts as placement events and the offer links.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "imports/assistimport.h"
#include "imports/reprisebaseinterne.h"

namespace RepriseBase::Interne {

namespace {

// Besides ending lines of event details, this closes the reference in the search pattern of
// RecalculAffectations, which looks for it in texts already stored. Changing its value would
// change what that search matches.
const QString kCRLFRepriseOffres = QStringLiteral("\r\n");

// The form in which RepriseOffres and RepriseAncienneBase pass an old company name to societe(),
// which then compares it with RaisonSociale in SQL.
QString cle(const QVariant &v) {
  return TraitementChaines::NormaliserChaine(texte(v));
}

// The first company of the base in use whose name is `raison`, of those the user may see
// (one he may not see is given nothing of the old base); 0 when none.
qint64 societe(const QString &raison) {
  const Filtre f = Sql::avecCondition(
      u"SELECT Num FROM Societes"_qs,
      Filtre(u"RaisonSociale = ?"_qs, {raison}).et(AssistImport::RegleIntegration().societes()),
      u"ORDER BY Num"_qs);
  return Sql::valeur(f.sql(), f.valeurs()).toLongLong();
}

// Whether a company of that name is in the base, seen or not: the old one is then not brought
// again. Nothing is said of it.
bool societeConnue(const QString &raison) {
  // The exemption holds while e lives, so it is declared before the query and ends with the
  // function.
  const Visibilite::Exemption e(Visibilite::LectureExempte::Doublon);
  return Sql::existe(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {raison});
}

// Ignores case but not accents or inner spaces: "ao12" equals "AO12", while "Élan" and "Elan"
// differ.
bool memeNom(const QVariant &a, const QString &b) {
  return texte(a).compare(b, Qt::CaseInsensitive) == 0;
}

// How many rows of `t` hold each name in column `c`, keyed by the name case-folded: two
// names memeNom finds alike share their key.
QHash<QString, int> nombresParNom(const Mdb::Table &t, int c) {
  QHash<QString, int> n;
  // operator[] starts an unseen key at 0, so "Dupont" and "DUPONT" end as one key "dupont" with
  // count 2.
  for (int i = 0; i < t.lignes.size(); ++i) ++n[texte(t.valeur(i, c)).toCaseFolded()];
  return n;
}

// Remarks of an old company to events ("Reprise"), dated by their lines.
void remarquesEnEvenements(const QString &t, qint64 numSoc) {
  // A text of five characters or fewer is taken as holding no remark and gives no event.
  if (t.size() <= 5) return;
  static const QRegularExpression finLigne(u"\r?\n"_qs);
  // A text that does not begin as a date gets one put in front, so that its first line opens an
  // event instead of being dropped. "Appeler lundi" becomes "01/01/1970 Appeler lundi", and gives
  // an event of that day with the detail "Appeler lundi".
  const QStringList lignes =
      (TraitementChaines::EstDate(t) ? t : u"01/01/1970 "_qs + t).split(finLigne);
  bool ouvert = false;
  QVariantMap evt;
  // Writes the event being built, if there is one. It runs when a new dated line closes the
  // previous event.
  auto enregistrer = [&] {
    if (ouvert) Fiches::Evenements().inserer(evt);
  };
  for (QString l : lignes) {
    // Colons go first, then a leading "Le ", so that the date stands in the first ten characters:
    // "Le 12/03/2004: rappel" becomes "12/03/2004 rappel".
    l.remove(QLatin1Char(':'));
    if (l.left(3).toUpper() == u"LE "_qs) l.remove(0, 3);
    l = l.trimmed();
    if (TraitementChaines::NormaliserChaine(l).isEmpty()) continue;
    const QDate jour = jourDeTexte(l.left(10));
    if (jour.isValid()) {
      enregistrer();
      // The hour is looked for in what follows the date. When none is read, the event is set at
      // midnight.
      const QTime heure = ModEvenements::LireHeure(ModEvenements::AnalyserHeure(l.mid(10)));
      evt = {{u"NumSoc"_qs, numSoc},
             {u"DateCreationEvt"_qs, Horloge::maintenant()},
             {u"DateEvenement"_qs, QDateTime(jour, heure.isValid() ? heure : QTime(0, 0))},
             {u"Utilisateur"_qs, u"Reprise"_qs},
             {u"Detail"_qs, l.mid(10).trimmed()}};
      ouvert = true;
    } else if (ouvert) {
      // A line without a date belongs to the event opened by the last dated line.
      evt[u"Detail"_qs] = evt.value(u"Detail"_qs).toString() + l + kCRLFRepriseOffres;
    }
  }
  // The last event has no dated line after it to trigger its writing, so it would be lost without
  // this call.
  enregistrer();
}

QString typeAO(const QVariant &mode) {
  // A blank mode is returned as it is before any number is read, so that it cannot pass for code 0
  // and become "En concurrence".
  if (!mode.isValid() || texte(mode).trimmed().isEmpty()) return texte(mode);
  const double m = nombre(mode);
  if (m == -1 || m == 0) return u"En concurrence"_qs;
  if (m == 1) return u"En exclusivité"_qs;
  if (m == 2)
    return u"En pros"
           u"pective"_qs;
  if (m == 3) return u"Besoin récurrent"_qs;
  // A code outside -1 to 3 keeps its old text: 7 stays "7".
  return texte(mode);
}

// The files of a folder, found ignoring case under the old folder; empty when none.
QStringList fichiersDe(const QString &dossier) {
  // Needed because QDir takes an empty path for the current directory, whose files would then be
  // attached to the offer.
  if (dossier.isEmpty()) return {};
  QStringList r;
  for (const QString &n : QDir(dossier).entryList(QDir::Files, QDir::Name))
    r << dossier + QLatin1Char('/') + n;
  return r;
}

}  // namespace

// --- offers ---------------------------------------------------------------------------------
void RepriseOffres(Execution &e) {
  e.libelle(u"Reprise Zel "_qs);
  e.evenements();
  if (!e.arret()) {
    if (e.s.Occupe) e.s.Occupe(true);
    // The companies must come first: the loop below ties each offer to a company found by name,
    // and an offer whose company is not found is left out.
    Fonctionnel::RepriseAncienneBase(e.ancienne);
    if (e.s.Occupe) e.s.Occupe(false);
  }
  bool ok = false;
  const Mdb::Table t = e.ancienne.lire(u"AppelOffres"_qs, &ok);
  if (!ok) return;
  const QString recherche = e.p.RechercheAO.trimmed();
  const QString dossierAncien = DossierAncienneVersion(e.p.CheminZel);
  const bool blob = ModFicODBC::EstModeMySQL();
  int atteints = 0;
  for (int i = 0; i < t.lignes.size(); ++i) {
    const QVariant reference = champ(t, i, u"ReferenceAO"_qs);
    // With a reference to search for, the other offers are passed over before the stop test, the
    // progress label and the count.
    if (!recherche.isEmpty() && !memeNom(reference, recherche)) continue;
    // A stop between two offers loses nothing already done, since each offer is committed in its
    // own transaction.
    if (e.arret()) break;
    ++atteints;
    e.libelle(u"Reprise AO "_qs + texte(reference));
    e.evenements();
    const qint64 numSoc = societe(cle(champ(t, i, u"nomsociete"_qs)));
    if (numSoc > 0) {
      const QString fonction = texte(champ(t, i, u"IntituleAO"_qs)).trimmed();
      const QDateTime emission = date(champ(t, i, u"DateEmission"_qs));
      // An offer is recognised by its company, its title and the day of its issue, not by its
      // reference. Two offers of one company with the same title, issued on the same day at 9:00
      // and 15:00, count as one. Without an issue date, it is compared with the offers that have
      // no creation date.
      Filtre deja(u"NumSoc = ? AND Fonction = ?"_qs, {numSoc, fonction});
      deja = deja.et(emission.isValid() ? Filtre(Sql::partieDate(u"DateCreation"_qs) + u" = ?"_qs,
                                                 {Sql::valeurDate(emission.date())})
                                        : Filtre(u"DateCreation IS NULL"_qs));
      // The same offer of that company already there, seen or not: not brought again.
      const bool connue = [&] {
        const Visibilite::Exemption e(Visibilite::LectureExempte::Doublon);
        return Sql::executerFiltre(u"SELECT Num FROM AO"_qs, deja).next();
      }();
      if (!connue) {
        // The contact and the offer belong to one transaction, and valider() is reached only once
        // the offer has its number. A contact created for an offer that is then refused is
        // therefore not committed by itself.
        Sql::Transaction tr;
        qint64 numContact = -1;
        const QString email = texte(champ(t, i, u"Emailcontact"_qs));
        bool bon = true;
        // An offer without a contact address keeps -1 as its contact. Otherwise the address is
        // looked up among the contacts of companies the user may see, and a contact is created
        // under the offer's company when none is found.
        if (!email.trimmed().isEmpty()) {
          const Filtre contact =
              Sql::avecCondition(u"SELECT Num FROM Contacts"_qs,
                                 Filtre(u"Email = ?"_qs, {email})
                                     .et(AssistImport::RegleIntegration().parSociete(u"NumSoc"_qs)),
                                 u"ORDER BY Num"_qs);
          numContact = Sql::valeur(contact.sql(), contact.valeurs()).toLongLong();
          if (numContact <= 0) {
            numContact =
                Fiches::Contacts()
                    .inserer({{u"NumSoc"_qs, numSoc},
                              {u"Nom"_qs, texte(champ(t, i, u"NomContact"_qs))},
                              {u"Telephone"_qs, texte(champ(t, i, u"telcontact"_qs))},
                              {u"Email"_qs, email},
                              {u"Fonction"_qs, u"Recrutement"_qs},
                              {u"Remarques"_qs, u"Interlocuteur AO "_qs + texte(reference)},
                              {u"Service"_qs, QString(u""_qs)}})
                    .num;
            // A contact that could not be created also holds back the offer: with bon false, no
            // insertion is tried below.
            bon = numContact > 0;
          }
        }
        const QVariant niveau = champ(t, i, u"NiveauEtude"_qs);
        const QDateTime limite = date(champ(t, i, u"DateLimite"_qs));
        const QDateTime debut = date(champ(t, i, u"DateDebut"_qs));
        QVariantMap ao{
            {u"NumSoc"_qs, numSoc},
            {u"NumContact"_qs, numContact},
            {u"ReferenceAO"_qs, couper(reference, 30)},
            {u"Fonction"_qs, fonction},
            {u"TypeContrat"_qs, couper(champ(t, i, u"TypeContrat"_qs), 30)},
            {u"TypeAO"_qs, typeAO(champ(t, i, u"ModeAO"_qs))},
            {u"EtatAO"_qs, couper(champ(t, i, u"EtatAO"_qs), 20)},
            {u"DateCreation"_qs, emission.isValid() ? QVariant(emission) : QVariant()},
            {u"Tarif"_qs, champ(t, i, u"Tarif"_qs)},
            {u"Lieu"_qs, champ(t, i, u"Lieu"_qs)},
            {u"Horaires"_qs, champ(t, i, u"Horaires"_qs)},
            {u"Diplome"_qs, champ(t, i, u"Diplome"_qs)},
            {u"Remarques"_qs, champ(t, i, u"Remarques"_qs)},
            {u"Utilisateur"_qs, champ(t, i, u"Utilisateur"_qs)},
            {u"Duree"_qs, nombre(champ(t, i, u"Duree"_qs))},
            {u"NiveauEtude"_qs,
             niveau.isValid() ? QVariant(nombre(niveau) == -1 ? 0.0 : nombre(niveau)) : QVariant()},
            {u"DomaineAO"_qs, couper(champ(t, i, u"Domaine"_qs), 30)},
            {u"TexteOriginal"_qs, champ(t, i, u"texteAO"_qs)},
        };
        if (limite.isValid()) ao.insert(u"DateLimite"_qs, limite);
        if (debut.isValid()) ao.insert(u"DateDebut"_qs, debut);
        // Fields without a value are taken out, so the insertion does not name them. erase()
        // returns the next element, which is why the loop header has no step of its own.
        for (auto it = ao.begin(); it != ao.end();)
          it = it.value().isValid() ? std::next(it) : ao.erase(it);
        const qint64 numAO = bon ? Fiches::Offres().inserer(ao).num : -1;
        // Attachments wait for the commit because copied files cannot be rolled back, and because
        // their place is named after the new offer's number.
        if (numAO > 0 && tr.valider()) {
          // Attachments: Pieces Jointes/AppelsOffres/<reference> of the old folder.
          const QString ref = texte(reference);
          // The reference serves as a folder name under the old folder, so one that nomSimple()
          // refuses gets no attachments.
          const QStringList fichiers =
              nomSimple(ref) ? fichiersDe(TrouverSansCasse(
                                   dossierAncien, u"Pieces Jointes/AppelsOffres/"_qs + ref))
                             : QStringList();
          if (!fichiers.isEmpty()) {
            const QString cible = principale().Chemin + u"/PJ/AO"_qs + QString::number(numAO);
            // The folder is needed only when attachments are kept as files; in the other mode they
            // go into the base through AjoutFicAoODBC.
            if (!blob) QDir().mkpath(cible);
            for (const QString &f : fichiers) {
              if (blob) {
                Systeme::AnnoncerOuJournaliser(
                    e.s.Message, u"RepriseZel"_qs,
                    ModFicODBC::AjoutFicAoODBC(int(numAO), f, true, false).avis);
              } else {
                const QString dest = Plateforme::CheminDansDossier(cible, QFileInfo(f).fileName());
                // QFile::copy() does not overwrite, so a file left under that name would make the
                // copy fail.
                QFile::remove(dest);
                QFile::copy(f, dest);
              }
            }
          }
        }
      }
    }
    // The count takes in every offer reached, including those left out because their company was
    // not found or the offer was already there.
    e.libelle(QString::number(atteints) + u" AO"_qs);
  }
}

// --- contracts ------------------------------------------------------------------------------
bool RepriseContrats(Execution &e) {
  e.libelle(u"Reprise Contrats aff "_qs);
  e.evenements();
  bool ok = false;
  const Mdb::Table t = e.ancienne.lire(u"Contrat"_qs, &ok);
  // Returning false is kept for this case: a run stopped by the user, or one where no contract was
  // new, still returns true.
  if (!ok) {
    Systeme::Annoncer(e.s.Message,
                      u"La table Contrat de la base précédente ne peut pas être lue."_qs);
    return false;
  }
  bool okCV = false;
  const Mdb::Table cvs = e.ancienne.lire(u"CV"_qs, &okCV);
  const int cNumCV = cvs.colonne(u"Num"_qs);
  const int cNom = cvs.colonne(u"Nom"_qs);
  const int cPrenom = cvs.colonne(QStringList{u"Prenom"_qs, u"prénom"_qs});
  QHash<qint64, int> parNum;
  for (int i = 0; i < cvs.lignes.size(); ++i) {
    const QVariant n = cvs.valeur(i, cNumCV);
    // When several candidates carry the same number, the first row keeps it. The map holds row
    // indexes into cvs, not the numbers of the base in use.
    if (n.isValid() && !parNum.contains(qint64(nombre(n)))) parNum.insert(qint64(nombre(n)), i);
  }

  const int cDeb = t.colonne(u"DateDeb"_qs);
  QList<int> ordre;
  for (int i = 0; i < t.lignes.size(); ++i) ordre << i;
  // Row indexes are sorted, not the rows, and equal dates keep the order of the table. With start
  // dates 2005, none and 2003 for rows 0, 1 and 2, the order becomes 1, 2, 0.
  std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
    const QDateTime da = date(t.valeur(a, cDeb)), db = date(t.valeur(b, cDeb));
    if (da.isValid() != db.isValid()) return !da.isValid();  // nulls first
    return da < db;
  });

  for (const int i : std::as_const(ordre)) {
    if (e.arret()) break;
    e.libelle(u"Reprise "_qs + texte(champ(t, i, u"ReferenceAO"_qs)));
    e.evenements();
    qint64 numSoc = -1;
    const auto cv = parNum.constFind(qint64(nombre(champ(t, i, u"Num"_qs))));
    // The contract gives a candidate number, the old candidate table gives the name, and a contact
    // with that exact name and first name gives the company. Among homonyms the lowest Num is
    // taken. When a link is missing, numSoc stays -1 and the event is still written.
    if (cv != parNum.cend() && cNom >= 0 && cPrenom >= 0) {
      const Filtre contact =
          Sql::avecCondition(u"SELECT NumSoc FROM Contacts"_qs,
                             Filtre(u"Nom = ? AND Prenom = ?"_qs,
                                    {texte(cvs.valeur(*cv, cNom)), texte(cvs.valeur(*cv, cPrenom))})
                                 .et(AssistImport::RegleIntegration().parSociete(u"NumSoc"_qs)),
                             u"ORDER BY Num"_qs);
      const qint64 n = Sql::valeur(contact.sql(), contact.valeurs()).toLongLong();
      if (n > 0) numSoc = n;
    }
    const QDateTime deb = date(champ(t, i, u"DateDeb"_qs));
    // One line per column the old table has; a missing value gives an empty text.
    QString detail;
    auto ligne = [&](const QString &colonne, const QString &debutLigne) {
      if (t.colonne(colonne) < 0) return;
      detail += debutLigne + texte(champ(t, i, colonne)) + kCRLFRepriseOffres;
    };
    // This line appears as soon as the table has one of the two date columns. A missing date
    // leaves its place blank, as in "AFFECTATION du 03/05/2004 au ".
    if (cDeb >= 0 || t.colonne(u"DateFin"_qs) >= 0)
      detail += u"AFFECTATION du "_qs +
                (deb.isValid() ? deb.date().toString(u"dd/MM/yyyy"_qs) : QString()) + u" au "_qs +
                [&] {
                  const QDateTime fin = date(champ(t, i, u"DateFin"_qs));
                  return fin.isValid() ? fin.date().toString(u"dd/MM/yyyy"_qs) : QString();
                }() +
                kCRLFRepriseOffres;
    ligne(u"Type"_qs, u"Type de contrat : "_qs);
    detail += kCRLFRepriseOffres;
    ligne(u"Fonction"_qs, u"Nature des travaux : "_qs);
    ligne(u"client"_qs, u"Lieu d'affectation : "_qs);
    ligne(u"Lieu"_qs, u"Lieu d'exécution : "_qs);
    ligne(u"ReferenceAO"_qs, u"Référence de la mission : "_qs);
    detail += kCRLFRepriseOffres;
    ligne(u"cout"_qs, u"Conditions financières : "_qs);
    // This has to happen before the search below, which compares the text with details stored
    // after the same replacement. "Lieu d'affectation" is stored as "Lieu d?affectation".
    detail.replace(QLatin1Char('\''), QLatin1Char('?'));

    // A contract is known by its start day and the first 100 characters of its text. Escaping
    // makes a "%" or "_" in the text match only itself, and the final "%" lets the rest differ.
    Filtre deja(u"Utilisateur = ? AND Detail LIKE ?"_qs + Sql::clauseEchappement(),
                {u"Planning"_qs, Sql::echapperLike(detail.left(100)) + u"%"_qs});
    deja = deja.et(deb.isValid() ? Filtre(Sql::partieDate(u"DateCreationEvt"_qs) + u" = ?"_qs,
                                          {Sql::valeurDate(deb.date())})
                                 : Filtre(u"DateCreationEvt IS NULL"_qs));
    {
      // The same planning line already there, seen or not: not written again.
      const Visibilite::Exemption e(Visibilite::LectureExempte::Doublon);
      if (Sql::executerFiltre(u"SELECT Num FROM Evenements"_qs, deja).next()) continue;
    }
    QVariantMap evt{
        {u"NumSoc"_qs, numSoc}, {u"Utilisateur"_qs, u"Planning"_qs}, {u"Detail"_qs, detail}};
    if (deb.isValid()) {
      evt.insert(u"DateEvenement"_qs, deb);
      // The creation date takes the contract's start, not today's date, because the duplicate
      // search above compares that column with the start day.
      evt.insert(u"DateCreationEvt"_qs, deb);
    }
    Fiches::Evenements().inserer(evt);
  }
  return true;
}

}  // namespace RepriseBase::Interne

namespace RepriseBase {

using namespace Interne;

// --- offer links ----------------------------------------------------------------------------
void RecalculAffectations(const QString &cheminZel, const Suivi &s) {
  const QString param =
      TrouverSansCasse(DossierAncienneVersion(cheminZel), u"Param/listesdefinies.txt"_qs);
  // Only the presence of this file is tested, its content is not read here. Without it the links
  // are left untouched.
  if (param.isEmpty() || !QFileInfo(param).isFile()) return;
  auto libelle = [&s](const QString &t) {
    if (s.Libelle) s.Libelle(t);
  };
  // Links between the candidates and offers the user may see, through their companies' events.
  const Visibilite::Regle regle = AssistImport::RegleIntegration();
  const Filtre lues = Sql::avecCondition(
      u"SELECT Num, ReferenceAO, DateCreation FROM AO"_qs,
      Filtre(u"ReferenceAO IS NOT NULL AND ReferenceAO <> ''"_qs).et(regle.offres()),
      u"ORDER BY DateCreation DESC, Num"_qs);
  const QList<QVariantMap> offres = Sql::lignes(lues.sql(), lues.valeurs());
  const QString marque = u"Ajouté aux"_qs;
  for (const QVariantMap &o : offres) {
    const QString reference = o.value(u"ReferenceAO"_qs).toString();
    QString cherche = reference;
    // The underscores are removed from the searched text only; the progress label keeps the
    // reference as stored.
    cherche.remove(QLatin1Char('_'));
    // A shorter reference must be followed by a line end, so that "AO1" does not match "mission
    // AO12". RepriseOffres cuts references to 30 characters, so one of exactly that length may
    // have lost its end and is searched as a beginning. The length is taken before the underscores
    // are removed.
    const QString queue = reference.size() == 30 ? QString() : kCRLFRepriseOffres;
    Filtre f(u"Detail LIKE ?"_qs + Sql::clauseEchappement(),
             {u"%mission "_qs + Sql::echapperLike(cherche + queue) + u"%"_qs});
    // The bound is midnight of the creation day, so an event earlier on that day than the offer's
    // own time still counts.
    const QDateTime creation = Sql::lireDateHeure(o.value(u"DateCreation"_qs));
    if (creation.isValid())
      f = f.et(Filtre(u"DateEvenement >= ?"_qs, {QDateTime(creation.date(), QTime(0, 0))}));
    QList<QVariantMap> evts;
    QSqlQuery q =
        Sql::executerFiltre(u"SELECT Num, NumSoc, DateEvenement, Detail FROM Evenements"_qs,
                            f.et(regle.parSociete(u"NumSoc"_qs)), u"ORDER BY Num"_qs);
    // The events are copied out before the loop below runs its own queries and writes.
    while (q.next())
      evts << QVariantMap{{u"NumSoc"_qs, q.value(1)},
                          {u"DateEvenement"_qs, q.value(2)},
                          {u"Detail"_qs, q.value(3)}};
    for (const QVariantMap &ev : evts) {
      // An event names a company, not a candidate: the candidate is the one attached to that
      // company, the lowest Num if there are several. An event without such a candidate is passed
      // over.
      const Filtre candidat = Sql::avecCondition(
          u"SELECT Num FROM CV"_qs,
          Filtre(u"NumSoc = ?"_qs, {ev.value(u"NumSoc"_qs)}).et(regle.candidats()),
          u"ORDER BY Num"_qs);
      const QVariant numCV = Sql::valeur(candidat.sql(), candidat.valeurs());
      if (!numCV.isValid()) continue;
      const QString detail = ev.value(u"Detail"_qs).toString();
      const int p = detail.indexOf(marque, 0, Qt::CaseSensitive);
      // The mark has 10 characters and the eleventh is the space after it. "Ajouté aux
      // présélectionnés de la mission AO12" gives "présélectionnés de la mission AO12", then
      // "présélectionnés" once cut. Without the mark, the first ten characters are dropped
      // instead.
      QString categorie = detail.mid(p >= 0 ? p + 11 : 10);
      const int fin = categorie.indexOf(u" de la mission"_qs);
      if (fin >= 0) categorie = categorie.left(fin);
      if (categorie.size() <= 2) continue;
      const Filtre lien(u"NumCV = ? AND NumAO = ?"_qs, {numCV, o.value(u"Num"_qs)});
      const QVariant date = ev.value(u"DateEvenement"_qs);
      const bool lie = [&] {
        // The link about to be written, between a candidate and an offer the user sees.
        const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
        return Sql::executerFiltre(u"SELECT NumCV FROM CVAO"_qs, lien).next();
      }();
      // An existing pair is updated, not doubled. As the events come in the order of their Num,
      // the last one that yields a category decides the category and date kept.
      if (lie)
        Sql::modifier(u"CVAO"_qs,
                      {{u"DateLien"_qs, Sql::lireDateHeure(date)}, {u"Categorie"_qs, categorie}},
                      lien);
      else
        Sql::inserer(u"CVAO"_qs, {{u"NumCV"_qs, numCV},
                                  {u"NumAO"_qs, o.value(u"Num"_qs)},
                                  {u"Categorie"_qs, categorie},
                                  {u"DateLien"_qs, Sql::lireDateHeure(date)}});
    }
    libelle(u"Recalcul Aff "_qs + reference);
    if (s.Evenements) s.Evenements();
  }
  // This text has four characters, so it passes the length test above and is removed here. The
  // deletion covers the whole table, not just the pairs handled in this run.
  Sql::executer(u"DELETE FROM CVAO WHERE Categorie = ?"_qs, {u" des"_qs});
  libelle(QString());
}

}  // namespace RepriseBase

// --- the old companies ------------------------------------------------------------------------
namespace Fonctionnel {

using namespace RepriseBase::Interne;

// Opens the old base and hands it to the overload below. A blank path counts as success with
// nothing done, so a caller without an old base gets no error.
Systeme::Avis RepriseAncienneBase(const QString &cheminZel) {
  if (cheminZel.trimmed().isEmpty()) return Systeme::Avis::Reussite();
  // Companies with their contacts and events: right 0, asked before the old base is read.
  const Portail::Operation operation(0, {u"Societes"_qs, u"Contacts"_qs, u"Evenements"_qs});
  // The operation object lives until the function returns, so it spans the writes of the overload
  // as well as the reading.
  if (!operation.ok()) return Systeme::Avis::Echec(operation.erreur());
  Mdb::Base ancienne;
  if (!ancienne.ouvrir(Plateforme::CheminLocal(cheminZel.trimmed())))
    return Systeme::Avis::Echec(u"Problème d'accès à la base"_qs);
  RepriseAncienneBase(ancienne);
  return Systeme::Avis::Reussite();
}

// Works in two passes: the companies with their contacts and remarks, then the offers' dates. The
// second finds companies by name in the base in use, so it needs the first to be finished, and it
// also serves companies that were there before.
void RepriseAncienneBase(const Mdb::Base &ancienne) {
  bool okSoc = false, okAO = false, okContrats = false;
  const Mdb::Table soc = ancienne.lire(u"Societes"_qs, &okSoc);
  const Mdb::Table offres = ancienne.lire(u"AppelOffres"_qs, &okAO);
  const Mdb::Table contrats = ancienne.lire(u"Contrat"_qs, &okContrats);
  const int cOffreSoc = offres.colonne(u"NomSociete"_qs);
  // Counted once: a company's category reads how many offers and contracts name it.
  const QHash<QString, int> offresParNom = nombresParNom(offres, cOffreSoc);
  const QHash<QString, int> contratsParNom =
      nombresParNom(contrats, contrats.colonne(u"Client"_qs));
  const QDateTime creation(Horloge::aujourdhui(), QTime(0, 0));
  for (int i = 0; i < soc.lignes.size(); ++i) {
    const QString nomSociete = texte(champ(soc, i, u"nomsociete"_qs));
    const QString raison = TraitementChaines::NormaliserNom(nomSociete);
    // An empty key would match other nameless rows: such a company is always new.
    if (!raison.isEmpty() && societeConnue(raison)) continue;
    QString categorie =
        u"TAMSROW PROS"
        u"PECTS INACTIFS"_qs;
    // The counts are keyed by the old name as written, only case-folded, so they are not looked up
    // with raison, which has been normalised.
    const QString cleNom = nomSociete.toCaseFolded();
    // More than one offer is needed to leave the inactive category. Two offers and one contract
    // give the clients, two offers and no contract the active prospects, and one offer with three
    // contracts stays inactive.
    if (offresParNom.value(cleNom) > 1)
      categorie = contratsParNom.value(cleNom) > 0 ? u"TAMSROW CLIENTS"_qs
                                                   : u"TAMSROW PROS"
                                                     u"PECTS ACTIFS"_qs;
    Sql::Transaction tr;
    const QVariant email = champ(soc, i, u"Email"_qs);
    QVariant mail = couper(email, 50);
    // The first contact's address stands in only for an e-mail that is present but empty. A null
    // one stays null and is dropped with the other missing values.
    if (email.isValid() && texte(email).isEmpty()) mail = champ(soc, i, u"contactEmail1"_qs);
    QVariantMap ligne{
        {u"Free1"_qs, QString(u""_qs)},
        {u"Free2"_qs, QString(u""_qs)},
        {u"Free3"_qs, QString(u""_qs)},
        {u"Free4"_qs, QString(u""_qs)},
        {u"Remarques"_qs, QString(u""_qs)},
        {u"RaisonSociale"_qs, raison},
        {u"Adresse1"_qs, couper(champ(soc, i, u"Adresse"_qs), 50)},
        {u"Adresse2"_qs, QString(u""_qs)},
        {u"Telephone"_qs, ModTelephone::NormaliserTelephoneLigne(
                              texte(champ(soc, i, u"Telephone"_qs)), ModTelephone::International,
                              QString(), texte(champ(soc, i, u"CP"_qs)))},
        {u"CP"_qs, couper(champ(soc, i, u"CP"_qs), 7)},
        {u"Ville"_qs, couper(champ(soc, i, u"Ville"_qs), 30)},
        {u"Pays"_qs, QString(u""_qs)},
        {u"Email"_qs, mail},
        {u"Fax"_qs, couper(champ(soc, i, u"Fax"_qs), 15)},
        {u"SiteWeb"_qs, champ(soc, i, u"Siteinternet"_qs)},
        {u"APE"_qs, champ(soc, i, u"codeape"_qs)},
        {u"Effectif"_qs, 0},
        {u"CA"_qs, 0},
        {u"Categorie"_qs, categorie},
        {u"Siret"_qs, QString(u""_qs)},
        {u"MaisonMere"_qs, QString(u""_qs)},
        {u"NomContact"_qs, (texte(champ(soc, i, u"contactnom1"_qs)) + QLatin1Char(' ') +
                            texte(champ(soc, i, u"contactprenom1"_qs)))
                               .trimmed()},
        {u"DateCreation"_qs, creation},
        {u"Proprietaire"_qs, QString(u""_qs)},
    };
    for (auto it = ligne.begin(); it != ligne.end();)
      it = it.value().isValid() ? std::next(it) : ligne.erase(it);
    const qint64 numSoc = Fiches::Societes().inserer(ligne).num;
    // Contacts and events need the company's number, so a refused company is left here without a
    // commit and the next one is tried.
    if (numSoc <= 0) continue;
    // The old table keeps up to four contacts in numbered columns, contactnom1 to contactnom4. A
    // slot without a name is skipped and the following ones are still read.
    for (int n = 1; n <= 4; ++n) {
      const QString suffixe = QString::number(n);
      const QString nom = texte(champ(soc, i, u"contactnom"_qs + suffixe));
      if (nom.isEmpty()) continue;
      Fiches::Contacts().inserer(
          {{u"NumSoc"_qs, numSoc},
           {u"Prenom"_qs, texte(champ(soc, i, u"contactprenom"_qs + suffixe))},
           {u"Nom"_qs, nom},
           {u"Telephone"_qs, texte(champ(soc, i, u"ContactTel"_qs + suffixe)).left(50)},
           {u"Mobile"_qs, QString(u""_qs)},
           {u"Email"_qs, texte(champ(soc, i, u"contactEmail"_qs + suffixe)).left(50)},
           {u"Fonction"_qs, texte(champ(soc, i, u"ContactFonction"_qs + suffixe)).left(50)},
           {u"Remarques"_qs, QString(u""_qs)}});
    }
    remarquesEnEvenements(texte(champ(soc, i, u"Remarques"_qs)), numSoc);
    tr.valider();
  }

  // The offers' dates, as events of their companies.
  const QDate aujourdhui = Horloge::aujourdhui();
  for (int i = 0; i < offres.lignes.size(); ++i) {
    const qint64 numSoc = societe(cle(offres.valeur(i, cOffreSoc)));
    if (numSoc <= 0) continue;
    const QString reference = texte(champ(offres, i, u"ReferenceAO"_qs));
    {
      // The events of a company the user sees (found through the rule), about to be written.
      const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
      // An event of the company that already cites the reference means the offer was treated
      // before. This keeps a second run from writing the same events again.
      if (Sql::existe(u"SELECT Num FROM Evenements WHERE NumSoc = ? AND Detail LIKE ?"_qs +
                          Sql::clauseEchappement(),
                      {numSoc, u"%"_qs + Sql::echapperLike(reference) + u"%"_qs}))
        continue;
    }
    const QString intitule = texte(champ(offres, i, u"IntituleAO"_qs));
    const QVariant utilisateur = champ(offres, i, u"Utilisateur"_qs);
    // This text goes into each event of the offer, and the reference in it is what the test above
    // finds on a later run.
    const QString corps =
        u"Référence : "_qs + reference + kCRLFRepriseOffres + u"Intitulé : "_qs + intitule;
    auto evenement = [&](const QDateTime &quand, const QString &detail) {
      QVariantMap ev{{u"NumSoc"_qs, numSoc},
                     {u"DateCreationEvt"_qs, Horloge::maintenant()},
                     {u"Utilisateur"_qs, utilisateur},
                     {u"Detail"_qs, detail}};
      // Without a valid date the event is still written, with no DateEvenement.
      if (quand.isValid()) ev.insert(u"DateEvenement"_qs, quand);
      if (!utilisateur.isValid()) ev.remove(u"Utilisateur"_qs);
      Fiches::Evenements().inserer(ev);
    };
    Sql::Transaction tr;
    evenement(date(champ(offres, i, u"dateEmission"_qs)),
              u"Création de l'appel d'offre"_qs + kCRLFRepriseOffres + corps);
    const QDateTime limite = date(champ(offres, i, u"DateLimite"_qs));
    // A deadline or a start date already past gives no event, while one falling today does. An
    // offer thus yields one to three events, the creation one being written in every case.
    if (limite.isValid() && limite.date() >= aujourdhui)
      evenement(limite, u"Appel d'offre"_qs + kCRLFRepriseOffres + corps + kCRLFRepriseOffres +
                            u"Date limite de réponse"_qs);
    const QDateTime debut = date(champ(offres, i, u"DateDebut"_qs));
    if (debut.isValid() && debut.date() >= aujourdhui)
      evenement(debut, u"Appel d'offre"_qs + kCRLFRepriseOffres + corps + kCRLFRepriseOffres +
                           u"Date début de mission"_qs);
    // The events of one offer are committed together. If only the first were stored, the test on
    // the reference would skip the offer on the next run and the others would stay absent.
    tr.valider();
  }
}

}  // namespace Fonctionnel
