/*
 * Draws fraction problems from two pools of whole numbers filled in slots 1 to 100: OperandA holds
 * nonzero denominators below the largest denominator, and OperandB holds numerators below the
 * largest numerator. Each problem draws a first and then a second fraction and solves them. A
 * numerator pool that yields only zeros asks for fresh pools, while an unsuitable denominator or a
 * negative difference only draws again. A session with chosen problems skips the pools and only
 * shows progress.
 */
#include "families/fraction/fraction_generation.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

#include "devices/number_text.hpp"
#include "families/fraction/fraction_arithmetic.hpp"
#include "families/fraction/fraction_chosen.hpp"
#include "families/fraction/fraction_dialogue.hpp"
#include "worksheet/family_run.hpp"
#include "worksheet/operands.hpp"
#include "worksheet/redraw.hpp"

namespace tabulon {
namespace {

// What one try at a problem gave.
enum class Outcome { Made, DrawAgain, NewPools };

std::optional<std::int16_t> tryNumerator(Session& session) {
  const auto value = static_cast<std::int16_t>(toWhole(session.OperandB[randomPoolIndex(session)]));
  // A zero numerator is refused, so no fraction is 0 over something.
  if (value != 0) return value;
  return std::nullopt;
}

std::optional<std::int16_t> tryDenominator(Session& session, std::int16_t numerator) {
  const auto value = static_cast<std::int16_t>(toWhole(session.OperandA[randomPoolIndex(session)]));
  // Refuses 0 (undefined), 1 (a whole number) and the numerator itself (a fraction equal to one):
  // numerator 4 rules out 0, 1 and 4.
  if (value != 0 && value != 1 && value != numerator) return value;
  return std::nullopt;
}

// One fraction: a numerator, then a denominator for it. NewPools when the pools hold no
// numerator but 0, DrawAgain when none of their denominators suits this numerator.
Outcome drawFraction(Session& session, std::int16_t& numerator, std::int16_t& denominator) {
  const auto top = drawWithin(kAttemptsPerOperand, [&] { return tryNumerator(session); });
  if (!top) return Outcome::NewPools;
  const auto bottom =
      drawWithin(kAttemptsPerOperand, [&] { return tryDenominator(session, *top); });
  if (!bottom) return Outcome::DrawAgain;
  numerator = *top;
  denominator = *bottom;
  return Outcome::Made;
}

Outcome tryProblem(Session& session, FractionSheet& sheet, int k) {
  // The first fraction is written into the sheet before the second is drawn; if a later step
  // fails, the next try overwrites it.
  Outcome outcome = drawFraction(session, sheet.FirstNumerator[k], sheet.FirstDenominator[k]);
  if (outcome != Outcome::Made) return outcome;
  outcome = drawFraction(session, sheet.SecondNumerator[k], sheet.SecondDenominator[k]);
  if (outcome != Outcome::Made) return outcome;
  // A difference below zero is refused here and counts as DrawAgain, not NewPools.
  return solveProblem(sheet, k) ? Outcome::Made : Outcome::DrawAgain;
}

void drawProblem(Session& session, FractionSheet& sheet, int k) {
  drawWithRefills([&] { fillFractionPools(session, sheet.maxDenominator, sheet.maxNumerator); },
                  [&] {
                    // Up to kAttemptsPerOperand whole problems are tried on the same pools;
                    // NewPools stops early, and both that and running out of tries return false so
                    // the pools are refilled.
                    for (int attempt = 0; attempt < kAttemptsPerOperand; ++attempt) {
                      const Outcome outcome = tryProblem(session, sheet, k);
                      if (outcome == Outcome::Made) return true;
                      if (outcome == Outcome::NewPools) return false;
                    }
                    return false;
                  },
                  "generateFractions");
}

}  // namespace

float randomWholeBelow(Session& session, float maximum) {
  // In double, so that no product rounds up to the maximum itself.
  return static_cast<float>(
      std::floor(static_cast<double>(session.randomUnit()) * static_cast<double>(maximum)));
}

float drawNonZeroBelow(Session& session, float maximum) {
  // A draw of 0 is tried again; if every try gives 0, randomNumbersExhausted is called with this
  // function's name.
  const std::optional<float> value = drawWithin(kAttemptsPerOperand, [&]() -> std::optional<float> {
    const float s = randomWholeBelow(session, maximum);
    if (s > 0) return s;
    return std::nullopt;
  });
  if (!value) randomNumbersExhausted("drawNonZeroBelow");
  return *value;
}

void fillFractionPools(Session& session, float maxDenominator, float maxNumerator) {
  // Only slots 1 to 100 are written; denominators are never 0, while numerators can be, which
  // tryNumerator filters out.
  for (int k = 1; k <= 100; ++k) {
    session.OperandA[k] = drawNonZeroBelow(session, maxDenominator);
    session.OperandB[k] = randomWholeBelow(session, maxNumerator);
  }
}

void generateFractions(Session& session, FractionSheet& sheet) {
  sheet.resizeProblems();
  // Seeding comes after the arrays are sized and just before the sheet number is drawn.
  session.seedRandom();
  sheet.sheetLabel = drawSheetNumber(session);
  // Chosen problems arrive whole; progress is still shown once per problem so the count field
  // advances as in a normal draw.
  if (session.choices.chosen()) {
    drawChosenFractions(session, sheet);
    for (int k = 1; k <= sheet.count.drawn(); ++k) {
      showProgress(session, FractionDialogueRows::kCount, k);
    }
    return;
  }
  // The pools are filled once here, and drawProblem refills them only when a problem cannot be
  // made from them.
  fillFractionPools(session, sheet.maxDenominator, sheet.maxNumerator);

  for (int k = 1; k <= sheet.count.drawn(); ++k) {
    drawProblem(session, sheet, k);
    showProgress(session, FractionDialogueRows::kCount, k);
  }
}

}  // namespace tabulon
