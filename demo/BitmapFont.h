// A 5 x 7 pixel font for the labels of the demo's picture: lower-case letters,
// digits, the capitals and signs the labels use.
#ifndef QORCLD_DEMO_BITMAP_FONT_H
#define QORCLD_DEMO_BITMAP_FONT_H

// The glyph of c as seven rows of five characters, '#' for a set pixel; null
// for a character the font lacks.
const char* const* Glyph(char c);

// Whether the glyph of c is drawn two rows lower: its seven rows are the
// x-height and a descender below the line.
bool Descends(char c);

#endif
