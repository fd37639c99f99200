forward proc f(integer a)

proc f(string a)
end
