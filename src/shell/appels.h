#pragma once
// Dialling a number through the methods ticked in the telephony settings, and finding
// which contact owns a telephone number.
#include <QString>
#include <QStringList>
#include <functional>

namespace ModTelephone {

// Dials `numero` through every ticked method (modem, Skype-style callto: address,
// soft-phone command line) or, for a text that is a name, calls that soft-phone contact.
// True when a method was started; a soft-phone command that cannot start makes it false.
// The name path turns blanks into "_" and the Skype path puts the international digits
// form into `numero`.
bool ComposerNumero(QString &numero);

// The contact owning `numero`: "<NumSoc> <Nom> <Prenom>", "<NumSoc> No intra-entreprise"
// for another extension of a known switchboard, "Inconnu <number>" otherwise, and an empty
// text for a number too short to look up. Callers read the company number from its start.
QString ChercherContactParTel(const QString &numero);

// How programs are started: programme, its arguments (never through a shell). Returns
// false with `erreur` filled when it cannot start. Bound to a detached start by default;
// tests replace it.
using Lanceur =
    std::function<bool(const QString &programme, const QStringList &arguments, QString *erreur)>;
void DefinirLanceur(Lanceur lanceur);

// The command line of a soft-phone with "#numero#" replaced by `numero` inside its
// arguments: the number is only ever part of one argument. Empty when the line is empty.
QStringList CommandeSoftphone(const QString &ligneCommande, const QString &numero);
// An address for the desktop's telephony handler: "callto:+33123456789".
QString AdresseAppel(const QString &schema, const QString &numero);

}  // namespace ModTelephone
