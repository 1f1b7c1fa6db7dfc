// The classroom page of the families' real sheets: every kind and operation, from the
// smallest settings to the largest, through batch mode as a class set is made. Each sheet's
// content is typeset at Letter and A4, normal and large, and must pass the checks the
// hand-made samples pass: margins, no overlaps, numbers in order, and a PDF that reads back
// problem by problem with the content's own operands and answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "classroom_checks.hpp"
#include "harness.hpp"
#include "paper/classroom_layout.hpp"
#include "paper/classroom_pdf.hpp"
#include "pdf_tools.hpp"
#include "shell/batch.hpp"
#include "shell/options.hpp"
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
          for (const bool large : {false, true}) {
            // A4 is narrower but taller: never more pages than Letter.
            EXPECT_LE(layOutClassroom(content, {PaperSize::A4, large}).worksheetPages,
                      layOutClassroom(content, {PaperSize::Letter, large}).worksheetPages)
                << (large ? "large" : "");
          }
          for (const PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
            for (const bool large : {false, true}) {
              SCOPED_TRACE(std::string(paper == PaperSize::A4 ? "A4" : "Letter") +
                           (large ? " large" : ""));
              const ClassroomBook book = layOutClassroom(content, {paper, large});
              testing::expectInsideMarginsWithoutOverlaps(book);
              testing::expectNumberedInOrderAndSpread(book,
                                                      static_cast<int>(content.problems.size()));
              testing::expectEvenRoomThatHoldsTheWork(book, content);
              testing::expectNoColumnLeftEmpty(book);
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

// The site file is DOS text: its accented letters reach the classroom page as the letters they
// are, and one the PDF's font lacks as a plain substitute, never a broken document.
TEST(ClassroomSheets, TheSiteLineKeepsItsDosLetters) {
  BatchRequest request;
  request.kind = SheetKind::Whole;
  request.operation = Operation::Add;
  request.firstDigits = 2;
  request.secondDigits = 1;
  request.count = "3";
  request.seed = 4;
  FixedSiteFile site(
      std::string("SN-00417\x90"
                  "cole Andr\x82 \xe1 Z\x81rich \xc4\r\n"));
  MemoryPort port;
  runBatch(request, site, port, [](const BatchSheet&, int) {});
  ASSERT_EQ(port.jobs().size(), 1u);
  ASSERT_TRUE(port.jobs()[0].content);
  const SheetContent& content = *port.jobs()[0].content;
  EXPECT_EQ(content.siteText, "\u00c9cole Andr\u00e9 \u00df Z\u00fcrich \u2500");
  if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler's pdftotext is not installed";
  const std::vector<std::string> pages = testing::pdfLayoutText(
      renderClassroomPdf(layOutClassroom(content, {PaperSize::Letter, false}), {}));
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages[0].find("\u00c9cole Andr\u00e9 \u00df Z\u00fcrich ?"), std::string::npos)
      << pages[0];
}

// Pages of worksheet (the key is one page more) for a 99-problem sheet of every kind and
// operation, at a usual and the hardest settings; the README gives the same table. A layout
// change that makes any of them longer fails here.
struct PageCount {
  std::size_t kind;
  Operation operation;
  Size size;
  int letter, letterLarge, a4, a4Large;
};

constexpr Size kUsual{"usual", 3, 2, 2, "12", "10", "99"};
constexpr Size kHardest{"hardest", 4, 4, 2, "50", "50", "99"};
constexpr Size kPlaces{"3 places", 3, 3, 3, "50", "50", "99"};

TEST(ClassroomSheets, PagesForNinetyNineProblemsNeverGrow) {
  const PageCount table[] = {
      {0, Operation::Add, kUsual, 3, 5, 3, 5},
      {0, Operation::Add, kHardest, 3, 6, 3, 6},
      {0, Operation::Subtract, kUsual, 3, 5, 3, 5},
      {0, Operation::Subtract, kHardest, 3, 6, 3, 6},
      {0, Operation::Multiply, kUsual, 5, 7, 4, 6},
      {0, Operation::Multiply, kHardest, 7, 11, 7, 9},
      {0, Operation::Divide, kUsual, 5, 6, 5, 6},
      {0, Operation::Divide, kHardest, 6, 10, 6, 10},
      {1, Operation::Add, kUsual, 3, 6, 3, 6},
      {1, Operation::Add, kHardest, 4, 6, 4, 6},
      {1, Operation::Subtract, kUsual, 3, 6, 3, 6},
      {1, Operation::Subtract, kHardest, 4, 6, 4, 6},
      {1, Operation::Multiply, kUsual, 5, 9, 4, 7},
      {1, Operation::Multiply, kHardest, 7, 11, 7, 9},
      {1, Operation::Divide, kUsual, 6, 9, 5, 9},
      {1, Operation::Divide, kHardest, 8, 9, 7, 9},
      {2, Operation::Add, kUsual, 4, 6, 4, 6},
      {2, Operation::Add, kHardest, 4, 6, 4, 6},
      {2, Operation::Add, kPlaces, 4, 6, 4, 6},
      {2, Operation::Subtract, kUsual, 4, 6, 4, 6},
      {2, Operation::Subtract, kHardest, 4, 6, 4, 6},
      {2, Operation::Subtract, kPlaces, 4, 6, 4, 6},
      {2, Operation::Multiply, kUsual, 7, 11, 7, 9},
      {2, Operation::Multiply, kHardest, 12, 12, 11, 12},
      {2, Operation::Multiply, kPlaces, 12, 12, 11, 12},
      {2, Operation::Divide, kUsual, 12, 17, 10, 15},
      {2, Operation::Divide, kHardest, 14, 16, 12, 14},
      {2, Operation::Divide, kPlaces, 17, 21, 15, 21},
      {3, Operation::Add, kUsual, 5, 11, 5, 9},
      {3, Operation::Add, kHardest, 8, 11, 7, 9},
      {3, Operation::Subtract, kUsual, 5, 11, 5, 9},
      {3, Operation::Subtract, kHardest, 8, 11, 7, 9},
      {3, Operation::Multiply, kUsual, 5, 11, 5, 9},
      {3, Operation::Multiply, kHardest, 8, 11, 7, 9},
      {3, Operation::Divide, kUsual, 5, 11, 5, 9},
      {3, Operation::Divide, kHardest, 7, 11, 6, 9},
  };
  for (const PageCount& row : table) {
    const SheetContent content = realSheet(kKinds[row.kind], row.operation, row.size, 4);
    const int pages[] = {layOutClassroom(content, {PaperSize::Letter, false}).worksheetPages,
                         layOutClassroom(content, {PaperSize::Letter, true}).worksheetPages,
                         layOutClassroom(content, {PaperSize::A4, false}).worksheetPages,
                         layOutClassroom(content, {PaperSize::A4, true}).worksheetPages};
    const std::string name = std::string(kKindNames[row.kind]) + " operation " +
                             std::to_string(static_cast<int>(row.operation)) + ", " + row.size.name;
    std::printf("| %s | %d | %d | %d | %d |\n", name.c_str(), pages[0], pages[1], pages[2],
                pages[3]);
    EXPECT_LE(pages[0], row.letter) << name << ", Letter";
    EXPECT_LE(pages[1], row.letterLarge) << name << ", Letter large";
    EXPECT_LE(pages[2], row.a4) << name << ", A4";
    EXPECT_LE(pages[3], row.a4Large) << name << ", A4 large";
  }
}

// The families' real sheets in every other language: the same checks, every operand and
// answer read back in that language's style, and not one English word on any page (the
// words of the catalogues' English texts that the language's own texts never use).
TEST(ClassroomSheets, EveryLanguageTypesetsTheRealSheetsInItsOwnWords) {
  const bool poppler = testing::popplerInstalled();
  for (const Language language : {Language::German, Language::French, Language::Spanish}) {
    const std::vector<std::string> english = testing::englishOnlyWords(language);
    ASSERT_FALSE(english.empty());
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
      for (const Operation operation : kOperations) {
        for (const Size& size : kSizes) {
          if (size.places == 3 && kKinds[k] != SheetKind::Decimal) continue;
          SCOPED_TRACE(std::string(languageCode(language)) + " " + kKindNames[k] + " operation " +
                       std::to_string(static_cast<int>(operation)) + ", " + size.name);
          const SheetContent content = realSheet(kKinds[k], operation, size, 1017);
          for (const bool large : {false, true}) {
            const ClassroomBook book = layOutClassroom(content, {PaperSize::A4, large, language});
            testing::expectInsideMarginsWithoutOverlaps(book);
            testing::expectNumberedInOrderAndSpread(book,
                                                    static_cast<int>(content.problems.size()));
            testing::expectEvenRoomThatHoldsTheWork(book, content);
            testing::expectNoColumnLeftEmpty(book);
            if (!poppler || large) continue;
            const std::string pdf = renderClassroomPdf(book, {.paper = PaperSize::A4});
            testing::expectReadsBackProblemByProblem(content, pdf, language);
            std::vector<std::string> words = testing::rawPdfWords(pdf);
            // The school's own line is the teacher's, in whatever language it is written.
            std::istringstream site(content.siteText);
            for (std::string word; site >> word;) std::erase(words, word);
            for (const std::string& word : english) {
              EXPECT_EQ(std::count(words.begin(), words.end(), word), 0) << word;
            }
          }
        }
      }
    }
  }
}

