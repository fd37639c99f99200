#if defined(MyFlag) and MyFlag == 1
proc defined()
end
#else
#error MyFlag
#endif
#if defined(OtherFlag)
#error OtherFlag
#endif
#if Level <> 16
#error Level
#endif

// Outside a condition "defined" is an ordinary name.
proc Main()
  defined()
end
