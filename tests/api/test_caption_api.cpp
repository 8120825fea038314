#include "CaptionAPI.h"
#include "GeneratedCaption.h"
#include "ServiceFixture.h"
#include "support/StdoutCapture.h"
#include "support/TaskRunner.h"

#include <QtTest>

class TestCaptionApi : public QObject {
    Q_OBJECT

private slots:
    void sendsBodyMembersInOrder_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no language")
            << "ann@example.com"
            << "K-1"
            << ""
            << QByteArray(R"({"email":"ann@example.com","content_id":"c-7","subtitle_type":"b2",)"
                          R"("format":"json","key":"K-1"})");
        QTest::newRow("language last")
            << "ann@example.com"
            << "K-1"
            << "French"
            << QByteArray(R"({"email":"ann@example.com","content_id":"c-7","subtitle_type":"b2",)"
                          R"("format":"json","key":"K-1","language":"French"})");
        QTest::newRow("no credentials stored")
            << QString() << QString() << ""
            << QByteArray(R"({"email":"","content_id":"c-7","subtitle_type":"b2",)"
                          R"("format":"json","key":""})");
    }
    void sendsBodyMembersInOrder() {
        QFETCH(QString, email);
        QFETCH(QString, key);
        QFETCH(QString, language);
        QFETCH(QByteArray, body);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        if (!email.isNull())
            fixture.storeCredentials(email, key);
        fixture.service.setReply("/v2/captions", FakeReply::json(200, "{}"));

        QVERIFY(!runTask(CaptionAPI().getCaptions(QStringLiteral("c-7"), language)).raised);

        const FakeRequest request = fixture.service.requests().value(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/v2/captions"));
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Accept"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
    }

    void logsWithoutKeyAndReturnsAnyStatus_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
    }
    void logsWithoutKeyAndReturnsAnyStatus() {
        QFETCH(int, status);
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.storeCredentials(QStringLiteral("ann@example.com"), QStringLiteral("SECRET-KEY"));
        const QByteArray body = R"({"captions":{},"completion_percentage":12.5})";
        FakeReply reply = FakeReply::json(status, body);
        reply.headers.append(qMakePair(QByteArray("X-Job"), QByteArray("Busy")));
        fixture.service.setReply("/v2/captions", reply);

        StdoutCapture capture;
        const auto outcome = runTask(CaptionAPI().getCaptions(QStringLiteral("c-7"), "German"));
        QVERIFY(!outcome.raised);
        QCOMPARE(outcome.value->statusCode, status);
        QCOMPARE(outcome.value->body, body);

        const QStringList lines = capture.lines();
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("CAPTIONS REQUEST BODY => {email: ann@example.com, "
                                          "content_id: c-7, subtitle_type: b2, format: json, "
                                          "language: German}"));
        QCOMPARE(lines[1], QStringLiteral(R"(CAPTIONS REQUEST JSON => {"email":"ann@example.com",)"
                                          R"("content_id":"c-7","subtitle_type":"b2",)"
                                          R"("format":"json","language":"German"})"));
        QCOMPARE(lines[2],
                 QStringLiteral("Response headers: {content-type: application/json, "
                                "x-job: Busy, content-length: %1, connection: keep-alive}")
                     .arg(body.size()));
        QCOMPARE(lines[3], QStringLiteral("CAPTIONS RESPONSE BODY => ") + QString::fromUtf8(body));
        QVERIFY(!capture.text().contains("SECRET-KEY"));
    }

    void transportFailureIsLoggedAndRaised() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        FakeReply cut = FakeReply::json(200, R"({"captions":{"a":{"start_time":"x"}}})");
        cut.dropAfterBytes = 10;
        fixture.service.setReply("/v2/captions", cut);

        StdoutCapture capture;
        const auto outcome = runTask(CaptionAPI().getCaptions(QStringLiteral("c-7"), QString()));
        QVERIFY(outcome.raised);
        QVERIFY(!outcome.error.isEmpty());
        QCOMPARE(capture.lines().last(), QStringLiteral("CAPTIONS => ") + outcome.error);
    }

    void bodyThatIsNotUtf8Raises() {
        ServiceFixture fixture;
        QVERIFY(fixture.start());
        fixture.service.setReply("/v2/captions", FakeReply::json(200, "{\"text\":\"caf\xe9\"}"));
        const auto outcome = runTask(CaptionAPI().getCaptions(QStringLiteral("c-7"), QString()));
        QVERIFY(outcome.raised);
        QCOMPARE(outcome.error, QStringLiteral("Reply body is not valid UTF-8 text"));
    }

    void readsCaptionsStrictly_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("complete") << R"({"start_time":"00:00:01,000","end_time":"00:00:02,500",)"
                                     R"("text":"Hi","speaker":3})"
                                  << QString();
        QTest::newRow("empty text")
            << R"({"start_time":"a","end_time":"b","text":""})" << QString();
        QTest::newRow("missing text") << R"({"start_time":"a","end_time":"b"})"
                                      << R"(JSON member "text" is missing)";
        QTest::newRow("number time")
            << R"({"start_time":1,"end_time":"b","text":""})"
            << R"(JSON member "start_time" is an integer, expected a string)";
        QTest::newRow("null text") << R"({"start_time":"a","end_time":"b","text":null})"
                                   << R"(JSON member "text" is null, expected a string)";
    }
    void readsCaptionsStrictly() {
        QFETCH(QString, json);
        QFETCH(QString, error);
        try {
            const GeneratedCaption caption =
                GeneratedCaption::fromJson(OrderedJson::parse(json.toStdString()));
            QVERIFY(error.isNull());
            QCOMPARE(QString::fromStdString(caption.toJson().dump()),
                     QStringLiteral(R"({"start_time":"%1","end_time":"%2","text":"%3"})")
                         .arg(caption.startTime, caption.endTime, caption.text));
        } catch (const std::exception& e) {
            QCOMPARE(describeError(e), error);
        }
    }
};

QTEST_GUILESS_MAIN(TestCaptionApi)
#include "test_caption_api.moc"
