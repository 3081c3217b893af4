#pragma once

#include "ui/win32/IconButton.h"
#include "ui/win32/WindowFonts.h"

#include <optional>
#include <string>

#include <windows.h>

#include <commctrl.h>

namespace echorift {

/// Identifiers of the main window's controls and menu items.
struct Form1Ids {
    /// Identifiers of the controls; the window holds each under its name.
    enum Control : int {
        Frame1 = 101, ///< etched rule below the menu bar
        Label1_0,     ///< caption of the pack path
        Label1_2,     ///< caption of the output folder
        Label1_3,     ///< caption after the skip count
        Label1_4,     ///< caption before the skip count
        Text1,        ///< pack path
        Text2,        ///< output folder
        Text3,        ///< skip count
        Check1,       ///< skips the first entries: enables `Text3`
        Command1,     ///< starts the extraction
        Command2,     ///< chooses the output folder
        Command3,     ///< chooses the pack
        StatusBar,    ///< how the last run ended
    };
    /// Identifiers of the menu items.
    enum MenuItem : int {
        mnuEnd = 301, ///< ends the program
        mnuVer,       ///< shows the About window
        mnuOpenOut,   ///< opens the output folder
        mnuContents,  ///< shows the contents window
        mnuBatch,     ///< shows the batch window
    };
};

/// The main window's menus and controls: made in tab order, laid out at the window's DPI in the
/// font for it (the layout stretched where that font needs more room), and drawn where the system
/// would draw them otherwise. What they do is Form1's.
struct Form1Controls {
    Form1Controls() = default;
    Form1Controls(const Form1Controls&) = delete;
    Form1Controls& operator=(const Form1Controls&) = delete;

    /// The menu bar, its File menu kept in `mnuFile`.
    HMENU createMenuBar();
    /// Makes the controls on `window`; the three fields are subclassed with `fieldProcedure`,
    /// which is handed `fieldData`. Only the path fields take dropped files.
    void create(HWND window, SUBCLASSPROC fieldProcedure, DWORD_PTR fieldData);
    /// Lays the controls out at `dpi` in the font for it, and sizes the window round them and the
    /// status bar below.
    void applyDpi(UINT dpi);
    /// The controls' drawing messages to their window: the icon button's picture and the labels'
    /// see-through background. The message's result where it was one of them.
    std::optional<LRESULT> handleDrawing(UINT message, WPARAM wParam, LPARAM lParam);
    /// Puts `text` into the status bar, broken between phrases and wrapped to its two lines; the
    /// bar's part 0 hands the text shown back as its data (SB_GETTEXTW).
    void showStatus(std::wstring text);

    HWND window = nullptr;
    HMENU mnuFile = nullptr;
    HWND Frame1 = nullptr;
    HWND Label1_0 = nullptr;
    HWND Label1_2 = nullptr;
    HWND Label1_3 = nullptr;
    HWND Label1_4 = nullptr;
    HWND Text1 = nullptr;
    HWND Text2 = nullptr;
    HWND Text3 = nullptr;
    HWND Check1 = nullptr;
    IconButton Command1;
    HWND Command2 = nullptr;
    HWND Command3 = nullptr;
    HWND toolTips = nullptr;
    HWND StatusBar = nullptr;
    FontHandle font;
    std::wstring statusText;

private:
    void drawStatus(const DRAWITEMSTRUCT& item) const;
};

} // namespace echorift
