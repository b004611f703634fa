#pragma once

#include <QString>

// What the registration of a new store with its administrator sends. Phone, address and registration
// number may be empty; they are then left out of the request.
struct RegistrationRequest {
    QString address;
    QString businessName;
    QString email;
    QString name;
    QString password;
    QString phone;
    QString registrationNo;
};
