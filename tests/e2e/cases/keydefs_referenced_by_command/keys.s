// Each keydef gets a block of its own in declaration order, a forward
// one where the forward declaration stands; Enable loads its offset.
forward keydef Late

keydef Early
  <F1> Up()
  <F2> Down() Up()
end Early

proc Main()
  Enable(Early)
  Enable(Late)
end

keydef Late
  <F3> Left()
end

keydef PromptKeys
end
