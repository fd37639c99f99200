/*
 * Drives the interactive start menu: it shows the choices, reads one answer line and then prints
 * the usage, asks for the burn-in file names, or asks for a source to compile. The answers are
 * filled into the names of the shared Compilation for the caller. An unknown letter shows the menu
 * again.
 */
#include "driver/start_menu.h"

#include <string>

#include "driver/compilation.h"
#include "driver/file_names.h"
#include "source/text.h"

namespace zu32 {

namespace {

// One answer letter and the Enter key fit; the rest stays in the input.
constexpr int kChoiceBufferSize = 10;

void ShowMenu(Console& console) {
  console.ShowLine("B - Burnin/Configure editor");
  console.ShowLine("C - Compile stand-alone Macro");
  console.ShowLine("? - Show command-line parameters");
  console.ShowLine("");
}

std::string AskChoice(Compilation& compilation) {
  // With no prompting the answer is "?", so the menu prints the usage and ends instead of waiting
  // for input.
  if (compilation.options.no_prompt) return "?";
  std::string answer;
  compilation.console.AskLine(kChoiceBufferSize, answer, "Choice: ");
  return answer;
}

bool AskBurnIn(Compilation& compilation) {
  Console& console = compilation.console;
  FileNames& names = compilation.names;
  compilation.options.burn_in = true;
  if (!console.AskName(names.source_name, "Filename of interface file: ")) return false;
  // DefaultEditorName runs both before and after the editor question.
  DefaultEditorName(compilation);
  console.AskName(names.editor_name, "Filename of The Tolvane Editor:  ");
  DefaultEditorName(compilation);
  return true;
}

}  // namespace

bool RunStartMenu(Compilation& compilation) {
  Console& console = compilation.console;
  for (;;) {
    ShowMenu(console);
    std::string answer = AskChoice(compilation);
    // An empty answer ends the run without a compile.
    if (answer.empty()) return false;
    console.ShowLine("");
    // Only the first letter decides, in either case: "B", "b" and "burn" all choose burn-in.
    switch (LowerChar(answer[0])) {
      case '?':
        compilation.options.show_usage = true;
        console.PrintUsage();
        return false;
      case 'b':
        return AskBurnIn(compilation);
      case 'c':
        return console.AskName(compilation.names.source_name, "Name of source file to compile: ") !=
               0;
      default:
        break;
    }
  }
}

}  // namespace zu32
