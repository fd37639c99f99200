cmdmap Map
  [Up] Down() Up()
end
keydef Extra
  <F5> Down() Up()
end
<F1> Up()
<F2> Down() Up()
