#pragma once

#include <QString>

#include <optional>

// What the godown form gives for a create or an edit. Texts are taken as typed; the repository trims
// them and stores blank optional ones as NULL.
struct GodownFields {
    QString name;
    std::optional<QString> code;
    std::optional<QString> location;
    std::optional<QString> description;
    bool isActive = true;
};
