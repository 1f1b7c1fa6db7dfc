/*
 * Checks batch mode of the sheet subcommand against the interactive program, and checks how the
 * command line feeds it. Each request runs once through runBatch into a memory port and once as
 * typed keys through a headless program with the same seed, and the two byte strings must be
 * equal. Further tests check three things: a set of sheets gives one job, one sheet number and one
 * seed per sheet; a failing destination names the failing sheet's seed; and parseCommandLine
 * reads, refuses or passes on unchanged each sheet value as the dialogue would.
 */
#include "shell/batch.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "devices/errors.hpp"
#include "harness.hpp"
#include "shell/options.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

// Gives the bytes batch mode writes for the request, using a fixed site file, a memory port and a
// progress callback that does nothing, so only the port's contents are compared.
std::string batchBytes(const BatchRequest& request) {
  FixedSiteFile site(testing::kSampleSite);
  MemoryPort port;
  runBatch(request, site, port, [](const BatchSheet&, int) {});
  return port.bytes();
}

// The same sheet made through the title screen and the menu, keys typed by a person.
std::string interactiveBytes(const BatchRequest& request, char menuKey) {
  // Seeded with the request's own seed, so the problems drawn match the ones runBatch draws from
  // the same seed.
  testing::Headless h(testing::kSampleSite, request.seed);
  // The keys go in this order: Enter past the title, the menu key for the kind, the request's
  // answers as dialogueKeys spells them, then 5. The run must end normally for its bytes to count.
  h.host.type("\r");
  h.host.type(std::string(1, menuKey));
  h.host.type(dialogueKeys(request), 1.0);
  h.host.type("5", 60.0);
  // On failure the message carries the typed keys, so the answer the dialogue did not take can be
  // found.
  EXPECT_TRUE(h.runProgram()) << dialogueKeys(request);
  return h.port.bytes();
}

// Four kinds by four operations make sixteen requests. Each must print something, and exactly what
// the dialogue prints.
TEST(BatchSheets, PrintTheBytesTheDialoguePrints) {
  // menuKey picks the kind on the menu. The digit counts are the ones the request carries for that
  // kind, and fractions give zero for both.
  struct Kind {
    SheetKind kind;
    char menuKey;
    int firstDigits;
    int secondDigits;
  };
  const Kind kinds[] = {{SheetKind::Whole, '1', 3, 2},
                        {SheetKind::Integer, '2', 2, 2},
                        {SheetKind::Decimal, '3', 3, 1},
                        {SheetKind::Fraction, '4', 0, 0}};
  for (const Kind& k : kinds) {
    for (Operation operation :
         {Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide}) {
      BatchRequest request;
      request.kind = k.kind;
      request.operation = operation;
      request.firstDigits = k.firstDigits;
      request.secondDigits = k.secondDigits;
      // The count and the fraction maximums are texts, as a person types them into the dialogue,
      // not numbers.
      request.count = "15";
      request.places = 2;
      request.maxDenominator = "20";
      request.maxNumerator = "15";
      // The same seed goes to runBatch and to the headless program, so both draw the same
      // problems.
      request.seed = 4242;
      const std::string batch = batchBytes(request);
      // Guards against two empty outputs passing as equal.
      EXPECT_FALSE(batch.empty());
      EXPECT_EQ(batch, interactiveBytes(request, k.menuKey))
          << "kind " << static_cast<int>(k.kind) << " operation " << static_cast<int>(operation);
    }
  }
}

