/*
 * Answers what a user may do and whose records he may see, and turns the rights into the states of
 * menus and icons. Droit tests one position of a rights string kept in principale(), or of the
 * delegation's own string while a delegated task runs. Visibility goes by service: each user's
 * settings text names his, and it is compared with the asker's. PeutVoir applies that rule to one
 * company or name, UtilisateursVusDuService to every user in a single read, so a change to the
 * rule in one has to be made in the other.
 */
#include "data/droits.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <cmath>
#include <optional>

#include "common/chaines.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/collation.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Fonctionnel {

namespace {

const QString kLieuDroits = QStringLiteral("Fonctionnel.PeutVoir");

// The service of the user `nom`: the text after the first "MonService=" of the first of his
// rows whose settings text holds one, up to the line's end. False when no row holds one.
bool serviceDe(const QString &nom, QString *service, bool *ok) {
  QSqlQuery q = Sql::executer(
      QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE Utilisateur = ? ORDER BY Num"),
      {nom});
  // Only a failed read writes `ok`, and nothing here sets it to true: the caller does so
  // beforehand, as PeutVoir does. Without that, a failure and a user with no service would look
  // alike.
  if (!q.isActive()) {
    *ok = false;
    return false;
  }
  while (q.next()) {
    bool trouve = false;
    const QString t = ServiceDuTexte(q.value(0).toString(), &trouve);
    if (!trouve) continue;
    *service = t;
    return true;
  }
  return false;
}

}  // namespace

bool Droit(int n) {
  // Work done for a named user (a process's task) has his rights.
  if (const Portail::Delegation *d = Portail::DelegationEnCours()) {
    // The delegation's string is read as it stands: an empty one grants nothing here, whereas an
    // empty principale().Droits below is filled with granted rights.
    const QStringList v = d->droits.split(QLatin1Char(';'));
    return n >= 0 && n < v.size() && v.at(n) == QLatin1String("1");
  }
  Portail::ActualiserDroits();
  // A reference, not a copy: the filling below writes into the shared string, so later calls find
  // it already set.
  QString &droits = principale().Droits;
  if (droits.isEmpty()) {
    QStringList tous;
    for (int i = 0; i < 21; ++i) tous << QStringLiteral("1");
    droits = tous.join(QLatin1Char(';'));
  }
  const QStringList valeurs = droits.split(QLatin1Char(';'));
  // The mark of a removed user is not empty, so it escapes the filling above; split, it gives the
  // one value "retiré", which is not "1", and every right is refused.
  if (n < 0 || n >= valeurs.size()) return false;
  return valeurs.at(n) == QLatin1String("1");
}

const QString &TexteSansDroits() {
  static const QString texte =
      QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");
  return texte;
}

const QString &DroitsRetire() {
  static const QString marque = QStringLiteral("retiré");
  return marque;
}

bool UtilisateurRetire() {
  return principale().Droits == DroitsRetire();
}

Filtre UtilisateursPresents(const QString &droits) {
  // The NULL test is needed because in SQL NULL <> 'retiré' is not true, and a user whose rights
  // were never set would be left out. The parentheses keep the OR whole when the condition is
  // joined to others. `droits` goes into the statement's text itself, so it must be a column name,
  // not typed text.
  return Filtre(QStringLiteral("(%1 IS NULL OR %1 <> ?)").arg(droits), {DroitsRetire()});
}

const QString &TexteUtilisateurRetire() {
  static const QString texte = QStringLiteral(
      "Votre accès à cette base de données a été retiré par un administrateur : vous ne pouvez "
      "plus y travailler. Demandez-lui de vous y ajouter à nouveau.");
  return texte;
}

bool ExigerDroit(int n, QString *erreur) {
  // Asks Portail::DroitActeur and not Droit. `erreur` is left untouched when the right is granted,
  // so callers go by the returned value.
  if (Portail::DroitActeur(n)) return true;
  if (erreur) *erreur = TexteSansDroits();
  return false;
}

