#pragma once
// One sheet of fraction problems, from the dialogue to the paper. Problem k (1 to the
// count) is FirstNumerator(k) over FirstDenominator(k), the operator, then
// SecondNumerator(k) over SecondDenominator(k); its answer is AnswerNumerator(k) over
// AnswerDenominator(k). Index 0 of every array is never used.
//
// Invariants once drawn: the first fraction stands as drawn (6 over 8 may stay), with a
// numerator 1 or more and a denominator 2 or more that differs from it; the second fraction
// and the answer are in lowest terms, improper ones included (30 over 7), a whole number
// over 1; no answer is negative, and zero is 0 over 1. Every value fits 16 bits: with
// maxima up to 50 the largest is the numerator of 48/49 + 49/48 = 4705/2352.

#include <cstdint>
#include <string>
#include <vector>

#include "worksheet/operation.hpp"
#include "worksheet/problem_count.hpp"

namespace tabulon {

struct FractionSheet {
  Operation OperationCode = Operation::None;
  float maxDenominator = 0;  // as typed, 10 to 50; denominators are drawn below it
  float maxNumerator = 0;    // as typed, 10 to maxDenominator; numerators below it
  ProblemCount count;
  std::string sheetLabel;  // " 417": the sheet number with its sign place

  std::vector<std::int16_t> FirstNumerator;
  std::vector<std::int16_t> FirstDenominator;
  std::vector<std::int16_t> SecondNumerator;
  std::vector<std::int16_t> SecondDenominator;
  std::vector<std::int16_t> AnswerNumerator;
  std::vector<std::int16_t> AnswerDenominator;
  // A mixed sheet's operation of each problem (problem choices only); else empty.
  std::vector<Operation> ProblemOperation;
  // Drawn with problem choices: the classroom key also gives improper answers as mixed numbers.
  bool mixedAnswers = false;

  // The divisor the last search found; a search that finds none leaves it alone.
  std::int16_t lastDivisor = 0;

  // Arrays for problems 1 to count, all cleared.
  void resizeProblems();
};

// Row 1 line, heading suffix and operator of each operation:
//   {"1. Add Fractions", " - ADDITION OF FRACTIONS", " + "}.
const PerOperation<OperationTexts>& fractionOperations();

}  // namespace tabulon
