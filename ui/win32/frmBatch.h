#pragma once

#include "platform/FileSystem.h"
#include "ui/batch/BatchWindowLogic.h"
#include "ui/win32/WindowFonts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace echorift {

/// The batch window: a list of packs, the output folder and the skip option, and a run of every
/// pack with each one's state, a bar for the whole batch, an abort button and a summary. What
/// its buttons do and when they take input is BatchWindowLogic's; this is its Win32 side.
class frmBatch final : private BatchView {
public:
    /// Identifiers of the controls, in tab order.
    enum Control : int {
        lstPacks = 601, ///< the packs and their states
        cmdAdd,         ///< adds a pack
        cmdAddFolder,   ///< adds a folder's packs
        chkSubfolders,  ///< takes a folder's subfolders too
        cmdRemove,      ///< removes the selected packs
        txtOutput,      ///< output folder
        cmdBrowse,      ///< chooses the output folder
        chkSkip,        ///< skips the first entries of each pack: enables `txtSkip`
        txtSkip,        ///< skip count
        cmdOpenOut,     ///< opens the output folder
        cmdExtract,     ///< starts the batch
        cmdAbort,       ///< ends the batch after the entries in hand
        lblOutput,      ///< caption of the output folder
        lblSkipBefore,  ///< caption before the skip count
        lblSkipAfter,   ///< caption after the skip count
        barBatch,       ///< how far the whole batch has come
    };
    static constexpr const wchar_t* ClassName = L"EchoriftBatch";

    /// Loads the window over `owner`, not shown, listing `packs` (files, and folders, which give
    /// their packs) with `outputFolder` in the folder's field; the batch reads and writes through
    /// `fileSystem`.
    frmBatch(HWND owner, const std::vector<std::wstring>& packs, std::wstring_view outputFolder,
             FileSystem& fileSystem = localFileSystem());
    ~frmBatch() override;
    frmBatch(const frmBatch&) = delete;
    frmBatch& operator=(const frmBatch&) = delete;

    HWND window() const { return m_window; }

    /// Shows the window over its owner, which takes no input meanwhile, and returns once it has
    /// closed.
    void showModal();

    /// The window procedure's work for this window.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::vector<std::u16string> packPaths() const override;
    void appendPacks(const std::vector<std::u16string>& packs) override;
    void removeSelectedPacks() override;
    bool anyPackSelected() const override;
    void selectPack(std::size_t row) override;
    void showProgress(const std::vector<std::u16string>& rowStates, double fraction) override;
    std::u16string outputFolderText() const override;
    void setOutputFolderText(std::u16string_view text) override;
    bool skipChecked() const override;
    bool subfoldersChecked() const override;
    std::u16string skipText() const override;
    void enable(BatchInput control, bool enabled) override;
    void focus(BatchInput control) override;
    void setAbortCaption(std::u16string_view caption) override;
    MessageAnswer showMessage(MessageKind kind, std::u16string_view text) override;
    std::u16string chooseFolder(std::u16string_view title) override;
    std::u16string chooseOpenFile(const OpenFileRequest& request) override;
    void openFolder(const std::u16string& folder) override;
    void wake() override;

    HWND control(BatchInput which) const;
    void createControls();
    void applyDpi(UINT dpi);
    void layOut();
    void onCommand(int id, int code);
    void unload();

    HWND m_owner;
    HWND m_window = nullptr;
    /// The window as made, which the batch's threads post to; never changed after.
    HWND m_wakeTarget = nullptr;
    HWND m_lstPacks = nullptr;
    HWND m_cmdAdd = nullptr;
    HWND m_cmdAddFolder = nullptr;
    HWND m_chkSubfolders = nullptr;
    HWND m_cmdRemove = nullptr;
    HWND m_lblOutput = nullptr;
    HWND m_txtOutput = nullptr;
    HWND m_cmdBrowse = nullptr;
    HWND m_chkSkip = nullptr;
    HWND m_lblSkipBefore = nullptr;
    HWND m_txtSkip = nullptr;
    HWND m_lblSkipAfter = nullptr;
    HWND m_barBatch = nullptr;
    HWND m_cmdOpenOut = nullptr;
    HWND m_cmdExtract = nullptr;
    HWND m_cmdAbort = nullptr;
    FontHandle m_font;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    /// Last, so that it goes first: a batch still running is stopped before the window's
    /// handles go.
    BatchWindowLogic m_logic;
};

} // namespace echorift
