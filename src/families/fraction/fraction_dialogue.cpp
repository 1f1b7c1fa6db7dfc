/*
 * Asks the fraction family's three questions beside an example box: the largest denominator, then
 * the largest numerator, then the problem count. The numerator's range is built from
 * answers.maxDenominator, so the denominator must be read and copied into answers before that
 * range is asked for. After each maximum is read, a sample below it is drawn into the box on the
 * other question's row. The random sequence is seeded before the box is drawn, so both samples
 * come from the freshly seeded sequence.
 */
#include "families/fraction/fraction_dialogue.hpp"

#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "devices/number_text.hpp"
#include "families/fraction/fraction_generation.hpp"
#include "worksheet/dialogue_box.hpp"
#include "worksheet/redraw.hpp"

namespace tabulon {
namespace {

constexpr int kDenominatorRow = FractionDialogueRows::kDenominator;
constexpr int kNumeratorRow = FractionDialogueRows::kNumerator;
constexpr int kCountRow = FractionDialogueRows::kCount;

// The field at column 44 of the row is cleared and a number read at column 45 until it
// lies in the range.
float readMaximum(Session& session, int row, const AnswerRange& range) {
  Console& console = session.console;
  // The loop has no limit on tries; each refused answer clears the field and is asked for again.
  for (;;) {
    console.moveCursor(row, 44);
    useBannerColours(console);
    // Four blanks wipe out what was typed before, so the next answer starts on a clear field.
    console.printText("    ");
    console.moveCursor(row, 45);
    useBannerColours(console);
    const float value = session.keyboard.readLineSingle();
    if (range.holds(value)) return value;
  }
}

// A sample numerator or denominator below the maximum, in the box's middle columns.
void showSampleValue(Session& session, int row, float maximum) {
  // The sample is refused while it is 0, so it is at least 1; for example, a maximum of 30 and a
  // unit draw of 0.62 give floor(18.6) = 18.
  const float value = drawExample(
      [&]() -> std::optional<float> {
        const float drawn = randomWholeBelow(session, maximum);
        if (drawn > 0) return drawn;
        return std::nullopt;
      },
      "runFractionDialogue");
  session.console.moveCursor(row, 63);
  session.console.printPicture("##", value);
}

// Box rows 4 to 11 with their shadow, but none beside the top row; the shadow under them.
void showExampleBox(Console& console) {
  for (int row = 4; row <= 11; ++row) boxRow(console, row);
  // After the box rows are drawn, column 75 of row 4 is overwritten with a bright blank.
  console.moveCursor(4, 75);
  useBrightColours(console);
  console.printText(" ");
  boxBottomShadow(console, 12);
}

}  // namespace

const FamilyQuestions& fractionQuestions() {
  static const FamilyQuestions questions{{
      {QuestionId::MaxDenominator, "max-denominator", "10 to 50",
       [](const SheetAnswers&) {
         // The denominator range reads no earlier answer.
         return AnswerRange{10, 50};
       }},
      {QuestionId::MaxNumerator, "max-numerator", "10 to the maximum denominator",
       [](const SheetAnswers& a) {
         // The numerator range's top is the denominator already answered: 30 gives 10 to 30, and a
         // denominator of 10 allows only 10.
         return AnswerRange{10, a.maxDenominator};
       }},
      countQuestion(),
  }};
  return questions;
}

void runFractionDialogue(Session& session, FractionSheet& sheet) {
  Console& console = session.console;
  const FamilyQuestions& questions = fractionQuestions();
  SheetAnswers answers;

  // answers is still empty at this point, which is harmless because the denominator range does not
  // read it.
  const AnswerRange denominators = questions.rangeOf(QuestionId::MaxDenominator, answers);
  console.moveCursor(kDenominatorRow, 5);
  console.printText("Enter maximum denominator " + bracketText(denominators));
  session.seedRandom();
  showRule(console, 4, kUpperHalfBlock);
  showExampleBox(console);

  sheet.maxDenominator = readMaximum(session, kDenominatorRow, denominators);
  // Copied into answers so that rangeOf can build the numerator range below.
  answers.maxDenominator = sheet.maxDenominator;
  useInverseColours(console);
  showSampleValue(session, kNumeratorRow, sheet.maxDenominator);
  useBrightColours(console);

  // The largest denominator as typed, printed as a number with its trailing blank:
  // "(10 -  30 )".
  const AnswerRange numerators = questions.rangeOf(QuestionId::MaxNumerator, answers);
  console.moveCursor(kNumeratorRow, 5);
  console.printText("Enter maximum numerator (" + wholeText(numerators.lowest) + " - ",
                    PrintEnding::Continue);
  console.printNumber(static_cast<float>(numerators.highest), PrintEnding::Continue);
  console.printText(")");
  sheet.maxNumerator = readMaximum(session, kNumeratorRow, numerators);
  useInverseColours(console);
  showSampleValue(session, kDenominatorRow, sheet.maxNumerator);
  // Draws the fraction bar between the two samples in inverse colours.
  console.moveCursor(6, 55);
  useInverseColours(console);
  console.printText("       ----         ");

  // The count question is asked one row above kCount; its answer goes to count.typed.
  sheet.count.typed = askProblemCount(session, kCountRow - 1);
  useBrightColours(console);
}

}  // namespace tabulon
