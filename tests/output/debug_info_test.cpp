#include "output/debug_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/debug_info_listing.h"
#include "symbols/symbol.h"
#include "test_support/driver_run.h"

namespace zu32 {
namespace {

using testing_support::DriverRun;

const std::string kDebugHeaderStart("\xFF\xFF" "Dromk\x90\x30\x04", 10);

// The texts of the records after the debugger header found in `file`.
std::vector<std::string> Records(const std::string& file) {
  size_t header = file.find(kDebugHeaderStart);
  std::vector<std::string> records;
  if (header == std::string::npos) return records;
  size_t at = header + kDebugHeaderSize;
  while (at < file.size()) {
    size_t length = static_cast<uint8_t>(file[at]);
    records.push_back(file.substr(at + 1, length));
    at += 1 + length;
  }
  return records;
}

TEST(DebugInfoTest, HeaderIsTheSignatureWithKindFourAndZeros) {
  std::vector<uint8_t> bytes = BuildDebugInfo({}, {}, {}, {}, DebugSummary{});
  ASSERT_GE(bytes.size(), kDebugHeaderSize);
  std::vector<uint8_t> expected(kDebugHeaderSize, 0);
  std::copy(kDebugHeaderStart.begin(), kDebugHeaderStart.end(), expected.begin());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + kDebugHeaderSize), expected);
  // The summary record alone follows: five fields of four characters.
  EXPECT_EQ(std::string(bytes.begin() + kDebugHeaderSize, bytes.end()),
            "\x14   0   0   0   0   0");
}

TEST(DebugInfoTest, ValuesWiderThanTheirFieldsBecomeAsterisks) {
  std::vector<LineRecord> lines = {{1, 5, 0x8000}, {256, 7, 0x10}};
  std::vector<uint8_t> bytes = BuildDebugInfo({}, lines, {}, {}, DebugSummary{});
  std::string text(bytes.begin() + kDebugHeaderSize, bytes.end());
  EXPECT_EQ(Records(kDebugHeaderStart + std::string(kDebugHeaderSize - kDebugHeaderStart.size(), '\0') +
                    text),
            (std::vector<std::string>{"   0   0   0   2   0", " 1****   5", "**  10   7"}));
}

constexpr DosDateTime kWritten{0x6000, 0x5a5c};

// A file record counts its text in one byte: a deep path is cut to 255
// characters, so the records after it are still read as records.
TEST(DebugInfoTest, AFileRecordLongerThanItsLengthByteIsCut) {
  std::string name = "/" + std::string(299, 'd');
  std::vector<SourceFileRecord> files = {{name, kWritten, 0}};
  std::vector<LineRecord> lines = {{1, 3, 0x10}};
  std::vector<uint8_t> bytes = BuildDebugInfo(files, lines, {}, {}, DebugSummary{});
  std::string file(bytes.begin(), bytes.end());
  // "   1" index, "5a5c" date, "6000" time, then the first 243 characters of the name.
  EXPECT_EQ(Records(file), (std::vector<std::string>{"   0   0   0   1   1",
                                                     "   15a5c6000" + name.substr(0, 243),
                                                     " 1  10   3"}));
}

TEST(DebugInfoTest, RecordsOfOneProcedureWithALocalAndAGlobal) {
  DriverRun run;
  run.platform.AddFile("m.s",
                       "integer g\n"
                       "proc Main()\n"
                       "  integer x\n"
                       "  x = 1\n"
                       "end\n",
                       kWritten);
  ASSERT_EQ(run.Run({"-q", "-!", "-v", "m.s"}), 0) << run.Output();
  // Main: FRAME 4 at 4, the assignment at 7 (LDONE, STLOCAL8), RETURN at 10.
  EXPECT_EQ(Records(run.platform.FileContents("m.mac")),
            (std::vector<std::string>{
                "   1   1   1   3   1",
                "   15a5c6000/work/m.s",
                " 1   1   4   a   1   0   0   2Main",
                " 1fffffffc  12   0x",
                " 1       0  12   0g",
                " 1   4   2",
                " 1   7   4",
                " 1   a   5",
            }));
}

