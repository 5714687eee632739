// Blocks of a CV text that tell of someone else than the candidate: the head of a forwarded
// mail and the note of whoever sent it on, the addressee of a cover letter, an agency's or a
// job board's letterhead and footer, referees, and an employer's number on a career line.
// The identity is the one the CV is about, wherever it stands: such a block weighs nothing,
// however early it comes.
#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "common/chaines.h"
#include "common/monde.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

namespace ModTamsrow::Identite {

namespace {

using Lecture::motsPlies;
using Lecture::plier;

// Of each line, only its start is weighed: a letterhead or a mail head is short.
constexpr qsizetype kLongueurLue = 300;
// Mail heads and letters are looked for in the first lines only: they come before the CV.
constexpr qsizetype kLignesEnTete = 150;

struct LigneB {
  QStringView vue;  // as written, trimmed, its first kLongueurLue characters
  QString texte;    // the same, tabs made blanks (made on first use, with plie and mots)
  QString plie;     // folded (upper case, no accents)
  QStringList mots;
  bool vide = true;
  bool colonnes = false;  // a tab or a wide gap: two columns side by side
  int chiffres = 0;       // figures in it
  bool chiffre = false;   // a figure in it
  bool arobase = false;   // an at sign in it
  bool carriere = false;  // a career line (see ligneCarriere)
  bool lu = false;        // plie, mots and carriere made
  quint8 indices = 0;     // what the line may be (Indice)
};

bool motDans(const QStringList &mots, std::initializer_list<const char *> liste) {
  for (const char *m : liste)
    if (mots.contains(QLatin1String(m))) return true;
  return false;
}

// "De :", "From:", "À :", "Objet :"... at the start of a line (after quote marks).
QString etiquetteMail(const QString &plie) {
  // A label of a mail's head ends with a colon within its first words.
  const qsizetype deuxPoints = plie.indexOf(u':');
  if (deuxPoints < 0 || deuxPoints > 20) return {};
  static const QRegularExpression re(QStringLiteral(
      "^(?:>\\s*)*(DE|FROM|A|TO|CC|CCI|BCC|OBJET|SUBJECT|ENVOYE|SENT|DATE|REPONDRE A|REPLY-TO)"
      "\\s*:"));
  const QRegularExpressionMatch m = re.match(plie);
  return m.hasMatch() ? m.captured(1) : QString();
}

bool separateurMail(const QString &plie) {
  if (!plie.contains(QLatin1String("MESSAGE")) && !plie.contains(QLatin1String("MAIL")) &&
      !plie.contains(QLatin1String("FORWARD")))
    return false;
  static const char *const marques[] = {
      "MESSAGE TRANSFERE", "FORWARDED MESSAGE", "MESSAGE D'ORIGINE", "ORIGINAL MESSAGE",
      "MESSAGE REEXPEDIE", "MAIL TRANSFERE",    "BEGIN FORWARDED",   "MESSAGE D ORIGINE"};
  for (const char *m : marques)
    if (plie.contains(QLatin1String(m))) return true;
  return false;
}

// Words of a mail's prose: greetings, closings, the words of a covering note.
bool prose(const LigneB &l) {
  if (motDans(l.mots, {"BONJOUR", "CORDIALEMENT", "SALUTATIONS", "MERCI", "VEUILLEZ", "CI-JOINT",
                       "CI-DESSOUS", "DEAR", "HELLO", "REGARDS", "SINCERELY", "PLEASE",
                       "INFORMATION", "CANDIDATURE", "CONSIDERATION", "AGREER"}))
    return true;
  if (l.plie.contains(QLatin1String("BIEN A VOUS")) || l.plie.contains(QLatin1String("CI JOINT")))
    return true;
  // A sentence: six words or more ending with a full stop, a colon or a comma.
  const QChar fin = l.texte.isEmpty() ? QChar() : l.texte.back();
  return l.mots.size() >= 6 && (fin == u'.' || fin == u':' || fin == u',' || fin == u'!');
}

bool formuleFinale(const LigneB &l) {
  return motDans(l.mots, {"CORDIALEMENT", "SALUTATIONS", "AGREER", "CONSIDERATION", "SENTIMENTS",
                          "RESPECTUEUSEMENT", "SINCERELY", "REGARDS"}) ||
         l.plie.contains(QLatin1String("BIEN A VOUS"));
}

// "Madame, Monsieur,", "Madame la Directrice,", "Cher Monsieur,": the salutation of a letter.
bool salutation(const LigneB &l) {
  if (l.mots.isEmpty() || l.mots.size() > 7 || !l.texte.endsWith(u',')) return false;
  const QString &w = l.mots.first();
  return w == QLatin1String("MADAME") || w == QLatin1String("MONSIEUR") ||
         w == QLatin1String("MESDAMES") || w == QLatin1String("MESSIEURS") ||
         w == QLatin1String("CHERE") || w == QLatin1String("CHER") || w == QLatin1String("DEAR");
}

bool ligneObjet(const LigneB &l) {
  static const QRegularExpression re(QStringLiteral("^(OBJET|SUBJECT|RE)\\s*:"));
  return re.match(l.plie).hasMatch();
}

// "Lyon, le 2 mars 2026", "Le 3 mars 2026".
bool ligneDate(const LigneB &l) {
  static const QRegularExpression re(QStringLiteral("(^|, )LE \\d{1,2}(ER)? [A-Z]+ \\d{4}$"));
  return l.mots.size() <= 7 && re.match(l.plie).hasMatch();
}

// The addressee's first line: "À l'attention de ...", "Madame la Directrice ...",
// "Monsieur Pierre Vidal" (a civility followed by a name, no comma after it).
bool debutDestinataire(const LigneB &l) {
  if (l.plie.startsWith(QLatin1String("A L'ATTENTION")) ||
      l.plie.startsWith(QLatin1String("A L ATTENTION")) || l.plie.startsWith(QLatin1String("ATTN")))
    return true;
  if (l.mots.size() < 2 || l.texte.endsWith(u',')) return false;
  const QString &w = l.mots.first();
  return w == QLatin1String("MADAME") || w == QLatin1String("MONSIEUR") ||
         w == QLatin1String("MADEMOISELLE");
}

// Words of an organisation's name or of a postal service's address.
bool motsOrganisation(const LigneB &l) {
  return motDans(l.mots, {"SOCIETE",     "STE",
                          "SARL",        "SAS",
                          "SASU",        "EURL",
                          "GROUPE",      "CABINET",
                          "AGENCE",      "CLINIQUE",
                          "HOPITAL",     "SERVICE",
                          "DIRECTION",   "MAIRIE",
                          "BANQUE",      "ENTREPRISE",
                          "ASSOCIATION", "INSTITUT",
                          "LABORATOIRE", "LABORATOIRES",
                          "DEPARTEMENT", "ETABLISSEMENTS",
                          "RECRUTEMENT", "RESSOURCES",
                          "DRH",         "TRANSPORTS",
                          "INTERIM",     "CONSULTING",
                          "FILS",        "IMMOBILIER"});
}

// The words of the text's short lines glued two or three together, made when asked.
using Noms = std::function<const QSet<QString> &()>;

// The local part or the domain of an address says it is an organisation's, not a person's.
// `nomsColles`: the words of the text's short lines glued two or three together, as a
// person's own domain spells them ("contact@julienmoreau.example.com").
bool emailOrganisation(const QString &email, const Noms &nomsColles) {
  const qsizetype a = email.indexOf(u'@');
  if (a <= 0) return false;
  const QString local = plier(email.left(a));
  static const QSet<QString> generiques = {
      QStringLiteral("CONTACT"),      QStringLiteral("INFO"),        QStringLiteral("INFOS"),
      QStringLiteral("RECRUTEMENT"),  QStringLiteral("RH"),          QStringLiteral("JOBS"),
      QStringLiteral("JOB"),          QStringLiteral("CANDIDATS"),   QStringLiteral("CANDIDAT"),
      QStringLiteral("CANDIDATURES"), QStringLiteral("CANDIDATURE"), QStringLiteral("SUPPORT"),
      QStringLiteral("AGENCE"),       QStringLiteral("ACCUEIL"),     QStringLiteral("EMPLOI"),
      QStringLiteral("SECRETARIAT"),  QStringLiteral("NOREPLY"),     QStringLiteral("NO-REPLY"),
      QStringLiteral("SERVICE"),      QStringLiteral("DIRECTION"),   QStringLiteral("HELLO"),
      QStringLiteral("BONJOUR"),      QStringLiteral("ADMIN"),       QStringLiteral("CAREERS"),
      QStringLiteral("HR"),           QStringLiteral("RECRUITMENT"), QStringLiteral("TALENTS")};
  const QString domaine = plier(email.mid(a + 1));
  if (generiques.contains(local)) {
    QString premier = domaine.section(u'.', 0, 0);
    premier.remove(u'-');
    return !nomsColles().contains(premier);
  }
  static const char *const marques[] = {"INTERIM", "RECRUT",     "EMPLOI", "JOB", "CABINET",
                                        "CONSEIL", "CONSULTING", "TALENT", "-RH", "RH-"};
  for (const char *m : marques)
    if (domaine.contains(QLatin1String(m))) return true;
  return false;
}

// Phones, e-mail addresses, postcodes or web addresses: what a letterhead gives.
bool coordonnees(const LigneB &l) {
  if (l.arobase || l.plie.contains(QLatin1String("WWW")) || l.plie.contains(QLatin1String("HTTP")))
    return true;
  if (!l.chiffre) return false;
  static const QRegularExpression reCode(QStringLiteral("(?<![\\d])\\d{5}(?![\\d])"));
  return reCode.match(l.texte).hasMatch() || !Lecture::plagesTelephone(l.texte).isEmpty();
}

// The e-mail addresses of a line, each as the first address of what follows.
QStringList emailsDe(const QString &texte) {
  QStringList r;
  qsizetype depuis = 0;
  while (true) {
    const qsizetype a = texte.indexOf(u'@', depuis);
    if (a < 0) break;
    qsizetype d = a;
    while (d > 0 && a - d < 80 && !texte.at(d - 1).isSpace() && texte.at(d - 1) != u'<' &&
           texte.at(d - 1) != u'[' && texte.at(d - 1) != u'(' && texte.at(d - 1) != u':')
      --d;
    const QString e = Lecture::premierEmail(texte.mid(d, a - d + 80));
    if (!e.isEmpty()) r << e;
    depuis = a + 1;
  }
  return r;
}

bool emailPersonnel(const LigneB &l, const Noms &nomsColles) {
  if (!l.arobase) return false;
  for (const QString &e : emailsDe(l.texte))
    if (!emailOrganisation(e, nomsColles)) return true;
  return false;
}

// "8 boulevard Gabriel Guist'hau", "12 bis rue des Lilas": a house number and a street.
bool ligneRue(const LigneB &l) {
  if (l.mots.size() < 2 || !l.mots.first().at(0).isDigit() || l.mots.first().size() > 4)
    return false;
  for (qsizetype k = 1; k < l.mots.size() && k <= 2; ++k)
    if (EstMotVoie(l.mots.at(k))) return true;
  return false;
}

// Two to four words of letters, one of them a known first name or written in capitals: a
// person's name on a line of its own.
bool ligneDeNom(const LigneB &l) {
  if (l.mots.size() < 2 || l.mots.size() > 4 || l.chiffre || l.arobase || motsOrganisation(l))
    return false;
  const QStringList ecrits = l.texte.split(u' ', Qt::SkipEmptyParts);
  for (const QString &m : ecrits)
    if (TraitementChaines::EstPrenom(m) || (m.size() > 1 && m == m.toUpper() && m.at(0).isLetter()))
      return true;
  return false;
}

// A letterhead line: an organisation's address, or its name with its phone, address or site,
// or its legal mentions.
bool ligneEnTeteOrganisation(const LigneB &l, const Noms &nomsColles) {
  if (l.vide) return false;
  // Most lines hold none of the words below: one look at each word tells.
  static const QSet<QString> indices = {
      QStringLiteral("PRESENTE"),  QStringLiteral("DEPOSE"),      QStringLiteral("PUBLIE"),
      QStringLiteral("DIFFUSE"),   QStringLiteral("TRANSMIS"),    QStringLiteral("TELECHARGE"),
      QStringLiteral("GENERE"),    QStringLiteral("EXPORTE"),     QStringLiteral("PUBLIEE"),
      QStringLiteral("DIFFUSEE"),  QStringLiteral("TRANSMISE"),   QStringLiteral("DEPOSEE"),
      QStringLiteral("PRESENTEE"), QStringLiteral("GENEREE"),     QStringLiteral("TELECHARGEE"),
      QStringLiteral("EXPORTEE"),  QStringLiteral("RECUE"),       QStringLiteral("RCS"),
      QStringLiteral("SIRET"),     QStringLiteral("SIREN"),       QStringLiteral("CAPITAL"),
      QStringLiteral("INTERIM"),   QStringLiteral("RECRUTEMENT"), QStringLiteral("WWW")};
  bool indice = l.arobase;
  for (qsizetype k = 0; k < l.mots.size() && !indice; ++k) indice = indices.contains(l.mots.at(k));
  if (!indice) return false;
  if (l.arobase) {
    bool personnel = false;
    for (const QString &e : emailsDe(l.texte)) {
      if (emailOrganisation(e, nomsColles)) return true;
      personnel = true;
    }
    if (personnel) return false;
  }
  // Two columns side by side tell two stories: an employer beside the candidate's street.
  if (l.colonnes) return false;
  const QString &p = l.plie;
  // Who put the CV there: an agency, a job board ("publié par", "diffusé sur", "téléchargé
  // depuis", "généré par"), in the text's head or its footer.
  static const char *const passeurs[] = {"PRESENTE", "DEPOSE",     "RECUE",  "PUBLIE", "DIFFUSE",
                                         "TRANSMIS", "TELECHARGE", "GENERE", "EXPORTE"};
  static const char *const liens[] = {"PAR", "SUR", "VIA", "DEPUIS", "DE"};
  for (qsizetype k = 0; k + 1 < l.mots.size(); ++k) {
    const QString &m = l.mots.at(k);
    bool passeur = false;
    for (const char *v : passeurs)
      passeur = passeur || m == QLatin1String(v) || m == QLatin1String(v) + u'E';
    if (!passeur) continue;
    for (const char *x : liens)
      if (l.mots.at(k + 1) == QLatin1String(x)) return true;
  }
  if (p.contains(QLatin1String("PRESENTE PAR")) || p.contains(QLatin1String("DEPOSE SUR")) ||
      p.contains(QLatin1String("RECUE VIA")))
    return true;
  if (motDans(l.mots, {"RCS", "SIRET", "SIREN"}) || p.contains(QLatin1String("AU CAPITAL")))
    return true;
  // Employers' names hold "cabinet" or "agence" as often as agencies' do: only the words
  // of a recruiter's trade weigh here.
  const bool marque = l.mots.contains(QLatin1String("INTERIM")) ||
                      p.contains(QLatin1String("WWW")) ||
                      (l.mots.contains(QLatin1String("RECRUTEMENT")) &&
                       !p.contains(QLatin1String("DE RECRUTEMENT")) &&
                       !p.contains(QLatin1String("EN RECRUTEMENT")));
  return marque && coordonnees(l);
}

// A sole trader's own words: "Entrepreneur individuel", "EI", "Auto-entrepreneur",
// "Micro-entreprise", "Freelance", "Indépendant".
bool motsEntrepreneur(const LigneB &l) {
  if (motDans(l.mots, {"EI", "EIRL", "AUTO-ENTREPRENEUR", "AUTO-ENTREPRENEUSE", "AUTOENTREPRENEUR",
                       "MICRO-ENTREPRENEUR", "MICRO-ENTREPRENEUSE", "MICRO-ENTREPRISE", "FREELANCE",
                       "INDEPENDANT", "INDEPENDANTE"}))
    return true;
  return l.plie.contains(QLatin1String("ENTREPRENEUR INDIVIDUEL")) ||
         l.plie.contains(QLatin1String("ENTREPRENEUSE INDIVIDUELLE")) ||
         l.plie.contains(QLatin1String("AUTO ENTREPRENEUR")) ||
         l.plie.contains(QLatin1String("MICRO ENTREPRISE"));
}

// "Domicile", "Adresse personnelle", "(perso)": the line says the address is the
// candidate's own.
bool marqueDomicile(const LigneB &l) {
  return motDans(l.mots, {"DOMICILE", "PERSO", "PERSONNELLE"});
}

// Quick looks at a line as written, in any case and accents aside, that tell whether it is
// worth reading closely for each kind of block: one pass over its characters, no copy.
char bas(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return char(u >= u'A' && u <= u'Z' ? u + 32 : u);
  if (u >= 0xE8 && u <= 0xEB) return 'e';  // è é ê ë
  if (u >= 0xC8 && u <= 0xCB) return 'e';
  if (u == 0xE7 || u == 0xC7) return 'c';
  return 0;
}
// What a line as written may be, told in one pass over its characters: the words each
// kind of block needs somewhere in its line.
enum Indice : quint8 { IndiceMail = 1, IndiceEnTete = 2, IndiceReferent = 4, IndiceNote = 8 };
quint8 indices(QStringView texte) {
  static const std::pair<const char *, quint8> mots[] = {
      {"message", IndiceMail},      {"mail", IndiceMail},        {"forward", IndiceMail},
      {"sent", IndiceEnTete},       {"pos", IndiceEnTete},       {"recu", IndiceEnTete},
      {"rcs", IndiceEnTete},        {"siret", IndiceEnTete},     {"siren", IndiceEnTete},
      {"capital", IndiceEnTete},    {"rim", IndiceEnTete},       {"recrut", IndiceEnTete},
      {"www", IndiceEnTete},        {"publi", IndiceEnTete},     {"diffus", IndiceEnTete},
      {"transmis", IndiceEnTete},   {"telecharg", IndiceEnTete}, {"gener", IndiceEnTete},
      {"export", IndiceEnTete},     {"refer", IndiceReferent},   {"recomm", IndiceReferent},
      {"contacts", IndiceReferent}, {"consult", IndiceNote},     {"recrut", IndiceNote},
      {"cabinet", IndiceNote}};
  quint8 r = 0;
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = bas(texte.at(i));
    // The first letters of the words above.
    if (c != 'm' && c != 'f' && c != 's' && c != 'p' && c != 'r' && c != 'c' && c != 'w' &&
        c != 'd' && c != 't' && c != 'g' && c != 'e')
      continue;
    for (const auto &[m, indice] : mots) {
      if (m[0] != c || (r & indice)) continue;
      qsizetype k = 1;
      while (m[k] && i + k < n && bas(texte.at(i + k)) == m[k]) ++k;
      if (!m[k]) r |= indice;
    }
  }
  return r;
}
// A label of a mail's head before a colon ("De :", "> From:", "Envoyé :"), read as written.
bool etiquetteMailPossible(QStringView texte) {
  const qsizetype deuxPoints = texte.indexOf(u':');
  if (deuxPoints < 0 || deuxPoints > 24) return false;
  std::string e;
  for (qsizetype i = 0; i < deuxPoints; ++i) {
    const QChar c = texte.at(i);
    if (c == u'>' || (c == u' ' && (e.empty() || e.back() == ' '))) continue;
    const char b = bas(c);
    e += b ? b : (c.unicode() == 0xE0 || c.unicode() == 0xC0 ? 'a' : '?');
  }
  while (!e.empty() && e.back() == ' ') e.pop_back();
  static const char *const etiquettes[] = {"de",   "from", "a",          "to",      "cc",
                                           "cci",  "bcc",  "objet",      "subject", "envoye",
                                           "sent", "date", "repondre a", "reply-to"};
  for (const char *x : etiquettes)
    if (e == x) return true;
  return false;
}
bool lettrePossible(QStringView texte) {
  static const char *const debuts[] = {"objet",    "subject",   "re",   "madame", "monsieur",
                                       "mesdames", "messieurs", "cher", "dear"};
  for (const char *d : debuts) {
    qsizetype k = 0;
    while (d[k] && k < texte.size() && bas(texte.at(k)) == d[k]) ++k;
    if (!d[k]) return true;
  }
  return false;
}

// A career text, folded: it starts with a year or "depuis", or holds a range of years.
bool carriere(const QString &plie) {
  static const QRegularExpression re(QStringLiteral(
      "^(?:DEPUIS |DE |D')?(?:\\d{1,2}/)?(19[5-9]\\d|20\\d\\d)\\b|\\b(19[5-9]\\d|20\\d\\d)\\s*[-"
      "\u2013\u2014A]\\s*(?:\\d{1,2}/)?(19[5-9]\\d|20\\d\\d|AUJOURD|CE JOUR|PRESENT|MAINTENANT)"));
  return re.match(plie).hasMatch();
}

bool ligneCarriere(const LigneB &l) {
  return l.chiffre && carriere(l.plie);
}

bool titreReferents(const LigneB &l) {
  if (l.mots.isEmpty() || l.mots.size() > 5 || l.chiffre || l.arobase) return false;
  // A label with its value on the line is no heading.
  const qsizetype deuxPoints = l.texte.indexOf(u':');
  if (deuxPoints >= 0 && deuxPoints + 1 < l.texte.size() &&
      !sansBlancs(l.texte.mid(deuxPoints + 1)).isEmpty())
    return false;
  if (motDans(l.mots,
              {"REFERENCES", "REFERENCE", "REFERENTS", "RECOMMANDATIONS", "RECOMMANDATION"}))
    return true;
  return l.mots.contains(QLatin1String("CONTACTS")) &&
         l.mots.contains(QLatin1String("PROFESSIONNELS"));
}

// "Référente : Mme Anne Klein, 03 ...", "Références disponibles : M. Leroy 03 ...".
bool ligneReferent(const LigneB &l) {
  if (l.mots.isEmpty()) return false;
  const QString &w = l.mots.first();
  const bool etiquette = w == QLatin1String("REFERENT") || w == QLatin1String("REFERENTE") ||
                         w == QLatin1String("REFERENTS") || w == QLatin1String("REFERENCES") ||
                         w == QLatin1String("REFERENCE") || w == QLatin1String("RECOMMANDATION") ||
                         w == QLatin1String("RECOMMANDATIONS");
  return etiquette && (l.arobase || (l.chiffre && !Lecture::plagesTelephone(l.texte).isEmpty()));
}

// "Synthèse du consultant", "Avis du recruteur", "Commentaire du cabinet": the heading of
// the note an agency writes about the candidate it sends.
bool titreNoteCabinet(const LigneB &l) {
  if (l.mots.size() < 2 || l.mots.size() > 6 || l.chiffre || l.arobase) return false;
  if (!motDans({l.mots.first()}, {"SYNTHESE", "AVIS", "COMMENTAIRE", "COMMENTAIRES", "APPRECIATION",
                                  "NOTE", "NOTES", "EVALUATION"}))
    return false;
  return motDans(
      l.mots, {"CONSULTANT", "CONSULTANTE", "RECRUTEUR", "RECRUTEUSE", "CABINET", "RECRUTEMENT"});
}

class Tri {
 public:
  explicit Tri(const QString &texte) {
    qsizetype debut = 0;
    while (debut <= texte.size()) {
      qsizetype fin = texte.indexOf(u'\n', debut);
      if (fin < 0) fin = texte.size();
      qsizetype finTexte = fin;
      if (finTexte > debut && texte.at(finTexte - 1) == u'\r') --finTexte;
      m_bornes.append({debut, finTexte});
      LigneB l;
      l.vue = QStringView(texte).mid(debut, std::min(finTexte - debut, kLongueurLue)).trimmed();
      l.vide = l.vue.isEmpty();
      if (!l.vide) {
        l.colonnes = l.vue.contains(u'\t') || l.vue.contains(QLatin1String("   "));
        for (const QChar c : l.vue) l.chiffres += c.isDigit() ? 1 : 0;
        l.chiffre = l.chiffres > 0;
        l.arobase = l.vue.contains(u'@');
        l.indices = indices(l.vue);
      }
      m_lignes.append(l);
      debut = fin + 1;
    }
    m_etranger = QList<bool>(m_lignes.size(), false);
    m_rendue = QList<bool>(m_lignes.size(), false);
    m_autrui = QList<bool>(m_lignes.size(), false);
  }