QString ServiceDuTexte(const QString &parametres, bool *trouve) {
  const QString marque = QStringLiteral("MonService=");
  const int i = parametres.indexOf(marque);
  // An empty result has two meanings that only `trouve` separates: "MonService=" with nothing
  // after it gives true, no mark at all gives false. PeutVoir shows the records of the first user
  // and hides those of the second.
  if (trouve) *trouve = i >= 0;
  if (i < 0) return {};
  QString t = parametres.mid(i + marque.size());
  // "A=1\r\nMonService=Vente\r\nB=2" leaves "Vente\r\nB=2" after the mark, cut at 5 to give
  // "Vente".
  int fin = t.indexOf(QStringLiteral("\r\n"));
  if (fin < 0) {
    // A last line without its line break, or a text written with bare line feeds.
    const int lf = t.indexOf(QLatin1Char('\n')), cr = t.indexOf(QLatin1Char('\r'));
    // Takes the earlier of the two breaks, or the only one present. With neither, `fin` stays -1
    // and the whole rest of the text is the service.
    fin = lf < 0 ? cr : (cr < 0 ? lf : qMin(lf, cr));
  }
  if (fin >= 0) t.truncate(fin);
  return t;
}

QStringList UtilisateursVusDuService(const QString &utilisateur, const QString &service,
                                     bool *ok) {
  bool lu = false;
  // Every row, in the order of their numbers: a user's service is that of his first row that
  // names one, as PeutVoir reads it.
  const QList<QVariantMap> lignes = Sql::lignes(
      QStringLiteral("SELECT Utilisateur, Parametres, Droits FROM Utilisateurs ORDER BY Num"), {},
      &lu);
  if (ok) *ok = lu;
  // Three lists in step: index k is the same user in each, since a user may have several rows.
  QStringList noms;
  // No value means that no row seen so far names a service; a value that is empty means a service
  // named but blank, which makes the user visible to all.
  QList<std::optional<QString>> services;
  QList<bool> presents;
  for (const QVariantMap &l : lignes) {
    const QString nom = l.value(QStringLiteral("Utilisateur")).toString();
    bool trouve = false;
    const QString s = ServiceDuTexte(l.value(QStringLiteral("Parametres")).toString(), &trouve);
    const bool present = l.value(QStringLiteral("Droits")).toString() != DroitsRetire();
    qsizetype k = -1;
    // A plain search rather than a hash, because two spellings are one user when MemeNom says so,
    // which a hash of the text would not respect.
    for (qsizetype i = 0; i < noms.size() && k < 0; ++i)
      if (Visibilite::MemeNom(noms.at(i), nom)) k = i;
    if (k < 0) {
      noms << nom;
      services << std::optional<QString>();
      presents << false;
      k = noms.size() - 1;
    }
    // Rows come in the order of Num, so the first service found stays and later rows do not
    // replace it.
    if (trouve && !services.at(k)) services[k] = s;
    // One row without the removal mark is enough to keep the user present.
    presents[k] = presents.at(k) || present;
  }
  QStringList vus;
  // The service is escaped so that a "%" or "_" in it stays an ordinary character, "!" being the
  // escape sign given to semblable. Service "Vente" gives "%Vente%", which a user named "Equipe
  // Vente" matches.
  const QString tous = QLatin1Char('%') + Sql::echapperLike(service) + QLatin1Char('%');
  for (qsizetype i = 0; i < noms.size(); ++i) {
    const QString &nom = noms.at(i);
    if (nom.isEmpty() || !presents.at(i)) continue;
    // As PeutVoir answers for a user's name.
    const bool vu = service.isEmpty() || Visibilite::MemeNom(nom, QStringLiteral("Tous")) ||
                    Collation::semblable(nom, tous, QLatin1Char('!')) ||
                    Visibilite::MemeNom(nom, utilisateur) ||
                    (services.at(i) && (services.at(i)->isEmpty() ||
                                        Visibilite::DuService(*services.at(i), service)));
    if (!vu) continue;
    vus << nom;
    // The program names him, and his copy writes his records, with a blank for each
    // apostrophe ("O'Brien" is "O Brien").
    if (nom.contains(QLatin1Char('\''))) vus << QString(nom).replace(QLatin1Char('\''), u' ');
  }
  std::sort(vus.begin(), vus.end(),
            [](const QString &a, const QString &b) { return Collation::comparer(a, b) < 0; });
  return vus;
}

