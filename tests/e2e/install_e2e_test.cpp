// Whole runs of -b and -s on the real host, in a private directory: small
// fake editor executables (some bytes, a configuration area, more bytes)
// and separate files, checked byte for byte but for the clock fields.
// POSIX names and the HOME variable are written into the expectations.
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_area.h"
#include "config/config_area_layout.h"
#include "driver/driver.h"
#include "platform/platform.h"

namespace zu32 {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A file that cannot be opened reads as an empty vector.
Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Little-endian: bytes 0x34 0x12 give 0x1234.
uint32_t U16(const Bytes& bytes, size_t at) { return bytes[at] | (bytes[at + 1] << 8); }
void PutU16(Bytes& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}
// Low half first, both little-endian, so 0x00010002 is written as 02 00 01 00.
void PutU32(Bytes& bytes, size_t at, uint32_t value) {
  PutU16(bytes, at, value);
  PutU16(bytes, at + 2, value >> 16);
}

// "" when equal, else the sizes and the first offset that differs.
std::string Difference(const Bytes& actual, const Bytes& expected) {
  if (actual == expected) return "";
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  std::ostringstream text;
  text << "sizes " << actual.size() << " and " << expected.size() << ", first difference at "
       << at;
  // Byte values are shown only when both vectors reach that offset; when one is a prefix of the
  // other, only the sizes and the offset are shown.
  if (at < actual.size() && at < expected.size()) {
    text << ": " << int(actual[at]) << " instead of " << int(expected[at]);
  }
  return text.str();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// An editor build's area: the factory image with settings it never had.
Bytes EditorArea(uint16_t version = 12432) {
  ConfigArea factory;
  Bytes area(factory.bytes().begin(), factory.bytes().end());
  // The 16-bit version at offset 7; 12433 makes AnotherVersionEndsTheRunAndLeavesTheEditor fail
  // with a version mismatch.
  PutU16(area, 7, version);
  // Filling everything from 329 onward makes the burn's copy of settings from that offset visible,
  // while the header below 329 stays the factory one.
  std::fill(area.begin() + 329, area.end(), 0xAA);
  return area;
}

const Bytes kHead(300, 'M');
const Bytes kTail(77, 'z');
Bytes FakeEditor(const Bytes& area) { return Concat({kHead, area, kTail}); }
constexpr size_t kAreaAt = 300;
// Assumes the area image is 3997 bytes; this whole size is what a burn records at area offset 58
// as the size before.
constexpr size_t kEditorSize = 300 + 3997 + 77;

// A user interface: the procedures make code and publics.
const char kInterface[] =
    "proc Main()\n"
    "  Message(\"ready\")\n"
    "end\n"
    "public proc Greet()\n"
    "  Message(\"hello\")\n"
    "end\n";
// Sets the two settings that ConfiguredImage writes into slots 158 and 152.
const char kConfig[] =
    "config\n"
    "  TabWidth = 4\n"
    "  Insert = 0\n"
    "endconfig\n";

class InstallRun : public testing::Test {
 protected:
  // The directory is named by process id; making it the working directory lets relative names such
  // as "ed/" and the default editor name resolve inside it.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zu32-install-" + std::to_string(HostPlatform().ProcessId()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_dir_ = fs::current_path();
    fs::current_path(dir_);
    // The sources lie in the home folder, which the files record as "~".
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    ::setenv("HOME", dir_.string().c_str(), 1);
  }
  // Restores HOME and the working directory before removing the run directory, and unsets HOME if
  // it had no value before SetUp.
  void TearDown() override {
    if (saved_home_) {
      ::setenv("HOME", saved_home_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
    fs::current_path(previous_dir_);
    fs::remove_all(dir_);
  }

  // Prepends the program name and -q, and clears out_ so Output and Console show only this run;
  // `input` becomes the compiler's standard input.
  int Run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"zu32", "-q"});
    std::istringstream in(input);
    out_.str("");
    return RunCompiler(args, in, out_, HostPlatform());
  }
  std::string Output() const { return out_.str(); }
  // The console with the run directory shown as <dir>.
  std::string Console() const {
    std::string text = out_.str();
    const std::string dir = dir_.string();
    // The search resumes where "<dir>" was put; that text cannot match an absolute path, which
    // starts with "/", so the loop ends.
    for (size_t at = text.find(dir); at != std::string::npos; at = text.find(dir, at)) {
      text.replace(at, dir.size(), "<dir>");
    }
    return text;
  }
  // Written in binary so the text reaches the compiler with no newline translation.
  void Source(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  // The key tables, publics and code of `text` as its compiled file holds
  // them: the interface block carries the same sections.
  struct Sections {
    // The sections from the end of the .mac header to the end of the file.
    Bytes bytes;
    // From .mac offset 26.
    uint32_t key_tables_size;
    // From .mac offset 32.
    uint32_t publics_size;
    // The 16 bytes at .mac offsets 10 to 25.
    Bytes entry_points;
  };
  // Compiles `text` alone as a .ui into a .mac, then removes both files so Leftovers does not
  // report them.
  Sections CompiledSections(const std::string& text) {
    Source("sections.ui", text);
    EXPECT_EQ(Run({"sections.ui"}), 0) << Output();
    Bytes mac = ReadBytes(dir_ / "sections.mac");
    fs::remove(dir_ / "sections.ui");
    fs::remove(dir_ / "sections.mac");
    // The sections start after a 50-byte header plus the length stored at offset 44, so a value of
    // 12 there puts them at 62.
    size_t start = 50 + U16(mac, 44);
    return {Bytes(mac.begin() + static_cast<long>(start), mac.end()), U16(mac, 26), U16(mac, 32),
            Bytes(mac.begin() + 10, mac.begin() + 26)};
  }

  static Bytes FactoryImage() {
    ConfigArea image;
    return Bytes(image.bytes().begin(), image.bytes().end());
  }

  // The compiler's image after a compile with kConfig.
  static Bytes ConfiguredImage() {
    ConfigArea image;
    image.set_integer_slot(158, 4);  // TabWidth
    image.set_integer_slot(152, 0);  // Insert
    return Bytes(image.bytes().begin(), image.bytes().end());
  }

  // The interface block: the image's header with the entry points, the
  // section table and the recorded name, then the sections.
  static Bytes InterfaceBlock(const Bytes& image, const Sections& sections,
                              const std::string& recorded_name) {
    // Only the first 329 bytes of the image form the block's header.
    Bytes header(image.begin(), image.begin() + 329);
    std::copy(sections.entry_points.begin(), sections.entry_points.end(), header.begin() + 10);
    const uint32_t keys = sections.key_tables_size;
    const uint32_t publics = sections.publics_size;
    // Section table: each size is a 16-bit field followed by a 32-bit offset, with key tables at
    // 0, publics after them and code after both; with keys 20, publics 8 and 100 section bytes,
    // code is 72 bytes at offset 28.
    PutU16(header, 26, keys);
    PutU32(header, 28, 0);
    PutU16(header, 32, publics);
    PutU32(header, 34, keys);
    PutU16(header, 38, static_cast<uint32_t>(sections.bytes.size() - keys - publics));
    PutU32(header, 40, keys + publics);
    // Written without a terminator over the image's bytes from 74, so whatever lies past the name
    // comes from the image.
    std::copy(recorded_name.begin(), recorded_name.end(), header.begin() + 74);
    return Concat({header, sections.bytes});
  }

  // Takes the clock fields of `actual`'s area over into `expected` after
  // checking that they hold today's date.
  void AdoptClock(const Bytes& actual, Bytes& expected, size_t area_at) {
    // value() throws if the host gives no clock.
    DosDateTime now = HostPlatform().CurrentDosDateTimeUtc().value();
    for (size_t field : {62, 66}) {
      // Only fields marked 0xEEEE are taken over; the date word is checked against today, then all
      // four bytes at the field are copied, since the rest cannot be predicted.
      if (U16(expected, area_at + field) == 0xEEEE) {
        EXPECT_EQ(U16(actual, area_at + field), now.date) << field;
        for (size_t i = 0; i < 4; ++i) expected[area_at + field + i] = actual[area_at + field + i];
      }
    }
  }

  // Files in the run directory but those named.
  std::vector<std::string> Leftovers(const std::vector<std::string>& expected) const {
    // Not recursive; a subdirectory counts as one name.
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
        others.push_back(name);
      }
    }
    return others;
  }

  fs::path dir_;
  fs::path previous_dir_;
  std::optional<std::string> saved_home_;
  std::ostringstream out_;
};

