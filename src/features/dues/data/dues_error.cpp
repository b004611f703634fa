/*
 * Builds the exception text from a prefix for the kind and the message, while message() still
 * returns the sentence without the prefix.
 */
#include "features/dues/data/dues_error.h"

namespace {
QString withKind(DuesError::Kind kind, const QString& message) {
    return (kind == DuesError::Kind::invalidArgument ? QStringLiteral("Invalid argument(s): ")
                                                     : QStringLiteral("Bad state: ")) +
           message;
}
} // namespace

DuesError::DuesError(Kind kind, const QString& message)
    : std::runtime_error(withKind(kind, message).toStdString()), _kind(kind), _message(message) {}
