// Key codes and their names: the text of a key literal (<Ctrl A>, <GreyEnter>,
// <0x1200>) becomes the 16-bit code the editor knows the key by, and a code
// becomes its name again for messages, `keyname` and the key texts that key
// tables and menus carry. Nothing here reports; see key_literal.h for that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zu32 {

// Bits 0-7 the character or key number, 8 Shift, 9 Ctrl, 10 Alt, 12 a named
// key, 13 KeyPad, 15 Grey.
using KeyCode = uint16_t;

inline constexpr KeyCode kInvalidKeyCode = 0xFFFF;

namespace key_bits {
inline constexpr KeyCode kShift = 0x0100;
inline constexpr KeyCode kCtrl = 0x0200;
inline constexpr KeyCode kAlt = 0x0400;
inline constexpr KeyCode kModifiers = kShift | kCtrl | kAlt;
inline constexpr KeyCode kNamed = 0x1000;
inline constexpr KeyCode kKeyPad = 0x2000;
inline constexpr KeyCode kGrey = 0x8000;
}  // namespace key_bits

// The prefix flags of a named key: the prefix word it may follow.
inline constexpr uint8_t kAcceptsGrey = 0x80;
inline constexpr uint8_t kAcceptsKeyPad = 0x20;

struct KeyNameRow {
  std::string_view name;  // empty for a gap
  uint8_t prefix_flags;
};

// Named keys are found by key number in two blocks.
inline constexpr int kFirstBlockStart = 1;
inline constexpr int kFirstBlockRows = 47;
inline constexpr int kSecondBlockStart = 91;
inline constexpr int kSecondBlockRows = 55;
// The rows of key numbers 1-47, then of 91-145.
extern const std::array<KeyNameRow, kFirstBlockRows> kKeyNameFirstBlock;
extern const std::array<KeyNameRow, kSecondBlockRows> kKeyNameSecondBlock;

// The row of a key number, or none outside both blocks.
const KeyNameRow* KeyNameRowOf(int key_number);

// Indexed by the Shift (1), Ctrl (2) and Alt (4) bits; index 0 is no word.
inline constexpr std::array<std::string_view, 8> kModifierNames = {
    "", "Shift", "Ctrl", "CtrlShift", "Alt", "AltShift", "CtrlAlt", "CtrlAltShift"};

// Unshifted character, then its shifted form.
inline constexpr std::string_view kShiftPairs = "`~1!2@3#4$5%6^7&8*9(0)-_=+\\|[{]};:'\",<.>/?";
inline constexpr size_t kShiftPairCount = 21;

// What ParseKeyText made of a key text.
struct ParsedKeyText {
  KeyCode code = kInvalidKeyCode;
  bool failed = true;
  bool numeric = false;       // given as a number
  bool report = false;        // the failure deserves a diagnostic
  bool had_modifier = false;  // a modifier word stood before the key word
  size_t key_word_offset = 0;
  std::string_view key_word;
};

ParsedKeyText ParseKeyText(std::string_view text);

// `modifiers` is 0-7 (Shift 1, Ctrl 2, Alt 4).
KeyCode KeyNameToCode(int modifiers, std::string_view word);

struct KeyName {
  std::string text;
  bool found = false;  // false: the hexadecimal fallback
};

KeyName KeyCodeToName(KeyCode code);

// A compact key text as key tables and menus store it (followed there by a
// NUL, which `text` leaves out): a modifier index byte in place of the
// modifier word, then the name; `width` is what it takes on screen.
struct KeyText {
  std::string text;
  int width = 0;
};

KeyText KeyTableText(KeyCode code);
// The text of a one- or two-key sequence; `second` is kInvalidKeyCode for
// a single key. Empty, width 0, when a key has no name.
KeyText KeyPairText(KeyCode first, KeyCode second);

}  // namespace zu32
