#pragma once

#include "ui/editor/NewPackCommand.h"
#include "ui/seam/DialogRequests.h"

#include <QString>

#include <vector>

class QWidget;

namespace echorift {

/// Every modal dialog, message box and shell launch of the program goes through here,
/// so that tests can answer them without a modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    /// Shows a modal message box and returns the button pressed (Cancel when closed). A
    /// non-empty `detail`, such as the file a failure concerns, is shown below the text.
    virtual MessageAnswer showMessage(QWidget* owner, MessageKind kind, const QString& text,
                                      const QString& detail = QString()) = 0;
    /// The chosen existing file's full path in native form, or empty when cancelled.
    virtual QString chooseOpenFile(QWidget* owner, const OpenFileRequest& request) = 0;
    /// The file chosen to save to, full path in native form, or empty when cancelled; asks before
    /// an existing file is chosen.
    virtual QString chooseSaveFile(QWidget* owner, const SaveFileRequest& request) = 0;
    /// The chosen file-system folder in native form, or empty when cancelled; nothing is
    /// preselected.
    virtual QString chooseFolder(QWidget* owner, const QString& title) = 0;
    /// The preview of a new pack made of `folder`: its names in order with any refusals. True
    /// when the user goes on, which a preview with a refusal does not offer.
    virtual bool showNewPackPreview(QWidget* owner, const QString& folder,
                                    const std::vector<NewPackPreviewRow>& rows, bool refused) = 0;
    /// Asks the system to open `url` (such as a "mailto:" address or a folder); false when it has
    /// no program for it.
    virtual bool openUrl(const QString& url) = 0;
};

/// The dialogs in use: the real ones unless a test installed others.
Dialogs& dialogs();
/// Installs `replacement` (null restores the real dialogs); the caller keeps ownership.
void setDialogs(Dialogs* replacement);

} // namespace echorift
