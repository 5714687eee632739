#pragma once
// libical as this program uses it: its errors recorded in icalerrno, never fatal (libical's
// default stops the program on a broken file). Called before each use; cheap after the first.
namespace Outlook {

void ParametrerIcal();

}  // namespace Outlook
