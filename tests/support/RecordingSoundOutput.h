#pragma once

#include "ui/playback/EntrySound.h"

#include <string>
#include <vector>

namespace echorift::test {

/// Records what would be played; CI has no sound device. Installed through `install` (the
/// front end's setSoundOutput) for as long as it lives.
class RecordingSoundOutput final : public SoundOutput {
public:
    using Installer = void (*)(SoundOutput*);

    explicit RecordingSoundOutput(Installer install) : m_install(install) { m_install(this); }
    ~RecordingSoundOutput() override { m_install(nullptr); }
    RecordingSoundOutput(const RecordingSoundOutput&) = delete;
    RecordingSoundOutput& operator=(const RecordingSoundOutput&) = delete;

    bool play(const EntrySound& sound) override {
        played.push_back(sound);
        return starts;
    }
    void stop() override { ++stops; }
    std::u16string failureReason() const override { return reason; }
    /// The sound played to its end.
    void finish() const { soundEnded(); }

    std::vector<EntrySound> played;
    int stops = 0;
    /// Whether play reports that the sound started.
    bool starts = true;
    /// The reason a start that failed gives.
    std::u16string reason;

private:
    Installer m_install;
};

} // namespace echorift::test
