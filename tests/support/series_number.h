#pragma once

#include <QString>

// The number a writer of this file gives its n-th document of a kind: "INV", "CN" or "PUR", the file's
// series code and the serial ("INV-K7P-0000003"). Only valid once the file has issued a number.
QString seriesNumber(const QString& prefix, int serial);
// "INV-K7P": the series of the kind in the current file.
QString seriesOf(const QString& prefix);
