#pragma once

#include "ui/EntrySound.h"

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

    std::vector<EntrySound> played;
    int stops = 0;
    /// Whether play reports that the sound started.
    bool starts = true;

private:
    Installer m_install;
};

} // namespace echorift::test
