#include "imports/contactsoutlook.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/categories.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "imports/repriselisteinterne.h"
#include "imports/vcardlecture.h"
#include "mailfolder/dossieroutlook.h"

namespace ContactsOutlook {

Operation<QString(const QString &racine)> ChoixDossier("ContactsOutlook::ChoixDossier");

namespace {

const QString kLieuContactsOutlook = QStringLiteral("ImporterOutlook");

// One property line: its name (group prefix dropped, upper case), its parameters (upper
// case names; bare words go to TYPE) and its value decoded to text, not yet unescaped.
struct contactsOutlook_Ligne {
  QString nom;
  QStringList types;
  QString nomPropriete;  // NAME= of a user property
  QString valeur;
};

bool contactsOutlook_lireLigne(const QByteArray &ligne, contactsOutlook_Ligne *l) {
  // The value starts at the first ":" outside a quoted parameter.
  int deux = -1;
  bool guillemets = false;
  for (int i = 0; i < ligne.size(); ++i) {
    const char ch = ligne.at(i);
    if (ch == '"')
      guillemets = !guillemets;
    else if (ch == ':' && !guillemets) {
      deux = i;
      break;
    }
  }
  if (deux <= 0) return false;
  const QList<QByteArray> parts = ligne.left(deux).split(';');
  QString nom = QString::fromUtf8(parts.first()).trimmed().toUpper();
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  if (point >= 0) nom = nom.mid(point + 1);
  l->nom = nom;
  QString charset;
  bool qp = false, b64 = false;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QString p = QString::fromUtf8(parts.at(i)).trimmed();
    const qsizetype egal = p.indexOf(QLatin1Char('='));
    const QString cle = (egal < 0 ? QStringLiteral("TYPE") : p.left(egal).trimmed().toUpper());
    QString v = egal < 0 ? p : p.mid(egal + 1).trimmed();
    v.remove(QLatin1Char('"'));
    if (cle == QLatin1String("TYPE")) {
      for (const QString &t : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString u = t.trimmed().toUpper();
        if (u == QLatin1String("QUOTED-PRINTABLE"))
          qp = true;
        else if (u == QLatin1String("BASE64") || u == QLatin1String("B"))
          b64 = true;
        else
          l->types << u;
      }
    } else if (cle == QLatin1String("ENCODING")) {
      const QString u = v.toUpper();
      qp = qp || u == QLatin1String("QUOTED-PRINTABLE");
      b64 = b64 || u == QLatin1String("BASE64") || u == QLatin1String("B");
    } else if (cle == QLatin1String("CHARSET")) {
      charset = v;
    } else if (cle == QLatin1String("NAME")) {
      l->nomPropriete = v;
    }
  }
  QByteArray brut = ligne.mid(deux + 1);
  if (qp)
    brut = LectureVCard::DecoderQP(brut);
  else if (b64)
    brut = QByteArray::fromBase64(brut);
  l->valeur = LectureVCard::DecoderCharset(brut, charset);
  return true;
}

void contactsOutlook_adresse(const QStringList &a, QString *rue, QString *cp, QString *ville,
                             QString *pays) {
  *rue = a.value(2);
  *ville = a.value(3);
  *cp = a.value(5);
  *pays = a.value(6);
}

// A value as column `colonne` of `table` keeps it: a text longer than the column is not
// stored (the column stays empty on a new row).
QVariant contactsOutlook_stocke(const QString &table, const QString &colonne,
                                const QVariant &valeur) {
  const Schema::Table *t = Schema::table(table);
  const Schema::Colonne *c = t ? t->colonne(colonne) : nullptr;
  if (c && c->deborde(valeur)) return QString();
  return valeur;
}

// Every value of a new row of `table` as its column keeps it.
QVariantMap contactsOutlook_ajuster(const QString &table, QVariantMap ligne) {
  for (auto it = ligne.begin(); it != ligne.end(); ++it)
    it.value() = contactsOutlook_stocke(table, it.key(), it.value());
  return ligne;
}

// The first `n` characters of the first non-empty of the texts.
QString contactsOutlook_premierCourriel(const Contact &c, int n) {
  for (const QString &e : {c.Email1, c.Email2, c.Email3})
    if (!e.left(n).isEmpty()) return e.left(n);
  return QString();
}

QDate contactsOutlook_date(const QString &texte) {
  const QString t = texte.trimmed();
  for (const char *f : {"dd/MM/yyyy", "yyyy-MM-dd", "yyyyMMdd", "d/M/yyyy"}) {
    const QDate d = QDate::fromString(t.left(10), QLatin1String(f));
    if (d.isValid()) return d;
  }
  return {};
}

// The contacts folder of the run, or "" with the reason logged.
QString contactsOutlook_dossier(QString &dossier) {
  if (!Outlook::Disponible()) {
    Systeme::LogError(kLieuContactsOutlook, 0, Outlook::RaisonIndisponible());
    return QString();
  }
  const QString racine = QDir(Outlook::DossierContacts()).canonicalPath();
  if (racine.isEmpty()) {
    Systeme::LogError(
        kLieuContactsOutlook, 0,
        QStringLiteral("Dossier des contacts introuvable : %1").arg(Outlook::DossierContacts()));
    return QString();
  }
  if (!dossier.isEmpty()) return racine;
  const QString choisi = ChoixDossier(racine);
  if (choisi.isEmpty()) return QString();
  const QString canon = QDir(choisi).canonicalPath();
  // Only a folder of the layer's contacts tree.
  if (canon.isEmpty() || (canon != racine && !canon.startsWith(racine + QLatin1Char('/')))) {
    Systeme::LogError(kLieuContactsOutlook, 0,
                      QStringLiteral("Dossier hors des contacts : %1").arg(choisi));
    return QString();
  }
  dossier = canon == racine ? QFileInfo(racine).fileName() : QDir(racine).relativeFilePath(canon);
  return canon;
}

}  // namespace