  QString appliquer(const QString &texte, qsizetype *debutCV) {
    lireMail();
    lireLettre();
    lireSignature();
    lireEntetes();
    lireBlocAvantNom();
    lireNotes();
    lireReferents();
    lireAutrui();
    garderDomicile();
    if (debutCV) *debutCV = m_debutCV;
    // Most CVs hold no one else's block: the text stays as it is, not copied.
    bool change = false;
    for (qsizetype i = 0; i < m_lignes.size() && !change; ++i)
      change = m_etranger.at(i) || m_rendue.at(i) || numeroEmployeur(i);
    if (!change) return texte;
    QString r;
    r.reserve(texte.size());
    qsizetype copie = 0;
    for (qsizetype i = 0; i < m_lignes.size(); ++i) {
      const auto [debut, fin] = m_bornes.at(i);
      r += QStringView(texte).mid(copie, debut - copie);
      if (m_etranger.at(i)) {
        if (i == m_ligneExpediteur) r += m_emailExpediteur;
      } else if (m_rendue.at(i)) {
        r += sansFixes(texte.mid(debut, fin - debut));
      } else if (numeroEmployeur(i)) {
        r += sansChiffresDeTelephone(texte.mid(debut, fin - debut), m_lignes.at(i).colonnes);
      } else {
        r += QStringView(texte).mid(debut, fin - debut);
      }
      copie = fin;
    }
    r += QStringView(texte).mid(copie);
    return r;
  }

