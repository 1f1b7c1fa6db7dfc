/*
 * Joins PDFs that the PDF library saved, part by part, into one file whose body grows in held_
 * and, past a megabyte, moves to an unnamed file in the folder given. add reads a part's
 * cross-reference table and drops its catalogue, information and page tree. It numbers the part's
 * other objects after those already joined, hangs its pages from object 2, and returns their new
 * numbers. offsets_ holds each object's body offset by its number, with 0 to 3 kept for the free
 * entry and the three objects endOf writes last. end closes the whole file, partFrom makes a file
 * of the objects from a mark on, and cutTo drops what follows a mark.
 */
#include "paper/joined_pdf.hpp"

#include <fcntl.h>
#include <hpdf.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "devices/errors.hpp"
#include "paper/win_ansi.hpp"

namespace tabulon {
namespace {

// The header the library writes, a binary comment line after the version.
constexpr std::string_view kHeader = "%PDF-1.3\n%\xb7\xbe\xad\xaa\n";
// Written at the end of every save: the catalogue, the page tree and the document information.
constexpr std::uint32_t kCatalog = 1, kPages = 2, kInfo = 3, kFirstPartObject = 4;

[[noreturn]] void unreadable() {
  throw FatalError("Cannot make the PDF (a sheet's pages cannot be joined)", "joining a set");
}

bool isDelimiter(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0 ||
         std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
}

// Reads an unsigned number at `at` and moves past it; false when there is none.
bool readNumber(std::string_view text, std::size_t& at, std::uint64_t& value) {
  // For an unsigned value from_chars takes no sign or leading space, so a '-' or a blank at `at`
  // gives false, as does a number too big for 64 bits; `at` then stays put.
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + at) return false;
  at = static_cast<std::size_t>(end - text.data());
  return true;
}

void skipSpace(std::string_view text, std::size_t& at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
}

// "N G R" at `at`: the object number, and `at` moved past the R.
bool readReference(std::string_view text, std::size_t& at, std::uint64_t& number) {
  std::size_t p = at;
  std::uint64_t generation = 0;
  if (!readNumber(text, p, number)) return false;
  // Each number must be followed by white space and R by a delimiter or the end, so "12 0" alone
  // or "12 0 Rx" is no reference; `at` moves only on success.
  if (p >= text.size() || std::isspace(static_cast<unsigned char>(text[p])) == 0) return false;
  skipSpace(text, p);
  if (!readNumber(text, p, generation)) return false;
  if (p >= text.size() || std::isspace(static_cast<unsigned char>(text[p])) == 0) return false;
  skipSpace(text, p);
  if (p >= text.size() || text[p] != 'R' || (p + 1 < text.size() && !isDelimiter(text[p + 1]))) {
    return false;
  }
  at = p + 1;
  return true;
}

// The object number a key's reference names in an object's text: "/Pages 2 0 R".
std::uint64_t referenceAfter(std::string_view text, std::string_view key) {
  // The first match of the key is taken, wherever it stands in the text.
  std::size_t at = text.find(key);
  if (at == std::string_view::npos) unreadable();
  at += key.size();
  skipSpace(text, at);
  std::uint64_t number = 0;
  if (!readReference(text, at, number)) unreadable();
  return number;
}

// Copies an object's text, its references numbered anew, up to its stream's data, which goes
// as it is: references only stand in the dictionaries and arrays before it.
void renumbered(std::string_view text, const std::unordered_map<std::uint64_t, std::uint32_t>& to,
                std::string& out) {
  std::size_t at = 0;
  // A digit counts as a number only after a delimiter, so digits inside a word are copied as text.
  bool tokenStart = true;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '(') {
      // A string: balanced parentheses, a backslash escapes the next byte.
      std::size_t end = at + 1;
      // The scan stops past the closing parenthesis; an unbalanced string runs to the end of the
      // text, which is then copied whole.
      for (int depth = 1; end < text.size() && depth > 0; ++end) {
        if (text[end] == '\\') {
          ++end;
        } else if (text[end] == '(') {
          ++depth;
        } else if (text[end] == ')') {
          --depth;
        }
      }
      out.append(text.substr(at, end - at));
      at = end;
      tokenStart = true;
    } else if (c == '/') {
      std::size_t end = at + 1;
      while (end < text.size() && !isDelimiter(text[end])) ++end;
      out.append(text.substr(at, end - at));
      at = end;
      tokenStart = true;
    } else if (tokenStart && std::isdigit(static_cast<unsigned char>(c)) != 0) {
      std::uint64_t number = 0;
      std::size_t end = at;
      // Example with the map {7 to 12}: "/Parent 7 0 R" becomes "/Parent 12 0 R", always with
      // generation 0. A reference to an object left out of the map, such as the part's catalogue,
      // makes the part unreadable.
      if (readReference(text, end, number)) {
        const auto found = to.find(number);
        if (found == to.end()) unreadable();
        out.append(std::to_string(found->second)).append(" 0 R");
      } else {
        while (end < text.size() && !isDelimiter(text[end])) ++end;
        out.append(text.substr(at, end - at));
      }
      at = end;
      tokenStart = true;
    } else if (tokenStart && (text.substr(at, 6) == "stream" || text.substr(at, 6) == "endobj")) {
      out.append(text.substr(at));
      return;
    } else {
      out.push_back(c);
      tokenStart = isDelimiter(c);
      ++at;
    }
  }
}

