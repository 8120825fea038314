#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QHttpMultiPart;

// A multipart/form-data body whose parts go on the wire in the order they are added. A file part
// streams from disk with its size known up front, so the request has a Content-Length and the
// file is never held in memory.
class MultipartForm {
public:
    MultipartForm();
    ~MultipartForm();
    MultipartForm(const MultipartForm&) = delete;
    MultipartForm& operator=(const MultipartForm&) = delete;

    void addText(const QString& name, const QString& value);
    // Opens the file now; raises FileReadError when it is missing or cannot be read.
    void addFile(const QString& name, const QString& path, const QByteArray& contentType);

    std::unique_ptr<QHttpMultiPart> take();

private:
    std::unique_ptr<QHttpMultiPart> _form;
};