 private:
  qsizetype n() const { return m_lignes.size(); }
  // The words of the short lines of the head, glued two or three together (made when an
  // address asks for them).
  const QSet<QString> &nomsColles() const {
    if (m_nomsFaits) return m_nomsColles;
    m_nomsFaits = true;
    int pleines = 0;
    for (qsizetype i = 0; i < m_lignes.size(); ++i) {
      if (m_lignes.at(i).vide) continue;
      if (++pleines > 40) break;
      const LigneB &l = L(i);
      if (l.mots.size() > 4) continue;
      for (qsizetype k = 0; k + 1 < l.mots.size(); ++k) {
        m_nomsColles.insert(QString(l.mots.at(k) + l.mots.at(k + 1)).remove(u'-'));
        if (k + 2 < l.mots.size())
          m_nomsColles.insert(
              QString(l.mots.at(k) + l.mots.at(k + 1) + l.mots.at(k + 2)).remove(u'-'));
      }
    }
    return m_nomsColles;
  }
  // A line with its folded text and words, made on first use: most lines of a long CV are
  // never looked at so closely.
  const LigneB &L(qsizetype i) const {
    LigneB &l = m_lignes[i];
    if (!l.vide && !l.lu) {
      l.texte = l.vue.toString();
      l.texte.replace(u'\t', u' ');
      l.plie = plier(l.texte);
      l.mots = Lecture::motsDuPlie(l.plie);
      l.carriere = ligneCarriere(l);
      l.lu = true;
    }
    return l;
  }
  // The line as written (trimmed, its first characters), for the quick looks that decide
  // whether to read it closely.
  QStringView brute(qsizetype i) const { return m_lignes.at(i).vue; }

