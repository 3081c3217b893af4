#include "CommandLine.h"
#include "Console.h"

#include <iostream>

int main(int argc, char** argv) {
    echorift::prepareConsole();
    return echorift::runCatchingEverything(
        [&] { return echorift::runCommandLine(echorift::utf8Arguments(argc, argv)); }, std::cerr);
}
