proc elif()
end

proc Main()
  // Not a directive: the word stays and is compiled as a call.
  #elif()
  // The note goes with the message notes.
#warning MessageDirective 0
  #elif()
end
