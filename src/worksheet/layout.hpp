#pragma once
// The fixed sizes of the screens and the paper that more than one family relies on.

namespace tabulon {

// Problems stand three to a row on every worksheet and answer key.
inline constexpr int kProblemsPerRow = 3;
// A stacked or long-division worksheet page holds four rows; an answer-key page sixteen.
inline constexpr int kProblemsPerPage = 12;
inline constexpr int kAnswersPerKeyPage = 48;
// The widest text that can be centred on an 80-column screen row (column 40 - 79 div 2 = 1).
inline constexpr int kWidestCentredText = 79;
// Row 23 carries the printing status lines, 79 characters wide.
inline constexpr int kStatusRow = 23;
inline constexpr int kStatusWidth = 79;

}  // namespace tabulon
