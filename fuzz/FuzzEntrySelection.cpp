// Fuzz target: the entry choices of `extract --entry`, against a reference written from what
// README promises. Input: a 32-bit little-endian index, then the entry's name, then the choices,
// each on a line of its own.
#include "SelectionReference.h"
#include "extract/EntrySelection.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "breach: %s\n", what);
        std::abort();
    }
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        if (end == std::string_view::npos)
            return out;
        at = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace echorift::fuzz;
    if (size < 4)
        return 0;
    const auto index = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24);
    const std::vector<std::string_view> parts =
        lines(std::string_view(reinterpret_cast<const char*>(data) + 4, size - 4));
    const std::string_view name = parts.front();

    echorift::EntrySelection selection;
    std::vector<ReferenceChoice> choices;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const ReferenceChoice choice = referenceChoice(parts[i]);
        const bool refused = !selection.add(parts[i]).empty();
        expect(refused == (choice.kind == ReferenceChoice::Refused),
               "a choice refused otherwise than README says");
        choices.push_back(choice);
    }
    const bool anyTaken = std::any_of(choices.begin(), choices.end(), [](const auto& choice) {
        return choice.kind != ReferenceChoice::Refused;
    });
    expect(selection.takesEverything() == !anyTaken, "takes everything, or not, wrongly");
    // Index 1 and the largest too, so that ranges meet both ends.
    for (const std::int32_t at : {index, std::int32_t{1}, std::int32_t{2147483647}})
        expect(selection.chooses(at, name) == referenceChooses(choices, at, name),
               "an entry chosen otherwise than README says");
    return 0;
}
