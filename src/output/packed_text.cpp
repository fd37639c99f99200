/*
 * Packs lines of text into a nibble stream and reads it back. PackTextLines counts the bytes over
 * all lines and picks the fourteen most frequent as a table whose positions 0 to 13 are one-nibble
 * codes. It writes a two-byte little-endian line count and the table, then each line through
 * NibbleWriter; UnpackTextLines reverses this with NibbleReader. Nibble 14 escapes a byte given as
 * two nibbles, high first, and nibble 15 starts a run whose next nibble is the length minus two,
 * followed by the byte's code.
 */
#include "output/packed_text.h"

#include <array>

namespace zu32 {

namespace {

// Codes 0 to 13 are table positions, which leaves 14 and 15 free as the escape and run markers.
constexpr int kEscapeNibble = 14;
constexpr int kRunNibble = 15;
// The run's length nibble holds length minus two, so its largest value, 15, allows 17; longer runs
// are split into several.
constexpr size_t kLongestRun = 17;
// A run pays off from two bytes outside the table, three inside it.
constexpr size_t kShortestRunOutside = 2;
// A run costs two nibbles plus the byte's code. For an escaped byte, two repeats cost 6 nibbles
// written plainly against 4 as a run. For a table byte, three repeats cost 3 nibbles either way.
constexpr size_t kShortestRunInside = 3;
constexpr int kNoCode = -1;

class NibbleWriter {
 public:
  explicit NibbleWriter(std::vector<uint8_t>& out) : out_(out) {}

  // The first nibble of a pair goes into the low half.
  void Put(int nibble) {
    // The previous call left a byte with only its low half filled, so this nibble completes its
    // high half; a line ending on an odd nibble leaves the next line starting in that byte's high
    // half.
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

// Each of the fourteen rounds takes the highest remaining count, with ties going to the lower byte
// value because only a strictly greater count replaces best. The taken count is then zeroed. When
// fewer than fourteen distinct bytes occur, the remaining positions hold byte 0.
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
  // Only the low 8 bits of the length are written, which is why lines must be at most
  // kPackedLineMax bytes.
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
      // Run is between 2 and 17 here, so run - 2 fits one nibble; five spaces that are in the
      // table give 15, 3 and the space's code.
      writer.Put(static_cast<int>(run - 2));
      PutCode(writer, table, byte);
      i += run;
    } else {
      PutCode(writer, table, byte);
      ++i;
    }
  }
}

class NibbleReader {
 public:
  NibbleReader(std::span<const uint8_t> bytes, size_t from) : bytes_(bytes), at_(from * 2) {}

  // -1 once the bytes are used up.
  int Get() {
    // at_ counts nibbles from the block start, so an even count reads the low half of a byte,
    // matching the writer's order.
    if (at_ / 2 >= bytes_.size()) return -1;
    uint8_t byte = bytes_[at_ / 2];
    int nibble = at_ % 2 == 0 ? byte & 0x0f : byte >> 4;
    ++at_;
    return nibble;
  }
  int GetByte() {
    int high = Get();
    int low = Get();
    return high < 0 || low < 0 ? -1 : high << 4 | low;
  }
  // Rounds up so that a last byte whose low half alone was read still counts as taken.
  size_t bytes_taken() const { return (at_ + 1) / 2; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_;
};

int GetCode(NibbleReader& reader, std::span<const uint8_t> table) {
  int nibble = reader.Get();
  if (nibble < 0) return -1;
  if (nibble == kEscapeNibble) return reader.GetByte();
  // A run marker where a byte's code is expected is not valid, so it yields -1, which GetLine
  // treats as a failed line.
  if (nibble == kRunNibble) return -1;
  return table[static_cast<size_t>(nibble)];
}

bool GetLine(NibbleReader& reader, std::span<const uint8_t> table, std::string& line) {
  int length = reader.GetByte();
  if (length < 0) return false;
  // A run can append more bytes than the length still needs; the loop then stops and the final
  // comparison rejects the line.
  while (line.size() < static_cast<size_t>(length)) {
    int nibble = reader.Get();
    if (nibble < 0) return false;
    size_t count = 1;
    int byte;
    if (nibble == kRunNibble) {
      int run = reader.Get();
      if (run < 0) return false;
      count = static_cast<size_t>(run) + 2;
      byte = GetCode(reader, table);
    } else if (nibble == kEscapeNibble) {
      byte = reader.GetByte();
    } else {
      byte = table[static_cast<size_t>(nibble)];
    }
    if (byte < 0) return false;
    line.append(count, static_cast<char>(byte));
  }
  return line.size() == static_cast<size_t>(length);
}

}  // namespace

std::optional<UnpackedText> UnpackTextLines(std::span<const uint8_t> block) {
  // The nibble stream begins after the two count bytes and the fourteen table bytes, at byte 16.
  constexpr size_t kStreamStart = 2 + kFrequentByteCount;
  if (block.size() < kStreamStart) return std::nullopt;
  size_t count = block[0] | static_cast<size_t>(block[1]) << 8;
  std::span<const uint8_t> table = block.subspan(2, kFrequentByteCount);
  NibbleReader reader(block, kStreamStart);
  UnpackedText text;
  for (size_t i = 0; i < count; ++i) {
    std::string line;
    if (!GetLine(reader, table, line)) return std::nullopt;
    text.lines.push_back(std::move(line));
  }
  // The reader's position counts from the block's start, so the size includes the 16 header bytes.
  text.size = reader.bytes_taken();
  return text;
}

PackedTextBlock PackTextLines(std::span<const std::string> lines) {
  PackedTextBlock packed;
  // With no lines nothing is written, not even a count; such an empty block is shorter than 16
  // bytes and would not unpack.
  if (lines.empty()) return packed;
  ByteTable table = ChooseFrequentBytes(lines);
  packed.bytes.resize(2 + kFrequentByteCount);
  packed.bytes[0] = static_cast<uint8_t>(lines.size());
  packed.bytes[1] = static_cast<uint8_t>(lines.size() >> 8);
  for (size_t i = 0; i < kFrequentByteCount; ++i) packed.bytes[2 + i] = table.bytes[i];
  NibbleWriter writer(packed.bytes);
  for (const std::string& line : lines) {
    // longest_line is the full size of the line as given.
    if (line.size() > packed.longest_line) packed.longest_line = line.size();
    PutLine(writer, table, line);
  }
  return packed;
}

}  // namespace zu32
