/*
 * Turns the texts of a candidate's card into column values, writes them to table CV, and supplies
 * the lists and levels the card offers. A save passes through the change key, right 13, the number
 * check and ValeursAutosave before one update, and ends with the journal line. RefusSaisie has to
 * run before that save, because an amount it refuses would otherwise be stored as 0. The sector
 * and study-level writers go through the same number check and the same right, but add no journal
 * line here.
 */
#include "candidates/saisiecv.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/journal.h"
#include "common/listes.h"
#include "common/principale.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"

namespace SaisieCV {

namespace {

// A candidate's number as the card holds it; 0 when it is not one.
qint64 numero(const QString &num) {
  // Ten digits at most, so toLongLong cannot overflow. " 125 " gives 125, while "-5", "12a" and
  // the empty text give 0, which the callers refuse together with a typed "0".
  static const QRegularExpression re(QStringLiteral("^\\d{1,10}$"));
  const QString t = num.trimmed();
  if (!re.match(t).hasMatch()) return 0;
  return t.toLongLong();
}

}  // namespace

// Each quote is replaced by one blank, so the length does not change before the cut at 250.
QString NettoyerFree4(const QString &texte) {
  QString t = texte;
  t.replace(u'"', u' ');
  return t.left(250);
}

double MontantSaisi(const QString &texte) {
  // Read as the card's check reads it (FicheCV::MontantPretentions); a text it refuses was
  // refused before the save, and stands for no amount.
  return FicheCV::MontantPretentions(texte).toDouble();
}

// Starts from the values FicheCV prepares, then overrides two of them. The insert calls replace
// the entry already held under the same key.
QVariantMap ValeursAutosave(const QMap<QString, QString> &textes, const FicheCV::Affichage &a) {
  QVariantMap v = FicheCV::ValeursAEnregistrer(textes, a);
  v.remove(QStringLiteral("DateIntegration"));
  const QString pretentions = textes.value(QStringLiteral("Pretentions"));
  // While the field still shows the card's own text, the stored amount is written back as it was,
  // without passing through its displayed form. Any edit, even an added blank, makes the text
  // count as typed. An invalid stored value also sends the text to MontantSaisi.
  const bool inchange = pretentions == a.pretentionsAffichees && a.pretentionsStockees.isValid();
  v.insert(QStringLiteral("Pretentions"),
           inchange ? a.pretentionsStockees : QVariant(MontantSaisi(pretentions)));
  v.insert(QStringLiteral("Free4"), NettoyerFree4(v.value(QStringLiteral("Free4")).toString()));
  return v;
}

QString RefusSaisie(const QMap<QString, QString> &textes, const FicheCV::Affichage &a,
                    QString *champ) {
  const QString pretentions = textes.value(QStringLiteral("Pretentions")).trimmed();
  // The form the card wrote ("40 K€") reads back; a typed text must begin with the amount.
  if (pretentions.isEmpty() || pretentions == a.pretentionsAffichees.trimmed()) return QString();
  // An invalid QVariant means the text could not be read as an amount, which an amount of 0 does
  // not.
  if (FicheCV::MontantPretentions(pretentions).isValid()) return QString();
  // Written only on refusal, so the caller's variable keeps its former content when the result is
  // empty.
  if (champ) *champ = QStringLiteral("Pretentions");
  return ControleSaisie::MessageNombre(QStringLiteral("Prétentions"), pretentions);
}

Issue Enregistrer(const QString &num, const QMap<QString, QString> &textes,
                  const FicheCV::Affichage &a, const Systeme::Annonce &annonce) {
  // Tested before the right, so a card with no candidate returns Rien whatever the user's rights.
  if (FicheCV::Empreinte(textes).isEmpty()) return Issue::Rien;
  // Every way to the card (the candidate list, the offer pane, an offer's list, a company's
  // "Consulter son CV", the planning) saves here.
  if (!Fonctionnel::ExigerDroit(13)) return Issue::SansDroit;
  const qint64 n = numero(num);
  if (n <= 0) {
    Systeme::LogError(QStringLiteral("FormCV.EnregistrerFicheCV"), 0,
                      QStringLiteral("Numéro de candidat illisible : ") + num);
    return Issue::Echec;
  }
  // A negative result is the failure signal, and it returns before the journal line is added.
  const int r = Fiches::Candidats().modifierTous(ValeursAutosave(textes, a),
                                                 Filtre(QStringLiteral("Num = ?"), {n}));
  if (r < 0) return Issue::Echec;
  // The journal tells the peers of a row really written.
  Systeme::Annoncer(annonce, ModProcessus::JournaliserEcritureDifferee(QStringLiteral("CV"), n,
                                                                       QStringLiteral("M")));
  return Issue::Enregistre;
}

// --- pick list -------------------------------------------------------------------------------

const QList<QPair<QString, QString>> &ChampsServis() {
  // The second names differ from the first in case here and there ("Situation" gives "situation"),
  // and ValeursListe compares them exactly, so the two spellings are not interchangeable.
  static const QList<QPair<QString, QString>> c = {
      {QStringLiteral("Sexe"), QStringLiteral("Sexe")},
      {QStringLiteral("Situation"), QStringLiteral("situation")},
      {QStringLiteral("StatutJuridique"), QStringLiteral("Statutjuridique")},
      {QStringLiteral("Mobilite"), QStringLiteral("Mobilite")},
      {QStringLiteral("Disponibilite"), QStringLiteral("Disponibilite")},
      {QStringLiteral("Fonction"), QStringLiteral("Fonction")},
      {QStringLiteral("Utilisateur"), QStringLiteral("utilisateur")},
      {QStringLiteral("Pretentions"), QStringLiteral("Pretentions")},
      {QStringLiteral("Free1"), QStringLiteral("Free1")},
      {QStringLiteral("Free2"), QStringLiteral("Free2")},
      {QStringLiteral("Free3"), QStringLiteral("Free3")}};
  return c;
}

QString NomChampListe(const QString &champ) {
  for (const auto &c : ChampsServis())
    if (c.first == champ) return c.second;
  return QString();
}

QStringList ValeursLibres(int numero) {
  // CV is read here only for Free1 to Free3. ValeursListe relies on this test for names such as
  // "Free" or "Freex", whose number converts to 0.
  if (numero < 1 || numero > 3) return {};
  // The column comes from the fixed list, quoted as a name.
  const QString colonne = Sql::identifiant(QStringLiteral("Free%1").arg(numero));
  if (colonne.isEmpty()) return {};
  // The values of the candidates the user may see.
  QSqlQuery q = Sql::executer(
      Sql::avecCondition(QStringLiteral("SELECT DISTINCT %1 AS Valeur FROM CV").arg(colonne),
                         Visibilite::Candidats(), QStringLiteral("ORDER BY 1")));
  if (!q.isActive()) return {};
  QString texte;
  bool lignes = false;
  // The size is tested before each read, so the last value is taken whole and the text may pass
  // 1,000 characters.
  while (texte.size() < 1000 && q.next()) {
    lignes = true;
    // A stored value holding commas becomes several items: "Java" and "C++,Qt" build
    // "Java,C++,Qt,", split into "Java", "C++", "Qt" and an empty item.
    texte += q.value(0).toString() + QLatin1Char(',');
  }
  // Splitting an empty text would give one empty item, so the absence of rows is returned as an
  // empty list.
  if (!lignes) return {};
  return texte.split(QLatin1Char(','));
}

// "Sexe", "situation", "Fonction" and "Pretentions" match no case and get an empty list, although
// ChampsServis holds them.
QStringList ValeursListe(const QString &nom) {
  if (nom == QLatin1String("Statutjuridique"))
    return QStringLiteral(
               "Salarié,Intérimaire,Indépendant,Stagiaire,Vacataire,Sous-traitant,Fonctionnaire")
        .split(QLatin1Char(','));
  if (nom == QLatin1String("Mobilite"))
    return QStringLiteral("Non,Régionale,Nationale,Internationale").split(QLatin1Char(','));
  if (nom == QLatin1String("Disponibilite"))
    return QStringLiteral(
               "Disponible,Sous une semaine,Sous un mois,Sous 2 mois,Sous 3 mois,Non disponible")
        .split(QLatin1Char(','));
  // The users whose names the user may read.
  if (nom == QLatin1String("utilisateur"))
    return Visibilite::UtilisateursVisibles(Fonctionnel::RelireUtilisateurs());
  if (nom.left(4) == QLatin1String("Free")) return ValeursLibres(nom.mid(4).toInt());
  return {};
}

// 200 twips per item plus 200: 3 items give 800 and 5 give 1200. From 6 items on, the height stays
// at 1290.
int HauteurListe(int nombre) {
  return nombre > 5 ? 1290 : 200 * nombre + 200;
}

// --- sectors ---------------------------------------------------------------------------------

const QStringList &Secteurs() {
  // The same shipped list as the job-offer card's.
  return Listes::Section(QStringLiteral("secteurs.txt"), QString());
}

bool ChoisirSecteur(const QString &num, const QString &secteur) {
  const qint64 n = numero(num);
  if (n <= 0 || !Fonctionnel::ExigerDroit(13)) return false;
  // The four columns change in one update, so the shares never go with the former sectors. Only a
  // negative result counts as failure.
  return Fiches::Candidats().modifierTous({{QStringLiteral("Secteur1"), secteur},
                                           {QStringLiteral("Secteur2"), QString()},
                                           {QStringLiteral("Pourcent1"), 50},
                                           {QStringLiteral("Pourcent2"), 0}},
                                          Filtre(QStringLiteral("Num = ?"), {n})) >= 0;
}

std::optional<QString> MotsSecteur(const QString &secteur) {
  bool ok = false;
  const QList<QVariantMap> l = Sql::lignes(
      QStringLiteral("SELECT synonymes FROM Referentiel WHERE Famille = 'Secteur' AND Terme = ? "
                     "AND Activite = 'INFORMATIONS COMMUNES'"),
      {secteur}, &ok);
  // A failed read and a missing row give the same nullopt; a row without synonyms still gives a
  // value.
  if (!ok || l.isEmpty()) return std::nullopt;
  return TraitementChaines::NormaliserChaine(
      l.first().value(QStringLiteral("synonymes")).toString());
}

// --- study level -----------------------------------------------------------------------------

int NiveauCurseur(int haut) {
  // Halves go to the even number; a knob carried past either end reads as that end.
  const double r = std::nearbyint((haut - 2280) / 220.0);
  // The scale is inverted, with 220 twips per level: top 2280 is level 5 and 3380 is level 0. At
  // 2610 the quotient 1.5 rounds to 2, giving level 3; at 2390, 0.5 rounds to 0, giving level 5.
  return 5 - int(qBound(0.0, r, 5.0));
}

bool EnregistrerNiveau(const QString &num, int niveau) {
  const qint64 n = numero(num);
  if (n <= 0 || !Fonctionnel::ExigerDroit(13)) return false;
  // The level is held to 0..5 again here, since it need not come from NiveauCurseur.
  return Fiches::Candidats().modifierTous({{QStringLiteral("NiveauBac"), qBound(0, niveau, 5)}},
                                          Filtre(QStringLiteral("Num = ?"), {n})) >= 0;
}

}  // namespace SaisieCV
