// The same key for the same command again is accepted; for other code
// the second binding is dropped together with its code.
<F1> Down()
<F1> Down()
<F1> Up()
<F2> Down() Up()
<F2> Down() Up()