  void marquer(qsizetype de, qsizetype a) {
    for (qsizetype i = std::max<qsizetype>(0, de); i <= a && i < n(); ++i) m_etranger[i] = true;
  }

  qsizetype suivante(qsizetype i) const {
    ++i;
    while (i < n() && m_lignes.at(i).vide) ++i;
    return i;
  }
  // The first line past the lines where letters and mail heads are looked for.
  qsizetype limiteEnTete() const {
    qsizetype pleines = 0;
    for (qsizetype i = 0; i < n(); ++i)
      if (!m_lignes.at(i).vide && ++pleines > kLignesEnTete) return i;
    return n();
  }

  // A forwarded mail: everything before its last head is the forwarders'; the body of the
  // last one is its sender's, the candidate's only when the CV below bears the sender's name.
  void lireMail() {
    const qsizetype limite = limiteEnTete();
    qsizetype h0 = -1, h1 = -1;
    for (qsizetype i = 0; i < limite; ++i) {
      const LigneB &b = m_lignes.at(i);
      if (b.vide || (!(b.indices & IndiceMail) && !etiquetteMailPossible(b.vue))) continue;
      const bool sep = separateurMail(L(i).plie);
      if (!sep && etiquetteMail(L(i).plie).isEmpty()) continue;
      // A run of head lines, blank lines allowed after a separator.
      qsizetype j = i, fin = i;
      int etiquettes = 0;
      bool de = false, autre = false;
      for (; j < limite; ++j) {
        if (m_lignes.at(j).vide) {
          if (etiquettes == 0) continue;
          break;
        }
        const QString e = etiquetteMail(L(j).plie);
        if (e.isEmpty() && !separateurMail(L(j).plie)) break;
        if (!e.isEmpty()) {
          ++etiquettes;
          (e == QLatin1String("DE") || e == QLatin1String("FROM") ? de : autre) = true;
        }
        fin = j;
      }
      if ((de && autre && etiquettes >= 2) || (sep && etiquettes >= 1)) {
        h0 = i;
        h1 = fin;
      }
      i = std::max(i, fin);
    }
    if (h0 < 0) return;

    // The sender: its name and address.
    QString nomExpediteur, emailExpediteur;
    qsizetype ligneExpediteur = -1;
    for (qsizetype i = h0; i <= h1; ++i) {
      const QString e = etiquetteMail(L(i).plie);
      if (e != QLatin1String("DE") && e != QLatin1String("FROM")) continue;
      ligneExpediteur = i;
      const QString &t = L(i).texte;
      QString nom = t.mid(t.indexOf(u':') + 1);
      const qsizetype chevron = nom.indexOf(QRegularExpression(QStringLiteral("[<\\[(]")));
      if (chevron >= 0) nom.truncate(chevron);
      if (nom.contains(u'@')) nom.clear();
      nom.remove(u'"');
      nomExpediteur = sansBlancs(nom);
      emailExpediteur = Lecture::premierEmail(t);
    }
    QStringList motsExpediteur;
    for (const QString &m : motsPlies(nomExpediteur))
      if (m.size() > 1) motsExpediteur << m;
    if (motsExpediteur.isEmpty() && !emailExpediteur.isEmpty()) {
      const QString domaine =
          emailExpediteur.mid(emailExpediteur.indexOf(u'@') + 1).section(u'.', 0, 0);
      motsExpediteur = motsPlies(QString(domaine).replace(u'-', u' '));
    }
    auto signe = [&](qsizetype i) {
      if (motsExpediteur.isEmpty()) return false;
      int trouves = 0;
      for (const QString &m : motsExpediteur) trouves += L(i).mots.contains(m) ? 1 : 0;
      return trouves == motsExpediteur.size() || trouves >= 2;
    };

    // A line is a CV's head, not a signature, when a personal address or a postcode follows
    // it, before any prose or another person's name. Blank lines may be lost in a document:
    // none of this counts on them.
    auto teteDeCV = [&](qsizetype i) {
      static const QRegularExpression reCode(QStringLiteral("(?<!\\d)\\d{5}(?!\\d)"));
      for (qsizetype k = i + 1, vues = 0; k < n() && vues < 7; ++k) {
        if (m_lignes.at(k).vide) continue;
        ++vues;
        if (prose(L(k)) || (ligneDeNom(L(k)) && !signe(k))) return false;
        if (emailPersonnel(L(k), m_noms) || reCode.match(L(k).texte).hasMatch()) return true;
      }
      return false;
    };
    // The sender is the candidate when the text below gives the sender's address again, or
    // the name twice (a signature, then the CV's name), or once at the head of a CV.
    bool candidat = false;
    QList<qsizetype> signatures;
    for (qsizetype i = h1 + 1; i < n() && i <= h1 + 60; ++i) {
      if (m_lignes.at(i).vide) continue;
      if (!emailExpediteur.isEmpty() && brute(i).contains(emailExpediteur, Qt::CaseInsensitive))
        candidat = true;
      if (nomExpediteur.isEmpty() || motsExpediteur.size() < 2 || L(i).mots.size() > 6 || !signe(i))
        continue;
      signatures << i;
      candidat = candidat || signatures.size() >= 2 || teteDeCV(i);
    }
    // The body: the lines of prose after the head.
    auto corps = [&](qsizetype i) {
      const LigneB &l = L(i);
      // "Jean,": a greeting by the first name.
      return prose(l) || salutation(l) || (l.mots.size() <= 2 && l.texte.endsWith(u','));
    };
    qsizetype finCorps = h1, i = h1 + 1;
    for (; i < n() && i <= h1 + 40; ++i) {
      if (m_lignes.at(i).vide) continue;
      if (!corps(i)) break;
      finCorps = i;
    }
    if (candidat) {
      // The candidate's own mail: the CV starts at the last line of the name; the ones
      // before it sign the mail and, set beside it, would read as a name of their own.
      marquer(0, h1);
      if (!signatures.isEmpty()) {
        for (qsizetype k = 0; k + 1 < signatures.size(); ++k)
          if (L(signatures.at(k)).mots.size() <= 4) m_etranger[signatures.at(k)] = true;
        finCorps = std::max(finCorps, signatures.last() - 1);
      }
    } else if (finCorps > h1 && i < n() &&
               (signe(i) ||
                (coordonnees(L(i)) && !ligneDeNom(L(i)) && !emailPersonnel(L(i), m_noms))) &&
               !teteDeCV(i)) {
      // (A firm's signature may not repeat the sender's name: "Service RH – Dupont SA – 03…".)
      // The sender's signature right after the prose: its line, then its title, firm and
      // numbers, up to a blank line, another person's name, a personal address or a heading.
      finCorps = i;
      for (qsizetype k = i + 1, pris = 0; k < n() && pris < 4; ++k, ++pris) {
        const LigneB &l = L(k);
        if (l.vide || ligneDeNom(l) || emailPersonnel(l, m_noms) || Lecture::estTitre(l.texte) ||
            l.mots.contains(QLatin1String("CURRICULUM")))
          break;
        finCorps = k;
      }
    }
    if (!candidat) marquer(0, finCorps);
    if (candidat && !emailExpediteur.isEmpty() && !emailOrganisation(emailExpediteur, m_noms)) {
      m_ligneExpediteur = ligneExpediteur;
      m_emailExpediteur = emailExpediteur;
    }
    m_debutCV = finCorps + 1;
  }

