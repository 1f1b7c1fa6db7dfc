#include "families/decimal/run_decimals.hpp"

namespace tabulon {

void runDecimals(Session&) {}

}  // namespace tabulon
