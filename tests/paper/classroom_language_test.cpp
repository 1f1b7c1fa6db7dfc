// The classroom page's languages: numbers in each country's style, the language a locale
// names, and catalogues that translate every text, keep its placeholders and print in the
// PDF's fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "classroom_checks.hpp"
#include "lang/catalogue.hpp"
#include "lang/number_style.hpp"
#include "paper/win_ansi.hpp"

namespace tabulon {
namespace {

constexpr Language kTranslated[] = {Language::German, Language::French, Language::Spanish};

TEST(ClassroomLanguage, NumbersAreWrittenAsEachCountryWritesThem) {
  struct Case {
    const char* number;
    const char *en, *de, *fr, *es;
  };
  const Case cases[] = {
      {"1,234.56", "1,234.56", "1.234,56", "1\u00A0234,56", "1234,56"},
      {"12,345.6", "12,345.6", "12.345,6", "12\u00A0345,6", "12.345,6"},
      {"-9,459", "-9,459", "-9.459", "-9\u00A0459", "-9459"},
      {"1,234,567", "1,234,567", "1.234.567", "1\u00A0234\u00A0567", "1.234.567"},
      {"0.75", "0.75", "0,75", "0,75", "0,75"},
      {"12045", "12045", "12045", "12045", "12045"},  // a dividend, written without separators
      {"7", "7", "7", "7", "7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(styledNumber(Language::English, c.number), c.en) << c.number;
    EXPECT_EQ(styledNumber(Language::German, c.number), c.de) << c.number;
    EXPECT_EQ(styledNumber(Language::French, c.number), c.fr) << c.number;
    EXPECT_EQ(styledNumber(Language::Spanish, c.number), c.es) << c.number;
  }
}

TEST(ClassroomLanguage, TheLocaleNamesTheLanguageAsProgramsReadIt) {
  struct Case {
    const char *all, *messages, *lang;
    Language expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Language::English},
      {nullptr, nullptr, "de_DE.UTF-8", Language::German},
      {nullptr, nullptr, "fr_CA.UTF-8@euro", Language::French},
      {nullptr, "es_ES.UTF-8", "de_DE.UTF-8", Language::Spanish},
      {"C", "es_ES.UTF-8", "de_DE.UTF-8", Language::English},  // LC_ALL before all
      {"", "", "fr", Language::French},                        // an empty one is unset
      {nullptr, nullptr, "POSIX", Language::English},
      {nullptr, nullptr, "it_IT.UTF-8", Language::English},  // no catalogue
      {nullptr, nullptr, "de", Language::German},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(languageOfLocale(c.all, c.messages, c.lang), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  for (const Language language : kLanguages) {
    EXPECT_EQ(languageNamed(languageCode(language)), language);
  }
  EXPECT_FALSE(languageNamed("EN").has_value());
  EXPECT_EQ(usualPaper(Language::English), PaperSize::Letter);
  for (const Language language : kTranslated) EXPECT_EQ(usualPaper(language), PaperSize::A4);
}

std::set<std::string> placeholders(const std::string& text) {
  std::set<std::string> found;
  const std::regex mark(R"(\{[0-9]+\})");
  for (auto m = std::sregex_iterator(text.begin(), text.end(), mark); m != std::sregex_iterator();
       ++m) {
    found.insert(m->str());
  }
  return found;
}

// A translator who leaves a text out, drops a placeholder or writes a character the PDF's
// fonts cannot show (a curly quote, a narrow space) is told here. A few texts are the same
// word in both languages.
TEST(ClassroomLanguage, EveryCatalogueTranslatesEveryTextAndKeepsItsPlaceholders) {
  const std::set<std::pair<Language, std::string>> sameWord = {
      {Language::German, "Name"},          {Language::French, "Date"},
      {Language::German, "{0} plus {1}"},  {Language::French, "{0} plus {1}"},
      {Language::German, "{0} minus {1}"},
  };
  const std::vector<testing::CatalogueText> texts = testing::catalogueTexts();
  ASSERT_GT(texts.size(), 30u);
  for (const Language language : kTranslated) {
    SCOPED_TRACE(std::string(languageCode(language)));
    ASSERT_FALSE(catalogueFile(language).empty()) << "no catalogue built";
    for (const testing::CatalogueText& text : texts) {
      for (const unsigned long count : {1ul, 2ul}) {
        const std::string english = count == 1 || text.plural.empty() ? text.singular : text.plural;
        const std::string own = testing::translated(language, text, count);
        if (!sameWord.contains({language, english})) {
          EXPECT_NE(own, english);
        }
        EXPECT_EQ(placeholders(own), placeholders(english)) << own;
        EXPECT_EQ(winAnsiFromUtf8(own).find('?'), std::string::npos) << own;
      }
    }
  }
  EXPECT_TRUE(catalogueFile(Language::English).empty());  // English is the code's own
}

// A text added to the code without extracting the template again would be left in English
// in every other language, unseen by the test above.
TEST(ClassroomLanguage, TheTemplateHoldsEveryTextTheCodeMarks) {
  const std::vector<testing::CatalogueText> now = testing::textsInTheCode();
  if (now.empty()) GTEST_SKIP() << "xgettext did not run";
  const auto keys = [](const std::vector<testing::CatalogueText>& texts) {
    std::set<std::string> found;
    for (const testing::CatalogueText& text : texts)
      found.insert(text.singular + "|" + text.plural);
    return found;
  };
  EXPECT_EQ(keys(now), keys(testing::catalogueTexts())) << "run: cmake --build ... --target pot";
}

TEST(ClassroomLanguage, PluralsAndPlaceholdersFollowTheLanguage) {
  const char* one = "{0}, {1} problem";
  const char* many = "{0}, {1} problems";
  EXPECT_EQ(trn(Language::English, one, many, 0), many);
  EXPECT_EQ(trn(Language::English, one, many, 1), one);
  // French counts nought as one.
  EXPECT_EQ(trn(Language::French, one, many, 0), "{0}, {1} calcul");
  EXPECT_EQ(trn(Language::French, one, many, 2), "{0}, {1} calculs");
  EXPECT_EQ(trn(Language::German, one, many, 0), "{0}, {1} Aufgaben");
  EXPECT_EQ(filled("{1} ist {0}, {1}", {"a", "b"}), "b ist a, b");
  EXPECT_EQ(filled("page {0} of {1}", {"{1}", "3"}), "page {1} of 3");  // values stay as given
  // A text the catalogue lacks stays in English.
  EXPECT_EQ(tr(Language::German, "no such text"), "no such text");
}

}  // namespace
}  // namespace tabulon
