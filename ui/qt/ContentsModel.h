#pragma once

#include "ui/contents/PackContents.h"
#include "ui/editor/PackEdits.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <vector>

namespace echorift {

/// A pack's rows for the contents window's list: 番号, 名前, サイズ, 形式, 長さ.
class ContentsModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentsModel)

public:
    ContentsModel(std::vector<ContentsRow> rows, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    const ContentsRow& row(int at) const { return m_rows[static_cast<std::size_t>(at)]; }
    /// Marks the row of the entry playing, if one is.
    void setPlayingEntry(std::optional<std::int32_t> entry);
    /// Shows the rows of another pack, with `edits`' marks.
    void setRows(std::vector<ContentsRow> rows);
    /// The marks the rows show; they stay the caller's.
    void setEdits(const PackEdits* edits);
    /// The marks have changed: every row shows them anew.
    void marksChanged();

private:
    std::vector<ContentsRow> m_rows;
    const PackEdits* m_edits = nullptr;
    std::optional<std::int32_t> m_playingEntry;
};

} // namespace echorift
