#include "mail/classementmails.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "common/chaines.h"
#include "common/conversions.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ModEmails {

const QString kTypeSpam = QStringLiteral("SPAM");
const QString kTypeVirus = QStringLiteral("VIRUS");
const QString kTypeNews = QStringLiteral("NEWS");
const QString kTypeAccuse = QStringLiteral("A/R");

namespace {

// Mail from or about a job board is never classified (compared on the upper-case text).
const char *const kClassementSitesEmploi[] = {
    "INDEED",        "POLE-EMPLOI",   "POLE EMPLOI", "VIADEO",       "LINKEDIN",     "LINKED IN",
    "MONCV",         "REGIONJOB",     "REGION JOB",  "MONSTER",      "DOYOUBUZZ",    "APEC",
    "BONCOIN",       "BON-COIN",      "CADREEMPLOI", "CADRE-EMPLOI", "CADRE EMPLOI", "CENTREEMPLOI",
    "CENTRE-EMPLOI", "CENTRE EMPLOI", "KELJOB"};

const char *const kClassementAccuses[] = {"MESSAGE A ETE REMIS",
                                          "LU LE ",
                                          "ADDRESS REJECTED",
                                          "USER UNKNOWN",
                                          "WAS READ",
                                          "ACCUSE DE RECEPTION",
                                          "DELIVERY HAS FAILED",
                                          "DELIVERY FAILED",
                                          "S EST AFFICHE",
                                          "MAILBOX UNAVAILABLE",
                                          "UNROUTEABLE ADDRESS",
                                          "COULD NOT BE DELIVERED",
                                          "JE SUIS ABSENT"};

const char *const kClassementMasse[] = {"MESSAGE ENVOYE AVEC",
                                        "NOREPLY",
                                        "PHARMA",
                                        "UNSUBSCRIB",
                                        "TRACKING",
                                        "NOREPLAY",
                                        "CLIQUEZ ICI",
                                        "SE DESINSCRIRE",
                                        "PLUS RECEVOIR",
                                        "ME DESABONNER",
                                        "ME RETIRER",
                                        "UNDISCLOSED",
                                        "DESABONNEMENT",
                                        "INFORMATIQUE ET LIBERTE"};

// Kept as the one text the program always had.
const QString kClassementMarquesSujet = QStringLiteral("SPAM // SPAM//[SPAM//SPAM]");

// The key of a long bounce stops before the quoted first message.
const QString kClassementEntetesOriginaux = QStringLiteral("ORIGINAL MESSAGE HEADERS");
constexpr qsizetype kClassementLongueurAccuse = 18000;

// The classifier's phrases are plain ASCII without "?", so they are looked for in a Latin-1
// copy of the text (every other character a "?", as toLatin1 writes it): the same answers as
// in the text itself, found by the C library's memmem, several times faster than
// QString's search for short phrases over a 50 KB source.
using classement_Octets = std::string;

bool classement_a(std::string_view texte, std::string_view mot) {
  return memmem(texte.data(), texte.size(), mot.data(), mot.size()) != nullptr;
}

classement_Octets classement_latin1(const QString &texte) {
  const QByteArray b = texte.toLatin1();
  return classement_Octets(b.constData(), std::size_t(b.size()));
}

// The Latin-1 copy of texte.toUpper(): ASCII letters raised here, any other character through
// QString's own upper case (which turns "ı" into "I" and "ß" into "SS").
classement_Octets classement_majusculesLatin1(const QString &texte) {
  classement_Octets r;
  r.reserve(std::size_t(texte.size()));
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      r += char(u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u);
    } else {
      for (const QChar m : QString(c).toUpper()) r += m.unicode() < 0x100 ? char(m.unicode()) : '?';
    }
  }
  return r;
}

bool classement_contientUn(std::string_view texte, const char *const *mots, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (classement_a(texte, mots[i])) return true;
  return false;
}

template <std::size_t N>
bool classement_contient(std::string_view texte, const char *const (&mots)[N]) {
  return classement_contientUn(texte, mots, N);
}

// The text after `mot` up to the next line break (or the end).
QString classement_jusquaLigne(const QString &texte, qsizetype debut) {
  qsizetype fin = debut;
  while (fin < texte.size() && texte.at(fin) != QLatin1Char('\r') &&
         texte.at(fin) != QLatin1Char('\n'))
    ++fin;
  return texte.mid(debut, fin - debut);
}

QStringList classement_lignes(const QString &texte) {
  return texte.split(QLatin1Char('\n'));
}

