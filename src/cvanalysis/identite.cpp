// Identity reader of a CV text: preparation of the text, the working views, the order of
// the stages and the final clean-ups. The stages live in identitenoms.cpp,
// identiteadresse.cpp and identitenaissance.cpp.
#include <QDate>
#include <QFileInfo>

#include "common/chaines.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/monde.h"
#include "common/operation.h"
#include "cvanalysis/analysedescontenus.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"
#include "cvanalysis/modtamsrow.h"

namespace ModTamsrow {

using namespace Identite;

namespace {

Operation<QString()> &sourceNomFichier() {
  static Operation<QString()> source(
      "ModTamsrow::SourceNomFichierImport",
      Optionnelle{"the CV import binds it for the length of one analysis"});
  return source;
}
// Built at static initialisation, so that the registry of operations lists it.
[[maybe_unused]] const Operation<QString()> &g_sourceNomFichierDeclaree = sourceNomFichier();

const QString CRLFIdentite = QStringLiteral("\r\n");

// Position counted from 1 of `quoi` in `texte`, 0 when absent, optionally without case.
qsizetype positionIdentite(const QString &texte, const QString &quoi,
                           Qt::CaseSensitivity casse = Qt::CaseSensitive) {
  return texte.indexOf(quoi, 0, casse) + 1;
}

// The address alone: of "<marc.roy@exemple.fr>" and "[mailto:marc.roy@exemple.fr]",
// ExtraireEmail keeps the brackets, which the address characters take in (a colon ends it).
QString adresseSeule(QString email) {
  auto signe = [](QChar c) { return c == u'<' || c == u'>' || c == u'[' || c == u']'; };
  while (!email.isEmpty() && signe(email.front())) email.remove(0, 1);
  while (!email.isEmpty() && signe(email.back())) email.chop(1);
  return email;
}

// A birth date as the stages write it: day, month (in figures or words) and a four-digit
// year, apart by slashes, naming a day of the calendar.
// A birth date as the analysis writes it: day, month (number or name) and a four-digit year,
// each in its range. A day the month does not have ("31/2/1990") keeps this form: it is what
// the CV says, and the import refuses it aloud; a text of another form ("14/RC/JANVIER") is
// no date at all.
bool formeDeDate(const QString &date) {
  const QStringList p = date.split(u'/');
  if (p.size() != 3 || p.at(2).size() != 4) return false;
  bool okJour = false, okAnnee = false, okMois = false;
  const int jour = p.at(0).toInt(&okJour);
  p.at(2).toInt(&okAnnee);
  int mois = p.at(1).toInt(&okMois);
  if (!okMois) mois = TraitementChaines::NumeroMois(p.at(1));
  return okJour && okAnnee && jour >= 1 && jour <= 31 && mois >= 1 && mois <= 12;
}

bool dateDuCalendrier(const QString &date) {
  const QStringList p = date.split(u'/');
  int mois = p.value(1).toInt();
  if (mois == 0) mois = TraitementChaines::NumeroMois(p.value(1));
  return QDate(p.value(2).toInt(), mois, p.value(0).toInt()).isValid();
}

// "4000-447", "00-514", "01310-100": a code whose dash is part of it.
bool codeATiret(const QString &cp) {
  const qsizetype t = cp.indexOf(u'-');
  if (t < 0 || cp.indexOf(u'-', t + 1) >= 0) return false;
  for (qsizetype i = 0; i < cp.size(); ++i)
    if (i != t && !cp.at(i).isDigit()) return false;
  return (t == 4 || t == 2 || t == 5) && cp.size() - t - 1 == 3;
}

// "Marc-Antoine R.", "Sarah K", "Anne C.": a middle initial is no part of the first name
// in use; an initial alone ("J.") is the whole first name the CV gives.
QString sansInitialesMedianes(const QString &prenom) {
  const QStringList mots = prenom.split(u' ', Qt::SkipEmptyParts);
  QStringList gardes;
  for (const QString &m : mots) {
    const bool initiale = (m.size() == 1 && m.at(0).isLetter()) ||
                          (m.size() == 2 && m.at(0).isLetter() && m.at(1) == u'.');
    if (!initiale) gardes << m;
  }
  return gardes.isEmpty() || gardes.size() == mots.size() ? prenom : gardes.join(u' ');
}

// "ST ETIENNE", "STE FOY LES LYON", "ST. MALO": the abbreviated saint of a town's name
// written out, as the town's key is.
QString villeEnToutesLettres(const QString &ville) {
  QStringList mots = ville.split(u' ', Qt::SkipEmptyParts);
  for (qsizetype k = 0; k + 1 < mots.size(); ++k) {
    QString m = maj(mots.at(k));
    if (m.endsWith(u'.')) m.chop(1);
    const bool majuscules = mots.at(k) == maj(mots.at(k));
    if (m == QLatin1String("ST"))
      mots[k] = majuscules ? QStringLiteral("SAINT") : QStringLiteral("Saint");
    else if (m == QLatin1String("STE"))
      mots[k] = majuscules ? QStringLiteral("SAINTE") : QStringLiteral("Sainte");
  }
  return mots.join(u' ');
}

void preparer(Etat &e, const QString &texte) {
  e.brut = texte;
  e.brut.replace(u'|', u' ');
  e.brutMin = min(e.brut);
  e.madame = contient(e.brutMin, u"madame");
  QString t = texte;

  // 1. E-mail: the candidate's own among the well-formed ones, else what looks like one.
  e.r.Email = ChoisirEmail(AdressesEmail(e.brut), e.brut);
  if (e.r.Email.isEmpty()) e.r.Email = adresseSeule(ExtraireEmail(e.brut));

  // 2. English labels (a text without the word leaves them nothing to do).
  if (contient(e.brutMin, u"name")) {
    t = remplacerCI(t, CRLFIdentite + QStringLiteral("name "),
                    CRLFIdentite + QStringLiteral("Nom "));
    t = remplacerCI(t, CRLFIdentite + QStringLiteral("name") + CRLFIdentite,
                    CRLFIdentite + QStringLiteral("Nom "));
    t = remplacerCI(t, CRLFIdentite + QStringLiteral("surname") + CRLFIdentite,
                    CRLFIdentite + QStringLiteral("Prénom "));
    t = remplacerCI(t, CRLFIdentite + QStringLiteral("surname "),
                    CRLFIdentite + QStringLiteral("Prénom "));
  }

  // 3. HTML entities and mis-decoded characters.
  if (contient(t, u"circ;")) t = DecoderTexte(t);

  // 4, 5. Name hint from the address, which is then checked.
  if (e.r.Email.contains(u'@'))
    e.indice = TraitementChaines::NormaliserChaine(e.r.Email.left(e.r.Email.indexOf(u'@') + 1));
  if (!AnalyseDesContenus::EmailValide(e.r.Email)) e.r.Email.clear();

  // 6. File-name hint while the import window is shown.
  if (Systeme::FeuilleVisible(QStringLiteral("FormAssistImport")) && e.indice.size() <= 14) {
    // Only the file's own name: the folders of a path say nothing of the candidate.
    const QString nom = sourceNomFichier() ? QFileInfo(sourceNomFichier()()).fileName() : QString();
    if (nom.size() > 4 && !e.indice.contains(QLatin1String("EUR")) &&
        !e.indice.contains(QLatin1String("ISTE")))
      e.indice = TraitementChaines::NormaliserChaine(nom.left(nom.size() - 4));
    e.indice.remove(QStringLiteral("CV"));
    e.indice.replace(QStringLiteral("CANDIDAT"), QStringLiteral(" "));
    e.indice = sansBlancs(e.indice);
  }

  // 7. A surname label without a first-name label: start at it.
  const qsizetype pNom = t.indexOf(CRLFIdentite + QStringLiteral("Nom "));
  if (pNom >= 0 && !t.contains(CRLFIdentite + QStringLiteral("Prénom")))
    t = t.mid(pNom) + t.left(pNom);

  // 8. Cut at the labels near the top.
  {
    const QString tete = t.left(150);
    qsizetype p =
        positionIdentite(tete, CRLFIdentite + QStringLiteral(" nom"), Qt::CaseInsensitive) +
        positionIdentite(tete, CRLFIdentite + QStringLiteral("nom "), Qt::CaseInsensitive) +
        positionIdentite(tete, QStringLiteral("- nom"), Qt::CaseInsensitive) +
        positionIdentite(tete, QStringLiteral(", nom"), Qt::CaseInsensitive);
    if (p == 0)
      p = positionIdentite(tete, QStringLiteral(" nom "), Qt::CaseInsensitive) +
          positionIdentite(tete, QStringLiteral(" nom:"), Qt::CaseInsensitive);
    const qsizetype q = positionIdentite(t, QStringLiteral("prénom"), Qt::CaseInsensitive);
    if (p >= 1 && p <= 149 && q < 150) {
      if (q >= 1 && q < p)
        t = t.mid(q - 1);
      else if (q >= p)
        t = t.mid(p + 5);
    }
  }

  // 9. Line breaks.
  remplacerTout(t, u" - ", CRLFIdentite);
  t.replace(QChar(0x2022), CRLFIdentite);
  if (contient(e.brutMin, u"curriculum vitae"))
    t = remplacerCI(t, QStringLiteral("Curriculum Vitae"), QString());
  remplacerTout(t, u" \r\n", CRLFIdentite);
  e.prepare = t;
}

void construireTravail(Etat &e) {
  QString t = e.prepare;
  static const std::pair<const char16_t *, const char16_t *> remplacements[] = {
      {u"\r\n", u" RC "}, {u"\t", u" RC "},  {u"\u2022", u" RC "}, {u". ", u" RC "},
      {u" / ", u" RC "},  {u"/", u" "},      {u"(0) ", u"0"},      {u"(0)", u"0"},
      {u"\u0001", u" "},  {u" - ", u" RC "}, {u": ", u" RC "},     {u" :", u" RC "},
      {u"(s)", u""},      {u"(", u" RC "},   {u")", u" RC "},      {u" ou ", u" RC "},
      {u"    ", u" RC "}, {u".", u" "},      {u"-", u" "},         {u"!!", u" RC "}};
  for (const auto &[de, vers] : remplacements) remplacerTout(t, de, vers);
  t = TraitementChaines::NormaliserChaine(t);
  remplacerTout(t, u" TROIS ", u" 3 ");
  remplacerTout(t, u" DEUX ", u" 2 ");
  if (!e.r.Email.isEmpty()) {
    const QString cle = TraitementChaines::NormaliserChaine(e.r.Email);
    if (!cle.isEmpty()) t.remove(cle);
  }
  e.travail = t;
}

void remarquerTete(Etat &e) {
  if (e.travail.size() <= 150) return;
  QStringList w = mots(e.travail.left(150));
  const qsizetype dernier = w.size() - 1;
  QString tete;
  for (qsizetype i = 0; i <= dernier; ++i) {
    if (i > 1 && i < dernier - 2) {
      // A lone street number or postcode starts a new line; years do not.
      const double n = N(w.at(i));
      if (N(w.at(i - 1)) == 0 && N(w.at(i + 1)) == 0 && w.at(i - 1) != QLatin1String("LE") &&
          w.at(i - 1) != QLatin1String("RC") &&
          ((w.at(i + 1) != QLatin1String("RC") && n > 3000) || (n > 0 && n < 1940)))
        tete += QLatin1String("RC ");
      // "75 008" becomes "75008".
      if (w.at(i).size() == 2 && w.at(i + 1).size() == 3 && N(w.at(i)) > 0 && N(w.at(i + 1)) > 0) {
        w[i] = w.at(i) + w.at(i + 1);
        w[i + 1].clear();
      }
    }
    tete += w.at(i) + u' ';
  }
  // Keep the blank that stood at the cut, or the last word of the head would be glued
  // to the first word after it ("1989" and "RC" giving "1989RC").
  tete = sansBlancs(tete);
  if (e.travail.at(149) == u' ') tete += u' ';
  e.travail = tete + e.travail.mid(150);
}

void couper(Etat &e) {
  QString &t = e.travail;
  for (int k = 0; k < 5 && remplacerTout(t, u"  ", u" ") > 0; ++k) {
  }
  for (int k = 0; k < 7 && remplacerTout(t, u" RC RC ", u" RC ") > 0; ++k) {
  }
  for (int k = 0; k < 2; ++k)
    if (t.startsWith(QLatin1String("RC"))) t = t.mid(3);
  e.lignes = (t + QLatin1String(" RC  RC ")).split(QLatin1String(" RC "), Qt::KeepEmptyParts);
  e.mots = mots(t);
  e.tete200 = t.left(200);
  e.libellesNom = e.tete200.contains(QLatin1String("PRENOM")) ||
                  e.tete200.contains(QLatin1String("NOMBRE")) ||
                  (u' ' + e.tete200).contains(QLatin1String(" NAME "));
  e.nee = contient(t, u" NEE ");
}

// A phone field holds digits, blanks, "+" and "(0)" only: the words a line pass may
// leave in it ("... 56 PORTABLE", "... 90 E MAIL") are dropped.
QString nettoyerTelephone(const QString &valeur) {
  QString r;
  int chiffres = 0;
  for (const QChar c : valeur) {
    if (c.isDigit()) ++chiffres;
    if (c.isDigit() || c == u'+' || c == u'(' || c == u')' || c == u' ')
      r += c;
    else if (c.isLetter())
      break;
  }
  r = sansBlancs(r);
  return chiffres >= 6 ? r : QString();
}

// A town or an address line ends where a label or the next field begins.
QString couperAuLibelle(const QString &valeur) {
  static const QStringList libelles = {
      QStringLiteral("TEL"),     QStringLiteral("TELEPHONE"), QStringLiteral("PORTABLE"),
      QStringLiteral("PORT"),    QStringLiteral("MOBILE"),    QStringLiteral("GSM"),
      QStringLiteral("FAX"),     QStringLiteral("EMAIL"),     QStringLiteral("MAIL"),
      QStringLiteral("E"),       QStringLiteral("COURRIEL"),  QStringLiteral("NATEL"),
      QStringLiteral("ADRESSE"), QStringLiteral("DOMICILE"),  QStringLiteral("FIXE"),
      QStringLiteral("PHONE"),   QStringLiteral("NE"),        QStringLiteral("NEE")};
  const QStringList mots = valeur.split(u' ');
  QStringList r;
  for (const QString &m : mots) {
    const QString p = TraitementChaines::NormaliserChaine(m);
    if (libelles.contains(p) || (!p.isEmpty() && p.at(0) == u'+')) break;
    r << m;
  }
  return sansBlancs(r.join(u' '));
}

bool tientUnLibelle(const QString &valeur) {
  static const QStringList libelles = {
      QStringLiteral("TEL"),      QStringLiteral("TELEPHONE"), QStringLiteral("PORTABLE"),
      QStringLiteral("MOBILE"),   QStringLiteral("GSM"),       QStringLiteral("FAX"),
      QStringLiteral("EMAIL"),    QStringLiteral("MAIL"),      QStringLiteral("COURRIEL"),
      QStringLiteral("ADRESSE"),  QStringLiteral("NATEL"),     QStringLiteral("NOM"),
      QStringLiteral("PRENOM"),   QStringLiteral("NAISSANCE"), QStringLiteral("CONTACT"),
      QStringLiteral("DOMICILE"), QStringLiteral("PHONE")};
  for (const QString &m : Lecture::motsPlies(valeur))
    if (libelles.contains(m)) return true;
  return false;
}

// Lays the reading of the lines as written over the results of the passes: what it
// finds is read on whole lines and labels, so it wins; what it does not find keeps the
// passes' value, cleaned of labels and pieces of other lines.
Lecture::Lu lireLignes(const Etat &e, const QString &texte) {
  QString t = texte;
  if (t.contains(u'&') || t.contains(QChar(0xC3))) t = DecoderTexte(t);
  return Lecture::lire(t, e.r.Email);
}

void appliquerLecture(Etat &e, const Lecture::Lu &lu, bool &nomLu) {
  IdentiteCV &r = e.r;
  // The first "@" of the text may be no address ("Twitter : @pseudo").
  if (r.Email.isEmpty()) r.Email = lu.email;
  if (!lu.nom.isEmpty() && !tientUnLibelle(lu.nom) && !tientUnLibelle(lu.prenom) &&
      EnForme(Champ::Nom, lu.nom) && (lu.prenom.isEmpty() || EnForme(Champ::Prenom, lu.prenom))) {
    r.Nom = lu.nom;
    r.Prenom = lu.prenom;
    nomLu = true;
  }
  if (!lu.telephone.isEmpty() || !lu.mobile.isEmpty()) {
    r.Telephone = lu.telephone;
    r.Mobile = lu.mobile;
  } else {
    r.Telephone = nettoyerTelephone(r.Telephone);
    r.Mobile = nettoyerTelephone(r.Mobile);
    // A number the lines give as another kind (social security, a referee's) is no phone.
    for (QString *numero : {&r.Telephone, &r.Mobile}) {
      const QString c = Lecture::chiffres(*numero);
      for (const QString &autre : lu.autresNumeros)
        if (!c.isEmpty() && autre.contains(c.right(8))) numero->clear();
    }
  }
  // A town without its code that the passes read with a code (a British postcode on the
  // next line) keeps the passes' address.
  const bool memeVille =
      lu.cp.isEmpty() && !lu.boite && !r.CP.isEmpty() &&
      TraitementChaines::NormaliserChaine(lu.ville) == TraitementChaines::NormaliserChaine(r.Ville);
  if ((!lu.cp.isEmpty() || !lu.ville.isEmpty()) && !memeVille) {
    r.CP = lu.cp;
    r.Ville = TraitementChaines::NormaliserChaine(lu.ville);
    r.Adresse1 = lu.adresse1;
    r.Adresse2 = maj(lu.adresse2);
    // A British code read by the word pass on a line that is no British address.
    if (r.Pays == QLatin1String("EN") || r.Pays == QLatin1String("ENGLAND")) r.Pays.clear();
  } else if (memeVille || r.Pays == QLatin1String("EN") || r.Pays == QLatin1String("ENGLAND") ||
             r.Pays == QLatin1String("ESPAGNE")) {
    // British and Spanish addresses are the passes' own.
    r.Ville = couperAuLibelle(r.Ville);
    r.Adresse1 = couperAuLibelle(r.Adresse1);
    r.Adresse2 = couperAuLibelle(r.Adresse2);
  } else {
    // No code nor town on the lines: what the passes took for one is a salary, a web
    // address or an identity number.
    r.CP.clear();
    r.Ville.clear();
    r.Adresse1.clear();
    r.Adresse2.clear();
  }
  if (!lu.pays.isEmpty()) r.Pays = lu.pays;
  e.paysRepli = lu.paysRepli;
  if (!lu.naissance.isEmpty()) {
    r.DateNaissance = lu.naissance;
    r.LieuNaissance = lu.lieuNaissance;
  }
}

}  // namespace

void DefinirSourceNomFichierImport(std::function<QString()> source) {
  sourceNomFichier().Lier(std::move(source));
}

IdentiteCV AnalyserIdentite(const QString &texteDonne) {
  // A CV of a hundred pages holds a fraction of this; past it the text is no CV.
  QString texte = texteDonne;
  if (texte.size() > kLongueurMaxIdentite) {
    Systeme::LogError(QStringLiteral("AnalyserIdentiteCV"), 0,
                      QStringLiteral("Texte de %1 caractères : seuls les %2 premiers sont lus "
                                     "pour l'identité du CV")
                          .arg(texte.size())
                          .arg(kLongueurMaxIdentite));
    texte.truncate(kLongueurMaxIdentite);
  }
  // The steps every reader's text goes through, characters made plain first.
  texte = SansBlocsEtrangers(RetablirEmails(RetablirColonnes(RapprocherCellules(
      NomDUsage(OterSurnoms(RejoindreCoupures(CartesEnLignes(TexteUniforme(texte)))))))));
  // The national numbers are read in the country the head names, or its numbers' calling code.
  const Lecture::PaysDesNumeros paysDesNumeros(Lecture::paysIndice(texte));
  Etat e;
  e.anneeCourante = Horloge::aujourdhui().year();

  preparer(e, texte);
  const Lecture::Lu lu = lireLignes(e, texte);
  if (lu.cp.size() == 4) e.codeAnnee = lu.cp;

  // 1. First name stage, unless the head is labelled.
  const QString debut = u' ' + min(e.prepare.left(100));
  if (!debut.contains(QStringLiteral("prénom")) && !debut.contains(QLatin1String("name ")))
    etapePrenom(e);

  // 2, 3. Working text and the whole-text tests.
  construireTravail(e);
  remarquerTete(e);
  testsSituation(e);
  testEspagne(e);

  // 4, 5. Lines.
  couper(e);
  for (qsizetype i = 0; i + 2 < e.lignes.size(); ++i) {
    laisserVivre(e, i == 0);
    etapeNomLigne(e, i);
    etapeAdresseLigne(e, i);
    etapeTelephoneLigne(e, i);
  }

  // 6. Names from the e-mail and the first words.
  etapeNomApres(e);

  // 7. Words.
  for (qsizetype i = 0; i + 2 < e.mots.size(); ++i) {
    laisserVivre(e, i == 0);
    etapeNaissanceMot(e, i);
    etapeTelephoneMot(e, i);
    etapeAdresseMot(e, i);
  }

  // The lines as written.
  bool nomLu = false;
  appliquerLecture(e, lu, nomLu);

  // 8. Clean-ups. No birth date is made up: a CV that gives none keeps the field empty,
  // and what the word pass took for one that has no date's form goes; a date the calendar
  // does not have is kept apart, for the import to say so.
  IdentiteCV &r = e.r;
  r.NaissanceEcartee = lu.naissanceEcartee;
  if (!EnForme(Champ::Naissance, r.DateNaissance)) {
    if (r.NaissanceEcartee.isEmpty() && formeDeDate(r.DateNaissance) &&
        !dateDuCalendrier(r.DateNaissance))
      r.NaissanceEcartee = r.DateNaissance;
    r.DateNaissance.clear();
  }
  r.CP = sansBlancs(r.CP);
  // A dash left by a country prefix goes; the dash of a code whose country writes one stays
  // ("4000-447", "00-514", "100-0005").
  if (!codeATiret(r.CP) && Monde::PaysDuCode(r.CP).isEmpty()) r.CP.remove(u'-');
  etapePays(e);
  if (r.Pays.isEmpty()) r.Pays = e.paysRepli;
  // One form for every path: the two-letter code in capitals.
  if (r.Pays == QLatin1String("ESPAGNE"))
    r.Pays = QStringLiteral("ES");
  else if (r.Pays == QLatin1String("ENGLAND") || r.Pays == QLatin1String("EN"))
    r.Pays = QStringLiteral("GB");
  else
    r.Pays = maj(r.Pays);
  // A postcode without the shape of the country the lines give it (any country's when they
  // give none) is none.
  if (!r.CP.isEmpty() && !EnForme(Champ::CodePostal, r.CP, lu.pays)) r.CP.clear();
  if (r.CP.isEmpty() && r.Ville.isEmpty()) {
    r.Adresse1.clear();
    r.Adresse2.clear();
  }
  r.Ville.remove(QLatin1String(" TEL"));
  r.Adresse1 = TraitementChaines::NomPropre(r.Adresse1);
  r.Adresse1.replace(QLatin1String("Le "), QLatin1String("le "));
  r.Adresse1.replace(QLatin1String("De "), QLatin1String("de "));
  r.Adresse1.replace(QLatin1String("La "), QLatin1String("la "));
  r.Ville = sansBlancs(r.Ville);
  // A label word is no name ("Adresse Email" over the address, "GSM" over the number), nor
  // anything else that has no name's form ("*").
  if (!nomLu && (tientUnLibelle(r.Nom) || tientUnLibelle(r.Prenom) || !EnForme(Champ::Nom, r.Nom) ||
                 (!r.Prenom.isEmpty() && !EnForme(Champ::Prenom, r.Prenom)))) {
    r.Nom.clear();
    r.Prenom.clear();
  }
  // Phones: the number of each field if dialable, else the next one (a mobile alone is the
  // phone too).
  r.Mobile = PremierEnForme(Champ::Mobile, {r.Mobile});
  r.Telephone = PremierEnForme(Champ::Telephone, {r.Telephone, r.Mobile});
  r.Email = PremierEnForme(Champ::Email, {r.Email});
  if (!nomLu) etapeNomRepli(e);
  etapeDateCVDefaut(e);
  etapeSexe(e);
  r.Prenom = ReparerAccentsPrenom(TraitementChaines::NomPropre(sansInitialesMedianes(r.Prenom)));
  r.Nom.remove(u'\r');

  r.Nom = maj(r.Nom);
  r.Prenom = TraitementChaines::NomPropre(r.Prenom);
  r.Ville = villeEnToutesLettres(maj(r.Ville));
  r.LieuNaissance = villeEnToutesLettres(r.LieuNaissance);
  r.Titre.clear();
  // No field holds a line break.
  for (QString *champ : {&r.Nom, &r.Prenom, &r.Adresse1, &r.Adresse2, &r.CP, &r.Ville, &r.Pays,
                         &r.Nationalite, &r.Telephone, &r.Mobile, &r.LieuNaissance}) {
    champ->replace(u'\r', u' ');
    champ->replace(u'\n', u' ');
    *champ = sansBlancs(*champ);
  }
  return r;
}

QString AnalyserIdentiteCV(const QString &texte) {
  return AnalyserIdentite(texte).enTexte();
}

QStringList IdentiteCV::champs() const {
  return {Nom,         Prenom,        Adresse1,      Adresse2,        CP,    Ville, Pays,
          Nationalite, Telephone,     Mobile,        Email,           Titre, Sexe,  Situation,
          NbEnfants,   DateNaissance, LieuNaissance, DateModification};
}

QString IdentiteCV::enTexte() const {
  QStringList c = champs();
  for (QString &champ : c) champ.replace(u'|', u' ');
  return c.join(u'|');
}

IdentiteCV IdentiteCV::depuisTexte(const QString &texte) {
  const QStringList c = texte.split(u'|');
  IdentiteCV r;
  QString *champs[] = {&r.Nom,
                       &r.Prenom,
                       &r.Adresse1,
                       &r.Adresse2,
                       &r.CP,
                       &r.Ville,
                       &r.Pays,
                       &r.Nationalite,
                       &r.Telephone,
                       &r.Mobile,
                       &r.Email,
                       &r.Titre,
                       &r.Sexe,
                       &r.Situation,
                       &r.NbEnfants,
                       &r.DateNaissance,
                       &r.LieuNaissance,
                       &r.DateModification};
  for (qsizetype k = 0; k < 18 && k < c.size(); ++k) *champs[k] = c.at(k);
  return r;
}

}  // namespace ModTamsrow
