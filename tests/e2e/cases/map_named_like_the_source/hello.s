// The smallest useful macro: greet the user.
proc Main()
  Message("Hello, world")
end
