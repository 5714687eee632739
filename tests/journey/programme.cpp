#include "programme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/instances.h"
#include "common/operation.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "shell/accueil.h"
#include "shell/demarrage.h"
#include "shell/fenetreprincipale.h"
#include "shell/liaisons.h"
#include "shell/minuterie.h"
#include "support/environnement.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"

namespace Parcours {

Programme::Programme() {
  principale().CheminInitial = Plateforme::DossierProgramme();
  fenetre = std::make_unique<FenetrePrincipale>();
  fenetre->setObjectName(QStringLiteral("Principale"));
  minuterie = std::make_unique<Minuterie>(Minuterie::ActionsProgramme(fenetre.get()));
  QObject::connect(fenetre->Timer1, &QTimer::timeout, fenetre.get(), [this] { minuterie->Tick(); });
  fenetre->Timer1->start();
  Demarrage::Interface ui;
  FenetrePrincipale *f = fenetre.get();
  ui.montrerFenetre = [f] {
    f->show();
    principale().Visible = true;
  };
  ui.masquerFenetre = [f] {
    f->hide();
    principale().Visible = false;
  };
  ui.montrerAccueil = [] { Accueil::Charger(); };
  ui.masquerAccueil = [] {
    if (Accueil *a = Accueil::Instance()) a->hide();
  };
  ui.placerFenetre = [f] {
    if (const QScreen *s = QGuiApplication::primaryScreen())
      f->setGeometry(0, 0, s->availableGeometry().width(),
                     s->availableGeometry().height() - Systeme::TwipsEnPixels(500));
  };
  ui.laisserEvenements = [] { QCoreApplication::processEvents(); };
  Demarrage::Executer(QString(), ui);
}

Programme::~Programme() {
  fenetre->Timer1->stop();
  Ecrans::DechargerTout();
  QCoreApplication::processEvents();
  minuterie.reset();
  fenetre.reset();
  Fonctionnel::FermerBase();
  Instances::Retirer();
}

bool NommerBasePartagee(const Support::BaseMariaDB &base) {
  const Support::ServeurMariaDB s = Support::serveurMariaDB();
  QDir().mkpath(QFileInfo(Systeme::FichierConnexionODBC()).absolutePath());
  return Systeme::EcrireConnexionODBC(
      QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;"
                     "PWD=%5;OPTION=18451")
          .arg(s.hote)
          .arg(s.port)
          .arg(base.nomBase(), s.utilisateur, s.motDePasse));
}

Repondeur::Repondeur() {
  QObject::connect(&regard, &QTimer::timeout, &regard, [this] {
    if (FormMsgBox *b = FormMsgBox::Instance(); b && b->isVisible() && b->estRempli()) {
      textes << b->Message->text();
      QTest::mouseClick(b->BoutonZel1, Qt::LeftButton, {}, b->BoutonZel1->zoneLegende().center());
    }
  });
  regard.start(50);
}

void taper(QWidget *w, const QString &texte) {
  for (const QChar c : texte) {
    if (c.unicode() < 128 && c.unicode() >= 32)
      QTest::keyClick(w, char(c.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

}  // namespace Parcours
