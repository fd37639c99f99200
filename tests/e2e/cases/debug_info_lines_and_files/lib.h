/* Source text for a case: the global integer Count and the procedure Bump, which sets it to 2. */
integer Count
proc Bump()
  Count = 2
end
