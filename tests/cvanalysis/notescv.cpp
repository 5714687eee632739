/*
 * Reads the expected answers of CV texts, scores an identity record against them field by field,
 * and has text files converted by soffice. lireFormes turns an answer file into Forme rows; noter
 * compares one row with one record and adds the outcome to the caller's Score array, which
 * ligneScore formats. The names in kChamps and the parallel arrays inside noter share one order,
 * so an index means the same field in all of them. verifierChamps is stricter: it compares exact
 * text and fails the running test instead of counting.
 */
#include "notescv.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QtTest>

#include "common/chaines.h"
#include "support/environnement.h"

namespace NotesCV {

const char *const kChamps[] = {"nom", "prenom", "email", "telephone", "mobile", "adresse1",
                               "cp",  "ville",  "pays",  "naissance", "titre"};

QString ligneScore(const QString &champ, const Score &s, qsizetype fautes) {
  // With 3 right out of 4, "nom" gives "nom: 3/4 (75.0 %) " and then the faults. They are inserted
  // last, so a "%1" inside a fault is not taken for a placeholder. A count of -1 makes mid() keep
  // the whole list.
  return QStringLiteral("%1: %2/%3 (%4 %) %5")
      .arg(champ)
      .arg(s.justes)
      .arg(s.total)
      .arg(s.taux(), 0, 'f', 1)
      .arg(s.fautes.mid(0, fautes).join(QStringLiteral("; ")));
}

QString cle(const QString &texte) {
  // Letters outside Latin-1 folded first ("Łódź" and "ŁODZ" meet), none dropped.
  return TraitementChaines::CleNom(texte);
}

QString cleTel(const QString &numero) {
  QString c;
  for (const QChar ch : numero)
    if (ch.isDigit()) c += ch;
  // Looks for the plus sign in the original text, since c holds digits only, and for "00" before
  // the next line removes it.
  const bool international = c.startsWith(QLatin1String("00")) || numero.contains(u'+');
  if (c.startsWith(QLatin1String("00"))) c = c.mid(2);
  // A country code is removed only after "+" or "00"; "33 1 23 45 67 89" without either keeps its
  // 33.
  if (international) {
    for (const char *code : {"352", "33", "32", "41", "44", "49", "39", "34"})
      if (c.startsWith(QLatin1String(code))) {
        c = c.mid(qsizetype(qstrlen(code)));
        // Only one code may go: "+33 3 44 55 66 77" leaves 344556677, and without this break the
        // later entry "34" would be cut from it too.
        break;
      }
  }
  // Runs after the country code is gone, so "+33 (0)1 23 45 67 89" and "01 23 45 67 89" both end
  // as 123456789.
  if (c.startsWith(u'0')) c = c.mid(1);
  return c;
}

QDate lireDate(const QString &texte) {
  const QStringList p = texte.split(u'/');
  if (p.size() != 3) return {};
  int mois = p.at(1).toInt();
  // toInt() gives 0 for a month written as a word, which sends it to the name lookup.
  if (mois == 0) mois = TraitementChaines::NumeroMois(p.at(1));
  return QDate(p.at(2).toInt(), mois, p.at(0).toInt());
}

QList<Forme> lireFormes(const QString &reponses) {
  QList<Forme> l;
  QFile f(Support::fixture(reponses));
  if (!f.open(QIODevice::ReadOnly)) return l;
  // Blank lines are dropped here, but the split on tabs below keeps empty parts: an empty answer
  // must still hold its column.
  const QStringList lignesTsv = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  for (qsizetype k = 1; k < lignesTsv.size(); ++k) {
    const QStringList c = lignesTsv.at(k).split(u'\t');
    if (c.size() < 11) continue;
    // value(11) gives an empty title for a row of 11 columns, where at(11) would be out of range.
    l.append({c.at(0), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5), c.at(6), c.at(7), c.at(8),
              c.at(9), c.at(10), c.value(11)});
  }
  return l;
}

