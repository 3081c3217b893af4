#pragma once

#include "extract/EntrySelection.h"
#include "ui/contents/PackContents.h"
#include "ui/editor/EditorWindow.h"
#include "ui/editor/PackEdits.h"
#include "ui/playback/EntrySound.h"
#include "ui/win32/WindowFonts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace echorift {

/// The contents window: every entry of a pack with its format and duration, a player for the
/// selected entry, extraction of the selected entries, and the pack's editor: entries marked to
/// be replaced by files, saved as a new pack.
class frmContents final : public EditorWindow {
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
    bool hasContents() const { return m_hasContents; }
    HWND window() const { return m_window; }

    /// Shows the window over its owner, which takes no input meanwhile, and returns once it has
    /// closed.
    void showModal();

    /// The window procedure's work for this window.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    MessageAnswer showMessage(MessageKind kind, std::u16string_view text,
                              std::u16string_view detail) override;
    std::u16string chooseOpenFile(const OpenFileRequest& request) override;
    std::u16string chooseSaveFile(const SaveFileRequest& request) override;
    std::optional<PackFailure> runSave(SaveRun& save) override;
    void showMarks() override;
    void openPack(const std::u16string& path) override;

private:
    /// Reads the pack at `packPath` into the rows, without marks; its failure, or empty.
    std::u16string loadPack(std::wstring_view packPath);
    static LRESULT CALLBACK listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR self);
    /// A file dropped on the list: the row under it is to be replaced by it.
    void dropOnList(HDROP drop);
    /// Shows the rows loaded last, with the pack's name in the title.
    void showContents();
    void createControls();
    void sizeColumns();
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
    void cmdReplace_Click();
    void cmdUndo_Click();
    void mnuSaveAs_Click();
    /// Closes the window unless it has marks the user keeps.
    void closeAsked();
    void unload();

    HWND m_owner;
    std::wstring m_packPath;
    ExtractChosen m_extract;
    FileSystem& m_fileSystem;
    std::vector<ContentsRow> m_rows;
    std::unique_ptr<PackEdits> m_edits;
    std::vector<std::u16string> m_formatTexts; ///< every format the rows show, each once
    std::wstring m_cellText;
    Playback m_playback;
    bool m_hasContents = false;
    bool m_partial = false; ///< the rows are those before the directory broke off
    ContentsColumn m_sortColumn = ContentsColumn::Index;
    bool m_ascending = true;
    HWND m_window = nullptr;
    HWND m_lstEntries = nullptr;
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
