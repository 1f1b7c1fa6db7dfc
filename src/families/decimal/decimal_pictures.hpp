#pragma once
// The pictures decimal problems are printed through. Operands have four digit places,
// thousands separators and the decimal places: «####,.##» prints 45.6 as «   45.60».
// Sums and differences have two digit places more («######,.##»); products and quotients
// eight (nine with 3 places) and twice the decimal places («########,.####»).

#include <string>

namespace tabulon {

std::string operandPictureOf(int decimalPlaces);
std::string sumPictureOf(int decimalPlaces);
std::string productPictureOf(int decimalPlaces);

// The blanks to fill in under the titles, 79 characters each.
inline const std::string kAddSubtractDateLine =
    "DATE ___/___/___ PERIOD ____  UNIT______________  NAME ________________________";
inline const std::string kMultiplyDivideDateLine =
    "DATE ___/___/___ PERIOD ____ UNIT______________  NAME _________________________";

}  // namespace tabulon
