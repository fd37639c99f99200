// Key codes as global data: sign-extended from 16 bits.
integer enter = <GreyEnter>
integer next = <F1> + 1
integer ctrl_a = <Ctrl A>