QList<Contact> LireContacts(const QByteArray &octets) {
  QList<Contact> liste;
  Contact c;
  bool dans = false;
  bool adresseTravail = false;
  for (const QByteArray &ligne : LectureVCard::LignesLogiques(octets)) {
    contactsOutlook_Ligne l;
    if (!contactsOutlook_lireLigne(ligne.trimmed(), &l)) continue;
    const QString v = l.valeur.trimmed();
    if (l.nom == QLatin1String("BEGIN") &&
        v.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
      c = Contact();
      dans = true;
      adresseTravail = false;
      continue;
    }
    if (!dans) continue;
    if (l.nom == QLatin1String("END")) {
      if (c.FullName.isEmpty())
        c.FullName = (c.FirstName + QLatin1Char(' ') + c.LastName).simplified();
      liste << c;
      dans = false;
      continue;
    }
    const auto type = [&l](const char *t) { return l.types.contains(QLatin1String(t)); };
    if (l.nom == QLatin1String("FN")) {
      c.FullName = LectureVCard::Desechapper(v);
    } else if (l.nom == QLatin1String("N")) {
      const QStringList n = LectureVCard::Composantes(v);
      c.LastName = n.value(0).trimmed();
      c.FirstName = n.value(1).trimmed();
      c.MiddleName = n.value(2).trimmed();
      c.Title = n.value(3).trimmed();
    } else if (l.nom == QLatin1String("ORG")) {
      c.CompanyName = LectureVCard::Composantes(v).value(0).trimmed();
    } else if (l.nom == QLatin1String("TITLE")) {
      c.JobTitle = LectureVCard::Desechapper(v);
    } else if (l.nom == QLatin1String("NOTE")) {
      c.Body = LectureVCard::Desechapper(l.valeur);
    } else if (l.nom == QLatin1String("CATEGORIES")) {
      c.Categories = LectureVCard::Desechapper(v);
    } else if (l.nom == QLatin1String("URL")) {
      if (c.WebPage.isEmpty()) c.WebPage = LectureVCard::Desechapper(v);
    } else if (l.nom == QLatin1String("EMAIL")) {
      const QString e = LectureVCard::Desechapper(v);
      if (e.isEmpty()) continue;
      if (c.Email1.isEmpty())
        c.Email1 = e;
      else if (c.Email2.isEmpty())
        c.Email2 = e;
      else if (c.Email3.isEmpty())
        c.Email3 = e;
    } else if (l.nom == QLatin1String("ADR")) {
      const QStringList a = LectureVCard::Composantes(v);
      if (type("HOME") && !type("WORK")) {
        contactsOutlook_adresse(a, &c.HomeStreet, &c.HomePostalCode, &c.HomeCity,
                                &c.BusinessCountry);
      } else if (type("WORK") || !adresseTravail) {
        if (!type("WORK") && !c.BusinessStreet.isEmpty()) continue;
        contactsOutlook_adresse(a, &c.BusinessStreet, &c.BusinessPostalCode, &c.BusinessCity,
                                &c.BusinessCountry);
        adresseTravail = adresseTravail || type("WORK");
      }
    } else if (l.nom == QLatin1String("TEL")) {
      const QString t = LectureVCard::Desechapper(v);
      QString *cible = nullptr;
      if (type("FAX"))
        cible = &c.BusinessFax;
      else if (type("CELL"))
        cible = &c.MobileTelephone;
      else if (type("ASSISTANT") || type("X-ASSISTANT"))
        cible = &c.AssistantTelephone;
      else if (type("HOME"))
        cible = &c.HomeTelephone;
      else
        cible = &c.BusinessTelephone;
      if (cible->isEmpty()) *cible = t;
    } else if (l.nom == QLatin1String("X-PROPRIETE-UTILISATEUR")) {
      if (!l.nomPropriete.isEmpty())
        c.Proprietes << qMakePair(l.nomPropriete, LectureVCard::Desechapper(v));
    }
  }
  if (dans) liste << c;  // a card cut short by the end of the file
  return liste;
}

