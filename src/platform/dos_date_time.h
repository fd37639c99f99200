// The packing of a broken-down time into the two 16-bit words the editor's
// files carry. Both platform layers use it, so it holds no OS type.
#pragma once

#include <optional>

#include "platform/platform.h"

namespace zu32 {

// Fields as a calendar shows them: month 1-12, day 1-31, hour 0-23.
struct CalendarTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// None when the year lies outside 1980-2107, which the date word cannot
// hold; the seconds lose their last bit.
std::optional<DosDateTime> PackDosDateTime(const CalendarTime& when);

}  // namespace zu32
