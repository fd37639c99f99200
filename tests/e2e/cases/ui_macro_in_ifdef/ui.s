// The name is looked up as written: the predefined symbol always exists.
#ifdef _UI_MACRO_
proc Main()
  Message("Hello, world")
end
#else
#error "_UI_MACRO_ taken as absent"
#endif
#ifndef _UI_MACRO_
#error "_UI_MACRO_ taken as absent"
#endif
