#pragma once

#include <QByteArray>

// Randomness seam. secureBytes is for keys, IVs, ids and tokens; nextInt for scheduling jitter.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual QByteArray secureBytes(int count) = 0;
    // Uniform in [0, bound).
    virtual quint32 nextInt(quint32 bound) = 0;
};
