// Every kind of item in one file: the key texts of the menus are appended
// after all other code, and shift no entry point, public or key action.
$ Ok
$ aaa
integer Count
forward proc Later()
forward menu Pick()
public proc Show()
end
protected proc Guard()
end
proc Main()
  Later()
end
<F2> Show()
<F3> Later()
<Ctrl K><Ctrl B> Down()
proc Later()
end
proc WhenLoaded()
end
keydef Local
  <Alt x> Up()
end
menubar MainMenu()
  "&File", Pick()
end
menu Pick()
  "&Show", Show()
  "&Later", Later()
  "&Down", Down()
end
menu Other() keydef = Local
  "&Up", Up()
end
datadef Dd
  "aaa"
end
