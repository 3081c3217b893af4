#pragma once

#include "ui/contents/ContentsCommand.h"

#include <QAbstractTableModel>

#include <functional>

namespace echorift {

/// The contents window's rows for its list, as ContentsCommand has them: 番号, 名前, サイズ, 形式,
/// 長さ.
class ContentsModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentsModel)

public:
    /// The rows of `contents`, which must outlive the model.
    ContentsModel(ContentsCommand& contents, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// The name column can be edited (名前の変更); the others cannot.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// A name edited in place, passed to the rename given by setRename.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    /// What takes a name edited in place for a row; false when it refuses it.
    void setRename(std::function<bool(std::size_t row, const QString& name)> rename) {
        m_rename = std::move(rename);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// Sorts the rows through ContentsCommand; selections and the current row stay with their
    /// entries.
    void sort(int column, Qt::SortOrder order) override;

    /// The rows are another pack's.
    void rowsReplaced();
    /// Every cell's text may have changed.
    void cellsChanged();

private:
    ContentsCommand& m_contents;
    std::function<bool(std::size_t, const QString&)> m_rename;
};

} // namespace echorift
