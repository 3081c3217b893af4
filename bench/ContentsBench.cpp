// Times the contents window's reading of a pack: every record and every RIFF entry's header.
// Usage: contents-bench PACK [REPEATS]   prints the best time in seconds and the row count.
#include "platform/Utf8Path.h"
#include "ui/contents/PackContents.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: contents-bench PACK [REPEATS]\n");
        return 2;
    }
    const std::u16string pack = echorift::pathFromUtf8(argv[1]).u16string();
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    double best = 0;
    std::size_t rows = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const echorift::PackContents contents = echorift::readPackContents(pack);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!contents.failure.empty()) {
            std::fprintf(stderr, "contents-bench: the pack cannot be read\n");
            return 1;
        }
        rows = contents.rows.size();
        if (i == 0 || took.count() < best)
            best = took.count();
    }
    std::printf("%.3f %zu\n", best, rows);
    return 0;
}
