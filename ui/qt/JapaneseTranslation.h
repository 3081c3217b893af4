#pragma once

class QCoreApplication;

namespace echorift {

/// Installs Qt's own Japanese texts (the standard buttons, the file and folder choosers) into
/// `application`, whatever the user's locale: the program speaks Japanese throughout. False when
/// the translation is not installed; the program then shows Qt's English texts.
bool installJapaneseTranslation(QCoreApplication& application);

} // namespace echorift
