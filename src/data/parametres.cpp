/*
 * Holds the table of settings fields and moves their values between principale(), the settings
 * text and the Secrets store. Reads and writes of a field go through Valeur and FixerValeur, which
 * look the key up in the table and hide whether its value sits in a map or in a named member.
 * Texte writes one half out and AppliquerTexte reads one back through Decouper. Since the text
 * carries secrets as empty lines, applying it blanks them in the record, so ChargerSecrets has to
 * run after AppliquerTexte. The secrets are filed under g_identite, which ChargerSecrets sets and
 * the saves reuse.
 */
#include "data/parametres.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>

#include "common/dates.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/secrets.h"

namespace Parametres {

namespace {

const QString kCRLFParametres = QStringLiteral("\r\n");
// Joins several items inside one setting's value: the agenda names, their ids, the fields of the
// Google token. An item must not contain it, or reading would cut that item in two and shift those
// after it.
const QString kSep = QStringLiteral(";;;");

// Settings kept in the Secrets store, never in a settings text.
const QStringList &clesSecretes() {
  // GTokenAccess is the odd one of this list: it has no entry in the field table, so the loops
  // over these keys send it to the token functions instead of Valeur and FixerValeur.
  static const QStringList cles{
      QStringLiteral("PasswordFTP"),       QStringLiteral("MotDePasse"),
      QStringLiteral("MotDePasseOut"),     QStringLiteral("GooglePass"),
      QStringLiteral("GTokenAccess"),      QStringLiteral("MotDePasseImages"),
      QStringLiteral("GoogleClientSecret"), QStringLiteral("MotDePasseRequetes")};
  return cles;
}

// Keys whose value is a named member of principale() rather than an entry of the maps: the
// data layer and the start-up read them by name.
bool estMembre(const QString &cle) {
  // A key added here also needs its own branch in Valeur and in FixerValeur; in Valeur, a key
  // without one would fall through to the ModeSynchro line.
  return cle == QLatin1String("Utilisateur") || cle == QLatin1String("ODBCcheminPJ") ||
         cle == QLatin1String("ModeSynchro") || cle == QLatin1String("ODBCconnexion");
}

// The order of the keys in the two lists below is the order of the lines LignesChamps writes. A
// key is a text field unless it is repeated in the second list: FtpEnClair is there, so it is a
// check box, while Infobulles is not, so its default "1" is plain text.
QList<Champ> construireChamps() {
  QList<Champ> l;
  auto ajouter = [&l](Moitie m, const char *liste, const char *cases,
                      const QMap<QString, QString> &defauts) {
    // The lists are cut at single blanks, so each literal that continues on the next source line
    // must end with one, or two keys would merge into one unknown key. The bytes are read as
    // Latin-1, which keeps these keys to plain ASCII.
    const QStringList casesL = QString::fromLatin1(cases).split(QLatin1Char(' '));
    for (const QString &cle : QString::fromLatin1(liste).split(QLatin1Char(' '))) {
      const Genre g = casesL.contains(cle) ? Genre::Case : Genre::Texte;
      // Without a default of its own, a check box starts at "0" and a text field starts empty.
      l << Champ{cle, m, g, defauts.value(cle, g == Genre::Case ? QStringLiteral("0") : QString())};
    }
  };
  const QString personnalisable = QStringLiteral("Personnalisable");
  ajouter(Moitie::Public,
          "CouleurCV ChoixMEF ListeGroupes DateVerrou RepFTP AOPublic PublierSite PublierLomeris AdresseFTP "
          "LoginFTP PasswordFTP ServeurImages CompteImages MotDePasseImages AdresseImages FtpEnClair EmailReponse NomContactReponse LibelleFree Rib NomActionPerso "
          "TermesActions LibelleFree5 LibelleFree4 ObjetFax MailFax ObjetSMS EmailSMS MAJZelOut "
          "MAJZelIn Detail PremierMois Devise CategoriesLourdes Alerte2 Alerte1 EmailConnu1 "
          "EmailConnu2 Alerte3 EmailConnu3 Alerte4 EmailConnu4 Anal2 Anal1 Anal3 Anal4 TVA "
          "LibelleFree3 LibelleFree2 LibelleFree1 LibelleFree0 CP Adresse2 Siret RaisonSociale "
          "Ville Adresse1 Naf SiteWeb Fax Telephone HoteReseauMembres HoteReseauPersonnes "
          "HoteCarte AdresseRequetes CodeAccesUtilisateurs EmailSociete GoogleClientId "
          "GoogleClientSecret CompteRequetes MotDePasseRequetes",
          "PublierSite PublierLomeris MAJZelOut MAJZelIn Alerte1 Alerte2 Alerte3 Alerte4 Anal1 "
          "Anal2 Anal3 Anal4 FtpEnClair",
          // The standard French VAT rate since 2014 (a base keeps the rate it holds).
          {{QStringLiteral("TVA"), QStringLiteral("20")},
           {QStringLiteral("DateVerrou"), QStringLiteral("01/01/1970")},
           {QStringLiteral("Devise"), QStringLiteral("Eur")},
           {QStringLiteral("PremierMois"), QStringLiteral("1")},
           {QStringLiteral("LibelleFree0"), QStringLiteral("Domaine d'activité")},
           {QStringLiteral("LibelleFree1"), personnalisable},
           {QStringLiteral("LibelleFree2"), personnalisable},
           {QStringLiteral("LibelleFree3"), personnalisable},
           {QStringLiteral("LibelleFree4"), personnalisable},
           {QStringLiteral("LibelleFree5"), personnalisable},
           {QStringLiteral("ListeGroupes"),
            QStringLiteral("Pressentis;|Rejetés;Cand - Rejet|Retenus;|Mise en réserve;Cand - "
                           "Mise en réserve|Convoqués;Cand - Convocation|CV Présentés;Prospect - "
                           "Proposition de CV|Candidats Présentés;|Candidats Placés;|;|;|;|;|;|;"
                           "\r\n")},
           {QStringLiteral("ChoixMEF"), QStringLiteral("0")},
           {QStringLiteral("HoteReseauMembres"), QStringLiteral("www.viadeo.com")},
           {QStringLiteral("HoteReseauPersonnes"), QStringLiteral("www.linkedin.com")},
           {QStringLiteral("HoteCarte"), QStringLiteral("www.google.com")},
           {QStringLiteral("RepFTP"), QStringLiteral("www")},
           {QStringLiteral("AdresseRequetes"),
            QStringLiteral("https://www.tamsrow.fr/listerequetes.txt")}});
  ajouter(Moitie::Perso,
          "StrategieWeb ControleMAJ EnvoiDirectMAPI MonService ODBCcheminPJ DeployerStatutsCV "
          "ODBCconnexion AffichageInitialCV ModeSynchro Infobulles RecupPJ UseSSL "
          "SaisiePredictive LDCommande UtiliserXLite GererReccurrents AnteChrono "
          "CodeUtilisateurOut MotDePasseOut UseGoogleAccount GoogleAccount GooglePass ModeRapide "
          "NePasExecuterProcessus CDOAuth AlerteActions ConfirmMAJ WE IdentSMTP CheminZel "
          "MAJOutlook Numeroteur AlerteTousMails InformerTel DejaVu JoursMails JoursAlertes "
          "PourSortir TypeEnvoi PresentationNumero MajTel CreerTel UtiliserFixe UtiliserSkype "
          "Utilisateur PortCOM CreactionProspect MAJsuivi InterroMSO InterroPOP3 SMTP POP3 "
          "PorSMTP PorPOP MotDePasse CodeUtilisateur Identification MonEmail CommandePublication "
          "AccueilWeb MaSignature "
          "DossierOutlook",
          "ControleMAJ EnvoiDirectMAPI DeployerStatutsCV ModeSynchro RecupPJ UseSSL "
          "SaisiePredictive UtiliserXLite GererReccurrents AnteChrono UseGoogleAccount ModeRapide "
          "NePasExecuterProcessus AlerteActions ConfirmMAJ WE IdentSMTP MAJOutlook Numeroteur "
          "AlerteTousMails InformerTel PresentationNumero MajTel CreerTel UtiliserFixe "
          "UtiliserSkype CreactionProspect MAJsuivi InterroMSO InterroPOP3",
          {{QStringLiteral("TypeEnvoi"), QStringLiteral("1")},
           {QStringLiteral("PorPOP"), QStringLiteral("110")},
           {QStringLiteral("PorSMTP"), QStringLiteral("25")},
           {QStringLiteral("PortCOM"), QStringLiteral("3")},
           {QStringLiteral("JoursMails"), QStringLiteral("0")},
           {QStringLiteral("JoursAlertes"), QStringLiteral("5")},
           {QStringLiteral("Infobulles"), QStringLiteral("1")},
           {QStringLiteral("CDOAuth"), QStringLiteral("1")},
           {QStringLiteral("AffichageInitialCV"), QStringLiteral("CV")},
           {QStringLiteral("StrategieWeb"), QStringLiteral("0")}});
  return l;
}

// Returns the record's own map, not a copy: what InitialiserDefauts and FixerValeur insert through
// it changes principale() at once.
QVariantMap &carte(Moitie m) {
  return m == Moitie::Public ? principale().Public : principale().Perso;
}

// A whole number of the settings text (a signed 16-bit integer); false when it is none.
bool lireEntier(const QString &texte, qint16 *valeur) {
  // Tries a whole number first, then a decimal with a comma or a point, rounded: "12" gives 12 and
  // "12,6" gives 13. On false *valeur is left alone, so the callers keep the number they had.
  const QString t = texte.trimmed();
  bool ok = false;
  int n = t.toInt(&ok);
  if (!ok) {
    QString d = t;
    d.replace(QLatin1Char(','), QLatin1Char('.'));
    const double x = d.toDouble(&ok);
    if (!ok) return false;
    n = qRound(x);
  }
  // A whole number outside the 16-bit range, such as "40000", is refused rather than wrapped by
  // the cast below.
  if (n < -32768 || n > 32767) return false;
  *valeur = qint16(n);
  return true;
}

// Brings the forms a check box may have in the map down to "0", "1" or "2": a bool, "-1", "true"
// or "vrai" in any case. Text it does not recognise, the empty one included, reads "0".
QString etatCase(const QVariant &v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  const QString s = v.toString().trimmed();
  if (s == QLatin1String("0") || s == QLatin1String("1") || s == QLatin1String("2")) return s;
  if (s == QLatin1String("-1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
      s.compare(QLatin1String("vrai"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("1");
  return QStringLiteral("0");
}

// The connection text as it may be written into the settings text: its password removed.
QString connexionSansMotDePasse(const QString &texte) {
  // Cuts at the semicolons and empties what follows PWD= or PASSWORD=, whatever the case or the
  // blanks around the key. The key and its "=" stay: "Server=h;pwd=x;Port=3306" becomes
  // "Server=h;pwd=;Port=3306".
  QStringList items = texte.split(QLatin1Char(';'));
  for (QString &item : items) {
    const int egal = item.indexOf(QLatin1Char('='));
    // An item without "=" has no key to compare and is kept as it is.
    if (egal < 0) continue;
    const QString cle = item.left(egal).trimmed().toUpper();
    if (cle == QLatin1String("PWD") || cle == QLatin1String("PASSWORD")) item = item.left(egal + 1);
  }
  return items.join(QLatin1Char(';'));
}

QString g_identite;  // base whose secrets were loaded last

}  // namespace

// Built at the first call and not changed afterwards, so the pointers TrouverChamp hands out stay
// valid for the rest of the run.
const QList<Champ> &Champs() {
  static const QList<Champ> champs = construireChamps();
  return champs;
}

const Champ *TrouverChamp(const QString &cle) {
  // Maps a key to its position in Champs(). Should a key be entered twice in the table, the later
  // entry would be the one found.
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    for (int i = 0; i < Champs().size(); ++i) h.insert(Champs()[i].cle, i);
    return h;
  }();
  const auto it = index.constFind(cle);
  return it == index.cend() ? nullptr : &Champs()[*it];
}

// This set is written by hand and not derived from the field table: a new setting that belongs to
// the firm must be added here too, otherwise it answers false. CVMAJOK and ServicepourCV are in it
// although they are extra keys and not fields.
bool ReserveGestionnaire(const QString &cle) {
  static const QSet<QString> cles = [] {
    QSet<QString> c;
    for (const QString &n :
         QStringLiteral(
             "RaisonSociale Adresse1 Adresse2 CP Ville Siret Naf Telephone Fax EmailSociete "
             "SiteWeb Detail Devise PremierMois TVA Rib LibelleFree0 LibelleFree1 LibelleFree2 "
             "LibelleFree3 LibelleFree4 LibelleFree5 LibelleFree EmailSMS ObjetSMS MailFax "
             "ObjetFax TermesActions NomActionPerso ServeurImages CompteImages AdresseImages "
             "FtpEnClair GoogleClientId ListeGroupes ChoixMEF CouleurCV CompteRequetes "
             "EmailConnu1 EmailConnu2 EmailConnu3 EmailConnu4 Anal1 Anal2 Anal3 Anal4 Alerte1 "
             "Alerte2 Alerte3 Alerte4 CVMAJOK ServicepourCV CodeAccesUtilisateurs DateVerrou "
             "HoteReseauMembres HoteReseauPersonnes HoteCarte AdresseRequetes")
             .split(QLatin1Char(' ')))
      c.insert(n);
    return c;
  }();
  return cles.contains(cle);
}

// AppliquerTexte uses this list to tell extra keys from fields. A new extra key needs three
// changes: its name here, its line in Texte, and its branch in AppliquerTexte; without the name
// here, FixerValeur would refuse it as an unknown field.
QStringList ClesSupplementaires(Moitie moitie) {
  if (moitie == Moitie::Public) return {QStringLiteral("CVMAJOK"), QStringLiteral("ServicepourCV")};
  return {QStringLiteral("EnvoiDirectOutlook"), QStringLiteral("Pop3SSL"),
          QStringLiteral("Pagination"),         QStringLiteral("TousAO"),
          QStringLiteral("DebugMode"),          QStringLiteral("MailCheckStart"),
          QStringLiteral("EvtAnalSem"),         QStringLiteral("CalendrierMasquéPourAutrui"),
          QStringLiteral("EnvoiSecur"),         QStringLiteral("GoogleUsername"),
          QStringLiteral("GoogleAgenda"),       QStringLiteral("AgendaId"),
          QStringLiteral("ListeAgenda"),        QStringLiteral("ListeAgendasIds"),
          QStringLiteral("GTokenAccess")};
}

bool EstSecret(const QString &cle) {
  return clesSecretes().contains(cle);
}

// Fills the maps and leaves the named members alone. For Utilisateur or ODBCcheminPJ the map may
// thus hold the default while the member holds another value; Valeur answers with the member.
void InitialiserDefauts() {
  for (const Champ &c : Champs()) {
    QVariantMap &m = carte(c.moitie);
    if (!m.contains(c.cle)) m.insert(c.cle, c.defaut);
  }
}

// An unknown key gives an empty string, as does an extra key such as Pagination, since neither is
// in the field table.
QString Valeur(const QString &cle) {
  const Champ *c = TrouverChamp(cle);
  if (!c) return QString();
  const Principale &p = principale();
  if (estMembre(cle)) {
    if (cle == QLatin1String("Utilisateur")) return p.Utilisateur;
    if (cle == QLatin1String("ODBCcheminPJ")) return p.ODBCcheminPJ;
    if (cle == QLatin1String("ODBCconnexion")) return p.ODBCconnexion;
    return p.ModeSynchro ? QStringLiteral("1") : QStringLiteral("0");
  }
  // A field that is not in its map yet reads as its default, so the answer is usable even before
  // InitialiserDefauts has run.
  const QVariant v = carte(c->moitie).value(cle, c->defaut);
  return c->genre == Genre::Case ? etatCase(v) : v.toString();
}

// The third state "2" does not count as ticked.
bool Coche(const QString &cle) {
  return Valeur(cle).trimmed() == QLatin1String("1");
}

// Checks everything before it writes, so a refusal leaves the record as it was. A check box takes
// whole numbers from 0 to 2 and stores them in plain form, " 01" becoming "1"; words such as
// "vrai", which etatCase can read, are refused here.
bool FixerValeur(const QString &cle, const QString &valeur) {
  const Champ *c = TrouverChamp(cle);
  if (!c) return false;
  QString v = valeur;
  if (c->genre == Genre::Case) {
    bool ok = false;
    const int n = valeur.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 2) return false;
    v = QString::number(n);
  }
  Principale &p = principale();
  // The map is written for the named members too, then the member itself below. Valeur reads the
  // member, so leaving out that second step would make the change invisible.
  carte(c->moitie).insert(cle, v);
  if (cle == QLatin1String("Utilisateur"))
    p.Utilisateur = v;
  else if (cle == QLatin1String("ODBCcheminPJ"))
    p.ODBCcheminPJ = v;
  else if (cle == QLatin1String("ODBCconnexion"))
    p.ODBCconnexion = v;
  else if (cle == QLatin1String("ModeSynchro"))
    p.ModeSynchro = v == QLatin1String("1");
  return true;
}

// The pair CR LF is replaced first: the other way round, one line break would become two "§".
// Decouper turns "§" back into CR LF, so a lone LF in a value returns as CR LF.
QString Ligne(const QString &cle, const QString &valeur) {
  QString v = valeur;
  v.replace(kCRLFParametres, QStringLiteral("§"));
  v.replace(QLatin1Char('\r'), QStringLiteral("§"));
  v.replace(QLatin1Char('\n'), QStringLiteral("§"));
  return cle + QLatin1Char('=') + v + kCRLFParametres;
}

QString LignesChamps(Moitie moitie) {
  QString t;
  for (const Champ &c : Champs()) {
    if (c.moitie != moitie) continue;
    QString v;
    // The line stays even though its value is withheld, so a text read back holds the keys of all
    // the half's fields.
    if (EstSecret(c.cle))
      v.clear();
    else if (c.cle == QLatin1String("ODBCconnexion"))
      v = connexionSansMotDePasse(Valeur(c.cle));
    else
      v = Valeur(c.cle);
    t += Ligne(c.cle, v);
  }
  return t;
}

QString Texte(Moitie moitie) {
  const Principale &p = principale();
  QString t = LignesChamps(moitie);
  if (moitie == Moitie::Public) {
    t += Ligne(QStringLiteral("CVMAJOK"), QString::number(p.vCVMAJOK));
    t += Ligne(QStringLiteral("ServicepourCV"), QString::number(p.vServicepourCV));
  } else {
    const QList<QPair<QString, int>> entiers = {
        {QStringLiteral("EnvoiDirectOutlook"), p.EnvoiDirectOutlook},
        {QStringLiteral("Pop3SSL"), p.vPop3SSL},
        {QStringLiteral("Pagination"), p.vPagination},
        {QStringLiteral("TousAO"), p.vTousAO},
        {QStringLiteral("DebugMode"), p.ModeDebug},
        {QStringLiteral("MailCheckStart"), p.vMailCheckStart},
        {QStringLiteral("EvtAnalSem"), p.vEvtAnalSem},
        {QStringLiteral("CalendrierMasquéPourAutrui"), p.vCalendrierMasquePourAutrui}};
    for (const auto &e : entiers) t += Ligne(e.first, QString::number(e.second));
    t += Ligne(QStringLiteral("EnvoiSecur"), p.vEnvoiSecur);
    // Both the user name and the access token are required; with either one missing, no line of
    // the Google block is written.
    if (!p.GoogleUsername.isEmpty() && !p.GoogleJetonAcces.isEmpty()) {
      QStringList noms, ids;
      // The number of names decides: a missing id is written as an empty item, so that the two
      // lists keep the same length and still match by position.
      for (int i = 0; i < p.ListeAgenda.size(); ++i) {
        noms << p.ListeAgenda.at(i);
        ids << p.ListeAgendasIds.value(i);
      }
      // Adds an empty line before the Google block; Decouper skips it when reading.
      t += kCRLFParametres;
      t += Ligne(QStringLiteral("GoogleUsername"), p.GoogleUsername);
      t += Ligne(QStringLiteral("GoogleAgenda"), p.GoogleAgenda);
      t += Ligne(QStringLiteral("AgendaId"), p.AgendaId);
      t += Ligne(QStringLiteral("ListeAgenda"), noms.join(kSep));
      t += Ligne(QStringLiteral("ListeAgendasIds"), ids.join(kSep));
      // The token itself is kept in the Secrets store.
      t += Ligne(QStringLiteral("GTokenAccess"), QString());
    }
  }
  // Done last, over the whole text, so that it covers the extra values as well as the fields.
  t.replace(QLatin1Char('"'), QLatin1Char(' '));
  return t;
}

QList<QPair<QString, QString>> Decouper(const QString &texte) {
  static const QRegularExpression fin(QStringLiteral("\r\n|\r|\n"));
  QList<QPair<QString, QString>> l;
  for (const QString &ligne : texte.split(fin, Qt::SkipEmptyParts)) {
    // Cuts at the first "=", so a value may contain others: "Rib=a=b" gives the key "Rib" and the
    // value "a=b". The key is not trimmed, and a blank before the "=" makes it a different key.
    const int egal = ligne.indexOf(QLatin1Char('='));
    if (egal < 0) continue;
    QString v = ligne.mid(egal + 1);
    v.replace(QStringLiteral("§"), kCRLFParametres);
    l.append({ligne.left(egal), v});
  }
  return l;
}

QMap<QString, QString> EnTable(const QString &texte) {
  QMap<QString, QString> m;
  for (const auto &kv : Decouper(texte)) m.insert(kv.first, kv.second);
  return m;
}

// Changes the record line by line and does not clear it first: a setting without a line in the
// text keeps its value, whereas a line with an empty value empties a text field.
void AppliquerTexte(const QString &texte, Moitie moitie) {
  Principale &p = principale();
  const QStringList extras = ClesSupplementaires(moitie);
  for (const auto &[cle, valeur] : Decouper(texte)) {
    if (extras.contains(cle)) {
      qint16 n = 0;
      if (cle == QLatin1String("CVMAJOK")) {
        if (lireEntier(valeur, &n)) p.vCVMAJOK = n;
      } else if (cle == QLatin1String("ServicepourCV")) {
        if (lireEntier(valeur, &n)) p.vServicepourCV = n;
      } else if (cle == QLatin1String("EnvoiDirectOutlook")) {
        if (lireEntier(valeur, &n)) p.EnvoiDirectOutlook = n;
      } else if (cle == QLatin1String("Pop3SSL")) {
        if (lireEntier(valeur, &n)) p.vPop3SSL = n;
      } else if (cle == QLatin1String("Pagination")) {
        if (lireEntier(valeur, &n)) p.vPagination = n;
      } else if (cle == QLatin1String("TousAO")) {
        if (lireEntier(valeur, &n)) p.vTousAO = n;
      } else if (cle == QLatin1String("DebugMode")) {
        if (lireEntier(valeur, &n)) p.ModeDebug = n;
      } else if (cle == QLatin1String("MailCheckStart")) {
        if (lireEntier(valeur, &n)) p.vMailCheckStart = n;
      } else if (cle == QLatin1String("EvtAnalSem")) {
        if (lireEntier(valeur, &n)) p.vEvtAnalSem = n;
      } else if (cle == QStringLiteral("CalendrierMasquéPourAutrui")) {
        if (lireEntier(valeur, &n)) p.vCalendrierMasquePourAutrui = n;
      } else if (cle == QLatin1String("EnvoiSecur")) {
        p.vEnvoiSecur = valeur;
      } else if (cle == QLatin1String("GoogleUsername")) {
        p.GoogleUsername = valeur;
      } else if (cle == QLatin1String("GoogleAgenda")) {
        p.GoogleAgenda = valeur;
      } else if (cle == QLatin1String("AgendaId")) {
        p.AgendaId = valeur;
      } else if (cle == QLatin1String("ListeAgenda")) {
        // Emptied first: a second start of work must not repeat the calendars.
        p.ListeAgenda = valeur.isEmpty() ? QStringList() : valeur.split(kSep);
      } else if (cle == QLatin1String("ListeAgendasIds")) {
        // Splitting an empty text would give a list of one empty item; the test gives an empty
        // list instead.
        p.ListeAgendasIds = valeur.isEmpty() ? QStringList() : valeur.split(kSep);
      } else if (cle == QLatin1String("GTokenAccess")) {
        LireJetonGoogle(valeur);
      }
      continue;
    }
    if (cle == QLatin1String("ODBCconnexion")) continue;  // always from the connection files
    FixerValeur(cle, valeur);  // a key naming no field, or a value it cannot take: skipped
  }
}

// Either token is enough to produce the text. The five fields keep their places even when empty,
// because LireJetonGoogle finds them by position.
QString TexteJetonGoogle() {
  const Principale &p = principale();
  if (p.GoogleJetonAcces.isEmpty() && p.GoogleJetonRafraichissement.isEmpty()) return QString();
  return QStringList{p.GoogleJetonAcces, p.GoogleJetonRafraichissement,
                     p.GoogleExpiration.isValid()
                         ? p.GoogleExpiration.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                         : QString(),
                     p.GoogleTypeJeton, p.GoogleChampCinq}
      .join(kSep);
}

// Missing fields read as empty, so an empty text clears the whole token. AppliquerTexte relies on
// this when it meets an empty GTokenAccess line.
void LireJetonGoogle(const QString &texte) {
  Principale &p = principale();
  const QStringList f = texte.split(kSep);
  p.GoogleJetonAcces = f.value(0);
  p.GoogleJetonRafraichissement = f.value(1);
  p.GoogleExpiration = Systeme::LireTexteDate(f.value(2));
  p.GoogleTypeJeton = f.value(3);
  p.GoogleChampCinq = f.value(4);
}

// --- secrets ---------------------------------------------------------------------------------

QString IdentiteBase() {
  // The two MySQL forms below must stay identical in layout, since the result is part of the key
  // under which secrets are filed: user u on host h, port 3306, base b gives "mysql:u@h:3306/b"
  // either way.
  if (Fonctionnel::ModeODBC()) {
    const QString texte = principale().ODBCconnexion;
    if (!texte.isEmpty()) {
      const Systeme::ParametresMySQL m = Systeme::LireParametresMySQL(texte);
      return QStringLiteral("mysql:%1@%2:%3/%4")
          .arg(m.utilisateur, m.hote, QString::number(m.port), m.base);
    }
    // Without a connection text the open base describes itself. Qt gives port -1 when none was
    // set, which is written as 0.
    const QSqlDatabase db = Fonctionnel::OuvrirBase();
    return QStringLiteral("mysql:%1@%2:%3/%4")
        .arg(db.userName(), db.hostName(), QString::number(qMax(0, db.port())), db.databaseName());
  }
  // The local base is never opened for this: its folder names it.
  return QStringLiteral("local:") + QDir::cleanPath(principale().Chemin);
}

namespace {
// Works out the identity only when none is held. After a ChargerSecrets, saves therefore go under
// the base that was loaded, until the next load, even if the connection text changes in between.
QString cleSecret(const QString &cle) {
  if (g_identite.isEmpty()) g_identite = IdentiteBase();
  return g_identite + QLatin1Char('|') + cle;
}
}  // namespace

void ChargerSecrets() {
  g_identite = IdentiteBase();
  for (const QString &cle : clesSecretes()) {
    const QString v = Secrets::Lire(cleSecret(cle));
    // An empty answer is skipped, so that a value already read from the settings text is not wiped
    // out.
    if (v.isEmpty()) continue;
    if (cle == QLatin1String("GTokenAccess"))
      LireJetonGoogle(v);
    else
      FixerValeur(cle, v);
  }
}

bool SauverSecret(const QString &cle) {
  if (!EstSecret(cle)) return false;
  const QString v = cle == QLatin1String("GTokenAccess") ? TexteJetonGoogle() : Valeur(cle);
  return Secrets::Ecrire(cleSecret(cle), v);
}

bool SauverSecrets() {
  bool ok = true;
  // The save is called before "&& ok" is looked at; with the operands swapped, the first failure
  // would stop the remaining secrets from being written.
  for (const QString &cle : clesSecretes()) ok = SauverSecret(cle) && ok;
  return ok;
}

}  // namespace Parametres
