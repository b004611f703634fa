#pragma once

// Lets the event loop run until every read handed to the database worker was answered and its
// answer taken by its state holder; false when that took longer than `timeoutMs`.
bool waitForDatabaseReads(int timeoutMs = 10000);
