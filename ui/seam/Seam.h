#pragma once

namespace echorift {

/// The one `Interface` (dialogs, sound output) the program goes through: a `System` made on
/// first use, unless a test installed a replacement.
template <typename Interface, typename System> class Seam {
public:
    /// The replacement while one is installed, otherwise the system's.
    static Interface& current() {
        if (s_replacement != nullptr)
            return *s_replacement;
        static System system;
        return system;
    }

    /// Installs `replacement` (null restores the system's); the caller keeps ownership.
    static void replace(Interface* replacement) { s_replacement = replacement; }

private:
    static inline Interface* s_replacement = nullptr;
};

} // namespace echorift
