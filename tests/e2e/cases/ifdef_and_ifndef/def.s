#ifdef True
#ifndef NoSuchName
proc Main()
  Message("Hello, world")
end
#EndIf
#EndIf
#IfDef nosuchname
#error "no such name"
#EndIf
#IFNDEF main
#error "Main exists from the start"
#EndIf
