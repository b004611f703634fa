#pragma once

#include <QString>

#include <stdexcept>

// A settlement refused before anything was written. what() is the text the dues screen shows after
// its own prefix: the kind of refusal, then the sentence.
class DuesError : public std::runtime_error {
public:
    enum class Kind {
        // The amount itself cannot be settled.
        invalidArgument,
        // The bill is not (or no longer) there to settle.
        badState,
    };

    DuesError(Kind kind, const QString& message);

    Kind kind() const { return _kind; }
    QString message() const { return _message; }

private:
    Kind _kind;
    QString _message;
};
