#pragma once
// The small dialogs the windows and the shell's bindings give to the engines below them,
// which ask through a callback and open nothing themselves: a folder to choose, a text to type.
#include <QString>

class QWidget;

namespace Dialogues {

// The folder picker titled `titre` ("Select a folder." when null), opening on the desktop;
// "" when cancelled (or without a window system).
QString ChoisirDossier(const QString &titre = QString());
// The plain folder dialog titled `titre`, opening on `depart`: the folder as a clean path, ""
// when cancelled.
QString ChoisirDossierDepuis(const QString &titre, const QString &depart);
// The input box titled `titre` asking `invite`, `defaut` proposed, over `parent` (null: the
// window that asks, Systeme::FenetreDemandeuse), wide enough for its whole title; the typed
// text (empty, not null, when nothing was typed), or the null text when cancelled. `secret`
// hides what is typed.
QString SaisirTexte(QWidget *parent, const QString &titre, const QString &invite,
                    const QString &defaut = QString(), bool secret = false);

// The least width of a dialog whose title bar shows `titre` whole beside its buttons.
int LargeurPourTitre(const QWidget *dialogue, const QString &titre);

}  // namespace Dialogues
