/*
 * Checks the built-in table of editor variables against fixed expectations: its size and
 * case-insensitive order, which variables sit in integer or string slots of the configuration area
 * and at which byte offsets, which are backed by command numbers, which are unused, their access
 * bits and types, and how FindEditorVariable resolves names. The tests only read the table through
 * EditorVariables() and FindEditorVariable, so they share no state and can run in any order. The
 * hand-written lists here (slot lists, command cases, access exceptions) compare whole sets, so
 * they must change together with the table.
 */
#include "config/editor_variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "config/config_area_layout.h"
#include "source/text.h"

namespace zu32 {
namespace {

using Variables = std::span<const EditorVariable, kEditorVariableCount>;

// Short aliases for the access bits, so the cases below can combine them with | and compare them
// with EditorVariable::access, which the slot tests expect to be 0 for variables without an
// exception.
constexpr uint16_t kCannotSet = EditorVariable::kCannotSet;
constexpr uint16_t kCannotQuery = EditorVariable::kCannotQuery;
constexpr uint16_t kNotInConfig = EditorVariable::kNotInConfig;
constexpr uint16_t kSetByCommand = EditorVariable::kSetByCommand;
constexpr uint16_t kQueryByCommand = EditorVariable::kQueryByCommand;

// Looks the name up in internal mode, which also finds hidden variables. A missing name records a
// non-fatal failure and returns a static default-constructed entry, so the calling test keeps
// running and reads fields from it instead of dereferencing null.
const EditorVariable& Get(std::string_view name) {
  const EditorVariable* found = FindEditorVariable(name, true);
  if (found == nullptr) ADD_FAILURE() << "no variable " << name;
  static const EditorVariable kNone{};
  return found ? *found : kNone;
}

// Counts the table entries for which the predicate, passed as a pointer to a const member function
// such as &EditorVariable::HasSlot, returns true.
size_t CountIf(bool (EditorVariable::*test)() const) {
  Variables all = EditorVariables();
  return std::count_if(all.begin(), all.end(),
                       [&](const EditorVariable& v) { return (v.*test)(); });
}

TEST(EditorVariableTableTest, HoldsEveryVariableSortedByName) {
  Variables all = EditorVariables();
  // The span's extent is kEditorVariableCount, so this pins that constant at 279.
  ASSERT_EQ(all.size(), 279u);
  // Each neighbouring pair is compared ignoring case and both names are reported on failure; a
  // zero result, two names equal ignoring case, also fails.
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_GT(CompareTextIgnoringCase(all[i - 1].name, all[i].name), 0)
        << all[i - 1].name << " before " << all[i].name;
  }
  EXPECT_EQ(all.front().name, "AltBlockAttr");
  EXPECT_EQ(all.back().name, "ZeroBasedTab");
}

TEST(EditorVariableTableTest, NamesFitTheNameIndexSlot) {
  // Checked per variable so that a failure names the variable whose name is longer than 31 bytes.
  for (const EditorVariable& v : EditorVariables()) EXPECT_LE(v.name.size(), 31u) << v.name;
}

TEST(EditorVariableTableTest, GroupCounts) {
  // The groups add up to the whole table: 184 integer plus 25 string gives the 209 slotted ones,
  // and 209 + 30 command-backed + 40 unused = 279.
  EXPECT_EQ(CountIf(&EditorVariable::HasSlot), 209u);
  EXPECT_EQ(CountIf(&EditorVariable::InIntegerSlot), 184u);
  EXPECT_EQ(CountIf(&EditorVariable::InStringSlot), 25u);
  EXPECT_EQ(CountIf(&EditorVariable::IsCommandBacked), 30u);
  EXPECT_EQ(kEditorVariableCount - CountIf(&EditorVariable::IsUsed), 40u);
}

TEST(EditorVariableTableTest, HiddenVariables) {
  // A std::set makes the comparison ignore table order; these eight are the names
  // FindEditorVariable returns only in internal mode, as the last test checks.
  std::set<std::string> hidden;
  for (const EditorVariable& v : EditorVariables()) {
    if (v.hidden) hidden.insert(std::string(v.name));
  }
  EXPECT_EQ(hidden, (std::set<std::string>{"PathToExe", "SaveSettingsEnd", "MenuBarY", "HiFind",
                                           "ReadInUse", "HelpLevel", "FooterLen", "BorderFlags"}));
}

// Integer slot n lists the variables that live in it; empty for the slots
// that no variable names (73 and 74 hold the configured StartupVideoMode).
const std::vector<std::vector<std::string>> kIntegerSlotVariables = {
    {"WinClipFormat"},
    {"TextAttr"},
    {"BlockAttr"},
    {"CursorInBlockAttr"},
    {"CursorAttr"},
    {"HiLiteAttr"},
    {"MenuTextAttr"},
    {"MenuTextLtrAttr"},
    {"MenuBorderAttr"},
    {"MenuSelectAttr"},
    {"MenuSelectLtrAttr"},
    {"MenuGrayAttr"},
    {"MenuSelectGrayAttr"},
    {"CurrWinBorderAttr"},
    {"OtherWinBorderAttr"},
    {"EOFMarkerAttr"},
    {"MsgAttr"},
    {"StatusLineAttr"},
    {"LineNumbersAttr"},
    {"HelpReplaceAttr", "HelpSubTopicAttr", "HelpTextAttr", "HelpTopicAttr"},
    {"HelpBoldAttr"},
    {"HelpItalicsAttr"},
    {"HelpInfoAttr"},
    {"HelpLinkAttr"},
    {},
    {},
    {},
    {"HelpSelectAttr"},
    {"Directive1Attr"},
    {"Directive2Attr"},
    {"Directive3Attr"},
    {"MultiLnDlmt1Attr"},
    {"MultiLnDlmt2Attr"},
    {"MultiLnDlmt3Attr"},
    {"SingleLnDlmt1Attr"},
    {"SingleLnDlmt2Attr"},
    {"SingleLnDlmt3Attr"},
    {"Quote1Attr"},
    {"Quote2Attr"},
    {"Quote3Attr"},
    {"ToEOL1Attr"},
    {"ToEOL2Attr"},
    {"ToEOL3Attr"},
    {"KeyWords1Attr"},
    {"KeyWords2Attr"},
    {"KeyWords3Attr"},
    {"KeyWords4Attr"},
    {"KeyWords5Attr"},
    {"KeyWords6Attr"},
    {"KeyWords7Attr"},
    {"KeyWords8Attr"},
    {"KeyWords9Attr"},
    {"IncompleteQuoteAttr"},
    {"NumberAttr"},
    {"DateSeparator"},
    {"TimeSeparator"},
    {"MouseRepeatDelay"},
    {"LineDrawChar"},
    {"PickFileFlags"},
    {"StartupFlags"},
    {"GuiStartupFlags"},
    {"KbdFlags"},
    {"ConFlags"},
    {"PriorityFlags"},
    {"FontSize"},
    {"FontFlags"},
    {"FontCharSet"},
    {"WinPosLeft"},
    {"WinPosTop"},
    {"PrinterFontSize"},
    {"PrinterFontFlags"},
    {"CursorTabWidth"},
    {"StartupAnsiColor"},
    {},
    {},
    {},
    {"CenterFinds"},
    {"ChangeShellPrompt"},
    {"EquateEnhancedKbd"},
    {"InsertLineBlocksAbove"},
    {"LoadWildFromDOS"},
    {"LoadWildFromInside"},
    {"MakeBackups"},
    {"PrintLineNumbers"},
    {"PrintPause"},
    {"PrintUseScreenFont"},
    {"ProtectedSaves"},
    {"QuitToPrompt"},
    {"RemoveTrailingWhite"},
    {"ReturnEqNextLine"},
    {"ShowHelpLine"},
    {"ShowStatusLine"},
    {"ShowMainMenu"},
    {"Beep"},
    {"StatusLineAtTop"},
    {"UnMarkAfterPaste"},
    {"UseCurrLineIfNoBlock"},
    {"UseMouse"},
    {"PickFileChangesDir"},
    {"RestoreDirOnExit"},
    {"StatusLineUpdating"},
    {"PersistentHistory"},
    {"PersistentRecentFiles"},
    {"TemplateExpansion"},
    {"ZeroBasedTab"},
    {"ShowSyntaxHilite"},
    {"DetabColumnBlocks"},
    {"KeepUndoBeyondSave"},
    {"UseCommonDialogs"},
    {"TabShiftsBlock"},
    {"DetabOnLoad"},
    {"EntabOnSave"},
    {"SingleInstance"},
    {"SynHiInBlocks"},
    {"SearchCurrentDirectory"},
    {},
    {"EOFType"},
    {"DateFormat"},
    {"DisplayBoxed"},
    {"EOLType"},
    {"KillMax"},
    {"LeftMargin"},
    {"LineDrawType"},
    {"MaxHistorySize"},
    {"MaxHistoryPerList"},
    {"MaxRecentFiles"},
    {"CurrHistoryList"},
    {"MouseHoldTime"},
    {"MsgLevel"},
    {"PrintBotMargin"},
    {"PrintCopies"},
    {"PrintFirstPage"},
    {"PrintLastPage"},
    {"PrintLeftMargin"},
    {"PrintLineSpacing"},
    {"PrintLinesPerPage"},
    {"PrintRightMargin"},
    {"PrintTopMargin"},
    {"RightMargin"},
    {"SaveState"},
    {"TabType"},
    {"TimeFormat"},
    {"ParaEndStyle"},
    {"FileLocking"},
    {"HelpLineDelay"},
    {"MouseBlockType"},
    {},
    {"AutoIndent"},
    {"CurrWinBorderType"},
    {"Cursor"},
    {"ExpandTabs"},
    {"InsertCursorSize"},
    {"Insert"},
    {"LineDrawing"},
    {"OverwriteCursorSize"},
    {"ShowEofMarker"},
    {"ShowLineNumbers"},
    {"StatusLineFillChar"},
    {"TabWidth"},
    {"SpecialEffects"},
    {"OtherWinBorderType"},
    {"WordWrap"},
    {"Transparency"},
    {"KeepWinOnTop"},
    {"SaveSettingsEnd"},
    {"X1"},
    {"Y1"},
    {"MouseKey"},
    {"MouseX"},
    {"MouseY"},
    {"LastMouseKey"},
    {"LastMouseX"},
    {"LastMouseY"},
    {"MouseEnabled"},
    {"LastKey"},
    {"Key"},
    {},
    {},
    {"ReadFlags"},
    {"Break"},
    {},
    {},
    {"QuittingFile"},
    {"MenuBarY"},
    {"HiFind"},
    {"ReadInUse"},
    {"Redrawn"},
    {"StatusLineRow"},
    {"HelpLevel"},
    {"FooterLen"},
    {"BorderFlags"},
    {"CodePage"},
    {"ThousandsSeparator"}};

// String slot n holds exactly the nth name; the 25 entries must match kStringSlotCount.
const std::vector<std::string> kStringSlotVariables = {
    "HelpFile",   "DosCmdLine",  "MacroCmdLine",      "PickFilePath", "StartupPath",
    "LoadDir",    "PathToExe",   "ListHeader",        "ListFooter",   "PromptString",
    "ListTitle",  "FindOptions", "ReplaceOptions",    "OLMPath",      "KbdPath",
    "DefaultExt", "VarTabs",     "WordSet",           "PrintHeader",  "PrintFooter",
    "BackupExt",  "BackupPath",  "PickFileSortOrder", "FontName",     "PrinterFontName"};

TEST(EditorVariableSlotTest, EveryIntegerSlotHoldsItsVariables) {
  // The list has 193 entries, 12 of them empty; 181 named slots plus the three extra sharers of
  // slot 19 give the 184 integer-slot variables counted in GroupCounts.
  ASSERT_EQ(kIntegerSlotVariables.size(), kIntegerSlotCount);
  std::map<uint32_t, std::vector<std::string>> found;
  for (const EditorVariable& v : EditorVariables()) {
    // Names are pushed in table order, so an expected vector with several names must list them in
    // that same order.
    if (v.InIntegerSlot()) found[v.location].push_back(std::string(v.name));
  }
  for (size_t slot = 0; slot < kIntegerSlotCount; ++slot) {
    // operator[] inserts an empty vector for a slot that no variable uses, which then matches the
    // empty expected entries.
    EXPECT_EQ(found[static_cast<uint32_t>(slot)], kIntegerSlotVariables[slot]) << "slot " << slot;
  }
  // After the loop every slot from 0 to kIntegerSlotCount - 1 is a key, so any additional key is a
  // location past the last slot.
  EXPECT_EQ(found.size(), kIntegerSlotCount) << "a location beyond the last integer slot";
}

TEST(EditorVariableSlotTest, EveryStringSlotHoldsItsVariable) {
  ASSERT_EQ(kStringSlotVariables.size(), kStringSlotCount);
  std::map<uint32_t, std::vector<std::string>> found;
  for (const EditorVariable& v : EditorVariables()) {
    if (v.InStringSlot()) found[v.location].push_back(std::string(v.name));
  }
  // Checked before the loop, whose operator[] would otherwise add missing slots and hide a gap.
  ASSERT_EQ(found.size(), kStringSlotCount);
  for (size_t slot = 0; slot < kStringSlotCount; ++slot) {
    // Each string slot has exactly one variable, with no sharing as in integer slot 19.
    EXPECT_EQ(found[static_cast<uint32_t>(slot)],
              std::vector<std::string>{kStringSlotVariables[slot]})
        << "slot " << slot;
  }
}

TEST(EditorVariableSlotTest, OnlySlotNineteenIsShared) {
  std::map<uint32_t, int> users;
  for (const EditorVariable& v : EditorVariables()) {
    if (v.InIntegerSlot()) ++users[v.location];
  }
  // Slot 19, the four Help*Attr names, must have four users and every other used slot exactly one.
  for (auto [slot, count] : users) EXPECT_EQ(count, slot == 19 ? 4 : 1) << "slot " << slot;
  // count() does not insert, unlike operator[], so these confirm that no variable names either
  // StartupVideoMode slot.
  EXPECT_EQ(users.count(kStartupVideoModeHighSlot), 0u);
  EXPECT_EQ(users.count(kStartupVideoModeLowSlot), 0u);
}

TEST(EditorVariableSlotTest, SlotOffsetsInTheArea) {
  // Insert is slot 152 and TabWidth slot 158, and their offsets differ by 12 bytes, two per
  // integer slot; HelpFile is string slot 0, PickFileSortOrder slot 22 and PrinterFontName slot
  // 24.
  EXPECT_EQ(IntegerSlotOffset(Get("TabWidth").location), 3927u);
  EXPECT_EQ(IntegerSlotOffset(Get("Insert").location), 3915u);
  EXPECT_EQ(StringSlotOffset(Get("HelpFile").location), 331u);
  EXPECT_EQ(StringSlotOffset(Get("PickFileSortOrder").location), 3525u);
  EXPECT_EQ(StringSlotOffset(Get("PrinterFontName").location), 3574u);
}

// One command-backed variable: its name, the command number expected in location, and whether it
// may also be set.
struct CommandCase {
  const char* name;
  uint32_t command;
  bool settable;
};

// GoogleTest finds this overload through argument-dependent lookup, so failure messages show the
// variable name instead of the struct's raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandBackedTest : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandBackedTest, CarriesItsCommand) {
  const CommandCase& c = GetParam();
  const EditorVariable& v = Get(c.name);
  EXPECT_TRUE(v.IsCommandBacked());
  EXPECT_TRUE(v.IsUsed());
  EXPECT_FALSE(v.hidden);
  EXPECT_EQ(v.location, c.command);
  // Settable variables carry both command bits, read-only ones only the query bit.
  EXPECT_EQ(v.access, c.settable ? kSetByCommand | kQueryByCommand : kQueryByCommand);
  // A settable variable queries with the next command number: Marking stores 316 and queries with
  // 317, while ScreenRows queries with its own 307.
  EXPECT_EQ(v.QueryCommand(), c.settable ? c.command + 1 : c.command);
  // UIFilename is the only string among the thirty; all the others are integers.
  EXPECT_EQ(v.type, std::string_view(c.name) == "UIFilename" ? EditorVariableType::kString
                                                             : EditorVariableType::kInteger);
}