// A text of the document information, in the library's encoding, escaped as a PDF string.
std::string pdfString(const std::string& utf8) {
  // Example: "(" becomes "\050" and any byte above 0x7e its three octal digits, so the string
  // holds only printable ASCII.
  std::string out = "(";
  for (const char c : winAnsiFromUtf8(utf8)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e || c == '(' || c == ')' || c == '\\' || c == '#' || c == '%') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + ")";
}

std::string object(std::uint32_t number, const std::string& dictionary) {
  return std::to_string(number) + " 0 obj\n<<\n" + dictionary + ">>\nendobj\n";
}

void xrefEntry(std::string& out, std::uint64_t offset, bool inUse) {
  char entry[21];
  // Each entry is exactly 20 bytes: ten offset digits, five generation digits, the type and CR LF;
  // the buffer's 21st byte is the terminator. A free entry has generation 65535.
  std::snprintf(entry, sizeof entry, "%010llu %05u %c\r\n", static_cast<unsigned long long>(offset),
                inUse ? 0U : 65535U, inUse ? 'n' : 'f');
  out += entry;
}

}  // namespace

// Past this the body leaves memory for the unnamed file.
constexpr std::size_t kHeldBytes = 1 << 20;

// held_ starts with the header so body offsets count from the file's first byte; offsets_ starts
// with four zeros so part objects are numbered from 4 on.
JoinedPdf::JoinedPdf(std::filesystem::path folder, std::string destination)
    : folder_(std::move(folder)),
      destination_(std::move(destination)),
      held_(kHeader),
      offsets_(kFirstPartObject, 0) {
  // Room for the bytes held and a sheet more, taken once: growing by doubling would hold
  // twice as much at times.
  if (!folder_.empty()) held_.reserve(2 * kHeldBytes);
}

JoinedPdf::~JoinedPdf() {
  if (spool_ >= 0) ::close(spool_);
}

void JoinedPdf::spill() {
  // Without a folder, or with under a megabyte held, the body stays in memory.
  if (held_.size() < kHeldBytes || folder_.empty()) return;
  if (spool_ < 0) {
    // O_TMPFILE makes a file with no name in the folder, which the system removes once the
    // descriptor closes.
    spool_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // A folder that cannot hold one keeps the body in memory; the save says what is wrong.
    if (spool_ < 0) {
      folder_.clear();
      return;
    }
  }
  for (std::string_view bytes = held_; !bytes.empty();) {
    const ssize_t written =
        ::pwrite(spool_, bytes.data(), bytes.size(), static_cast<off_t>(spooled_));
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      // What did not reach the file stays held.
      held_.erase(0, held_.size() - bytes.size());
      throw FileWriteError(error, destination_);
    }
    spooled_ += static_cast<std::size_t>(written);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  held_.clear();
}

std::vector<FilePiece> JoinedPdf::body() const {
  std::vector<FilePiece> pieces;
  // The spooled range comes first, then the held bytes, in body order.
  if (spooled_ > 0) pieces.push_back({{}, spool_, 0, spooled_});
  pieces.push_back({held_});
  return pieces;
}

std::string JoinedPdf::bytesFrom(std::size_t from) const {
  std::string out;
  // Example: with 3000 bytes spooled and from = 2000, bytes 2000 to 2999 come from the file and
  // all held bytes follow; with from = 3500 only held bytes from 500 on.
  if (from < spooled_) {
    out.resize(spooled_ - from);
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t got =
          ::pread(spool_, out.data() + done, out.size() - done, static_cast<off_t>(from + done));
      if (got < 0 && errno == EINTR) continue;
      // A read of 0 bytes means the file is shorter than spooled_ says, and is reported as EIO.
      if (got <= 0) throw FileWriteError(got < 0 ? errno : EIO, destination_);
      done += static_cast<std::size_t>(got);
    }
    from = spooled_;
  }
  out.append(held_, from - spooled_);
  return out;
}

