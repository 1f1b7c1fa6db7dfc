#pragma once
// What a port does with a sheet it could not deliver, so that no sheet is lost.

#include <functional>
#include <string>
#include <string_view>

#include "devices/printer.hpp"

namespace tabulon {

// Keeps a sheet the printer or the queue did not take; returns where it went
// ("/home/ann/sheet-417.pdf") or throws when it cannot.
using SheetKeeper =
    std::function<std::string(std::string_view printerBytes, const PrintJobInfo& info)>;

}  // namespace tabulon
