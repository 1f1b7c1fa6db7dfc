#pragma once
// Pieces of the dialogue every family shows: questions on the left of rows 4 to 12, the
// answers echoed from column 45, and an example box at columns 55 to 74 with a black
// shadow one column to the right and one row below.

#include <string>

#include "worksheet/questions.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

// The numeric value of a key: a digit's value, 0 for anything else.
int keyValue(const std::string& key);

// Reads keys without echo until one's value lies in the range.
int readDigitCount(Session& session, const AnswerRange& range);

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
// at column 45 until it is in the count's range (a multiple of 3 from 3 to 99). The count
// keeps the value as typed (6.4 stays 6.4).
float readProblemCount(Session& session, int row);

// The count in the box from column 60 of a fresh box row: " (1 - ", the count printed as
// a number with its sign place and trailing blank, ")": " (1 -  12 )".
void showCountInBox(Console& console, int row, float problemCount);

// The count question of every dialogue: a rule above it, "Problems you want?" on the
// question row, the hint and the answer field on the row below, the count shown in the
// box, and a rule under it. Returns the count as typed.
float askProblemCount(Session& session, int questionRow);

}  // namespace tabulon
