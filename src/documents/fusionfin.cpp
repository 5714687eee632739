// The organisation chart codes and the closing steps of the merge.
#include "common/chaines.h"
#include "common/horloge.h"
#include "data/sql.h"
#include "documents/fusioninterne.h"

namespace Fusion::Interne {

namespace {

struct Regle {
  QStringList mots;
  bool siVide;  // an empty key text matches too
  const char *libelle;
};

const QList<Regle> &regles() {
  static const QList<Regle> r = {
      {{"DG", "ASSOCI", "PRESIDENT", "DIRIGEANT"}, false, "Direction"},
      {{"CONSEIL D'ADMINISTRATION", "ADMINISTRATEUR", "GERANT", "GENERAL"}, false, "Direction"},
      {{"RH", "HUMAIN", "RECRUTE"}, false, "Ressourceshumaines"},
      {{"ASSISTANT", "SECRETA"}, false, "Secretariat"},
      {{"DAF", "COMPTA", "DSI"}, false, "Comptabilite"},
      {{"SUPPORT", "INFORM"}, false, "Informatique"},
      {{"COMMERCIAL", "MARK"}, false, "Commercial"},
      {{"EXPLOITATION"}, true, "Exploitation"},
      {{"ACHAT", "APPRO"}, false, "Approvisionnement"}};
  return r;
}

const QStringList &services() {
  static const QStringList s = {"Direction",    "Secretariat",        "Comptabilite",
                                "Informatique", "Ressourceshumaines", "Commercial",
                                "Juridique",    "Exploitation",       "Approvisionnement"};
  return s;
}

}  // namespace

void PhaseOrganigramme(Travail &w) {
  if (!w.contientExact(QStringLiteral("#Direction#")) &&
      !w.contientExact(QStringLiteral("#Secretariat#")) &&
      !w.contientExact(QStringLiteral("#Comptabilite#")))
    return;
  const QList<Ligne> contacts = LireLignes(
      QStringLiteral("Contacts"),
      QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ? ORDER BY Num"), {w.numSoc});
  if (contacts.isEmpty()) return;
  for (const Ligne &c : contacts) {
    // A contact with neither service nor function is nowhere.
    if (c.nul(QStringLiteral("Service")) && c.nul(QStringLiteral("Fonction"))) continue;
    QString cle = TraitementChaines::Majuscules(c.texte(QStringLiteral("Service"))) +
                  TraitementChaines::Majuscules(c.texte(QStringLiteral("Fonction")));
    cle.replace(QChar(0xC9), u'E');
    for (const Regle &r : regles()) {
      bool trouve = r.siVide && cle.isEmpty();
      for (const QString &mot : r.mots) trouve = trouve || cle.contains(mot);
      if (trouve) cle = QString::fromLatin1(r.libelle);
    }
    const QString prenom = c.texte(QStringLiteral("Prenom"));
    const QString nom = c.texte(QStringLiteral("Nom"));
    if (c.nul(QStringLiteral("Prenom")) || prenom.size() <= 2) continue;
    // Someone the document already names (its addressee) is not listed again.
    if (w.t.toLower().contains(nom.toLower())) continue;
    const QString code = u'#' + TraitementChaines::NomPropre(cle).remove(u' ') + u'#';
    w.remplacerExact(code, w.v(prenom) + u' ' + w.v(nom) + QStringLiteral("<br>") + code);
  }
  for (const QString &s : services()) w.remplacerExact(u'#' + s + u'#', QString());
}

void PhaseFin(Travail &w) {
  w.remplacer(QStringLiteral("#nom#"), QString());
  w.remplacer(QStringLiteral("#prenom#"), QString());
  w.remplacer(QStringLiteral("#titre#"), QStringLiteral("Madame, Monsieur"));
  w.remplacer(QStringLiteral("#titrelong#"), QStringLiteral("Madame, Monsieur"));
  w.remplacerExact(QStringLiteral("#NationaliteCV#"), QString());
  w.remplacer(QStringLiteral("#-SautDePage-#"),
              QStringLiteral("<DIV STYLE=\"PAGE-BREAK-BEFORE: always\"></DIV>"));
  w.remplacer(QStringLiteral("#date#"), DateLongue(Horloge::aujourdhui()));
  if (w.t.startsWith(QLatin1String("%PDF"))) {
    w.remplacer(QStringLiteral("&nbsp"), QString());
    w.remplacer(QStringLiteral("<br>"), QStringLiteral(" - "));
  }
}

}  // namespace Fusion::Interne
