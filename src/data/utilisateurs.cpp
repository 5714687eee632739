#include "data/utilisateurs.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/partage.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/liensfenetre.h"
#include "data/modelesdefaut.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Fonctionnel {

namespace {

using Parametres::Moitie;

const QString kLieuUtilisateurs = QStringLiteral("Formparametres");
const QString kSysteme = QStringLiteral("Systeme");
const QString kCRLFUtilisateurs = QStringLiteral("\r\n");

QString g_dernierPublic, g_dernierPerso;
// The shared settings (as written) when this copy last read or wrote them: a save writes back
// only the settings that differ from these.
QMap<QString, QString> g_lusPublic;
// The same for the user's own settings: an administrator may change them (his service, on the
// users page) while this copy runs.
QMap<QString, QString> g_lusPerso;
QString g_utilisateurTest, g_ordinateurTest;

// Runs a SELECT and keeps its rows; false (rows untouched) when it failed.
bool lire(const QString &sql, const QVariantList &valeurs, QList<QVariantMap> *lignes,
          QString *erreur = nullptr) {
  QSqlQuery q = Sql::executer(sql, valeurs);
  if (!q.isActive()) {
    if (erreur) *erreur = q.lastError().text();
    return false;
  }
  const QSqlRecord r = q.record();
  while (q.next()) {
    QVariantMap m;
    for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), q.value(i));
    lignes->append(m);
  }
  return true;
}

// Runs a writing statement of the settings' writer; false with the reason when it failed.
bool ecrire(const QString &sql, const QVariantList &valeurs, QString *erreur) {
  const Portail::Passage ecrivain(QStringLiteral("Utilisateurs"));
  QSqlQuery q = Sql::executer(sql, valeurs);
  if (q.isActive()) return true;
  const QString e = q.lastError().text();
  *erreur = e.trimmed().isEmpty() ? QStringLiteral("Base de données inaccessible") : e;
  return false;
}

QString sansApostrophe(QString s) {
  s.replace(QLatin1Char('\''), QLatin1Char(' '));
  return s;
}

// The user list as the base holds it (this user always in it), and whether another user works
// on a local copy of this base; the rows read, -1 when the base could not be read (the list
// kept as it was).
int relireUtilisateurs() {
  Principale &p = principale();
  QList<QVariantMap> lignes;
  const Filtre presents = UtilisateursPresents();
  if (!lire(QStringLiteral("SELECT Utilisateur, Parametres FROM Utilisateurs WHERE ") +
                presents.sql() + QStringLiteral(" ORDER BY Utilisateur"),
            presents.valeurs(), &lignes))
    return -1;
  QStringList liste;
  QSet<QString> cles;
  if (!lignes.isEmpty()) {
    p.PosteSynchro = false;
    for (const QVariantMap &l : std::as_const(lignes)) {
      // One name a row (the count of rows sets the timer's and the upkeep's thresholds).
      const QString nom = sansApostrophe(l.value(QStringLiteral("Utilisateur")).toString());
      liste << nom;
      cles.insert(TraitementChaines::NormaliserChaine(nom));
      if (l.value(QStringLiteral("Parametres"))
              .toString()
              .contains(QStringLiteral("ModeSynchro=1")) &&
          nom != p.Utilisateur)
        p.PosteSynchro = true;
    }
  }
  if (!p.Utilisateur.isEmpty() &&
      !cles.contains(TraitementChaines::NormaliserChaine(p.Utilisateur)))
    liste << p.Utilisateur;
  p.ListeUtilisateurs = liste;
  return int(lignes.size());
}

// A display name for a new row of the account `cle` on `ordinateur`: the account's name, or,
// when another account's row already bears it, the name with its computer, then numbered.
QString nomLibre(const QString &cle, const QString &ordinateur) {
  QStringList essais{cle, cle + QStringLiteral(" (") + ordinateur + QLatin1Char(')')};
  for (int i = 2; i < 100; ++i) essais << cle + QLatin1Char(' ') + QString::number(i);
  for (const QString &nom : essais) {
    bool ok = true;
    if (RefusNomUtilisateur(nom, cle, &ok).isEmpty() || !ok) return nom;
  }
  return cle;
}

