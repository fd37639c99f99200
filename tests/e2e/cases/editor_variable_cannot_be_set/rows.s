proc Main()
  Set(ScreenRows, 50)
end
