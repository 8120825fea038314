// Local file names made from the service's names and from URLs: whatever comes in, the name is one
// component that stays inside its folder, carries nothing Windows refuses, and is its own safe
// form.

#include "FuzzInput.h"
#include "LocalFileName.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

const QString folder = QStringLiteral("/library/folder");

void requireSafe(const QString& name, const QString& fallback) {
    require(!name.isEmpty());
    if (name == fallback)
        return;
    require(name != QLatin1String(".") && name != QLatin1String(".."));
    require(!name.endsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char(' ')));
    for (const QChar c : name)
        require(c.unicode() >= 0x20 && !QStringLiteral("<>:\"|?*/\\").contains(c));
    require(QFileInfo(QDir::cleanPath(QDir(folder).filePath(name))).path() == folder);
    require(LocalFileName::from(name, fallback) == name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const QString fallback = QStringLiteral("media");
    const QString text = input.text();
    requireSafe(LocalFileName::from(text, fallback), fallback);
    requireSafe(LocalFileName::fromUrl(text, fallback), fallback);
    return 0;
}
