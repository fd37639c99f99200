proc Main()
    #message Hello
  Message("Hello, world")
end
