/*
 * Adds the `pack` subcommand to a CLI11 app and runs it. Parsing fills a PackRequest. runPack then
 * lists the folder's files and has a PackWriter plan a pack from them. It calls writeTo only after
 * listing and planning have both passed, so every refusal or failure returns before any output is
 * made. Refusals and failures go to `err` as packFailureLines; ignored names and the closing
 * summary go to `out`.
 */
#include "cli/PackCommand.h"

#include "cli/CommandLine.h"
#include "cli/PackFailureLine.h"
#include "cli/TerminalText.h"
#include "extract/NewPackFolder.h"
#include "pack/PackWriter.h"
#include "platform/DecimalText.h"
#include "platform/Utf8Path.h"

#include <CLI/CLI.hpp>

namespace echorift {

CLI::App* addPackCommand(CLI::App& app, PackRequest& request) {
    CLI::App* pack = app.add_subcommand(
        "pack", "Make a new pack of the files of FOLDER, in the order of their names");
    pack->add_option("FOLDER", request.folder, "The folder whose files become the entries")
        ->required();
    pack->add_option("-o,--output", request.output, "The new pack")
        ->type_name("NEW.fpk")
        ->required();
    pack->add_option("--order", request.orderList,
                     "Take the files named in LIST, one a line, in its order")
        ->type_name("LIST");
    pack->add_option_function<std::string>(
            "--align",
            [&request](const std::string& text) {
                const std::optional<std::uint64_t> value = decimalValue(text);
                // The value must be a power of two from 1 up to PackPlan::LargestAlignment. 512 &
                // 511 is 0, so 512 passes; 48 & 47 is 32, so 48 is refused. 0 is refused by the
                // range test before `*value - 1` could wrap.
                if (!value || *value < 1 || *value > PackPlan::LargestAlignment ||
                    (*value & (*value - 1)) != 0)
                    throw CLI::ValidationError("--align",
                                               "expected a power of two up to " +
                                                   std::to_string(PackPlan::LargestAlignment) +
                                                   ", got '" + text + "'");
                request.alignment = static_cast<std::int64_t>(*value);
            },
            "Start every entry's data at a multiple of N bytes (a power of two up to 4096)")
        ->type_name("N");
    pack->add_flag("--any", request.anyData, "Take files that are not RIFF/WAVE too");
    return pack;
}

namespace {

/// Prints every refusal of `folder`'s files; false when there is none.
bool reportRefusals(const NewPackFolder& folder, std::ostream& err) {
    // Every refused file is printed, not only the first, so one run names all of them.
    for (const NewPackFile& file : folder.files)
        if (file.refusal)
            err << packFailureLine(*file.refusal);
    return folder.refused();
}

} // namespace

int runPack(const PackRequest& request, std::ostream& out, std::ostream& err) {
    const std::filesystem::path folderPath = pathFromUtf8(request.folder);
    const std::filesystem::path orderList = pathFromUtf8(request.orderList);
    // The files' data is checked as the plan reads them; only when one is refused are they all
    // read again, to name every one.
    const NewPackFolder folder =
        listNewPackFolder(localFileSystem(), folderPath, orderList, request.anyData, false);
    // The folder or the order list could not be read, so there is only this one failure to tell.
    if (folder.failure) {
        err << packFailureLine(*folder.failure);
        return ExitFailure;
    }
    if (folder.refused()) {
        reportRefusals(listNewPackFolder(localFileSystem(), folderPath, orderList, request.anyData),
                       err);
        return ExitFailure;
    }

    PackWriter writer({});
    if (const std::optional<PackFailure> failure =
            writer.plan(folder.changes(request.alignment, request.anyData))) {
        // A failed plan may come from a file refused as the plan read it. Listing again names
        // every refused file, and the plan's own failure is printed only when that listing finds
        // none.
        const NewPackFolder checked =
            listNewPackFolder(localFileSystem(), folderPath, orderList, request.anyData);
        if (!reportRefusals(checked, err))
            err << packFailureLine(*failure);
        return ExitFailure;
    }
    // Ignored names are told only once the plan has passed, just before writing.
    for (const std::string& name : folder.ignored)
        out << "ignored " << escapeControls(name) << '\n';
    if (const std::optional<PackFailure> failure = writer.writeTo(pathFromUtf8(request.output))) {
        err << packFailureLine(*failure);
        return ExitFailure;
    }
    // The entry count is the size of added(), the entries the plan took from the folder.
    out << "wrote " << escapeControls(request.output) << ": " << writer.added().size()
        << " entries, " << writer.newSize() << " bytes\n";
    return ExitSuccess;
}

} // namespace echorift
