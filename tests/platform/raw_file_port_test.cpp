#include "platform/raw_file_port.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devices/errors.hpp"

namespace tabulon {
namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RawFilePort, AppendsAndNeverTruncates) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("tabulon-port-" + std::to_string(::getpid()) + ".prn");
  std::ofstream(path, std::ios::binary) << "earlier sheet\r\n";
  {
    RawFilePort port(path.string());
    port.write("new\f\r\n");
  }
  EXPECT_EQ(readAll(path), "earlier sheet\r\nnew\f\r\n");
  std::filesystem::remove(path);
}

TEST(RawFilePort, FailuresNameAFittingMessage) {
  struct Case {
    std::string path;
    const char* message;
  };
  const Case cases[] = {
      {"/nonexistent-folder/out.prn", "Path not found"},
      {"/dev/full", "Disk full"},
      {std::filesystem::temp_directory_path().string(), "Path/File access error"},
  };
  for (const auto& c : cases) {
    RawFilePort port(c.path);
    try {
      port.write("x");
      ADD_FAILURE() << c.path << " should fail";
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.path;
    }
  }
}

}  // namespace
}  // namespace tabulon
