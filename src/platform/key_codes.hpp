#pragma once
// Keys as the terminal library reports them, turned into key texts: plain characters as
// their code page 437 byte, function and cursor keys as character 0 and the scan code.
//   KEY_F(1) -> "\0;"   KEY_UP -> "\0H"   '\n' -> "\r"   KEY_BACKSPACE -> "\b"

#include <optional>
#include <string>

namespace tabulon {

// isFunctionKey tells whether code is one of the library's KEY_ values or a character.
std::optional<std::string> keyText(int code, bool isFunctionKey);

}  // namespace tabulon
