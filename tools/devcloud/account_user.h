#pragma once

#include <QJsonObject>
#include <QString>

// One user of the stand-in cloud with the business they belong to.
struct AccountUser {
    qint64 id = 0;
    qint64 businessId = 0;
    QString businessName;
    QString name;
    QString email;
    QString phone;
    QString role;
    QString passwordHash;

    // The "user" object of the sign-in and registration answers (never the password hash).
    QJsonObject toJson() const;
};
