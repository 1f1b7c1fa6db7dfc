// Batch sheets of every family and operation, across digit counts, places, maxima and
// problem counts, each read back from its printer bytes and every answer worked out again.
// The normal run makes 100 sheets of each; the full run makes 1,000 of each:
//   TABULON_VOLUME_SHEETS=1000 ctest --preset ci -R Volume
// TABULON_VOLUME_SEED=N draws another set (seeds from N on). A fault names the sheet's
// seed and the batch command that prints it again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch_sheets.hpp"
#include "sheet_checker.hpp"

namespace tabulon::volume {
namespace {

// Sheets per case when TABULON_VOLUME_SHEETS is unset, the most sheets one request makes, and how
// many fault lines the report keeps.
constexpr int kNormalSheets = 100;
constexpr int kSheetsPerRequest = 50;
constexpr int kFaultsShown = 12;

// An unset or empty variable gives the default. Otherwise strtoull reads the leading decimal
// digits, and text without any gives 0.
std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return otherwise;
  return std::strtoull(text, nullptr, 10);
}

// Every size the dialogue accepts, so each field width and answer picture is met.
std::vector<SheetRequest> sizes(Family family, Op op) {
  std::vector<SheetRequest> requests;
  const auto add = [&](int first, int second, int places) {
    SheetRequest request;
    // count stays 0 here; the test sets it for each request.
    request.shape = {family, op, 0, first, places};
    request.secondDigits = second;
    requests.push_back(request);
  };
  switch (family) {
    case Family::Whole:
    case Family::Integer:
      // Whole numbers start at two digits and integers at one, and the second operand is never
      // wider than the first. That gives 2 + 3 + 4 = 9 whole sizes and 1 + 2 + 3 + 4 = 10 integer
      // sizes.
      for (int first = family == Family::Whole ? 2 : 1; first <= 4; ++first) {
        for (int second = 1; second <= first; ++second) add(first, second, 0);
      }
      break;
    case Family::Decimal:
      for (int places = 1; places <= 3; ++places) {
        // Three places limit the first operand to three digits: places 1 and 2 give 9 sizes each
        // and places 3 gives 2 + 3 = 5, so 23 in all.
        for (int first = 2; first <= (places == 3 ? 3 : 4); ++first) {
          for (int second = 1; second <= first; ++second) add(first, second, places);
        }
      }
      break;
    case Family::Fraction: {
      // Seven pairs of maximum denominator and maximum numerator, kept as text; the digit fields
      // stay 0.
      const std::pair<const char*, const char*> maxima[] = {
          {"10", "10"}, {"12.5", "12"}, {"20", "15"}, {"25", "25"},
          {"33", "17"}, {"50", "10"},   {"50", "50"}};
      for (const auto& [denominator, numerator] : maxima) {
        add(0, 0, 0);
        requests.back().maxDenominator = denominator;
        requests.back().maxNumerator = numerator;
      }
      break;
    }
  }
  return requests;
}

// answers counts the answers checked and answersAsked the answers asked for. faults holds only the
// first lines shown, while faultySheets counts every sheet with any fault.
struct Tally {
  int sheets = 0;
  long answers = 0;
  long answersAsked = 0;
  std::vector<std::string> faults;
  int faultySheets = 0;
};

struct Case {
  Family family;
  Op op;
  const char* name;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class Volume : public ::testing::TestWithParam<Case> {};

TEST_P(Volume, EveryAnswerWorksOutFromItsProblem) {
  static constexpr int counts[] = {99, 12, 48, 3, 15, 30, 96, 6, 60, 21, 45, 90, 36};
  const Case c = GetParam();
  // Each case gets its own block of a million seeds at 4 * family + op. IntegerDivide is 4 * 1 + 4
  // = 8, so with the default seed its first seed is 8,000,001.
  const int sheets = static_cast<int>(fromEnvironment("TABULON_VOLUME_SHEETS", kNormalSheets));
  const std::uint64_t firstSeed =
      fromEnvironment("TABULON_VOLUME_SEED", 1) +
      1'000'000u * (4u * static_cast<unsigned>(c.family) + static_cast<unsigned>(c.op));
  const std::vector<SheetRequest> variants = sizes(c.family, c.op);
  // Requests of at most kSheetsPerRequest sheets, so that sheet numbers stay plentiful.
  const int requests =
      std::max<int>(variants.size(), (sheets + kSheetsPerRequest - 1) / kSheetsPerRequest);
  const auto started = std::chrono::steady_clock::now();
  Tally tally;
  for (int r = 0; r < requests; ++r) {
    // Spreads the sheets evenly. 100 over 9 requests gives 11 each, and 100 % 9 = 1 adds one to r
    // = 0. When there are more requests than sheets, some get 0 and are skipped.
    const int share = sheets / requests + (r < sheets % requests ? 1 : 0);
    if (share == 0) continue;
    SheetRequest request = variants[r % variants.size()];
    // The count moves on with r and shifts by one each time the sizes wrap, so a size meets a
    // different count in each round. With 9 sizes, r = 9 takes counts[10], which is 45.
    request.shape.count = counts[(r + r / static_cast<int>(variants.size())) % std::size(counts)];
    // The seeds of each request start 1000 after those of the one before it, counted from
    // firstSeed.
    makeSheets(request, share, firstSeed + 1000u * r,
               [&](std::string_view bytes, const std::string& sheetNumber, std::uint64_t seed) {
                 SheetCheck check = checkSheet(bytes, request.shape);
                 ++tally.sheets;
                 tally.answers += check.answersChecked;
                 tally.answersAsked += request.shape.count;
                 // The number read from the paper must match the one the job passes in.
                 if (check.sheetNumber != sheetNumber) {
                   check.faults.push_back("printed sheet " + check.sheetNumber + ", the job says " +
                                          sheetNumber);
                 }
                 if (check.faults.empty()) return;
                 ++tally.faultySheets;
                 for (const std::string& fault : check.faults) {
                   // Only the first 12 fault lines across all sheets are kept. Each is led by the
                   // command line that prints its sheet again.
                   if (tally.faults.size() < kFaultsShown) {
                     tally.faults.push_back(commandLine(request, seed) + "\n    " + fault);
                   }
                 }
               });
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string report;
  for (const std::string& fault : tally.faults) report += "  " + fault + "\n";
  EXPECT_EQ(tally.sheets, sheets);
  // The two totals are equal only if the checker paired as many answers as every sheet asked for.
  EXPECT_EQ(tally.answers, tally.answersAsked);
  EXPECT_EQ(tally.faultySheets, 0)
      << tally.faultySheets << " of " << tally.sheets << " sheets with faults; the first:\n"
      << report;
  std::printf("%s: %d sheets, %ld answers checked in %.1f s\n", c.name, tally.sheets, tally.answers,
              seconds);
}

constexpr Case kCases[] = {
    {Family::Whole, Op::Add, "WholeAdd"},
    {Family::Whole, Op::Subtract, "WholeSubtract"},
    {Family::Whole, Op::Multiply, "WholeMultiply"},
    {Family::Whole, Op::Divide, "WholeDivide"},
    {Family::Integer, Op::Add, "IntegerAdd"},
    {Family::Integer, Op::Subtract, "IntegerSubtract"},
    {Family::Integer, Op::Multiply, "IntegerMultiply"},
    {Family::Integer, Op::Divide, "IntegerDivide"},
    {Family::Decimal, Op::Add, "DecimalAdd"},
    {Family::Decimal, Op::Subtract, "DecimalSubtract"},
    {Family::Decimal, Op::Multiply, "DecimalMultiply"},
    {Family::Decimal, Op::Divide, "DecimalDivide"},
    {Family::Fraction, Op::Add, "FractionAdd"},
    {Family::Fraction, Op::Subtract, "FractionSubtract"},
    {Family::Fraction, Op::Multiply, "FractionMultiply"},
    {Family::Fraction, Op::Divide, "FractionDivide"},
};

// Test names come from Case::name, such as WholeAdd, in place of an index.
INSTANTIATE_TEST_SUITE_P(Sheets, Volume, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tabulon::volume