INSTANTIATE_TEST_SUITE_P(AllThirty, CommandBackedTest,
                         testing::ValuesIn(std::vector<CommandCase>{
                             {"ScreenCols", 306, false},       {"ScreenRows", 307, false},
                             {"WindowCols", 311, false},       {"WindowRows", 312, false},
                             {"Marking", 316, true},           {"WindowX1", 326, false},
                             {"WindowY1", 327, false},         {"PopWinX1", 363, false},
                             {"PopWinY1", 364, false},         {"CurrVideoMode", 394, true},
                             {"CurrAnsiColor", 447, true},     {"Attr", 514, true},
                             {"BlockBegCol", 525, false},      {"BlockEndCol", 526, false},
                             {"KbdMacroRecording", 549, true}, {"KbdMacroRunning", 551, true},
                             {"PopWinCols", 555, false},       {"PopWinRows", 556, false},
                             {"BufferFlags", 575, false},      {"OutputDriver", 588, false},
                             {"BlockBegLine", 796, false},     {"BlockEndLine", 797, false},
                             {"IdleTime", 865, false},         {"KbdId", 878, false},
                             {"ClipBoardId", 936, true},       {"ViewFindsId", 938, true},
                             {"BlockId", 940, false},          {"UIFilename", 941, false},
                             {"CaptureId", 950, true},         {"StartupVideoMode", 962, true},
                         }));

