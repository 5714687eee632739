#pragma once
// A long piece of work the user waits for (a print preview, a report, an import): the busy
// pointer shows while it runs, and the same work asked again meanwhile (a second click while
// events keep running) starts nothing.
//
//   TravailLong travail(QStringLiteral("ApercuAvantImpression"));
//   if (travail.refuse()) return;   // the first one is still running
//   ... work; once the user has something to look at: travail.finirAttente();
#include <QString>

class TravailLong {
 public:
  explicit TravailLong(const QString &nom);
  ~TravailLong();
  TravailLong(const TravailLong &) = delete;
  TravailLong &operator=(const TravailLong &) = delete;

  // The same work already runs: this one does nothing (no pointer either).
  bool refuse() const { return m_refuse; }
  // The user has something to look at: the pointer comes back, the work stays the only one.
  void finirAttente();

  // Whether work `nom` runs now.
  static bool EnCours(const QString &nom);

 private:
  QString m_nom;
  bool m_refuse = false;
  bool m_curseur = false;
};