bool PeutVoir(const QString &a, bool *ok) {
  bool okLocal = true;
  // Binds to the caller's flag or to a local one, so the code below writes it without testing for
  // null.
  bool &reussi = ok ? *ok : okLocal;
  reussi = true;
  const Portail::Delegation *delegation = Portail::DelegationEnCours();
  // Service and name must both come from the delegation or both from the current user: mixing them
  // would judge one person's service with another's name.
  const QString s =
      delegation ? delegation->service : Parametres::Valeur(QStringLiteral("MonService"));
  const QString u = delegation ? delegation->utilisateur : principale().Utilisateur;
  Systeme::LogDebug(kLieuDroits, QStringLiteral("Principale.MonService"), s);
  Systeme::LogDebug(kLieuDroits, QStringLiteral("ServiceOuNumSoc"), a);
  // Names and services compare as the base compares texts (Visibilite::MemeNom).
  if (a.isEmpty() || a == QLatin1String("-1") || Visibilite::MemeNom(a, QStringLiteral("Tous")) ||
      s.isEmpty() ||
      Collation::semblable(a, QLatin1Char('%') + Sql::echapperLike(s) + QLatin1Char('%'),
                           QLatin1Char('!')))
    return true;

  QString nom = a;
  // A positive number at the head of the text makes it a company number; otherwise it is taken as
  // a user's name.
  const double numero = TraitementChaines::NombreEnTete(a);
  if (numero > 0) {
    // "42" is bound as the integer 42 and "42.5" as a double. The bound of 9.0e18 stays under the
    // largest qint64 (about 9.22e18), beyond which the conversion is undefined.
    const QVariant cle = numero == std::floor(numero) && numero < 9.0e18 ? QVariant(qint64(numero))
                                                                         : QVariant(numero);
    // Lasts to the end of this block: it covers the read of Societes, not the later query of
    // serviceDe.
    const Visibilite::Exemption regle(Visibilite::LectureExempte::Regle);
    QSqlQuery q =
        Sql::executer(QStringLiteral("SELECT Proprietaire FROM Societes WHERE Num = ?"), {cle});
    if (!q.isActive()) {
      reussi = false;
      return false;
    }
    // A number with no company has nothing to hide, so the answer is yes, unlike the failed query
    // above, which answers no.
    if (!q.next()) return true;
    const QString o = q.value(0).toString();
    Systeme::LogDebug(kLieuDroits, QStringLiteral("EnregHab!Proprietaire"), o);
    if (o.isEmpty() || Visibilite::MemeNom(o, u) || Visibilite::DuService(o, s)) return true;
    // The owner's name alone did not settle it, so the service of the owner's user row decides
    // below.
    nom = o;
  } else if (Visibilite::MemeNom(a, u)) {
    return true;
  }

  QString t;
  // False both when the query failed and when the user names no service; `reussi` tells the caller
  // which.
  if (!serviceDe(nom, &t, &reussi)) return false;
  Systeme::LogDebug(kLieuDroits, QStringLiteral("Service"), t);
  return t.isEmpty() || Visibilite::DuService(t, s);
}