TEST(CommandBackedTest, ThirtyOfThem) {
  // Repeating the count makes sure no command-backed variable exists beyond the thirty parameter
  // cases above.
  EXPECT_EQ(CountIf(&EditorVariable::IsCommandBacked), 30u);
  EXPECT_EQ(Get("Marking").SetCommand(), 316u);
  EXPECT_EQ(Get("Marking").QueryCommand(), 317u);
  EXPECT_EQ(Get("ScreenRows").QueryCommand(), 307u);
}

TEST(NotUsedVariableTest, FortyWithoutStorage) {
  std::set<std::string> not_used;
  for (const EditorVariable& v : EditorVariables()) {
    // Every unused entry must have location 0, no command, no slot and no hidden flag.
    if (v.IsUsed()) continue;
    not_used.insert(std::string(v.name));
    EXPECT_EQ(v.location, 0u) << v.name;
    EXPECT_FALSE(v.IsCommandBacked()) << v.name;
    EXPECT_FALSE(v.HasSlot()) << v.name;
    EXPECT_FALSE(v.hidden) << v.name;
    // Only LeftHandedMouse carries a not-used message; every other unused variable has empty text.
    std::string expected_text = v.name == "LeftHandedMouse"
                                    ? "Instead, use the Windows Control Panel to set this option"
                                    : "";
    EXPECT_EQ(v.not_used_text, expected_text) << v.name;
  }
  // rfind at position 0 can only match at the start, so this is a prefix test; 26 unused names
  // begin with Alt.
  size_t alt = std::count_if(not_used.begin(), not_used.end(),
                             [](const std::string& n) { return n.rfind("Alt", 0) == 0; });
  EXPECT_EQ(alt, 26u);
  // std::set orders by byte value, so erasing everything before Alu removes the 26 Alt names and
  // leaves 40 - 26 = 14.
  not_used.erase(not_used.begin(), not_used.lower_bound("Alu"));
  EXPECT_EQ(not_used, (std::set<std::string>{
                          "AnsiColor", "AttrSet", "EliminateSnow", "LeftHandedMouse", "MaxEMS",
                          "MaxXMS", "PrintAddFF", "PrintDevice", "PrintInit", "PrintUseFF",
                          "StartupAttrSet", "SwapPath", "UseEnhancedKbd", "UseExtendedKbdDriver"}));
}