// No user row but this user's own (on this computer) exists yet: he is the first user of the
// base. False when it cannot be told.
bool premierUtilisateur() {
  const QVariant n =
      Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Utilisateurs WHERE UserName <> ? AND NOT "
                                 "(UserName = ? AND ComputerName = ?)"),
                  {kSysteme, CleUtilisateur(), CleOrdinateur()});
  return n.isValid() && n.toLongLong() == 0;
}

// The text to write over `stocke`, the stored text: this copy's text line by line (its blank
// lines kept), each setting taking this copy's value where it changed it since it read it
// (`lus`) and the stored one elsewhere; then the stored settings this copy never read
// (another copy or an administrator added them). Secrets always empty.
QString fusionner(const QString &nouveau, const QString &stocke,
                  const QMap<QString, QString> &lus) {
  const QMap<QString, QString> enBase = Parametres::EnTable(stocke);
  QString t;
  QSet<QString> ecrites;
  QStringList lignes = nouveau.split(kCRLFUtilisateurs);
  if (nouveau.endsWith(kCRLFUtilisateurs)) lignes.removeLast();
  for (const QString &ligne : std::as_const(lignes)) {
    const QList<QPair<QString, QString>> l = Parametres::Decouper(ligne);
    if (l.size() != 1) {
      t += ligne + kCRLFUtilisateurs;  // a blank line, a line without "="
      continue;
    }
    const auto &[cle, valeur] = l.first();
    QString v = valeur;
    const bool change = !lus.contains(cle) || lus.value(cle) != valeur;
    if (Parametres::EstSecret(cle))
      v.clear();
    else if (!change && enBase.contains(cle))
      v = enBase.value(cle);
    t += Parametres::Ligne(cle, v);
    ecrites.insert(cle);
  }
  for (const auto &[cle, valeur] : Parametres::Decouper(stocke)) {
    if (ecrites.contains(cle) || lus.contains(cle) || Parametres::EstSecret(cle)) continue;
    t += Parametres::Ligne(cle, valeur);
    ecrites.insert(cle);
  }
  t.replace(QLatin1Char('"'), QLatin1Char(' '));
  return t;
}

// The settings of `fusion` that differ from this copy's `texte` (another user's changes), to
// take into this copy.
QString changementsAutrui(const QString &texte, const QString &fusion) {
  const QMap<QString, QString> nous = Parametres::EnTable(texte);
  QString autrui;
  for (const auto &[cle, valeur] : Parametres::Decouper(fusion))
    if (!Parametres::EstSecret(cle) && nous.value(cle) != valeur)
      autrui += Parametres::Ligne(cle, valeur);
  return autrui;
}

bool ecrirePublic(const QString &texte, QString *erreur) {
  Sql::Transaction tr;
  // The row is read again (and held on MariaDB) so that what another user stored since this
  // copy read it is kept.
  const QString verrou = Sql::estMySQL() ? QStringLiteral(" FOR UPDATE") : QString();
  QList<QVariantMap> lignes;
  if (!lire(QStringLiteral("SELECT Num, Parametres FROM Utilisateurs WHERE UserName = ? ORDER BY "
                           "Num") +
                verrou,
            {kSysteme}, &lignes, erreur))
    return false;
  const QString stocke =
      lignes.isEmpty() ? QString() : lignes.first().value(QStringLiteral("Parametres")).toString();
  const QString fusion = fusionner(texte, stocke, g_lusPublic);
  if (lignes.isEmpty()) {
    if (!ecrire(QStringLiteral("INSERT INTO Utilisateurs (UserName, Utilisateur, DateConnexion, "
                               "Droits, Parametres) VALUES (?, ?, ?, ?, ?)"),
                {kSysteme, kSysteme, Horloge::maintenant(), QString(), fusion}, erreur))
      return false;
  } else if (!ecrire(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = ?"),
                     {fusion, kSysteme}, erreur)) {
    return false;
  }
  if (!tr.valider()) {
    *erreur = QStringLiteral("Enregistrement des paramètres communs refusé par la base");
    return false;
  }
  // Settings another user changed meanwhile now hold in this copy too.
  Parametres::AppliquerTexte(changementsAutrui(texte, fusion), Moitie::Public);
  g_lusPublic = Parametres::EnTable(fusion);
  g_dernierPublic = Parametres::Texte(Moitie::Public);
  return true;
}

