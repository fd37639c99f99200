proc Main()
end
  #endif
