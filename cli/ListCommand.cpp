#include "cli/ListCommand.h"

#include "cli/CommandLine.h"
#include "cli/TerminalText.h"
#include "extract/BatchPacks.h"
#include "extract/OutputName.h"
#include "extract/RunMessages.h"
#include "pack/DirectoryWalk.h"
#include "pack/WaveInfo.h"
#include "platform/FileSystem.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace echorift {
namespace {

using Json = nlohmann::ordered_json;

/// One directory record as the listing shows it.
struct ListedEntry {
    std::int32_t index = 0;
    PackDirectoryEntry record;
    EntryData data = EntryData::NotWav;
    std::string name;             ///< Display name, UTF-8.
    std::string refusal;          ///< Why the name cannot be an output name; empty when it can.
    std::optional<WaveInfo> wave; ///< What a RIFF entry's header says.
};

/// Writes a listing as it is read, one record at a time, so that nothing grows with the pack.
class ListingWriter {
public:
    virtual ~ListingWriter() = default;
    virtual void start(std::int32_t entryCount) = 0;
    virtual void entry(const ListedEntry& entry) = 0;
    /// The record at `index`, of size `size` (0 or less), ended the directory before the count.
    virtual void terminator(std::int32_t index, std::int32_t size) = 0;
    /// The walk came to its end; not called after a failure.
    virtual void end() = 0;
};

/// Walks the directory and hands every record to `writer` (entries' data looked at only when
/// `withData`); returns the run's message for a pack it could not read, or null.
const char* walkListing(InputFile& file, ListingWriter& writer, bool withData) {
    DirectoryWalk walk(file);
    const std::optional<std::int32_t> entryCount = walk.start();
    if (!entryCount)
        return FileAccessErrorMessage;
    writer.start(*entryCount);
    for (DirectoryStep step = walk.next(); step.kind != DirectoryStep::Kind::End;
         step = walk.next()) {
        if (step.kind == DirectoryStep::Kind::Unreadable)
            return FileAccessErrorMessage;
        if (step.kind == DirectoryStep::Kind::Terminator) {
            writer.terminator(step.index, step.record.size);
            break;
        }
        const DisplayName name = displayName(step.record);
        const EntryHeader header = withData ? readEntryHeader(file, step.record) : EntryHeader{};
        writer.entry({step.index, step.record, header.data, name.utf8,
                      outputNameRefusal(name.utf8, name.valid), header.wave});
    }
    writer.end();
    return nullptr;
}

/// Writes nothing: a walk with it only finds out whether the directory can be read to its end.
class NoWriter final : public ListingWriter {
public:
    void start(std::int32_t) override {}
    void entry(const ListedEntry&) override {}
    void terminator(std::int32_t, std::int32_t) override {}
    void end() override {}
};

/// What is wrong with a header, in words; nothing for an entry that is not RIFF.
std::vector<std::string> problemsOf(const std::optional<WaveInfo>& wave) {
    return wave ? problemTexts(*wave) : std::vector<std::string>();
}

/// "PCM 44100Hz 16bit 2ch", or "-" where there is no format.
std::string formatText(const std::optional<WaveInfo>& wave) {
    if (!wave || !wave->formatTag)
        return "-";
    return formatDescription(*wave);
}

/// Seconds with three decimals, or "-".
std::string durationText(const std::optional<WaveInfo>& wave) {
    const std::optional<double> seconds = wave ? wave->durationSeconds() : std::nullopt;
    if (!seconds)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3fs", *seconds);
    return text;
}

const char* kindText(EntryData data) {
    switch (data) {
    case EntryData::Riff:
        return "yes";
    case EntryData::NotWav:
        return "no";
    case EntryData::Unreadable:
        break;
    }
    return "unreadable";
}

class TextWriter final : public ListingWriter {
public:
    explicit TextWriter(std::ostream& out) : m_out(out) {}

    void start(std::int32_t) override {
        m_out << "index      offset        size  riff        format                      "
                 "   length  name -> output\n";
    }

