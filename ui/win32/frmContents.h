#pragma once

#include "extract/EntrySelection.h"
#include "ui/contents/ContentsCommand.h"
#include "ui/contents/ContentsWindow.h"
#include "ui/editor/EditorWindow.h"
#include "ui/win32/ContentsList.h"
#include "ui/win32/WindowFonts.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace echorift {

/// The contents window: every entry of a pack with its format and duration, a player for the
/// selected entry, extraction of the selected entries, and the pack's editor: entries marked to
/// be replaced by files, saved as a new pack. What it does is ContentsCommand's and the editor's
/// (ui/editor/); the window passes its events on and shows what comes back.
class frmContents final : public ContentsWindow, public EditorWindow {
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
        cmdReplace,       ///< marks the selected entry to be replaced by a file
        cmdUndo,          ///< takes the selected entries' marks away
        mnuSaveAs,        ///< saves the pack with its replacements
    };
    static constexpr const wchar_t* ClassName = L"EchoriftContents";

    /// Reads the pack at `packPath` through `fileSystem` and loads the window over `owner`, not
    /// shown; a pack that cannot be read shows the run's message first, and so does a read that
    /// throws.
    frmContents(HWND owner, std::wstring_view packPath, ExtractChosen extract,
                FileSystem& fileSystem = localFileSystem());
    ~frmContents() override;
    frmContents(const frmContents&) = delete;
    frmContents& operator=(const frmContents&) = delete;

    /// False when the pack could not be read at all: there is nothing to show.
    bool hasContents() const { return m_contents.hasContents(); }
    HWND window() const { return m_window; }

    /// Shows the window over its owner, which takes no input meanwhile, and returns once it has
    /// closed.
    void showModal();

    /// The window procedure's work for this window.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<std::size_t> selectedRows() const override;
    void showRows(std::u16string_view title, std::size_t rowCount) override;
    void showCells() override;
    void enableCommands(const EnabledCommands& enabled) override;
    void showFailure(std::u16string_view message) override;
    void extractEntries(const EntrySelection& entries) override;

    MessageAnswer showMessage(MessageKind kind, std::u16string_view text,
                              std::u16string_view detail) override;
    std::u16string chooseOpenFile(const OpenFileRequest& request) override;
    std::u16string chooseSaveFile(const SaveFileRequest& request) override;
    std::optional<PackFailure> runSave(SaveRun& save) override;
    void showMarks() override;
    void openPack(const std::u16string& path) override;

private:
    void createControls();
    void applyDpi(UINT dpi);
    int buttonWidth(HWND button) const;
    int minimumClientWidth() const;
    void layOut();
    void onNotify(const NMHDR& header);
    void onCommand(int id);
    /// Enter: presses the focused button, or plays the list's focused row.
    void enterPressed();
    /// A file dropped on the list: the row under it is to be replaced by it.
    void dropOnList(std::size_t row, const std::wstring& file);
    void cmdReplace_Click();
    void cmdUndo_Click();
    void mnuSaveAs_Click();
    /// Closes the window unless it has marks the user keeps.
    void closeAsked();
    void unload();

    HWND m_owner;
    ExtractChosen m_extract;
    ContentsCommand m_contents;
    HWND m_window = nullptr;
    std::optional<ContentsList> m_lstEntries;
    HWND m_cmdPlay = nullptr;
    HWND m_cmdStop = nullptr;
    HWND m_cmdExtract = nullptr;
    HWND m_cmdReplace = nullptr;
    HWND m_cmdUndo = nullptr;
    HMENU m_mnuFile = nullptr;
    FontHandle m_font;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
};

} // namespace echorift
