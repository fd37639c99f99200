proc Main()
end
<F1 Up()
<F2> Down()
