#pragma once

#include <QString>

// Validators of text fields: each yields the error text to show, or "" when the text is fine.
class ValidationRules {
public:
    // Fine when empty or when it holds YouTube's watch marker or short-link prefix.
    static QString link(const QString& text);
};
