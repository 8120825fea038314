#pragma once

#include "Log.h"

#include <QString>
#include <QVariantMap>

// One caption language the service offers.
struct SubtitleLanguage {
    QString language_code;
    QString language_name_en;
    QString language_name_local;
    bool selected = false;
    bool isCaption = false;

    // The code and both names must be texts; a flag that is absent or null reads as false, any
    // other non-boolean fails.
    static SubtitleLanguage fromJson(const OrderedJson& object);
    // All five members in order, the flags always present.
    OrderedJson toJson() const;
    // The same members for QML, and back.
    QVariantMap toVariantMap() const;
    static SubtitleLanguage fromVariantMap(const QVariantMap& map);

    bool operator==(const SubtitleLanguage&) const = default;
};

// Stands for "subtitles off" in the language menu and the player.
extern const SubtitleLanguage OFF_LANGUAGE;
