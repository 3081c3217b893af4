#include "ui/win32/SoundOutputs.h"

#include "ui/win32/WaveSoundOutput.h"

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
