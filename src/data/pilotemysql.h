#pragma once
// The MySQL driver's own connections, verified by its client library (pilotemysql.cpp): the
// library's connection entry is defined by this program, which the driver reaches first; an
// opening watched by SurveillancePilote on its thread gets the verification asked for.
#include "data/verificationtls.h"

namespace Systeme {

// What the entry saw of the openings made while a SurveillancePilote is alive on its thread.
struct ConnexionPilote {
  int appels = 0;           // the driver's connections that went through the entry
  bool impossible = false;  // the library could not be told to verify: nothing was connected
  bool sansTLS = false;     // refused because the server offered no TLS
};

// For its life, the driver's connections opened on this thread are verified at `niveau`:
// Autorite, the chain of the server's certificate up to the authority given (which the library
// checks by itself whenever an authority file or folder is given); Identite, the name too.
class SurveillancePilote {
 public:
  explicit SurveillancePilote(VerificationTLS::Niveau niveau);
  ~SurveillancePilote();
  SurveillancePilote(const SurveillancePilote &) = delete;
  SurveillancePilote &operator=(const SurveillancePilote &) = delete;

  VerificationTLS::Niveau niveau() const { return m_niveau; }
  ConnexionPilote &vu() { return m_vu; }

 private:
  VerificationTLS::Niveau m_niveau;
  ConnexionPilote m_vu;
  SurveillancePilote *m_precedente;
};

}  // namespace Systeme
