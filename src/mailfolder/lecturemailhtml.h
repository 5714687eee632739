#pragma once
// The plain text of an HTML mail body, for every reader of mail: one pass over the text,
// linear in its length whatever its nesting. Scripts, styles, the head and the title left
// out; paragraphs, list items, table cells and the other blocks each start a line, a <br>
// ends one; blanks collapsed as HTML does (kept inside <pre>); character references decoded
// (the named ones of HTML 4, numeric ones as browsers read them); non-breaking blanks made
// blanks; pictures leave nothing. Lines are joined by CR LF, the whole trimmed.
#include <QString>

namespace LectureMail {

QString HtmlVersTexte(const QString &html);

}  // namespace LectureMail
