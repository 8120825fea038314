// A later start's command line and the message that hands its files to the running window:
// any arguments are read without failing, the files they name become absolute paths, and any
// list of paths that fits into one message survives it; bytes that are no message are refused,
// not misread.

#include "CommandLine.h"
#include "CommandLinePaths.h"
#include "FuzzInput.h"
#include "HandOverMessage.h"

#include <QDir>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// A list that does not fit into one message is refused whole, never cut short.
void requireCarried(const QStringList& paths) {
    const QByteArray message = HandOverMessage::encode(paths);
    const std::optional<QStringList> received = HandOverMessage::decode(message);
    if (message.size() > HandOverMessage::maxBytes)
        require(!received);
    else
        require(received && *received == paths);
}

void startWith(FuzzInput& input) {
    QStringList arguments{QStringLiteral("velo")};
    while (!input.atEnd())
        arguments.append(input.text());
    const CommandLine commandLine = CommandLine::parse(arguments);
    if (commandLine.action() == CommandLine::Action::Refuse) {
        require(!commandLine.refusalText().isEmpty());
        return;
    }
    const QStringList paths = CommandLinePaths::fromArguments(
        QStringList{arguments.first()} + commandLine.files(), QStringLiteral("/home/ann/clips"));
    require(paths.size() <= commandLine.files().size());
    for (const QString& path : paths)
        require(QDir::isAbsolutePath(path));
    requireCarried(paths);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    switch (input.byte() % 3) {
    case 0:
        startWith(input);
        break;
    case 1: {
        QStringList paths;
        while (!input.atEnd())
            paths.append(input.text());
        requireCarried(paths);
        break;
    }
    default:
        if (const std::optional<QStringList> paths = HandOverMessage::decode(input.rest()))
            requireCarried(*paths);
        break;
    }
    return 0;
}
