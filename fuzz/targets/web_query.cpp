// A sheet address's query as a browser or a script sends it ("kind=whole&count=12", with
// %XX and + decoded as the server decodes them): it never fails; it gives a checked batch
// command of at most 100 sheets or a refusal of one line that names a known field or none;
// the address made again is plain URL text; and the page that echoes the values and the
// refusal has exactly the tags it has for harmless values, so nothing typed becomes markup.
//   "kind=whole&operation=add&count=12"       -> a command for 12 whole-number additions
//   "kind=whole&operation=add&count=%3Cb%3E"  -> 400, "--count takes a number, not '<b>'"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "property.hpp"
#include "web/page.hpp"
#include "web/sheet_request.hpp"

namespace tabulon::fuzz {
namespace {

constexpr std::size_t kMostParameters = 40;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::size_t tagsIn(const std::string& html) {
  return static_cast<std::size_t>(std::count(html.begin(), html.end(), '<'));
}

}  // namespace
}  // namespace tabulon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tabulon;
  using fuzz::expectProperty;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  QueryParameters query;
  std::size_t start = 0;
  while (start <= input.size() && query.size() < fuzz::kMostParameters) {
    const std::size_t end = std::min(input.find('&', start), input.size());
    const std::string_view pair = input.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    query.emplace_back(
        fuzz::decoded(pair.substr(0, equals)),
        equals == std::string_view::npos ? "" : fuzz::decoded(pair.substr(equals + 1)));
    start = end + 1;
  }
  std::string context = "query";
  for (const auto& [name, value] : query)
    context += " " + fuzz::shown(name) + "=" + fuzz::shown(value);

  const SheetAsk ask = askForSheet(query);
  if (ask.command) {
    expectProperty(ask.command->batch.has_value(), "a sheet asked for is a batch request", context);
    const BatchRequest& r = *ask.command->batch;
    expectProperty(r.sheets >= 1 && r.sheets <= kMostWebSheets, "1 to 100 sheets", context);
    expectProperty(static_cast<int>(r.kind) >= 0 && static_cast<int>(r.kind) <= 3,
                   "a known kind of sheet", context);
    const std::string again = queryWithSeed(query, r.seed);
    expectProperty(again.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789-_.~,%=&") == std::string::npos,
                   "the address made again is plain URL text", context);
  } else {
    expectProperty(ask.refusal.status == 400 && !ask.refusal.message.empty(),
                   "a refusal says what is wrong", context);
    expectProperty(ask.refusal.message.find_first_of("\r\n") == std::string::npos,
                   "a refusal is one line", context);
    const auto& names = sheetParameterNames();
    expectProperty(ask.refusal.field.empty() ||
                       std::find(names.begin(), names.end(), ask.refusal.field) != names.end(),
                   "a refusal names a known field or none", context);
  }

  // The page echoing everything, against the same page with harmless values.
  PageState echoed = pageStateFor(query);
  echoed.errorField = ask.refusal.field;
  echoed.errorMessage = ask.command ? "" : ask.refusal.message;
  echoed.siteText = std::string(input.substr(0, 80));
  PageState plain = echoed;
  for (auto& [name, value] : plain.values) value = "x";
  if (!plain.errorMessage.empty()) plain.errorMessage = "x";
  plain.siteText = plain.siteText.empty() ? "" : "x";
  expectProperty(fuzz::tagsIn(renderPage(echoed)) == fuzz::tagsIn(renderPage(plain)),
                 "nothing typed becomes markup on the page", context);
  return 0;
}
