/*
 * Prepares what the mailbox window displays for one mail or event, and later turns a clicked
 * attachment link into a file to open. PreparerVue is the main path: ChargerSource fills a
 * Releve::Email, the attachment section is built or taken from the request, BlocEntete wraps it,
 * and DeballerHtml writes the mail's own page. With EstModeMySQL, raw mails and attachments come
 * from the database and links carry a row number; otherwise they are files and links carry a path.
 * The folders under the temp directory are shared and have fixed names, so preparing one mail
 * replaces what the previous one left there.
 */
#include "mailbox/vuemessagerie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/remise.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/analysetexte.h"
#include "events/evenement.h"
#include "imports/candidaturesemail.h"
#include "mail/nomsfichiers.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"
#include "mailbox/listemessagerie.h"

namespace VueMessagerie {

namespace {

const QString vueMessagerie_CRLF = QStringLiteral("\r\n");

// The attachments (PjMails) of a mail the user may read (ListeMessagerie::MailsLisibles).
Filtre vueMessagerie_dUnMailLisible() {
  // The alias must be the one used in the EXISTS below, because the conditions are written against
  // it. An empty filter is returned as it is: wrapped, it would end in "AND )", which is not valid
  // SQL.
  const Filtre lisibles = ListeMessagerie::MailsLisibles(QStringLiteral("vis_m"));
  if (lisibles.estVide()) return lisibles;
  return Filtre(QStringLiteral("EXISTS (SELECT 1 FROM Messages vis_m WHERE vis_m.Num = "
                               "PjMails.NumMsg AND ") +
                    lisibles.sql() + QLatin1Char(')'),
                lisibles.valeurs());
}
// Pages are written in UTF-8 (Systeme::EcrireFichier): they say so, since a local page that
// declares nothing is read in the browser's default charset.
const QString vueMessagerie_Tete = QStringLiteral("<html><head><meta charset=\"utf-8\"></head>");

// An outside text made safe for a page: markup escaped, line ends made breaks.
QString vueMessagerie_html(const QString &texte) {
  // Escaping comes first, otherwise the breaks added below would be escaped too.
  QString h = texte.toHtmlEscaped();
  // The pair is replaced before the single characters, so that one CRLF gives one break and not
  // two.
  h.replace(vueMessagerie_CRLF, QStringLiteral("<br>"));
  h.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  h.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  return h;
}

// Every file of `dossier` deleted (sub-folders left alone); the folder created when missing.
void vueMessagerie_vider(const QString &dossier) {
  QDir d(dossier);
  if (!d.exists()) QDir().mkpath(dossier);
  // Hidden and system files are asked for by name because entryList leaves them out by default.
  for (const QString &f : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) d.remove(f);
}

// The names given to a mail's attachments so far (lower case), and for each name met twice
// the next number to try, so that thousands of attachments of one name are numbered in one
// pass.
struct NomsPris {
  QSet<QString> pris;
  QHash<QString, int> suivant;
};

// `nom`, or "nom(1).ext", "nom(2).ext"... when another attachment of the mail took it; the
// name given is taken.
QString vueMessagerie_nomLibre(const QString &nom, NomsPris &noms) {
  // Compared without case: on a file system that ignores it, "Plan.pdf" and "plan.pdf" would be
  // one file and the second would overwrite the first.
  const QString cle = nom.toLower();
  if (!noms.pris.contains(cle)) {
    noms.pris.insert(cle);
    return nom;
  }
  // The last dot cuts off the extension, so "a.tar.gz" becomes "a.tar(1).gz". A dot in first place
  // is not an extension: ".conf" becomes ".conf(1)".
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  const QString base = point > 0 ? nom.left(point) : nom;
  const QString ext = point > 0 ? nom.mid(point) : QString();
  // The counter starts at 0 and is raised before use, so the first suffix is (1). It is kept by
  // reference between calls: a third "a.pdf" starts at (2) directly.
  int &i = noms.suivant[cle];
  for (;;) {
    const QString n = base + QLatin1Char('(') + QString::number(++i) + QLatin1Char(')') + ext;
    // A numbered name can itself be taken, when the mail really holds an attachment called
    // "a(1).pdf"; the loop then goes on to (2).
    if (!noms.pris.contains(n.toLower())) {
      noms.pris.insert(n.toLower());
      return n;
    }
  }
}

// Gives an empty string for a file that does not exist, so such a path cannot equal a non-empty
// canonical one.
QString vueMessagerie_canonique(const QString &chemin) {
  return QFileInfo(chemin).canonicalFilePath();
}

// A single attachment follows its caption on the same line; several start on the line below.
QString vueMessagerie_libelleSection(qsizetype nombre) {
  return nombre == 1 ? QStringLiteral("<b>Pièce Jointe :</b>")
                     : QStringLiteral("<b>Pièces Jointes :</b><BR>");
}

}  // namespace

bool EstDossierMails(int dossier) {
  return dossier == 1 || dossier == 3 || dossier == 5 || dossier == 12;
}

// Reads a line's number from the start of its marker, and whether the marker also asks for the
// context menu. On a refusal the result is returned as initialised, with valide not set.
MarqueurLigne LireMarqueurLigne(const QString &marqueur) {
  MarqueurLigne m;
  const QString t = marqueur.trimmed();
  if (t.isEmpty()) return m;
  const QChar c = t.at(0);
  const bool signe = c == QLatin1Char('-') || c == QLatin1Char('+');
  // A sign counts only when a digit follows: "-12" goes on, while "-" and "abc" are refused.
  if (!c.isDigit() && !(signe && t.size() > 1 && t.at(1).isDigit())) return m;
  const double v = TraitementChaines::NombreEnTete(t);
  // Below 9e15 a double still holds each whole number exactly (the limit is 2^53, about 9.007e15),
  // and the conversion to qint64 cannot overflow. NaN and infinities are refused first.
  if (!std::isfinite(v) || std::fabs(v) > 9e15) return m;
  m.valide = true;
  m.numero = qint64(std::llround(v));
  m.menu = t.contains(QLatin1String("contextmenu"));
  return m;
}

// Not the page DeballerHtml returns: that one bears the same file name but lies inside
// DossierHtml.
QString FichierPage() {
  return Plateforme::DossierTemp() + QStringLiteral("/TempEmail.html");
}

QString DossierHtml() {
  return Plateforme::DossierTemp() + QStringLiteral("/tempemail");
}

QString DossierPJ() {
  return Plateforme::DossierTemp() + QStringLiteral("/tmppj");
}

// PreparerVue calls this before it writes a mail's attachments, so that copies from the mail shown
// earlier do not mix with them.
void ViderDossierPJ() {
  vueMessagerie_vider(DossierPJ());
}

// A mail that does not exist and one the user may not read give the same answer: a LigneMail as
// initialised, with trouvee not set.
LigneMail LireMail(qint64 num) {
  LigneMail m;
  // A mail the user may read; the company it was filed on only when he may see it.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre nommee = ListeMessagerie::SocieteNommee(regle);
  // The values of nommee are passed apart from those of the condition because its test stands in
  // the select list, ahead of the WHERE. Values bound to "?" must follow the order of the text.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, CASE WHEN ") + nommee.sql() +
          QStringLiteral(" = 1 THEN NumSoc ELSE 0 END AS NumSoc, Source, Contenu, "
                         "EmailExpediteur, nomExpediteur, Sujet, NomDestinataire FROM Messages"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(ListeMessagerie::MailsLisibles(regle)), QString(),
      nommee.valeurs());
  const QVariantMap l = Sql::ligne(f.sql(), f.valeurs());
  if (l.isEmpty()) return m;
  m.trouvee = true;
  m.num = l.value(QStringLiteral("Num")).toLongLong();
  m.numSoc = l.value(QStringLiteral("NumSoc")).toLongLong();
  m.source = l.value(QStringLiteral("Source")).toString();
  m.contenu = l.value(QStringLiteral("Contenu")).toString();
  m.emailExpediteur = l.value(QStringLiteral("EmailExpediteur")).toString();
  m.nomExpediteur = l.value(QStringLiteral("nomExpediteur")).toString();
  m.entete.sujet = l.value(QStringLiteral("Sujet")).toString();
  m.entete.nomExpediteur = m.nomExpediteur;
  m.entete.emailExpediteur = m.emailExpediteur;
  m.entete.nomDestinataire = l.value(QStringLiteral("NomDestinataire")).toString();
  // A recorded source means that a raw message should exist; BlocEntete uses this to tell the
  // reader when the view has to make do with the stored text.
  m.entete.brutAttendu = !m.source.isEmpty();
  return m;
}

LigneEvenement LireEvenement(qint64 num) {
  LigneEvenement e;
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num, NumSoc, DateEvenement, DateCreationEvt, Detail, Utilisateur "
                     "FROM Evenements"),
      Filtre(QStringLiteral("Num = ?"), {num})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("Evenements.NumSoc"))));
  const QVariantMap l = Sql::ligne(f.sql(), f.valeurs());
  if (l.isEmpty()) return e;
  e.trouvee = true;
  e.num = l.value(QStringLiteral("Num")).toLongLong();
  const QVariant soc = l.value(QStringLiteral("NumSoc"));
  // A NULL company becomes -1, since toLongLong would turn it into 0 and the two cases could no
  // longer be told apart.
  e.numSoc = soc.isNull() ? -1 : soc.toLongLong();
  e.realisation = Sql::lireDateHeure(l.value(QStringLiteral("DateEvenement")));
  e.creation = Sql::lireDateHeure(l.value(QStringLiteral("DateCreationEvt")));
  e.detail = l.value(QStringLiteral("Detail")).toString();
  e.utilisateur = l.value(QStringLiteral("Utilisateur")).toString();
  return e;
}

