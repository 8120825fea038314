#include "DirectoryHelper.h"

#include "Background.h"
#include "FolderProcedures.h"

#include <qcoro/qcorofuture.h>

// g++ 12 destroys a lambda that is built inside a co_await expression twice, so every awaited
// future is built into a local first.

QCoro::Task<QString> DirectoryHelper::getKorvaneDirectory() {
    auto folder = Background::run([] { return FolderProcedures::korvaneDirectory(); });
    co_return co_await folder;
}

QCoro::Task<QString> DirectoryHelper::getCaptionsDirectory() {
    auto folder = Background::run([] { return FolderProcedures::captionsDirectory(); });
    co_return co_await folder;
}

QCoro::Task<bool> DirectoryHelper::verifyVideoFile(QString path) {
    auto verified =
        Background::runDetached([path] { return FolderProcedures::verifyVideoFile(path); });
    co_return co_await verified;
}
