#include "devices/colours.hpp"

#include "devices/console.hpp"

namespace tabulon {

void useScreenColours(Console& console) {
  console.setColours(14, 1, 1);
}
void useBrightColours(Console& console) {
  console.setColours(15, 1, 1);
}
void useBannerColours(Console& console) {
  console.setColours(14, 4, 1);
}
void usePanelColours(Console& console) {
  console.setColours(1, 7, 1);
}
void useInverseColours(Console& console) {
  console.setColours(0, 7, 1);
}
void useHighlightColours(Console& console) {
  console.setColours(0, 7);
}

}  // namespace tabulon
