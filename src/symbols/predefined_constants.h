// The constant symbols that exist before any source is read.
#pragma once

#include <array>
#include <cstdint>

namespace zu32 {

struct PredefinedConstant {
  const char* name;
  uint32_t type;  // 0x11 truth value, 0x12 integer
  int32_t value;
};

constexpr uint32_t kPredefinedConstantKind = 10;
constexpr uint32_t kPredefinedConstantFlags = 0x1f;

inline constexpr std::array<PredefinedConstant, 14> kPredefinedConstants = {{
    {"False", 0x11, 0},
    {"Off", 0x11, 0},
    {"On", 0x11, 1},
    {"True", 0x11, 1},
    {"MaxInt", 0x12, 2147483647},
    {"MinInt", 0x12, -2147483647 - 1},
    {"MaxLineLen", 0x12, 32000},
    {"MaxStringLen", 0x12, 255},
    {"QC_INVOKED", 0x12, 1},
    {"EDITOR_VERSION", 0x12, 0x4500},
    // Set to 1 for a compile that burns the interface in or writes it to disk.
    {"_UI_MACRO_", 0x12, 0},
    {"INTERNAL_VERSION", 0x12, 12432},
    {"WIN32", 0x12, 1},
    {"WIN32CONSOLE", 0x12, 1},
}};

}  // namespace zu32
