// The top of the parser: the compile loop over the items of a source file,
// procedures with their parameters and frame, `forward`, `public` and
// `protected` declarations, `binary` and `dll` blocks, `$` lines, and the
// code-body frame that key assignments, command maps and menus share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source/token.h"
#include "symbols/symbol.h"

namespace zu32 {

class Compilation;

class ProcedureCompiler {
 public:
  // A first `$` line longer than this is cut; the header has no more room.
  static constexpr size_t kHeaderTextLimit = 256;
  // Later `$` lines are packed with a one-byte length.
  static constexpr size_t kPackedLineLimit = 255;
  // Parameters lie above the frame base from this offset upward.
  static constexpr int32_t kFirstParameterOffset = 12;

  // Takes over the declaration compiler's `integer proc` and `string proc`.
  explicit ProcedureCompiler(Compilation& compilation);

  // Compiles the main source file item by item to its end.
  void CompileSourceFile();
  // The current token is `proc`; returns the procedure's Symbol.
  Symbol* CompileProcedure(uint32_t return_type);
  // `integer proc`, `string proc` or `proc`.
  Symbol* CompileProcedureAfterType();
  // Declares the parameters as locals; returns the parameter area size.
  int32_t CompileParameters(Symbol& procedure);

  // The frame of every code body.
  void OpenCodeBody(int32_t param_bytes);
  void PatchFrame(int k);
  void ExpectEnd(std::string_view name);
  void CloseCodeBody(uint32_t return_type, std::string_view name);

  // Set when a procedure header is compiled and never cleared.
  const Symbol* current_procedure() const { return current_procedure_; }
  int32_t body_start() const { return body_start_; }
  // The debugger's number for the next procedure, from 1; it moves on as
  // each procedure closes.
  int current_serial() const { return procedure_serial_; }
  int procedure_count() const { return procedure_serial_ - 1; }
  int32_t body_length() const { return body_length_; }
  // Whether any code body was opened: the compiled file then gets its
  // main entry.
  bool code_body_opened() const { return code_body_opened_; }

  // The first `$` line, and the later ones in order.
  const std::string& header_text() const { return header_text_; }
  const std::vector<std::string>& later_header_lines() const { return later_header_lines_; }

 private:
  void CompileItem();
  void CompileForward();
  void CompilePublic(bool is_protected);
  void CompileBinaryBlock();
  void LoadBinaryFile(const std::string& name);
  void CompileBinaryFileEntries(int32_t start);
  void CompileInlineBinaryEntries(int32_t start);
  void CompileDllBlock();
  void CompileDollarLine();
  void ReportNotSupportedYet();
  void ReportBadItem();
  bool SkipPascalWord();
  // A parameter as declared, before its frame slot is known.
  struct PendingParameter {
    Symbol* symbol;  // none after a report that did not end the compile
    uint32_t type;
    uint32_t mode;
  };
  void DeclareParameter(std::vector<PendingParameter>& parameters);
  void Skip();

  Compilation& compilation_;
  Symbol* current_procedure_ = nullptr;
  int procedure_serial_ = 1;
  int32_t body_start_ = 0;
  int32_t param_bytes_ = 0;
  int32_t body_length_ = 0;
  bool code_body_opened_ = false;
  bool header_text_seen_ = false;
  std::string header_text_;
  std::vector<std::string> later_header_lines_;
  std::vector<PendingParameter> pending_parameters_;
};

// The current token is "#": compiles one preprocessor directive.
void CompileDirective(Compilation& compilation);

}  // namespace zu32
