/*
 * Adds the `replace` subcommand to a CLI11 app and runs it. Each option's callback checks its
 * texts and fills a ReplaceRequest, throwing CLI::ValidationError on a bad one. The subcommand's
 * own callback runs after parsing and insists on at least one change and somewhere to write.
 * runReplace turns the request into PackChanges and merges in what a --from folder matches. It
 * then has a PackWriter plan the result, prints what the plan changes, and writes a new pack or
 * replaces PACK unless --dry-run stops it first.
 */
#include "cli/ReplaceCommand.h"

#include "cli/CommandLine.h"
#include "cli/PackFailureLine.h"
#include "cli/TerminalText.h"
#include "extract/ReplacementFolder.h"
#include "pack/PackWriter.h"
#include "platform/DecimalText.h"
#include "platform/Utf8Path.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <limits>
#include <string_view>

namespace echorift {
namespace {

/// An entry index from 1 of `option`, or nothing.
std::optional<std::int32_t> entryIndex(std::string_view text) {
    const std::optional<std::uint64_t> index = decimalValue(text);
    // Only 1 through 2,147,483,647 is accepted, so the value fits std::int32_t. "0", "2147483648"
    // and any text decimalValue rejects all give nothing.
    if (!index || *index < 1 || *index > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*index);
}

/// N=TEXT of `option`, TEXT not empty.
std::pair<std::int32_t, std::string> parseIndexed(const std::string& option,
                                                  const std::string& text, const char* what) {
    // The text is split at the first '=', so the part after it may hold more: "12=a=b.wav" gives
    // (12, "a=b.wav"). "x=a.wav", "12" and "12=" are refused.
    const std::size_t equals = text.find('=');
    const std::optional<std::int32_t> index =
        equals == std::string::npos ? std::nullopt : entryIndex(text.substr(0, equals));
    if (!index || equals + 1 == text.size())
        throw CLI::ValidationError(option, std::string("expected N=") + what +
                                               " with an entry index N from 1, got '" + text + "'");
    return {*index, text.substr(equals + 1)};
}

/// FILE[=NAME]: the last '=' parts them, so a FILE whose name holds '=' takes one more ('x=y=').
std::pair<std::string, std::string> parseAddition(const std::string& text) {
    const std::size_t equals = text.rfind('=');
    // An empty text has no '=' at all, so it needs its own test. "=n" has its '=' at 0 and no
    // file, so it is refused too.
    if (equals == 0 || text.empty())
        throw CLI::ValidationError("--add", "expected FILE or FILE=NAME, got '" + text + "'");
    // Without any '=' the name is left empty, just as the 'x=y=' form gives.
    if (equals == std::string::npos)
        return {text, {}};
    return {text.substr(0, equals), text.substr(equals + 1)};
}

std::string formatOrDash(const std::string& format) {
    return format.empty() ? std::string("-") : format;
}

void report(const ReplacedEntry& entry, std::ostream& out) {
    const std::string name = escapeControls(entry.name);
    const std::string file = escapeControls(utf8FromPath(entry.file));
    // An unchanged entry gets one line with no sizes or formats.
    if (entry.unchanged) {
        out << "unchanged " << entry.index << ' ' << name << ": " << file
            << " is what extract wrote\n";
        return;
    }
    out << "replaced " << entry.index << ' ' << name << " with " << file << ": " << entry.oldSize
        << " -> " << entry.newSize << " bytes, " << formatOrDash(entry.oldFormat) << " -> "
        << formatOrDash(entry.newFormat) << '\n';
    for (const std::string& warning : entry.warnings)
        out << "  warning: " << warning << '\n';
}

void report(const PackWriter& writer, std::ostream& out) {
    // Changes are told by kind: replacements, then renamings, removals and additions, each in the
    // writer's own order.
    for (const ReplacedEntry& entry : writer.replaced())
        report(entry, out);
    for (const RenamedEntry& entry : writer.renamed())
        out << "renamed " << entry.index << ' ' << escapeControls(entry.oldName) << " -> "
            << escapeControls(entry.newName) << '\n';
    for (const RemovedEntry& entry : writer.removed())
        out << "removed " << entry.index << ' ' << escapeControls(entry.name) << ": " << entry.size
            << " bytes"
            << (entry.dataKept ? ", its data kept for another entry that shares it" : "") << '\n';
    for (const AddedEntry& entry : writer.added())
        out << "added " << entry.index << ' ' << escapeControls(entry.name) << " from "
            << escapeControls(utf8FromPath(entry.file)) << ": " << entry.size << " bytes, "
            << formatOrDash(entry.format) << '\n';
}

} // namespace

CLI::App* addReplaceCommand(CLI::App& app, ReplaceRequest& request) {
    CLI::App* replace = app.add_subcommand(
        "replace", "Write a new pack from PACK with some entries' data replaced by files");
    replace->add_option("PACK", request.pack, "The pack file")->required();
    replace
        ->add_option("--from", request.folder,
                     "Folder of edited files: each replaces the entry that extract names so")
        ->type_name("FOLDER");
    CLI::Option* output =
        replace->add_option("-o,--output", request.output, "The new pack")->type_name("NEW.fpk");
    CLI::Option* inPlace =
        replace->add_flag("--in-place", request.inPlace, "Replace PACK itself once complete");
    // -o and --in-place cannot both be given; the subcommand callback below demands one of them
    // unless --dry-run is set.
    output->excludes(inPlace);
    // With allow_extra_args(false), each --put, --add, --remove or --rename takes one value, so
    // several changes need the option repeated.
    replace
        ->add_option_function<std::vector<std::string>>(
            "--put",
            [&request](const std::vector<std::string>& texts) {
                for (const std::string& text : texts)
                    request.puts.push_back(parseIndexed("--put", text, "FILE"));
            },
            "Replace entry N (an index from 1) by FILE; repeatable, and before --from")
        ->type_name("N=FILE")
        ->allow_extra_args(false);
    replace
        ->add_option_function<std::vector<std::string>>(
            "--add",
            [&request](const std::vector<std::string>& texts) {
                // Additions keep the order they were given in on the command line.
                for (const std::string& text : texts)
                    request.additions.push_back(parseAddition(text));
            },
            "Add FILE as a new entry after the others, named NAME or as the file; repeatable, "
            "in the order given")
        ->type_name("FILE[=NAME]")
        ->allow_extra_args(false);
    replace
        ->add_option_function<std::vector<std::string>>(
            "--remove",
            [&request](const std::vector<std::string>& texts) {
                for (const std::string& text : texts) {
                    const std::optional<std::int32_t> index = entryIndex(text);
                    if (!index)
                        throw CLI::ValidationError(
                            "--remove", "expected an entry index N from 1, got '" + text + "'");
                    request.removals.push_back(*index);
                }
            },
            "Leave entry N out: the entries after it move up; repeatable")
        ->type_name("N")
        ->allow_extra_args(false);
    replace
        ->add_option_function<std::vector<std::string>>(
            "--rename",
            [&request](const std::vector<std::string>& texts) {
                for (const std::string& text : texts)
                    request.renamings.push_back(parseIndexed("--rename", text, "NAME"));
            },
            "Name entry N NAME (at most 16 bytes of CP932); repeatable")
        ->type_name("N=NAME")
        ->allow_extra_args(false);
    replace->add_flag("--dry-run", request.dryRun, "Tell what would be changed; write nothing");
    // This runs after all options are parsed, so it sees the whole request; a dry run needs no
    // destination.
    replace->callback([&request] {
        if (request.folder.empty() && request.puts.empty() && request.additions.empty() &&
            request.removals.empty() && request.renamings.empty())
            throw CLI::ValidationError(
                "replace", "give --from FOLDER, --put N=FILE, --add FILE, --remove N or "
                           "--rename N=NAME");
        if (request.output.empty() && !request.inPlace && !request.dryRun)
            throw CLI::ValidationError("replace", "give -o NEW.fpk or --in-place");
    });
    return replace;
}

int runReplace(const ReplaceRequest& request, std::ostream& out, std::ostream& err) {
    const std::filesystem::path pack = pathFromUtf8(request.pack);
    PackChanges changes;
    std::vector<Replacement>& replacements = changes.replacements;
    // Explicit --put replacements go in first, so the folder's matches below can be checked
    // against them.
    for (const auto& [index, file] : request.puts)
        replacements.push_back({index, pathFromUtf8(file)});
    for (const auto& [file, name] : request.additions)
        changes.additions.push_back({pathFromUtf8(file), name});
    changes.removals = request.removals;
    for (const auto& [index, name] : request.renamings)
        changes.renamings.push_back({index, name});
    if (!request.folder.empty()) {
        const FolderMatch match = matchReplacementFolder(pack, pathFromUtf8(request.folder));
        // A failed folder match is told with no file of its own; the message carries the whole
        // text.
        if (!match.failure.empty()) {
            err << failureLine({}, escapeControls(match.failure), {});
            return ExitFailure;
        }
        // A --put for the same index wins. With --put 3=a.wav and a folder file matching entry 3,
        // only a.wav is used.
        for (const Replacement& replacement : match.replacements) {
            const bool put = std::any_of(
                replacements.begin(), replacements.end(),
                [&](const Replacement& given) { return given.index == replacement.index; });
            if (!put)
                replacements.push_back(replacement);
        }
        // Folder files that name no entry are told and skipped, not treated as failures.
        for (const std::string& name : match.ignored)
            out << "ignored " << escapeControls(name) << ": matches no entry\n";
    }

    PackWriter writer(pack);
    // A failed plan returns here, before any write call is made.
    if (const std::optional<PackFailure> failure = writer.plan(changes)) {
        err << packFailureLine(*failure);
        return ExitFailure;
    }
    report(writer, out);
    // A dry run prints the same report as a real run, then stops before writing, giving the size
    // the new pack would have.
    if (request.dryRun) {
        out << "dry run: nothing written; the new pack would hold " << writer.newSize()
            << " bytes\n";
        return ExitSuccess;
    }
    // --in-place replaces PACK itself; otherwise the pack is written to the -o path, which the
    // subcommand callback made sure was given.
    const std::optional<PackFailure> failure =
        request.inPlace ? writer.writeInPlace() : writer.writeTo(pathFromUtf8(request.output));
    if (failure) {
        err << packFailureLine(*failure);
        return ExitFailure;
    }
    out << "wrote " << escapeControls(request.inPlace ? request.pack : request.output) << ": "
        << writer.newSize() << " bytes\n";
    return ExitSuccess;
}

} // namespace echorift
