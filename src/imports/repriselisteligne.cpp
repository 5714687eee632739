// The one row pipeline of a list import (repriselisteligne.h): what a row names, the company
// it is about, its contact, candidate, events and finance line, for a text file's records and
// a workbook's rows alike. Every value is bound; a target names a column only after the schema
// has it.
#include "imports/repriselisteligne.h"

#include <QSet>
#include <algorithm>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/sql.h"

namespace RepriseListe::Interne {

using ImportGroupe::Memoire;
using ImportGroupe::Ref;
using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserChaine;
using TraitementChaines::NormaliserNom;

namespace {

// The columns of a new row the block's later rows look at (by e-mail, by name, a company's
// postcode), kept apart from the row written: the row then gets its keys without being
// copied whole.
QVariantMap colonnesCherchees(const QVariantMap &ligne, std::initializer_list<QString> colonnes) {
  QVariantMap r;
  for (const QString &c : colonnes) {
    const auto it = ligne.constFind(c);
    if (it != ligne.cend()) r.insert(c, *it);
  }
  return r;
}

// Whether a text a row gives is what the base holds already, in other capitals or accents.
bool memeValeur(const QVariantMap &tenues, const QString &colonne, const QVariant &valeur) {
  const auto tenue = tenues.constFind(colonne);
  if (tenue == tenues.cend() || tenue->isNull()) return false;
  return valeur.typeId() == QMetaType::QString
             ? ImportGroupe::Cle(tenue->toString()) == ImportGroupe::Cle(valeur.toString())
             : *tenue == valeur;
}

// The postcode a company is looked up in before the row is read: as the run reads it, or
// none when its column could not hold it (the run then drops it).
QString codePostalCherche(const QString &cellule) {
  const QString cp = cellule.trimmed();
  const Schema::Colonne *c =
      Schema::table(QStringLiteral("Societes"))->colonne(QStringLiteral("CP"));
  return c && cp.size() > c->taille ? QString() : cp;
}

}  // namespace

// A row being written: what the base (or the block) holds, or the cleared row, and the columns
// changed.
struct RunLignes::Ecriture {
  QString table;
  Ref ref;  // none: a new row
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
    if (ValeurPour(*c, v, &val))
      fixer(c->nom, val);
    else if (!ref.existe() && val.isNull() && val.metaType().isValid())
      fixer(c->nom, val);  // a number it could not read: a new row's column stays empty
  }
  static Ecriture nouvelle(const QString &table, int premiere = 1) {
    Ecriture e;
    e.table = table;
    e.ligne = LigneVide(table, premiere);
    e.changes = e.ligne;
    return e;
  }
  static Ecriture existante(const QString &table, Ref ref, const QVariantMap &tenues) {
    Ecriture e;
    e.table = table;
    e.ligne = tenues;
    e.ref = ref;
    return e;
  }
};

ColonnesNom::ColonnesNom(const EtatReprise &e)
    : raison(e.ColRaisonSociale),
      email(e.ColEmail),
      emailContact(e.ColEmailContact),
      nom(e.ColNom),
      prenom(e.ColPrenom),
      cp(e.ColCP),
      nomContact(e.ColNomContact),
      emailCible(e.ColEmail >= 0 && !e.ChampColonne.value(e.ColEmail).isEmpty()),
      assistantCV(e.AssistantCVVisible),
      candidats(e.ModeCandidats),
      classeur(e.estClasseur()) {}

Nomme Nommer(const ColonnesNom &k, const QStringList &valeurs) {
  const auto c = [&](int i) { return i >= 0 && i < valeurs.size() ? valeurs.at(i) : QString(); };
  Nomme n;
  const QString cellule = NormaliserNom(c(k.raison)).left(kLongueurRaison);
  n.raison = cellule;
  // A workbook reads the e-mail of a column that has a target only.
  n.email = !k.classeur || k.emailCible ? c(k.email).trimmed() : QString();
  if (n.raison.isEmpty()) n.raison = TraitementChaines::SocieteDepuisEmail(n.email);
  if (n.raison.isEmpty() && n.email.indexOf(QLatin1Char('@')) >= 1)
    n.raison = NormaliserChaine(n.email.left(n.email.indexOf(QLatin1Char('@'))));
  // A person with no name gives no company either.
  const auto particulier = [](const QString &personne) {
    return personne.trimmed().isEmpty() ? QString() : QStringLiteral("Particulier ") + personne;
  };
  if (k.classeur) {
    // A workbook of candidates names each private company after its person.
    if (k.candidats && !n.raison.contains(QLatin1String("Particulier ")) && k.nom >= 0 &&
        k.prenom >= 0) {
      const QString p =
          particulier(NormaliserNom(c(k.prenom)) + QLatin1Char(' ') + NormaliserNom(c(k.nom)));
      if (!p.isEmpty()) n.raison = p;
    }
    if (n.raison.isEmpty() && k.nomContact >= 0)
      n.raison = particulier(NormaliserNom(c(k.nomContact)));
    if (n.raison.isEmpty() && k.nom >= 0) n.raison = particulier(NormaliserNom(c(k.nom)));
  } else {
    if (n.raison.isEmpty() && k.nom >= 0) n.raison = particulier(NormaliserNom(c(k.nom)));
    // The CV import assistant's candidates: each row's private company.
    if (k.assistantCV) {
      if (k.nom == -1 || k.prenom == -1) {
        if (!n.raison.isEmpty() && !n.raison.contains(QLatin1String("Particulier")))
          n.raison = QStringLiteral("Particulier ") + n.raison;
      } else {
        n.raison = particulier(
            (NormaliserNom(c(k.prenom)) + QLatin1Char(' ') + NormaliserNom(c(k.nom))).trimmed());
      }
    }
  }
  // The company cell as written, when the name is that cell's (not a candidate's company).
  if (!cellule.isEmpty() && n.raison == cellule && !(k.assistantCV && !k.classeur))
    n.telle = c(k.raison).trimmed().left(kLongueurRaison);
  n.nommee = !cellule.isEmpty() && (k.classeur || !k.assistantCV);
  n.deduit = k.raison >= 0 && cellule.isEmpty() && !k.assistantCV && !(k.classeur && k.candidats);
  n.cp = c(k.cp);
  return n;
}

