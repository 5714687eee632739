/*
 * Changes libical's error setting once, inside a static's initialiser.
 */
#include "outlook/parametresical.h"

#include <libical/ical.h>

namespace Outlook {

void ParametrerIcal() {
  static const bool fait = [] {
    icalerror_set_errors_are_fatal(0);
    return true;
  }();
  (void)fait;
}

}  // namespace Outlook
