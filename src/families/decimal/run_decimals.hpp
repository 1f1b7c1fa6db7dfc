#pragma once
// Menu item 3: worksheets of decimals.

#include "worksheet/session.hpp"

namespace tabulon {

void runDecimals(Session& session);

}  // namespace tabulon
