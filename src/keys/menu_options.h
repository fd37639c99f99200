// The options at the head of `menu`, `menubar` and `helpdef` blocks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keys/menu_bodies.h"

namespace zu32 {

class Compilation;
struct Symbol;

enum class MenuBlockKind { kMenu, kMenuBar, kHelp };

enum class MenuOption {
  kCommand,
  kTitle,
  kNoEscape,
  kNoKeys,
  kWidth,
  kX,
  kY,
  kHistory,
  kHeight,
  kKeyDef,
  kCheckboxes
};

// Which blocks take an option.
inline constexpr uint8_t kInMenu = 1;
inline constexpr uint8_t kInMenuBar = 2;
inline constexpr uint8_t kInHelp = 4;

struct MenuOptionRow {
  std::string_view name;
  MenuOption option;
  uint8_t blocks;
};

inline constexpr std::array<MenuOptionRow, 11> kMenuOptions = {{
    {"command", MenuOption::kCommand, kInMenu},
    {"title", MenuOption::kTitle, kInMenu | kInHelp},
    {"noescape", MenuOption::kNoEscape, kInMenu},
    {"nokeys", MenuOption::kNoKeys, kInMenu},
    {"width", MenuOption::kWidth, kInMenu | kInHelp},
    {"x", MenuOption::kX, kInMenu | kInHelp},
    {"y", MenuOption::kY, kInMenu | kInHelp},
    {"history", MenuOption::kHistory, kInMenu | kInMenuBar},
    {"height", MenuOption::kHeight, kInHelp},
    {"keydef", MenuOption::kKeyDef, kInMenu | kInMenuBar},
    {"checkboxes", MenuOption::kCheckboxes, kInMenu},
}};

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
