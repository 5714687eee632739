/*
 * Turns a stored contact row into the texts a window edits, and the edited texts back into a row,
 * without touching a widget. Charger checks that the contact's company may be seen, reads the row
 * and passes it to DepuisLigne, which splits the civility off the remarks and tidies the numbers.
 * Enregistrer goes the other way through ColonnesContact, then carries the name over to a private
 * person's company and to the candidate card inside the same transaction. The Chargement given by
 * the load must come back to the save, because its row is the base for detecting another user's
 * change.
 */
#include "companies/formcontactregles.h"

#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QUrl>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/journal.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "companies/reglesfiche.h"
#include "data/conflit.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ReglesContact {

namespace {

// Scans the keys because a QVariantMap lookup is case-sensitive, while a column may come back as
// "NUM" or "Num". A missing column and a Null one both give an empty text, so callers cannot tell
// them apart.
QString fcTexte(const QVariantMap &ligne, const char *colonne) {
  for (auto it = ligne.cbegin(); it != ligne.cend(); ++it)
    if (it.key().compare(QLatin1String(colonne), Qt::CaseInsensitive) == 0)
      return it.value().isNull() ? QString() : it.value().toString();
  return QString();
}

}  // namespace

// --- load ---------------------------------------------------------------------------------------

QString CiviliteDevinee(const QString &prenom) {
  if (prenom.isEmpty()) return QString();
  // The exceptions are compared on the normalised key, written here in capitals; EstFeminin
  // receives the first name as it was typed.
  const QString cle = TraitementChaines::NormaliserChaine(prenom);
  if (cle == QLatin1String("CLAUDE") || cle == QLatin1String("DOMINIQUE") ||
      cle == QLatin1String("CYRILLE"))
    return QString();
  return TraitementChaines::EstFeminin(prenom) ? QStringLiteral("Mme") : QStringLiteral("M.");
}

// "Mme;rappeler" has its ";" at index 3: the result is "Mme" and `reste` gets "rappeler". From
// index 6 on, a ";" is ordinary punctuation and the remarks come back whole. The limit of five
// characters before the ";" matches the cut to 5 in RemarquesEcrites, so what is written there can
// be split again here.
QString CiviliteDesRemarques(const QString &remarques, QString *reste) {
  const qsizetype p = remarques.indexOf(QLatin1Char(';'));
  if (p < 0 || p > 5) {
    if (reste) *reste = remarques;
    return QString();
  }
  if (reste) *reste = remarques.mid(p + 1);
  return remarques.left(p);
}

// "06" and "07" count at the start alone, since a fixed number such as 0140060708 contains both
// further in. The longer forms are specific enough to be searched for anywhere, as in "+33 (0)6".
bool TelephoneEstMobile(const QString &t) {
  // The stored forms looked at before any formatting: national, "(0)6" display, "00336".
  for (const char *debut : {"06", "07"})
    if (t.startsWith(QLatin1String(debut))) return true;
  for (const char *dans : {"0)6", "0)7", "00336", "00337"})
    if (t.contains(QLatin1String(dans))) return true;
  return false;
}

