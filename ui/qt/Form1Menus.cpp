/*
 * Builds the main window's File and Help menus, giving each menu and item an object name and
 * connecting each item to its Form1 handler. The open-output item is kept in step with the folder
 * on disk: each time the File menu is about to show, it is enabled only if a folder to open is
 * found. Exit closes the window and then ends the application's event loop.
 */
#include "ui/qt/Form1.h"

#include "platform/FileSystem.h"
#include "ui/command/FolderToOpen.h"
#include "ui/qt/QtText.h"
#include "ui/qt/frmAbout.h"
#include "ui/text/WindowTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace echorift {

void Form1::buildMenus() {
    QMenu* mnuFile = menuBar()->addMenu(toQString(texts::FileMenu));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuOpenOut = mnuFile->addAction(toQString(texts::OpenOutputItem));
    m_mnuOpenOut->setObjectName(QStringLiteral("mnuOpenOut"));
    connect(m_mnuOpenOut, &QAction::triggered, this, &Form1::mnuOpenOut_Click);
    // The folder may have been made or removed since the menu was last opened.
    connect(mnuFile, &QMenu::aboutToShow, this, &Form1::updateOpenOutputItem);
    QAction* mnuContents = mnuFile->addAction(toQString(texts::ContentsItem));
    mnuContents->setObjectName(QStringLiteral("mnuContents"));
    connect(mnuContents, &QAction::triggered, this, &Form1::mnuContents_Click);
    QAction* mnuBatch = mnuFile->addAction(toQString(texts::BatchItem));
    mnuBatch->setObjectName(QStringLiteral("mnuBatch"));
    // The lambda calls the batch handler with an empty argument, so the signal's checked flag is
    // never what the handler receives.
    connect(mnuBatch, &QAction::triggered, this, [this] { mnuBatch_Click({}); });
    mnuFile->addSeparator();
    QAction* mnuEnd = mnuFile->addAction(toQString(texts::ExitItem));
    mnuEnd->setObjectName(QStringLiteral("mnuEnd"));
    connect(mnuEnd, &QAction::triggered, this, &Form1::mnuEnd_Click);

    QMenu* mnuHelp = menuBar()->addMenu(toQString(texts::HelpMenu));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    QAction* mnuVer = mnuHelp->addAction(toQString(texts::VersionItem));
    mnuVer->setObjectName(QStringLiteral("mnuVer"));
    connect(mnuVer, &QAction::triggered, this, &Form1::mnuVer_Click);
}

// Enabled only when folderToOpen finds a folder from the text in m_Text2 and m_defaultFolder on
// the local file system.
void Form1::updateOpenOutputItem() {
    m_mnuOpenOut->setEnabled(
        folderToOpen(toU16(m_Text2->text()), toU16(m_defaultFolder), localFileSystem())
            .has_value());
}

void Form1::mnuEnd_Click() {
    // Closing alone could leave the event loop running while another top-level window is open;
    // quit ends it regardless.
    close();
    QCoreApplication::quit();
}

void Form1::mnuVer_Click() {
    frmAbout about;
    about.exec();
}

} // namespace echorift
