// Key assignments, `keydef` and `cmdmap` blocks: their bodies compile
// through the statement compiler, each body becomes an action, the keys go
// into binding lists, and at the end of the compilation the lists become
// the key table area.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "keys/key_names.h"
#include "keys/key_table.h"
#include "source/token.h"

namespace zu32 {

class Compilation;
struct Symbol;

// What a body of code does, once it has been closed: a one-byte built-in
// command or a call of a procedure already placed replace the body, whose
// code is then removed again (body_length 0); any other body runs itself.
struct BodyAction {
  uint32_t action = 0;
  int32_t body_length = 0;
};
BodyAction TakeBodyAction(Compilation& compilation, int32_t body_start, int32_t body_length);

// Takes code back to `from`, with the references made from it.
void RemoveCodeFrom(Compilation& compilation, int32_t from);

// One compiled item as a map line would show it, in compile order.
struct KeyItemFact {
  enum class Kind {
    kKeyAssignment,  // name: the keys as written; code_size: the code it left
    kKeyTable,       // name: "unnamed" or the keydef; code_size: the area's growth
    kCmdMap,         // code_size: all its code, options, bodies and record
  };
  Kind kind;
  std::string name;
  int32_t code_offset = 0;
  int32_t code_size = 0;
  int32_t stack_size = 0;
  bool in_keydef = false;  // a key assignment inside a `keydef` block
};

class KeyDefinitionCompiler {
 public:
  explicit KeyDefinitionCompiler(Compilation& compilation);

  // The current token is a key literal at the start of a line.
  void CompileKeyAssignment();
  // The current token is `keydef`.
  void CompileKeyDefinition();
  // The current token is `cmdmap`.
  void CompileCommandMap();

  // At the end of the compilation: the global table, then one per keydef in
  // declaration order; references to each keydef get its block's offset.
  void BuildKeyTables();

  const KeyTableArea& area() const { return area_; }
  // The block of the keydef "PromptKeys" in the area; -1 without one.
  int32_t prompt_keys_offset() const { return prompt_keys_offset_; }
  const BindingList& global_list() const { return global_list_; }
  // The keys of a keydef; none before its block is compiled.
  const BindingList* KeyDefList(const Symbol& keydef) const;
  const std::vector<KeyItemFact>& facts() const { return facts_; }

 private:
  struct KeySequence {
    KeyCode first = kInvalidKeyCode;
    KeyCode second = kInvalidKeyCode;
    bool ok = true;
    std::string written;  // as the source has it, for the map
  };
  KeySequence ReadKeySequence();
  void ReadKey(KeySequence& sequence, KeyCode& key);
  void CompileHelpText();
  void Bind(const KeySequence& keys, const SourcePosition& at, int32_t body_start,
            int32_t body_length);
  // A command map while it is compiled.
  struct CommandMap {
    std::array<uint16_t, 7> option_words{};
    std::vector<uint8_t> commands;
    std::vector<uint16_t> actions;
    int32_t stack_size = 0;
  };
  void CompileCommandMapOption(CommandMap& map);
  void CompileCommandMapEntry(CommandMap& map);
  void WriteCommandMapRecord(const CommandMap& map);
  void AddTable(const BindingList& list, bool is_keydef, const std::string& name);

  Compilation& compilation_;
  BindingList global_list_;
  // Where key assignments go: the global list, or the keydef being compiled.
  BindingList* current_list_ = &global_list_;
  std::unordered_map<const Symbol*, BindingList> keydef_lists_;
  KeyTableArea area_;
  int32_t prompt_keys_offset_ = -1;
  std::vector<KeyItemFact> facts_;
};

}  // namespace zu32
