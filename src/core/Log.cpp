#include "Log.h"

#include <QVariantList>
#include <QVariantMap>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Log {

void line(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

QString renderDouble(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', 17);
}

namespace {

// Appends the rendering of `value` to `out`, stopping once `out` holds `limit` characters.
void appendRendered(QString& out, const OrderedJson& value, qsizetype limit) {
    if (out.size() >= limit)
        return;
    switch (value.type()) {
    case OrderedJson::value_t::string:
        out += QString::fromStdString(value.get<std::string>());
        return;
    case OrderedJson::value_t::boolean:
        out += value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
        return;
    case OrderedJson::value_t::number_integer:
        out += QString::number(value.get<qint64>());
        return;
    case OrderedJson::value_t::number_unsigned:
        out += QString::number(value.get<quint64>());
        return;
    case OrderedJson::value_t::number_float:
        out += renderDouble(value.get<double>());
        return;
    case OrderedJson::value_t::array: {
        out += QLatin1Char('[');
        bool first = true;
        for (const auto& item : value) {
            if (out.size() >= limit)
                return;
            if (!first)
                out += QStringLiteral(", ");
            first = false;
            appendRendered(out, item, limit);
        }
        out += QLatin1Char(']');
        return;
    }
    case OrderedJson::value_t::object: {
        out += QLatin1Char('{');
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (out.size() >= limit)
                return;
            if (!first)
                out += QStringLiteral(", ");
            first = false;
            out += QString::fromStdString(key) + QStringLiteral(": ");
            appendRendered(out, item, limit);
        }
        out += QLatin1Char('}');
        return;
    }
    case OrderedJson::value_t::null:
    case OrderedJson::value_t::binary:
    case OrderedJson::value_t::discarded:
        break;
    }
    out += QStringLiteral("null");
}

} // namespace

QString render(const OrderedJson& value) {
    QString out;
    appendRendered(out, value, std::numeric_limits<qsizetype>::max());
    return out;
}

QString render(const OrderedJson& value, qsizetype maxLength) {
    QString out;
    appendRendered(out, value, maxLength);
    return out;
}

QString render(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return renderDouble(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << render(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QMetaType::QVariantMap: {
        QStringList entries;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            entries << it.key() + QStringLiteral(": ") + render(it.value());
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    default:
        return value.toString();
    }
}

} // namespace Log
