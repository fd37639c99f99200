<Ctrl Shift A> Up()
<F1><F2><F3> Down()
<F13 x> Up()
