#pragma once

#include "ui/qt/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace echorift::test {

/// Dialogs that never block: they record every call and answer from a script. Installed for as
/// long as the object lives.
class ScriptedDialogs final : public Dialogs {
public:
    struct Message {
        QWidget* owner;
        MessageKind kind;
        QString text;
        QString detail;
    };
    struct OpenFile {
        QWidget* owner;
        OpenFileRequest request;
    };
    struct SaveFile {
        QWidget* owner;
        SaveFileRequest request;
    };
    struct Folder {
        QWidget* owner;
        QString title;
    };

    ScriptedDialogs() { setDialogs(this); }
    ~ScriptedDialogs() override { setDialogs(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    QList<Message> messages;
    QList<OpenFile> openFiles;
    QList<SaveFile> saveFiles;
    QList<Folder> folders;
    QStringList urls;
    bool urlsOpen = true; ///< Whether the system has a program for what openUrl is given.
    /// The rows of every new pack's preview, and whether the user goes on from one.
    QList<std::vector<NewPackPreviewRow>> previews;
    bool previewAnswer = true;

    /// The buttons pressed in the next message boxes; OK once the list is used up.
    QList<MessageAnswer> answers;
    /// The next chosen paths; an empty one, or none left, is a cancelled dialog.
    QStringList chosenFiles;
    QStringList chosenSaveFiles;
    QStringList chosenFolders;

    /// Called with each message box's owner as it is shown.
    std::function<void(QWidget*)> onMessage;

    MessageAnswer showMessage(QWidget* owner, MessageKind kind, const QString& text,
                              const QString& detail) override {
        messages.append({owner, kind, text, detail});
        if (onMessage)
            onMessage(owner);
        return answers.isEmpty() ? MessageAnswer::Ok : answers.takeFirst();
    }
    QString chooseOpenFile(QWidget* owner, const OpenFileRequest& request) override {
        openFiles.append({owner, request});
        return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
    }
    QString chooseSaveFile(QWidget* owner, const SaveFileRequest& request) override {
        saveFiles.append({owner, request});
        return chosenSaveFiles.isEmpty() ? QString() : chosenSaveFiles.takeFirst();
    }
    QString chooseFolder(QWidget* owner, const QString& title) override {
        folders.append({owner, title});
        return chosenFolders.isEmpty() ? QString() : chosenFolders.takeFirst();
    }
    bool showNewPackPreview(QWidget*, const QString&, const std::vector<NewPackPreviewRow>& rows,
                            bool refused) override {
        previews.append(rows);
        return !refused && previewAnswer;
    }
    bool openUrl(const QString& url) override {
        urls.append(url);
        return urlsOpen;
    }
};

} // namespace echorift::test
