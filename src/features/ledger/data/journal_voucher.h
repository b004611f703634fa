#pragma once

#include <QString>

// A manual journal voucher: one amount moved from the credit account to the debit account, posted as
// two ledger lines so that the books stay balanced.
struct JournalVoucher {
    // The business date, yyyy-MM-dd.
    QString date;
    // Blank: the day's next voucher number.
    QString reference;
    QString debitAccount;
    QString creditAccount;
    QString description;
    double amount = 0;
};
