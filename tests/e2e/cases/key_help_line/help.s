// The help-line key's body is its text; a key after it is dropped, a key
// before it makes a sequence.
<HelpLine> "Press a key"
<Shift HelpLine><F1> "S"
<F2><Alt HelpLine> "two"