RunLignes::RunLignes(EtatReprise &e, ResultatRun &r, const Suivi &suivi, bool classeur)
    : e(e),
      r(r),
      suivi(suivi),
      m_classeur(classeur),
      m_maj(e.MajI && (classeur || int(TraitementChaines::NombreEnTete(e.NbCols)) >= 3)),
      regle(Visibilite::Regle::courante()),
      m_laissees(e) {}

RunLignes::~RunLignes() = default;

QString RunLignes::lieu() const {
  return m_classeur ? QStringLiteral("RepriseListe - ImporterExcel")
                    : QStringLiteral("RepriseListe - Integrer");
}

void RunLignes::avertir(const QString &texte) {
  Systeme::LogError(lieu(), 0, texte);
  // One message for the run; the rest goes to the log.
  if (!m_averti) m_avertissement = texte;
  m_averti = true;
}

const QString &RunLignes::societeDepuisEmail(const QString &adresse) {
  if (adresse != m_adresse || adresse.isNull() != m_adresse.isNull()) {
    m_adresse = adresse;
    m_societeAdresse = TraitementChaines::SocieteDepuisEmail(adresse);
  }
  return m_societeAdresse;
}

QString RunLignes::mailContact() const {
  const QString m = v(e.ColEmailContact).trimmed();
  if (!m.isEmpty()) return m;
  return !m_classeur || (e.ColEmail >= 0 && !e.ChampColonne.value(e.ColEmail).isEmpty())
             ? v(e.ColEmail).trimmed()
             : QString();
}

QVariantMap RunLignes::tenues(const QString &table, const Memoire::Ligne &l) const {
  return l.ref.nouvelle() ? ecritures.colonnes(table, l.ref) : l.valeurs;
}

bool RunLignes::lire(Memoire &m, const QList<LigneLue> &lignes, const QList<Nomme> &nommes) {
  // The import's own look-up: a row of a company or contact the user may not see is left
  // (SocieteCachee), naming neither.
  const Visibilite::Exemption exemption(Visibilite::LectureExempte::Ecrivain);
  QStringList emails, raisons;
  QList<std::pair<QString, QString>> personnes;
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    const QStringList &valeurs = lignes.at(i).valeurs;
    const auto c = [&](int k) { return k >= 0 && k < valeurs.size() ? valeurs.at(k) : QString(); };
    const Nomme &n = nommes.at(i);
    emails << n.email << c(e.ColEmail) << c(e.ColEmailContact).trimmed();
    raisons << n.raison << FormesDuNom(n.telle);
    // A workbook of candidates finds them again by their name and first name.
    if (m_classeur && e.ModeCandidats) {
      const QString nom = !c(e.ColNom).isEmpty() ? c(e.ColNom) : c(e.ColNomContact);
      personnes << std::pair{nom, c(e.ColPrenom)} << std::pair{NomPropre(nom), c(e.ColPrenom)};
    }
  }
  QStringList colonnesSociete{u"RaisonSociale"_qs, u"CP"_qs},
      colonnesContact{u"Email"_qs, u"Nom"_qs, u"Prenom"_qs};
  // With the update option, the columns the rows may rewrite are read too: a value a row
  // repeats is no change.
  if (e.MajI) {
    colonnesSociete << u"NomContact"_qs << u"DateCreation"_qs << u"Adresse1"_qs << u"Adresse2"_qs
                    << u"SiteWeb"_qs << u"Email"_qs << u"Telephone"_qs << u"Fax"_qs
                    << u"Categorie"_qs;
    colonnesContact << u"Telephone"_qs << u"Mobile"_qs << u"Fonction"_qs;
    ColonnesNommees(e, colonnesSociete, colonnesContact);
  }
  // A company the user may not see is none of his rows', as if it did not exist for him: a row
  // naming it makes a company of his own (as a CV makes a candidate of his own), writes nothing
  // on it and names it nowhere; nor is a contact of such a company found by his address.
  const Filtre visibles = regle.societes(u"Societes"_qs);
  if (!m.charger(u"Contacts"_qs, colonnesContact, u"Email"_qs, emails,
                 regle.parSociete(u"Contacts.NumSoc"_qs)) ||
      !m.charger(u"Societes"_qs, colonnesSociete, u"RaisonSociale"_qs, raisons, visibles))
    return false;
  // The companies of the contacts known by their address, which the rows may rewrite and the
  // end message names.
  QStringList parAdresse;
  QSet<qint64> vues;
  const auto noter = [&](qint64 num, QStringList &nums) {
    if (num > 0 && !vues.contains(num)) {
      vues.insert(num);
      nums << QString::number(num);
    }
  };
  for (const QString &mail : std::as_const(emails))
    for (const Memoire::Ligne *k : m.trouver(u"Contacts"_qs, u"Email"_qs, mail))
      noter(k->societe.num, parAdresse);
  if (!m.charger(u"Societes"_qs, colonnesSociete, u"Num"_qs, parAdresse, visibles)) return false;
  // A contact is known again by his address, or by his name and first name in his company:
  // the contacts of the companies the rows may be about (those of their names in their
  // postcodes, those of their addresses), never every contact of a surname.
  QStringList societes = parAdresse;
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    const Nomme &n = nommes.at(i);
    const QString cp = codePostalCherche(n.cp);
    const QList<QByteArray> cles{ImportGroupe::Cle(cp), ImportGroupe::Cle(NormaliserChaine(cp))};
    const QStringList formes = FormesDuNom(n.telle) << n.raison;
    for (const QString &forme : formes)
      for (const Memoire::Ligne *s : m.trouver(u"Societes"_qs, u"RaisonSociale"_qs, forme)) {
        const QVariant tenu = s->valeurs.value(u"CP"_qs);
        const QByteArray cle = tenu.isNull() ? QByteArray() : ImportGroupe::Cle(tenu.toString());
        if (cle.isEmpty() || cp.isEmpty() || cles.contains(cle)) noter(s->ref.num, societes);
      }
  }
  if (!m.charger(u"Contacts"_qs, colonnesContact, u"NumSoc"_qs, societes,
                 regle.parSociete(u"Contacts.NumSoc"_qs)))
    return false;
  return personnes.isEmpty() ||
         m.chargerPaires(u"CV"_qs,
                         {u"Nom"_qs, u"Prenom"_qs, u"CP"_qs, u"StatutCV"_qs, u"Fonction"_qs},
                         u"Nom"_qs, u"Prenom"_qs, personnes,
                         // A candidate the user may not see is none of his rows'.
                         regle.candidats(u"CV"_qs).et(regle.parSociete(u"CV.NumSoc"_qs)));
}

