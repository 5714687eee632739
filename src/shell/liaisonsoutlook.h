#pragma once
// The local mail folder's operations (inbox reading, contacts, calendar) bound to the
// received-mail store, the start-up and "Auto" steps and the import assistant.
namespace Shell {
void LierOutlook();
}