// The area after a burn: `clock` marks the fields a burn stamps (checked
// against the clock), and the settings and sizes as given.
Bytes BurnedArea(Bytes area, uint32_t size_before, const Bytes* settings, uint32_t interface_size) {
  // The editor's size before the burn, which is kEditorSize in these tests.
  PutU32(area, 58, size_before);
  if (settings != nullptr) {
    // Marks the settings clock for AdoptClock, sets byte 9 to 5 and copies the settings from
    // offset 329.
    PutU16(area, 62, 0xEEEE);
    area[9] = 5;
    std::copy(settings->begin() + 329, settings->end(), area.begin() + 329);
  }
  if (interface_size != 0) {
    // Marks the interface clock and records the size of the appended block.
    PutU16(area, 66, 0xEEEE);
    PutU32(area, 70, interface_size);
  }
  return area;
}

TEST_F(InstallRun, FirstBurnThenSecondBurnThenConfigurationOnly) {
  const Bytes area = EditorArea();
  WriteBytes(dir_ / "y32.exe", FakeEditor(area));

  // First burn: the configured settings and the interface, into the first
  // default editor name.
  const Sections sections = CompiledSections(kInterface);
  // The configuration and the interface in one source, so one burn writes both settings and
  // interface.
  Source("my.ui", std::string(kConfig) + kInterface);
  ASSERT_EQ(Run({"-b", "my.ui"}), 0) << Output();
  EXPECT_EQ(Console(),
            "\nFile: <dir>/my.ui...\n"
            "\nBurning configuration into file '<dir>/y32.exe'\n"
            "Installation successful! Interface burned into editor.\n");
  const Bytes image = ConfiguredImage();
  // The block's 329-byte header plus its sections.
  const uint32_t interface_size = uint32_t(329 + sections.bytes.size());
  const Bytes first = ReadBytes(dir_ / "y32.exe");
  // The area is rewritten in place, and the interface block follows the editor's original end.
  Bytes expected = Concat({kHead, BurnedArea(area, kEditorSize, &image, interface_size), kTail,
                           InterfaceBlock(image, sections, "~/my.ui")});
  AdoptClock(first, expected, kAreaAt);
  EXPECT_EQ(Difference(first, expected), "");
  EXPECT_EQ(Leftovers({"y32.exe", "my.ui"}), std::vector<std::string>{});

  // Second burn: another interface alone replaces the first.
  const char kOther[] = "proc Main()\n  Message(\"other\")\nend\n";
  const Sections other = CompiledSections(kOther);
  Source("other.ui", kOther);
  ASSERT_EQ(Run({"-b", "other.ui"}), 0) << Output();
  const Bytes second = ReadBytes(dir_ / "y32.exe");
  // The second burn keeps the first kEditorSize bytes and drops the old block; only the interface
  // clock and size change, so the settings and their clock stay as the first burn left them.
  Bytes expected_second(first.begin(), first.begin() + static_cast<long>(kEditorSize));
  PutU16(expected_second, kAreaAt + 66, 0xEEEE);
  PutU32(expected_second, kAreaAt + 70, uint32_t(329 + other.bytes.size()));
  expected_second =
      Concat({expected_second, InterfaceBlock(FactoryImage(), other, "~/other.ui")});
  AdoptClock(second, expected_second, kAreaAt);
  EXPECT_EQ(Difference(second, expected_second), "");

  // A configuration alone keeps the interface and changes the settings.
  Source("settings.ui", "config\n  TabWidth = 2\nendconfig\n");
  ASSERT_EQ(Run({"-b", "settings.ui"}), 0) << Output();
  // The interface block and its clock stay as the second burn left them.
  Bytes expected_third = second;
  ConfigArea settings;
  // A fresh area with only TabWidth set, so settings from the first burn such as Insert go back to
  // the factory values.
  settings.set_integer_slot(158, 2);
  std::copy(settings.bytes().begin() + 329, settings.bytes().end(),
            expected_third.begin() + kAreaAt + 329);
  PutU16(expected_third, kAreaAt + 62, 0xEEEE);
  const Bytes third = ReadBytes(dir_ / "y32.exe");
  AdoptClock(third, expected_third, kAreaAt);
  EXPECT_EQ(Difference(third, expected_third), "");
  EXPECT_EQ(Leftovers({"y32.exe", "my.ui", "other.ui", "settings.ui"}),
            std::vector<std::string>{});
}

