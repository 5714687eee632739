// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro
// of Qt: it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "mailfolder/lecturemail.h"
// clang-format on

#include <QDir>
#include <QFile>
#include <algorithm>

#include "mailfolder/boitereception.h"
#include "mailfolder/lecturemailhtml.h"
#include "mailfolder/lecturemailmime.h"

namespace Outlook {

MailLu LireMail(const QString &chemin) {
  MailLu m;
  m.chemin = chemin;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return m;
  GMimeMessage *message = LectureMail::Analyser(f.readAll());
  if (!message) return m;
  m.ok = true;
  m.sujet = LectureMail::SujetMail(message);
  m.recu = LectureMail::DateMail(message);
  const LectureMail::Expediteur de = LectureMail::ExpediteurMail(message);
  m.expediteur = de.adresse;
  m.nomExpediteur = de.nom;
  const LectureMail::Structure s = LectureMail::Parcourir(message);
  if (s.texte) m.corps = LectureMail::TexteDePartie(s.texte);
  if (m.corps.isEmpty() && s.html) m.corps = LectureMail::HtmlVersTexte(s.texteHtml);
  for (const LectureMail::Piece &p : s.pieces)
    m.pieces.append({p.nom, LectureMail::ContenuPiece(p)});
  g_object_unref(message);
  return m;
}

QList<EnTeteMail> MailsDossier(const QString &dossier) {
  const QDir d(dossier);
  QList<EnTeteMail> mails;
  for (const QString &n : d.entryList({u"*.eml"_qs}, QDir::Files, QDir::Name)) {
    // Only the headers are needed to sort; the whole mail is read when its turn comes.
    const QString chemin = d.filePath(n);
    mails.append({chemin, DateEnvoiEntetes(EntetesFichier(chemin))});
  }
  std::stable_sort(mails.begin(), mails.end(), [](const EnTeteMail &a, const EnTeteMail &b) {
    if (a.recu.isValid() != b.recu.isValid()) return a.recu.isValid();
    return a.recu > b.recu;
  });
  return mails;
}

bool EnregistrerPiece(const PieceJointe &piece, const QString &chemin) {
  QFile::remove(chemin);
  QFile f(chemin);
  return f.open(QIODevice::WriteOnly) && f.write(piece.contenu) == piece.contenu.size() &&
         f.flush();
}

}  // namespace Outlook
