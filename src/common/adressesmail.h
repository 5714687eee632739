#pragma once
// What a mail's sender says of a person and of a company: whether an address's domain belongs
// to a mail or access provider (a provider's domain never names a company, whatever its country
// suffix: outlook.fr, yahoo.co.uk, gmx.de), and the person's first name and surname, taken from
// the display name ("Hélène Dupré", "Dupré, Hélène", "DUPRÉ Hélène") with its accents, else from
// the address ("p.durand@" gives "P." and "Durand").
#include <QString>
#include <QStringList>

namespace TraitementChaines {

// The domain (the part after "@", or a bare domain) belongs to a mail or access provider of
// share/lists/fai.txt: its own name (the label before the top-level one and before a generic
// second level such as "co" or "com") or its whole key is one of the list's words.
bool EstDomaineFournisseur(const QString &domaine);
// The domain (lower case) then each parent domain down to the one its owner registered:
// "mail.x.co.uk" gives "mail.x.co.uk", "x.co.uk"; never "co.uk" nor "uk". Empty without a dot.
QStringList DomaineEtParents(const QString &domaine);

struct PersonneMail {
  QString prenom, nom;
  // "Prénom Nom", or the surname alone.
  QString complet() const { return prenom.isEmpty() ? nom : prenom + u' ' + nom; }
};
// The sender's first name and surname: from the display name when it names a person (two words
// or more, or "Nom, Prénom"), its accents kept; a one-word display name only lends its spelling
// to the surname the address gives. Without a display name: the address's part before "@".
PersonneMail PersonneDepuisExpediteur(const QString &nomAffiche, const QString &adresse);
// `nom` written as one of the words of `modele` when it is the same word once folded
// ("Helene" with "Hélène Dupré" gives "Hélène"); `nom` itself otherwise.
QString AccentsDepuis(const QString &nom, const QString &modele);

}  // namespace TraitementChaines