// Runs a set of forty sheets. The callback runs once per sheet with the number done so far, the
// port sees forty jobs each ended, and every sheet has its own sheet number and seed.
TEST(BatchSheets, AClassSetHasOneJobAndOneNumberPerSheet) {
  BatchRequest request;
  request.operation = Operation::Multiply;
  request.sheets = 40;
  request.seed = 7;
  FixedSiteFile site(testing::kSampleSite);
  MemoryPort port;
  std::vector<BatchSheet> made;
  runBatch(request, site, port, [&](const BatchSheet& sheet, int done) {
    made.push_back(sheet);
    // done counts from one: on the third call, made already holds three sheets.
    EXPECT_EQ(done, static_cast<int>(made.size()));
  });
  ASSERT_EQ(made.size(), 40u);
  EXPECT_EQ(port.jobs().size(), 40u);
  EXPECT_EQ(port.endedJobs(), 40);
  std::set<std::string> numbers;
  std::set<std::uint64_t> seeds;
  for (const BatchSheet& sheet : made) {
    numbers.insert(sheet.job.sheetNumber);
    seeds.insert(sheet.seed);
    // Seeds are taken from the request's seed upward, so none is below 7.
    EXPECT_GE(sheet.seed, 7u);
  }
  EXPECT_EQ(numbers.size(), 40u);
  EXPECT_EQ(seeds.size(), 40u);
  // Any sheet of the set is made again from its seed alone.
  BatchRequest again = request;
  // Rerunning one sheet from the eighteenth sheet's seed must give that sheet's number. A sheet
  // therefore depends on its seed and not on its place in the set.
  again.sheets = 1;
  again.seed = made[17].seed;
  FixedSiteFile site2(testing::kSampleSite);
  MemoryPort one;
  runBatch(again, site2, one, [](const BatchSheet&, int) {});
  EXPECT_EQ(one.jobs().at(0).sheetNumber, made[17].job.sheetNumber);
}

TEST(BatchSheets, ASheetTheDestinationFailsOnIsNamedWithItsSeed) {
  // Takes two sheets, then fails as a full disk does.
  class FailingPort : public PrinterPort {
   public:
    void write(std::string_view) override {}
    void endJob() override {
      // ended_ counts ended jobs. The third endJob throws, after two sheets have ended.
      if (++ended_ == 3) throw FatalError("Disk full", "printing to out.prn");
    }

   private:
    int ended_ = 0;
  };
  BatchRequest request;
  request.sheets = 5;
  request.seed = 100;
  FixedSiteFile site(testing::kSampleSite);
  FailingPort port;
  std::vector<std::uint64_t> seeds;
  try {
    runBatch(request, site, port,
             [&](const BatchSheet& sheet, int) { seeds.push_back(sheet.seed); });
    ADD_FAILURE() << "the failure was lost";
  } catch (const FatalError& failure) {
    // The callback ran only for the two sheets whose jobs ended; the third sheet never reached it.
    ASSERT_EQ(seeds.size(), 2u);
    // The third sheet's seed comes after the second's (a seed may be passed over).
    const std::string where = failure.where();
    // rfind from position 0 tests a prefix. where must begin with the port's own place followed by
    // ", seed ".
    ASSERT_EQ(where.rfind("printing to out.prn, seed ", 0), 0u) << where;
    // The text after the last space is the failing sheet's seed. It need only be above the second
    // sheet's seed, not exactly one more.
    EXPECT_GT(std::stoull(where.substr(where.rfind(' ') + 1)), seeds.back());
    // The port's own message passes through unchanged as what().
    EXPECT_STREQ(failure.what(), "Disk full");
  }
}

// Prepends the program name and the sheet subcommand, so each case lists only what follows them.
ParsedCommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), {"tabulon", "sheet"});
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

// Gives every batch option at once. --printer and --paper, though read after sheet, land in the
// program's own options, and seedGiven records that --seed was given.
TEST(BatchCommandLine, ReadsEveryOption) {
  const ParsedCommandLine line =
      parse({"decimal", "divide", "--digits", "3,2", "--places", "3", "--count", "30", "--sheets",
             "4", "--seed", "99", "--printer", "pdf:set.pdf", "--paper", "a4"});
  ASSERT_TRUE(line.options && line.options->batch) << line.error;
  const BatchRequest& r = *line.options->batch;
  EXPECT_EQ(r.kind, SheetKind::Decimal);
  EXPECT_EQ(r.operation, Operation::Divide);
  EXPECT_EQ(r.firstDigits, 3);
  EXPECT_EQ(r.secondDigits, 2);
  EXPECT_EQ(r.places, 3);
  EXPECT_EQ(r.count, "30");
  EXPECT_EQ(r.sheets, 4);
  EXPECT_EQ(r.seed, 99u);
  EXPECT_TRUE(line.options->seedGiven);
  EXPECT_EQ(line.options->printer.text, "pdf:set.pdf");
  EXPECT_EQ(line.options->paper, PaperSize::A4);
  // The exact key string pins how a request is spelled for the dialogue, so any change to that
  // spelling fails here.
  EXPECT_EQ(dialogueKeys(r), "43\r3230\r ");
}

