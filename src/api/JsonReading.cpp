#include "JsonReading.h"

#include "ServiceErrors.h"

#include <limits>

namespace {

constexpr int maxDepth = 128;

QLatin1String kindOf(const OrderedJson& value) {
    if (value.is_number_float())
        return QLatin1String("a real number");
    if (value.is_number())
        return QLatin1String("an integer");
    if (value.is_string())
        return QLatin1String("a string");
    if (value.is_boolean())
        return QLatin1String("a boolean");
    if (value.is_array())
        return QLatin1String("an array");
    if (value.is_object())
        return QLatin1String("an object");
    return QLatin1String("null");
}

[[noreturn]] void wrongType(const char* key, const OrderedJson& value, const char* expected) {
    throw ReplyFormatError(QStringLiteral("JSON member \"%1\" is %2, expected %3")
                               .arg(QLatin1String(key), kindOf(value), QLatin1String(expected)));
}

// The member `key`, or nullptr when missing or null.
const OrderedJson* member(const OrderedJson& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

} // namespace

namespace JsonReading {

OrderedJson parse(const QString& text) {
    const OrderedJson::parser_callback_t limitDepth = [](int depth, OrderedJson::parse_event_t,
                                                         OrderedJson&) {
        if (depth > maxDepth)
            throw ReplyFormatError(
                QStringLiteral("Invalid JSON: nested deeper than %1 levels").arg(maxDepth));
        return true;
    };
    try {
        return OrderedJson::parse(text.toStdString(), limitDepth);
    } catch (const OrderedJson::exception& error) {
        // A syntax error or a number beyond a double ("1e400"). Drop the library's
        // "[json.exception.parse_error.101] " tag.
        QString message = QString::fromUtf8(error.what());
        const qsizetype tagEnd = message.indexOf(QLatin1String("] "));
        if (message.startsWith(QLatin1Char('[')) && tagEnd > 0)
            message = message.mid(tagEnd + 2);
        throw ReplyFormatError(QStringLiteral("Invalid JSON: ") + message);
    }
}

void requireObject(const OrderedJson& value, const char* what) {
    if (!value.is_object())
        throw ReplyFormatError(QStringLiteral("Expected %1 to be a JSON object, found %2")
                                   .arg(QLatin1String(what), kindOf(value)));
}

OrderedJson parseObject(const QString& text) {
    OrderedJson value = parse(text);
    requireObject(value, "the reply");
    return value;
}

QString requiredString(const OrderedJson& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end())
        throw ReplyFormatError(
            QStringLiteral("JSON member \"%1\" is missing").arg(QLatin1String(key)));
    if (!found->is_string())
        wrongType(key, *found, "a string");
    return QString::fromStdString(found->get<std::string>());
}

QString optionalString(const OrderedJson& object, const char* key) {
    const OrderedJson* value = member(object, key);
    if (!value)
        return QString();
    if (!value->is_string())
        wrongType(key, *value, "a string");
    return QString::fromStdString(value->get<std::string>());
}

bool optionalBool(const OrderedJson& object, const char* key) {
    const OrderedJson* value = member(object, key);
    if (!value)
        return false;
    if (!value->is_boolean())
        wrongType(key, *value, "a boolean");
    return value->get<bool>();
}

qint64 optionalInteger(const OrderedJson& object, const char* key) {
    const OrderedJson* value = member(object, key);
    if (!value)
        return 0;
    if (value->is_number_unsigned() &&
        value->get<quint64>() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
        wrongType(key, *value, "an integer within 64 bits");
    if (!value->is_number_integer())
        wrongType(key, *value, "an integer");
    return value->get<qint64>();
}

double optionalReal(const OrderedJson& object, const char* key) {
    const OrderedJson* value = member(object, key);
    if (!value)
        return 0.0;
    if (!value->is_number())
        wrongType(key, *value, "a number");
    return value->get<double>();
}

} // namespace JsonReading
