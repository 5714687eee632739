/*
 * Builds the HTML of the follow-up page and reads what comes back from it: the submitted quick
 * entry and the marker of a clicked link. The functions share no changing state; the caller passes
 * values in and acts on the result. Page places the output of Formulaire before or after the event
 * list, and AnalyserMarqueur takes each number it returns from NombreEnTete.
 */
#include "candidates/suivicv.h"

#include <QUrl>

#include "common/chaines.h"
#include "common/conversions.h"
#include "common/encodage.h"

namespace SuiviCV {

namespace {
const QString CRLFSuiviCV = QStringLiteral("\r\n");
}

QString Formulaire(const QString &cheminInitial) {
  // The path becomes a file URL for the CSS url(), then is escaped because it sits inside a
  // double-quoted attribute.
  const QString fond =
      QUrl::fromLocalFile(cheminInitial + QStringLiteral("/images/fondsaisie.jpg")).toString();
  return QStringLiteral("<FORM style=\"background-image:url('") + fond.toHtmlEscaped() +
         QStringLiteral("'); margin-left:68px\" method=\"POST\">") + CRLFSuiviCV +
         QStringLiteral(
             "<FONT SIZE=1 color=#505050><br>&nbsp;&nbsp;&nbsp;&nbsp;Saisie rapide : Action, "
             "évènement, information.</FONT><br>") +
         CRLFSuiviCV + QStringLiteral("&nbsp;&nbsp;<INPUT type=\"texte\" name=\"texte\" size=54>") +
         CRLFSuiviCV + QStringLiteral("<INPUT type=\"submit\" value=\"Ok\"><br>&nbsp;") +
         CRLFSuiviCV + QStringLiteral("</FORM>") + CRLFSuiviCV;
}

QString Page(const EntreePage &e) {
  // Names are capitalised before escaping; the other order would also capitalise the entities that
  // escaping adds.
  QString p = QStringLiteral(
                  "<html><head><meta charset=\"utf-8\"></head><font face=Arial size=4>SUIVI DU "
                  "CANDIDAT ") +
              (TraitementChaines::Majuscules(e.prenom) + QLatin1Char(' ') +
               TraitementChaines::Majuscules(e.nom))
                  .toHtmlEscaped() +
              QStringLiteral("<hr>") + CRLFSuiviCV;
  if (e.anteChrono)
    p += Formulaire(e.cheminInitial) + e.evenements;
  else
    p += e.evenements + CRLFSuiviCV + Formulaire(e.cheminInitial);
  p += QStringLiteral("<hr><font size=1>le ") + e.date.toHtmlEscaped() + QStringLiteral(" par ") +
       e.utilisateur.toHtmlEscaped() + QStringLiteral("</font></font></html>") + CRLFSuiviCV;
  return p;
}

QString TexteSaisieRapide(const PageWeb::Champs &champs) {
  if (champs.isEmpty()) return QString();
  QString v = champs.first().second;
  // The length is tested before "€" grows to "Eur", so "5€" counts as two characters and gives an
  // empty text.
  if (v.size() < 3) return QString();
  v.replace(QChar(0x20AC), QStringLiteral("Eur"));
  return Systeme::DecoderTexte(v);
}

qint64 NombreEnTete(const QString &texte) {
  qint64 n = 0;
  for (const QChar c : texte) {
    if (c < u'0' || c > u'9') break;
    // Tested before the multiplication, so a long run of digits gives 0 instead of overflowing
    // qint64.
    if (n > 100000000000LL) return 0;  // not a record number
    n = n * 10 + (c.unicode() - u'0');
  }
  return n;
}

Lien AnalyserMarqueur(const QString &marqueur) {
  Lien l;
  const QString a = QLatin1Char('#') + marqueur;
  if (a.contains(QLatin1String("#pj"))) {
    // A documents-page link is only that: its encoded name never reads as another marker.
    l.type = Lien::Type::PiecesJointes;
    return l;
  }
  if (const qsizetype i = a.indexOf(QLatin1String("#CE")); i >= 0) {
    l.type = Lien::Type::Candidat;
    l.numero = NombreEnTete(a.mid(i + 3));
  } else if (a.contains(QLatin1String("#CV"))) {
    l.type = Lien::Type::ImporterCV;
  } else if (a.contains(QLatin1String("#AO"))) {
    l.type = Lien::Type::Offre;
    // One character between "AO" and the digits is skipped: "AO=15" gives 15.
    l.numero = NombreEnTete(a.mid(a.indexOf(u'#') + 4));
  } else if (a.contains(QLatin1String("contextmenu"))) {
    l.type = Lien::Type::Menu;
  } else if (const qint64 n = NombreEnTete(a.mid(a.indexOf(u'#') + 1)); n > 0) {
    // Reached only by a marker starting with a number above 0: "123" gives event 123, while "0"
    // stays Aucun.
    l.type = Lien::Type::Evenement;
    l.numero = n;
  }
  return l;
}

QString ByteArrayToString(const QByteArray &octets) {
  const qsizetype nul = octets.indexOf('\0');
  return Systeme::DepuisCp1252(nul >= 0 ? octets.left(nul) : octets);
}

qint32 MyGetColor(int r, int v, int b) {
  // Red 255, green 128, blue 0 give 128 * 256 + 255 = 33023, which MyGetRVB splits back into the
  // same parts.
  return qint32(quint32(b) * 65536u + quint32(v) * 256u + quint32(r));
}

void MyGetRVB(qint32 couleur, int &r, int &v, int &b) {
  b = couleur / 65536;
  v = (couleur / 256) & 255;
  r = couleur & 255;
}

}  // namespace SuiviCV