// The leading part of `reste` that reads as a number: its last character dropped again and
// again until the rest does; 0 (false) when nothing is left.
bool classement_nombreEnTete(QString reste, double *valeur) {
  while (!reste.isEmpty()) {
    if (EstNumerique(reste, valeur)) return true;
    reste.chop(1);
  }
  return false;
}

bool classement_expediteurConnu(const QString &adresse) {
  if (adresse == Parametres::Valeur(QStringLiteral("MonEmail"))) return true;
  if (adresse == Parametres::Valeur(QStringLiteral("EmailSociete"))) return true;
  // The address comes from outside: bound, never put into the statement. Any company's
  // contact counts: the answer only chooses the mail's folder, for the whole firm's mail.
  const Visibilite::Exemption interne(Visibilite::LectureExempte::Interne);
  if (Sql::existe(QStringLiteral("SELECT Email FROM Contacts WHERE Email = ?"), {adresse}))
    return true;
  return Sql::existe(QStringLiteral("SELECT Email FROM Societes WHERE Email = ?"), {adresse});
}

// The header block of a source (up to its first empty line), folded lines joined; empty when
// it does not name a report.
QString classement_entetesRapport(const QString &source) {
  qsizetype fin = source.indexOf(QLatin1String("\n\r\n"));
  const qsizetype fin2 = source.indexOf(QLatin1String("\n\n"));
  if (fin < 0 || (fin2 >= 0 && fin2 < fin)) fin = fin2;
  QString e = fin < 0 ? source : source.left(fin + 1);
  if (!e.contains(QLatin1String("multipart/report"), Qt::CaseInsensitive)) return QString();
  static const QRegularExpression plis(QStringLiteral("\\r?\\n[ \\t]+"));
  e.replace(plis, QStringLiteral(" "));
  return e;
}

}  // namespace

