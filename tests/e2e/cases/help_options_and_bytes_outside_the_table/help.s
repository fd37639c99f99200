helpdef H
  title = "Tt"
  height = 5
  width = 40
  x = 2
  "line"
end H
datadef D
  "abcdefghijklmnopzz"
end
datadef E
  "aabbccddeeffgghhiijjkkllmmnnoo"
end
