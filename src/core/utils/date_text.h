#pragma once

#include <QString>

class QDate;
class QDateTime;

// The dates shown on screens and receipts, always with English month names whatever the system's
// language: "05 Mar 2026", "05 Mar 2026, 3:07 PM" and the full stamp "2026-03-05 15:07:09".
class DateText {
public:
    static QString date(const QDate& date);
    static QString date(const QDateTime& moment);
    static QString dateTime(const QDateTime& moment);
    static QString stamp(const QDateTime& moment);
};
