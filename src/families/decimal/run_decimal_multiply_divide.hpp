#pragma once
// A whole decimal multiplication or division sheet: a cleared screen with the operation on
// row 1, the decimal dialogue, problems in double precision, the sheet and its key.

#include "worksheet/operation.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

// operation is Multiply or Divide.
void runDecimalMultiplyDivide(Session& session, Operation operation);

}  // namespace tabulon
