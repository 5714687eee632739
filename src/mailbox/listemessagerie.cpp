#include "mailbox/listemessagerie.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>

#include "common/journal.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/evenement.h"
#include "mailbox/reglesmessagerie.h"

namespace ListeMessagerie {

namespace {

const QString listeMessagerie_lieu = QStringLiteral("FormMessagerie ChargerListe");
const QString listeMessagerie_finLigne = QStringLiteral("\r\n");

// The mails' contents are read by blocks of this many rows, in the list's order, until
// the list is full: a folder of 10,000 mails costs a few short reads, not 10,000 contents.
constexpr int listeMessagerie_bloc = 200;

bool listeMessagerie_contient(const QString &texte, QLatin1StringView motif) {
  return texte.contains(motif, Qt::CaseInsensitive);
}

QString listeMessagerie_jour(const QDate &d) {
  return d.isValid() ? d.toString(QStringLiteral("dd/MM")) : QString();
}

QString listeMessagerie_heure(const QTime &t) {
  return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

// The Type values a mail folder may admit, as a first cut made by the base (whose text
// comparisons ignore case): the folder's rule is applied exactly afterwards.
QString listeMessagerie_typesSql(int dossier) {
  switch (dossier) {
    case 1:
      return QStringLiteral(" AND (Type IS NULL OR Type IN ('', 'CAND'))");
    case 3:
      return QStringLiteral(" AND Type IN ('SPAM', 'NEWS', 'DELETED')");
    case 5:
      return QStringLiteral(" AND (Type IS NULL OR Type = '')");
    case 12:
      return QStringLiteral(" AND Type = 'A/R'");
    default:
      return QStringLiteral(" AND 1 = 0");
  }
}

QString listeMessagerie_trace(const QString &sql, const QVariantList &valeurs) {
  QStringList v;
  for (const QVariant &x : valeurs) v << x.toString();
  return sql + QStringLiteral(" [") + v.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString listeMessagerie_noteTronquee(int maximum) {
  return QStringLiteral(
             "<TR><TD COLSPAN=2><FONT SIZE=1 FACE='ARIAL' COLOR=#808080><br>Seuls les %1 "
             "éléments les plus récents sont affichés.</FONT></TD></TR>")
             .arg(QLocale(QLocale::French, QLocale::France).toString(maximum)) +
         listeMessagerie_finLigne;
}

// One mail of the first read: what the users' and the folder's tests need before the
// content is read.
struct listeMessagerie_Candidat {
  qint64 num = 0;
  Sql::JourHeure date;
  QString type;
};

struct listeMessagerie_Contenu {
  QString contenu, sujet, expediteur, resultat;
};

// The part of a mail folder's rule that reads only the Type (compared exactly).
bool listeMessagerie_typeAdmis(int dossier, const QString &type) {
  switch (dossier) {
    case 1:
      return type.isEmpty() || type == QLatin1String("CAND");
    case 3:
      return type == QLatin1String("SPAM") || type == QLatin1String("NEWS") ||
             type == QLatin1String("DELETED");
    case 5:
      return type.isEmpty();
    case 12:
      return type == QLatin1String("A/R");
    default:
      return false;
  }
}

// Writes the day heading of `jour` when it is not the current day.
void listeMessagerie_changerJour(QString &page, QDate &jourCourant, const QDate &jour) {
  if (jour == jourCourant) return;
  jourCourant = jour;
  page += EnteteJour(jour);
}

Resultat listeMessagerie_mails(const Reglages &r, const Demande &d, const QDate &aujourdhui) {
  Resultat res;
  Schema::assurerIndexUneFois(
      QStringLiteral("Messages"),
      {QStringLiteral("emaildestinataire"), QStringLiteral("DateHeure"), QStringLiteral("Type")},
      listeMessagerie_lieu);
  // The mails addressed to the user's address, the firm's or the mailbox login, newest
  // first; their contents are read afterwards, for the rows that pass the other tests.
  // A mail of a company the user may not see only when it is personally his.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre lisibles = MailsLisibles(regle);
  // The result of a filing names the company: shown only when it may be named.
  const Filtre nommee = SocieteNommee(regle);
  QString sql = QStringLiteral(
                    "SELECT Num, DateHeure, emaildestinataire, Type, Utilisateur FROM Messages "
                    "WHERE emaildestinataire IN (?, ?, ?)") +
                listeMessagerie_typesSql(d.dossier);
  QVariantList valeurs{r.MonEmail, r.EmailSociete, r.CodeUtilisateur};
  if (!lisibles.estVide()) {
    sql += QStringLiteral(" AND ") + lisibles.sql();
    valeurs += lisibles.valeurs();
  }
  sql += QStringLiteral(" ORDER BY DateHeure DESC, Num DESC");
  Systeme::LogDebug(listeMessagerie_lieu, QStringLiteral("mailRSQuery "),
                    listeMessagerie_trace(sql, valeurs));
  QSqlQuery q = Sql::executer(sql, valeurs);
  if (!q.isActive()) {
    res.ok = false;
    return res;
  }
  QList<listeMessagerie_Candidat> candidats;
  while (q.next()) {
    res.lignesLues = true;
    listeMessagerie_Candidat c;
    c.num = q.value(0).toLongLong();
    c.type = q.value(3).toString();
    // The users' test and the Type part of the folder's rule need no content.
    if (!listeMessagerie_typeAdmis(d.dossier, c.type)) continue;
    if (!MailVisible(r, d, q.value(2).toString(), q.value(4).toString())) continue;
    c.date = Sql::lireJourHeure(q.value(1));
    candidats.append(c);
  }
  q.finish();
  if (!res.lignesLues) return res;

  QString page = DebutPage();
  page.reserve(700 * std::min<qsizetype>(candidats.size(), kMaxMails) + 200);
  QDate jourCourant = aujourdhui;
  QHash<qint64, listeMessagerie_Contenu> contenus;
  bool fini = false;
  for (qsizetype debut = 0; debut < candidats.size() && !fini; debut += listeMessagerie_bloc) {
    const qsizetype fin = std::min(candidats.size(), debut + listeMessagerie_bloc);
    QVariantList nums;
    QStringList marques;
    for (qsizetype i = debut; i < fin; ++i) {
      nums << candidats.at(i).num;
      marques << QStringLiteral("?");
    }
    QSqlQuery c = Sql::executer(
        QStringLiteral("SELECT Num, Contenu, Sujet, nomExpediteur, CASE WHEN ") + nommee.sql() +
            QStringLiteral(" = 1 THEN ResultatMAJ ELSE '' END FROM Messages WHERE Num IN (") +
            marques.join(QStringLiteral(", ")) + QLatin1Char(')'),
        nommee.valeurs() + nums);
    if (!c.isActive()) {
      res.ok = false;
      return res;
    }
    contenus.clear();
    while (c.next())
      contenus.insert(c.value(0).toLongLong(), {c.value(1).toString(), c.value(2).toString(),
                                                c.value(3).toString(), c.value(4).toString()});
    c.finish();
    for (qsizetype i = debut; i < fin; ++i) {
      const listeMessagerie_Candidat &m = candidats.at(i);
      const auto it = contenus.constFind(m.num);
      if (it == contenus.constEnd()) continue;  // deleted meanwhile
      if (!RechercheTrouvee(d.recherche, it->contenu, it->sujet)) continue;
      if (!AdmetMail(d.dossier, m.type, it->contenu)) continue;
      // Every stored mail is listed: two mails of the same second are two mails.
      if (res.numeros.size() >= kMaxMails) {
        // One more mail would have been listed: the list says it is cut.
        res.tronquee = true;
        fini = true;
        break;
      }
      listeMessagerie_changerJour(page, jourCourant, m.date.jour);
      page += LigneMail(m.num, EtiquetteMail(m.type), m.date.jour, m.date.heure, it->sujet,
                        it->expediteur, it->resultat, d.vueEnLigne);
      res.numeros.append(m.num);
    }
  }
  if (res.tronquee) page += listeMessagerie_noteTronquee(kMaxMails);
  page += FinPage();
  res.page = page;
  return res;
}

Resultat listeMessagerie_evenements(const Reglages &r, const Demande &d,
                                    const QDateTime &maintenant) {
  Resultat res;
  const auto [depuis, jusqua] = FenetreEvenements(maintenant, r.ModeODBC);
  // The company's name comes with its event: one read for the whole folder. Only the events
  // of the companies the user may see (and of none).
  const Filtre requete = Sql::avecCondition(
      QStringLiteral("SELECT e.Num, e.DateEvenement, e.Detail, e.Utilisateur, s.RaisonSociale "
                     "FROM Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc"),
      Filtre(QStringLiteral("e.DateEvenement > ? AND e.DateEvenement < ?"), {depuis, jusqua})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("e.NumSoc"))),
      QStringLiteral("ORDER BY e.DateEvenement DESC, e.Num DESC"));
  const QString &sql = requete.sql();
  const QVariantList &valeurs = requete.valeurs();
  Systeme::LogDebug(listeMessagerie_lieu, QStringLiteral("mailRSQuery 2"),
                    listeMessagerie_trace(sql, valeurs));
  QSqlQuery q = Sql::executer(sql, valeurs);
  if (!q.isActive()) {
    res.ok = false;
    return res;
  }
  QString page = DebutPage();
  QDate jourCourant = maintenant.date();
  while (q.next()) {
    res.lignesLues = true;
    const QString utilisateur = q.value(3).toString();
    if (!UtilisateurSelectionne(r, d.coches, utilisateur)) continue;
    const QString detail = q.value(2).toString();
    if (!AdmetEvenement(d.dossier, detail, utilisateur)) continue;
    if (res.numeros.size() >= kMaxEvenements) {
      res.tronquee = true;
      break;
    }
    const qint64 num = q.value(0).toLongLong();
    const Sql::JourHeure date = Sql::lireJourHeure(q.value(1));
    listeMessagerie_changerJour(page, jourCourant, date.jour);
    page += LigneEvenement(num, date.jour, date.heure, ModEvenements::DeterminerTypeAction(detail),
                           NomSocieteEvenement(q.value(4).toString()), utilisateur);
    res.numeros.append(num);
  }
  if (!res.lignesLues) return res;
  if (res.tronquee) page += listeMessagerie_noteTronquee(kMaxEvenements);
  page += FinPage();
  res.page = page;
  return res;
}

}  // namespace

// --- rules ---------------------------------------------------------------------------------

Filtre MailsLisibles(const QString &table) {
  return MailsLisibles(Visibilite::Regle::courante(), table);
}

Filtre MailsLisibles(const Visibilite::Regle &regle, const QString &table) {
  const Filtre vue = regle.parSociete(table + QStringLiteral(".NumSoc"));
  if (vue.estVide()) return vue;
  // His own mail: an address or login he typed, and retrieved by him. The columns compare as
  // the base compares texts, case ignored.
  QStringList adresses;
  QVariantList valeurs = vue.valeurs();
  for (const char *cle : {"MonEmail", "CodeUtilisateur"}) {
    const QString a = Parametres::Valeur(QString::fromLatin1(cle));
    if (a.isEmpty()) continue;
    adresses << QStringLiteral("?");
    valeurs << a;
  }
  const QString utilisateur = principale().Utilisateur;
  if (adresses.isEmpty() || utilisateur.isEmpty()) return vue;
  valeurs << utilisateur;
  return Filtre(QStringLiteral("(%1 OR (%2.emaildestinataire IN (%3) AND %2.Utilisateur = ?))")
                    .arg(vue.sql(), table, adresses.join(QStringLiteral(", "))),
                valeurs);
}

Filtre SocieteNommee(const Visibilite::Regle &regle, const QString &colonne) {
  const Filtre vue = regle.parSociete(colonne);
  if (vue.estVide()) return Filtre(QStringLiteral("1"));
  return Filtre(QStringLiteral("CASE WHEN ") + vue.sql() + QStringLiteral(" THEN 1 ELSE 0 END"),
                vue.valeurs());
}

bool AdmetMail(int dossier, const QString &type, const QString &contenu) {
  if (!listeMessagerie_typeAdmis(dossier, type)) return false;
  // The texts sought are lower case: a search ignoring case finds them in the lower-cased
  // content without copying it.
  switch (dossier) {
    case 1:
      return contenu.size() > 1000 || !listeMessagerie_contient(contenu, QLatin1String("appel "));
    case 5:
      return contenu.size() < 1000 && listeMessagerie_contient(contenu, QLatin1String("appel ")) &&
             !listeMessagerie_contient(contenu, QLatin1String("appel vers"));
    default:
      return true;
  }
}

bool AdmetEvenement(int dossier, const QString &detail, const QString &utilisateur) {
  const QString t = detail.toLower();
  auto a = [&t](const char *motif) { return t.contains(QString::fromUtf8(motif)); };
  switch (dossier) {
    case 2:
      // A campaign's mail once sent ("(CPG<n>)" ... "Envoi réussi").
      return a("envoi e-mail") || (a("envoi auto") && a("exécuté")) ||
             (a("(cpg") && a("envoi réussi"));
    case 6:
      // A phoning campaign's call once made ("(CPG<n>)" ... "Etat : Appelé").
      return (a("appel vers") || a("appel télé") || (a("(cpg") && a("etat : appelé"))) &&
             utilisateur != QLatin1String("Systeme");
    case 7:
      return (a("sms") || a("texto")) && a("envo");
    case 8:
      return a("courrier") || a("impression fact") || a("impression devis");
    case 11:
      return a("sms") && (a("reçu") || a("de "));
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
      return ModEvenements::DeterminerTypeAction(t) == ReglesMessagerie::LibelleDossier(dossier);
    default:
      return false;
  }
}

QString EtiquetteMail(const QString &type) {
  const QString e = type.left(4);
  if (e.isEmpty() || e == QLatin1String("CAND")) return QStringLiteral("MAIL");
  return e;
}

bool RechercheTrouvee(const QString &recherche, const QString &contenu, const QString &sujet) {
  if (contenu.isEmpty() && sujet.isEmpty()) return false;
  if (recherche.isEmpty()) return true;
  const QString r = recherche.toLower();
  if (contenu.contains(r, Qt::CaseInsensitive) || sujet.contains(r, Qt::CaseInsensitive))
    return true;
  // A text that spans the end of the content and the start of the subject.
  if (r.size() < 2 || contenu.isEmpty() || sujet.isEmpty()) return false;
  const QString jonction = contenu.right(r.size() - 1) + sujet.left(r.size() - 1);
  return jonction.contains(r, Qt::CaseInsensitive);
}

// --- users ---------------------------------------------------------------------------------

Reglages Reglages::DuProgramme() {
  Reglages r;
  r.MonEmail = Parametres::Valeur(QStringLiteral("MonEmail"));
  r.EmailSociete = Parametres::Valeur(QStringLiteral("EmailSociete"));
  r.CodeUtilisateur = Parametres::Valeur(QStringLiteral("CodeUtilisateur"));
  r.Utilisateur = principale().Utilisateur;
  r.RaisonSociale = Parametres::Valeur(QStringLiteral("RaisonSociale"));
  r.Droit11 = Fonctionnel::Droit(11);
  r.Droit12 = Fonctionnel::Droit(12);
  r.ModeODBC = Sql::estMySQL();
  return r;
}

bool MailVisible(const Reglages &r, const Demande &d, const QString &destinataire,
                 const QString &retirePar) {
  const bool choisi = d.choixUtilisateurs
                          ? UtilisateurSelectionne(r, d.coches, destinataire)
                          : (destinataire.compare(r.MonEmail, Qt::CaseInsensitive) == 0 ||
                             destinataire.compare(r.EmailSociete, Qt::CaseInsensitive) == 0 ||
                             destinataire.compare(r.CodeUtilisateur, Qt::CaseInsensitive) == 0);
  if (!choisi) return false;
  // The firm's box is everyone's; other users' mail needs both rights.
  if (!r.EmailSociete.isEmpty() && destinataire.compare(r.EmailSociete, Qt::CaseInsensitive) == 0)
    return true;
  if (r.Droit11 && r.Droit12) return true;
  return Visibilite::MailPersonnel(destinataire, retirePar, r.MonEmail, r.CodeUtilisateur,
                                   r.Utilisateur);
}

bool AdressesRenseignees(const Reglages &r) {
  return !r.MonEmail.isEmpty() || !r.EmailSociete.isEmpty();
}

bool UtilisateurSelectionne(const Reglages &r, const QStringList &coches, const QString &texte) {
  if (texte.isEmpty()) return true;
  const QString texteMin = texte.toLower();
  for (const QString &item : coches) {
    if (Visibilite::MemeNom(texte, item)) return true;
    if (Visibilite::MemeNom(item, r.Utilisateur) && !r.MonEmail.isEmpty() &&
        texte.compare(r.MonEmail, Qt::CaseInsensitive) == 0)
      return true;
    if (item.compare(r.RaisonSociale, Qt::CaseInsensitive) == 0 && !r.EmailSociete.isEmpty() &&
        texte.compare(r.EmailSociete, Qt::CaseInsensitive) == 0)
      return true;
    // With both rights, an entry found within the first four characters of the text
    // ("Paul" in "paul.martin@..."). The empty entry (the firm when its name is not set) is
    // found in every text: it stands only for the firm's address and the texts without user.
    if (r.Droit11 && r.Droit12 && !item.isEmpty()) {
      const qsizetype p = texteMin.indexOf(item.toLower());
      if (p >= 0 && p <= 3) return true;
    }
  }
  return false;
}

// --- the list ------------------------------------------------------------------------------

QPair<QDateTime, QDateTime> FenetreEvenements(const QDateTime &maintenant, bool modeODBC) {
  if (modeODBC) {
    const QDate jour = maintenant.date();
    return {QDateTime(jour.addDays(-15), QTime(0, 0)), QDateTime(jour.addDays(1), QTime(0, 0))};
  }
  return {maintenant.addDays(-15), maintenant.addDays(1)};
}

Resultat Construire(const Reglages &r, const Demande &d, const QDateTime &maintenant) {
  if (ReglesMessagerie::EstDossierMail(d.dossier))
    return listeMessagerie_mails(r, d, maintenant.date());
  return listeMessagerie_evenements(r, d, maintenant);
}

// --- page ----------------------------------------------------------------------------------

QString DebutPage() {
  // The page declares its character set: the file is written in UTF-8.
  return QStringLiteral(
             "<HTML><HEAD><META charset=\"utf-8\"></HEAD><BODY oncontextmenu=\"return false\">"
             "<TABLE width=100%>") +
         listeMessagerie_finLigne;
}

QString FinPage() {
  return QStringLiteral("</TABLE></BODY></HTML>");
}

QString EnteteJour(const QDate &jour) {
  static const QLocale francais(QLocale::French, QLocale::France);
  return QStringLiteral("<TR><TD COLSPAN=2><FONT SIZE=1 FACE='ARIAL' COLOR=#808080><br>") +
         (jour.isValid() ? francais.toString(jour, QStringLiteral("dddd dd MMMM")) : QString()) +
         QStringLiteral("<hr></TD></TR>") + listeMessagerie_finLigne;
}

QString LigneMail(qint64 num, const QString &etiquette, const QDate &jour, const QTime &heure,
                  const QString &sujet, const QString &expediteur, const QString &resultat,
                  int vueEnLigne) {
  const QString n = QString::number(num);
  QString l;
  l.reserve(700 + sujet.size() + expediteur.size() + resultat.size());
  l += QStringLiteral(
           "<TR onMouseover=\"this.bgColor='#FFDDAA'\" onMouseOut=\"this.bgColor='FFFFFF'\" "
           "onclick=\"javascript:document.location.replace('#") +
       n + QStringLiteral("')\" oncontextmenu=\"javascript:document.location.replace('#") + n +
       QStringLiteral("contextmenu')\">") + listeMessagerie_finLigne;
  l += QStringLiteral(
           "<TD style='BORDER-BOTTOM: #E0E0E0 1pt solid' VALIGN='TOP'><FONT SIZE=1 FACE='ARIAL' "
           "COLOR=#FF1010>") +
       etiquette.toHtmlEscaped();
  const QString j = listeMessagerie_jour(jour), h = listeMessagerie_heure(heure);
  if (vueEnLigne == 1)
    l += QStringLiteral("</FONT><FONT SIZE=1 FACE='ARIAL'>&nbsp;") + j + QStringLiteral("&nbsp;") +
         h;
  else
    l += QStringLiteral("</FONT><FONT SIZE=1 FACE='ARIAL'><br>") + j + QStringLiteral("<br>") + h;
  l += QStringLiteral("</FONT></TD>") + listeMessagerie_finLigne;
  l += QStringLiteral(
           "<TD style='BORDER-BOTTOM: #E0E0E0 1pt solid'><FONT  SIZE=2 FACE='ARIAL'><B>") +
       sujet.toHtmlEscaped();
  if (vueEnLigne == 1)
    l += QStringLiteral("&nbsp;</B><FONT COLOR=#A0A0A0>") + expediteur.toHtmlEscaped() +
         QStringLiteral("&nbsp;<FONT SIZE=1 COLOR=#01A001>");
  else
    l += QStringLiteral("</B><br><FONT COLOR=#A0A0A0>") + expediteur.toHtmlEscaped() +
         QStringLiteral("<br><FONT SIZE=1 COLOR=#01A001>");
  l += resultat.toHtmlEscaped() + QStringLiteral("&nbsp;</FONT></FONT></TD>") +
       listeMessagerie_finLigne;
  l += QStringLiteral("</TR>") + listeMessagerie_finLigne;
  return l;
}

QString LigneEvenement(qint64 num, const QDate &jour, const QTime &heure, const QString &typeAction,
                       const QString &societe, const QString &utilisateur) {
  const QString n = QString::number(num);
  return QStringLiteral(
             "<TR onMouseover=\"this.bgColor='#FFDDAA'\" onMouseOut=\"this.bgColor='FFFFFF'\" "
             "onclick=\"javascript:document.location.replace('#") +
         n + QStringLiteral("')\">") + listeMessagerie_finLigne +
         QStringLiteral(
             "<TD VALIGN='TOP'><FONT SIZE=1 FACE='ARIAL' COLOR=#FF1010>EVNT</FONT><FONT SIZE=1 "
             "FACE='ARIAL'><br>") +
         listeMessagerie_jour(jour) + QStringLiteral("<br>") + listeMessagerie_heure(heure) +
         QStringLiteral("</FONT></TD>") + listeMessagerie_finLigne +
         QStringLiteral("<TD><FONT  SIZE=2 FACE='ARIAL'><B>") + typeAction.toHtmlEscaped() +
         QStringLiteral("<BR>") + societe.toHtmlEscaped() +
         QStringLiteral("</B><br><FONT COLOR=#A0A0A0>") +
         Evenement::AuteurAffiche(utilisateur).toHtmlEscaped() +
         QStringLiteral("</FONT></FONT></TD>") + listeMessagerie_finLigne +
         QStringLiteral("</TR>") + listeMessagerie_finLigne;
}

QString NomSocieteEvenement(const QString &raisonSociale) {
  QString s = raisonSociale;
  s.remove(QStringLiteral("PARTICULIER"), Qt::CaseSensitive);
  return s;
}

QString PageChargement() {
  return QStringLiteral(
      "<html><font face='arial' size=2 color='grey'>Chargement en cours ...</font></html>");
}

QString PageVide() {
  return QStringLiteral(
      "<html><font face='arial' size=2 color='grey'>- aucun élément -</font></html>");
}

}  // namespace ListeMessagerie
