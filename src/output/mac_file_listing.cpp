/*
 * Describes a compiled macro file line by line: its header, texts, key tables, publics and code,
 * then whatever follows the code. DescribeMacFile picks the layout first. A file that begins with
 * the configuration image goes through DescribeConfigFile, a debugger information file goes
 * straight to DescribeDebugInfo, and any other file is read through its 50-byte header. Both file
 * layouts end in DescribeCode, which lists the code and then the debugger information found after
 * it or given beside it. In the readable style, LabelCollector first gathers names for code
 * offsets from the entry points, the publics block and the debugger's procedures.
 */
#include "output/mac_file_listing.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "codegen/instruction_set.h"
#include "config/config_area_listing.h"
#include "driver/format_message.h"
#include "keys/key_table_listing.h"
#include "output/debug_info_listing.h"
#include "output/mac_file.h"
#include "output/record_listing.h"
#include "source/text.h"

namespace zu32 {

namespace {

constexpr std::array<std::string_view, 4> kEntryNames = {"Main", "WhenLoaded", "WhenPurged",
                                                         "MainMenu"};
constexpr size_t kPublicsHeaderSize = 4;
constexpr size_t kPublicEntryNameOffset = 14;

// A read out of range gives 0 instead of failing, so a header or block that is cut short still
// lists, with zeros.
uint32_t Word(std::span<const uint8_t> bytes, size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return bytes[at] | (bytes[at + 1] << 8);
}

// Signed, so an absent entry point stored as -1 stays negative and ListingOffset can write it as
// none.
int32_t Long(std::span<const uint8_t> bytes, size_t at) {
  if (at + 4 > bytes.size()) return 0;
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<int32_t>(value);
}

// Printable ASCII stays as it is; a quote, a backslash and every other byte are written as \xNN. A
// newline byte shows as \x0a, so the text stays on one line.
std::string Quoted(std::span<const uint8_t> bytes) {
  std::string text = "\"";
  for (uint8_t byte : bytes) {
    if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      text += FormatMessage("\\x%02x", {byte});
    }
  }
  return text + "\"";
}

// Clamps to the bytes present: a start past the end gives nothing and a count running past the end
// is cut, so sizes from a damaged header never read outside the file.
std::span<const uint8_t> Slice(std::span<const uint8_t> bytes, size_t from, size_t count) {
  if (from >= bytes.size()) return {};
  return bytes.subspan(from, std::min(count, bytes.size() - from));
}

struct PublicEntry {
  std::string name;
  uint32_t offset;
  uint32_t kind;
};

// Entries follow a 4-byte block header. Each entry holds the distance to the next entry (counted
// from +2) at +0, the offset at +2, the kind at +4, the name's length at +13 and the name from
// +14. A distance of 0 ends the list; an entry at 4 with distance 20 puts the next one at 26. Any
// other distance moves at least 3 bytes forward, and the loop stops once 14 bytes no longer fit,
// so it always ends.
std::vector<PublicEntry> ReadPublics(std::span<const uint8_t> block) {
  std::vector<PublicEntry> entries;
  size_t at = kPublicsHeaderSize;
  while (at + kPublicEntryNameOffset <= block.size()) {
    uint32_t following = Word(block, at);
    size_t length = block[at + kPublicEntryNameOffset - 1];
    // The name is cut at the block's end when its length byte claims more bytes than are left.
    std::string name(reinterpret_cast<const char*>(block.data()) + at + kPublicEntryNameOffset,
                     std::min(length, block.size() - at - kPublicEntryNameOffset));
    entries.push_back({std::move(name), Word(block, at + 2), block[at + 4]});
    if (following == 0) break;
    at += 2 + following;
  }
  return entries;
}

// The byte and entry counts are the ones stored in the block; the entries listed are the ones
// ReadPublics finds, and the two need not agree.
std::string DescribePublics(std::span<const uint8_t> block, ListingStyle style) {
  std::string text =
      FormatMessage("publics block: %d bytes, %d entries\n", {Word(block, 0), Word(block, 2)});
  for (const PublicEntry& entry : ReadPublics(block)) {
    text += FormatMessage("  %s: offset %s, kind %d\n",
                          {entry.name, ListingOffset(entry.offset, "%d", style), entry.kind});
  }
  return text;
}

// Where the readable listing names a place in the code. QIL names ignore
// letter case, so a name given at an offset already is not repeated.
class LabelCollector {
 public:
  explicit LabelCollector(size_t code_size) : code_size_(code_size) {}

  // Offsets outside the code and empty names add nothing. Names at an offset keep the order they
  // came in, so the first caller's name comes first; a later name that differs only in letter case
  // is dropped.
  void Add(int64_t at, std::string_view name) {
    if (at < 0 || static_cast<uint64_t>(at) >= code_size_ || name.empty()) return;
    std::vector<std::string>& names = labels_[static_cast<size_t>(at)];
    for (const std::string& known : names) {
      if (EqualIgnoringCase(known, name)) return;
    }
    names.emplace_back(name);
  }

