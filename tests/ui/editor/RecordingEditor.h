#pragma once

#include "support/RecordingWindow.h"
#include "ui/editor/EditorWindow.h"
#include "ui/editor/SaveRun.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace echorift::test {

/// The contents window as the edit commands see it: every call recorded, the dialogs answered
/// from a script, the save run in a recording progress window.
class RecordingEditor final : public EditorWindow {
public:
    struct Message {
        MessageKind kind;
        std::u16string text;
        std::u16string detail;
    };
    std::vector<Message> messages;
    std::vector<OpenFileRequest> openRequests;
    std::vector<SaveFileRequest> saveRequests;
    /// The buttons pressed in the next message boxes; OK once the list is used up.
    std::deque<MessageAnswer> answers;
    /// The next files chosen in the open-file and save-file dialogs; an empty one, or none left,
    /// is a cancelled dialog.
    std::deque<std::u16string> openFiles;
    std::deque<std::u16string> saveFiles;
    /// The progress window the save runs in; `abortSave` presses its abort at its first pump.
    RecordingWindow progress;
    bool abortSave = false;
    int saves = 0;
    int marksShown = 0;
    std::vector<std::u16string> opened;

    MessageAnswer showMessage(MessageKind kind, std::u16string_view text,
                              std::u16string_view detail) override {
        messages.push_back({kind, std::u16string(text), std::u16string(detail)});
        return next(answers, MessageAnswer::Ok);
    }
    std::u16string chooseOpenFile(const OpenFileRequest& request) override {
        openRequests.push_back(request);
        return next(openFiles, std::u16string());
    }
    std::u16string chooseSaveFile(const SaveFileRequest& request) override {
        saveRequests.push_back(request);
        return next(saveFiles, std::u16string());
    }
    std::optional<PackFailure> runSave(SaveRun& save) override {
        ++saves;
        progress.cancel = abortSave;
        return save.run(progress);
    }
    void showMarks() override { ++marksShown; }
    void openPack(const std::u16string& path) override { opened.push_back(path); }

private:
    template <typename Value> static Value next(std::deque<Value>& script, Value otherwise) {
        if (script.empty())
            return otherwise;
        Value value = std::move(script.front());
        script.pop_front();
        return value;
    }
};

} // namespace echorift::test
