menu MainMenu()
  "&Open", Down()
  "Save &As", Up()
  "Fish && Chips"
end
proc Main()
  MainMenu()
end