bool RunLignes::bloc(const QList<LigneLue> &lignes, const QList<Nomme> &nommes, QFile *journal) {
  if (lignes.isEmpty()) return true;
  // The block's figures and named lines, added to the run's once the base holds them.
  static_cast<BilanLignes &>(*this) = {};
  QStringList journaux;
  const auto decider = [&] {
    for (qsizetype i = 0; i < lignes.size(); ++i)
      if (ligne(lignes.at(i), nommes.at(i)) && m_classeur) journaux << lignes.at(i).texte;
  };
  if (!ImportGroupe::EcrireBloc(
          memoire, ecritures, [&](Memoire &m) { return lire(m, lignes, nommes); }, decider,
          &m_erreur))
    return false;
  noterLaissees(lignes);
  // Only what the base holds now is counted.
  r += *this;
  r.ecrites += int(lignes.size());
  if (journal && journal->isOpen())
    for (const QString &t : std::as_const(journaux)) journal->write((t + crlf()).toUtf8());
  if (!m_avertissement.isEmpty() && suivi.message) suivi.message(m_avertissement);
  m_avertissement.clear();
  return true;
}

void RunLignes::laisser(qint64 ligne, const QStringList &valeurs, const QString &motif) {
  m_laissees.ecrire(ligne, valeurs, motif);
  r.fichierLaissees = m_laissees.chemin();
}

void RunLignes::noterLaissees(const QList<LigneLue> &lignes) {
  // Each list of the block's end message, with the reason its sentence gives.
  const std::pair<const QList<qint64> *, QString> listes[] = {
      {&sansNom, QStringLiteral("Aucune société nommée : ligne non intégrée")},
      {&cachees, QStringLiteral("Société que vous ne voyez pas : ligne non intégrée")},
      {&adressesCachees, QStringLiteral("Adresse e-mail d'un contact d'une société que vous ne "
                                        "voyez pas : ligne non intégrée")},
      {&personnesAilleurs, QStringLiteral("Personne déjà contact d'une autre société : restée "
                                          "là, la société de la ligne écrite sans elle")},
      {&adressesAilleurs, QStringLiteral("Adresse e-mail d'un contact d'une autre société : "
                                         "écrite sur aucun contact")},
      {&adressesCollegues, QStringLiteral("Adresse e-mail d'un autre contact de la société : "
                                          "écrite sur aucun contact")},
      {&raisonsCoupees,
       QStringLiteral("Raison sociale de plus de %1 caractères : tronquée").arg(kLongueurRaison)},
      {&illisibles, QStringLiteral("Nombre illisible : non repris")},
      {&tropLongues, QStringLiteral("Code postal trop long pour la base : non repris")},
      {&remarquesLongues, MotifRemarqueLongue()},
      {&corbeille, QStringLiteral("Catégorie au nom de la corbeille : ligne non intégrée")},
  };
  QHash<qint64, QStringList> motifs;
  for (const auto &[liste, motif] : listes)
    for (const qint64 ligne : *liste)
      if (!motifs[ligne].contains(motif)) motifs[ligne] << motif;
  if (motifs.isEmpty()) return;
  for (const LigneLue &l : lignes)
    if (const auto it = motifs.constFind(l.ligne); it != motifs.cend())
      m_laissees.ecrire(l.ligne, l.valeurs, it->join(QStringLiteral(" ; ")));
  r.fichierLaissees = m_laissees.chemin();
}