// An empty name is ambiguous: the company may be absent, hidden from the user, or stored without a
// name. Callers that need the difference pass trouvee.
QString RaisonSociale(qint64 numSoc, bool *trouvee) {
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT RaisonSociale FROM Societes"),
                         Filtre(QStringLiteral("Num = ?"), {numSoc}).et(Visibilite::Societes()));
  const QVariantMap l = Sql::ligne(f.sql(), f.valeurs());
  if (trouvee) *trouvee = !l.isEmpty();
  return l.value(QStringLiteral("RaisonSociale")).toString();
}

// Finds the raw message without parsing it. Database mode fills brut and leaves chemin empty; file
// mode fills chemin, does not read the file, and derives the path from num alone, whatever source
// holds.
SourceEmail LireSource(qint64 num, const QString &source) {
  SourceEmail s;
  if (num == 0) return s;
  if (ModFicODBC::EstModeMySQL()) {
    if (source.isEmpty()) return s;
    const QVariant octets = Systeme::AfficherValeur(ModFicODBC::LireEmlODBC(int(num), source));
    if (octets.isNull()) return s;
    s.brut = octets.toByteArray();
    // Empty content counts as no source at all.
    s.presente = !s.brut.isEmpty();
    return s;
  }
  s.chemin = PiecesJointes::FichierEMail(num);
  s.presente = QFileInfo(s.chemin).isFile();
  return s;
}

