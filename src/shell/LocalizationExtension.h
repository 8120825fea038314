#pragma once

#include <QString>

class AppLocalizations;

// What every view calls for its texts: a missing key (or no table) shows as "", never as the key.
QString translate(const AppLocalizations* table, const QString& key);
