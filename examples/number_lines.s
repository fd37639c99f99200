// Puts a right-aligned line number in front of every line of the file.
proc NumberLines(integer width)
  integer line, last

  last = NumLines()
  BegFile()
  for line = 1 to last
    BegLine()
    InsertText(Format(line:width, " "))
    if not Down()
      break
    endif
  endfor
end

proc Main()
  NumberLines(5)
  Message("Numbered ", NumLines(), " lines")
end
