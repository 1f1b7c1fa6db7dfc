#include "shell/batch.hpp"

#include <deque>
#include <set>

#include "devices/errors.hpp"
#include "families/decimal/run_decimals.hpp"
#include "families/fraction/run_fractions.hpp"
#include "families/integer/run_integers.hpp"
#include "families/whole/run_whole_numbers.hpp"
#include "worksheet/session.hpp"

namespace tabulon {
namespace {

// Answers every wait with the next key of the script at once; pauses and the clock stand
// still. A dialogue that asks for more than the script holds is a fault, not a hang.
class AnsweringHost : public Host {
 public:
  explicit AnsweringHost(const std::string& keys) : keys_(keys.begin(), keys.end()) {}

  double clockSeconds() override { return 0.0; }
  std::optional<std::string> waitKey(const Console&, Wait purpose, double) override {
    if (purpose == Wait::Pause) return std::nullopt;
    if (keys_.empty()) throw FatalError("The dialogue asked for more answers", "batch sheet");
    std::string key(1, keys_.front());
    keys_.pop_front();
    return key;
  }
  std::optional<std::string> takeWaitingKey() override { return std::nullopt; }
  void showScreen(const Console&) override {}

 private:
  std::deque<char> keys_;
};

// Keeps one sheet's job and bytes, so that a sheet whose number is already taken can be
// passed over before anything reaches the real printer.
class SheetBuffer : public PrinterPort {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  void beginJob(const PrintJobInfo& info) override { job_ = info; }
  void beginKey() override { keyAt_ = bytes_.size(); }
  const std::string& bytes() const { return bytes_; }
  // Hands the sheet on as it was printed, the key marked where it began.
  void replay(PrinterPort& port) const {
    const std::string_view bytes = bytes_;
    port.beginJob(job_);
    port.write(bytes.substr(0, keyAt_));
    if (keyAt_ < bytes.size()) {
      port.beginKey();
      port.write(bytes.substr(keyAt_));
    }
    port.endJob();
  }
  const PrintJobInfo& job() const { return job_; }

 private:
  std::string bytes_;
  std::size_t keyAt_ = std::string::npos;
  PrintJobInfo job_;
};

void runFamily(SheetKind kind, Session& session) {
  switch (kind) {
    case SheetKind::Whole:
      return runWholeNumbers(session);
    case SheetKind::Integer:
      return runIntegers(session);
    case SheetKind::Decimal:
      return runDecimals(session);
    case SheetKind::Fraction:
      return runFractions(session);
  }
}

}  // namespace

std::string dialogueKeys(const BatchRequest& r) {
  std::string keys(1, static_cast<char>('0' + static_cast<int>(r.operation)));
  const std::string digits = {static_cast<char>('0' + r.firstDigits),
                              static_cast<char>('0' + r.secondDigits)};
  switch (r.kind) {
    case SheetKind::Whole:
    case SheetKind::Integer:
      keys += digits;
      break;
    case SheetKind::Decimal:
      keys += std::to_string(r.places) + "\r" + digits;
      break;
    case SheetKind::Fraction:
      keys += r.maxDenominator + "\r" + r.maxNumerator + "\r";
      break;
  }
  return keys + r.count + "\r ";
}

void runBatch(const BatchRequest& request, SiteFile& site, PrinterPort& port,
              const std::function<void(const BatchSheet&, int done)>& made) {
  const std::string keys = dialogueKeys(request);
  std::set<std::string> sheetNumbers;
  std::uint64_t seed = request.seed;
  for (int done = 0; done < request.sheets; ++seed) {
    AnsweringHost host(keys);
    SheetBuffer buffer;
    Generator random(seed);
    Session session(host, buffer, random, site);
    session.choices = request.choices;
    runFamily(request.kind, session);
    if (buffer.bytes().empty()) throw FatalError("No sheet was made", "batch sheet");
    if (!sheetNumbers.insert(buffer.job().sheetNumber).second) continue;
    try {
      buffer.replay(port);
    } catch (const FatalError& failed) {
      // The sheet the destination failed on is named with its seed, to be made again.
      throw FatalError(failed.what(), failed.where() + ", seed " + std::to_string(seed));
    }
    ++done;
    made({seed, buffer.job()}, done);
  }
}

}  // namespace tabulon
