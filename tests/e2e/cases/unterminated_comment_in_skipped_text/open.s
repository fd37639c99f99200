#if 0
  /* comments are still read in skipped text
#endif