// The position in the list is the right's number, so a label inserted or moved would put every
// following one beside the wrong right.
const QStringList &LibellesDroits() {
  static const QStringList l = {QStringLiteral("Création/MAJ des contacts"),
                                QStringLiteral("Suppression des contacts"),
                                QStringLiteral("Création/MAJ des évènements"),
                                QStringLiteral("Suppression des évènements"),
                                QStringLiteral("Impression liste de contacts"),
                                QStringLiteral("Export des données"),
                                QStringLiteral("Campagnes de communication"),
                                QStringLiteral("Statistiques"),
                                QStringLiteral("Création/modification des modèles"),
                                QStringLiteral("Accès Calendrier - Planning"),
                                QStringLiteral("Prospection sociétés sur Internet"),
                                QStringLiteral("Utilisateurs - Droits d'accès"),
                                QStringLiteral("Consultation informations d'autrui"),
                                QStringLiteral("Consultations - MAJ CVthèque"),
                                QStringLiteral("Prospection CV sur Internet"),
                                QStringLiteral("Visibilité restreinte sur sociétés (Secteur)"),
                                QStringLiteral("Visibilité restreinte sur CV (Secteur)"),
                                QStringLiteral("Visibilité restreinte sur AO (Secteur)")};
  return l;
}

QString TexteDroits(const QList<bool> &accordes) {
  QString t;
  // {true, false, true} gives "1;0;1;". The closing ";" adds an empty fourth value when Droit
  // splits the string, and it grants nothing.
  for (bool b : accordes) t += b ? QStringLiteral("1;") : QStringLiteral("0;");
  return t;
}

MenusDroits MenusSelonDroits() {
  MenusDroits m;
  m.MenuSupprimerCat = Droit(1);
  m.MenuSupprimerContact = Droit(1);
  m.MenuSupprEvenement = Droit(3);
  m.ImprimerCategorie = Droit(4);
  m.EnvoiCatGoogle = Droit(5) && !Parametres::Valeur(QStringLiteral("GoogleAccount")).isEmpty();
  return m;
}

IconesMenu InitIconesMenu() {
  const QString programme = principale().CheminInitial.isEmpty() ? Plateforme::DossierProgramme()
                                                                 : principale().CheminInitial;
  const QString images = programme + QStringLiteral("/share/images/");
  IconesMenu r;
  for (int n = 0; n < 7; ++n) r.icones[n].image = images + QStringLiteral("Menu%1.bmp").arg(n);
  // Greyed pictures of the four main functions the user has no right to; the icons stay
  // clickable, IconeAutorisee refuses them.
  const std::array<std::pair<int, int>, 4> grises{{{6, 2}, {7, 4}, {9, 1}, {10, 3}}};
  // Each pair is a right, then an icon: without right 6, icon 2 shows Menu2D.bmp. The pairs must
  // agree with the cases of IconeAutorisee, or an icon would look open and refuse the click, or
  // the reverse.
  for (const auto &[droit, icone] : grises)
    if (!Droit(droit)) r.icones[icone].image = images + QStringLiteral("Menu%1D.bmp").arg(icone);
  for (const IconeMenu &i : r.icones)
    if (!QFileInfo::exists(i.image))
      Systeme::LogError(QStringLiteral("Fonctionnel.InitIconesMenu"), 0,
                        QStringLiteral("Image introuvable : ") + i.image);
  r.MenuSupprimerContact = Droit(1);
  r.MenuSupprimerCat = Droit(1);
  // The recruitment icon only on a base that holds the candidates table; the others close up.
  const bool avecCV = TableExiste(QStringLiteral("CV"));
  // Without the CV table the shift is -2000, so icon 0 goes from 2295 to 295. Icon 5, hidden then,
  // keeps its place, and icon 6 keeps the -1 of its default.
  r.decalageLibelles = avecCV ? 0 : -DecalageSansRecrutement;
  for (int n = 0; n < 5; ++n) r.icones[n].gauche = GaucheIconesMenu[n] + r.decalageLibelles;
  r.icones[5].gauche = GaucheIconesMenu[5];
  r.icones[5].visible = avecCV;
  r.libellesVisibles[5] = avecCV;
  // Called last, once the result is complete; with no binding set, the caller still gets the
  // result.
  if (LiensFenetre::liens().icones) LiensFenetre::liens().icones(r);
  return r;
}

bool IconeAutorisee(int n) {
  switch (n) {
    case 1:
      return Droit(9);
    case 2:
      return Droit(6);
    case 3:
      return Droit(10);
    case 4:
      return Droit(7);
    default:
      return true;
  }
}

}  // namespace Fonctionnel
