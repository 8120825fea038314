#pragma once

#include <QString>

// The call stack of the current thread as text, one frame per line; logged after "Stack Trace: ".
QString currentStackTrace();
