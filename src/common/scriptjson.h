#pragma once
// Evaluates a small command script written in JSON (an array of texts, nulls and
// commands) and returns the text it produces. Commands: alert, input, switch, set, get,
// if, return; any other command is left in the output as "<%NAME(args)%>".
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

#include "common/avis.h"

class cJSONScript {
 public:
  // `alerte` tells the user the message of an "alert" command, when the command runs (the
  // window that runs the script gives the message box); an empty one tells nothing.
  explicit cJSONScript(Systeme::Annonce alerte = {}) : m_alerte(std::move(alerte)) {}

  // The box that asks the user for a value: prompt, title, proposed value -> typed value.
  using Saisie =
      std::function<QString(const QString &invite, const QString &titre, const QString &defaut)>;
  // Program-wide input box (the shell binds the input box while the main window is shown);
  // unbound, the proposed value is taken as typed.
  static void DefinirSaisie(Saisie saisie);

  // Reads `sJSON` and returns the output of its elements joined; on a reading fault the empty
  // text, failed with the reader's error text for the caller to show.
  Systeme::AvisValeur<QString> Eval(const QString &sJSON);
  // Output of one value of the tree.
  QString ExecCommand(const QVariant &valeur);

  static constexpr int kProfondeurMax = 41;

 private:
  QString executerCommande(const QString &nom, const QVariant &arguments);
  QString evaluer(const QVariant &arguments, const QString &nom);

  Systeme::Annonce m_alerte;
  int m_profondeur = 0;
  QHash<QString, QString> m_variables;
};
