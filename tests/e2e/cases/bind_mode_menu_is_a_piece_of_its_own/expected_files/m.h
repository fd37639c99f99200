typedef struct {
    unsigned char BuiltInMacroBase[1];
    unsigned char Pick[29];
    unsigned char KeyDefBase[10];
} BindStuff;

extern BindStuff bind_stuff;
