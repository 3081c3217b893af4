/*
 * Returns the program's sound output through a seam whose default is a WaveSoundOutput;
 * setSoundOutput passes a replacement to it.
 */
#include "ui/playback/SoundOutputs.h"

#include "ui/seam/Seam.h"
#include "ui/win32/WaveSoundOutput.h"

namespace echorift {

SoundOutput& soundOutput() {
    return Seam<SoundOutput, WaveSoundOutput>::current();
}

void setSoundOutput(SoundOutput* replacement) {
    Seam<SoundOutput, WaveSoundOutput>::replace(replacement);
}

} // namespace echorift
