binary
  proc Far() : 0
  7
end

proc Main()
end
