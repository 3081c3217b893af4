#pragma once

#include "pack/PackFailure.h"
#include "ui/editor/EditorWindow.h"

#include <string>

namespace echorift {

/// What the windows say of `failure`, in Japanese: the text of its kind, with the entries it
/// names.
std::u16string packFailureText(const PackFailure& failure);

/// Shows `failure` over `window` as an error: its text, and the file it concerns with the
/// system's reason below (see failureDetail).
void showPackFailure(EditorWindow& window, const PackFailure& failure);

} // namespace echorift
