/*
 * Gives an application mail its draft status by looking for marker words in its normalised text.
 */
#include "imports/candidaturesemail.h"

#include "common/chaines.h"

namespace AssistImport {

QString ClasserCandidatureEmail(const QString &texte) {
  const QString t = TraitementChaines::NormaliserChaine(texte);
  auto contient = [&t](std::initializer_list<const char16_t *> mots) {
    for (const char16_t *m : mots)
      if (t.contains(QStringView(m))) return true;
    return false;
  };
  QString statut = u"Brouillon"_qs;
  // The blanks in " REF " keep it from matching inside a longer word such as REFUS.
  if (contient({u"ANNONCE", u" REF ", u"REFERENCE ", u"OFFRE"}))
    statut = u"Brouillon - réponse annonce"_qs;
  if (contient({u"SPONTANE", u"SPONTANNE"})) statut = u"Brouillon - Cand. spontanées"_qs;
  if (contient({u" STAGE", u"APPRENTISSAGE", u"ALTERNANCE"}))
    statut = u"Brouillon - Demande de stage"_qs;
  // Tested last: a text holding both OFFRE and SA CANDIDATURE ends as "Cand. indirecte".
  if (contient({u"SA CANDIDATURE", u" SON CV ", u"LA CANDIDATURE", u" NOTRE "}))
    statut = u"Brouillon - Cand. indirecte"_qs;
  return statut;
}

}  // namespace AssistImport
