integer count = 5
string title[4] = "ab"
constant limit = 3
