#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The outcome of an account operation. `message` is set on failure, and on success of the profile and
// password changes; `user` on success of sign-in, registration and the profile change.
struct AuthResult {
    bool success = false;
    std::optional<QString> message;
    std::optional<QJsonObject> user;
};
