// `cmake --install` into a scratch prefix: the program runs from there, the desktop entry is valid
// and names a MIME type for every file type an import takes, and the icon is there in each size.
#include "MediaFormats.h"

#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

class TestDesktopInstall : public QObject {
    Q_OBJECT

    QTemporaryDir _prefix;

    QString installed(const QString& relative) const { return _prefix.filePath(relative); }

    // The key=value lines of a desktop entry (its one group).
    static QHash<QString, QString> readEntry(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QHash<QString, QString> keys;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                keys.insert(QString::fromUtf8(line.left(equals)),
                            QString::fromUtf8(line.mid(equals + 1)));
        }
        return keys;
    }

    static QString run(const QString& program, const QStringList& arguments, int* exitCode) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(120000))
            return QStringLiteral("did not finish");
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromLocal8Bit(process.readAll());
    }

private slots:
    void initTestCase() {
        QVERIFY(_prefix.isValid());
        int exitCode = -1;
        const QString output = run(QStringLiteral(CMAKE_COMMAND),
                                   {QStringLiteral("--install"), QStringLiteral(VELO_BINARY_DIR),
                                    QStringLiteral("--prefix"), _prefix.path()},
                                   &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));
    }

    void theInstalledProgramRuns() {
        int exitCode = -1;
        const QString output =
            run(installed(QStringLiteral("bin/velo")), {QStringLiteral("--version")}, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(output, QStringLiteral("Velo " VELO_VERSION "\n"));
    }

    void theDesktopEntryIsValidAndOpensEveryImportedType() {
        const QString entry =
            installed(QStringLiteral("share/applications/com.korvane.Velo.desktop"));
        QVERIFY(QFileInfo::exists(entry));
        int exitCode = -1;
        const QString complaints = run(QStringLiteral("desktop-file-validate"), {entry}, &exitCode);
        QVERIFY2(exitCode == 0 && complaints.trimmed().isEmpty(), qPrintable(complaints));

        const QHash<QString, QString> keys = readEntry(entry);
        QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("velo %U"));
        QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("com.korvane.Velo"));
        const QStringList opened = keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';'));

        const QMimeDatabase mimeTypes;
        for (const QString& extension :
             MediaFormats::videoExtensions() + MediaFormats::audioExtensions()) {
            // An extension can name several types (".ts" is also a translation source): the
            // entry opens the media one.
            QStringList types;
            for (const QMimeType& type :
                 mimeTypes.mimeTypesForFileName(QStringLiteral("clip") + extension))
                types << type.name();
            QVERIFY2(std::any_of(types.begin(), types.end(),
                                 [&](const QString& type) { return opened.contains(type); }),
                     qPrintable(extension + QStringLiteral(" is ") + types.join(", ")));
        }
    }

    void theIconIsInstalledInEachUsualSize() {
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage icon(installed(
                QStringLiteral("share/icons/hicolor/%1x%1/apps/com.korvane.Velo.png").arg(size)));
            QVERIFY2(!icon.isNull(), qPrintable(QString::number(size)));
            QCOMPARE(icon.size(), QSize(size, size));
        }
    }
};

QTEST_GUILESS_MAIN(TestDesktopInstall)
#include "test_desktop_install.moc"