bool RunLignes::ligne(const LigneLue &l, const Nomme &lu) {
  // A number of the row the reader refuses, or a value too long for its column, is not taken:
  // the end message names the line.
  const SuiviIllisibles suiviIllisibles(illisibles, tropLongues, l.ligne);
  UneFoisParLigne compte(integres, connus);
  texte = l.texte;
  vals = l.valeurs;
  m_ligne = l.ligne;
  m_remarqueTenue = false;
  PreparerCodesPostaux(e, vals);
  // The trash is reached only by a deletion: a row whose category names it is left whole and
  // named at the end; the other rows go on.
  QString refusCategorie;
  CategorieDeLaLigne(e, vals, &refusCategorie);
  if (!refusCategorie.isEmpty()) {
    corbeille << l.ligne;
    Systeme::LogError(lieu(), 0,
                      QStringLiteral("Ligne %1 non intégrée : ").arg(l.ligne) + refusCategorie);
    return false;
  }
  // Its name and e-mail as the lookups read them, its postcode as just read: the same form
  // for a workbook's row as for a text file's ("4000-447" is looked up as the company holds it).
  Nomme n = lu;
  n.cp = v(e.ColCP);
  // A name longer than its column is cut: the end message says which lines.
  if (e.ColRaisonSociale >= 0 && e.ColRaisonSociale < vals.size())
    RaisonCoupee(NormaliserNom(vals.at(e.ColRaisonSociale)), l.ligne, raisonsCoupees);

  // The company the row names (its company cells), or when it names none the one of the
  // contact holding its address; a contact's address never chooses another one.
  const QString nom = !v(e.ColNom).isEmpty() ? v(e.ColNom) : v(e.ColNomContact);
  const SocieteVisee visee = SocieteDeLigneParNoms(memoire, n.telle, n.raison, n.nommee, n.cp, nom,
                                                   v(e.ColPrenom), mailContact());
  // The row's company is the one its cells name, whoever its person is.
  Ref societe = visee.societe;
  if (n.raison.trimmed().isEmpty() && !societe.existe()) {
    // Nothing to name a company by: told, and nothing of the row is written.
    sansNom << l.ligne;
    Systeme::LogError(lieu(), 0,
                      QStringLiteral("Ligne %1 sans nom de société, non intégrée : ").arg(l.ligne) +
                          texte.left(200));
    return false;
  }
  if (societe.existe() && !societe.nouvelle() && SocieteCachee(regle, societe.num, m_cachees)) {
    // A company the acting user may not see: nothing of the row is written, its line is named.
    LaisserLigneCachee(visee, cachees, adressesCachees, l.ligne, lieu(), texte);
    return false;
  }
  // The same person known in a company the acting user may not see is not his to rewrite.
  Memoire::Ligne *personne = PersonneModifiable(visee, regle, m_cachees);
  NoterAdresseAilleurs(memoire, visee, personne, l.ligne, adressesAilleurs, personnesAilleurs,
                       personnesAilleursNommees);
  if (visee.adresseCollegue) adressesCollegues << l.ligne;
  m_visee = visee;
  compte.lue = true;
  // The person the row names who is a contact of another company stays there as he is: a row
  // about another company changes nothing on his card. The row's company is written all the
  // same, without him.
  const bool etroite = !m_classeur && int(TraitementChaines::NombreEnTete(e.NbCols)) < 3;
  m_email = n.email;
  if (societe.existe() && !(m_classeur && m_maj)) {
    societeConnue(societe, visee, personne);
  } else {
    Memoire::Ligne *trouvee = memoire.parRef(u"Societes"_qs, societe);
    if (!trouvee && n.deduit) nomDeduit << l.ligne;
    societe = societeEcrite(trouvee, n, visee, personne, texte);
    // A narrow file's second column: its candidate by the row's address.
    if (etroite && !trouvee) etroit(n.email, visee.societe, false);
  }
  // The row's event and finance line go with its person, where he stays.
  if (personne) societe = personne->societe;
  if (e.ModeFinance) EcrireFinance(sql, ecritures, e, vals, societe);
  evenement(societe);
  return true;
}

void RunLignes::societeConnue(Ref societe, const SocieteVisee &visee, Memoire::Ligne *personne) {
  // Its main contact's name only from the contact the row writes there.
  const bool nomContact = !personne && contact(societe, visee, nullptr).permis;
  if (m_classeur) {
    if (personne) return;
    // A workbook's row about a known company also writes its remarks on the day they were made.
    QString detail, proprietaire, date;
    for (int k = 0; k <= derniere(); ++k) {
      const QString cible = e.ChampColonne.at(k);
      if (cible == QLatin1String("REMARQUES") || cible.toUpper() == QLatin1String("DETAIL"))
        detail += v(k) + crlf();
      if (cible == QLatin1String("PROPRIETAIRE")) proprietaire = v(k);
      if (cible == QLatin1String("DATE EVENEMENT")) date = v(k);
    }
    if (proprietaire.isEmpty()) proprietaire = principale().Utilisateur;
    const QDate jour = LireDate(date);
    if (detail.isEmpty() || !jour.isValid()) return;
    AjouterEvenement(sql, ecritures, societe, jour, jour, proprietaire, detail);
    return;
  }
  // A text file's update option rewrites the company too (a narrow file by its second
  // column, etroit).
  if (!m_maj) {
    if (int(TraitementChaines::NombreEnTete(e.NbCols)) < 3) etroit(m_email, societe, nomContact);
    return;
  }
  Memoire::Ligne *connue = memoire.parRef(u"Societes"_qs, societe);
  const QVariantMap tenu = connue ? tenues(u"Societes"_qs, *connue) : QVariantMap();
  Ecriture s = Ecriture::existante(u"Societes"_qs, societe, tenu);
  valeursSociete(s, true);
  // The name it was found by stays as the base writes it.
  s.changes.remove(u"RaisonSociale"_qs);
  GarderNomContact(s.changes, nomContact, false);
  SansAdresseDAutrui(s.changes, m_visee, false);
  reecrire(s, tenu);
  if (s.changes.isEmpty()) return;
  enregistrer(s);
  // The block's later rows compare with what is written now.
  if (connue)
    for (auto it = s.changes.cbegin(); it != s.changes.cend(); ++it)
      connue->valeurs.insert(it.key(), it.value());
  ++integres;
}

