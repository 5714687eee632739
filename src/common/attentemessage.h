#pragma once
// Whether a message box waits for its answer. The box is not modal: its wait lets events
// run, so a click may close the very window whose handler asked. The screen registry keeps
// such a window alive (hidden) until no box waits any more.
namespace Systeme {

// Boxes (messages, save questions, questions with buttons) now waiting, nested ones counted.
int MessagesEnAttente();

}  // namespace Systeme