TEST_F(InstallRun, SeparateFilesIntoAGivenDirectory) {
  const Sections sections = CompiledSections(kInterface);
  fs::create_directories(dir_ / "ed");
  // A stale file that the run must overwrite, not append to.
  WriteBytes(dir_ / "ed" / "olmui.dat", Bytes(5, 'x'));  // replaced
  Source("my.ui", std::string(kConfig) + kInterface);
  // A relative target directory; the console shows the names as given, not resolved.
  ASSERT_EQ(Run({"-sed/", "my.ui"}), 0) << Output();
  EXPECT_EQ(Console(),
            "\nFile: <dir>/my.ui...\n"
            "Creating separate user-interface file 'ed/olmui.dat'\n"
            "Creating separate settings files 'ed/olmcfg.dat'\n"
            "Installation successful! Separate interface file(s) created.\n");
  const Bytes image = ConfiguredImage();
  EXPECT_EQ(Difference(ReadBytes(dir_ / "ed" / "olmui.dat"),
                       InterfaceBlock(image, sections, "~/my.ui")),
            "");
  // The whole image as a settings file, with what the interface recorded.
  Bytes settings = image;
  // A separate settings file carries 1 in byte 9, where a burn writes 5.
  settings[9] = 1;
  const Bytes block = InterfaceBlock(image, sections, "~/my.ui");
  // Header bytes 10 to 328, including the section table and recorded name, come from the interface
  // block.
  std::copy(block.begin() + 10, block.begin() + 329, settings.begin() + 10);
  EXPECT_EQ(Difference(ReadBytes(dir_ / "ed" / "olmcfg.dat"), settings), "");
  size_t files = 0;
  // Exactly the two files: nothing else is written to the target.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ / "ed")) ++files;
  EXPECT_EQ(files, 2u);
}