std::vector<std::uint32_t> JoinedPdf::add(std::string_view pdf) {
  // Where the body ended before this part, so a failed spill can cut the whole part back out.
  const std::size_t before = mark();
  // The last startxref counts; its number must point at "xref" placed before it.
  const std::size_t startxref = pdf.rfind("startxref");
  if (startxref == std::string_view::npos) unreadable();
  std::size_t at = startxref + 9;
  skipSpace(pdf, at);
  std::uint64_t xrefAt = 0;
  if (!readNumber(pdf, at, xrefAt) || xrefAt >= startxref || pdf.substr(xrefAt, 4) != "xref") {
    unreadable();
  }
  // The table: sections of "first count" and their entries, then the trailer.
  at = xrefAt + 4;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> objects;  // offset, number
  // Each section is "first count" and then count entries of "offset generation type"; only in-use
  // entries ('n') are kept, with their object numbers.
  for (skipSpace(pdf, at); at < startxref && pdf.substr(at, 7) != "trailer"; skipSpace(pdf, at)) {
    std::uint64_t first = 0, count = 0;
    if (!readNumber(pdf, at, first)) unreadable();
    skipSpace(pdf, at);
    if (!readNumber(pdf, at, count)) unreadable();
    for (std::uint64_t n = first; n < first + count; ++n) {
      std::uint64_t offset = 0, generation = 0;
      skipSpace(pdf, at);
      if (!readNumber(pdf, at, offset)) unreadable();
      skipSpace(pdf, at);
      if (!readNumber(pdf, at, generation)) unreadable();
      skipSpace(pdf, at);
      if (at >= pdf.size()) unreadable();
      if (pdf[at++] == 'n') {
        // Every object must start before the table, so no object's text runs past it.
        if (offset >= xrefAt) unreadable();
        objects.emplace_back(offset, n);
      }
    }
  }
  const std::string_view trailer = pdf.substr(at, startxref - at);
  // Sorted by offset, each object's text runs up to the next object's offset, and the last one's
  // up to the table.
  std::sort(objects.begin(), objects.end());
  const auto textOf = [&](std::size_t index) {
    const std::uint64_t end = index + 1 < objects.size() ? objects[index + 1].first : xrefAt;
    return pdf.substr(objects[index].first, end - objects[index].first);
  };
  const auto indexOf = [&](std::uint64_t number) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i].second == number) return i;
    }
    unreadable();
  };
  const std::uint64_t catalog = referenceAfter(trailer, "/Root");
  // Without /Info the number is 0, standing for none.
  const std::uint64_t info =
      trailer.find("/Info") == std::string_view::npos ? 0 : referenceAfter(trailer, "/Info");
  const std::uint64_t pages = referenceAfter(textOf(indexOf(catalog)), "/Pages");

  // The part's catalogue and information are left out; its pages hang from this file's tree.
  std::unordered_map<std::uint64_t, std::uint32_t> to;
  // The part's page tree becomes this file's object 2, so its pages' /Parent references name the
  // tree that endOf writes.
  to[pages] = kPages;
  for (const auto& [offset, number] : objects) {
    if (number != catalog && number != info && number != pages) {
      // to already holds the page tree, so to.size() - 1 counts the objects numbered so far; with
      // offsets_.size() = 4 the part's objects become 4, 5, 6 and on, in order of offset.
      to[number] = static_cast<std::uint32_t>(offsets_.size() + to.size() - 1);
    }
  }
  // The page tree of one level, as the library makes it: its kids are the pages in order.
  const std::string_view tree = textOf(indexOf(pages));
  std::size_t kids = tree.find("/Kids");
  if (kids == std::string_view::npos || (kids = tree.find('[', kids)) == std::string_view::npos) {
    unreadable();
  }
  std::vector<std::uint32_t> pageNumbers;
  // Kids are read in order up to ']'; each must reference an object kept from the part.
  for (++kids; skipSpace(tree, kids), kids < tree.size() && tree[kids] != ']';) {
    std::uint64_t number = 0;
    if (!readReference(tree, kids, number)) unreadable();
    const auto found = to.find(number);
    if (found == to.end()) unreadable();
    pageNumbers.push_back(found->second);
  }

  std::string added;
  // One slot for each kept object, indexed by its new number less offsets_.size().
  std::vector<std::uint64_t> offsets(to.size() - 1);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const std::uint64_t number = objects[i].second;
    if (number == catalog || number == info || number == pages) continue;
    std::string_view text = textOf(i);
    std::size_t p = 0;
    std::uint64_t header = 0;
    // The object's text must begin with its own number followed later by "obj"; the text from
    // "obj" on is copied after the new "N 0 ".
    if (!readNumber(text, p, header) || header != number || (p = text.find("obj", p)) == 0 ||
        p == std::string_view::npos) {
      unreadable();
    }
    const std::uint32_t renumbered_ = to.at(number);
    // Where the object will stand in the body once added is appended.
    offsets[renumbered_ - offsets_.size()] = mark() + added.size();
    added += std::to_string(renumbered_) + " 0 ";
    renumbered(text.substr(p), to, added);
  }
  // The part joins the body only once all of it has been parsed, so an unreadable part leaves the
  // body unchanged.
  held_ += added;
  offsets_.insert(offsets_.end(), offsets.begin(), offsets.end());
  try {
    spill();
  } catch (...) {
    // If spilling fails, the part's bytes and offsets come out again before the error passes on.
    cutTo(before);
    throw;
  }
  return pageNumbers;
}

