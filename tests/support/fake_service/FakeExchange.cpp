#include "FakeExchange.h"

namespace {

QByteArray findHeader(const FakeHeaders& headers, const QByteArray& name) {
    for (const auto& [headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

FakeReply FakeReply::json(int status, const QByteArray& body) {
    return text(status, "application/json", body);
}

FakeReply FakeReply::text(int status, const QByteArray& contentType, const QByteArray& body) {
    FakeReply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", contentType}};
    reply.body = body;
    return reply;
}

FakeReply FakeReply::file(const QString& path, const QByteArray& contentType) {
    FakeReply reply;
    reply.headers = {{"Content-Type", contentType}};
    reply.bodyFile = path;
    return reply;
}

QByteArray FakePart::header(const QByteArray& headerName) const {
    return findHeader(headers, headerName);
}

bool FakeRequest::hasHeader(const QByteArray& name) const {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray FakeRequest::header(const QByteArray& name) const {
    return findHeader(headers, name);
}

QList<QByteArray> FakeRequest::partNames() const {
    QList<QByteArray> names;
    for (const FakePart& part : parts)
        names << part.name;
    return names;
}

const FakePart* FakeRequest::part(const QByteArray& name) const {
    for (const FakePart& part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

QByteArray fakeHeaderParameter(const QByteArray& value, const QByteArray& name) {
    // Split on the semicolons outside quotes.
    QList<QByteArray> pieces(1);
    bool quoted = false;
    for (const char c : value) {
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted)
            pieces.append(QByteArray());
        else
            pieces.last().append(c);
    }
    for (const QByteArray& piece : pieces) {
        const QByteArray trimmed = piece.trimmed();
        const qsizetype equals = trimmed.indexOf('=');
        if (equals < 0 || trimmed.left(equals).trimmed().toLower() != name.toLower())
            continue;
        QByteArray parameter = trimmed.mid(equals + 1).trimmed();
        if (parameter.size() >= 2 && parameter.startsWith('"') && parameter.endsWith('"'))
            parameter = parameter.mid(1, parameter.size() - 2);
        return parameter;
    }
    return {};
}
