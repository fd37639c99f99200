cmdmap Broken
  colour = Up()
  [Down] Up()
end
