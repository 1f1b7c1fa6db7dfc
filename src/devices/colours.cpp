/*
 * Turns Colour and Ink values into the console's colour numbers for Console::setColours, names a
 * console colour number for messages, and fixes the colour schemes the screens are drawn with. A
 * blinking ink adds 16 to its colour's number, so foregrounds run from 0 to 31 while backgrounds
 * and borders stay from 0 to 15.
 */
#include "devices/colours.hpp"

#include <array>

#include "devices/console.hpp"

namespace tabulon {
namespace {

// Blinking yellow, colour 14, is 14 + 16 = 30 on the console.
constexpr int kBlinking = 16;

int numberOf(Ink ink) {
  return static_cast<int>(ink.colour) + (ink.blinking ? kBlinking : 0);
}

int numberOf(Colour colour) {
  return static_cast<int>(colour);
}

}  // namespace

void setColours(Console& console, Ink foreground, Colour background) {
  console.setColours(numberOf(foreground), numberOf(background));
}

void setColours(Console& console, Ink foreground, Colour background, Colour border) {
  console.setColours(numberOf(foreground), numberOf(background), numberOf(border));
}

std::string colourName(int number) {
  static constexpr std::array<const char*, 16> kNames = {
      "black",     "blue",          "green",     "cyan",        "red",         "magenta",
      "brown",     "light grey",    "dark grey", "light blue",  "light green", "light cyan",
      "light red", "light magenta", "yellow",    "bright white"};
  // Numbers outside 0 to 31 come back as their digits: 40 gives "40".
  if (number < 0 || number >= 2 * kBlinking) return std::to_string(number);
  // For 30, 30 % 16 is 14, "yellow", and 30 >= 16 makes it "blinking yellow".
  const std::string name = kNames[static_cast<std::size_t>(number % kBlinking)];
  return number >= kBlinking ? "blinking " + name : name;
}

void useScreenColours(Console& console) {
  setColours(console, Colour::Yellow, Colour::Blue, Colour::Blue);
}
void useBrightColours(Console& console) {
  setColours(console, Colour::BrightWhite, Colour::Blue, Colour::Blue);
}
void useBannerColours(Console& console) {
  setColours(console, Colour::Yellow, Colour::Red, Colour::Blue);
}
void usePanelColours(Console& console) {
  setColours(console, Colour::Blue, Colour::White, Colour::Blue);
}
void useInverseColours(Console& console) {
  setColours(console, Colour::Black, Colour::White, Colour::Blue);
}
void useHighlightColours(Console& console) {
  setColours(console, Colour::Black, Colour::White);
}

}  // namespace tabulon
