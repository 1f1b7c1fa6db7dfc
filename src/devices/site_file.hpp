#pragma once
// CDE.DAT, the site file: read item by item, its last item is the site line. An item ends
// at a comma or a carriage return (the line feed after it is skipped); a line feed
// anywhere else is dropped. Blanks around an item are removed; a quoted item runs to the
// next quote, commas and line ends included. An empty line is an empty item.
//   "SN-00417Springfield School\r\n"  -> one item, the whole line
//   "SN-00417Room 5, Hall B\r\n"       -> "SN-00417Room 5", "Hall B"
// The site text is the site line from its ninth character on.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/errors.hpp"

namespace tabulon {

std::vector<std::string> siteItems(std::string_view bytes);

// Where CDE.DAT is read from; nothing when there is no such file. A CDE.DAT that is there
// but cannot be read throws FatalError with the message a user sees ("Permission denied").
class SiteFile {
 public:
  virtual ~SiteFile() = default;
  virtual std::optional<std::string> read() = 0;
  // Where the file is looked for, for a message when it is in none of those places.
  virtual std::string lookedIn() const { return {}; }
};

// No CDE.DAT anywhere it is looked for. The terminal reports it as it always has ("File not
// found" in readSiteLine); a command line says which file and where it was looked for.
class SiteFileMissing : public FatalError {
 public:
  explicit SiteFileMissing(std::string lookedIn)
      : FatalError("File not found", "readSiteLine"), lookedIn_(std::move(lookedIn)) {}
  // "no site file: CDE.DAT (the school's line at the head of each sheet) is in none of
  // /home/t, /usr/share/tabulon"
  std::string explained() const;

 private:
  std::string lookedIn_;
};

// The last item, read afresh; a missing file throws SiteFileMissing.
std::string readSiteLine(SiteFile& file);
std::string siteTextOf(const std::string& siteLine);

}  // namespace tabulon
