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
//
// Every operation enters the registry below when it is built (at static initialisation for
// the operations of namespace scope), so that a test can run the start-up binding list and
// name each operation it leaves unbound. An operation that the program may leave unbound
// says so in its declaration, with the reason:
//
//   Operation<void()> X("Module::X", Optionnelle{"the screen binds it while it is shown"});
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// Marks an operation that the program may leave unbound; `raison` says why.
struct Optionnelle {
  const char *raison;
};

namespace OperationsInternes {
// Logs a call to an unbound operation (once per operation and per run).
void SignalerNonLiee(const char *nom, bool *dejaSignalee);
}  // namespace OperationsInternes

// What the registry knows of every operation, whatever its signature.
class OperationDeclaree {
 public:
  OperationDeclaree(const OperationDeclaree &) = delete;
  OperationDeclaree &operator=(const OperationDeclaree &) = delete;

  const char *Nom() const { return m_nom; }
  bool EstOptionnelle() const { return m_raison != nullptr; }
  // Why the program may leave it unbound (nullptr: it must be bound).
  const char *RaisonOptionnelle() const { return m_raison; }
  virtual bool EstLiee() const = 0;
  virtual void Delier() = 0;

 protected:
  OperationDeclaree(const char *nom, const char *raison);
  ~OperationDeclaree();

 private:
  const char *m_nom;
  const char *m_raison;
};

namespace RegistreOperations {
// Every operation that exists now, in order of construction.
std::vector<OperationDeclaree *> Toutes();
// The names of the operations that are neither bound nor optional, sorted.
QStringList NonLiees();
// Unbinds every operation whose name begins with `prefixe` ("Modes::"): tests.
void DelierEspace(const char *prefixe);
}  // namespace RegistreOperations

template <class Signature>
class Operation;

template <class R, class... A>
class Operation<R(A...)> final : public OperationDeclaree {
  struct Vide {};

 public:
  using Fonction = std::function<R(A...)>;
  // The answer of an unbound call (nothing for a procedure).
  using Neutre = std::conditional_t<std::is_void_v<R>, Vide, R>;

  explicit Operation(const char *nom) : OperationDeclaree(nom, nullptr) {}
  Operation(const char *nom, Optionnelle o) : OperationDeclaree(nom, o.raison) {}
  Operation(const char *nom, typename Operation::Neutre neutre)
      : OperationDeclaree(nom, nullptr), m_neutre(std::move(neutre)) {}
  Operation(const char *nom, typename Operation::Neutre neutre, Optionnelle o)
      : OperationDeclaree(nom, o.raison), m_neutre(std::move(neutre)) {}
  ~Operation() = default;

  // Binds the provider (replaces the previous one); an empty function unbinds.
  void Lier(Fonction f) { m_fonction = std::move(f); }
  void Delier() override { m_fonction = nullptr; }
  bool EstLiee() const override { return static_cast<bool>(m_fonction); }
  explicit operator bool() const { return EstLiee(); }
  // A copy of the provider, for a call made later on another thread (empty when unbound).
  Fonction Liaison() const { return m_fonction; }
  // The same as Lier, for the bindings written as assignments (`ops.X = [] {...};`).
  Operation &operator=(Fonction f) {
    Lier(std::move(f));
    return *this;
  }

  R operator()(A... arguments) const {
    if (m_fonction) return m_fonction(std::forward<A>(arguments)...);
    OperationsInternes::SignalerNonLiee(Nom(), &m_signalee);
    if constexpr (!std::is_void_v<R>) return m_neutre;
  }

 private:
  Fonction m_fonction;
  Neutre m_neutre{};
  mutable bool m_signalee = false;
};
