// p was declared plainly first, so it stays private; q was declared public
// first and keeps that, but only `public` at the definition marks it used.
forward proc p()
public proc p()
end
forward public proc q()
proc q()
end
proc Main()
end
