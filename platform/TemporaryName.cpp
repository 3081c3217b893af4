/*
 * Hands out temporary names per thread; each fresh name is remembered, so reusedTemporaryName
 * gives it again.
 */
#include "platform/TemporaryName.h"

#include <cstdio>
#include <random>

namespace echorift {
namespace {

thread_local std::string lastName;

} // namespace

std::string reusedTemporaryName() {
    return lastName.empty() ? freshTemporaryName() : lastName;
}

std::string freshTemporaryName() {
    // Each thread seeds its own generator and draws names independently.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    char text[40];
    std::snprintf(text, sizeof text, ".echorift-%016llx.tmp",
                  static_cast<unsigned long long>(generator()));
    lastName = text;
    return lastName;
}

} // namespace echorift