  // A cover letter before the CV: the addressee's block is the employer's.
  void lireLettre() {
    const qsizetype limite = std::min(n(), m_debutCV + 120);
    qsizetype ancre = -1;
    for (qsizetype i = m_debutCV; i < limite && ancre < 0; ++i)
      if (!m_lignes.at(i).vide && lettrePossible(brute(i)) &&
          (ligneObjet(L(i)) || salutation(L(i))))
        ancre = i;
    if (ancre < 0) return;
    qsizetype salut = ancre;
    for (qsizetype i = ancre; i < limite && i < ancre + 20; ++i)
      if (!m_lignes.at(i).vide && salutation(L(i))) {
        salut = i;
        break;
      }
    // Where the addressee's block ends: a blank line, the date, the "Objet" line or the
    // salutation (blank lines may be lost in a document).
    auto finBloc = [&](qsizetype k) {
      const LigneB &l = L(k);
      return l.vide || ligneDate(l) || ligneObjet(l) || salutation(l) || k >= salut;
    };
    // A line that opens the addressee's block, just before the salutation (or just after
    // an opening "Objet"): a civility and a name far above it open the CV itself.
    bool trouve = false;
    for (qsizetype i = std::max(m_debutCV, ancre - 25); i < salut; ++i) {
      if (m_lignes.at(i).vide || !debutDestinataire(L(i)) || m_etranger.at(i)) continue;
      qsizetype f = i;
      while (f + 1 < n() && !finBloc(f + 1)) ++f;
      marquer(i, f);
      trouve = true;
      i = f;
    }
    if (!trouve) {
      // Else the lines just above the anchor, its date line skipped: an organisation's
      // name and address, up to the sender's personal address, mobile or name.
      qsizetype j = ancre - 1;
      while (j >= m_debutCV && (m_lignes.at(j).vide || ligneDate(L(j)) || ligneObjet(L(j)))) --j;
      qsizetype d = j + 1;
      bool organisation = false;
      for (qsizetype k = j; k >= m_debutCV && k > j - 8 && !m_lignes.at(k).vide; --k) {
        const LigneB &l = L(k);
        bool personnel = emailPersonnel(l, m_noms) || ligneDeNom(l);
        for (const Lecture::Plage &p : Lecture::plagesTelephone(l.texte))
          personnel = personnel || Lecture::estMobile(p.numero);
        const bool adresse = coordonnees(l) || ligneRue(l);
        if (personnel || !(adresse || motsOrganisation(l))) break;
        organisation = organisation || motsOrganisation(l);
        d = k;
      }
      if (organisation && d <= j) marquer(d, j);
    }
    // The letter ends with its signature, after its last closing formula.
    qsizetype fin = -1;
    for (qsizetype i = ancre; i < limite && i < ancre + 80; ++i)
      if (!m_lignes.at(i).vide && formuleFinale(L(i))) fin = i;
    if (fin < 0) return;
    qsizetype s = suivante(fin);
    for (int k = 0; k < 2 && s < n() && L(s).mots.size() <= 6; ++k) {
      fin = s;
      if (s + 1 >= n() || m_lignes.at(s + 1).vide) break;
      ++s;
    }
    m_debutCV = fin + 1;
  }

