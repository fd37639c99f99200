/*
 * Checks the source reader against plain one-character reading. The tests cover line and column
 * counting for each line-end style, every byte arriving once across buffer refills, and the bulk
 * helpers ConsumeWhile, SkipWhile and PlainRunInFill stopping exactly where single steps stop.
 * Files come from the fixture's in-memory platform and are opened with OpenSource. A later
 * OpenSource nests an include, which is read to its end before the includer resumes. Further tests
 * cover the include limit, missing files, the internal mode tied to file extensions, raw line
 * reading and reading past the main file's end.
 */
#include "source/source_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support/compilation_fixture.h"

namespace zu32 {
namespace {

using testing_support::CompilationFixture;

// Records one character with the line, column and file index the reader held for it; the defaulted
// == lets whole sequences be compared.
struct Seen {
  int c;
  int line;
  int column;
  int file;
  bool operator==(const Seen&) const = default;
};

// Reads like the lexer: line ends through EndOfLine, everything else noted.
std::vector<Seen> ReadAll(SourceReader& reader) {
  std::vector<Seen> seen;
  while (reader.current() != kEndOfInput) {
    const SourceState& s = reader.state();
    if (s.current == '\r' || s.current == '\n') {
      reader.EndOfLine();
      continue;
    }
    seen.push_back({s.current, s.line, s.column, s.file_index});
    reader.NextChar();
  }
  return seen;
}

struct LineEndCase {
  const char* name;
  const char* text;
  std::vector<Seen> expected;
};

class LineEndTest : public testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndTest, CountsLinesAndColumns) {
  CompilationFixture f;
  f.platform.AddFile("a.s", GetParam().text);
  f.compilation.reader.OpenSource(0, 0, 0, "a.s");
  EXPECT_EQ(ReadAll(f.compilation.reader), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, LineEndTest,
    testing::Values(
        LineEndCase{"CrLf", "ab\r\nc", {{'a', 1, 1, 0}, {'b', 1, 2, 0}, {'c', 2, 1, 0}}},
        LineEndCase{"Lf", "ab\nc", {{'a', 1, 1, 0}, {'b', 1, 2, 0}, {'c', 2, 1, 0}}},
        LineEndCase{"Cr", "ab\rc", {{'a', 1, 1, 0}, {'b', 1, 2, 0}, {'c', 2, 1, 0}}},
        LineEndCase{"LfCrIsTwoLines", "a\n\rc", {{'a', 1, 1, 0}, {'c', 3, 1, 0}}},
        LineEndCase{"TabCountsOne", "\tx", {{'\t', 1, 1, 0}, {'x', 1, 2, 0}}},
        LineEndCase{"NoFinalLineEnd", "x\ny", {{'x', 1, 1, 0}, {'y', 2, 1, 0}}}),
    [](const testing::TestParamInfo<LineEndCase>& param) { return std::string(param.param.name); });

struct SizeCase {
  size_t size;
};

class BufferBoundaryTest : public testing::TestWithParam<size_t> {};

// Letters cycling from a to z fill one line, so byte i must be text[i] at column i + 1, and size 0
// must yield nothing.
TEST_P(BufferBoundaryTest, EveryByteArrivesOnceInOrder) {
  size_t size = GetParam();
  std::string text;
  for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char>('a' + i % 26));
  CompilationFixture f;
  f.platform.AddFile("a.s", text);
  f.compilation.reader.OpenSource(0, 0, 0, "a.s");
  std::vector<Seen> seen = ReadAll(f.compilation.reader);
  ASSERT_EQ(seen.size(), size);
  for (size_t i = 0; i < size; ++i) {
    ASSERT_EQ(seen[i].c, text[i]) << i;
    ASSERT_EQ(seen[i].column, static_cast<int>(i) + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BufferBoundaryTest,
                         testing::Values(0, 1, 4094, 4095, 4096, 8190, 8191, 12000));

// Runs of letters read with ConsumeWhile must look exactly as if read a
// character at a time: same text, same stops, same lines and columns, across
// fills and the end of an included file.
struct RunCase {
  const char* name;
  std::string main_text;
  std::string include_text;  // opened after the first character when not empty
};

struct RunStop {
  std::string run;
  Seen stop;
  bool operator==(const RunStop&) const = default;
};

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

template <typename ReadRun>
std::vector<RunStop> ReadRuns(const RunCase& test, ReadRun read_run) {
  // Reads the input as runs and stops: read_run takes a run, then the stop character is recorded
  // and stepped over, with EndOfLine for a line end and NextChar otherwise.
  CompilationFixture f;
  f.platform.AddFile("a.s", test.main_text);
  f.platform.AddFile("inc.s", test.include_text);
  SourceReader& reader = f.compilation.reader;
  reader.OpenSource(0, 0, 0, "a.s");
  if (!test.include_text.empty()) {
    // The include opens on a.s's second character, so inc.s is read first and a run reaching its
    // end carries on into a.s, as "XY" then "b" does.
    reader.NextChar();
    reader.OpenSource(2, 1, 0, "inc.s");
  }
  std::vector<RunStop> stops;
  while (reader.current() != kEndOfInput) {
    std::string run = read_run(reader);
    const SourceState& s = reader.state();
    stops.push_back({run, {s.current, s.line, s.column, s.file_index}});
    if (s.current == '\r' || s.current == '\n') {
      reader.EndOfLine();
    } else if (s.current != kEndOfInput) {
      reader.NextChar();
    }
  }
  return stops;
}

class ConsumeWhileTest : public testing::TestWithParam<RunCase> {};

TEST_P(ConsumeWhileTest, EqualsReadingOneCharacterAtATime) {
  auto one_at_a_time = [](SourceReader& reader) {
    std::string run;
    while (IsLetter(reader.current())) {
      run.push_back(static_cast<char>(reader.current()));
      reader.NextChar();
    }
    return run;
  };
  // The matching bytes arrive as pointer and count and are appended, so pieces join into one run.
  auto in_runs = [](SourceReader& reader) {
    std::string run;
    reader.ConsumeWhile(IsLetter,
                        [&run](const char* bytes, size_t count) { run.append(bytes, count); });
    return run;
  };
  std::vector<RunStop> expected = ReadRuns(GetParam(), one_at_a_time);
  EXPECT_EQ(ReadRuns(GetParam(), in_runs), expected);
  // At least two stops must be recorded, so a case that read almost nothing cannot pass by
  // comparing two trivial lists.
  EXPECT_GT(expected.size(), 1u);
}

TEST_P(ConsumeWhileTest, SkipWhileStopsWhereReadingOneCharacterAtATimeStops) {
  auto one_at_a_time = [](SourceReader& reader) {
    while (IsLetter(reader.current())) reader.NextChar();
    return std::string();
  };
  auto skipping = [](SourceReader& reader) {
    reader.SkipWhile(IsLetter);
    return std::string();
  };
  std::vector<RunStop> expected = ReadRuns(GetParam(), one_at_a_time);
  EXPECT_EQ(ReadRuns(GetParam(), skipping), expected);
  EXPECT_GT(expected.size(), 1u);
}

// Puts before_blank letters before the first blank, then repeats words and a line end until total
// is reached; Words(4094, 5000) ends its first run at byte 4094.
std::string Words(size_t before_blank, size_t total) {
  std::string text(before_blank, 'w');
  text += ' ';
  while (text.size() < total) text += "ab cd\nef";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConsumeWhileTest,
    testing::Values(RunCase{"Short", "ab cd\nef", ""},
                    RunCase{"RunEndsTheFill", Words(4094, 5000), ""},
                    RunCase{"RunCrossesTheFill", Words(4100, 9000), ""},
                    RunCase{"RunIsTheWholeFill", std::string(4095, 'x') + "y z", ""},
                    RunCase{"RunCrossesTwoFills", std::string(9000, 'q') + " r", ""},
                    RunCase{"IncludeEndsInARun", "ab cd", "XY"},
                    RunCase{"LongIncludeEndsInARun", "ab cd", std::string(5000, 'Z')}),
    [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

// Runs up to a quote or a line end, as strings and comments read them: a NUL
// of the source is a plain character, and the fill's end is no stop.
class PlainRunTest : public testing::TestWithParam<RunCase> {};

bool EndsPlainRun(int c) { return c == '"' || c == '\r' || c == '\n' || c == kEndOfInput; }

TEST_P(PlainRunTest, PassesWhatReadingOneCharacterAtATimePasses) {
  auto one_at_a_time = [](SourceReader& reader) {
    std::string run;
    while (!EndsPlainRun(reader.current())) {
      run.push_back(static_cast<char>(reader.current()));
      reader.NextChar();
    }
    return run;
  };
  auto in_runs = [](SourceReader& reader) {
    std::string run;
    for (;;) {
      // Counts the bytes from the current one that the current fill holds before a quote, CR or
      // LF; Lookahead shows them and SkipInFill passes them.
      const size_t plain = reader.PlainRunInFill('"', '\r', '\n');
      if (plain != 0) {
        run.append(reader.Lookahead().substr(0, plain));
        reader.SkipInFill(plain);
      }
      // If the count was 0 and the character is no stop, as at a fill's end, one NextChar moves on
      // and the count is asked again.
      if (EndsPlainRun(reader.current())) return run;
      run.push_back(static_cast<char>(reader.current()));
      reader.NextChar();
    }
  };
  std::vector<RunStop> expected = ReadRuns(GetParam(), one_at_a_time);
  EXPECT_EQ(ReadRuns(GetParam(), in_runs), expected);
  EXPECT_GT(expected.size(), 1u);
}

// Starts with first_run letters and a quote, then repeats a pattern holding a NUL, quotes, CR LF
// and a lone CR, so stops land at many offsets.
std::string QuotedLines(size_t first_run, size_t total) {
  std::string text(first_run, 'w');
  text += '"';
  while (text.size() < total) text += std::string("a b\0c\"x\r\n\"yz\rq\n", 14);
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlainRunTest,
    testing::Values(RunCase{"Short", "say \"hi\"\nnext", ""},
                    RunCase{"NulBytesArePlain", std::string("a\0\0b\0\"\0", 7), ""},
                    RunCase{"NulEndsTheFill",
                            std::string(4094, 'n') + std::string("\0\0x\"y\nz", 8), ""},
                    RunCase{"EveryStopNearTheFillEnd", QuotedLines(4080, 4200), ""},
                    RunCase{"RunCrossesTheFill", QuotedLines(4100, 9000), ""},
                    RunCase{"RunIsTheWholeFill", std::string(4095, 'x') + "\"z", ""},
                    RunCase{"RunCrossesTwoFills", std::string(9000, 'q') + "\nr", ""},
                    RunCase{"IncludeEndsInARun", "ab\"cd", "XY"}),
    [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

TEST(SourceReaderTest, CrLfSplitAcrossTwoFillsIsOneLineEnd) {
  std::string text(4094, 'x');
  text += "\r\ny";
  CompilationFixture f;
  f.platform.AddFile("a.s", text);
  f.compilation.reader.OpenSource(0, 0, 0, "a.s");
  std::vector<Seen> seen = ReadAll(f.compilation.reader);
  ASSERT_EQ(seen.size(), 4095u);
  EXPECT_EQ(seen.back(), (Seen{'y', 2, 1, 0}));
}

TEST(SourceReaderTest, IncludedFileResumesTheIncluderWhereItStopped) {
  CompilationFixture f;
  f.platform.AddFile("main.s", "ab\ncd");
  f.platform.AddFile("inc.s", "X\nY");
  SourceReader& reader = f.compilation.reader;
  reader.OpenSource(0, 0, 0, "main.s");
  reader.NextChar();  // now at "b"
  // inc.s becomes file index 1 and is read in full before the reader returns to b.
  reader.OpenSource(2, 1, 0, "inc.s");
  std::vector<Seen> seen = ReadAll(reader);
  // The includer's saved column moves on by one as the reader advances.
  std::vector<Seen> expected = {
      {'X', 1, 1, 1}, {'Y', 2, 1, 1}, {'b', 1, 3, 0}, {'c', 2, 1, 0}, {'d', 2, 2, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(f.compilation.files.top_slot(), 0);
}

TEST(SourceReaderTest, EmptyIncludeContinuesAtOnceAndNamesAreListedTwice) {
  CompilationFixture f;
  f.platform.AddFile("main.s", "ab");
  f.platform.AddFile("empty.s", "");
  SourceReader& reader = f.compilation.reader;
  reader.OpenSource(0, 0, 0, "main.s");
  // An empty include ends as soon as it opens, so the reader is straight back on a in main.s; each
  // open still lists its name, so two opens of empty.s give three names.
  reader.OpenSource(1, 1, 0, "empty.s");
  EXPECT_EQ(reader.current(), 'a');
  EXPECT_EQ(reader.state().file_index, 0);
  reader.OpenSource(1, 1, 0, "empty.s");
  EXPECT_EQ(reader.file_count(), 3);
  EXPECT_EQ(reader.SourceFileName(1), "empty.s");
  EXPECT_EQ(reader.SourceFileName(2), "empty.s");
}

TEST(SourceReaderTest, NinthNestedIncludeIsTooManyFilesAtTheIncludePosition) {
  CompilationFixture f;
  f.platform.AddFile("a.s", "x\n");
  SourceReader& reader = f.compilation.reader;
  for (int i = 0; i < 9; ++i) ASSERT_NE(reader.OpenSource(i == 0 ? 0 : 3, i, 0, "a.s"), -1);
  EXPECT_EQ(f.compilation.files.top_slot(), 9);
  // The tenth open is fatal, and its first two arguments, 10 and 4, become the reported position
  // (4,10).
  auto exit = f.RunUntilExit([&] { reader.OpenSource(10, 4, 8, "a.s"); });
  EXPECT_EQ(exit, 2);
  EXPECT_NE(f.Output().find("Error   2317  (4,10)     Too many files open\n"), std::string::npos);
}

TEST(SourceReaderTest, MissingIncludeIsReportedAtTheIncludePosition) {
  CompilationFixture f;
  f.platform.AddFile("main.s", "x\n");
  SourceReader& reader = f.compilation.reader;
  reader.OpenSource(0, 0, 0, "main.s");
  f.compilation.console.ShowFileLine(0);
  auto exit = f.RunUntilExit([&] { reader.OpenSource(10, 3, 0, "gone.s"); });
  EXPECT_EQ(exit, 2);
  EXPECT_EQ(f.Output(), "File: main.s\nError   2305  (3,10)     Error opening file 'gone.s'\n");
}

TEST(SourceReaderTest, InternalModeFollowsEachFilesExtension) {
  CompilationFixture f;
  f.platform.AddFile("main.s", "ab");
  f.platform.AddFile("ext.SI", "z");
  Compilation& c = f.compilation;
  c.reader.OpenSource(0, 0, 0, "main.s");
  EXPECT_FALSE(c.internal_mode);
  // internal_mode follows the file being read: ext.SI switches it on, and stepping past its only
  // character back into main.s switches it off.
  c.reader.OpenSource(1, 1, 0, "ext.SI");
  EXPECT_TRUE(c.internal_mode);
  c.reader.NextChar();  // the end of ext.SI resumes main.s
  EXPECT_FALSE(c.internal_mode);
}

TEST(SourceReaderTest, ForcedInternalModeNeverChanges) {
  CompilationFixture f;
  f.platform.AddFile("main.s", "ab");
  f.compilation.options.force_internal = true;
  f.compilation.reader.OpenSource(0, 0, 0, "main.s");
  EXPECT_TRUE(f.compilation.internal_mode);
}

TEST(SourceReaderTest, RawLinesLongerThanTheMaximumContinueAsTheNextLine) {
  CompilationFixture f;
  f.platform.AddFile("list.txt", std::string(300, 'a') + "\r\n\r\nb.s");
  SourceReader& reader = f.compilation.reader;
  reader.OpenSource(0, 0, 0, "list.txt");
  std::string line;
  // With a limit of 254, a 300-character line comes back as 253 characters and then the other 47.
  // The CR LF ends that second piece, the empty line gives "", and the last line needs no line
  // end.
  reader.ReadRawLine(254, line);
  EXPECT_EQ(line.size(), 253u);
  reader.ReadRawLine(254, line);
  EXPECT_EQ(line, std::string(47, 'a'));
  reader.ReadRawLine(254, line);
  EXPECT_EQ(line, "");
  reader.ReadRawLine(254, line);
  EXPECT_EQ(line, "b.s");
  EXPECT_EQ(reader.current(), kEndOfInput);
}

TEST(SourceReaderTest, ReadingPastTheEndOfTheMainFileIsAnInternalError) {
  CompilationFixture f;
  f.platform.AddFile("a.s", "");
  f.compilation.reader.OpenSource(0, 0, 0, "a.s");
  EXPECT_EQ(f.compilation.reader.current(), kEndOfInput);
  // Stepping past the end of the main source is fatal, exiting with 2 and printing a message that
  // contains "#include error".
  auto exit = f.RunUntilExit([&] { f.compilation.reader.NextChar(); });
  EXPECT_EQ(exit, 2);
  EXPECT_NE(f.Output().find("#include error"), std::string::npos);
}

}  // namespace
}  // namespace zu32
