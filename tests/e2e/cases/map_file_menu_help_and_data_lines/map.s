public proc Show()
end
menu Pick()
  "&Go"
end
helpdef Info
  title = "T"
  "ab"
end
datadef WordsOfTheGreetingThatTheEditorShows
  "xxx"
end
proc Main()
end
