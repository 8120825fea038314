#pragma once

#include <QString>
#include <QVariant>
#include <nlohmann/json.hpp>

using OrderedJson = nlohmann::ordered_json;

// The system's debug log: one line per message on standard output, values rendered the way every
// log line of the program renders them (maps as {k: v}, lists as [a, b], null, whole doubles
// as 95.0, texts unquoted).
namespace Log {

void line(const QString& text);

QString render(const OrderedJson& value);
// The start of render(value): rendering stops soon after `maxLength` characters, so a huge
// value costs no more than its first part (callers cut the text to the length they show).
QString render(const OrderedJson& value, qsizetype maxLength);
QString render(const QVariant& value);
QString renderDouble(double value);

} // namespace Log