RunLignes::ContactEcrit RunLignes::contact(Ref societe, const SocieteVisee &visee,
                                           const QString *nomNouveau) {
  ContactEcrit r;
  const QString prenom = v(e.ColPrenom), adresse = mailContact();
  QString nom = v(e.ColNom).trimmed();
  if (nom.isEmpty()) nom = v(e.ColNomContact).trimmed();
  // The company's contact of that address, or of that name and first name.
  if (Memoire::Ligne *trouve = ContactConnu(memoire, societe, nom, prenom, adresse)) {
    r.ref = trouve->ref;
    r.permis = NomContactPermis(false, true, visee);
    if (!e.MajI) {
      ++connus;
      return r;
    }
    // Rewritten where it stands: it keeps its company, the one it was found under, its name
    // as the base spells it, and its remarks.
    const QVariantMap tenu = tenues(u"Contacts"_qs, *trouve);
    Ecriture c = Ecriture::existante(u"Contacts"_qs, trouve->ref, tenu);
    QString titre;
    valeursContact(c, titre, true);
    if (!nom.isEmpty()) c.fixer(u"Nom"_qs, nom);
    for (const QString &laissee : {u"NumSoc"_qs, u"Remarques"_qs}) c.changes.remove(laissee);
    GarderNomConnu(tenu, c.changes);
    reecrire(c, tenu);
    if (c.changes.isEmpty()) {
      ++connus;
      return r;
    }
    enregistrer(c);
    for (auto it = c.changes.cbegin(); it != c.changes.cend(); ++it)
      if (trouve->valeurs.contains(it.key())) trouve->valeurs.insert(it.key(), it.value());
    ++integres;
    return r;
  }
  // A known company takes a contact of a row that names one (a new company is made with its
  // row's).
  if (!nomNouveau && nom.isEmpty() && adresse.isEmpty()) return r;
  Ecriture c = Ecriture::nouvelle(u"Contacts"_qs, 2);
  QString titre;
  valeursContact(c, titre, false);
  if (nomNouveau)
    c.fixer(u"Nom"_qs, *nomNouveau);
  else if (EstVide(c.ligne, u"Nom"_qs) && e.ColNomContact > 0)
    c.fixer(u"Nom"_qs, v(e.ColNomContact));
  // A row that names no person (no name, first name or address of his own) makes no contact.
  if (SansPersonne(c.ligne, v(e.ColEmail))) return r;
  ++integres;
  if (!titre.isEmpty())
    c.fixer(u"Remarques"_qs, TraitementChaines::CiviliteCourte(titre) + QLatin1Char(';'));
  remarqueDuContact(c, societe);
  c.ligne.remove(u"NumSoc"_qs);
  PrenomDeLaCellule(c.ligne, {v(e.ColNom), v(e.ColNomContact)});
  sql.couper(u"Contacts"_qs, c.ligne);
  r.ref = ecritures.contact(c.ligne, societe);
  memoire.ajouter(
      u"Contacts"_qs,
      {r.ref, colonnesCherchees(c.ligne, {u"Email"_qs, u"Nom"_qs, u"Prenom"_qs}), societe});
  r.cree = true;
  r.permis = NomContactPermis(true, false, visee);
  return r;
}

QString RunLignes::remarque() const {
  QStringList r;
  for (int k = 0; k <= derniere() && k < vals.size(); ++k)
    if (e.ChampColonne.at(k) == QLatin1String("REMARQUES") && !vals.at(k).trimmed().isEmpty())
      r << vals.at(k).trimmed();
  return r.join(crlf());
}

bool RunLignes::evenementDate() const {
  for (int k = 0; k <= derniere() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if ((cible == QLatin1String("DATE EVENEMENT") || cible == QLatin1String("DATEEVENEMENT")) &&
        LireDate(vals.at(k)).isValid())
      return true;
  }
  return false;
}

void RunLignes::remarqueDuContact(Ecriture &c, Ref societe) {
  const QString texte = remarque();
  if (texte.isEmpty()) return;
  const Schema::Colonne *colonne = Schema::table(u"Contacts"_qs)->colonne(u"Remarques"_qs);
  const QString tenue = c.ligne.value(u"Remarques"_qs).toString();
  if (tenue == texte && (!colonne || colonne->taille <= 0 || texte.size() <= colonne->taille))
    return;
  // The card keeps what its column holds, marked as cut; nothing else of it is lost.
  if (tenue == texte && colonne)
    c.fixer(u"Remarques"_qs, texte.left(colonne->taille - 1) + QChar(0x2026));
  if (!remarquesLongues.contains(m_ligne)) remarquesLongues << m_ligne;
  // Whole in the company's memo this row wrote, or in the row's own dated event; else in an
  // event of today on the company, naming the person.
  if (m_remarqueTenue || evenementDate()) return;
  const QString personne = (c.ligne.value(u"Prenom"_qs).toString() + QLatin1Char(' ') +
                            c.ligne.value(u"Nom"_qs).toString())
                               .trimmed();
  AjouterEvenement(
      sql, ecritures, societe, Horloge::aujourdhui(), Horloge::aujourdhui(),
      m_classeur ? principale().Utilisateur : QStringLiteral("Reprise"),
      (personne.isEmpty() ? QStringLiteral("Remarque : ")
                          : QStringLiteral("Remarque sur ") + personne + QStringLiteral(" : ")) +
          texte);
}

void RunLignes::valeursContact(Ecriture &c, QString &titre, bool connu) {
  for (int k = 0; k <= derniere() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[k] = tel(vals.at(k), e, vals);
    if (cible == QLatin1String("TITRE")) vals[k] = CiviliteContact(vals.at(k));
    const QString &val = vals.at(k);
    // The file's spelling. A known contact's phone is rewritten from his own columns only.
    if (!connu || !numeroDeSociete(cible)) c.remplirCible(cible, val, connu);
    if (cible == QLatin1String("TITRE")) titre = val;
    if (cible == QLatin1String("EMAIL CONTACT")) c.fixer(u"Email"_qs, val);
    if (cible == QLatin1String("LIGNE DIRECTE")) c.fixer(u"Telephone"_qs, tel(val, e, vals));
  }
  if (!m_visee.adresseDAutrui()) return;
  // Another contact's address: a known contact keeps his own, a new one has none.
  if (connu) {
    c.changes.remove(u"Email"_qs);
  } else {
    c.fixer(u"Email"_qs, QString());
  }
}