Chargement DepuisLigne(const QVariantMap &ligne) {
  Chargement c;
  c.trouve = !ligne.isEmpty();
  Fiche &f = c.fiche;
  if (!c.trouve) return c;
  // Empty or non-numeric text converts to 0, which is also the value for "no contact" and "no
  // company".
  f.Num = fcTexte(ligne, "Num").toLongLong();
  f.NumSoc = fcTexte(ligne, "NumSoc").toLongLong();
  f.Titre = fcTexte(ligne, "Titre");
  f.Nom = fcTexte(ligne, "Nom");
  f.Prenom = fcTexte(ligne, "Prenom");
  f.Fonction = fcTexte(ligne, "Fonction");
  f.Service = fcTexte(ligne, "Service");
  f.Telephone = fcTexte(ligne, "Telephone");
  f.Mobile = fcTexte(ligne, "Mobile");
  f.Email = fcTexte(ligne, "Email");
  const QString remarques = fcTexte(ligne, "Remarques");
  f.Remarques = remarques;
  // A mobile kept in the fixed-telephone column moves to the mobile field.
  if (f.Mobile.isEmpty() && TelephoneEstMobile(f.Telephone)) {
    f.Mobile = f.Telephone;
    f.Telephone.clear();
  }
  // Formatting waits until the mobile has changed field, because TelephoneEstMobile recognises the
  // stored forms. When the row already has a mobile, the telephone stays where it is.
  if (!f.Telephone.isEmpty())
    f.Telephone = ModTelephone::NormaliserTelephone(f.Telephone, ModTelephone::Affichage);
  if (!f.Mobile.isEmpty())
    f.Mobile = ModTelephone::NormaliserTelephone(f.Mobile, ModTelephone::Affichage);
  f.Fonction = f.Fonction.replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
  // The guess fills an empty title only, and it runs before the remarks are looked at so that a
  // stored civility replaces it.
  if (f.Titre.isEmpty() && !f.Prenom.isEmpty()) f.Titre = CiviliteDevinee(f.Prenom);
  QString reste;
  const QString civilite = CiviliteDesRemarques(remarques, &reste);
  // The position is tested again instead of `civilite` being empty: remarks starting with ";" also
  // give an empty civility, yet their separator still has to be taken off.
  if (remarques.indexOf(QLatin1Char(';')) >= 0 && remarques.indexOf(QLatin1Char(';')) <= 5) {
    f.Titre = TraitementChaines::NomPropre(civilite);
    f.Remarques = reste;
  }
  // Searched once the prefix is gone, with this exact spelling and case.
  c.emailIncorrect = f.Remarques.contains(QLatin1String("Email incorrect"));
  return c;
}

Chargement Charger(qint64 num) {
  // A new contact leaves `trouve` and `manque` both false; a read that failed differs from it by
  // `manque` alone.
  if (num <= 0) return {};
  // A contact opens only where his company does: the card reads him through the company's
  // rule, and says so when his company is one the user may not see.
  const Filtre visibles = Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"));
  // An empty filter means no visibility condition applies, so the extra query is spared.
  if (!visibles.estVide()) {
    QVariant numSoc;
    {
      // The company number has to be known even for a hidden company, otherwise the user could not
      // be told why the card stays shut. The braces end the exemption's life before the visibility
      // test.
      const Visibilite::Exemption regle(Visibilite::LectureExempte::Regle);
      numSoc = Sql::valeur(QStringLiteral("SELECT NumSoc FROM Contacts WHERE Num = ?"), {num});
    }
    // A contact without company, or a number without row, gives 0 here and goes on to the read
    // below, which decides.
    if (numSoc.toLongLong() > 0 && !Visibilite::SocieteVisible(numSoc.toLongLong())) {
      Chargement c;
      c.manque = true;
      c.message = Visibilite::TexteSocieteCachee();
      return c;
    }
  }
  // The filter travels with the read as well, so the test above serves to choose the message and
  // is not the sole barrier.
  const Fiches::Resultat lu = ReglesFiche::LireVisible(Fiches::Contacts(), num, visibles);
  if (!lu.ecrit()) {
    Chargement c;
    c.manque = true;
    c.message = lu.messageADire(QStringLiteral("La lecture du contact a échoué"));
    return c;
  }
  Chargement c = DepuisLigne(lu.ligne);
  // The fields are already reshaped, so the untouched row is kept beside them: Enregistrer
  // compares with what the base held, not with what was displayed.
  c.ligne = lu.ligne;
  return c;
}

// --- field rules --------------------------------------------------------------------------------

QString NomSaisi(const QString &nom) {
  // "dupont" equals its own lower case and is recased; "Dupont" or "McDonald" holds a capital, is
  // taken as deliberate and stays as typed.
  return nom == nom.toLower() ? TraitementChaines::CasseNom(nom) : nom;
}

QString PrenomSaisi(const QString &prenom) {
  return TraitementChaines::CassePrenom(prenom);
}