  // A covering note without a mail head nor a letter's salutation ("Bonjour Marc, voici le
  // CV..."), ending with its sign-off and its writer's name: the name is the writer's when
  // another name or the CV's heading follows it ("Bien cordialement," / "Claire" / "CV
  // FABIEN COLLET"); a name followed by an address is the candidate's signing the note.
  void lireSignature() {
    const qsizetype limite = std::min(n(), m_debutCV + 40);
    bool proseVue = false;
    for (qsizetype i = m_debutCV; i < limite; ++i) {
      if (m_lignes.at(i).vide || m_etranger.at(i)) continue;
      const LigneB &l = L(i);
      if (!formuleFinale(l) || l.mots.size() > 6) {
        proseVue = proseVue || prose(l);
        continue;
      }
      if (!proseVue) return;
      const qsizetype s = suivante(i);
      if (s >= n()) return;
      const LigneB &signe = L(s);
      const bool nom = ligneDeNom(signe) || (signe.mots.size() == 1 && !signe.chiffre &&
                                             TraitementChaines::EstPrenom(signe.texte));
      if (!nom) return;
      for (qsizetype k = suivante(s), vues = 0; k < n() && vues < 3; k = suivante(k), ++vues) {
        const LigneB &apres = L(k);
        if (ligneDeNom(apres) || apres.mots.contains(QLatin1String("CV")) ||
            apres.mots.contains(QLatin1String("CURRICULUM"))) {
          marquer(i, s);
          m_debutCV = s + 1;
          return;
        }
        if (apres.chiffre || apres.arobase) return;
      }
      return;
    }
  }

  // An organisation's letterhead or footer, with the contact lines of its paragraph.
  void lireEntetes() {
    for (qsizetype i = 0; i < n(); ++i) {
      const LigneB &l = m_lignes.at(i);
      if (l.vide || m_etranger.at(i) || (!l.arobase && !(l.indices & IndiceEnTete)) ||
          L(i).carriere || !ligneEnTeteOrganisation(L(i), m_noms) || activiteDuCandidat(i))
        continue;
      m_etranger[i] = true;
      auto annexe = [&](qsizetype j) {
        const LigneB &l = L(j);
        return !l.vide && !ligneDeNom(l) && !emailPersonnel(l, m_noms) && !l.carriere &&
               (coordonnees(l) || motsOrganisation(l) || ligneEnTeteOrganisation(l, m_noms));
      };
      for (qsizetype j = i - 1; j >= 0 && !m_etranger.at(j) && annexe(j); --j) m_etranger[j] = true;
      qsizetype j = i + 1;
      for (; j < n() && annexe(j); ++j) m_etranger[j] = true;
      i = j - 1;
    }
  }

  // An address block that opens the text above the candidate's name, with neither a
  // mobile nor a personal e-mail address (an employer's or a school's: street, postcode,
  // town, landline), when the candidate's own address follows the name.
  void lireBlocAvantNom() {
    static const QRegularExpression reCode(QStringLiteral("(?<!\\d)\\d{5}(?!\\d)"));
    auto adresse = [&](const LigneB &l) {
      return ligneRue(l) || (l.chiffre && reCode.match(l.texte).hasMatch());
    };
    auto personnel = [&](const LigneB &l) {
      if (emailPersonnel(l, m_noms)) return true;
      for (const Lecture::Plage &p : Lecture::plagesTelephone(l.texte))
        if (Lecture::estMobile(p.numero)) return true;
      return false;
    };
    qsizetype nom = -1;
    bool code = false, organisation = false;
    qsizetype debut = -1;
    for (qsizetype i = 0, vues = 0; i < n() && vues < 7; ++i) {
      if (m_lignes.at(i).vide) continue;
      ++vues;
      if (debut < 0) debut = i;
      const LigneB &l = L(i);
      // Columns side by side are another layout, read elsewhere.
      if (m_etranger.at(i) || l.colonnes || personnel(l)) return;
      if (ligneDeNom(l)) {
        for (const QString &m : l.mots)
          if (Lecture::estMotTitre(m)) return;
        nom = i;
        break;
      }
      code = code || (l.chiffre && reCode.match(l.texte).hasMatch());
      // A landline or an organisation's name.
      organisation = organisation || motsOrganisation(l) ||
                     (!Lecture::plagesTelephone(l.texte).isEmpty() && !ligneRue(l));
    }
    if (nom < 0 || !code || !organisation) return;
    for (qsizetype k = nom + 1, vues = 0; k < n() && vues < 8; ++k) {
      if (m_lignes.at(k).vide) continue;
      ++vues;
      if (!m_etranger.at(k) && !L(k).carriere && adresse(L(k))) {
        marquer(debut, nom - 1);
        return;
      }
    }
  }

