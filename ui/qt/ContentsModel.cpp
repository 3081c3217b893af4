#include "ui/qt/ContentsModel.h"

#include "ui/playback/EntrySound.h"
#include "ui/qt/QtText.h"
#include "ui/text/DigitGrouping.h"
#include "ui/text/WindowTexts.h"

#include <unordered_map>

namespace echorift {
namespace {

constexpr int ColumnCount = 5;

} // namespace

ContentsModel::ContentsModel(std::vector<ContentsRow> rows, QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows)) {}

int ContentsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ContentsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ContentsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const ContentsRow& listed = row(index.row());
    const ContentsRow& shown = m_edits != nullptr ? m_edits->shownRow(listed) : listed;
    const auto column = static_cast<ContentsColumn>(index.column());
    if (role == Qt::TextAlignmentRole) {
        const bool number = column == ContentsColumn::Index || column == ContentsColumn::Size ||
                            column == ContentsColumn::Duration;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case ContentsColumn::Index:
        return shown.index;
    case ContentsColumn::Name:
        return toQString(m_edits != nullptr ? editedNameCellText(listed, m_playingEntry, *m_edits)
                                            : nameCellText(listed, m_playingEntry));
    case ContentsColumn::Size:
        return toQString(groupedDigits(shown.size));
    case ContentsColumn::Format:
        return toQString(shown.formatText);
    case ContentsColumn::Duration:
        break;
    }
    return toQString(shown.durationText);
}

QVariant ContentsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static constexpr std::u16string_view titles[ColumnCount] = {
        texts::IndexColumn, texts::NameColumn, texts::SizeColumn, texts::FormatColumn,
        texts::DurationColumn};
    return section >= 0 && section < ColumnCount ? toQString(titles[section]) : QVariant();
}

void ContentsModel::setPlayingEntry(std::optional<std::int32_t> entry) {
    if (entry == m_playingEntry)
        return;
    m_playingEntry = entry;
    const auto name = static_cast<int>(ContentsColumn::Name);
    emit dataChanged(index(0, name), index(rowCount() - 1, name), {Qt::DisplayRole});
}

void ContentsModel::setRows(std::vector<ContentsRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_playingEntry.reset();
    endResetModel();
}

void ContentsModel::setEdits(const PackEdits* edits) {
    m_edits = edits;
    marksChanged();
}

void ContentsModel::marksChanged() {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole});
}

void ContentsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selections and the current row stay with their entries, wherever the sort puts them.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::int32_t> entries;
    entries.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        entries.push_back(row(index.row()).index);
    sortContents(m_rows, static_cast<ContentsColumn>(column), order == Qt::AscendingOrder);
    std::unordered_map<std::int32_t, int> rowOfEntry;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        rowOfEntry.emplace(m_rows[i].index, static_cast<int>(i));
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(
            this->index(rowOfEntry.at(entries[static_cast<std::size_t>(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace echorift
