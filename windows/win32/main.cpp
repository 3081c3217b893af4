/*
 * The Windows entry point passes only the show command to Module1::Main.
 */
#include "Module1.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    return echorift::Module1::Main(showCommand);
}
