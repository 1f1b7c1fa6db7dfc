/*
 * Tests parseCommandLine on the program's top-level options, the serve subcommand, and options the
 * sheet subcommand shares with the program. Each call gets an argument list with the program name
 * prepended, an optional printer text from the environment, and in some tests a SheetEnvironment.
 * The result is then either the options read or a refusal: no options, exit status 2, and one line
 * of error text that begins with the command name. The cases cover destination forms and their
 * precedence, the seed's range, help and version output, serve addresses, allowed hosts and public
 * URLs, key order and page style, value length, and options given twice.
 */
#include "shell/options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tabulon {
namespace {

// Prepends only the program name. environment is the destination text as if read from
// TABULON_PRINTER, and null stands for unset.
ParsedCommandLine parse(std::vector<const char*> args, const char* environment = nullptr) {
  args.insert(args.begin(), "tabulon");
  return parseCommandLine(static_cast<int>(args.size()), args.data(), environment);
}

TEST(CommandLine, ReadsPrinterAndSeed) {
  // With no arguments the program uses a PDF folder destination, letter paper and no seed.
  const ParsedCommandLine none = parse({});
  ASSERT_TRUE(none.options);
  EXPECT_EQ(none.options->printer.kind, Destination::Kind::PdfFolder);
  EXPECT_EQ(none.options->paper, PaperSize::Letter);
  EXPECT_FALSE(none.options->seed);

  // The raw: prefix names a file, and the target is the text after the prefix.
  const ParsedCommandLine both = parse({"--printer", "raw:/tmp/out.prn", "--seed", "42"});
  ASSERT_TRUE(both.options);
  EXPECT_EQ(both.options->printer.kind, Destination::Kind::RawFile);
  EXPECT_EQ(both.options->printer.target, "/tmp/out.prn");
  EXPECT_EQ(both.options->seed, 42u);

  // Both ends of the unsigned 64-bit range, 0 and 18446744073709551615, are taken exactly, with no
  // rounding or wrap.
  for (const auto& [text, value] : {std::pair<const char*, std::uint64_t>{"0", 0},
                                    {"18446744073709551615", 18446744073709551615u}}) {
    const ParsedCommandLine edge = parse({"--seed", text});
    ASSERT_TRUE(edge.options) << text;
    EXPECT_EQ(edge.options->seed, value) << text;
  }
}

// The option wins over the environment, and an empty environment text counts as none. The
// environment applies to the sheet subcommand as well.
TEST(CommandLine, DestinationsFromTheOptionOrTheEnvironment) {
  using Kind = Destination::Kind;
  struct Case {
    std::vector<const char*> args;
    const char* environment;
    Kind kind;
    const char* target;
  };
  // raw:- is taken here only after sheet, where it gives RawStdout with target "-". At top level
  // the same text is refused.
  const std::vector<Case> cases = {
      {{}, "lp:office", Kind::Queue, "office"},
      {{"--printer", "pdf"}, "lp:office", Kind::PdfFolder, ""},
      {{"--printer", "pdf:week.pdf"}, nullptr, Kind::PdfFile, "week.pdf"},
      {{"--printer", "lp"}, nullptr, Kind::Queue, ""},
      {{"--printer", "lp-raw:dots"}, nullptr, Kind::RawQueue, "dots"},
      {{"--printer", "raw:/dev/usb/lp0"}, nullptr, Kind::RawFile, "/dev/usb/lp0"},
      {{}, "", Kind::PdfFolder, ""},
      {{"sheet", "whole", "add", "--printer", "raw:-"}, nullptr, Kind::RawStdout, "-"},
      {{"sheet", "whole", "add"}, "pdf:set.pdf", Kind::PdfFile, "set.pdf"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.args, c.environment);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->printer.kind, c.kind) << parsed.options->printer.text;
    EXPECT_EQ(parsed.options->printer.target, c.target);
  }
  // Paper and the sheet subcommand are each checked alone: a4 sets A4, and sheet with a kind and
  // operation yields a batch request.
  EXPECT_EQ(parse({"--paper", "a4"}).options->paper, PaperSize::A4);
  EXPECT_TRUE(parse({"sheet", "fraction", "divide"}).options->batch);
}

