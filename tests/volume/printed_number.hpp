#pragma once
// Numbers read back exactly as they stand on paper, as whole counts of their last place:
// "1,234.50" is 123450 with 2 decimals, "-9,258" is -9258 with none. Picture output must
// group its thousands with commas ("1234" is not what a picture prints, nor "01" or
// "1,23"); plain output is a bare run of digits with an optional minus.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon::volume {

struct Printed {
  std::int64_t units = 0;  // the value times 10 to the power of decimals
  int decimals = 0;

  bool operator==(const Printed&) const = default;
};

std::optional<Printed> readPictureNumber(std::string_view text);
std::optional<std::int64_t> readPlainNumber(std::string_view text);

// "12.50" again, for messages.
std::string show(const Printed& number);

}  // namespace tabulon::volume
