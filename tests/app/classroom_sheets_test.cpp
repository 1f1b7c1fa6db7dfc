// The classroom page of the families' real sheets: every kind and operation, from the
// smallest settings to the largest, through batch mode as a class set is made. Each sheet's
// content is typeset at Letter and A4, normal and large, and must pass the checks the
// hand-made samples pass: margins, no overlaps, numbers in order, and a PDF that reads back
// problem by problem with the content's own operands and answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "classroom_checks.hpp"
#include "harness.hpp"
#include "paper/classroom_layout.hpp"
#include "paper/classroom_pdf.hpp"
#include "pdf_tools.hpp"
#include "shell/batch.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

struct Size {
  const char* name;
  int firstDigits, secondDigits, places;
  const char* maxDenominator;
  const char* maxNumerator;
  const char* count;
};

constexpr Size kSizes[] = {
    {"smallest", 2, 1, 1, "10", "10", "3"},
    {"usual", 3, 2, 2, "12", "10", "24"},
    {"largest", 4, 4, 2, "50", "50", "99"},
    {"largest places", 3, 3, 3, "50", "50", "99"},
};

constexpr SheetKind kKinds[] = {SheetKind::Whole, SheetKind::Integer, SheetKind::Decimal,
                                SheetKind::Fraction};
constexpr const char* kKindNames[] = {"whole", "integer", "decimal", "fraction"};
constexpr Operation kOperations[] = {Operation::Add, Operation::Subtract, Operation::Multiply,
                                     Operation::Divide};

// The families' real content, as a batch run hands it to its port.
SheetContent realSheet(SheetKind kind, Operation operation, const Size& size, std::uint64_t seed) {
  BatchRequest request;
  request.kind = kind;
  request.operation = operation;
  request.firstDigits = size.firstDigits;
  request.secondDigits = size.secondDigits;
  request.places = size.places;
  request.maxDenominator = size.maxDenominator;
  request.maxNumerator = size.maxNumerator;
  request.count = size.count;
  request.seed = seed;
  FixedSiteFile site(testing::kSampleSite);
  MemoryPort port;
  runBatch(request, site, port, [](const BatchSheet&, int) {});
  if (port.jobs().size() != 1 || !port.jobs()[0].content) {
    ADD_FAILURE() << "no content";
    return {};
  }
  return *port.jobs()[0].content;
}

// A number as a pupil reads it: digits with their separators and point, a sign at most.
bool readable(const std::string& number) {
  const std::size_t digits = number.find_first_not_of('-') == 1 ? 1 : 0;
  return !number.empty() && number.find_first_of("0123456789") == digits &&
         number.find_first_not_of("0123456789,.", digits) == std::string::npos;
}

TEST(ClassroomSheets, EveryFamilyAndOperationTypesetsItsRealSheets) {
  const bool poppler = testing::popplerInstalled();
  for (std::size_t k = 0; k < std::size(kKinds); ++k) {
    for (const Operation operation : kOperations) {
      for (const Size& size : kSizes) {
        if (size.places == 3 && kKinds[k] != SheetKind::Decimal) continue;
        for (const std::uint64_t seed : {4u, 1017u}) {
          SCOPED_TRACE(std::string(kKindNames[k]) + " operation " +
                       std::to_string(static_cast<int>(operation)) + ", " + size.name + ", seed " +
                       std::to_string(seed));
          const SheetContent content = realSheet(kKinds[k], operation, size, seed);
          ASSERT_EQ(content.problems.size(), static_cast<std::size_t>(std::stoi(size.count)));
          for (const ProblemContent& p : content.problems) {
            for (const std::string* number :
                 {&p.first.text, &p.second.text, &p.answer.text, &p.first.denominator,
                  &p.second.denominator, &p.answer.denominator}) {
              EXPECT_TRUE(number->empty() || readable(*number)) << '"' << *number << '"';
            }
          }
          for (const PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
            for (const bool large : {false, true}) {
              SCOPED_TRACE(std::string(paper == PaperSize::A4 ? "A4" : "Letter") +
                           (large ? " large" : ""));
              const ClassroomBook book = layOutClassroom(content, {paper, large});
              testing::expectInsideMarginsWithoutOverlaps(book);
              testing::expectNumberedInOrderAndSpread(book,
                                                      static_cast<int>(content.problems.size()));
              // Even the widest answers, 99 of them, on one key page.
              EXPECT_EQ(book.pages.size(), static_cast<std::size_t>(book.worksheetPages) + 1);
              // Reading back costs a process: once for each paper, the size alternating.
              if (poppler && large == (paper == PaperSize::A4)) {
                testing::expectReadsBackProblemByProblem(
                    content, renderClassroomPdf(book, {.paper = paper}));
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tabulon
