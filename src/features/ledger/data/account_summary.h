#pragma once

#include <QString>

// One account of the ledger. Accounts are only the distinct names the live lines carry.
struct AccountSummary {
    QString account{};
};
