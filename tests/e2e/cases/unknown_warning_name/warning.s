// The unknown name is then read as ordinary source.
#warning NoSuchWarning 0
