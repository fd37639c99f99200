integer proc Twice(integer n)
  return(n)
end