QString FonctionSaisie(const QString &fonction) {
  static const std::pair<const char *, const char *> table[] = {
      {"DG", "Directeur Général"},
      {"DA", "Directeur Administratif"},
      {"PDG", "Président Directeur Général"},
      {"RH", "Ressources Humaines"},
      {"HR", "Ressources Humaines"},
      {"RRH", "Responsable Ressources Humaines"},
      {"DRH", "Directeur des Ressources Humaines"},
      {"BDM", "Business Developpement Manager"},
      {"DAF", "Directeur Administratif et Financier"}};
  const QString cle = fonction.toUpper();
  // The whole text must match: "drh" is expanded, "DRH adjoint" is not. The table holds UTF-8
  // bytes, so the long form goes through fromUtf8 to keep its accents.
  for (const auto &[abrege, long_] : table)
    if (cle == QLatin1String(abrege)) return QString::fromUtf8(long_);
  return fonction;
}

int LongueurMaxRemarques(const QString &titre) {
  // The extra 1 is the ";" between the two: "Mme" leaves 50 - (3 + 1) = 46 characters.
  return 50 - (int(titre.size()) + 1);
}

const QStringList &Services() {
  static const QStringList s{QStringLiteral("Direction"),           QStringLiteral("Secretariat"),
                             QStringLiteral("Comptabilité"),        QStringLiteral("Informatique"),
                             QStringLiteral("Ressources humaines"), QStringLiteral("Commercial"),
                             QStringLiteral("Juridique"),           QStringLiteral("Exploitation"),
                             QStringLiteral("Approvisionnement")};
  return s;
}

// --- links --------------------------------------------------------------------------------------

QStringList Liens(const QString &nom, const QString &prenom) {
  QStringList items;
  // A name with a space must reach 8 characters to do alone; otherwise both names need at least 3.
  // "Le Goff" has 7, so it still needs a first name.
  const bool assez =
      (nom.contains(QLatin1Char(' ')) && nom.size() > 7) || (nom.size() > 2 && prenom.size() > 2);
  if (!assez) return items;
  for (const QVariantMap &l :
       Sql::lignes(QStringLiteral("SELECT TitreLien, Lien FROM Liens ORDER BY Num"))) {
    const QString lien = fcTexte(l, "Lien");
    if (!lien.contains(QLatin1String("#nom#"))) continue;
    // Title and address travel in one string, and AdresseLien takes the address back from index
    // 49. The 50 blanks guarantee that a title of up to 49 characters ends before that point, so
    // changing one number means changing the other.
    items << fcTexte(l, "TitreLien") + QString(50, QLatin1Char(' ')) + lien;
  }
  return items;
}

QString TexteRecherche(const QString &texte) {
  return TraitementChaines::NormaliserChaine(texte).toLower();
}

QString AdresseLien(const QString &item, const QString &nom, const QString &prenom,
                    const QString &raisonSociale) {
  QString lien = item.mid(49).trimmed();
  lien.replace(QLatin1String("#nom#"), TexteRecherche(nom));
  lien.replace(QLatin1String("#raisonsociale#"), TexteRecherche(raisonSociale));
  lien.replace(QLatin1String("#prenom#"), TexteRecherche(prenom));
  while (lien.contains(QLatin1String("++"))) lien.replace(QLatin1String("++"), QLatin1String("+"));
  // Values that come out empty leave stray separators: "#nom#+#prenom#+#raisonsociale#" without a
  // first name gives "dupont++acme", reduced to "dupont+acme" by the loop, and without a company
  // the last "+" goes here.
  if (lien.endsWith(QLatin1Char('+'))) lien.chop(1);
  lien.replace(QLatin1Char(' '), QLatin1Char('+'));
  const QUrl url(lien);
  // The template comes from a table, so its scheme is checked after the substitutions. An address
  // without scheme is refused too, and the caller recognises a refusal by the empty text.
  const QString schema = url.scheme().toLower();
  if (!url.isValid() || (schema != QLatin1String("http") && schema != QLatin1String("https")))
    return QString();
  return lien;
}

// --- save ---------------------------------------------------------------------------------------

QString RemarquesEcrites(const QString &titre, const QString &remarques) {
  // Cut to 5, the civility puts its ";" at index 5 at the furthest, the last position
  // CiviliteDesRemarques accepts.
  const QString t = titre.left(5);
  if (t.isEmpty()) return remarques.left(50);
  return (t + QLatin1Char(';') + remarques).left(50);
}

