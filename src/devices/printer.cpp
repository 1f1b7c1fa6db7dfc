#include "devices/printer.hpp"

namespace tabulon {

void Printer::writeChars(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    out.push_back(c);
    if (code >= 32) {
      if (++position_ == kLineWidth) {
        out += "\r\n";
        position_ = 0;
      }
    } else if (c == '\r') {
      out.push_back('\n');
      position_ = 0;
    } else if (c == '\b' && position_ > 0) {
      --position_;
    }
  }
  send(out);
}

void Printer::endLine() {
  position_ = 0;
  send("\r\n");
}

void Printer::beginJob(const PrintJobInfo& info) {
  if (beforeWrite_) beforeWrite_();
  port_.beginJob(info);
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
