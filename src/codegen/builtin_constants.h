// The editor's numeric constants that sources name between underscores.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zu32 {

struct BuiltinConstant {
  std::string_view name;  // lower case, without underscores
  int32_t value;
};

// In table order; a search takes the first of equal names.
extern const std::span<const BuiltinConstant> kBuiltinConstants;

// Drops every "_" from the text, then takes the first name equal to the rest
// regardless of letter case.
std::optional<int32_t> FindBuiltinConstant(std::string_view text);
std::optional<int32_t> FindBuiltinConstantIn(std::span<const BuiltinConstant> table,
                                             std::string_view text);

}  // namespace zu32
