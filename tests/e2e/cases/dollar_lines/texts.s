$ hello
$ aaa
$ ab
proc Main()
end
