// Key numbers: hexadecimal by prefix or suffix, binary by suffix, else
// decimal; a number that names a key gets the note.
<0x> Down()
<11b> Down()
<1ah> Down()
<07> Down()
<1070h> Down()
