#pragma once
// The file-name cleaner the attachments go through (FormRecupMails.FileNValide).
#include <QString>

namespace CourrierRecu {

// Keeps the letters a-z A-Z, the digits, the accented letters of French and its neighbours,
// @ ° . _ ' ( ) ] { } - and the blank; drops every other character; runs of blanks shortened.
// Not trimmed.
QString FileNValide(const QString &texte);

}  // namespace CourrierRecu
