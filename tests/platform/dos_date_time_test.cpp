/*
 * Checks that PackDosDateTime turns a CalendarTime into the two 16-bit DOS words, first with
 * whole-word expectations for valid dates and then for years that cannot be packed. For
 * out-of-range years it gives no value rather than a clipped or wrapped one.
 */
#include "platform/dos_date_time.h"

#include <gtest/gtest.h>

namespace zu32 {
namespace {

struct PackCase {
  CalendarTime when;
  uint16_t time;
  uint16_t date;
  // Lets a failing parameterised case print as a readable date and time instead of raw bytes.
  friend void PrintTo(const PackCase& c, std::ostream* out) {
    *out << c.when.year << '-' << c.when.month << '-' << c.when.day << ' ' << c.when.hour << ':'
         << c.when.minute << ':' << c.when.second;
  }
};

class PackDosDateTimeTest : public testing::TestWithParam<PackCase> {};

TEST_P(PackDosDateTimeTest, PacksTheFields) {
  std::optional<DosDateTime> packed = PackDosDateTime(GetParam().when);
  // The optional must hold a value before the fields are dereferenced on the next lines.
  ASSERT_TRUE(packed.has_value());
  EXPECT_EQ(packed->time, GetParam().time);
  EXPECT_EQ(packed->date, GetParam().date);
}

// time = hour * 2048 + minute * 32 + second / 2,
// date = (year - 1980) * 512 + month * 32 + day.
INSTANTIATE_TEST_SUITE_P(Cases, PackDosDateTimeTest,
                         testing::Values(PackCase{{1980, 1, 1, 0, 0, 0}, 0x0000, 0x0021},
                                         PackCase{{1980, 1, 1, 0, 0, 1}, 0x0000, 0x0021},
                                         PackCase{{2021, 7, 15, 13, 45, 59}, 0x6DBD, 0x52EF},
                                         PackCase{{2000, 2, 29, 12, 0, 2}, 0x6001, 0x285D},
                                         PackCase{{2107, 12, 31, 23, 59, 59}, 0xBF7D, 0xFF9F}));

// 1979 would need a negative year offset. 2108 gives (2108 - 1980) * 512 = 65536, one more than a
// 16-bit word holds, so 2107 is the last packable year.
TEST(PackDosDateTimeRangeTest, YearsTheDateWordCannotHoldGiveNothing) {
  EXPECT_FALSE(PackDosDateTime({1979, 12, 31, 23, 59, 59}).has_value());
  EXPECT_FALSE(PackDosDateTime({2108, 1, 1, 0, 0, 0}).has_value());
  EXPECT_FALSE(PackDosDateTime({1970, 1, 1, 0, 0, 0}).has_value());
}

}  // namespace
}  // namespace zu32
