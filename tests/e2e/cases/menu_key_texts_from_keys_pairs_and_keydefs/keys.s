proc Save()
end
<F2> Save()
<Ctrl K><Ctrl B> Down()
keydef Local
  <Alt x> Up()
end
menu M()
  "&Save", Save()
  "&Down", Down()
end
menu L() keydef = Local
  "&Up", Up()
end
proc Main()
  M()
  L()
end
