/*
 * Presents caption lines found by a search to QML as a flat, read-only list. setLines() replaces
 * the rows and the query together; views then read the rows back through rowCount() and data(),
 * under the names from roleNames(). Title, kind and picture come from the library entry, while
 * time, language and text come from the caption hit.
 */
#include "SaidLineListModel.h"

#include "CaptionSetKey.h"
#include "CinemaTabState.h"

SaidLineListModel::SaidLineListModel(QObject* parent) : QAbstractListModel(parent) {}

void SaidLineListModel::setLines(QList<SaidLine> lines, const QString& query) {
    // Compared before the move below, which leaves `lines` in an unspecified state.
    const bool countChanges = lines.size() != _lines.size();
    beginResetModel();
    _lines = std::move(lines);
    endResetModel();
    if (countChanges)
        emit countChanged();
    if (query != _query) {
        _query = query;
        emit queryChanged();
    }
}

int SaidLineListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(_lines.size());
}

QVariant SaidLineListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _lines.size())
        return {};
    const SaidLine& line = _lines.at(index.row());
    switch (role) {
    case TitleRole:
        return line.entry.value(QStringLiteral("title"));
    case IsVideoRole:
        return line.entry.value(QStringLiteral("isVideo"));
    case ThumbnailRole:
        return line.entry.value(QStringLiteral("thumbnail"));
    case TimeRole:
        return CinemaTabState::formatDuration(int(line.hit.startMs / 1000));
    case LanguageRole:
        return CaptionSetKey::languageCode(line.hit.languageNameEn);
    case TextRole:
        return line.hit.text;
    default:
        return {};
    }
}

QHash<int, QByteArray> SaidLineListModel::roleNames() const {
    return {{TitleRole, "title"},   {IsVideoRole, "isVideo"},   {ThumbnailRole, "thumbnail"},
            {TimeRole, "timeText"}, {LanguageRole, "language"}, {TextRole, "lineText"}};
}