QVariantMap ColonnesContact(const Fiche &fiche, Fiche *ecrite, QStringList *avertissements) {
  // Starting from a copy carries Num and NumSoc through unchanged.
  Fiche e = fiche;
  // Each text is cut to its column, and each cut is said once the contact is stored.
  const auto couper = [avertissements](const QString &texte, int taille, const char *libelle) {
    // A text exactly as long as its column passes without a warning. With no list to fill the cut
    // is silent, as when Enregistrer runs the loaded fields through here for comparison.
    if (texte.size() <= taille) return texte;
    if (avertissements)
      *avertissements << ControleSaisie::MessageCoupe(QString::fromUtf8(libelle), taille);
    return texte.left(taille);
  };
  // Casing comes before cutting, so the limit applies to the text really stored.
  e.Nom = couper(TraitementChaines::CasseNom(fiche.Nom), 30, "Nom");
  e.Prenom = couper(TraitementChaines::CassePrenom(fiche.Prenom), 30, "Prénom");
  e.Telephone = couper(fiche.Telephone, 20, "Téléphone");
  e.Mobile = couper(fiche.Mobile, 20, "Mobile");
  e.Email = couper(fiche.Email, 50, "E-mail");
  e.Fonction = couper(fiche.Fonction, 50, "Fonction");
  // The title is cut before the remarks because their room depends on it: "Mme" leaves 46, and 3 +
  // 1 + 46 = 50. The cut in RemarquesEcrites then removes nothing more, so no character is lost
  // without a warning.
  e.Titre = couper(fiche.Titre, 5, "Titre");
  // The remarks share their column with the civility.
  e.Remarques =
      couper(fiche.Remarques, e.Titre.isEmpty() ? 50 : 50 - int(e.Titre.size()) - 1, "Remarques");
  // A department of up to 50 characters is kept whole, a longer one cut to 30.
  e.Service = fiche.Service.size() <= 50 ? fiche.Service : couper(fiche.Service, 30, "Service");

  QVariantMap colonnes{{QStringLiteral("Nom"), e.Nom},
                       {QStringLiteral("Prenom"), e.Prenom},
                       {QStringLiteral("Fonction"), e.Fonction},
                       {QStringLiteral("Service"), e.Service},
                       {QStringLiteral("Telephone"), e.Telephone},
                       {QStringLiteral("Mobile"), e.Mobile},
                       {QStringLiteral("Email"), e.Email},
                       {QStringLiteral("Remarques"), RemarquesEcrites(e.Titre, e.Remarques)}};
  const qint64 numSoc = fiche.NumSoc;
  // Without a company the key is left out altogether, so an update leaves the row's existing link
  // as it stands.
  if (numSoc > 0) colonnes.insert(QStringLiteral("NumSoc"), numSoc);
  if (ecrite) *ecrite = e;
  return colonnes;
}

QString LibelleColonne(const QString &colonne) {
  static const QHash<QString, QString> libelles = {
      {QStringLiteral("Nom"), QStringLiteral("Nom")},
      {QStringLiteral("Prenom"), QStringLiteral("Prénom")},
      {QStringLiteral("Fonction"), QStringLiteral("Fonction")},
      {QStringLiteral("Service"), QStringLiteral("Service")},
      {QStringLiteral("Telephone"), QStringLiteral("Téléphone")},
      {QStringLiteral("Mobile"), QStringLiteral("Mobile")},
      {QStringLiteral("Email"), QStringLiteral("E-mail")},
      {QStringLiteral("Remarques"), QStringLiteral("Civilité et remarques")},
      {QStringLiteral("NumSoc"), QStringLiteral("Société")}};
  // A column absent from the table is shown under its own name.
  return libelles.value(colonne, colonne);
}

