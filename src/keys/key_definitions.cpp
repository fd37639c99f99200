/*
 * Compiles key assignments, `keydef` blocks and `cmdmap` blocks. Every body is opened and closed
 * through the procedure compiler. TakeBodyAction then decides whether the body stays as code or
 * collapses into an action number, in which case its code is rewound away. Key assignments bind
 * into current_list_, which points at the global list except while a keydef block is being
 * compiled. A cmdmap's keydef option leaves a fixup reference that only BuildKeyTables resolves,
 * so BuildKeyTables must run after all blocks are compiled, and it also sets every keydef's
 * offset.
 */
#include "keys/key_definitions.h"

#include <algorithm>
#include <array>

#include "driver/compilation.h"
#include "driver/format_message.h"
#include "driver/message_codes.h"
#include "keys/key_literal.h"
#include "parser/expect.h"
#include "source/text.h"
#include "source/token_ids.h"

namespace zu32 {

namespace {

constexpr int kTooManyKeysCode = 216;
constexpr int kDuplicateKeyCode = 106;
constexpr int kOutOfMemoryCode = 304;

// A two-byte body whose first byte is below this value is taken as a built-in command, and that
// byte becomes the action.
constexpr uint8_t kFirstNonCommandByte = 0x90;
constexpr int32_t kCommandBodyLength = 2;  // the command's byte, RETURN
constexpr int32_t kCallBodyLength = 4;     // CALL, its offset, RETURN

constexpr KeyCode kHelpLineKey = 0x100E;
constexpr std::string_view kPromptKeysName = "PromptKeys";
constexpr std::string_view kGlobalTableName = "unnamed";

// The option words of a command map record, in its order.
constexpr std::array<std::string_view, 7> kCommandMapOptions = {
    "default", "prologue", "epilogue", "startup", "cleanup", "flags", "keydef"};
constexpr size_t kDefaultOption = 0;
constexpr size_t kFlagsOption = 5;
constexpr size_t kKeyDefOption = 6;
constexpr uint16_t kNoOptionCode = 0xFFFF;
// More entries than the editor's tables hold make the map too long.
constexpr size_t kCommandMapEntryLimit = 64;

// The help-line key with any modifiers: its body is the line's text.
bool IsHelpLine(KeyCode key) {
  // Masking the modifiers makes the help-line key count with any modifier held; the invalid code
  // never counts.
  return key != kInvalidKeyCode && (key & ~key_bits::kModifiers) == kHelpLineKey;
}

// Reads a little-endian 16-bit word: the bytes 0x34 0x12 read as 0x1234.
int ReadWord(const uint8_t* at) { return at[0] | (at[1] << 8); }

}  // namespace

// References recorded in the removed range, counted from one byte before `from`, are invalidated
// before the rewind, and the last-op record is cleared with it.
void RemoveCodeFrom(Compilation& compilation, int32_t from) {
  CodeBuffer& code = compilation.code_buffer;
  compilation.fixups.InvalidateFixups(from - 1, code.code_size());
  code.Rewind(from);
  code.ClearLastOp();
}

// By default the action is kCodeActionBase plus the body's offset, and the body stays. For
// example, a body at 0x200 holding command byte 0x41 and RETURN yields action 0x41, the code is
// rewound to 0x200 and body_length becomes 0. A four-byte CALL of a procedure at 0x150 yields
// kCodeActionBase + 0x150 in the same way.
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
  // A help-line first key takes no second key, so whatever followed it is dropped.
  if (keys.ok && IsHelpLine(keys.first)) keys.second = kInvalidKeyCode;
  // If either key is the help-line key, the body is compiled as help text rather than as
  // statements.
  if (keys.ok && (IsHelpLine(keys.first) || IsHelpLine(keys.second))) {
    CompileHelpText();
  } else {
    compilation_.statements.CompileStatements();
  }
  procedures.CloseCodeBody(SymbolType::kNone, {});
  const int32_t body_start = procedures.body_start();
  // A failed sequence still has its body compiled, but nothing is bound.
  if (keys.ok) Bind(keys, at, body_start, procedures.body_length());
  const TemporaryArea& temporaries = compilation_.expressions.temporaries();
  // This is computed after Bind, so code_size is what the body left behind: zero when it became an
  // action or was removed as a duplicate.
  KeyItemFact fact{KeyItemFact::Kind::kKeyAssignment, keys.written, body_start,
                   compilation_.code_buffer.code_size() - body_start,
                   temporaries.local_size + temporaries.temp_peak, current_list_ != &global_list_};
  compilation_.map.KeyAssignment(fact.code_size);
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
  // A third key fails the whole sequence, so the body is still compiled but is bound to nothing.
  compilation_.diagnostics.ReportHere("Too many keys in definition", kTooManyKeysCode);
  keys.ok = false;
  // The extra keys are only read past.
  while (key_follows()) {
    lexer.ReadKeyLiteral();
    lexer.NextToken();
  }
  return keys;
}

