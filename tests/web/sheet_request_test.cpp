/*
 * Tests how the page's query parameters become a sheet. batchArguments turns a query into the
 * argument list of the sheet command, and askForSheet parses that list into a command or into a
 * refusal naming a form field. makeSheetPdf and previewSheet make PDF bytes and SVG pages from the
 * command, and pageStateFor with renderPage builds the form page. Several tests run the built
 * program in batch mode inside a temporary folder and compare its PDFs byte for byte with the
 * server's. The last test checks that every word the page's tables offer is accepted by the
 * command-line parser.
 */
#include "web/sheet_request.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/sheet_choices.hpp"
#include "test_doubles.hpp"
#include "web/page.hpp"
#include "web/sheet_maker.hpp"

namespace tabulon {
namespace {

// batchArguments returns either the argument list or a refusal. A refusal is recorded here, and
// std::get then throws bad_variant_access, so the test fails instead of going on with a bad list.
std::vector<std::string> argumentsFor(const QueryParameters& query) {
  auto arguments = batchArguments(query);
  EXPECT_TRUE(std::holds_alternative<std::vector<std::string>>(arguments));
  return std::get<std::vector<std::string>>(arguments);
}

// Each given parameter becomes --name=value in query order. Kind and operation go last, after
// "--", as positional words.
TEST(SheetParameters, BecomeTheBatchCommandLine) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(argumentsFor({{"kind", "whole"},
                          {"operation", "divide"},
                          {"digits", "3,2"},
                          {"count", "15"},
                          {"seed", "4242"}}),
            (Args{"sheet", "--digits=3,2", "--count=15", "--seed=4242", "--", "whole", "divide"}));
  // Flags are on or off; an empty box is the batch default, an empty seed a new sheet.
  EXPECT_EQ(argumentsFor({{"kind", "fraction"},
                          {"operation", "add"},
                          {"max-denominator", "20"},
                          {"keys", ""},
                          {"large", "on"},
                          {"duplex", "off"},
                          {"seed", ""}}),
            (Args{"sheet", "--max-denominator=20", "--large", "--", "fraction", "add"}));
}

// The problem choices are batch mode's options by the same words; the page's own switch for
// the original program's draw leaves every one of them out.
TEST(SheetParameters, ProblemChoicesAreTheBatchOptions) {
  using Args = std::vector<std::string>;
  // From this query the argument list keeps exact-digits as a flag and regroup and style as
  // values. sensible=off and the empty tables are left out.
  const QueryParameters chosen = {{"kind", "whole"},      {"operation", "add,subtract"},
                                  {"exact-digits", "on"}, {"sensible", "off"},
                                  {"regroup", "none"},    {"tables", ""},
                                  {"style", "classroom"}};
  EXPECT_EQ(argumentsFor(chosen), (Args{"sheet", "--exact-digits", "--regroup=none",
                                        "--style=classroom", "--", "whole", "add,subtract"}));
  // Adding faithful=on removes exact-digits and regroup as well and keeps only style.
  QueryParameters faithful = chosen;
  faithful.push_back({"faithful", "on"});
  EXPECT_EQ(argumentsFor(faithful),
            (Args{"sheet", "--style=classroom", "--", "whole", "add,subtract"}));
  // Parsing the same query: two operations joined by a comma give mixed choices, and regroup=none
  // reaches the request.
  const SheetAsk ask = askForSheet(chosen);
  ASSERT_TRUE(ask.command) << ask.refusal.message;
  EXPECT_TRUE(ask.command->batch->choices.mixed());
  EXPECT_EQ(ask.command->batch->choices.regroup, Regroup::None);
  // A refused choice is named beside its own field.
  const SheetAsk refused =
      askForSheet({{"kind", "whole"}, {"operation", "add"}, {"remainders", "none"}});
  EXPECT_FALSE(refused.command);
  EXPECT_EQ(refused.refusal.field, "remainders");
  // queryWithSeed keeps every parameter in its order, empty tables= included, and appends seed=9.
  EXPECT_EQ(queryWithSeed(chosen, 9),
            "kind=whole&operation=add,subtract&exact-digits=on&sensible=off&regroup=none&tables=&"
            "style=classroom&seed=9");
}

TEST(SheetParameters, CheckedByTheBatchParser) {
  // Spaces around the digit counts are accepted, giving a first count of 3. count stays text in
  // the request, and seedGiven is true because a seed was sent.
  const SheetAsk ask = askForSheet({{"kind", "decimal"},
                                    {"operation", "multiply"},
                                    {"places", "3"},
                                    {"digits", " 3, 3 "},
                                    {"count", "99"},
                                    {"sheets", "2"},
                                    {"paper", "a4"},
                                    {"seed", "77"}});
  ASSERT_TRUE(ask.command) << ask.refusal.message;
  const BatchRequest& r = *ask.command->batch;
  EXPECT_EQ(r.kind, SheetKind::Decimal);
  EXPECT_EQ(r.operation, Operation::Multiply);
  EXPECT_EQ(r.places, 3);
  EXPECT_EQ(r.firstDigits, 3);
  EXPECT_EQ(r.count, "99");
  EXPECT_EQ(r.sheets, 2);
  EXPECT_EQ(r.seed, 77u);
  EXPECT_TRUE(ask.command->seedGiven);
  EXPECT_EQ(ask.command->paper, PaperSize::A4);
}

// Each refusal names its field, and a value the batch line refuses is refused in the words
// of a form, which name no option.
TEST(SheetParameters, RefusalsSayWhatAndWhere) {
  // Unknown parameters name no field because the form has none for them. A newline in an echoed
  // name is shown as ?. A value starting with -- is refused as a bad value, not read as an option.
  struct Case {
    QueryParameters query;
    std::string message;
    std::string field;
  };
  const Case cases[] = {
      {{{"kind", "whole"}, {"operation", "add"}, {"colour", "red"}},
       "unknown parameter 'colour'",
       ""},
      // An echoed name stays on one line.
      {{{"kind", "whole"}, {"operation", "add"}, {"a\nb", ""}}, "unknown parameter 'a?b'", ""},
      {{{"kind", "whole"}, {"operation", "add"}, {"count", "3"}, {"count", "6"}},
       "count given twice",
       "count"},
      {{{"operation", "add"}}, "kind is missing (whole, integer, decimal or fraction)", "kind"},
      {{{"kind", "whole"}, {"operation", "add"}, {"sheets", "101"}},
       "1 to 100 from the web page (more with tabulon sheet)",
       "sheets"},
      {{{"kind", "whole"}, {"operation", "add"}, {"count", "5"}},
       "a multiple of 3 from 3 to 99",
       "count"},
      {{{"kind", "fraction"}, {"operation", "add"}, {"max-numerator", "60"}},
       "10 to 12 (10 to the maximum denominator)",
       "max-numerator"},
      // A value that looks like an option stays a value.
      {{{"kind", "whole"}, {"operation", "add"}, {"digits", "--seed"}},
       "two digit counts such as 2,1, not '--seed'",
       "digits"},
      {{{"kind", "whole"}, {"operation", "add"}, {"large", "maybe"}},
       "large takes on or off, not 'maybe'",
       "large"},
  };
  for (const Case& c : cases) {
    const SheetAsk ask = askForSheet(c.query);
    EXPECT_FALSE(ask.command);
    EXPECT_EQ(ask.refusal.status, 400);
    EXPECT_EQ(ask.refusal.message, c.message);
    EXPECT_EQ(ask.refusal.field, c.field) << c.message;
  }
  // The batch line says the same of the same value, naming its option.
  const char* argv[] = {"tabulon", "sheet", "whole", "add", "--count", "5"};
  const ParsedCommandLine parsed = parseCommandLine(6, argv);
  EXPECT_EQ(parsed.error, "tabulon sheet: --count takes a multiple of 3 from 3 to 99");
  EXPECT_EQ(parsed.errorOption, "count");
  EXPECT_EQ(parsed.errorWords, "a multiple of 3 from 3 to 99");
}

// The empty seed is dropped and seed=99 appended last. urlEncoded turns space, &, =, < and > into
// %20, %26, %3D, %3C and %3E.
TEST(SheetParameters, AddressMadeAgainCarriesTheSeed) {
  EXPECT_EQ(
      queryWithSeed({{"kind", "whole"}, {"operation", "add"}, {"digits", "3,2"}, {"seed", ""}}, 99),
      "kind=whole&operation=add&digits=3,2&seed=99");
  EXPECT_EQ(urlEncoded("a b&c=<d>"), "a%20b%26c%3D%3Cd%3E");
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The server's sheet is the batch program's sheet, byte for byte, for one sheet and a set.
TEST(WebSheet, SameBytesAsBatchModeIntoOnePdf) {
  // The folder name carries the process id, so runs at the same time do not share it.
  const std::string site = readFile(TABULON_SAMPLE_SITE);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tabulon-web-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    QueryParameters query;
    std::string batchLine;
    std::string fileName;
  };
  // The cases cover one sheet, a set of three on A4, large classroom with keys together and
  // duplex, and a set with keys last. Each batch line spells out the same choices as its query.
  const Case cases[] = {
      {{{"kind", "whole"},
        {"operation", "divide"},
        {"digits", "3,2"},
        {"count", "15"},
        {"seed", "4242"}},
       "whole divide --digits 3,2 --count 15 --seed 4242",
       "sheet-841.pdf"},
      {{{"kind", "fraction"},
        {"operation", "subtract"},
        {"max-denominator", "20"},
        {"sheets", "3"},
        {"paper", "a4"},
        {"seed", "7"}},
       "fraction subtract --max-denominator 20 --sheets 3 --paper a4 --seed 7",
       "class-3-sheets.pdf"},
      {{{"kind", "decimal"},
        {"operation", "multiply"},
        {"style", "classroom"},
        {"large", "on"},
        {"keys", "together"},
        {"duplex", "on"},
        {"seed", "11"}},
       "decimal multiply --style classroom --large --keys together --duplex --seed 11",
       "sheet-316.pdf"},
      {{{"kind", "integer"},
        {"operation", "divide"},
        {"style", "classroom"},
        {"sheets", "2"},
        {"keys", "last"},
        {"seed", "12"}},
       "integer divide --style classroom --sheets 2 --keys last --seed 12",
       "class-2-sheets.pdf"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const SheetAsk ask = askForSheet(c.query);
    ASSERT_TRUE(ask.command) << ask.refusal.message;
    FixedSiteFile siteFile(site);
    const MadeSheet made = makeSheetPdf(*ask.command, siteFile);
    const std::filesystem::path pdf = folder / ("batch-" + std::to_string(++n) + ".pdf");
    // The batch run happens inside the folder with a pdf: printer naming the output file, and its
    // standard output is discarded; a nonzero status fails the case.
    const std::string command = "cd '" + folder.string() + "' && '" TABULON_PROGRAM "' sheet " +
                                c.batchLine + " --printer 'pdf:" + pdf.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Compared with == rather than EXPECT_EQ, so a mismatch does not print two PDFs as text.
    EXPECT_TRUE(made.pdf == readFile(pdf)) << c.batchLine;
    EXPECT_EQ(made.fileName, c.fileName);
  }
  std::filesystem::remove_all(folder);
}

// With the keys apart, batch mode writes class.pdf and class-keys.pdf beside it; the server
// gives the same two files.
TEST(WebSheet, KeysApartAreTheBatchKeysFile) {
  // Keys apart: the server's keys bytes equal batch mode's class-keys.pdf, and they are not empty.
  // The server's keys file name, though, follows its own sheet name rather than class-keys.pdf.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tabulon-web-keys-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const SheetAsk ask = askForSheet({{"kind", "whole"},
                                    {"operation", "add"},
                                    {"sheets", "2"},
                                    {"keys", "apart"},
                                    {"style", "classroom"},
                                    {"seed", "21"}});
  ASSERT_TRUE(ask.command) << ask.refusal.message;
  FixedSiteFile siteFile(readFile(TABULON_SAMPLE_SITE));
  const MadeSheet made = makeSheetPdf(*ask.command, siteFile);
  const std::string command = "cd '" + folder.string() +
                              "' && '" TABULON_PROGRAM
                              "' sheet whole add --sheets 2 --keys apart --style classroom "
                              "--seed 21 --printer pdf:class.pdf >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(made.pdf == readFile(folder / "class.pdf"));
  EXPECT_TRUE(made.keys == readFile(folder / "class-keys.pdf"));
  EXPECT_FALSE(made.keys.empty());
  EXPECT_EQ(made.keysFileName, "class-2-sheets-keys.pdf");
  std::filesystem::remove_all(folder);
}

