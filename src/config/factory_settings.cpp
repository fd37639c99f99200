/*
 * Builds the editor's shipped configuration area at compile time. The string and integer default
 * rows each name their slot, and a static_assert checks that each row sits at its own index and
 * that each string fits its slot. BuildFactoryImage then writes the signature, the version, the
 * origin, empty entry-point and key markers, and every row into a zeroed byte image. The rows and
 * the finished image are handed out as fixed-size spans over constant storage, so every caller
 * reads one shared copy.
 */
#include "config/factory_settings.h"

#include <array>

#include "config/config_area.h"

namespace zu32 {
namespace {

// A character set as the editor keeps it: bit n of byte k stands for
// character 8k + n. `ranges` lists pairs of first and last characters.
constexpr std::array<char, 32> CharacterSet(std::string_view ranges) {
  // Zero-initialised, so only characters covered by some range are in the set.
  std::array<char, 32> set{};
  // Steps through the text in pairs. With an odd-length argument the last lone character is
  // ignored, and a pair whose first character is above its last adds nothing.
  for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
    // Characters are taken as unsigned so that bytes above 127 land in bytes 16 to 31 instead of
    // at a negative index.
    for (int c = static_cast<unsigned char>(ranges[i]);
         c <= static_cast<unsigned char>(ranges[i + 1]); ++c) {
      // For '_' (95): byte 95 / 8 = 11 and bit 95 % 8 = 7, so set[11] gains 0x80.
      set[c / 8] = static_cast<char>(set[c / 8] | (1 << (c % 8)));
    }
  }
  return set;
}

// Digits, A-Z, underscore and a-z. For '0'..'9' (48..57) this sets bits 0-7 of byte 6 and bits 0-1
// of byte 7.
constexpr std::array<char, 32> kWordSet = CharacterSet("09AZ__az");
// The editor's own encoding of its variable tab stops.
constexpr std::array<char, 32> kVarTabs = {0x10, 0x01, 0x01, 0x01, 0x00, 0x01};

// Views all 32 bytes rather than stopping at the first zero byte, so the zero bytes inside a set
// stay part of the default's length.
constexpr std::string_view Bytes(const std::array<char, 32>& bytes) {
  return {bytes.data(), bytes.size()};
}

// Row n must describe slot n, which is checked below; an empty value gives a slot whose length is
// 0.
constexpr std::array<StringSlotDefault, kStringSlotCount> kStringSlots = {{
    {0, "HelpFile", "olmhelp"},
    {1, "DosCmdLine", ""},
    {2, "MacroCmdLine", ""},
    {3, "PickFilePath", ""},
    {4, "StartupPath", ""},
    {5, "LoadDir", ""},
    {6, "PathToExe", ""},
    {7, "ListHeader", ""},
    {8, "ListFooter", ""},
    {9, "PromptString", ""},
    {10, "ListTitle", ""},
    {11, "FindOptions", "I"},
    {12, "ReplaceOptions", ""},
    {13, "OLMPath", ""},
    {14, "KbdPath", ""},
    {15, "DefaultExt", "ui s si c cpp h java pas inc bat prg txt doc html asm"},
    {16, "VarTabs", Bytes(kVarTabs)},
    {17, "WordSet", Bytes(kWordSet)},
    {18, "PrintHeader", ""},
    {19, "PrintFooter", ""},
    {20, "BackupExt", ".bak"},
    {21, "BackupPath", ""},
    {22, "PickFileSortOrder", "f"},
    {23, "FontName", "Courier New"},
    {24, "PrinterFontName", "Courier New"},
}};

// Slots 73 and 74 carry a configured StartupVideoMode, high half first;
// the variable itself is read and set through a command.
constexpr std::array<IntegerSlotDefault, kIntegerSlotCount> kIntegerSlots = {{
    {0, "WinClipFormat", 7},
    {1, "TextAttr", 240},
    {2, "BlockAttr", 15},
    {3, "CursorInBlockAttr", 112},
    {4, "CursorAttr", 176},
    {5, "HiLiteAttr", 116},
    {6, "MenuTextAttr", 112},
    {7, "MenuTextLtrAttr", 116},
    {8, "MenuBorderAttr", 112},
    {9, "MenuSelectAttr", 31},
    {10, "MenuSelectLtrAttr", 28},
    {11, "MenuGrayAttr", 120},
    {12, "MenuSelectGrayAttr", 23},
    {13, "CurrWinBorderAttr", 240},
    {14, "OtherWinBorderAttr", 241},
    {15, "EOFMarkerAttr", 112},
    {16, "MsgAttr", 112},
    {17, "StatusLineAttr", 31},
    {18, "LineNumbersAttr", 112},
    {19, "HelpReplaceAttr HelpSubTopicAttr HelpTextAttr HelpTopicAttr", 23},
    {20, "HelpBoldAttr", 31},
    {21, "HelpItalicsAttr", 29},
    {22, "HelpInfoAttr", 26},
    {23, "HelpLinkAttr", 30},
    {24, "", 0},
    {25, "", 0},
    {26, "", 0},
    {27, "HelpSelectAttr", 113},
    {28, "Directive1Attr", 244},
    {29, "Directive2Attr", 244},
    {30, "Directive3Attr", 244},
    {31, "MultiLnDlmt1Attr", 242},
    {32, "MultiLnDlmt2Attr", 242},
    {33, "MultiLnDlmt3Attr", 242},
    {34, "SingleLnDlmt1Attr", 242},
    {35, "SingleLnDlmt2Attr", 242},
    {36, "SingleLnDlmt3Attr", 242},
    {37, "Quote1Attr", 245},
    {38, "Quote2Attr", 245},
    {39, "Quote3Attr", 245},
    {40, "ToEOL1Attr", 242},
    {41, "ToEOL2Attr", 242},
    {42, "ToEOL3Attr", 242},
    {43, "KeyWords1Attr", 249},
    {44, "KeyWords2Attr", 246},
    {45, "KeyWords3Attr", 253},
    {46, "KeyWords4Attr", 252},
    {47, "KeyWords5Attr", 243},
    {48, "KeyWords6Attr", 243},
    {49, "KeyWords7Attr", 249},
    {50, "KeyWords8Attr", 249},
    {51, "KeyWords9Attr", 249},
    {52, "IncompleteQuoteAttr", 192},
    {53, "NumberAttr", 245},
    {54, "DateSeparator", 47},
    {55, "TimeSeparator", 58},
    {56, "MouseRepeatDelay", 0},
    {57, "LineDrawChar", 254},
    {58, "PickFileFlags", 7},
    {59, "StartupFlags", 0},
    {60, "GuiStartupFlags", 73},
    {61, "KbdFlags", 0},
    {62, "ConFlags", 18},
    {63, "PriorityFlags", 1},
    {64, "FontSize", 10},
    {65, "FontFlags", 0},
    {66, "FontCharSet", 0},
    {67, "WinPosLeft", 0},
    {68, "WinPosTop", 0},
    {69, "PrinterFontSize", 10},
    {70, "PrinterFontFlags", 0},
    {71, "CursorTabWidth", 0},
    {72, "StartupAnsiColor", 0},
    {73, "StartupVideoMode", 0},
    {74, "StartupVideoMode", 0},
    {75, "", 0},
    {76, "CenterFinds", 0},
    {77, "ChangeShellPrompt", 1},
    {78, "EquateEnhancedKbd", 1},
    {79, "InsertLineBlocksAbove", 0},
    {80, "LoadWildFromDOS", 1},
    {81, "LoadWildFromInside", 0},
    {82, "MakeBackups", 1},
    {83, "PrintLineNumbers", 0},
    {84, "PrintPause", 0},
    {85, "PrintUseScreenFont", 1},
    {86, "ProtectedSaves", 1},
    {87, "QuitToPrompt", 0},
    {88, "RemoveTrailingWhite", 1},
    {89, "ReturnEqNextLine", 0},
    {90, "ShowHelpLine", 1},
    {91, "ShowStatusLine", 1},
    {92, "ShowMainMenu", 1},
    {93, "Beep", 1},
    {94, "StatusLineAtTop", 1},
    {95, "UnMarkAfterPaste", 1},
    {96, "UseCurrLineIfNoBlock", 0},
    {97, "UseMouse", 1},
    {98, "PickFileChangesDir", 0},
    {99, "RestoreDirOnExit", 1},
    {100, "StatusLineUpdating", 1},
    {101, "PersistentHistory", 1},
    {102, "PersistentRecentFiles", 1},
    {103, "TemplateExpansion", 0},
    {104, "ZeroBasedTab", 0},
    {105, "ShowSyntaxHilite", 1},
    {106, "DetabColumnBlocks", 1},
    {107, "KeepUndoBeyondSave", 0},
    {108, "UseCommonDialogs", 0},
    {109, "TabShiftsBlock", 0},
    {110, "DetabOnLoad", 0},
    {111, "EntabOnSave", 0},
    {112, "SingleInstance", 0},
    {113, "SynHiInBlocks", 0},
    {114, "SearchCurrentDirectory", 1},
    {115, "", 0},
    {116, "EOFType", 2},
    {117, "DateFormat", 4},
    {118, "DisplayBoxed", 1},
    {119, "EOLType", 0},
    {120, "KillMax", 1000},
    {121, "LeftMargin", 0},
    {122, "LineDrawType", 1},
    {123, "MaxHistorySize", 20000},
    {124, "MaxHistoryPerList", 500},
    {125, "MaxRecentFiles", 500},
    {126, "CurrHistoryList", 0},
    {127, "MouseHoldTime", 9},
    {128, "MsgLevel", 2},
    {129, "PrintBotMargin", 0},
    {130, "PrintCopies", 1},
    {131, "PrintFirstPage", 0},
    {132, "PrintLastPage", 0},
    {133, "PrintLeftMargin", 0},
    {134, "PrintLineSpacing", 1},
    {135, "PrintLinesPerPage", 0},
    {136, "PrintRightMargin", 0},
    {137, "PrintTopMargin", 0},
    {138, "RightMargin", 72},
    {139, "SaveState", 0},
    {140, "TabType", 1},
    {141, "TimeFormat", 2},
    {142, "ParaEndStyle", 0},
    {143, "FileLocking", 0},
    {144, "HelpLineDelay", 6},
    {145, "MouseBlockType", 0},
    {146, "", 0},
    {147, "AutoIndent", 1},
    {148, "CurrWinBorderType", 2},
    {149, "Cursor", 1},
    {150, "ExpandTabs", 1},
    {151, "InsertCursorSize", 4},
    {152, "Insert", 1},
    {153, "LineDrawing", 0},
    {154, "OverwriteCursorSize", 2},
    {155, "ShowEofMarker", 1},
    {156, "ShowLineNumbers", 0},
    {157, "StatusLineFillChar", 32},
    {158, "TabWidth", 8},
    {159, "SpecialEffects", 74},
    {160, "OtherWinBorderType", 2},
    {161, "WordWrap", 0},
    {162, "Transparency", 0},
    {163, "KeepWinOnTop", 0},
    {164, "SaveSettingsEnd", 0},
    {165, "X1", 0},
    {166, "Y1", 0},
    {167, "MouseKey", 0},
    {168, "MouseX", 0},
    {169, "MouseY", 0},
    {170, "LastMouseKey", 0},
    {171, "LastMouseX", 0},
    {172, "LastMouseY", 0},
    {173, "MouseEnabled", 0},
    {174, "LastKey", 0},
    {175, "Key", 0},
    {176, "", 0},
    {177, "", 0},
    {178, "ReadFlags", 0},
    {179, "Break", 0},
    {180, "", 0},
    {181, "", 0},
    {182, "QuittingFile", 0},
    {183, "MenuBarY", 0},
    {184, "HiFind", 0},
    {185, "ReadInUse", 0},
    {186, "Redrawn", 0},
    {187, "StatusLineRow", 1},
    {188, "HelpLevel", 0},
    {189, "FooterLen", 0},
    {190, "BorderFlags", 0},
    {191, "CodePage", 0},
    {192, "ThousandsSeparator", 44},
}};

// Walks both tables, so a row out of place or a default longer than its slot's capacity fails the
// build instead of filling the wrong slot or running past the slot's end.
constexpr bool RowsAreInSlotOrder() {
  for (size_t i = 0; i < kStringSlots.size(); ++i) {
    if (kStringSlots[i].slot != i) return false;
    // The capacity is the word BuildFactoryImage writes first in the slot; the text occupies the
    // bytes after the two header words.
    if (kStringSlots[i].value.size() > kStringSlotCapacities[i]) return false;
  }
  for (size_t i = 0; i < kIntegerSlots.size(); ++i) {
    if (kIntegerSlots[i].slot != i) return false;
  }
  return true;
}
static_assert(RowsAreInSlotOrder(), "row n describes slot n, and every default fits its slot");

using Image = std::array<uint8_t, kConfigAreaSize>;

// Low byte first: 20000 (0x4E20) is stored as 0x20, 0x4E.
constexpr void PutWord(Image& image, size_t at, uint16_t value) {
  image[at] = static_cast<uint8_t>(value);
  image[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Every byte becomes 0xFF, so a 4-byte field reads as -1 in two's complement.
constexpr void PutMinusOne(Image& image, size_t at, size_t count) {
  for (size_t i = 0; i < count; ++i) image[at + i] = 0xFF;
}

// Built at compile time, so that a compile starts from a copy.
constexpr Image BuildFactoryImage() {
  // Value-initialised, so every byte that no step below writes, including any gap between slots,
  // stays 0.
  Image image{};
  // Signature, version word and origin byte are the header fields this image fills itself.
  for (size_t i = 0; i < kConfigSignature.size(); ++i) image[i] = kConfigSignature[i];
  PutWord(image, kConfigVersionOffset, kConfigVersion);
  image[kConfigOriginOffset] = kOriginFactory;
  // No entry points, no "KeyAssignments" help topic, no "PromptKeys".
  PutMinusOne(image, kConfigEntryPointsOffset, 4 * kConfigEntryPointCount);
  PutMinusOne(image, kConfigKeyAssignmentsOffset, 4);
  PutMinusOne(image, kConfigPromptKeysOffset, 4);
  // A string slot is its capacity word, then its length word, then the text from offset 4. For
  // BackupExt the length word is 4 and the bytes are ".bak".
  for (const StringSlotDefault& row : kStringSlots) {
    size_t at = StringSlotOffset(row.slot);
    PutWord(image, at, kStringSlotCapacities[row.slot]);
    // The static_assert keeps the length within the slot capacity, so the copy below never runs
    // past the slot.
    PutWord(image, at + 2, static_cast<uint16_t>(row.value.size()));
    for (size_t i = 0; i < row.value.size(); ++i) {
      image[at + 4 + i] = static_cast<uint8_t>(row.value[i]);
    }
  }
  // Each integer slot is one little-endian word: RightMargin's 72 becomes bytes 72, 0, and unnamed
  // rows write 0.
  for (const IntegerSlotDefault& row : kIntegerSlots) {
    PutWord(image, IntegerSlotOffset(row.slot), row.value);
  }
  return image;
}

// A constant expression, so an out-of-bounds write anywhere in the builder stops the build instead
// of failing at run time.
constexpr Image kFactoryImage = BuildFactoryImage();

}  // namespace

// Returns a view of the single static image, valid for the whole run; no copy is made here.
std::span<const uint8_t, kConfigAreaSize> FactoryImage() { return kFactoryImage; }

// The rows are in slot order, as the static_assert proved.
std::span<const StringSlotDefault, kStringSlotCount> StringSlotDefaults() { return kStringSlots; }

std::span<const IntegerSlotDefault, kIntegerSlotCount> IntegerSlotDefaults() {
  return kIntegerSlots;
}

}  // namespace zu32
