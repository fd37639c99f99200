#include "output/packed_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zu32 {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes, size_t from = 0) {
  std::string text;
  for (size_t i = from; i < bytes.size(); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof(byte), "%02x", bytes[i]);
    if (!text.empty()) text += ' ';
    text += byte;
  }
  return text;
}

constexpr size_t kStreamStart = 2 + kFrequentByteCount;

TEST(PackedTextTest, NoLinesGiveNoBlock) {
  PackedTextBlock packed = PackTextLines({});
  EXPECT_TRUE(packed.bytes.empty());
  EXPECT_EQ(packed.longest_line, 0u);
}

TEST(PackedTextTest, FrequentBytesFirstAndRunsOfTableBytesFromThree) {
  // a occurs 4 times, b once: the table is a, b and twelve zero bytes.
  // "aaa" is 0,3 then the run 15,1,0; "ab" is 0,2,0,1; nine nibbles,
  // the last byte completed with a high nibble 0.
  std::vector<std::string> lines = {"aaa", "ab"};
  PackedTextBlock packed = PackTextLines(lines);
  EXPECT_EQ(Hex(packed.bytes), "02 00 61 62 00 00 00 00 00 00 00 00 00 00 00 00 30 1f 00 02 01");
  EXPECT_EQ(packed.longest_line, 3u);
}

TEST(PackedTextTest, RunsAreAtMostSeventeenBytes) {
  // Length 20 is 1,4; a run of 17 is 15,15,0 and the rest 15,1,0.
  std::vector<std::string> lines = {std::string(20, 'x')};
  EXPECT_EQ(Hex(PackTextLines(lines).bytes, kStreamStart), "41 ff f0 01");
}

TEST(PackedTextTest, BytesOutsideTheTableAreEscaped) {
  // o twice and a..m once fill the table; n is coded 14,6,14. Two o are no
  // run inside the table.
  std::vector<std::string> lines = {"ooabcdefghijklmn"};
  PackedTextBlock packed = PackTextLines(lines);
  EXPECT_EQ(Hex(packed.bytes, 2).substr(0, 41), "6f 61 62 63 64 65 66 67 68 69 6a 6b 6c 6d");
  EXPECT_EQ(Hex(packed.bytes, kStreamStart), "01 00 21 43 65 87 a9 cb ed e6");
}

TEST(PackedTextTest, TwoEqualBytesOutsideTheTableAreARun) {
  // a..n three times each take the table; "pp" is 0,2 then 15,0,14,7,0.
  std::string first;
  for (char c = 'a'; c <= 'n'; ++c) first += std::string(3, c);
  std::vector<std::string> lines = {first, "pp"};
  std::string hex = Hex(PackTextLines(lines).bytes);
  EXPECT_EQ(hex.substr(hex.size() - 11), "20 0f 7e 00");
}

TEST(PackedTextTest, EqualCountsPreferTheLowerByte) {
  std::vector<std::string> lines = {"ba"};
  std::vector<uint8_t> bytes = PackTextLines(lines).bytes;
  EXPECT_EQ(bytes[2], 'a');
  EXPECT_EQ(bytes[3], 'b');
}

}  // namespace
}  // namespace zu32
