# Writes the page's assets into a C++ source as raw strings:
#   cmake -DOUT=web_assets.cpp -DCSS=style.css -DJS=app.js -P embed_assets.cmake
file(READ ${CSS} css)
file(READ ${JS} js)
foreach(text IN ITEMS "${css}" "${js}")
  string(FIND "${text}" ")asset\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "an asset holds the raw string's end marker")
  endif()
endforeach()
file(WRITE ${OUT} "// Made from src/web/assets/ by embed_assets.cmake; edit those files instead.
#include \"web/web_assets.hpp\"
namespace tabulon {
const std::string_view kStyleCss = R\"asset(${css})asset\";
const std::string_view kAppJs = R\"asset(${js})asset\";
}  // namespace tabulon
")
