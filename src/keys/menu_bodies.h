// The small code bodies of menus: item actions, value fields, run-time
// flags and history, the `command` option. Each is a frame, its code and
// RETURN, like a key's body.
#pragma once

#include <cstdint>
#include <functional>

#include "keys/key_definitions.h"

namespace zu32 {

class Compilation;

struct CompiledBody {
  int32_t start = 0;
  int32_t length = 0;
  int32_t stack_bytes = 0;  // locals and temporaries of its frame
};

// Opens a body, runs `compile`, closes it with RETURN.
CompiledBody CompileMenuBody(Compilation& compilation, const std::function<void()>& compile);

// The action of a body just compiled; a body that is only a one-byte
// command or a call of a placed procedure is taken out of the code again.
BodyAction ActionOfBody(Compilation& compilation, const CompiledBody& body);

struct ConstantOrBody {
  bool is_constant = false;
  int32_t value = 0;  // the constant
  CompiledBody body;  // otherwise
};

// A constant integer expression (sizes, positions, a value field's width);
// it leaves no code.
int32_t CompileConstantInteger(Compilation& compilation);

// An integer expression: a constant leaves no code and opens no body;
// anything else stays as a body ending in RETURN.
ConstantOrBody CompileIntegerOrBody(Compilation& compilation);

}  // namespace zu32
