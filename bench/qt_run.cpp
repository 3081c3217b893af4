// Times the Qt windows and prints the seconds to the standard output:
//   bench-qt-run PACK OUTPUT_FOLDER   one extraction through the progress window, as the extract
//                                     button does, from the window's showing to its closing;
//   bench-qt-run --contents PACK      the contents window, from reading the pack to its first
//                                     painting with every row in its list.
// The program's own start-up (Qt, fonts, the display connection, the main window's showing)
// happens before the button or the menu item can be pressed and is not counted: the main window
// is shown first, as the program shows it, and the progress window is its dialog. run.sh compares
// these with echorift-cli.
#include "ui/qt/Form1.h"
#include "ui/qt/Form2.h"
#include "ui/qt/Module1.h"
#include "ui/qt/frmContents.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool contents = argc == 3 && std::strcmp(argv[1], "--contents") == 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench-qt-run PACK OUTPUT_FOLDER | --contents PACK\n");
        return 2;
    }
    echorift::Module1::prepareToolkit();
    QApplication application(argc, argv);
    echorift::Form1 main(QString{});
    main.show();
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    if (contents) {
        echorift::frmContents window(QString::fromLocal8Bit(argv[2]),
                                     [](const echorift::EntrySelection&) {});
        window.show();
        window.repaint();
        QApplication::processEvents();
        const auto* list = window.findChild<QTableView*>(QStringLiteral("lstEntries"));
        if (!window.hasContents() || list == nullptr || list->model()->rowCount() == 0) {
            std::fprintf(stderr, "bench-qt-run: the pack shows no rows\n");
            return 1;
        }
    } else {
        echorift::Form2::Main({argv[1], argv[2], 0}, &main);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.4f\n", took.count());
    return 0;
}
