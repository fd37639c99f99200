proc Main()
  if NumLines() > 1
    Message("long")
  // The directive has no name; "endif" then closes the statement.
  # endif
end
