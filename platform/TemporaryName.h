#pragma once

#include <string>

namespace echorift {

// Names for an output until it is placed: ".echorift-", 16 hex digits, ".tmp". Each placed output
// frees its name, and a run of outputs that keeps to one name spares the folder a new entry for
// every file: a thread is given one name again and again, until it finds that name taken.

/// This thread's temporary name: the one it was given last, or a fresh one the first time.
std::string reusedTemporaryName();

/// A fresh temporary name, for a caller that found the last one taken; this thread is given it
/// again from now on.
std::string freshTemporaryName();

} // namespace echorift
