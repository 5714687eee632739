#pragma once
// A table from words to values for inner loops that look up every word of a text (a CV's
// normalisation, the word index): open addressing over views of texts that outlive the
// table's use, hashed by a fast keyed hash (Qt's string hash costs more than the rest of a
// CV's normalisation).
#include <QStringView>
#include <utility>
#include <vector>

namespace TablesVues {

// The hash of a text, keyed per process.
size_t hacherTexte(QStringView texte) noexcept;

template <class Valeur>
class TableVues {
 public:
  // Room for about `nombre` words without growing.
  explicit TableVues(qsizetype nombre = 16) { reserver(nombre); }

  qsizetype taille() const { return m_nombre; }
  // Empties the table, keeping its room.
  void vider() {
    if (m_nombre == 0) return;
    for (Case &c : m_cases) c.prise = false;
    m_nombre = 0;
  }
  void reserver(qsizetype nombre) {
    size_t n = 16;
    while (n < size_t(nombre) * 2) n *= 2;
    if (n > m_cases.size()) agrandir(n);
  }

  const Valeur *trouver(QStringView cle) const {
    for (size_t i = hacherTexte(cle) & masque();; i = (i + 1) & masque()) {
      const Case &c = m_cases[i];
      if (!c.prise) return nullptr;
      if (c.cle == cle) return &c.valeur;
    }
  }
  Valeur *trouver(QStringView cle) {
    return const_cast<Valeur *>(std::as_const(*this).trouver(cle));
  }
  // The value of `cle`, inserted with `valeur` when absent; second: whether it was inserted.
  // `cle` must stay valid as long as the table is used.
  std::pair<Valeur *, bool> inserer(QStringView cle, Valeur valeur) {
    if (size_t(m_nombre + 1) * 2 > m_cases.size()) agrandir(m_cases.size() * 2);
    for (size_t i = hacherTexte(cle) & masque();; i = (i + 1) & masque()) {
      Case &c = m_cases[i];
      if (!c.prise) {
        c = Case{cle, std::move(valeur), true};
        ++m_nombre;
        return {&c.valeur, true};
      }
      if (c.cle == cle) return {&c.valeur, false};
    }
  }

 private:
  struct Case {
    QStringView cle;
    Valeur valeur{};
    bool prise = false;
  };
  size_t masque() const { return m_cases.size() - 1; }
  void agrandir(size_t n) {
    std::vector<Case> anciennes(n);
    anciennes.swap(m_cases);
    m_nombre = 0;
    for (Case &c : anciennes)
      if (c.prise) inserer(c.cle, std::move(c.valeur));
  }

  std::vector<Case> m_cases;
  qsizetype m_nombre = 0;
};

}  // namespace TablesVues
