#include "cli/ReplaceCommand.h"

#include "cli/CommandLine.h"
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

std::pair<std::int32_t, std::string> parsePut(const std::string& text) {
    const std::size_t equals = text.find('=');
    const std::optional<std::uint64_t> index =
        equals == std::string::npos ? std::nullopt : decimalValue(text.substr(0, equals));
    if (!index || *index < 1 || *index > std::numeric_limits<std::int32_t>::max() ||
        equals + 1 == text.size())
        throw CLI::ValidationError("--put", "expected N=FILE with an entry index N from 1, got '" +
                                                text + "'");
    return {static_cast<std::int32_t>(*index), text.substr(equals + 1)};
}

/// What `replace` says of each kind of failure, after the file it concerns; {entry} and {other}
/// stand for the entries it names.
std::string_view failureText(PackFailureKind kind) {
    switch (kind) {
    case PackFailureKind::PackUnopenable:
    case PackFailureKind::ReplacementUnopenable:
        return "cannot be opened";
    case PackFailureKind::PackUnreadable:
    case PackFailureKind::ReplacementUnreadable:
        return "cannot be read";
    case PackFailureKind::PackTooShort:
        return "too short to be a pack";
    case PackFailureKind::DirectoryCut:
        return "the directory runs past the end of the pack";
    case PackFailureKind::EntryOutsidePack:
        return "entry {entry} lies outside the pack";
    case PackFailureKind::NoSuchEntry:
        return "has no entry {entry}";
    case PackFailureKind::DataInsideDirectory:
        return "an entry's data lies inside the directory, so nothing can move";
    case PackFailureKind::EntriesOverlap:
        return "entries {entry} and {other} overlap in part, so neither can be replaced";
    case PackFailureKind::EntrySharesPart:
        return "entry {entry} shares part of its data with entry {other}, so that one cannot be "
               "replaced";
    case PackFailureKind::OffsetTooLarge:
        return "the new pack would need an offset beyond 2,147,483,647";
    case PackFailureKind::EntryGivenTwice:
        return "entry {entry} is given more than once";
    case PackFailureKind::ReplacementEmpty:
        return "empty file";
    case PackFailureKind::ReplacementTooLarge:
        return "larger than 2,147,483,647 bytes, the most an entry can hold";
    case PackFailureKind::ReplacementNotWave:
        return "not a RIFF/WAVE file";
    case PackFailureKind::ReplacementChanged:
    case PackFailureKind::PackChanged:
        return "changed while it was being read";
    case PackFailureKind::NothingPlanned:
        return "nothing was planned";
    case PackFailureKind::DestinationReadOnly:
        return "read-only, so it is not replaced";
    case PackFailureKind::DestinationIsFolder:
        return "a folder, not a file";
    case PackFailureKind::DestinationNotReplaceable:
        return "cannot be replaced";
    case PackFailureKind::DestinationIsThePack:
        return "the pack itself; it is only replaced when asked to be";
    case PackFailureKind::FolderUnwritable:
        return "no new file can be made here";
    case PackFailureKind::Unwritten:
        return "cannot be written";
    case PackFailureKind::Stopped:
        return "stopped before it was complete";
    case PackFailureKind::NotPlaced:
        return "cannot be put in place";
    case PackFailureKind::OutOfMemory:
        break;
    }
    return "out of memory";
}

/// The failure line of `failure`: its file, its kind's text with the entries it names, and the
/// system's reason.
std::string packFailureLine(const PackFailure& failure) {
    std::string message(failureText(failure.kind));
    for (const auto& [mark, entry] :
         {std::pair<std::string_view, std::int32_t>{"{entry}", failure.entry},
          {"{other}", failure.otherEntry}})
        if (const std::size_t at = message.find(mark); at != std::string::npos)
            message.replace(at, mark.size(), std::to_string(entry));
    if (failure.kind == PackFailureKind::OffsetTooLarge && failure.entry != 0)
        message += " for entry " + std::to_string(failure.entry);
    return failureLine(utf8FromPath(failure.file), message, failure.error);
}

std::string formatOrDash(const std::string& format) {
    return format.empty() ? std::string("-") : format;
}

void report(const ReplacedEntry& entry, std::ostream& out) {
    const std::string name = escapeControls(entry.name);
    const std::string file = escapeControls(utf8FromPath(entry.file));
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
    output->excludes(inPlace);
    replace
        ->add_option_function<std::vector<std::string>>(
            "--put",
            [&request](const std::vector<std::string>& texts) {
                for (const std::string& text : texts)
                    request.puts.push_back(parsePut(text));
            },
            "Replace entry N (an index from 1) by FILE; repeatable, and before --from")
        ->type_name("N=FILE")
        ->allow_extra_args(false);
    replace->add_flag("--dry-run", request.dryRun, "Tell what would be replaced; write nothing");
    replace->callback([&request] {
        if (request.folder.empty() && request.puts.empty())
            throw CLI::ValidationError("replace", "give --from FOLDER or --put N=FILE");
        if (request.output.empty() && !request.inPlace && !request.dryRun)
            throw CLI::ValidationError("replace", "give -o NEW.fpk or --in-place");
    });
    return replace;
}

int runReplace(const ReplaceRequest& request, std::ostream& out, std::ostream& err) {
    const std::filesystem::path pack = pathFromUtf8(request.pack);
    std::vector<Replacement> replacements;
    for (const auto& [index, file] : request.puts)
        replacements.push_back({index, pathFromUtf8(file)});
    if (!request.folder.empty()) {
        const FolderMatch match = matchReplacementFolder(pack, pathFromUtf8(request.folder));
        if (!match.failure.empty()) {
            err << failureLine({}, escapeControls(match.failure), {});
            return ExitFailure;
        }
        for (const Replacement& replacement : match.replacements) {
            const bool put = std::any_of(
                replacements.begin(), replacements.end(),
                [&](const Replacement& given) { return given.index == replacement.index; });
            if (!put)
                replacements.push_back(replacement);
        }
        for (const std::string& name : match.ignored)
            out << "ignored " << escapeControls(name) << ": matches no entry\n";
    }

    PackWriter writer(pack);
    if (const std::optional<PackFailure> failure = writer.plan(replacements)) {
        err << packFailureLine(*failure);
        return ExitFailure;
    }
    for (const ReplacedEntry& entry : writer.replaced())
        report(entry, out);
    if (request.dryRun) {
        out << "dry run: nothing written; the new pack would hold " << writer.newSize()
            << " bytes\n";
        return ExitSuccess;
    }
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