  // The first name line at or after `de` within a few lines, -1 when none.
  qsizetype ligneDuNom(qsizetype de, int lignes) const {
    for (qsizetype k = de, vues = 0; k < n() && vues < lignes; ++k) {
      if (m_lignes.at(k).vide) continue;
      ++vues;
      if (!m_etranger.at(k) && ligneDeNom(L(k))) return k;
    }
    return -1;
  }

  // A sole trader's business line under the candidate's name ("Marchetti Conseil –
  // Entrepreneur individuel – SIRET ... – TVA ..."): the candidate's own, not a letterhead.
  // It says so by its words, or by the surname of the name line just above it.
  bool activiteDuCandidat(qsizetype i) const {
    qsizetype nom = -1;
    for (qsizetype k = i - 1, vues = 0; k >= 0 && vues < 3; --k) {
      if (m_lignes.at(k).vide) continue;
      ++vues;
      if (ligneDeNom(L(k))) {
        nom = k;
        break;
      }
    }
    if (nom < 0) return false;
    const LigneB &l = L(i);
    if (motsEntrepreneur(l)) return true;
    for (const QString &m : L(nom).mots)
      if (m.size() >= 3 && !TraitementChaines::EstPrenom(m) && l.mots.contains(m)) return true;
    return false;
  }

  void rendre(qsizetype i) {
    // A line its own marks give to someone else stays theirs.
    if (m_autrui.at(i)) return;
    m_etranger[i] = false;
    m_rendue[i] = true;
  }
  // A line given back keeps its mobiles; the landlines that made it look a firm's go.
  static QString sansFixes(QString ligne) {
    for (const Lecture::Plage &p : Lecture::plagesTelephone(ligne)) {
      if (Lecture::estMobile(p.numero)) continue;
      for (qsizetype k = p.debut; k < p.debut + p.longueur && k < ligne.size(); ++k)
        if (ligne.at(k).isDigit() || ligne.at(k) == u'+') ligne[k] = u' ';
    }
    return ligne;
  }

  // The candidate's own address is never someone else's block: the lines marked as the
  // home address ("Domicile", "Adresse personnelle"), and the street and postcode lines
  // right under the name at the head of the CV, stay whatever the rules above took them
  // for.
  void garderDomicile() {
    auto adresse = [&](qsizetype k) {
      const LigneB &l = L(k);
      if (l.vide || l.carriere) return false;
      static const QRegularExpression reCode(QStringLiteral("(?<!\\d)\\d{5}(?!\\d)"));
      return ligneRue(l) || (l.chiffre && reCode.match(l.texte).hasMatch());
    };
    const qsizetype limite = std::min(n(), m_debutCV + kLignesEnTete);
    for (qsizetype i = m_debutCV; i < limite; ++i) {
      if (!m_etranger.at(i) || m_lignes.at(i).vide) continue;
      const LigneB &l = L(i);
      if (marqueDomicile(l) && adresse(i)) rendre(i);
    }
    // The head: the first name line of the CV, then its next lines up to a blank line or a
    // heading.
    const qsizetype nom = ligneDuNom(m_debutCV, 3);
    if (nom < 0 || m_etranger.at(nom)) return;
    // Its mobile and its personal e-mail stay too: a letterhead gives a switchboard's number.
    auto contactPersonnel = [&](qsizetype k) {
      const LigneB &l = L(k);
      if (l.arobase) return emailPersonnel(l, m_noms) && !ligneEnTeteOrganisation(l, m_noms);
      const QList<Lecture::Plage> numeros = Lecture::plagesTelephone(l.texte);
      // A label at most beside the numbers ("Tél. :", "Portable").
      int mots = 0;
      for (const QString &m : l.mots) mots += m.at(0).isLetter() ? 1 : 0;
      if (numeros.isEmpty() || mots > 3) return false;
      for (const Lecture::Plage &p : numeros)
        if (!Lecture::estMobile(p.numero)) return false;
      return true;
    };
    for (qsizetype k = nom + 1, vues = 0; k < n() && vues < 6; ++k) {
      if (m_lignes.at(k).vide) break;
      ++vues;
      if (Lecture::estTitre(L(k).texte)) break;
      if (!m_etranger.at(k)) continue;
      if (!adresse(k) && !contactPersonnel(k)) {
        // A career glued beside the head by the document's text ("Technicien SAV Depuis
        // 2018 : ...") is passed over; someone else's block under the head (an addressee,
        // a letterhead) ends it.
        static const QRegularExpression reCarriere(
            QStringLiteral("\\bDEPUIS (?:19[5-9]\\d|20\\d\\d)\\b"));
        if (carriere(L(k).plie) || reCarriere.match(L(k).plie).hasMatch()) continue;
        break;
      }
      rendre(k);
    }
  }

  // An agency's note on the candidate: its heading and the sentences under it, up to a blank
  // line, a name, a personal address, a heading or a career line (blank lines may be lost).
  void lireNotes() {
    constexpr qsizetype kLignesNote = 12;
    for (qsizetype i = 0; i < n(); ++i) {
      if (m_lignes.at(i).vide || !(m_lignes.at(i).indices & IndiceNote) || !titreNoteCabinet(L(i)))
        continue;
      m_etranger[i] = true;
      qsizetype k = i + 1;
      for (; k < n() && k <= i + kLignesNote; ++k) {
        if (m_lignes.at(k).vide) break;
        const LigneB &l = L(k);
        if (ligneDeNom(l) || emailPersonnel(l, m_noms) || Lecture::estTitre(l.texte) ||
            l.carriere || !Lecture::plagesTelephone(l.texte).isEmpty())
          break;
        m_etranger[k] = true;
      }
      i = k - 1;
    }
  }

