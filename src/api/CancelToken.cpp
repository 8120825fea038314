#include "CancelToken.h"

void CancelToken::cancel(const QString& reason) {
    if (_cancelled)
        return;
    _cancelled = true;
    _reason = reason;
    emit cancelled();
}
