// Runs one extraction through the Qt progress window, as the extract button does, and prints
// the seconds it took, from the window's showing to its closing: the program's own start-up
// (Qt, fonts, the display connection) happens before the button can be pressed and is not
// counted. run.sh compares this with echorift-cli on the same pack.
#include "Form2.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench-qt-run PACK OUTPUT_FOLDER\n");
        return 2;
    }
    QApplication application(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    echorift::Form2::Main({argv[1], argv[2], 0});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", took.count());
    return 0;
}