TEST_F(InstallRun, GuiStartupFlagsAskForTheFilesBesideTheBurnIn) {
  WriteBytes(dir_ / "ed.exe", FakeEditor(EditorArea()));
  Source("my.ui", std::string("config\n  GuiStartupFlags = 0x80\nendconfig\n") + kInterface);
  // The editor is named without an extension; the console shows '<dir>/ed.exe' as the file used,
  // and the flag adds the separate files beside the run.
  ASSERT_EQ(Run({"-bed", "my.ui"}), 0) << Output();
  EXPECT_EQ(Console(),
            "\nFile: <dir>/my.ui...\n"
            "\nBurning configuration into file '<dir>/ed.exe'\n"
            "Installation successful! Interface burned into editor.\n"
            "Creating separate user-interface file '<dir>/olmui.dat'\n"
            "Creating separate settings files '<dir>/olmcfg.dat'\n"
            "Installation successful! Separate interface file(s) created.\n");
  // The separate settings file holds the flag in slot 60.
  EXPECT_EQ(U16(ReadBytes(dir_ / "olmcfg.dat"), IntegerSlotOffset(60)), 0x80u);
  EXPECT_EQ(Leftovers({"ed.exe", "my.ui", "olmui.dat", "olmcfg.dat"}), std::vector<std::string>{});
}

