// First in a condition the name is reported and reads 0; later it reads 0
// without a report. Its symbol's value does not count.
#if _UI_MACRO_
  not compiled @
#else
proc First()
end
#endif
#if 0 == _UI_MACRO_
proc Main()
  First()
end
#endif
