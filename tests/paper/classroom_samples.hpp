#pragma once
// Sheet contents built by hand for the classroom page's tests: one of every layout the
// families hand over, with correct answers and the numbers written as their keys write them
// ("-9,459", "12.75", "102" R "10", "11" over "8"). The same name and count give the same
// sheet.

#include <string>
#include <vector>

#include "devices/sheet_content.hpp"

namespace tabulon::testing {

// "whole-add", "whole-subtract", "whole-multiply", "integer-add", "integer-subtract",
// "integer-multiply", "decimal-add", "decimal-multiply", "whole-divide", "decimal-divide",
// "fraction-add", "fraction-subtract", "fraction-multiply", "fraction-divide".
std::vector<std::string> classroomSampleNames();
SheetContent classroomSample(const std::string& name, int count);

}  // namespace tabulon::testing
