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

// Loads the first candidate that loads; it stays loaded after the QLibrary is gone. Null when
// none loads, with each loader's message added to `failures`.
std::unique_ptr<QLibrary> openFirst(const std::vector<Candidate>& candidates,
                                    QStringList& failures);

// Looks `symbol` up into `function`; false when the library lacks it.
template <typename Function>
bool resolve(QLibrary& library, const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(symbol));
    return function != nullptr;
}

} // namespace RuntimeLibrary
