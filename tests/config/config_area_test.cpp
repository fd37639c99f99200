/*
 * Tests the byte layout of a new configuration area and its setters. The area is a fixed 3997-byte
 * image. It holds a 329-byte header and a word, then 25 string slots, then 193 two-byte integer
 * slots. Each string slot is a capacity word, a length word and capacity plus one bytes of text.
 * The tests read words and longs straight from bytes() in little-endian order and compare them
 * with the typed accessors, so both views must agree. Setters cut over-long strings and leave
 * slots past the end untouched.
 */
#include "config/config_area.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/editor_variables.h"
#include "config/factory_settings.h"

namespace zu32 {
namespace {

// Reads a little-endian 16-bit word at byte offset at; the caller keeps at + 1 inside the area.
uint32_t WordAt(const ConfigArea& area, size_t at) {
  return area.bytes()[at] | (area.bytes()[at + 1] << 8);
}

// Joins two words, the low one first, so four 0xFF bytes at 10 read as 0xFFFFFFFF.
uint32_t LongAt(const ConfigArea& area, size_t at) {
  return WordAt(area, at) | (WordAt(area, at + 2) << 16);
}

TEST(ConfigAreaTest, FactoryHeader) {
  ConfigArea area;
  ASSERT_EQ(area.bytes().size(), 3997u);
  // Ten fixed bytes: two 0xFF, five letters, the version word 0x3090 stored low byte first (12432,
  // as version() confirms), and the origin byte 5.
  const std::vector<uint8_t> start = {0xFF, 0xFF, 'D', 'r', 'o', 'm', 'k', 0x90, 0x30, 5};
  EXPECT_EQ(std::vector<uint8_t>(area.bytes().begin(), area.bytes().begin() + 10), start);
  for (size_t at = 10; at < 329; ++at) {
    // Bytes 10 to 25 hold the four entry points and bytes 50 to 57 the two table offsets, all -1
    // as 0xFF bytes; the rest of the header up to 329 is zero.
    bool minus_one = (at >= 10 && at < 26) || (at >= 50 && at < 58);
    EXPECT_EQ(area.bytes()[at], minus_one ? 0xFF : 0x00) << "offset " << at;
  }
  EXPECT_EQ(area.version(), 12432);
  EXPECT_EQ(area.origin(), 5);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(area.entry_point(i), -1);
  EXPECT_EQ(area.key_assignments_offset(), -1);
  EXPECT_EQ(area.prompt_keys_offset(), -1);
  EXPECT_EQ(area.executable_size(), 0u);
  EXPECT_EQ(area.interface_size(), 0u);
  EXPECT_EQ(area.source_name(), "");
  // The word in front of the string slots.
  EXPECT_EQ(WordAt(area, 329), 0u);
}

// Expected state of one string slot: its start offset, its capacity word and its factory text.
struct StringSlotCase {
  size_t offset;
  uint16_t capacity;
  std::string value;
};

std::string Zeros(size_t count) { return std::string(count, '\0'); }

TEST(ConfigAreaTest, FactoryStringSlots) {
  // The factory value holds binary data with an embedded NUL, so it is built with explicit lengths
  // rather than from a C string.
  const std::string var_tabs = std::string("\x10\x01\x01\x01", 4) + '\0' + '\x01' + Zeros(26);
  // 0-9, A-Z, _ and a-z, bit n of byte k standing for character 8k + n.
  const std::string word_set = Zeros(6) + "\xFF\x03\xFE\xFF\xFF\x87\xFE\xFF\xFF\x07" + Zeros(16);
  const StringSlotCase kSlots[] = {
      {331, 65, "olmhelp"},
      {401, 255, ""},
      {661, 255, ""},
      {921, 255, ""},
      {1181, 255, ""},
      {1441, 255, ""},
      {1701, 255, ""},
      {1961, 255, ""},
      {2221, 255, ""},
      {2481, 80, ""},
      {2566, 80, ""},
      {2651, 6, "I"},
      {2662, 6, ""},
      {2673, 255, ""},
      {2933, 65, ""},
      {3003, 128, "ui s si c cpp h java pas inc bat prg txt doc html asm"},
      {3136, 32, var_tabs},
      {3173, 32, word_set},
      {3210, 4, ""},
      {3219, 4, ""},
      {3228, 32, ".bak"},
      {3265, 255, ""},
      {3525, 7, "f"},
      {3537, 32, "Courier New"},
      {3574, 32, "Courier New"},
  };
  ConfigArea area;
  // Each slot is a capacity word, a length word, then capacity + 1 bytes of text and zeros. For
  // example, slot 0 at 331 with capacity 65 ends at 331 + 4 + 66 = 401, where slot 1 begins.
  for (size_t slot = 0; slot < std::size(kSlots); ++slot) {
    const StringSlotCase& c = kSlots[slot];
    EXPECT_EQ(WordAt(area, c.offset), c.capacity) << "slot " << slot;
    EXPECT_EQ(WordAt(area, c.offset + 2), c.value.size()) << "slot " << slot;
    // Text, NUL, and zeros to the end of the slot.
    std::string expected = c.value + Zeros(c.capacity + 1 - c.value.size());
    // Reads exactly capacity + 1 bytes, so a stray byte in the final NUL position is caught.
    std::string actual(reinterpret_cast<const char*>(area.bytes().data()) + c.offset + 4,
                       c.capacity + 1);
    EXPECT_EQ(actual, expected) << "slot " << slot;
    EXPECT_EQ(area.string_slot(slot), c.value) << "slot " << slot;
    EXPECT_EQ(area.string_capacity(slot), c.capacity) << "slot " << slot;
  }
}

TEST(ConfigAreaTest, FactoryIntegerSlots) {
  // Factory values of all 193 integer slots, indexed by slot number.
  const uint16_t kValues[] = {
      7,    240, 15,  112,   176, 116, 112, 116, 112, 31,   // 0-9
      28,   120, 23,  240,   241, 112, 112, 31,  112, 23,   // 10-19
      31,   29,  26,  30,    0,   0,   0,   113, 244, 244,  // 20-29
      244,  242, 242, 242,   242, 242, 242, 245, 245, 245,  // 30-39
      242,  242, 242, 249,   246, 253, 252, 243, 243, 249,  // 40-49
      249,  249, 192, 245,   47,  58,  0,   254, 7,   0,    // 50-59
      73,   0,   18,  1,     10,  0,   0,   0,   0,   10,   // 60-69
      0,    0,   0,   0,     0,   0,   0,   1,   1,   0,    // 70-79
      1,    0,   1,   0,     0,   1,   1,   0,   1,   0,    // 80-89
      1,    1,   1,   1,     1,   1,   0,   1,   0,   1,    // 90-99
      1,    1,   1,   0,     0,   1,   1,   0,   0,   0,    // 100-109
      0,    0,   0,   0,     1,   0,   2,   4,   1,   0,    // 110-119
      1000, 0,   1,   20000, 500, 500, 0,   9,   2,   0,    // 120-129
      1,    0,   0,   0,     1,   0,   0,   0,   72,  0,    // 130-139
      1,    2,   0,   0,     6,   0,   0,   1,   2,   1,    // 140-149
      1,    4,   1,   0,     2,   1,   0,   32,  8,   74,   // 150-159
      2,    0,   0,   0,     0,   0,   0,   0,   0,   0,    // 160-169
      0,    0,   0,   0,     0,   0,   0,   0,   0,   0,    // 170-179
      0,    0,   0,   0,     0,   0,   0,   1,   0,   0,    // 180-189
      0,    0,   44,                                        // 190-192
  };
  static_assert(std::size(kValues) == 193);
  ConfigArea area;
  for (size_t slot = 0; slot < std::size(kValues); ++slot) {
    // Slot n lies at 3611 + 2n; for example, slot 158 lies at 3611 + 316 = 3927.
    EXPECT_EQ(WordAt(area, 3611 + 2 * slot), kValues[slot]) << "slot " << slot;
    EXPECT_EQ(area.integer_slot(slot), kValues[slot]) << "slot " << slot;
  }
  // The last slot ends the area.
  EXPECT_EQ(3611 + 2 * std::size(kValues), 3997u);
  EXPECT_EQ(WordAt(area, 3927), 8u);  // TabWidth, slot 158
  EXPECT_EQ(WordAt(area, 3915), 1u);  // Insert, slot 152
}

// Splits on whitespace and drops empty words, so a row's space-separated name list becomes
// separate names.
std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The names in the factory rows are those the variable table maps to each
// slot; a configured StartupVideoMode fills slots 73 and 74.
TEST(ConfigAreaTest, FactoryRowsNameTheVariablesOfTheirSlots) {
  // Integer and string locations are kept in separate maps, because the same location number can
  // mean a slot of either kind.
  std::map<size_t, std::set<std::string>> integer_names;
  std::map<size_t, std::set<std::string>> string_names;
  for (const EditorVariable& v : EditorVariables()) {
    if (v.InIntegerSlot()) integer_names[v.location].insert(std::string(v.name));
    if (v.InStringSlot()) string_names[v.location].insert(std::string(v.name));
  }
  for (const IntegerSlotDefault& row : IntegerSlotDefaults()) {
    std::vector<std::string> words = Words(row.names);
    std::set<std::string> names(words.begin(), words.end());
    // These two rows are checked only for the single name, not against the map built from the
    // variable table.
    if (row.slot == 73 || row.slot == 74) {
      EXPECT_EQ(names, std::set<std::string>{"StartupVideoMode"});
      continue;
    }
    EXPECT_EQ(names, integer_names[row.slot]) << "integer slot " << int{row.slot};
  }
  for (const StringSlotDefault& row : StringSlotDefaults()) {
    // Each string slot belongs to exactly one variable, whose name must match its row.
    EXPECT_EQ(std::set<std::string>{std::string(row.name)}, string_names[row.slot])
        << "string slot " << int{row.slot};
  }
}

TEST(ConfigAreaTest, StringOfExactCapacityKeepsItsNulInsideTheSlot) {
  ConfigArea area;
  // FindOptions, slot 11 at 2651, capacity 6; ReplaceOptions follows at 2662.
  EXPECT_TRUE(area.set_string_slot(11, "abcdef"));
  // The length word reads 6, and the six characters fill the text, leaving the NUL in the extra
  // byte at 2655 + 6 = 2661.
  EXPECT_EQ(WordAt(area, 2651 + 2), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(area.bytes().data()) + 2655, 7),
            std::string("abcdef", 6) + '\0');
  // The next slot's capacity and length words are unchanged, so a full string does not spill into
  // 2662.
  EXPECT_EQ(WordAt(area, 2662), 6u);
  EXPECT_EQ(WordAt(area, 2664), 0u);
}

TEST(ConfigAreaTest, LongerStringIsCutAndShorterOneClearsTheRest) {
  ConfigArea area;
  // An over-long string is cut to the capacity and the setter returns false; the next slot's
  // capacity word still reads 6.
  EXPECT_FALSE(area.set_string_slot(11, "abcdefgh"));
  EXPECT_EQ(area.string_slot(11), "abcdef");
  EXPECT_EQ(WordAt(area, 2662), 6u);
  // A shorter string returns true and sets the length to 2; the 5 bytes up to the end of the slot
  // are zeroed, so no tail of abcdef remains.
  EXPECT_TRUE(area.set_string_slot(11, "xy"));
  EXPECT_EQ(WordAt(area, 2653), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(area.bytes().data()) + 2655, 7),
            std::string("xy") + Zeros(5));
}

