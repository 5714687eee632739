/*
 * Prepares the state a mail view test starts from, and stores fixture mails by running them
 * through the application's own parsing and storage code. A fixture goes from octets() to
 * stocker(), which may alter its bytes, then to stockerBrut(), which parses it and hands it to
 * StockMails. Calls, companies, events and PjMails rows are inserted directly through Sql instead.
 * Enregistreur stands in for an external program, so a test can read what it was asked to open.
 * The clock, the user and PATH are process-wide, so two benches cannot hold different values at
 * once.
 */
#pragma once
// The mail view's bench: its own folders, a fresh base of the engine, the user "Paul", the
// clock on Monday 16 March 2026, and mails stored through the received-mail store (a Messages
// row and its raw mail, as a file or, in blob mode, as PjMails rows).
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

// A program (xdg-open unless named otherwise) that records its first argument, first in PATH
// for the time of a test.
class Enregistreur {
 public:
  // The folder must be given without a trailing slash and belongs in the test's own space, since
  // the script and its "appels" subfolder are written there.
  explicit Enregistreur(const QString &dossier, const QString &nom = QStringLiteral("xdg-open"))
      : m_appels(dossier + QStringLiteral("/appels")) {
    QDir().mkpath(m_appels);
    const QString script = dossier + u'/' + nom;
    QFile f(script);
    // Each run writes to a file named after its process number, then renames it to .args. The
    // rename comes last, so appels() never reads a half-written argument. With process 4242,
    // 4242.tmp becomes 4242.args.
    if (f.open(QIODevice::WriteOnly))
      f.write(QStringLiteral("#!/bin/sh\nf='%1'/$$\nprintf '%s' \"$1\" > \"$f.tmp\" && mv "
                             "\"$f.tmp\" \"$f.args\"\n")
                  .arg(m_appels)
                  .toUtf8());
    // Closing flushes the script to disk before it can be run; the execute permission is what lets
    // a PATH search pick it.
    f.close();
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The old value is kept for the destructor, then the folder is put in front, so the script
    // wins over an installed program of the same name. Nested recorders must be destroyed in
    // reverse order for PATH to come back intact.
    m_chemin = qgetenv("PATH");
    qputenv("PATH", (dossier + QLatin1Char(':')).toUtf8() + m_chemin);
  }
  ~Enregistreur() { qputenv("PATH", m_chemin); }
  // Lists the calls finished so far, one string per run; a program started but still running is
  // absent, so a test may have to ask again. The order is that of the file names, not of the
  // calls: 1000.args comes before 999.args.
  QStringList appels() const {
    QStringList r;
    for (const QString &f : QDir(m_appels).entryList({QStringLiteral("*.args")})) {
      QFile a(m_appels + QLatin1Char('/') + f);
      if (a.open(QIODevice::ReadOnly)) r << QString::fromUtf8(a.readAll());
    }
    return r;
  }

 private:
  QString m_appels;
  QByteArray m_chemin;
};

class BancVueMessagerie {
 public:
  explicit BancVueMessagerie(Support::Moteur moteur, bool blob = false)
      : env(std::make_unique<Support::Environnement>()),
        base(std::make_unique<Support::BaseDeTest>(moteur)) {
    Horloge::fixer(Support::instantDeReference());
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Droits.clear();
    if (base->ouverte()) {
      Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul@societe.fr"));
      Parametres::FixerValeur(QStringLiteral("RecupPJ"), QStringLiteral("1"));
    }
    // Set after the base is built, because the path starts with the base's folder. Without blob,
    // the field is left as found.
    if (blob) principale().ODBCcheminPJ = base->dossier() + QStringLiteral("/pj(MySQL)");
  }
  ~BancVueMessagerie() {
    // The base is released before the environment, the reverse of their construction.
    base.reset();
    env.reset();
  }
  bool ouvert() const { return base->ouverte(); }
  const char *erreur() const { return base->erreur(); }

