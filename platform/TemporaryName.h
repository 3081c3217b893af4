#pragma once

#include <string>

namespace echorift {

/// A name for an output until it is placed: ".echorift-", 16 hex digits, ".tmp". A thread is
/// given again the name it was given last, unless `fresh`: each placed output frees its name, and
/// a run of outputs that keeps to one name spares the folder a new entry for every file. A caller
/// that finds the name taken asks for a fresh one.
std::string temporaryName(bool fresh);

} // namespace echorift
