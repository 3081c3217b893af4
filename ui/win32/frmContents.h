#pragma once

#include "extract/EntrySelection.h"
#include "ui/EntrySound.h"
#include "ui/PackContents.h"
#include "ui/win32/WindowFonts.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include <commctrl.h>

namespace echorift {

/// The contents window: every entry of a pack with its format and duration, a player for the
/// selected entry, and extraction of the selected entries.
class frmContents final {
public:
    /// Extracts the chosen entries as the main window's extract button would; its messages show
    /// over the window given.
    using ExtractChosen = std::function<void(const EntrySelection&, HWND)>;

    /// Identifiers of the controls.
    enum Control : int {
        lstEntries = 501, ///< the pack's entries
        cmdPlay,          ///< plays the selected entry
        cmdStop,          ///< stops playing
        cmdExtract,       ///< extracts the selected entries
    };
    static constexpr const wchar_t* ClassName = L"EchoriftContents";

    /// Reads the pack at `packPath` through `fileSystem` and loads the window over `owner`, not
    /// shown; a pack that cannot be read shows the run's message first, and so does a read that
    /// throws.
    frmContents(HWND owner, std::wstring_view packPath, ExtractChosen extract,
                FileSystem& fileSystem = localFileSystem());
    ~frmContents();
    frmContents(const frmContents&) = delete;
    frmContents& operator=(const frmContents&) = delete;

    /// False when the pack could not be read at all: there is nothing to show.
    bool hasContents() const { return m_hasContents; }
    HWND window() const { return m_window; }

    /// Shows the window over its owner, which takes no input meanwhile, and returns once it has
    /// closed.
    void showModal();

    /// The window procedure's work for this window.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void createControls();
    void applyDpi(UINT dpi);
    int buttonWidth(HWND button) const;
    int fixedColumnsWidth() const;
    int nameColumnMinimum() const;
    int minimumClientWidth() const;
    void layOut();
    void onNotify(const NMHDR& header, LRESULT& result);
    void fillItem(LVITEMW& item);
    void sortBy(ContentsColumn column);
    void showSortMark();
    std::vector<std::size_t> selectedRows() const;
    void updateButtons();
    void cmdPlay_Click();
    /// Plays the entry in `row` of the list as it is sorted.
    void playRow(std::size_t row);
    void enterPressed();
    void cmdStop_Click();
    /// Shows what plays: the marked row and the stop button.
    void showPlayback();
    void cmdExtract_Click();
    void unload();

    HWND m_owner;
    std::wstring m_packPath;
    ExtractChosen m_extract;
    std::vector<ContentsRow> m_rows;
    std::vector<std::u16string> m_formatTexts; ///< every format the rows show, each once
    std::wstring m_cellText;
    Playback m_playback;
    bool m_hasContents = false;
    ContentsColumn m_sortColumn = ContentsColumn::Index;
    bool m_ascending = true;
    HWND m_window = nullptr;
    HWND m_lstEntries = nullptr;
    HWND m_cmdPlay = nullptr;
    HWND m_cmdStop = nullptr;
    HWND m_cmdExtract = nullptr;
    FontHandle m_font;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
};

} // namespace echorift
