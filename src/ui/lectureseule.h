#pragma once
// A record the user may see but not change opens read-only, visibly, before anything is typed:
// a notice on the card itself says so and why, its fields and the commands that would change it
// are greyed. One look and one text on every card that the table of rights governs (the
// company card, the contact window, the event card, the finance document, the candidate card).
// The writers refuse the write anyway (data/portail.h): this is the courtesy of saying it first.
#include <QLabel>
#include <QList>
#include <QString>

class QWidget;

namespace LectureSeule {

// "Lecture seule : vous n'avez pas les droits suffisants pour modifier cette fiche".
QString Texte();
// The same on one short line, for a card with no room for two: "Lecture seule : droits
// insuffisants" (the whole sentence on its pointer).
QString TexteCourt();

// The notice of a card, named "AvisLectureSeule", hidden until Appliquer shows it. The card
// places it (a layout, or a place of its own over what it covers); `court`: TexteCourt().
QLabel *CreerAvis(QWidget *parent, bool court = false);

// Shows `avis` when `lecture`, hides it otherwise. Each of `controles` is greyed while
// `lecture` (a one-line field or a command disabled, with the refusal on its pointer; a text of
// several lines kept scrollable and selectable, read-only and greyed) and given back, when
// `lecture` ends, the state it had before. Calling it again with the same `lecture` changes
// nothing.
void Appliquer(QLabel *avis, bool lecture, const QList<QWidget *> &controles);

// Whether `w` is greyed by Appliquer.
bool Grise(const QWidget *w);

}  // namespace LectureSeule
