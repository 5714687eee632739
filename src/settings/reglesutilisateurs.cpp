#include "settings/reglesutilisateurs.h"

#include <QSqlQuery>
#include <optional>

#include "common/chaines.h"
#include "common/journal.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/utilisateurs.h"

namespace ReglesUtilisateurs {

namespace {

const QString kRglUtilCRLF = QStringLiteral("\r\n");
const QString kRglUtilCleService = QStringLiteral("MonService=");
const QString kRglUtilCleCalendrier = QStringLiteral("CalendrierMasquéPourAutrui=");

// The leading number of a text, read as the program's number reader does: blanks skipped,
// then digits with one decimal point; 0 when the text starts with anything else.
double reglesUtil_nombreEnTete(const QString &texte) {
  QString t;
  bool point = false;
  for (const QChar c : texte) {
    if (c == u' ' || c == u'\t') continue;
    if (c.isDigit() && c.unicode() < 128) {
      t += c;
    } else if (c == u'.' && !point) {
      point = true;
      t += c;
    } else if ((c == u'-' || c == u'+') && t.isEmpty()) {
      t += c;
    } else {
      break;
    }
  }
  return t.toDouble();
}

QString reglesUtil_dateAffichee(const QVariant &v) {
  const QDateTime d = Sql::lireDateHeure(v);
  if (!d.isValid()) return v.toString();
  return QLocale(QLocale::French, QLocale::France)
      .toString(d, d.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                           : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace

Liste Charger() {
  Liste l;
  bool ok = false;
  const QList<QVariantMap> lignes = Sql::lignes(
      QStringLiteral("SELECT Num, Utilisateur, ComputerName, Droits FROM Utilisateurs ORDER BY "
                     "Utilisateur, Num"),
      {}, &ok);
  if (!ok) return l;
  l.ok = true;
  int presents = 0;
  for (const QVariantMap &r : lignes) {
    const QString nom = r.value(QStringLiteral("Utilisateur")).toString();
    // The shared-settings row ("Systeme") is nobody: the list shows the users it counts.
    if (nom == QLatin1String("Systeme")) continue;
    const QString poste = r.value(QStringLiteral("ComputerName")).toString();
    QString texte = poste.isEmpty() ? nom : nom + QStringLiteral(" sur ") + poste;
    if (r.value(QStringLiteral("Droits")).toString() == Fonctionnel::DroitsRetire())
      texte += QStringLiteral(" (retiré)");
    else
      ++presents;
    l.lignes << Ligne{texte, r.value(QStringLiteral("Num")).toLongLong()};
  }
  l.legende = QStringLiteral("Utilisateurs identifiés (%1)").arg(presents);
  return l;
}

QList<bool> DroitsAffiches(const QString &droits) {
  const QString d =
      droits.isEmpty() ? QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;") : droits;
  const QStringList morceaux = d.split(QLatin1Char(';'));
  QList<bool> l(NbDroits, false);
  // The piece after the last ";" is no flag.
  for (int i = 0; i + 1 < morceaux.size() && i < NbDroits; ++i)
    l[i] = morceaux.at(i) == QLatin1String("1");
  return l;
}

QString TexteDroits(const QList<bool> &droits) {
  QList<bool> l = droits;
  while (l.size() < NbDroits) l << false;
  return Fonctionnel::TexteDroits(l.mid(0, NbDroits));
}

bool EstLigneSysteme(const QString &userName) {
  return userName == QLatin1String("Systeme");
}

bool EstUtilisateurCourant(const QString &userName, const QString &computerName) {
  return userName == Fonctionnel::CleUtilisateur() && computerName == Fonctionnel::CleOrdinateur();
}

Fiche Lire(qint64 num) {
  Fiche f;
  f.droits = QList<bool>(NbDroits, false);
  if (num < 0) return f;
  const QVariantMap r = Sql::ligne(
      QStringLiteral("SELECT Num, Utilisateur, UserName, ComputerName, DateConnexion, Droits, "
                     "Parametres FROM Utilisateurs WHERE Num = ?"),
      {num});
  if (r.isEmpty()) return f;
  f.num = num;
  f.ComputerName = r.value(QStringLiteral("ComputerName")).toString();
  f.UserName = r.value(QStringLiteral("UserName")).toString();
  f.NomUtilisateur = r.value(QStringLiteral("Utilisateur")).toString();
  f.DateConnexion = reglesUtil_dateAffichee(r.value(QStringLiteral("DateConnexion")));
  const QString parametres = r.value(QStringLiteral("Parametres")).toString();
  const int i = parametres.indexOf(kRglUtilCleService);
  if (i >= 0) {
    f.Service = parametres.mid(i + kRglUtilCleService.size());
    const int fin = f.Service.indexOf(kRglUtilCRLF);
    if (fin >= 0) f.Service.truncate(fin);
  }
  f.CalendrierMasque = parametres.contains(kRglUtilCleCalendrier + QLatin1Char('1'));
  f.retire = r.value(QStringLiteral("Droits")).toString() == Fonctionnel::DroitsRetire();
  f.droits = DroitsAffiches(r.value(QStringLiteral("Droits")).toString());
  f.droitsModifiables =
      !EstLigneSysteme(f.UserName) && !EstUtilisateurCourant(f.UserName, f.ComputerName);
  return f;
}

QString MettreAJourCle(const QString &texte, const QString &cle, const QString &valeur,
                       bool majusculesSiPresente) {
  if (!texte.contains(cle)) return texte + cle + valeur + kRglUtilCRLF;
  QStringList lignes = texte.split(kRglUtilCRLF);
  // A text ending with its line break gives no extra empty line at each save.
  if (texte.endsWith(kRglUtilCRLF)) lignes.removeLast();
  QString t;
  for (const QString &ligne : lignes) {
    if (ligne.startsWith(cle))
      t += cle + (majusculesSiPresente ? valeur.toUpper() : valeur);
    else
      t += ligne;
    t += kRglUtilCRLF;
  }
  return t;
}

Systeme::AvisValeur<Suppression> Supprimer(const Fiche &fiche, const Systeme::Question &question) {
  if (!fiche.selectionne()) return {Suppression::SansSelection, Systeme::Avis::Echec()};
  if (EstLigneSysteme(fiche.UserName) || EstUtilisateurCourant(fiche.UserName, fiche.ComputerName))
    return {Suppression::Refusee,
            Systeme::Avis::Echec(QStringLiteral("Vous ne pouvez pas vous supprimer."))};
  if (!Portail::DroitActeur(11))
    return {Suppression::SansDroit, Systeme::Avis::Echec(Fonctionnel::TexteSansDroits())};
  if (fiche.retire)
    return {Suppression::Refusee,
            Systeme::Avis::Echec(QStringLiteral(
                "Cet utilisateur est déjà retiré de la base : il n'y travaillera plus tant qu'un "
                "administrateur ne lui aura pas rendu des droits."))};
  if (!Systeme::Demander(question,
                         QStringLiteral("Confirmez-vous la suppression de cet Utilisateur ?")))
    return {Suppression::Annulee, Systeme::Avis::Echec()};
  // His row stays, marked: he is refused at his next start instead of coming back with the
  // default rights, and his open copy stops writing at its next look.
  const int n = Sql::modifier(QStringLiteral("Utilisateurs"),
                              {{QStringLiteral("Droits"), Fonctionnel::DroitsRetire()}},
                              Filtre(QStringLiteral("Num = ?"), {fiche.num}));
  if (n < 0)
    return {Suppression::Echec,
            Systeme::Avis::Echec(
                QStringLiteral("La suppression de l'utilisateur a échoué : la base de données ne "
                               "l'a pas acceptée."))};
  // The lists of users of this copy drop him at once.
  Fonctionnel::RelireUtilisateurs();
  return {Suppression::Faite, Systeme::Avis::Reussite()};
}

Systeme::AvisValeur<FinFiche> Enregistrer(const Fiche &saisie, QString *ancienNom,
                                          const Systeme::Question &question) {
  // The name and the service are checked and stored without the characters one cannot see:
  // the base would compare them equal to names they are not.
  Fiche fiche = saisie;
  fiche.NomUtilisateur = TraitementChaines::SansInvisibles(saisie.NomUtilisateur);
  fiche.Service = TraitementChaines::SansInvisibles(saisie.Service);
  if (fiche.ComputerName.isEmpty())
    return {FinFiche::Suite,
            Systeme::Avis::Echec(QStringLiteral("Veuillez d'abord sélectionner un Utilisateur"))};
  const QString cle = TraitementChaines::NormaliserChaine(fiche.UserName);
  if (cle == QLatin1String("SYSTEME") || cle == QLatin1String("SYSTEM"))
    return {FinFiche::Suite,
            Systeme::Avis::Echec(QStringLiteral("Vous ne pouvez pas prendre ce nom"))};
  if (reglesUtil_nombreEnTete(fiche.Service) > 0)
    return {
        FinFiche::Arret,
        Systeme::Avis::Echec(QStringLiteral("Le service de rattachement ne peut être un nombre"))};
  // Another user's row, and anyone's rights, are written only by a user who manages the
  // users; a user without that right changes only his own name, service and agenda setting.
  const bool gestion = Portail::DroitActeur(11);
  if (!EstUtilisateurCourant(fiche.UserName, fiche.ComputerName) && !gestion)
    return {FinFiche::Suite, Systeme::Avis::Echec(Fonctionnel::TexteSansDroits())};
  const QString droits = TexteDroits(fiche.droits);
  const QString ancien = ancienNom ? *ancienNom : fiche.NomUtilisateur;
  const QString nouveau = fiche.NomUtilisateur;
  const bool renommer = nouveau != ancien;
  bool reaffecter = false;
  // A user's name is who he is to the rights and the visibility of records: never another
  // user's (a user taking a colleague's name would see the colleague's records).
  if (renommer)
    if (const QString refus = Fonctionnel::RefusNomUtilisateur(nouveau, fiche.UserName);
        !refus.isEmpty())
      return {FinFiche::Suite, Systeme::Avis::Echec(refus)};
  if (renommer) {
    Systeme::Journaliser(QStringLiteral("Changement nom utilisateur (prec :") + ancien +
                         QStringLiteral(" Nouveau:") + nouveau);
    // An administrator renaming another user is told whose name it is.
    const bool lui = EstUtilisateurCourant(fiche.UserName, fiche.ComputerName);
    reaffecter = Systeme::Demander(
        question,
        (lui ? QStringLiteral("Vous avez changé votre nom d'utilisateur. Souhaitez vous modifier "
                              "tous les évènements déjà créés à votre nom sous ce nouveau nom ? ")
             : QStringLiteral("Vous avez changé le nom de cet utilisateur. Souhaitez vous "
                              "modifier tous les évènements déjà créés à son nom sous ce nouveau "
                              "nom ? ")) +
            QStringLiteral("\r\nAncien nom : ") + ancien + QStringLiteral("\r\nNouveau nom : ") +
            nouveau);
    if (reaffecter)
      Systeme::Journaliser(QStringLiteral("Changement nom utilisateur (actions réaffectées)"));
  }

  Sql::Transaction tr;
  bool ok = true;
  auto executer = [&ok](const QString &sql, const QVariantList &valeurs) {
    if (!ok) return;
    ok = Sql::executer(sql, valeurs).isActive();
  };
  // The user's own row is his settings; another's needs right 11 (asked above).
  std::optional<Portail::SousProduitEnCours> reglages;
  std::optional<Portail::Operation> gestionUtilisateurs;
  if (gestion)
    gestionUtilisateurs.emplace(
        11, QStringList{QStringLiteral("Utilisateurs"), QStringLiteral("Evenements"),
                        QStringLiteral("AO"), QStringLiteral("CV"), QStringLiteral("Societes")});
  else
    reglages.emplace(Portail::SousProduit::Reglages);
  auto ecrireLigne = [&ok](const QVariantMap &colonnes, const Filtre &condition) {
    if (!ok) return;
    ok = Fiches::LignesUtilisateurs().modifierTous(colonnes, condition) >= 0;
  };
  const QVariantList ligne = {fiche.UserName, fiche.ComputerName};
  const Filtre saLigne(QStringLiteral("UserName = ? AND ComputerName = ?"), ligne);
  // A command of the shared records' writers, counted as one step of the rename.
  auto reaffecterA = [&ok, &nouveau, &ancien](const Fiches::Ecrivain &e, const QString &colonne) {
    if (!ok) return;
    ok = e.modifierTous({{colonne, nouveau}}, Filtre(colonne + QStringLiteral(" = ?"), {ancien})) >=
         0;
  };
  if (renommer) {
    if (reaffecter) {
      reaffecterA(Fiches::Evenements(), QStringLiteral("Utilisateur"));
      if (Fonctionnel::TableExiste(QStringLiteral("AO")))
        reaffecterA(Fiches::Offres(), QStringLiteral("Utilisateur"));
      if (Fonctionnel::TableExiste(QStringLiteral("CV")))
        reaffecterA(Fiches::Candidats(), QStringLiteral("Utilisateur"));
      reaffecterA(Fiches::Societes(), QStringLiteral("Proprietaire"));
    }
    // The mailbox lists a user's own mail by who retrieved it: his mail follows his name,
    // whatever the answer, unless another row (the same person on another computer) still
    // bears the old one.
    executer(QStringLiteral("UPDATE Messages SET Utilisateur = ? WHERE Utilisateur = ? AND NOT "
                            "EXISTS (SELECT 1 FROM Utilisateurs WHERE Utilisateur = ? AND NOT "
                            "(UserName = ? AND ComputerName = ?))"),
             QVariantList{nouveau, ancien, ancien} + ligne);
    ecrireLigne({{QStringLiteral("Utilisateur"), nouveau}}, saLigne);
  }
  if (gestion) ecrireLigne({{QStringLiteral("Droits"), droits}}, saLigne);
  if (ok && fiche.droitsModifiables) {
    bool lu = false;
    const QList<QVariantMap> lignes = Sql::lignes(
        QStringLiteral("SELECT Num, Parametres FROM Utilisateurs WHERE UserName = ? AND "
                       "ComputerName = ? ORDER BY Num"),
        ligne, &lu);
    ok = lu;
    if (ok && !lignes.isEmpty()) {
      QString texte = lignes.first().value(QStringLiteral("Parametres")).toString();
      texte = MettreAJourCle(texte, kRglUtilCleService, fiche.Service, true);
      texte =
          MettreAJourCle(texte, kRglUtilCleCalendrier,
                         fiche.CalendrierMasque ? QStringLiteral("1") : QStringLiteral("0"), true);
      ecrireLigne({{QStringLiteral("Parametres"), texte}},
                  Filtre(QStringLiteral("Num = ?"), {lignes.first().value(QStringLiteral("Num"))}));
    }
  }
  if (!ok || !tr.valider()) {
    tr.annuler();
    return {FinFiche::Suite,
            Systeme::Avis::Echec(
                QStringLiteral("Problème lors de l'enregistrement de l'utilisateur : rien n'a été "
                               "modifié."))};
  }
  if (renommer && ancienNom) *ancienNom = nouveau;
  // The lists of users of this copy show the new name at once.
  if (renommer) Fonctionnel::RelireUtilisateurs();
  return {FinFiche::Suite, Systeme::Avis::Reussite()};
}

}  // namespace ReglesUtilisateurs