// The firm's settings (Parametres::ReserveGestionnaire) this copy changed since it read them.
QStringList reservesChangees() {
  QStringList res;
  for (const auto &[cle, valeur] : Parametres::Decouper(Parametres::Texte(Moitie::Public))) {
    if (!Parametres::ReserveGestionnaire(cle) || Parametres::EstSecret(cle)) continue;
    const Parametres::Champ *c = Parametres::TrouverChamp(cle);
    const QString lu =
        g_lusPublic.contains(cle) ? g_lusPublic.value(cle) : (c ? c->defaut : valeur);
    if (lu != valeur) res << cle;
  }
  return res;
}

// True when the firm's settings may be written as this copy holds them: none changed, or the
// one who acts holds right 11. Otherwise the values read are put back in this copy (the
// refusal is logged) and false.
bool reprendreReserves() {
  const QStringList changees = reservesChangees();
  if (changees.isEmpty() || Portail::DroitActeur(11)) return true;
  QString texte;
  for (const QString &cle : changees) {
    const Parametres::Champ *c = Parametres::TrouverChamp(cle);
    texte += Parametres::Ligne(
        cle, g_lusPublic.contains(cle) ? g_lusPublic.value(cle) : (c ? c->defaut : QString()));
  }
  Parametres::AppliquerTexte(texte, Moitie::Public);
  Systeme::LogError(
      kLieuUtilisateurs, 0,
      QStringLiteral("Paramètres de la société non enregistrés, sans le droit 11 : ") +
          changees.join(QStringLiteral(", ")));
  return false;
}

bool ecrirePerso(const QString &texte, QString *erreur) {
  Sql::Transaction tr;
  // The row is read again (and held on MariaDB): only the settings this copy changed replace
  // the stored ones, so that what an administrator set for this user meanwhile is kept.
  const QString verrou = Sql::estMySQL() ? QStringLiteral(" FOR UPDATE") : QString();
  QList<QVariantMap> lignes;
  if (!lire(QStringLiteral("SELECT Num, Parametres FROM Utilisateurs WHERE UserName = ? AND "
                           "ComputerName = ? ORDER BY Num") +
                verrou,
            {CleUtilisateur(), CleOrdinateur()}, &lignes, erreur))
    return false;
  const QString stocke =
      lignes.isEmpty() ? QString() : lignes.first().value(QStringLiteral("Parametres")).toString();
  const QString fusion = fusionner(texte, stocke, g_lusPerso);
  if (!ecrire(QStringLiteral("UPDATE Utilisateurs SET Parametres = ?, DateConnexion = ? WHERE "
                             "UserName = ? AND ComputerName = ?"),
              {fusion, Horloge::maintenant(), CleUtilisateur(), CleOrdinateur()}, erreur))
    return false;
  if (!tr.valider()) {
    *erreur = QStringLiteral("Enregistrement des paramètres personnels refusé par la base");
    return false;
  }
  Parametres::AppliquerTexte(changementsAutrui(texte, fusion), Moitie::Perso);
  g_lusPerso = Parametres::EnTable(fusion);
  g_dernierPerso = Parametres::Texte(Moitie::Perso);
  return true;
}

}  // namespace

QString CleUtilisateur() {
  return sansApostrophe(g_utilisateurTest.isEmpty() ? Plateforme::NomUtilisateur()
                                                    : g_utilisateurTest);
}

QString CleOrdinateur() {
  return g_ordinateurTest.isEmpty() ? Plateforme::NomOrdinateur() : g_ordinateurTest;
}

