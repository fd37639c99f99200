proc Main()
end
// The else branch is skipped first, then found to have no #if.
#else
  not compiled @
#endif
