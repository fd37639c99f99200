// A key runs a one-byte command, a procedure placed before it, a
// procedure placed later (the body stays) or code of its own.
forward proc Later()

proc Done()
end

<F1> Down()
<F2> Done()
<F3> Later()
<F4> Down() Up()

proc Later()
end
