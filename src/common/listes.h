#pragma once
// Fixed word lists shipped with the program under share/lists/ ($TAMSROW_SHARE/lists/ when
// that variable is set). A list file is UTF-8 text:
// one entry per line, "[name]" starts a section, lines starting with "#" and empty lines
// are skipped, and an entry between double quotes keeps its blanks exactly.
#include <QHash>
#include <QString>
#include <QStringList>

namespace Listes {

// Sections of share/lists/<fichier>, by name; entries before any section header go to
// the section "". A missing or unreadable file gives no section and an error-log entry.
QHash<QString, QStringList> Charger(const QString &fichier);

// One section of a shipped list file, loaded once and kept for the life of the program.
const QStringList &Section(const QString &fichier, const QString &section);

}  // namespace Listes
