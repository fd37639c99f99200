forward menu Edit()
menubar Bar()
  "&Edit", Edit(), , "Edit text"
end
menu Edit() history = 2
  "123456789012345678901234567890" [5 : 5]
  "&Go", Down(), closeafter
end
