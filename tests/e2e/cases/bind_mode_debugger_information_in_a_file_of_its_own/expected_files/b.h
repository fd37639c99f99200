typedef struct {
    unsigned char BuiltInMacroBase[4];
    unsigned char Go[7];
    unsigned char KeyDefBase[10];
} BindStuff;

extern BindStuff bind_stuff;
