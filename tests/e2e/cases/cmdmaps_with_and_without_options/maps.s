// Entries become actions as keys do; options are code, a flags value and
// the word that receives a keydef's block offset.
keydef Extra
  <F5> Up()
end

proc Before()
end

cmdmap Plain
  [Down] Up()
  [Left] Before()
  [Right] Up() Down()
end

cmdmap Full
  flags = 3 + 4
  default = Up()
  keydef = Extra
  cleanup = Before()
  [Up]
end Full