// Emptying the mail first ensures that a missing source does not leave the previous message's data
// in it. Bytes in memory are used when there are some; otherwise the path is, which matches the
// two ways LireSource fills its result.
bool ChargerSource(Releve::Email &mail, const SourceEmail &source) {
  mail.Vider();
  if (!source.presente) return false;
  if (!source.brut.isEmpty()) return mail.ChargerMime(source.brut);
  return mail.ChargerFichier(source.chemin);
}

// For num 0 this returns before ChargerSource, so the mail keeps what it held. In file mode
// cheminFichier is set even when the loading then fails; in database mode it is left untouched.
bool ChargerEmail(Releve::Email &mail, qint64 num, const QString &source, QString *cheminFichier) {
  if (num == 0) return false;
  const SourceEmail s = LireSource(num, source);
  if (cheminFichier && !s.chemin.isEmpty()) *cheminFichier = s.chemin;
  return ChargerSource(mail, s);
}

// Escapes the text but keeps its line ends; PageTexte turns those into breaks later and does not
// escape again.
QString ContenuAffiche(const QString &contenu) {
  return AssistImport::TexteSansTraitement(contenu).toHtmlEscaped();
}

// Cuts the stored text where the integration's lines begin. The split is on CRLF, so lines ended
// by a bare "\n" stay together as one; a negative start means there are no such lines.
QStringList LignesIntegration(const QString &contenu) {
  const qsizetype i = AssistImport::DebutTraitement(contenu);
  if (i < 0) return {};
  return contenu.mid(i).split(vueMessagerie_CRLF);
}

QString ResultatsFichier(const QStringList &lignes, const QString &nom) {
  QString r;
  if (lignes.size() < 2 || nom.isEmpty()) return r;
  // The last element is left out because it is what follows the final CRLF: "a\r\nb\r\n" splits
  // into "a", "b" and an empty string, and the first two are read. This is also why fewer than two
  // elements give nothing.
  for (qsizetype i = 0; i + 1 < lignes.size(); ++i) {
    if (!lignes.at(i).contains(nom)) continue;
    QString l = lignes.at(i);
    // The name is taken out of the line since the result is printed right after the link that
    // already shows it.
    l.remove(nom);
    r += QStringLiteral("<font color=\"green\" size=1>") + l.trimmed().toHtmlEscaped() +
         QStringLiteral("</font>");
  }
  return r;
}

