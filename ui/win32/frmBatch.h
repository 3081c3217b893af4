#pragma once

#include "platform/FileSystem.h"
#include "ui/batch/BatchCommand.h"
#include "ui/win32/WindowFonts.h"

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace echorift {

/// The batch window: a list of packs, the output folder and the skip option, and a run of every
/// pack with each one's state, a bar for the whole batch, an abort button and a summary.
class frmBatch final : private BatchWindow {
public:
    /// Identifiers of the controls, in tab order.
    enum Control : int {
        lstPacks = 601, ///< the packs and their states
        cmdAdd,         ///< adds a pack
        cmdAddFolder,   ///< adds a folder's packs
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
    std::u16string outputFolder() const override;
    std::u16string defaultOutputFolder() const override;
    MessageAnswer showMessage(MessageKind kind, std::u16string_view text) override;
    void focusOutputFolder() override;
    void focusPack(std::optional<std::size_t> row) override;
    void setRunning(bool running) override;
    void showAborting() override;
    void showProgress(const std::vector<std::u16string>& rowStates, double fraction) override;
    void wake() override;

    void createControls();
    void applyDpi(UINT dpi);
    void layOut();
    int buttonWidth(HWND button) const;
    void addPacks(const std::vector<std::wstring>& paths);
    void onCommand(int id, int code);
    void cmdAdd_Click();
    void cmdAddFolder_Click();
    void cmdRemove_Click();
    void cmdBrowse_Click();
    void cmdExtract_Click();
    void cmdOpenOut_Click();
    void updateButtons();
    void unload();

    HWND m_owner;
    std::wstring m_defaultFolder;
    HWND m_window = nullptr;
    /// The window as made, which the batch's threads post to; never changed after.
    HWND m_wakeTarget = nullptr;
    HWND m_lstPacks = nullptr;
    HWND m_cmdAdd = nullptr;
    HWND m_cmdAddFolder = nullptr;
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
    BatchCommand m_command;
};

} // namespace echorift
