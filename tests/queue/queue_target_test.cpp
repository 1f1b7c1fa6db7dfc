#include "queue/queue_target.hpp"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

TEST(QueueTarget, ReadsTheQueueDestinationsAndNothingElse) {
  struct Case {
    const char* destination;
    std::optional<QueueTarget> target;
  };
  const Case cases[] = {
      {"lp", QueueTarget{"", QueueFormat::Pdf}},
      {"lp:office", QueueTarget{"office", QueueFormat::Pdf}},
      {"lp:Room 12:b", QueueTarget{"Room 12:b", QueueFormat::Pdf}},
      {"lp-raw:dotmatrix", QueueTarget{"dotmatrix", QueueFormat::Raw}},
      {"lp:", std::nullopt},
      {"lp-raw", std::nullopt},
      {"lp-raw:", std::nullopt},
      {"lpr", std::nullopt},
      {"LP", std::nullopt},
      {"pdf", std::nullopt},
      {"raw:lp", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto target = parseQueueTarget(c.destination);
    ASSERT_EQ(target.has_value(), c.target.has_value()) << c.destination;
    if (!target) continue;
    EXPECT_EQ(target->queue, c.target->queue) << c.destination;
    EXPECT_EQ(target->format, c.target->format) << c.destination;
    EXPECT_EQ(target->destination(), c.destination);
  }
}

}  // namespace
}  // namespace tabulon
