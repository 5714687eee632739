/*
 * Builds a working program state around a throwaway base, then lets a test seed it, run the
 * integration and read back what changed. The constructor has the base ready before it writes
 * settings and binds operations, and the destructor undoes the bindings before closing it; a test
 * checks ouvert() before going further. Seeding goes through societe, contact and stocker, which
 * either passes a fixture to the real store through filer or inserts the row and raw mail itself.
 * Results come from message, evenements and compte, or from instantane, whose text can be compared
 * before and after a run.
 */
#pragma once
// One received-mail test's bench: its own folders, a fresh base of the engine, the user "Paul",
// the clock on Monday 16 March 2026 at 10:00, the start-up binding list, and mails stored as
// the received-mail store keeps them (a Messages row not yet integrated and its raw .eml, as a
// file or as PjMails rows in blob mode).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "mailintake/integrationcourrier.h"
#include "mailintake/mailbrut.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"
#include "mailfolder/lecturemail.h"
#include "shell/liaisons.h"
#include "shell/modes.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

// The clock, principale() and the bound operations belong to the whole process, so two benches
// alive at once would overwrite each other's state.
class BancCourrier {
 public:
  // The members are initialised before this body runs, so the settings below already have a base
  // to go into. The blob flag is not kept: it only decides the attachment path, and stocker later
  // asks EstModeMySQL() which way to store.
  explicit BancCourrier(Support::Moteur moteur, bool blob = false)
      : env(std::make_unique<Support::Environnement>()),
        base(std::make_unique<Support::BaseDeTest>(moteur)) {
    Horloge::fixer(Support::instantDeReference());
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Droits.clear();
    regler("MonEmail", QStringLiteral("paul@societe.fr"));
    regler("EmailSociete", QStringLiteral("contact@societe.fr"));
    regler("RecupPJ", QStringLiteral("1"));
    if (blob) principale().ODBCcheminPJ = base->dossier() + QStringLiteral("/pj(MySQL)");
    Shell::LierOperations();
  }
  // The bindings are taken back while the base still exists, so that none is left over for the
  // next bench.
  ~BancCourrier() {
    Ecrans::DechargerTout();
    Modes::ReinitialiserOperations();
    LiensFenetre::Delier();
    base.reset();
    env.reset();
  }
  bool ouvert() const { return base->ouverte(); }
  const char *erreur() const { return base->erreur(); }

  // On failure QVERIFY marks the test as failed and returns from regler alone; the caller carries
  // on.
  static void regler(const char *cle, const QString &valeur) {
    QVERIFY(Parametres::FixerValeur(QString::fromLatin1(cle), valeur));
  }

  // Only the hour varies, the minutes stay at 30: with the bench's clock, hier() is 15 March 2026
  // at 09:30 and hier(14) the same day at 14:30.
  static QDateTime hier(int heure = 9) {
    return QDateTime(Horloge::aujourdhui().addDays(-1), QTime(heure, 30));
  }

