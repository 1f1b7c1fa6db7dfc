#pragma once
// Drawing a sheet of fraction problems, always in the same order, so that a seed gives the
// same sheet: the sheet number; the pools, filled by the family itself (for k = 1 to 100,
// OperandA(k) a denominator below maxDenominator, drawn again while it is 0, then
// OperandB(k) a numerator below maxNumerator, where 0 may stay); then per problem a pool
// index for each of the first numerator (until it is not 0), the first denominator (until
// it is neither 0, 1 nor the numerator), the second numerator and the second denominator,
// and all four again after a negative difference.
//
// With maxima 10 and 10, denominators are 2 to 9 and numerators 1 to 9; a typed maximum
// (12.5 included) is never itself drawn.
//
// Pools can hold no usable entry (every numerator 0, every denominator 1): a redraw gives
// up after a bounded number of attempts, and the pools are then filled afresh; only a
// random source that never varies runs out, and that ends the run with an error.

#include "families/fraction/fraction_sheet.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

// The whole part of randomUnit x maximum: 0 up to, never reaching, the maximum.
float randomWholeBelow(Session& session, float maximum);

// randomWholeBelow drawn again until it is above 0.
float drawNonZeroBelow(Session& session, float maximum);

// Fills OperandA with denominators and OperandB with numerators, elements 1 to 100.
void fillFractionPools(Session& session, float maxDenominator, float maxNumerator);

// Seeds the random sequence and draws the sheet number, the pools and the count of
// problems with their answers, showing the number of each problem in the count field.
void generateFractions(Session& session, FractionSheet& sheet);

}  // namespace tabulon
