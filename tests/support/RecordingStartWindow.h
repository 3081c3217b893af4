#pragma once

#include "support/MessageEvent.h"
#include "ui/seam/DialogRequests.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace echorift::test {

/// The window a run is started from (RunStartWindow, and every window built on it: `Window`),
/// as the command tests fake it: its output folder's field and default folder as the test sets
/// them, and in `events`, in order, every message box ("Kind: text", answered from the script)
/// and the focus given to the folder's field ("focus <field>").
template <typename Window> class RecordingStartWindow : public Window {
public:
    /// `folderField` names the output folder's field in `events`.
    explicit RecordingStartWindow(std::u16string folderField = u"folder")
        : m_folderField(std::move(folderField)) {}

    /// The output folder's field.
    std::u16string folder;
    /// The folder a run gets while the field is empty.
    std::u16string ownFolder = u"default";
    /// The answers to the confirmation and to the question whether to make the folder.
    MessageAnswer confirmAnswer = MessageAnswer::Ok;
    MessageAnswer makeFolderAnswer = MessageAnswer::Ok;

    std::vector<std::u16string> events;

    std::u16string outputFolder() const override { return folder; }
    std::u16string defaultOutputFolder() const override { return ownFolder; }
    MessageAnswer showMessage(MessageKind kind, std::u16string_view text) override {
        events.push_back(messageEvent(kind, text));
        return kind == MessageKind::Confirm    ? confirmAnswer
               : kind == MessageKind::Question ? makeFolderAnswer
                                               : MessageAnswer::Ok;
    }
    void focusOutputFolder() override { events.push_back(u"focus " + m_folderField); }

private:
    std::u16string m_folderField;
};

} // namespace echorift::test
