public proc Show()
end
<F1> Show()
menu Pick()
  "&Go", Show()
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
