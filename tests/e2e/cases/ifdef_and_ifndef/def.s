#ifdef True
#ifndef NoSuchName
proc Main()
  Message("Hello, world")
end
#endif
#endif
#IfDef nosuchname
#error "no such name"
#endif
#IFNDEF main
#error "Main exists from the start"
#endif
