/*
 * Runs the analysis of Outlook mails for the company side and serves the company screen's list and
 * categories. AnalyserMailsOutlook checks the right, reads the mails, updates the mail base, then,
 * if the settings ask for it, integrates the CVs that came by mail. The automatic creation setting
 * is shared program state: it is changed for the reading and update only, then put back. Screens
 * are reached by name and used only when loaded.
 */
#include "imports/assistimportsoc.h"

#include <QLabel>
#include <QWidget>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/candidaturesemail.h"

Operation<Systeme::Avis(QString &, const AssistImportSoc::SuiviOutlook &)>
    AssistImportSoc::ImporterOutlook("AssistImportSoc::ImporterOutlook");
Operation<void(int, const QString &, const AssistImportSoc::SuiviOutlook &)>
    AssistImportSoc::LireMailsOutlook("AssistImportSoc::LireMailsOutlook");
Operation<void()> AssistImportSoc::MAJbaseCourrier("AssistImportSoc::MAJbaseCourrier");

namespace AssistImportSoc {

namespace {

const QString &messagerie() {
  static const QString n = QStringLiteral("FormMessagerie");
  return n;
}

// Puts the automatic creation setting back, whatever way the analysis ends.
class RestaurerCreation {
 public:
  // The present value is read here, so the object must be made before the setting is changed. Its
  // destructor writes it back on every way out of the block, an exception included.
  RestaurerCreation() : m_avant(Parametres::Valeur(CleCreationAuto())) {}
  ~RestaurerCreation() { Parametres::FixerValeur(CleCreationAuto(), m_avant); }
  RestaurerCreation(const RestaurerCreation &) = delete;
  RestaurerCreation &operator=(const RestaurerCreation &) = delete;

 private:
  QString m_avant;
};

}  // namespace

QString EcranSocietes() {
  return QStringLiteral("FormProspect");
}

QString CleCreationAuto() {
  return QStringLiteral("CreactionProspect");
}

// `jours` is written only on success and `message` only on failure. Empty text, "2.5", -1 and
// 32768 are refused; 0 and 32767 pass.
bool LireNbJours(const QString &texte, int *jours, QString *message) {
  bool ok = false;
  const int n = texte.trimmed().toInt(&ok);
  if (!ok || n < 0 || n > 32767) {
    *message = QStringLiteral(
        "Le nombre de jours doit être un nombre entier positif ou nul (par exemple 2).");
    return false;
  }
  *jours = n;
  return true;
}

Systeme::Avis AnalyserMailsOutlook(int jours, const QString &dossier, const SuiviOutlook &suivi,
                                   const std::function<void()> &apresLecture) {
  const Portail::Operation operationDroit(0, Portail::TablesSociete());
  if (!operationDroit.ok()) return Systeme::Avis::Echec(operationDroit.erreur());
  {
    // The block ends before the CV integration below, which therefore runs with the user's own
    // setting. With the mail window visible, the setting isn't touched at all.
    RestaurerCreation restaurer;
    if (!Systeme::FeuilleVisible(messagerie()))
      Parametres::FixerValeur(CleCreationAuto(), QStringLiteral("1"));
    LireMailsOutlook(jours, dossier, suivi);
    if (apresLecture) apresLecture();
    MAJbaseCourrier();
  }
  if (Parametres::Coche(QStringLiteral("RecupPJ"))) {
    if (Systeme::FeuilleVisible(messagerie())) {
      if (ModFicODBC::EstModeMySQL())
        AssistImport::IntegrationCVparEmailAdo(suivi.Message);
      else
        AssistImport::IntegrationCVparEmail(suivi.Message);
    }
    if (QWidget *m = Ecrans::SiCharge(messagerie())) Ecrans::Appeler(m, "InitListe");
  }
  return Systeme::Avis::Reussite();
}

// The cache is purged even when the screen isn't loaded. With `saufGrandeListe`, a list showing
// 1000 or more isn't reloaded: only `nouvelle`, if above 0, is placed in it.
void RechargerListeSocietes(bool saufGrandeListe, qint64 nouvelle) {
  Systeme::PurgerCache(0);
  QWidget *ecran = Ecrans::SiCharge(EcranSocietes());
  if (!ecran) return;
  if (saufGrandeListe) {
    const auto *nb = ecran->findChild<QLabel *>(QStringLiteral("NbContacts"));
    if (nb && TraitementChaines::NombreEnTete(nb->text()) >= 1000) {
      // A list that large is not rebuilt for one company: that one takes its place in it.
      if (nouvelle > 0) Ecrans::Appeler(ecran, "PlacerSociete", QVariant(nouvelle));
      return;
    }
  }
  Ecrans::RechargerSocietes();
}

// An open screen's own list is used unless `relire` is true; without a screen, or when it has no
// such property, the base is queried.
QStringList Categories(bool relire) {
  if (QWidget *ecran = relire ? nullptr : Ecrans::SiCharge(EcranSocietes())) {
    const QVariant v = ecran->property("ListeCategories");
    if (v.isValid()) return v.toStringList();
  }
  QStringList c;
  // The categories of the companies the user may see.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT DISTINCT Categorie FROM Societes"),
      Filtre(QStringLiteral("Categorie <> 'CANDIDATS'")).et(Visibilite::Societes()),
      QStringLiteral("ORDER BY Categorie"));
  for (const QVariantMap &l : Sql::lignes(f.sql(), f.valeurs()))
    c << l.value(QStringLiteral("Categorie")).toString();
  return c;
}

}  // namespace AssistImportSoc
