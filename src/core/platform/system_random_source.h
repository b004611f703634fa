/*
 * The real random source; a failure in secureBytes is thrown, not returned.
 */
#pragma once

#include "core/platform/random_source.h"

class SystemRandomSource : public RandomSource {
public:
    QByteArray secureBytes(int count) override;
    quint32 nextInt(quint32 bound) override;
};
