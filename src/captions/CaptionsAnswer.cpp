/*
 * Turns an HTTP reply, or the error that prevented one, into a CaptionsAnswer. fromReply works in
 * two stages: status and progress members first, where an error ends the reading, then the cues,
 * where an error is kept apart so that the progress already read survives.
 */
#include "CaptionsAnswer.h"

#include "AppError.h"
#include "CaptionListJson.h"
#include "JsonReading.h"
#include "ReplyText.h"
#include "StackTrace.h"

namespace {

// Called inside a catch block, since it describes the exception being handled.
CaptionsAnswer::Failure currentFailure() {
    return {describeCurrentError(), currentStackTrace()};
}

} // namespace

CaptionsAnswer CaptionsAnswer::fromReply(const HttpReply& reply) {
    CaptionsAnswer answer;
    OrderedJson body;
    try {
        // Set before the check so that a failed answer still carries its status.
        answer.status = reply.statusCode;
        if (reply.statusCode != 200)
            throw AppError(QStringLiteral("Failed to fetch captions. Status Code: ") +
                           QString::number(reply.statusCode));
        body = JsonReading::parseObject(ReplyText::utf8(reply.body));
        answer.completionPercentage = JsonReading::optionalReal(body, "completion_percentage");
        const auto completion = body.find("completion_percentage");
        // A double cannot tell 40 from 40.0, so the text is taken from the JSON value itself; a
        // missing or null member leaves the default.
        if (completion != body.end() && !completion->is_null())
            answer.completionText = Log::render(*completion);
        answer.indexed = JsonReading::optionalBool(body, "indexed");
        answer.translated = JsonReading::optionalBool(body, "translated");
    } catch (...) {
        answer.failure = currentFailure();
        return answer;
    }
    try {
        const auto captions = body.find("captions");
        // An empty list is how the service says "no cues yet", like an empty object.
        const bool noCues = captions == body.end() || captions->is_null() ||
                            (captions->is_array() && captions->empty());
        if (!noCues)
            answer.captions = CaptionListJson::fromReplyObject(*captions);
    } catch (...) {
        answer.cueFailure = currentFailure();
    }
    return answer;
}

CaptionsAnswer CaptionsAnswer::fromCurrentError() {
    CaptionsAnswer answer;
    answer.failure = currentFailure();
    return answer;
}
