#include "common/chaines.h"
#include "common/horloge.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using namespace Interne;

namespace {

// Digits, ASCII letters, ; < = > ? @ [ \ ] ^ _ ` . and -: what an address is made of.
bool caractereAdresse(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'z' && u != u':') || u == u'.' || u == u'-' || u == u'_';
}

}  // namespace

QString ExtraireEmail(const QString &texte) {
  qsizetype pos = texte.indexOf(u'@');
  if (pos < 0) return QString();
  // "rendez-vous @ 10h": an at sign followed by a blank is not an address.
  if (pos + 1 < texte.size() && texte.at(pos + 1) == u' ') {
    const qsizetype suivant = texte.indexOf(u'@', pos + 1);
    if (suivant >= 0) pos = suivant;
  }
  for (;;) {
    QString r;
    for (qsizetype j = pos + 1; j < texte.size() && caractereAdresse(texte.at(j)); ++j)
      r += texte.at(j);
    for (qsizetype k = pos; k >= 0 && caractereAdresse(texte.at(k)); --k) {
      r.prepend(texte.at(k));
      if (k == 0) return r;
    }
    if (r.size() > 6) return r;
    const qsizetype suivant = texte.indexOf(u'@', pos + 1);
    if (suivant < 0) return r;
    pos = suivant;
  }
}

QString NettoyerTitreOffre(const QString &ligne) {
  QString reponse;
  // A short job-ad line carrying "H/F" after its first ten characters is a title.
  if (ligne.size() < 50 && majuscules(ligne).indexOf(QStringLiteral("H/F")) + 1 >= 11)
    reponse = ligne;

  QString coupee = ligne;
  if (coupee.contains(u'(')) coupee = coupee.left(coupee.indexOf(u'('));
  for (const char *mot : {" chez ", " pour "}) {
    const qsizetype p = minuscules(coupee).indexOf(QLatin1String(mot));
    if (p >= 0) coupee = coupee.left(p);
  }

  const QStringList mots = coupee.split(u' ');
  for (qsizetype k = 0; k < mots.size(); ++k) {
    if (!TraitementChaines::EstFonction(mots.at(k))) continue;
    QString titre = mots.at(k);
    if (k + 1 < mots.size()) titre += u' ' + mots.at(k + 1);
    if (k + 2 < mots.size()) titre += u' ' + mots.at(k + 2);
    if (k + 3 < mots.size() && mots.at(k + 3).size() > 3) titre += u' ' + mots.at(k + 3);
    return titre;
  }
  if (!TraitementChaines::EstFonction(coupee)) return reponse;

  const int annee = Horloge::aujourdhui().year();
  QString t = coupee;
  for (int a = annee - 10; a <= annee; ++a) {
    const qsizetype p = t.indexOf(QString::number(a));
    if (p >= 0) t = t.mid(p + 5);
  }
  for (const auto &[quoi, par] : {std::pair{"OFFRE D EMPLOI", ""},
                                  {" DETAIL ", " "},
                                  {" OFFRE ", " "},
                                  {" POSTE ", " "},
                                  {" H F ", " "},
                                  {" H/F ", " "}})
    t.replace(QLatin1String(quoi), QLatin1String(par));
  t = TraitementChaines::NomPropre(t);
  for (const auto &[quoi, par] : {std::pair{u" De ", u" de "},
                                  {u" Et ", u" et "},
                                  {u" D ", u" d'"},
                                  {u" L ", u" l'"},
                                  {u" A ", u" à "},
                                  {u" Trice ", u" "},
                                  {u" Ve ", u" "},
                                  {u"ee ", u"ée "},
                                  {u" Ere ", u" "}})
    t.replace(QString::fromUtf16(quoi), QString::fromUtf16(par));
  t.replace(QStringLiteral(" DIPLOME "), QStringLiteral(" "), Qt::CaseInsensitive);
  t = sansEspacesBords(t).left(100);
  for (int a = annee - 30; a <= annee; ++a) t.remove(u' ' + QString::number(a));
  return t;
}

}  // namespace ModTamsrow
