// The current token and the ids the parsers switch on.
#pragma once

#include <cstdint>
#include <string>

namespace zu32 {

struct SourcePosition {
  int file = 0;    // index in the order files were opened; the main file is 0
  int line = 0;    // from 1; 0 when there is no position
  int column = 0;  // from 1
};

struct Token {
  std::string text;  // at most kMaxTokenText characters
  int length = 0;
  int id = 0;
  int32_t value = 0;
  SourcePosition position;
  int debug_file = 0;
};

constexpr int kMaxTokenText = 1024;

}  // namespace zu32