QString RefusNomUtilisateur(const QString &nom, const QString &userName, bool *ok) {
  if (ok) *ok = true;
  const QString cle = TraitementChaines::NormaliserChaine(nom).trimmed();
  if (cle.isEmpty()) return QStringLiteral("Le nom de l'utilisateur ne peut pas être vide.");
  // A character one cannot see (a zero-width space, a control): the base may read the name
  // as another's.
  for (const QChar c : nom)
    if (c.category() == QChar::Other_Format || c.category() == QChar::Other_Control)
      return QStringLiteral("Le nom de l'utilisateur contient un caractère invisible : "
                            "retapez-le.");
  if (cle == QLatin1String("TOUS") || cle == QLatin1String("SYSTEME") ||
      cle == QLatin1String("SYSTEM"))
    return QStringLiteral("Vous ne pouvez pas prendre ce nom");
  QList<QVariantMap> lignes;
  if (!lire(QStringLiteral("SELECT UserName, Utilisateur, Parametres FROM Utilisateurs"), {},
            &lignes)) {
    if (ok) *ok = false;
    return QStringLiteral(
        "Le nom de l'utilisateur n'a pas pu être vérifié : la base de données est inaccessible.");
  }
  for (const QVariantMap &l : std::as_const(lignes)) {
    const QString autre = l.value(QStringLiteral("Utilisateur")).toString();
    if (l.value(QStringLiteral("UserName")).toString() == userName ||
        (TraitementChaines::NormaliserChaine(autre).trimmed() != cle &&
         !Visibilite::MemeNom(autre, nom)))
      continue;
    return QStringLiteral("Le nom « %1 » est déjà celui d'un autre utilisateur de la base : "
                          "choisissez-en un autre.")
        .arg(autre);
  }
  // A service's name: the records that service owns under its name would read as his.
  for (const QVariantMap &l : std::as_const(lignes)) {
    const QString service = ServiceDuTexte(l.value(QStringLiteral("Parametres")).toString());
    if (service.isEmpty() || (TraitementChaines::NormaliserChaine(service).trimmed() != cle &&
                              !Visibilite::MemeNom(service, nom)))
      continue;
    return QStringLiteral("Le nom « %1 » est celui d'un service de la base : "
                          "choisissez-en un autre.")
        .arg(service);
  }
  return {};
}

QString DroitsParDefaut(int elements, bool premier) {
  QString t;
  for (int i = 0; i < elements; ++i)
    t += i == 11 && !premier ? QStringLiteral("0;") : QStringLiteral("1;");
  return t;
}

const QStringList &RelireUtilisateurs() {
  const QStringList avant = principale().ListeUtilisateurs;
  if (relireUtilisateurs() >= 0 && principale().ListeUtilisateurs != avant)
    emit SuiviUtilisateurs::instance().ListeChangee();
  return principale().ListeUtilisateurs;
}

SuiviUtilisateurs &SuiviUtilisateurs::instance() {
  static SuiviUtilisateurs suivi;
  return suivi;
}