// Each case must be refused with no options, status 2, an error holding the expected text, and no
// carriage return or line feed.
TEST(BatchCommandLine, ValuesOutsideTheirRangeNameTheRange) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  // One character more than the dialogue's line takes, whatever the number says.
  const std::string tooLong = std::string(254, '0') + "12";
  const std::vector<Case> cases = {
      {{"whole", "add", "--count", tooLong.c_str()}, "--count takes a multiple of 3 from 3 to 99"},
      {{"fraction", "add", "--max-denominator", tooLong.c_str()},
       "--max-denominator takes 10 to 50"},
      {{"fraction", "add", "--max-numerator", tooLong.c_str()},
       "--max-numerator takes 10 to 12 (10 to the maximum denominator)"},
      {{"whole", "add", "--digits", "1,1"}, "the first number has 2 to 4 digits"},
      {{"integer", "add", "--digits", "2,3"}, "the second number has 1 to 2 digits"},
      {{"decimal", "add", "--places", "3", "--digits", "4,1"},
       "the first number has 2 to 3 digits (2 to 4, or 2 to 3 with 3 places)"},
      {{"decimal", "add", "--places", "4"}, "--places takes 1 to 3"},
      {{"fraction", "add", "--max-denominator", "51"}, "--max-denominator takes 10 to 50"},
      {{"fraction", "add", "--max-denominator", "20", "--max-numerator", "21"},
       "--max-numerator takes 10 to 20 (10 to the maximum denominator)"},
      {{"whole", "add", "--count", "100"}, "a multiple of 3 from 3 to 99"},
      {{"whole", "add", "--count", "4"}, "a multiple of 3 from 3 to 99"},
      {{"whole", "add", "--sheets", "0"}, "--sheets takes 1 to 1000"},
      {{"whole", "add", "--digits", "22"}, "two digit counts such as 2,1"},
      {{"shapes", "add"}, "KIND: whole, integer, decimal or fraction, not 'shapes'"},
      {{"0", "1"}, "KIND"},
      {{"whole", "square"}, "OPERATION: add, subtract, multiply or divide, not 'square'"},
      {{"whole", "add", "--sheets", "0x10"}, "--sheets takes a whole number, not '0x10'"},
      {{"whole", "add", "--sheets", "1e2"}, "--sheets takes a whole number"},
      {{"decimal", "add", "--places", " 2"}, "--places takes a whole number"},
      {{"whole\nadd"}, "KIND"},
      {{"whole", "add", "--count", "12\r"}, "--count takes a number"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine line = parse(c.args);
    EXPECT_FALSE(line.options) << c.message;
    EXPECT_EQ(line.exitStatus, 2) << c.message;
    EXPECT_NE(line.error.find(c.message), std::string::npos) << line.error;
    // The error stays on one line even when the input held a line feed or carriage return, as in
    // the kind with a line feed inside it.
    EXPECT_EQ(line.error.find_first_of("\r\n"), std::string::npos) << line.error;
  }
}

// The dialogue rounds a count as it reads it, and its line takes up to 255 characters: batch
// mode takes the same texts and answers the dialogue with them unchanged.
TEST(BatchCommandLine, TakesWhatTheDialogueTakes) {
  // 253 zeros followed by 12 make 255 characters, the longest line the dialogue takes.
  const std::string longest = std::string(253, '0') + "12";
  // Also 255 characters long. Its value 11 stays within the denominator's value 12.
  const std::string longestNumerator = std::string(253, '0') + "11";
  const std::vector<std::vector<const char*>> taken = {
      {"whole", "add", "--count", "12.5"},
      {"whole", "add", "--count", "98.6"},
      {"whole", "add", "--count", longest.c_str()},
      {"fraction", "add", "--max-denominator", longest.c_str(), "--max-numerator",
       longestNumerator.c_str()},
  };
  for (const auto& args : taken) {
    const ParsedCommandLine line = parse(args);
    ASSERT_TRUE(line.options && line.options->batch) << line.error;
    // The value given, such as 12.5 or 98.6, appears unchanged in the keys, so rounding is left to
    // the dialogue that reads them.
    EXPECT_NE(dialogueKeys(*line.options->batch).find(args.back()), std::string::npos);
  }
}

}  // namespace
}  // namespace tabulon
