// The HTTP/1.1 response reader of streamed uploads: whatever the peer sends, in whatever pieces,
// it ends in the same reply or the same failure as when the bytes arrive at once.

#include "FuzzInput.h"
#include "HttpResponseReader.h"

#include <cstdlib>

namespace {

struct Result {
    HttpResponseReader::Progress progress;
    HttpReply reply;
    QString error;
};

// The cuts must be ascending offsets into the bytes: each feed takes the stretch from the previous
// cut to the next, and a last feed takes the remainder. With no cuts, that last feed carries
// everything at once.
Result read(const QByteArray& bytes, const QList<qsizetype>& cuts, bool closeAtEnd) {
    HttpResponseReader reader(64 * 1024);
    HttpResponseReader::Progress progress = HttpResponseReader::Progress::NeedMore;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        // Once the reader has completed or failed, later pieces are held back, while the uncut run
        // hands over the same bytes in one feed. Bytes after the end of a reply must therefore not
        // change the result.
        if (progress != HttpResponseReader::Progress::NeedMore)
            break;
        progress = reader.feed(bytes.mid(from, cut - from));
        from = cut;
    }
    if (progress == HttpResponseReader::Progress::NeedMore)
        progress = reader.feed(bytes.mid(from));
    if (progress == HttpResponseReader::Progress::NeedMore && closeAtEnd)
        progress = reader.closed();
    return {progress, reader.reply(), reader.error()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const bool closeAtEnd = input.byte() & 1;
    const quint8 step = input.byte();
    const QByteArray bytes = input.rest();
    QList<qsizetype> cuts;
    // Ten bytes with a step of 3 are cut at 4 and 7, giving pieces of 4, 3 and 3. A step of 0
    // makes no cuts; without that test the loop would never advance.
    for (qsizetype at = step + 1; step && at < bytes.size(); at += step)
        cuts.append(at);

    const Result whole = read(bytes, {}, closeAtEnd);
    const Result pieces = read(bytes, cuts, closeAtEnd);
    const bool same =
        whole.progress == pieces.progress && whole.error == pieces.error &&
        (whole.progress != HttpResponseReader::Progress::Complete ||
         (whole.reply.statusCode == pieces.reply.statusCode &&
          whole.reply.headers == pieces.reply.headers && whole.reply.body == pieces.reply.body));
    if (!same)
        std::abort();
    return 0;
}
