#pragma once

#include "ui/playback/EntrySound.h"

namespace echorift {

/// The sound output in use: the system's unless a test installed another. Each front end gives
/// the system's (Qt Multimedia, waveOut).
SoundOutput& soundOutput();
/// Installs `replacement` (null restores the system's); the caller keeps ownership.
void setSoundOutput(SoundOutput* replacement);

} // namespace echorift