  void AddDebugProcedures(std::span<const uint8_t> debug_info) {
    for (const DebugProcedureEntry& entry : DebugProcedureEntries(debug_info)) {
      Add(static_cast<int64_t>(entry.start), entry.name);
    }
  }

  const CodeLabels& labels() const { return labels_; }

 private:
  size_t code_size_;
  CodeLabels labels_;
};

// The header's and the image's entry points first, so "Main" names its
// place before any other name does; then the publics (less the main entry,
// which repeats Main under a name no source has), then the debugger's
// procedures.
CodeLabels CollectLabels(std::span<const uint8_t> file, size_t code_size,
                         std::span<const uint8_t> publics,
                         std::span<const std::span<const uint8_t>> debug_infos) {
  // A public of kind 1 is skipped because the header's Main entry already names that place.
  constexpr uint32_t kMainEntryKind = 1;
  LabelCollector labels(code_size);
  for (size_t i = 0; i < kEntryNames.size(); ++i) {
    labels.Add(Long(file, kMacEntryPointsOffset + 4 * i), kEntryNames[i]);
  }
  for (const PublicEntry& entry : ReadPublics(publics)) {
    if (entry.kind != kMainEntryKind) labels.Add(entry.offset, entry.name);
  }
  for (std::span<const uint8_t> debug_info : debug_infos) labels.AddDebugProcedures(debug_info);
  return labels.labels();
}

// A compiled file and a settings file give the image the origin 1; a plain
// compiled file has the kind 0 there.
bool BeginsWithConfigImage(std::span<const uint8_t> file) {
  // Requires the whole image to be present; a shorter file falls through to be read through the
  // plain header.
  return file.size() >= kConfigAreaSize &&
         std::equal(kMacSignature.begin(), kMacSignature.end(), file.begin()) &&
         file[kConfigOriginOffset] == kOriginSeparateFile;
}

// What the code listing needs besides the file: the publics block (none in
// a file that begins with the image) and a debugger file given beside it.
struct CodeContext {
  std::span<const uint8_t> publics;
  std::span<const uint8_t> debug_file;
  ListingStyle style;
};

// The code runs from code_start for code_size bytes, clamped to the file. Everything after it is
// rest, which is either debugger information written after the code or other bytes that are only
// counted. Labels are gathered only in the readable style, from both rest and the separate
// debugger file; either one may hold no debugger information, and then it adds no names.
std::string DescribeCode(std::span<const uint8_t> file, size_t code_start, size_t code_size,
                         const CodeContext& context) {
  std::span<const uint8_t> code = Slice(file, code_start, code_size);
  std::span<const uint8_t> rest = Slice(file, code_start + code.size(), file.size());
  std::string text = FormatMessage("code: %d bytes\n", {code.size()});
  CodeLabels labels;
  if (context.style == ListingStyle::kReadable) {
    const std::span<const uint8_t> debug_infos[] = {rest, context.debug_file};
    labels = CollectLabels(file, code.size(), context.publics, debug_infos);
  }
  // The header and the image keep the entry points at the same place.
  constexpr size_t kMainMenuEntry = 3;
  text += ListCodeWithRecords(code, Long(file, kMacEntryPointsOffset + 4 * kMainMenuEntry),
                              context.style, labels);
  if (IsDebugInfo(rest)) {
    text += DescribeDebugInfo(rest, context.style);
  } else if (!rest.empty()) {
    text += FormatMessage("%d bytes after the code\n", {rest.size()});
  }
  if (!context.debug_file.empty()) {
    text += "debugger file:\n" + DescribeDebugInfo(context.debug_file, context.style);
  }
  return text;
}

// Where the compiled part of a file ends: at the debugger information, the
// first place past the sections where it can begin, or at the file's end.
size_t CompiledEnd(std::span<const uint8_t> file, size_t sections_size) {
  // Texts come first and the sections follow them, so the debugger header cannot begin before the
  // image and the sections. The search starts there and steps one byte at a time to the first
  // place where IsDebugInfo holds. Without debugger information, the whole file counts as
  // compiled.
  for (size_t at = kConfigAreaSize + sections_size; at < file.size(); ++at) {
    if (IsDebugInfo(file.subspan(at))) return at;
  }
  return file.size();
}

// The image records no text sizes: the texts are what the sections leave
// of the compiled part.
std::string DescribeConfigFile(std::span<const uint8_t> file, const CodeContext& context) {
  // BeginsWithConfigImage has already ensured that the file holds the whole image.
  ConfigArea area(file.first<kConfigAreaSize>());
  std::string text = DescribeConfigArea(area, context.style);
  size_t key_tables = area.section(ConfigSection::kKeyTables).size;
  size_t code_size = area.section(ConfigSection::kCode).size;
  // The texts are found by subtraction. If the compiled part after the image is 560 bytes, with
  // key tables of 100 and code of 400, the texts are 60 bytes and the key tables start 60 bytes
  // after the image. A part shorter than its sections gives 0 text bytes rather than wrapping.
  size_t rest = CompiledEnd(file, key_tables + code_size) - kConfigAreaSize;
  size_t texts = rest >= key_tables + code_size ? rest - key_tables - code_size : 0;
  text += FormatMessage("texts: %d bytes\n", {texts});
  // The key tables start right after the texts, since the image counts the publics as 0 bytes and
  // the key tables come first; the code starts at its own section start, counted from the same
  // place.
  size_t sections = kConfigAreaSize + texts;
  if (key_tables > 0) {
    text += "key tables at file offset " +
            ListingOffset(static_cast<int64_t>(sections), "%d", context.style) + "\n";
    text += DescribeKeyTables(Slice(file, sections, key_tables), context.style);
  }
  return text + DescribeCode(file, sections + area.section(ConfigSection::kCode).start, code_size,
                             context);
}

}  // namespace

