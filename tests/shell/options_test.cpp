#include "shell/options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tabulon {
namespace {

ParsedCommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tabulon");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsPrinterAndSeed) {
  const ParsedCommandLine none = parse({});
  ASSERT_TRUE(none.options);
  EXPECT_EQ(none.options->printerPath, "tabulon.prn");
  EXPECT_FALSE(none.options->seed);

  const ParsedCommandLine both = parse({"--printer", "raw:/tmp/out.prn", "--seed", "42"});
  ASSERT_TRUE(both.options);
  EXPECT_EQ(both.options->printerPath, "/tmp/out.prn");
  EXPECT_EQ(both.options->seed, 42u);

  for (const auto& [text, value] : {std::pair<const char*, std::uint64_t>{"0", 0},
                                    {"18446744073709551615", 18446744073709551615u}}) {
    const ParsedCommandLine edge = parse({"--seed", text});
    ASSERT_TRUE(edge.options) << text;
    EXPECT_EQ(edge.options->seed, value) << text;
  }
}

TEST(CommandLine, HelpAndVersionPrintAndEnd) {
  const ParsedCommandLine help = parse({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.output.find("--printer"), std::string::npos);
  const ParsedCommandLine version = parse({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.output.rfind("tabulon ", 0), 0u);
}

TEST(CommandLine, BadInputGivesOneLineAndStatusTwo) {
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},           {"--seed", "abc"}, {"--seed", "-1"}, {"--printer", "lpt1"},
      {"--printer", "raw:"}, {"--seed"},        {"extra"}};
  for (const auto& args : bad) {
    const ParsedCommandLine parsed = parse(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_EQ(parsed.exitStatus, 2) << args[0];
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.rfind("tabulon: ", 0), 0u) << parsed.error;
  }
}

TEST(CommandLine, ASeedOutOfRangeIsRefusedNotClamped) {
  for (const char* seed :
       {"99999999999999999999", "18446744073709551616", "-1", "+5", " 5", "5x", "1e3", "", "abc"}) {
    const ParsedCommandLine parsed = parse({"--seed", seed});
    EXPECT_FALSE(parsed.options) << seed;
    EXPECT_EQ(parsed.exitStatus, 2) << seed;
    EXPECT_NE(parsed.error.find("a whole number from 0 to 18446744073709551615"), std::string::npos)
        << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace tabulon
