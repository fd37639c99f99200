proc elif()
end

proc Main()
  // Not a directive: the word stays and is compiled as a call.
  #elif()
end
