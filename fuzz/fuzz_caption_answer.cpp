// The caption job's reading of a captions reply: any status and body make an answer, never an
// exception. A failed answer holds no cues; an answer read whole comes out the same when its
// values are sent again.

#include "CaptionsAnswer.h"
#include "FuzzInput.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

HttpReply replyOf(int status, const QByteArray& body) {
    HttpReply reply;
    reply.statusCode = status;
    reply.body = body;
    return reply;
}

// The reply the service would send for the answer's values.
QByteArray sentAgain(const CaptionsAnswer& answer) {
    OrderedJson captions = OrderedJson::object();
    for (qsizetype i = 0; i < answer.captions.size(); ++i)
        captions[std::to_string(i)] = answer.captions[i].toJson();
    const OrderedJson body{{"completion_percentage", answer.completionPercentage},
                           {"indexed", answer.indexed},
                           {"translated", answer.translated},
                           {"captions", captions}};
    return QByteArray::fromStdString(body.dump());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers log what they do; only the fuzzer's own report is wanted.
    return std::freopen("/dev/null", "w", stdout) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const quint8 selector = input.byte();
    // Mostly 200, the status whose body is read.
    const int status = selector < 224 ? 200 : 100 + selector;
    const CaptionsAnswer answer = CaptionsAnswer::fromReply(replyOf(status, input.rest()));

    require(answer.status == status);
    require(!answer.completionText.isEmpty());
    if (status != 200)
        require(answer.failure.has_value());
    if (answer.failure)
        require(!answer.failure->error.isEmpty() && !answer.cueFailure &&
                answer.captions.isEmpty());
    if (answer.cueFailure)
        require(!answer.cueFailure->error.isEmpty() && answer.captions.isEmpty());

    if (answer.ok() && std::isfinite(answer.completionPercentage)) {
        const CaptionsAnswer again = CaptionsAnswer::fromReply(replyOf(200, sentAgain(answer)));
        require(again.ok());
        require(again.captions == answer.captions);
        require(again.completionPercentage == answer.completionPercentage);
        require(again.indexed == answer.indexed && again.translated == answer.translated);
    }
    return 0;
}
