#include "DirectoryHelper.h"

#include "Background.h"
#include "FolderProcedures.h"

#include <qcoro/qcorofuture.h>

QCoro::Task<QString> DirectoryHelper::getKorvaneDirectory() {
    co_return co_await Background::run([] { return FolderProcedures::korvaneDirectory(); });
}

QCoro::Task<QString> DirectoryHelper::getCaptionsDirectory() {
    co_return co_await Background::run([] { return FolderProcedures::captionsDirectory(); });
}

QCoro::Task<bool> DirectoryHelper::verifyVideoFile(QString path) {
    co_return co_await Background::run([path] { return FolderProcedures::verifyVideoFile(path); });
}