void noter(const Forme &a, const ModTamsrow::IdentiteCV &r, const QString *titre,
           const QString &variante, Score *scores) {
  const QString trouve = titre ? *titre : QString();
  const QString attendu[] = {a.nom,
                             a.prenom,
                             a.email,
                             a.telephone,
                             a.mobile,
                             a.adresse1,
                             a.cp,
                             a.ville,
                             a.pays,
                             a.naissance,
                             titre ? a.titre : QString()};
  // Postcodes compare without blanks: "G1R 1P8" and "G1R1P8" are one code.
  const bool juste[] = {
      cle(r.Nom) == cle(a.nom), cle(r.Prenom) == cle(a.prenom),
      r.Email.compare(a.email, Qt::CaseInsensitive) == 0,
      cleTel(r.Telephone) == cleTel(a.telephone), cleTel(r.Mobile) == cleTel(a.mobile),
      cle(r.Adresse1) == cle(a.adresse1), QString(r.CP).remove(u' ') == QString(a.cp).remove(u' '),
      cle(r.Ville) == cle(a.ville), r.Pays.compare(a.pays, Qt::CaseInsensitive) == 0,
      lireDate(r.DateNaissance) == QDate::fromString(a.naissance, Qt::ISODate),
      // Accents are part of a title: only the case may differ.
      trouve.trimmed().compare(a.titre, Qt::CaseInsensitive) == 0};
  // Faults quote these raw values, not the folded keys used for the comparison.
  const QString obtenu[] = {r.Nom, r.Prenom, r.Email, r.Telephone,     r.Mobile, r.Adresse1,
                            r.CP,  r.Ville,  r.Pays,  r.DateNaissance, trouve};
  for (int k = 0; k < kNbChamps; ++k) {
    // Also skips the title when no title was passed, because its expected text is then empty.
    if (attendu[k].isEmpty()) continue;
    ++scores[k].total;
    if (juste[k])
      ++scores[k].justes;
    else
      scores[k].fautes << a.fichier.section(u'/', -1) + variante + QStringLiteral(": \"") +
                              obtenu[k] + u'"';
  }
}

// An index found here is used directly on IdentiteCV::champs(), so both orders must change
// together.
const char *const kChampsFiche[] = {"Nom",
                                    "Prenom",
                                    "Adresse1",
                                    "Adresse2",
                                    "CP",
                                    "Ville",
                                    "Pays",
                                    "Nationalite",
                                    "Telephone",
                                    "Mobile",
                                    "Email",
                                    "Titre",
                                    "Sexe",
                                    "Situation",
                                    "NbEnfants",
                                    "DateNaissance",
                                    "LieuNaissance",
                                    "DateModification"};

void verifierChamps(const ModTamsrow::IdentiteCV &r, const QStringList &attendus) {
  const QStringList champs = r.champs();
  for (const QString &a : attendus) {
    // Cuts at the first "=", so the value may itself contain one; "Email=" expects an empty field.
    const qsizetype egal = a.indexOf(u'=');
    const QString nom = a.left(egal);
    int k = 0;
    while (k < kNbChampsFiche && nom != QLatin1String(kChampsFiche[k])) ++k;
    // QVERIFY2 returns from this function on failure, which keeps champs.at(k) below from being
    // read with k at 18. The calling test function still continues after the call.
    QVERIFY2(k < kNbChampsFiche, qPrintable(nom));
    QVERIFY2(
        champs.at(k) == a.mid(egal + 1),
        qPrintable(nom + QStringLiteral(": \"") + champs.at(k) +
                   QStringLiteral("\" au lieu de \"") + a.mid(egal + 1) + QStringLiteral("\"")));
  }
}

QStringList convertir(const QStringList &fichiers, const QString &dossier, const QString &filtre,
                      const QString &extension, const QString &entree) {
  QStringList args = {QStringLiteral("-env:UserInstallation=") +
                          QUrl::fromLocalFile(dossier + QStringLiteral("/profil")).toString(),
                      QStringLiteral("--headless"),
                      QStringLiteral("--infilter=") + entree,
                      QStringLiteral("--convert-to"),
                      filtre,
                      QStringLiteral("--outdir"),
                      dossier};
  args += fichiers;
  QProcess p;
  p.start(QStringLiteral("soffice"), args);
  // One process converts all the files and has three minutes for it. A program that cannot start
  // also ends here, with an empty list.
  if (!p.waitForFinished(180000)) return {};
  QStringList r;
  for (const QString &f : fichiers) {
    // Only the last suffix is replaced: "cv.v2.txt" becomes "cv.v2.pdf" for the extension "pdf".
    // The extension must therefore match what the filter writes.
    const QString sortie = dossier + u'/' + QFileInfo(f).completeBaseName() + u'.' + extension;
    if (!QFileInfo::exists(sortie)) return {};
    r << sortie;
  }
  return r;
}

}  // namespace NotesCV
