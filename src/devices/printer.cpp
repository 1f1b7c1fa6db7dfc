#include "devices/printer.hpp"

#include <algorithm>
#include <array>

namespace tabulon {

void Printer::writeChars(std::string_view text) {
  // Most items are plain characters that end before column 80: they go out as they are.
  if (static_cast<int>(text.size()) < kLineWidth - position_ &&
      std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 32; })) {
    position_ += static_cast<int>(text.size());
    send(text);
    return;
  }
  // Otherwise the bytes gather on the stack with the line ends they bring, and go out in
  // one write unless the text is longer than the buffer.
  std::array<char, 512> out;
  std::size_t used = 0;
  const auto put = [&](char c) {
    if (used == out.size()) {
      send({out.data(), used});
      used = 0;
    }
    out[used++] = c;
  };
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    put(c);
    if (code >= 32) {
      if (++position_ == kLineWidth) {
        put('\r');
        put('\n');
        position_ = 0;
      }
    } else if (c == '\r') {
      put('\n');
      position_ = 0;
    } else if (c == '\b' && position_ > 0) {
      --position_;
    }
  }
  send({out.data(), used});
}

void Printer::endLine() {
  position_ = 0;
  send("\r\n");
}

void Printer::beginJob(const PrintJobInfo& info) {
  if (beforeWrite_) beforeWrite_();
  port_.beginJob(info);
}

void Printer::beginKey() {
  if (beforeWrite_) beforeWrite_();
  port_.beginKey();
}

void Printer::endJob() {
  if (beforeWrite_) beforeWrite_();
  port_.endJob();
}

void Printer::send(std::string_view bytes) {
  if (beforeWrite_) beforeWrite_();
  port_.write(bytes);
}

}  // namespace tabulon
