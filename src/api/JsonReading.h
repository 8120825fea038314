#pragma once

#include "Log.h"

#include <QString>

// Strict reading of JSON that came from outside: every failure is a ReplyFormatError whose text
// says what was wrong, and a member never silently changes type.
namespace JsonReading {

// Parses `text` (nesting is limited so a hostile reply cannot exhaust the stack later on).
OrderedJson parse(const QString& text);
// Parses `text`, which must hold a JSON object.
OrderedJson parseObject(const QString& text);
// Fails unless `value` is an object; `what` names it in the message.
void requireObject(const OrderedJson& value, const char* what);

// A text member that must be present.
QString requiredString(const OrderedJson& object, const char* key);
// A text member; "" when missing or null.
QString optionalString(const OrderedJson& object, const char* key);
// A boolean member; false when missing or null.
bool optionalBool(const OrderedJson& object, const char* key);
// A whole number member; 0 when missing or null. A real number such as 12.5 or 12.0 fails.
qint64 optionalInteger(const OrderedJson& object, const char* key);
// A number member, whole or real; 0.0 when missing or null.
double optionalReal(const OrderedJson& object, const char* key);

} // namespace JsonReading