// Help and version both give no options and status 0, with their text in output rather than in
// error.
TEST(CommandLine, HelpAndVersionPrintAndEnd) {
  const ParsedCommandLine help = parse({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.output.find("--printer"), std::string::npos);
  const ParsedCommandLine version = parse({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.output.rfind("tabulon ", 0), 0u);
  // The program's version and the release the title screen shows, side by side.
  EXPECT_TRUE(version.output.ends_with(" (screens of release 2.2)\n")) << version.output;

  // The sheet subcommand's help names the program's options it takes too, and says what a
  // maximum and a count do on the sheet.
  const ParsedCommandLine sheet = parse({"sheet", "--help"});
  // The sheet subcommand's help is its own text, yet it lists the program-wide options the
  // subcommand also reads.
  EXPECT_EQ(sheet.exitStatus, 0);
  for (const char* text : {"Usage: tabulon sheet", "--printer DEST", "--paper letter|a4",
                           "--seed N", "denominators below D", "rounded as the dialogue rounds"}) {
    EXPECT_NE(sheet.output.find(text), std::string::npos) << text << " in\n" << sheet.output;
  }
}

// The program's options are read the same before and after "sheet", and a refusal names
// the command it was given to.
TEST(CommandLine, SharedOptionsAfterTheSubcommand) {
  // Options placed before sheet and after it must give the same seed and paper.
  const ParsedCommandLine before = parse({"--seed", "7", "--paper", "a4", "sheet", "whole", "add"});
  const ParsedCommandLine after = parse({"sheet", "whole", "add", "--seed", "7", "--paper", "a4"});
  for (const ParsedCommandLine& parsed : {before, after}) {
    ASSERT_TRUE(parsed.options && parsed.options->batch) << parsed.error;
    EXPECT_EQ(parsed.options->batch->seed, 7u);
    EXPECT_EQ(parsed.options->paper, PaperSize::A4);
  }
  // A refusal met after sheet names the command as tabulon sheet.
  const ParsedCommandLine refused = parse({"sheet", "whole", "add", "--printer", "lpt1"});
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_EQ(refused.error.rfind("tabulon sheet: --printer takes pdf", 0), 0u) << refused.error;
}

TEST(CommandLine, ServeTakesAnAddressHostNamesAndAQueue) {
  const ParsedCommandLine plain = parse({"serve"});
  ASSERT_TRUE(plain.options && plain.options->serve);
  EXPECT_EQ(plain.options->serve->listen.text(), "127.0.0.1:8417");
  EXPECT_FALSE(plain.options->serve->printer);
  // The terminal's destination never prints from the page, nor stops the server when bad.
  EXPECT_FALSE(parse({"serve"}, "lp:office").options->serve->printer);
  // An environment destination the top level would refuse does not stop serve from starting.
  EXPECT_TRUE(parse({"serve"}, "printer1").options) << parse({"serve"}, "printer1").error;

  // An IPv6 address is written in brackets. The host is kept without them, and text() puts them
  // back.
  const ParsedCommandLine all =
      parse({"serve", "--listen", "[::1]:80", "--allow-host", "sheets.school.example",
             "--allow-host", "sheets", "--printer", "lp:room12"});
  ASSERT_TRUE(all.options && all.options->serve) << all.error;
  EXPECT_EQ(all.options->serve->listen.host, "::1");
  EXPECT_EQ(all.options->serve->listen.text(), "[::1]:80");
  // Repeated --allow-host values are all kept, in the order given.
  EXPECT_EQ(all.options->serve->allowedHosts,
            (std::vector<std::string>{"sheets.school.example", "sheets"}));
  ASSERT_TRUE(all.options->serve->printer);
  EXPECT_EQ(all.options->serve->printer->target, "room12");
  EXPECT_EQ(parse({"serve", "--printer", "lp"}).options->serve->printer->kind,
            Destination::Kind::Queue);
  // Behind a reverse proxy: the host as a browser names it, the scheme's own port left out.
  const std::pair<const char*, const char*> urls[] = {
      {"https://Sheets.School.example/", "https://sheets.school.example"},
      {"https://sheets.school.example:443", "https://sheets.school.example"},
      {"http://10.0.0.5:8080/", "http://10.0.0.5:8080"}};
  // origin lowercases the host and drops the trailing slash. It also drops a port equal to the
  // scheme's default, such as 443 for https, and keeps any other port, such as 8080.
  for (const auto& [given, origin] : urls) {
    const ParsedCommandLine proxied = parse({"serve", "--public-url", given});
    ASSERT_TRUE(proxied.options && proxied.options->serve->publicUrl) << proxied.error;
    EXPECT_EQ(proxied.options->serve->publicUrl->origin(), origin);
  }

  struct Refused {
    std::vector<const char*> args;
    const char* says;
  };
  // Refused in turn: a port with no host, a host with no port, a port past 65535, an IPv6 address
  // without brackets, and a space in the host. Also refused are a printer other than lp or
  // lp:QUEUE, a host name with a slash, and a public URL with no scheme, another scheme, a path, a
  // user part or port 0. The last two cases are an option serve does not take and a stray word.
  const Refused refused[] = {
      {{"serve", "--listen", "8417"}, "--listen takes ADDRESS:PORT"},
      {{"serve", "--listen", ":8417"}, "--listen takes ADDRESS:PORT"},
      {{"serve", "--listen", "127.0.0.1:"}, "--listen takes ADDRESS:PORT"},
      {{"serve", "--listen", "127.0.0.1:65536"}, "--listen takes ADDRESS:PORT"},
      {{"serve", "--listen", "::1:80"}, "--listen takes ADDRESS:PORT"},
      {{"serve", "--listen", "a b:1"}, "--listen takes ADDRESS:PORT"},
      {{"serve", "--printer", "pdf"}, "--printer takes lp or lp:QUEUE for the page's Print button"},
      {{"serve", "--printer", "lp-raw:dot"}, "--printer takes lp or lp:QUEUE"},
      {{"serve", "--allow-host", "a/b"}, "--allow-host takes a host name"},
      {{"serve", "--public-url", "sheets.school.example"}, "--public-url takes http://"},
      {{"serve", "--public-url", "ftp://sheets/"}, "--public-url takes http://"},
      {{"serve", "--public-url", "https://sheets/tabulon/"}, "--public-url takes http://"},
      {{"serve", "--public-url", "https://a@sheets/"}, "--public-url takes http://"},
      {{"serve", "--public-url", "https://sheets:0/"}, "--public-url takes http://"},
      {{"serve", "--seed", "4"}, "tabulon serve: "},
      {{"serve", "extra"}, "tabulon serve: "},
  };
  for (const Refused& r : refused) {
    const ParsedCommandLine parsed = parse(r.args);
    EXPECT_FALSE(parsed.options) << r.args.back();
    EXPECT_EQ(parsed.exitStatus, 2);
    // Every serve refusal begins with "tabulon serve: ", whatever part of the line was refused.
    EXPECT_EQ(parsed.error.rfind("tabulon serve: ", 0), 0u) << parsed.error;
    EXPECT_NE(parsed.error.find(r.says), std::string::npos) << parsed.error;
  }
}

// Whatever a destination holds, a refusal stays one line of printable bytes.
TEST(CommandLine, ControlBytesInADestinationShowAsQuestionMarks) {
  // ESC and line feed each become a question mark, and the destination is quoted in single quotes,
  // so the refusal stays one printable line.
  const ParsedCommandLine parsed = parse({"--printer", "lpx:\x1b[31mred\nline"});
  EXPECT_EQ(parsed.exitStatus, 2);
  EXPECT_NE(parsed.error.find("'lpx:?[31mred?line'"), std::string::npos) << parsed.error;
}

// The cases: an unknown option, a bad or missing seed, unknown or empty destinations, raw:-
// outside sheet, unknown paper, LP in upper case, lpr, and a stray word.
TEST(CommandLine, BadInputGivesOneLineAndStatusTwo) {
  const std::vector<std::vector<const char*>> bad = {{"--bogus"},
                                                     {"--seed", "abc"},
                                                     {"--seed", "-1"},
                                                     {"--printer", "lpt1"},
                                                     {"--printer", "raw:"},
                                                     {"--seed"},
                                                     {"extra"},
                                                     {"--printer", "raw:-"},
                                                     {"--paper", "legal"},
                                                     {"--printer", "pdf:"},
                                                     {"--printer", "lp:"},
                                                     {"--printer", "lp-raw:"},
                                                     {"--printer", "lp-raw"},
                                                     {"--printer", "LP"},
                                                     {"--printer", "lpr"}};
  for (const auto& args : bad) {
    const ParsedCommandLine parsed = parse(args);
    EXPECT_FALSE(parsed.options) << args[0];
    EXPECT_EQ(parsed.exitStatus, 2) << args[0];
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    // Top-level refusals begin with "tabulon: ", unlike the subcommands' own prefixes.
    EXPECT_EQ(parsed.error.rfind("tabulon: ", 0), 0u) << parsed.error;
  }
}

TEST(CommandLine, ABadDestinationInTheEnvironmentIsNamed) {
  // A refused environment value is named as TABULON_PRINTER, so the user can tell it did not come
  // from the command line.
  const ParsedCommandLine parsed = parse({}, "printer1");
  EXPECT_EQ(parsed.exitStatus, 2);
  EXPECT_NE(parsed.error.find("TABULON_PRINTER takes pdf"), std::string::npos) << parsed.error;
}

TEST(CommandLine, ASeedOutOfRangeIsRefusedNotClamped) {
  // The seeds tried are too large, one past the maximum, signed, padded with a space, suffixed, in
  // exponent form, empty and non-numeric.
  for (const char* seed :
       {"99999999999999999999", "18446744073709551616", "-1", "+5", " 5", "5x", "1e3", "", "abc"}) {
    // Each seed is tried at top level and after sheet, and both places must give the same range
    // message instead of clamping.
    for (const ParsedCommandLine& parsed :
         {parse({"--seed", seed}), parse({"sheet", "whole", "add", "--seed", seed})}) {
      EXPECT_FALSE(parsed.options) << seed;
      EXPECT_EQ(parsed.exitStatus, 2) << seed;
      EXPECT_NE(parsed.error.find("a whole number from 0 to 18446744073709551615"),
                std::string::npos)
          << parsed.error;
      EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    }
  }
}

// Where the keys go and how the page looks: the option, else the environment, else the
// default (last for a batch set of several sheets); a raw destination takes only the
// printer's bytes in the order made.
TEST(CommandLine, ArrangementFromTheOptionsTheEnvironmentOrTheDefault) {
  struct Case {
    std::vector<const char*> args;
    SheetEnvironment environment;
    SheetArrangement expected;
  };
  // together is the default-constructed arrangement. last puts keys last with no duplex, printer
  // style and normal size.
  const SheetArrangement together, last{KeyOrder::Last, false, PageStyle::Printer, false};
  // A set of two sheets makes last the default, while a raw destination keeps together. The first
  // field of SheetEnvironment gives the key order and the second the style, and an option
  // overrides either one.
  const Case cases[] = {
      {{}, {}, together},
      {{"sheet", "whole", "add"}, {}, together},
      {{"sheet", "whole", "add", "--sheets", "2"}, {}, last},
      {{"sheet", "whole", "add", "--sheets", "2", "--printer", "raw:x.prn"}, {}, together},
      {{"sheet", "whole", "add", "--sheets", "2", "--keys", "together"}, {}, together},
      {{"sheet", "whole", "add", "--sheets", "2"},
       {"apart", nullptr},
       {KeyOrder::Apart, false, PageStyle::Printer, false}},
      {{"--keys", "last", "--duplex"},
       {"apart", nullptr},
       {KeyOrder::Last, true, PageStyle::Printer, false}},
      {{"--style", "classroom", "--large"},
       {},
       {KeyOrder::Together, false, PageStyle::Classroom, true}},
      {{"sheet", "fraction", "divide", "--printer", "lp:office"},
       {nullptr, "classroom"},
       {KeyOrder::Together, false, PageStyle::Classroom, false}},
      {{"--style", "printer"}, {nullptr, "classroom"}, together},
      {{"--printer", "raw:x.prn", "--keys", "together", "--style", "printer"}, {}, together},
  };
  for (const Case& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "tabulon");
    // No printer environment is passed; the arrangement environment goes in as the fourth
    // argument.
    const ParsedCommandLine parsed =
        parseCommandLine(static_cast<int>(args.size()), args.data(), nullptr, c.environment);
    ASSERT_TRUE(parsed.options) << parsed.error;
    const SheetArrangement& got = parsed.options->arrangement;
    EXPECT_EQ(got.keys, c.expected.keys) << args.size() << " " << args.back();
    EXPECT_EQ(got.duplex, c.expected.duplex) << args.back();
    EXPECT_EQ(got.style, c.expected.style) << args.back();
    EXPECT_EQ(got.large, c.expected.large) << args.back();
  }
}

// Arrangements a raw destination cannot carry are refused. Each message names the option or
// environment variable that asked, the destination as typed, and the only value a raw destination
// allows. Unknown values and --large without classroom style are refused too.
TEST(CommandLine, ArrangementsARawDestinationCannotPrintAreRefused) {
  struct Case {
    std::vector<const char*> args;
    SheetEnvironment environment;
    const char* error;
  };
  const Case cases[] = {
      {{"sheet", "whole", "add", "--printer", "raw:x.prn", "--keys", "last"},
       {},
       "tabulon sheet: --keys last cannot be done on raw:x.prn: a raw destination prints every "
       "sheet's bytes in the order made (only together there)"},
      {{"--printer", "lp-raw:dotmatrix"},
       {"apart", nullptr},
       "tabulon: TABULON_KEYS apart cannot be done on lp-raw:dotmatrix: a raw destination "
       "prints every sheet's bytes in the order made (only together there)"},
      {{"--printer", "raw:x.prn", "--style", "classroom"},
       {},
       "tabulon: --style classroom cannot be done on raw:x.prn: a raw destination prints the "
       "printer's own bytes (only printer there)"},
      {{"sheet", "whole", "add", "--printer", "raw:-", "--duplex"},
       {},
       "tabulon sheet: --duplex cannot be done on raw:-: a raw destination prints every "
       "sheet's bytes as made"},
      {{"--keys", "first"}, {}, "tabulon: --keys takes together, last or apart, not 'first'"},
      {{}, {nullptr, "modern"}, "tabulon: TABULON_STYLE takes printer or classroom, not 'modern'"},
      {{"--large"}, {}, "tabulon: --large goes with --style classroom"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "tabulon");
    const ParsedCommandLine parsed =
        parseCommandLine(static_cast<int>(args.size()), args.data(), nullptr, c.environment);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitStatus, 2);
    // The message is compared whole, so any change in its wording fails here.
    EXPECT_EQ(parsed.error, c.error);
  }
}

