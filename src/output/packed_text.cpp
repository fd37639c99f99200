#include "output/packed_text.h"

#include <array>

namespace zu32 {

namespace {

constexpr int kEscapeNibble = 14;
constexpr int kRunNibble = 15;
constexpr size_t kLongestRun = 17;
// A run pays off from two bytes outside the table, three inside it.
constexpr size_t kShortestRunOutside = 2;
constexpr size_t kShortestRunInside = 3;
constexpr int kNoCode = -1;

class NibbleWriter {
 public:
  explicit NibbleWriter(std::vector<uint8_t>& out) : out_(out) {}

  // The first nibble of a pair goes into the low half.
  void Put(int nibble) {
    if (low_pending_) {
      out_.back() = static_cast<uint8_t>(out_.back() | (nibble << 4));
    } else {
      out_.push_back(static_cast<uint8_t>(nibble & 0x0f));
    }
    low_pending_ = !low_pending_;
  }
  void PutByte(int byte) {
    Put((byte >> 4) & 0x0f);
    Put(byte & 0x0f);
  }

 private:
  std::vector<uint8_t>& out_;
  bool low_pending_ = false;
};

// The frequent-byte table and the code of each byte value in it.
struct ByteTable {
  std::array<uint8_t, kFrequentByteCount> bytes{};
  std::array<int, 256> code{};
};

ByteTable ChooseFrequentBytes(std::span<const std::string> lines) {
  std::array<size_t, 256> counts{};
  for (const std::string& line : lines) {
    for (char c : line) ++counts[static_cast<uint8_t>(c)];
  }
  ByteTable table;
  table.code.fill(kNoCode);
  for (size_t position = 0; position < kFrequentByteCount; ++position) {
    size_t best = 0;
    for (size_t value = 1; value < counts.size(); ++value) {
      if (counts[value] > counts[best]) best = value;
    }
    counts[best] = 0;
    table.bytes[position] = static_cast<uint8_t>(best);
    // Byte 0 may fill several positions; the last one is its code.
    table.code[best] = static_cast<int>(position);
  }
  return table;
}

void PutCode(NibbleWriter& writer, const ByteTable& table, uint8_t byte) {
  if (table.code[byte] != kNoCode) {
    writer.Put(table.code[byte]);
    return;
  }
  writer.Put(kEscapeNibble);
  writer.PutByte(byte);
}

void PutLine(NibbleWriter& writer, const ByteTable& table, const std::string& line) {
  writer.PutByte(static_cast<int>(line.size() & 0xff));
  size_t i = 0;
  while (i < line.size()) {
    auto byte = static_cast<uint8_t>(line[i]);
    size_t run = 1;
    while (i + run < line.size() && run < kLongestRun &&
           static_cast<uint8_t>(line[i + run]) == byte) {
      ++run;
    }
    size_t shortest = table.code[byte] != kNoCode ? kShortestRunInside : kShortestRunOutside;
    if (run >= shortest) {
      writer.Put(kRunNibble);
      writer.Put(static_cast<int>(run - 2));
      PutCode(writer, table, byte);
      i += run;
    } else {
      PutCode(writer, table, byte);
      ++i;
    }
  }
}

}  // namespace

PackedText PackTextLines(std::span<const std::string> lines) {
  PackedText packed;
  if (lines.empty()) return packed;
  ByteTable table = ChooseFrequentBytes(lines);
  packed.bytes.resize(2 + kFrequentByteCount);
  packed.bytes[0] = static_cast<uint8_t>(lines.size());
  packed.bytes[1] = static_cast<uint8_t>(lines.size() >> 8);
  for (size_t i = 0; i < kFrequentByteCount; ++i) packed.bytes[2 + i] = table.bytes[i];
  NibbleWriter writer(packed.bytes);
  for (const std::string& line : lines) {
    if (line.size() > packed.longest_line) packed.longest_line = line.size();
    PutLine(writer, table, line);
  }
  return packed;
}

}  // namespace zu32
