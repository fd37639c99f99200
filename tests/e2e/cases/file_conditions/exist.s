#ifexist "here.txt"
proc Main()
  Message("Hello, world")
end
#endif
#ifnexist "*.tx?"
#error "a wildcard finds here.txt"
#endif
#ifexist "folder"
#error "a directory does not count"
#endif
#ifnexist ["folder/inside.txt"]
#error "the bracketed name is in the source directory"
#endif
