#pragma once
// Stand-ins for the machine in tests: printer bytes kept in memory, CDE.DAT from a string.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/printer.hpp"
#include "devices/site_file.hpp"

namespace tabulon {

class MemoryPort : public PrinterPort {
 public:
  void beginJob(const PrintJobInfo& info) override { jobs_.push_back(info); }
  void endJob() override { ++endedJobs_; }
  const std::vector<PrintJobInfo>& jobs() const { return jobs_; }
  int endedJobs() const { return endedJobs_; }
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::vector<PrintJobInfo> jobs_;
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

}  // namespace tabulon
