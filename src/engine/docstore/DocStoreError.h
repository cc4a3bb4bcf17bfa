// Errors of the document store: faults of the file or of LMDB, and the duplicate key it refuses.
#pragma once

#include <stdexcept>
#include <string>

namespace vantorra::engine {

// A store fault: an LMDB failure, a damaged or foreign file, a document that cannot be read back,
// or a call that breaks the store's rules. The message names the store's path, the operation, the
// collection and the reason (LMDB's own text where LMDB failed). Backends let it propagate so that
// the operation's write transaction is aborted.
class DocStoreError : public std::runtime_error {
public:
    explicit DocStoreError(const std::string& message, int code = 0)
        : std::runtime_error(message), code_(code) {}
    // LMDB's error code, or 0 when the store itself refused.
    int Code() const { return code_; }

private:
    int code_;
};

// Insert met a document with the same key. The transaction stays usable: a caller may catch this
// and carry on.
class DuplicateKeyError : public DocStoreError {
public:
    using DocStoreError::DocStoreError;
};

// The map is full. DocStore::Write catches it, grows the map and reruns the whole write; code
// inside a write must let it pass.
class MapFullError : public DocStoreError {
public:
    using DocStoreError::DocStoreError;
};

}  // namespace vantorra::engine
