#pragma once
// Recording stand-ins for what the event operations reach: the screens they refresh through
// the registry (one recording screen class under every name), the operations of later
// folders (Outlook, processes, the company tree) and the message box.
#include <QDate>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <memory>

#include "common/message.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

// The company screen's name in the registry, and a call it recorded.
inline QString ecranSocietes() {
  return QStringLiteral("FormProspect");
}
inline QString appelSocietes(const QString &appel) {
  return ecranSocietes() + QLatin1Char('.') + appel;
}

// Ticks or clears the check-box setting `cle`.
void regler(const char *cle, bool coche);

class EcranTemoin : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num MEMBER Num)
  Q_PROPERTY(QString Dt MEMBER Dt)
  Q_PROPERTY(QString NumSoc MEMBER NumSoc)
  Q_PROPERTY(QStringList LibelleFree MEMBER LibelleFree)
  Q_PROPERTY(QString Free4 MEMBER Free4)
  Q_PROPERTY(QString Utilisateur MEMBER Utilisateur)

 public:
  EcranTemoin(const QString &nom, QStringList *journal) : m_journal(journal) { setObjectName(nom); }
  qint64 Num = 0;
  QString Dt, NumSoc, Free4, Utilisateur;
  QStringList LibelleFree;

  Q_INVOKABLE void InitSuivi() { noter(QStringLiteral("InitSuivi")); }
  Q_INVOKABLE void SupprAlerte(qint64 n) {
    noter(QStringLiteral("SupprAlerte ") + QString::number(n));
  }
  Q_INVOKABLE void ActualiserActions() { noter(QStringLiteral("ActualiserActions")); }
  Q_INVOKABLE void ActualiserJour(const QDate &jour) {
    noter(QStringLiteral("ActualiserJour ") + jour.toString(QStringLiteral("dd/MM/yyyy")));
  }
  Q_INVOKABLE void ActualiserTout() { noter(QStringLiteral("ActualiserTout")); }
  Q_INVOKABLE void ActualiserTaches2030() { noter(QStringLiteral("ActualiserTaches2030")); }
  Q_INVOKABLE void MajEvt(qint64 n) { noter(QStringLiteral("MajEvt ") + QString::number(n)); }
  Q_INVOKABLE void AfficherSuiviCV() { noter(QStringLiteral("AfficherSuiviCV")); }

 private:
  void noter(const QString &quoi) { m_journal->append(objectName() + QLatin1Char('.') + quoi); }
  QStringList *m_journal;
};

// One test's bench: a fresh base of the engine holding companies 5 to 8 (the events of the
// tests name them), the current user "Paul", the recording stand-ins bound, the message box
// answered from a queue (Ok by default).
class Banc {
 public:
  explicit Banc(Support::Moteur moteur);
  ~Banc();
  bool ouvert() const { return base->ouverte(); }
  const char *erreur() const { return base->erreur(); }

  // Screen `nom` loaded (registered as a recording screen), shown or hidden.
  EcranTemoin *ecran(const QString &nom, bool visible = true);
  // The screens the operations refresh, all shown, the company card on `numSoc`.
  void toutesVues(qint64 numSoc);

  // A row of Evenements; returns its number.
  qint64 evenement(qint64 numSoc, const QDateTime &date, const QDateTime &creation,
                   const QString &detail, const QString &utilisateur = QStringLiteral("Paul"));
  // The stored row (empty when gone).
  QVariantMap ligne(qint64 num) const;
  int nombreLignes() const;

  // A company tree: group "A" holding s<n> of each given number, group "B" holding s99; the
  // companies of those numbers are created when the base lacks them.
  void arbre(const QList<qint64> &societes);
  int image(const QString &cle) const;  // picture number of the node, -1 when none
  void fixerImage(const QString &cle, int image);

  Support::Environnement env;
  std::unique_ptr<Support::BaseDeTest> base;
  QStringList journal;               // refreshes, in order
  QList<QVariantList> outlook;       // MajEvtOutlook calls
  QList<QVariantList> processus;     // LancerProcessus calls
  QList<bool> ligneAuMomentOutlook;  // whether the row still existed at each Outlook call
  QTreeWidget liste;
  Systeme::RepondeurEnregistreur messages;
};
