/*
 * Shows the about box: five bold labels on a gradient, closed by a click, a label click, Enter,
 * Esc, Space or the close box, where clicking m_lblID also opens a mail link. The object lives on
 * showModal's stack for as long as its window exists. handleCommonMessage sets m_window at
 * WM_NCCREATE and clears it at WM_NCDESTROY. applyDpi sets the fonts, places the labels and
 * redraws the gradient into a bitmap that WM_PAINT copies out.
 */
#include "ui/win32/frmAbout.h"

#include "ui/about/AboutContent.h"
#include "ui/text/WindowTexts.h"
#include "ui/win32/Dialogs.h"
#include "ui/win32/ResourceIds.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"

#include <algorithm>
#include <cmath>

namespace echorift {

frmAbout::frmAbout(HWND owner) : m_owner(owner) {
    // No background brush: the gradient covers the whole client area.
    registerWindowClass(ClassName, forwardToObject<frmAbout>, true, nullptr);
    const std::wstring title = toWide(texts::AboutTitle);
    // Passing this as the creation parameter lets m_window be set during creation, so it is valid
    // as soon as CreateWindowExW returns. The width and height of 0 are set later by applyDpi.
    CreateWindowExW(0, ClassName, title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                    CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner, nullptr, GetModuleHandleW(nullptr),
                    this);
    const std::array<AboutLabel, 5>& labels = aboutLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::wstring text = toWide(labels[i].text);
        const HWND label =
            createControl(m_window, L"STATIC", text.c_str(), SS_CENTER | SS_NOPREFIX | SS_NOTIFY,
                          Label1_0 + static_cast<int>(i));
        if (i < m_Label1.size())
            m_Label1[i] = label;
        else
            m_lblID = label;
    }
    m_hand =
        static_cast<HCURSOR>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(HandCursorId),
                                        IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    // The labels exist before the first applyDpi, which gives them fonts and places. Form_Load
    // centres the window only after its size is set.
    applyDpi(GetDpiForWindow(m_window));
    Form_Load();
}

frmAbout::~frmAbout() {
    // When the window is already gone, m_window is null and this does nothing.
    unload();
    if (m_gradient != nullptr)
        DeleteObject(m_gradient);
}

void frmAbout::showModal(HWND owner) {
    frmAbout about(owner);
    // Returns once the window is destroyed, and only then does the about object go out of scope.
    echorift::showModal(about.m_window, owner);
}

void frmAbout::applyDpi(UINT dpi) {
    sizeForClient(m_window, scaledToDpi(AboutClientWidth, dpi),
                  scaledToDpi(AboutClientHeight, dpi));
    const std::array<AboutLabel, 5>& labels = aboutLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const AboutLabel& content = labels[i];
        m_fonts[i] = japaneseFont(content.points, true, content.underline, dpi);
        const HWND label = i < m_Label1.size() ? m_Label1[i] : m_lblID;
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts[i].get()), TRUE);
        // A substitute font may have taller lines than the box was laid out for: never clip.
        PixelBox box = atDpi(content.box, dpi);
        // Example: a box 20 pixels high in a font with a 23-pixel line becomes 23 high.
        box.height = std::max(box.height, lineHeight(m_fonts[i].get()));
        placeControl(label, box);
    }
    // Redrawn last, because sizeForClient has changed the client size that the bitmap must cover.
    drawGradient();
}

void frmAbout::drawGradient() {
    RECT client{};
    GetClientRect(m_window, &client);
    const HDC screen = GetDC(m_window);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP image = CreateCompatibleBitmap(screen, client.right, client.bottom);
    // The screen context is needed only to make the bitmap compatible with it.
    ReleaseDC(m_window, screen);
    const HGDIOBJ previous = SelectObject(memory, image);
    // Bands from the top down, each over the rows whose top edge it covers: together they
    // cover every row once, the top row black and the bottom one full blue.
    for (int i = 0; i < GradientBands; ++i) {
        const GradientBand band = gradientBand(i, client.bottom);
        const RECT area{0, static_cast<LONG>(std::lround(band.top)), client.right,
                        static_cast<LONG>(std::lround(band.bottom))};
        // A band that rounds to no rows is skipped.
        if (area.bottom <= area.top)
            continue;
        const HBRUSH brush = CreateSolidBrush(RGB(0, 0, band.blue));
        FillRect(memory, &area, brush);
        DeleteObject(brush);
    }
    // The old object is selected back, so the bitmap is no longer in the memory context once it is
    // kept.
    SelectObject(memory, previous);
    DeleteDC(memory);
    if (m_gradient != nullptr)
        DeleteObject(m_gradient);
    m_gradient = image;
    InvalidateRect(m_window, nullptr, TRUE);
}

void frmAbout::paintGradient(HDC dc) const {
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, m_gradient);
    RECT client{};
    GetClientRect(m_window, &client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void frmAbout::Form_Load() {
    centreOnScreen(m_window);
}

void frmAbout::Form_Click() {
    unload();
}

void frmAbout::Label1_Click([[maybe_unused]] std::int16_t Index) {
    unload();
}

void frmAbout::lblID_Click() {
    // Whether a mail program started is not reported; the window closes either way.
    dialogs().openUrl(L"mailto:" + windowText(m_lblID));
    unload();
}

void frmAbout::unload() {
    closeModal(m_window, m_owner);
}

LRESULT frmAbout::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Background erasing is skipped because WM_PAINT covers every pixel.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        paintGradient(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        // WM_PRINTCLIENT hands over in wParam a device context to draw the client area into.
        paintGradient(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_CTLCOLORSTATIC: {
        // White letters straight on the gradient.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        // The null brush keeps the label from filling its box, so the gradient shows through.
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == m_lblID && m_hand != nullptr) {
            SetCursor(m_hand);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        // Closing needs both the press and the release on the form itself, so a release after
        // pressing elsewhere does nothing.
        m_pressed = true;
        return 0;
    case WM_LBUTTONUP:
        if (m_pressed) {
            m_pressed = false;
            Form_Click();
        }
        return 0;
    case WM_COMMAND:
        // The labels send STN_CLICKED because they were made with SS_NOTIFY, and every label click
        // closes the window.
        if (HIWORD(wParam) == STN_CLICKED) {
            const int id = LOWORD(wParam);
            if (id == lblID)
                lblID_Click();
            else if (id >= Label1_0 && id <= Label1_3)
                Label1_Click(static_cast<std::int16_t>(id - Label1_0));
        }
        // Enter and Esc reach here as IDOK and IDCANCEL; they close it as a click does.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            Form_Click();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            Form_Click();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Going through unload instead of the default handling enables the owner before the window
        // is destroyed.
        unload();
        return 0;
    default:
        break;
    }
    return handleCommonMessage(
        m_window, [this](UINT dpi) { applyDpi(dpi); }, window, message, wParam, lParam);
}

} // namespace echorift
