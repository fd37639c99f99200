// A key without a body binds nothing; its RETURN stays in the code and
// the key table area, empty, is left out of the file.
<F1>
