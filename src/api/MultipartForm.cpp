#include "MultipartForm.h"

#include "ServiceErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>

namespace {

// A quoted parameter of Content-Disposition, escaped the way browsers do it.
QByteArray quoted(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

} // namespace

MultipartForm::MultipartForm()
    : _form(std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType)) {}

MultipartForm::~MultipartForm() = default;

void MultipartForm::addText(const QString& name, const QString& value) {
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=" + quoted(name));
    const QByteArray bytes = value.toUtf8();
    if (bytes.size() != value.size())
        part.setRawHeader("Content-Type", "text/plain; charset=utf-8");
    part.setBody(bytes);
    _form->append(part);
}

void MultipartForm::addFile(const QString& name, const QString& path,
                            const QByteArray& contentType) {
    const QFileInfo info(path);
    auto file = std::make_unique<QFile>(path);
    if (info.isDir())
        throw FileReadError(
            QStringLiteral("Cannot open file, path = '%1' (Is a directory)").arg(path));
    if (!file->open(QIODevice::ReadOnly))
        throw FileReadError(
            QStringLiteral("Cannot open file, path = '%1' (%2)").arg(path, file->errorString()));

    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      "form-data; name=" + quoted(name) + "; filename=" + quoted(info.fileName()));
    part.setRawHeader("Content-Type", contentType);
    part.setBodyDevice(file.get());
    file.release()->setParent(_form.get());
    _form->append(part);
}

std::unique_ptr<QHttpMultiPart> MultipartForm::take() {
    return std::move(_form);
}
