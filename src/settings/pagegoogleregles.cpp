/*
 * Turns Google's calendar list answers into the two parallel lists of principale() and picks the
 * calendar in use from them. An answer first passes one usability test; LireListe() then fills the
 * lists and AppliquerListe() selects the first entry, while AgendaDansReponse() only looks an id
 * up and changes nothing. The requests themselves are operations held in one shared Services
 * object, which has to be bound before use, so optional calls are tested first.
 */
#include "settings/pagegoogleregles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/schema.h"

namespace PageGoogle {

namespace {

int g_pageGoogleDelai = 5 * 60 * 1000;

// The answer's object when it is a usable one (a 200 with a JSON object).
bool pageGoogle_objet(const ReponseListe &r, QJsonObject *o) {
  // A 200 whose body is a JSON array or broken text is refused as well, and `*o` is then left
  // untouched.
  if (!r.recue || r.statut != 200 || r.corps.trimmed().isEmpty()) return false;
  const QJsonDocument d = QJsonDocument::fromJson(r.corps);
  if (!d.isObject()) return false;
  *o = d.object();
  return true;
}

}  // namespace

Services &services() {
  static Services s;
  return s;
}

namespace {
// Built at static initialisation, so that the registry of operations lists them.
[[maybe_unused]] const Services &g_pageGoogleDeclares = services();
}  // namespace

int &DelaiConsentementMs() {
  return g_pageGoogleDelai;
}

bool AdresseGoogle(const QString &texte) {
  const qsizetype arobase = texte.indexOf(QLatin1Char('@'));
  // With "@" at position 3 and the last "." at 1 the text is refused; with "@" at 1 and "." at 3
  // it is accepted.
  return arobase >= 0 && texte.lastIndexOf(QLatin1Char('.')) > arobase;
}

void OublierCompte() {
  if (services().effacerJeton) services().effacerJeton();
  if (services().oublierDerniereSynchro) services().oublierDerniereSynchro();
  Principale &p = principale();
  p.GoogleUsername.clear();
  p.GoogleAgenda.clear();
  p.AgendaId.clear();
  p.ListeAgenda.clear();
  p.ListeAgendasIds.clear();
}

Lecture LireListe(const ReponseListe &r) {
  QJsonObject o;
  if (!pageGoogle_objet(r, &o)) {
    if (r.recue && r.statut != 200)
      Systeme::LogDebug(QStringLiteral("FormParametres.ChargerListeAgendas"),
                        QStringLiteral("resp.StatusCode"), QString::number(r.statut));
    // Returned before the lists are cleared, so a failed request loses nothing.
    return Lecture::SansReponse;
  }
  Principale &p = principale();
  // Both lists are cleared and filled together: row k of the names must match row k of the ids.
  p.ListeAgenda.clear();
  p.ListeAgendasIds.clear();
  const QJsonValue items = o.value(QStringLiteral("items"));
  if (!items.isArray()) return Lecture::SansItems;
  const QJsonArray t = items.toArray();
  if (t.isEmpty()) return Lecture::Vide;
  for (const QJsonValue &v : t) {
    const QJsonObject e = v.toObject();
    if (e.value(QStringLiteral("accessRole")).toString() != QLatin1String("owner")) continue;
    p.ListeAgenda << e.value(QStringLiteral("summary")).toString();
    p.ListeAgendasIds << e.value(QStringLiteral("id")).toString();
  }
  return Lecture::Remplie;
}

void ChoisirPremier() {
  Principale &p = principale();
  // value(0) gives an empty string on an empty list.
  p.AgendaId = p.ListeAgendasIds.value(0);
  p.GoogleAgenda = p.ListeAgenda.value(0);
}

Lecture AppliquerListe(const ReponseListe &r) {
  const Lecture l = LireListe(r);
  // After a failed request the kept lists serve, and their first calendar is selected again.
  if (l != Lecture::Vide) ChoisirPremier();
  return l;
}

int AgendaDansReponse(const ReponseListe &r, const QString &id) {
  QJsonObject o;
  if (!pageGoogle_objet(r, &o)) return -1;
  if (id.isEmpty()) return 0;
  for (const QJsonValue &v : o.value(QStringLiteral("items")).toArray())
    if (v.toObject().value(QStringLiteral("id")).toString() == id) return 1;
  return 0;
}

Systeme::Avis CreerSyncGCal() {
  if (Fonctionnel::TableExiste(QStringLiteral("SyncGCal"))) return Systeme::Avis::Reussite();
  QString erreur;
  const QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (db.isOpen() && !Schema::creerSyncGCal(db, &erreur))
    Systeme::LogError(QStringLiteral("FormParametres.UseGoogleAccount_Click"), 0, erreur);
  // The table's presence decides the result, not what the creation returned.
  if (Fonctionnel::TableExiste(QStringLiteral("SyncGCal"))) return Systeme::Avis::Reussite();
  return Systeme::Avis::Echec(QStringLiteral("Echec de la création de la table 'SyncGCal'."));
}

}  // namespace PageGoogle
