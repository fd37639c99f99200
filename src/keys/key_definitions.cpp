#include "keys/key_definitions.h"

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "keys/key_literal.h"
#include "parser/expect.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr int kTooManyKeysCode = 216;
constexpr int kDuplicateKeyCode = 106;
constexpr int kOutOfMemoryCode = 304;

constexpr uint8_t kFirstNonCommandByte = 0x90;
constexpr int32_t kCommandBodyLength = 2;  // the command's byte, RETURN
constexpr int32_t kCallBodyLength = 4;     // CALL, its offset, RETURN

constexpr KeyCode kHelpLineKey = 0x100E;
constexpr std::string_view kPromptKeysName = "PromptKeys";
constexpr std::string_view kGlobalTableName = "unnamed";

// The help-line key with any modifiers: its body is the line's text.
bool IsHelpLine(KeyCode key) {
  return key != kInvalidKeyCode && (key & ~key_bits::kModifiers) == kHelpLineKey;
}

int ReadWord(const uint8_t* at) { return at[0] | (at[1] << 8); }

}  // namespace

void RemoveCodeFrom(Compilation& compilation, int32_t from) {
  CodeBuffer& code = compilation.code_buffer;
  compilation.fixups.InvalidateFixups(from - 1, code.code_size());
  code.Rewind(from);
  code.ClearLastOp();
}

BodyAction TakeBodyAction(Compilation& compilation, int32_t body_start, int32_t body_length) {
  const uint8_t* body = compilation.code_buffer.bytes().data() + body_start;
  BodyAction taken{kCodeActionBase + static_cast<uint32_t>(body_start), body_length};
  if (body_length == kCommandBodyLength && body[0] < kFirstNonCommandByte) {
    taken.action = body[0];
  } else if (body_length == kCallBodyLength && body[0] == ToByte(Opcode::CALL) &&
             static_cast<int16_t>(ReadWord(body + 1)) >= 0) {
    // A procedure placed already; one not yet placed keeps the body.
    taken.action = kCodeActionBase + static_cast<uint32_t>(ReadWord(body + 1));
  } else {
    return taken;
  }
  RemoveCodeFrom(compilation, body_start);
  taken.body_length = 0;
  return taken;
}

KeyDefinitionCompiler::KeyDefinitionCompiler(Compilation& compilation)
    : compilation_(compilation) {}

const BindingList* KeyDefinitionCompiler::KeyDefList(const Symbol& keydef) const {
  auto found = keydef_lists_.find(&keydef);
  return found == keydef_lists_.end() ? nullptr : &found->second;
}

// key-assignment = key [key] (help-text | statements)
void KeyDefinitionCompiler::CompileKeyAssignment() {
  ProcedureCompiler& procedures = compilation_.procedures;
  const SourcePosition at = compilation_.lexer.token().position;
  compilation_.compile_context = CompileContext::kKeyAssignment;
  compilation_.console.ProgressDot();
  procedures.OpenCodeBody(0);
  KeySequence keys = ReadKeySequence();
  if (keys.ok && IsHelpLine(keys.first)) keys.second = kInvalidKeyCode;
  if (keys.ok && (IsHelpLine(keys.first) || IsHelpLine(keys.second))) {
    CompileHelpText();
  } else {
    compilation_.statements.CompileStatements();
  }
  procedures.CloseCodeBody(SymbolType::kNone, {});
  const int32_t body_start = procedures.body_start();
  if (keys.ok) Bind(keys, at, body_start, procedures.body_length());
  const TemporaryArea& temporaries = compilation_.expressions.temporaries();
  KeyItemFact fact{KeyItemFact::Kind::kKeyAssignment, keys.written, body_start,
                   compilation_.code_buffer.code_size() - body_start,
                   temporaries.local_size + temporaries.temp_peak, current_list_ != &global_list_};
  facts_.push_back(std::move(fact));
}

// key-sequence = key [key]      (on one line)
KeyDefinitionCompiler::KeySequence KeyDefinitionCompiler::ReadKeySequence() {
  Lexer& lexer = compilation_.lexer;
  const SourcePosition line_start = lexer.token().position;
  auto key_follows = [&] {
    const Token& token = lexer.token();
    return token.position.line == line_start.line && token.position.file == line_start.file &&
           (token.id == kTokLess || token.id == kTokLessEqual);
  };
  KeySequence keys;
  ReadKey(keys, keys.first);
  if (!key_follows()) return keys;
  ReadKey(keys, keys.second);
  if (!key_follows()) return keys;
  compilation_.diagnostics.ReportHere("Too many keys in definition", kTooManyKeysCode);
  keys.ok = false;
  // The extra keys are only read past.
  while (key_follows()) {
    lexer.ReadKeyLiteral();
    lexer.NextToken();
  }
  return keys;
}

