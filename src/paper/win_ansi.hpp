#pragma once
// Text in the encodings a PDF's Courier understands. The printer's code page 437 becomes
// WinAnsi (its Latin-1 half, and the florin sign); a character WinAnsi lacks, such as a
// box-drawing line, becomes "?". Document information is written from UTF-8 the same way.
// Example: cp437 "5 \xF6 2" is WinAnsi "5 \xF7 2" (the division sign); "\xC4\xBF" is "?".

#include <string>
#include <string_view>

namespace tabulon {

std::string winAnsiFromCp437(std::string_view cp437);
std::string winAnsiFromUtf8(std::string_view utf8);

}  // namespace tabulon
