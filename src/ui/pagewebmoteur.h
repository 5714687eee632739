#pragma once
// The web engine behind PageWeb lives in a plugin of its own (libtamsrow_moteurweb.so, beside
// the program and its libraries), loaded with the first page a PageWeb shows, prints or reads:
// a run that shows no page never loads the engine's libraries nor makes its OpenGL context.
// PageWeb keeps what it shows and hands each call to its MoteurPageWeb; the plugin emits
// PageWeb's signals. Only src/ui/moteurweb links Qt WebEngine.
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>

#include "ui/pageweb.h"

class QPrinter;
class QWidget;
class QWebEngineView;

class MoteurPageWeb {
 public:
  enum class Action { Precedent, Suivant, Copier, Coller };

  virtual ~MoteurPageWeb() = default;

  // The view (a QWidget), placed by PageWeb in its layout.
  virtual QWebEngineView *vue() = 0;
  virtual QWidget *widget() = 0;
  // Sets what the next page is: scripts, bridge and the requests it may make.
  virtual void preparer(PageWeb::Contenu contenu) = 0;
  // The one folder outside content may read files from (canonical, ends with '/'); empty: none.
  virtual void permettreDossier(const QString &dossier) = 0;
  virtual void afficherHtml(const QString &html, const QUrl &base) = 0;
  virtual void charger(const QUrl &adresse,
                       const QList<QPair<QByteArray, QByteArray>> &entetes = {}) = 0;
  virtual void agir(Action action) = 0;
  virtual QUrl adresse() const = 0;
  virtual void lireTexte(const std::function<void(const QString &)> &resultat) = 0;
  virtual void lireHtml(const std::function<void(const QString &)> &resultat) = 0;
  virtual void executerScript(const QString &script,
                              const std::function<void(const QVariant &)> &resultat) = 0;
  // The engine's own PDF (searchable text); pdfFini tells the end of this one print.
  virtual void imprimerPdf(const QString &fichier, const QPageLayout &miseEnPage,
                           const std::function<void(bool)> &pdfFini) = 0;
  // Draws on a printer; fini tells the end.
  virtual void imprimer(QPrinter *imprimante, const std::function<void(bool)> &fini) = 0;
};

class FabriqueMoteurPageWeb {
 public:
  virtual ~FabriqueMoteurPageWeb() = default;
  // The engine of `page`, its view a child of `page`; PageWeb deletes it.
  virtual MoteurPageWeb *Creer(PageWeb *page) = 0;
  // Starts the engine (its own threads, its helper process, the profile every page uses), as
  // the first page would: called ahead of it, when the program is idle.
  virtual void Demarrer() = 0;
};

#define TAMSROW_FABRIQUE_MOTEUR_PAGEWEB "fr.tamsrow.FabriqueMoteurPageWeb/2"
Q_DECLARE_INTERFACE(FabriqueMoteurPageWeb, TAMSROW_FABRIQUE_MOTEUR_PAGEWEB)
