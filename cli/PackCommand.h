#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace echorift {

/// What `echorift-cli pack` was asked to do.
struct PackRequest {
    std::string folder;
    std::string output;
    std::string orderList; ///< Empty without --order.
    std::int64_t alignment = 1;
    bool anyData = false;
};

/// Adds the `pack` command to `app`, filling `request` when it is parsed.
CLI::App* addPackCommand(CLI::App& app, PackRequest& request);

/// Makes a new pack of the folder's files, or refuses before anything is written: reports each
/// entry on `out` and every refusal or failure on `err`. Returns the exit status.
int runPack(const PackRequest& request, std::ostream& out, std::ostream& err);

} // namespace echorift