// Six problems fit one worksheet page and one key page. The viewBox is 612 by 792, which is US
// Letter in points. The site text, quote included, is escaped in the SVG.
TEST(WebPreview, TheFirstPagesOfWorksheetAndKeyAsEscapedText) {
  const SheetAsk ask =
      askForSheet({{"kind", "whole"}, {"operation", "add"}, {"count", "6"}, {"seed", "5"}});
  ASSERT_TRUE(ask.command);
  FixedSiteFile site(std::string("SN-00417Room <5> & \"B\"\r\n"));
  const SheetPreview preview = previewSheet(*ask.command, site);
  ASSERT_EQ(preview.worksheet.size(), 1u);
  ASSERT_EQ(preview.key.size(), 1u);
  const std::string& worksheet = preview.worksheet.front();
  const std::string& key = preview.key.front();
  EXPECT_TRUE(worksheet.starts_with(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 612.00 792.00\""));
  EXPECT_NE(worksheet.find(">MATH WORKSHEET - WHOLE NUMBER ADDITION</text>"), std::string::npos);
  EXPECT_EQ(worksheet.find("ANSWER KEY"), std::string::npos);
  EXPECT_NE(key.find(">ANSWER KEY - WHOLE NUMBER ADDITION</text>"), std::string::npos);
  EXPECT_NE(worksheet.find("Room &lt;5&gt; &amp; &quot;B&quot;"), std::string::npos);
  EXPECT_EQ(worksheet.find("<5>"), std::string::npos);
}