QString CleSociete(const Contact &c) {
  QString cle = c.CompanyName;
  if (!c.Email1.isEmpty() && cle.size() < 3) {
    const QString domaine = c.Email1.mid(c.Email1.indexOf(QLatin1Char('@')) + 1);
    cle = domaine.left(qMax<qsizetype>(0, domaine.size() - 3));
  }
  cle = TraitementChaines::NormaliserChaine(cle).left(50);
  if (cle.isEmpty()) cle = QStringLiteral("Particulier ") + c.FullName;
  return cle;
}

void NomsContact(const Contact &c, QString *nom, QString *prenom) {
  *nom = c.LastName.trimmed();
  *prenom = (c.FirstName + QLatin1Char(' ') + c.MiddleName).trimmed();
  if (!nom->isEmpty() && TraitementChaines::EstPrenom(*nom)) std::swap(*nom, *prenom);
  *nom = TraitementChaines::NomPropre(*nom);
  *prenom = TraitementChaines::NomPropre(*prenom);
  if (nom->isEmpty() && prenom->isEmpty()) *nom = c.Body;
}

namespace {

QString contactsOutlook_cleNom(const QString &nom) {
  return TraitementChaines::NormaliserChaine(nom).simplified();
}

}  // namespace

bool ContactParNom(const QString &nom, QString *adresse, QString *nomContact) {
  const QString cle = contactsOutlook_cleNom(nom);
  if (cle.isEmpty() || !Outlook::Disponible()) return false;
  QStringList fichiers;
  QDirIterator it(Outlook::DossierContacts(), {QStringLiteral("*.vcf"), QStringLiteral("*.VCF")},
                  QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
  while (it.hasNext()) fichiers << it.next();
  fichiers.sort();
  for (const QString &chemin : fichiers) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const Contact &c : LireContacts(f.readAll())) {
      const QString prenom = (c.FirstName + QLatin1Char(' ') + c.MiddleName).simplified();
      if (contactsOutlook_cleNom(c.FullName) != cle &&
          contactsOutlook_cleNom(prenom + QLatin1Char(' ') + c.LastName) != cle &&
          contactsOutlook_cleNom(c.LastName + QLatin1Char(' ') + prenom) != cle)
        continue;
      *adresse = !c.Email1.isEmpty() ? c.Email1 : !c.Email2.isEmpty() ? c.Email2 : c.Email3;
      *nomContact = (c.LastName + QLatin1Char(' ') + prenom).simplified();
      if (nomContact->isEmpty()) *nomContact = c.FullName;
      return true;
    }
  }
  return false;
}

