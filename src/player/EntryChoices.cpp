#include "EntryChoices.h"

#include "PreferencesStore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString audioMember = QStringLiteral("audio_track");
const QString subtitleMember = QStringLiteral("subtitle");
const QString secondLineMember = QStringLiteral("second_line");
const QString delayMember = QStringLiteral("subtitle_delay_ms");

} // namespace

QString EntryChoices::key(const QString& identity) {
    return identity + QStringLiteral("_player_choices");
}

EntryChoices EntryChoices::load(const QString& identity) {
    EntryChoices choices;
    const std::optional<QString> stored = PreferencesStore::instance().getString(key(identity));
    if (!stored)
        return choices;
    const QJsonObject object = QJsonDocument::fromJson(stored->toUtf8()).object();
    if (object.value(audioMember).isDouble())
        choices.audioTrack = object.value(audioMember).toInt();
    if (object.value(subtitleMember).isString())
        choices.subtitle = object.value(subtitleMember).toString();
    choices.secondLine = object.value(secondLineMember).toString();
    choices.subtitleDelayMs = static_cast<qint64>(object.value(delayMember).toDouble());
    return choices;
}

void EntryChoices::save(const QString& identity) const {
    QJsonObject object;
    if (audioTrack)
        object.insert(audioMember, *audioTrack);
    if (subtitle)
        object.insert(subtitleMember, *subtitle);
    if (!secondLine.isEmpty())
        object.insert(secondLineMember, secondLine);
    if (subtitleDelayMs != 0)
        object.insert(delayMember, static_cast<double>(subtitleDelayMs));
    PreferencesStore::instance().setString(
        key(identity), QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}
