#pragma once
// The editing surface of the HTML editors (template editor, letter window, mail composer): the
// page DHTML.html shipped in share/, shown in a PageWeb, with its frame "editor" in which the
// user types. Each window has its own working folder in the temporary folder (its copy of the
// page, the "email.html" the page opens with, its preview page), so two editors never load
// each other's text.
//
// Scripts run in the page give their results later: reading the text hands it to a callback,
// and every step (a load, a command, a read) waits for the one before it.
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class PageWeb;

class EditeurHtml : public QWidget {
  Q_OBJECT
 public:
  // `nomFenetre` names the working folder ("FormNewModeles"...).
  explicit EditeurHtml(const QString &nomFenetre, QWidget *parent = nullptr);
  ~EditeurHtml() override;

  QString Dossier() const { return m_dossier; }
  QString CheminPage() const;     // the working copy of DHTML.html
  QString CheminContenu() const;  // email.html
  QString CheminPrevisu() const;  // previsu.html

  // Loads `html` into the surface: writes email.html (its character-set declaration made
  // UTF-8) and opens the page again. False when the file cannot be written (nothing changes).
  bool Charger(const QString &html);
  // The surface's current HTML, handed to `rappel` (empty when the page could not answer).
  void Lire(std::function<void(const QString &)> rappel);
  // Runs a script text in the page; `rappel` gets its result.
  void Executer(const QString &script, std::function<void(const QVariant &)> rappel = {});
  // "editor.document.execCommand('<commande>',0,'<valeur>');" (no value: one argument only).
  void Commande(const QString &commande, const QString &valeur = QString());
  void CommandeSansValeur(const QString &commande);
  // Inserts HTML, or plain text, at the caret (the start of the body without one).
  void InsererHtml(const QString &html);
  void InsererTexte(const QString &texte);
  // The browser's own copy and paste at the caret.
  void Copier();
  void Coller();

  // Whether the text differs from the text the surface held once its last load was done (the
  // user typed, a command or an insertion ran), handed to `rappel` after the steps before.
  void Modifie(std::function<void(bool)> rappel);

  // The same two answers waited for, events running meanwhile (a window asked, as it closes,
  // whether it holds unsaved text). A page that does not answer within `delaiMs` counts as
  // changed, and its text as empty.
  bool ModifieAttendu(int delaiMs = 5000);
  QString LireAttendu(int delaiMs = 5000);

  // Whether steps are waiting or running.
  bool occupe() const { return m_occupe || !m_file.isEmpty(); }
  PageWeb *page() const { return m_page; }

  // A text as a JavaScript string literal.
  static QString LitteralJs(const QString &texte);

 signals:
  // Every queued step is done.
  void Pret();

 private:
  struct Etape {
    bool charger = false;
    QString script;
    std::function<void(const QVariant &)> rappel;
  };
  void ajouter(Etape e);
  void suivante();
  void finir(const Etape &e, const QVariant &resultat);

  QString m_dossier;
  PageWeb *m_page = nullptr;
  QQueue<Etape> m_file;
  bool m_occupe = false;
  bool m_pageOuverte = false;
  bool m_essaiOuverture = false;
  bool m_dansRappel = false;
  QString m_reference;  // the text as read right after the last load
  QList<Etape> m_ajoutsRappel;
  Etape m_enCours;
};
