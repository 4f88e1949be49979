#pragma once

#include <QString>

// Characters that change what a terminal or a line of text shows without being seen themselves:
// control characters (C0, DEL, C1), which can move the cursor, recolour or retitle a terminal,
// and the marks that turn the writing direction (U+200E, U+200F, U+202A-U+202E, U+2066-U+2069,
// U+061C), which make a name read as another.
bool Is_Hidden_Character(char32_t c);

// text with every hidden character written out: C0 controls as \x1b, DEL, C1 controls and the
// direction marks as \u202e (which JSON reads back as the same character, so JSON stays valid).
// keep_line_ends keeps line feeds and tabs as they are (a printout of several lines).
QString Escape_Hidden_Characters(const QString& text, bool keep_line_ends = false);