TEST_F(InstallRun, KeyTablesAndThePromptKeysGoIntoTheInterface) {
  const char kKeys[] =
      "proc Done()\nend\n"
      "<F1> Down()\n"
      "<F2> Done()\n"
      "keydef PromptKeys\n  <Enter> Up()\nend\n";
  const Sections sections = CompiledSections(kKeys);
  ASSERT_GT(sections.key_tables_size, 0u);
  Source("keys.ui", kKeys);
  ASSERT_EQ(Run({"-s", "keys.ui"}), 0) << Output();
  const Bytes file = ReadBytes(dir_ / "olmui.dat");
  // Guards the reads at offsets 54 to 57 below.
  ASSERT_GE(file.size(), 329u);
  // The keydef's table lies inside the key-table section.
  const uint32_t prompt_keys = U16(file, 54) | (U16(file, 56) << 16);
  EXPECT_LT(prompt_keys, sections.key_tables_size);
  Bytes expected = InterfaceBlock(FactoryImage(), sections, "~/keys.ui");
  // The offset is taken from the file itself, since only its range is predicted.
  PutU32(expected, 54, prompt_keys);
  EXPECT_EQ(Difference(file, expected), "");
  EXPECT_EQ(Leftovers({"keys.ui", "olmui.dat"}), std::vector<std::string>{});
}

// Failures leave the editor as it was and nothing else behind.
TEST_F(InstallRun, AnEditorWithoutAreaIsLeftAsItWas) {
  // Bytes with no configuration area in them.
  const Bytes editor(5000, 'x');
  WriteBytes(dir_ / "ed.exe", editor);
  Source("my.ui", kInterface);
  // Exit code 2; the warning and the error both reach the console, and the editor is left byte for
  // byte unchanged.
  EXPECT_EQ(Run({"-!", "-bed.exe", "my.ui"}), 2);
  EXPECT_EQ(Console(),
            "\nFile: <dir>/my.ui..\n"
            "\nBurning configuration into file '<dir>/ed.exe'\n"
            "Warning 1320  (0,0)      Configuration area not found\n"
            "Unable to burn in interface - continuing...\n"
            "Error   2228  (0,0)      Error burning in configuration in '<dir>/ed.exe'\n");
  EXPECT_EQ(ReadBytes(dir_ / "ed.exe"), editor);
  EXPECT_EQ(Leftovers({"ed.exe", "my.ui"}), std::vector<std::string>{});
}

TEST_F(InstallRun, AnotherVersionEndsTheRunAndLeavesTheEditor) {
  const Bytes editor = FakeEditor(EditorArea(12433));
  WriteBytes(dir_ / "ed.exe", editor);
  Source("my.ui", kInterface);
  // Ends with exit code 2 after the warning alone, with no error line and no change to the editor.
  EXPECT_EQ(Run({"-bed.exe", "my.ui"}), 2);
  EXPECT_EQ(Console(),
            "\nFile: <dir>/my.ui..\n"
            "\nBurning configuration into file '<dir>/ed.exe'\n"
            "Warning 1321  (0,0)      Version number mismatch\n");
  EXPECT_EQ(ReadBytes(dir_ / "ed.exe"), editor);
  EXPECT_EQ(Leftovers({"ed.exe", "my.ui"}), std::vector<std::string>{});
}

TEST_F(InstallRun, AMissingTargetDirectoryWritesNothing) {
  Source("my.ui", kInterface);
  // The directory "nowhere" does not exist and is not created, so the run fails with error 2306.
  EXPECT_EQ(Run({"-snowhere/", "my.ui"}), 2);
  EXPECT_EQ(Console(),
            "\nFile: <dir>/my.ui..\n"
            "Creating separate user-interface file 'nowhere/olmui.dat'\n"
            "Error   2306  (0,0)      Error creating file 'nowhere/olmui.dat'\n");
  EXPECT_EQ(Leftovers({"my.ui"}), std::vector<std::string>{});
}

TEST_F(InstallRun, AnErrorInTheSourceInstallsNothing) {
  const Bytes editor = FakeEditor(EditorArea());
  WriteBytes(dir_ / "y32.exe", editor);
  // A syntax error: the run stops before any burn, so no "Burning" line appears and the editor is
  // unchanged.
  Source("my.ui", "proc Main()\n  x = \nend\n");
  EXPECT_EQ(Run({"-b", "my.ui"}), 2);
  EXPECT_EQ(Output().find("Burning"), std::string::npos) << Output();
  EXPECT_EQ(ReadBytes(dir_ / "y32.exe"), editor);
  EXPECT_EQ(Leftovers({"y32.exe", "my.ui"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace zu32

#endif  // !defined(_WIN32)