void RunLignes::valeursSociete(Ecriture &s, bool ecraser) {
  for (int k = 0; k <= derniere() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[k] = tel(vals.at(k), e, vals);
    const QString val = vals.at(k);
    if (cible == QLatin1String("CP VILLE")) {
      const auto [cp, ville] = CodePostalEtVille(val);
      s.fixer(u"CP"_qs, cp);
      s.fixer(u"Ville"_qs, ville);
    }
    QString valeur = val;
    if (m_classeur) {
      // A workbook's cell is taken without its quotes, a free text field cut to 50.
      valeur.remove(QLatin1Char('"'));
      if (cible == QLatin1String("FREE1") || cible == QLatin1String("FREE2") ||
          cible == QLatin1String("FREE3"))
        valeur = valeur.left(50);
    }
    s.remplirCible(cible, valeur, ecraser);
    // An empty cell of a numeric field is no 0: the field stays empty (or as it was).
    if (val.trimmed().isEmpty()) continue;
    if (cible == QLatin1String("FREE5") || cible == QLatin1String("FREE6")) {
      if (const std::optional<double> n = ControleSaisie::LireNombre(val))
        s.fixer(cible == QLatin1String("FREE5") ? u"Free5"_qs : u"Free6"_qs, *n);
      else
        NombreIllisible(cible, val);
    }
    if (cible == QLatin1String("EFFECTIF"))
      s.fixer(u"Effectif"_qs, TraitementChaines::NombreEnTete(val));
    if (cible == QLatin1String("CA")) {
      if (const std::optional<double> ca = LireChiffreAffaires(val))
        s.fixer(u"CA"_qs, *ca);
      else if (!s.ref.existe())
        s.fixer(u"CA"_qs, ValeurIllisible());  // not the cleared 0 of a new row
    }
  }
}

void RunLignes::reecrire(Ecriture &w, const QVariantMap &tenu) {
  // Empty cells erase nothing; what the row holds already, in its capitals or accents, or a
  // phone number written another way, is no change.
  RetirerValeursVides(w.changes);
  RetirerTelephonesEgaux(tenu, w.changes, e, vals);
  for (auto it = w.changes.begin(); it != w.changes.end();)
    it = memeValeur(tenu, it.key(), it.value()) ? w.changes.erase(it) : std::next(it);
}

Ref RunLignes::enregistrer(Ecriture &w) {
  if (w.ref.nouvelle()) {
    sql.couper(w.table, w.changes);
    ecritures.modifier(w.table, w.ref, w.changes);
    return w.ref;
  }
  if (w.ref.existe()) {
    if (!w.changes.isEmpty()) {
      sql.couper(w.table, w.changes);
      ecritures.modifierBase(w.table, w.changes, Filtre(u"Num = ?"_qs, {w.ref.num}));
    }
    return w.ref;
  }
  w.ligne.remove(u"Num"_qs);
  sql.couper(w.table, w.ligne);
  return ecritures.societe(w.ligne);
}