  static QString chemin(const QString &nom) {
    return Support::dossierSources() + QStringLiteral("/tests/mailbox/fixtures/") + nom;
  }
  // An unreadable fixture gives an empty array, the same result as an empty file.
  static QByteArray octets(const QString &nom) {
    QFile f(chemin(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // A raw mail stored as the retrieval stores it; `remplacer` changes bytes of the fixture
  // first (an address made the test's own). The row's number, -1 when refused.
  static qint64 stocker(const QString &fixture, const QByteArray &avant = {},
                        const QByteArray &apres = {}) {
    QByteArray brut = octets(fixture);
    // Every occurrence is replaced, and the lengths may differ; an empty `apres` deletes the
    // bytes. An empty `avant` means no change at all.
    if (!avant.isEmpty()) brut.replace(avant, apres);
    // The fixture's name serves as the mail's UIDL, so storing the same fixture twice presents the
    // same UIDL twice. Call stockerBrut() with another one to tell them apart.
    return stockerBrut(brut, fixture);
  }
  static qint64 stockerBrut(const QByteArray &brut, const QString &uidl) {
    Releve::Email email;
    // A mail that cannot be parsed gives -1 silently, whereas a refusal by the store below also
    // logs the outcome and its error text.
    if (!email.ChargerMime(brut)) return -1;
    email.FixerUidl(uidl);
    const StockMails::Resultat r = StockMails::AnalyserDonnees(email, QString());
    if (r.issue != StockMails::Issue::Stocke) {
      qWarning() << "mail non stocké" << uidl << int(r.issue) << r.erreur;
      return -1;
    }
    return r.num;
  }
  // A mail without raw mail (a received call of folder 5).
  static qint64 appel(const QString &contenu) {
    return Sql::inserer(QStringLiteral("Messages"),
                        {{QStringLiteral("DateHeure"), Horloge::maintenant().addDays(-1)},
                         {QStringLiteral("nomExpediteur"), QStringLiteral("0601020304")},
                         {QStringLiteral("EmailExpediteur"), QString()},
                         {QStringLiteral("Sujet"), QStringLiteral("Appel reçu")},
                         {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                         {QStringLiteral("Origine"), QStringLiteral("Tel")},
                         {QStringLiteral("Type"), QStringLiteral("TEL")},
                         {QStringLiteral("Contenu"), contenu},
                         {QStringLiteral("MAJBase"), true},
                         {QStringLiteral("NumSoc"), 0}});
  }
  static qint64 societe(const QString &nom) {
    return Sql::inserer(QStringLiteral("Societes"),
                        {{QStringLiteral("RaisonSociale"), nom},
                         {QStringLiteral("Categorie"), QStringLiteral("Clients")}});
  }
  // The caller gives both dates, creation first and then realisation, so a test can set them
  // apart; swapping them compiles without a warning.
  static qint64 evenement(qint64 numSoc, const QString &detail, const QString &utilisateur,
                          const QDateTime &creation, const QDateTime &realisation) {
    return Sql::inserer(QStringLiteral("Evenements"),
                        {{QStringLiteral("NumSoc"), numSoc},
                         {QStringLiteral("DateCreationEvt"), creation},
                         {QStringLiteral("DateEvenement"), realisation},
                         {QStringLiteral("Detail"), detail},
                         {QStringLiteral("Utilisateur"), utilisateur}});
  }
  // Attaches a document to the message whose number is `num`, typically one returned by stocker()
  // or appel(). No check is made here that the message exists.
  static void pjMail(qint64 num, const QString &nom, const QByteArray &contenu) {
    Sql::inserer(QStringLiteral("PjMails"),
                 {{QStringLiteral("NumMsg"), num},
                  {QStringLiteral("DateCreation"), Horloge::maintenant()},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                  {QStringLiteral("NomDocument"), nom},
                  {QStringLiteral("Contenu"), contenu}});
  }

  // The files of a folder, by name.
  static QStringList fichiers(const QString &dossier) {
    // Hidden files are included so that a leftover dot file shows up in a comparison; subfolders
    // are left out. Sorting by name makes the list comparable to a fixed one.
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // The declaration order sets the construction order: env first, then base.
  std::unique_ptr<Support::Environnement> env;
  std::unique_ptr<Support::BaseDeTest> base;
};
