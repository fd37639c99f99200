// An installation over the in-memory host: a compiler image, the compiled
// sections, and fake editor executables made of some bytes, a configuration
// area and more bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_area.h"
#include "install/install_content.h"
#include "test_support/compilation_fixture.h"

namespace zu32::testing_support {

using Bytes = std::vector<uint8_t>;

inline std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
inline Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline void PutU16(Bytes& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutU32(Bytes& bytes, size_t at, uint32_t value) {
  PutU16(bytes, at, value);
  PutU16(bytes, at + 2, value >> 16);
}

// An area as an editor build carries it: the mark, the version, origin 5,
// the special offsets -1, and settings filled with `settings_byte`.
inline Bytes EditorArea(uint8_t settings_byte, uint16_t version = 12432) {
  Bytes area(kConfigAreaSize, 0);
  const uint8_t mark[] = {0xFF, 0xFF, 'D', 'r', 'o', 'm', 'k'};
  std::copy(std::begin(mark), std::end(mark), area.begin());
  PutU16(area, 7, version);
  area[9] = 5;
  for (size_t at = 10; at < 26; ++at) area[at] = 0xFF;
  for (size_t at = 50; at < 58; ++at) area[at] = 0xFF;
  std::fill(area.begin() + kConfigHeaderSize, area.end(), settings_byte);
  return area;
}

// Some bytes, the area, more bytes.
inline Bytes FakeExecutable(const Bytes& area, size_t before = 100, size_t after = 40) {
  Bytes file;
  for (size_t i = 0; i < before; ++i) file.push_back(static_cast<uint8_t>('A' + i % 26));
  file.insert(file.end(), area.begin(), area.end());
  for (size_t i = 0; i < after; ++i) file.push_back(static_cast<uint8_t>('a' + i % 26));
  return file;
}

class InstallFixture : public CompilationFixture {
 public:
  static constexpr uint16_t kDate = 0x5678;  // what the memory host's clock gives
  static constexpr uint16_t kTime = 0x1234;

  // The factory image: its settings differ from every fake editor's.
  explicit InstallFixture(std::string input = "") : CompilationFixture(std::move(input)) {
    compilation.names.source_name = "/home/me/ui/my.ui";
    compilation.names.editor_name = "/work/ed.exe";
    platform.environment["HOME"] = "/home/me";
    SetSections({0x10, 0x11}, {1, 0, 0, 0}, {0xA7, 0x2C, 0x01, 0x00, 0x00, 0x00, 0xB0});
    content.configuration_present = true;
  }

  void SetSections(Bytes key_tables, Bytes publics, Bytes code) {
    keys_ = std::move(key_tables);
    publics_ = std::move(publics);
    code_ = std::move(code);
    content.key_tables = keys_;
    content.publics = publics_;
    content.code = code_;
    InterfaceLayout layout;
    layout.key_tables_size = static_cast<uint16_t>(keys_.size());
    layout.publics_size = static_cast<uint16_t>(publics_.size());
    layout.code_size = static_cast<uint16_t>(code_.size());
    image.SetInterfaceLayout(layout);
  }
  void NoInterface() { SetSections({}, {0, 0, 0, 0}, {}); }

  // The interface block the image and sections make, the source name
  // recorded as `recorded_name`.
  Bytes InterfaceBlock(const std::string& recorded_name = "~/ui/my.ui") const {
    Bytes block(image.header().begin(), image.header().end());
    // Interface blocks are written before a settings file marks the image.
    block[9] = kOriginFactory;
    std::fill(block.begin() + 74, block.end(), 0);
    std::copy(recorded_name.begin(), recorded_name.end(), block.begin() + 74);
    for (const Bytes* part : {&keys_, &publics_, &code_}) {
      block.insert(block.end(), part->begin(), part->end());
    }
    return block;
  }

  void AddExecutable(const Bytes& bytes, const std::string& name = "/work/ed.exe") {
    platform.AddFile(name, AsString(bytes));
  }
  Bytes Executable(const std::string& name = "/work/ed.exe") const {
    return AsBytes(platform.FileContents(name));
  }
  // Every file but the executable and `expected`: leftovers.
  std::vector<std::string> OtherFiles(std::vector<std::string> expected = {}) const {
    expected.push_back("/work/ed.exe");
    std::vector<std::string> others;
    for (const std::string& name : platform.FilePaths()) {
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
        others.push_back(name);
      }
    }
    return others;
  }

  Bytes Settings() const { return Bytes(image.settings().begin(), image.settings().end()); }

  ConfigArea& image = compilation.config_area;
  InstallContent content{image};

 private:
  Bytes keys_;
  Bytes publics_;
  Bytes code_;
};

}  // namespace zu32::testing_support
