#pragma once
// Stand-ins for the machine in tests: printer bytes kept in memory, CDE.DAT from a string.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/printer.hpp"
#include "devices/random_source.hpp"
#include "devices/site_file.hpp"

namespace tabulon {

class MemoryPort : public PrinterPort {
 public:
  void beginJob(const PrintJobInfo& info) override { jobs_.push_back(info); }
  void endJob() override { ++endedJobs_; }
  void beginKey() override { keyStarts_.push_back(bytes_.size()); }
  const std::vector<PrintJobInfo>& jobs() const { return jobs_; }
  // Where each key began in the bytes.
  const std::vector<std::size_t>& keyStarts() const { return keyStarts_; }
  int endedJobs() const { return endedJobs_; }
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::vector<PrintJobInfo> jobs_;
  std::vector<std::size_t> keyStarts_;
  int endedJobs_ = 0;
};

class FixedSiteFile : public SiteFile {
 public:
  explicit FixedSiteFile(std::optional<std::string> bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::string> read() override { return bytes_; }
  void replace(std::optional<std::string> bytes) { bytes_ = std::move(bytes); }

 private:
  std::optional<std::string> bytes_;
};

// Gives chosen unit values first, then those of a fixed generator (or one value for ever);
// seeding changes nothing. It shows which draw feeds which number.
class ForcedRandom : public RandomSource {
 public:
  explicit ForcedRandom(std::vector<float> values, std::optional<float> thereafter = std::nullopt)
      : values_(std::move(values)), thereafter_(thereafter) {}
  void seedRandom(double) override {}
  float randomUnit() override {
    if (next_ < values_.size()) return values_[next_++];
    return thereafter_ ? *thereafter_ : fallback_.randomUnit();
  }
  std::size_t used() const { return next_; }
  bool allUsed() const { return next_ == values_.size(); }

 private:
  std::vector<float> values_;
  std::optional<float> thereafter_;
  std::size_t next_ = 0;
  Generator fallback_{99};
};

}  // namespace tabulon
