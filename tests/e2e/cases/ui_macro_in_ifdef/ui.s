// The name is read as a built-in constant name, which is unknown; the
// symbol of that name exists all the same.
#ifdef _UI_MACRO_
proc Main()
  Message("Hello, world")
end
#endif
