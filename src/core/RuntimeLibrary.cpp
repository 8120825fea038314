/*
 * Tries library candidates in the given order and hands back the first that loads.
 */
#include "RuntimeLibrary.h"

namespace RuntimeLibrary {

std::unique_ptr<QLibrary> openFirst(const std::vector<Candidate>& candidates,
                                    QStringList& failures) {
    for (const Candidate& candidate : candidates) {
        auto library = candidate.majorVersion < 0
                           ? std::make_unique<QLibrary>(candidate.name)
                           : std::make_unique<QLibrary>(candidate.name, candidate.majorVersion);
        if (library->load())
            return library;
        // Messages of earlier candidates stay in `failures` even when a later one loads.
        failures << library->errorString();
    }
    return nullptr;
}

} // namespace RuntimeLibrary
