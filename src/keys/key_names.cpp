/*
 * Converts between key texts and 16-bit key codes. Two name tables cover two ranges of key
 * numbers, with empty rows as gaps and flags saying whether a key takes the Grey or KeyPad prefix.
 * ParseKeyText splits a text into an optional modifier word and a key word, or reads it as a
 * number, and KeyNameToCode builds the code. That code puts the modifiers in the high byte
 * together with any prefix flag, and holds either the key number with key_bits::kNamed or a plain
 * character. KeyCodeToName reverses this for reports, and KeyTableText and KeyPairText build the
 * texts shown in key tables.
 */
#include "keys/key_names.h"

#include "source/number_text.h"
#include "source/text.h"

namespace zu32 {

namespace {

// These row flags say which of the Grey and KeyPad prefixes a key accepts.
constexpr uint8_t G = kAcceptsGrey;
constexpr uint8_t K = kAcceptsKeyPad;

constexpr KeyCode kLowByte = 0x00FF;
constexpr int kSpaceKey = 0x20;
constexpr KeyCode kAltAlone = 0x1412;
constexpr KeyCode kShiftAlone = 0x1110;
constexpr std::string_view kGreyWord = "Grey";
constexpr std::string_view kKeyPadWord = "KeyPad";
// These are the initials of the modifier words in either case, used to reject other words before
// the name search.
constexpr std::string_view kModifierInitials = "casCAS";
constexpr std::string_view kBlanks = " \t";

}  // namespace

// clang-format off
constexpr std::array<KeyNameRow, kFirstBlockRows> kKeyNameFirstBlock = {{
    {"LeftBtn", 0},             // 0x01
    {"RightBtn", 0},            // 0x02
    {"LeftRightBtn", 0},        // 0x03
    {"CenterBtn", 0},           // 0x04
    {"XButton1", 0},            // 0x05
    {"XButton2", 0},            // 0x06
    {"LeftCenterBtn", 0},       // 0x07
    {"Backspace", 0},           // 0x08
    {"Tab", 0},                 // 0x09
    {"RightCenterBtn", 0},      // 0x0A
    {"LeftRightCenterBtn", 0},  // 0x0B
    {"CenterCursor", G},        // 0x0C
    {"Enter", G},               // 0x0D
    {"HelpLine", 0},            // 0x0E
    {"PrtSc", 0},               // 0x0F
    {"Shift", 0},               // 0x10
    {"Control", 0},             // 0x11
    {"Alt", 0},                 // 0x12
    {"Pause", 0},               // 0x13
    {"CapsLock", 0},            // 0x14
    {"WheelUp", 0},             // 0x15
    {"WheelDown", 0},           // 0x16
    {"WheelLeft", 0},           // 0x17
    {"WheelRight", 0},          // 0x18
    {"", 0},                    // 0x19
    {"", 0},                    // 0x1A
    {"Escape", 0},              // 0x1B
    {"", 0},                    // 0x1C
    {"", 0},                    // 0x1D
    {"", 0},                    // 0x1E
    {"", 0},                    // 0x1F
    {"Spacebar", 0},            // 0x20
    {"PgUp", G},                // 0x21
    {"PgDn", G},                // 0x22
    {"End", G},                 // 0x23
    {"Home", G},                // 0x24
    {"CursorLeft", G},          // 0x25
    {"CursorUp", G},            // 0x26
    {"CursorRight", G},         // 0x27
    {"CursorDown", G},          // 0x28
    {"SELECT", 0},              // 0x29
    {"PRINT", 0},               // 0x2A
    {"EXECUTE", 0},             // 0x2B
    {"SNAPSHOT", 0},            // 0x2C
    {"Ins", G},                 // 0x2D
    {"Del", G},                 // 0x2E
    {"HELP", G},                // 0x2F
}};

constexpr std::array<KeyNameRow, kSecondBlockRows> kKeyNameSecondBlock = {{
    {"LeftWindowsKey", 0},   // 0x5B
    {"RightWindowsKey", 0},  // 0x5C
    {"ApplicationsKey", 0},  // 0x5D
    {"", 0},                 // 0x5E
    {"", 0},                 // 0x5F
    {"0", K},                // 0x60
    {"1", K},                // 0x61
    {"2", K},                // 0x62
    {"3", K},                // 0x63
    {"4", K},                // 0x64
    {"5", K},                // 0x65
    {"6", K},                // 0x66
    {"7", K},                // 0x67
    {"8", K},                // 0x68
    {"9", K},                // 0x69
    {"*", G},                // 0x6A
    {"+", G},                // 0x6B
    {"SEPARATOR", G},        // 0x6C
    {"-", G},                // 0x6D
    {".", K},                // 0x6E
    {"/", G},                // 0x6F
    {"F1", 0},               // 0x70
    {"F2", 0},               // 0x71
    {"F3", 0},               // 0x72
    {"F4", 0},               // 0x73
    {"F5", 0},               // 0x74
    {"F6", 0},               // 0x75
    {"F7", 0},               // 0x76
    {"F8", 0},               // 0x77
    {"F9", 0},               // 0x78
    {"F10", 0},              // 0x79
    {"F11", 0},              // 0x7A
    {"F12", 0},              // 0x7B
    {"F13", 0},              // 0x7C
    {"F14", 0},              // 0x7D
    {"F15", 0},              // 0x7E
    {"F16", 0},              // 0x7F
    {"F17", 0},              // 0x80
    {"F18", 0},              // 0x81
    {"F19", 0},              // 0x82
    {"F20", 0},              // 0x83
    {"F21", 0},              // 0x84
    {"F22", 0},              // 0x85
    {"F23", 0},              // 0x86
    {"F24", 0},              // 0x87
    {"", 0},                 // 0x88
    {"", 0},                 // 0x89
    {"", 0},                 // 0x8A
    {"", 0},                 // 0x8B
    {"", 0},                 // 0x8C
    {"", 0},                 // 0x8D
    {"", 0},                 // 0x8E
    {"", 0},                 // 0x8F
    {"NumLock", 0},          // 0x90
    {"ScrollLock", 0},       // 0x91
}};
// clang-format on

namespace {

struct FoundRow {
  int key_number = 0;
  const KeyNameRow* row = nullptr;
};

// The first block is searched first; gaps never match.
FoundRow FindRowByName(std::string_view name) {
  // Without this check, an empty name would match the first gap.
  if (name.empty()) return {};
  for (int i = 0; i < kFirstBlockRows; ++i) {
    const KeyNameRow& row = kKeyNameFirstBlock[static_cast<size_t>(i)];
    if (EqualIgnoringCase(row.name, name)) return {kFirstBlockStart + i, &row};
  }
  for (int i = 0; i < kSecondBlockRows; ++i) {
    const KeyNameRow& row = kKeyNameSecondBlock[static_cast<size_t>(i)];
    if (EqualIgnoringCase(row.name, name)) return {kSecondBlockStart + i, &row};
  }
  return {};
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int LowerLetter(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

int UpperLetter(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// Ctrl and Alt keys carry the lower-case character; Shift alone is folded
// into the character where the keyboard has a shifted form.
KeyCode FoldCharacter(int modifiers, int character) {
  int high = modifiers;
  // Any modifier bit besides Shift alone (index 1) lowers the letter and keeps the modifiers.
  // Shift with 'a' gives 'A' and no modifier byte, and Shift with a character listed in
  // kShiftPairs gives its paired character. Shift with any other character keeps the modifier.
  if ((modifiers & 6) != 0) {
    character = LowerLetter(character);
  } else if (modifiers == 1) {
    if (IsLetter(character)) {
      character = UpperLetter(character);
      high = 0;
    } else {
      for (size_t i = 0; i < kShiftPairCount; ++i) {
        if (static_cast<unsigned char>(kShiftPairs[2 * i]) == character) {
          character = static_cast<unsigned char>(kShiftPairs[2 * i + 1]);
          high = 0;
          break;
        }
      }
    }
  }
  return static_cast<KeyCode>((high << 8) | (character & 0xFF));
}

struct Word {
  std::string_view text;
  size_t offset = 0;
};

// The next blank-separated word at or after `from`; empty at the end.
Word NextWord(std::string_view text, size_t from) {
  size_t start = text.find_first_not_of(kBlanks, from);
  // At the end, the offset is the text's length, so the caller can carry on from it.
  if (start == std::string_view::npos) return {{}, text.size()};
  size_t end = text.find_first_of(kBlanks, start);
  if (end == std::string_view::npos) end = text.size();
  return {text.substr(start, end - start), start};
}

int ModifierIndexOf(std::string_view word) {
  // Index 0 means no modifier; the index found also becomes the modifier byte of the code.
  if (word.empty() || kModifierInitials.find(word[0]) == std::string_view::npos) return 0;
  for (size_t i = 1; i < kModifierNames.size(); ++i) {
    if (EqualIgnoringCase(kModifierNames[i], word)) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

// Key numbers outside both blocks give null.
const KeyNameRow* KeyNameRowOf(int key_number) {
  if (key_number >= kFirstBlockStart && key_number < kFirstBlockStart + kFirstBlockRows) {
    return &kKeyNameFirstBlock[static_cast<size_t>(key_number - kFirstBlockStart)];
  }
  if (key_number >= kSecondBlockStart && key_number < kSecondBlockStart + kSecondBlockRows) {
    return &kKeyNameSecondBlock[static_cast<size_t>(key_number - kSecondBlockStart)];
  }
  return nullptr;
}

KeyCode KeyNameToCode(int modifiers, std::string_view word) {
  if (word.empty()) return kInvalidKeyCode;
  // A single character is the character key itself, so a plain "5" is not the keypad 5; that needs
  // "KeyPad5".
  if (word.size() == 1) return FoldCharacter(modifiers, static_cast<unsigned char>(word[0]));

  uint8_t prefix = 0;
  // After the prefix is stripped, the rest must name a row that accepts it: "GreyEnter" works,
  // while "Grey" alone or "GreyTab" names no key.
  if (StartsWithIgnoringCase(word, kGreyWord)) {
    prefix = kAcceptsGrey;
    word.remove_prefix(kGreyWord.size());
  } else if (StartsWithIgnoringCase(word, kKeyPadWord)) {
    prefix = kAcceptsKeyPad;
    word.remove_prefix(kKeyPadWord.size());
  }
  FoundRow found = FindRowByName(word);
  if (found.row == nullptr) return kInvalidKeyCode;
  int high = modifiers;
  if (prefix != 0) {
    if ((found.row->prefix_flags & prefix) == 0) return kInvalidKeyCode;
    high |= found.row->prefix_flags;
  }
  // The keypad digits and operators are their characters, as written.
  if (found.row->name.size() == 1) {
    return static_cast<KeyCode>((high << 8) | static_cast<unsigned char>(found.row->name[0]));
  }
  // The space bar is the space character.
  if (found.key_number == kSpaceKey) return FoldCharacter(modifiers, ' ');
  // For example, "F1", key number 0x70 in the second block, with no modifiers gives
  // key_bits::kNamed | 0x70.
  return static_cast<KeyCode>(((high << 8) | key_bits::kNamed | found.key_number) & 0xFFFF);
}

ParsedKeyText ParseKeyText(std::string_view text) {
  ParsedKeyText parsed;
  Word first = NextWord(text, 0);
  if (first.text.empty()) return parsed;

  Word key = first;
  size_t after = first.offset + first.text.size();
  // A first word of two or more characters starting with a digit is a number. All its characters
  // must parse, and only the low 16 bits are kept. A single digit stays a character key.
  if (first.text[0] >= '0' && first.text[0] <= '9' && first.text.size() > 1) {
    NumberParser numbers;
    int32_t value = numbers.Parse(0, first.text);
    parsed.numeric = true;
    if (static_cast<size_t>(numbers.chars_used()) == first.text.size()) {
      parsed.code = static_cast<KeyCode>(value & 0xFFFF);
      parsed.failed = false;
    }
  } else {
    // With a modifier word, the following word is the key; without one, the first word is.
    int modifiers = ModifierIndexOf(first.text);
    if (modifiers != 0) {
      // A modifier word alone names the modifier key itself.
      Word next = NextWord(text, after);
      if (!next.text.empty()) {
        key = next;
        after = next.offset + next.text.size();
        parsed.had_modifier = true;
      }
    }
    parsed.code = KeyNameToCode(modifiers, key.text);
    parsed.failed = parsed.code == kInvalidKeyCode;
  }
  // Any word after the key fails the whole text.
  if (!NextWord(text, after).text.empty()) parsed.failed = true;
  // A failed text always reports, is never numeric, and carries the key word for the message.
  if (parsed.failed) {
    parsed.code = kInvalidKeyCode;
    parsed.report = true;
    parsed.numeric = false;
  }
  parsed.key_word = key.text;
  parsed.key_word_offset = key.offset;
  return parsed;
}

KeyName KeyCodeToName(KeyCode code) {
  // Before naming, kAltAlone loses its Alt bit and kShiftAlone its Shift bit.
  if (code == kAltAlone) code &= static_cast<KeyCode>(~key_bits::kAlt);
  if (code == kShiftAlone) code &= static_cast<KeyCode>(~key_bits::kShift);
  const int low = code & kLowByte;
  const bool named = (code & key_bits::kNamed) != 0;
  const KeyNameRow* row = KeyNameRowOf(low);

  KeyName name;
  const int modifiers = (code & key_bits::kModifiers) >> 8;
  if (modifiers != 0) {
    name.text = kModifierNames[static_cast<size_t>(modifiers)];
    name.text += ' ';
  }
  const size_t after_modifiers = name.text.size();
  if ((code & key_bits::kGrey) != 0) {
    // The Grey word is left out for a named key whose row does not accept it, while KeyPad is
    // always written.
    bool refused = named && (row == nullptr || (row->prefix_flags & kAcceptsGrey) == 0);
    if (!refused) name.text += kGreyWord;
  } else if ((code & key_bits::kKeyPad) != 0) {
    name.text += kKeyPadWord;
  }

  // A named key, or the space character, uses its row's name. An unnamed code from 0x20 up is its
  // own character, upper-cased when a modifier or prefix word precedes it.
  if ((named || low == kSpaceKey) && row != nullptr) {
    if (!row->name.empty()) {
      name.text += row->name;
      name.found = true;
      return name;
    }
  } else if (low >= kSpaceKey) {
    name.text += static_cast<char>(name.text.empty() ? low : UpperLetter(low));
    name.found = true;
    return name;
  }

  // A named code with key number 0 reads as Break, with any Grey or KeyPad word cut off.
  if (low == 0 && named) {
    name.text.resize(after_modifiers);
    name.text += "Break";
    name.found = true;
    return name;
  }
  // Anything else falls back to the whole code in hexadecimal and counts as not found.
  name.text = "0x" + NumberToText(16, code);
  name.found = false;
  return name;
}

KeyText KeyTableText(KeyCode code) {
  // The key is named without its modifiers. The modifier then goes in as one byte holding its
  // index, while `width` counts the modifier name and a space as they are displayed. A code with
  // no name gives an empty text with width 0.
  KeyName name = KeyCodeToName(static_cast<KeyCode>(code & ~key_bits::kModifiers));
  KeyText text;
  if (!name.found) return text;
  const int modifiers = (code & key_bits::kModifiers) >> 8;
  if (modifiers != 0) {
    text.text += static_cast<char>(modifiers);
    text.width += static_cast<int>(kModifierNames[static_cast<size_t>(modifiers)].size()) + 1;
  }
  // Single characters are shown upper-case.
  if (name.text.size() == 1) name.text[0] = static_cast<char>(UpperLetter(name.text[0]));
  text.text += name.text;
  text.width += static_cast<int>(name.text.size());
  return text;
}

namespace {

bool IsCtrlLetter(KeyCode code) {
  // The whole high byte must equal key_bits::kCtrl, and the low byte must be a letter.
  return (code & 0xFF00) == key_bits::kCtrl && IsLetter(code & kLowByte);
}

}  // namespace

KeyText KeyPairText(KeyCode first, KeyCode second) {
  if (first == kInvalidKeyCode) return {};
  KeyText text = KeyTableText(first);
  // If the first key has no name, or later the second one, the whole pair text is empty.
  if (text.width == 0) return {};
  if (second == kInvalidKeyCode) return text;
  // <Ctrl K><Ctrl B> reads as Ctrl K, then B.
  if (IsCtrlLetter(first) && IsCtrlLetter(second)) {
    second = static_cast<KeyCode>(LowerLetter(second & kLowByte));
  }
  KeyText second_text = KeyTableText(second);
  if (second_text.width == 0) return {};
  text.text += ' ';
  text.text += second_text.text;
  text.width += 1 + second_text.width;
  return text;
}

}  // namespace zu32
