/*
 * Tests BuiltinNameIndex over a span of records with a name and a hidden flag. LetterRange gives
 * the half-open range of records whose names start with a letter. Find looks a name up in any case
 * and returns a pointer into the span or nullptr; hidden records are returned only when its second
 * argument is true. A nine-record constexpr table covers ranges, case folding, hidden names and
 * misses. A generated 512-name table with 1024 slots covers long probe runs, and static_asserts
 * show Find working at compile time.
 */
#include "symbols/builtin_name_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zu32 {
namespace {

// Any record with a name and a hidden flag will do.
struct Setting {
  // When true, Find returns the record only if its second argument is true.
  bool hidden;
  std::string_view name;
  int value;
};

// Sorted by the upper-cased bytes: "_" (0x5F) comes after "Z" (0x5A), so
// "Az" sorts before "A_b"; no name begins with c, x, y or z.
constexpr std::array<Setting, 9> kSettings{{
    {false, "A", 1},
    {false, "Alpha", 2},
    {false, "az", 3},
    {true, "A_b", 4},
    {false, "B2", 5},
    {false, "Beta", 6},
    {true, "Delta", 7},
    {false, "delta2", 8},
    {false, "W", 9},
}};

// Find returns pointers into kSettings itself, which is why the tests compare addresses.
constexpr BuiltinNameIndex<Setting> kIndex{std::span<const Setting>(kSettings)};

TEST(BuiltinNameIndexTest, EachLetterHasTheRangeOfItsNames) {
  struct Expected {
    char letter;
    size_t begin;
    size_t end;
  };
  // 'a' and 'A' both cover "A", "Alpha", "az" and "A_b" as [0,4). A letter with no names, such as
  // 'c', gives the empty range where its names would go, here [6,6), and 'z' gives [9,9) at the
  // end. Non-letters give [0,0).
  for (Expected e : {Expected{'a', 0, 4}, Expected{'A', 0, 4}, Expected{'b', 4, 6},
                     Expected{'c', 6, 6}, Expected{'d', 6, 8}, Expected{'w', 8, 9},
                     Expected{'z', 9, 9}, Expected{'_', 0, 0}, Expected{'[', 0, 0}}) {
    auto range = kIndex.LetterRange(e.letter);
    EXPECT_EQ(range.begin, e.begin) << e.letter;
    EXPECT_EQ(range.end, e.end) << e.letter;
  }
}

TEST(BuiltinNameIndexTest, FindsEveryNameWhateverItsCase) {
  for (const Setting& setting : kSettings) {
    EXPECT_EQ(kIndex.Find(setting.name, true), &setting);
  }
  EXPECT_EQ(kIndex.Find("ALPHA", false)->value, 2);
  EXPECT_EQ(kIndex.Find("AZ", false)->value, 3);
  EXPECT_EQ(kIndex.Find("DELTA2", false)->value, 8);
}

TEST(BuiltinNameIndexTest, HiddenNamesOnlyInInternalMode) {
  // "a_B" matches "A_b" without regard to case, but that record is hidden, so it is missed unless
  // the second argument is true.
  EXPECT_EQ(kIndex.Find("a_B", false), nullptr);
  EXPECT_EQ(kIndex.Find("a_B", true)->value, 4);
  EXPECT_EQ(kIndex.Find("Delta", false), nullptr);
  EXPECT_EQ(kIndex.Find("Delta", true)->value, 7);
}

TEST(BuiltinNameIndexTest, MissesNamesItDoesNotHold) {
  for (std::string_view name : {"", "_", "_A", "_alpha", "Alph", "Alphas", "Al", "C", "Gamma", "x",
                                "2B", "\xC1lpha", "B2 ", "A_"}) {
    EXPECT_EQ(kIndex.Find(name, true), nullptr) << name;
  }
}

// Enough names to fill the hash to half its slots, so that probes run on.
TEST(BuiltinNameIndexTest, FindsEveryOneOfManyNames) {
  constexpr size_t kCount = 512;
  std::vector<std::string> names;
  for (size_t i = 0; i < kCount; ++i) {
    // Each name is a letter followed by its index, e.g. i = 27 gives "b27", so every name is
    // distinct.
    names.push_back(std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareTextIgnoringCase(a, b) > 0;
  });
  std::vector<Setting> settings;
  for (size_t i = 0; i < kCount; ++i) {
    settings.push_back({false, names[i], static_cast<int>(i)});
  }
  const BuiltinNameIndex<Setting, 1024> index{std::span<const Setting>(settings)};
  for (size_t i = 0; i < kCount; ++i) {
    std::string upper = names[i];
    // The first byte is always a lower-case letter, so subtracting 32 upper-cases it, e.g. "b27"
    // becomes "B27".
    upper[0] = static_cast<char>(upper[0] - 32);
    EXPECT_EQ(index.Find(upper, false), &settings[i]) << upper;
    // No generated name contains an 'x' after its digits, so each such lookup must miss.
    EXPECT_EQ(index.Find(names[i] + "x", false), nullptr) << names[i];
    // Swapping the last digit for '_' gives a name not in the set, e.g. "a0" becomes "a_".
    EXPECT_EQ(index.Find(names[i].substr(0, names[i].size() - 1) + "_", false), nullptr);
  }
}

TEST(BuiltinNameIndexTest, WorksAtCompileTime) {
  static_assert(kIndex.Find("beta", false) == &kSettings[5]);
  static_assert(kIndex.Find("Delta", false) == nullptr);
}

}  // namespace
}  // namespace zu32
