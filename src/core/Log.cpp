#include "Log.h"

#include <QVariantList>
#include <QVariantMap>
#include <cmath>
#include <cstdio>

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

QString render(const OrderedJson& value) {
    switch (value.type()) {
    case OrderedJson::value_t::null:
        return QStringLiteral("null");
    case OrderedJson::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case OrderedJson::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case OrderedJson::value_t::number_integer:
        return QString::number(value.get<qint64>());
    case OrderedJson::value_t::number_unsigned:
        return QString::number(value.get<quint64>());
    case OrderedJson::value_t::number_float:
        return renderDouble(value.get<double>());
    case OrderedJson::value_t::array: {
        QStringList items;
        for (const auto& item : value)
            items << render(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case OrderedJson::value_t::object: {
        QStringList entries;
        for (const auto& [key, item] : value.items())
            entries << QString::fromStdString(key) + QStringLiteral(": ") + render(item);
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case OrderedJson::value_t::binary:
    case OrderedJson::value_t::discarded:
        break;
    }
    return QStringLiteral("null");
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