namespace {

// The company row of a new company, with its telephone text and town for the contact.
QVariantMap contactsOutlook_societe(const Contact &c, const QString &cle, QString *telSoc,
                                    QString *villeSoc) {
  QVariantMap s = RepriseListe::Interne::LigneVide(QStringLiteral("Societes"));
  QString free4;
  QDate dateClient;
  for (qsizetype i = 0; i < qMin<qsizetype>(6, c.Proprietes.size()); ++i) {
    const auto &p = c.Proprietes.at(i);
    const QString suite =
        free4 + p.first + QStringLiteral(" : ") + p.second + QStringLiteral("\r\n");
    if (suite.size() <= 250) free4 = suite;
    if (p.first == QLatin1String("Date Renouvellement"))
      dateClient = contactsOutlook_date(p.second);
  }
  s[QStringLiteral("Free4")] = free4;
  if (dateClient.isValid())
    s[QStringLiteral("DateClient")] = dateClient;
  else
    s.remove(QStringLiteral("DateClient"));
  s[QStringLiteral("Remarques")] = c.Body.left(50);
  s[QStringLiteral("RaisonSociale")] = cle.left(50);
  QString adresse1 = c.BusinessStreet.left(60);
  QString cp;
  if (!adresse1.isEmpty()) {
    s[QStringLiteral("Adresse2")] = QString();
    const qsizetype saut = adresse1.indexOf(QLatin1Char('\n'));
    if (saut >= 0) {
      s[QStringLiteral("Adresse2")] = adresse1.mid(saut + 1).trimmed().left(50);
      adresse1 = adresse1.left(saut).trimmed();
    }
    *telSoc = c.BusinessTelephone.left(20);
    cp = c.BusinessPostalCode;
    *villeSoc = c.BusinessCity.left(25);
  } else {
    adresse1 = c.HomeStreet.left(60);
    cp = c.HomePostalCode;
    *villeSoc = c.HomeCity.left(25);
    *telSoc = c.HomeTelephone.left(20);
  }
  s[QStringLiteral("Adresse1")] = adresse1;
  if (telSoc->isEmpty()) *telSoc = c.AssistantTelephone.left(25);
  // The contact's own country (its address's), never the open card's.
  s[QStringLiteral("Telephone")] =
      ModTelephone::NormaliserTelephoneLigne(*telSoc, 1, c.BusinessCountry, cp);
  s[QStringLiteral("CP")] = cp;
  s[QStringLiteral("Ville")] = *villeSoc;
  s[QStringLiteral("Pays")] = c.BusinessCountry;
  s[QStringLiteral("Email")] = contactsOutlook_premierCourriel(c, 45);
  s[QStringLiteral("Fax")] = c.BusinessFax.left(20);
  s[QStringLiteral("SiteWeb")] = c.WebPage;
  // The trash is reached only by a deletion: a contact's category that names it is not taken
  // (said in the log), the company is made without one.
  const QString categorie =
      TraitementChaines::NormaliserChaine(Categories::NomCategorie(c.Categories));
  if (const QString refus = Categories::RefusNomCategorie(categorie); !refus.isEmpty()) {
    Systeme::LogError(QStringLiteral("ContactsOutlook"), 0,
                      cle.left(50) + QStringLiteral(" : ") + refus);
    s[QStringLiteral("Categorie")] = QString();
  } else {
    s[QStringLiteral("Categorie")] = categorie;
  }
  const Principale &p = principale();
  const QString service = p.Perso.value(QStringLiteral("MonService")).toString();
  s[QStringLiteral("Proprietaire")] =
      (p.vServicepourCV == 1 && !service.isEmpty()) ? service : p.Utilisateur;
  s[QStringLiteral("NomContact")] = c.FullName;
  s[QStringLiteral("DateCreation")] =
      c.CreationTime.isValid() ? c.CreationTime.date() : Horloge::aujourdhui();
  s[QStringLiteral("dtmaj")] = Horloge::maintenant();
  return s;
}

// The notes of a new company as dated events of its follow-up: a line that starts with a
// date starts an event (its time read from the rest of the line), the lines after it add to
// its text; what comes before the first date is dated 1 January 1970. False when a write
// failed.
bool contactsOutlook_evenements(qint64 num, const QString &body) {
  QString notes = body;
  if (!TraitementChaines::EstDate(notes)) notes = QStringLiteral("01/01/1970 ") + notes;
  notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList lignes = notes.split(QLatin1Char('\n'));
  const QDateTime maintenant = Horloge::maintenant();
  QVariantMap encours;
  const auto enregistrer = [&encours]() {
    if (encours.isEmpty()) return true;
    const bool ok = Fiches::Evenements()
                        .inserer(contactsOutlook_ajuster(QStringLiteral("Evenements"), encours))
                        .num > 0;
    encours.clear();
    return ok;
  };
  for (QString ligne : lignes) {
    ligne.remove(QLatin1Char(':'));
    if (ligne.left(3).toUpper() == QLatin1String("LE ")) ligne = ligne.mid(3);
    ligne = ligne.trimmed();
    if (TraitementChaines::NormaliserChaine(ligne).isEmpty()) continue;
    if (TraitementChaines::EstDate(ligne.left(10))) {
      if (!enregistrer()) return false;
      const QDate jour = ModEvenements::LireDate(ligne.left(10));
      const QTime heure = ModEvenements::LireHeure(ModEvenements::AnalyserHeure(ligne.mid(10)));
      encours = {
          {QStringLiteral("NumSoc"), num},
          {QStringLiteral("DateCreationEvt"), maintenant},
          {QStringLiteral("DateEvenement"), QDateTime(jour.isValid() ? jour : QDate(1970, 1, 1),
                                                      heure.isValid() ? heure : QTime(0, 0))},
          {QStringLiteral("Utilisateur"), QStringLiteral("Reprise")},
          {QStringLiteral("Detail"), ligne.mid(10).trimmed()},
          {QStringLiteral("dtmaj"), maintenant}};
    } else if (!encours.isEmpty()) {
      const QString d = encours.value(QStringLiteral("Detail")).toString();
      encours[QStringLiteral("Detail")] = d.isEmpty() ? ligne : d + QStringLiteral("\r\n") + ligne;
    }
  }
  // An event with no text at all (an empty note) is not made.
  if (!encours.isEmpty() && encours.value(QStringLiteral("Detail")).toString().isEmpty())
    encours.clear();
  return enregistrer();
}

// The next address of `texte` from `depuis`: the characters around the first "@" that lie
// between "-" and "z" and are not ":", without "<", ">", "]" and what follows its last letter
// or digit. `suite` is set after that "@"; false when no "@" is left.
bool contactsOutlook_adresseSuivante(const QString &texte, qsizetype depuis, QString *adresse,
                                     qsizetype *suite) {
  const qsizetype arobase = texte.indexOf(QLatin1Char('@'), depuis);
  if (arobase < 0) return false;
  const auto permis = [](QChar c) {
    return c.unicode() >= u'-' && c.unicode() <= u'z' && c != QLatin1Char(':');
  };
  qsizetype fin = arobase + 1;
  while (fin < texte.size() && permis(texte.at(fin))) ++fin;
  qsizetype debut = arobase;
  while (debut > depuis && permis(texte.at(debut - 1))) --debut;
  QString a = texte.mid(debut, fin - debut);
  a.remove(QLatin1Char('<'));
  a.remove(QLatin1Char('>'));
  a.remove(QLatin1Char(']'));
  // An address ends with a letter or a digit: the full stop or semicolon that closes the
  // sentence is not part of it.
  while (!a.isEmpty() && !a.back().isLetterOrNumber() && a.back() != QLatin1Char('@')) a.chop(1);
  *adresse = a;
  *suite = arobase + 1;
  return true;
}

// The name an address stands for: its part before "@" normalised, in proper case; a first
// letter and a second one that make no syllable give an initial ("jdupont": "J. Dupont").
QString contactsOutlook_nomAdresse(const QString &adresse) {
  const QString gauche = adresse.left(adresse.indexOf(QLatin1Char('@')));
  QString nom = TraitementChaines::NomPropre(TraitementChaines::NormaliserChaine(gauche));
  if (nom.size() >= 2 && !QStringLiteral("AEIOUY").contains(nom.at(0)) &&
      !QStringLiteral("aeiouyhrl").contains(nom.at(1)))
    nom = nom.left(1) + QStringLiteral(". ") + TraitementChaines::NomPropre(nom.mid(1));
  return nom;
}

// Contacts of company `num` made from the addresses written in long notes. An address that a
// contact already bears (any company) is left: a second run makes nothing. False when a
// lookup or a write failed.
bool contactsOutlook_contactsNotes(qint64 num, const QString &notes, QString *dernierEmail,
                                   int *crees) {
  if (notes.size() <= 100) return true;
  qsizetype pos = 0;
  QString adresse;
  qsizetype suite = 0;
  while (contactsOutlook_adresseSuivante(notes, pos, &adresse, &suite)) {
    pos = suite;
    const qsizetype arobase = adresse.indexOf(QLatin1Char('@'));
    // A lone "@" ("rdv @ 14h") names nobody.
    if (arobase <= 0 || arobase == adresse.size() - 1) continue;
    if (adresse == *dernierEmail) continue;
    const QString email = adresse.left(50);
    bool ok = false;
    const QList<QVariantMap> connus = [&] {
      // An address any contact bears, seen or not, is left; nothing is said of him.
      const Visibilite::Exemption e(Visibilite::LectureExempte::Doublon);
      return Sql::lignes(
          QStringLiteral("SELECT Num FROM Contacts WHERE Email = ?") + Sql::limite(1), {email},
          &ok);
    }();
    if (!ok) return false;
    if (!connus.isEmpty()) continue;
    const QString complet = contactsOutlook_nomAdresse(adresse);
    QString nom = complet, prenom;
    const qsizetype blanc = complet.indexOf(QLatin1Char(' '));
    if (blanc >= 0) {
      const QString premier = complet.left(blanc);
      const QString reste = complet.mid(blanc + 1).trimmed();
      if (TraitementChaines::EstPrenom(premier)) {
        prenom = premier;
        nom = reste;
      } else {
        prenom = reste;
        nom = premier;
      }
    }
    QVariantMap k = RepriseListe::Interne::LigneVide(QStringLiteral("Contacts"), 2);
    k[QStringLiteral("NumSoc")] = num;
    k[QStringLiteral("Prenom")] = prenom;
    k[QStringLiteral("Nom")] = nom;
    k[QStringLiteral("Telephone")] = QString();
    k[QStringLiteral("Mobile")] = QString();
    k[QStringLiteral("Fonction")] = QString();
    k[QStringLiteral("Remarques")] = QString();
    k[QStringLiteral("Email")] = email;
    k[QStringLiteral("dtmaj")] = Horloge::maintenant();
    if (Fiches::Contacts().inserer(contactsOutlook_ajuster(QStringLiteral("Contacts"), k)).num <= 0)
      return false;
    ++*crees;
    *dernierEmail = adresse;
  }
  return true;
}

}  // namespace

