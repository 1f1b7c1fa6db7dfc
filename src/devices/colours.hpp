#pragma once
// The six colour schemes the screens are drawn with (foreground, background, border).

namespace tabulon {

class Console;

void useScreenColours(Console& console);     // yellow on blue, blue border
void useBrightColours(Console& console);     // bright white on blue
void useBannerColours(Console& console);     // yellow on red
void usePanelColours(Console& console);      // blue on white
void useInverseColours(Console& console);    // black on white
void useHighlightColours(Console& console);  // black on white, border unchanged

}  // namespace tabulon