  // A received mail. `fixture` names a file of tests/fixtures/mailintake: the received-mail
  // store files it (row, class, raw mail) as the retrieval hands it over; the fields given then
  // stand for another sender, class or date of the same mail. With its own subject or body, or
  // without a fixture, the row is written here as the store writes it (date: yesterday).
  struct Recu {
    // Left empty, the row is built by hand and no raw mail goes with it.
    QString fixture;
    QString nom, email;
    QString type;
    // When invalid, a hand-written row takes hier(), while filer leaves the date the store wrote.
    QDateTime date;
    QString sujet;
    QString contenu;
  };
  static Recu recu(const QString &fixture, const QString &nom, const QString &email,
                   const QString &type = QString(), const QDateTime &date = QDateTime(),
                   const QString &sujet = QString(), const QString &contenu = QString()) {
    Recu r;
    r.fixture = fixture;
    r.nom = nom;
    r.email = email;
    r.type = type;
    r.date = date;
    r.sujet = sujet;
    r.contenu = contenu;
    return r;
  }
  // Returns the Num of the new row; zero or less means nothing was stored. A subject or a body is
  // enough to bypass the real store: a fixture given with only its own subject keeps the fixture's
  // body and raw mail, but its row is inserted here.
  qint64 stocker(const Recu &r) const {
    if (!r.fixture.isEmpty() && r.sujet.isEmpty() && r.contenu.isEmpty()) return filer(r);
    QByteArray brut;
    Outlook::MailLu lu;
    if (!r.fixture.isEmpty()) {
      const QString chemin = Support::fixture(QStringLiteral("mailintake/") + r.fixture);
      QFile f(chemin);
      if (f.open(QIODevice::ReadOnly)) brut = f.readAll();
      lu = Outlook::LireMail(chemin);
    }
    // Sixteen hexadecimal digits, padded with zeros. Without a fixture brut is empty, so the key
    // depends on the address alone and several such mails from one sender share the same Source
    // and IP.
    const QString source =
        QStringLiteral("%1").arg(qHash(brut + r.email.toUtf8()), 16, 16, QLatin1Char('0'));
    // MAJBase false and NumSoc 0 mark the row as still to be integrated and tied to no company.
    const qint64 num =
        Sql::inserer(QStringLiteral("Messages"),
                     {{QStringLiteral("DateHeure"), r.date.isValid() ? r.date : hier()},
                      {QStringLiteral("nomExpediteur"), r.nom},
                      {QStringLiteral("EmailExpediteur"), r.email},
                      {QStringLiteral("NomDestinataire"), QStringLiteral("paul@societe.fr")},
                      {QStringLiteral("emaildestinataire"), QStringLiteral("paul@societe.fr")},
                      {QStringLiteral("Source"), source},
                      {QStringLiteral("Sujet"), r.sujet.isEmpty() ? lu.sujet : r.sujet},
                      {QStringLiteral("Longueur"), brut.size()},
                      {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                      {QStringLiteral("Origine"), QStringLiteral("POP3")},
                      {QStringLiteral("Type"), r.type},
                      {QStringLiteral("Contenu"), r.contenu.isEmpty() ? lu.corps : r.contenu},
                      {QStringLiteral("IP"), QStringLiteral("UID-") + source},
                      {QStringLiteral("vu"), QString()},
                      {QStringLiteral("MAJBase"), false},
                      {QStringLiteral("NumSoc"), 0}});
    // A hand-written mail without a fixture stops here, with its row but no .eml.
    if (num <= 0 || brut.isEmpty()) return num;
    if (ModFicODBC::EstModeMySQL()) {
      // Blob mode: each attachment a row, then the raw mail under its key.
      for (const CourrierRecu::PieceRecue &p : CourrierRecu::LireMailBrut(brut).pieces)
        pjMail(num, p.nom, p.contenu);
      // The name repeats the row's Source value, which ties the raw mail to its message and tells
      // it from the attachments.
      pjMail(num, source + QStringLiteral(".eml"), brut);
    } else {
      // The file name comes from num, so the row has to be inserted first; the folder may not
      // exist yet in a fresh base.
      QDir().mkpath(PiecesJointes::DossierEMails());
      QFile f(PiecesJointes::FichierEMail(num));
      if (f.open(QIODevice::WriteOnly)) f.write(brut);
    }
    return num;
  }
  // Through the real store.
  static qint64 filer(const Recu &r) {
    // Gives -1 with a warning when the fixture can't be read or the store answers anything but
    // Stocke, so a test sees a bad number instead of a missing row.
    Releve::Email email;
    if (!email.ChargerFichier(Support::fixture(QStringLiteral("mailintake/") + r.fixture))) {
      qWarning() << "fixture illisible" << r.fixture;
      return -1;
    }
    const StockMails::Resultat res = StockMails::AnalyserDonnees(email, QString());
    if (res.issue != StockMails::Issue::Stocke) {
      qWarning() << "fixture non stockée" << r.fixture << int(res.issue) << res.erreur;
      return -1;
    }
    // Columns to correct once the store has done its work; the raw mail stays that of the fixture.
    QVariantMap autres;
    // The name is replaced only along with a different address: a Recu with a new nom but the
    // fixture's own email keeps the stored name.
    if (!r.email.isEmpty() && r.email != email.AdresseExpediteur()) {
      autres.insert(QStringLiteral("EmailExpediteur"), r.email);
      autres.insert(QStringLiteral("nomExpediteur"), r.nom);
    }
    // The stages are tested on the class given.
    if (r.type != res.type) autres.insert(QStringLiteral("Type"), r.type);
    if (r.date.isValid()) autres.insert(QStringLiteral("DateHeure"), r.date);
    if (!autres.isEmpty())
      Sql::modifier(QStringLiteral("Messages"), autres,
                    Filtre(QStringLiteral("Num = ?"), {res.num}));
    return res.num;
  }
  static void pjMail(qint64 num, const QString &nom, const QByteArray &contenu) {
    Sql::inserer(QStringLiteral("PjMails"),
                 {{QStringLiteral("NumMsg"), num},
                  {QStringLiteral("DateCreation"), Horloge::maintenant()},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Paul")},
                  {QStringLiteral("NomDocument"), nom},
                  {QStringLiteral("Contenu"), contenu}});
  }

  static qint64 societe(const QString &nom) {
    return Sql::inserer(QStringLiteral("Societes"),
                        {{QStringLiteral("RaisonSociale"), nom},
                         {QStringLiteral("Categorie"), QStringLiteral("Clients")}});
  }
  static qint64 contact(qint64 numSoc, const QString &nom, const QString &prenom,
                        const QString &email, const QString &telephone = QString()) {
    return Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                                     {QStringLiteral("Nom"), nom},
                                                     {QStringLiteral("Prenom"), prenom},
                                                     {QStringLiteral("Email"), email},
                                                     {QStringLiteral("Telephone"), telephone}});
  }

  static QVariantMap message(qint64 num) {
    return Sql::ligne(QStringLiteral("SELECT MAJBase, NumSoc, ResultatMAJ, Type, Contenu FROM "
                                     "Messages WHERE Num = ?"),
                      {num});
  }
  // Ordered by Num, so that a test can rely on positions in the list.
  static QList<QVariantMap> evenements(qint64 numSoc) {
    return Sql::lignes(QStringLiteral("SELECT Num, DateEvenement, DateCreationEvt, Utilisateur, "
                                      "Detail FROM Evenements WHERE NumSoc = ? ORDER BY Num"),
                       {numSoc});
  }
  static qint64 compte(const QString &sql, const QVariantList &valeurs = {}) {
    return Sql::valeur(sql, valeurs).toLongLong();
  }

  // The files under the base folder's PJ (relative paths, sorted).
  QStringList fichiers() const {
    QStringList r;
    const QString racine = principale().Chemin + QStringLiteral("/PJ");
    // QDirIterator promises no order, hence the sort below; hidden files are listed too, so a
    // stray one shows up in a comparison.
    QDirIterator it(racine, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(racine).relativeFilePath(it.next());
    r.sort();
    return r;
  }
  // What a run may change: the rows of the tables it writes and the files it files.
  QString instantane() const {
    QStringList t;
    for (const char *sql :
         {"SELECT Num, MAJBase, NumSoc, ResultatMAJ, Type, Contenu FROM Messages ORDER BY Num",
          "SELECT Num, NumSoc, Detail FROM Evenements ORDER BY Num",
          "SELECT Num, RaisonSociale FROM Societes ORDER BY Num",
          "SELECT Num, NumSoc, Nom, Prenom, Email FROM Contacts ORDER BY Num",
          "SELECT Num, NumSoc, NomDocument FROM Documents ORDER BY Num"}) {
      // Tells a failed query from an empty table: the first leaves a marker line, the second adds
      // nothing.
      bool ok = false;
      for (const QVariantMap &l : Sql::lignes(QString::fromLatin1(sql), {}, &ok)) {
        QStringList v;
        // A QVariantMap runs in key order, whatever the order of the SELECT; a company row reads
        // like Num=1|RaisonSociale=Garage Vidal.
        for (auto it = l.cbegin(); it != l.cend(); ++it) v << it.key() + u'=' + it->toString();
        t << v.join(u'|');
      }
      if (!ok) t << QStringLiteral("(table illisible)");
    }
    return t.join(u'\n') + u'\n' + fichiers().join(u'\n');
  }

  // Declared before base, so it is built first.
  std::unique_ptr<Support::Environnement> env;
  std::unique_ptr<Support::BaseDeTest> base;
};