// The lexer rereads the token as key-literal text, and that text is added to `written` whether or
// not it converts. On failure, `key` keeps its previous value and the sequence is marked not ok.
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
  // The help line's text is a string. A literal is emitted as it is; any other form is compiled as
  // a string expression whose operand text is then released.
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
  // TakeBodyAction may already have removed the body. A duplicate then rewinds to the same point
  // again, leaving no code for the assignment.
  BodyAction taken = TakeBodyAction(compilation_, body_start, body_length);
  BindResult result =
      BindKeys(*current_list_, keys.first, keys.second, taken.action, taken.body_length);
  if (result != BindResult::kDuplicate) return;
  compilation_.diagnostics.ReportAt("Duplicate key defined... ignored", at, kDuplicateKeyCode);
  RemoveCodeFrom(compilation_, body_start);
}

// Appends the list's block to the area and records its growth; when the area cannot take the
// block, the report is the only effect. For example, an empty area that grows to 40 bytes with the
// global table gives 40, and a keydef that then takes it to 60 gives 20.
void KeyDefinitionCompiler::AddTable(const BindingList& list, bool is_keydef,
                                     const std::string& name) {
  const size_t before = area_.size();
  if (!area_.AddBlock(list, is_keydef)) {
    compilation_.diagnostics.ReportPlain("Out of Memory", kOutOfMemoryCode);
    return;
  }
  // The global table, first, counts the area's head as its own.
  const size_t counted_from = is_keydef ? before : 0;
  const auto growth = static_cast<int32_t>(area_.size() - counted_from);
  compilation_.map.KeyDef(name, growth);
  facts_.push_back(
      {KeyItemFact::Kind::kKeyTable, name, static_cast<int32_t>(before), growth, 0, false});
}

