#pragma once
// The mail-folder run of the import assistant: the applications of a folder of the local
// mail store (the inbox unless another is picked), from a start date up to the newest mail.
// Each document attachment is saved to the temporary folder, read in a worker and handed to
// the engine; a new candidate gets the mail in its journal, a status and an origin, and every
// candidate is linked to the recent open offers the mail quotes.
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include "mailfolder/lecturemail.h"

namespace AssistantImport {

struct ReglagesMails {
  QString dossier;    // "" for the inbox
  QString dateDebut;  // as typed
  bool toutScanner = false;
  bool queDesCV = false;
};

// The start date of a typed text: empty reads 01/01/1900, a text that is no date yesterday.
QDate DateDebutMails(const QString &texte);
// Positions (in the newest-first list) of the mails to integrate, oldest first: from the
// oldest mail found on or after `debut` (the scan stops at the 26th mail older than
// debut - 10 days after the last one found) up to the newest, without the mails older than
// `debut` unless `toutScanner`. Mails dated in the future are never found but are run when
// they lie in that range; undated mails are run.
QList<int> PositionsMails(const QList<Outlook::EnTeteMail> &mails, const QDate &debut,
                          bool toutScanner);
// Whether a mail with attachments is taken as an application.
bool EstCandidatureMail(const Outlook::MailLu &mail, bool queDesCV);
// Whether an attachment's name is of a document type the run reads.
bool PieceLisible(const QString &nom);

class ExecutionMails : public QObject {
  Q_OBJECT
 public:
  explicit ExecutionMails(const ReglagesMails &reglages, QObject *parent = nullptr);
  // Runs until its end; `arret` is read before each attachment and after each mail.
  void demarrer(const bool *arret);
  bool enCours() const { return m_enCours; }
  bool cvCree() const { return m_cvCree; }
  // False when the run stopped before it began (mail store unreachable): no end of run.
  bool allerEnFin() const { return m_allerEnFin; }

 signals:
  void message(const QString &texte);
  void libelle(const QString &texte);
  void titre(const QString &texte);
  void ligneAjoutee(const QString &ligne);
  void ligneRemplacee(const QString &ligne);
  void fichierCourant(const QString &chemin);
  void termine(bool arret);

 private:
  struct Piece {
    QString chemin, nom, texteMail;
    QDate jour;
  };
  void mailSuivant();
  void pieceSuivante();
  void analyser(const Piece &p, const QString &texte);
  void finir(bool arret);

  ReglagesMails m_reglages;
  const bool *m_arret = nullptr;
  QDate m_debut;
  QList<Outlook::EnTeteMail> m_mails;
  QList<int> m_positions;
  int m_rang = 0;
  QList<Piece> m_pieces;
  QList<Outlook::PieceJointe> m_contenus;
  bool m_enCours = false;
  bool m_cvCree = false;
  bool m_allerEnFin = true;
};

}  // namespace AssistantImport