// The JF over `g = 2` becomes short and the empty frame goes: the lines
// after each move with the code, the procedure's head stays.
TEST(DebugInfoTest, LinesFollowAShortenedJumpAndARemovedFrame) {
  DriverRun run;
  run.platform.AddFile("m.s",
                       "integer g\n"
                       "proc Main()\n"
                       "  if g > 1\n"
                       "    g = 2\n"
                       "  endif\n"
                       "  g = 3\n"
                       "end\n",
                       kWritten);
  ASSERT_EQ(run.Run({"-q", "-!", "-v", "m.s"}), 0) << run.Output();
  // As compiled: FRAME at 4, the `if` at 7 (LDGLOBAL8, PUSH, LDONE, GT, JF
  // of 3 bytes), `g = 2` at 15, `g = 3` at 19, `end` at 23. The short JF
  // takes 1 byte from 15 on, the frame 3 from 7 on.
  std::vector<std::string> records = Records(run.platform.FileContents("m.mac"));
  ASSERT_EQ(records.size(), 9u);
  EXPECT_EQ(records[2], " 1   1   4  13   0   0   0   2Main");
  EXPECT_EQ(std::vector<std::string>(records.begin() + 4, records.end()),
            (std::vector<std::string>{" 1   4   2", " 1   4   3", " 1   b   4", " 1   f   6",
                                      " 1  13   7"}));
}

// No record at `loop` or `repeat`: their first statement has one at the same
// place. `until`, each `when` and `otherwise` have their own.
TEST(DebugInfoTest, LineRecordsOfLoopsAndCases) {
  DriverRun run;
  run.platform.AddFile("m.s",
                       "integer g\n"
                       "proc Main()\n"
                       "  repeat\n"
                       "    g = 1\n"
                       "  until g > 2\n"
                       "  loop\n"
                       "    break\n"
                       "  endloop\n"
                       "  case g\n"
                       "    when 1\n"
                       "      g = 2\n"
                       "    otherwise\n"
                       "      g = 3\n"
                       "  endcase\n"
                       "end\n",
                       kWritten);
  ASSERT_EQ(run.Run({"-q", "-!", "-v", "m.s"}), 0) << run.Output();
  std::vector<std::string> records = Records(run.platform.FileContents("m.mac"));
  std::vector<int> lines;
  for (size_t i = 4; i < records.size(); ++i) lines.push_back(std::stoi(records[i].substr(6), nullptr, 16));
  EXPECT_EQ(lines, (std::vector<int>{2, 4, 5, 7, 9, 10, 11, 12, 13, 15}));
}

TEST(DebugInfoTest, IncludedFileHasItsOwnIndexAndTheIncluderResumesItsOwn) {
  DriverRun run;
  run.platform.AddFile("inc.h", "proc Inner()\nend\n", DosDateTime{0x0021, 0x0043});
  run.platform.AddFile("m.s",
                       "#include \"inc.h\"\n"
                       "proc Main()\n"
                       "  Inner()\n"
                       "end\n",
                       kWritten);
  ASSERT_EQ(run.Run({"-q", "-!", "-v", "m.s"}), 0) << run.Output();
  // Inner: the lone RETURN at 0; Main: CALL 0 at 1, RETURN at 4.
  EXPECT_EQ(Records(run.platform.FileContents("m.mac")),
            (std::vector<std::string>{
                "   2   0   0   5   2",
                "   15a5c6000/work/m.s",
                "   2  43  21/work/inc.h",
                " 2   1   0   0   0   0   0   2Inner",
                " 1   2   1   4   0   0   0   2Main",
                " 2   0   1",
                " 2   0   2",
                " 1   1   2",
                " 1   1   3",
                " 1   4   4",
            }));
}

TEST(DebugInfoTest, ForwardDeclarationsAndExternalBlocksMakeNoVariableRecords) {
  DriverRun run;
  run.platform.AddFile("m.s",
                       "forward proc F(integer a)\n"
                       "proc F(integer b)\n"
                       "  Message(\"x\")\n"
                       "end\n",
                       kWritten);
  ASSERT_EQ(run.Run({"-q", "-!", "-v", "m.s"}), 0) << run.Output();
  std::vector<std::string> records = Records(run.platform.FileContents("m.mac"));
  // The forward declaration used serial 1; the definition has serial 2 and
  // its one parameter.
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[0].substr(0, 8), "   2   1");
  EXPECT_EQ(records[2].substr(0, 6), " 1   2");
  EXPECT_EQ(records[3], " 1       c  12   0b");
}

