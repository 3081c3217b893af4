#include "CommandLine.h"
#include "Console.h"

int main(int argc, char** argv) {
    echorift::prepareConsole();
    return echorift::runCommandLine(echorift::utf8Arguments(argc, argv));
}
