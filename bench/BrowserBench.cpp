// Times what the contents window's sound browser does while the user waits: the waveform peaks
// of a 100 MiB entry, and one keystroke's filtering of 200,000 names.
// Usage: browser-bench SCRATCH_FOLDER [REPEATS]   prints one row a measure, best of REPEATS.
#include "platform/Utf8Path.h"
#include "ui/contents/EntryFilter.h"
#include "ui/playback/WavePeaks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs `work` `repeats` times and returns the fastest run in seconds. The first run always sets
// `best`, so the starting 0 never wins. With `repeats` of 0 or less it returns 0, which `main`
// prevents.
template <typename Work> double bestSeconds(int repeats, Work work) {
    double best = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (i == 0 || took.count() < best)
            best = took.count();
    }
    return best;
}

// Prints one row of fixed-width columns, with the two middle columns always "-". The seconds are
// printed to three decimals, so 0.0804 prints as "0.080s".
void printRow(const char* label, double seconds, const char* goal) {
    std::printf("%-46s %8.3fs %9s %7s %6s\n", label, seconds, "-", "-", goal);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: browser-bench SCRATCH_FOLDER [REPEATS]\n");
        return 2;
    }
    const std::filesystem::path folder = echorift::pathFromUtf8(argv[1]);
    // `atoi` gives 0 for text that is not a number, and `max` raises that to one repeat. The
    // default is 5 repeats.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    // 100 MiB of 16-bit stereo: a tone, so that no column's peaks are alike.
    constexpr std::int64_t Frames = (100 << 20) / 4;
    const std::filesystem::path sound = folder / "long.wav";
    {
        // 100 MiB at 4 bytes a frame (two channels of 2 bytes) is 26,214,400 frames, each holding
        // two interleaved samples.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(Frames) * 2);
        for (std::int64_t frame = 0; frame < Frames; ++frame) {
            // The sine repeats about every 609 frames (2π·97). Its amplitude of 30000 stays inside
            // the int16 range, and the second channel is its negation.
            const auto value =
                static_cast<std::int16_t>(std::lround(30000 * std::sin(frame / 97.0)));
            samples[static_cast<std::size_t>(frame) * 2] = value;
            samples[static_cast<std::size_t>(frame) * 2 + 1] = static_cast<std::int16_t>(-value);
        }
        std::ofstream out(sound, std::ios::binary);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * sizeof samples[0]));
    }
    const echorift::EntrySound entry{sound.u16string(), 0, Frames * 4, false, 2, 44100, 16};
    const double peaks = bestSeconds(repeats, [&] {
        // A new reader is made on each repeat, so every run reads from the start. `readSome` is
        // called 1 MiB at a time until it returns false.
        echorift::WavePeakReader reader(entry, 800);
        while (reader.readSome(std::int64_t{1} << 20)) {
        }
    });
    std::filesystem::remove(sound);
    printRow("100 MiB entry, waveform peaks of 800 columns", peaks, "<=0.15");

    std::vector<std::u16string> names;
    names.reserve(200'000);
    for (int i = 0; i < 200'000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "v_%04d_%02d.wav", i / 50, i % 50);
        // Names are folded before timing, so the measures cover only the filtering. For example, i
        // = 2051 gives "v_0041_01.wav".
        names.push_back(echorift::foldedForFilter(echorift::pathFromUtf8(name).u16string()));
    }
    std::size_t shown = 0;
    const double filter = bestSeconds(repeats, [&] {
        shown = echorift::shownRows(names, echorift::EntryFilter(u"０４１")).size();
    });
    const double pattern = bestSeconds(repeats, [&] {
        // `shown` adds up over both measures, so a match in either one counts.
        shown += echorift::shownRows(names, echorift::EntryFilter(u"v_04*_3?.wav")).size();
    });
    printRow("200000 names, one keystroke's filter", filter, "<=0.10");
    printRow("200000 names, one keystroke's pattern", pattern, "<=0.10");
    // The exit is 1 when neither the filter nor the pattern showed any row.
    return shown > 0 ? 0 : 1;
}
