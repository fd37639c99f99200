#define Five 5
#define Width 4
#define Letter "A"
integer count = Five
string title[Width] = "ab"
constant limit = 3
#if Letter <> 65
#error Letter
#endif
