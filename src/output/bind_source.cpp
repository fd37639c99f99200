#include "output/bind_source.h"

#include <algorithm>

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "output/mac_file.h"

namespace zu32 {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The byte lists of the code file: twelve bytes a line, each line but a
// piece's last ending with ", ".
class ByteLines {
 public:
  explicit ByteLines(std::string& out) : out_(out) {}

  void Add(uint8_t byte) {
    Put(byte);
    if (on_line_ == kBindBytesPerLine) {
      out_ += ", ";
      out_ += kLineEnd;
      on_line_ = 0;
    }
  }
  // The last code byte of all ends its line at once.
  void AddEndingLine(uint8_t byte) {
    Put(byte);
    EndLine();
  }
  void EndLine() {
    if (on_line_ == 0) return;
    out_ += kLineEnd;
    on_line_ = 0;
  }

 private:
  void Put(uint8_t byte) {
    out_ += on_line_ == 0 ? "  " : ", ";
    out_ += FormatMessage("0x%02x", {byte});
    ++on_line_;
  }

  std::string& out_;
  int on_line_ = 0;
};

struct Piece {
  std::string_view name;
  size_t begin;
  size_t end;
};

// The pieces between the boundaries. Names come in declaration order, which
// is the order of their code, except for a name declared earlier whose code
// came later (a `forward` declaration made public): the pieces follow the
// code, so every name's array still begins at its own code and no byte is
// written twice. A name without code gets no bytes, after all the code.
std::vector<Piece> SplitPieces(std::string_view base, size_t size,
                               std::span<const BindBoundary> boundaries) {
  std::vector<BindBoundary> ordered(boundaries.begin(), boundaries.end());
  for (BindBoundary& boundary : ordered) {
    if (boundary.offset < 0 || static_cast<size_t>(boundary.offset) > size) {
      boundary.offset = static_cast<int32_t>(size);
    }
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const BindBoundary& a, const BindBoundary& b) { return a.offset < b.offset; });
  std::vector<Piece> pieces;
  Piece current{base, 0, 0};
  for (const BindBoundary& boundary : ordered) {
    current.end = static_cast<size_t>(boundary.offset);
    pieces.push_back(current);
    current = Piece{boundary.name, current.end, current.end};
  }
  current.end = size;
  pieces.push_back(current);
  return pieces;
}

// The field sizes are the true byte counts, also from 32768 bytes on.
void AppendField(std::string& header, const Piece& piece) {
  header += FormatMessage("    unsigned char %s[%ld];", {piece.name, piece.end - piece.begin});
  header += kLineEnd;
}

void AppendPieces(BindSource& source, std::span<const uint8_t> bytes,
                  const std::vector<Piece>& pieces, bool last_byte_ends_line) {
  ByteLines lines(source.code_file);
  for (const Piece& piece : pieces) {
    AppendField(source.header_file, piece);
    source.code_file += "{";
    source.code_file += kLineEnd;
    for (size_t i = piece.begin; i < piece.end; ++i) {
      if (last_byte_ends_line && i + 1 == bytes.size()) {
        lines.AddEndingLine(bytes[i]);
      } else {
        lines.Add(bytes[i]);
      }
    }
    lines.EndLine();
    source.code_file += "},";
    source.code_file += kLineEnd;
  }
}

std::vector<BindBoundary> PublicBoundaries(Compilation& compilation) {
  std::vector<BindBoundary> boundaries;
  for (const Symbol* symbol : compilation.symbols.global_scope().symbols()) {
    if (symbol->Has(SymbolFlags::kPublic)) boundaries.push_back({symbol->name, symbol->offset});
  }
  return boundaries;
}

std::vector<BindBoundary> KeyDefinitionBoundaries(Compilation& compilation) {
  std::vector<BindBoundary> boundaries;
  for (const Symbol* symbol : compilation.symbols.global_scope().symbols()) {
    if (symbol->kind == SymbolKind::kKeyDef && symbol->offset >= 0) {
      boundaries.push_back({symbol->name, symbol->offset});
    }
  }
  return boundaries;
}

// Writes the file whole or not at all; returns its slot.
int WriteWholeFile(Compilation& compilation, const std::string& name, const std::string& text) {
  FileTable& files = compilation.files;
  int slot = files.CreateOutputFile('w', name);
  if (slot == -1) return -1;
  if (files.WriteText(text, slot)) files.CloseFinishedFile(slot);
  return slot;
}

}  // namespace

BindSource BuildBindSource(std::span<const uint8_t> code, std::span<const BindBoundary> publics,
                           std::span<const uint8_t> key_tables,
                           std::span<const BindBoundary> key_definitions) {
  BindSource source;
  source.code_file = "#include \"../local.h\"\r\n#include \"bind.h\"\r\n\r\nBindStuff bind_stuff = {\r\n";
  source.header_file = "typedef struct {\r\n";
  AppendPieces(source, code, SplitPieces("BuiltInMacroBase", code.size(), publics), true);
  AppendPieces(source, key_tables,
               SplitPieces("KeyDefBase", key_tables.size(), key_definitions), false);
  source.code_file += "};\r\n";
  source.header_file += "} BindStuff;\r\n\r\nextern BindStuff bind_stuff;\r\n";
  return source;
}

void WriteBindSource(Compilation& compilation) {
  const FileNames& names = compilation.names;
  compilation.console.ShowProgressLine(FormatMessage("Writing output to file '%s'", {names.output_name}));
  std::vector<BindBoundary> publics = PublicBoundaries(compilation);
  std::vector<BindBoundary> key_definitions = KeyDefinitionBoundaries(compilation);
  BindSource source = BuildBindSource(compilation.code_buffer.bytes(), publics,
                                      compilation.keys.area().bytes(), key_definitions);
  // The source counts as the run's output: the exit path must not take it
  // for a stale file after errors, as it is written whether or not any
  // were reported.
  int slot = WriteWholeFile(compilation, names.output_name, source.code_file);
  if (slot != -1) compilation.files.set_output_slot(slot);
  WriteWholeFile(compilation, names.header_name, source.header_file);
}

}  // namespace zu32
