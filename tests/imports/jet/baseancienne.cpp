/*
 * Builds small previous-version data in memory and writes it as a Jet base with the folders that
 * go beside it. Tables and CandidatsGeneres return Jet::Table values; Ecrire passes the tables it
 * is given to Jet::Ecrire, then adds attachments, a photo, mail templates and settings files.
 * These side files are the same whatever tables are passed, and several of their names answer to
 * values in the rows of Tables, such as a file listed in Origine or the reference of an offer. A
 * change on one side therefore has to be carried to the other.
 */
#include "baseancienne.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace BaseAncienne {

namespace {

// Midnight leaves no fraction of a day, so the writer stores a whole number: 1 June 2009 becomes
// 39965.0.
QDateTime jour(int a, int m, int j) {
  return QDateTime(QDate(a, m, j), QTime(0, 0));
}

// The parent folder is made first because opening a QFile does not create missing folders. The
// bytes go out without text mode, so line ends and Latin-1 letters stay exactly as the caller
// spells them.
void ecrireFichier(const QString &chemin, const QByteArray &octets) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QFile f(chemin);
  if (f.open(QIODevice::WriteOnly)) f.write(octets);
}

// The fixed and the generated rows share this list, so a column added here is null in the rows
// that don't name it. ligne matches names exactly: "prénom" is found, "Prénom" stops the program.
QList<Jet::Colonne> colonnesCV() {
  using T = Jet::Type;
  // The third field is a length in characters, where the writer cuts a longer text: a CP of 12
  // characters would keep its first 10.
  return {{u"Num"_qs, T::Long},
          {u"Nom"_qs, T::Texte, 50},
          {u"prénom"_qs, T::Texte, 50},
          {u"Sexe"_qs, T::Texte, 10},
          {u"Situation"_qs, T::Texte, 20},
          {u"Nationalité"_qs, T::Texte, 30},
          {u"LieuNaissance"_qs, T::Texte, 50},
          {u"DateNaissance"_qs, T::Date},
          {u"Age"_qs, T::Entier},
          {u"DateMAJ"_qs, T::Date},
          {u"Date"_qs, T::Date},
          {u"Adresse1"_qs, T::Texte, 80},
          {u"Adresse2"_qs, T::Texte, 80},
          {u"CP"_qs, T::Texte, 10},
          {u"Ville"_qs, T::Texte, 50},
          {u"Pays"_qs, T::Texte, 30},
          {u"téléphone"_qs, T::Texte, 30},
          {u"Email"_qs, T::Texte, 80},
          {u"Fonction"_qs, T::Texte, 100},
          {u"NbExp"_qs, T::Texte, 10},
          {u"Niveau"_qs, T::Texte, 10},
          {u"Statut"_qs, T::Texte, 40},
          {u"Mobilite"_qs, T::Texte, 40},
          {u"disponibilité"_qs, T::Texte, 40},
          {u"suivi"_qs, T::Reel},
          {u"Compétences"_qs, T::Memo},
          {u"expériences"_qs, T::Memo},
          {u"etudes"_qs, T::Memo},
          {u"Langues"_qs, T::Memo},
          {u"Objectifs"_qs, T::Memo},
          {u"divers"_qs, T::Memo},
          {u"Reste"_qs, T::Memo},
          {u"Utilisateur"_qs, T::Texte, 30},
          {u"Free1"_qs, T::Texte, 50},
          {u"Free2"_qs, T::Texte, 50},
          {u"Free3"_qs, T::Texte, 50},
          {u"Free4"_qs, T::Memo},
          {u"FicPhoto"_qs, T::Texte, 100},
          {u"Origine"_qs, T::Memo},
          {u"Remarques"_qs, T::Memo}};
}

// One row of `t` from named values (the others null); a name the table lacks is a fault of
// the fixture.
QVariantList ligne(const Jet::Table &t, const QVariantMap &v) {
  // Values come out in column order, as the writer reads them by position. A column missing from
  // `v` gives an invalid QVariant, stored as null, whereas an empty string is valid and stored as
  // a present, empty text: in the first CV row Adresse2 is empty and Mobilite is null.
  QVariantList l;
  for (const Jet::Colonne &c : t.colonnes) l << v.value(c.nom);
  // The loop above goes by columns and would silently drop a misspelt key, leaving a null in its
  // place; this one goes by keys to catch it.
  for (auto it = v.cbegin(); it != v.cend(); ++it)
    if (std::none_of(t.colonnes.cbegin(), t.colonnes.cend(),
                     [&](const Jet::Colonne &c) { return c.nom == it.key(); }))
      qFatal("BaseAncienne: no column %s in %s", qPrintable(it.key()), qPrintable(t.nom));
  return l;
}

