#include "ServiceFixture.h"
#include "StratoAPI.h"
#include "Timing.h"
#include "UploadAPI.h"
#include "VideoHistoryDatabaseHelper.h"
#include "support/TaskRunner.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// The stall period of this test: 60 s divided by the scale.
constexpr double timeScale = 50;
const QString stalled = QStringLiteral("Connection stalled: no data moved for 1.2 seconds");

enum class Client { AudioUpload, Conversion };

// How the link to the service, or the service itself, behaves during one upload.
enum class Link {
    StopsTakingTheBody, // takes the first bytes, then nothing more
    StopsAnswering,     // takes the whole request, answers a few bytes, then is silent
    TakesTheBodySlowly, // takes the body in small steps, each well within the stall period
    AnswersSlowly,      // answers in steps, each well within the stall period
    WorksLongOnTheBody  // takes the whole request and answers after several stall periods
};

} // namespace

Q_DECLARE_METATYPE(Client)
Q_DECLARE_METATYPE(Link)

namespace {

int stallMs() {
    return Timing::current().transferStall;
}

QString writeFile(const QString& folder, qint64 size) {
    const QString path = QDir(folder).filePath(QStringLiteral("temp_audio.mp3"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    QByteArray block(1024 * 1024, 'a');
    for (qint64 written = 0; written < size; written += block.size())
        file.write(block.constData(), std::min<qint64>(block.size(), size - written));
    return path;
}

// Scripts the service of `fixture` to behave as `link` on the audio upload and conversion paths.
void script(ServiceFixture& fixture, Link link, QTemporaryFile& answerFile) {
    const QByteArray answer = R"({"content_id":"c-1"})";
    FakeReply reply = FakeReply::json(200, answer);
    switch (link) {
    case Link::StopsTakingTheBody:
        fixture.service.setReadLimit(64 * 1024);
        break;
    case Link::StopsAnswering:
        reply.stallAfterBytes = 5;
        break;
    case Link::TakesTheBodySlowly:
        fixture.service.setReadPace(256 * 1024, stallMs() / 24);
        break;
    case Link::AnswersSlowly: {
        // Five blocks of 256 KiB with a pause of half a stall period after each but the last.
        answerFile.open();
        answerFile.write(answer.chopped(1) + R"(,"padding":")" + QByteArray(1280 * 1024, 'p') +
                         "\"}");
        answerFile.close();
        reply = FakeReply::file(answerFile.fileName(), "application/json");
        reply.chunkPauseMs = stallMs() / 2;
        break;
    }
    case Link::WorksLongOnTheBody:
        reply.delayMs = 2 * stallMs() + stallMs() / 2;
        break;
    }
    fixture.service.setReply("/v1/mp3", reply);
    fixture.service.setReply("/v1/convert", reply);
}

QString describe(const Outcome<QString>& outcome) {
    return outcome.raised ? "raised " + outcome.error : "content id " + *outcome.value;
}

QString describe(const Outcome<StratoConvertResponse>& outcome) {
    return outcome.raised ? "raised " + outcome.error : "content id " + outcome.value->content_id;
}

} // namespace

class TestStreamingPost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Timing::setScale(timeScale); }
    void cleanupTestCase() { Timing::setScale(1); }
    void cleanup() { runTask(VideoHistoryDatabaseHelper::instance().closeConnection()); }

    void onlyATransferThatStopsMovingFails_data() {
        QTest::addColumn<Client>("client");
        QTest::addColumn<Link>("link");
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<QString>("outcome");
        const qint64 mib = 1024 * 1024;
        const QString conversionFailed =
            "raised Exception: Error converting audio to video: " + stalled;
        QTest::newRow("upload, link stops taking the body")
            << Client::AudioUpload << Link::StopsTakingTheBody << 48 * mib << "raised " + stalled;
        QTest::newRow("conversion, link stops taking the body")
            << Client::Conversion << Link::StopsTakingTheBody << 48 * mib << conversionFailed;
        QTest::newRow("upload, answer stops midway")
            << Client::AudioUpload << Link::StopsAnswering << mib << "raised " + stalled;
        QTest::newRow("conversion, answer stops midway")
            << Client::Conversion << Link::StopsAnswering << mib << conversionFailed;
        QTest::newRow("upload, slow link that keeps moving")
            << Client::AudioUpload << Link::TakesTheBodySlowly << 16 * mib << "content id c-1";
        QTest::newRow("upload, slow answer that keeps coming")
            << Client::AudioUpload << Link::AnswersSlowly << mib << "content id c-1";
        QTest::newRow("upload, service works long on the whole body")
            << Client::AudioUpload << Link::WorksLongOnTheBody << mib << "content id c-1";
    }

    void onlyATransferThatStopsMovingFails() {
        QFETCH(Client, client);
        QFETCH(Link, link);
        QFETCH(qint64, fileSize);
        QFETCH(QString, outcome);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        QTemporaryFile answerFile;
        script(fixture, link, answerFile);
        const QString file = writeFile(fixture.home.path(), fileSize);

        QElapsedTimer clock;
        clock.start();
        const QString result =
            client == Client::AudioUpload
                ? describe(runTask(UploadAPI().uploadAudioFile(file, QStringLiteral("local"))))
                : describe(runTask(StratoAPI().uploadAndConvertAudio(file, "a@b.c", "K")));
        QCOMPARE(result, outcome);
        if (outcome.startsWith("content id"))
            QVERIFY2(clock.elapsed() > 2 * stallMs(),
                     "the exchange was too quick to show that a slow one is waited for");
    }
};

QTEST_GUILESS_MAIN(TestStreamingPost)
#include "test_streaming_post.moc"