Enregistrement Enregistrer(const Fiche &fiche, const Contexte &contexte, const Chargement &charge) {
  Enregistrement r;
  if (!Fonctionnel::Droit(0)) {
    r.issue = Issue::Refuse;
    r.message = Fonctionnel::TexteSansDroits();
    return r;
  }
  // A reference into the result: the cased and cut values reach the caller and also feed the
  // company and candidate writes below.
  Fiche &e = r.ecrite;
  const QVariantMap colonnes = ColonnesContact(fiche, &e, &r.avertissements);
  const qint64 numSoc = qMax<qint64>(fiche.NumSoc, 0);
  const qint64 existant = qMax<qint64>(fiche.Num, 0);
  // Exactly 0 means a creation. A negative number is neither new nor existing and is answered as a
  // deleted contact instead of being inserted.
  const bool nouveau = fiche.Num == 0;
  if (!nouveau && existant <= 0) {
    r.issue = Issue::Supprime;
    r.message = QStringLiteral("Ce contact a été supprimé par un autre utilisateur");
    return r;
  }
  // Only what the user changed since the load is written, from the values the window read.
  QVariantMap avant = charge.trouve ? ColonnesContact(charge.fiche) : QVariantMap();
  // The civility the window guessed from the first name is stored with the save: the remarks
  // compare with the row as read.
  avant.remove(QStringLiteral("Remarques"));
  // Both sides went through ColonnesContact, so the casing and cutting rules do not by themselves
  // pass for something the user changed.
  Fiches::Changements changements =
      nouveau ? Fiches::Changements()
              : Fiches::Difference(QStringLiteral("Contacts"), charge.ligne, avant, colonnes);
  const QString echec = QStringLiteral("Le contact n'a pas pu être enregistré");
  qint64 num = existant;
  // Each turn opens its own transaction. The loop ends by a return, or by the break once the
  // commit succeeded; conflicts answered on turns 0 to 9 may go round again, which makes eleven
  // attempts at most.
  for (int essai = 0;; ++essai) {
    Sql::Transaction transaction;
    if (!transaction.active()) {
      r.message = Sql::MessageADire(echec, transaction.erreur());
      return r;
    }
    const Fiches::Resultat ecrit = nouveau ? Fiches::Contacts().inserer(colonnes)
                                           : Fiches::Contacts().modifier(existant, changements);
    if (ecrit.issue == Fiches::Issue::Conflit) {
      // Nothing is locked while the user answers.
      transaction.annuler();
      // Without a question to ask, the answer is Aucun. A retry uses `changements` as Appliquer
      // left it.
      const Fiches::Choix choix =
          contexte.question ? contexte.question(ecrit.conflits) : Fiches::Choix::Aucun;
      if (essai < 10 && Fiches::Appliquer(choix, ecrit.conflits, changements)) continue;
      r.issue = Issue::Conflit;
      r.rouvrir = choix == Fiches::Choix::Rouvrir;
      r.ligne = ecrit.ligne;
      return r;
    }
    // The failures below return without calling valider(), and that is what keeps the contact,
    // company and candidate writes all or nothing.
    if (!ecrit.ecrit()) {
      r.issue = ecrit.issue == Fiches::Issue::Supprime ? Issue::Supprime : Issue::Echec;
      r.message = ecrit.messageADire(echec);
      return r;
    }
    // A creation learns its number from the insertion; the journal line after the loop needs it.
    if (nouveau) num = ecrit.num;
    r.num = num;
    r.ligne = nouveau ? colonnes : ecrit.ligne;

    // A private person's company takes the person's name, when it is the company shown.
    const QString nomParticulier = QStringLiteral("PARTICULIER ") +
                                   TraitementChaines::Majuscules(e.Prenom) + QLatin1Char(' ') +
                                   TraitementChaines::Majuscules(e.Nom);
    r.societeRenommee = false;
    // Prenom "Jean" and Nom "DUPONT" give "PARTICULIER JEAN DUPONT". The company is written when
    // it is the one on the card, its name starts with "PARTICULIER" in capitals and that name
    // differs; a company already bearing the right name is left alone, its e-mail included.
    if (numSoc > 0 && contexte.numSocCarte == numSoc &&
        contexte.raisonSocialeCarte.startsWith(QLatin1String("PARTICULIER")) &&
        contexte.raisonSocialeCarte != nomParticulier) {
      const Fiches::Resultat s = Fiches::Societes().ecrire(
          numSoc, {{QStringLiteral("RaisonSociale"), nomParticulier},
                   {QStringLiteral("NomContact"),
                    TraitementChaines::NomPropre(e.Prenom) + QLatin1Char(' ') + e.Nom},
                   {QStringLiteral("Email"), e.Email}});
      // A company that is gone stops the whole save, the contact's row included, unlike a missing
      // candidate below.
      if (!s.ecrit()) {
        r.issue = s.issue == Fiches::Issue::Supprime ? Issue::Supprime : Issue::Echec;
        r.message = s.messageADire(echec);
        return r;
      }
      r.societeRenommee = true;
      r.raisonSociale = nomParticulier;
    }
    // The candidate card of the same contact follows.
    r.cvModifie = false;
    // A contact being created cannot own the candidate card on show yet, and the card must belong
    // to this very contact.
    if (!nouveau && contexte.numCV > 0 && contexte.numContactCV == existant) {
      const Fiches::Resultat c =
          Fiches::Candidats().ecrire(contexte.numCV, {{QStringLiteral("Nom"), e.Nom},
                                                      {QStringLiteral("Prenom"), e.Prenom},
                                                      {QStringLiteral("Fonction"), e.Fonction}});
      // A candidate deleted meanwhile has no card to follow.
      if (!c.ecrit() && c.issue != Fiches::Issue::Supprime) {
        // `issue` still holds its initial Echec here, as it does when the transaction cannot open
        // or commit.
        r.message = c.messageADire(echec);
        return r;
      }
      r.cvModifie = c.ecrit();
    }
    if (!transaction.valider()) {
      r.message = Sql::MessageADire(echec, transaction.erreur());
      // The flags are taken back because the writes they announce were not committed.
      r.societeRenommee = r.cvModifie = false;
      return r;
    }
    break;
  }
  // Placed after the loop so that the line is written once, for a committed save, however many
  // attempts it took.
  Systeme::Afficher(ModProcessus::JournaliserEcritureDifferee(
      QStringLiteral("Contacts"), num, nouveau ? QStringLiteral("C") : QStringLiteral("M")));
  r.issue = Issue::Enregistre;
  return r;
}

