// Decimal answers, checked as printed. What a printed operand stands for:
//   addition and subtraction: any value within half a unit of its last printed place
//     (operands are drawn, and second operands scaled, in single precision, and printed
//     rounded), plus a tenth of a unit for the single-precision sum itself;
//   multiplication and division: the printed value itself, within 1e-9 of binary noise,
//     except where 1.1 held in single precision, 2.4e-8 more than 1.1, was added: to a
//     first operand drawn at 10 or less (it prints from 1.1 to 11.1) and to a second
//     operand drawn as 0 (it prints as 1.1). The excess shows in products and quotients
//     with many decimals: 2405.42 x 1.10 gives 2645.9621, not 2645.9620.
// The answer passes when it is the rounding, to the decimals it is printed with, of the
// exact result of some such operands: 813.52 + 38.91 may show 852.42, 852.43 or 852.44,
// nothing else; 12.34 / 5.67 must show 2.1764 (2.17636... rounded half up).
#include "answer_rules.hpp"

namespace tabulon::volume {
namespace {

__extension__ typedef __int128 Wide;

// Operands are compared in fine units of 1e-10.
constexpr int kFineDecimals = 10;
constexpr Wide kNoise = 10;                      // 1e-9
constexpr Wide kLiftExcess = 240;                // 1.1 in single precision exceeds 1.1 by 2.38e-8
constexpr Wide kLiftedFrom = 11'000'000'000;     // 1.1
constexpr Wide kLiftedAtMost = 111'000'000'000;  // 11.1

Wide power10(int n) {
  Wide value = 1;
  for (int i = 0; i < n; ++i) value *= 10;
  return value;
}

Wide fine(const Printed& number) {
  return static_cast<Wide>(number.units) * power10(kFineDecimals - number.decimals);
}

struct Range {
  Wide low = 0;
  Wide high = 0;
};

// Does q (with its decimals) round from some value low / scale ... high / scale? Halves
// may go either way, as floating point decides them.
bool roundsFrom(const Printed& q, Wide low, Wide high, Wide scale) {
  const Wide unit = power10(q.decimals);
  const Wide twice = 2 * static_cast<Wide>(q.units);
  return 2 * low * unit <= (twice + 1) * scale && 2 * high * unit >= (twice - 1) * scale;
}

// The quotient of ranges, low = a.low / b.high and high = a.high / b.low, compared the
// same way without dividing.
bool roundsFromQuotient(const Printed& q, Range a, Range b) {
  const Wide unit = power10(q.decimals);
  const Wide twice = 2 * static_cast<Wide>(q.units);
  return 2 * a.low * unit <= (twice + 1) * b.high && 2 * a.high * unit >= (twice - 1) * b.low;
}

// The exact result of the printed operands, for the message: sums and products in full,
// a quotient to two more decimals than the key shows.
std::string exactly(const Printed& a, const Printed& b, Op op, int keyDecimals) {
  switch (op) {
    case Op::Add:
      return show({a.units + b.units, a.decimals});
    case Op::Subtract:
      return show({a.units - b.units, a.decimals});
    case Op::Multiply:
      return show({a.units * b.units, a.decimals + b.decimals});
    case Op::Divide:
      break;
  }
  const int decimals = keyDecimals + 2;
  const Wide scaled = static_cast<Wide>(a.units) * power10(decimals) / b.units;
  return show({static_cast<std::int64_t>(scaled), decimals}) + "...";
}

}  // namespace

void checkDecimalAnswer(const Problem& problem, const Answer& answer, const SheetShape& shape,
                        Faults& faults) {
  const Printed& a = problem.operands[0];
  const Printed& b = problem.operands[1];
  const Printed& shown = answer.values[0];
  const Wide fa = fine(a);
  const Wide fb = fine(b);
  const std::string name = "problem " + std::to_string(problem.number) + ": ";
  const char* signs[] = {" + ", " - ", " x ", " / "};
  const std::string sum = show(a) + signs[static_cast<int>(shape.op) - 1] + show(b);
  const Wide scale = power10(kFineDecimals);
  bool ok = true;
  switch (shape.op) {
    case Op::Add:
    case Op::Subtract: {
      // Half a unit of the last place and a tenth for the single-precision arithmetic.
      const Wide slack = 6 * power10(kFineDecimals - shape.places - 1);
      const bool add = shape.op == Op::Add;
      const Wide low = add ? fa + fb - 2 * slack : fa - fb - 2 * slack;
      const Wide high = add ? fa + fb + 2 * slack : fa - fb + 2 * slack;
      ok = roundsFrom(shown, low, high, scale);
      if (fa <= 10 * scale) faults.push_back(name + sum + ": first operand not above 10");
      if (!add && (fb > fa || shown.units < 0)) {
        faults.push_back(name + sum + ": negative difference");
      }
      break;
    }
    case Op::Multiply:
    case Op::Divide: {
      const bool firstLifted = fa >= kLiftedFrom && fa <= kLiftedAtMost;
      const bool secondLifted = fb == kLiftedFrom;
      const Range first{fa - kNoise, fa + kNoise + (firstLifted ? kLiftExcess : 0)};
      const Range second{fb - kNoise, fb + kNoise + (secondLifted ? kLiftExcess : 0)};
      if (second.low <= 0 || first.low <= 0) {
        faults.push_back(name + sum + ": an operand of 0");
        return;
      }
      if (shape.op == Op::Multiply) {
        ok = roundsFrom(shown, first.low * second.low, first.high * second.high, scale * scale);
      } else {
        ok = roundsFromQuotient(shown, first, second);
      }
      break;
    }
  }
  if (!ok) {
    faults.push_back(name + sum + " = " + exactly(a, b, shape.op, shown.decimals) +
                     ", the key shows " + show(shown));
  }
}

}  // namespace tabulon::volume
