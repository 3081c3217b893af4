/*
 * Shows ContentsCommand's rows in a Qt table view, reading every cell, name and removal mark from
 * that command on each request and keeping no copy of its own. Renaming goes through the callback
 * given by setRename, and sorting is done by ContentsCommand, with the model moving the view's
 * persistent indexes to the rows' new places. After the command's rows change, the owner calls
 * rowsReplaced for a whole new set of rows or cellsChanged when only the texts may differ.
 */
#include "ui/qt/ContentsModel.h"

#include "ui/qt/QtText.h"

#include <QGuiApplication>
#include <QPalette>

#include <vector>

namespace echorift {
namespace {

// The column count comes from the ContentsColumns table, so a column added there shows up here
// without other changes.
constexpr int ColumnCount = static_cast<int>(ContentsColumns.size());

} // namespace

ContentsModel::ContentsModel(ContentsCommand& contents, QObject* parent)
    : QAbstractTableModel(parent), m_contents(contents) {}

int ContentsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children, and only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_contents.rowCount());
}

int ContentsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ContentsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const auto column = static_cast<ContentsColumn>(index.column());
    // Alignment depends only on the column: columns whose look is numeric are right-aligned, so
    // their digits line up.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (lookOf(column).number ? Qt::AlignRight : Qt::AlignLeft));
    const auto row = static_cast<std::size_t>(index.row());
    // A row marked to be removed is greyed.
    if (role == Qt::ForegroundRole && m_contents.rowRemoved(row))
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    // An edit starts from the entry's bare name, which may differ from the text the name cell
    // shows.
    if (role == Qt::EditRole && column == ContentsColumn::Name)
        return toQString(m_contents.entryName(row));
    if (role != Qt::DisplayRole)
        return {};
    return toQString(m_contents.cellText(row, column));
}

Qt::ItemFlags ContentsModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.isValid() && static_cast<ContentsColumn>(index.column()) == ContentsColumn::Name
               ? flags | Qt::ItemIsEditable
               : flags;
}

bool ContentsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Refuses when no rename was set or the role is not EditRole; true only when the rename
    // accepts the name. No dataChanged is emitted here.
    return role == Qt::EditRole && index.isValid() && m_rename &&
           m_rename(static_cast<std::size_t>(index.row()), value.toString());
}

QVariant ContentsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Horizontal display titles come from ContentsColumns; a section outside it gets an empty
    // QVariant.
    return section >= 0 && section < ColumnCount
               ? toQString(ContentsColumns[static_cast<std::size_t>(section)].title)
               : QVariant();
}

void ContentsModel::rowsReplaced() {
    // An empty reset makes the views drop their selections and ask again for every row and cell.
    beginResetModel();
    endResetModel();
}

void ContentsModel::cellsChanged() {
    // Skipped when there are no rows, where index(-1, …) would be invalid. Only the text and the
    // grey of removed rows are reported as changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1),
                         {Qt::DisplayRole, Qt::ForegroundRole});
}

void ContentsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    // rowNow maps each old row to its new one; with rowNow = {2, 0, 1}, a selection on old row 0
    // moves to row 2. Persistent indexes are taken before the sort and remapped before
    // layoutChanged.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    const std::vector<std::size_t> rowNow =
        m_contents.sort(static_cast<ContentsColumn>(column), order == Qt::AscendingOrder);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(static_cast<int>(rowNow[static_cast<std::size_t>(index.row())]),
                                 index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace echorift
