#include "output/mac_file.h"

#include <algorithm>

#include "driver/compilation.h"
#include "driver/output_file.h"
#include "output/packed_text.h"

namespace zu32 {

namespace {

constexpr int kTooManyFilesCode = 347;

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLong(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A section's size, and its start as a 16-bit offset widened with its sign.
void PutSection(std::vector<uint8_t>& header, size_t at, size_t size, size_t start) {
  PutWord(header, at, static_cast<uint32_t>(size));
  auto widened = static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>(start)));
  PutLong(header, at + 2, static_cast<uint32_t>(widened));
}

void Append(std::vector<uint8_t>& file, std::span<const uint8_t> bytes) {
  file.insert(file.end(), bytes.begin(), bytes.end());
}

// The configuration image in place of the header. Its section table is the
// header's, but the publics block is left out and counted as 0 bytes, so
// that the starts agree with the file; the texts are not counted there.
std::vector<uint8_t> ConfigImageHead(const MacFileParts& parts,
                                     std::span<const uint8_t> key_tables) {
  ConfigArea image = *parts.config_image;
  InterfaceLayout layout;
  layout.entry_points = parts.entry_points;
  layout.key_tables_size = static_cast<uint16_t>(key_tables.size());
  layout.publics_size = 0;
  layout.code_size = static_cast<uint16_t>(parts.code.size());
  layout.key_assignments_offset = parts.key_assignments_offset;
  layout.prompt_keys_offset = parts.prompt_keys_offset;
  image.SetInterfaceLayout(layout);
  image.set_origin(kOriginSeparateFile);
  return {image.bytes().begin(), image.bytes().end()};
}

}  // namespace

std::vector<uint8_t> BuildMacFile(const MacFileParts& parts) {
  std::span<const uint8_t> key_tables = KeyTableSection(parts.key_table_area);
  PackedText packed = PackTextLines(parts.later_header_lines);
  size_t text_bytes = parts.header_text.size() + packed.bytes.size();

  std::span<const uint8_t> header_text(reinterpret_cast<const uint8_t*>(parts.header_text.data()),
                                       parts.header_text.size());
  if (parts.config_image != nullptr) {
    std::vector<uint8_t> file = ConfigImageHead(parts, key_tables);
    Append(file, header_text);
    Append(file, packed.bytes);
    Append(file, key_tables);
    Append(file, parts.code);
    return file;
  }
  // Only the header is zeroed first; the parts are appended behind it.
  std::vector<uint8_t> file(kMacHeaderSize, 0);
  file.reserve(kMacHeaderSize + text_bytes + key_tables.size() + parts.publics.size() +
               parts.code.size());
  std::copy(kMacSignature.begin(), kMacSignature.end(), file.begin());
  file[kMacSignature.size()] = kMacFileKind;
  for (size_t i = 0; i < parts.entry_points.size(); ++i) {
    PutLong(file, kMacEntryPointsOffset + 4 * i, static_cast<uint32_t>(parts.entry_points[i]));
  }
  size_t publics_start = key_tables.size();
  size_t code_start = publics_start + parts.publics.size();
  PutSection(file, kMacKeyTableSectionOffset, key_tables.size(), 0);
  PutSection(file, kMacPublicsSectionOffset, parts.publics.size(), publics_start);
  PutSection(file, kMacCodeSectionOffset, parts.code.size(), code_start);
  PutWord(file, kMacTextBytesOffset, static_cast<uint32_t>(text_bytes));
  PutLong(file, kMacHeaderTextSizeOffset, static_cast<uint32_t>(parts.header_text.size()));

  Append(file, header_text);
  Append(file, packed.bytes);
  Append(file, key_tables);
  Append(file, parts.publics);
  Append(file, parts.code);
  return file;
}

void WriteMacFile(Compilation& compilation, const std::function<void(int slot)>& append) {
  if (compilation.diagnostics.error_count() > 0) return;
  // Only the slot table tells whether an include is still open: a main
  // source that ends right after an #include has been closed before the
  // included file opened, and that file is the last one read.
  if (compilation.files.top_slot() > compilation.files.source_slot()) {
    compilation.diagnostics.ReportPlain("Too many files", kTooManyFilesCode);
    return;
  }
  MacFileParts parts;
  parts.entry_points = compilation.symbols.EntryPoints();
  parts.header_text = compilation.procedures.header_text();
  parts.later_header_lines = compilation.procedures.later_header_lines();
  parts.key_table_area = compilation.keys.area().bytes();
  parts.prompt_keys_offset = compilation.keys.prompt_keys_offset();
  parts.publics = compilation.symbols.publics_block();
  parts.code = compilation.code_buffer.bytes();
  if (compilation.config_section.present()) parts.config_image = &compilation.config_area;

  int slot = OpenOutputFile(compilation);
  if (slot == -1) return;
  std::vector<uint8_t> file = BuildMacFile(parts);
  compilation.files.WriteBytes(file.size(), file.data(), slot);
  if (append) append(slot);
  // Kept only once closed: a close that fails may have lost the last bytes.
  compilation.files.CloseFinishedFile(slot);
}

}  // namespace zu32
