#pragma once
// A call from a lower folder to work that a higher folder provides.
//
// The lower folder declares the operation once, as an object named like the function it
// stands for, and calls it like a function:
//
//   // data/processus.h
//   namespace ModProcessus {
//   extern Operation<void(int, int, int, const QString &)> LancerProcessus;
//   }
//   // data/processus.cpp
//   Operation<void(int, int, int, const QString &)> ModProcessus::LancerProcessus(
//       "ModProcessus::LancerProcessus");
//   // caller (any folder at or above data/)
//   ModProcessus::LancerProcessus(3, numSoc, numContact, categorie);
//
// The folder that does the work binds it in the shell's start-up binding list
// (shell/liaisons.cpp); tests bind recording stand-ins. Unbound, a call writes one line to
// the error log and answers the neutral value (a default-built result unless the
// declaration gives another one), so the hidden "Auto" copy and the tests never crash on a
// piece that is missing.
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

namespace OperationsInternes {
// Logs a call to an unbound operation (once per operation and per run).
void SignalerNonLiee(const char *nom, bool *dejaSignalee);
}  // namespace OperationsInternes

template <class Signature>
class Operation;

template <class R, class... A>
class Operation<R(A...)> {
  struct Vide {};

 public:
  using Fonction = std::function<R(A...)>;
  // The answer of an unbound call (nothing for a procedure).
  using Neutre = std::conditional_t<std::is_void_v<R>, Vide, R>;

  explicit Operation(const char *nom) : m_nom(nom) {}
  Operation(const char *nom, typename Operation::Neutre neutre)
      : m_nom(nom), m_neutre(std::move(neutre)) {}
  Operation(const Operation &) = delete;
  Operation &operator=(const Operation &) = delete;

  // Binds the provider (replaces the previous one); an empty function unbinds.
  void Lier(Fonction f) { m_fonction = std::move(f); }
  void Delier() { m_fonction = nullptr; }
  bool EstLiee() const { return static_cast<bool>(m_fonction); }
  const char *Nom() const { return m_nom; }

  R operator()(A... arguments) const {
    if (m_fonction) return m_fonction(std::forward<A>(arguments)...);
    OperationsInternes::SignalerNonLiee(m_nom, &m_signalee);
    if constexpr (!std::is_void_v<R>) return m_neutre;
  }

 private:
  const char *m_nom;
  Fonction m_fonction;
  Neutre m_neutre{};
  mutable bool m_signalee = false;
};
