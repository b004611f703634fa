#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A business found by the partner search.
struct PartnerBusiness {
    // Throws std::runtime_error when a text member holds another kind of value.
    static PartnerBusiness fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    qint64 id = 0;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> registration_no;
    std::optional<QString> address;
};
