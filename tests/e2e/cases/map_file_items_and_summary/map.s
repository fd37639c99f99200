integer Count, Limit = 5
string Title[4] = "map"
binary ["a_deliberately_long_name_for_the_binary_code_block_of_map.bin"]
end
public proc Start()
  Count = Limit
end
proc Main()
  Start()
end
