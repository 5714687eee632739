#pragma once
// What the settings pages of the mail accounts, telephony and the other calendars need of the
// folders above them: the Google requests and consent (sync/), the modem line (shell/) and the
// POP3 client (mail/).

namespace Shell {

// Called by the start-up binding list; tests of those pages call it too.
void LierComptes();

}  // namespace Shell
