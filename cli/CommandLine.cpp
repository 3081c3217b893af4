/*
 * Parses the program's arguments into exactly one of four subcommands and runs it, returning its
 * exit status. Each option writes into a local declared beside its subcommand, and replace and
 * pack fill request structs of their own. After parsing, list, replace and pack are checked in
 * turn, and extract is the one left. Signals are caught only for extract, just before it starts.
 */
#include "cli/CommandLine.h"

#include "Version.h"
#include "cli/BatchCommand.h"
#include "cli/Console.h"
#include "cli/ConsoleProgress.h"
#include "cli/ExtractCommand.h"
#include "cli/ListCommand.h"
#include "cli/PackCommand.h"
#include "cli/ReplaceCommand.h"
#include "cli/TerminalText.h"
#include "extract/RunMessages.h"
#include "platform/DecimalText.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>

namespace echorift {

int runCommandLine(const std::vector<std::string>& arguments) {
    CLI::App app{
        "Extracts the RIFF (WAV) entries of an .fpk sound pack, and puts edited ones back.",
        "echorift-cli"};
    app.set_version_flag("--version", std::string("echorift-cli ") + VersionText);
    // Because exactly one subcommand is required, falling through past the list, replace and pack
    // checks can only mean extract.
    app.require_subcommand(1);

    // Shared by extract and list; only the subcommand that was parsed fills them.
    std::vector<std::string> packPaths;
    std::string outputFolder = ".";
    bool recursive = false;
    std::int32_t skip = 0;
    CLI::App* extract = app.add_subcommand(
        "extract", "Write every RIFF entry of each PACK as a file of its own; with more than one "
                   "pack or a folder, each pack's into a folder of its own below DIR");
    extract->add_option("PACK", packPaths, "Pack files, or folders of them (*.fpk)")->required();
    extract->add_flag("-r,--recursive", recursive, "Take the packs of subfolders too");
    // Starts at defaultJobCount() and is shown in the help; a value given outside 1 to 1024 is
    // refused while parsing.
    unsigned jobs = defaultJobCount();
    extract->add_option("-j,--jobs", jobs, "How many packs to extract at once")
        ->check(CLI::Range(1u, 1024u))
        ->capture_default_str();
    extract->add_option("-o,--output", outputFolder, "Output folder (default: the current one)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return text.empty() ? std::string("the output folder must not be empty")
                                    : std::string();
            },
            ""))
        ->type_name("DIR");
    extract
        ->add_option_function<std::string>(
            "--skip",
            [&skip](const std::string& text) {
                // Decimal only: "010" is ten, as a user means it, not octal eight.
                const std::optional<std::uint64_t> count = decimalValue(text);
                // Anything decimalValue refuses, or any count above the int32 maximum, is a usage
                // error; for example "2147483648" fails, since `skip` is an int32.
                if (!count || *count > std::numeric_limits<std::int32_t>::max())
                    throw CLI::ValidationError(
                        "--skip", "N must be a decimal count from 0 to " +
                                      std::to_string(std::numeric_limits<std::int32_t>::max()));
                skip = static_cast<std::int32_t>(*count);
            },
            "Leave out the first N entries (decimal)")
        ->type_name("N");
    // Collects every --entry spec in order. add() gives back an empty string when it takes a spec,
    // and otherwise the refusal text that is thrown here.
    EntrySelection entries;
    extract
        ->add_option_function<std::vector<std::string>>(
            "--entry",
            [&entries](const std::vector<std::string>& specs) {
                for (const std::string& spec : specs)
                    if (const std::string refusal = entries.add(spec); !refusal.empty())
                        throw CLI::ValidationError("--entry", refusal);
            },
            "Take only the chosen entries: an index (7), a range (3-9) or a name pattern with * "
            "and ? (\"*.wav\"); repeatable. The others are shown as skipped")
        ->type_name("SPEC")
        ->allow_extra_args(false);

    bool json = false;
    CLI::App* list = app.add_subcommand(
        "list", "Show every directory record of PACK and the output name of its entry");
    list->add_option("PACK", packPaths, "Pack files, or folders of them (*.fpk)")->required();
    list->add_flag("-r,--recursive", recursive, "Take the packs of subfolders too");
    list->add_flag("--json", json, "Write the listing as JSON");

    ReplaceRequest replaceRequest;
    CLI::App* replace = addReplaceCommand(app, replaceRequest);
    PackRequest packRequest;
    CLI::App* pack = addPackCommand(app, packRequest);

    // These pointers borrow from `arguments`, which outlives parse().
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        // app.exit() prints the help, the version or the error. It gives 0 for --help and
        // --version, so those end with ExitSuccess and every real parse error ends with ExitUsage.
        return app.exit(error) == 0 ? ExitSuccess : ExitUsage;
    }

    if (*list)
        return runListMany(packPaths, recursive, json ? ListFormat::Json : ListFormat::Text,
                           std::cout, std::cerr);
    if (*replace)
        return runReplace(replaceRequest, std::cout, std::cerr);
    if (*pack)
        return runPack(packRequest, std::cout, std::cerr);

    // Installed only after parsing and only for extract, so the other commands keep the default
    // signal handling.
    catchSignals();
    // The trailing separator is stripped from the folder first. The redrawn style is used only on
    // a terminal; piped or redirected output gets one line per entry. interval and clock keep
    // their defaults.
    return runBatchExtract(packPaths, outputFolderFromArgument(outputFolder), recursive,
                           {skip, entries, jobs},
                           {.style = standardOutputIsTerminal() ? ConsoleProgress::Style::Redrawn
                                                                : ConsoleProgress::Style::Lines,
                            .out = std::cout,
                            .err = std::cerr,
                            .cancel = interruptRequested,
                            .stopSignal = stopSignal,
                            .columns = terminalWidth});
}

int runCatchingEverything(const std::function<int()>& command, std::ostream& err) {
    try {
        return command();
    } catch (...) {
        // There is no file and no error code here, so the line carries only the exception's
        // message.
        err << failureLine({}, currentExceptionMessage(), {});
    }
    return ExitFailure;
}

} // namespace echorift
