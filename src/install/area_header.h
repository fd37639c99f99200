// The header fields of the configuration area that an installation reads
// and records, in the editor's executable and in the compiler's own image.
// All numbers are little-endian and unaligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zu32 {

// 0xFF, 0xFF and the signature mark the area; the version word follows.
inline constexpr size_t kAreaMarkSize = 7;
inline constexpr size_t kAreaVersionOffset = 7;
inline constexpr uint16_t kAreaVersion = 12432;

// Who wrote the settings: the editor expects these values.
inline constexpr size_t kAreaOriginOffset = 9;
inline constexpr uint8_t kOriginBurnedIn = 5;
inline constexpr uint8_t kOriginBurnedInTilde = 254;
inline constexpr uint8_t kOriginSeparateFile = 1;

// Four (u16 size, u32 start) entries: key tables, publics, code, unused.
inline constexpr size_t kAreaSectionTableOffset = 26;
inline constexpr size_t kAreaSectionEntrySize = 6;

inline constexpr size_t kAreaSizeBeforeBurnInOffset = 58;
inline constexpr size_t kAreaConfigDateOffset = 62;
inline constexpr size_t kAreaConfigTimeOffset = 64;
inline constexpr size_t kAreaInterfaceDateOffset = 66;
inline constexpr size_t kAreaInterfaceTimeOffset = 68;
inline constexpr size_t kAreaInterfaceSizeOffset = 70;
// A NUL-terminated name in a field of this size.
inline constexpr size_t kAreaSourceNameOffset = 74;
inline constexpr size_t kAreaSourceNameSize = 255;

// The integer slot whose bits 0x94 ask for the separate files.
inline constexpr size_t kGuiStartupFlagsSlot = 60;
inline constexpr uint16_t kSeparateFilesFlags = 0x94;

inline uint16_t LoadU16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline uint32_t LoadU32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(LoadU16(bytes, at)) |
         (static_cast<uint32_t>(LoadU16(bytes, at + 2)) << 16);
}

inline void StoreU16(std::span<uint8_t> bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreU32(std::span<uint8_t> bytes, size_t at, uint32_t value) {
  StoreU16(bytes, at, value);
  StoreU16(bytes, at + 2, value >> 16);
}

}  // namespace zu32
