/*
 * Reads one paper line column by column and walks a part's lines a row at a time. Each Reading
 * method checks one piece of the layout through its LineReader and, on failure, calls fail. fail
 * marks the line broken, but only its first fault enters the list. finish looks for stray columns
 * only on a line still unbroken. readRows hands each block of linesPerRow lines to the part's
 * reader, together with the number of that row's first problem.
 */
#include "row_reading.hpp"

namespace tabulon::volume {

// The fault is prefixed with the line's number and its quoted text. Later calls on a broken line
// add nothing and only keep ok_ false.
bool Reading::fail(const std::string& what) {
  if (ok_) {
    faults_.push_back("line " + std::to_string(line_.number) + " \"" + line_.text + "\": " + what);
  }
  ok_ = false;
  return false;
}

bool Reading::label(int column, int expected) {
  const auto number = columns_.label(column);
  if (!number) return fail(columns_.fault());
  if (*number != expected) {
    return fail("problem " + std::to_string(*number) + " where " + std::to_string(expected) +
                " belongs");
  }
  return true;
}

// A missing field or unreadable text records a fault and gives an empty Printed, so the caller can
// still build its row. A number with the wrong count of decimals is recorded as a fault but still
// returned as read.
Printed Reading::number(int first, int width, int decimals, bool mayOverflow) {
  const auto text = columns_.field(first, width, mayOverflow);
  if (!text) {
    fail(columns_.fault());
    return {};
  }
  const auto value = readPictureNumber(*text);
  if (!value) {
    fail("\"" + *text + "\" is no printed number");
  } else if (value->decimals != decimals) {
    fail("\"" + *text + "\" has " + std::to_string(value->decimals) + " decimals, not " +
         std::to_string(decimals));
  }
  return value.value_or(Printed{});
}

Printed Reading::plain(int first) {
  const std::string text = columns_.word(first);
  const auto value = readPlainNumber(text);
  if (!value) fail("\"" + text + "\" is no plain number at column " + std::to_string(first));
  // An unreadable word gives zero with no decimals, next to the fault it records.
  return {value.value_or(0), 0};
}

bool Reading::expect(int column, std::string_view text) {
  return columns_.expect(column, text) || fail(columns_.fault());
}

bool Reading::run(int column, char c, int length) {
  const int found = columns_.run(column, c);
  if (found == length) return true;
  return fail(std::to_string(found) + " of \"" + std::string(1, c) + "\" from column " +
              std::to_string(column) + ", not " + std::to_string(length));
}

bool Reading::finish() {
  if (!ok_) return false;
  const int stray = columns_.strayColumn();
  return stray == 0 || fail("stray character in column " + std::to_string(stray));
}

bool finishAll(std::initializer_list<Reading*> readings) {
  bool ok = true;
  // finish is called before the && so every line is finished and can report its own stray column,
  // even after an earlier line failed.
  for (Reading* reading : readings) ok = reading->finish() && ok;
  return ok;
}

void readRows(const Body& body, std::size_t linesPerRow, RowReader reader, PartRows& part,
              const char* partName) {
  // A body that is not a whole number of rows is reported once and no row is read.
  if (body.size() % linesPerRow != 0) {
    part.faults.push_back(std::string(partName) + ": " + std::to_string(body.size()) +
                          " lines of rows, not whole rows of " + std::to_string(linesPerRow));
    return;
  }
  for (std::size_t at = 0; at < body.size(); at += linesPerRow) {
    // Each row holds three problems, so the blocks start at problems 1, 4 and 7. With linesPerRow
    // 3 and at 6, first is 2 * 3 + 1 = 7.
    const int first = static_cast<int>(at / linesPerRow) * 3 + 1;
    // The first row a reader refuses ends the part, so later rows are never read.
    if (!reader(body, at, first, part)) return;
  }
}

}  // namespace tabulon::volume
