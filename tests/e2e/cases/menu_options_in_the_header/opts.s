integer h
menu M()
  title = "Tt"
  noescape
  width = 10
  x = 3
  y = 0
  history = 7
  checkboxes
  "&a"
end
menu N()
  history
  nokeys
  x = 0
  y = 2
  "b", Down()
end
menu P()
  history = h
  "c"
end
