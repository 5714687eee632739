#include "imports/vcardimport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/sql.h"
#include "imports/assistimportsoc.h"
#include "imports/repriselisteinterne.h"

namespace ImportVCard {

namespace {

const QString kLieuVCardImport = QStringLiteral("ImportVCard");
constexpr qint64 kMaxOctets = qint64(200) * 1024 * 1024;

// The first value of the first row; `ok` false when the statement could not run.
QVariant premier(const QString &sql, const QVariantList &valeurs, bool *ok) {
  const QList<QVariantMap> l = Sql::lignes(sql + Sql::limite(1), valeurs, ok);
  if (l.isEmpty()) return {};
  return l.first().value(l.first().firstKey());
}

// The company whose name is the organisation as read or its search key.
qint64 chercherSociete(const QString &organisation, bool *ok) {
  const QString cle = TraitementChaines::NormaliserChaine(organisation).left(50);
  return premier(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? OR "
                                "RaisonSociale = ? ORDER BY Num"),
                 {organisation, cle}, ok)
      .toLongLong();
}

qint64 creerSociete(const LectureVCard::Carte &c) {
  QVariantMap s = RepriseListe::Interne::LigneVide(QStringLiteral("Societes"));
  const QStringList &a = c.Adresse;
  // A street of several lines: the first one is the street, the rest the extended address.
  QStringList rue = a.value(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString &r : rue) r = r.trimmed();
  QString adresse2 = a.value(1);
  if (rue.size() > 1) {
    const QString suite = rue.mid(1).join(QLatin1Char(' '));
    adresse2 = adresse2.isEmpty() ? suite : adresse2 + QLatin1Char(' ') + suite;
  }
  s[QStringLiteral("RaisonSociale")] = TraitementChaines::NormaliserChaine(c.Organisation);
  s[QStringLiteral("Adresse1")] = rue.value(0);
  s[QStringLiteral("Adresse2")] = adresse2.simplified();
  s[QStringLiteral("CP")] = a.value(5);
  s[QStringLiteral("Ville")] = a.value(3);
  s[QStringLiteral("Pays")] = a.value(6);
  s[QStringLiteral("NomContact")] = c.NomLu();
  s[QStringLiteral("Telephone")] = c.TelTravail.isEmpty() ? c.TelAutre : c.TelTravail;
  s[QStringLiteral("Fax")] = c.Fax;
  s[QStringLiteral("DateCreation")] = Horloge::aujourdhui();
  s[QStringLiteral("SiteWeb")] = c.SiteWeb;
  // A note that came encoded is decoded already; a plain one may still hold codes.
  const QString note = c.Note.left(250);
  s[QStringLiteral("Free4")] = c.NoteCodee ? note : Systeme::DecoderTexte(note);
  s[QStringLiteral("Email")] = c.Email;
  s[QStringLiteral("Categorie")] = QString::fromLatin1(CategorieVCard);
  s.remove(QStringLiteral("DateClient"));
  return Sql::inserer(QStringLiteral("Societes"), s);
}

}  // namespace

Issue ImporterCarte(const LectureVCard::Carte &c, qint64 *numSoc, bool *societeCreee) {
  *numSoc = 0;
  *societeCreee = false;
  if (!c.AUnNom() && !c.EstCarteSociete()) return Issue::SansNom;
  const bool carteSociete = c.EstCarteSociete();
  QString nom, prenom;
  c.NomPrenom(&nom, &prenom);

  bool ok = true;
  // A contact that holds the card's address is the card's person.
  if (!c.Email.isEmpty()) {
    const QVariant connu = premier(
        QStringLiteral("SELECT NumSoc FROM Contacts WHERE Email = ? ORDER BY Num"), {c.Email}, &ok);
    if (!ok) return Issue::Echec;
    if (connu.isValid()) {
      *numSoc = connu.toLongLong();
      return Issue::Connue;
    }
  }
  qint64 num = chercherSociete(c.Organisation, &ok);
  if (!ok) return Issue::Echec;
  if (num > 0) {
    if (carteSociete) {
      *numSoc = num;
      return Issue::Connue;
    }
    // Without an address, the same name in the same company is the same person.
    if (c.Email.isEmpty()) {
      const QVariant meme = premier(
          QStringLiteral("SELECT Num FROM Contacts WHERE NumSoc = ? AND Nom = ? AND Prenom = ?"),
          {num, nom, prenom}, &ok);
      if (!ok) return Issue::Echec;
      if (meme.isValid()) {
        *numSoc = num;
        return Issue::Connue;
      }
    }
  }

  Sql::Transaction t;
  if (num <= 0) {
    num = creerSociete(c);
    if (num <= 0) return Issue::Echec;
    *societeCreee = true;
  }
  const QDateTime maintenant = Horloge::maintenant();
  const qint64 evt =
      Sql::inserer(QStringLiteral("Evenements"),
                   {{QStringLiteral("NumSoc"), num},
                    {QStringLiteral("DateEvenement"), maintenant},
                    {QStringLiteral("DateCreationEvt"), maintenant},
                    {QStringLiteral("Utilisateur"), QStringLiteral("Systeme")},
                    {QStringLiteral("Detail"),
                     QStringLiteral("Création par fichier VCF, par ") + principale().Utilisateur}});
  if (evt < 0) return Issue::Echec;
  if (!carteSociete) {
    QVariantMap k = RepriseListe::Interne::LigneVide(QStringLiteral("Contacts"), 2);
    k[QStringLiteral("NumSoc")] = num;
    k[QStringLiteral("Nom")] = nom;
    k[QStringLiteral("Prenom")] = prenom;
    k[QStringLiteral("Fonction")] = c.Titre;
    k[QStringLiteral("Service")] = c.Service;
    k[QStringLiteral("Telephone")] = c.TelAutre;
    k[QStringLiteral("Mobile")] = c.TelMobile;
    k[QStringLiteral("Email")] = c.Email;
    if (Sql::inserer(QStringLiteral("Contacts"), k) < 0) return Issue::Echec;
  }
  if (!t.valider()) return Issue::Echec;
  *numSoc = num;
  return Issue::Creee;
}