TEST(ConfigAreaTest, SlotsOutsideTheAreaAreNotWritten) {
  ConfigArea area;
  const std::vector<uint8_t> before(area.bytes().begin(), area.bytes().end());
  // Slot 193 and string slot 25 are one past the last slot; writing to them changes no byte, and
  // reading them gives 0 and an empty string.
  area.set_integer_slot(193, 1);
  EXPECT_FALSE(area.set_string_slot(25, "x"));
  EXPECT_EQ(std::vector<uint8_t>(area.bytes().begin(), area.bytes().end()), before);
  EXPECT_EQ(area.integer_slot(193), 0u);
  EXPECT_EQ(area.string_slot(25), "");
}

TEST(ConfigAreaTest, InterfaceLayoutFillsTheHeader) {
  ConfigArea area;
  InterfaceLayout layout;
  layout.entry_points = {0, -1, 12, -1};
  layout.key_tables_size = 30;
  layout.publics_size = 40000;
  layout.code_size = 50000;
  layout.key_assignments_offset = 7;
  layout.prompt_keys_offset = 10;
  // Entry points go to 10 to 25. From 26 come three pairs of a size word and a start long, each
  // start being the sum of the sizes before it: key tables 30 at 0, publics 40000 at 30, code
  // 50000 at 40030.
  area.SetInterfaceLayout(layout);
  EXPECT_EQ(LongAt(area, 10), 0u);
  EXPECT_EQ(LongAt(area, 14), 0xFFFFFFFFu);
  EXPECT_EQ(LongAt(area, 18), 12u);
  EXPECT_EQ(LongAt(area, 22), 0xFFFFFFFFu);
  // Sizes and starts; a start past 32767 is widened without a sign.
  EXPECT_EQ(WordAt(area, 26), 30u);
  EXPECT_EQ(LongAt(area, 28), 0u);
  EXPECT_EQ(WordAt(area, 32), 40000u);
  EXPECT_EQ(LongAt(area, 34), 30u);
  EXPECT_EQ(WordAt(area, 38), 50000u);
  EXPECT_EQ(LongAt(area, 40), 40030u);
  // Bytes 44 to 49 stay zero between the section fields and the two table offsets at 50 and 54.
  for (size_t at = 44; at < 50; ++at) EXPECT_EQ(area.bytes()[at], 0) << at;
  EXPECT_EQ(LongAt(area, 50), 7u);
  EXPECT_EQ(LongAt(area, 54), 10u);
}

