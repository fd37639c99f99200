proc A()
end
proc B()
end
proc C()
end
proc D()
end
<GreyEnter> A()
<Shift F1> B()
<Ctrl Spacebar> C()
<KeyPad5> D()
<Alt> Down()
<Alt K><Ctrl B> DupLine()
menu M()
  checkboxes
  "a", A()
  "bb" [1:-4], B()
  "c", C()
  "d", D()
  "e", Down()
  "f", DupLine()
end