Systeme::Avis OuvrirUtilisateur() {
  Principale &p = principale();
  if (p.Terminer) return {};
  const Portail::SousProduitEnCours debutDeTravail(Portail::SousProduit::DebutDeTravail);
  Systeme::Avis avis;
  Parametres::InitialiserDefauts();
  const bool odbc = ModeODBC();
  const QString cle = CleUtilisateur();
  const QString ordinateur = CleOrdinateur();

  // Companies: a large local file is not counted.
  bool compter = true;
  qint64 nbSoc = 0;
  if (!odbc) {
    const QFileInfo f(p.Chemin + QStringLiteral("/Quelvar.dat"));
    if (!f.exists() || f.size() > 9000000) {
      nbSoc = 1000;
      compter = false;
    }
  }
  if (compter) {
    // A size that sets how the start goes on (the guide of an empty base), never shown.
    const Visibilite::Exemption interne(Visibilite::LectureExempte::Interne);
    const QVariant n = Sql::valeur(QStringLiteral("SELECT COUNT(*) AS NB FROM Societes"));
    nbSoc = n.isValid() ? n.toLongLong() : 0;
  }
  p.NbSoc = QString::number(nbSoc);
  Systeme::LogDebug(
      kLieuUtilisateurs,
      odbc ? QStringLiteral("NbSoc") : QStringLiteral("NbUtilisateurs end _ chargement user"),
      p.NbSoc);

  // The shared row.
  QList<QVariantMap> lignes;
  if (lire(QStringLiteral("SELECT Num, Parametres FROM Utilisateurs WHERE UserName = ? ORDER BY "
                          "Num"),
           {kSysteme}, &lignes)) {
    if (odbc)
      Systeme::LogDebug(kLieuUtilisateurs, QStringLiteral("ouvrir util systeme"),
                        QString::number(lignes.size()));
    if (lignes.isEmpty()) {
      if (!odbc)
        Systeme::LogDebug(kLieuUtilisateurs, QStringLiteral("ouvrirutil creation util"),
                          QStringLiteral("start"));
      const qint64 systeme = Sql::inserer(QStringLiteral("Utilisateurs"),
                                          {{QStringLiteral("UserName"), kSysteme},
                                           {QStringLiteral("Utilisateur"), kSysteme},
                                           {QStringLiteral("DateConnexion"), Horloge::aujourdhui()},
                                           {QStringLiteral("Droits"), QString()},
                                           {QStringLiteral("Parametres"), QString()}});
      // The first start on this base: it gets its templates, once.
      if (systeme > 0) ModelesParDefaut::Installer();
      if (!odbc)
        Systeme::LogDebug(kLieuUtilisateurs, QStringLiteral("ouvrirutil creation util"),
                          QStringLiteral("end"));
    } else {
      const QString texte = lignes.first().value(QStringLiteral("Parametres")).toString();
      if (!texte.isEmpty()) {
        Parametres::AppliquerTexte(texte, Moitie::Public);
        Sql::modifier(
            QStringLiteral("Utilisateurs"),
            {{QStringLiteral("DateConnexion"), Horloge::maintenant()}},
            Filtre(QStringLiteral("Num = ?"), {lignes.first().value(QStringLiteral("Num"))}));
      }
    }
  }

  const QString nbUtil =
      Sql::valeur(QStringLiteral("SELECT COUNT(*) AS nb FROM Utilisateurs WHERE Utilisateur <> ''"))
          .toString();
  Systeme::LogDebug(
      kLieuUtilisateurs,
      odbc ? QStringLiteral("NbUtilisateurs") : QStringLiteral("ouvrirutil Nombre util end"),
      nbUtil);

  // Right 11 only for the first user of the base; asked once, and only when a default is due.
  bool lignesLues = false;
  int premier = -1;
  auto estPremier = [&premier, &lignesLues]() {
    if (premier < 0) premier = lignesLues && premierUtilisateur() ? 1 : 0;
    return premier == 1;
  };

  // The user's row.
  lignes.clear();
  if (lire(QStringLiteral("SELECT Num, Utilisateur, Droits, Parametres FROM Utilisateurs WHERE "
                          "UserName = ? AND ComputerName = ? ORDER BY Num"),
           {cle, ordinateur}, &lignes)) {
    lignesLues = true;
    if (odbc)
      Systeme::LogDebug(kLieuUtilisateurs, QStringLiteral("ouvrir util poste"),
                        QString::number(lignes.size()));
    if (!lignes.isEmpty()) {
      const QVariantMap &l = lignes.first();
      const QString texte = l.value(QStringLiteral("Parametres")).toString();
      if (!texte.isEmpty()) {
        if (!odbc)
          Systeme::LogDebug(kLieuUtilisateurs, QStringLiteral("ouvrirutil chargement parametres"),
                            QStringLiteral("start"));
        Parametres::AppliquerTexte(texte, Moitie::Perso);
        if (!odbc)
          Systeme::LogDebug(kLieuUtilisateurs, QStringLiteral("ouvrirutil chargement parametres"),
                            QStringLiteral("end"));
      }
      p.Droits = l.value(QStringLiteral("Droits")).toString();
      p.Utilisateur = sansApostrophe(l.value(QStringLiteral("Utilisateur")).toString());
      if (p.Droits == DroitsRetire()) {
        // Removed by an administrator: refused until one gives him rights again.
        Systeme::LogError(kLieuUtilisateurs, 0,
                          QStringLiteral("Utilisateur retiré de la base : ") + p.Utilisateur);
        avis = Systeme::Avis::Echec(TexteUtilisateurRetire());
        p.Terminer = true;
      } else if (p.Droits.isEmpty()) {
        // The rights written into the row apply at once, not from the next start on.
        const QString droits = DroitsParDefaut(17, estPremier());
        if (Sql::modifier(QStringLiteral("Utilisateurs"), {{QStringLiteral("Droits"), droits}},
                          Filtre(QStringLiteral("Num = ?"), {l.value(QStringLiteral("Num"))})) >= 0)
          p.Droits = droits;
      }
    } else {
      const QString etape = odbc ? QStringLiteral("creation util")
                                 : QStringLiteral("ouvrirutilisateur , creation utilisateurs");
      Systeme::LogDebug(kLieuUtilisateurs, etape,
                        odbc ? QStringLiteral("start") : QStringLiteral("Début"));
      QString droits = DroitsParDefaut(17, estPremier());
      // One name one user: an account whose name another account's row already bears is
      // given the name with its computer.
      QString nom = nomLibre(cle, ordinateur);
      // The same account on another computer is the same person: his name, rights and service
      // follow him (a new computer is no way out of his restrictions, nor back after his
      // removal).
      QString parametres;
      QList<QVariantMap> siennes;
      if (lire(QStringLiteral("SELECT Utilisateur, Droits, Parametres FROM Utilisateurs WHERE "
                              "UserName = ? AND ComputerName <> ? ORDER BY Num"),
               {cle, ordinateur}, &siennes) &&
          !siennes.isEmpty()) {
        const QVariantMap &autre = siennes.first();
        if (const QString d = autre.value(QStringLiteral("Droits")).toString(); !d.isEmpty())
          droits = d;
        if (const QString n = autre.value(QStringLiteral("Utilisateur")).toString(); !n.isEmpty())
          nom = n;
        bool trouve = false;
        const QString service =
            ServiceDuTexte(autre.value(QStringLiteral("Parametres")).toString(), &trouve);
        if (trouve) parametres = QStringLiteral("MonService=") + service + QStringLiteral("\r\n");
      }
      const qint64 num = Sql::inserer(QStringLiteral("Utilisateurs"),
                                      {{QStringLiteral("ComputerName"), ordinateur},
                                       {QStringLiteral("UserName"), cle},
                                       {QStringLiteral("Utilisateur"), nom},
                                       {QStringLiteral("DateConnexion"), Horloge::aujourdhui()},
                                       {QStringLiteral("Droits"), droits},
                                       {QStringLiteral("Parametres"), parametres}});
      if (!parametres.isEmpty()) Parametres::AppliquerTexte(parametres, Moitie::Perso);
      if (num < 0) {
        // Its first cause named: a base opened read-only (another account's, not shared).
        const QString raison =
            Fonctionnel::BaseEnLectureSeule() && !odbc
                ? Partage::RaisonLectureSeule(p.Chemin, p.Chemin + QStringLiteral("/Quelvar.dat"))
                : QString();
        avis = Systeme::Avis::Echec(
            raison.isEmpty()
                ? QStringLiteral("Problème d'inscription de l'utilisateur")
                : QStringLiteral("Problème d'inscription de l'utilisateur : la base de données "
                                 "est ouverte en lecture seule. ") +
                      raison);
        p.Terminer = true;
      } else if (droits == DroitsRetire()) {
        // His account was removed on another computer: refused here too.
        Systeme::LogError(kLieuUtilisateurs, 0,
                          QStringLiteral("Utilisateur retiré de la base : ") + nom);
        avis = Systeme::Avis::Echec(TexteUtilisateurRetire());
        p.Droits = droits;
        p.Terminer = true;
      } else {
        // The rights of the new row apply in this run already: the first user can create
        // candidates without a restart.
        p.Droits = droits;
      }
      p.Utilisateur = sansApostrophe(nom);
      Systeme::LogDebug(kLieuUtilisateurs, etape,
                        odbc ? QStringLiteral("end") : QStringLiteral("Fin"));
    }
  }
  if (p.Utilisateur.isEmpty()) p.Utilisateur = cle;
  p.Perso.insert(QStringLiteral("Utilisateur"), p.Utilisateur);
  // Passwords and tokens of this base, from the Secrets store.
  Parametres::ChargerSecrets();

  if (p.Argument.isEmpty())
    LiensFenetre::InfoAccueil(QStringLiteral("Chargement des Utilisateurs"));

  // The user list, and whether another user works on a local copy of this base.
  const int nombre = relireUtilisateurs();
  if (odbc)
    Systeme::LogDebug(kLieuUtilisateurs, QStringLiteral("ouvrir util nombre util"),
                      QString::number(nombre));

  if (p.Droits.size() < 11 && !UtilisateurRetire()) p.Droits = DroitsParDefaut(13, estPremier());

  if (LiensFenetre::liens().menus) LiensFenetre::liens().menus(MenusSelonDroits());

  // The texts as loaded: the first save of the run writes both halves (the extra keys are not
  // in these), and the shared settings as read, against which a save finds what this copy
  // changed.
  g_dernierPublic = Parametres::LignesChamps(Moitie::Public);
  g_dernierPerso = Parametres::LignesChamps(Moitie::Perso);
  g_lusPublic = Parametres::EnTable(Parametres::Texte(Moitie::Public));
  g_lusPerso = Parametres::EnTable(Parametres::Texte(Moitie::Perso));
  Systeme::LogDebug(kLieuUtilisateurs, QStringLiteral(" fin ouvrirutil"), QString());
  return avis;
}

