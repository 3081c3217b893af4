#include "ui/qt/DisplayCheck.h"
#include "ui/qt/Module1.h"

#include <iostream>

int main(int argc, char* argv[]) {
    if (const std::string message =
            echorift::missingDisplayMessage(argc > 0 ? argv[0] : "echorift");
        !message.empty()) {
        std::cerr << message;
        return 2;
    }
    // Whatever the program throws is shown here at the latest; it ends with status 1.
    return echorift::Module1::runCatchingEverything(
        [argc, argv] { return echorift::Module1::Main(argc, argv); });
}
