#pragma once

#include <QString>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

// Runs `task` to its end on a nested event loop; gives the error text it failed with, or "".
QString errorOf(QCoro::Task<void> task);

// Engine options for headless runs: no sound device, no hardware decoding, and any extra ones.
void registerHeadlessBackend(const QVariantMap& extraOptions = {});
