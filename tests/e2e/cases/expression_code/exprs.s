// Concatenation into a temporary, an in list with a range, the frame
// covering locals and temporaries.
proc Main()
  integer x, v
  string s[10]
  x = 4
  s = "ab" + chr(x)
  v = x in 1, 3..5
end
