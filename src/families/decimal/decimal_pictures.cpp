/*
 * Builds the print pictures from the number of decimal places: the sum picture is the operand
 * picture with two more digit places in front, while the product picture is built on its own.
 */
#include "families/decimal/decimal_pictures.hpp"

namespace tabulon {

std::string operandPictureOf(int decimalPlaces) {
  return "####,." + std::string(decimalPlaces, '#');
}

std::string sumPictureOf(int decimalPlaces) {
  return "##" + operandPictureOf(decimalPlaces);
}

std::string productPictureOf(int decimalPlaces) {
  const int digitPlaces = decimalPlaces == 3 ? 9 : 8;
  return std::string(digitPlaces, '#') + ",." + std::string(2 * decimalPlaces, '#');
}

}  // namespace tabulon