// Saves the mail's attachments in DossierPJ and builds their links. It does not empty the folder,
// which the caller must do first. The paths kept in pieces are of the kind ResoudreLienPJ compares
// a clicked link with.
SectionPJ SectionPiecesFichier(Releve::Email &mail, const QString &contenu,
                               const std::atomic_bool *arret) {
  SectionPJ s;
  const int nombre = mail.NbPiecesJointes();
  if (nombre <= 0) return s;
  const QStringList lignes = LignesIntegration(contenu);
  const QString dossier = DossierPJ();
  QDir().mkpath(dossier);
  s.html = vueMessagerie_libelleSection(nombre);
  NomsPris pris;
  // The stop flag is read between two attachments, so an interrupted run returns a section that
  // lists part of them.
  for (int i = 0; i < nombre && !(arret && *arret); ++i) {
    // The name as it will be written, then kept apart from the mail's other attachments.
    const QString propre =
        QFileInfo(NomsFichiers::CheminPropre(
                      dossier, NomsFichiers::FileNValide(mail.NomPieceJointe(i)).trimmed()))
            .fileName();
    // Made unique after the cleaning and not before, because two different names in the mail can
    // become the same once cleaned.
    const QString nom = vueMessagerie_nomLibre(propre, pris);
    QString chemin;
    // A failed naming or saving is tried once more; the loop ends as soon as a path comes back.
    // The name is set before the saving so that the file gets the unique one.
    for (int essai = 0; essai < 2 && chemin.isEmpty(); ++essai) {
      if (!mail.FixerNomPieceJointe(i, nom)) continue;
      chemin = mail.EnregistrerPieceJointe(i, dossier, false);  // the view's copy
    }
    if (chemin.isEmpty())
      Systeme::LogError(QStringLiteral("MessagerieShocMessage"), 0, mail.DerniereErreur());
    // An attachment that could not be saved is still listed, with an empty path. Its link points
    // to where the file would have been, and ResoudreLienPJ refuses it.
    PieceMontree p;
    p.nom = nom;
    p.chemin = chemin;
    p.taille = qMax<qint64>(0, mail.TaillePieceJointe(i));
    const QString cible = chemin.isEmpty() ? dossier + QLatin1Char('/') + nom : chemin;
    // Sizes are in thousands of bytes, rounded down: 1999 bytes show as 1 Ko and 999 as 0 Ko.
    s.html += QStringLiteral("<A href='#pj") + TraitementChaines::EncoderURL(cible) +
              QStringLiteral("'>") + nom.toHtmlEscaped() + QStringLiteral("</a><font size=1> ") +
              QString::number(p.taille / 1000) + QStringLiteral(" Ko</font>&nbsp;") +
              ResultatsFichier(lignes, nom) + QStringLiteral("<BR>");
    s.pieces << p;
  }
  return s;
}

