// Key literals and keyname in code: loads of the unsigned code, folding of
// the signed one, a key's name as a string literal.
integer proc Key()
  return(<GreyEnter>)
end

integer proc Next()
  return(<F1> + 1)
end

string proc Name()
  return(keyname(<Ctrl A>))
end
