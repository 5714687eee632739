#include "shell/mesure.h"

#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include "common/ecrans.h"
#include "common/principale.h"
#include "shell/fenetreprincipale.h"

namespace Mesure {

namespace {

qint64 maintenantNs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

qint64 monotoneNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Processor time of the interface thread: the program's own work, whatever else the machine
// runs meanwhile.
qint64 processeurNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// When the process started: TAMSROW_MESURE_T0 (nanoseconds since the epoch, written by the
// caller just before starting it), else the kernel's start time of the process (10 ms steps).
qint64 departNs() {
  bool ok = false;
  const qint64 t0 = qEnvironmentVariable("TAMSROW_MESURE_T0").toLongLong(&ok);
  if (ok && t0 > 0) return t0;
  QFile stat(QStringLiteral("/proc/self/stat")), systeme(QStringLiteral("/proc/stat"));
  if (!stat.open(QIODevice::ReadOnly) || !systeme.open(QIODevice::ReadOnly)) return maintenantNs();
  // Field 22, counted after the command's closing parenthesis.
  const QByteArray s = stat.readAll();
  const QList<QByteArray> champs = s.mid(s.lastIndexOf(')') + 2).split(' ');
  const qint64 ticks = champs.size() > 19 ? champs.at(19).toLongLong() : 0;
  qint64 boot = 0;
  for (const QByteArray &l : systeme.readAll().split('\n'))
    if (l.startsWith("btime ")) boot = l.mid(6).trimmed().toLongLong();
  return boot * 1000000000LL + ticks * (1000000000LL / sysconf(_SC_CLK_TCK));
}

QTreeWidget *arbreSocietes() {
  QWidget *societes = Ecrans::SiCharge(QStringLiteral("FormProspect"));
  return societes ? societes->findChild<QTreeWidget *>(QStringLiteral("liste")) : nullptr;
}

bool visible(const QString &ecran) {
  QWidget *w = Ecrans::SiCharge(ecran);
  return w && w->isVisible();
}

}  // namespace

QString TravailManquant(const QString &etape) {
  if (etape == QLatin1String("demarrage")) {
    // The first screens as the start-up makes them on a base of companies and candidates.
    const QTreeWidget *arbre = arbreSocietes();
    if (!arbre || arbre->topLevelItemCount() == 0) return QStringLiteral("arbre-vide");
    if (!Ecrans::SiCharge(QStringLiteral("FormCV"))) return QStringLiteral("sans-FormCV");
    return {};
  }
  if (etape.startsWith(QLatin1String("tri:"))) {
    QWidget *societes = Ecrans::SiCharge(QStringLiteral("FormProspect"));
    const auto *b =
        societes ? societes->findChild<QAbstractButton *>(QStringLiteral("Tri") + etape.mid(4))
                 : nullptr;
    if (!b || !b->isChecked()) return QStringLiteral("tri-non-choisi");
    const QTreeWidget *arbre = arbreSocietes();
    if (!arbre || arbre->topLevelItemCount() == 0) return QStringLiteral("arbre-vide");
    return {};
  }
  if (etape == QLatin1String("groupe")) {
    // The group opened shows its companies, not the count that stood for them.
    const QTreeWidget *arbre = arbreSocietes();
    if (!arbre) return QStringLiteral("arbre-absent");
    for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
      const QTreeWidgetItem *g = arbre->topLevelItem(i);
      if (g->isExpanded() && g->childCount() > 1) return {};
    }
    return QStringLiteral("groupe-ferme");
  }
  if (etape == QLatin1String("mois"))
    return visible(QStringLiteral("FormNewCal")) ? QString() : QStringLiteral("agenda-cache");
  if (etape.startsWith(QLatin1String("icone:"))) return {};
  return visible(etape) ? QString() : QStringLiteral("ecran-cache");
}

namespace {

class Suivi : public QObject {
 public:
  Suivi(FenetrePrincipale *fenetre, const QString &fichier, const QStringList &etapes)
      : QObject(fenetre), m_fenetre(fenetre), m_fichier(fichier), m_etapes(etapes) {
    m_debut = departNs();
    m_idFenetre = fenetre->internalWinId();
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { auRepos(); });
  }

 private:
  // The event loop is about to wait: the step under way is over.
  void auRepos() {
    if (m_enCours || !m_fenetre->isVisible()) return;
    const qint64 ms = (maintenantNs() - m_debut) / 1000000;
    const qint64 cpu = (processeurNs() - m_debutProcesseur) / 1000000;
    const Memoire m = MemoireCourante();
    if (m_horloge) {
      // Seconds written with a point under any locale, as the other figures.
      fprintf(stderr, "etape %s %s %s\n", qPrintable(m_nom),
              QByteArray::number(double(m_debutMonotone) / 1e9, 'f', 6).constData(),
              QByteArray::number(double(monotoneNs()) / 1e9, 'f', 6).constData());
    }
    // A step that did not do its work gives no figure: a fast run that showed nothing is no
    // measure. The line names it in one word, which the table leaves aside.
    QString manque = TravailManquant(m_nom);
    // The main window destroyed and made again since the last step: the user saw it vanish.
    const WId idFenetre = m_fenetre->internalWinId();
    if (manque.isEmpty() && m_idFenetre && idFenetre != m_idFenetre)
      manque = QStringLiteral("fenetre-refaite");
    m_idFenetre = idFenetre;
    if (!manque.isEmpty()) {
      m_lignes << QStringLiteral("echec:%1:%2").arg(m_nom, manque);
      m_echecs = true;
    } else {
      m_lignes << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(m_nom)
                      .arg(ms)
                      .arg(m.rss, 0, 'f', 1)
                      .arg(m.pic, 0, 'f', 1)
                      .arg(cpu);
    }
    if (m_etapes.isEmpty()) {
      finir();
      return;
    }
    m_nom = m_etapes.takeFirst();
    m_enCours = true;
    // A user reads a screen before the next click: the pause asked lets the work the program
    // keeps for such moments (the web engine's start) run there, outside the measured steps.
    QTimer::singleShot(m_premiere ? 0 : m_pause, this, [this] { lancer(); });
    m_premiere = false;
  }

