// A prefix key's sub-table text is its modifier index byte, then its name
// without the modifiers: Shift alone is the key Shift with Shift held.
<Shift><a> Down()
<Alt F1><F2> Down()
<Ctrl Spacebar><x> Down()