// Every value of batch mode is held to the length of the dialogue's line, whatever the number
// it spells; and an option given twice is refused in the program's words.
TEST(CommandLine, OneLengthForEveryValueAndEachOptionOnce) {
  // 254 zeros followed by 5 make 255 characters, the value 5, and are taken. One more zero makes
  // tooLong 256 characters, refused though its value is still 5.
  const std::string longest = std::string(254, '0') + "5";  // 255 characters: taken
  const std::string tooLong = "0" + longest;
  struct Case {
    std::vector<const char*> args;
    const char* message;  // nothing: taken
  };
  // Repeats are refused even with equal values, and even when one copy comes before sheet and one
  // after.
  const std::vector<Case> cases = {
      {{"sheet", "whole", "add", "--seed", longest.c_str()}, nullptr},
      {{"sheet", "whole", "add", "--sheets", longest.c_str()}, nullptr},
      {{"sheet", "whole", "add", "--seed", tooLong.c_str()},
       "--seed takes a whole number from 0 to 18446744073709551615"},
      {{"--seed", tooLong.c_str()}, "--seed takes a whole number from 0 to 18446744073709551615"},
      {{"sheet", "whole", "add", "--sheets", tooLong.c_str()}, "--sheets takes 1 to 1000"},
      {{"sheet", "decimal", "add", "--places", tooLong.c_str()}, "--places takes 1 to 3"},
      {{"sheet", "whole", "add", "--count", tooLong.c_str()},
       "--count takes a multiple of 3 from 3 to 99"},
      {{"sheet", "whole", "add", "--keys", "last", "--keys", "apart"},
       "tabulon sheet: --keys given more than once: give it once"},
      {{"--keys", "last", "sheet", "whole", "add", "--keys", "last"},
       "tabulon sheet: --keys given more than once: give it once"},
      {{"sheet", "whole", "add", "--count", "3", "--count", "6"},
       "tabulon sheet: --count given more than once: give it once"},
      {{"--printer", "pdf", "--printer", "lp"}, "tabulon: --printer given more than once"},
      {{"serve", "--listen", "127.0.0.1:1", "--listen", "127.0.0.1:2"},
       "--listen given more than once"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.args);
    SCOPED_TRACE(c.args.back());
    // A null message marks a case that must be taken rather than refused.
    if (c.message == nullptr) {
      EXPECT_TRUE(parsed.options) << parsed.error;
      continue;
    }
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitStatus, 2);
    EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
  }
  // Values a name takes more than once still take each.
  EXPECT_TRUE(parse({"serve", "--allow-host", "a", "--allow-host", "b"}).options);
}

}  // namespace
}  // namespace tabulon