// The table built here has no rows and serves to give ligne the column names, so a row can be made
// before it is added to a table.
QVariantList ligneCV(const QVariantMap &v) {
  return ligne(Jet::Table{u"CV"_qs, colonnesCV(), {}}, v);
}

}  // namespace

// Takes from each byte the value of the key digit at the same place, the key starting again when
// it runs out. With the key "31", "Sta" (83, 116, 97) becomes 80, 115, 94, that is "Ps^". The key
// must be made of digits and must not be empty, since its size is the divisor of the modulo.
QByteArray Brouiller(const QByteArray &ligne, const QByteArray &cle) {
  QByteArray r = ligne;
  for (int i = 0; i < r.size(); ++i)
    r[i] = char(static_cast<unsigned char>(r[i]) - (cle[i % cle.size()] - '0'));
  return r;
}

// CV must stay first in the result: ecrire_jet replaces the first table with generated candidates.
// The tables refer to each other by plain values: Num ties a contract to a CV row, ReferenceAO to
// an offer, and NomSociete ties an offer to a company. Some of these values have no counterpart,
// so keep both cases when changing a row.
QList<Jet::Table> Tables() {
  using T = Jet::Type;
  // The rows go in as Num 11, 12, 13, 15, 14, sorted neither by number nor by date, so file order
  // differs from either sort.
  Jet::Table cv{u"CV"_qs, colonnesCV(), {}};
  // Street, town and e-mail repeat the row's own fields, but the phone differs (04 78 00 00 00
  // here, 0612345678 in the row), which tells the two sources apart.
  const QString divers5 =
      u"Éloïse Martin\r\n12 rue des Lilas\r\n69003 Lyon\r\n04 78 00 00 00\r\n"
      u"eloise@exemple.fr\r\nAUTRES ACTIVITÉS\r\nPiano"_qs;
  // 1. Martin Éloïse, newest integration; identity from her "divers", two files and a photo.
  cv.lignes << ligneCV(
      {{u"Num"_qs, 11},
       {u"Nom"_qs, u"MARTIN"_qs},
       {u"prénom"_qs, u"Éloïse"_qs},
       {u"Sexe"_qs, u"F"_qs},
       {u"Situation"_qs, u"Mariée"_qs},
       {u"Nationalité"_qs, u"Française"_qs},
       {u"Age"_qs, 35},
       {u"DateMAJ"_qs, jour(2009, 6, 1)},
       {u"Date"_qs, QDateTime(QDate(2009, 6, 2), QTime(14, 30))},
       {u"Adresse1"_qs, u"12 rue des Lilas"_qs},
       {u"Adresse2"_qs, u""_qs},
       {u"CP"_qs, u"69003"_qs},
       {u"Ville"_qs, u"Lyon"_qs},
       {u"Pays"_qs, u"france"_qs},
       {u"téléphone"_qs, u"0612345678"_qs},
       {u"Email"_qs, u"eloise@exemple.fr"_qs},
       {u"Fonction"_qs, u"Comptable unique"_qs},
       {u"NbExp"_qs, u"8"_qs},
       {u"Niveau"_qs, u"3 ans"_qs},
       {u"Statut"_qs, u"Cadre"_qs},
       {u"suivi"_qs, 2.5},
       {u"Compétences"_qs, u"Comptabilité générale, paie, bilan"_qs},
       {u"expériences"_qs, u"2001-2009 : comptable chez Durand"_qs},
       {u"etudes"_qs, u"DUT GEA"_qs},
       {u"Langues"_qs, u"Anglais"_qs},
       {u"divers"_qs, divers5},
       {u"Utilisateur"_qs, u""_qs},
       {u"Free4"_qs, QString(300, QLatin1Char('x'))},
       {u"FicPhoto"_qs, u"Martin.BMP"_qs},
       {u"Origine"_qs, u"cv martin.doc|1;Lettre.TXT|0;absent.doc|0"_qs},
       {u"Remarques"_qs,
        u"12/03/2008 Entretien (Paul) très bien<N>\r\n 15/04/2008 Relance (Anne-Sophie "
        u"Delacroix-Montagne) sans suite<N>court"_qs}});
  // 2. Durand Jean: null first name? no: nulls elsewhere, no birth date and no age, status
  // beyond the list, a landline.
  cv.lignes << ligneCV({{u"Num"_qs, 12},
                        {u"Nom"_qs, u"DURAND"_qs},
                        {u"prénom"_qs, u"Jean"_qs},
                        {u"Date"_qs, jour(2008, 1, 10)},
                        {u"CP"_qs, u"75011"_qs},
                        {u"Ville"_qs, u"Paris"_qs},
                        {u"téléphone"_qs, u"01 43 00 00 00"_qs},
                        {u"Email"_qs, u"jean.durand@exemple.fr"_qs},
                        {u"Adresse1"_qs, u"3 bd Voltaire"_qs},
                        {u"Fonction"_qs, u"Magasinier"_qs},
                        {u"suivi"_qs, 9},
                        {u"Utilisateur"_qs, u"Claire"_qs}});
  // 3. Martin Éloïse again, older: the same person twice.
  cv.lignes << ligneCV({{u"Num"_qs, 13},
                        {u"Nom"_qs, u"MARTIN"_qs},
                        {u"prénom"_qs, u"Éloïse"_qs},
                        {u"Date"_qs, jour(2005, 2, 3)},
                        {u"Adresse1"_qs, u"12 rue des Lilas"_qs},
                        {u"CP"_qs, u"69003"_qs},
                        {u"Ville"_qs, u"Lyon"_qs},
                        {u"Email"_qs, u"eloise@exemple.fr"_qs},
                        {u"Fonction"_qs, u"Aide comptable"_qs},
                        {u"suivi"_qs, 1}});
  // 4. Petit Zoé: her status from the old settings file (2.5 rounds to 2).
  cv.lignes << ligneCV({{u"Num"_qs, 15},
                        {u"Nom"_qs, u"PETIT"_qs},
                        {u"prénom"_qs, u"Zoé"_qs},
                        {u"Date"_qs, jour(2007, 5, 5)},
                        {u"suivi"_qs, 2.5},
                        {u"Fonction"_qs, u"Vendeuse"_qs}});
  // 5. A row without a name: never taken when all are.
  cv.lignes << ligneCV({{u"Num"_qs, 14}, {u"Nom"_qs, u""_qs}, {u"Date"_qs, jour(2010, 1, 1)}});

  // The rows start empty and are added afterwards because ligne needs the finished column list to
  // place and check the values.
  Jet::Table soc{u"Societes"_qs,
                 {{u"nomsociete"_qs, T::Texte, 100},
                  {u"Adresse"_qs, T::Texte, 100},
                  {u"CP"_qs, T::Texte, 10},
                  {u"Ville"_qs, T::Texte, 50},
                  {u"Telephone"_qs, T::Texte, 30},
                  {u"Fax"_qs, T::Texte, 30},
                  {u"Email"_qs, T::Texte, 80},
                  {u"Siteinternet"_qs, T::Texte, 80},
                  {u"codeape"_qs, T::Texte, 10},
                  {u"Remarques"_qs, T::Memo},
                  {u"contactnom1"_qs, T::Texte, 50},
                  {u"contactprenom1"_qs, T::Texte, 50},
                  {u"ContactTel1"_qs, T::Texte, 30},
                  {u"contactEmail1"_qs, T::Texte, 80},
                  {u"ContactFonction1"_qs, T::Texte, 80},
                  {u"contactnom2"_qs, T::Texte, 50},
                  {u"contactprenom2"_qs, T::Texte, 50},
                  {u"ContactTel2"_qs, T::Texte, 30},
                  {u"contactEmail2"_qs, T::Texte, 80},
                  {u"ContactFonction2"_qs, T::Texte, 80}},
                 {}};
  // Two contacts, the second without a phone. Fax is null while Email is empty but present. The
  // remarks hold two dated lines, then one without a date.
  soc.lignes << ligne(
      soc, {{u"nomsociete"_qs, u"L'Atelier Bois"_qs},
            {u"Adresse"_qs, u"5 rue Neuve"_qs},
            {u"CP"_qs, u"69001"_qs},
            {u"Ville"_qs, u"Lyon"_qs},
            {u"Telephone"_qs, u"04 72 00 00 00"_qs},
            {u"Email"_qs, u""_qs},
            {u"Siteinternet"_qs, u"www.atelier.fr"_qs},
            {u"codeape"_qs, u"1623Z"_qs},
            {u"Remarques"_qs,
             u"Le 01/02/2008 : premier appel\r\nLe 05/03/2008 : devis envoyé\r\nà relancer"_qs},
            {u"contactnom1"_qs, u"Bernard"_qs},
            {u"contactprenom1"_qs, u"Luc"_qs},
            {u"ContactTel1"_qs, u"0472000001"_qs},
            {u"contactEmail1"_qs, u"luc@atelier.fr"_qs},
            {u"ContactFonction1"_qs, u"Gérant"_qs},
            {u"contactnom2"_qs, u"Petit"_qs},
            {u"contactprenom2"_qs, u"Anne"_qs},
            {u"contactEmail2"_qs, u"anne@atelier.fr"_qs},
            {u"ContactFonction2"_qs, u"Assistante"_qs}});
  // No contact columns are named, so both contacts are null, and the remark has no date.
  soc.lignes << ligne(soc, {{u"nomsociete"_qs, u"Garage Central"_qs},
                            {u"Adresse"_qs, u"1 place"_qs},
                            {u"CP"_qs, u"75001"_qs},
                            {u"Ville"_qs, u"Paris"_qs},
                            {u"Email"_qs, u"contact@garage.fr"_qs},
                            {u"Remarques"_qs, u"abc"_qs}});

  // DateLimite is a text column, unlike the other two dates, so it can hold words as well as a
  // date.
  Jet::Table ao{u"AppelOffres"_qs,
                {{u"NomSociete"_qs, T::Texte, 100}, {u"ReferenceAO"_qs, T::Texte, 50},
                 {u"IntituleAO"_qs, T::Texte, 100}, {u"DateEmission"_qs, T::Date},
                 {u"DateLimite"_qs, T::Texte, 20},  {u"DateDebut"_qs, T::Date},
                 {u"Duree"_qs, T::Texte, 20},       {u"Horaires"_qs, T::Texte, 50},
                 {u"Lieu"_qs, T::Texte, 50},        {u"Tarif"_qs, T::Texte, 50},
                 {u"TypeContrat"_qs, T::Texte, 50}, {u"ModeAO"_qs, T::Entier},
                 {u"EtatAO"_qs, T::Texte, 30},      {u"NiveauEtude"_qs, T::Entier},
                 {u"Diplome"_qs, T::Texte, 50},     {u"Domaine"_qs, T::Texte, 50},
                 {u"texteAO"_qs, T::Memo},          {u"Remarques"_qs, T::Memo},
                 {u"Utilisateur"_qs, T::Texte, 30}, {u"NomContact"_qs, T::Texte, 50},
                 {u"telcontact"_qs, T::Texte, 30},  {u"Emailcontact"_qs, T::Texte, 80}},
                {}};
  // The contact repeats the company's first contact: name, phone and e-mail. The title keeps its
  // outer spaces in the file, and -1 is stored in the 16-bit column as the bytes ff ff.
  ao.lignes << ligne(ao, {{u"NomSociete"_qs, u"L'Atelier Bois"_qs},
                          {u"ReferenceAO"_qs, u"M-12"_qs},
                          {u"IntituleAO"_qs, u"  Menuisier  "_qs},
                          {u"DateEmission"_qs, jour(2008, 3, 1)},
                          {u"DateLimite"_qs, u"pas de date"_qs},
                          {u"DateDebut"_qs, jour(2030, 1, 15)},
                          {u"Duree"_qs, u"6 mois"_qs},
                          {u"Horaires"_qs, u"35h"_qs},
                          {u"Lieu"_qs, u"Lyon"_qs},
                          {u"Tarif"_qs, u"2000"_qs},
                          {u"TypeContrat"_qs, u"CDD"_qs},
                          {u"ModeAO"_qs, 2},
                          {u"EtatAO"_qs, u"Ouvert"_qs},
                          {u"NiveauEtude"_qs, -1},
                          {u"Diplome"_qs, u"CAP"_qs},
                          {u"Domaine"_qs, u"Bois"_qs},
                          {u"texteAO"_qs, u"Texte de l'offre"_qs},
                          {u"Remarques"_qs, u"RAS"_qs},
                          {u"Utilisateur"_qs, u"Claire"_qs},
                          {u"NomContact"_qs, u"Bernard"_qs},
                          {u"telcontact"_qs, u"0472000001"_qs},
                          {u"Emailcontact"_qs, u"luc@atelier.fr"_qs}});
  // The company is known but "Chef" is neither of its contacts. Here the limit text is a real
  // date, the start date is null and the duration has no unit.
  ao.lignes << ligne(ao, {{u"NomSociete"_qs, u"L'Atelier Bois"_qs},
                          {u"ReferenceAO"_qs, u"M-13"_qs},
                          {u"IntituleAO"_qs, u"Vernisseur"_qs},
                          {u"DateEmission"_qs, jour(2008, 4, 1)},
                          {u"DateLimite"_qs, u"01/01/2031"_qs},
                          {u"Duree"_qs, u"3"_qs},
                          {u"ModeAO"_qs, 7},
                          {u"NiveauEtude"_qs, 2},
                          {u"Utilisateur"_qs, u"Claire"_qs},
                          {u"NomContact"_qs, u"Chef"_qs},
                          {u"Emailcontact"_qs, u"chef@ailleurs.fr"_qs}});
  // No row of Societes bears this name, and the contact and user stay null.
  ao.lignes << ligne(ao, {{u"NomSociete"_qs, u"Inconnue SA"_qs},
                          {u"ReferenceAO"_qs, u"X-1"_qs},
                          {u"IntituleAO"_qs, u"Soudeur"_qs},
                          {u"DateEmission"_qs, jour(2008, 5, 1)},
                          {u"ModeAO"_qs, 0}});

  // These rows are given by position, without the name check of ligne: a column added or moved
  // here means changing each list below.
  Jet::Table contrat{u"Contrat"_qs,
                     {{u"Num"_qs, T::Long},
                      {u"DateDeb"_qs, T::Date},
                      {u"DateFin"_qs, T::Date},
                      {u"Type"_qs, T::Texte, 30},
                      {u"Fonction"_qs, T::Texte, 50},
                      {u"client"_qs, T::Texte, 50},
                      {u"Lieu"_qs, T::Texte, 50},
                      {u"ReferenceAO"_qs, T::Texte, 50},
                      {u"cout"_qs, T::Texte, 50}},
                     {}};
  // Num 11 is the first CV row and M-12 the first offer, but the client is "L'Atelier", shorter
  // than the company's name "L'Atelier Bois".
  contrat.lignes << QVariantList{11,         jour(2007, 3, 1), jour(2007, 8, 31),
                                 u"CDD"_qs,  u"Comptable"_qs,  u"L'Atelier"_qs,
                                 u"Lyon"_qs, u"M-12"_qs,       u"2500"_qs};
  // No CV row has Num 99. The end date and the cost are null; they still need their place in the
  // list, or the values after them would shift.
  contrat.lignes << QVariantList{
      99,           jour(2006, 1, 2), QVariant(), u"Intérim"_qs, u"Cariste"_qs,
      u"Garage"_qs, u"Paris"_qs,      u"X-1"_qs,  QVariant()};
  // The client is the exact name of a company, while G-1 is not the reference of an offer.
  contrat.lignes << QVariantList{12,          jour(2008, 2, 1), jour(2008, 2, 28),
                                 u"CDD"_qs,   u"Magasinier"_qs, u"Garage Central"_qs,
                                 u"Paris"_qs, u"G-1"_qs,        u"1800"_qs};
  return {cv, soc, ao, contrat};
}

