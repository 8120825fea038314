// What `velo` does with its arguments: files to open, the usage, the version, a refusal; and the
// real program answering --help and --version without a display and without opening a window.
#include "AppConfig.h"
#include "CommandLine.h"

#include <QProcess>
#include <QtTest>

using Action = CommandLine::Action;

class TestCommandLine : public QObject {
    Q_OBJECT

    static QProcess* startVelo(const QStringList& arguments) {
        auto* velo = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(display));
        velo->setProcessEnvironment(environment);
        velo->start(QStringLiteral(VELO_BINARY), arguments);
        return velo;
    }

private slots:
    void readsWhatWasAsked_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("files");
        const QString clip = QStringLiteral("clip.mp4");
        QTest::newRow("nothing") << QStringList{} << Action::Run << QStringList{};
        QTest::newRow("files and URLs")
            << QStringList{clip, QStringLiteral("file:///films/b%20c.mkv")} << Action::Run
            << QStringList{clip, QStringLiteral("file:///films/b%20c.mkv")};
        QTest::newRow("--help") << QStringList{QStringLiteral("--help"), clip} << Action::ShowHelp
                                << QStringList{clip};
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << Action::ShowHelp
                            << QStringList{};
        QTest::newRow("--version")
            << QStringList{QStringLiteral("--version")} << Action::ShowVersion << QStringList{};
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << Action::ShowVersion
                            << QStringList{};
        QTest::newRow("unknown long")
            << QStringList{QStringLiteral("--bogus"), clip} << Action::Refuse << QStringList{};
        QTest::newRow("unknown short")
            << QStringList{QStringLiteral("-x")} << Action::Refuse << QStringList{};
        QTest::newRow("toolkit option with its value")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), clip}
            << Action::Run << QStringList{clip};
        QTest::newRow("toolkit flag")
            << QStringList{QStringLiteral("-reverse"), clip} << Action::Run << QStringList{clip};
        QTest::newRow("toolkit option without its value")
            << QStringList{QStringLiteral("-platform")} << Action::Refuse << QStringList{};
        QTest::newRow("a name that starts with a dash, after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("-odd.mp4")} << Action::Run
            << QStringList{QStringLiteral("-odd.mp4")};
    }

    void readsWhatWasAsked() {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QStringList, files);
        const CommandLine commandLine =
            CommandLine::parse(QStringList{QStringLiteral("velo")} + arguments);
        QCOMPARE(commandLine.action(), action);
        if (action != Action::Refuse)
            QCOMPARE(commandLine.files(), files);
    }

    void theUsageNamesTheFilesAndEveryEnvironmentVariable() {
        const QString help = CommandLine::helpText();
        QVERIFY(help.startsWith(QStringLiteral("Usage: velo [options] [file or URL ...]")));
        QVERIFY(help.contains(QStringLiteral("--version")));
        for (const AppConfig::Setting& setting : AppConfig::settings())
            QVERIFY2(help.contains(setting.environmentVariable) && help.contains(setting.fallback),
                     qPrintable(setting.environmentVariable));
    }

    void helpAndVersionPrintAndEndWithoutADisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("printed");
        QTest::newRow("help") << QStringLiteral("--help") << CommandLine::helpText();
        QTest::newRow("version") << QStringLiteral("--version")
                                 << QStringLiteral("Velo " VELO_VERSION "\n");
    }

    void helpAndVersionPrintAndEndWithoutADisplay() {
        QFETCH(QString, option);
        QFETCH(QString, printed);
        std::unique_ptr<QProcess> velo(startVelo({option}));
        QVERIFY(velo->waitForFinished(20000));
        QCOMPARE(velo->exitStatus(), QProcess::NormalExit);
        QCOMPARE(velo->exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(velo->readAllStandardOutput()), printed);
    }

    void anUnknownOptionIsRefusedWithANonZeroCode() {
        std::unique_ptr<QProcess> velo(startVelo({QStringLiteral("--bogus")}));
        QVERIFY(velo->waitForFinished(20000));
        QCOMPARE(velo->exitCode(), 2);
        const QString refusal = QString::fromLocal8Bit(velo->readAllStandardError());
        QVERIFY2(refusal.contains(QStringLiteral("bogus")) &&
                     refusal.contains(QStringLiteral("velo --help")),
                 qPrintable(refusal));
        QVERIFY(velo->readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
