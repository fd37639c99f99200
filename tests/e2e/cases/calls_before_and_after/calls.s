// Early is defined before its call, Later only declared.
forward proc Later()

proc Early()
end

proc Main()
  Early()
  Later()
end

proc Later()
end
