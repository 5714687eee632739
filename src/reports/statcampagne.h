#pragma once
// The outcome of one communication campaign, apart from its window: the recipients reached
// and failed on the campaign's day, then, over every company the campaign reached, the
// replies and the actions from the next day on, their categories and the quotes and invoices
// issued to them since.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "common/filtre.h"
#include "reports/tableaudonnees.h"

namespace StatCampagne {

// The campaign as the campaign window shows it.
struct Campagne {
  QString num;              // Campagnes.Num
  QString date;             // "dd/MM/yyyy HH:mm:ss": its first ten characters are the day
  QString type;             // "Mailing", "Phoning", "Courrier"...
  QString nbDestinataires;  // a number as text
};

// "Mailing", "E-mailing" and "Emailing" (exactly) are e-mail campaigns.
bool EstEmailing(const QString &type);
// The window's title: the kind, " du " and the date as shown.
QString Titre(const Campagne &c);
// The recipients' count: the number of the text rounded to a whole number (0 when none).
qint64 Destinataires(const QString &texte);
// The campaign's day; invalid when the text holds no date.
QDate JourCampagne(const QString &date);

// The statements, in the order they run; each one's value is the first column of its first row.
struct Requetes {
  Filtre realises, echecs, societes, reponses, actions, categories;
  Filtre nbDevis, montantDevis, nbFactures, montantFactures;
};
Requetes Construire(const Campagne &c);

// What was computed; a figure left empty stays in its design state.
struct Resultats {
  qint64 destinataires = 0;
  std::optional<qint64> realises, echecs, reponses, actions;
  std::optional<QList<QPair<QString, qint64>>> categories;
  std::optional<qint64> nbDevis, nbFactures;
  // Present once its statement ran; the inner value is empty when the sum found no document.
  std::optional<std::optional<double>> montantDevis, montantFactures;
};
// Runs the statements through `lire` (built by Construire on the window's thread) and stops at
// the first one that fails or when the campaign reached no company.
Resultats Calculer(qint64 destinataires, const Requetes &r, const DonneesTableau::Lecteur &lire);
// Both at once on the shared handle (tests).
Resultats Calculer(const Campagne &c);

// " 12" (a blank before a number that is not negative).
QString TexteNombre(qint64 n);
// " 1 250 €" (whole euros, thousands apart by a no-break space), " 0 €" when the sum found no
// document.
QString TexteMontant(const std::optional<double> &v);
// One line of the category list: the category on 30 characters, then its count.
QString LigneCategorie(const QString &categorie, qint64 nb);

}  // namespace StatCampagne
