/*
 * Builds the HTML pages that list a record's attached documents and carries out the links clicked
 * on them. InitListePJ() and InitListePJAO() query the base, turn each row into a table line with
 * LignePJ() and write the page to its file in the temporary folder. A click comes back as an
 * address: AnalyserLienPJ() splits it into action, number and name, and TraiterLienPJ() adds,
 * deletes or opens, rewriting the page after a change. TraiterLienDossierPJ() and
 * EcrirePageDossierPJ() do the same for documents kept in a folder, where the name identifies the
 * document.
 */
#include "data/pagepj.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <optional>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/droits.h"
#include "data/piecesjointes.h"
#include "data/piecesjointes_p.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ModFicODBC {

using namespace Interne;

namespace {

const QString kMsgGeneration = QStringLiteral("Problème de génération de la liste des fichiers");

// A record number as the page's query takes it; false for anything that is not a number.
bool lireNumero(const QVariant &v, qint64 *n) {
  // At most ten digits with an optional sign, so toLongLong cannot overflow; empty text and "12a"
  // are refused. Ten digits can still leave the int range, hence the second check: 2147483647 is
  // accepted, 2147483648 is not.
  static const QRegularExpression re(QStringLiteral("^-?\\d{1,10}$"));
  const QString t = v.toString().trimmed();
  if (!re.match(t).hasMatch()) return false;
  bool ok = false;
  *n = t.toLongLong(&ok);
  return ok && *n >= INT_MIN && *n <= INT_MAX;
}

// False when the page is not written: the shared file still holds an earlier record's list.
bool ecrirePage(PagePJ page, const QString &texte) {
  QString erreur;
  if (Systeme::EcrireFichier(FichierPagePJ(page), texte, 0, &erreur)) return true;
  Systeme::LogError(QStringLiteral("InitListePJ"), 0, erreur);
  return false;
}

// The cause goes to the log; the user gets one general sentence, whichever step failed.
Systeme::Avis echecGeneration(const QString &description) {
  Systeme::LogError(QStringLiteral("GenerateTablePJODBC"), 0, description);
  return Systeme::Avis::Echec(kMsgGeneration);
}

}  // namespace

// One fixed name per kind of page, so a new list overwrites the previous record's.
QString FichierPagePJ(PagePJ page) {
  const char *nom = page == PagePJ::Societe    ? "ficpjsoc.html"
                    : page == PagePJ::Candidat ? "ficpj.html"
                                               : "ficpjao.html";
  return Plateforme::DossierTemp() + QLatin1Char('/') + QLatin1String(nom);
}

QString EnTetePJ(PagePJ page) {
  // The page declares its encoding: the files are written in UTF-8.
  const QString debut = QStringLiteral("<html><head><meta charset=\"utf-8\"></head>");
  switch (page) {
    case PagePJ::Societe:
      return debut + QStringLiteral(
                         "<font face=\"arial\" size=2>Documents joints à la société</font><hr>"
                         "<table width=90% border=0 align=center>");
    case PagePJ::Candidat:
      return debut + QStringLiteral(
                         "<font face=\"arial\" size=3>Documents joints au profil</font><hr>"
                         "<table width=90% border=0 align=center>");
    case PagePJ::AppelOffre:
      break;
  }
  return debut + QStringLiteral(
                     "<font face=\"arial\" size=2>Documents joints à l'appel d'offre</font><hr>"
                     "<table width=90% border=0 align=center>");
}

QString PiedPJ() {
  return QStringLiteral(
      "</table><br>+&nbsp;<font face=\"arial\" size=2 color=blue><A href='#pjAdd'>Ajouter un "
      "fichier</a></font></html>");
}

