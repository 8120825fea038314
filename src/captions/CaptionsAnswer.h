#pragma once

#include "GeneratedCaption.h"
#include "HttpReply.h"

#include <QList>
#include <QString>
#include <optional>

// One answer of the captions endpoint, read the way the caption job reads it. Never raises: what
// went wrong is kept with the stack trace of the place it went wrong.
struct CaptionsAnswer {
    struct Failure {
        QString error;
        QString stackTrace;
    };

    int status = 0;
    double completionPercentage = 0.0;
    // As the service wrote it ("40", "40.0"); "0" when missing.
    QString completionText = QStringLiteral("0");
    bool indexed = false;
    bool translated = false;
    // Empty when the answer holds none yet.
    QList<GeneratedCaption> captions;
    // The request failed, the status was not 200 ("Failed to fetch captions. Status Code: "),
    // or the body or its progress members could not be read.
    std::optional<Failure> failure;
    // The progress members were read but a cue was not.
    std::optional<Failure> cueFailure;

    bool ok() const { return !failure && !cueFailure; }

    // The answer a reply makes once it arrived.
    static CaptionsAnswer fromReply(const HttpReply& reply);
    // The answer to a request that failed before a reply came.
    static CaptionsAnswer fromCurrentError();
};
