/*
 * Checks the built-in command table returned by BuiltinCommands against fixed expectations and
 * checks lookups through FindBuiltinCommand. Whole-table tests cover the row count, the
 * case-insensitive name order, the per-letter index ranges, the hidden and platform-lacking rows,
 * the numbering, classes and flags, result types, and parameter kinds and modes. ToldRowTest
 * compares a sample of rows field by field with hand-written values. CommandLookupTest checks
 * visibility and case handling. The helpers Table, Row, SplitWords, CountRows and IsNumbered are
 * shared by the tests and only read the table.
 */
#include "codegen/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zu32 {
namespace {

std::span<const BuiltinCommand> Table() { return BuiltinCommands(); }

// Linear search by exact, case-sensitive name. On a miss it records a non-fatal failure and
// returns row 0, so the calling test keeps running and its field checks then fail against the
// wrong row instead of crashing.
const BuiltinCommand& Row(std::string_view name) {
  for (const BuiltinCommand& command : Table()) {
    if (command.name == name) return command;
  }
  ADD_FAILURE() << "no row " << name;
  return Table()[0];
}

// Splits on single spaces and skips empty pieces, so doubled spaces add nothing. The views point
// into `text`, so the caller's string must outlive the set; kHiddenNames is a constexpr literal.
// Trace for "a  b": "a" is inserted, then an empty piece is skipped, then find returns npos, which
// is clamped to 1, so "b" is inserted and the text empties.
std::set<std::string_view> SplitWords(std::string_view text) {
  std::set<std::string_view> words;
  while (!text.empty()) {
    // find returns npos when no space is left; clamping to the size makes the last word run to the
    // end.
    size_t end = std::min(text.find(' '), text.size());
    if (end > 0) words.insert(text.substr(0, end));
    // Drops the word plus its space; the clamp stops remove_prefix from going past the end after
    // the last word.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return words;
}

// Takes a plain function pointer; the captureless lambdas in the tests convert to it implicitly.
size_t CountRows(bool (*predicate)(const BuiltinCommand&)) {
  return static_cast<size_t>(std::count_if(Table().begin(), Table().end(), predicate));
}

// A number of 0 marks rows that emit no number of their own, such as platform-lacking rows and
// Query or Set. kEmitsNothing is excluded as well, so neither counts as a real number.
bool IsNumbered(const BuiltinCommand& command) {
  return command.number != 0 && command.number != kEmitsNothing;
}

TEST(CommandTableTest, HoldsEveryCommandInNameOrder) {
  // 804 rows; the letter ranges below end at 804, so they cover the table exactly.
  ASSERT_EQ(Table().size(), 804u);
  EXPECT_EQ(Table().front().name, "AbandonEditor");
  EXPECT_EQ(Table()[2].name, "AbandonFile+");
  EXPECT_EQ(Table().back().name, "ZoomWindow");
  // Each adjacent pair (earlier, later) must compare positive under CompareTextIgnoringCase; that
  // is the order the table keeps and the per-letter index relies on.
  for (size_t i = 1; i < Table().size(); ++i) {
    EXPECT_GT(CompareTextIgnoringCase(Table()[i - 1].name, Table()[i].name), 0)
        << Table()[i - 1].name << " before " << Table()[i].name;
  }
}

TEST(CommandTableTest, NamesFitTheirSlotsAndBeginWithALetter) {
  for (const BuiltinCommand& command : Table()) {
    ASSERT_FALSE(command.name.empty());
    // A name of up to 31 characters fits its slot; LetterRange depends on the first character
    // being a letter.
    EXPECT_LE(command.name.size(), 31u) << command.name;
    char first = LowerChar(command.name[0]);
    EXPECT_TRUE(first >= 'a' && first <= 'z') << command.name;
  }
}

TEST(CommandTableTest, LetterRangesCoverTheTable) {
  // Half-open [begin, end) ranges per letter; each end is the next letter's begin, so the ranges
  // tile the table with no gaps. Some letters (j, x, y, z) own a single row.
  const std::map<char, std::pair<size_t, size_t>> expected = {
      {'a', {0, 19}},    {'b', {19, 38}},   {'c', {38, 96}},   {'d', {96, 128}},  {'e', {128, 166}},
      {'f', {166, 213}}, {'g', {213, 312}}, {'h', {312, 326}}, {'i', {326, 380}}, {'j', {380, 381}},
      {'k', {381, 392}}, {'l', {392, 437}}, {'m', {437, 476}}, {'n', {476, 490}}, {'o', {490, 494}},
      {'p', {494, 585}}, {'q', {585, 592}}, {'r', {592, 640}}, {'s', {640, 730}}, {'t', {730, 740}},
      {'u', {740, 764}}, {'v', {764, 778}}, {'w', {778, 801}}, {'x', {801, 802}}, {'y', {802, 803}},
      {'z', {803, 804}}};
  for (const auto& [letter, range] : expected) {
    auto lower = BuiltinCommandIndex().LetterRange(letter);
    auto upper = BuiltinCommandIndex().LetterRange(UpperChar(letter));
    EXPECT_EQ(lower.begin, range.first) << letter;
    EXPECT_EQ(lower.end, range.second) << letter;
    // Upper and lower case of a letter must give the same range, since lookup ignores case.
    EXPECT_EQ(upper.begin, lower.begin);
    EXPECT_EQ(upper.end, lower.end);
  }
  // These are the characters just before and after 'A'..'Z' and 'a'..'z' in ASCII, plus '_' and a
  // digit; each must give an empty range.
  for (char not_letter : {'_', '0', '@', '[', '`', '{'}) {
    auto range = BuiltinCommandIndex().LetterRange(not_letter);
    EXPECT_EQ(range.begin, range.end) << not_letter;
  }
}

TEST(CommandTableTest, HiddenCommandsAreExactlyTheInternalOnes) {
  constexpr std::string_view kHiddenNames =
      "AddrPageSize BuildSynhiExtList CfgRange DisablePromptKeys EditorType EffectiveWidth "
      "EnablePromptKeys ExecCmd FindInfoPtr fRead2 GenerateIndex2 GetData GetFilename "
      "GetForcedCmd GetWindowHandleHack GotoNextNonWhite GotoNextWhite HashStr "
      "HelperFunctionOffset HookDebugger InsertFileNow InsertHelp InsertKeyAssignments "
      "InsertTopic Interp KBDMacroBegin lLeftBtn LoCase LockMacroId lProcess lRightBtn Move "
      "ProcessInWindow PurgeMacroAt QueryInt QueryStr ReadCompressedLine ReadFile ReinitVideo "
      "RestoreCursorLineFlag RestoreMsgLevel RestoreVideoWindow SaveVideoWindow SetCurrFilename "
      "SetDosIOResult SetInt SetLastFindUnknown SetMsgLevel SetPrintMode SetRefreshWorld SetStr "
      "SetupCompressedRead ToggleInt TranslateToLiteralCh TurnOnOkToEraseFlag UnlockMacroId "
      "UpCase UpdateDisplayNoBlock UserHiliteFoundText VerifyHelp WorkLine WriteFile XlatHelp";
  // The set is built from the space-separated list; its size of 63 is checked first, so a typo or
  // duplicate in the list is caught before comparing against the table.
  const std::set<std::string_view> hidden = SplitWords(kHiddenNames);
  ASSERT_EQ(hidden.size(), 63u);
  EXPECT_EQ(CountRows([](const BuiltinCommand& c) { return c.hidden; }), 63u);
  for (const BuiltinCommand& command : Table()) {
    // Matching is exact and case-sensitive, so rows such as "fRead2" and "lProcess" must be
    // spelled as in the table.
    EXPECT_EQ(command.hidden, hidden.count(command.name) == 1) << command.name;
  }
}

TEST(CommandTableTest, CommandsThisPlatformLacksCarryTheirHints) {
  const std::map<std::string_view, std::string_view> hints = {
      {"AddrPageSize", ""},
      {"ExecCmd", ""},
      {"GetVideoInfo", ""},
      {"InByte", ""},
      {"Intr", ""},
      {"InWord", ""},
      {"OutByte", ""},
      {"OutWord", ""},
      {"BuildPickBuffer", "See BuildPickBufferEx() command"},
      {"DecodeDTA", "See FFName() and related functions"},
      {"DecodePickBuffer", "See PBName() and related functions"},
      {"FindFirst", "See FindFirstFile() command"},
      {"FindNext", "See FindNextFile() command"},
      {"SetDTA", "See FindFirstFile() and related functions"}};
  for (const BuiltinCommand& command : Table()) {
    auto hint = hints.find(command.name);
    // LacksThisPlatform must be true exactly for the 14 listed rows. Eight of them carry an empty
    // note, which is different from a null note.
    ASSERT_EQ(command.LacksThisPlatform(), hint != hints.end()) << command.name;
    if (!command.LacksThisPlatform()) continue;
    EXPECT_EQ(std::string_view(command.win32_note), hint->second);
    // A command missing here must not have a number to emit.
    EXPECT_EQ(command.number, 0) << command.name << " is not available here";
  }
}

TEST(CommandTableTest, OneByteNumbersAreOneToOneHundredNine) {
  std::vector<int> one_byte;
  for (const BuiltinCommand& command : Table()) {
    // Numbers 1..255 are compared with 0 excluded. Sorting and then matching 1..109 in position
    // means those numbers have no gaps and no repeats.
    if (command.number != 0 && command.number < 256) one_byte.push_back(command.number);
  }
  std::sort(one_byte.begin(), one_byte.end());
  ASSERT_EQ(one_byte.size(), 109u);
  for (int i = 0; i < 109; ++i) EXPECT_EQ(one_byte[i], i + 1);
}

TEST(CommandTableTest, LargestNumberIs1402) {
  int largest = 0;
  for (const BuiltinCommand& command : Table()) {
    // kEmitsNothing is excluded by IsNumbered, so a marker value cannot raise the maximum.
    if (IsNumbered(command)) largest = std::max<int>(largest, command.number);
  }
  EXPECT_EQ(largest, 1402);
}

TEST(CommandTableTest, EachCommandWithVariantIsFollowedByIt) {
  EXPECT_EQ(CountRows([](const BuiltinCommand& c) { return c.Class() == kClassWithVariant; }), 64u);
  for (size_t i = 0; i < Table().size(); ++i) {
    const BuiltinCommand& command = Table()[i];
    // A variant is named with a trailing '+', except for "isAutoLoaded2". Comparing both ways
    // means each variant directly follows a base, and each row after a base is a variant.
    bool is_variant = command.name.ends_with('+') || command.name == "isAutoLoaded2";
    bool follows_base = i > 0 && Table()[i - 1].Class() == kClassWithVariant;
    EXPECT_EQ(is_variant, follows_base) << command.name;
    if (command.Class() != kClassWithVariant) continue;
    // A base row as the last row would have no variant, so the assert stops before indexing past
    // the end.
    ASSERT_LT(i + 1, Table().size());
    const BuiltinCommand& variant = Table()[i + 1];
    EXPECT_EQ(variant.Class(), kClassOrdinary) << variant.name;
    // The base takes no parameter list and its variant has one, so the arguments decide which of
    // the two rows is compiled.
    EXPECT_TRUE(variant.HasParameterList()) << variant.name << " is used when arguments are given";
    EXPECT_FALSE(command.HasParameterList()) << command.name;
  }
}

TEST(CommandTableTest, ThirtyOneCommandsTakeARepeatCount) {
  EXPECT_EQ(CountRows([](const BuiltinCommand& c) { return c.IsRepeatable(); }), 31u);
  for (const BuiltinCommand& command : Table()) {
    if (command.IsRepeatable()) {
      // A repeatable command takes its count as its argument, so it cannot also declare a
      // parameter list.
      EXPECT_FALSE(command.HasParameterList()) << command.name << ": the count is its argument";
    }
  }
}

TEST(CommandTableTest, StringResults) {
  EXPECT_EQ(CountRows([](const BuiltinCommand& c) { return c.result_type == kResultString; }), 79u);
  EXPECT_EQ(CountRows([](const BuiltinCommand& c) {
              // Of the 79 string-returning rows, 12 carry a real number of 1024 or more.
              return c.result_type == kResultString && IsNumbered(c) && c.number >= 1024;
            }),
            12u);
  const std::set<int> capacities = {255, 12, 15, 23, 32, 80};
  for (const BuiltinCommand& command : Table()) {
    if (command.result_type == kResultString) {
      // A string result's capacity must be one of these six sizes; every other result type must
      // have a capacity of 0.
      EXPECT_EQ(capacities.count(command.result_capacity), 1u) << command.name;
    } else {
      EXPECT_EQ(command.result_capacity, 0) << command.name;
    }
  }
}

TEST(CommandTableTest, ResultTypesAreOperandTypeWords) {
  // result_type must be one of these five values; any other word fails for that row.
  const std::set<uint32_t> types = {kResultNone, kResultTruth, kResultInteger, kResultCharacter,
                                    kResultString};
  for (const BuiltinCommand& command : Table()) {
    EXPECT_EQ(types.count(command.result_type), 1u) << command.name;
  }
}

TEST(CommandTableTest, NoTwoCommandsShareANumber) {
  std::map<int, size_t> row_of;
  for (size_t i = 0; i < Table().size(); ++i) {
    const BuiltinCommand& command = Table()[i];
    if (!IsNumbered(command)) continue;
    // row_of keeps the first row seen for each number. A later row with the same number passes
    // only when it directly follows that first row and the first row is a kClassWithVariant base.
    auto [it, added] = row_of.emplace(command.number, i);
    bool variant_of_previous = it->second + 1 == i && Table()[i - 1].Class() == kClassWithVariant;
    EXPECT_TRUE(added || variant_of_previous)
        << command.name << " shares " << command.number << " with " << Table()[it->second].name;
  }
}

TEST(CommandTableTest, NumbersEmittedWithoutARowStayFree) {
  // These numbers must not appear on any row, since the compiler emits them for editor variables
  // and other uses of its own.
  std::set<int> free_numbers = {768, 769, 770, 771, 772, 787, 788, 799, 800};
  // The commands behind the command-backed editor variables: set with N and
  // queried with N + 1, or only queried with N.
  const std::vector<int> set_and_query = {316, 394, 447, 514, 936, 938, 950, 549, 551, 962};
  const std::vector<int> query_only = {306, 307, 311, 312, 326, 327, 363, 364, 525, 526,
                                       555, 556, 575, 588, 796, 797, 865, 878, 940, 941};
  // Both N and N + 1 are reserved; for example, 316 reserves 316 and 317.
  for (int n : set_and_query) free_numbers.insert({n, n + 1});
  free_numbers.insert(query_only.begin(), query_only.end());
  for (const BuiltinCommand& command : Table()) {
    EXPECT_EQ(free_numbers.count(command.number), 0u) << command.name << " " << command.number;
  }
}

TEST(CommandTableTest, KeywordsEmitTheNumbersOfTheirRows) {
  // The command_number constants used by keyword compilation must match their table rows. The
  // three fixed values pin them against renumbering.
  EXPECT_EQ(Row("Str").number, command_number::kStr);
  EXPECT_EQ(Row("KeyName").number, command_number::kKeyName);
  EXPECT_EQ(Row("ChrSet").number, command_number::kChrSet);
  EXPECT_EQ(Row("Write").number, command_number::kWrite);
  EXPECT_EQ(Row("WriteLine").number, command_number::kWriteLine);
  EXPECT_EQ(command_number::kStr, 780);
  EXPECT_EQ(command_number::kKeyName, 833);
  EXPECT_EQ(command_number::kChrSet, 854);
}

TEST(CommandTableTest, SpeciallyCompiledCommandsHaveTheirClasses) {
  const std::map<std::string_view, uint8_t> classes = {
      {"Query", kClassQuery},        {"Toggle", kClassToggle},       {"Set", kClassSet},
      {"QueryInt", kClassQueryInt},  {"QueryStr", kClassQueryStr},   {"SetInt", kClassSetInt},
      {"SetStr", kClassSetStr},      {"ToggleInt", kClassToggleInt}, {"Format", kClassPieceList},
      {"Message", kClassPieceList},  {"Warn", kClassPieceList},      {"Write", kClassPieceList},
      {"WriteLine", kClassPieceList}};
  for (const BuiltinCommand& command : Table()) {
    auto expected = classes.find(command.name);
    // Rows not in the map must be either kClassWithVariant or kClassOrdinary; no other row may
    // carry a special class.
    uint8_t expected_class =
        expected == classes.end()
            ? (command.Class() == kClassWithVariant ? kClassWithVariant : kClassOrdinary)
            : expected->second;
    EXPECT_EQ(command.Class(), expected_class) << command.name;
    // Outside the class bits and the repeat flag, class_flags must be zero.
    EXPECT_EQ(command.class_flags & ~(kClassMask | kRepeatableFlag), 0) << command.name;
  }
  // Message, Warn, Write and WriteLine are left out here, because they keep numbers of their own
  // (Write is 274).
  for (std::string_view name : {"Query", "Toggle", "Set", "QueryInt", "QueryStr", "SetInt",
                                "SetStr", "ToggleInt", "Format"}) {
    EXPECT_EQ(Row(name).number, 0) << name;
    EXPECT_FALSE(Row(name).HasParameterList()) << name;
  }
}

bool IsKnownKind(uint32_t kind) {
  // The 19 argument kinds a parameter may have; any other kind fails the row.
  static const std::set<uint32_t> kinds = {
      kArgNumber,    kArgCharacter, kArgString,     kArgStringAlt, kArgProcedure,
      kArgRegister,  kArgVariable,  kArgIntegerRef, kArgStringRef, kArgKeyDef,
      kArgKeyDefAlt, kArgCmdMap,    kArgCmdMapAlt,  kArgMenu,      kArgMenuOrIntegerVar,
      kArgData,      kArgDataAlt,   kArgHelp,       kArgHelpAlt};
  return kinds.count(kind) == 1;
}

// There are two accepted shapes. With kModeBuffer set, only that bit and a nonzero low byte may
// appear. Otherwise, after clearing kModeMayBeEmpty, the value must be 1..16 and not 9. So
// kModeMayBeEmpty | 3 passes, while 9, 17, or kModeBuffer alone fail.
bool IsPassingMode(uint32_t mode) {
  if ((mode & kModeBuffer) != 0) return (mode & ~(kModeBuffer | 0xFF)) == 0 && (mode & 0xFF) != 0;
  uint32_t number = mode & ~kModeMayBeEmpty;
  return number >= 1 && number <= 16 && number != 9;
}

TEST(CommandTableTest, ParameterListsUseKnownKindsAndModes) {
  for (const BuiltinCommand& command : Table()) {
    // A row cannot make more parameters optional than it has.
    EXPECT_LE(command.optional_count, command.params.count) << command.name;
    for (const Parameter& parameter : command.Parameters()) {
      EXPECT_TRUE(IsKnownKind(parameter.kind)) << command.name << " kind " << parameter.kind;
      EXPECT_TRUE(IsPassingMode(parameter.mode)) << command.name << " mode " << parameter.mode;
    }
  }
}

// Expected values for one row, in the order MatchesExactly compares them. A null note means the
// row has none; "" means an empty note.
struct ToldRow {
  bool hidden;
  std::string_view name;
  uint32_t result;
  uint8_t capacity;
  uint16_t number;
  uint8_t class_flags;
  uint8_t optional;
  std::vector<Parameter> params;
  const char* note;
};

// Lets gtest print a failing parameter as its row name instead of raw bytes.
void PrintTo(const ToldRow& row, std::ostream* out) { *out << row.name; }

class ToldRowTest : public testing::TestWithParam<ToldRow> {};

TEST_P(ToldRowTest, MatchesExactly) {
  const ToldRow& told = GetParam();
  const BuiltinCommand& row = Row(told.name);
  EXPECT_EQ(row.hidden, told.hidden);
  EXPECT_EQ(row.result_type, told.result);
  EXPECT_EQ(row.result_capacity, told.capacity);
  EXPECT_EQ(row.number, told.number);
  EXPECT_EQ(row.class_flags, told.class_flags);
  EXPECT_EQ(row.optional_count, told.optional);
  EXPECT_EQ(std::vector<Parameter>(row.Parameters().begin(), row.Parameters().end()), told.params);
  // Null-ness is checked first, so a string_view is only built from a note that is present.
  ASSERT_EQ(row.win32_note == nullptr, told.note == nullptr);
  if (told.note != nullptr) {
    EXPECT_EQ(std::string_view(row.win32_note), told.note);
  }
}

// One parameter value used for all four of HookDisplay's parameters.
const Parameter kProcOrEmpty{0x42, 0x8003};

INSTANTIATE_TEST_SUITE_P(
    CommandTable, ToldRowTest,
    testing::Values(
        ToldRow{0, "AbandonFile", 0x11, 0, 328, 1, 0, {}, nullptr},
        ToldRow{0, "AbandonFile+", 0x11, 0, 345, 0, 0, {{0x12, 4}}, nullptr},
        ToldRow{0, "AddLine+", 0x11, 0, 331, 0, 1, {{0x28, 5}, {0x12, 4}}, nullptr},
        ToldRow{0, "Addr", 0x12, 0, 0xFFFF, 0, 0, {{0x800, 1}}, nullptr},
        ToldRow{0, "AddTrailingSlash", 0x28, 255, 862, 0, 0, {{0x28, 0x40FF}}, nullptr},
        ToldRow{0, "Ask", 0x11, 0, 1057, 0, 1, {{0x28, 8}, {0xC28, 16}, {0x12, 7}}, nullptr},
        ToldRow{0,
                "CreateBuffer",
                0x12,
                0,
                926,
                0,
                3,
                {{0x28, 0x40FF}, {0x12, 3}, {0xC12, 4}, {0x12, 3}},
                nullptr},
        ToldRow{0, "Down", 0x11, 0, 4, 0x40, 0, {}, nullptr},
        ToldRow{0, "DupLine", 0x11, 0, 1025, 0x40, 0, {}, nullptr},
        ToldRow{0, "Enable", 0x11, 0, 1280, 0, 1, {{0x3000, 3}, {0x12, 4}}, nullptr},
        ToldRow{0,
                "FindFirst",
                0x11,
                0,
                0,
                0,
                0,
                {{0x28, 0x40FF}, {0x12, 3}},
                "See FindFirstFile() command"},
        ToldRow{0, "Format", 0x28, 255, 0, 10, 0, {}, nullptr},
        ToldRow{1, "GetData", 0x28, 255, 891, 0, 0, {{0x6000, 3}, {0x12, 4}}, nullptr},
        ToldRow{0,
                "HookDisplay",
                0,
                0,
                821,
                0,
                0,
                {kProcOrEmpty, kProcOrEmpty, kProcOrEmpty, kProcOrEmpty},
                nullptr},
        ToldRow{0, "Intr", 0, 0, 0, 0, 0, {{0x12, 3}, {0x100, 4}}, ""},
        ToldRow{0, "isAutoLoaded", 0x11, 0, 1383, 1, 0, {}, nullptr},
        ToldRow{0, "isAutoLoaded2", 0x11, 0, 1384, 0, 0, {{0x28, 0x40FF}}, nullptr},
        ToldRow{0, "KillLine", 0x11, 0, 1066, 0x40, 0, {}, nullptr},
        ToldRow{1, "lProcess", 0x12, 0, 1292, 0, 0, {{0x4000, 3}, {0x12, 3}}, nullptr},
        ToldRow{0, "LTrim", 0x28, 255, 807, 0, 0, {{0x28, 1}}, nullptr},
        ToldRow{0, "MenuStr", 0x28, 255, 785, 0, 0, {{0x5000, 3}, {0x12, 3}}, nullptr},
        ToldRow{0, "MsgBox", 0x12, 0, 1119, 0, 2, {{0x28, 8}, {0x28, 8}, {0x12, 7}}, nullptr},
        ToldRow{0, "Ofs", 0x12, 0, 562, 0, 0, {{0x800, 4}}, nullptr},
        ToldRow{0, "PutChar", 0, 0, 1305, 0, 0, {{0x24, 2}}, nullptr},
        ToldRow{0, "Query", 0, 0, 0, 2, 0, {}, nullptr},
        ToldRow{1, "QueryInt", 0, 0, 0, 5, 0, {}, nullptr},
        ToldRow{0, "QuickHelp", 0x11, 0, 349, 0, 0, {{0x7000, 3}}, nullptr},
        ToldRow{0, "SetMenuBar", 0x12, 0, 895, 0, 0, {{0x5C12, 3}}, nullptr},
        ToldRow{0, "Str", 0x28, 32, 780, 0, 1, {{0x12, 4}, {0x12, 3}}, nullptr},
        ToldRow{0, "SubStr", 0x28, 255, 774, 0, 1, {{0x28, 5}, {0x12, 3}, {0x12, 3}}, nullptr},
        ToldRow{0, "Unknown", 0, 0, 0, 0, 0, {}, nullptr},
        ToldRow{0, "Write", 0, 0, 274, 10, 0, {}, nullptr},
        ToldRow{0, "WriteLine", 0, 0, 275, 10, 0, {}, nullptr}),
    [](const testing::TestParamInfo<ToldRow>& row_info) {
      // gtest test names may not contain '+', so "AbandonFile+" becomes "AbandonFileP".
      std::string name(row_info.param.name);
      std::replace(name.begin(), name.end(), '+', 'P');
      return name;
    });

struct LookupCase {
  const char* name;
  bool internal_mode;
  // Names the row the lookup should return, compared by name.
  const char* found;  // null: not found
};

void PrintTo(const LookupCase& c, std::ostream* out) {
  *out << '"' << c.name << (c.internal_mode ? "\" internal" : "\"");
}

class CommandLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(CommandLookupTest, FindsVisibleCommandsIgnoringCase) {
  const LookupCase& c = GetParam();
  // internal_mode decides whether hidden rows can be found.
  const BuiltinCommand* found = FindBuiltinCommand(c.name, c.internal_mode);
  if (c.found == nullptr) {
    // The streamed message is only evaluated when the check fails, so found is non-null whenever
    // it is dereferenced here.
    EXPECT_EQ(found, nullptr) << c.name << " found " << found->name;
  } else {
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->name, c.found);
  }
  // The symbol table hands in the hash it has made already.
  EXPECT_EQ(FindBuiltinCommand(c.name, MakeNameKey(c.name).hash, c.internal_mode), found);
}

// Lookup ignores case in both modes. Hidden rows (GetData, QueryInt) are found only in internal
// mode. Prefixes, longer names, a leading '_' or digit, a first byte above ASCII, the empty name
// and an unknown name all give null.
INSTANTIATE_TEST_SUITE_P(
    CommandTable, CommandLookupTest,
    testing::Values(
        LookupCase{"Down", false, "Down"}, LookupCase{"DOWN", false, "Down"},
        LookupCase{"down", true, "Down"}, LookupCase{"abandoneditor", false, "AbandonEditor"},
        LookupCase{"zoomwindow", false, "ZoomWindow"},
        LookupCase{"IS32BITAPP", false, "is32BitApp"}, LookupCase{"fread2", true, "fRead2"},
        LookupCase{"AbandonFile+", false, "AbandonFile+"}, LookupCase{"GetData", false, nullptr},
        LookupCase{"getdata", true, "GetData"}, LookupCase{"QueryInt", false, nullptr},
        LookupCase{"queryint", true, "QueryInt"}, LookupCase{"_Down", false, nullptr},
        LookupCase{"_Down", true, nullptr}, LookupCase{"_", true, nullptr},
        LookupCase{"", true, nullptr}, LookupCase{"Dow", false, nullptr},
        LookupCase{"Downs", false, nullptr}, LookupCase{"1Down", false, nullptr},
        LookupCase{"\xC4own", true, nullptr}, LookupCase{"GetDataX", true, nullptr},
        LookupCase{"Main", true, nullptr}));

TEST(CommandLookupTest, EveryRowIsFoundByItsOwnNameInInternalMode) {
  for (const BuiltinCommand& command : Table()) {
    std::string lower(command.name);
    for (char& c : lower) c = LowerChar(c);
    // The same pointer comes back, so lookup returns the table row itself. Outside internal mode,
    // hidden rows stay invisible even under their exact name.
    EXPECT_EQ(FindBuiltinCommand(lower, true), &command);
    EXPECT_EQ(FindBuiltinCommand(command.name, false), command.hidden ? nullptr : &command);
  }
}

}  // namespace
}  // namespace zu32
