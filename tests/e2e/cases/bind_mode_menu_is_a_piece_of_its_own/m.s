proc Go()
end
menu Pick()
  "&Go", Go()
end
