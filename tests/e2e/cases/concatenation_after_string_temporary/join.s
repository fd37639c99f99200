// The concatenation after `and` copies gs0 into a temporary of its own
// before it appends: gs0 still reads "alphaZed" on the second line.
string gs0[18] = "alphaZed"
proc Main()
  WriteLine(str(4) == "4" and gs0 + "b" <= "x")
  WriteLine(gs0)
end
