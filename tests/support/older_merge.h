#pragma once

#include <QString>

class SqlConnection;

// Leaves the file as a merge of an older version left it when it dropped the pulled deletion of a row
// the file lacked: the row is not there, every row naming it, and every row naming those, is set aside,
// and whether the file owes a refill is not decided yet.
void leaveAsAnOlderMergeDid(SqlConnection& transaction, const QString& table, const QString& id);
