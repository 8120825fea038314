#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

// Makes a file read-only for as long as it lives: by its mode, and for root (whom modes do not
// stop) by the immutable attribute, which also keeps the file from being deleted.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : _path(path) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
        if (writable())
            _immutable = QProcess::execute("chattr", {"+i", path}) == 0;
    }
    ~ReadOnlyFile() {
        if (_immutable)
            QProcess::execute("chattr", {"-i", _path});
        QFile::setPermissions(_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool holds() const { return !writable(); }
    bool undeletable() const { return _immutable; }

private:
    bool writable() const {
        QFile probe(_path);
        return probe.open(QIODevice::ReadWrite);
    }

    QString _path;
    bool _immutable = false;
};