// --- photo --------------------------------------------------------------------------------------

QString FichierPhoto(qint64 num) {
  return principale().Chemin + QStringLiteral("/PJ/Photos/P") + QString::number(num) +
         QStringLiteral(".bmp");
}

QString PhotoAMontrer(qint64 num, qint64 numSoc) {
  QStringList essais;
  // The order of the list is the order of preference. A number of 0 adds no path, so a new contact
  // without company ends with an empty result.
  if (num > 0) essais << FichierPhoto(num);
  if (numSoc > 0) {
    const QString soc = principale().Chemin + QStringLiteral("/PJ/S") + QString::number(numSoc);
    essais << soc + QStringLiteral("/PhotoIdentite.bmp") << soc + QStringLiteral("/image1.jpg")
           << soc + QStringLiteral("/image1.jpeg");
  }
  for (const QString &f : essais)
    if (QFileInfo(f).isFile()) return f;
  return QString();
}

QSize TaillePhoto(const QSize &taille) {
  // Returned as it is, which also keeps the width from being a zero divisor.
  if (taille.width() <= 0 || taille.height() <= 0) return taille;
  const double r = double(taille.height()) / taille.width();
  double w = taille.width(), h = taille.height();
  // 3000 x 3400 becomes 1500 x 1700 here, then 1460 x 1655 in the width step. That second step can
  // only lower the height, so the first limit still holds after it.
  if (h > 1700) {
    h = 1700;
    w = h / r;
  }
  if (w > 1460) {
    w = 1460;
    h = r * w;
  }
  return QSize(qRound(w), qRound(h));
}

// --- follow-up ----------------------------------------------------------------------------------

bool BaseLocale(const QString &dossier) {
  const QStorageInfo s(dossier);
  // A folder whose volume cannot be determined counts as not local.
  if (!s.isValid()) return false;
  const QString type = QString::fromUtf8(s.fileSystemType()).toLower();
  // The prefix test also catches variants such as "nfs4" or "smb3". The "fuse." names are listed
  // apart because they do not start with the bare name.
  for (const char *reseau : {"nfs", "cifs", "smb", "afs", "sshfs", "fuse.sshfs", "9p", "ncpfs",
                             "davfs", "fuse.davfs2", "glusterfs", "ceph", "lustre", "coda"})
    if (type == QLatin1String(reseau) || type.startsWith(QLatin1String(reseau))) return false;
  return true;
}

}  // namespace ReglesContact
