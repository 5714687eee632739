/*
 * Keeps the rules of the telephony page and runs its modem and dialler tests without blocking the
 * window. The page rules work directly on the values and greyed keys of the page they are given. A
 * modem test passes one shared state from step to step: ATZ first, then the identification
 * commands until one is accepted or the list runs out. Both tests share one running flag, so
 * neither starts while the other is under way, and both reach the modem through the single line
 * object.
 */
#include "settings/pagetelephonieregles.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace PageTelephonie {

namespace {

int g_pageTelPause = 300;
int g_pageTelPauseNumeroteur = 100;
bool g_pageTelEnCours = false;

// One run of the modem test: each step starts the next from the command's answer or a timer.
struct PageTelTest {
  // Turns null when the page is destroyed, or from the start if no context was given; `fin` is
  // then skipped.
  QPointer<QObject> garde;
  std::function<void(QStringList)> fin;
  Systeme::Annonce annonce;
  QStringList messages;
  int etape = 0;  // the identification command being tried

  // `moi` is the shared pointer to this same object, which the pending callbacks hold to keep the
  // state alive between steps. Each path of the modem test has to end here, since nothing else
  // clears the flag for it.
  void finir(const std::shared_ptr<PageTelTest> &moi) {
    // Cleared first, so that `fin` may start another test at once.
    g_pageTelEnCours = false;
    // The caller restores the pointer before the messages.
    if (moi->garde && moi->fin) moi->fin(moi->messages);
    for (const QString &m : std::as_const(moi->messages)) Systeme::Annoncer(moi->annonce, m);
  }

  static void identification(const std::shared_ptr<PageTelTest> &t) {
    const QStringList &cmd = CommandesIdentification();
    if (t->etape >= cmd.size()) {
      t->messages << QStringLiteral(
          "Votre modem semble ne pas être compatible avec la présentation du numéro");
      t->messages << QStringLiteral("Connexion correcte au modem");
      t->finir(t);
      return;
    }
    ligne().commande(cmd.at(t->etape), [t](bool ok) {
      if (ok) {
        t->messages << QStringLiteral("Connexion correcte au modem");
        t->finir(t);
        return;
      }
      // With six commands, a refusal of the first gives 1 and a timed retry; a refusal of the
      // sixth gives 6, and the direct call below ends the test through the size check.
      ++t->etape;
      // A pause after each of the first five refusals.
      if (t->etape < CommandesIdentification().size())
        QTimer::singleShot(PauseCommandeMs(), [t] { identification(t); });
      else
        identification(t);
    });
  }
};

}  // namespace

const QStringList &Methodes() {
  static const QStringList m{QStringLiteral("UtiliserSkype"), QStringLiteral("UtiliserFixe"),
                             QStringLiteral("Numeroteur"), QStringLiteral("UtiliserXLite")};
  return m;
}

void ChoisirMethode(ReglesParametres::Page &p, const QString &cle) {
  // Unticking a method changes nothing else, so all four can be off. Ticking Numeroteur sets
  // UtiliserSkype, UtiliserFixe and UtiliserXLite to "0".
  if (!Methodes().contains(cle) || !p.coche(cle)) return;
  for (const QString &autre : Methodes())
    if (autre != cle) p.valeurs.insert(autre, QStringLiteral("0"));
}

void PresentationNumero(ReglesParametres::Page &p, bool clic) {
  const bool coche = p.coche(QStringLiteral("PresentationNumero"));
  for (const char *c : {"MajTel", "CreerTel", "InformerTel"}) {
    const QString cle = QString::fromLatin1(c);
    if (coche)
      p.desactives.remove(cle);
    else
      p.desactives.insert(cle);
  }
  // Only a real click ticks the two boxes; opening the page keeps the saved choices.
  if (coche && clic) {
    p.valeurs.insert(QStringLiteral("MajTel"), QStringLiteral("1"));
    p.valeurs.insert(QStringLiteral("CreerTel"), QStringLiteral("1"));
  }
}

Ligne &ligne() {
  // Built on first call, so it is ready whichever source file's static objects ask for it first.
  static Ligne l;
  return l;
}

namespace {
// Built at static initialisation, so that the registry of operations lists them.
[[maybe_unused]] const Ligne &g_pageTelDeclaree = ligne();
}  // namespace

const QStringList &CommandesIdentification() {
  static const QStringList c{QStringLiteral("AT#CID=1"),       QStringLiteral("AT+VCID=1"),
                             QStringLiteral("AT#CLS=8#CID=1"), QStringLiteral("AT#CID=2"),
                             QStringLiteral("AT%CCID=1"),      QStringLiteral("AT%CCID=2")};
  return c;
}

int &PauseCommandeMs() {
  return g_pageTelPause;
}

int &PauseNumeroteurMs() {
  return g_pageTelPauseNumeroteur;
}

bool TestEnCours() {
  return g_pageTelEnCours;
}

bool TesterModem(const QString &portCOM, QObject *contexte, std::function<void(QStringList)> fin,
                 Systeme::Annonce annonce) {
  if (g_pageTelEnCours) return false;
  g_pageTelEnCours = true;
  auto t = std::make_shared<PageTelTest>();
  t->garde = contexte;
  t->fin = std::move(fin);
  t->annonce = std::move(annonce);
  const Ligne &l = ligne();
  // A port that cannot be opened is told as a silent modem.
  if (l.ouvrir) l.ouvrir(portCOM);
  if (!l.commande || !l.estOuvert || !l.estOuvert()) {
    t->messages << QStringLiteral("Le modem 56Kb ne répond pas");
    // Deferred to the event loop, so the caller has its `true` back before `fin` runs.
    QTimer::singleShot(0, [t] { t->finir(t); });
    return true;
  }
  l.commande(QStringLiteral("ATZ"), [t](bool ok) {
    if (!ok) {
      t->messages << QStringLiteral("Le modem 56Kb ne répond pas");
      t->finir(t);
      return;
    }
    PageTelTest::identification(t);
  });
  return true;
}

bool TesterNumeroteur(QObject *contexte, std::function<void(QString)> fin,
                      Systeme::Annonce annonce) {
  if (g_pageTelEnCours) return false;
  g_pageTelEnCours = true;
  const Ligne &l = ligne();
  // The port is closed only when it is known to be open and a closing operation is bound.
  if (l.estOuvert && l.estOuvert() && l.fermer) l.fermer();
  QPointer<QObject> garde(contexte);
  QTimer::singleShot(PauseNumeroteurMs(), [garde, fin, annonce] {
    g_pageTelEnCours = false;
    const QString m = QStringLiteral("Tamsrow n'arrive pas à lancer le numéroteur");
    Systeme::Annoncer(annonce, m);
    if (garde && fin) fin(m);
  });
  return true;
}

}  // namespace PageTelephonie
