/*
 * Presents the pack's entry rows to Qt views as a flat five-column table and sorts them in place.
 * Column numbers are cast straight to ContentsColumn, so that enum's order must match the header
 * titles' order: index, name, size, format, duration.
 */
#include "ContentsModel.h"

#include "QtText.h"
#include "WindowTexts.h"

namespace echorift {
namespace {

constexpr int ColumnCount = 5;

} // namespace

ContentsModel::ContentsModel(std::vector<ContentsRow> rows, QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows)) {}

int ContentsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, so no row has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ContentsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ContentsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const ContentsRow& shown = row(index.row());
    const auto column = static_cast<ContentsColumn>(index.column());
    if (role == Qt::TextAlignmentRole) {
        const bool number = column == ContentsColumn::Index || column == ContentsColumn::Size ||
                            column == ContentsColumn::Duration;
        // Index, size and duration are right-aligned as numbers; name and format go to the left.
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case ContentsColumn::Index:
        return shown.index;
    case ContentsColumn::Name:
        return toQString(shown.name);
    case ContentsColumn::Size:
        return shown.size;
    case ContentsColumn::Format:
        return toQString(shown.formatText);
    case ContentsColumn::Duration:
        // Duration breaks out so that the function returns its text after the switch.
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
    // Sections outside the five titles give no text.
    return section >= 0 && section < ColumnCount ? toQString(titles[section]) : QVariant();
}

void ContentsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    // The layout signals around the reorder tell attached views to fetch every row again.
    emit layoutAboutToBeChanged();
    sortContents(m_rows, static_cast<ContentsColumn>(column), order == Qt::AscendingOrder);
    emit layoutChanged();
}

} // namespace echorift
