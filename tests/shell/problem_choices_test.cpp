// Problem choices, read back from what the sheets hold: for many seeds and every family and
// operation a choice applies to, every problem meets it and the key is right for it.
#include "shell/problem_choices.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "harness.hpp"
#include "shell/options.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

// Each argument list in checkSheets is run with this many seeds, 7919 times 1 up to 7919 times 25.
constexpr int kSeeds = 25;

// The program name and the "sheet" subcommand come first, so args holds only what follows them;
// the pointers point into args, which lives until parse returns.
ParsedCommandLine parse(std::vector<std::string> args) {
  std::vector<const char*> argv = {"tabulon", "sheet"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// If a line fails to parse or yields no batch, the test records a nonfatal failure showing the
// parser's error and gets back a default BatchRequest, so the caller carries on.
BatchRequest requestOf(const std::vector<std::string>& args) {
  const ParsedCommandLine line = parse(args);
  EXPECT_TRUE(line.options && line.options->batch) << line.error;
  return line.options && line.options->batch ? *line.options->batch : BatchRequest{};
}

// Runs the request against the sample site file with an in-memory port, ignoring the progress
// callback, and returns every print job the port collected.
std::vector<PrintJobInfo> jobsOf(const BatchRequest& request) {
  FixedSiteFile site(testing::kSampleSite);
  MemoryPort port;
  runBatch(request, site, port, [](const BatchSheet&, int) {});
  return port.jobs();
}

// A number as the sheet writes it, in units of its last place: "1,234.5" with 2 places is
// 123450; "-45" is -45.
long long unitsOf(std::string text, int places) {
  // Commas only group thousands, so they are dropped before the digits are read.
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const auto point = text.find('.');
  std::string digits = text.substr(0, point);
  std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  // Resizing pads short decimals with zeros but also cuts long ones: "0.125" with 2 places reads
  // as 12.
  decimals.resize(static_cast<std::size_t>(places), '0');
  // Text with no digits, such as "" or "-", makes std::stoll throw rather than give a value.
  const long long value = std::stoll(digits + decimals);
  return negative ? -value : value;
}

// Digits before the point, as a pupil counts them: "0.5" has 1, "1,234" has 4.
int digitsBeforePoint(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  if (!text.empty() && text[0] == '-') text.erase(0, 1);
  // With no point, find gives npos and the whole remaining text is counted.
  return static_cast<int>(text.substr(0, text.find('.')).size());
}

// The column work of a problem, digit by digit from the right, as a pupil does it.
bool carriesOrBorrows(ProblemOperator op, long long a, long long b) {
  // Subtraction is turned into adding the negated b, so the signs alone choose between column
  // addition and column subtraction.
  if (op == ProblemOperator::Minus) b = -b;
  long long x = std::llabs(a);
  long long y = std::llabs(b);
  // With signs alike, the magnitudes are added and a column whose digits sum past 9 carries, as 45
  // + 38 does (5 + 8 = 13). With signs unlike, the larger magnitude goes on top and a column
  // borrows when its top digit is smaller, as 52 - 17 does (2 < 7). Each column is judged on its
  // own digits, and 0 with 0 gives false.
  const bool alike = (a < 0) == (b < 0);
  if (!alike && x < y) std::swap(x, y);
  for (; x > 0 || y > 0; x /= 10, y /= 10) {
    if (alike ? x % 10 + y % 10 > 9 : x % 10 < y % 10) return true;
  }
  return false;
}

struct Places {
  int operands = 0;
  int answer = 0;
};

// Every choice of the request checked on one problem; the key worked out again.
void checkNumberProblem(const BatchRequest& r, const ProblemContent& p, int places) {
  const ProblemChoices& c = r.choices;
  // A product of two p-place numbers has 2p places, and the decimal division key at 110 is scaled
  // to 2p places too, so both answers are read at twice the places.
  const bool twice = p.op == ProblemOperator::Times || p.op == ProblemOperator::Divide;
  const long long a = unitsOf(p.first.text, places);
  const long long b = unitsOf(p.second.text, places);
  // The value 1 in units of the last place. Any count of places above 2 gives 1000.
  const long long one = places == 0 ? 1 : places == 1 ? 10 : places == 2 ? 100 : 1000;
  // With 2 places, 1.5 times 2.25 gives a = 150 and b = 225, and the key "3.375" read at 4 places
  // is 33750, which is a times b.
  const long long answer = unitsOf(p.answer.text, twice && places > 0 ? 2 * places : places);
  const std::string shown = p.first.text + " and " + p.second.text + " = " + p.answer.text;
  switch (p.op) {
    case ProblemOperator::Plus:
      EXPECT_EQ(answer, a + b) << shown;
      break;
    case ProblemOperator::Minus:
      EXPECT_EQ(answer, a - b) << shown;
      // Whole and decimal sheets must give a positive difference; only integer sheets may go below
      // zero.
      if (r.kind != SheetKind::Integer) {
        EXPECT_GT(a, b) << shown;
      }
      break;
    case ProblemOperator::Times:
      EXPECT_EQ(answer, a * b) << shown;
      EXPECT_NE(std::llabs(b), 0) << shown;
      if (c.tables.empty()) {
        // Without tables, multiplying by one is not allowed, and one is 1 in units of the last
        // place: "1.00" with 2 places is 100.
        EXPECT_NE(std::llabs(b), one) << shown;
      }
      break;
    case ProblemOperator::Divide:
      if (r.kind == SheetKind::Decimal) {
        // The quotient is rounded half up for positive operands. With 1 place, 1.0 / 3.0 gives a =
        // 10, b = 30 and one = 10, so (2000 + 30) / 60 = 33, which is "0.33" at 2 places.
        EXPECT_EQ(answer, (2 * a * one * one + b) / (2 * b)) << shown;
      } else {
        // Non-decimal keys carry a quotient and a remainder that is never negative, so -7 / 2 must
        // be keyed as -4 remainder 1, since -4 × 2 + 1 = -7.
        const long long remainder = std::stoll(p.remainder);
        EXPECT_EQ(a, answer * b + remainder) << shown;
        EXPECT_GE(remainder, 0) << shown;
        EXPECT_LT(remainder, std::llabs(b)) << shown;
        if (c.remainders == Remainders::None) {
          EXPECT_EQ(remainder, 0) << shown;
        }
        if (c.remainders == Remainders::Always) {
          EXPECT_NE(remainder, 0) << shown;
        }
      }
      // In every kind of division, the dividend is at least as large as the divisor in magnitude.
      EXPECT_GE(std::llabs(a), std::llabs(b)) << shown;
      if (c.tables.empty()) {
        EXPECT_NE(std::llabs(b), 0) << shown;
        // Without tables, dividing by zero or by one is not allowed.
        EXPECT_NE(std::llabs(b), one) << shown;
      }
      break;
  }
  const bool stacked = p.op == ProblemOperator::Plus || p.op == ProblemOperator::Minus;
  // The regroup choice only bears on plus and minus. None requires no column to carry or borrow,
  // Some requires at least one to, and Any is not checked.
  if (stacked && c.regroup != Regroup::Any) {
    EXPECT_EQ(carriesOrBorrows(p.op, a, b), c.regroup == Regroup::Some) << shown;
  }
  // In both times and divide, b is the table; the other factor is a for times and the quotient for
  // divide, and it must lie between 1 and 12. The table must appear exactly once in the expanded
  // tables list.
  if (!c.tables.empty() && twice) {
    const long long table = std::llabs(b);
    const long long factor = std::llabs(p.op == ProblemOperator::Times ? a : answer);
    EXPECT_TRUE(std::count(c.tables.begin(), c.tables.end(), table) == 1) << shown;
    EXPECT_TRUE(factor >= 1 && factor <= 12) << shown;
  } else if (c.exactDigits) {
    EXPECT_EQ(digitsBeforePoint(p.first.text), r.firstDigits) << shown;
    EXPECT_EQ(digitsBeforePoint(p.second.text), r.secondDigits) << shown;
  }
}

long long gcdOf(long long a, long long b) {
  return std::gcd(a, b);
}

void checkFractionProblem(const BatchRequest& r, const ProblemContent& p) {
  const ProblemChoices& c = r.choices;
  const long long a1 = std::stoll(p.first.text), b1 = std::stoll(p.first.denominator);
  const long long a2 = std::stoll(p.second.text), b2 = std::stoll(p.second.denominator);
  const long long n = std::stoll(p.answer.text), d = std::stoll(p.answer.denominator);
  const std::string shown = p.first.text + "/" + p.first.denominator + " and " + p.second.text +
                            "/" + p.second.denominator + " = " + p.answer.text + "/" +
                            p.answer.denominator;
  // The expected result is first built unreduced by cross-multiplying. For example, 1/2 ÷ 1/4
  // gives wantN = 4 and wantD = 2.
  long long wantN = 0, wantD = 0;
  switch (p.op) {
    case ProblemOperator::Plus:
      wantN = a1 * b2 + a2 * b1, wantD = b1 * b2;
      break;
    case ProblemOperator::Minus:
      wantN = a1 * b2 - a2 * b1, wantD = b1 * b2;
      EXPECT_GT(wantN, 0) << shown;
      break;
    case ProblemOperator::Times:
      wantN = a1 * a2, wantD = b1 * b2;
      break;
    case ProblemOperator::Divide:
      wantN = a1 * b2, wantD = b1 * a2;
      break;
  }
  // Cross-multiplying accepts any form equal to the result, and the check after it then demands
  // lowest terms, so 1/2 ÷ 1/4 must be keyed as 2/1. std::gcd(0, d) is d, so a zero answer passes
  // only as 0/1.
  EXPECT_EQ(n * wantD, wantN * d) << shown;
  EXPECT_EQ(gcdOf(n, d), 1) << shown;
  // Like requires equal denominators, Unlike requires different ones, and Any leaves them
  // unchecked.
  if (c.denominators == Denominators::Like) {
    EXPECT_EQ(b1, b2) << shown;
  }
  if (c.denominators == Denominators::Unlike) {
    EXPECT_NE(b1, b2) << shown;
  }
  // The key gives an improper answer also as a mixed number, and only an improper one.
  if (n >= d) {
    // ASSERT returns from this function, so std::stoll is never reached on an empty mixedWhole.
    ASSERT_FALSE(p.mixedWhole.empty()) << shown;
    // A whole-number answer has no fraction part. 2/1 gives whole 2 and rest 0, while 7/3 gives
    // whole 2 and rest 1 over 3, since 2 × 3 + 1 = 7.
    const long long rest = p.mixedFraction.text.empty() ? 0 : std::stoll(p.mixedFraction.text);
    EXPECT_EQ(std::stoll(p.mixedWhole) * d + rest, n) << shown;
    EXPECT_LT(rest, d) << shown;
    if (rest > 0) {
      EXPECT_EQ(std::stoll(p.mixedFraction.denominator), d) << shown;
    }
  } else {
    EXPECT_TRUE(p.mixedWhole.empty()) << shown;
  }
  // Proper means each operand's numerator is below its denominator.
  if (c.properOnly) {
    EXPECT_LT(a1, b1) << shown;
    EXPECT_LT(a2, b2) << shown;
  }
}

// Whether two problems of a sheet are the same problem.
std::string keyOf(const ProblemContent& p) {
  // The key holds the operator and both operands but not the answer, so the same pair under the
  // same operator counts as a repeat. Number problems leave their denominators empty.
  return std::to_string(static_cast<int>(p.op)) + " " + p.first.text + "/" + p.first.denominator +
         " " + p.second.text + "/" + p.second.denominator;
}

void checkSheets(const std::vector<std::string>& args) {
  // Every failure below is labelled with the argument list that produced it.
  SCOPED_TRACE(::testing::PrintToString(args));
  for (int seed = 1; seed <= kSeeds; ++seed) {
    std::vector<std::string> withSeed = args;
    // The seed is appended after the list's own arguments, giving 7919, 15838 and so on.
    withSeed.insert(withSeed.end(), {"--seed", std::to_string(seed * 7919)});
    const BatchRequest r = requestOf(withSeed);
    // Every list given here makes a real choice; AnyIsTheFaithfulDraw checks the opposite case.
    ASSERT_TRUE(r.choices.chosen());
    const std::vector<PrintJobInfo> jobs = jobsOf(r);
    ASSERT_EQ(jobs.size(), 1u);
    const SheetContent& content = *jobs.front().content;
    // The count arrives as text in the request and is compared as a number.
    ASSERT_EQ(static_cast<int>(content.problems.size()), std::stoi(r.count));
    std::set<std::string> seen;
    std::set<ProblemOperator> operators;
    for (const ProblemContent& p : content.problems) {
      // insert reports false when the key is already in the set, which marks a repeated problem.
      EXPECT_TRUE(seen.insert(keyOf(p)).second) << "twice: " << keyOf(p);
      operators.insert(p.op);
      if (r.kind == SheetKind::Fraction) {
        checkFractionProblem(r, p);
      } else {
        // Only decimal sheets have places; whole and integer numbers are read in units of 1.
        checkNumberProblem(r, p, r.kind == SheetKind::Decimal ? r.places : 0);
      }
    }
    // Each sheet holds exactly as many distinct operators as were named. An empty operations list
    // still means one operator.
    EXPECT_EQ(operators.size(), std::max<std::size_t>(r.choices.operations.size(), 1));
  }
}

TEST(ProblemChoices, EveryProblemMeetsItsChoicesAndTheKeyIsRight) {
  const std::vector<std::vector<std::string>> sheets = {
      // Exact digits and sensible problems, every kind and operation they fit.
      {"whole", "add", "--digits", "3,3", "--exact-digits", "--count", "30"},
      {"whole", "subtract", "--digits", "4,2", "--exact-digits", "--count", "30"},
      {"whole", "multiply", "--digits", "3,1", "--exact-digits", "--count", "30"},
      {"whole", "divide", "--digits", "4,2", "--exact-digits", "--count", "30"},
      {"whole", "multiply", "--digits", "4,4", "--exact-digits", "--count", "99"},
      {"integer", "add", "--digits", "2,2", "--exact-digits", "--count", "30"},
      {"integer", "multiply", "--digits", "1,1", "--sensible", "--count", "30"},
      {"integer", "divide", "--digits", "4,4", "--sensible", "--count", "99"},
      {"decimal", "add", "--places", "2", "--digits", "3,2", "--exact-digits", "--count", "30"},
      {"decimal", "subtract", "--places", "1", "--digits", "2,2", "--exact-digits"},
      {"decimal", "multiply", "--places", "2", "--digits", "2,1", "--exact-digits"},
      {"decimal", "divide", "--places", "3", "--digits", "3,1", "--sensible", "--count", "30"},
      {"fraction", "subtract", "--sensible", "--count", "99"},
      // Carrying and borrowing.
      {"whole", "add", "--digits", "3,3", "--exact-digits", "--regroup", "none", "--count", "30"},
      {"whole", "subtract", "--digits", "4,3", "--regroup", "none", "--count", "30"},
      {"whole", "subtract", "--digits", "2,1", "--regroup", "some", "--count", "30"},
      {"integer", "add", "--digits", "3,2", "--regroup", "none", "--count", "30"},
      {"integer", "subtract", "--digits", "3,3", "--regroup", "some", "--count", "30"},
      {"decimal", "add", "--places", "2", "--digits", "2,2", "--regroup", "none", "--count", "30"},
      {"decimal", "subtract", "--places", "3", "--digits", "3,1", "--regroup", "some"},
      // Remainders.
      {"whole", "divide", "--digits", "3,1", "--remainders", "none", "--count", "30"},
      {"whole", "divide", "--digits", "4,4", "--exact-digits", "--remainders", "none"},
      {"whole", "divide", "--digits", "2,1", "--remainders", "always", "--count", "30"},
      {"integer", "divide", "--digits", "3,2", "--remainders", "none", "--count", "30"},
      {"integer", "divide", "--digits", "2,2", "--remainders", "always", "--count", "30"},
      // Times tables.
      {"whole", "multiply", "--tables", "2,5,10", "--count", "30"},
      {"whole", "divide", "--tables", "1-12", "--count", "99"},
      {"integer", "multiply", "--tables", "3-4,9", "--count", "30"},
      {"integer", "divide", "--tables", "7", "--count", "21"},
      // Mixed operations, with other choices too.
      {"whole", "add,subtract", "--digits", "3,2", "--style", "classroom", "--count", "30"},
      {"whole", "add,subtract,multiply", "--digits", "2,2", "--exact-digits", "--regroup", "none",
       "--style", "classroom", "--count", "30"},
      {"integer", "multiply,subtract", "--tables", "2,5", "--style", "classroom", "--count", "30"},
      {"decimal", "subtract,add", "--places", "2", "--digits", "3,3", "--style", "classroom"},
      {"fraction", "add,subtract,multiply,divide", "--style", "classroom", "--count", "30"},
      // Fractions.
      {"fraction", "add", "--denominators", "like", "--count", "30"},
      {"fraction", "subtract", "--denominators", "unlike", "--proper", "--count", "30"},
      {"fraction", "divide", "--proper", "--max-denominator", "10", "--max-numerator", "10"},
      {"fraction", "multiply", "--denominators", "like", "--proper", "--count", "30"},
  };
  for (const auto& args : sheets) checkSheets(args);
}

// A choice of "any" is no choice: the sheet is the dialogue's, byte for byte.
TEST(ProblemChoices, AnyIsTheFaithfulDraw) {
  // Each request naming "any" is paired with the same request without the flag.
  for (const auto& [args, plain] :
       std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
           {{"whole", "add", "--regroup", "any"}, {"whole", "add"}},
           {{"integer", "divide", "--remainders", "any"}, {"integer", "divide"}},
           {{"fraction", "add", "--denominators", "any"}, {"fraction", "add"}}}) {
    BatchRequest chosen = requestOf(args);
    BatchRequest faithful = requestOf(plain);
    // Naming "any" leaves the request with no choice made.
    EXPECT_FALSE(chosen.choices.chosen());
    FixedSiteFile site(testing::kSampleSite);
    // The two runs write to separate ports, so their bytes can be compared.
    MemoryPort a, b;
    runBatch(chosen, site, a, [](const BatchSheet&, int) {});
    runBatch(faithful, site, b, [](const BatchSheet&, int) {});
    EXPECT_EQ(a.bytes(), b.bytes());
  }
}

// Same seed and choices, same sheet.
TEST(ProblemChoices, ASeedGivesTheSameSheet) {
  // A fixed seed, so both runs below draw from the same start.
  const std::vector<std::string> args = {"whole",     "add",  "--digits", "3,3", "--exact-digits",
                                         "--regroup", "none", "--seed",   "417"};
  FixedSiteFile site(testing::kSampleSite);
  MemoryPort a, b;
  // Two requests are parsed separately and run separately against the same site file.
  runBatch(requestOf(args), site, a, [](const BatchSheet&, int) {});
  runBatch(requestOf(args), site, b, [](const BatchSheet&, int) {});
  EXPECT_EQ(a.bytes(), b.bytes());
  // The decoded sheet contents are compared as well as the bytes.
  EXPECT_EQ(*a.jobs().front().content, *b.jobs().front().content);
}

// The sheet's file says how to make it again.
TEST(ProblemChoices, KeywordsNameTheSeedAndTheChoices) {
  // The second argument is the seed named in the keywords. As shown, exact digits and tables both
  // bring "sensible", and a range such as 1-3 is written out in full.
  EXPECT_EQ(sheetKeywords(requestOf({"whole", "add"}), 12), "seed 12");
  EXPECT_EQ(sheetKeywords(requestOf({"whole", "add,subtract", "--digits", "3,3", "--exact-digits",
                                     "--regroup", "none", "--style", "classroom"}),
                          12),
            "seed 12 operations=add,subtract exact-digits sensible regroup=none");
  EXPECT_EQ(sheetKeywords(requestOf({"integer", "divide", "--tables", "1-3,10"}), 5),
            "seed 5 sensible tables=1,2,3,10");
}

// Each message may be only a fragment, because the check looks for it as a substring of the error.
TEST(ProblemChoices, CombinationsThatCannotBeMetAreRefusedNamingTheChoice) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"whole", "add,subtract"}, "several operations on one sheet need --style classroom"},
      {{"whole", "add,divide", "--style", "classroom"}, "divide makes a sheet of its own"},
      {{"decimal", "add,multiply", "--style", "classroom"}, "decimal sheets mix add and subtract"},
      {{"whole", "add,add", "--style", "classroom"}, "names add twice"},
      {{"whole", "add,square"}, "not 'square'"},
      {{"whole", "add", "--remainders", "none"}, "--remainders goes with division"},
      {{"decimal", "multiply", "--tables", "2"}, "--tables goes with multiplication"},
      {{"fraction", "add", "--exact-digits"}, "--exact-digits goes with whole numbers"},
      {{"whole", "add", "--proper"}, "--proper goes with fractions"},
      {{"whole", "subtract", "--regroup", "never"},
       "--regroup takes none, some or any, not 'never'"},
      {{"whole", "multiply", "--tables", "0,13"}, "--tables takes tables from 1 to 12"},
      {{"whole", "multiply", "--tables", "5-2"}, "--tables takes"},
      {{"whole", "multiply", "--tables", "2", "--count", "15"},
       "--count 15: only 12 different problems meet --tables 2"},
      {{"whole", "multiply", "--tables", "2", "--exact-digits"},
       "--exact-digits goes without --tables"},
      {{"integer", "divide", "--digits", "1,1", "--remainders", "none", "--count", "99"},
       "change one of those"},
      {{"whole", "add", "--digits", "2,2", "--exact-digits", "--regroup", "none", "--count", "99"},
       ""},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine line = parse(c.args);
    // An empty message marks a case that must be accepted, such as 99 two-digit additions with no
    // carrying.
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(line.options) << line.error;
      continue;
    }
    EXPECT_FALSE(line.options) << c.message;
    // Every refusal ends with exit status 2 and no options.
    EXPECT_EQ(line.exitStatus, 2) << c.message;
    EXPECT_NE(line.error.find(c.message), std::string::npos) << line.error;
  }
}

}  // namespace
}  // namespace tabulon