Resultat ImporterOutlook(QString &dossier, const AssistImportSoc::SuiviOutlook &suivi) {
  Resultat r;
  // The import creates companies and contacts: the right to create them.
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (QString refus = operationDroit.erreur(); !operationDroit.ok()) {
    r.avis = Systeme::Avis::Echec(refus);
    return r;
  }
  const QString chemin = contactsOutlook_dossier(dossier);
  if (chemin.isEmpty()) {
    dossier.clear();
    r.avis = Systeme::Avis::Echec(
        QStringLiteral("Le dossier que vous avez sélectionné n'est pas un dossier de Contacts"));
    return r;
  }
  r.lu = true;
  const QFileInfoList fichiers = QDir(chemin).entryInfoList(
      {QStringLiteral("*.vcf"), QStringLiteral("*.VCF")}, QDir::Files | QDir::Readable, QDir::Name);
  const qsizetype total = fichiers.size();
  QString dernierEmail;  // the address of the last contact this run made
  for (qsizetype i = 0; i < total; ++i) {
    if (suivi.Arret && suivi.Arret()) break;
    if (suivi.Progression) {
      suivi.Progression(int((i + 1) * 100 / total));
      // The bar painted and the assistant's stop button read between two files.
      if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
    QFile f(fichiers.at(i).filePath());
    if (!f.open(QIODevice::ReadOnly)) {
      Systeme::LogError(kLieuContactsOutlook, 0,
                        QStringLiteral("Fichier illisible : %1").arg(f.fileName()));
      ++r.echecs;
      continue;
    }
    for (Contact c : LireContacts(f.readAll())) {
      ++r.elements;
      c.CreationTime = fichiers.at(i).lastModified();
      const QString cle = CleSociete(c);
      if (cle.trimmed() == QLatin1String("Particulier")) continue;  // no name at all
      bool ok = true;
      Sql::Transaction t;
      const QString emailAvantElement = dernierEmail;
      QString telSoc, villeSoc;
      // The company the card names: one the user may not see takes no contact (its writer
      // refuses it, the card counts as not imported) and is named nowhere.
      const QList<QVariantMap> trouvees = [&] {
        const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
        return Sql::lignes(
            QStringLiteral("SELECT Num, Telephone, Ville FROM Societes WHERE RaisonSociale = ? "
                           "ORDER BY Num") +
                Sql::limite(1),
            {cle.left(50)}, &ok);
      }();
      if (!ok) {
        ++r.echecs;
        continue;
      }
      qint64 num = 0;
      bool creee = false;
      if (trouvees.isEmpty()) {
        num = Fiches::Societes()
                  .inserer(
                      contactsOutlook_ajuster(QStringLiteral("Societes"),
                                              contactsOutlook_societe(c, cle, &telSoc, &villeSoc)))
                  .num;
        if (num <= 0) {
          ++r.echecs;
          continue;
        }
        creee = true;
        if (!contactsOutlook_evenements(num, c.Body)) {
          ++r.echecs;
          continue;
        }
      } else {
        // An existing company: its stored telephone and town serve the contact.
        num = trouvees.first().value(QStringLiteral("Num")).toLongLong();
        telSoc = trouvees.first().value(QStringLiteral("Telephone")).toString();
        villeSoc = trouvees.first().value(QStringLiteral("Ville")).toString();
      }
      QString nom, prenom;
      NomsContact(c, &nom, &prenom);
      // Looked up as they would be stored (a name too long for its column is not).
      nom =
          contactsOutlook_stocke(QStringLiteral("Contacts"), QStringLiteral("Nom"), nom).toString();
      prenom = contactsOutlook_stocke(QStringLiteral("Contacts"), QStringLiteral("Prenom"), prenom)
                   .toString();
      // A person any contact is, seen or not, is not made again; nothing is said of him.
      const QList<QVariantMap> connus = [&] {
        const Visibilite::Exemption e(Visibilite::LectureExempte::Doublon);
        return Sql::lignes(QStringLiteral("SELECT Num FROM Contacts WHERE Nom = ? AND Prenom = ?") +
                               Sql::limite(1),
                           {nom, prenom}, &ok);
      }();
      if (!ok) {
        ++r.echecs;
        continue;
      }
      bool contactCree = false;
      if (connus.isEmpty()) {
        // The contact's numbers are in its own country, never the open card's.
        const QString pays = c.BusinessCountry;
        const QString cp = c.BusinessPostalCode.isEmpty() ? c.HomePostalCode : c.BusinessPostalCode;
        QVariantMap k = RepriseListe::Interne::LigneVide(QStringLiteral("Contacts"), 2);
        k[QStringLiteral("NumSoc")] = num;
        k[QStringLiteral("Prenom")] = prenom;
        k[QStringLiteral("Nom")] = nom;
        QString tel = ModTelephone::NormaliserTelephoneLigne(c.BusinessTelephone, 1, pays, cp);
        if (tel.isEmpty()) tel = telSoc;
        k[QStringLiteral("Telephone")] = tel;
        k[QStringLiteral("Mobile")] =
            ModTelephone::NormaliserTelephoneLigne(c.MobileTelephone, 1, pays, cp);
        k[QStringLiteral("Email")] = contactsOutlook_premierCourriel(c, 50);
        k[QStringLiteral("Fonction")] = c.JobTitle;
        k[QStringLiteral("Remarques")] = c.Title.isEmpty() ? QString() : c.Title + QLatin1Char(';');
        k[QStringLiteral("dtmaj")] = Horloge::maintenant();
        k = contactsOutlook_ajuster(QStringLiteral("Contacts"), k);
        if (Fiches::Contacts().inserer(k).num <= 0) {
          ++r.echecs;
          continue;
        }
        contactCree = true;
        dernierEmail = k.value(QStringLiteral("Email")).toString();
      }
      int deNotes = 0;
      if (!contactsOutlook_contactsNotes(num, c.Body, &dernierEmail, &deNotes) || !t.valider()) {
        dernierEmail = emailAvantElement;
        ++r.echecs;
        continue;
      }
      r.societesCreees += creee ? 1 : 0;
      r.contactsCrees += (contactCree ? 1 : 0) + deNotes;
    }
  }
  if (suivi.Info)
    suivi.Info(QStringLiteral("%1 contacts lus, %2 sociétés et %3 contacts créés")
                   .arg(r.elements)
                   .arg(r.societesCreees)
                   .arg(r.contactsCrees));
  r.avis = Systeme::Avis::Reussite(QStringLiteral("Traitement terminé"));
  return r;
}

}  // namespace ContactsOutlook
