#include "UploadServer.h"

#include "support/fake_service/FakeMediaService.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

long peakRssKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int runUploadServer(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    FakeMediaService service;
    service.setRecordLimit(64 * 1024);
    service.setReply("/v1/mp3", FakeReply::json(200, R"({"content_id":"bench"})"));
    service.setReply("/v1/convert", FakeReply::json(200, R"({"message":"ok","content_id":"bench",)"
                                                         R"("content_duration_seconds":95})"));
    QObject::connect(&service, &FakeMediaService::requestReceived, [&](const FakeRequest& request) {
        const FakePart* file = request.part("file");
        std::printf("REQUEST %s %lld %lld %ld\n", request.path.constData(),
                    static_cast<long long>(request.bodySize),
                    static_cast<long long>(file ? file->size : -1), peakRssKiB());
        std::fflush(stdout);
        service.clearRequests();
    });
    if (!service.listen())
        return 1;
    std::printf("PORT %u\n", service.port());
    std::fflush(stdout);
    return QCoreApplication::exec();
}