Ref RunLignes::societeEcrite(Memoire::Ligne *trouvee, const Nomme &n, const SocieteVisee &visee,
                             Memoire::Ligne *personne, const QString &ligneLue) {
  const QVariantMap tenu = trouvee ? tenues(u"Societes"_qs, *trouvee) : QVariantMap();
  Ecriture s = trouvee ? Ecriture::existante(u"Societes"_qs, trouvee->ref, tenu)
                       : Ecriture::nouvelle(u"Societes"_qs);
  valeursSociete(s, m_classeur && m_maj);
  // The company's memo this row writes holds the row's remark whole.
  const QString notes = remarque();
  m_remarqueTenue = !notes.isEmpty() && (!trouvee || s.changes.contains(u"Remarques"_qs)) &&
                    s.ligne.value(u"Remarques"_qs).toString().contains(notes);
  // Another contact's address is not the company's either (nor gives it a site).
  SansAdresseDAutrui(s.changes, visee, !trouvee);
  if (!trouvee) SansAdresseDAutrui(s.ligne, visee, true);
  // The window's category, and what is derived from the row (the main contact's name, the
  // day of creation, a site from the company's address), are for a new company: one found
  // again keeps its category and takes only what the row's cells say.
  if (!trouvee) {
    if (!e.Categorie.isEmpty()) s.fixer(u"Categorie"_qs, e.Categorie);
    // A text file's category that starts with a number is marked as one ("N2019").
    const QString categorie = s.ligne.value(u"Categorie"_qs).toString();
    if (!m_classeur && TraitementChaines::NombreEnTete(categorie) > 0)
      s.fixer(u"Categorie"_qs, QLatin1Char('N') + categorie);
  }
  // The name of the contact a new company is given: its name cells; a row naming its company
  // gives in "Email" the company's own address ("contact@..."), which names no person; a row
  // naming no company is about that address: its contact is named from it.
  QString nom = v(e.ColNom).trimmed();
  if (nom.isEmpty()) nom = v(e.ColNomContact).trimmed();
  const QString mailSoc = v(e.ColEmail);
  if (!n.nommee && nom.isEmpty() && !mailSoc.isEmpty() && !societeDepuisEmail(mailSoc).isEmpty())
    nom = NomPropre(NormaliserChaine(mailSoc.left(mailSoc.indexOf(QLatin1Char('@')))));
  // None for a company whose person is a contact of another company.
  if (!trouvee && !personne && EstVide(s.ligne, u"NomContact"_qs)) s.fixer(u"NomContact"_qs, nom);
  if (!trouvee) {
    s.fixer(u"RaisonSociale"_qs, n.raison);
    // A text file's company is made today; a workbook's keeps a day of creation it gives.
    if (!m_classeur || !Sql::lireDate(s.ligne.value(u"DateCreation"_qs)).isValid())
      s.fixer(u"DateCreation"_qs, Horloge::aujourdhui());
  }
  if (s.ligne.value(u"Adresse2"_qs).toString() == s.ligne.value(u"Adresse1"_qs).toString() &&
      !s.ligne.value(u"Adresse2"_qs).toString().isEmpty())
    s.fixer(u"Adresse2"_qs, u""_qs);
  const QString mail = s.ligne.value(u"Email"_qs).toString();
  if (!trouvee && EstVide(s.ligne, u"SiteWeb"_qs) && !societeDepuisEmail(mail).isEmpty())
    s.fixer(u"SiteWeb"_qs, (m_classeur ? QStringLiteral("http://www.") : QStringLiteral("www.")) +
                               mail.mid(mail.indexOf(QLatin1Char('@')) + 1));
  if (!trouvee && e.AssistantCVVisible && e.ModeCandidats)
    s.fixer(u"Categorie"_qs, u"CANDIDATS"_qs);
  // A contact of the row's person, as the file spells it (none when the row names nobody, nor
  // when its person is a contact of another company). A known company's first: it takes as
  // its main contact's name only the one of the contact the row writes there.
  ContactEcrit fait;
  if (trouvee) {
    // The name it was found by stays as the base writes it: a "Transports d'Arc" row leaves
    // the "TRANSPORTS D ARC" an earlier import stored.
    s.changes.remove(u"RaisonSociale"_qs);
    if (!personne) fait = contact(trouvee->ref, visee, &nom);
    GarderNomContact(s.changes, fait.permis, false);
    reecrire(s, tenu);
  }
  const Ref societe = enregistrer(s);
  // A new company is a creation, whether or not the row names a person.
  if (!trouvee || !s.changes.isEmpty()) ++integres;
  if (!trouvee) {
    memoire.ajouter(u"Societes"_qs,
                    {societe, colonnesCherchees(s.ligne, {u"RaisonSociale"_qs, u"CP"_qs}), {}});
    if (!personne) fait = contact(societe, visee, &nom);
    if (!fait.permis && !EstVide(s.ligne, u"NomContact"_qs))
      ecritures.modifier(u"Societes"_qs, societe, {{u"NomContact"_qs, QString()}});
  } else {
    for (auto it = s.changes.cbegin(); it != s.changes.cend(); ++it)
      trouvee->valeurs.insert(it.key(), it.value());
  }
  // The creation's event for a row that made its company or its contact, saying which; a row
  // found again as it stands adds none.
  if (!trouvee || fait.cree)
    AjouterEvenementCreation(ecritures, societe,
                             m_classeur ? QStringLiteral("MS Excel") : QStringLiteral("CSV"),
                             ligneLue, fait.cree);
  if (e.ModeCandidats && !personne) candidat(societe, fait.ref);
  return societe;
}

void RunLignes::candidat(Ref societe, Ref contact) {
  if (!m_classeur) {
    // A text file's candidate is made with its row's company and contact.
    QVariantMap cv = LigneVide(u"CV"_qs);
    for (int j = 0; j <= derniere() && j < vals.size(); ++j) {
      const QString cible = e.ChampColonne.at(j);
      if (cible.isEmpty() || vals.at(j).isEmpty()) continue;
      if (estTelephone(cible)) vals[j] = tel(vals.at(j), e, vals);
      remplir(cv, u"CV"_qs, cible, vals.at(j), true, true);
    }
    if (cv.value(u"ContenuCV"_qs).toString().size() < 5)
      cv[u"ContenuCV"_qs] = cv.value(u"Fonction"_qs).toString() +
                            QStringLiteral("||||||||CV créé par intégration d'un fichier Excel");
    cv[u"StatutCV"_qs] = u"Candidats sans CV"_qs;
    cv.remove(u"Num"_qs);
    sql.couper(u"CV"_qs, cv);
    if (!contact.existe()) cv.insert(u"NumContact"_qs, 0);
    ecritures.candidat(cv, societe, contact);
    return;
  }
  // A workbook's candidate is found again by his name, first name and postcode.
  const QString nom = NomPropre(!v(e.ColNom).isEmpty() ? v(e.ColNom) : v(e.ColNomContact));
  const QString prenom = v(e.ColPrenom), cp = v(e.ColCP);
  // The postcode as the candidate holds it, or in the search form an earlier run wrote.
  const QByteArray clePrenom = ImportGroupe::Cle(prenom);
  const QList<QByteArray> clesCp{ImportGroupe::Cle(cp), ImportGroupe::Cle(NormaliserChaine(cp))};
  Memoire::Ligne *trouve = nullptr;
  for (Memoire::Ligne *c : memoire.trouver(u"CV"_qs, u"Nom"_qs, nom)) {
    const QVariant p = c->valeurs.value(u"Prenom"_qs), codePostal = c->valeurs.value(u"CP"_qs);
    if (!p.isNull() && !codePostal.isNull() && ImportGroupe::Cle(p.toString()) == clePrenom &&
        clesCp.contains(ImportGroupe::Cle(codePostal.toString()))) {
      trouve = c;
      break;
    }
  }
  if (trouve && !m_maj) return;
  Ecriture cv = trouve ? Ecriture::existante(u"CV"_qs, trouve->ref, tenues(u"CV"_qs, *trouve))
                       : Ecriture::nouvelle(u"CV"_qs);
  for (int k = 0; k <= derniere() && k < vals.size(); ++k) {
    const QString cible = e.ChampColonne.at(k);
    if (cible.isEmpty()) continue;
    if (estTelephone(cible)) vals[k] = tel(vals.at(k), e, vals);
    cv.remplirCible(cible, NomPropre(vals.at(k)), m_maj);
  }
  cv.fixer(u"ContenuCV"_qs,
           cv.ligne.value(u"Fonction"_qs).toString() +
               QStringLiteral("||||||||CV créé par intégration d'un fichier Excel"));
  cv.fixer(u"DateIntegration"_qs, Horloge::aujourdhui());
  if (EstVide(cv.ligne, u"StatutCV"_qs)) cv.fixer(u"StatutCV"_qs, e.Categorie);
  if (trouve) {
    cv.changes.remove(u"NumSoc"_qs);
    cv.changes.remove(u"NumContact"_qs);
    RetirerValeursVides(cv.changes);
    enregistrer(cv);
    // A candidate of the base takes the row's company and contact once they have their keys
    // (one made earlier in the block keeps its own).
    if (!trouve->ref.nouvelle())
      ecritures.relier(u"CV"_qs, trouve->ref.num, societe,
                       contact.existe() ? contact : Ref::base(0));
    return;
  }
  for (const QString &c : {u"Num"_qs, u"NumSoc"_qs, u"NumContact"_qs}) cv.ligne.remove(c);
  sql.couper(u"CV"_qs, cv.ligne);
  if (!contact.existe()) cv.ligne.insert(u"NumContact"_qs, 0);
  const Ref nouveau = ecritures.candidat(cv.ligne, societe, contact);
  memoire.ajouter(
      u"CV"_qs,
      {nouveau, colonnesCherchees(cv.ligne, {u"Nom"_qs, u"Prenom"_qs, u"CP"_qs}), societe});
}

