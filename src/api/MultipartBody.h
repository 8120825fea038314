#pragma once

#include <QFile>
#include <QIODevice>
#include <QList>

// A multipart/form-data body: text fields in the order they are added, then one file that is read
// from disk while the body is read. Its size is known before the first byte is sent, so the
// request carries a Content-Length and the file is never held in memory.
class MultipartBody : public QIODevice {
    Q_OBJECT

public:
    MultipartBody();

    void addText(const QString& name, const QString& value);
    // Opens the file now; raises FileReadError when it is missing or cannot be read. Fields added
    // afterwards would follow the file, so the file comes last.
    void setFile(const QString& name, const QString& path, const QByteArray& contentType);

    QByteArray contentType() const;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 position) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray _boundary;
    QByteArray _head; // the text parts and the file part's header lines
    QFile _file;
    QByteArray _tail; // the closing boundary
    qint64 _fileSize = 0;
    qint64 _offset =
        0; // where readData goes on, which QIODevice's read-ahead keeps apart from pos()
};
