#pragma once

#include "CaptionCue.h"

#include <QList>
#include <QStringView>

// The dialogue of an Advanced SubStation Alpha (.ass) or SubStation Alpha (.ssa) script.
namespace AssFormat {

// The Dialogue lines of the [Events] section as cues, ordered by start time (scripts group their
// lines by style, not by time); the same line drawn on several layers is kept once. The fields are
// found through the section's Format line (SSA's and ASS's layouts when it has none), and the text
// is the rest of the line, commas included. Styles and override tags ({\...}) are dropped, since
// the overlay draws in the user's size and colour; drawings ({\p1}) are left out, "\N" and "\n"
// break the line and "\h" is a space.
QList<CaptionCue> read(QStringView text);

} // namespace AssFormat
