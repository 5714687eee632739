#pragma once
// What the candidates' tests share: the test object's environment and base, pictures of a
// window, clicks on a button and on the candidate tree, the candidates a condition selects,
// row counts and a base that refuses a write.
#include <QDir>
#include <QMouseEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

#include "candidates/formcv.h"
#include "candidates/modelelistecv.h"
#include "common/filtre.h"
#include "common/principale.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "ui/controles.h"

namespace TestsCV {

// A test object whose tests each stand on fresh folders, the clock at the reference instant
// and a fresh program state, and on a base of the current row's engine when they open one.
class Banc : public QObject {
 protected:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

  // For init(): the environment, with `utilisateur` logged in.
  void preparer(const QString &utilisateur = {}) {
    m_env = std::make_unique<Support::Environnement>();
    principale().Utilisateur = utilisateur;
  }
  bool ouvrirBase() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    return m_base->ouverte();
  }
  // For cleanup(): the base, then the environment (which frees the clock and resets the
  // program state).
  void liberer() {
    m_base.reset();
    m_env.reset();
  }
};

using Support::photo;
using Support::suffixe;

// A click on the caption of a button, where the user clicks.
inline void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

inline void souris(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButton b,
                   Qt::MouseButtons boutons, Qt::KeyboardModifiers m = {}) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), b, boutons, m);
  QCoreApplication::sendEvent(w, &e);
}

// A click on the candidate tree as the user makes it: press, release, then the click step.
inline void cliquerArbre(FormCV &f, const QRect &r, Qt::MouseButton b = Qt::LeftButton,
                         Qt::KeyboardModifiers m = {}) {
  QWidget *v = f.ListeCV->viewport();
  const QPoint p = r.center();
  souris(v, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, m);
  souris(v, QEvent::MouseButtonPress, p, b, b, m);
  souris(v, QEvent::MouseButtonRelease, p, b, Qt::NoButton, m);
  QCoreApplication::processEvents();
}

// A click on candidate `num` of the tree; false when the tree does not show him.
inline bool cliquerCandidat(FormCV &f, qint64 num, Qt::KeyboardModifiers m = {}) {
  const ArbreCV::Noeud *n = f.arbre().noeud(QLatin1Char('s') + QString::number(num));
  if (!n) return false;
  const QModelIndex i = f.modele()->indexDe(n);
  f.ListeCV->scrollTo(i);
  cliquerArbre(f, f.ListeCV->visualRect(i), Qt::LeftButton, m);
  return true;
}

// The candidates `f` selects, in number order; {-999} when the statement fails.
inline QList<qint64> lignes(const Filtre &f) {
  QList<qint64> r;
  QSqlQuery q =
      Sql::executerFiltre(QStringLiteral("SELECT Num FROM CV"), f, QStringLiteral("ORDER BY Num"));
  if (!q.isActive()) r << -999;
  while (q.next()) r << q.value(0).toLongLong();
  return r;
}

inline qint64 compte(const QString &table) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

// A trigger that makes every `quand` ("INSERT", "UPDATE", "DELETE") on `table` fail.
inline bool refuser(const Support::BaseDeTest &base, const QString &table, const QString &quand) {
  const QString sql =
      base.estMariaDB()
          ? QStringLiteral(
                "CREATE TRIGGER refus_%1 BEFORE %2 ON %1 FOR EACH ROW SIGNAL SQLSTATE "
                "'45000' SET MESSAGE_TEXT = 'refus'")
                .arg(table, quand)
          : QStringLiteral(
                "CREATE TRIGGER refus_%1 BEFORE %2 ON %1 BEGIN SELECT "
                "RAISE(ABORT, 'refus'); END")
                .arg(table, quand);
  QSqlQuery q(base.connexion());
  if (!q.exec(sql)) qWarning() << q.lastError().text();
  return q.lastError().type() == QSqlError::NoError;
}

}  // namespace TestsCV