  void lancer() {
    m_debut = maintenantNs();
    m_debutMonotone = monotoneNs();
    m_debutProcesseur = processeurNs();
    const QString e = m_nom;
    if (e.startsWith(QLatin1String("icone:"))) {
      m_fenetre->IconeMenu_Click(e.mid(6).toInt());
    } else if (e == QLatin1String("mois")) {
      if (QWidget *cal = Ecrans::Devant(QStringLiteral("FormNewCal")))
        QMetaObject::invokeMethod(cal, "Image_Click", Q_ARG(int, 1));
    } else if (e.startsWith(QLatin1String("tri:"))) {
      // A sort option of the company tree, clicked.
      if (QWidget *societes = Ecrans::Devant(QStringLiteral("FormProspect")))
        if (auto *b = societes->findChild<QAbstractButton *>(QStringLiteral("Tri") + e.mid(4)))
          b->click();
    } else if (e == QLatin1String("groupe")) {
      ouvrirGrandGroupe();
    } else {
      Ecrans::Devant(e);
    }
    m_enCours = false;
  }

  // The largest group of the company tree opened, as a click on its count does (without the
  // question a very large group asks first).
  void ouvrirGrandGroupe() {
    QWidget *societes = Ecrans::Devant(QStringLiteral("FormProspect"));
    if (!societes) return;
    QTreeWidgetItem *plusGrand = nullptr;
    int nombre = 0;
    for (QTreeWidget *arbre : societes->findChildren<QTreeWidget *>()) {
      for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
        QTreeWidgetItem *g = arbre->topLevelItem(i);
        if (g->childCount() != 1) continue;
        const int n = g->child(0)->text(0).section(u' ', 1, 1).toInt();
        if (n > nombre) {
          nombre = n;
          plusGrand = g;
        }
      }
    }
    if (!plusGrand) return;
    const QString groupe = plusGrand->text(0);
    societes->setProperty("GroupeOuvert", groupe);
    QMetaObject::invokeMethod(societes, "InitListe");
    // The opened group may read its caption from another stored spelling ("PROSPECTS" for
    // "Prospects"): found as the tree finds keys, case ignored.
    for (QTreeWidget *arbre : societes->findChildren<QTreeWidget *>())
      for (QTreeWidgetItem *g : arbre->findItems(groupe, Qt::MatchFixedString))
        g->setExpanded(true);
  }

  void finir() {
    QFile f(m_fichier);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.write(m_lignes.join(QLatin1Char('\n')).toUtf8() + '\n');
    disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
    principale().Terminer = true;
    QCoreApplication::exit(m_echecs ? 1 : 0);
  }

  FenetrePrincipale *m_fenetre;
  QString m_fichier;
  QStringList m_etapes, m_lignes;
  QString m_nom = QStringLiteral("demarrage");
  qint64 m_debut = 0;
  // Milliseconds between two steps (TAMSROW_MESURE_PAUSE); the first step follows the start-up
  // at once, as a user's first click may.
  int m_pause = qMax(0, qEnvironmentVariableIntValue("TAMSROW_MESURE_PAUSE"));
  bool m_premiere = true;
  qint64 m_debutProcesseur = 0;  // the start-up counts from the process's start
  bool m_enCours = false;
  // TAMSROW_MESURE_HORLOGE: each step's span on the monotonic clock, to stderr, where a
  // profiler's timeline (perf record -k CLOCK_MONOTONIC) finds it.
  bool m_horloge = qEnvironmentVariableIsSet("TAMSROW_MESURE_HORLOGE");
  qint64 m_debutMonotone = 0;
  WId m_idFenetre = 0;  // the main window's native window at the last step's end
  bool m_echecs = false;
};

}  // namespace

QStringList TousLesEcrans() {
  return QStringLiteral(
             "icone:0,tri:4,tri:1,groupe,icone:1,mois,icone:2,icone:3,icone:4,icone:5,"
             "FormMessagerie,FormReporting")
      .split(u',');
}

Memoire MemoireCourante() {
  Memoire m;
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return m;
  for (const QByteArray &l : f.readAll().split('\n')) {
    const auto mo = [&l] { return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0; };
    if (l.startsWith("VmRSS:")) m.rss = mo();
    if (l.startsWith("VmHWM:")) m.pic = mo();
  }
  return m;
}

void Armer(FenetrePrincipale *fenetre) {
  const QString fichier = qEnvironmentVariable("TAMSROW_MESURE");
  if (fichier.isEmpty() || !fenetre || principale().Terminer) return;
  QStringList etapes;
  for (const QString &e :
       qEnvironmentVariable("TAMSROW_MESURE_ECRANS").split(u',', Qt::SkipEmptyParts))
    etapes += e.trimmed() == QLatin1String("tout") ? TousLesEcrans() : QStringList{e.trimmed()};
  new Suivi(fenetre, fichier, etapes);
}

}  // namespace Mesure
