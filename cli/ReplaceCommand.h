#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace echorift {

/// What `echorift-cli replace` was asked to do.
struct ReplaceRequest {
    std::string pack;
    std::string folder; ///< Empty without --from.
    std::string output; ///< Empty with --in-place.
    bool inPlace = false;
    bool dryRun = false;
    /// --put N=FILE, in the order given.
    std::vector<std::pair<std::int32_t, std::string>> puts;
    /// --add FILE[=NAME], in the order given; an empty name for the file's own.
    std::vector<std::pair<std::string, std::string>> additions;
    /// --remove N.
    std::vector<std::int32_t> removals;
    /// --rename N=NAME.
    std::vector<std::pair<std::int32_t, std::string>> renamings;
};

/// Adds the `replace` command to `app`, filling `request` when it is parsed.
CLI::App* addReplaceCommand(CLI::App& app, ReplaceRequest& request);

/// Writes the new pack (or, on a dry run, only tells what it would hold) and reports on `out`
/// each entry replaced, renamed, removed and added and each file ignored; a failure goes to
/// `err`. Returns the exit status.
int runReplace(const ReplaceRequest& request, std::ostream& out, std::ostream& err);

} // namespace echorift
