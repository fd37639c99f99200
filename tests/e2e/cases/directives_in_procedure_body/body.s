proc Main()
  integer n
#if 1
  string s[4]
#else
  string s[4] = @
#endif
  #define Twice 6
  n = Twice
#ifdef Twice
  #message "in body"
#endif
  s = "ab"
  Message(s, n)
end
// A constant defined in a procedure belongs to its local scope.
#ifdef Twice
#error "Twice outside its procedure"
#endif
