#include "imports/listeemails.h"

#include <QFile>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/categories.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/assistimportsoc.h"
#include "imports/repriselisteinterne.h"
#include "imports/signaturesocietes.h"

using TraitementChaines::NomPropre;
using TraitementChaines::NormaliserChaine;

namespace ListeEmails {

namespace {

bool estSeparateur(QChar c) {
  switch (c.unicode()) {
    case ';':
    case ',':
    case '<':
    case '>':
    case '"':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case 0x00A0:  // non-breaking space of pages copied from a browser
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

// Punctuation of the sentence around an address.
bool estBordure(QChar c) {
  return QStringLiteral("()[]{}.,;:!?'\u2019\u00AB\u00BB").contains(c);
}

QString partieAvantArobaseListeEmails(const QString &adresse) {
  const qsizetype a = adresse.indexOf(QLatin1Char('@'));
  return a < 0 ? QString() : adresse.left(a);
}

}  // namespace

QString MessageVide() {
  return QStringLiteral(
      "Veuillez d'abord coller les adresses E-mails dans le réceptacle ci-dessus");
}

QStringList Jetons(const QString &texte) {
  QStringList jetons;
  QString courant;
  for (const QChar c : texte) {
    if (estSeparateur(c)) {
      if (!courant.isEmpty()) jetons << courant;
      courant.clear();
    } else {
      courant += c;
    }
  }
  if (!courant.isEmpty()) jetons << courant;
  return jetons;
}

QString Adresse(const QString &jeton) {
  QString a = jeton;
  // "mailto:", "E-mail:", "Courriel:" before the address.
  const qsizetype arobase = a.indexOf(QLatin1Char('@'));
  const qsizetype deuxPoints = arobase < 0 ? -1 : a.lastIndexOf(QLatin1Char(':'), arobase);
  if (deuxPoints >= 0) a = a.mid(deuxPoints + 1);
  qsizetype debut = 0, fin = a.size();
  while (debut < fin && estBordure(a.at(debut))) ++debut;
  while (fin > debut && estBordure(a.at(fin - 1))) --fin;
  return a.mid(debut, fin - debut);
}

void PrenomNom(const QString &partie, QString *prenom, QString *nom) {
  prenom->clear();
  nom->clear();
  QString t = partie;
  t.replace(QLatin1Char('.'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
  const qsizetype blanc = t.indexOf(QLatin1Char(' '));
  if (blanc >= 0) {
    *prenom = NomPropre(t.left(blanc));
    *nom = NomPropre(t.mid(blanc + 1));
    return;
  }
  const QString m = TraitementChaines::Majuscules(t);
  // A letter missing never counts as absent from a set.
  auto hors = [&m](int i, const char *ensemble) {
    return i < m.size() && !QString::fromLatin1(ensemble).contains(m.at(i));
  };
  if (m.startsWith(QLatin1Char('J')) && hors(1, "AEIOUY") && hors(2, "AEIOUYHRL")) {
    *prenom = m.left(2) + QLatin1Char('.');
    *nom = NomPropre(t.mid(2));
  } else if (hors(0, "AEIOUY") && hors(1, "AEIOUYHRL")) {
    *prenom = m.left(1) + QLatin1Char('.');
    *nom = NomPropre(t.mid(1));
  } else {
    *nom = m;
  }
}

Resultat ImporterListeEmails(const QString &texte, const QString &categorie, const Suivi &suivi) {
  Resultat r;
  if (texte.isEmpty()) {
    r.vide = true;
    r.avis = Systeme::Avis::Echec(MessageVide());
    return r;
  }
  // Companies and contacts are created here: the right to create them, whichever entry ran it.
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (QString refus = operationDroit.erreur(); !operationDroit.ok()) {
    r.refuse = true;
    r.avis = Systeme::Avis::Echec(refus);
    return r;
  }
  // The trash is reached only by a deletion: its name is no category to import into, as typed
  // or in the form stored (its key).
  r.categorie = NormaliserChaine(Categories::NomCategorie(categorie));
  for (const QString &nom : {categorie, r.categorie})
    if (const QString refus = Categories::RefusNomCategorie(nom); !refus.isEmpty()) {
      r.refuse = true;
      r.avis = Systeme::Avis::Echec(refus);
      r.categorie.clear();
      return r;
    }
  r.tropLong = texte.size() > TailleMax;
  const QStringList jetons = Jetons(texte);
  if (suivi.Receptacle) suivi.Receptacle(jetons.join(QLatin1Char('\n')));
  QFile::remove(Plateforme::DossierTemp() + QStringLiteral("/CacheSoc.txt"));
  const QString detail = QStringLiteral("Création du contact par copier/coller d'une liste. (") +
                         principale().Utilisateur + QLatin1Char(')');

  for (const QString &jeton : jetons) {
    if (!jeton.contains(QLatin1Char('@'))) continue;
    QString nomPartie, adresse;
    const qsizetype barre = jeton.indexOf(QLatin1Char('|'));
    if (barre >= 0) {
      nomPartie = jeton.left(barre).trimmed();
      adresse = Adresse(jeton.mid(barre + 1).trimmed());
    } else {
      adresse = Adresse(jeton);
      nomPartie = NomPropre(partieAvantArobaseListeEmails(adresse).trimmed());
    }
    if (!adresse.contains(QLatin1Char('@'))) continue;
    const QString domaine = TraitementChaines::SocieteDepuisEmail(adresse);
    // Folded as names are stored, no letter lost.
    QString societe = TraitementChaines::NormaliserNom(domaine);
    if (societe.isEmpty()) societe = TraitementChaines::NormaliserNom(nomPartie);
    if (societe.isEmpty()) continue;
    societe = societe.left(50);

    // Texts compare without case on both engines: one lookup finds the address however
    // it was typed.
    bool ok = true;
    const QList<QVariantMap> connus = [&] {
      // An address any contact holds, seen or not, is passed over; nothing is said of him.
      const Visibilite::Exemption e(Visibilite::LectureExempte::Doublon);
      return Sql::lignes(
          QStringLiteral("SELECT Num FROM Contacts WHERE Email = ?") + Sql::limite(1), {adresse},
          &ok);
    }();
    if (!connus.isEmpty()) continue;

    if (suivi.Info) suivi.Info(QStringLiteral("Reprise E-mail :") + QString::number(r.nombre));
    if (suivi.Evenements) suivi.Evenements();
    if (suivi.Arret && suivi.Arret()) {
      r.interrompu = true;
      break;
    }

    // A known customer's new person joins it: its domain first, then its name by the one
    // look-up of a company a mail names ("MUELLER SOEHNE" of a domain finds "MULLER SOHNE").
    QVariant trouvee;
    {
      // A company the user may not see takes no contact: its writer refuses it, and the
      // address is logged as not integrated, naming no company.
      const Visibilite::Exemption e(Visibilite::LectureExempte::Ecrivain);
      const qint64 parDomaine = Fonctionnel::SocieteDuDomaine(adresse);
      if (parDomaine > 0) {
        trouvee = parDomaine;
      } else {
        const QList<qint64> parNom = Fonctionnel::SocietesDeCle(societe);
        if (!parNom.isEmpty()) trouvee = parNom.first();
      }
    }
    QString prenom, nom;
    PrenomNom(nomPartie, &prenom, &nom);
    auto contact = [&](qint64 numSoc) {
      QVariantMap k = RepriseListe::Interne::LigneVide(QStringLiteral("Contacts"), 2);
      k[QStringLiteral("NumSoc")] = numSoc;
      k[QStringLiteral("Prenom")] = prenom;
      k[QStringLiteral("Nom")] = nom;
      k[QStringLiteral("Email")] = adresse;
      return Fiches::Contacts().inserer(k).num > 0;
    };

    if (!trouvee.isValid()) {
      // The company, its contact and its event stand or fall together.
      Sql::Transaction t;
      QVariantMap s = RepriseListe::Interne::LigneVide(QStringLiteral("Societes"));
      s[QStringLiteral("NomContact")] = nomPartie;
      s[QStringLiteral("Email")] = adresse;
      s[QStringLiteral("RaisonSociale")] = societe;
      s[QStringLiteral("Categorie")] = r.categorie;
      s[QStringLiteral("DateCreation")] = Horloge::aujourdhui();
      s[QStringLiteral("Proprietaire")] = QString();
      if (!domaine.isEmpty())
        s[QStringLiteral("SiteWeb")] =
            QStringLiteral("www.") + adresse.mid(adresse.indexOf(QLatin1Char('@')) + 1);
      const qint64 num = Fiches::Societes().inserer(s).num;
      bool bon = num > 0;
      if (bon && !nomPartie.isEmpty()) bon = contact(num);
      if (bon)
        bon = Fiches::Evenements()
                  .inserer({{QStringLiteral("NumSoc"), num},
                            {QStringLiteral("DateEvenement"), Horloge::aujourdhui()},
                            {QStringLiteral("Utilisateur"), QStringLiteral("Reprise")},
                            {QStringLiteral("Detail"), detail}})
                  .num > 0;
      if (bon && t.valider()) {
        ++r.nombre;
        r.numSocSaisie = num;
      } else {
        Systeme::LogError(QStringLiteral("ImporterListeEmails"), 0,
                          QStringLiteral("Adresse non intégrée : ") + adresse);
      }
    } else if (contact(trouvee.toLongLong())) {
      ++r.nombre;
    } else {
      Systeme::LogError(QStringLiteral("ImporterListeEmails"), 0,
                        QStringLiteral("Adresse non intégrée : ") + adresse);
    }
  }

  AssistImportSoc::RechargerListeSocietes();
  r.texte = (r.interrompu ? QStringLiteral("traitement interrompu ")
                          : QStringLiteral("traitement terminé ")) +
            QString::number(r.nombre) + QStringLiteral(" Contacts intégrés");
  if (r.tropLong)
    r.texte += QStringLiteral(
        " MAIS toute la page n'a pas pu être analysée en raison de sa taille. Veuillez "
        "soumettre à nouveau la fin de votre document.");
  if (suivi.Info) suivi.Info(QStringLiteral("Traitement terminé"));
  return r;
}

}  // namespace ListeEmails
