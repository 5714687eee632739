/*
 * Selects the shared links that suit a company, fills in their addresses and opens them, and
 * supplies the value lists of the first custom field. LiensSociete filters the stored links
 * through LienApplicable and returns the addresses with their placeholders still in place;
 * AdresseLien must fill them before OuvrirAdresse gets the result. ListeActivites and
 * LireListePerso provide entries, and Choisir turns the picked one into field values. The
 * replaceable opener and the decoded activity list are kept for the life of the process.
 */
#include "companies/liensfiche.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/gardesecrans.h"
#include "common/journal.h"
#include "common/listes.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/sql.h"

namespace LiensFiche {

namespace {

QString champLien(const ReglesFiche::Champs &s, const char *colonne) {
  return s.value(QString::fromLatin1(colonne));
}

// The opener is created empty on first use; OuvrirAdresse takes an empty one to mean the default
// way of opening.
Ouvreur &ouvreurCourant() {
  static Ouvreur o;
  return o;
}

}  // namespace

bool LienApplicable(const QString &adresse, const ReglesFiche::Champs &s) {
  if (adresse.contains(QLatin1String("#nom#"))) return false;
  // Placeholders are searched in a lower-case copy, so "#IP#" and "#ip#" both match the table
  // below.
  const QString a = adresse.toLower();
  const struct {
    const char *marque, *colonne;
  } regles[] = {{"#ip#", "IP"},           {"#rue#", "Adresse1"},
                {"#cp#", "CP"},           {"#domaine#", "SiteWeb"},
                {"#siteweb#", "SiteWeb"}, {"#raisonsociale#", "RaisonSociale"}};
  // One placeholder with a filled field is enough, even if others in the address have empty
  // fields. An address without any of these placeholders does not apply.
  for (const auto &r : regles)
    if (a.contains(QLatin1String(r.marque)) && !champLien(s, r.colonne).isEmpty()) return true;
  return false;
}

QList<Lien> LiensSociete(const ReglesFiche::Champs &societe, bool *ok) {
  QList<Lien> liens;
  bool lu = false;
  // The read status goes to a local first, because the caller may pass no ok pointer.
  const QList<QVariantMap> lignes =
      Sql::lignes(QStringLiteral("SELECT TitreLien, Lien FROM Liens ORDER BY Num"), {}, &lu);
  if (ok) *ok = lu;
  for (const QVariantMap &l : lignes) {
    const QString adresse = l.value(QStringLiteral("Lien")).toString();
    if (LienApplicable(adresse, societe))
      liens.append({l.value(QStringLiteral("TitreLien")).toString(), adresse});
  }
  return liens;
}

QString EncoderNom(const QString &raisonSociale) {
  return TraitementChaines::EncoderURL(raisonSociale.trimmed().toLower());
}

QString AdresseLien(const QString &adresse, const ReglesFiche::Champs &s) {
  QString a = adresse.trimmed();
  a.replace(QLatin1String("#raisonsociale#"), EncoderNom(champLien(s, "RaisonSociale")));
  if (a.contains(QLatin1String("#domaine#"))) {
    const QString site = champLien(s, "SiteWeb");
    const qsizetype www = site.indexOf(QLatin1String("www"));
    a.replace(QLatin1String("#domaine#"), www >= 0 ? site.mid(www + 4) : site.mid(3));
  }
  a.replace(QLatin1String("#IP#"), champLien(s, "IP"));
  a.replace(QLatin1String("#siteweb#"),
            QString(champLien(s, "SiteWeb")).remove(QLatin1String("http://")));
  a.replace(QLatin1String("#rue#"),
            TraitementChaines::NormaliserChaine(champLien(s, "Adresse1")).toLower());
  a.replace(QLatin1String("#cp#"), TraitementChaines::EncoderURL(champLien(s, "CP")));
  a.replace(QLatin1String("#ville#"),
            TraitementChaines::NormaliserChaine(champLien(s, "Ville")).toLower());
  // This comes last so that blanks brought in by the inserted values become "+" as well as those
  // of the link itself.
  a.replace(QLatin1Char(' '), QLatin1Char('+'));
  return a;
}

void DefinirOuvreur(Ouvreur o) {
  ouvreurCourant() = std::move(o);
}

bool OuvrirAdresse(const QUrl &adresse) {
  if (!adresse.isValid()) return false;
  const QString texte = adresse.toString(QUrl::FullyEncoded);
  // Right 10 governs the prospect browser, not a company's own page: without it the page
  // opens in the desktop's browser.
  if (Ecrans::Ouvrable(QStringLiteral("FormNewWeb"))) {
    // A screen that is missing or refuses the call is not a failure: control falls through to the
    // opener below. EcranEnCours changes only once the navigation call has succeeded.
    QWidget *web = Ecrans::Devant(QStringLiteral("FormNewWeb"));
    if (web && Ecrans::Appeler(web, "Naviguer", QVariant(texte))) {
      principale().EcranEnCours = QStringLiteral("3");
      return true;
    }
  }
  // An opener that was set replaces the default completely, and its answer is returned even when
  // it is false.
  if (ouvreurCourant()) return ouvreurCourant()(adresse);
  return Remise::RemettreAdresse(adresse);
}

// --- the value list ----------------------------------------------------------------------

const QStringList &ListeActivites() {
  // The file is read and decoded on the first call only; a later change to naf.txt is not seen
  // until the program restarts.
  static const QStringList l = [] {
    QStringList entrees = Listes::Section(QStringLiteral("naf.txt"), QString());
    // The file writes a few characters as "&#N;".
    static const QRegularExpression reference(QStringLiteral("&#(\\d{1,5});"));
    for (QString &e : entrees) {
      QRegularExpressionMatch m;
      // Each replacement shortens the text and shifts what follows, so the search restarts from
      // the beginning until no reference is left. "&#233;" becomes "é".
      while ((m = reference.match(e)).hasMatch())
        e.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toUShort()));
    }
    return entrees;
  }();
  return l;
}

QString FichierListePerso() {
  return principale().Chemin + QStringLiteral("/PJ/listeFree1.txt");
}

QStringList LireListePerso() {
  QStringList valeurs;
  if (!QFileInfo(FichierListePerso()).isFile()) return valeurs;
  const QString texte = Systeme::LireTexte(FichierListePerso());
  static const QRegularExpression fins(QStringLiteral("\r\n|\r|\n"));
  // The trimmed text only decides whether a line is kept; the value itself keeps its leading and
  // trailing blanks.
  for (const QString &l : texte.split(fins))
    if (!l.trimmed().isEmpty()) valeurs << l;
  return valeurs;
}

// With the activity list, "10\tIndustries alimentaires" loses "10", then the tab, which leaves
// "Industries alimentaires". A custom list's entry keeps its first characters but loses its tabs
// too.
Choix Choisir(const QString &item, int taille, const QString &ape) {
  Choix c;
  // The activity list's entries lose their code ("62\t..." from the third character).
  c.free1 = taille >= TailleListeActivites ? item.mid(2) : item;
  c.free1.remove(QLatin1Char('\t'));
  // A code of four characters or more is treated as already precise and left alone, with c.ape
  // staying null. A shorter one is replaced by the entry's leading number on at least two digits,
  // so 1 is written "01".
  if (ape.size() < 4) {
    const double n = TraitementChaines::NombreEnTete(item);
    c.ape = QStringLiteral("%1").arg(qRound(n), 2, 10, QLatin1Char('0'));
  }
  return c;
}

}  // namespace LiensFiche
