/*
 * Checks the string and integer slot offsets of the configuration area against fixed values. It
 * also checks that each kind of slot ends where the next region begins or where the area ends.
 */
#include "config/config_area_layout.h"

#include <gtest/gtest.h>

namespace zu32 {
namespace {

TEST(ConfigAreaLayoutTest, StringSlotsLieOneAfterAnother) {
  constexpr size_t kOffsets[kStringSlotCount] = {
      331,  401,  661,  921,  1181, 1441, 1701, 1961, 2221, 2481, 2566, 2651, 2662,
      2673, 2933, 3003, 3136, 3173, 3210, 3219, 3228, 3265, 3525, 3537, 3574};
  for (size_t slot = 0; slot < kStringSlotCount; ++slot) {
    EXPECT_EQ(StringSlotOffset(slot), kOffsets[slot]) << "slot " << slot;
  }
  // The offset one past the last string slot must equal the start of the integer slots, so no gap
  // lies between them.
  EXPECT_EQ(StringSlotOffset(kStringSlotCount), kIntegerSlotsOffset);
}

TEST(ConfigAreaLayoutTest, IntegerSlotsFillTheRestOfTheArea) {
  EXPECT_EQ(IntegerSlotOffset(0), 3611u);
  EXPECT_EQ(IntegerSlotOffset(152), 3915u);
  EXPECT_EQ(IntegerSlotOffset(158), 3927u);
  // Integer slots are two bytes each, so the last one's offset plus 2 is the area size.
  EXPECT_EQ(IntegerSlotOffset(kIntegerSlotCount - 1) + 2, kConfigAreaSize);
}

}  // namespace
}  // namespace zu32