    void entry(const ListedEntry& entry) override {
        char numbers[128];
        std::snprintf(numbers, sizeof numbers, "%5d  %10d  %10d  %-10s  %-26s  %9s  ", entry.index,
                      entry.record.offset, entry.record.size, kindText(entry.data),
                      formatText(entry.wave).c_str(), durationText(entry.wave).c_str());
        m_out << numbers << escapeControls(entry.name);
        if (entry.refusal.empty())
            m_out << " -> " << escapeControls(entry.name);
        else
            m_out << " (refused: " << entry.refusal << ")";
        const std::vector<std::string> problems = problemsOf(entry.wave);
        for (std::size_t i = 0; i < problems.size(); ++i)
            m_out << (i == 0 ? "  [" : "; ") << problems[i];
        m_out << (problems.empty() ? "\n" : "]\n");
    }

    void terminator(std::int32_t index, std::int32_t size) override {
        m_out << "record " << index << " has size " << size << ": the directory ends there\n";
    }

    void end() override {}

private:
    std::ostream& m_out;
};

/// The document {"entryCount", "entries": [...], "terminator"}, indented by two spaces as
/// nlohmann::json::dump(2) would write it whole; within a document of many packs, the object
/// {"path", "entryCount", ...}, `depth` spaces further in.
class JsonWriter final : public ListingWriter {
public:
    explicit JsonWriter(std::ostream& out, std::size_t depth = 0,
                        std::optional<std::string> path = std::nullopt)
        : m_out(out), m_depth(depth), m_newline('\n' + std::string(depth, ' ')),
          m_path(std::move(path)) {}

    void start(std::int32_t entryCount) override {
        m_out << '{' << m_newline << "  ";
        if (m_path)
            m_out << "\"path\": " << indented(Json(*m_path), 0) << ',' << m_newline << "  ";
        m_out << "\"entryCount\": " << entryCount << ',' << m_newline << "  \"entries\": [";
    }

    void entry(const ListedEntry& entry) override {
        Json item;
        item["index"] = entry.index;
        item["offset"] = entry.record.offset;
        item["size"] = entry.record.size;
        if (entry.data == EntryData::Unreadable)
            item["riff"] = nullptr;
        else
            item["riff"] = entry.data == EntryData::Riff;
        item["name"] = entry.name;
        item["format"] = formatJson(entry.wave);
        if (const std::optional<double> seconds =
                entry.wave ? entry.wave->durationSeconds() : std::nullopt)
            item["duration"] = *seconds;
        else
            item["duration"] = nullptr;
        item["problems"] = Json(problemsOf(entry.wave));
        if (entry.refusal.empty()) {
            item["output"] = entry.name;
            item["refusal"] = nullptr;
        } else {
            item["output"] = nullptr;
            item["refusal"] = entry.refusal;
        }
        m_out << (m_empty ? "" : ",") << m_newline << "    " << indented(item, m_depth + 4);
        m_empty = false;
    }

    void terminator(std::int32_t index, std::int32_t size) override {
        m_terminator = {{"index", index}, {"size", size}};
    }

    void end() override {
        if (!m_empty)
            m_out << m_newline << "  ";
        m_out << "]," << m_newline << "  \"terminator\": " << indented(m_terminator, m_depth + 2)
              << m_newline << '}';
        if (m_depth == 0)
            m_out << '\n';
    }

private:
    static Json formatJson(const std::optional<WaveInfo>& wave) {
        if (!wave || !wave->formatTag)
            return nullptr;
        const auto orNull = [](const std::optional<std::uint16_t>& value) {
            return value ? Json(*value) : Json(nullptr);
        };
        return {{"tag", *wave->formatTag},
                {"name", formatName(*wave->formatTag)},
                {"extensible", wave->extensible},
                {"channels", wave->channels},
                {"sampleRate", wave->sampleRate},
                {"byteRate", wave->byteRate},
                {"blockAlign", wave->blockAlign},
                {"bitsPerSample", orNull(wave->bitsPerSample)},
                {"validBitsPerSample", orNull(wave->validBitsPerSample)}};
    }

    /// `value` as text, every line after the first indented by `depth` spaces more; a line
    /// break can only come between values, since strings hold theirs escaped.
    static std::string indented(const Json& value, std::size_t depth) {
        const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
        std::string breakAndIndent(depth + 1, ' ');
        breakAndIndent.front() = '\n';
        std::string result;
        for (const char c : text) {
            if (c == '\n')
                result += breakAndIndent;
            else
                result += c;
        }
        return result;
    }

