#pragma once
// The mail composer (FormEnvoiMail, "Message"): the action bar (send, reply, attach, signature,
// templates, mail settings), the sender and recipient lines with the proposals of the card
// company's contacts, the subject and the sending options; the formatting bar over the editing
// surface on the left, the e-mail templates and the attachments on the right.
//
// Other screens fill it through its properties (Destinataire, NumSoc, NumContact, Nom, Prenom,
// Sujet...) and its operations reached by name: AfficherRepondre(), InitListe(),
// AfficherModele(name), AfficherCorps(html), Repondre_Click(), ImageBouton_Click(index),
// File1_Refresh(). Its rules live in composeregles.h.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

#include "common/editions.h"

class EditeurHtml;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// An editing window: a message written and not sent is kept as a draft, dropped or kept on
// screen as the user answers, on every way out.
class FormEnvoiMail : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(QString Emetteur READ emetteur WRITE setEmetteur)
  Q_PROPERTY(QString Destinataire READ destinataire WRITE setDestinataire)
  Q_PROPERTY(QString Copie READ copie WRITE setCopie)
  Q_PROPERTY(QString CopieI READ copieI WRITE setCopieI)
  Q_PROPERTY(QString Sujet READ sujet WRITE setSujet)
  Q_PROPERTY(qint64 NumSoc MEMBER m_numSoc)
  Q_PROPERTY(bool SansSociete MEMBER m_sansSociete)
  Q_PROPERTY(qint64 NumContact MEMBER m_numContact)
  Q_PROPERTY(QString Nom MEMBER m_nom)
  Q_PROPERTY(QString Prenom MEMBER m_prenom)
  Q_PROPERTY(qint64 NumCV MEMBER m_numCV)
  Q_PROPERTY(int OutlookEnvoiIndirect MEMBER m_outlookEnvoiIndirect)

 public:
  explicit FormEnvoiMail(QWidget *parent = nullptr);
  ~FormEnvoiMail() override;

  // --- operations reached by name ------------------------------------------------------
  Q_INVOKABLE void AfficherRepondre();
  Q_INVOKABLE void InitListe();
  Q_INVOKABLE void ImageBouton_Click(int Index);
  Q_INVOKABLE void AfficherModele(const QString &NomModele);
  Q_INVOKABLE void Repondre_Click();
  // Puts `html` into the editing surface as the whole body.
  Q_INVOKABLE void AfficherCorps(const QString &html);
  // A draft kept earlier (the text of its follow-up event) shown again to be finished and
  // sent: its sender, addressees, subject and text; its attachments are named in its text.
  // False when `detail` is no draft.
  Q_INVOKABLE bool ReprendreBrouillon(const QString &detail);
  Q_INVOKABLE void File1_Refresh();
  Q_INVOKABLE void Envoyer();

  void InsererSignature();
  void AjouterPJ_Click();
  void Image1_Click(int index);
  void UtiliserMailSoc_Click();
  void MEF_Click(int index);
  // The body as the surface holds it, handed to `rappel` ("" when the page did not answer).
  void LireContenu(std::function<void(const QString &)> rappel);
  // Adds files to the attachments (dropped, pasted or chosen); the number added.
  int AjouterFichiers(const QStringList &chemins);

  // Whether a send or a step of the editing surface is under way.
  bool occupe() const;

  // --- the way out (common/editions.h) -----------------------------------------------------
  // A message typed, or one whose send failed, that was neither sent nor kept.
  bool EditionEnCours() const override;
  // Keeps it as a draft: an event "Brouillon d'E-mail" in the follow-up of its company (filed
  // without a company when it has none), with its sender, addressees, subject, text and the
  // names of its attachments, read there and opened as any event of the follow-up.
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override { m_abandonne = true; }
  QString QuestionSortie() const override;
  // The number of the last draft kept (0 when none).
  qint64 brouillon() const { return m_brouillon; }
  bool envoiEnCours() const { return m_envoi; }

  QString emetteur() const;
  void setEmetteur(const QString &t);
  QString destinataire() const;
  void setDestinataire(const QString &t);
  QString copie() const;
  void setCopie(const QString &t);
  QString copieI() const;
  void setCopieI(const QString &t);
  QString sujet() const;
  void setSujet(const QString &t);

  // The file dialog of the add button (tests put an answer in its place): the chosen files,
  // none when cancelled.
  static std::function<QStringList(const QString &dossierInitial)> &choisirFichiers();

  // Controls (names of the window).
  std::array<QToolButton *, 6> ImageBouton{};
  QLineEdit *Emetteur = nullptr, *Destinataire = nullptr, *Copie = nullptr, *CopieI = nullptr,
            *Sujet = nullptr, *Text1 = nullptr;
  QLabel *UtiliserMailSoc = nullptr;
  QMap<int, QToolButton *> Image1;  // 0 beside Destinataire, 7 beside Copie, 2 beside CopieI
  QCheckBox *HautePriorite = nullptr, *AccuseReception = nullptr, *AvisLecture = nullptr,
            *Outlookavantenvoi = nullptr;
  QListWidget *ListeModeles = nullptr, *List1 = nullptr, *List2 = nullptr, *File1 = nullptr;
  QPushButton *AjouterPJ = nullptr;
  QMap<int, QToolButton *> MEF;
  QLabel *Copier = nullptr, *Coller = nullptr;
  EditeurHtml *HTMLED = nullptr;

 protected:
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  void construire();
  void placer();
  void ouvrir();
  void placerSous(QListWidget *liste, QWidget *champ);
  void List1_Click(QListWidgetItem *item);
  void List2_Change(QListWidgetItem *item);
  void ListeModeles_Click(QListWidgetItem *item);
  void poursuivreEnvoi(const QString &corps, const QStringList &pj);
  void detruire();
  // The user's close: a message being written is dropped only once the user agrees.
  void fermerSiAccepte();

  // The company and contact the message is about: -1 until written, then the company card's
  // when the window opens; 0 for none.
  qint64 m_numSoc = -1;
  // The message answers or forwards what belongs to no company (a mail from a sender who is
  // no contact): it is filed with none, never with the company shown on the card.
  bool m_sansSociete = false;
  qint64 m_numContact = -1;
  qint64 m_numCV = 0;
  QString m_nom = QStringLiteral("nom");
  QString m_prenom;
  int m_outlookEnvoiIndirect = 0;
  int m_dernierBouton = -1;
  // Every contact of the copy list is ticked for Copie / CopieI.
  bool m_tousCopie = false, m_tousCopieI = false;
  int m_champListe2 = 7;       // the field the copy list serves
  bool m_cochesAuto = false;   // ticks set by the rules, not by the user
  bool m_envoi = false;        // a send is under way
  int m_attente = 0;           // reads of the surface waited on
  bool m_fermeture = false;    // the close question is under way
  bool m_envoiEchoue = false;  // the last send failed: the message is still to send
  bool m_abandonne = false;    // the user chose to drop the message
  qint64 m_brouillon = 0;
};
