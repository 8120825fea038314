#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Shared libraries opened when first needed rather than at start, where each one costs start-up
// time and memory, and their functions looked up by name.
namespace RuntimeLibrary {

// A library's name as QLibrary takes it, and the major version to ask for (-1 for none).
struct Candidate {
    QString name;
    int majorVersion = -1;
};

// How messages name a library: its role ("The media engine") and its usual name ("libmpv").
struct Description {
    QString role;
    QString name;
};

// Loads the first candidate that loads; it stays loaded after the QLibrary is gone. Null when
// none loads, with each loader's message added to `failures`.
std::unique_ptr<QLibrary> openFirst(const std::vector<Candidate>& candidates,
                                    QStringList& failures);

// The same; throws Error saying why each candidate failed when none loads.
template <typename Error>
std::unique_ptr<QLibrary> open(const std::vector<Candidate>& candidates,
                               const Description& description) {
    QStringList failures;
    std::unique_ptr<QLibrary> library = openFirst(candidates, failures);
    if (!library)
        throw Error(
            QStringLiteral("%1 (%2) could not be loaded: %3")
                .arg(description.role, description.name, failures.join(QStringLiteral("; "))));
    return library;
}

// Looks `symbol` up into `function`; throws Error naming it when the library lacks it.
template <typename Error, typename Function>
void resolve(QLibrary& library, const char* symbol, Function& function,
             const Description& description) {
    function = reinterpret_cast<Function>(library.resolve(symbol));
    if (!function)
        throw Error(QStringLiteral("%1 (%2) lacks %3")
                        .arg(description.role, library.fileName(), QString::fromLatin1(symbol)));
}

} // namespace RuntimeLibrary
