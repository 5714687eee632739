#pragma once
// The companies a signature names. The analysis gives a company as its key (capitals, accents
// folded, punctuation as blanks: "L ATELIER D ANNE"), while a company typed on its card keeps
// its own writing ("L'Atelier d'Anne"); the look-up compares the keys of both sides. A sender's
// domain names a company too, through its web site or its contacts' addresses.
#include <QList>
#include <QString>

#include "common/filtre.h"

namespace Fonctionnel {

// The one look-up of a company named by a mail, a signature, a sender's domain or a pasted
// address, before one is created: the companies (within `condition`, when given: what the user
// may see) whose name has the key of `nom` (TraitementChaines::CleNom; a name from
// AnalyserSignature, a mail, or any name), lowest number first; when none has, those whose name
// has its looser key (TraitementChaines::CleTranslitteree: "MUELLERSOEHNE" finds "MULLER
// SOHNE"). `ok` (when given) is false when a query failed. At most MaxSocietesCle rows are read
// per key: a key that short matches too many names to pick one from.
QList<qint64> SocietesDeCle(const QString &nom, bool *ok = nullptr,
                            const Filtre &condition = Filtre());
constexpr int MaxSocietesCle = 5000;

// The LIKE pattern that every name of key `cle` matches (a blank of the key stands for any run
// of characters the key drops, a letter an accent may fold to for any one character, "OE" and
// "SS" for any run: one "Œ", one "ß").
QString MotifCle(const QString &cle);
// The LIKE pattern every name of looser key `cle` (CleTranslitteree) matches.
QString MotifCleTranslitteree(const QString &cle);

// The company the domain of a sender's address names: one whose web site is on that domain
// (lowest number first), else the company of the first contact writing from it; a sub-domain
// ("mail.x.fr") tried first, then its parents down to the registered one. 0 for a mail
// provider's domain (gmail.com, outlook.fr: TraitementChaines::EstDomaineFournisseur), for an
// address without domain, or when none is found.
qint64 SocieteDuDomaine(const QString &adresse);

}  // namespace Fonctionnel
