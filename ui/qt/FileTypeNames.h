#pragma once

#include <QFileIconProvider>

namespace echorift {

/// Names the types of the file choosers' rows in Japanese: a folder is "フォルダ" and a pack
/// "fpk音声パック", whatever the system's type database calls them; other files keep the
/// system's name.
class FileTypeNames final : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
};

} // namespace echorift