std::string DescribeMacFile(std::span<const uint8_t> file, ListingStyle style,
                            std::span<const uint8_t> debug_file) {
  // Order matters: an image also begins with the signature and version, so it has to be recognised
  // before the header is read as a plain compiled file's.
  if (BeginsWithConfigImage(file)) return DescribeConfigFile(file, {{}, debug_file, style});
  // Bind mode writes the debugger information as a file of its own.
  if (IsDebugInfo(file)) return DescribeDebugInfo(file, style);
  // No header field can be read meaningfully from fewer bytes than the header, so only the length
  // is reported.
  if (file.size() < kMacHeaderSize) {
    return FormatMessage("not a compiled macro file: %d bytes\n", {file.size()});
  }
  // The seven signature bytes, the version word at 7 and the kind byte at 9 are printed as stored,
  // even when they do not match; MacFileFault is where they are checked.
  std::string text = "signature: " + Quoted(Slice(file, 0, 7)) +
                     FormatMessage(", version %d, kind %d\n", {Word(file, 7), file[9]});
  for (size_t i = 0; i < kEntryNames.size(); ++i) {
    text += FormatMessage("entry %s: %s\n",
                          {kEntryNames[i],
                           ListingOffset(Long(file, kMacEntryPointsOffset + 4 * i), "%ld", style)});
  }
  auto section = [&](std::string_view name, size_t at) {
    text += FormatMessage("section %s: size %d, start %s\n",
                          {name, Word(file, at), ListingOffset(Long(file, at + 2), "%ld", style)});
  };
  section("key tables", kMacKeyTableSectionOffset);
  section("publics", kMacPublicsSectionOffset);
  section("code", kMacCodeSectionOffset);
  size_t text_bytes = Word(file, kMacTextBytesOffset);
  size_t header_text = static_cast<size_t>(Long(file, kMacHeaderTextSizeOffset));
  text += FormatMessage("texts: %d bytes, header text %ld\n", {text_bytes, header_text});
  text += "header text: " + Quoted(Slice(file, kMacHeaderSize, header_text)) + "\n";
  // The texts beyond the header text are the packed later header lines, and their size is whatever
  // remains of text_bytes.
  if (text_bytes > header_text) {
    text += FormatMessage("packed lines: %d bytes\n", {text_bytes - header_text});
    text += DescribePackedLines(Slice(file, kMacHeaderSize + header_text, text_bytes - header_text));
  }

  // Section starts count from the end of the texts, at 50 + text_bytes; each section's size is the
  // word at its header offset.
  size_t sections = kMacHeaderSize + text_bytes;
  size_t key_start = sections + static_cast<size_t>(Long(file, kMacKeyTableSectionOffset + 2));
  size_t publics_start = sections + static_cast<size_t>(Long(file, kMacPublicsSectionOffset + 2));
  size_t code_start = sections + static_cast<size_t>(Long(file, kMacCodeSectionOffset + 2));
  // An empty key-table section is left out of the listing. The publics block is always described,
  // so an empty one shows 0 bytes and 0 entries.
  if (Word(file, kMacKeyTableSectionOffset) > 0) {
    text += "key tables at file offset " +
            ListingOffset(static_cast<int64_t>(key_start), "%d", style) + "\n";
    text += DescribeKeyTables(Slice(file, key_start, Word(file, kMacKeyTableSectionOffset)), style);
  }
  std::span<const uint8_t> publics =
      Slice(file, publics_start, Word(file, kMacPublicsSectionOffset));
  text += DescribePublics(publics, style);
  return text + DescribeCode(file, code_start, Word(file, kMacCodeSectionOffset),
                             {publics, debug_file, style});
}

}  // namespace zu32
