// What the map file needs to know of each menu, help and data definition.
#pragma once

#include <cstdint>
#include <string>

namespace zu32 {

enum class DefinitionKind { kMenu, kHelp, kData };

struct DefinitionFacts {
  DefinitionKind kind;
  std::string name;
  int32_t offset = 0;       // where its code begins
  int32_t code_bytes = 0;   // all of it: bodies, record, packed text
  int32_t stack_bytes = 0;  // the largest frame among its bodies
};

}  // namespace zu32