TEST(NotUsedVariableTest, AltNamesOutsideHelpCanNeitherBeSetNorQueried) {
  int neither = 0;
  for (const EditorVariable& v : EditorVariables()) {
    // substr starting at 0 never throws and clamps to the name's length, so short names just
    // compare unequal.
    if (v.name.substr(0, 3) != "Alt") continue;
    bool help = v.name.substr(0, 7) == "AltHelp";
    // AltHelp names have no restriction bits and every other Alt name has both cannot bits; 17
    // names are of the second kind.
    EXPECT_EQ(v.access, help ? 0 : kCannotSet | kCannotQuery) << v.name;
    if (!help) ++neither;
  }
  EXPECT_EQ(neither, 17);
  // AttrSet is unused but lacks the Alt prefix, and carries only kNotInConfig.
  EXPECT_EQ(Get("AttrSet").access, kNotInConfig);
}

// A slotted variable whose access is not 0, together with its expected bits.
struct AccessCase {
  const char* name;
  uint16_t access;
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class SlotAccessTest : public testing::TestWithParam<AccessCase> {};

TEST_P(SlotAccessTest, HasItsException) {
  EXPECT_EQ(Get(GetParam().name).access, GetParam().access);
  // HasSlot confirms that the exception is a slotted variable, the group covered by the companion
  // test below.
  EXPECT_TRUE(Get(GetParam().name).HasSlot());
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, SlotAccessTest,
    testing::Values(AccessCase{"MouseEnabled", kCannotSet}, AccessCase{"StatusLineRow", kCannotSet},
                    AccessCase{"CodePage", kCannotSet | kNotInConfig},
                    AccessCase{"HelpFile", kNotInConfig}, AccessCase{"MsgLevel", kNotInConfig},
                    AccessCase{"Cursor", kNotInConfig}, AccessCase{"Break", kNotInConfig},
                    AccessCase{"HelpLevel", kNotInConfig},
                    AccessCase{"ThousandsSeparator", kNotInConfig}));

TEST(SlotAccessTest, OtherSlotVariablesHaveFullAccess) {
  // Must list the same nine names as the Exceptions instantiation; every other slotted variable
  // must have access 0.
  const std::set<std::string_view> exceptions = {
      "MouseEnabled", "StatusLineRow", "CodePage",  "HelpFile",          "MsgLevel",
      "Cursor",       "Break",         "HelpLevel", "ThousandsSeparator"};
  for (const EditorVariable& v : EditorVariables()) {
    if (v.HasSlot() && !exceptions.count(v.name)) {
      EXPECT_EQ(v.access, 0) << v.name;
    }
  }
}

TEST(EditorVariableTypeTest, StringSlotsHoldStrings) {
  for (const EditorVariable& v : EditorVariables()) {
    if (v.HasSlot()) {
      // For slotted variables the type is string exactly when the slot is a string slot, checked
      // in both directions.
      EXPECT_EQ(v.type == EditorVariableType::kString, v.InStringSlot()) << v.name;
    }
  }
}

TEST(EditorVariableTypeTest, RangeLimitedVariablesAreIntegers) {
  // The names run from EOFType to MouseBlockType in slot order, then from AutoIndent to
  // Transparency, skipping Cursor, ExpandTabs, Insert, LineDrawing, ShowEofMarker and
  // ShowLineNumbers.
  for (const char* name :
       {"EOFType",           "DateFormat",          "DisplayBoxed",       "EOLType",
        "KillMax",           "LeftMargin",          "LineDrawType",       "MaxHistorySize",
        "MaxHistoryPerList", "MaxRecentFiles",      "CurrHistoryList",    "MouseHoldTime",
        "MsgLevel",          "PrintBotMargin",      "PrintCopies",        "PrintFirstPage",
        "PrintLastPage",     "PrintLeftMargin",     "PrintLineSpacing",   "PrintLinesPerPage",
        "PrintRightMargin",  "PrintTopMargin",      "RightMargin",        "SaveState",
        "TabType",           "TimeFormat",          "ParaEndStyle",       "FileLocking",
        "HelpLineDelay",     "MouseBlockType",      "AutoIndent",         "CurrWinBorderType",
        "InsertCursorSize",  "OverwriteCursorSize", "StatusLineFillChar", "TabWidth",
        "SpecialEffects",    "OtherWinBorderType",  "WordWrap",           "Transparency"}) {
    EXPECT_EQ(Get(name).type, EditorVariableType::kInteger) << name;
  }
}

TEST(EditorVariableTypeTest, InsertToggles) {
  // Insert is boolean rather than integer, yet it sits in integer slot 152.
  EXPECT_EQ(Get("Insert").type, EditorVariableType::kBoolean);
  EXPECT_EQ(Get("Insert").location, 152u);
}

// One lookup: the text, whether internal mode is on, and the expected table name.
struct LookupCase {
  const char* name;
  bool internal_mode;
  const char* expected;  // null: not found
};

void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << '"';
  // Bytes outside printable ASCII print as \x escapes so that test names stay readable; std::dec
  // resets the stream so later numbers are not printed in hex.
  for (const char* p = c.name; *p != '\0'; ++p) {
    unsigned char byte = static_cast<unsigned char>(*p);
    if (byte >= 0x20 && byte < 0x7f) {
      *os << *p;
    } else {
      *os << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    }
  }
  *os << (c.internal_mode ? "\" internal" : "\"");
}

