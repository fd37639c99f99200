// Removes runs of blank lines, keeping one blank line of each run.
integer removed

integer proc IsBlank()
  return(PosFirstNonWhite() == 0)
end

proc SqueezeRun()
  while IsBlank() and CurrLine() < NumLines()
    Down()
    if IsBlank()
      DelLine()
      removed = removed + 1
      Up()
    else
      Up()
      break
    endif
  endwhile
end

proc Main()
  integer tries

  removed = 0
  PushPosition()
  BegFile()
  loop
    if IsBlank()
      SqueezeRun()
    endif
    if not Down()
      break
    endif
  endloop
  PopPosition()
  tries = 3
  repeat
    tries = tries - 1
  until tries == 0
  do 2 times
    UpdateDisplay()
  enddo
  Message(removed, " blank lines removed")
end
