#include "ui/win32/Module1.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Whatever the program throws is shown here at the latest; it ends with status 1.
    return echorift::Module1::runCatchingEverything(
        [showCommand] { return echorift::Module1::Main(showCommand); });
}
