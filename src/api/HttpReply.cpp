#include "HttpReply.h"

QByteArray HttpReply::header(const QByteArray& name) const {
    for (const auto& [headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

OrderedJson HttpReply::headersAsJson() const {
    OrderedJson map = OrderedJson::object();
    for (const auto& [name, value] : headers) {
        const std::string key = name.toLower().toStdString();
        const std::string text = QString::fromLatin1(value).toStdString();
        if (map.contains(key))
            map[key] = map[key].get<std::string>() + "," + text;
        else
            map[key] = text;
    }
    return map;
}

QString HttpReply::describe() const {
    const OrderedJson description = {{"status", statusCode}, {"headers", headersAsJson()}};
    return Log::render(description);
}
