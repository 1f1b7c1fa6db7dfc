#pragma once
// How a multiplication or division problem is made from two pool values, in double
// precision:
// - a first operand of 10 or less is raised once by 1.1 (7.25 becomes 8.35, 0 becomes
//   1.1), a second operand of 0 becomes 1.1, so no divisor is ever 0;
// - a quotient is rounded half up to twice the places (12.34 / 5.67 = 2.1764 with 2);
// - an answer keeps only the first 15 characters of its text, which cuts the rounding
//   noise of the arithmetic (55.35000000000001 becomes 55.35); a text with an exponent
//   keeps its exponent (0.06781100000000001 becomes 0.067811).

#include <string_view>

namespace tabulon {

// 1.1 as a Single, widened: 1.10000002384185791015625.
inline constexpr double kRaise = static_cast<double>(1.1f);

double raisedFirst(double value);
double raisedSecond(double value);
// quotientScale is 10^(2 x places): 100, 10 000 or 1 000 000.
double roundedQuotient(double dividend, double divisor, float quotientScale);
double cutAnswer(double answer);

// The number a text denotes, whatever the locale: " 56.087", "-.25", " 1.5D-07".
// Reading stops at the first character that cannot continue the number.
double numberOfText(std::string_view text);

}  // namespace tabulon
