#pragma once
// The chat's rules, apart from its window. The chat file is the users' message log
// Marbec.dat of the base folder, which the status strip also writes: one physical line per
// message, "hh:mm XX : text" for everybody or "hh:mm XX : Name > text" for one user (XX the
// sender's initials, Name the addressee as listed). A "§" inside a line reads as a line break.
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ReglesTchat {

// The chat file: Marbec.dat in the base folder; on a MySQL base, the attachments setting with
// its "(MySQL)" marker made the file's name. Empty when neither is known.
QString Chemin();

// How a reader knows the file changed: its time of last write and its size.
struct Signature {
  bool existe = false;
  QDateTime modifie;
  qint64 taille = -1;
  bool operator==(const Signature &o) const {
    return existe == o.existe && modifie == o.modifie && taille == o.taille;
  }
  bool operator!=(const Signature &o) const { return !(*this == o); }
};
Signature SignatureFichier(const QString &chemin);

// The file as a reader sees it: every physical line followed by CR LF, then every "§" made a
// CR LF. False in `ok` when it could not be read.
QString Lire(const QString &chemin, bool *ok = nullptr);
// Keeps the last `n` characters of a longer text and then, when its first CR LF begins
// before the 50th character, drops the partial line up to and including it; every double
// CR LF is then made one.
QString Couper(const QString &texte, int n);

// The addressee of a message line: the text from its 12th character up to the blank before
// its first ">", when that ">" stands after the 10th character; empty for a public line.
QString Destinataire(const QString &ligne);
// The history a station shows, from a text read and cut: each line ended by CR LF, the last
// piece left out; a private line only when it is for `utilisateur` or sent under `initiales`.
QString Filtrer(const QString &texte, const QString &utilisateur, const QString &initiales);
// Everything a refresh does to the file's text: cut to its last 250 characters, filtered.
QString Historique(const QString &texte, const QString &utilisateur, const QString &initiales);

// "clear", "effacer" or "cls" in any case (and nothing else) clears the history.
bool EstEffacement(const QString &saisie);
// The text handed to the message-log writer for `saisie` typed to `destinataire` ("Tous":
// everybody): line breaks made blanks, "Name > " in front of a private message.
QString TexteMessage(const QString &destinataire, const QString &saisie);

// The entries of the user list.
enum Image { ImageUtilisateur = 1, ImageUtilisatrice = 2, ImageTous = 5 };
struct Entree {
  QString nom;
  int image = ImageUtilisateur;
};
// "Tous" first, then the users of `liste` in their order, leaving out empty names, "Systeme"
// and the user's own company name.
QList<Entree> Entrees(const QStringList &liste, const QString &raisonSociale);

// What the window shows of a user.
struct Details {
  QString ordinateur;
  QString profil;
  QString derniereAction;
};
// The user's row (computer, administrator right) and last action recorded as it happened
// within one day of now. Best effort: a failing query leaves its labels empty.
Details LireDetails(const QString &utilisateur);

// The colours of the history's flash, in order (the last one is followed by white).
QList<QColor> CouleursFlash();

}  // namespace ReglesTchat