void KeyDefinitionCompiler::BuildKeyTables() {
  AddTable(global_list_, false, std::string(kGlobalTableName));
  // A keydef whose block was never compiled still gets an empty block, so its offset is set.
  static const BindingList kNoKeys;
  for (Symbol* symbol : compilation_.symbols.global_scope().symbols()) {
    if (symbol->kind != SymbolKind::kKeyDef) continue;
    // The offset is taken before AddTable, so it is the block's start, which the references and
    // prompt_keys_offset receive.
    const auto offset = static_cast<int32_t>(area_.size());
    const BindingList* list = KeyDefList(*symbol);
    AddTable(list != nullptr ? *list : kNoKeys, true, symbol->name);
    // A negative offset is the reference chain that the cmdmap keydef options built through
    // AddReference.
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
  // Any bindings already held under this symbol are dropped before the block's assignments are
  // read.
  list.entries.clear();
  current_list_ = &list;
  // Only key literals and directives continue the block; any other token ends it and is left for
  // ExpectEnd.
  while (lexer.id() == kTokKeyLiteral || lexer.id() == kTokHash) {
    if (lexer.id() == kTokHash) {
      CompileDirective(compilation_);
    } else {
      CompileKeyAssignment();
    }
  }
  // Later key assignments bind globally again. The keydef's offset is left for BuildKeyTables to
  // set.
  current_list_ = &global_list_;
  keydef->flags |= SymbolFlags::kHasValue;
  compilation_.procedures.ExpectEnd(name);
}

// cmdmap = "cmdmap" name { option "=" value } { "[" command "]" statements }
//          "end" [name]
void KeyDefinitionCompiler::CompileCommandMap() {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  // `start` comes before the option code, so the map size covers the options, the entry bodies and
  // the record, while the symbol's offset points at the record itself.
  const int32_t start = code.code_size();
  compilation_.compile_context = CompileContext::kCommandMap;
  compilation_.console.ProgressDot();
  lexer.NextToken();
  const std::string name = lexer.token().text;
  Symbol* cmdmap = compilation_.symbols.SymbolDeclare(SymbolKind::kCmdMap, SymbolType::kNone);

  CommandMap map;
  // Options that are not given stay 0xFFFF, and flags defaults to 0.
  map.option_words.fill(kNoOptionCode);
  map.option_words[kFlagsOption] = 0;
  while (lexer.id() != kTokLeftBracket && lexer.id() != kTokEnd && lexer.id() != kTokEof) {
    CompileCommandMapOption(map);
  }
  while (lexer.id() == kTokLeftBracket) CompileCommandMapEntry(map);

  const int32_t record = code.code_size();
  WriteCommandMapRecord(map);
  cmdmap->offset = record;
  cmdmap->flags |= SymbolFlags::kAssigned | SymbolFlags::kDefined | SymbolFlags::kHasValue;
  compilation_.procedures.ExpectEnd(name);
  const int32_t code_size = code.code_size() - start;
  compilation_.map.CmdMap(name, code_size, map.stack_size);
  facts_.push_back({KeyItemFact::Kind::kCmdMap, name, start, code_size, map.stack_size, false});
}

// option = option-name "=" value
void KeyDefinitionCompiler::CompileCommandMapOption(CommandMap& map) {
  Lexer& lexer = compilation_.lexer;
  CodeBuffer& code = compilation_.code_buffer;
  // Option words are matched case-insensitively; an unknown word is reported, and its value then
  // goes to the `default` slot. The flags option holds a constant, and the keydef option holds the
  // offset of a word that BuildKeyTables fills in. Every other option holds the offset of a stub
  // that calls the named procedure and returns.
  size_t option = 0;
  while (option < kCommandMapOptions.size() &&
         !EqualIgnoringCase(kCommandMapOptions[option], lexer.token().text)) {
    ++option;
  }
  if (option == kCommandMapOptions.size()) {
    compilation_.diagnostics.ReportHere(
        FormatMessage("Undefined symbol '%s' encountered", {lexer.token().text}),
        kUndefinedSymbolCode);
    option = kDefaultOption;
  }
  lexer.NextToken();
  ExpectPunctuation(compilation_, kTokEquals);
  if (option == kFlagsOption) {
    map.option_words[option] =
        static_cast<uint16_t>(compilation_.expressions.CompileConstantExpression());
    return;
  }
  map.option_words[option] = static_cast<uint16_t>(code.code_size());
  if (option == kKeyDefOption) {
    // The word is the keydef's block offset, known once the tables are built.
    Symbol* keydef = ExpectSymbolOfKind(compilation_, "KeyDef", SymbolKind::kKeyDef);
    if (keydef != nullptr && keydef->kind == SymbolKind::kKeyDef) {
      // The symbol keeps the chain value that AddReference returns, and the emitted word is
      // resolved in BuildKeyTables.
      keydef->offset = compilation_.fixups.AddReference(keydef->offset);
      code.EmitWordInRange(keydef->offset);
    }
    lexer.NextToken();
    return;
  }
  compilation_.calls.CallByName();
  code.EmitOpcode(Opcode::RETURN);
}

// entry = "[" command "]" statements
void KeyDefinitionCompiler::CompileCommandMapEntry(CommandMap& map) {
  ProcedureCompiler& procedures = compilation_.procedures;
  compilation_.lexer.NextToken();
  const int command = compilation_.calls.CommandNumberOf();
  ExpectPunctuation(compilation_, kTokRightBracket);
  procedures.OpenCodeBody(0);
  compilation_.statements.CompileStatements();
  procedures.CloseCodeBody(SymbolType::kNone, {});
  const TemporaryArea& temporaries = compilation_.expressions.temporaries();
  // The map's stack size is the largest frame among its entry bodies.
  map.stack_size = std::max(map.stack_size, temporaries.local_size + temporaries.temp_peak);
  BodyAction taken = TakeBodyAction(compilation_, procedures.body_start(), procedures.body_length());
  // The record holds 16-bit actions: a body placed too high for one would
  // make the entry run other code.
  if (taken.action > UINT16_MAX) compilation_.code_buffer.ReportTooLong();
  map.commands.push_back(static_cast<uint8_t>(command));
  map.actions.push_back(static_cast<uint16_t>(taken.action));
}

// The record: the entry count, the option words, the command numbers, the
// actions.
void KeyDefinitionCompiler::WriteCommandMapRecord(const CommandMap& map) {
  CodeBuffer& code = compilation_.code_buffer;
  const size_t count = map.commands.size();
  // The record takes two bytes for the count, two for each option word, and then one command byte
  // and a two-byte action per entry, so three entries take 2 + 14 + 9 = 25 bytes.
  const size_t record_size = 2 + 2 * map.option_words.size() + 3 * count;
  // More than 64 entries, or a record that would pass the buffer's capacity, is reported, and then
  // no record is written.
  if (count > kCommandMapEntryLimit ||
      static_cast<size_t>(code.code_size()) + record_size > static_cast<size_t>(code.capacity())) {
    code.ReportTooLong();
    return;
  }
  code.EmitWord(static_cast<int>(count));
  for (uint16_t word : map.option_words) code.EmitWord(word);
  for (uint8_t command : map.commands) code.EmitByte(command);
  for (uint16_t action : map.actions) code.EmitWord(action);
  code.ClearLastOp();
}

}  // namespace zu32
