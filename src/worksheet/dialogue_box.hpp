#pragma once
// Pieces of the dialogue every family shows: questions on the left of rows 4 to 12, the
// answers echoed from column 45, and an example box at columns 55 to 74 with a black
// shadow one column to the right and one row below.

#include <string>

#include "worksheet/session.hpp"

namespace tabulon {

// The numeric value of a key: a digit's value, 0 for anything else.
int keyValue(const std::string& key);

// Reads keys without echo until one's value lies from low to high.
int readDigitCount(Session& session, int low, int high);

// One row of the example box: 20 cells black on grey (or the text given) and the shadow
// cell after them; the box colours stay current.
void boxRow(Console& console, int row, const std::string& text = std::string(20, ' '));

// The top of the box: 20 grey cells without shadow, then bright colours.
void boxTop(Console& console, int row);

// The shadow under the box: 20 upper half blocks from column 56, black on blue.
void boxBottomShadow(Console& console, int row);

// A rule of 47 half blocks from column 4, yellow on blue.
void showRule(Console& console, int row, char block);

// The count of problems: the field at column 44 of the row is cleared and a number read
// at column 45 until it is 3 to 99 and its nearest whole number a multiple of 3. The count
// keeps the value as typed (6.4 stays 6.4).
float readProblemCount(Session& session, int row);

// How the count stands in the box: its plain text, " (1 -  12)", or printed as a number
// item with its trailing blank, " (1 -  12 )" (the decimal family's box).
enum class CountText { Plain, Printed };

// The count in the box as " (1 - " count ")" from column 60 of a fresh box row.
void showCountInBox(Console& console, int row, float problemCount,
                    CountText text = CountText::Plain);

// The count question of every dialogue: a rule above it, "Problems you want?" on the
// question row, the hint and the answer field on the row below, the count shown in the
// box, and a rule under it. Returns the count as typed.
float askProblemCount(Session& session, int questionRow, CountText text = CountText::Plain);

}  // namespace tabulon
