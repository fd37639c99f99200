// Bind mode (-a): the compiled code and key tables as a C source and its
// header, one byte array per piece, so the editor's own build can link the
// macros in and find each public procedure and key definition by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zu32 {

class Compilation;

// Where a named piece begins: a public procedure in the code, a key
// definition's table in the key-table area.
struct BindBoundary {
  std::string_view name;
  int32_t offset;
};

struct BindSource {
  std::string code_file;
  std::string header_file;
};

// Bytes per line of a byte list.
inline constexpr int kBindBytesPerLine = 12;

BindSource BuildBindSource(std::span<const uint8_t> code, std::span<const BindBoundary> publics,
                           std::span<const uint8_t> key_tables,
                           std::span<const BindBoundary> key_definitions);

// Writes OutputName and HeaderName, errors or not.
void WriteBindSource(Compilation& compilation);

}  // namespace zu32
