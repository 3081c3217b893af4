#pragma once

#include "extract/BatchRun.h"
#include "platform/FileSystem.h"
#include "ui/batch/BatchCommand.h"
#include "ui/seam/DialogRequests.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace echorift {

/// The batch window's controls that its rules give input, take it away from or focus.
enum class BatchInput {
    List,         ///< the packs and their states (`lstPacks`)
    Add,          ///< adds a pack (`cmdAdd`)
    AddFolder,    ///< adds a folder's packs (`cmdAddFolder`)
    Subfolders,   ///< takes a folder's subfolders too (`chkSubfolders`)
    Remove,       ///< removes the selected packs (`cmdRemove`)
    OutputFolder, ///< the output folder's field (`txtOutput`)
    Browse,       ///< chooses the output folder (`cmdBrowse`)
    SkipCheck,    ///< skips the first entries of each pack (`chkSkip`)
    SkipCount,    ///< the skip count's field (`txtSkip`)
    OpenOutput,   ///< opens the output folder (`cmdOpenOut`)
    Extract,      ///< starts the batch (`cmdExtract`)
    Abort,        ///< ends the batch after the entries in hand (`cmdAbort`)
};

/// What the batch window's logic needs from a toolkit's batch window: its controls as they
/// stand, and its dialogs. Nothing here decides anything.
class BatchView {
public:
    virtual ~BatchView() = default;

    /// The packs in the list, in its order.
    virtual std::vector<std::u16string> packPaths() const = 0;
    /// Puts `packs` at the end of the list, in their order.
    virtual void appendPacks(const std::vector<std::u16string>& packs) = 0;
    /// Takes the selected rows out of the list.
    virtual void removeSelectedPacks() = 0;
    /// True while a row of the list is selected.
    virtual bool anyPackSelected() const = 0;
    /// Makes row `row` the list's one selected and current row, scrolled into sight.
    virtual void selectPack(std::size_t row) = 0;
    /// Shows each row's state, in the list's order, and the whole batch's share from 0 to 1.
    virtual void showProgress(const std::vector<std::u16string>& rowStates, double fraction) = 0;

    /// The output folder's field as it stands.
    virtual std::u16string outputFolderText() const = 0;
    /// Puts `text` into the output folder's field.
    virtual void setOutputFolderText(std::u16string_view text) = 0;
    /// True while the skip box is checked.
    virtual bool skipChecked() const = 0;
    /// True while the box that takes a folder's subfolders too is checked.
    virtual bool subfoldersChecked() const = 0;
    /// The skip count's field as it stands.
    virtual std::u16string skipText() const = 0;

    /// Gives `control` input (true) or takes it away (false).
    virtual void enable(BatchInput control, bool enabled) = 0;
    /// Gives `control` the focus.
    virtual void focus(BatchInput control) = 0;
    /// Puts `caption` on the abort button.
    virtual void setAbortCaption(std::u16string_view caption) = 0;

    /// Shows a message box over the window and returns the button pressed.
    virtual MessageAnswer showMessage(MessageKind kind, std::u16string_view text) = 0;
    /// The folder chooser over the window, titled `title`: the folder chosen, or empty.
    virtual std::u16string chooseFolder(std::u16string_view title) = 0;
    /// The open-file dialog over the window: the file chosen, or empty.
    virtual std::u16string chooseOpenFile(const OpenFileRequest& request) = 0;
    /// Asks the system to show `folder`.
    virtual void openFolder(const std::u16string& folder) = 0;
    /// Asks for BatchWindowLogic::update to be called on the window's own thread soon. Called
    /// from the batch's threads: it must only post.
    virtual void wake() = 0;
};

/// The batch window without its toolkit: what each button does, and which controls take input
/// before, during and after a run. The toolkit's window hands its clicks and changes here and
/// shows what it is told through its BatchView.
class BatchWindowLogic final : private BatchWindow {
public:
    /// A run's output folder is `defaultFolder` while the folder's field is empty; the batch
    /// reads and writes through `fileSystem`, `jobs` packs at once.
    BatchWindowLogic(BatchView& view, std::u16string defaultFolder,
                     FileSystem& fileSystem = localFileSystem(), unsigned jobs = defaultJobCount());
    BatchWindowLogic(const BatchWindowLogic&) = delete;
    BatchWindowLogic& operator=(const BatchWindowLogic&) = delete;
    ~BatchWindowLogic() override;

    /// Lists `packs` and gives the controls their input as before any run, the extract button
    /// focused.
    void load(const std::vector<std::u16string>& packs);
    /// Adds `paths`, files and folders, to the list as packsToAdd takes them.
    void addPacks(const std::vector<std::u16string>& paths);
    /// Paths dropped on the list: added, unless a batch runs.
    void dropped(const std::vector<std::u16string>& paths);

    void addClicked();
    void addFolderClicked();
    void removeClicked();
    void browseClicked();
    void skipClicked();
    void extractClicked();
    void abortClicked();
    void openOutputClicked();
    /// The list's selection or the output folder's field changed.
    void selectionOrFolderChanged();

    /// True while the window may close (Esc, the close box): never while a batch runs.
    bool mayClose() const { return !m_command.running(); }
    /// True from the extract button's run until its end has been shown.
    bool running() const { return m_command.running(); }
    /// On the window's thread, after BatchView::wake.
    void update() { m_command.update(); }
    /// Waits for the batch's end, then shows it.
    void finish() { m_command.finish(); }

private:
    // What the batch command needs, from the view.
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

    /// The remove and open buttons, which depend on the selection and the folder too.
    void updateButtons();

    BatchView& m_view;
    std::u16string m_defaultFolder;
    FileSystem& m_fileSystem;
    BatchCommand m_command;
};

} // namespace echorift
