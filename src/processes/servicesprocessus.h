#pragma once
// What the processes need of the folders beside and above them: the mail merge, the mail
// sending, the users' message log and the company screen. The shell binds them at start-up;
// unbound, each answers its neutral value (no merge, no mail sent, nothing shown).
#include <QString>

#include "common/operation.h"

namespace ModProcessus {

// The template `modele` merged for a company, a contact (-1: the company's first one) and a
// candidate (-1: none), with no screen's fields: the work runs unattended.
extern Operation<QString(const QString &modele, qint32 numSoc, qint32 numContact, qint32 numCV)>
    FusionnerModele;

// A template mail merged for a company and a contact (negative: none) as every path that
// sends a template merges it: the subject as plain text, the body as HTML.
struct MailFusionne {
  QString sujet, corps;
};
extern Operation<MailFusionne(const QString &sujet, const QString &corps, qint32 numSoc,
                              qint32 numContact)>
    FusionnerMail;

// A mail of a task, handed to the program's one sending entry: whether it went out, or was
// only handed to the desktop mail client (shown there: the user sends it, or not), and why it
// failed (French; empty when it did not, or the path kept it to itself).
struct MailTache {
  QString expediteur, destinataire, sujet, texte, html;
};
enum class EnvoiTache { Echec, Envoye, RemisAuClient };
struct EnvoiMailTache {
  EnvoiMailTache(EnvoiTache i = EnvoiTache::Echec, QString r = {})
      : issue(i), raison(std::move(r)) {}
  EnvoiTache issue;
  QString raison;
};
extern Operation<EnvoiMailTache(const MailTache &mail)> EnvoyerMailTache;

// Appends a message to the users' message log (the status strip's log).
extern Operation<void(const QString &texte)> EcrireLogUtilisateurs;

// The company card shows company `numSoc`: its category field takes `categorie`.
extern Operation<void(qint64 numSoc, const QString &categorie)> AfficherCategorieFiche;
// Categories changed: the company list, when sorted by category, is rebuilt without its
// search text.
extern Operation<void()> ActualiserListeCategories;

}  // namespace ModProcessus
