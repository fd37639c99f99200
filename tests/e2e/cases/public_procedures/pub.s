public proc Beta()
end

protected proc Alpha()
end

proc Main()
end
