#!/usr/bin/env python3
"""Writes a valid QIL program of about a given code size, and the same
program in Lua, for timing the compiler against a known one.

    bench/gen_qil.py CODE_BYTES OUT.s [OUT.lua]
    bench/gen_qil.py --keys ASSIGNMENTS OUT.s

The program is a chain of procedures with integer and string locals, loops,
case, calls, string operations and comments; each procedure calls the one
before it, and Main calls the last. CODE_BYTES is turned into a number of
procedures through an estimate of the byte code one procedure compiles to,
so the largest sizes stay below the 65504-byte code buffer.

With --keys the program is instead 20 keydefs holding ASSIGNMENTS key
assignments in all, and a Main that enables them.
"""

import sys

# Estimated byte code of one procedure and its two globals; run.sh prints
# the real size of the compiled file, which is what to check this against.
BYTES_PER_PROCEDURE = 360
BYTES_OF_MAIN = 64
CODE_BUFFER_LIMIT = 65504


def procedure_count(code_bytes):
    return max(1, (min(code_bytes, CODE_BUFFER_LIMIT) - BYTES_OF_MAIN) // BYTES_PER_PROCEDURE)


def qil_procedure(k):
    call = f"total = total + Work{k - 1}(n - 1, buf)" if k > 1 else "total = total + 1"
    return f"""
// Procedure {k}: sums, halves, classifies and formats.
integer g{k} = {k}
string gs{k}[16] = "global {k}"

integer proc Work{k}(integer n, string s)
  integer i, total = g{k}
  string buf[80], part[20]

  for i = 1 to n
    total = total + i * 3 mod 7
  endfor
  while total > 100
    total = total / 2
  endwhile
  /* classify the total */
  case total mod 6
    when 0
      buf = "zero"
    when 1, 2
      buf = s + "-one"
    when 3 .. 5
      buf = str(total)
    otherwise
      buf = gs{k}
  endcase
  do 3 times
    part = buf[1:3]
    buf = buf + part
  enddo
  repeat
    total = total - 1
  until total <= 0
  if length(buf) > 40
    buf = buf[1:40]
  elseif length(buf) == 0
    buf = "empty"
  else
    {call}
  endif
  return(total + length(buf))
end
"""


def lua_procedure(k):
    call = f"total = total + Work{k - 1}(n - 1, buf)" if k > 1 else "total = total + 1"
    return f"""
-- Procedure {k}: sums, halves, classifies and formats.
g{k} = {k}
gs{k} = "global {k}"

function Work{k}(n, s)
  local i, total = 0, g{k}
  local buf, part = "", ""

  for i = 1, n do
    total = total + i * 3 % 7
  end
  while total > 100 do
    total = total // 2
  end
  --[[ classify the total ]]
  local selector = total % 6
  if selector == 0 then
    buf = "zero"
  elseif selector == 1 or selector == 2 then
    buf = s .. "-one"
  elseif selector >= 3 and selector <= 5 then
    buf = tostring(total)
  else
    buf = gs{k}
  end
  for _ = 1, 3 do
    part = buf:sub(1, 3)
    buf = buf .. part
  end
  repeat
    total = total - 1
  until total <= 0
  if #buf > 40 then
    buf = buf:sub(1, 40)
  elseif #buf == 0 then
    buf = "empty"
  else
    {call}
  end
  return total + #buf
end
"""


def program(count, procedure, main):
    return "".join(procedure(k) for k in range(1, count + 1)) + main(count)


def qil_main(count):
    return f"""
proc Main()
  string result[40]

  result = str(Work{count}(10, "start"))
  Message(result)
end
"""


def lua_main(count):
    return f"""
function Main()
  local result = tostring(Work{count}(10, "start"))
  print(result)
end
"""


# Key programs: keydefs of key assignments. A table holds at most 60
# distinct keys, so that 2,000 assignments in 20 keydefs fit the 8192-byte
# key table area; later assignments bind the same keys to the same command
# again, which the compiler accepts without storing.
KEY_NAMES = [f"{modifier}F{number}" for modifier in ("", "Shift ", "Ctrl ", "Alt ", "CtrlAlt ")
             for number in range(1, 13)]
CODE_BODY_KEYS = 20


def key_program(assignments, keydefs=20):
    per_keydef = max(1, assignments // keydefs)
    parts = []
    for k in range(1, keydefs + 1):
        parts.append(f"\n// Key table {k}.\nkeydef Keys{k}\n")
        for i in range(per_keydef):
            slot = i % len(KEY_NAMES)
            body = "Down() Up()" if slot >= len(KEY_NAMES) - CODE_BODY_KEYS else "Up()"
            parts.append(f"  <{KEY_NAMES[slot]}> {body}\n")
        parts.append(f"end Keys{k}\n")
    uses = "".join(f"  Enable(Keys{k})\n" for k in range(1, keydefs + 1))
    parts.append(f"\nproc Main()\n{uses}end\n")
    return "".join(parts)


def main(argv):
    if len(argv) == 4 and argv[1] == "--keys":
        with open(argv[3], "w", newline="\r\n") as out:
            out.write(key_program(int(argv[2])))
        return
    if len(argv) not in (3, 4):
        sys.exit(__doc__)
    count = procedure_count(int(argv[1]))
    with open(argv[2], "w", newline="\r\n") as out:
        out.write(program(count, qil_procedure, qil_main))
    if len(argv) == 4:
        with open(argv[3], "w") as out:
            out.write(program(count, lua_procedure, lua_main))


if __name__ == "__main__":
    main(sys.argv)