void KeyDefinitionCompiler::ReadKey(KeySequence& sequence, KeyCode& key) {
  Lexer& lexer = compilation_.lexer;
  const SourcePosition at = lexer.token().position;
  lexer.ReadKeyLiteral();
  std::optional<KeyCode> code = CompileKeyLiteral(compilation_, lexer.token().text, at);
  sequence.written += "<" + lexer.token().text + ">";
  if (code.has_value()) {
    key = *code;
  } else {
    sequence.ok = false;
  }
  lexer.NextToken();
}

// help-text = constant-string | string-expression
void KeyDefinitionCompiler::CompileHelpText() {
  ExpressionCompiler& expressions = compilation_.expressions;
  if (compilation_.lexer.id() == kTokStringLiteral) {
    // The text itself, even of one character, not a character value.
    std::string text;
    expressions.CompileConstantStringInto(text);
    compilation_.code_buffer.EmitStringLiteral(text);
    return;
  }
  Operand operand;
  expressions.CompileStringExpression(operand);
  ReleaseOperandText(operand);
}

void KeyDefinitionCompiler::Bind(const KeySequence& keys, const SourcePosition& at,
                                 int32_t body_start, int32_t body_length) {
  // A body of RETURN alone binds nothing and stays.
  if (body_length < kCommandBodyLength) return;
  BodyAction taken = TakeBodyAction(compilation_, body_start, body_length);
  BindResult result =
      BindKeys(*current_list_, keys.first, keys.second, taken.action, taken.body_length);
  if (result != BindResult::kDuplicate) return;
  compilation_.diagnostics.ReportAt("Duplicate key defined... ignored", at, kDuplicateKeyCode);
  RemoveCodeFrom(compilation_, body_start);
}

void KeyDefinitionCompiler::AddTable(const BindingList& list, bool is_keydef,
                                     const std::string& name) {
  const size_t before = area_.size();
  if (!area_.AddBlock(list, is_keydef)) {
    compilation_.diagnostics.ReportPlain("Out of Memory", kOutOfMemoryCode);
    return;
  }
  // The global table, first, counts the area's head as its own.
  const size_t counted_from = is_keydef ? before : 0;
  facts_.push_back({KeyItemFact::Kind::kKeyTable, name, static_cast<int32_t>(before),
                    static_cast<int32_t>(area_.size() - counted_from), 0, false});
}

void KeyDefinitionCompiler::BuildKeyTables() {
  AddTable(global_list_, false, std::string(kGlobalTableName));
  static const BindingList kNoKeys;
  for (Symbol* symbol : compilation_.symbols.global_scope().symbols()) {
    if (symbol->kind != SymbolKind::kKeyDef) continue;
    const auto offset = static_cast<int32_t>(area_.size());
    const BindingList* list = KeyDefList(*symbol);
    AddTable(list != nullptr ? *list : kNoKeys, true, symbol->name);
    if (symbol->offset < 0) compilation_.fixups.ResolveReference(symbol->offset, offset);
    symbol->offset = offset;
    symbol->flags |= SymbolFlags::kDefined;
    if (EqualIgnoringCase(symbol->name, kPromptKeysName)) {
      prompt_keys_offset_ = offset;
      symbol->flags |= SymbolFlags::kUsed;
    }
  }
}

// keydef = "keydef" name { key-assignment } "end" [name]
void KeyDefinitionCompiler::CompileKeyDefinition() {
  Lexer& lexer = compilation_.lexer;
  compilation_.console.ProgressDot();
  lexer.NextToken();
  const std::string name = lexer.token().text;
  Symbol* keydef = compilation_.symbols.SymbolDeclare(SymbolKind::kKeyDef, SymbolType::kNone);
  BindingList& list = keydef_lists_[keydef];
  list.entries.clear();
  current_list_ = &list;
  while (lexer.id() == kTokKeyLiteral || lexer.id() == kTokHash) {
    if (lexer.id() == kTokHash) {
      CompileDirective(compilation_);
    } else {
      CompileKeyAssignment();
    }
  }
  current_list_ = &global_list_;
  keydef->flags |= SymbolFlags::kHasValue;
  compilation_.procedures.ExpectEnd(name);
}

void KeyDefinitionCompiler::CompileCommandMap() {}

}  // namespace zu32