// Every page of a long sheet, and the key where the printing starts it: a school named
// like a key's title changes nothing.
TEST(WebPreview, EveryPageAndTheKeyWhereThePrintingStartsIt) {
  // Ninety-nine four-by-two-digit divisions need more than one worksheet page in both styles. An
  // empty large box leaves the batch default.
  for (const std::string style : {"printer", "classroom"}) {
    const SheetAsk ask = askForSheet({{"kind", "whole"},
                                      {"operation", "divide"},
                                      {"digits", "4,2"},
                                      {"count", "99"},
                                      {"style", style},
                                      {"large", style == "classroom" ? "on" : ""},
                                      {"seed", "5"}});
    ASSERT_TRUE(ask.command) << ask.refusal.message;
    // The site text contains ANSWER KEY but not the titles' "ANSWER KEY -" or ">Answer key<", so
    // it cannot make a worksheet page look like a key.
    FixedSiteFile site(std::string("SN-00417ANSWER KEY ACADEMY\r\n"));
    const SheetPreview preview = previewSheet(*ask.command, site);
    EXPECT_GT(preview.worksheet.size(), 1u) << style;
    EXPECT_GE(preview.key.size(), 1u) << style;
    for (const std::string& page : preview.worksheet) {
      EXPECT_EQ(page.find("ANSWER KEY -"), std::string::npos) << style;
      EXPECT_EQ(page.find(">Answer key<"), std::string::npos) << style;
    }
    const bool keyTitled = preview.key.front().find("ANSWER KEY -") != std::string::npos ||
                           preview.key.front().find(">Answer key<") != std::string::npos;
    EXPECT_TRUE(keyTitled) << style;
  }
}

