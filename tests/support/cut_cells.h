#pragma once

#include <QStringList>

class DataTable;

// The cells of `column` that the table cuts or wraps at its present column width, measured in the font
// they are painted in, as "row: text"; "no cell delegate" when the column is not painted by one.
QStringList cutCells(const DataTable& table, int column);
