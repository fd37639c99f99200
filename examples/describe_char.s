// Tells what kind of character stands under the cursor.
string proc Describe(string c)
  case c
    when "0".."9"
      return("a digit")
    when "a".."z", "A".."Z"
      return("a letter")
    when " "
      return("a blank")
  endcase
  return("something else")
end

proc Main()
  string what[20]

  what = Describe(Chr(CurrChar()))
  Message("The cursor is on ", what)
end
