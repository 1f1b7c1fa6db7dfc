#pragma once
// The page's style sheet and script, compiled in from src/web/assets/ at build time: the
// server never reads a file to answer a request.

#include <string_view>

namespace tabulon {

extern const std::string_view kStyleCss;
extern const std::string_view kAppJs;

}  // namespace tabulon