// Everything derives from `i`, so the same number gives the same rows on each run; zero or less
// gives the columns alone. For i = 7: Num 8, NOM7, Éloïse, Magasinier, 8 January 2005 at 9:00, age
// 27, CP 75017, phone 0610000007, suivi 7.
Jet::Table CandidatsGeneres(int nombre) {
  Jet::Table cv{u"CV"_qs, colonnesCV(), {}};
  // Both arrays are read with i % 6, so a first name always comes with the same job; a change of
  // length must be carried to those indexes.
  static const char *const prenoms[] = {"Jean", "Éloïse", "Hélène", "Marc", "Zoé", "Loïc"};
  static const char *const metiers[] = {"Comptable",  "Magasinier",     "Développeur",
                                        "Infirmière", "Chef de projet", "Commercial"};
  for (int i = 0; i < nombre; ++i) {
    const QString metier = QString::fromUtf8(metiers[i % 6]);
    // In the experience text, one arg call fills both %1 marks with the job. Adding 10000000 to
    // `i` keeps eight digits after "06", and i % 20 + 10 keeps two after "750".
    cv.lignes << ligne(
        cv,
        {{u"Num"_qs, i + 1},
         {u"Nom"_qs, u"NOM%1"_qs.arg(i)},
         {u"prénom"_qs, QString::fromUtf8(prenoms[i % 6])},
         {u"Date"_qs, QDateTime(QDate(2005, 1, 1).addDays(i), QTime(9, 0))},
         {u"DateMAJ"_qs, jour(2009, 1, 1)},
         {u"Age"_qs, 20 + i % 40},
         {u"Adresse1"_qs, u"%1 rue de la Paix"_qs.arg(i)},
         {u"CP"_qs, u"750%1"_qs.arg(i % 20 + 10)},
         {u"Ville"_qs, u"Paris"_qs},
         {u"téléphone"_qs, u"06%1"_qs.arg(10000000 + i)},
         {u"Email"_qs, u"nom%1@exemple.fr"_qs.arg(i)},
         {u"Fonction"_qs, metier},
         {u"suivi"_qs, i % 8},
         {u"Compétences"_qs, metier + u" confirmé, gestion, informatique, bureautique, anglais"_qs},
         {u"expériences"_qs,
          u"2000-2005 : %1 chez Dupont et fils, Lyon. 2005-2009 : %1 principal chez Martin SA, "
          u"encadrement d'une équipe de cinq personnes, suivi des budgets."_qs.arg(metier)},
         {u"etudes"_qs, u"Baccalauréat, BTS, licence professionnelle"_qs},
         {u"Langues"_qs, u"Anglais courant, espagnol"_qs},
         {u"Remarques"_qs,
          u"01/02/2008 Premier entretien (Paul) positif<N>03/04/2008 "
          u"Relance téléphonique (Anne)"_qs},
         {u"Origine"_qs, u"cv%1.doc|1"_qs.arg(i)}});
  }
  return cv;
}