AvisRemise LireAvisRemise(const QString &source) {
  static const QRegularExpression rapport(
      QStringLiteral("^Content-Type[ \\t]*:[ \\t]*multipart/report\\b[^\\n]*\\breport-type[ "
                     "\\t]*=[ \\t]*\"?(global-)?delivery-status\\b"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  const QString entetes = classement_entetesRapport(source);
  if (entetes.isEmpty() || !rapport.match(entetes).hasMatch()) return AvisRemise::Aucun;
  static const QRegularExpression action(
      QStringLiteral("^[ \\t]*Action[ \\t]*:[ \\t]*(failed|delayed)\\b"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  bool retard = false;
  for (auto it = action.globalMatch(source); it.hasNext();) {
    if (it.next().captured(1).compare(QLatin1String("failed"), Qt::CaseInsensitive) == 0)
      return AvisRemise::Echec;
    retard = true;
  }
  return retard ? AvisRemise::Retard : AvisRemise::Autre;
}

bool EstEchecQmail(const QString &texte) {
  // qmail writes its notice as it stands: a quick look before the full pattern.
  if (!texte.contains(QLatin1String("qmail")) &&
      !texte.contains(QLatin1String("following addresses")))
    return false;
  // Only the notice itself: not the copy of the returned mail below it.
  const qsizetype copie = texte.indexOf(QLatin1String("Below this line is a copy of the message"));
  static const QRegularExpression avis(
      QStringLiteral("This\\s+is\\s+the\\s+qmail-send\\s+program\\s+at|wasn.t\\s+able\\s+to\\s+"
                     "deliver\\s+your\\s+message\\s+to\\s+the\\s+following\\s+addresses"),
      QRegularExpression::CaseInsensitiveOption);
  return avis.match(copie < 0 ? texte : texte.left(copie)).hasMatch();
}

bool EstNumerique(const QString &texte, double *valeur) {
  const QString t = texte.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  double v = QLocale(QLocale::French, QLocale::France).toDouble(t, &ok);
  if (!ok) v = QLocale::c().toDouble(t, &ok);
  if (!ok) return false;
  if (valeur) *valeur = v;
  return true;
}

QString PreparerEntete(const QString &entetes) {
  QString e = entetes.toUpper();
  e.replace(QLatin1Char('='), QLatin1Char(':'));
  e.remove(QLatin1Char(' '));
  return e;
}

double LireSeuilSpam(const QString &entete) {
  for (const QString &ligne : classement_lignes(entete)) {
    double v = 0;
    for (const auto &[mot, longueur] :
         {std::pair{QStringLiteral("REQUIRED:"), 9}, std::pair{QStringLiteral("THRESHOLD:"), 10}}) {
      const qsizetype i = ligne.indexOf(mot);
      if (i >= 0 && classement_nombreEnTete(ligne.mid(i + longueur).trimmed(), &v)) return v;
    }
  }
  return 0;
}

double AnalyserEnteteSpam(const QString &entete) {
  for (const QString &ligne : classement_lignes(entete)) {
    const QString apres = ligne.mid(ligne.indexOf(QLatin1Char(':')) + 1).trimmed();
    double v = 0;
    if (ligne.contains(QLatin1String("SPAMSCORE:")) && EstNumerique(apres, &v)) return v;
    // A level written as a row of stars counts its stars.
    if (ligne.contains(QLatin1String("SPAMLEVEL:"))) return double(apres.size());
  }
  return 0;
}

QString ClasserMessage(const QString &texte) {
  // A server's report of a failed or delayed delivery, whatever the returned mail holds.
  switch (LireAvisRemise(texte)) {
    case AvisRemise::Echec:
    case AvisRemise::Retard:
      return kTypeAccuse;
    case AvisRemise::Aucun:
    case AvisRemise::Autre:
      break;
  }
  if (EstEchecQmail(texte)) return kTypeAccuse;
  if (classement_contient(classement_majusculesLatin1(texte), kClassementSitesEmploi))
    return QString();
  {
    const classement_Octets brut = classement_latin1(texte);
    if (classement_a(brut, ".ru/") || classement_a(brut, ".cn/")) return kTypeSpam;
  }

  QString cleTexte = TraitementChaines::NormaliserChaine(Systeme::DecoderTexte(texte));
  if (const qsizetype i = cleTexte.indexOf(kClassementEntetesOriginaux); i >= 0)
    cleTexte.truncate(i + 1);
  const qsizetype longueur = cleTexte.size();
  const classement_Octets cle = classement_latin1(cleTexte);

  if ((classement_a(cle, "LETTRE D") || classement_a(cle, "NEWSLETTER")) &&
      !classement_a(cle, "CANDIDATURE"))
    return kTypeNews;
  if (longueur < kClassementLongueurAccuse && classement_contient(cle, kClassementAccuses))
    return kTypeAccuse;
  if (classement_a(cle, "VIADEO RECRUITER") || classement_a(cle, "A SOUHAITE VOUS ENVOYER"))
    return QString();

  const bool anglais =
      classement_a(cle, " YOU ") || classement_a(cle, " THE ") || classement_a(cle, " YOUR ");
  const bool russe = classement_a(cle, " RU ") || classement_a(cle, " RU/");
  const bool provisoire = classement_a(cle, " SI VOUS N ARRIVEZ PAS A LIRE ") ||
                          classement_a(cle, " SI CE MESSAGE N") || (anglais && russe) ||
                          (!classement_a(cle, "APEC") && classement_a(cle, "CLIQUER ICI"));
  if (classement_contient(cle, kClassementMasse)) return kTypeSpam;
  return provisoire ? kTypeSpam : QString();
}

QString DetecterSpam(const MailRecu &mail) {
  if (!mail.expediteur.isEmpty() && classement_expediteurConnu(mail.expediteur)) return QString();

  const QString entete = PreparerEntete(mail.entetes);
  for (const QString &mot : {QStringLiteral("SPAMSTATE:"), QStringLiteral("SPAMFLAG:")}) {
    const qsizetype i = entete.indexOf(mot);
    if (i < 0) continue;
    const QString verdict = classement_jusquaLigne(entete, i + mot.size());
    if (verdict.contains(QLatin1String("VIRUS"))) return kTypeVirus;
    if (verdict.contains(QLatin1String("SPAM"))) return kTypeSpam;
  }
  if (const qsizetype i = entete.indexOf(QLatin1String("SPAMTAG:"));
      i >= 0 && entete.mid(i + 8, 3) == QLatin1String("YES"))
    return kTypeSpam;
  if (entete.contains(QLatin1String("SPAMSCORE")) || entete.contains(QLatin1String("SPAMLEVEL"))) {
    const double seuil = LireSeuilSpam(entete);
    const double score = AnalyserEnteteSpam(entete);
    if (seuil > 0 && score >= seuil) return kTypeSpam;
  }
  QString sujet = mail.sujet.toUpper();
  sujet.replace(QLatin1Char('\''), QLatin1Char(' '));
  for (const QString &marque : kClassementMarquesSujet.split(QStringLiteral("//")))
    if (sujet.contains(marque)) return kTypeSpam;
  return ClasserMessage(mail.source);
}

}  // namespace ModEmails
