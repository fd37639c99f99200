typedef struct {
    unsigned char BuiltInMacroBase[15];
    unsigned char Alpha[8];
    unsigned char Omega[5];
    unsigned char KeyDefBase[10];
} BindStuff;

extern BindStuff bind_stuff;