Resultat Importer(const QString &chemin) {
  Resultat r;
  if (chemin.isEmpty() || !QFileInfo(chemin).isFile()) return r;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    r.erreur = QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(chemin);
    Systeme::LogError(kLieuVCardImport, 0, r.erreur);
    return r;
  }
  // The file is read whole: a size no address book reaches keeps the memory bounded.
  if (f.size() > kMaxOctets) {
    r.erreur = QStringLiteral(
                   "Le fichier %1 dépasse %2 Mo : ce n'est pas un carnet de cartes de "
                   "visite que le programme peut lire.")
                   .arg(chemin)
                   .arg(kMaxOctets / (1024 * 1024));
    Systeme::LogError(kLieuVCardImport, 0, r.erreur);
    return r;
  }
  const QByteArray octets = f.readAll();
  r.lu = true;
  const QList<LectureVCard::Carte> cartes = LectureVCard::Lire(octets);
  r.cartes = int(cartes.size());
  if (cartes.isEmpty()) {
    r.erreur = QStringLiteral("Le fichier %1 ne contient aucune carte de visite.").arg(chemin);
    Systeme::LogError(kLieuVCardImport, 0, r.erreur);
    return r;
  }
  for (const LectureVCard::Carte &c : cartes) {
    qint64 num = 0;
    bool creee = false;
    switch (ImporterCarte(c, &num, &creee)) {
      case Issue::SansNom:
        ++r.sansNom;
        break;
      case Issue::Connue:
        ++r.connues;
        break;
      case Issue::Creee:
        ++r.creees;
        break;
      case Issue::Echec:
        ++r.echecs;
        Systeme::LogError(kLieuVCardImport, 0,
                          QStringLiteral("Carte de %1 non importée (%2)").arg(c.NomLu(), chemin));
        break;
    }
    if (creee) ++r.societesCreees;
    if (num > 0) r.numSoc = num;
  }
  return r;
}

void MontrerSociete(qint64 numSoc) {
  if (numSoc <= 0 || !Systeme::FeuilleVisible(AssistImportSoc::EcranSocietes())) return;
  const QWidget *principal = Systeme::FenetrePrincipale();
  if (principal && principal->isMinimized()) return;
  Ecrans::AppelerEcran(AssistImportSoc::EcranSocietes(), "AfficherItem", {numSoc});
}

QString ImporterFichiers(const QStringList &chemins) {
  int creees = 0, connues = 0;
  qint64 numSoc = 0;
  QStringList echecs;
  for (const QString &chemin : chemins) {
    const Resultat r = Importer(chemin);
    creees += r.creees;
    connues += r.connues;
    if (r.numSoc > 0) numSoc = r.numSoc;
    if (!r.ok()) echecs << QDir::toNativeSeparators(chemin);
  }
  if (!echecs.isEmpty())
    Systeme::AfficherMessage(
        QStringLiteral("Erreur lors de l'import de cette carte de visite :\r\n") +
            echecs.join(QStringLiteral("\r\n")),
        false);
  MontrerSociete(numSoc);
  AssistImportSoc::RechargerListeSocietes();
  return QStringLiteral("%1 carte(s) de visite intégrée(s), %2 déjà connue(s)")
      .arg(creees)
      .arg(connues);
}

bool ImporterVCard(const QString &chemin) {
  const Resultat r = Importer(chemin);
  if (!r.lu && r.erreur.isEmpty()) return true;
  MontrerSociete(r.numSoc);
  return r.ok();
}

}  // namespace ImportVCard
