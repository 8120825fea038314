// Starts the real velo program in a real X window (a private Xvfb display), takes screenshots and
// checks that Home was drawn: the dark window, the tab bar and the selected tab in the accent.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool near(QRgb pixel, QRgb wanted) {
    return qAbs(qRed(pixel) - qRed(wanted)) <= 2 && qAbs(qGreen(pixel) - qGreen(wanted)) <= 2 &&
           qAbs(qBlue(pixel) - qBlue(wanted)) <= 2;
}

// How many pixels of `image` inside `area` have the colour `wanted`.
int countColour(const QImage& image, const QRect& area, QRgb wanted) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(image.pixel(x, y), wanted) ? 1 : 0;
    }
    return count;
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

class TestShellSmoke : public QObject {
    Q_OBJECT

    QProcess _xvfb;
    QProcess _velo;
    QString _display;

private slots:
    void initTestCase() {
        // Xvfb picks a free display itself and names it on the given descriptor, so tests
        // running side by side never race for one.
        _xvfb.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1280x800x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY2(_xvfb.waitForStarted(5000), "Xvfb did not start");
        QVERIFY2(_xvfb.waitForReadyRead(20000), "Xvfb named no display");
        _display = QLatin1Char(':') + QString::fromLatin1(_xvfb.readLine().trimmed());
    }

    void cleanupTestCase() {
        stop(_velo);
        stop(_xvfb);
    }

    void homeIsDrawnInARealWindow() {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), _display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "QT_QUICK_BACKEND"})
            environment.remove(QLatin1String(name));
        _velo.setProcessEnvironment(environment);
        _velo.setWorkingDirectory(QStringLiteral(VELO_SOURCE_ROOT));
        _velo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _velo.start(QStringLiteral(VELO_BINARY), {});
        QVERIFY2(_velo.waitForStarted(5000), "velo did not start");

        const QString shot = home.filePath(QStringLiteral("screen.png"));
        QImage image;
        bool drawn = false;
        for (int attempt = 0; attempt < 100 && !drawn; ++attempt) {
            QTest::qWait(150);
            QVERIFY2(_velo.state() == QProcess::Running, "velo ended");
            QProcess grab;
            grab.setProcessEnvironment(environment);
            grab.start(QStringLiteral(GRAB_SCREEN), {shot});
            if (!grab.waitForFinished(5000) || grab.exitCode() != 0 || !image.load(shot))
                continue;
            const QRect bar(0, image.height() - 40, image.width(), 40);
            // First start: dark palette; the bar in "bgColor2", the home tab in the accent.
            drawn = near(image.pixel(image.width() / 2, 20), 0xFF111111) &&
                    countColour(image, bar, 0xFF191919) > bar.width() * bar.height() / 2 &&
                    countColour(image, bar, 0xFF03A9F4) > 20;
        }
        if (!drawn && !image.isNull())
            image.save(QDir::temp().filePath(QStringLiteral("velo-smoke-failure.png")));
        QVERIFY2(drawn, "Home was not drawn (last screenshot in the temp folder)");
    }
};

QTEST_GUILESS_MAIN(TestShellSmoke)
#include "test_shell_smoke.moc"