// The base is written first, and when that fails no side file is made. The error text of
// Jet::Ecrire is not asked for; the empty path is the sign of failure.
QString Ecrire(const QString &dossier, const QList<Jet::Table> &tables) {
  QDir().mkpath(dossier);
  const QString base = dossier + u"/Tamsrow.mde"_qs;
  if (!Jet::Ecrire(base, tables)) return {};
  // Folders made on Windows: other letter cases than the program writes.
  ecrireFichier(dossier + u"/PIECES JOINTES/CV Martin.doc"_qs, "cv de Martin (pieces jointes)");
  // The same name as in "PIECES JOINTES", apart from case, but another content, so what was read
  // shows which folder it came from. Origine also lists absent.doc, which is never written.
  ecrireFichier(dossier + u"/pjmails/cv martin.doc"_qs, "cv de Martin (pjmails)");
  ecrireFichier(dossier + u"/Originaux/lettre.txt"_qs, "lettre");
  ecrireFichier(dossier + u"/Photos/martin.bmp"_qs, "BMphoto");
  // The subfolder is the reference of the first offer. Where file names are case-sensitive,
  // "Pieces Jointes" is a second folder beside "PIECES JOINTES".
  ecrireFichier(dossier + u"/Pieces Jointes/AppelsOffres/M-12/fiche poste.pdf"_qs, "%PDF-fiche");
  // Subject and body are separated by #x#. The literal is cut after \xe9 because the following "e"
  // is a hexadecimal digit and would be read as part of the escape.
  ecrireFichier(dossier + u"/modèlesmails/Relance.mes"_qs,
                "Votre candidature#x#Bonjour <Prenom>,<br>Merci.\r\nseconde ligne ignor\xe9"
                "e");
  ecrireFichier(dossier + u"/modèlesmails/Accusé.MES"_qs, "Sujet \xe9t\xe9<br>suite");
  const QByteArray cle(Cle);
  QByteArray param;
  // Each line is scrambled on its own, so the key starts again at its first digit, and the line
  // end is added in clear so that the file can be split into lines before unscrambling.
  for (const QByteArray &l :
       {QByteArray("Statut;0;Nouveau"), QByteArray("Statut;2;Valid\xe9 client"),
        QByteArray("Statut;9;Hors liste"), QByteArray("LibelleFree;2;Permis"),
        QByteArray("LibelleFree;5;Rien"), QByteArray("Autre;1;x")})
    param += Brouiller(l, cle) + "\r\n";
  ecrireFichier(dossier + u"/PARAM/ParamGeneraux.txt"_qs, param);
  // Unlike the general settings, this list is written in clear.
  ecrireFichier(dossier + u"/PARAM/listesdefinies.txt"_qs, "Pressentis\r\n");
  return base;
}

}  // namespace BaseAncienne
