integer n
menu M()
  "&One" ["ab":8], Down(), closebefore, "help"
  "Two" [n:-5], , skip
  "Thr&ee", , , "h3"
  "Fo&ur", DupLine(), 0x00020000
  "Five", Down(), n
  "Six", , dontclose
end
