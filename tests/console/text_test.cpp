// Fixed-capacity texts: whatever goes past the capacity is cut off, never written.
#include "console/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, CutAtItsCapacity) {
  Text<5> text("abcdefgh");
  EXPECT_EQ(text.view(), "abcde");
  text.Clear();
  text.Append("abc");
  text.Append("defgh");
  EXPECT_EQ(text.view(), "abcde");
  text.Append('z');
  EXPECT_EQ(text.view(), "abcde");
  text.Resize(2);
  EXPECT_EQ(text.view(), "ab");
  text.Resize(9, '.');
  EXPECT_EQ(text.view(), "ab...");
}

TEST(Text, DecimalNumbers) {
  struct Case {
    int16_t value;
    std::string_view text;
  };
  constexpr Case kCases[] = {{0, "0"}, {7, "7"}, {-7, "-7"}, {1440, "1440"}, {32767, "32767"}, {-32768, "-32768"}};
  for (const Case& c : kCases) EXPECT_EQ(DecimalText(c.value).view(), c.text);
}

}  // namespace
