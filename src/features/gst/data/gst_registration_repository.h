#pragma once

#include "core/models/gst_registration.h"

#include <optional>

class SqlConnection;

// Reads the registration invoices are billed under: the file's active, live `gst_registrations` row.
// The rows arrive only through the sync; nothing here writes them.
class GstRegistrationRepository {
public:
    // None when the file holds no active registration. Throws SqlError on a failed read.
    static std::optional<GstRegistration> active();
    static std::optional<GstRegistration> active(SqlConnection& db);
};
