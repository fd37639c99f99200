public proc Go(integer n)
end