Systeme::Avis SauverParametres() {
  Principale &p = principale();
  // A user removed by an administrator writes nothing more, not even his settings.
  if (p.Terminer || UtilisateurRetire()) return {};
  // The firm's own settings are asked right 11 first: without it this copy takes back the
  // stored values of those it changed, and writes the rest.
  const bool refuses = !reprendreReserves();
  const Portail::SousProduitEnCours reglages(Portail::SousProduit::Reglages);
  Parametres::SauverSecrets();
  const QString pub = Parametres::Texte(Moitie::Public);
  const QString perso = Parametres::Texte(Moitie::Perso);
  QString erreur;
  bool ok = true;
  if (pub != g_dernierPublic && !pub.isEmpty()) ok = ecrirePublic(pub, &erreur);
  if (ok && perso != g_dernierPerso && !perso.isEmpty()) ok = ecrirePerso(perso, &erreur);
  if (ok && refuses) return Systeme::Avis::Echec(TexteSansDroits());
  if (!ok) {
    const QSqlError cause = Sql::DerniereErreur();
    if (!p.Visible) return Systeme::Avis::Echec();
    LiensFenetre::InfoSysteme(erreur);
    if (p.Terminer) return Systeme::Avis::Echec();
    // A reason the user can act on (a full disk, the server lost, a read-only base) is said.
    QString message = QStringLiteral("Problème lors de l'enregistrement des paramètres");
    const Sql::CauseEchec c = Sql::Cause(cause);
    if (c != Sql::CauseEchec::Aucune && c != Sql::CauseEchec::Autre)
      message += QStringLiteral(" : ") + Sql::RaisonEchec(cause);
    return Systeme::Avis::Echec(message);
  }
  if (p.Visible) LiensFenetre::InfoSysteme(QString());
  return {};
}