// Lists the attachments from their rows without fetching any content; ResoudreLienPJ does that
// when a link is clicked. The row that stores the raw message itself is left out by its name. A
// failed query and a mail without attachments both give an empty section, without a caption.
SectionPJ SectionPiecesBlob(qint64 numMsg, const QString &contenu) {
  SectionPJ s;
  bool ok = false;
  // The attachments of a mail the user may read.
  const Filtre f = Sql::avecCondition(QStringLiteral("SELECT Num, NomDocument FROM PjMails"),
                                      Filtre(QStringLiteral("NumMsg = ? AND NomDocument <> ?"),
                                             {numMsg, StockMails::NomPieceBruteMessage(numMsg)})
                                          .et(vueMessagerie_dUnMailLisible()),
                                      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> rangs = Sql::lignes(f.sql(), f.valeurs(), &ok);
  if (!ok || rangs.isEmpty()) return s;
  const QStringList lignes = LignesIntegration(contenu);
  s.html = vueMessagerie_libelleSection(rangs.size());
  for (const QVariantMap &r : rangs) {
    PieceMontree p;
    p.numPj = r.value(QStringLiteral("Num")).toLongLong();
    p.nom = r.value(QStringLiteral("NomDocument")).toString();
    // The link looks like "#pj42/cv.pdf"; ResoudreLienPJ uses the number before the slash and
    // reads the name again from the row.
    s.html += QStringLiteral("<A href='#pj") + QString::number(p.numPj) + QLatin1Char('/') +
              TraitementChaines::EncoderURL(p.nom) + QStringLiteral("'>") + p.nom.toHtmlEscaped() +
              QStringLiteral("</a>&nbsp;") + ResultatsFichier(lignes, p.nom) +
              QStringLiteral("<BR>");
    s.pieces << p;
  }
  return s;
}

// Splits an address header at commas and semicolons that stand outside quotes and angle brackets.
// For example "Sales, North", Support; ; Depot gives three entries: the quoted comma does not
// split, and the blank between the two semicolons is dropped.
QStringList AdressesCompletes(const QString &entete) {
  QStringList r;
  QString courante;
  bool guillemets = false, chevrons = false;
  for (qsizetype i = 0; i < entete.size(); ++i) {
    const QChar c = entete.at(i);
    // Inside quotes a backslash carries the next character along unread, so an escaped quote does
    // not end the quoted part.
    if (c == QLatin1Char('\\') && guillemets && i + 1 < entete.size()) {
      courante += c;
      courante += entete.at(++i);
      continue;
    }
    if (c == QLatin1Char('"')) guillemets = !guillemets;
    if (!guillemets) {
      if (c == QLatin1Char('<')) chevrons = true;
      if (c == QLatin1Char('>')) chevrons = false;
      if ((c == QLatin1Char(',') || c == QLatin1Char(';')) && !chevrons) {
        // simplified also reduces the line folds and tabs of a long header to single blanks.
        if (!courante.trimmed().isEmpty()) r << courante.simplified();
        courante.clear();
        continue;
      }
    }
    courante += c;
  }
  // The last address has no separator after it. If a quote is never closed, the rest of the header
  // ends up here as one entry.
  if (!courante.trimmed().isEmpty()) r << courante.simplified();
  return r;
}

// The header block of a parsed mail; when the mail is not loaded its fields stay empty. sectionPJ
// is inserted as it stands, so it must already be HTML with its names escaped.
QString BlocEntete(const Releve::Email &mail, const QString &sectionPJ) {
  const bool charge = mail.EstCharge();
  QString b = QStringLiteral(
                  "<div style=\"background: #ffffff;clear: both;padding:5px\"><FONT "
                  "face=\"Arial\" size=\"2\"><b>Objet :</b> ") +
              (charge ? mail.Sujet().toHtmlEscaped() : QString());
  // The sender's name, then its address in angle brackets written as text.
  QString nom = charge ? mail.NomExpediteur() : QString();
  const QString adresse = charge ? mail.AdresseExpediteur() : QString();
  // Senders without a real name often repeat their address as the name; it is then shown once.
  if (nom.compare(adresse, Qt::CaseInsensitive) == 0) nom.clear();
  b += QStringLiteral("<BR><b>De :</b> ") + nom.toHtmlEscaped() + QStringLiteral(" &lt;") +
       adresse.toHtmlEscaped() + QStringLiteral("&gt;");
  b += QStringLiteral("<BR><b>A :</b> ");
  const QStringList a =
      charge ? AdressesCompletes(mail.Entete(QStringLiteral("To"))) : QStringList();
  for (qsizetype i = 0; i < a.size(); ++i)
    b += a.at(i).toHtmlEscaped() +
         (i + 1 < a.size() ? QStringLiteral(" ; ") : QStringLiteral("<BR>"));
  const QStringList cc =
      charge ? AdressesCompletes(mail.Entete(QStringLiteral("Cc"))) : QStringList();
  if (!cc.isEmpty()) {
    b += QStringLiteral("<b>Copie :</B> ");
    for (qsizetype i = 0; i < cc.size(); ++i)
      b += cc.at(i).toHtmlEscaped() +
           (i + 1 < cc.size() ? QStringLiteral(" ; ") : QStringLiteral("<BR>"));
  }
  b += sectionPJ;
  b += QStringLiteral("</FONT></div><HR>");
  return b;
}

// The same block built from the database row, for a mail whose raw message could not be loaded.
QString BlocEntete(const EnteteStockee &e, bool brutPresent, const QString &sectionPJ) {
  QString b = QStringLiteral(
                  "<div style=\"background: #ffffff;clear: both;padding:5px\"><FONT "
                  "face=\"Arial\" size=\"2\"><b>Objet :</b> ") +
              e.sujet.toHtmlEscaped();
  QString nom = e.nomExpediteur;
  if (nom.compare(e.emailExpediteur, Qt::CaseInsensitive) == 0) nom.clear();
  b += QStringLiteral("<BR><b>De :</b> ") + nom.toHtmlEscaped();
  if (!e.emailExpediteur.isEmpty())
    b += QStringLiteral(" &lt;") + e.emailExpediteur.toHtmlEscaped() + QStringLiteral("&gt;");
  if (!e.nomDestinataire.isEmpty())
    b += QStringLiteral("<BR><b>A :</b> ") + e.nomDestinataire.toHtmlEscaped();
  b += QStringLiteral("<BR>");
  // The note appears when a raw message was recorded: found but not loadable, it is called
  // unreadable; not found, it is called missing. A mail stored without a source gets no note.
  if (e.brutAttendu)
    b += QStringLiteral("<i>") +
         (brutPresent ? QStringLiteral("Le fichier d'origine de ce message est illisible")
                      : QStringLiteral("Le fichier d'origine de ce message est introuvable")) +
         QStringLiteral(" : seul le texte enregistré est affiché.</i><BR>");
  b += sectionPJ;
  b += QStringLiteral("</FONT></div><HR>");
  return b;
}

// Expects text that is already escaped, as ContenuAffiche returns it; escaping here would show the
// entities to the reader.
QString PageTexte(const QString &bloc, const QString &contenuAffiche) {
  QString texte = contenuAffiche;
  texte.replace(vueMessagerie_CRLF, QStringLiteral("<br>"));
  texte.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  texte.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  return vueMessagerie_Tete + QStringLiteral("<body>") + bloc +
         QStringLiteral("<font size=2 face='arial' color=#103060>") + texte +
         QStringLiteral("</font></font></body></html>");
}

QString PageEntete(const QString &bloc) {
  return vueMessagerie_Tete + QStringLiteral("<body style=\"margin:0\">") + bloc +
         QStringLiteral("</body></html>");
}

// Writes the mail's HTML as a single page with its pictures embedded and returns its path. An
// empty path means no HTML, a failed unpacking, reading or writing, or a stop; PreparerVue tells
// the stop from the others by the flag.
QString DeballerHtml(Releve::Email &mail, const std::atomic_bool *arret) {
  const QString dossier = DossierHtml();
  QDir().mkpath(dossier);
  const QString images = dossier + QStringLiteral("/images");
  // Pictures left from an earlier mail would be read below with this one's, and could be embedded
  // in its page under the same name.
  if (QFileInfo(images).isDir()) vueMessagerie_vider(images);
  const QString page = dossier + QStringLiteral("/TempEmail.html");
  // Removed before the unpacking, so that a failure does not leave the previous mail's page in
  // place.
  QFile::remove(page);
  if (!mail.AHtml() || !mail.DeballerHtml(dossier)) return {};
  // The page is UTF-8: its mark comes first, before any charset the mail's HTML declares.
  QFile f(page);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray octets = f.readAll();
  f.close();
  // Outside content reads no local file: its pictures go into the page itself, each address
  // the unpacking wrote ("images/<name>", up to the end of the attribute) replaced in one
  // pass over the page, whatever the number of pictures.
  QHash<QByteArray, QByteArray> donnees;  // "<name>" -> its data address
  QMimeDatabase types;
  for (const QString &nom : QDir(images).entryList(QDir::Files, QDir::Name)) {
    if (arret && *arret) return {};
    const QString chemin = images + QLatin1Char('/') + nom;
    // The type comes from the content and not from the extension. A file that is not a picture is
    // not embedded, and its address stays in the page as it was.
    const QMimeType type = types.mimeTypeForFile(chemin, QMimeDatabase::MatchContent);
    if (!type.name().startsWith(QLatin1String("image/"))) continue;
    QFile image(chemin);
    if (!image.open(QIODevice::ReadOnly)) continue;
    donnees.insert(nom.toUtf8(),
                   "data:" + type.name().toLatin1() + ";base64," + image.readAll().toBase64());
  }
  if (!donnees.isEmpty()) {
    static const QByteArray prefixe("images/");
    // No name is looked for past the longest one written: the text after "images/" in the
    // mail's own HTML may run on for megabytes.
    qsizetype longueurMax = 0;
    for (auto it = donnees.cbegin(); it != donnees.cend(); ++it)
      longueurMax = std::max(longueurMax, it.key().size());
    QByteArray remplie;
    remplie.reserve(octets.size());
    qsizetype i = 0;
    for (qsizetype p = octets.indexOf(prefixe); p >= 0; p = octets.indexOf(prefixe, p)) {
      const qsizetype debut = p + prefixe.size();
      // One byte more than the longest name is allowed, so that a longer text shows itself by its
      // length and the first lookup is skipped.
      const qsizetype borne = std::min(octets.size(), debut + longueurMax + 1);
      qsizetype fin = debut;
      while (fin < borne && !QByteArrayView("\"'>)\r\n").contains(octets.at(fin))) ++fin;
      // A name may hold blanks: the longest known one.
      auto d = fin - debut <= longueurMax ? donnees.constFind(octets.mid(debut, fin - debut))
                                          : donnees.cend();
      // Steps back blank by blank until a known name is found. With "my pic.png" (10 bytes) as the
      // longest name and "my pic.png width=9" unquoted in the page, fin first stops 11 bytes on;
      // one step back lands on the blank, and "my pic.png" is found.
      while (d == donnees.cend() && fin > debut) {
        do --fin;
        while (fin > debut && octets.at(fin) != ' ' && octets.at(fin) != '\t');
        if (fin > debut) d = donnees.constFind(octets.mid(debut, fin - debut));
      }
      if (d != donnees.cend()) {
        // i marks the first byte not yet copied. The text up to the prefix is copied, then the
        // data address takes the place of both "images/" and the name.
        remplie += QByteArrayView(octets).sliced(i, p - i);
        remplie += *d;
        i = fin;
        p = fin;
      } else {
        // With an unknown name the search moves past the prefix while i stays, so the passage is
        // copied unchanged later.
        p = debut;
      }
    }
    remplie += QByteArrayView(octets).sliced(i);
    octets = remplie;
  }
  static const QByteArray marque("\xEF\xBB\xBF");
  if (!octets.startsWith(marque)) octets.prepend(marque);
  QFile s(page);
  // A short write, on a full disk for instance, counts as a failure: the cut page is removed
  // instead of being returned.
  if (!s.open(QIODevice::WriteOnly | QIODevice::Truncate) || s.write(octets) != octets.size()) {
    s.close();
    QFile::remove(page);
    return {};
  }
  return page;
}

// Answered without loading anything: a mail already parsed counts if its loading succeeded,
// otherwise the presence of a source decides. With neither, there is just the stored text to lay
// out.
bool VueLongue(const DemandeVue &d) {
  return d.mail ? d.emlCharge : d.source.presente;
}

// Carries out the whole preparation from the request, which is taken by value because its mail is
// moved into the result. A mail supplied with the request is not parsed again, and its emlCharge
// is taken as given.
VuePreparee PreparerVue(DemandeVue d, const std::atomic_bool &arret) {
  VuePreparee v;
  v.mail = std::move(d.mail);
  v.emlCharge = d.emlCharge;
  if (!v.mail) {
    v.mail = std::make_shared<Releve::Email>();
    v.emlCharge = ChargerSource(*v.mail, d.source);
    // A mail that could not be read is shown all the same from its stored text, with empty
    // header fields.
    if (!v.emlCharge) v.mail->Vider();
  }
  // Tested before the attachment folder is emptied, so a preparation already given up deletes
  // nothing.
  if (arret) {
    v.interrompue = true;
    return v;
  }
  ViderDossierPJ();
  // A database section was built beforehand and comes with the request. Otherwise the attachments
  // are taken from the parsed mail; if that failed to load, the section stays empty.
  if (d.blob)
    v.section = d.sectionBlob;
  else if (v.emlCharge)
    v.section = SectionPiecesFichier(*v.mail, d.contenu, &arret);
  v.bloc = v.emlCharge ? BlocEntete(*v.mail, v.section.html)
                       : BlocEntete(d.entete, d.source.presente, v.section.html);
  // Without a stated wish the HTML view is chosen, but a mail that has no HTML part is shown as
  // text in either case.
  v.html = d.html.value_or(true) && v.mail->AHtml();
  if (v.html && !arret) {
    v.courrier = DeballerHtml(*v.mail, &arret);
    // An empty path without a stop is a real failure: the view falls back to text and keeps the
    // error for the user. After a stop it says nothing about the mail, so no failure is recorded.
    if (v.courrier.isEmpty() && !arret) {
      v.html = false;
      v.echecHtml = true;
      v.erreurHtml = v.mail->DerniereErreur();
    }
  }
  // Read again at the end, because a stop during the steps above can leave the section or the page
  // incomplete.
  v.interrompue = arret;
  return v;
}

QString DateAffichee(const QDateTime &date) {
  return ModFicODBC::DatePJ(date);
}

// The action type is worked out from the detail text itself, and both are escaped since they come
// from the stored event.
QString PageEvenement(const LigneEvenement &e) {
  return vueMessagerie_Tete + QStringLiteral("<body><font size=2 face='Arial'><B>") +
         ModEvenements::DeterminerTypeAction(e.detail).toHtmlEscaped() +
         QStringLiteral("</b><br>Affecté à : ") +
         Evenement::AuteurAffiche(e.utilisateur).toHtmlEscaped() +
         QStringLiteral("<br>Date de création : ") + DateAffichee(e.creation) +
         QStringLiteral("<br>Date de réalisation : ") + DateAffichee(e.realisation) +
         QStringLiteral("<hr>") + vueMessagerie_html(e.detail) +
         QStringLiteral("</font></body></html>");
}

// Decides whether a clicked marker, the link's text after "#", names an attachment of the mail
// shown, and finds its file. Each refusal leaves accepte unset and gives its reason in motif.
// fichiers, the paths listed by the view, matters in file mode.
LienPJ ResoudreLienPJ(const QString &marqueur, qint64 numMessage, const QStringList &fichiers) {
  LienPJ l;
  if (!marqueur.startsWith(QLatin1String("pj"))) {
    l.motif = QStringLiteral("pas un lien de pièce jointe");
    return l;
  }
  const QString queue = marqueur.mid(2);
  if (numMessage <= 0) {
    l.motif = QStringLiteral("aucun mail affiché");
    return l;
  }
  if (ModFicODBC::EstModeMySQL()) {
    // "<PjMails.Num>/<name>": the row must be an attachment of the mail shown.
    bool ok = false;
    const qint64 numPj = queue.section(QLatin1Char('/'), 0, 0).toLongLong(&ok);
    if (!ok || numPj <= 0) {
      l.motif = QStringLiteral("numéro de pièce illisible");
      return l;
    }
    const Filtre f =
        Sql::avecCondition(QStringLiteral("SELECT NomDocument FROM PjMails"),
                           Filtre(QStringLiteral("Num = ? AND NumMsg = ?"), {numPj, numMessage})
                               .et(vueMessagerie_dUnMailLisible()));
    const QVariantMap r = Sql::ligne(f.sql(), f.valeurs());
    // The raw message's own row is refused here as well, in line with SectionPiecesBlob, which
    // does not list it.
    const QString nom = r.value(QStringLiteral("NomDocument")).toString();
    if (r.isEmpty() ||
        nom.compare(StockMails::NomPieceBruteMessage(numMessage), Qt::CaseInsensitive) == 0) {
      l.motif = QStringLiteral("pièce %1 étrangère au mail %2").arg(numPj).arg(numMessage);
      return l;
    }
    // The attachments opened before stay: a program may still have one open, and the user was
    // told which folder holds it. The folder is emptied when another mail is shown.
    QDir().mkpath(DossierPJ());
    const QString chemin =
        Systeme::AfficherValeur(ModFicODBC::RecupPjMail(int(numPj), nom, DossierPJ()));
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile()) {
      l.motif = QStringLiteral("pièce %1 non récupérée").arg(numPj);
      return l;
    }
    l.accepte = true;
    l.chemin = chemin;
    l.nom = nom;
    return l;
  }
  // File mode: a file of the attachment folder that the view listed for this mail.
  const QString chemin = TraitementChaines::DecoderURL(queue);
  const QFileInfo fi(chemin);
  const QString dossier = QFileInfo(DossierPJ()).canonicalFilePath();
  // The canonical path resolves ".." and symbolic links, so the folder test bears on where the
  // file really is. Its parent must be the attachment folder itself; a file in a sub-folder is
  // refused.
  const QString canonique = fi.canonicalFilePath();
  if (canonique.isEmpty() || dossier.isEmpty() || !fi.isFile() ||
      QFileInfo(canonique).canonicalPath() != dossier) {
    l.motif = QStringLiteral("hors du dossier des pièces jointes : ") + chemin;
    return l;
  }
  // Lying in the folder is not enough: the file must also be among those listed. Empty entries,
  // left by attachments that could not be saved, are skipped.
  for (const QString &f : fichiers) {
    if (f.isEmpty() || vueMessagerie_canonique(f) != canonique) continue;
    l.accepte = true;
    l.chemin = canonique;
    l.nom = fi.fileName();
    return l;
  }
  l.motif = QStringLiteral("pas une pièce jointe du mail affiché : ") + chemin;
  return l;
}

// Opens a link accepted by ResoudreLienPJ and returns whether the file was really opened. The type
// is tested before the file is handed over, so a program is answered with a message and goes no
// further.
bool OuvrirPieceJointe(const LienPJ &lien) {
  if (!lien.accepte) return false;
  if (Plateforme::EstTypeExecutable(lien.chemin)) {
    Systeme::AfficherMessage(
        QStringLiteral("Ce document est un programme : il n'est pas ouvert, par sécurité.\r\n") +
        lien.nom);
    return false;
  }
  return Remise::RemettreFichier(lien.chemin).ouvert;
}

}  // namespace VueMessagerie
