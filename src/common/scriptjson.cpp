/*
 * Runs a parsed JSON tree by recursion and gathers the text each node yields. Eval walks the top
 * level, ExecCommand turns one value into text, and executerCommande runs a named command, coming
 * back through evaluer for arguments that may themselves hold commands. Variables stay in the
 * object, so a later Eval on it still reads what an earlier one set; the input box is shared by
 * the whole program.
 */
#include "common/scriptjson.h"

#include "common/json.h"

namespace {

// Built on first use, so binding works whatever the order in which static objects are initialised.
cJSONScript::Saisie &saisieProgramme() {
  static cJSONScript::Saisie s;
  return s;
}

QString demander(const QString &invite, const QString &titre, const QString &defaut) {
  // Calling an empty std::function throws, hence the test.
  if (saisieProgramme()) return saisieProgramme()(invite, titre, defaut);
  return defaut;
}

// A scalar as text (numbers with "."); objects and arrays give nothing.
QString texteScalaire(const QVariant &v) {
  if (JSON::estNull(v)) return QStringLiteral("null");
  if (JSON::estNombre(v) || !v.isValid()) return JSON::texteNombre(v);
  if (v.metaType().id() == QMetaType::Bool)
    return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (JSON::estDictionnaire(v) || JSON::estTableau(v)) return QString();
  return v.toString();
}

}  // namespace

void cJSONScript::DefinirSaisie(Saisie saisie) {
  saisieProgramme() = std::move(saisie);
}

Systeme::AvisValeur<QString> cJSONScript::Eval(const QString &sJSON) {
  const QVariant arbre = JSON::AnalyserJSON(sJSON);
  const QString erreurs = JSON::ErreursAnalyse();
  if (!erreurs.isEmpty() || !arbre.isValid())
    return {QString(),
            Systeme::Avis::Echec(erreurs.isEmpty() ? QStringLiteral("Invalid JSON") : erreurs)};
  // A script is an array; an object at the top is taken as one command. Numbers and
  // Booleans at the top are written like anywhere else.
  if (JSON::estDictionnaire(arbre)) return ExecCommand(arbre);
  QString sortie;
  // ["a", null, {"return":"b"}] gives "anullb": texts are copied as they are, the rest is
  // executed.
  for (const QVariant &element : arbre.toList()) {
    if (JSON::estNull(element))
      sortie += QStringLiteral("null");
    else if (element.metaType().id() == QMetaType::QString)
      sortie += element.toString();
    else
      sortie += ExecCommand(element);
  }
  return sortie;
}

QString cJSONScript::ExecCommand(const QVariant &valeur) {
  // Counts the ExecCommand calls still open, arguments included. The 42nd nested call puts this
  // text in the output instead of failing Eval, and leaves before the increment so that the count
  // stays balanced.
  if (m_profondeur >= kProfondeurMax) return QStringLiteral("ERROR: Nesting level exceeded.");
  ++m_profondeur;
  QString sortie;
  if (JSON::estTableau(valeur)) {
    for (const QVariant &item : valeur.toList()) sortie += ExecCommand(item);
  } else if (JSON::estDictionnaire(valeur)) {
    const JSON::Dictionnaire d = JSON::dictionnaire(valeur);
    // An object with several keys is several commands, their outputs joined. The name is lowered
    // for the dispatch, but the value is fetched by the key as written.
    for (const QString &cle : d.cles()) sortie += executerCommande(cle.toLower(), d.valeur(cle));
  } else {
    sortie = texteScalaire(valeur);
  }
  --m_profondeur;
  return sortie;
}

// Executes the argument, so a "set" or "alert" inside it takes effect: call it only for the branch
// that is wanted.
QString cJSONScript::evaluer(const QVariant &arguments, const QString &nom) {
  return ExecCommand(JSON::dictionnaire(arguments).valeur(nom));
}

QString cJSONScript::executerCommande(const QString &nom, const QVariant &arguments) {
  // Arguments of the wrong kind (a text where an object is expected) read as an empty
  // object: the command then works on empty values.
  const JSON::Dictionnaire args = JSON::dictionnaire(arguments);
  if (nom == QLatin1String("alert")) {
    Systeme::Annoncer(m_alerte, evaluer(arguments, QStringLiteral("message")));
    return QString();
  }
  if (nom == QLatin1String("input")) {
    return demander(evaluer(arguments, QStringLiteral("prompt")),
                    evaluer(arguments, QStringLiteral("title")),
                    evaluer(arguments, QStringLiteral("default")));
  }
  if (nom == QLatin1String("switch")) {
    const QString cas = evaluer(arguments, QStringLiteral("case"));
    // The first match wins and only its "return" is executed. An item's own "case" is read as a
    // plain scalar, never run, and an item without one is passed over.
    for (const QVariant &item : args.valeur(QStringLiteral("items")).toList()) {
      const JSON::Dictionnaire i = JSON::dictionnaire(item);
      if (i.contient(QStringLiteral("case")) &&
          texteScalaire(i.valeur(QStringLiteral("case"))).compare(cas, Qt::CaseInsensitive) == 0)
        return evaluer(item, QStringLiteral("return"));
    }
    return evaluer(arguments, QStringLiteral("default"));
  }
  if (nom == QLatin1String("set")) {
    // The value is executed now and kept as text; "get" does not run it again.
    m_variables.insert(texteScalaire(args.valeur(QStringLiteral("name"))),
                       evaluer(arguments, QStringLiteral("value")));
    return QString();
  }
  if (nom == QLatin1String("get")) {
    const QString v = m_variables.value(texteScalaire(args.valeur(QStringLiteral("name"))));
    // A variable set to an empty text counts as absent and gives the default.
    return v.isEmpty() ? evaluer(arguments, QStringLiteral("default")) : v;
  }
  if (nom == QLatin1String("if")) {
    const QString v1 = evaluer(arguments, QStringLiteral("value1"));
    const QString v2 = evaluer(arguments, QStringLiteral("value2"));
    const QString type = texteScalaire(args.valeur(QStringLiteral("type"))).toLower();
    // Order is that of the characters, not of numbers: "10" against "9" gives c < 0, so "lt"
    // holds. Only "eq" ignores case.
    const int c = v1.compare(v2, Qt::CaseSensitive);
    // An unknown type stays false and takes the "false" branch.
    bool vrai = false;
    if (type == QLatin1String("eq"))
      vrai = v1.compare(v2, Qt::CaseInsensitive) == 0;
    else if (type == QLatin1String("gt"))
      vrai = c > 0;
    else if (type == QLatin1String("lt"))
      vrai = c < 0;
    else if (type == QLatin1String("gte"))
      vrai = c >= 0;
    else if (type == QLatin1String("lte"))
      vrai = c <= 0;
    return evaluer(arguments, vrai ? QStringLiteral("true") : QStringLiteral("false"));
  }
  // Gives its scalar without stopping the script; what follows still runs.
  if (nom == QLatin1String("return")) return texteScalaire(arguments);

  // Unknown commands keep their values but lose the argument names, and nothing inside is
  // executed: {"foo":{"a":"x","b":"y"}} gives "<%FOO(x,y)%>". A nested object leaves an empty
  // place.
  QString texteArgs;
  if (JSON::estDictionnaire(arguments)) {
    QStringList valeurs;
    for (const QString &cle : args.cles()) valeurs << texteScalaire(args.valeur(cle));
    texteArgs = valeurs.join(QLatin1Char(','));
  } else {
    texteArgs = texteScalaire(arguments);
  }
  return QStringLiteral("<%") + nom.toUpper() + QLatin1Char('(') + texteArgs +
         QStringLiteral(")%>");
}