ParsedCommandLine parsed(std::vector<const char*> arguments, Language locale) {
  arguments.insert(arguments.begin(), "tabulon");
  return parseCommandLine(static_cast<int>(arguments.size()), arguments.data(), nullptr,
                          {nullptr, nullptr, locale});
}

// --language, else the locale, names the classroom page's language, and its country's paper
// unless --paper says otherwise; the printer's page takes neither.
TEST(ClassroomSheets, TheLanguageComesFromTheCommandLineOrTheLocale) {
  struct Case {
    std::vector<const char*> arguments;
    Language locale;
    const char* language;
    PaperSize paper;
  };
  const Case cases[] = {
      {{"sheet", "whole", "add", "--style", "classroom"},
       Language::English,
       "en",
       PaperSize::Letter},
      {{"sheet", "whole", "add", "--style", "classroom"}, Language::French, "fr", PaperSize::A4},
      {{"sheet", "whole", "add", "--style", "classroom", "--language", "de"},
       Language::French,
       "de",
       PaperSize::A4},
      {{"sheet", "whole", "add", "--style", "classroom", "--language", "en"},
       Language::German,
       "en",
       PaperSize::Letter},
      {{"sheet", "whole", "add", "--style", "classroom", "--language", "es", "--paper", "letter"},
       Language::English,
       "es",
       PaperSize::Letter},
      {{"--style", "classroom", "--language", "es"}, Language::English, "es", PaperSize::A4},
      // The printer's page: US English, on the paper --paper says.
      {{"sheet", "whole", "add"}, Language::German, "en", PaperSize::Letter},
      {{"sheet", "whole", "add", "--paper", "a4"}, Language::English, "en", PaperSize::A4},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* a : c.arguments) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const ParsedCommandLine result = parsed(c.arguments, c.locale);
    ASSERT_TRUE(result.options.has_value()) << result.error;
    EXPECT_EQ(result.options->arrangement.language, c.language);
    EXPECT_EQ(result.options->paper, c.paper);
  }
  const ParsedCommandLine unknown = parsed(
      {"sheet", "whole", "add", "--style", "classroom", "--language", "it"}, Language::English);
  EXPECT_EQ(unknown.exitStatus, 2);
  EXPECT_EQ(unknown.error, "tabulon sheet: --language takes en, de, fr or es, not 'it'");
  const ParsedCommandLine printer =
      parsed({"sheet", "whole", "add", "--language", "de"}, Language::English);
  EXPECT_EQ(printer.exitStatus, 2);
  EXPECT_EQ(printer.error, "tabulon sheet: --language goes with --style classroom");
}

}  // namespace
}  // namespace tabulon
