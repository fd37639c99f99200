helpdef Empty
end
datadef Nothing
end
datadef Pair
  "aaa"
  "ab"
end
datadef Twenty
  "xxxxxxxxxxxxxxxxxxxx"
end
