#pragma once

#include "ui/win32/WindowFonts.h"

#include <array>
#include <cstdint>

#include <windows.h>

namespace echorift {

/// The About window: name, version and the author's mail address over a gradient from black to
/// blue. Any click closes it; a click on the address first hands it to the mail program.
class frmAbout final {
public:
    /// Identifiers of the labels: the four members of `Label1`, then `lblID`.
    enum Control : int {
        Label1_0 = 401, ///< the program's name
        Label1_1,       ///< version
        Label1_2,       ///< copyright
        Label1_3,       ///< "mail to the author"
        lblID,          ///< the author's mail address: starts a mail
    };
    static constexpr const wchar_t* ClassName = L"EchoriftAbout";

    /// Shows a new About window over `owner`, which takes no input meanwhile, and returns once
    /// it has closed.
    static void showModal(HWND owner);

    /// The window procedure's work for this window.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    frmAbout(const frmAbout&) = delete;
    frmAbout& operator=(const frmAbout&) = delete;

private:
    explicit frmAbout(HWND owner);
    ~frmAbout();
    void applyDpi(UINT dpi);
    void drawGradient();
    /// Copies the gradient drawn at load onto `dc`.
    void paintGradient(HDC dc) const;
    void Form_Load();
    void Form_Click();
    void Label1_Click(std::int16_t Index);
    void lblID_Click();
    void unload();

    HWND m_owner;
    HWND m_window = nullptr;
    std::array<HWND, 4> m_Label1{};
    HWND m_lblID = nullptr;
    std::array<FontHandle, 5> m_fonts;
    HBITMAP m_gradient = nullptr;
    HCURSOR m_hand = nullptr;
    bool m_pressed = false;
};

} // namespace echorift
