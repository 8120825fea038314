#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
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

// An opened library whose failures are reported as Error: opening throws, saying why each
// candidate failed, and so does a function the library lacks.
template <typename Error> class Opened {
public:
    Opened(const std::vector<Candidate>& candidates, Description description)
        : _description(std::move(description)) {
        QStringList failures;
        _library = openFirst(candidates, failures);
        if (!_library)
            throw Error(QStringLiteral("%1 (%2) could not be loaded: %3")
                            .arg(_description.role, _description.name,
                                 failures.join(QStringLiteral("; "))));
    }

    // Looks `symbol` up into `function`.
    template <typename Function> void resolve(const char* symbol, Function& function) const {
        function = reinterpret_cast<Function>(_library->resolve(symbol));
        if (!function)
            throw Error(
                QStringLiteral("%1 (%2) lacks %3")
                    .arg(_description.role, _library->fileName(), QString::fromLatin1(symbol)));
    }

private:
    Description _description;
    std::unique_ptr<QLibrary> _library;
};

} // namespace RuntimeLibrary
