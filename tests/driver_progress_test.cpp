// The progress line's text and its drawing in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "driver/progress.h"

namespace pyrald {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(ProgressLine, Text) {
  EXPECT_EQ(progress_text(1, 10, 0, seconds(2)), "1 case done, 0:02");
  EXPECT_EQ(progress_text(12, 250, 1000, seconds(75)), "12 cases done, 25% of deck read, 1:15");
  EXPECT_EQ(progress_text(5, 2000, 1000, seconds(3600 + 61)), "5 cases done, 100% of deck read, 1:01:01");
  // Wide enough for a long run, still narrower than the plot-file prompt that may be written over it.
  EXPECT_LE(progress_text(1000000, 999, 1000, seconds(9 * 3600 + 3599)).size(), 46u);
}

TEST(ProgressLine, DrawnInPlaceAfterASecondAndBlankedWhenCleared) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* out = ::open_memstream(&buf, &len);
  {
    ProgressLine line(out, 1000);
    EXPECT_FALSE(line.due(milliseconds(900)));
    ASSERT_TRUE(line.due(milliseconds(1100)));
    line.draw(123, 500, milliseconds(1100));
    EXPECT_FALSE(line.due(milliseconds(1150)));  // at most ten times a second
    ASSERT_TRUE(line.due(milliseconds(1200)));
    line.draw(1, 1000, milliseconds(1200));  // a shorter text blanks the rest of the old one
    line.clear();
    line.clear();  // nothing shown: nothing written
  }
  std::fflush(out);
  const std::string first = "123 cases done, 50% of deck read, 0:01";
  const std::string second = "1 case done, 100% of deck read, 0:01";
  EXPECT_EQ(std::string(buf, len), "\r" + first + "\r" + "\r" + second + std::string(first.size() - second.size(), ' ') +
                                       "\r" + "\r" + std::string(first.size(), ' ') + "\r");
  std::fclose(out);
  std::free(buf);

  ProgressLine off(nullptr, 1000);
  EXPECT_FALSE(off.due(seconds(5)));
}

}  // namespace
}  // namespace pyrald
