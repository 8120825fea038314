// The preferences file: entries put and removed in any order, with any keys and values, read back
// as they were left, also after the file is opened again; and an INI file of earlier versions,
// whatever it holds, taken over once with every entry it reads as, then deleted.

#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "PreferencesFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

using Entries = QHash<QString, QVariant>;

// What the program keeps of a value: a list of texts, or a text.
QVariant kept(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList)
        return value;
    return value.toString();
}

// The entries an INI file reads as, through the toolkit's own reader.
Entries iniEntries(const QString& path) {
    const QSettings settings(path, QSettings::IniFormat);
    Entries entries;
    for (const QString& key : settings.allKeys())
        entries.insert(key, kept(settings.value(key)));
    return entries;
}

QStringList listFrom(FuzzInput& input) {
    QStringList list;
    const int count = input.byte() % 4;
    for (int i = 0; i < count; ++i)
        list.append(input.text());
    return list;
}

void putAndRemove(FuzzInput& input, const QString& path, const QString& iniPath) {
    Entries expected;
    {
        PreferencesFile file(path, iniPath);
        require(file.readAll().isEmpty());
        while (!input.atEnd()) {
            const quint8 operation = input.byte() % 3;
            const QString key = input.text();
            if (operation == 0) {
                file.remove(key);
                expected.remove(key);
                continue;
            }
            const QVariant value =
                operation == 1 ? QVariant(input.text()) : QVariant(listFrom(input));
            file.put(key, value);
            expected.insert(key, value);
        }
        require(file.readAll() == expected);
    }
    PreferencesFile again(path, iniPath);
    require(again.readAll() == expected);
}

void migrate(FuzzInput& input, const QString& path, const QString& iniPath) {
    {
        QFile ini(iniPath);
        require(ini.open(QIODevice::WriteOnly));
        ini.write(input.rest());
    }
    const Entries expected = iniEntries(iniPath);
    {
        PreferencesFile file(path, iniPath);
        require(!QFile::exists(iniPath));
        require(file.readAll() == expected);
    }
    PreferencesFile again(path, iniPath);
    require(again.readAll() == expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The file logs the migration; only the fuzzer's own report is wanted.
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new name for every input: the toolkit keeps INI files it has read in a cache by name.
    static quint64 run = 0;
    const QDir dir(fuzzFolder());
    const QString path = dir.filePath(QStringLiteral("preferences-%1.db").arg(++run));
    const QString iniPath = dir.filePath(QStringLiteral("preferences-%1.ini").arg(run));

    FuzzInput input(data, size);
    if (input.byte() & 1)
        migrate(input, path, iniPath);
    else
        putAndRemove(input, path, iniPath);
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    QFile::remove(iniPath);
    return 0;
}
