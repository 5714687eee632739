#pragma once
// What the candidate card shows of a candidate, without the card: the row read under the
// visibility rights, the texts of its fields, the labels and bars derived from them, the
// contact buttons, the last event offered as a comment, and what the editable fields store
// back (the display forms the load wrote are not the stored values).
#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <array>

namespace FicheCV {

// Absent only when a read that succeeded found no row (the candidate is gone); Illisible when
// the read failed (the server lost...): nothing is known then.
enum class Issue { Affiche, Refuse, Absent, Illisible };

// The candidate's row as the card receives it.
struct Lecture {
  Issue issue = Issue::Absent;
  QString proprietaire;                     // owner named by a refusal
  QList<QPair<QString, QString>> colonnes;  // every CV column in table order, as text
  QVariantMap valeurs;                      // the raw row
  QString texte(const QString &colonne) const;
};
// Reads candidate `num`: absent when no row, unreadable when the query failed, refused when
// the user may not see its owner's records under right 16.
Lecture Lire(qint64 num);

// A column value as a field shows it: empty for Null, dates as dd/MM/yyyy (with the time
// when it is not midnight), whole numbers without decimals, others with a decimal comma.
QString TexteValeur(const QVariant &v);

// The display form of the salary expectation: 35000 "35 K€", 500 "500 €/J", 0 "".
QString AffichagePretentions(const QString &texte);
// The amount a salary field's text stands for ("35 K€" 35000, "500 €/J" 500, "" null).
QVariant MontantPretentions(const QString &texte);

// The change key: the eleven editable fields joined in this order without separator.
const QStringList &ChampsEmpreinte();
QString Empreinte(const QMap<QString, QString> &textes);

// What the load wrote into fields only for display.
struct Affichage {
  QString pretentionsAffichees;  // the display form shown in Pretentions
  QVariant pretentionsStockees;  // the stored amount behind it
  QString free4Evenement;        // the last event shown in an empty Free4
};
// The values the editable fields store: their texts, except a Pretentions still showing its
// display form (the stored amount) and a Free4 still showing the last event (stays empty).
QVariantMap ValeursAEnregistrer(const QMap<QString, QString> &textes, const Affichage &a);

// Age in whole years (365-day years) on `aujourdhui`; 20 when the date is missing or no date,
// and never under 20.
int Age(const QString &dateNaissance, const QDate &aujourdhui);
// Bars and marker, in twips.
int LargeurExperience(int age, int largeurMax);
int HautMarqueurNiveau(double niveau);
int LargeurEtude(double niveau);
int LargeurSecteur(double pourcent);

// Diploma labels: the highest diploma of the education section and the full text, cut
// before "Obtenu" into the second label.
QPair<QString, QString> Diplome(const QString &formation, const QString &texteComplet);
// The full text rebuilt from the sections when the stored one is empty.
QString TexteReconstruit(const QString &prenom, const QString &nom, const QString &fonction,
                         const QStringList &sections);

// Whether a free-field caption marks a comment field ("Comm...", "Rem...").
bool EstLibelleCommentaire(const QString &libelle);
// The company's latest event as "yyyy-MM-dd : detail", empty when none.
QString DernierEvenement(const QString &numSoc);

// The contact row of the card (Email, Telephone, Mobile) and buttons 0 to 4 it allows.
struct Contact {
  bool trouve = false;
  QString email, telephone, mobile, numSoc;
};
Contact LireContact(const QString &numContact);
std::array<bool, 5> BoutonsContact(const Contact &c, const QString &cp);

// The list of candidates consulted with `num` appended; past 1,000 characters the oldest
// entries go whole (the cut falls after a ",") until about 500 remain.
QString AjouterDerniersCV(const QString &liste, qint64 num);

}  // namespace FicheCV
