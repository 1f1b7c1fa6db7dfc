// The content a sheet hands to its print job says what its paper says: every operand,
// answer and remainder reads back as the number printed on the worksheet and the key, for
// every family and operation (Single rounding, pictures and lowest terms included).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "batch_sheets.hpp"
#include "devices/sheet_content.hpp"
#include "harness.hpp"
#include "paper_lines.hpp"
#include "printed_number.hpp"
#include "read_sheet.hpp"
#include "test_doubles.hpp"

namespace tabulon::volume {
namespace {

// A number of the content as the checker reads paper: through a picture, or plain.
Printed printedOf(const std::string& text) {
  // Picture reading goes first. Plain reading then catches forms a picture never prints, such as
  // an ungrouped "1234". A text that neither reads records a failure that does not stop the test,
  // and it returns 0 so the comparison still runs.
  if (const auto picture = readPictureNumber(text)) return *picture;
  const auto plain = readPlainNumber(text);
  if (!plain) ADD_FAILURE() << "'" << text << "' is no printed number";
  return Printed{plain.value_or(0), 0};
}

// Keeps the input order, so the result compares element by element with the operands and answer
// values read from paper.
std::vector<Printed> printedOf(const std::vector<std::string>& texts) {
  std::vector<Printed> values;
  for (const std::string& text : texts) values.push_back(printedOf(text));
  return values;
}

// Builds one 30-problem sheet for each of the 16 family and operation pairs and compares its
// content with its own printed bytes.
TEST(SheetContent, NumbersAreThosePrintedOnTheSheet) {
  const std::map<Family, const char*> kinds = {{Family::Whole, "whole numbers"},
                                               {Family::Integer, "integers"},
                                               {Family::Decimal, "decimals"},
                                               {Family::Fraction, "fractions"}};
  // Titles are looked up at the operation's integer value less one, the same offset used for
  // ProblemOperator below.
  const char* const operations[] = {"Addition", "Subtraction", "Multiplication", "Division"};
  for (const auto& [family, kindName] : kinds) {
    for (const Op op : {Op::Add, Op::Subtract, Op::Multiply, Op::Divide}) {
      SheetRequest request;
      request.shape = {family, op, 30, 4, 2};
      request.secondDigits = 3;
      request.maxDenominator = "50";
      request.maxNumerator = "50";
      const std::string what = describe(request.shape);

      FixedSiteFile site(testing::kSampleSite);
      MemoryPort port;
      // The callback does nothing; the test checks only what reaches the port.
      runBatch(batchRequest(request, 1, 11), site, port, [](const BatchSheet&, int) {});
      ASSERT_EQ(port.jobs().size(), 1u) << what;
      const auto& content = port.jobs()[0].content;
      ASSERT_TRUE(content) << what;
      EXPECT_EQ(content->title,
                std::string(operations[static_cast<int>(op) - 1]) + " of " + kindName);
      EXPECT_EQ(content->siteText, "Springfield Elementary School");
      EXPECT_EQ(content->settings, port.jobs()[0].settings);

      Faults faults;
      // Only the cut lines are passed on, so faults here are the ones readSheet reports.
      const ReadSheet paper = readSheet(cutPaperLines(port.bytes()).lines, request.shape, faults);
      // The streamed message is built only when the assertion fails, so front() is called only on
      // a non-empty list.
      ASSERT_TRUE(faults.empty()) << what << ": " << faults.front();
      ASSERT_EQ(content->problems.size(), 30u) << what;
      ASSERT_EQ(paper.problems.size(), 30u) << what;
      ASSERT_EQ(paper.answers.size(), 30u) << what;
      ASSERT_FALSE(paper.worksheetLabels.empty());
      // The sheet number is checked against the first worksheet label, which the reader keeps as
      // digit text.
      EXPECT_EQ(content->sheetNumber, paper.worksheetLabels.front().number) << what;

      const bool fractions = family == Family::Fraction;
      // Only whole-number and integer division print a remainder; decimal and fraction quotients
      // have none.
      const bool remainders = op == Op::Divide && family != Family::Decimal && !fractions;
      for (std::size_t k = 0; k < 30; ++k) {
        const ProblemContent& p = content->problems[k];
        const std::string problem = what + ", problem " + std::to_string(k + 1);
        ASSERT_EQ(paper.problems[k].number, static_cast<int>(k + 1)) << problem;
        ASSERT_EQ(paper.answers[k].number, static_cast<int>(k + 1)) << problem;
        // Fractions give four operands, each numerator followed by its denominator, in the order
        // the worksheet prints them.
        const std::vector<std::string> operands =
            fractions ? std::vector<std::string>{p.first.text, p.first.denominator, p.second.text,
                                                 p.second.denominator}
                      : std::vector<std::string>{p.first.text, p.second.text};
        // Built in the order the key is read: the quotient then the remainder, or the numerator
        // then the denominator.
        std::vector<std::string> answer{p.answer.text};
        if (fractions) answer.push_back(p.answer.denominator);
        if (remainders) answer.push_back(p.remainder);
        EXPECT_EQ(printedOf(operands), paper.problems[k].operands) << problem;
        EXPECT_EQ(printedOf(answer), paper.answers[k].values) << problem;
        EXPECT_EQ(p.op, static_cast<ProblemOperator>(static_cast<int>(op) - 1)) << problem;
        // The fraction test comes first, so fraction division gets the Fraction layout and not
        // LongDivision.
        const ProblemLayout layout = fractions          ? ProblemLayout::Fraction
                                     : op == Op::Divide ? ProblemLayout::LongDivision
                                                        : ProblemLayout::Stacked;
        EXPECT_EQ(p.layout, layout) << problem;
        // The remainder text is empty exactly when the sheet prints no remainder.
        EXPECT_EQ(p.remainder.empty(), !remainders) << problem;
      }
    }
  }
}

}  // namespace
}  // namespace tabulon::volume
