#include "families/fraction/run_fractions.hpp"

namespace tabulon {

void runFractions(Session&) {}

}  // namespace tabulon