void EnregistrerJetonGoogle() {
  QList<QVariantMap> lignes;
  if (!lire(QStringLiteral("SELECT Num, Parametres FROM Utilisateurs WHERE UserName = ? AND "
                           "ComputerName = ? ORDER BY Num"),
            {CleUtilisateur(), CleOrdinateur()}, &lignes) ||
      lignes.isEmpty())
    return;
  const QString texte = lignes.first().value(QStringLiteral("Parametres")).toString();
  if (texte.isEmpty()) return;
  QStringList l = texte.split(kCRLFUtilisateurs);
  bool trouve = false, change = false;
  const QString vide = QStringLiteral("GTokenAccess=");
  for (QString &ligne : l) {
    if (ligne.isEmpty() || ligne.section(QLatin1Char('='), 0, 0) != QLatin1String("GTokenAccess"))
      continue;
    trouve = true;
    if (ligne != vide) {
      ligne = vide;  // a token left there in clear by an older copy
      change = true;
    }
  }
  if (!trouve) return;
  const Portail::SousProduitEnCours reglages(Portail::SousProduit::Reglages);
  Parametres::SauverSecret(QStringLiteral("GTokenAccess"));
  if (change)
    Sql::modifier(QStringLiteral("Utilisateurs"),
                  {{QStringLiteral("Parametres"), l.join(kCRLFUtilisateurs)}},
                  Filtre(QStringLiteral("Num = ?"), {lignes.first().value(QStringLiteral("Num"))}));
}

bool ReprendreService(const QString &stocke) {
  const QString cle = QStringLiteral("MonService");
  const QMap<QString, QString> enBase = Parametres::EnTable(stocke);
  if (!enBase.contains(cle) && !g_lusPerso.contains(cle)) return false;
  const QString lu = g_lusPerso.value(cle), stockee = enBase.value(cle);
  // Changed here since read: this copy's own choice stands (it is written back at the save).
  if (Parametres::Valeur(cle) != lu || stockee == lu) return false;
  g_lusPerso.insert(cle, stockee);
  Parametres::FixerValeur(cle, stockee);
  return true;
}

QString DernierTextePublic() {
  return g_dernierPublic;
}
QString DernierTextePerso() {
  return g_dernierPerso;
}

void DefinirIdentite(const QString &utilisateur, const QString &ordinateur) {
  g_utilisateurTest = utilisateur;
  g_ordinateurTest = ordinateur;
}

void ReinitialiserParametres() {
  g_dernierPublic.clear();
  g_dernierPerso.clear();
  g_lusPublic.clear();
  g_lusPerso.clear();
}

}  // namespace Fonctionnel
