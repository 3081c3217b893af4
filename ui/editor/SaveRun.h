#pragma once

#include "extract/RunWindow.h"
#include "pack/PackFailure.h"
#include "pack/PackWriter.h"
#include "pack/WriteProgress.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace echorift {

/// The save of an edited pack as a run that a progress window shows: the new pack's name as the
/// entry line, the share written as the percentage and bar; the window's abort stops it.
class SaveRun final : public WriteProgress {
public:
    /// `writer` has planned the pack; `inPlace` writes it over the pack itself.
    SaveRun(PackWriter& writer, std::filesystem::path destination, bool inPlace)
        : m_writer(writer), m_destination(std::move(destination)), m_inPlace(inPlace) {}

    /// Writes the pack, shown on `window`. Returns why it failed; nothing when it did not, also
    /// when the window's abort stopped it, which leaves nothing behind.
    std::optional<PackFailure> run(RunWindow& window);
    bool stopped() const { return m_writer.stopped(); }
    /// How far the write has come, from 0 to 1.
    double fraction() const { return m_fraction; }
    const std::filesystem::path& destination() const { return m_destination; }

    bool carryOn(std::int64_t written, std::int64_t total) override;
    std::chrono::steady_clock::time_point now() override;

private:
    PackWriter& m_writer;
    std::filesystem::path m_destination;
    bool m_inPlace;
    RunWindow* m_window = nullptr;
    double m_fraction = 0;
};

/// `written` of `total` bytes as a percentage with one decimal, whatever the locale: "33.3%".
std::string shareText(std::int64_t written, std::int64_t total);

} // namespace echorift
