dll "<user32.dll>"
  integer proc Chime(integer kind) : "MessageBeep"
  proc pascal Rest(integer ms)
end

proc Main()
end