  // Lines of someone else's service by their marks (LigneDAutrui): a builder's help line and
  // an agency's, a consultant's or an employer's office contact line, with the lines of its
  // contacts under it; an anonymised profile's header lines, whatever they hold.
  void lireAutrui() {
    const qsizetype limite = limiteEnTete();
    for (qsizetype i = 0; i < limite; ++i) {
      if (m_lignes.at(i).vide || m_etranger.at(i)) continue;
      const LigneB &l = L(i);
      // Read as written: a table's label cell ends at its tab.
      const Autrui a = LigneDAutrui(plier(m_lignes.at(i).vue.toString()));
      if (a == Autrui::Aucun) continue;
      // A label alone (a table's cell read one a line): its contact is the next line.
      qsizetype debutContacts = i + 1;
      if (a != Autrui::Anonyme && !coordonnees(l) && !motsOrganisation(l)) {
        const qsizetype s = suivante(i);
        if (a == Autrui::Anonyme || s >= n() || s > i + 2 || l.mots.size() > 4 ||
            !coordonnees(L(s)) || emailPersonnel(L(s), m_noms))
          continue;
        m_etranger[s] = m_autrui[s] = true;
        debutContacts = s + 1;
      }
      // An employer's office is set aside beside the candidate's own address only: a CV
      // that gives no other keeps it.
      if (a == Autrui::Bureau && !autreAdresse(i)) continue;
      m_etranger[i] = m_autrui[i] = true;
      if (a == Autrui::Anonyme) continue;
      // Its numbers and addresses alone on the next lines ("+44 20 …", "c.martin@…"), and
      // the rest of a number a narrow page wrapped ("… — 01" / "99 00 10 78").
      for (qsizetype k = debutContacts; k < n() && k <= debutContacts + 2; ++k) {
        const LigneB &s = L(k);
        // A short rest ("… +44 20 7946" / "0441") follows a line that ends with figures.
        const QString avant = L(k - 1).texte.trimmed();
        const bool suite = k == debutContacts && !avant.isEmpty() && avant.back().isDigit();
        bool chiffresSeuls = s.chiffres >= 6 || (suite && s.chiffres >= 2);
        for (const QChar c : s.vue)
          chiffresSeuls = chiffresSeuls && (c.isDigit() || c == u' ' || c == u'.' || c == u'-');
        if (s.vide || ligneDeNom(s) || s.carriere || emailPersonnel(s, m_noms) ||
            !(coordonnees(s) || (chiffresSeuls && k == debutContacts)))
          break;
        int mots = 0;
        for (const QString &m : s.mots) mots += m.at(0).isLetter() ? 1 : 0;
        if (mots > 2) break;
        m_etranger[k] = m_autrui[k] = true;
      }
    }
  }

  // Whether the head gives an address on another line than `i` (a street or a postcode that
  // is no office's).
  bool autreAdresse(qsizetype i) const {
    static const QRegularExpression reCode(QStringLiteral("(?<!\\d)\\d{4,5}(?!\\d)"));
    for (qsizetype k = 0, vues = 0; k < n() && vues < 40; ++k) {
      if (k == i || m_lignes.at(k).vide) continue;
      ++vues;
      const LigneB &l = L(k);
      if (l.carriere || LigneDAutrui(plier(m_lignes.at(k).vue.toString())) != Autrui::Aucun)
        continue;
      if (ligneRue(l) ||
          (l.chiffre && (reCode.match(l.texte).hasMatch() || !Monde::CodesDans(l.texte).isEmpty())))
        return true;
    }
    return false;
  }

  void lireReferents() {
    bool section = false;
    for (qsizetype i = 0; i < n(); ++i) {
      if (m_lignes.at(i).vide) continue;
      if (section && Lecture::estTitre(L(i).texte) && !titreReferents(L(i))) section = false;
      if (section) {
        m_etranger[i] = true;
        continue;
      }
      if (!(m_lignes.at(i).indices & IndiceReferent)) continue;
      const LigneB &l = L(i);
      if (titreReferents(l)) {
        section = true;
        m_etranger[i] = true;
      } else if (ligneReferent(l)) {
        m_etranger[i] = true;
      }
    }
  }

  // An employer's number on a career line below the first heading is no number of the
  // candidate: its figures are made blanks.
  bool numeroEmployeur(qsizetype i) {
    // Two years and a number: twelve figures at least.
    if (m_lignes.at(i).vide || m_lignes.at(i).chiffres < 12) return false;
    // Columns side by side: a column that tells a career or a firm's numbers beside the
    // head is an employer's (see sansChiffresDeTelephone).
    if (m_lignes.at(i).colonnes && (L(i).carriere || motDans(L(i).mots, {"SIRET", "SIREN", "RCS"})))
      return true;
    if (!L(i).carriere) return false;
    // A number opening a career line is the candidate's, from a column glued to it: the
    // numbers after it are the career's, wherever the line stands.
    if (!Lecture::telephoneEnTete(m_lignes.at(i).vue).isEmpty()) return true;
    if (m_premierTitre < 0) {
      for (qsizetype k = 0; k < n() && m_premierTitre < 0; ++k)
        if (!m_lignes.at(k).vide && Lecture::estTitre(L(k).texte)) m_premierTitre = k;
      if (m_premierTitre < 0) m_premierTitre = n();
    }
    return i > m_premierTitre;
  }
  // `colonnes`: the line holds columns side by side (a tab or three blanks apart); only
  // the numbers of a column that tells a career or a firm's legal numbers go ("06 39 98 74 20 2016
  // - 2020 : Conseillère, Crédit Touraine, 02 47 00 11 22" keeps the candidate's mobile).
  static QString sansChiffresDeTelephone(QString ligne, bool colonnes) {
    // The bounds of the columns that tell a career.
    QList<std::pair<qsizetype, qsizetype>> carrieres;
    if (colonnes) {
      qsizetype i = 0;
      const qsizetype n = ligne.size();
      while (i < n) {
        while (i < n && ligne.at(i).isSpace()) ++i;
        const qsizetype debut = i;
        while (i < n && ligne.at(i) != u'\t' &&
               !(ligne.at(i) == u' ' && i + 2 < n && ligne.at(i + 1) == u' ' &&
                 ligne.at(i + 2) == u' '))
          ++i;
        const QString plie = i > debut ? plier(ligne.mid(debut, i - debut)) : QString();
        if (i > debut &&
            (carriere(plie) || motDans(Lecture::motsDuPlie(plie), {"SIRET", "SIREN", "RCS"})))
          carrieres.append({debut, i});
      }
    }
    for (const Lecture::Plage &p : Lecture::plagesTelephone(ligne)) {
      // A number that opens the line is no employer's: a career line starts with its
      // dates, and a number before them is the candidate's, from a column beside it that
      // the document's text glued to the line ("06 39 98 74 20 2016 - 2020 : Conseillère").
      if (sansBlancs(ligne.left(p.debut)).isEmpty()) continue;
      bool employeur = !colonnes;
      for (const auto &[debut, fin] : carrieres)
        employeur = employeur || (p.debut >= debut && p.debut < fin);
      if (!employeur) continue;
      for (qsizetype k = p.debut; k < p.debut + p.longueur && k < ligne.size(); ++k)
        if (ligne.at(k).isDigit() || ligne.at(k) == u'+') ligne[k] = u' ';
    }
    return ligne;
  }

  mutable QList<LigneB> m_lignes;
  QList<std::pair<qsizetype, qsizetype>> m_bornes;
  QList<bool> m_etranger;
  // Lines a rule took for someone else's that the head gives back to the candidate (see
  // garderDomicile): their landlines stay the firm's.
  QList<bool> m_rendue;
  QList<bool> m_autrui;  // lines set aside by their marks (lireAutrui)
  mutable QSet<QString> m_nomsColles;
  mutable bool m_nomsFaits = false;
  const Noms m_noms = [this]() -> const QSet<QString> & { return nomsColles(); };
  qsizetype m_debutCV = 0;
  qsizetype m_ligneExpediteur = -1;
  QString m_emailExpediteur;
  qsizetype m_premierTitre = -1;
};

}  // namespace

QString SansBlocsEtrangers(const QString &texte, qsizetype *debutCV) {
  if (debutCV) *debutCV = 0;
  if (texte.isEmpty()) return texte;
  return Tri(texte).appliquer(texte, debutCV);
}

}  // namespace ModTamsrow::Identite
