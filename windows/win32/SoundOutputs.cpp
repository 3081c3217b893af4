/*
 * Hands out the sound output in use: a replacement set by setSoundOutput, else one shared
 * WaveSoundOutput.
 */
#include "SoundOutputs.h"

#include "WaveSoundOutput.h"

namespace echorift {
namespace {

SoundOutput* installed = nullptr;

} // namespace

SoundOutput& soundOutput() {
    static WaveSoundOutput system;
    return installed != nullptr ? *installed : system;
}

void setSoundOutput(SoundOutput* replacement) {
    installed = replacement;
}

} // namespace echorift
