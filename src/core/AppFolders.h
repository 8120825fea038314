#pragma once

#include <QString>

// The platform folders the program builds on; the only place that asks QStandardPaths for them.
namespace AppFolders {

// Where config.ini and preferences.ini live (the per-user application config folder).
QString configFolder();
// The user's Documents folder, or "" when the platform reports none.
QString documentsFolder();

} // namespace AppFolders