class FindEditorVariableTest : public testing::TestWithParam<LookupCase> {};

TEST_P(FindEditorVariableTest, FindsByNameIgnoringCase) {
  const LookupCase& c = GetParam();
  const EditorVariable* found = FindEditorVariable(c.name, c.internal_mode);
  // A found entry is compared by its table name, which may differ in case from the text that was
  // looked up.
  if (c.expected == nullptr) {
    EXPECT_EQ(found, nullptr) << c.name;
  } else {
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->name, c.expected);
  }
}

// Prefixes and extensions of a name fail, so matching is on the whole name. Text that is empty,
// starts with _, a digit or [, or holds a byte outside ASCII fails even in internal mode. The
// hidden names PathToExe and BorderFlags are found only in internal mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindEditorVariableTest,
    testing::Values(
        LookupCase{"TabWidth", false, "TabWidth"}, LookupCase{"tabwidth", false, "TabWidth"},
        LookupCase{"TABWIDTH", false, "TabWidth"}, LookupCase{"olmpath", false, "OLMPath"},
        LookupCase{"altblockattr", false, "AltBlockAttr"},
        LookupCase{"ZEROBASEDTAB", false, "ZeroBasedTab"}, LookupCase{"x1", false, "X1"},
        LookupCase{"Y1", false, "Y1"}, LookupCase{"TabWidt", false, nullptr},
        LookupCase{"TabWidthX", false, nullptr}, LookupCase{"_TabWidth", true, nullptr},
        LookupCase{"_", true, nullptr}, LookupCase{"", true, nullptr},
        LookupCase{"1X", true, nullptr}, LookupCase{"[abc", true, nullptr},
        LookupCase{"\xe9tat", true, nullptr}, LookupCase{"Tab\xd7idth", true, nullptr},
        LookupCase{"PathToExe", false, nullptr}, LookupCase{"pathtoexe", true, "PathToExe"},
        LookupCase{"BorderFlags", false, nullptr}, LookupCase{"BorderFlags", true, "BorderFlags"},
        LookupCase{"QuirkyName", true, nullptr}));

TEST(FindEditorVariableTest, FindsEveryVariableByItsOwnNameInAnyCase) {
  for (const EditorVariable& v : EditorVariables()) {
    std::string lower(v.name), upper(v.name);
    for (char& c : lower) c = LowerChar(c);
    for (char& c : upper) c = UpperChar(c);
    for (const std::string& name : {lower, upper}) {
      // The result must be the address of the table entry itself; outside internal mode a hidden
      // entry gives null.
      EXPECT_EQ(FindEditorVariable(name, true), &v) << name;
      EXPECT_EQ(FindEditorVariable(name, false), v.hidden ? nullptr : &v) << name;
    }
  }
}

}  // namespace
}  // namespace zu32
