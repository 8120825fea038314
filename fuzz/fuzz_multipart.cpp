// The multipart writer of uploads: any field names and values and any file name and content come
// out of a multipart reader as the parts that went in (names escaped as browsers do).

#include "FuzzInput.h"
#include "MultipartBody.h"
#include "support/fake_service/MultipartReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

QByteArray escaped(const QString& text) {
    return text.toUtf8().replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
}

// File names the file system accepts: no "/" and no NUL (the input's separator).
QString fileNameFrom(QString text) {
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        text = QStringLiteral("audio.mp3");
    return text.left(200);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    FuzzInput input(data, size);
    const int fields = input.byte() % 6;
    QList<QPair<QString, QString>> texts;
    for (int i = 0; i < fields; ++i) {
        const QString name = input.text();
        texts.append({name, input.text()});
    }
    const QString fileName = fileNameFrom(input.text());
    const QString path = QDir(folder.path()).filePath(fileName);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(input.rest());
    }

    MultipartBody body;
    for (const auto& [name, value] : texts)
        body.addText(name, value);
    body.setFile(QStringLiteral("file"), path, "audio/mpeg");
    require(body.open(QIODevice::ReadOnly));
    const QByteArray bytes = body.readAll();
    require(bytes.size() == body.size());

    const QByteArray type = body.contentType();
    MultipartReader reader(type.mid(type.indexOf("boundary=") + 9), bytes.size());
    reader.feed(bytes);
    require(reader.isComplete());
    const QList<FakePart>& parts = reader.parts();
    require(parts.size() == texts.size() + 1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        require(parts[i].name == escaped(texts[i].first));
        require(parts[i].body == texts[i].second.toUtf8());
    }
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    require(parts.last().body == file.readAll());
    require(parts.last().fileName == escaped(fileName));
    QFile::remove(path);
    return 0;
}