// A time of exactly midnight is taken as a date without a time: 00:00:00 shows the day alone,
// 00:00:01 shows day and time. An invalid date gives an empty text.
QString DatePJ(const QDateTime &date) {
  if (!date.isValid()) return QString();
  if (date.time() == QTime(0, 0)) return date.toString(QStringLiteral("dd/MM/yyyy"));
  return date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString LignePJ(qint64 num, const QDateTime &date, const QString &nom) {
  // The name goes into the links encoded, and AnalyserLienPJ() decodes it; the visible name is
  // escaped for HTML instead. With number 12, the links begin with #pj12; to open and #pjDel12; to
  // delete.
  const QString code = TraitementChaines::EncoderURL(nom);
  const QString cible = QString::number(num) + QLatin1Char(';') + code;
  // The extension after the last dot, whole (DOCX, not its last three letters).
  const int point = nom.lastIndexOf(QLatin1Char('.'));
  const QString extension = point >= 0 ? nom.mid(point + 1).toUpper() : QString();
  QString type;
  // Searched anywhere in the name, so .docx also gets the W badge, since it contains .doc.
  if (nom.contains(QLatin1String(".pdf")))
    type = QStringLiteral(
        "<td bgcolor=#FFA0A0 width='10'><font face=\"arial narrow\" size=2 "
        "color=white>&nbsp;PDF&nbsp;</font></td>");
  else if (nom.contains(QLatin1String(".doc")))
    type = QStringLiteral(
        "<td bgcolor=#F0F0F0 width='10'><font face=\"arial\" size=3 "
        "color=blue><i><b>&nbsp;W&nbsp;</b></i></font></td>");
  else
    type = QStringLiteral(
        "<td bgcolor=#F0F0F0 width='10'><font face=\"arial\" size=3 "
        "color=#808080>&nbsp;FIC&nbsp;</font></td>");
  return QStringLiteral(
             "<tr BGCOLOR=#FFFFFF onMouseOver=\"this.bgColor='#FFEEDD';\" "
             "onMouseOut=\"this.bgColor='#FFFFFF';\">") +
         type + QStringLiteral("<td><A href='#pj") + cible +
         QStringLiteral("'><font face=\"arial\" size=3 color=green>") + nom.toHtmlEscaped() +
         QStringLiteral("</font></a><br><font face=\"arial\" size=1 color=grey>") + DatePJ(date) +
         QStringLiteral(" Type de document : ") + extension.toHtmlEscaped() +
         QStringLiteral("</font></td>") +
         QStringLiteral("<td bgcolor=#C0C0C0 width='10'><A href='#pj") + cible +
         QStringLiteral(
             "' style=\"text-decoration:none\"><font face=\"arial\" size=2 "
             "color=white>&nbsp;Voir&nbsp;</font></a></td>") +
         QStringLiteral("<td bgcolor=#C0C0C0 width='10'><A href='#pjDel") + cible +
         QStringLiteral(
             "' style=\"text-decoration:none\"><font face=\"arial\" size=2 "
             "color=white>&nbsp;Suppr.&nbsp;</font></a></td>") +
         QStringLiteral("</tr>");
}

// The query must select number, date and name in that order, as the columns are read by position.
// One unreadable number drops the lines already built: the caller gets a full list, or an empty
// text with the reason.
Systeme::AvisValeur<QString> GenerateTablePJODBC(const Filtre &requete) {
  Connexion c = ouvrirConnexion();
  if (!c) return {QString(), echecGeneration(QStringLiteral("Pas de connexion à la base"))};
  QSqlQuery q = Sql::executerSur(c->base(), requete.sql(), requete.valeurs());
  if (!q.isActive()) return {QString(), echecGeneration(erreursDe(q).first().description)};
  QString texte;
  while (q.next()) {
    bool ok = false;
    const qint64 num = q.value(0).toLongLong(&ok);
    if (!ok) return {QString(), echecGeneration(QStringLiteral("Numéro de document illisible"))};
    texte += LignePJ(num, Sql::lireDateHeure(q.value(1)), q.value(2).toString());
  }
  // With no row the footer is still there, so the first document can be added from the page.
  return {texte + PiedPJ(), {}};
}

Systeme::Avis InitListePJ(const QVariant &numSoc, bool pageSociete) {
  // Set before the number is checked, so this shared value changes even when the list then fails.
  principale().NumSoc = numSoc.toString().trimmed();
  const PagePJ page = pageSociete ? PagePJ::Societe : PagePJ::Candidat;
  // The main window's document menu would lose its entries 2 to 10 here; nothing of the
  // program shows that menu or adds entries to it, so there is nothing to remove.
  qint64 n = 0;
  Systeme::AvisValeur<QString> lignes;
  if (!lireNumero(numSoc, &n))
    lignes.avis =
        echecGeneration(QStringLiteral("Numéro de société invalide : ") + numSoc.toString());
  else
    lignes = GenerateTablePJODBC(Sql::avecCondition(
        QStringLiteral("SELECT Num, DateCreation, NomDocument FROM Documents"),
        Filtre(QStringLiteral("NumSoc = ?"), {n})
            .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Documents.NumSoc"))),
        QStringLiteral("ORDER BY DateCreation DESC, Num DESC")));
  // The write comes first in the test so that it runs even when the list failed: the page then
  // holds the header alone, in place of the earlier record's documents. A write failure is
  // reported only if the list has no error of its own to return.
  if (!ecrirePage(page, EnTetePJ(page) + lignes.valeur) && lignes.avis.ok)
    return Systeme::Avis::Echec(kMsgGeneration);
  return lignes.avis;
}

// Same path as InitListePJ(), on DocumentsAo, except that principale().NumSoc is left alone.
Systeme::Avis InitListePJAO(const QVariant &numAO) {
  qint64 n = 0;
  Systeme::AvisValeur<QString> lignes;
  if (!lireNumero(numAO, &n))
    lignes.avis = echecGeneration(QStringLiteral("Numéro d'offre invalide : ") + numAO.toString());
  else
    lignes = GenerateTablePJODBC(Sql::avecCondition(
        QStringLiteral("SELECT Num, DateCreation, NomDocument FROM DocumentsAo"),
        Filtre(QStringLiteral("NumAo = ?"), {n})
            .et(Visibilite::Regle::courante().parOffre(QStringLiteral("DocumentsAo.NumAo"))),
        QStringLiteral("ORDER BY DateCreation DESC, Num DESC")));
  if (!ecrirePage(PagePJ::AppelOffre, EnTetePJ(PagePJ::AppelOffre) + lignes.valeur) &&
      lignes.avis.ok)
    return Systeme::Avis::Echec(kMsgGeneration);
  return lignes.avis;
}

LienPJ AnalyserLienPJ(const QString &adresse) {
  LienPJ l;
  const qsizetype pos = adresse.indexOf(QLatin1String("#pj"));
  if (pos < 0) return l;
  // #pjAdd and #pjDel both begin with #pj, so they are tested before the plain form, which would
  // otherwise take them for documents to open.
  if (adresse.contains(QLatin1String("#pjAdd"))) {
    l.action = LienPJ::Action::Ajouter;
    l.valide = true;
    return l;
  }
  QString reste;
  if (adresse.contains(QLatin1String("#pjDel"))) {
    l.action = LienPJ::Action::Supprimer;
    reste = adresse.mid(adresse.indexOf(QLatin1String("#pjDel")) + 6);
  } else {
    l.action = LienPJ::Action::Ouvrir;
    reste = adresse.mid(pos + 3);
  }
  // From #pjDel12;cv.pdf the first 6 characters are gone here, which leaves 12;cv.pdf, hence
  // number 12 and name cv.pdf. A missing part reads as empty text through value().
  const QStringList parts = reste.split(QLatin1Char(';'));
  static const QRegularExpression chiffres(QStringLiteral("^\\d{1,10}$"));
  const QString numero = parts.value(0);
  bool ok = chiffres.match(numero).hasMatch();
  const qint64 n = ok ? numero.toLongLong(&ok) : 0;
  // The upper bound must be checked before the cast to int. An unusable number gives 0, but the
  // name is still filled in, and the folder pages go by the name alone.
  l.valide = ok && n > 0 && n <= INT_MAX;
  l.numero = l.valide ? int(n) : 0;
  l.nom = TraitementChaines::DecoderURL(parts.value(1));
  return l;
}

// -1 means that no right is asked for, while 0 is a right like the others, so callers must test >=
// 0. droitPermis() uses the same number for additions.
int DroitSuppressionPJ(PagePJ page) {
  switch (page) {
    case PagePJ::Societe:
      return 0;
    case PagePJ::Candidat:
      return 13;
    case PagePJ::AppelOffre:
      break;
  }
  return -1;
}

namespace {

// The page's right, before a document is added or deleted; a refusal goes to `r`.
bool droitPermis(const ContextePJ &ctx, ResultatLienPJ *r) {
  const int droit = DroitSuppressionPJ(ctx.page);
  if (droit >= 0 && !Portail::DroitActeur(droit)) {
    r->avis = Systeme::Avis::Echec(Fonctionnel::TexteSansDroits());
    return false;
  }
  return true;
}

// The right, then the confirmation, before a document is deleted.
bool suppressionPermise(const ContextePJ &ctx, ResultatLienPJ *r) {
  // The right is checked first, so that nobody confirms a deletion that is then refused. A missing
  // right leaves a notice in r; answering no leaves none.
  if (!droitPermis(ctx, r)) return false;
  return Systeme::Demander(ctx.confirmer,
                           QStringLiteral("Confirmez-vous la suppression de ce document ?"));
}

// Opens a document with its program; a program itself is never started (said in the notice).
Systeme::Avis ouvrirDocument(const ContextePJ &ctx, const QString &chemin, const QString &nom) {
  // Tested before either way of opening, so the caller's own ctx.ouvrir does not receive a program
  // either.
  if (Plateforme::EstTypeExecutable(chemin))
    return Systeme::Avis::Echec(
        QStringLiteral("Ce document est un programme : il n'est pas ouvert, par sécurité.\r\n") +
        nom);
  // The desktop's hand-off says itself when nothing opened the document.
  const bool ouvert = ctx.ouvrir ? ctx.ouvrir(chemin) : Remise::RemettreFichier(chemin).ouvert;
  if (!ouvert)
    Systeme::LogError(QStringLiteral("TraiterLienPJ"), 0,
                      QStringLiteral("Ouverture impossible : ") + chemin);
  return {};
}

Systeme::Avis reecrire(const ContextePJ &ctx) {
  if (ctx.page == PagePJ::AppelOffre) return InitListePJAO(ctx.numero);
  return InitListePJ(ctx.numero, ctx.page == PagePJ::Societe);
}

Systeme::Avis introuvable(const QString &nom) {
  return Systeme::Avis::Echec(QStringLiteral("Fichier introuvable:\r\n") + nom);
}

}  // namespace

// r.traite becomes true as soon as the address is one of the page's links, even when the action is
// then refused or abandoned.
ResultatLienPJ TraiterLienPJ(const QString &adresse, const ContextePJ &ctx) {
  ResultatLienPJ r;
  const LienPJ l = AnalyserLienPJ(adresse);
  if (l.action == LienPJ::Action::Aucune) return r;
  r.traite = true;
  const bool offre = ctx.page == PagePJ::AppelOffre;
  switch (l.action) {
    case LienPJ::Action::Ajouter: {
      if (ctx.numero == 0) return r;  // a record not saved yet has no documents
      if (!droitPermis(ctx, &r)) return r;
      // The documents of this page go in under its right (a candidate's under right 13).
      const int droit = DroitSuppressionPJ(ctx.page);
      // Optional because an offer's page has no right to declare. It lives until the end of this
      // case, so it covers the choice of files, the additions and the rewriting.
      std::optional<Portail::Operation> operation;
      if (droit >= 0)
        operation.emplace(droit, QStringList{QStringLiteral("Documents")}, Portail::ToutesNatures);
      const QStringList fichiers = ctx.choisirFichiers ? ctx.choisirFichiers() : QStringList();
      if (fichiers.isEmpty()) return r;
      for (const QString &f : fichiers) {
        // Each file's notice is announced at once, and a failure does not stop the following
        // files; r.avis is left for the result of the rewriting.
        const Systeme::Avis a =
            offre ? AjoutFicAoODBC(ctx.numero, f, false, false, ctx.remplacer).avis
                  : AjoutFicODBC(ctx.numero, f, false, false).avis;
        Systeme::Annoncer(ctx.annonce, a);
      }
      r.avis = reecrire(ctx);
      r.pageReecrite = true;
      return r;
    }
    case LienPJ::Action::Supprimer: {
      if (!l.valide) return r;
      if (!suppressionPermise(ctx, &r)) return r;
      // Only a document of the record shown, under the page's right.
      const Portail::Entree entree(
          offre ? QStringLiteral("DocumentsAo") : QStringLiteral("Documents"),
          Portail::Nature::Suppression, DroitSuppressionPJ(ctx.page));
      if (!entree.ok()) {
        r.avis = Systeme::Avis::Echec(entree.erreur());
        return r;
      }
      // With the record number in the condition, a link to another record's document deletes
      // nothing.
      Sql::executer(offre ? QStringLiteral("DELETE FROM DocumentsAo WHERE Num = ? AND NumAo = ?")
                          : QStringLiteral("DELETE FROM Documents WHERE Num = ? AND NumSoc = ?"),
                    {l.numero, ctx.numero});
      r.avis = reecrire(ctx);
      r.pageReecrite = true;
      return r;
    }
    case LienPJ::Action::Ouvrir: {
      if (!l.valide) return r;
      const Systeme::AvisValeur<QString> recup =
          offre ? RecupFicAODe(ctx.numero, l.numero, l.nom)
                : RecupFicDocumentDe(ctx.numero, l.numero, l.nom);
      const QString &copie = recup.valeur;
      if (copie.isEmpty()) {
        // The fetch's own reason first, then the missing file, as they come.
        Systeme::Annoncer(ctx.annonce, recup.avis);
        r.avis = introuvable(l.nom);
        return r;
      }
      // Set before the opening, so the caller has the path even when the document is a program and
      // is not started.
      r.copie = copie;
      r.avis = ouvrirDocument(ctx, copie, l.nom);
      return r;
    }
    case LienPJ::Action::Aucune:
      break;
  }
  return r;
}

QString EcrirePageDossierPJ(PagePJ page, const QString &dossier) {
  PiecesJointes::CreerDossier(dossier);
  QString html = EnTetePJ(page);
  const QStringList noms = PiecesJointes::DocumentsDuDossier(dossier);
  // The number is only the position in the list, 1 for the first file, and can shift after a
  // deletion. It fills the link's number part, which TraiterLienDossierPJ() does not use.
  for (int i = 0; i < noms.size(); ++i)
    html += LignePJ(i + 1, QFileInfo(dossier + QLatin1Char('/') + noms[i]).lastModified(), noms[i]);
  html += PiedPJ();
  const QString fichier = FichierPagePJ(page);
  QString erreur;
  if (!Systeme::EcrireTexte(fichier, html, &erreur))
    Systeme::LogError(QStringLiteral("EcrirePageDossierPJ"), 0, erreur);
  return fichier;
}

ResultatLienPJ TraiterLienDossierPJ(const QString &adresse, const ContextePJ &ctx,
                                    const QString &dossier,
                                    const std::function<bool(const QString &)> &ajouter) {
  ResultatLienPJ r;
  const LienPJ l = AnalyserLienPJ(adresse);
  // Set before the record number is checked: without a record, the link counts as handled but
  // nothing is done.
  r.traite = l.action != LienPJ::Action::Aucune;
  if (ctx.numero <= 0) return r;
  // A link names a document only when the folder lists it: nothing outside the folder.
  const auto document = [&dossier](const QString &nom) -> QString {
    // The folder is listed again at each click, so a document removed since the page was written
    // is not found.
    if (nom.isEmpty() || !PiecesJointes::DocumentsDuDossier(dossier).contains(nom)) return {};
    return dossier + QLatin1Char('/') + nom;
  };
  switch (l.action) {
    case LienPJ::Action::Ajouter: {
      // The same right as a deletion, before the files are even chosen.
      if (!droitPermis(ctx, &r)) return r;
      const QStringList fichiers = ctx.choisirFichiers ? ctx.choisirFichiers() : QStringList();
      if (fichiers.isEmpty()) return r;
      // ajouter is called without a test, so it must be bound: an empty std::function throws.
      // ctx.choisirFichiers may be empty, which counts as no file chosen.
      for (const QString &f : fichiers) ajouter(f);
      EcrirePageDossierPJ(ctx.page, dossier);
      r.pageReecrite = true;
      return r;
    }
    case LienPJ::Action::Supprimer: {
      // The name is checked before the right and the question, so a document no longer in the
      // folder asks nothing, and the link ends without a notice.
      if (document(l.nom).isEmpty() || !suppressionPermise(ctx, &r)) return r;
      PiecesJointes::SupprimerDuDossier(dossier, l.nom);
      EcrirePageDossierPJ(ctx.page, dossier);
      r.pageReecrite = true;
      return r;
    }
    case LienPJ::Action::Ouvrir: {
      const QString chemin = document(l.nom);
      if (chemin.isEmpty()) {
        r.avis = introuvable(l.nom);
        return r;
      }
      // Despite the field's name, this is the document itself in the folder, so deleting that path
      // would lose the document.
      r.copie = chemin;
      r.avis = ouvrirDocument(ctx, chemin, l.nom);
      return r;
    }
    case LienPJ::Action::Aucune:
      break;
  }
  return r;
}

}  // namespace ModFicODBC
