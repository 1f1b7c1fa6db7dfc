#include "queue/queue_target.hpp"

#include <gtest/gtest.h>

#include "queue_text.hpp"

namespace tabulon {
namespace {

// Each queue destination the command line reads becomes the target that names it again in
// the program's messages.
TEST(QueueTarget, EveryQueueDestinationIsNamedAsTyped) {
  struct Case {
    const char* destination;
    QueueTarget target;
  };
  const Case cases[] = {
      {"lp", QueueTarget{"", QueueFormat::Pdf}},
      {"lp:office", QueueTarget{"office", QueueFormat::Pdf}},
      {"lp:Room 12:b", QueueTarget{"Room 12:b", QueueFormat::Pdf}},
      {"lp-raw:dotmatrix", QueueTarget{"dotmatrix", QueueFormat::Raw}},
  };
  for (const Case& c : cases) {
    const QueueTarget target = testing::queueTargetOf(c.destination);
    EXPECT_EQ(target.queue, c.target.queue) << c.destination;
    EXPECT_EQ(target.format, c.target.format) << c.destination;
    EXPECT_EQ(target.destination(), c.destination);
  }
}

}  // namespace
}  // namespace tabulon
