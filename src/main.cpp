// Program entry: everything happens in the shell's WinMain.
#include "shell/Startup.h"

int main() { return WinMain(); }
