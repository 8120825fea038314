#include "MultipartBody.h"

#include "ServiceErrors.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// A quoted parameter of Content-Disposition, escaped the way browsers do it.
QByteArray quoted(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

QByteArray randomBoundary() {
    QByteArray random(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()),
                                          random.size() / 4);
    return "velo-" + random.toHex();
}

} // namespace

MultipartBody::MultipartBody() : _boundary(randomBoundary()) {
    _tail = "--" + _boundary + "--\r\n";
}

void MultipartBody::addText(const QString& name, const QString& value) {
    const QByteArray bytes = value.toUtf8();
    _head += "--" + _boundary + "\r\nContent-Disposition: form-data; name=" + quoted(name) + "\r\n";
    if (bytes.size() != value.size())
        _head += "Content-Type: text/plain; charset=utf-8\r\n";
    _head += "\r\n" + bytes + "\r\n";
}

void MultipartBody::setFile(const QString& name, const QString& path,
                            const QByteArray& contentType) {
    const QFileInfo info(path);
    if (info.isDir())
        throw FileReadError(
            QStringLiteral("Cannot open file, path = '%1' (Is a directory)").arg(path));
    _file.setFileName(path);
    if (!_file.open(QIODevice::ReadOnly))
        throw FileReadError(
            QStringLiteral("Cannot open file, path = '%1' (%2)").arg(path, _file.errorString()));
    _fileSize = _file.size();
    _head += "--" + _boundary + "\r\nContent-Disposition: form-data; name=" + quoted(name) +
             "; filename=" + quoted(info.fileName()) + "\r\nContent-Type: " + contentType +
             "\r\n\r\n";
    _tail.prepend("\r\n");
}

QByteArray MultipartBody::contentType() const {
    return "multipart/form-data; boundary=" + _boundary;
}

qint64 MultipartBody::size() const {
    return _head.size() + _fileSize + _tail.size();
}

qint64 MultipartBody::readData(char* data, qint64 maxSize) {
    qint64 done = 0;
    qint64& at = _offset;
    auto copy = [&](const QByteArray& segment, qint64 start) {
        const qint64 count = qMin<qint64>(maxSize - done, segment.size() - (at - start));
        if (count <= 0)
            return;
        memcpy(data + done, segment.constData() + (at - start), size_t(count));
        done += count;
        at += count;
    };
    copy(_head, 0);
    const qint64 fileStart = _head.size();
    if (done < maxSize && at < fileStart + _fileSize) {
        qint64 read = -1;
        if (_file.pos() == at - fileStart || _file.seek(at - fileStart))
            read = _file.read(data + done, qMin(maxSize - done, fileStart + _fileSize - at));
        if (read <= 0) {
            // Unreadable, or shorter than when the request announced its length.
            setErrorString(
                read < 0
                    ? _file.errorString()
                    : QStringLiteral("%1 became shorter while it was sent").arg(_file.fileName()));
            return done > 0 ? done : -1;
        }
        done += read;
        at += read;
    }
    if (at >= fileStart + _fileSize)
        copy(_tail, fileStart + _fileSize);
    return done;
}

bool MultipartBody::seek(qint64 position) {
    if (position < 0 || position > size())
        return false;
    _offset = position;
    return QIODevice::seek(position);
}