// Files of at most three columns: the second column updates a candidate or a company. Such a
// run writes each record before the next one is read, so these updates see the records
// before them. The company rewritten is the one the row names, not every company of its name.
void RunLignes::etroit(const QString &email, Ref societe, bool nomContact) {
  const QString t = e.ChampColonne.at(1);
  const QString val = v(1);
  if (!email.isEmpty()) {
    const Schema::Colonne *c = Schema::table(u"CV"_qs)->colonne(t);
    // The company of the address among those the user may see (a hidden one is none).
    const QList<QVariantMap> socs = [&] {
      const Visibilite::Exemption exemption(Visibilite::LectureExempte::Ecrivain);
      const Filtre f =
          Sql::avecCondition(u"SELECT DISTINCT NumSoc FROM Contacts"_qs,
                             Filtre(u"Email = ?"_qs, {email}).et(regle.parSociete(u"NumSoc"_qs)));
      return Sql::lignes(f.sql(), f.valeurs());
    }();
    QVariant valeur;
    // Like the single-row subquery it stands for: one company, or nothing is changed.
    if (c && socs.size() == 1 &&
        !SocieteCachee(regle, socs.first().value(u"NumSoc"_qs).toLongLong(), m_cachees) &&
        ValeurPour(*c, val, &valeur)) {
      QVariantMap colonnes{{c->nom, valeur}};
      sql.couper(u"CV"_qs, colonnes);
      ecritures.modifierBase(u"CV"_qs, colonnes,
                             Filtre(u"NumSoc = ?"_qs, {socs.first().value(u"NumSoc"_qs)}));
    }
  }
  if (!t.isEmpty() && societe.existe()) {
    const Schema::Colonne *c = Schema::table(u"Societes"_qs)->colonne(t);
    QVariant valeur;
    if (c && c->genre != Schema::Genre::Compteur && ValeurPour(*c, val, &valeur)) {
      QVariantMap colonnes{{c->nom, valeur}};
      GarderNomContact(colonnes, nomContact, false);
      SansAdresseDAutrui(colonnes, m_visee, false);
      if (colonnes.isEmpty()) return;
      sql.couper(u"Societes"_qs, colonnes);
      if (societe.nouvelle())
        ecritures.modifier(u"Societes"_qs, societe, colonnes);
      else
        ecritures.modifierBase(u"Societes"_qs, colonnes, Filtre(u"Num = ?"_qs, {societe.num}));
    }
  }
}

// The history event of a row that has a company, a date and a detail.
void RunLignes::evenement(Ref societe) {
  QString detail, date, proprietaire;
  for (int j = 0; j <= derniere(); ++j) {
    const QString cible = e.ChampColonne.at(j).toUpper();
    if (cible.isEmpty()) continue;
    if (cible == QLatin1String("REMARQUES") || cible == QLatin1String("DETAIL"))
      detail += v(j) + crlf();
    if ((cible == QLatin1String("PROPRIETAIRE") || cible == QLatin1String("UTILISATEUR")) &&
        !v(j).isEmpty())
      proprietaire = v(j);
    if (cible == QLatin1String("DATE EVENEMENT") || cible == QLatin1String("DATEEVENEMENT"))
      date = v(j);
  }
  // A text file's events are the import's own, a workbook's the user's.
  if (proprietaire.isEmpty())
    proprietaire = m_classeur ? principale().Utilisateur : QStringLiteral("Reprise");
  if (!societe.existe() || date.isEmpty() || TraitementChaines::CouperBlancs(detail).isEmpty())
    return;
  const QDate jour = LireDate(date);
  if (!jour.isValid()) {
    const QString message =
        m_classeur ? QStringLiteral("Date d'événement illisible, l'événement n'est pas écrit : ")
                   : QStringLiteral("Date d'événement illisible : ");
    if (m_classeur)
      avertir(message + date);
    else
      Systeme::LogError(lieu(), 0, message + date);
    return;
  }
  AjouterEvenement(sql, ecritures, societe, jour, Horloge::aujourdhui(), proprietaire, detail);
  // A text file's run counts its events among what it wrote.
  if (!m_classeur) ++integres;
}

}  // namespace RepriseListe::Interne
