/*
 * Tests the site file: siteItems splits raw bytes into items at commas and CR LF line ends, trims
 * blanks, keeps quoted text together and drops bare line feeds; readSiteLine gives the last item,
 * and siteTextOf drops the first eight characters. A missing file is a FatalError, while any
 * bytes, however odd or large, are read.
 */
#include "devices/site_file.hpp"

#include <gtest/gtest.h>

#include "devices/errors.hpp"
#include "error_of.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

TEST(SiteItems, SplitAtCommasAndLineEnds) {
  struct Case {
    std::string bytes;
    std::vector<std::string> items;
  };
  // Quotes keep commas and line ends in an item, an empty line gives an empty item, and a trailing
  // comma or unclosed quote ends the last item without error.
  const Case cases[] = {
      {"SN-00417Springfield School\r\n", {"SN-00417Springfield School"}},
      {"SN-00417Room 5, Hall B\r\n", {"SN-00417Room 5", "Hall B"}},
      // A line feed that ends no line is dropped, also among the blanks before an item.
      {"SN-00417Room 5,\n Hall B\r\n", {"SN-00417Room 5", "Hall B"}},
      {"\n\"SN-00417Springfield School\"\r\n", {"SN-00417Springfield School"}},
      {"a,\n", {"a"}},
      {"  padded  \r\n", {"padded"}},
      {"first\r\n\r\n", {"first", ""}},
      {"", {}},
      {"no line end", {"no line end"}},
      {"bare\nline\nfeeds\n", {"barelinefeeds"}},
      {"\"quoted, with comma\"  ,next\r\n", {"quoted, with comma", "next"}},
      {"\"across\r\nlines\"\r\nlast\r\n", {"across\r\nlines", "last"}},
      {"\"unclosed", {"unclosed"}},
      {"a,b,", {"a", "b"}},
      {std::string("nul\0byte\r\n", 10), {std::string("nul\0byte", 8)}},
  };
  for (const auto& c : cases) EXPECT_EQ(siteItems(c.bytes), c.items) << "file: " << c.bytes;
}

TEST(SiteLine, IsTheLastItemAndTheTextDropsItsFirstEightCharacters) {
  FixedSiteFile file(std::string("SN-00417Room 5, Hall B\r\n"));
  EXPECT_EQ(readSiteLine(file), "Hall B");
  EXPECT_EQ(siteTextOf("Hall B"), "");
  EXPECT_EQ(siteTextOf("12345678"), "");
  EXPECT_EQ(siteTextOf("SN-00417Springfield School"), "Springfield School");
}

TEST(SiteLine, MissingFileIsFatalAndAnyContentIsRead) {
  FixedSiteFile missing(std::nullopt);
  // The message is checked only when errorOf gives back a thrown FatalError.
  if (const auto e = testing::errorOf<FatalError>([&] { readSiteLine(missing); },
                                                  "a missing file must end the run")) {
    EXPECT_STREQ(e->what(), "File not found");
  }
  // Bytes of every value are kept as they are: code page 437 letters, NUL, escape.
  FixedSiteFile odd(std::string("first\r\n\x82t\xe9 \0\x1b ok  \r\n", 20));
  // Trailing blanks are trimmed, leaving 9 bytes; the explicit length keeps the embedded NUL.
  EXPECT_EQ(readSiteLine(odd), std::string("\x82t\xe9 \0\x1b ok", 9));
  std::string binary;
  // 37 is odd, so the bytes cycle through all 256 values.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>(i * 37));
  FixedSiteFile noise(binary);
  EXPECT_NO_THROW(readSiteLine(noise));
  // One 10 MiB line with no line end comes back whole as one item.
  FixedSiteFile huge(std::string(10 * 1024 * 1024, 'x'));
  EXPECT_EQ(readSiteLine(huge).size(), 10u * 1024 * 1024);
}

}  // namespace
}  // namespace tabulon
