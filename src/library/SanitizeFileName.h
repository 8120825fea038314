#pragma once

#include <QString>

// Replaces every UTF-16 code unit other than an ASCII letter, digit, blank, "_", "-" or "." by "_";
// a character outside the basic plane therefore becomes two "_".
QString sanitizeFileName(const QString& name);
