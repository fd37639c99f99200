// All state of one compile. Each subsystem owns its own tables and reaches
// the others through this object; there is no other mutable state, so a
// compile can run in-process as often as a test or fuzzer likes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "codegen/call_compiler.h"
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "config/config_area.h"
#include "config/config_section.h"
#include "driver/console.h"
#include "driver/defines.h"
#include "driver/diagnostics.h"
#include "driver/file_table.h"
#include "driver/options.h"
#include "keys/key_definitions.h"
#include "output/debug_info.h"
#include "output/map_file.h"
#include "parser/compile_context.h"
#include "parser/declaration_compiler.h"
#include "parser/expression_compiler.h"
#include "parser/procedure_compiler.h"
#include "parser/statement_compiler.h"
#include "platform/platform.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/source_reader.h"
#include "symbols/keyword_table.h"
#include "symbols/symbols.h"

namespace zu32 {

// The file names of one run, each at most 254 characters.
struct FileNames {
  std::string source_name;
  std::string output_name;
  std::string header_name;
  std::string map_name;
  std::string editor_name;
  std::string editor_base_name = "y32";
};

class Compilation {
 public:
  Compilation(Platform& platform, std::ostream& out, std::istream& in);
  Compilation(const Compilation&) = delete;
  Compilation& operator=(const Compilation&) = delete;

  Platform& platform;
  CompilerOptions options;
  FileNames names;
  // The internal language extensions of the file being read (".si" files).
  bool internal_mode = true;

  KeywordTable keywords;
  Console console;
  Diagnostics diagnostics;
  FileTable files;
  SourceReader reader;
  Lexer lexer;
  Preprocessor preprocessor;
  CompileContext compile_context = CompileContext::kTopLevel;
  CodeBuffer code_buffer;
  Fixups fixups;
  Symbols symbols;
  ExpressionCompiler expressions;
  DeclarationCompiler declarations;
  CallCompiler calls;
  StatementCompiler statements;
  ProcedureCompiler procedures;
  KeyDefinitionCompiler keys;
  // The settings a config section writes and the header the end of the
  // compile fills.
  ConfigArea config_area;
  ConfigSectionCompiler config_section;
  MapFile map;
  DebugInfo debug_info;
};

}  // namespace zu32
