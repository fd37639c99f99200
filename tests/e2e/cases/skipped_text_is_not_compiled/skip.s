// Neither skipped branch reaches the compiler: not its characters,
// unterminated strings, bad numbers nor unknown constant names.
#if 0
  @ ! ? { } \ 12abc "not closed
  _NoSuchConstant_ proc Broken(
  // Nested conditions go as a whole, their else included; the other
  // directives are not carried out.
  #if 1
  #else
    proc Main()
  #endif
  #include "nothere.inc"
  #error "not reported"
  #define Main 1
#else
proc Main()
  Message("Hello, world")
end
#endif
#IF 1
#ELSE
  @ ! 0x12G 'not closed either
  _NoSuchConstant_ end end
#ENDIF
