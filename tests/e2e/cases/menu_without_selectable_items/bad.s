menu M()
  "", , divide
  "Title", , skip
end
