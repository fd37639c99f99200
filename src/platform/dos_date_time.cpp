/*
 * Packs a calendar time into the two 16-bit words, refusing years that the seven-bit year field
 * cannot hold.
 */
#include "platform/dos_date_time.h"

namespace zu32 {

namespace {
constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;  // seven bits of year
}  // namespace

std::optional<DosDateTime> PackDosDateTime(const CalendarTime& when) {
  if (when.year < kFirstYear || when.year > kLastYear) return std::nullopt;
  DosDateTime packed;
  // For example, 14:30:59 gives 14*2048 + 30*32 + 29 = 29661, and the odd second is lost.
  packed.time = static_cast<uint16_t>(when.hour * 2048 + when.minute * 32 + when.second / 2);
  packed.date = static_cast<uint16_t>((when.year - kFirstYear) * 512 + when.month * 32 + when.day);
  return packed;
}

}  // namespace zu32
