/*
 * Turns the conflicts that a save reports into a French question, then the answer into edits of
 * the pending changes. EnregistrerAvecQuestion runs the loop: the writer's modifier, the caller's
 * question, Appliquer, then modifier again with the same change map, whose edits are what makes
 * the next try differ. TexteConflit and ChoixDuBouton serve whoever displays the question; the
 * loop itself does not call them.
 */
#include "data/conflit.h"

#include <QDateTime>

#include "common/horloge.h"
#include "data/sql.h"

namespace Fiches {

// ChoixDuBouton decodes these by position, counted from 1: moving a caption here without moving
// its case there would apply another choice than the one clicked.
const QStringList kBoutonsConflit = {QStringLiteral("Garder les miennes"),
                                     QStringLiteral("Prendre les siennes"),
                                     QStringLiteral("Rouvrir la fiche")};

QString TexteValeur(const QVariant &valeur) {
  if (!valeur.isValid() || valeur.isNull()) return QString();
  const QLocale &fr = Horloge::localeFr();
  switch (valeur.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
      const QDateTime d = Sql::lireDateHeure(valeur);
      if (!d.isValid()) break;
      // Midnight exactly is taken to mean that no time was given: 5 March at 00:00 shows the day
      // alone, at 14:30 the day and "14:30".
      return d.time() == QTime(0, 0) ? fr.toString(d.date(), u"dd/MM/yyyy")
                                     : fr.toString(d, u"dd/MM/yyyy HH:mm");
    }
    case QMetaType::Double:
    case QMetaType::Float:
      return fr.toString(valeur.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return fr.toString(valeur.toLongLong());
    default:
      break;
  }
  QString t = valeur.toString();
  // A stored date text reads as a date.
  if (const Sql::JourHeure jh = Sql::lireJourHeure(t);
      jh.jour.isValid() && t.size() >= 10 && t.at(4) == u'-')
    return jh.heure == QTime(0, 0) ? fr.toString(jh.jour, u"dd/MM/yyyy")
                                   : fr.toString(QDateTime(jh.jour, jh.heure), u"dd/MM/yyyy HH:mm");
  t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
  t = t.simplified();
  // A text of 81 characters becomes 79 plus the ellipsis, so the result never exceeds 80.
  if (t.size() > 80) t = t.left(79) + QChar(0x2026);
  return t;
}

QString TexteConflit(const QList<Divergence> &conflits, const Libelle &libelle,
                     const Texte &texte) {
  const auto cite = [](const QString &t) {
    return t.isEmpty() ? QStringLiteral("(vide)") : QStringLiteral("« ") + t + QStringLiteral(" »");
  };
  QString r = QStringLiteral(
      "Cette fiche a été modifiée par un autre poste pendant que vous la modifiiez :");
  for (const Divergence &d : conflits) {
    QString nom = libelle ? libelle(d.colonne) : QString();
    if (nom.isEmpty()) nom = d.colonne;
    const QString votre = texte ? texte(d.colonne, d.votre) : TexteValeur(d.votre);
    const QString autre = texte ? texte(d.colonne, d.autre) : TexteValeur(d.autre);
    r += QStringLiteral("\r\n- ") + nom + QStringLiteral(" : vous avez saisi ") + cite(votre) +
         QStringLiteral(", l'autre poste a enregistré ") + cite(autre);
  }
  r += QStringLiteral(
      "\r\n\r\nGarder vos valeurs, prendre celles de l'autre poste, ou rouvrir la fiche telle "
      "qu'elle est enregistrée ?");
  return r;
}

Choix ChoixDuBouton(int bouton) {
  switch (bouton) {
    case 1:
      return Choix::GarderLesMiennes;
    case 2:
      return Choix::PrendreLesSiennes;
    case 3:
      return Choix::Rouvrir;
    default:
      return Choix::Aucun;
  }
}

bool Appliquer(Choix choix, const QList<Divergence> &conflits, Changements &changements) {
  switch (choix) {
    case Choix::GarderLesMiennes:
      // Only the starting value moves; what the user typed stays. A conflicting column with no
      // entry in the map is skipped, not added.
      for (const Divergence &d : conflits)
        if (auto it = changements.find(d.colonne); it != changements.end()) it->depart = d.autre;
      return true;
    case Choix::PrendreLesSiennes:
      for (const Divergence &d : conflits) changements.remove(d.colonne);
      return true;
    case Choix::Rouvrir:
    case Choix::Aucun:
      return false;
  }
  // Reached only by a value outside the enumeration, which stops the loop as Aucun does.
  return false;
}

Resultat EnregistrerAvecQuestion(const Ecrivain &ecrivain, qint64 num, Changements &changements,
                                 Choix *choix, const QuestionConflit &question,
                                 const QVariantMap &lue) {
  Choix c = Choix::Aucun;
  Resultat r;
  // Each answer settles the fields asked about; another user may still be changing others.
  for (int essai = 0; essai < 10; ++essai) {
    r = ecrivain.modifier(num, changements, lue);
    if (r.issue != Issue::Conflit) break;
    c = question ? question(r.conflits) : Choix::Aucun;
    if (!Appliquer(c, r.conflits, changements)) break;
  }
  // Rouvrir is reported only while the last result is still a conflict. A save that went through
  // gives Aucun, and so does a tenth conflict answered otherwise.
  if (choix) *choix = r.issue == Issue::Conflit && c == Choix::Rouvrir ? c : Choix::Aucun;
  return r;
}

}  // namespace Fiches