// The classroom style's preview is its own page model: placed texts and drawn lines.
TEST(WebPreview, TheClassroomPageFromItsOwnModel) {
  // A4 gives a viewBox of 595.28 by 841.89. The classroom style titles its pages differently and
  // draws lines, and its key title never appears on the worksheet.
  const SheetAsk ask = askForSheet({{"kind", "integer"},
                                    {"operation", "subtract"},
                                    {"style", "classroom"},
                                    {"paper", "a4"},
                                    {"seed", "5"}});
  ASSERT_TRUE(ask.command) << ask.refusal.message;
  FixedSiteFile site(std::string("SN-00417Room <5> & \"B\"\r\n"));
  const SheetPreview preview = previewSheet(*ask.command, site);
  ASSERT_FALSE(preview.worksheet.empty());
  ASSERT_FALSE(preview.key.empty());
  const std::string& worksheet = preview.worksheet.front();
  const std::string& key = preview.key.front();
  EXPECT_TRUE(worksheet.starts_with(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 595.28 841.89\""))
      << worksheet.substr(0, 120);
  EXPECT_NE(worksheet.find(">Subtraction of integers</text>"), std::string::npos);
  EXPECT_NE(worksheet.find("<line "), std::string::npos);
  EXPECT_NE(worksheet.find("Room &lt;5&gt; &amp; &quot;B&quot;"), std::string::npos);
  EXPECT_NE(key.find(">Answer key</text>"), std::string::npos);
  EXPECT_EQ(worksheet.find("Answer key"), std::string::npos);
}

