proc Main()
  while 1 > 0
