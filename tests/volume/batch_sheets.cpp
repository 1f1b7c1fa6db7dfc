/*
 * Turns the checker's SheetRequest into the program's BatchRequest and runs batch mode with the
 * sample site file. Each sheet's bytes, sheet number and seed are passed to a sink. SheetPort
 * clears its buffer when a job begins, so the bytes the sink receives inside the runBatch callback
 * are those written since the latest job began. commandLine gives the command text that asks for
 * the same sheet, and oneSheet keeps the bytes of a single sheet.
 */
#include "batch_sheets.hpp"

#include "harness.hpp"
#include "shell/batch.hpp"
#include "test_doubles.hpp"

namespace tabulon::volume {
namespace {

// Keeps the bytes of the sheet being printed; a sheet is one job.
class SheetPort : public PrinterPort {
 public:
  // Clearing at each job keeps only the current sheet's bytes; the job info itself is not used.
  void beginJob(const PrintJobInfo&) override { bytes_.clear(); }
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Maps each family to its sheet kind; the final return is reached only by a value outside the four
// cases.
SheetKind kindOf(Family family) {
  switch (family) {
    case Family::Whole:
      return SheetKind::Whole;
    case Family::Integer:
      return SheetKind::Integer;
    case Family::Decimal:
      return SheetKind::Decimal;
    case Family::Fraction:
      return SheetKind::Fraction;
  }
  return SheetKind::Whole;
}

}  // namespace

BatchRequest batchRequest(const SheetRequest& request, int sheets, std::uint64_t seed) {
  BatchRequest batch;
  batch.kind = kindOf(request.shape.family);
  // Converts by integer value, so Operation and Op must number their four operations the same way.
  batch.operation = static_cast<Operation>(static_cast<int>(request.shape.op));
  batch.firstDigits = request.shape.firstDigits;
  batch.secondDigits = request.secondDigits;
  batch.places = request.shape.places;
  batch.maxDenominator = request.maxDenominator;
  batch.maxNumerator = request.maxNumerator;
  // count is handed over as text.
  batch.count = std::to_string(request.shape.count);
  batch.sheets = sheets;
  batch.seed = seed;
  return batch;
}

std::string commandLine(const SheetRequest& request, std::uint64_t seed) {
  // kinds is indexed by the family value from 0 and ops by op minus one; a fraction request with
  // the default limits gives "tabulon sheet fraction add --max-denominator 12 --max-numerator 10
  // --count N --seed S".
  static constexpr const char* kinds[] = {"whole", "integer", "decimal", "fraction"};
  static constexpr const char* ops[] = {"add", "subtract", "multiply", "divide"};
  const SheetShape& shape = request.shape;
  std::string line = std::string("tabulon sheet ") + kinds[static_cast<int>(shape.family)] + " " +
                     ops[static_cast<int>(shape.op) - 1];
  if (shape.family == Family::Fraction) {
    line +=
        " --max-denominator " + request.maxDenominator + " --max-numerator " + request.maxNumerator;
  } else {
    line += " --digits " + std::to_string(shape.firstDigits) + "," +
            std::to_string(request.secondDigits);
  }
  // --places is added only for decimals, after the digit or limit options.
  if (shape.family == Family::Decimal) line += " --places " + std::to_string(shape.places);
  return line + " --count " + std::to_string(shape.count) + " --seed " + std::to_string(seed);
}

void makeSheets(const SheetRequest& request, int sheets, std::uint64_t seed,
                const SheetSink& sink) {
  FixedSiteFile site(testing::kSampleSite);
  SheetPort port;
  // The callback's int is ignored; the sink gets each sheet's own seed, so any one sheet can be
  // made again on its own.
  runBatch(batchRequest(request, sheets, seed), site, port, [&](const BatchSheet& sheet, int) {
    sink(port.bytes(), sheet.job.sheetNumber, sheet.seed);
  });
}

std::string oneSheet(const SheetRequest& request, std::uint64_t seed) {
  std::string bytes;
  // bytes keeps the last sheet the sink received and stays empty if it received none.
  makeSheets(request, 1, seed,
             [&](std::string_view sheet, const std::string&, std::uint64_t) { bytes = sheet; });
  return bytes;
}

}  // namespace tabulon::volume
