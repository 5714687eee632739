#pragma once
// Entry points of the in-process readers shared by the dispatcher and the fuzz targets.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ModLectureFic::Outils {

class ArchiveZip;

// How a reader fared with a file.
enum class Issue {
  Lu,          // the file is of the reader's kind and was read (its text may be short)
  NonReconnu,  // not a file of the reader's kind, or missing what the reader needs
  Refuse,      // of the reader's kind but past one of the limits: nothing is read
};

// The raw text of the .docx held by `archive` (see LireDocx): page headers, the body with
// its tables and text boxes, page footers, footnotes and endnotes.
QString texteDocx(const ArchiveZip &archive, Issue &issue);
// The same for an OpenDocument text (.odt, or .sxw of the older suite), see LireODT.
QString texteOdt(const ArchiveZip &archive, Issue &issue);
// The readers of the dispatcher: the text of the file, with how they fared.
QString lireDocx(const QString &chemin, Issue &issue);
QString lireOdt(const QString &chemin, Issue &issue);

// The lines of a PDF document held in `octets`, laid out raw (`brut`) or in reading order.
QStringList lignesPdf(const QByteArray &octets, bool brut);

// The line and character clean-up that the dispatcher applies to every reader's text.
QString nettoyerTexteLu(const QString &texte);

}  // namespace ModLectureFic::Outils
