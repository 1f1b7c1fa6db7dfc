#pragma once
// What a teacher can ask of a sheet's problems beyond the dialogue's questions. With none
// of them (chosen() false) every family draws its problems as it always has, draw for
// draw; with any of them it draws with its choice-aware draw instead, and sensible
// problems come with it: no multiplier or divisor of 0 or 1, no dividend smaller than its
// divisor, no problem twice on a sheet.
//
//   exact digits:  3,3 digits give 100 to 999 only (a decimal's places are always full)
//   regroup none:  347 + 521 (no column carries), 758 - 312 (no column borrows)
//   regroup some:  at least one column carries or borrows
//   remainders:    none (84 / 7), always (85 / 7), any
//   tables {2,5}:  7 x 5, 10 / 2; the other factor runs from 1 to 12
//   operations:    more than one: each problem its own operator (add and subtract mixed)
//   denominators:  like (3/8 + 1/8), unlike (3/8 + 1/4); proper: numerator below denominator

#include <cstdint>
#include <vector>

#include "worksheet/operation.hpp"

namespace tabulon {

enum class Regroup { Any, None, Some };
enum class Remainders { Any, None, Always };
enum class Denominators { Any, Like, Unlike };

struct ProblemChoices {
  bool exactDigits = false;
  bool sensible = false;
  Regroup regroup = Regroup::Any;
  Remainders remainders = Remainders::Any;
  std::vector<int> tables;            // times tables, 1 to 12, ascending; empty: none
  std::vector<Operation> operations;  // two or more: a mixed sheet; else the dialogue's one
  Denominators denominators = Denominators::Any;
  bool properOnly = false;

  // Whether any choice is given: the choice-aware draw, sensible problems included.
  bool chosen() const {
    return exactDigits || sensible || regroup != Regroup::Any || remainders != Remainders::Any ||
           !tables.empty() || operations.size() > 1 || denominators != Denominators::Any ||
           properOnly;
  }
  bool mixed() const { return operations.size() > 1; }
  bool operator==(const ProblemChoices&) const = default;
};

// Column by column from the right, as a pupil works: whether adding b to a carries in some
// column, and whether taking b from a (b <= a) borrows in some column. Both not negative.
bool additionCarries(std::int64_t a, std::int64_t b);
bool subtractionBorrows(std::int64_t a, std::int64_t b);

}  // namespace tabulon