// The count value holds a script tag. It must come back only as an escaped value attribute, and
// the error paragraph must carry the count-error id. A fraction sheet shows the max-denominator
// question and keeps the digits one hidden.
TEST(WebPage, EchoesEveryTextEscaped) {
  PageState state = pageStateFor({{"kind", "fraction"}, {"count", "\"><script>x()</script>"}});
  state.siteText = "Room <5> & 'B'";
  state.errorField = "count";
  state.errorMessage = "--count takes a number, not '\"><script>'";
  const std::string html = renderPage(state);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("Room &lt;5&gt; &amp; &#39;B&#39;"), std::string::npos);
  EXPECT_NE(html.find("value=\"&quot;&gt;&lt;script&gt;x()&lt;/script&gt;\""), std::string::npos);
  EXPECT_NE(html.find("<p class=\"error\" id=\"count-error\">--count takes a number"),
            std::string::npos);
  // The fraction questions are the ones shown and sent; the digits wait hidden.
  EXPECT_NE(html.find("data-field=\"max-denominator\">"), std::string::npos);
  EXPECT_NE(html.find("data-field=\"digits\" hidden>"), std::string::npos);
}

// The page offers the words of the settings' table; the command line takes every one of them,
// so that the two cannot drift apart.
TEST(SheetParameters, EveryWordThePageOffersIsTakenByTheCommandLine) {
  // Every kind with every operation must parse; classroom style is given so each pairing is
  // checked under that style.
  for (const SettingWord& kind : kSheetKinds) {
    for (const SettingWord& operation : kSheetOperations) {
      const ParsedCommandLine parsed =
          parseBatchArguments({"sheet", "--style=classroom", "--", kind.value, operation.value});
      EXPECT_TRUE(parsed.options) << kind.value << " " << operation.value << ": " << parsed.error;
    }
  }
  const std::pair<const char*, std::span<const SettingWord>> settings[] = {
      {"--paper=", kSheetPapers}, {"--style=", kSheetStyles}, {"--keys=", kSheetKeyOrders}};
  for (const auto& [option, words] : settings) {
    for (const SettingWord& word : words) {
      // An empty word is skipped because it would give an option with nothing after the equals
      // sign.
      if (std::string(word.value).empty()) continue;
      EXPECT_TRUE(batchLineTakes({option + std::string(word.value)})) << option << word.value;
    }
  }
}

}  // namespace
}  // namespace tabulon
