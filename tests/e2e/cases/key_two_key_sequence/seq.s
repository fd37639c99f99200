// <Ctrl K> becomes a prefix key whose sub-table holds the second keys.
<Ctrl K><Ctrl B> Up()
<Ctrl K><F1> Down()
<F2> Left()