    std::ostream& m_out;
    std::size_t m_depth;
    std::string m_newline; ///< A line break and the indentation of the object.
    std::optional<std::string> m_path;
    bool m_empty = true;
    Json m_terminator = nullptr;
};

/// Tells that the pack at `path` failed with `message`, and the system's reason if there is one,
/// on `err`; for a JSON listing also on `out`, as the document {"path", "message", "reason"}.
int tellFailure(const std::string& path, const char* message, const std::error_code& error,
                ListFormat format, std::ostream& out, std::ostream& err) {
    if (format == ListFormat::Json) {
        const Json failure{{"path", path},
                           {"message", message},
                           {"reason", error ? Json(reasonText(error)) : Json(nullptr)}};
        out << failure.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        out.flush();
    }
    err << failureLine(path, message, error);
    return ExitFailure;
}

/// The status for a listing whose output stream is `out`.
int writtenStatus(std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << "echorift-cli: the listing could not be written\n";
        return ExitFailure;
    }
    return ExitSuccess;
}

/// One document of every pack's listing, whole or only the first failure: every directory is
/// read through before anything is written.
int listManyAsJson(const std::vector<BatchPack>& packs, std::ostream& out, std::ostream& err) {
    std::vector<std::unique_ptr<InputFile>> files;
    for (const BatchPack& pack : packs) {
        Opened<InputFile> opened = localFileSystem().openForReading(pathFromUtf8(pack.path));
        if (!opened.file)
            return tellFailure(pack.path, PackOpenFailedMessage, opened.error, ListFormat::Json,
                               out, err);
        NoWriter check;
        if (const char* failure = walkListing(*opened.file, check, false))
            return tellFailure(pack.path, failure, opened.file->lastError(), ListFormat::Json, out,
                               err);
        files.push_back(std::move(opened.file));
    }
    out << "{\n  \"packs\": [";
    for (std::size_t i = 0; i < packs.size(); ++i) {
        out << (i == 0 ? "\n    " : ",\n    ");
        JsonWriter json(out, 4, packs[i].path);
        if (const char* failure = walkListing(*files[i], json, true)) {
            out.flush();
            err << failureLine(packs[i].path, failure, files[i]->lastError());
            return ExitFailure;
        }
    }
    out << "\n  ]\n}\n";
    return writtenStatus(out, err);
}

} // namespace

int runListMany(const std::vector<std::string>& paths, bool recursive, ListFormat format,
                std::ostream& out, std::ostream& err) {
    const PackSearch search = findPacks(paths, {}, recursive);
    int status = ExitSuccess;
    for (const FolderProblem& problem : search.problems) {
        err << "echorift-cli: " << problem.folder << ": "
            << (problem.error ? reasonText(problem.error) : std::string(NoPackInFolderMessage))
            << '\n';
        status = ExitFailure;
    }
    if (search.packs.size() == 1 && paths.size() == 1 && search.problems.empty())
        return runList(search.packs.front().path, format, out, err);
    if (format == ListFormat::Json)
        return std::max(status, listManyAsJson(search.packs, out, err));
    for (std::size_t i = 0; i < search.packs.size(); ++i) {
        out << (i == 0 ? "" : "\n") << escapeControls(search.packs[i].path) << ":\n";
        out.flush();
        if (runList(search.packs[i].path, format, out, err) != ExitSuccess)
            status = ExitFailure;
    }
    return status;
}

int runList(const std::string& packPath, ListFormat format, std::ostream& out, std::ostream& err) {
    Opened<InputFile> opened = localFileSystem().openForReading(pathFromUtf8(packPath));
    if (!opened.file)
        return tellFailure(packPath, PackOpenFailedMessage, opened.error, format, out, err);
    InputFile& file = *opened.file;
    // A broken listing is still worth reading as text. A JSON document is whole or only the
    // failure: the directory is read through once before anything is written. Should the pack
    // fail later all the same, the document is left open, which no reader takes for a whole one.
    if (format == ListFormat::Json) {
        NoWriter check;
        if (const char* failure = walkListing(file, check, false))
            return tellFailure(packPath, failure, file.lastError(), format, out, err);
    }
    TextWriter text(out);
    JsonWriter json(out);
    const char* failure = walkListing(
        file, format == ListFormat::Text ? static_cast<ListingWriter&>(text) : json, true);
    out.flush();
    if (failure) {
        err << failureLine(packPath, failure, file.lastError());
        return ExitFailure;
    }
    return writtenStatus(out, err);
}

} // namespace echorift
