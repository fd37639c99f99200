/*
 * Keeps the compiler's single table of editor variables, sorted by name without regard to case,
 * and finds a row by the name a token spells. Two compile-time checks guard the table: one proves
 * the names strictly ascend, and the other proves every name starts with a letter. A 27-entry
 * index of where each initial letter's run of rows begins is also built from the table at compile
 * time. A lookup picks the run for the name's first letter and binary-searches only inside it,
 * using the same comparison as the order check, so the sort and the search cannot disagree.
 * EditorVariables hands out the whole table to callers that walk it.
 */
#include "config/editor_variables.h"

#include <array>

#include "source/text.h"

namespace zu32 {
namespace {

// Short local names for the access bits and types, so each row of the table below can spell its
// flags unqualified; access bits combine with |, as in kCannotSet | kCannotQuery.
constexpr uint16_t kCannotSet = EditorVariable::kCannotSet;
constexpr uint16_t kCannotQuery = EditorVariable::kCannotQuery;
constexpr uint16_t kNotInConfig = EditorVariable::kNotInConfig;
constexpr uint16_t kSetByCommand = EditorVariable::kSetByCommand;
constexpr uint16_t kQueryByCommand = EditorVariable::kQueryByCommand;
constexpr EditorVariableType kBoolean = EditorVariableType::kBoolean;
constexpr EditorVariableType kInteger = EditorVariableType::kInteger;
constexpr EditorVariableType kString = EditorVariableType::kString;

// Which integer slots hold booleans is our choice where the range limits do
// not tell: the switches of integer slots 76 to 114, the unlimited slots among
// 116 to 163, and the run-time yes/no states. Command-backed variables are
// integers (the command carries the value; there is no slot to toggle), except
// the file name. Unused variables take the type their names suggest.
constexpr std::array<EditorVariable, kEditorVariableCount> kEditorVariables = {{
    {false, "AltBlockAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltCurrWinBorderAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltCursorAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltCursorInBlockAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltEOFMarkerAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltHelpBoldAttr", 0, kInteger, 0, ""},
    {false, "AltHelpInfoAttr", 0, kInteger, 0, ""},
    {false, "AltHelpItalicsAttr", 0, kInteger, 0, ""},
    {false, "AltHelpLinkAttr", 0, kInteger, 0, ""},
    {false, "AltHelpReplaceAttr", 0, kInteger, 0, ""},
    {false, "AltHelpSelectAttr", 0, kInteger, 0, ""},
    {false, "AltHelpSubTopicAttr", 0, kInteger, 0, ""},
    {false, "AltHelpTextAttr", 0, kInteger, 0, ""},
    {false, "AltHelpTopicAttr", 0, kInteger, 0, ""},
    {false, "AltHiLiteAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltMenuBorderAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltMenuGrayAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltMenuSelectAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltMenuSelectGrayAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltMenuSelectLtrAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltMenuTextAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltMenuTextLtrAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltMsgAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltOtherWinBorderAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltStatusLineAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AltTextAttr", kCannotSet | kCannotQuery, kInteger, 0, ""},
    {false, "AnsiColor", 0, kBoolean, 0, ""},
    {false, "Attr", kSetByCommand | kQueryByCommand, kInteger, 514, nullptr},
    {false, "AttrSet", kNotInConfig, kInteger, 0, ""},
    {false, "AutoIndent", 0, kInteger, 147, nullptr},
    {false, "BackupExt", 0, kString, 20, nullptr},
    {false, "BackupPath", 0, kString, 21, nullptr},
    {false, "Beep", 0, kBoolean, 93, nullptr},
    {false, "BlockAttr", 0, kInteger, 2, nullptr},
    {false, "BlockBegCol", kQueryByCommand, kInteger, 525, nullptr},
    {false, "BlockBegLine", kQueryByCommand, kInteger, 796, nullptr},
    {false, "BlockEndCol", kQueryByCommand, kInteger, 526, nullptr},
    {false, "BlockEndLine", kQueryByCommand, kInteger, 797, nullptr},
    {false, "BlockId", kQueryByCommand, kInteger, 940, nullptr},
    {true, "BorderFlags", 0, kInteger, 190, nullptr},
    {false, "Break", kNotInConfig, kBoolean, 179, nullptr},
    {false, "BufferFlags", kQueryByCommand, kInteger, 575, nullptr},
    {false, "CaptureId", kSetByCommand | kQueryByCommand, kInteger, 950, nullptr},
    {false, "CenterFinds", 0, kBoolean, 76, nullptr},
    {false, "ChangeShellPrompt", 0, kBoolean, 77, nullptr},
    {false, "ClipBoardId", kSetByCommand | kQueryByCommand, kInteger, 936, nullptr},
    {false, "CodePage", kCannotSet | kNotInConfig, kInteger, 191, nullptr},
    {false, "ConFlags", 0, kInteger, 62, nullptr},
    {false, "CurrAnsiColor", kSetByCommand | kQueryByCommand, kInteger, 447, nullptr},
    {false, "CurrHistoryList", 0, kInteger, 126, nullptr},
    {false, "CurrVideoMode", kSetByCommand | kQueryByCommand, kInteger, 394, nullptr},
    {false, "CurrWinBorderAttr", 0, kInteger, 13, nullptr},
    {false, "CurrWinBorderType", 0, kInteger, 148, nullptr},
    {false, "Cursor", kNotInConfig, kBoolean, 149, nullptr},
    {false, "CursorAttr", 0, kInteger, 4, nullptr},
    {false, "CursorInBlockAttr", 0, kInteger, 3, nullptr},
    {false, "CursorTabWidth", 0, kInteger, 71, nullptr},
    {false, "DateFormat", 0, kInteger, 117, nullptr},
    {false, "DateSeparator", 0, kInteger, 54, nullptr},
    {false, "DefaultExt", 0, kString, 15, nullptr},
    {false, "DetabColumnBlocks", 0, kBoolean, 106, nullptr},
    {false, "DetabOnLoad", 0, kBoolean, 110, nullptr},
    {false, "Directive1Attr", 0, kInteger, 28, nullptr},
    {false, "Directive2Attr", 0, kInteger, 29, nullptr},
    {false, "Directive3Attr", 0, kInteger, 30, nullptr},
    {false, "DisplayBoxed", 0, kInteger, 118, nullptr},
    {false, "DosCmdLine", 0, kString, 1, nullptr},
    {false, "EliminateSnow", 0, kBoolean, 0, ""},
    {false, "EntabOnSave", 0, kBoolean, 111, nullptr},
    {false, "EOFMarkerAttr", 0, kInteger, 15, nullptr},
    {false, "EOFType", 0, kInteger, 116, nullptr},
    {false, "EOLType", 0, kInteger, 119, nullptr},
    {false, "EquateEnhancedKbd", 0, kBoolean, 78, nullptr},
    {false, "ExpandTabs", 0, kBoolean, 150, nullptr},
    {false, "FileLocking", 0, kInteger, 143, nullptr},
    {false, "FindOptions", 0, kString, 11, nullptr},
    {false, "FontCharSet", 0, kInteger, 66, nullptr},
    {false, "FontFlags", 0, kInteger, 65, nullptr},
    {false, "FontName", 0, kString, 23, nullptr},
    {false, "FontSize", 0, kInteger, 64, nullptr},
    {true, "FooterLen", 0, kInteger, 189, nullptr},
    {false, "GuiStartupFlags", 0, kInteger, 60, nullptr},
    {false, "HelpBoldAttr", 0, kInteger, 20, nullptr},
    {false, "HelpFile", kNotInConfig, kString, 0, nullptr},
    {false, "HelpInfoAttr", 0, kInteger, 22, nullptr},
    {false, "HelpItalicsAttr", 0, kInteger, 21, nullptr},
    {true, "HelpLevel", kNotInConfig, kInteger, 188, nullptr},
    {false, "HelpLineDelay", 0, kInteger, 144, nullptr},
    {false, "HelpLinkAttr", 0, kInteger, 23, nullptr},
    {false, "HelpReplaceAttr", 0, kInteger, 19, nullptr},
    {false, "HelpSelectAttr", 0, kInteger, 27, nullptr},
    {false, "HelpSubTopicAttr", 0, kInteger, 19, nullptr},
    {false, "HelpTextAttr", 0, kInteger, 19, nullptr},
    {false, "HelpTopicAttr", 0, kInteger, 19, nullptr},
    {true, "HiFind", 0, kBoolean, 184, nullptr},
    {false, "HiLiteAttr", 0, kInteger, 5, nullptr},
    {false, "IdleTime", kQueryByCommand, kInteger, 865, nullptr},
    {false, "IncompleteQuoteAttr", 0, kInteger, 52, nullptr},
    {false, "Insert", 0, kBoolean, 152, nullptr},
    {false, "InsertCursorSize", 0, kInteger, 151, nullptr},
    {false, "InsertLineBlocksAbove", 0, kBoolean, 79, nullptr},
    {false, "KbdFlags", 0, kInteger, 61, nullptr},
    {false, "KbdId", kQueryByCommand, kInteger, 878, nullptr},
    {false, "KbdMacroRecording", kSetByCommand | kQueryByCommand, kInteger, 549, nullptr},
    {false, "KbdMacroRunning", kSetByCommand | kQueryByCommand, kInteger, 551, nullptr},
    {false, "KbdPath", 0, kString, 14, nullptr},
    {false, "KeepUndoBeyondSave", 0, kBoolean, 107, nullptr},
    {false, "KeepWinOnTop", 0, kBoolean, 163, nullptr},
    {false, "Key", 0, kInteger, 175, nullptr},
    {false, "KeyWords1Attr", 0, kInteger, 43, nullptr},
    {false, "KeyWords2Attr", 0, kInteger, 44, nullptr},
    {false, "KeyWords3Attr", 0, kInteger, 45, nullptr},
    {false, "KeyWords4Attr", 0, kInteger, 46, nullptr},
    {false, "KeyWords5Attr", 0, kInteger, 47, nullptr},
    {false, "KeyWords6Attr", 0, kInteger, 48, nullptr},
    {false, "KeyWords7Attr", 0, kInteger, 49, nullptr},
    {false, "KeyWords8Attr", 0, kInteger, 50, nullptr},
    {false, "KeyWords9Attr", 0, kInteger, 51, nullptr},
    {false, "KillMax", 0, kInteger, 120, nullptr},
    {false, "LastKey", 0, kInteger, 174, nullptr},
    {false, "LastMouseKey", 0, kInteger, 170, nullptr},
    {false, "LastMouseX", 0, kInteger, 171, nullptr},
    {false, "LastMouseY", 0, kInteger, 172, nullptr},
    {false, "LeftHandedMouse", 0, kBoolean, 0,
     "Instead, use the Windows Control Panel to set this option"},
    {false, "LeftMargin", 0, kInteger, 121, nullptr},
    {false, "LineDrawChar", 0, kInteger, 57, nullptr},
    {false, "LineDrawing", 0, kBoolean, 153, nullptr},
    {false, "LineDrawType", 0, kInteger, 122, nullptr},
    {false, "LineNumbersAttr", 0, kInteger, 18, nullptr},
    {false, "ListFooter", 0, kString, 8, nullptr},
    {false, "ListHeader", 0, kString, 7, nullptr},
    {false, "ListTitle", 0, kString, 10, nullptr},
    {false, "LoadDir", 0, kString, 5, nullptr},
    {false, "LoadWildFromDOS", 0, kBoolean, 80, nullptr},
    {false, "LoadWildFromInside", 0, kBoolean, 81, nullptr},
    {false, "MacroCmdLine", 0, kString, 2, nullptr},
    {false, "MakeBackups", 0, kBoolean, 82, nullptr},
    {false, "Marking", kSetByCommand | kQueryByCommand, kInteger, 316, nullptr},
    {false, "MaxEMS", 0, kInteger, 0, ""},
    {false, "MaxHistoryPerList", 0, kInteger, 124, nullptr},
    {false, "MaxHistorySize", 0, kInteger, 123, nullptr},
    {false, "MaxRecentFiles", 0, kInteger, 125, nullptr},
    {false, "MaxXMS", 0, kInteger, 0, ""},
    {true, "MenuBarY", 0, kInteger, 183, nullptr},
    {false, "MenuBorderAttr", 0, kInteger, 8, nullptr},
    {false, "MenuGrayAttr", 0, kInteger, 11, nullptr},
    {false, "MenuSelectAttr", 0, kInteger, 9, nullptr},
    {false, "MenuSelectGrayAttr", 0, kInteger, 12, nullptr},
    {false, "MenuSelectLtrAttr", 0, kInteger, 10, nullptr},
    {false, "MenuTextAttr", 0, kInteger, 6, nullptr},
    {false, "MenuTextLtrAttr", 0, kInteger, 7, nullptr},
    {false, "MouseBlockType", 0, kInteger, 145, nullptr},
    {false, "MouseEnabled", kCannotSet, kBoolean, 173, nullptr},
    {false, "MouseHoldTime", 0, kInteger, 127, nullptr},
    {false, "MouseKey", 0, kInteger, 167, nullptr},
    {false, "MouseRepeatDelay", 0, kInteger, 56, nullptr},
    {false, "MouseX", 0, kInteger, 168, nullptr},
    {false, "MouseY", 0, kInteger, 169, nullptr},
    {false, "MsgAttr", 0, kInteger, 16, nullptr},
    {false, "MsgLevel", kNotInConfig, kInteger, 128, nullptr},
    {false, "MultiLnDlmt1Attr", 0, kInteger, 31, nullptr},
    {false, "MultiLnDlmt2Attr", 0, kInteger, 32, nullptr},
    {false, "MultiLnDlmt3Attr", 0, kInteger, 33, nullptr},
    {false, "NumberAttr", 0, kInteger, 53, nullptr},
    {false, "OLMPath", 0, kString, 13, nullptr},
    {false, "OtherWinBorderAttr", 0, kInteger, 14, nullptr},
    {false, "OtherWinBorderType", 0, kInteger, 160, nullptr},
    {false, "OutputDriver", kQueryByCommand, kInteger, 588, nullptr},
    {false, "OverwriteCursorSize", 0, kInteger, 154, nullptr},
    {false, "ParaEndStyle", 0, kInteger, 142, nullptr},
    {true, "PathToExe", 0, kString, 6, nullptr},
    {false, "PersistentHistory", 0, kBoolean, 101, nullptr},
    {false, "PersistentRecentFiles", 0, kBoolean, 102, nullptr},
    {false, "PickFileChangesDir", 0, kBoolean, 98, nullptr},
    {false, "PickFileFlags", 0, kInteger, 58, nullptr},
    {false, "PickFilePath", 0, kString, 3, nullptr},
    {false, "PickFileSortOrder", 0, kString, 22, nullptr},
    {false, "PopWinCols", kQueryByCommand, kInteger, 555, nullptr},
    {false, "PopWinRows", kQueryByCommand, kInteger, 556, nullptr},
    {false, "PopWinX1", kQueryByCommand, kInteger, 363, nullptr},
    {false, "PopWinY1", kQueryByCommand, kInteger, 364, nullptr},
    {false, "PrintAddFF", 0, kBoolean, 0, ""},
    {false, "PrintBotMargin", 0, kInteger, 129, nullptr},
    {false, "PrintCopies", 0, kInteger, 130, nullptr},
    {false, "PrintDevice", 0, kString, 0, ""},
    {false, "PrinterFontFlags", 0, kInteger, 70, nullptr},
    {false, "PrinterFontName", 0, kString, 24, nullptr},
    {false, "PrinterFontSize", 0, kInteger, 69, nullptr},
    {false, "PrintFirstPage", 0, kInteger, 131, nullptr},
    {false, "PrintFooter", 0, kString, 19, nullptr},
    {false, "PrintHeader", 0, kString, 18, nullptr},
    {false, "PrintInit", 0, kString, 0, ""},
    {false, "PrintLastPage", 0, kInteger, 132, nullptr},
    {false, "PrintLeftMargin", 0, kInteger, 133, nullptr},
    {false, "PrintLineNumbers", 0, kBoolean, 83, nullptr},
    {false, "PrintLineSpacing", 0, kInteger, 134, nullptr},
    {false, "PrintLinesPerPage", 0, kInteger, 135, nullptr},
    {false, "PrintPause", 0, kBoolean, 84, nullptr},
    {false, "PrintRightMargin", 0, kInteger, 136, nullptr},
    {false, "PrintTopMargin", 0, kInteger, 137, nullptr},
    {false, "PrintUseFF", 0, kBoolean, 0, ""},
    {false, "PrintUseScreenFont", 0, kBoolean, 85, nullptr},
    {false, "PriorityFlags", 0, kInteger, 63, nullptr},
    {false, "PromptString", 0, kString, 9, nullptr},
    {false, "ProtectedSaves", 0, kBoolean, 86, nullptr},
    {false, "QuittingFile", 0, kBoolean, 182, nullptr},
    {false, "QuitToPrompt", 0, kBoolean, 87, nullptr},
    {false, "Quote1Attr", 0, kInteger, 37, nullptr},
    {false, "Quote2Attr", 0, kInteger, 38, nullptr},
    {false, "Quote3Attr", 0, kInteger, 39, nullptr},
    {false, "ReadFlags", 0, kInteger, 178, nullptr},
    {true, "ReadInUse", 0, kBoolean, 185, nullptr},
    {false, "Redrawn", 0, kBoolean, 186, nullptr},
    {false, "RemoveTrailingWhite", 0, kBoolean, 88, nullptr},
    {false, "ReplaceOptions", 0, kString, 12, nullptr},
    {false, "RestoreDirOnExit", 0, kBoolean, 99, nullptr},
    {false, "ReturnEqNextLine", 0, kBoolean, 89, nullptr},
    {false, "RightMargin", 0, kInteger, 138, nullptr},
    {true, "SaveSettingsEnd", 0, kInteger, 164, nullptr},
    {false, "SaveState", 0, kInteger, 139, nullptr},
    {false, "ScreenCols", kQueryByCommand, kInteger, 306, nullptr},
    {false, "ScreenRows", kQueryByCommand, kInteger, 307, nullptr},
    {false, "SearchCurrentDirectory", 0, kBoolean, 114, nullptr},
    {false, "ShowEofMarker", 0, kBoolean, 155, nullptr},
    {false, "ShowHelpLine", 0, kBoolean, 90, nullptr},
    {false, "ShowLineNumbers", 0, kBoolean, 156, nullptr},
    {false, "ShowMainMenu", 0, kBoolean, 92, nullptr},
    {false, "ShowStatusLine", 0, kBoolean, 91, nullptr},
    {false, "ShowSyntaxHilite", 0, kBoolean, 105, nullptr},
    {false, "SingleInstance", 0, kBoolean, 112, nullptr},
    {false, "SingleLnDlmt1Attr", 0, kInteger, 34, nullptr},
    {false, "SingleLnDlmt2Attr", 0, kInteger, 35, nullptr},
    {false, "SingleLnDlmt3Attr", 0, kInteger, 36, nullptr},
    {false, "SpecialEffects", 0, kInteger, 159, nullptr},
    {false, "StartupAnsiColor", 0, kInteger, 72, nullptr},
    {false, "StartupAttrSet", 0, kInteger, 0, ""},
    {false, "StartupFlags", 0, kInteger, 59, nullptr},
    {false, "StartupPath", 0, kString, 4, nullptr},
    {false, "StartupVideoMode", kSetByCommand | kQueryByCommand, kInteger, 962, nullptr},
    {false, "StatusLineAtTop", 0, kBoolean, 94, nullptr},
    {false, "StatusLineAttr", 0, kInteger, 17, nullptr},
    {false, "StatusLineFillChar", 0, kInteger, 157, nullptr},
    {false, "StatusLineRow", kCannotSet, kInteger, 187, nullptr},
    {false, "StatusLineUpdating", 0, kBoolean, 100, nullptr},
    {false, "SwapPath", 0, kString, 0, ""},
    {false, "SynHiInBlocks", 0, kBoolean, 113, nullptr},
    {false, "TabShiftsBlock", 0, kBoolean, 109, nullptr},
    {false, "TabType", 0, kInteger, 140, nullptr},
    {false, "TabWidth", 0, kInteger, 158, nullptr},
    {false, "TemplateExpansion", 0, kBoolean, 103, nullptr},
    {false, "TextAttr", 0, kInteger, 1, nullptr},
    {false, "ThousandsSeparator", kNotInConfig, kInteger, 192, nullptr},
    {false, "TimeFormat", 0, kInteger, 141, nullptr},
    {false, "TimeSeparator", 0, kInteger, 55, nullptr},
    {false, "ToEOL1Attr", 0, kInteger, 40, nullptr},
    {false, "ToEOL2Attr", 0, kInteger, 41, nullptr},
    {false, "ToEOL3Attr", 0, kInteger, 42, nullptr},
    {false, "Transparency", 0, kInteger, 162, nullptr},
    {false, "UIFilename", kQueryByCommand, kString, 941, nullptr},
    {false, "UnMarkAfterPaste", 0, kBoolean, 95, nullptr},
    {false, "UseCommonDialogs", 0, kBoolean, 108, nullptr},
    {false, "UseCurrLineIfNoBlock", 0, kBoolean, 96, nullptr},
    {false, "UseEnhancedKbd", 0, kBoolean, 0, ""},
    {false, "UseExtendedKbdDriver", 0, kBoolean, 0, ""},
    {false, "UseMouse", 0, kBoolean, 97, nullptr},
    {false, "VarTabs", 0, kString, 16, nullptr},
    {false, "ViewFindsId", kSetByCommand | kQueryByCommand, kInteger, 938, nullptr},
    {false, "WinClipFormat", 0, kInteger, 0, nullptr},
    {false, "WindowCols", kQueryByCommand, kInteger, 311, nullptr},
    {false, "WindowRows", kQueryByCommand, kInteger, 312, nullptr},
    {false, "WindowX1", kQueryByCommand, kInteger, 326, nullptr},
    {false, "WindowY1", kQueryByCommand, kInteger, 327, nullptr},
    {false, "WinPosLeft", 0, kInteger, 67, nullptr},
    {false, "WinPosTop", 0, kInteger, 68, nullptr},
    {false, "WordSet", 0, kString, 17, nullptr},
    {false, "WordWrap", 0, kInteger, 161, nullptr},
    {false, "X1", 0, kInteger, 165, nullptr},
    {false, "Y1", 0, kInteger, 166, nullptr},
    {false, "ZeroBasedTab", 0, kBoolean, 104, nullptr},
}};

// Holds only when each neighbouring pair compares positive, the sign the search below reads as the
// candidate lying before the name; a zero, from two names equal but for case, also fails, so no
// lookup can match two rows.
constexpr bool IsSortedByName() {
  // Starting at 1 compares every row with the one before it; a table of one row passes trivially.
  for (size_t i = 1; i < kEditorVariables.size(); ++i) {
    if (CompareTextIgnoringCase(kEditorVariables[i - 1].name, kEditorVariables[i].name) <= 0) {
      return false;
    }
  }
  return true;
}
// A row out of place stops the build here, where otherwise the binary search would quietly miss
// any name sitting on the wrong side of a probe.
static_assert(IsSortedByName(), "the lookup's binary search needs ascending unique names");

// One run per letter a to z; names are matched to a run only after their first character is
// lowered.
constexpr size_t kLetters = 26;

// starts[k] is the first variable whose name begins with letter k (either
// case); starts[26] is one past the last variable that begins with a letter.
constexpr std::array<uint16_t, kLetters + 1> BuildLetterStarts() {
  std::array<uint16_t, kLetters + 1> starts{};
  // i walks the table once: each letter's while-loop consumes that letter's run and leaves i on
  // the next letter's first row, which only works because the sort keeps each run contiguous and
  // in letter order.
  size_t i = 0;
  for (size_t letter = 0; letter < kLetters; ++letter) {
    // A letter with no names, such as j in this table, gets the same start as the next letter, so
    // its run is empty.
    starts[letter] = static_cast<uint16_t>(i);
    // Lowering the first character matches the case-blind sort, so a row led by either case of the
    // letter counts toward the run.
    while (i < kEditorVariables.size() &&
           LowerChar(kEditorVariables[i].name[0]) == static_cast<char>('a' + letter)) {
      ++i;
    }
  }
  // The scan stalls at the first row not led by the letter in turn, so any name with a non-letter
  // initial leaves this end short of the table size.
  starts[kLetters] = static_cast<uint16_t>(i);
  return starts;
}
constexpr std::array<uint16_t, kLetters + 1> kLetterStarts = BuildLetterStarts();
// Proven at compile time, so a lookup can confine itself to the run of the name's first letter and
// never needs to look at any other row.
static_assert(kLetterStarts[kLetters] == kEditorVariables.size(),
              "every name must begin with a letter");

}  // namespace

// The whole table in its sorted order; the fixed extent ties the span to kEditorVariableCount, and
// a table with more initializers than that count does not compile.
std::span<const EditorVariable, kEditorVariableCount> EditorVariables() { return kEditorVariables; }

// Returns the row whose name equals name without regard to case, or null for an empty name, a name
// not led by a letter, a name absent from the table, or a hidden row outside internal mode.
const EditorVariable* FindEditorVariable(std::string_view name, bool internal_mode) {
  // The emptiness test must come first because the next line reads the first character; a leading
  // underscore is refused before any lowering.
  if (name.empty() || name[0] == '_') return nullptr;
  char first = LowerChar(name[0]);
  // Digits and other non-letters have no run in the index, so there is nothing to search.
  if (first < 'a' || first > 'z') return nullptr;
  // For "tabwidth", first is 't' and the bounds cover only the T run, the 12 rows from
  // TabShiftsBlock to Transparency, so at most four probes decide the lookup.
  int low = kLetterStarts[first - 'a'];
  // One below the next letter's start; for an empty run such as j this gives high equal to low
  // minus one, and the loop body never runs.
  int high = kLetterStarts[first - 'a' + 1] - 1;
  while (low <= high) {
    // low and high stay within the table's size, so their sum cannot overflow an int.
    int middle = (low + high) / 2;
    const EditorVariable& candidate = kEditorVariables[middle];
    // Same comparison as the order check, read with the sign it demands of neighbours: positive
    // means the candidate sorts before name, so the search moves up; negative moves it down.
    int order = CompareTextIgnoringCase(candidate.name, name);
    if (order > 0) {
      low = middle + 1;
    } else if (order < 0) {
      high = middle - 1;
    } else {
      // Outside internal mode a hidden row is answered exactly like an unknown name, so
      // LookUpEditorVariable reports "configuration variable expected"; in internal mode the row
      // is returned.
      return candidate.hidden && !internal_mode ? nullptr : &candidate;
    }
  }
  // Reached when the run holds no equal name, including when the run is empty.
  return nullptr;
}

}  // namespace zu32
