/*
 * Supplies CV texts to the tests and benchmarks beside it, from fixture files or from memory.
 * identites reads the expected answers and lire the raw text of one CV, which a test can then
 * compare. generer needs no file: it assembles texts from the constant lists below with one random
 * generator seeded by the caller. What a seed yields therefore depends on the content and order of
 * those lists and on the sequence of draws. The texts of lire and generer both end their lines in
 * CR LF.
 */
#include "corpuscv.h"

#include <QFile>
#include <QRandomGenerator>

#include "support/environnement.h"

namespace CorpusCV {

// A table that does not open gives an empty list and no error, so a test that merely loops over
// the result would pass without checking anything unless it also tests the size.
QList<Identite> identites() {
  QList<Identite> l;
  QFile f(Support::fixture(QStringLiteral("cv/identites.tsv")));
  if (!f.open(QIODevice::ReadOnly)) return l;
  const QStringList lignes = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  // Counting starts at 1: the first line is never taken as an answer.
  for (qsizetype i = 1; i < lignes.size(); ++i) {
    QStringList c = lignes.at(i).split(QLatin1Char('\t'));
    // Passes over the empty string that split leaves after a final line end, and rows cut short,
    // before c[9] is read. Columns past the tenth are ignored.
    if (c.size() < 10) continue;
    // The columns reach the members of Identite by position, so the column order of the table and
    // the declaration order of the struct have to change together.
    l << Identite{c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
  }
  return l;
}

// A file that cannot be opened comes back as an empty text, with no other sign of the failure.
QString lire(const QString &fichier) {
  QFile f(Support::fixture(QStringLiteral("cv/") + fichier));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  QString t = QString::fromUtf8(f.readAll());
  // Line ends are first brought down to LF, then raised to CR LF. Without the first step a file
  // already in CR LF would end up with CR CR LF.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return t;
}

namespace {

// These lists are built during static initialisation, so generer must not be called from the
// initialiser of a global in another source file, where they may not exist yet.
const QStringList kPrenoms = {
    QStringLiteral("Camille"), QStringLiteral("Julien"), QStringLiteral("Sophie"),
    QStringLiteral("Nicolas"), QStringLiteral("Amélie"), QStringLiteral("Lucas"),
    QStringLiteral("Chloé"),   QStringLiteral("Thomas"), QStringLiteral("Léa"),
    QStringLiteral("Antoine"), QStringLiteral("Manon"),  QStringLiteral("Hugo"),
    QStringLiteral("Inès"),    QStringLiteral("Maxime"), QStringLiteral("Pauline"),
    QStringLiteral("Romain")};
// Surnames are made by joining two or three of these, in capitals: ROU then SE gives ROUSE.
const QStringList kSyllabes = {
    QStringLiteral("ROU"),  QStringLiteral("SE"),  QStringLiteral("LOT"),  QStringLiteral("FAV"),
    QStringLiteral("RE"),   QStringLiteral("LIE"), QStringLiteral("MAR"),  QStringLiteral("CHE"),
    QStringLiteral("NOIR"), QStringLiteral("DE"),  QStringLiteral("LA"),   QStringLiteral("PORTE"),
    QStringLiteral("BER"),  QStringLiteral("THE"), QStringLiteral("VIN"),  QStringLiteral("QUIN"),
    QStringLiteral("TARD"), QStringLiteral("VAL"), QStringLiteral("MONT"), QStringLiteral("BRUN")};
const QStringList kVilles = {QStringLiteral("75015 Paris"),     QStringLiteral("69003 Lyon"),
                             QStringLiteral("33000 Bordeaux"),  QStringLiteral("31000 Toulouse"),
                             QStringLiteral("44000 Nantes"),    QStringLiteral("59000 Lille"),
                             QStringLiteral("13006 Marseille"), QStringLiteral("67000 Strasbourg")};
const QStringList kRues = {
    QStringLiteral("rue des Lilas"),     QStringLiteral("avenue Berthelot"),
    QStringLiteral("cours Victor Hugo"), QStringLiteral("place du Commerce"),
    QStringLiteral("boulevard Périer"),  QStringLiteral("quai des Bateliers")};
const QStringList kMetiers = {QStringLiteral("Chef de projet informatique"),
                              QStringLiteral("Comptable confirmé"),
                              QStringLiteral("Assistante de direction"),
                              QStringLiteral("Développeur Java"),
                              QStringLiteral("Technicien de maintenance"),
                              QStringLiteral("Commercial grands comptes"),
                              QStringLiteral("Responsable des ressources humaines"),
                              QStringLiteral("Ingénieur études et développement"),
                              QStringLiteral("Conducteur de travaux"),
                              QStringLiteral("Contrôleur de gestion"),
                              QStringLiteral("Administrateur systèmes et réseaux"),
                              QStringLiteral("Juriste en droit social"),
                              QStringLiteral("Chargée de communication")};
const QStringList kSocietes = {
    QStringLiteral("Société Orvane"),       QStringLiteral("Groupe Telmarin"),
    QStringLiteral("Cabinet Vessard"),      QStringLiteral("Atelier Brunelle"),
    QStringLiteral("Transports Quiberand"), QStringLiteral("Banque Solvière"),
    QStringLiteral("Clinique des Ormeaux"), QStringLiteral("Agence Pixelune")};
const QStringList kTaches = {
    QStringLiteral("Encadrement d'une équipe de 5 personnes"),
    QStringLiteral("Suivi des budgets et reporting mensuel"),
    QStringLiteral("Relation clients et fournisseurs, négociation des contrats annuels"),
    QStringLiteral("Mise en place d'un nouvel outil de gestion de la production"),
    QStringLiteral("Rédaction des cahiers des charges et des spécifications fonctionnelles"),
    QStringLiteral("Participation aux appels d'offres publics et privés"),
    QStringLiteral("Formation des nouveaux arrivants aux procédures internes"),
    QStringLiteral("Maintenance préventive et curative des installations électriques"),
    QStringLiteral("Analyse des besoins utilisateurs et conduite du changement"),
    QStringLiteral("Gestion de la paie et des déclarations sociales de 200 salariés"),
    QStringLiteral("Développement d'applications web en Java, C# et C++ avec SQL Server"),
    QStringLiteral("Prospection commerciale et fidélisation d'un portefeuille de clients")};
const QStringList kDiplomes = {QStringLiteral("Master 2 Finance d'entreprise"),
                               QStringLiteral("BTS Assistant de manager"),
                               QStringLiteral("DUT Informatique"),
                               QStringLiteral("Licence professionnelle Ressources humaines"),
                               QStringLiteral("Baccalauréat STG"),
                               QStringLiteral("Diplôme d'ingénieur en génie civil"),
                               QStringLiteral("DESS Marketing")};
const QStringList kEcoles = {QStringLiteral("Université de Lyon 2"),
                             QStringLiteral("IUT de Nantes"), QStringLiteral("Lycée Jean Moulin"),
                             QStringLiteral("École supérieure de commerce de Rouen"),
                             QStringLiteral("CNAM Paris")};
// The same heading in several wordings and letter cases; one is drawn per CV, so the section
// splitting does not meet a single fixed spelling.
const QStringList kTitresExp = {QStringLiteral("Expérience professionnelle"),
                                QStringLiteral("EXPÉRIENCES PROFESSIONNELLES"),
                                QStringLiteral("Parcours professionnel")};
const QStringList kTitresForm = {QStringLiteral("Formation"), QStringLiteral("FORMATIONS"),
                                 QStringLiteral("Diplômes")};

}  // namespace

// A single generator runs through the whole batch, so text n depends on the draws of the texts
// before it. Adding a draw, or resizing a list, changes what follows for the same seed. A count of
// zero gives an empty list.
QStringList generer(int nombre, quint32 graine) {
  QRandomGenerator r(graine);
  // Draws one entry, from 0 to size - 1. The list must not be empty, as at() would then have no
  // valid index.
  auto un = [&r](const QStringList &l) { return l.at(r.bounded(static_cast<int>(l.size()))); };
  const QString rc = QStringLiteral("\r\n");
  QStringList textes;
  textes.reserve(nombre);
  for (int n = 0; n < nombre; ++n) {
    QString nom;
    // nb is drawn once, in the loop header, so the number of syllables is settled before the first
    // is picked.
    for (int s = 0, nb = 2 + r.bounded(2); s < nb; ++s) nom += un(kSyllabes);
    const QString prenom = un(kPrenoms);
    QString t = prenom + QLatin1Char(' ') + nom + rc;
    t += QString::number(1 + r.bounded(60)) + QLatin1Char(' ') + un(kRues) + rc;
    t += un(kVilles) + rc;
    // Both pairs are padded to two figures: draws of 7 and 42 end the number in "07 42", which
    // keeps it at ten figures.
    t += QStringLiteral("06 39 98 %1 %2")
             .arg(r.bounded(100), 2, 10, QLatin1Char('0'))
             .arg(r.bounded(100), 2, 10, QLatin1Char('0')) +
         rc;
    t += prenom.toLower() + QLatin1Char('.') + nom.toLower() + QStringLiteral("@exemple.fr") + rc;
    // Days stop at 28 so that the date exists in any month. Day and month are not padded, as in
    // "3/7/1980", and the year runs from 1965 to 1999.
    t += QStringLiteral("Né le %1/%2/%3")
             .arg(1 + r.bounded(28))
             .arg(1 + r.bounded(12))
             .arg(1965 + r.bounded(35)) +
         rc + rc;
    t += un(kMetiers) + rc + rc + un(kTitresExp) + rc;
    // Jobs are written from the latest back, and annee is the end of the job being written. A draw
    // of 2 gives "2022 - 2025", then the next job ends in 2022, so the career has neither gap nor
    // overlap.
    int annee = 2025;
    for (int e = 0, nb = 2 + r.bounded(5); e < nb; ++e) {
      const int debut = annee - 1 - r.bounded(4);
      t += QStringLiteral("%1 - %2 : %3, %4")
               .arg(debut)
               .arg(annee)
               .arg(un(kMetiers), un(kSocietes)) +
           rc;
      for (int k = 0, nt = 2 + r.bounded(4); k < nt; ++k)
        t += QStringLiteral("- ") + un(kTaches) + rc;
      annee = debut;
    }
    t += rc + un(kTitresForm) + rc;
    // annee is now the start of the oldest job. Diplomas step back from it by three years: 2010,
    // 2007, 2004 for three of them.
    for (int f = 0, nb = 1 + r.bounded(3); f < nb; ++f)
      t += QStringLiteral("%1 : %2, %3").arg(annee - f * 3).arg(un(kDiplomes), un(kEcoles)) + rc;
    t += rc + QStringLiteral("Langues") + rc + QStringLiteral("Anglais : courant") + rc +
         QStringLiteral("Espagnol : notions") + rc + rc + QStringLiteral("Centres d'intérêt") + rc +
         QStringLiteral("Course à pied, photographie, voyages") + rc;
    textes << t;
  }
  return textes;
}

}  // namespace CorpusCV