TEST(ConfigAreaTest, BurnInFields) {
  ConfigArea area;
  area.set_origin(254);
  area.set_executable_size(0x01020304);
  area.set_settings_date_time(0x1111, 0x2222);
  area.set_interface_date_time(0x3333, 0x4444);
  area.set_interface_size(329 + 100);
  area.set_source_name("~\\ui\\my.ui");
  // Origin is the byte at 9; the executable size is a long at 58, the two date and time pairs are
  // words from 62 to 68, the interface size is a long at 70, and the source name is a NUL-ended
  // string from 74.
  EXPECT_EQ(area.bytes()[9], 254);
  EXPECT_EQ(LongAt(area, 58), 0x01020304u);
  EXPECT_EQ(WordAt(area, 62), 0x1111u);
  EXPECT_EQ(WordAt(area, 64), 0x2222u);
  EXPECT_EQ(WordAt(area, 66), 0x3333u);
  EXPECT_EQ(WordAt(area, 68), 0x4444u);
  EXPECT_EQ(LongAt(area, 70), 429u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(area.bytes().data()) + 74, 11),
            std::string("~\\ui\\my.ui") + '\0');
  // A 300-character name is cut to 254 characters, so its NUL at 74 + 254 = 328 stays inside the
  // 329-byte header.
  area.set_source_name(std::string(300, 'x'));
  EXPECT_EQ(area.source_name().size(), 254u);
  EXPECT_EQ(area.bytes()[74 + 254], 0);
  // header() and settings() split the area at 329: 329 + 3668 = 3997.
  EXPECT_EQ(area.header().size(), 329u);
  EXPECT_EQ(area.settings().size(), 3668u);
}

}  // namespace
}  // namespace zu32
