#pragma once
// The console's colours by name, and the six colour schemes the screens are drawn with
// (foreground, background, border).

#include <string>

namespace tabulon {

class Console;

// The standard 16-colour text palette, by the console's numbers.
enum class Colour {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  White,  // light grey
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  BrightWhite,
};

// A foreground: a colour, steady or blinking (on the console, the colour's number + 16).
struct Ink {
  Ink(Colour c) : colour(c) {}  // NOLINT(google-explicit-constructor): a steady colour
  Ink(Colour c, bool blinks) : colour(c), blinking(blinks) {}
  Colour colour;
  bool blinking = false;
};

inline Ink blinking(Colour colour) {
  return Ink(colour, true);
}

void setColours(Console& console, Ink foreground, Colour background);
void setColours(Console& console, Ink foreground, Colour background, Colour border);

// The name of a console colour number, 0 to 31: "yellow", "light grey", "blinking yellow".
std::string colourName(int number);

void useScreenColours(Console& console);     // yellow on blue, blue border
void useBrightColours(Console& console);     // bright white on blue
void useBannerColours(Console& console);     // yellow on red
void usePanelColours(Console& console);      // blue on white
void useInverseColours(Console& console);    // black on white
void useHighlightColours(Console& console);  // black on white, border unchanged

}  // namespace tabulon