// Drops the body past a byte position, and the offsets of every object that started at it or
// later; the first four slots always stay.
void JoinedPdf::cutTo(std::size_t mark) {
  if (mark >= this->mark()) return;
  // A cut inside the held bytes only shortens held_; otherwise every held byte goes and the file
  // is cut back to the mark.
  if (mark >= spooled_) {
    held_.resize(mark - spooled_);
  } else {
    held_.clear();
    // Where it cannot be cut short, the next bytes are written over the rest.
    if (::ftruncate(spool_, static_cast<off_t>(mark)) != 0) {
    }
    spooled_ = mark;
  }
  while (offsets_.size() > kFirstPartObject && offsets_.back() >= mark) offsets_.pop_back();
}

std::string JoinedPdf::end(std::span<const std::uint32_t> pages, const PdfOptions& options) const {
  // The whole body from the header on: offsets stay unshifted and every object from 4 on goes in
  // the table.
  return endOf(kFirstPartObject, 0, pages, options, mark());
}

std::string JoinedPdf::partFrom(std::size_t from, std::span<const std::uint32_t> pages,
                                const PdfOptions& options) const {
  // Offsets rise with object number, so lower_bound finds the first object starting at or after
  // from.
  const auto first = static_cast<std::uint32_t>(
      std::lower_bound(offsets_.begin() + kFirstPartObject, offsets_.end(), from) -
      offsets_.begin());
  // The copied bytes follow a fresh header, so each offset moves back by from less the header's
  // length.
  const std::size_t shift = from - kHeader.size();
  std::string file(kHeader);
  file += bytesFrom(from);
  return file + endOf(first, shift, pages, options, mark() - shift);
}

std::string JoinedPdf::endOf(std::uint32_t first, std::size_t shift,
                             std::span<const std::uint32_t> pages, const PdfOptions& options,
                             std::size_t endAt) const {
  std::string kids;
  // About ten bytes for each "N 0 R " kid.
  kids.reserve(pages.size() * 10);
  for (const std::uint32_t page : pages) kids += std::to_string(page) + " 0 R ";
  const std::pair<const char*, const std::string*> fields[] = {
      {"/Title ", &options.title},
      {"/Subject ", &options.subject},
      {"/Keywords ", &options.keywords},
      {"/Creator ", &options.creator},
  };
  // Names the library and its version as the producer.
  std::string info = "/Producer (Haru Free PDF Library " HPDF_VERSION_TEXT ")\n";
  for (const auto& [key, text] : fields) {
    if (!text->empty()) info += key + pdfString(*text) + "\n";
  }
  const std::string objects[] = {
      object(kPages,
             "/Type /Pages\n/Kids [ " + kids + "]\n/Count " + std::to_string(pages.size()) + "\n"),
      object(kCatalog, "/Type /Catalog\n/Pages 2 0 R\n"),
      object(kInfo, info),
  };
  std::string out;
  // The three objects go at endAt in the order page tree, catalogue, information, and ends records
  // each one's offset under its object number.
  std::uint64_t at = endAt;
  std::uint64_t ends[kFirstPartObject] = {};
  const std::uint32_t order[] = {kPages, kCatalog, kInfo};
  for (std::size_t i = 0; i < 3; ++i) {
    ends[order[i]] = at;
    at += objects[i].size();
    out += objects[i];
  }
  // The first section covers objects 0 to 3: the free head entry, then the three objects just
  // written.
  out += "xref\n0 " + std::to_string(kFirstPartObject) + "\n";
  xrefEntry(out, 0, false);
  for (std::uint32_t n = 1; n < kFirstPartObject; ++n) xrefEntry(out, ends[n], true);
  // A second section lists the part objects from first on, with offsets less shift, only when
  // there are any.
  if (first < offsets_.size()) {
    out += std::to_string(first) + " " + std::to_string(offsets_.size() - first) + "\n";
    for (std::size_t n = first; n < offsets_.size(); ++n) xrefEntry(out, offsets_[n] - shift, true);
  }
  // startxref gives where the table begins, just past the three objects.
  out += "trailer\n<<\n/Root 1 0 R\n/Info 3 0 R\n/Size " + std::to_string(offsets_.size()) +
         "\n>>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
  return out;
}

}  // namespace tabulon