TEST(DebugInfoTest, WithoutTheSwitchNothingIsAppended) {
  DriverRun run;
  run.platform.AddFile("m.s", "proc Main()\nend\n", kWritten);
  ASSERT_EQ(run.Run({"-q", "-!", "m.s"}), 0);
  EXPECT_TRUE(Records(run.platform.FileContents("m.mac")).empty());
}

// The debugger records a compile with -v appends for one global, one
// procedure with a local and three lines.
std::vector<uint8_t> DebugRecordsOfAGlobalAndALocal() {
  DriverRun run;
  run.platform.AddFile("m.s", "integer g\nproc Main()\n  integer x\n  x = 1\nend\n", kWritten);
  EXPECT_EQ(run.Run({"-q", "-!", "-v", "m.s"}), 0);
  std::string file = run.platform.FileContents("m.mac");
  size_t start = file.find(kDebugHeaderStart);
  if (start == std::string::npos) return {};
  return std::vector<uint8_t>(file.begin() + static_cast<ptrdiff_t>(start), file.end());
}

TEST(DebugInfoTest, ListingShowsEachKindOfRecord) {
  std::vector<uint8_t> bytes = DebugRecordsOfAGlobalAndALocal();
  EXPECT_EQ(DescribeDebugInfo(bytes),
            "debugger information (hex): 1 procedures, 1 locals, 1 globals, 3 lines, 1 files\n"
            "  file 1: date 5a5c, time 6000, /work/m.s\n"
            "  procedure Main: file 1, serial 1, code 4 to a, 1 variables after 0, type 0\n"
            "  variable x: file 1, offset fffffffc, type 12, size 0\n"
            "  variable g: file 1, offset 0, type 12, size 0\n"
            "  line 2: file 1, code 4\n"
            "  line 4: file 1, code 7\n"
            "  line 5: file 1, code a\n");
}

// Code offsets as the code listing writes them; every other number stays
// as stored, and a field that overflowed stays asterisks.
TEST(DebugInfoTest, ReadableListingWritesCodeOffsetsInFourDigits) {
  std::vector<uint8_t> bytes = DebugRecordsOfAGlobalAndALocal();
  EXPECT_EQ(DescribeDebugInfo(bytes, ListingStyle::kReadable),
            "debugger information (hex): 1 procedures, 1 locals, 1 globals, 3 lines, 1 files\n"
            "  file 1: date 5a5c, time 6000, /work/m.s\n"
            "  procedure Main: file 1, serial 1, code 0004 to 000a, 1 variables after 0, type 0\n"
            "  variable x: file 1, offset fffffffc, type 12, size 0\n"
            "  variable g: file 1, offset 0, type 12, size 0\n"
            "  line 2: file 1, code 0004\n"
            "  line 4: file 1, code 0007\n"
            "  line 5: file 1, code 000a\n");

  std::vector<LineRecord> lines = {{1, 5, 0x8000}, {1, 7, 0x10}};
  std::string overflowed =
      DescribeDebugInfo(BuildDebugInfo({}, lines, {}, {}, DebugSummary{}), ListingStyle::kReadable);
  EXPECT_NE(overflowed.find("  line 5: file 1, code ****\n  line 7: file 1, code 0010\n"),
            std::string::npos)
      << overflowed;
}

// What labels the code listing: each procedure's name and first code
// offset, in record order.
TEST(DebugInfoTest, ProcedureEntriesGiveNameAndStart) {
  DriverRun run;
  run.platform.AddFile("m.s", "proc Two() end\nproc Main()\n  Two()\nend\n", kWritten);
  ASSERT_EQ(run.Run({"-q", "-!", "-v", "m.s"}), 0);
  std::string file = run.platform.FileContents("m.mac");
  std::vector<uint8_t> bytes(file.begin() + static_cast<ptrdiff_t>(file.find(kDebugHeaderStart)),
                             file.end());
  std::vector<DebugProcedureEntry> entries = DebugProcedureEntries(bytes);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Two");
  EXPECT_EQ(entries[0].start, 0u);
  EXPECT_EQ(entries[1].name, "Main");
  EXPECT_EQ(entries[1].start, 1u);
  EXPECT_TRUE(DebugProcedureEntries(std::vector<uint8_t>{0xFF, 0xFF}).empty());
}

}  // namespace
}  // namespace zu32
