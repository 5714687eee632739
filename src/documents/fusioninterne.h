#pragma once
// What the phases of the merge share: the working state of one merge, rows read in their
// columns' order, the text form of values and the replacement rules.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "cvanalysis/cvhtml.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/fusion.h"

namespace Fusion::Interne {

inline const QString CRLF = QStringLiteral("\r\n");

// One row read, its columns in the table's order.
struct Ligne {
  QString table;
  QStringList noms;
  QVariantList valeurs;

  bool existe() const { return !noms.isEmpty(); }
  qsizetype index(const QString &nom) const;  // case-insensitive; -1 when absent
  QVariant valeur(const QString &nom) const;  // invalid when absent
  bool nul(const QString &nom) const;         // Null or absent
  // The text form of a column (Fusion::Interne::TexteValeur); "" when Null or absent.
  QString texte(const QString &nom) const;
  QString texte(qsizetype i) const;
};

// The first row of a statement (bound values), or an empty Ligne.
Ligne LireLigne(const QString &table, const QString &sql, const QVariantList &valeurs = {});
// Every row (at most `max` when above 0).
QList<Ligne> LireLignes(const QString &table, const QString &sql, const QVariantList &valeurs = {},
                        int max = 0);

// The default text form of a column's value: text as stored, numbers in plain decimal with the
// decimal comma, dates "dd/MM/yyyy" followed by " HH:mm:ss" unless at midnight (a zero date
// gives ""). `table` and `colonne` give the column's kind through the schema.
QString TexteValeur(const QString &table, const QString &colonne, const QVariant &v);
// The same for a date already read ("" for none or the zero date).
QString TexteDateHeure(const QDateTime &dt);
QString TexteDateHeure(const Sql::JourHeure &jh);
// A number in plain decimal with the decimal comma ("12,5", "3").
QString TexteNombre(double v);
// An amount rounded to two decimals in the program's one form (Systeme::TexteMontant):
// "1 234,50".
QString DeuxDecimales(double v);
// "05 mars 2024".
QString DateLongue(const QDate &d);
// CR LF pairs written "<br>".
QString AvecBr(const QString &texte);
// Appends `texte` HTML-escaped (as Fusion::EchapperHtml), its CR LF pairs written "<br>" when
// `avecBr`: pages built cell by cell make no copy of each value.
void AjouterHtml(QString &page, QStringView texte, bool avecBr = false);
// A number read as the language's Val does: its leading number, 0 when none.
double Val(const QString &texte);

// The working state of one merge.
class Travail {
 public:
  Travail(const QString &texte, const Contexte &ctx);

  QString t;  // the text being merged
  qint32 numSoc, numContact, numCV;
  const Contexte &ctx;
  bool html;  // values are escaped

  // A value as it enters the text: escaped in HTML form.
  QString v(const QString &brut) const { return html ? EchapperHtml(brut) : brut; }
  // The same with its CR LF pairs written "<br>".
  QString vBr(const QString &brut) const { return AvecBr(v(brut)); }

  bool contient(const QString &code) const { return t.contains(code, Qt::CaseInsensitive); }
  bool contientExact(const QString &code) const { return t.contains(code, Qt::CaseSensitive); }
  void remplacer(const QString &code, const QString &par) {
    t.replace(code, par, Qt::CaseInsensitive);
  }
  void remplacerExact(const QString &code, const QString &par) {
    t.replace(code, par, Qt::CaseSensitive);
  }

  // Every "#" + column + "#" of the row's non-Null columns becomes its text form (escaped,
  // line breaks as they are).
  void remplacerParLigne(const Ligne &l);

  // The company whose events and finance documents the merge reads: the engine's company, the
  // contact's company for -1, else the company on the card.
  qint32 societeEffective();
  // The candidate of a context without a candidate window: by its number, else by the
  // engine's contact (CV.NumContact). Read again when the numbers changed.
  Ligne candidatDesDonnees();

  // The rule of the one who acts (Visibilite::Regle::deQuiAgit), read at the merge's first
  // statement: a code fills in only the rows he may see (every row in the "Auto" copy's
  // unattended merges).
  const Visibilite::Regle &regle() const;
  // " AND " and `condition` (one of regle()'s), its values appended to `valeurs`; "" when it
  // is empty.
  static QString et(const Filtre &condition, QVariantList *valeurs);

 private:
  mutable std::optional<Visibilite::Regle> m_regle;
  std::optional<Ligne> m_candidat;
  qint32 m_candidatCV = 0, m_candidatContact = 0;
};

// The text of a screen's control by its name (case-insensitive); "" when the screen has none.
QString ValeurControle(const Controles &controles, const QString &nom);
// The short civility of a contact row: the text before the first ";" of Remarques, else
// Titre (only when `avecTitre`), else "Mme" for a feminine first name, else "M.".
QString CiviliteContact(const Ligne &contact, bool avecTitre, bool testerPrenomVide);
// "<A HREF=mailto:" + address + ">" + address + "</a>", the link target encoded.
QString LienMailto(const Travail &w, const QString &email);
// A file path as the "file://" address of an <img> source.
QString AdresseFichier(const QString &chemin);
// The CV renderers' settings for this merge.
ModTamsrow::ContexteCV ContexteRendu(const Travail &w);
// A candidate's CV page (the whole CV text of its sections record, drawn as its card draws it).
QString PageCV(const Travail &w, const QString &contenuCV);

// --- phases (in their order) --------------------------------------------------------------
void PhaseExpediteur(Travail &w);
void PhaseContact(Travail &w);
void PhaseContenuCV(Travail &w);
void PhaseEvenement(Travail &w);
// True when the user created a finance document: the merge starts again.
bool PhaseFinance(Travail &w);
void PhaseSociete(Travail &w);
void PhaseOffre(Travail &w);
void PhaseContactParSociete(Travail &w);
void PhaseAffectation(Travail &w);
void PhaseSuivi(Travail &w);
void PhaseCandidat(Travail &w);
void PhaseOrganigramme(Travail &w);
void PhaseFin(Travail &w);

}  // namespace Fusion::Interne
