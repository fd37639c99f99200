// The options at the head of `menu`, `menubar` and `helpdef` blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "keys/menu_bodies.h"

namespace zu32 {

class Compilation;
struct Symbol;

enum class MenuBlockKind { kMenu, kMenuBar, kHelp };

struct MenuOptions {
  std::string title;
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  bool no_escape = false;
  bool no_keys = false;
  bool checkboxes = false;
  bool history = false;
  int32_t history_value = 0;
  // A history computed at run time: its body.
  std::optional<CompiledBody> history_body;
  // Where the key-text pass looks for keys; none for the global table.
  const Symbol* keydef = nullptr;
  // The `command` option's action, taken by items without one.
  std::optional<BodyAction> command;
  // The largest frame of the option bodies.
  int32_t stack_bytes = 0;
};

// Parses options while the current token is an identifier or `keydef`.
MenuOptions CompileMenuOptions(Compilation& compilation, MenuBlockKind kind);

}  // namespace zu32
