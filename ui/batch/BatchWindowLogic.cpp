/*
 * Connects the batch window's view to its BatchCommand: it handles the view's clicks and drops and
 * is itself the BatchWindow the command talks back through, passing messages, focus, progress and
 * wakes on to the view. The pack list lives in the view, and additions go through packsToAdd
 * against it. updateButtons recomputes the Remove and open-output buttons after each change to the
 * list, selection, folder or running state.
 */
#include "ui/batch/BatchWindowLogic.h"

#include "platform/Utf8Path.h"
#include "ui/command/ExtractCommand.h"
#include "ui/command/FieldText.h"
#include "ui/command/PackChooser.h"
#include "ui/text/FailureDetail.h"
#include "ui/text/WindowTexts.h"

#include <utility>

namespace echorift {

// The command gets this object as its window, so its calls reach the view through the overrides
// below.
BatchWindowLogic::BatchWindowLogic(BatchView& view, std::u16string defaultFolder,
                                   FileSystem& fileSystem, unsigned jobs)
    : m_view(view), m_defaultFolder(std::move(defaultFolder)), m_fileSystem(fileSystem),
      m_command(*this, fileSystem, jobs) {}

BatchWindowLogic::~BatchWindowLogic() = default;

// Leaving the running state after adding the packs puts every input in its idle state with Extract
// focused.
void BatchWindowLogic::load(const std::vector<std::u16string>& packs) {
    addPacks(packs);
    setRunning(false);
}

void BatchWindowLogic::addPacks(const std::vector<std::u16string>& paths) {
    m_view.appendPacks(packsToAdd(m_view.packPaths(), paths, m_fileSystem));
    updateButtons();
}

// Ignored while a batch runs, since the command maps rows by the list as it stood at start.
void BatchWindowLogic::dropped(const std::vector<std::u16string>& paths) {
    if (!m_command.running())
        addPacks(paths);
}

void BatchWindowLogic::addClicked() {
    const std::u16string path = m_view.chooseOpenFile(packFileRequest(currentFolder()));
    // An empty path is taken as no choice.
    if (!path.empty())
        addPacks({path});
}

void BatchWindowLogic::addFolderClicked() {
    const std::u16string folder = m_view.chooseFolder(texts::PackFolderTitle);
    if (folder.empty())
        return;
    const bool withSubfolders = m_view.subfoldersChecked();
    // This first search only finds why nothing can be added: a set error in the first problem
    // means the folder could not be read, otherwise it held no pack.
    const PackSearch search = findPacks({toUtf8(folder)}, {}, withSubfolders, m_fileSystem);
    if (!search.problems.empty()) {
        const std::error_code& error = search.problems.front().error;
        m_view.showMessage(
            MessageKind::Error,
            std::u16string(error ? texts::FolderUnreadableMessage : texts::NoPackInFolderMessage) +
                u"\n" + failureDetail(folder, error));
        return;
    }
    // packsToAdd searches again, now against the current list, so an already listed pack is not
    // added twice.
    m_view.appendPacks(packsToAdd(m_view.packPaths(), {folder}, m_fileSystem, withSubfolders));
    updateButtons();
}

void BatchWindowLogic::removeClicked() {
    m_view.removeSelectedPacks();
    updateButtons();
}

void BatchWindowLogic::browseClicked() {
    // An empty choice, or one of spaces only, leaves the field as it was.
    const std::u16string folder = trimSpaces(m_view.chooseFolder(texts::FolderTitle));
    if (!folder.empty())
        m_view.setOutputFolderText(folder);
}

void BatchWindowLogic::skipClicked() {
    m_view.enable(BatchInput::SkipCount, m_view.skipChecked());
}

void BatchWindowLogic::extractClicked() {
    // The field's count is used only while its box is checked; otherwise 0 is passed.
    m_command.start(skipCountToRun(m_view.skipChecked(), m_view.skipText()));
}

void BatchWindowLogic::abortClicked() {
    m_command.abort();
}

void BatchWindowLogic::openOutputClicked() {
    // The folder is checked before the buttons are updated, so one removed since the last update
    // disables the button and is not opened.
    const std::optional<std::u16string> folder = batchFolderToOpen(*this, m_fileSystem);
    updateButtons();
    if (folder)
        m_view.openFolder(*folder);
}

void BatchWindowLogic::selectionOrFolderChanged() {
    updateButtons();
}

void BatchWindowLogic::updateButtons() {
    // Both buttons are off during a run; otherwise Remove needs a selection and open-output an
    // existing folder.
    const bool running = m_command.running();
    m_view.enable(BatchInput::Remove, !running && m_view.anyPackSelected());
    m_view.enable(BatchInput::OpenOutput,
                  !running && batchFolderToOpen(*this, m_fileSystem).has_value());
}

std::vector<std::u16string> BatchWindowLogic::packPaths() const {
    return m_view.packPaths();
}

std::u16string BatchWindowLogic::outputFolder() const {
    // The field is trimmed on every read, so the command never sees surrounding spaces.
    return trimSpaces(m_view.outputFolderText());
}

std::u16string BatchWindowLogic::defaultOutputFolder() const {
    return m_defaultFolder;
}

MessageAnswer BatchWindowLogic::showMessage(MessageKind kind, std::u16string_view text) {
    return m_view.showMessage(kind, text);
}

void BatchWindowLogic::focusOutputFolder() {
    m_view.focus(BatchInput::OutputFolder);
}

void BatchWindowLogic::focusPack(std::optional<std::size_t> row) {
    m_view.focus(BatchInput::List);
    if (row)
        m_view.selectPack(*row);
}

void BatchWindowLogic::setRunning(bool running) {
    // The button that takes the focus gets its input first and the focus before the control
    // that had it loses its input, as in a dialog: the focus is never left nowhere.
    const BatchInput focus = running ? BatchInput::Abort : BatchInput::Extract;
    // The caption is reset because showAborting changes it during a run.
    m_view.setAbortCaption(texts::AbortButton);
    m_view.enable(focus, true);
    m_view.focus(focus);
    for (const BatchInput input :
         {BatchInput::Add, BatchInput::AddFolder, BatchInput::Subfolders, BatchInput::OutputFolder,
          BatchInput::Browse, BatchInput::SkipCheck, BatchInput::Extract})
        m_view.enable(input, !running);
    // The count field is enabled only when idle and its box is checked.
    m_view.enable(BatchInput::SkipCount, !running && m_view.skipChecked());
    m_view.enable(BatchInput::Abort, running);
    updateButtons();
}

void BatchWindowLogic::showAborting() {
    // The pressed button loses its input: the list takes the focus first.
    m_view.focus(BatchInput::List);
    // Disabling the button keeps a second abort from being asked for.
    m_view.setAbortCaption(texts::AbortingButton);
    m_view.enable(BatchInput::Abort, false);
}

void BatchWindowLogic::showProgress(const std::vector<std::u16string>& rowStates, double fraction) {
    m_view.showProgress(rowStates, fraction);
}

// Called from worker threads; it only forwards to the view, which must only post.
void BatchWindowLogic::wake() {
    m_view.wake();
}

} // namespace echorift
